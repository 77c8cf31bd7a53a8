// The classification layer of the dataset chain: the marker managers, trigger scans of the
// trigger channels, recorded triggers, trigger reports, bad segments and channel queries.
#include "dataset/megdata/MEGData6Classify.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "ui/Progress.h"
#include "ui/RichInfo.h"

namespace {

// A sample value as a trigger value: truncated toward zero, held inside the int range.
int truncatedValue(double v) {
  if (!(v > static_cast<double>(INT_MIN))) return INT_MIN;
  if (!(v < static_cast<double>(INT_MAX))) return INT_MAX;
  return static_cast<int>(v);
}

// The base-2 exponent of a trigger value as frexp gives it (1 for 1, 2 for 2 and 3, ...).
int valueExponent(int value) {
  int exponent = 0;
  std::frexp(static_cast<double>(value), &exponent);
  return exponent;
}

}  // namespace

// How the four trigger checks differ.
struct CMEGData6Classify::CheckKind {
  const char* averagedQuestion;
  const char* progressText;
  int scan;                      // the scan mode used; -1 the trigger manager's mode
  bool templateWithParams;       // the template dialog edits the scan parameters too
  bool newClassWithParams;       // so does the dialog of every new class
  bool prefixFromParams;         // names from the parameters' prefix, else "ScnTrig"
  bool noteFromScannedName;      // note = the scanned class's name, else the new name
  bool descriptionFromReceiver;  // description = the scan's text
};

CMEGData6Classify::~CMEGData6Classify() = default;

// ---- Managers ------------------------------------------------------------------------------

CMarkerManagerqv* CMEGData6Classify::getShowMarkLineManager(int type) {
  if (type == -1)
    type = m_display.waves.markLineType;
  else
    m_display.waves.markLineType = type;
  switch (type) {
    case markLineTrig:
      return &m_markers.triggers;
    case markLineMarker:
      return &m_markers.markers;
    case markLineSegment:
      return &m_markers.segments;
    case markLineClass:
      return &m_markers.classes;
    case markLineThreshold:
      return &m_markers.thresholdMarks;
    case markLinePattern:
      return &m_markers.patternMarks;
    case markLineSelect4Move:
      return &m_markers.selectedSegments;
    case markLineAi:
      return &m_markers.aiMarks;
    default: break;
  }
  AfxMessageBox("Wrong Mark Line type!?");
  return nullptr;
}

int CMEGData6Classify::getTRIGMRK_GRPID2MK_LINE_TYPE(int groupId) {
  switch (groupId) {
    case 1: return markLineMarker;
    case 100: return markLineTrig;
    case 200: return markLineClass;
    case 300: return markLineSegment;
    case 360: return markLineThreshold;
    case 366: return markLinePattern;
    case 460: return markLineSelect4Move;
    default: break;
  }
  AfxMessageBox("Wrong Trigger Mark Group ID!?");
  return -1;
}

// ---- Trigger checks ------------------------------------------------------------------------

int CMEGData6Classify::checkTrig(bool rescan) {
  static const CheckKind kind{.averagedQuestion = "Data may be averaged, would you  like to continue?",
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
  static const CheckKind kind{.averagedQuestion = "Data may be averaged, Would you like to continue?",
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
  static const CheckKind kind{.averagedQuestion = "Data may be averaged!   Would you  like to continue?",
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
  static const CheckKind kind{.averagedQuestion = "Data are averaged, Would you like to continue?",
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
  if (getTotalTrial() <= 0) return false;
  if (m_recordInfo.trials4Avrg > 0 && AfxMessageBox(averagedQuestion, MB_YESNO) == IDNO) return false;
  return true;
}

int CMEGData6Classify::runTrigCheck(const CheckKind& kind, bool rescan) {
  if (!mayScanTrials(kind.averagedQuestion)) return 0;
  if (!rescan && m_markers.triggers.getTotalMarkqv() > 0) return m_markers.triggers.getTotalMarkqv();

  CMarkerManagerqv receiver;
  if (AfxMessageBox("Would you like to delete the old triggers?", MB_YESNO) == IDYES) m_markers.triggers.cleanMarks();
  TrigScanParam* param = &m_markers.triggers.m_trigScanParam;
  {
    // The dialog sets the scan parameters (threshold, prefix, mode) before the scan; the
    // template class itself is not kept.
    CMarkerDataqv scanTemplate;
    scanTemplate.m_strName = "ScanTrig";
    scanTemplate.m_nTrigValue = 1;
    if (kind.templateWithParams)
      CMarkerManagerqv::setupTrgClsMks(scanTemplate, param);
    else
      CMarkerManagerqv::setupTrgClsMks1(&scanTemplate);
  }

  int nextNumber = 1;
  const int trials = getTotalTrial();
  CProgressqv progress;
  progress.showProgress(kind.progressText);
  progress.setRange(0, trials);
  for (int t = 0; t < trials; ++t) {
    progress.setPosition(t);
    if (!openTrial(t)) continue;
    CMDTrialqv* trial = getCurrentTrialPt();
    receiver.cleanMarks();
    scanByMode(kind.scan < 0 ? param->nScanMethod : kind.scan, receiver, trial, param);

    for (int i = 0; i < receiver.getTotalMarkqv(); ++i) {
      CMarkerDataqv* scanned = receiver.markerAt(i);
      if (!scanned) continue;
      if (CMarkerDataqv* found = m_markers.triggers.findMatchMarkerData(scanned)) {
        // Another event of a known value: its point moves over to the known class.
        if (scanned->getTotalTrgMrkPts() == 0) continue;
        MarkTrigClass* point = scanned->pointAt(0);
        if (point) {
          point->trial = t;
          found->m_arrMarkPts.Add(point);
          found->m_nTrialCount += 1;
        }
        scanned->m_arrMarkPts.RemoveAt(0);
        continue;
      }

      auto* cls = new (std::nothrow) CMarkerDataqv;
      if (!cls) continue;
      *cls = *scanned;
      const int value = scanned->getTrigV();
      int number = value;
      if (m_recordInfo.deviceValue == 1) {
        // Bit-coded trigger values: one class a bit.
        number = valueExponent(value);
        cls->m_nMainClass = number;
      } else {
        cls->m_nMainClass = 100;
      }
      CString name;
      if (kind.prefixFromParams)
        name.Format("%s%d", param->strBaseName, number);
      else
        name.Format("ScnTrig%d", number);
      cls->m_strSourceName = kind.noteFromScannedName ? scanned->m_strName : name;
      cls->m_strName = name;
      cls->m_nSubType = nextNumber++;
      cls->m_nSourceValue = cls->m_nTrigValue;
      cls->m_nTrialCount = 1;
      if (kind.descriptionFromReceiver) cls->m_strComments = receiver.m_strDescription;
      for (INT_PTR p = 0; p < cls->m_arrMarkPts.GetSize(); ++p)
        if (MarkTrigClass* point = cls->pointAt(p)) point->trial = t;
      if (kind.newClassWithParams)
        CMarkerManagerqv::setupTrgClsMks(*cls, param);
      else
        CMarkerManagerqv::setupTrgClsMks1(cls);
      m_markers.triggers.addMarker(cls);
    }
  }
  return 1;
}

// ---- One trial's scan ----------------------------------------------------------------------

int CMEGData6Classify::scanByMode(int mode, CMarkerManagerqv& receiver, CMDTrialqv* trial, TrigScanParam* param) {
  switch (mode) {
    case 0: return getTrialTriggers(receiver, trial, param);
    case 1: return getTrialTrigPro(receiver, trial, param);
    case 2: return getTrialTrigAbsDc(receiver, trial, param);
    case 3: return getTrialTrigAbsDcM(receiver, trial, param);
    default: return 0;
  }
}

int CMEGData6Classify::getTrialTriggers(CMarkerManagerqv& receiver, CMDTrialqv* trial, TrigScanParam* param) {
  return scanTrial(receiver, trial, param, ScanPrep::mean);
}

int CMEGData6Classify::getTrialTrigPro(CMarkerManagerqv& receiver, CMDTrialqv* trial, TrigScanParam* param) {
  return scanTrial(receiver, trial, param, ScanPrep::absDcM);
}

int CMEGData6Classify::getTrialTrigAbsDc(CMarkerManagerqv& receiver, CMDTrialqv* trial, TrigScanParam* param) {
  return scanTrial(receiver, trial, param, ScanPrep::absDc);
}

int CMEGData6Classify::getTrialTrigAbsDcM(CMarkerManagerqv& receiver, CMDTrialqv* trial, TrigScanParam* param) {
  return scanTrial(receiver, trial, param, ScanPrep::absDcM);
}

int CMEGData6Classify::scanTrial(CMarkerManagerqv& receiver, CMDTrialqv* trial, TrigScanParam* param,
                                 ScanPrep prep) {
  if (!trial) trial = getTrialqv(-1);
  if (!trial || trial->getTotalChannel() <= 0) return 0;
  if (!param) param = &m_markers.triggers.m_trigScanParam;
  const INT64 n = trial->getTotalSample(-1);
  const double rate = checkedRate();
  const double threshold = param->dThreshold;
  receiver.m_strDescription = trial->getTrialName() + CString("\n");

  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    CMDChannelqv* channel = trial->getChannel(c);
    if (!channel || !channel->isTriggerChannel()) continue;
    // The absolute scans prepare the samples in place; the recorded samples are put back after
    // the scan, as the trial would otherwise take the prepared ones to its file.
    std::unique_ptr<double[]> recorded;
    const INT64 own = channel->getDataWave() ? channel->getTotalSample() : 0;
    if (prep != ScanPrep::mean && own > 0) {
      recorded.reset(new (std::nothrow) double[static_cast<size_t>(own)]);
      if (!recorded) continue;  // not scanned rather than changed
      std::memcpy(recorded.get(), channel->getDataWave(), static_cast<size_t>(own) * sizeof(double));
    }
    switch (prep) {
      case ScanPrep::mean: channel->computeDataRange(); break;
      case ScanPrep::absDc: channel->stimTrigChnl_AbsDc(1, 0); break;
      case ScanPrep::absDcM: channel->stimTrigChnl_AbsDcM(1, 0); break;
    }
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
    const double* data = channel->getDataWave();
    // The walk covers the current channel's length, but never past this channel's samples.
    const INT64 length = data ? std::min(n, channel->getTotalSample()) : 0;
    const double mean = channel->dataMean;
    MarkTrigClass* open = nullptr;  // the event being extended
    INT64 lastAbove = -1;
    for (INT64 k = 0; k < length; ++k) {
      const double v = data[k];
      const bool above = prep == ScanPrep::mean ? std::fabs(v - mean) > threshold : v > threshold;
      if (!above) continue;
      const int value = truncatedValue(v);
      const double ms = static_cast<double>(k) / rate * 1000.0;
      if (open && k - lastAbove <= 1) {
        open->ptEnd = k;
        open->timeEnd = ms;
        open->secondValue = value;
      } else {
        open = nullptr;
        auto* point = new (std::nothrow) MarkTrigClass;
        const int before = receiver.getTotalMarkqv();
        if (point) receiver.addTrigger(value, 1, static_cast<unsigned>(k), static_cast<unsigned>(n));
        if (point && receiver.getTotalMarkqv() == before + 1) {
          CMarkerDataqv* cls = receiver.markerAt(before);
          cls->m_nAuxIndex = c;
          cls->m_nPostRangeWidth = 1;
          point->trial = 0;
          point->channel = c;
          point->ptBegin = point->ptEnd = k;
          point->timeBegin = point->timeEnd = ms;
          point->preValue = point->secondValue = value;
          cls->m_arrMarkPts.Add(point);
          open = point;
        } else {
          delete point;
        }
      }
      lastAbove = k;
    }
  }
  return receiver.getTotalMarkqv();
}

// ---- Recorded triggers ---------------------------------------------------------------------

int CMEGData6Classify::setTrig2Record() {
  if (m_markers.triggers.getTotalMarkqv() <= 0) return 0;
  m_markers.recordedTriggers = m_markers.triggers;
  return 1;
}

int CMEGData6Classify::reloadTrigRecord() {
  if (m_markers.recordedTriggers.getTotalMarkqv() <= 0) {
    AfxMessageBox("No recorded triggers can be found!");
    return 0;
  }
  m_markers.triggers = m_markers.recordedTriggers;
  return 1;
}

int CMEGData6Classify::isMarkTrig2TrlMatch(CMarkerDataqv* marker, CMDTrialqv* trial) {
  if (!marker || !trial) return 0;
  return marker->m_strSourceName.CompareNoCase(trial->getTrigMark().sourceName) == 0 ? 1 : 0;
}

// ---- Reports -------------------------------------------------------------------------------

CString CMEGData6Classify::getTrialTrigInfoStd() {
  const int trials = getTotalTrial();
  if (trials <= 0) {
    AfxMessageBox("No Trials");
    return CString("No Trial");
  }
  CString rows;
  __int64 most = 0;
  __int64 total = 0;
  for (int t = 0; t < trials; ++t) {
    __int64 count = 0;
    rows += m_markers.triggers.getTrialAllTrigInfoStd(t, count);
    if (count > most) most = count;
    total += count;
  }
  CString header("TrlID  ");
  for (__int64 i = 0; i < most; ++i) header += "TrigName  Time2SyncTrig(ms) Point2SyncTrig Repetition ";
  header += " TotalTrig \n";
  CString title;
  title.Format("%s (Trials:%I64d Triggers:%I64d", getSessionName(), static_cast<__int64>(trials), total);
  CRichInfoqv info;
  info.showRichInfo(header + rows, title);
  return rows;
}

CString CMEGData6Classify::getTrialTrigInfoPro() {
  const int trials = getTotalTrial();
  if (trials <= 0) {
    AfxMessageBox("No Trials");
    return CString("No Trial");
  }
  CString rows;
  __int64 total = 0;
  for (int t = 0; t < trials; ++t) {
    __int64 count = 0;
    rows += m_markers.triggers.getTrialAllTrigInfoPro(t, count);
    total += count;
  }
  CString title;
  title.Format("%s (Trials:%I64d Triggers:%I64d", getSessionName(), static_cast<__int64>(trials), total);
  CRichInfoqv info;
  info.showRichInfo(rows, title);
  return rows;
}

// ---- Bad segments --------------------------------------------------------------------------

int CMEGData6Classify::addTrialBadSegment(int trial, double startMs, double endMs) {
  const int trials = getTotalTrial();
  if (trial == -1) {
    // Without a current trial the first one is taken.
    if (m_trials.current < 0 && trials > 0) m_trials.current = 0;
    trial = m_trials.current;
  }
  if (trial < 0 || trials <= 0) return 0;
  if (!openTrial(trial < trials ? trial : trials - 1)) return 0;
  return addTrialBadSegment(startMs, endMs);
}

int CMEGData6Classify::addTrialBadSegment(double startMs, double endMs) {
  const double rate = checkedRate();
  auto* point = new (std::nothrow) MarkTrigClass;
  if (!point) return 0;
  CMarkerDataqv* segments = m_markers.segments.getTotalMarkqv() > 0 ? m_markers.segments.markerAt(0) : nullptr;
  CMarkerDataqv* made = nullptr;
  if (!segments) {
    made = new (std::nothrow) CMarkerDataqv;
    if (!made) {
      delete point;
      return 0;
    }
    made->m_nSubType = 302;
    segments = made;
  }
  point->trial = m_trials.current;
  point->timeBegin = startMs;
  point->timeEnd = endMs;
  point->ptBegin = static_cast<INT64>(startMs * rate / 1000.0);
  point->ptEnd = static_cast<INT64>(endMs * rate / 1000.0);
  segments->m_arrMarkPts.Add(point);
  if (made) {
    m_markers.segments.m_strDescription = "Bad_segment";
    m_markers.segments.addMarker(made);
  }
  return 1;
}

// ---- Channel queries -----------------------------------------------------------------------

int CMEGData6Classify::findPeak(const CMDTrialqv* trial, INT64 first, INT64 end, bool shownOnly) const {
  const int channels = trial->getTotalChannel();
  if (channels <= 0) return -1;
  int peakChannel = 0;
  bool seen = false;
  double peak = 0.0;
  for (int c = 0; c < channels; ++c) {
    if (shownOnly && !isShowChnl4Alltrials(c)) continue;
    const CMDChannelqv* channel = trial->getChannel(c);
    if (!channel || !channel->getDataWave()) continue;
    // A channel shorter than the first one is read only as far as it goes.
    const INT64 stop = std::min(end, channel->getTotalSample());
    const double* data = channel->getDataWave();
    for (INT64 k = first; k < stop; ++k) {
      const double v = std::fabs(data[k]);
      if (!seen || v > peak) {
        peak = v;
        peakChannel = c;
        seen = true;
      }
    }
  }
  return peakChannel;
}

namespace {

// The first and last sample of a peak search: -1 the selection's, both within 0..n-1.
void peakRange(INT64& first, INT64& last, INT64 selectFirst, INT64 selectLast, INT64 n) {
  if (first == -1) first = selectFirst;
  if (last == -1) last = selectLast;
  auto clamp = [n](INT64 v) { return v > n - 1 ? std::max<INT64>(n - 1, 0) : (v < 0 ? 0 : v); };
  first = clamp(first);
  last = clamp(last);
}

INT64 firstChannelLength(const CMDTrialqv* trial) {
  const CMDChannelqv* channel = trial ? trial->getChannel(0) : nullptr;
  return channel ? channel->getTotalSample() : 0;
}

}  // namespace

int CMEGData6Classify::findPeakChnl_RID(INT64 first, INT64 last, bool, bool shownOnly) {
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial) return 0;
  peakRange(first, last, m_processing.selectFirst, m_processing.selectLast, firstChannelLength(trial));
  const int peak = findPeak(trial, first, last + 1, shownOnly);
  if (peak < 0) return -1;
  trial->setCurrentChannel(peak);
  return peak;
}

CString CMEGData6Classify::findPeakChnl_RN(INT64 first, INT64 last, bool setCurrent, bool shownOnly) {
  CMDTrialqv* trial = getTrialqv(-1);
  if (!trial) return CString("Unknown Trial");
  peakRange(first, last, m_processing.selectFirst, m_processing.selectLast, firstChannelLength(trial));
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
    if (!openTrial(t)) continue;
    CMDTrialqv* trial = getCurrentTrialPt();
    for (int c = 0; c < trial->getTotalChannel(); ++c) {
      CMDChannelqv* channel = trial->getChannel(c);
      if (channel && channel->isTriggerChannel()) channel->stimTrgChnl_Dc(mode);
    }
  }
  return 1;
}
