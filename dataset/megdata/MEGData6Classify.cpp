// The classification layer of the dataset chain: the marker managers, trigger scans of the
// trigger channels, recorded triggers, trigger reports, bad segments and channel queries.
#include "dataset/megdata/MEGData6Classify.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "core/markers/TrigScan.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "ui/Progress.h"
#include "ui/RichInfo.h"

// Scans the trigger channels of the trials for events, keeps the resulting marks in the managers
// of m_markers, and answers peak and channel queries on the current trial. A trigger check
// describes itself in a TrigCheckKind; runTrigCheck hands that to the free function of the same
// name with a callback that opens a trial and passes it through scanByMode to scanTrial. Scans,
// bad segments and the offset removal open a trial first and then work on the current one, so the
// order of those two steps matters. Scans put the samples back afterwards, while trigChannelDcoff
// leaves its change in place.
CMEGData6Classify::~CMEGData6Classify() = default;

// ---- Managers ------------------------------------------------------------------------------

CMarkerManagerqv* CMEGData6Classify::getShowMarkLineManager(int type) {
  // A type other than -1 is stored before it is looked up, so later calls with -1 get that same
  // type again.
  if (type == -1)
    type = m_display.waves.markLineType;
  else
    m_display.waves.markLineType = type;
  // The position in this list is the mark-line type, so the order must follow MarkLineType: type 3
  // picks the fourth entry, the classes. The recorded triggers have no type and are left out.
  return markLineManager(type, {&m_markers.triggers, &m_markers.markers, &m_markers.segments, &m_markers.classes,
                                &m_markers.thresholdMarks, &m_markers.patternMarks, &m_markers.selectedSegments,
                                &m_markers.aiMarks});
}

int CMEGData6Classify::getTRIGMRK_GRPID2MK_LINE_TYPE(int groupId) { return trigGroupLineType(groupId); }

// ---- Trigger checks ------------------------------------------------------------------------

int CMEGData6Classify::checkTrig(bool rescan) {
  // Scan 1 is a fixed scan mode, so the result does not depend on the mode set in the trigger
  // manager. The description is static because it is constant and can be shared by all calls.
  static const TrigCheckKind kind{.averagedQuestion = "Data may be averaged, would you  like to continue?",
                              .progressText = "Checking triggers...",
                              .scan = 1,
                              .templateWithParams = true,
                              .newClassWithParams = false,
                              .prefixFromParams = true,
                              .noteFromScannedName = true,
                              .descriptionFromReceiver = true};
  return runTrigCheck(kind, rescan);
}

int CMEGData6Classify::checkTrigPro(bool rescan) {
  // Scan -1 is no mode of its own: it stands for the mode held by the trigger manager. This is
  // also the one check that sets newClassWithParams.
  static const TrigCheckKind kind{.averagedQuestion = "Data may be averaged, Would you like to continue?",
                              .progressText = "Checking triggers AbsDCM...",
                              .scan = -1,
                              .templateWithParams = true,
                              .newClassWithParams = true,
                              .prefixFromParams = true,
                              .noteFromScannedName = false,
                              .descriptionFromReceiver = true};
  return runTrigCheck(kind, rescan);
}

int CMEGData6Classify::checkTrigAbsDc(bool rescan) {
  // Scan 2 is fixed like that of checkTrig, but prefix, note and description are not taken from
  // the parameters, the scanned name or the receiver.
  static const TrigCheckKind kind{.averagedQuestion = "Data may be averaged!   Would you  like to continue?",
                              .progressText = "Checking triggers...",
                              .scan = 2,
                              .templateWithParams = true,
                              .newClassWithParams = false,
                              .prefixFromParams = false,
                              .noteFromScannedName = false,
                              .descriptionFromReceiver = false};
  return runTrigCheck(kind, rescan);
}

int CMEGData6Classify::checkTrigAbsDcM(bool rescan) {
  // Here every naming option is off, templateWithParams included, which the other three checks
  // set.
  static const TrigCheckKind kind{.averagedQuestion = "Data are averaged, Would you like to continue?",
                              .progressText = "Checking triggers AbsDCM...",
                              .scan = 3,
                              .templateWithParams = false,
                              .newClassWithParams = false,
                              .prefixFromParams = false,
                              .noteFromScannedName = false,
                              .descriptionFromReceiver = false};
  return runTrigCheck(kind, rescan);
}

bool CMEGData6Classify::mayScanTrials(const char* averagedQuestion) {
  // The trial count is tested before the question, so a dataset without trials returns false
  // without a message box. The question appears only when trials4Avrg is above 0, and only the
  // answer No stops the work.
  if (getTotalTrial() <= 0) return false;
  if (m_recordInfo.trials4Avrg > 0 && AfxMessageBox(averagedQuestion, MB_YESNO) == IDNO) return false;
  return true;
}

int CMEGData6Classify::runTrigCheck(const TrigCheckKind& kind, bool rescan) {
  if (!mayScanTrials(kind.averagedQuestion)) return 0;
  // The leading :: is needed: without it the name would resolve to this member function, which
  // hides the free one. The callback returns false for a trial that cannot be opened and true once
  // the scan was run, even if the scan found nothing. It captures this, so it must not outlive the
  // call.
  return ::runTrigCheck(m_markers.triggers, kind, rescan, getTotalTrial(), m_recordInfo.deviceValue == 1,
                        [this](int t, int mode, CMarkerManagerqv& receiver, TrigScanParam* param) {
                          if (!openTrial(t)) return false;
                          scanByMode(mode, receiver, getCurrentTrialPt(), param);
                          return true;
                        });
}

// ---- One trial's scan ----------------------------------------------------------------------

int CMEGData6Classify::scanByMode(int mode, CMarkerManagerqv& receiver, CMDTrialqv* trial, TrigScanParam* param) {
  TrigScanPrep prep;
  // The mode is first turned into a channel preparation. A mode that trigScanModePrep refuses
  // yields 0, and the receiver is not touched.
  return trigScanModePrep(mode, prep) ? scanTrial(receiver, trial, param, prep) : 0;
}

int CMEGData6Classify::scanTrial(CMarkerManagerqv& receiver, CMDTrialqv* trial, TrigScanParam* param,
                                 TrigScanPrep prep) {
  // Null arguments are replaced before use: the trial by the current one, the parameters by those
  // of the trigger manager. A trial without channels returns before the receiver's description is
  // overwritten.
  if (!trial) trial = getTrialqv(-1);
  if (!trial || trial->getTotalChannel() <= 0) return 0;
  if (!param) param = &m_markers.triggers.m_trigScanParam;
  // The length is taken once, from the current channel, and serves as the common length for every
  // trigger channel scanned below.
  const INT64 n = trial->getTotalSample(-1);
  const double rate = checkedRate();
  // The description is assigned, not appended, so it starts anew with each trial; the loop then
  // adds the data information of each trigger channel scanned.
  receiver.m_strDescription = trial->getTrialName() + CString("\n");

  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    CMDChannelqv* channel = trial->getChannel(c);
    if (!channel || !channel->isTriggerChannel()) continue;
    // The absolute scans prepare the samples in place; the recorded samples are put back after
    // the scan, as the trial would otherwise take the prepared ones to its file.
    std::unique_ptr<double[]> recorded;
    // A channel without a wave counts as 0 samples, so nothing is copied now and nothing is
    // written back later.
    const INT64 own = channel->getDataWave() ? channel->getTotalSample() : 0;
    if (prep != TrigScanPrep::aboutMean && own > 0) {
      // Only the two absolute preparations change samples, so a scan about the mean needs no copy.
      // The allocation does not throw; when memory runs out the channel is skipped, because its
      // samples could not be restored.
      recorded.reset(new (std::nothrow) double[static_cast<size_t>(own)]);
      if (!recorded) continue;  // not scanned rather than changed
      std::memcpy(recorded.get(), channel->getDataWave(), static_cast<size_t>(own) * sizeof(double));
    }
    switch (prep) {
      case TrigScanPrep::aboutMean: channel->computeDataRange(); break;
      case TrigScanPrep::lessMinimum: channel->stimTrigChnl_AbsDc(1, 0); break;
      case TrigScanPrep::lessMean: channel->stimTrigChnl_AbsDcM(1, 0); break;
    }
    // Restores the samples when the loop body ends, after scanTriggerPulses has read the prepared
    // ones. It is declared after the copy it points to, so it is destroyed first and the copy is
    // still alive. The data range is computed again because the preparation changed the values it
    // describes. With a null copy it does nothing.
    struct PutBack {
      CMDChannelqv* channel;
      const double* values;
      INT64 count;
      ~PutBack() {
        if (!values) return;
        std::memcpy(channel->getDataWave(), values, static_cast<size_t>(count) * sizeof(double));
        channel->computeDataRange();
      }
    } putBack{channel, recorded.get(), own};
    receiver.m_strDescription += channel->traceDataInfo();
    TrigPulseWalk walk;
    walk.data = channel->getDataWave();
    // The walk covers the current channel's length, but never past this channel's samples.
    walk.length = walk.data ? std::min(n, channel->getTotalSample()) : 0;
    // The total keeps the common length even where the walk is shorter. With a current channel of
    // 1000 samples, a trigger channel of 800 is walked for 800 with a total of 1000, and one of
    // 1200 is walked for 1000.
    walk.total = n;
    // The mean must be read after the preparation above, since the walk runs over the prepared
    // samples.
    walk.mean = channel->dataMean;
    walk.threshold = param->dThreshold;
    walk.aboutMean = prep == TrigScanPrep::aboutMean;
    walk.channel = c;
    walk.rate = rate;
    walk.scaleFirst = false;
    scanTriggerPulses(receiver, walk);
  }
  return receiver.getTotalMarkqv();
}

// ---- Recorded triggers ---------------------------------------------------------------------

int CMEGData6Classify::setTrig2Record() {
  // An empty trigger list is refused so that it cannot wipe an earlier record.
  if (m_markers.triggers.getTotalMarkqv() <= 0) return 0;
  m_markers.recordedTriggers = m_markers.triggers;
  return 1;
}

int CMEGData6Classify::reloadTrigRecord() {
  if (m_markers.recordedTriggers.getTotalMarkqv() <= 0) {
    AfxMessageBox("No recorded triggers can be found!");
    return 0;
  }
  // The current triggers are replaced as a whole, not merged; marks added since the record was
  // taken are lost unless they are recorded first.
  m_markers.triggers = m_markers.recordedTriggers;
  return 1;
}

int CMEGData6Classify::isMarkTrig2TrlMatch(CMarkerDataqv* marker, CMDTrialqv* trial) {
  if (!marker || !trial) return 0;
  return marker->m_strSourceName.CompareNoCase(trial->getTrigMark().sourceName) == 0 ? 1 : 0;
}

// ---- Reports -------------------------------------------------------------------------------

CString CMEGData6Classify::showTrigReport(bool standard) {
  const TrigReport report = makeTrigReport(m_markers.triggers, getTotalTrial(), standard);
  if (!report.ok) return CString("No Trial");
  CString title;
  // The count is cast to 64 bits because %I64d reads a 64-bit argument, and a variable argument
  // list does not widen an int by itself.
  title.Format("%s (Trials:%I64d Triggers:%I64d", getSessionName(), static_cast<__int64>(getTotalTrial()),
               report.total);
  CRichInfoqv info;
  // The window gets the header line as well, while the caller gets the rows alone.
  info.showRichInfo(report.header + report.rows, title);
  return report.rows;
}

CString CMEGData6Classify::getTrialTrigInfoStd() { return showTrigReport(true); }

CString CMEGData6Classify::getTrialTrigInfoPro() { return showTrigReport(false); }

// ---- Bad segments --------------------------------------------------------------------------

int CMEGData6Classify::addTrialBadSegment(int trial, double startMs, double endMs) {
  const int trials = getTotalTrial();
  if (trial == -1) {
    // Without a current trial the first one is taken.
    if (m_trials.current < 0 && trials > 0) m_trials.current = 0;
    // If there are no trials the current index may still be -1; the next test then returns 0.
    trial = m_trials.current;
  }
  if (trial < 0 || trials <= 0) return 0;
  // With 10 trials, index 12 opens trial 9. The trial has to be opened before the segment is
  // added, because the two-argument overload files the segment under m_trials.current.
  if (!openTrial(trial < trials ? trial : trials - 1)) return 0;
  return addTrialBadSegment(startMs, endMs);
}

int CMEGData6Classify::addTrialBadSegment(double startMs, double endMs) {
  return addBadSegment(m_markers.segments, m_trials.current, startMs, endMs, checkedRate());
}

// ---- Channel queries -----------------------------------------------------------------------

int CMEGData6Classify::findPeak(const CMDTrialqv* trial, INT64 first, INT64 end, bool shownOnly) const {
  const int channels = trial->getTotalChannel();
  if (channels <= 0) return -1;
  // The callback hides a channel from the search by returning null, either because it is missing
  // or because shownOnly is set and it is not shown. It also reports each channel's own length, as
  // channels may differ in length.
  const int peak = peakChannel(channels, first, end, [&](int c, INT64& samples) -> const double* {
    if (shownOnly && !isShowChnl4Alltrials(c)) return nullptr;
    const CMDChannelqv* channel = trial->getChannel(c);
    if (!channel) return nullptr;
    samples = channel->getTotalSample();
    return channel->getDataWave();
  });
  // A search that looked at no sample reports channel 0, which keeps -1 for a trial without
  // channels. The callers rely on that difference.
  return peak < 0 ? 0 : peak;
}

namespace {

// Gives the peak searches a trial length to work with; a missing trial or first channel counts as
// 0 samples.
INT64 firstChannelLength(const CMDTrialqv* trial) {
  const CMDChannelqv* channel = trial ? trial->getChannel(0) : nullptr;
  return channel ? channel->getTotalSample() : 0;
}

}  // namespace

int CMEGData6Classify::findPeakChnl_RID(INT64 first, INT64 last, bool, bool shownOnly) {
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial) return 0;
  peakSearchRange(first, last, m_processing.selectFirst, m_processing.selectLast, firstChannelLength(trial));
  // findPeak takes an exclusive end, so 1 is added to include the last sample: a range of 100 to
  // 200 covers 101 samples here, but 100 in findPeakChnl_RN, which passes last unchanged.
  const int peak = findPeak(trial, first, last + 1, shownOnly);
  if (peak < 0) return -1;
  trial->setCurrentChannel(peak);
  return peak;
}

CString CMEGData6Classify::findPeakChnl_RN(INT64 first, INT64 last, bool setCurrent, bool shownOnly) {
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial) return CString("Unknown Trial");
  peakSearchRange(first, last, m_processing.selectFirst, m_processing.selectLast, firstChannelLength(trial));
  const int peak = findPeak(trial, first, last, shownOnly);
  if (peak < 0) return CString("Unknown");
  if (setCurrent) trial->setCurrentChannel(peak);
  const CMDChannelqv* channel = trial->getChannel(peak);
  return channel ? channel->getSensorTypeName() : CString("Unknown");
}

int CMEGData6Classify::getChannelType(unsigned& type, bool& flag, int channel, int trial) {
  if (trial == -1) trial = m_trials.current;
  if (trial < 0 || trial >= getTotalTrial()) return 0;
  const CMDTrialqv* loaded = getMDTrial(trial);
  if (!loaded) return 0;
  // The query of the current trial, asked of the trial named.
  const CMDChannelqv* ch = loaded->getChannel(channel);
  if (!ch) return 0;
  // The type is written before the flag is checked, so it may be set even when the result is 0.
  // Channel -1 is such a case: it can name the current channel for getChannel, but has no entry in
  // the flags.
  type = static_cast<unsigned>(ch->getChannelType());
  if (channel < 0 || channel >= m_channelFlags.count() || !m_channelFlags.has(CChannelFlags::shown)) return 0;
  flag = m_channelFlags.isSet(CChannelFlags::shown, channel);
  return 1;
}

int CMEGData6Classify::getTotalMEGChannel(bool goodOnly, bool) {
  const CMDTrialqv* trial = getCurrentTrialPt();
  if (!trial) return 0;
  int count = 0;
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    const CMDChannelqv* channel = trial->getChannel(c);
    // A channel must be shown here even without goodOnly; getTotalMEGChannelMeasure does not look
    // at the shown flag.
    if (!channel || !channel->isMEGChannel() || !isShowChnl4Alltrials(c)) continue;
    if (goodOnly && !isGoodChnl4Alltrials(c)) continue;
    ++count;
  }
  return count;
}

int CMEGData6Classify::getTotalMEGChannelMeasure(bool goodOnly) {
  const CMDTrialqv* trial = getCurrentTrialPt();
  if (!trial) return 0;
  int count = 0;
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    const CMDChannelqv* channel = trial->getChannel(c);
    if (!channel || !channel->isMEGMeasureChannel()) continue;
    if (goodOnly && !isGoodChnl4Alltrials(c)) continue;
    ++count;
  }
  return count;
}

int CMEGData6Classify::showAllBadChannels(bool show) {
  CMDTrialqv* trial = getCurrentTrialPt();
  if (!trial || trial->getTotalChannel() < 2) return 0;
  // The flags for the channels must be set up before they are read and written below. Good
  // channels keep their shown flag, so a call with show true does not bring back a good channel
  // that was hidden.
  if (!checkInitChnlParam(trial)) return 0;
  for (int c = 0; c < trial->getTotalChannel(); ++c)
    if (!isGoodChnl4Alltrials(c)) setShowChnl4Alltrials(c, show ? 1 : 0);
  return 1;
}

int CMEGData6Classify::trigChannelDcoff(int mode) {
  if (!mayScanTrials("Data may be averaged, Would you like to continue?")) return 0;
  const int trials = getTotalTrial();
  CProgressqv progress;
  progress.showProgress("Trigger channel Dc off-set...");
  progress.setRange(0, trials);
  for (int t = 0; t < trials; ++t) {
    progress.setPosition(t);
    // A trial that cannot be opened is skipped, and the result is still 1.
    if (!openTrial(t)) continue;
    CMDTrialqv* trial = getCurrentTrialPt();
    for (int c = 0; c < trial->getTotalChannel(); ++c) {
      CMDChannelqv* channel = trial->getChannel(c);
      // The samples are changed in place and, unlike in scanTrial, no copy is kept to restore
      // them.
      if (channel && channel->isTriggerChannel()) channel->stimTrgChnl_Dc(mode);
    }
  }
  return 1;
}
