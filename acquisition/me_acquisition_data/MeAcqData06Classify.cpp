// The classification layer of the acquired data set: pulse scans of the trigger channels of every
// trial sorted into trigger classes, the stores by mark-line kind, recorded triggers, bad
// segments, trigger reports, channel counts and queries, and channel reordering.
#include <algorithm>
#include <new>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/MessageBox.h"
#include "afx/Reorder.h"
#include "core/markers/TrigScan.h"
#include "ui/Progress.h"

namespace {

// The scan modes: basic, then the absolute scans less the mean (1, 3) and less the minimum (2).
constexpr int kAbsMini = 2, kAbsMean = 3;

}  // namespace

// The trigger checks differ in the settings they hand to runScan: the question, the progress text,
// the scan mode and the switches. The settings object is a function-local static, built on the
// first call and reused afterwards.
int CMeAcqData06Classify::checkTrig(bool force) {
  static const TrigCheckKind kind{"Data may be averaged, would you  like to continue?", "Checking triggers...",
                                  kAbsMean, true, false, true, false, true};
  return runScan(kind, force);
}

int CMeAcqData06Classify::checkTrigAbsDc(bool force) {
  static const TrigCheckKind kind{"Data may be averaged!   Would you  like to continue?", "Checking triggers...",
                                  kAbsMini, true, false, false, false, false};
  return runScan(kind, force);
}

int CMeAcqData06Classify::checkTrigAbsDcM(bool force) {
  static const TrigCheckKind kind{"Data are averaged, Would you like to continue?", "Checking triggers AbsDCM...",
                                  kAbsMean, false, false, false, false, false};
  return runScan(kind, force);
}

int CMeAcqData06Classify::checkTrigPro(bool force) {
  static const TrigCheckKind kind{"Data may be averaged, Would you like to continue?", "Checking triggers AbsDCM...",
                                  -1, true, true, true, false, true};
  return runScan(kind, force);
}

// Common path of the trigger checks. The result is 0 without a scan when there are no trials,
// during a run or when the user declines; otherwise it is what runTrigCheck returns.
int CMeAcqData06Classify::runScan(const TrigCheckKind& kind, bool force) {
  // The trials of a run are being written: they are scanned once the run has ended.
  if (trialCount <= 0 || isAcquiring()) return 0;
  // Asked before runTrigCheck receives the trigger store, so an answer other than Yes leaves the
  // present trigger classes as they are.
  if (recordInfo.trials4Avrg > 0 && AfxMessageBox(kind.averagedQuestion, MB_YESNO) != IDYES) return 0;
  return runTrigCheck(trigManager, kind, force, trialCount, recordInfo.deviceValue == 1,
                      [this](int t, int mode, CMarkerManagerqv& receiver, TrigScanParam* param) {
                        // The trial is opened before its slot is tested, because a data set read
                        // from file starts with empty slots for the trials not yet opened.
                        if (!openTrialRecord(t) || !trials || !trials[t]) return false;
                        // The count is dropped on purpose: the pulses arrive in receiver, and true
                        // says that the trial could be scanned, even when no pulse was found.
                        scanByMethod(mode, receiver, trials[t], param);
                        return true;
                      });
}

// Translates the numeric mode into a preparation of the samples. A mode that trigScanModePrep
// refuses gives 0 and leaves scratch untouched.
int CMeAcqData06Classify::scanByMethod(int method, CMarkerManagerqv& scratch, CMeAcqTrialqv* trial,
                                       TrigScanParam* param) {
  TrigScanPrep prep;
  return trigScanModePrep(method, prep) ? scanTrial(scratch, trial, param, prep) : 0;
}

int CMeAcqData06Classify::getTrialTriggers(CMarkerManagerqv& scratch, CMeAcqTrialqv* trial, TrigScanParam* param) {
  return scanTrial(scratch, trial, param, TrigScanPrep::aboutMean);
}

int CMeAcqData06Classify::getTrialTrigAbsDc(CMarkerManagerqv& scratch, CMeAcqTrialqv* trial, TrigScanParam* param) {
  return scanTrial(scratch, trial, param, TrigScanPrep::lessMinimum);
}

// Uses the same lessMean preparation as getTrialTrigAbsDcM, so both give the same marks for the
// same trial and parameters.
int CMeAcqData06Classify::getTrialTrigPro(CMarkerManagerqv& scratch, CMeAcqTrialqv* trial, TrigScanParam* param) {
  return scanTrial(scratch, trial, param, TrigScanPrep::lessMean);
}

int CMeAcqData06Classify::getTrialTrigAbsDcM(CMarkerManagerqv& scratch, CMeAcqTrialqv* trial, TrigScanParam* param) {
  return scanTrial(scratch, trial, param, TrigScanPrep::lessMean);
}

// Walks the trigger channels of one trial and collects their pulses in scratch. A null trial
// stands for the current one and a null param for the trigger store's own scan settings. A trial
// without channels, or with an empty first entry, gives 0.
int CMeAcqData06Classify::scanTrial(CMarkerManagerqv& scratch, CMeAcqTrialqv* trial, TrigScanParam* param,
                                    TrigScanPrep prep) {
  if (!trial) trial = clampedTrial(-1);
  if (!trial || trial->getTotalChannel() <= 0 || !trial->channels[0]) return 0;
  if (!param) param = &trigManager.m_trigScanParam;
  const int count = trial->getTotalChannel();
  const int cur = trial->currentChannel;
  // The current channel sets the length for the whole scan, whether or not it is a trigger
  // channel. With an index outside the trial n stays 0, so the walks below cover no samples.
  const CMeAcgChannelqv* current = cur >= 0 && cur < count ? trial->channels[cur] : nullptr;
  const INT64 n = current ? current->totalSample : 0;
  fixRate();
  // Assigned rather than appended: the description starts afresh with the trial label, and the
  // loop adds one piece of text per scanned channel.
  scratch.m_strDescription = trial->trialLabel + CString("\n");

  for (int i = 0; i < count; ++i) {
    CMeAcgChannelqv* channel = trial->channels[i];
    if (!channel || !channel->isTriggerChannel()) continue;
    // The rectifying scans work on a copy: the trigger samples stay as recorded, also in the
    // trial's file.
    CMeAcgChannelqv copy;
    const CMeAcgChannelqv* scanned = channel;
    // This scan reads the recorded channel itself, and computeDataRange must run before dataMean
    // is handed to the walk further down.
    if (prep == TrigScanPrep::aboutMean) {
      channel->computeDataRange();
    } else {
      copy.channelType = channel->channelType;
      // A channel without samples skips the copying and goes on with an empty copy. A short count
      // from addData means an incomplete copy, which would give false pulses.
      if (channel->dataWave && channel->totalSample > 0 &&
          copy.addData(channel->totalSample, channel->dataWave) != channel->totalSample)
        continue;  // no memory for the copy: not scanned rather than changed
      if (prep == TrigScanPrep::lessMinimum)
        copy.stimTrigChnl_AbsDc(1, 0);
      else
        copy.stimTrigChnl_AbsDcM(1, 0);
      scanned = &copy;
    }
    scratch.m_strDescription += scanned->traceDataInfo();
    TrigPulseWalk walk;
    // The pointer may lead into the local copy, which is destroyed at the end of this loop pass,
    // so the walk has to finish within the same pass.
    walk.data = scanned->dataWave;
    // The walk covers the current channel's length but never reads past this channel's samples.
    walk.length = walk.data ? std::min(n, scanned->totalSample) : 0;
    // With a current channel of 6000 samples and a trigger channel of 5000, length is 5000 while
    // total stays 6000. With a trigger channel of 8000, both are 6000.
    walk.total = n;
    walk.mean = scanned->dataMean;
    walk.threshold = param->dThreshold;
    walk.aboutMean = prep == TrigScanPrep::aboutMean;
    walk.channel = i;
    walk.rate = recordInfo.sampleRate;
    walk.scaleFirst = true;
    scanTriggerPulses(scratch, walk);
  }
  // The total held by scratch at the end, not a count kept by the loop above.
  return scratch.getTotalMarkqv();
}

// Stores.

CMarkerManagerqv* CMeAcqData06Classify::getShowMarkLineManager(int kind) {
  // A kind other than -1 is remembered, so later calls with -1 return the same store; the
  // remembered kind is also saved with the data set. The recorded triggers in trigRecord are not
  // among the stores offered.
  if (kind != -1) markLineKind = kind;
  return markLineManager(markLineKind, {&trigManager, &markerManager, &segmentManager, &classManager, &thresholdMarks,
                                        &patternMarks, &select4Move, &aiWave2Disease});
}

int CMeAcqData06Classify::getTRIGMRK_GRPID2MK_LINE_TYPE(int groupId) { return trigGroupLineType(groupId); }

// Keeps the present triggers for reloadTrigRecord. An empty trigger store is refused, so it cannot
// wipe out an earlier record.
int CMeAcqData06Classify::setTrig2Record() {
  if (trigManager.getTotalMarkqv() <= 0) return 0;
  trigRecord = trigManager;
  return 1;
}

int CMeAcqData06Classify::reloadTrigRecord() {
  if (trigRecord.getTotalMarkqv() <= 0) {
    AfxMessageBox("No recorded triggers can be found!");
    return 0;
  }
  // Replaces the present triggers as a whole; nothing is merged, and the record itself stays
  // available for another reload.
  trigManager = trigRecord;
  return 1;
}

// Works on the trials' own trigger channels, unlike the rectifying scans, which take copies. It is
// therefore refused during a run and asks first when the data may be averaged.
int CMeAcqData06Classify::trigChannelDcoff(int alsoBackup) {
  if (trialCount <= 0 || isAcquiring()) return 0;
  if (recordInfo.trials4Avrg > 0 &&
      AfxMessageBox("Data may be averaged, Would you like to continue?", MB_YESNO) != IDYES)
    return 0;
  CProgressqv progress;
  progress.showProgress("Trigger channel Dc off-set...");
  progress.setRange(0, trialCount);
  for (int t = 0; t < trialCount; ++t) {
    progress.setPosition(t);
    // A trial that cannot be opened is passed over, and the result is still 1.
    if (!openTrialRecord(t) || !trials || !trials[t]) continue;
    CMeAcqTrialqv* trial = trials[t];
    for (int i = 0; i < trial->getTotalChannel(); ++i) {
      CMeAcgChannelqv* c = trial->channels[i];
      if (c && c->isTriggerChannel()) c->stimTrgChnl_Dc(alsoBackup);
    }
  }
  return 1;
}

// Bad segments.

int CMeAcqData06Classify::addTrialBadSegment(double startMs, double endMs) {
  return addBadSegment(segmentManager, currentTrial, startMs, endMs, recordInfo.sampleRate);
}

// Trial -1 means the current one, and an index past the end means the last: with 10 trials, 15
// becomes 9. If the index is still negative after that, the current trial is reset to 0 and
// nothing is added.
int CMeAcqData06Classify::addTrialBadSegment(int trial, double startMs, double endMs) {
  if (trial == -1) trial = currentTrial;
  if (trial < 0) {
    currentTrial = 0;
    return 0;
  }
  if (trial >= trialCount) trial = trialCount - 1;
  if (!openTrialRecord(trial)) return 0;
  // The short form marks the segment in currentTrial, so the trial just opened has to be the
  // current one at this point.
  return addTrialBadSegment(startMs, endMs);
}

// Channel queries.

int CMeAcqData06Classify::showAllBadChannels(bool show) {
  CMeAcqTrialqv* trial = clampedTrial(-1);
  if (!trial) return 0;
  // Run before the flags are read, so that the flag arrays are fitted to this trial's channels.
  checkInitChnlParam(trial);
  if (trial->getTotalChannel() <= 1) return 0;
  // Stops at the shorter of channel list and flag arrays. Channels flagged good keep their shown
  // flag whatever show says.
  for (int i = 0; i < trial->getTotalChannel() && i < chnlParamCount; ++i)
    if (trial->channels[i] && goodChnl && showChnl && goodChnl[i] == 0) showChnl[i] = show ? 1 : 0;
  return 1;
}

namespace {

// The existing channels of the trial that pass the test (channel, index); 0 without channels.
template <class Test>
int countChannels(const CMeAcqTrialqv* trial, Test test) {
  if (!trial || !trial->channels) return 0;
  int n = 0;
  for (int i = 0; i < trial->getTotalChannel(); ++i)
    if (trial->channels[i] && test(*trial->channels[i], i)) ++n;
  return n;
}

}  // namespace

// Hidden channels are left out even when goodOnly is false; the unnamed second argument has no
// effect. getTotalMEGChannelMeasure, in contrast, does not look at the shown flags.
int CMeAcqData06Classify::getTotalMEGChannel(bool goodOnly, bool) {
  return countChannels(clampedTrial(-1), [&](const CMeAcgChannelqv& c, int i) {
    return c.isMEGChannel() && isShowChnl4Alltrials(i) && (!goodOnly || isGoodChnl4Alltrials(i));
  });
}

int CMeAcqData06Classify::getTotalMEGChannelMeasure(bool goodOnly) {
  return countChannels(clampedTrial(-1), [&](const CMeAcgChannelqv& c, int i) {
    return c.isMEGMeasureChannel() && (!goodOnly || isGoodChnl4Alltrials(i));
  });
}

int CMeAcqData06Classify::getTotalChnlMonit(bool shownOnly) {
  const CMeAcqTrialqv* trial = clampedTrial(-1);
  // This is the number of slots, empty entries included, while the shown count below skips them.
  // Five slots with one empty and the rest shown give 5 here and 4 there.
  if (!shownOnly) return trial && trial->channels ? trial->getTotalChannel() : 0;
  return countChannels(trial, [&](const CMeAcgChannelqv&, int i) { return isShowChnl4Alltrials(i) != 0; });
}

int CMeAcqData06Classify::findPeak(const CMeAcqTrialqv* trial, INT64 first, INT64 end, bool shownOnly) const {
  // Supplies peakChannel with the samples of a channel and their number. A null pointer takes the
  // channel out of the search, which is how hidden and empty entries are excluded.
  return peakChannel(trial->getTotalChannel(), first, end, [&](int i, INT64& samples) -> const double* {
    if (shownOnly && !isShowChnl4Alltrials(i)) return nullptr;
    const CMeAcgChannelqv* c = trial->channels[i];
    if (!c) return nullptr;
    samples = c->totalSample;
    return c->dataWave;
  });
}

CString CMeAcqData06Classify::findPeakChnl_RN(INT64 first, INT64 last, bool setCurrent, bool shownOnly) {
  CMeAcqTrialqv* trial = clampedTrial(-1);
  if (!trial) return CString("Unknown Trial");
  // The first entry must exist because its length is handed to peakSearchRange below.
  if (trial->getTotalChannel() <= 0 || !trial->channels[0]) return CString("Unknown");
  peakSearchRange(first, last, selectBegin, selectEnd, trial->channels[0]->totalSample);
  int winner = findPeak(trial, first, last, shownOnly);
  // Without a winner the first channel's name is returned and the current channel stays; the
  // current channel moves only for a real winner and with setCurrent.
  if (winner < 0) winner = 0;
  else if (setCurrent) trial->currentChannel = winner;
  const CMeAcgChannelqv* c = trial->channels[winner];
  return c ? c->showName : CString("Unknown");
}

// Returns the index instead of the name. The unnamed flag is not consulted: a winner found here
// becomes the current channel in any case.
int CMeAcqData06Classify::findPeakChnl_RID(INT64 first, INT64 last, bool, bool shownOnly) {
  CMeAcqTrialqv* trial = clampedTrial(-1);
  if (!trial) return 0;
  if (trial->getTotalChannel() <= 0 || !trial->channels[0]) return -1;
  peakSearchRange(first, last, selectBegin, selectEnd, trial->channels[0]->totalSample);
  // The end passed is last + 1, one sample further than findPeakChnl_RN passes for the same range.
  const int winner = findPeak(trial, first, last + 1, shownOnly);
  if (winner >= 0) trial->currentChannel = winner;
  return winner;
}

int CMeAcqData06Classify::getChannelType(uint32_t& type, bool& show, int channel, int trial) {
  if (trial == -1) trial = currentTrial;
  // On this exit type and show keep the caller's values; past it both are written, whatever
  // getChannelTypeX returns.
  if (trial < 0 || trial >= trialCount || !testedTrial(trial)) return 0;
  int t = 0, s = 0;
  const int r = getChannelTypeX(t, s, channel, trial);
  type = static_cast<uint32_t>(t);
  show = s != 0;
  return r;
}

int CMeAcqData06Classify::isMarkTrig2TrlMatch(const CMarkerDataqv* cls, const CMeAcqTrialqv* trial) const {
  if (!cls || !trial) return 0;
  // The comparison ignores case, and two empty labels count as a match.
  return cls->m_strSourceName.CompareNoCase(trial->trigMarkLabel) == 0 ? 1 : 0;
}

// Reports.

CString CMeAcqData06Classify::getTrialTrigInfoPro() {
  const TrigReport report = makeTrigReport(trigManager, realTrialCount, false);
  return report.ok ? report.rows : CString("No Trial");
}

CString CMeAcqData06Classify::getTrialTrigInfoStd() {
  const TrigReport report = makeTrigReport(trigManager, realTrialCount, true);
  return report.ok ? report.header + report.rows : CString("No Trial");
}

// Channel order.

int CMeAcqData06Classify::reorderChannels(CMeAcqTrialqv* trial, int from, int to, int move) {
  // The caller guarantees that from and to lie within 0 to count - 1; they are not tested again
  // here.
  const int count = trial->getTotalChannel();
  if (move) {
    auto** order = new (std::nothrow) CMeAcgChannelqv*[static_cast<size_t>(count)];
    // The old array is still in place at this point, so a failed allocation leaves the trial's
    // order unchanged.
    if (!order) return 0;
    CMeAcgChannelqv* moved = trial->channels[from];
    int k = 0;
    for (int i = 0; i < count; ++i)
      if (i != from) order[k++] = trial->channels[i];
    // Opens a gap at the target. For A B C D with from 0 and to 2, order holds B C D, D shifts to
    // the last place, and A goes to index 2: B C A D. A swap would give C B A D.
    std::copy_backward(order + to, order + count - 1, order + count);
    order[to] = moved;
    // Frees the pointer array alone; the channel objects live on in the new one.
    delete[] trial->channels;
    trial->channels = order;
  } else {
    std::swap(trial->channels[from], trial->channels[to]);
  }
  // The current channel becomes the one just moved, whichever was current before.
  trial->currentChannel = to;
  return 1;
}

int CMeAcqData06Classify::changeChannelOrderID(int from, int to, int move, int allTrials) {
  // Reordering rebuilds the channel arrays that a run's reader writes into.
  if (isAcquiring() || !trials || trialCount <= 0) return 0;
  int movedTo = -1;  // where the channel went in the first trial reordered
  // The good, shown and selected flags are shared by every trial: they follow the channels only
  // when every trial is reordered, else the other trials' channels would get wrong flags.
  const bool sharedFlagsMove = allTrials || trialCount == 1;
  for (int t = 0; t < trialCount; ++t) {
    CMeAcqTrialqv* trial = allTrials ? trials[t] : clampedTrial(-1);
    const int count = trial ? trial->getTotalChannel() : 0;
    // An unusable trial ends a call for the current trial with 0, but is skipped when all trials
    // are reordered.
    if (count <= 0 || from < 0 || from >= count) {
      if (!allTrials) return 0;
      continue;
    }
    // Clamped per trial, since channel counts may differ: a target of 99 becomes 9 in a trial of
    // 10 channels.
    const int target = std::clamp(to, 0, count - 1);
    if (target == from) break;
    if (!reorderChannels(trial, from, target, move)) {
      // Trials reordered before the failure keep their new order, so the shared flags follow them.
      // If none was reordered, movedTo is still -1 and moveChannelFlags does nothing.
      if (sharedFlagsMove) moveChannelFlags(from, movedTo, move);
      return 0;
    }
    if (movedTo < 0) movedTo = target;
    if (!allTrials) break;
  }
  if (sharedFlagsMove) moveChannelFlags(from, movedTo, move);
  return 1;
}

void CMeAcqData06Classify::moveChannelFlags(int from, int to, int move) {
  // The good, shown and selected flags of all trials go with the channels they belong to.
  if (from < 0 || to < 0 || from >= chnlParamCount || to >= chnlParamCount || from == to) return;
  // The move argument must be the one given to reorderChannels, so that flags and channels shift
  // by the same rule.
  for (int* v : {goodChnl, showChnl, selectChnl})
    if (v) afx::moveOrSwap(v, from, to, move != 0);
}
