/*
 * Filters newly acquired samples in place in the trial's own channel arrays. acqFilterOffset reads
 * the data set's counters once, works out the block of new samples and sends it through
 * filterBlock and filterOffsetTrl to the active engine in MEGFilterTrlSelect, then to the optional
 * DC blocker and median step. Every channel has its own engines, copied from the templates by
 * checkInitFilterCoef4Chnls, so coefficients must be made before that copy. The bound trial, its
 * index, the switch count and lastFilteredPos decide whether a block follows on from the last one;
 * if not, the filter takes a new starting point and records the gap.
 */
#include "acquisition/me_acquisition_data_process/AcqFilter.h"

#include "afx/MessageBox.h"
#include "dsp/filters/StdFilterBands.h"
#include "afxui/Wnd.h"

#include <algorithm>
#include <new>

namespace {

// The MEG/EEG channels of a trial with samples, in channel order.
template <class Each>
void forFilteredChannels(CAcqFilterTrialSource* trial, Each each) {
  const int n = trial->getTotalChannel();
  for (int i = 0; i < n; ++i) {
    if (!trial->isMEG_EEG_Channel(i)) continue;
    if (double* x = trial->getDataWave(i)) each(i, x);
  }
}

// Runs one IIR engine of every filtered channel over a block, up to four channels side by side.
template <class Engine>
void runIirEngines(CAcqFilterTrialSource* trial, CAcqChnlFilters* sets, Engine CAcqChnlFilters::*engine, INT64 length,
                   INT64 from, INT64 to) {
  // Pointers to the common base let the same lanes serve both the Butterworth engine and the DC
  // blocker.
  CMeRtf0IirBsc* engines[CMeRtf0IirBsc::kLanes];
  double* samples[CMeRtf0IirBsc::kLanes];
  int index[CMeRtf0IirBsc::kLanes];
  int k = 0;
  // With four lanes and six filtered channels, the loop flushes once at four and the closing call
  // runs the other two. With k at 0 nothing runs.
  auto flush = [&] {
    if (k) CMeRtf0IirBsc::filtDataAcqLanes(engines, samples, k, length, from, to, index);
    k = 0;
  };
  forFilteredChannels(trial, [&](int i, double* x) {
    engines[k] = &(sets[i].*engine);
    samples[k] = x;
    // Skipped channels make lane and channel numbers differ, so the real channel number travels
    // with each lane.
    index[k] = i;
    if (++k == CMeRtf0IirBsc::kLanes) flush();
  });
  flush();
}

}  // namespace

CAcqFilter::CAcqFilter() {
  filterSettings.highPassHz = 4.0;
  filterSettings.lowPassHz = 30.0;
}

CAcqFilter::~CAcqFilter() = default;

int CAcqFilter::checkInitFltBuff(INT64 n) {
  if (n <= 0) return 0;
  if (scratchBuf && scratchLen == n) return 1;
  // The old array goes before the new one is requested, so the two never take memory together, and
  // a failed allocation leaves length 0 with no array.
  scratchBuf.reset();
  scratchLen = 0;
  scratchBuf.reset(new (std::nothrow) double[size_t(n)]);
  if (!scratchBuf) return 0;
  scratchLen = n;
  return 1;
}

int CAcqFilter::cleanFltBuff() {
  scratchBuf.reset();
  scratchLen = 0;
  return 1;
}

// Replaces only the stored settings. The engines keep their coefficients until setCheckFilterCoeff
// reads the new values.
int CAcqFilter::setFilterDcLtSettingqv(const CFilterDcLtSetAcqqv* settings) {
  if (!settings) return 0;
  const std::lock_guard<std::mutex> lock(settingsLock);
  filterSettings = *settings;
  return 1;
}

CString CAcqFilter::getCurrentFilterName() const {
  int algorithm = 0;
  {
    const std::lock_guard<std::mutex> lock(settingsLock);
    algorithm = filterSettings.filterAlgorithm;
  }
  // This numbering is not that of engineKind: 0 is the moving average here but the biquad there.
  switch (algorithm) {
    case 0: return CString("MoveAvarage");
    case 1: return CString("Butterworth");
    case 2: return CString("Biquad");
    default: return CString("Error");
  }
}

int CAcqFilter::setProgressInfo(const CString& text, int a, int b) {
  if (progressWnd && progressWnd->IsWindowVisible()) {
    CString line;
    line.Format(CString("%s:%d->%d..."), text, a, b);
    progressWnd->SetWindowText(line);
  }
  return 1;
}

int CAcqFilter::setLHPfilter(bool highPassOn, double low, bool lowPassOn, double high) {
  std::unique_lock<std::mutex> lock(settingsLock);
  const int kind = filterSettings.filterAlgorithm;
  if (kind < 0 || kind > 2) {
    // The message box waits for the user, and holding the lock meanwhile would block every other
    // thread that needs the settings.
    lock.unlock();
    AfxMessageBox(CString("Filter algorithm is wrong!"), MB_OK);
    return 0;
  }
  filterSettings.highPassOn = highPassOn ? 1 : 0;
  filterSettings.highPassHz = low;
  filterSettings.lowPassOn = lowPassOn ? 1 : 0;
  filterSettings.lowPassHz = high;
  return 0;
}

// With both edges on at 4 and 30 Hz the result is 17. An edge that is off enters the mean as 0.
double CAcqFilter::getCntFreq4Filter() const {
  double low = 0, high = 0;
  getFilterRange(low, high);
  return (low + high) * 0.5;
}

int CAcqFilter::getFilterRange(double& low, double& high) const {
  const std::lock_guard<std::mutex> lock(settingsLock);
  // An edge that is switched off reads as 0, so low 4 with high 0 means no low-pass and not an
  // empty band.
  low = filterSettings.highPassOn ? filterSettings.highPassHz : 0.0;
  high = filterSettings.lowPassOn ? filterSettings.lowPassHz : 0.0;
  return 1;
}

int CAcqFilter::updateMEGData() {
  CAcqFilterDataSource* data = acqData;
  // A trial that is already bound is kept even if the data set has moved on, and a missing data
  // set also gives 1.
  if (acqTrial.load() || !data) return 1;
  CAcqFilterTrialSource* trial = data->getTrialAt(data->getAcqPosition().trialIndex);
  acqTrial = trial;
  return trial ? 1 : 0;
}

int CAcqFilter::getStdBandPassFilter(const CString& name, int& highPassOn, int& lowPassOn, double& low,
                                     double& high) {
  return findStdFilterBand(name, highPassOn, lowPassOn, low, high);
}

int CAcqFilter::checkFilter() {
  biquad.getFilterInfo(1);
  butterworth.getFilterInfo(1);
  for (int i = 0; i < chnlFilterCount; ++i) {
    chnlFilters[i].biquad.getFilterInfo(1);
    chnlFilters[i].butterworth.getFilterInfo(1);
  }
  return 1;
}

INT64 CAcqFilter::getLastFp4DigitFilter() {
  if (!chnlFilters) return -2;
  const int kind = engineKind;
  for (int i = 0; i < chnlFilterCount; ++i) {
    CAcqChnlFilters& f = chnlFilters[i];
    switch (kind) {
      case 0:
        if (f.biquad.getFilteredChnl() >= 0) return f.biquad.getLastFilterPt();
        break;
      case 1:
        if (f.butterworth.filteredChannel >= 0) return f.butterworth.lastFilteredPos;
        break;
      case 2:
        if (f.moveAverage.filteredChannel >= 0) return f.moveAverage.lastFilteredPos;
        break;
      default: return -2;
    }
  }
  return -2;
}

int CAcqFilter::checkSetLastFp(INT64 position) {
  if (!chnlFilters) return 0;
  // Moves only the shared position; the positions inside the channel engines change through
  // setEnginePositions.
  lastFilteredPos = position;
  return 1;
}

int CAcqFilter::initAcqFilter() {
  const std::lock_guard<std::mutex> lock(settingsLock);
  filterSettings.highPassHz = 4.0;
  filterSettings.lowPassHz = 30.0;
  return 1;
}

// DC blocker and median step.

bool CAcqFilter00DcOffset::admitStep(CAcqFilterTrialSource* trial, INT64 from, INT64 to, INT64& length) const {
  if (!trial || !progressWnd || !chnlFilters) return false;
  length = trial->getTotalSample();
  const int n = trial->getTotalChannel();
  // Channel i of the trial uses chnlFilters[i], so the counts must be equal. The end is exclusive,
  // so to may equal length.
  return length > 0 && n > 0 && n == chnlFilterCount && from >= 0 && from < to && to <= length;
}

// A per-sample DC blocker: a block-wise offset would step at every block edge and write sample `to`,
// which the driver has not written yet.
int CAcqFilter00DcOffset::dcOff(CAcqFilterTrialSource* trial, INT64 from, INT64 to) {
  INT64 length = 0;
  if (!admitStep(trial, from, to, length)) return 0;
  runIirEngines(trial, chnlFilters.get(), &CAcqChnlFilters::dcBlocker, length, from, to);
  return 1;
}

int CAcqFilter00DcOffset::linearTrendOff(CAcqFilterTrialSource* trial, INT64 from, INT64 to) {
  INT64 length = 0;
  if (!admitStep(trial, from, to, length)) return 0;
  // The median step takes the last sample of its range, not the end (the end is not acquired yet).
  forFilteredChannels(trial, [&](int i, double* x) { chnlFilters[i].offsetRemover.medianFlt(x, length, from, to - 1, i); });
  return 1;
}

int CAcqFilter00DcOffset::removeMeanValue(CAcqFilterTrialSource* trial) {
  if (!trial || !chnlFilters) return 0;
  const INT64 length = trial->getTotalSample();
  const int n = trial->getTotalChannel();
  // Spare channel sets are accepted here, unlike in admitStep, because the loop uses only the
  // first n.
  if (length <= 0 || n <= 0 || chnlFilterCount < n) return 0;
  for (int i = 0; i < n; ++i)
    if (double* x = trial->getDataWave(i)) chnlFilters[i].offsetRemover.removeMeanV(x, length);
  return 1;
}

int CAcqFilter00DcOffset::setDcTrnSettings() {
  const std::lock_guard<std::mutex> lock(settingsLock);
  takeDcTrnSettings(filterSettings);
  return 1;
}

// Fills the template remover only; the channels' own removers get these values when
// checkInitFilterCoef4Chnls copies the templates.
void CAcqFilter00DcOffset::takeDcTrnSettings(const CFilterDcLtSetAcqqv& st) {
  offsetRemover.offsetOn = st.dcOffsetOn;
  offsetRemover.trendOn = st.trendOffOn;
  offsetRemover.offsetMode = st.dcOffsetMode;
  offsetRemover.rangeStart = st.rangeStartSample;
  offsetRemover.rangeEnd = st.rangeEndSample;
}

// Coefficients, channel sets and synchronisation.

int CAcqFilter03Butterworth::setCheckFilterCoeff() {
  // The sections are built from the settings as they stand while no window changes them.
  const std::lock_guard<std::mutex> lock(settingsLock);
  // setDcTrnSettings cannot be used here: it would lock settingsLock again, and a std::mutex must
  // not be locked twice by one thread.
  takeDcTrnSettings(filterSettings);
  dcBlocker.setSampleRate(filterSettings.sampleRateHz);
  switch (engineKind.load()) {
    case 0: return biquad.setCheckCoefs(filterSettings);
    case 1: return butterworth.setCheckCoefs(filterSettings);
    case 2: return moveAverage.setCheckMvavSz(filterSettings);
    default: return 0;
  }
}

int CAcqFilter03Butterworth::computeCoefButterworth() {
  // Takes and releases settingsLock itself, so the caller must not hold it.
  setDcTrnSettings();
  int made = 1;
  switch (engineKind.load()) {
    case 0:
      biquad.reset();
      made = biquad.makeAllBiquadCoeffs(1);
      break;
    case 1:
      butterworth.reset();
      made = butterworth.makeAllButterworthCoeffs(1);
      break;
    case 2:
      moveAverage.reset();
      made = moveAverage.makeAllMoveAvrg(1);
      break;
    default: return 1;
  }
  return made > 0 ? 1 : 0;
}

int CAcqFilter03Butterworth::checkInitFilterCoef4Chnls(int copy) {
  CAcqFilterTrialSource* trial = acqTrial;
  const int n = trial ? trial->getTotalChannel() : 0;
  // Sets made for another channel count are dropped. With no trial bound n is 0, so existing sets
  // go too and the result is 0.
  if (chnlFilters && chnlFilterCount != n) {
    chnlFilters.reset();
    chnlFilterCount = 0;
  }
  if (n <= 0) return 0;
  // The copy overwrites the running state of each channel's engines as well as the coefficients,
  // so after it the next block no longer continues the previous one.
  auto copyTemplates = [&] {
    for (int i = 0; i < n; ++i) {
      CAcqChnlFilters& f = chnlFilters[i];
      f.biquad = biquad;
      f.butterworth = butterworth;
      f.moveAverage = moveAverage;
      f.offsetRemover = offsetRemover;
      f.dcBlocker = dcBlocker;
    }
  };
  if (chnlFilters) {
    if (copy) copyTemplates();
    return 1;
  }
  chnlFilters.reset(new (std::nothrow) CAcqChnlFilters[size_t(n)]);
  if (!chnlFilters) return 0;
  // The count is set only once the array exists, so loops bounded by it never index an absent
  // array.
  chnlFilterCount = n;
  copyTemplates();
  return 1;
}

void CAcqFilter03Butterworth::setEnginePositions(INT64 position) {
  // Only the biquad is handed the resync flag, as it stands at this moment, so a caller that
  // clears the flag has to do so afterwards.
  const int kind = engineKind, sync = resync;
  for (int i = 0; i < chnlFilterCount; ++i) {
    CAcqChnlFilters& f = chnlFilters[i];
    switch (kind) {
      case 0: f.biquad.setLastFilterPt(position, sync); break;
      case 1: f.butterworth.lastFilteredPos = position; break;
      case 2: f.moveAverage.lastFilteredPos = position; break;
    }
  }
}

int CAcqFilter03Butterworth::setAcqParam2Filter(CAcqFilterDataSource* data) {
  acqData = data;
  if (!data) return 0;
  const AcqFilterPosition p = data->getAcqPosition();
  acqTrial = data->getTrialAt(p.trialIndex);
  // Everything from the end of the last filtered samples (or from the start of this trial when
  // nothing was filtered yet) up to here stays unfiltered.
  const INT64 fromTrial = filteredTrial >= 0 ? filteredTrial : p.trialIndex;
  const INT64 fromSample = filteredTrial >= 0 ? filteredEnd : 0;
  // Filtered up to sample 4200 of trial 3 with the counters now at sample 100 of trial 5, the gap
  // is {3, 4200, 5, 100}. When both positions agree nothing is recorded.
  if (fromTrial != p.trialIndex || fromSample != p.samples) {
    // The oldest gap makes room for the new one, while resyncGapCount goes on counting those
    // dropped.
    if (resyncGaps.size() == kMaxGaps) resyncGaps.erase(resyncGaps.begin());
    resyncGaps.push_back({fromTrial, fromSample, p.trialIndex, p.samples});
    ++resyncGapCount;
  }
  // Moving the filtered end to the new point makes the next gap start here, so no sample is
  // reported in two gaps.
  filteredTrial = p.trialIndex;
  filteredEnd = p.samples;
  lastFilteredPos = p.samples;
  syncTrialIndex = p.trialIndex;
  syncSwitchCount = p.switchCount;
  const int kind = engineKind;
  // A result of 0 here still leaves the data set, trial and counters taken over; only the engines'
  // positions were not written.
  if (!chnlFilters || kind < 0 || kind > 2) return 0;
  setEnginePositions(lastFilteredPos);
  return 1;
}

// filteredTrial and filteredEnd stay as they are, so the next synchronisation records everything
// acquired during the stop as one gap.
int CAcqFilter03Butterworth::setZero2Filter() {
  resync = 1;
  lastFilteredPos = 0;
  syncTrialIndex = 0;
  syncSwitchCount = 0;
  if (!chnlFilters) return 0;
  setEnginePositions(0);
  return 1;
}

int CAcqFilter03Butterworth::MEGFilterTrlSelect(CAcqFilterTrialSource* trial, INT64 length, INT64 from, INT64 to,
                                                int endOfTrial, int startOfTrial) {
  if (!trial || length <= 0 || length != trial->getTotalSample()) return 0;
  if (!checkInitFltBuff(length)) return 0;
  acqTrial = trial;
  const int n = trial->getTotalChannel();
  if (!chnlFilters || chnlFilterCount < n) return 0;
  CAcqChnlFilters* sets = chnlFilters.get();
  switch (engineKind.load()) {
    case 0:
      // An engine with no enabled filter leaves the samples unchanged but still ends in result 1,
      // so the block counts as done and the position moves on.
      if (biquad.getEnableFilters() < 1) break;
      // Readied before the block for all channels, so that getLastFp4DigitFilter finds only
      // channels this block has filtered.
      for (int i = 0; i < n; ++i) sets[i].biquad.ready2filter();
      forFilteredChannels(trial, [&](int i, double* x) {
        sets[i].biquad.filtDataAcq(x, length, from, to, endOfTrial, startOfTrial, i);
      });
      break;
    case 1:
      if (butterworth.getEnableFilters() < 1) break;
      for (int i = 0; i < n; ++i) sets[i].butterworth.ready2filter();
      // This engine runs in lanes and takes no trial edge flags, unlike the other two, which run
      // one channel at a time.
      runIirEngines(trial, sets, &CAcqChnlFilters::butterworth, length, from, to);
      break;
    case 2:
      if (moveAverage.getEnableFilters() < 1) break;
      for (int i = 0; i < n; ++i) sets[i].moveAverage.ready2filter();
      forFilteredChannels(trial, [&](int i, double* x) {
        sets[i].moveAverage.filtDataAcq(x, length, from, to, endOfTrial, startOfTrial, i);
      });
      break;
  }
  return 1;
}

// Choice of the block.

int CAcqFilter09Select::filterOffsetTrl(CAcqFilterTrialSource* trial, INT64 length, INT64 from, INT64 to,
                                        int endOfTrial, int startOfTrial) {
  if (!acqData.load() || !acqTrial.load() || !trial || from < 0 || from >= to || to > length) return 0;
  const int engine = MEGFilterTrlSelect(trial, length, from, to, endOfTrial, startOfTrial);
  // Only the engine step makes a block filtered: counting a DC step alone would report unfiltered samples as done.
  if (!engine) return 0;
  // These switches come from the template, so they are the ones last applied and not a newer
  // choice still in filterSettings. The results of both steps are ignored.
  if (offsetRemover.offsetOn) dcOff(trial, from, to);
  if (offsetRemover.trendOn) linearTrendOff(trial, from, to);
  return 1;
}

bool CAcqFilter09Select::filterBlock(CAcqFilterTrialSource* trial, INT64 k, INT64 from, INT64 to, int endOfTrial,
                                     int startOfTrial) {
  // A null trial becomes length 0, which filterOffsetTrl refuses. On failure the filtered end
  // stays, and lastFilteredPos is left to the caller in either case.
  if (!filterOffsetTrl(trial, trial ? trial->getTotalSample() : 0, from, to, endOfTrial, startOfTrial)) return false;
  filteredTrial = k;
  filteredEnd = to;
  return true;
}

int CAcqFilter09Select::resyncNow(CAcqFilterDataSource* data) {
  setAcqParam2Filter(data);
  // Cleared so that the next call filters on from the point just taken; the 0 tells the caller
  // that continuity was broken.
  resync = 0;
  return 0;
}

int CAcqFilter09Select::acqFilterOffset(CAcqFilterDataSource* data) {
  if (!data) return 0;
  if (stopFilterOffset.load(std::memory_order_relaxed) || !chnlFilters) {
    // Also sets resync, so the first call after a restart only takes the current position and does
    // not filter all that arrived during the stop.
    setZero2Filter();
    return 0;
  }
  if (resync || data != acqData) {
    setAcqParam2Filter(data);
    resync = 0;
    return 1;
  }
  // One reading of the counters for the whole call.
  const AcqFilterPosition p = data->getAcqPosition();
  const INT64 P = p.samples, I = p.trialIndex, S = p.switchCount;
  CAcqFilterTrialSource* current = data->getTrialAt(I);
  CAcqFilterTrialSource* const bound = acqTrial;
  // All the conditions are needed: successive monitoring passes share the trial object and index,
  // and only the switch count tells them apart.
  const bool sameTrial = bound && bound == current && syncTrialIndex == I && syncSwitchCount == S;

  if (sameTrial && P == lastFilteredPos) return 1;
  if (sameTrial && P > lastFilteredPos) {
    // With lastFilteredPos 400 and P 650 the block is samples 400 to 649. On failure the position
    // stays at 400, and the next call tries again from there.
    if (!filterBlock(bound, I, lastFilteredPos, P, 0, 0)) return 0;
    lastFilteredPos = P;
    return 1;
  }

  // The position went back or the trial changed: finish the bound trial's tail and start on the
  // current trial's head, when the counters follow on from the bound trial by exactly one switch:
  // the next trial of a recording, or the next pass over the one monitoring trial (the switch
  // counter counts the passes), whose new samples have not yet reached the unfiltered tail.
  // Otherwise re-synchronise: continuing when only some counters follow on would filter a trial
  // that does not follow on with the state of another.
  CAcqFilterTrialSource* finished = nullptr;
  if (p.recording) {
    CAcqFilterTrialSource* previous = data->getTrialAt(I - 1);
    // Trial 3 at switch count 7 is followed only by trial 4 at switch count 8; two missed switches
    // already fail the test.
    if (!bound || bound != previous || syncTrialIndex + 1 != I || syncSwitchCount + 1 != S)
      return resyncNow(data);
    finished = previous;
  } else {
    // In a 1000-sample monitoring trial filtered to 900, P = 50 leaves the old tail 900 to 999
    // intact. P = 950 means 900 to 949 already hold the new pass, so the tail can no longer be
    // finished.
    if (!bound || bound != current || syncTrialIndex != I || syncSwitchCount + 1 != S || P > lastFilteredPos)
      return resyncNow(data);
    finished = bound;
  }
  const INT64 length = finished->getTotalSample();
  if (length > lastFilteredPos) {
    // The tail goes before the head because the channel engines carry their state from one into
    // the other. On failure the old trial stays bound, so the next call can try the tail again.
    if (!filterBlock(finished, syncTrialIndex, lastFilteredPos, length, 1, 0)) return 0;
    lastFilteredPos = length;
  }
  // The current trial is bound from its first sample on, so that a call that finds no sample
  // yet continues with the next.
  acqTrial = current;
  syncTrialIndex = I;
  syncSwitchCount = S;
  lastFilteredPos = 0;
  filteredTrial = I;
  filteredEnd = 0;
  // If the head fails, lastFilteredPos stays 0 and the next call starts again at the first sample.
  // The result is 0 either way, since a trial boundary was crossed.
  if (P > 0 && current && filterBlock(current, I, 0, P, 0, 1)) lastFilteredPos = P;
  return 0;
}

int CAcqFilter09Select::offSetTrl(CAcqFilterDataSource*, CAcqFilterTrialSource* trial, INT64 from, INT64 to, int) {
  if (!trial) return 0;
  acqTrial = trial;
  int offsetOn = 0, trendOn = 0;
  {
    // Copies the switches and releases the lock before the samples are processed, so a settings
    // window does not wait for the filtering.
    const std::lock_guard<std::mutex> lock(settingsLock);
    offsetOn = filterSettings.dcOffsetOn;
    trendOn = filterSettings.trendOffOn;
  }
  // Runs the offset steps without any engine; a step that refuses the range does not change the
  // result of 1.
  if (offsetOn) dcOff(trial, from, to);
  if (trendOn) linearTrendOff(trial, from, to);
  return 1;
}

int CAcqFilter09Select::dataJumpCorrect(CAcqFilterTrialSource* trial, INT64, INT64, int) {
  if (!trial || trial->getTotalSample() <= 0) return 0;
  const int n = trial->getTotalChannel();
  if (n <= 0 || n != chnlFilterCount) return 0;
  // No sample is changed. A single channel without a sample array gives 0, and this covers
  // channels that are not MEG or EEG too.
  for (int i = 0; i < n; ++i)
    if (!trial->getDataWave(i)) return 0;
  return 1;
}
