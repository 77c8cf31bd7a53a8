// The processing layer of the acquired data set: working samples rebuilt from the raw ones at a
// lower rate, cut ranges blanked, the timing values and trigger marks kept in step, the filter
// settings, the channel flags for all trials, selections matched, electrode positions written.
#include <algorithm>
#include <new>
#include <vector>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerResample.h"
#include "core/sensors/electric/RecordResampleTiming.h"

namespace {

constexpr const char* kNoMemory = "Not enough memory!";

bool hasRaw(const CMeAcgChannelqv* c) { return c && c->bkData && c->bkDataSample > 0; }

// Working samples of length samples from the raw ones: every factor-th raw sample, or with
// average the mean of the factor samples from there (indices past the end read the last one).
void resampleInto(double* out, INT64 length, const double* raw, INT64 rawCount, INT64 factor, bool average) {
  const INT64 last = rawCount - 1;
  for (INT64 i = 0; i < length; ++i) {
    const INT64 s = std::min(i * factor, last);
    if (factor > 1 && average) {
      double sum = 0.0;
      for (INT64 j = 0; j < factor; ++j) sum += raw[std::min(s + j, last)];
      out[i] = sum / static_cast<double>(factor);
    } else {
      out[i] = raw[s];
    }
  }
}

// Makes the working array of the channel exactly length long, keeping it when it already is.
bool prepareWorking(CMeAcgChannelqv* c, INT64 length) {
  if (c->totalSample != length) {
    delete[] c->dataWave;
    c->dataWave = nullptr;
    c->totalSample = 0;
    c->currentSample = 0;
  }
  if (!c->dataWave) c->dataWave = new (std::nothrow) double[static_cast<size_t>(length)];
  if (!c->dataWave) return false;
  c->totalSample = length;
  return true;
}

void clampCurrent(CMeAcgChannelqv* c) {
  if (c->currentSample >= c->totalSample) c->currentSample = c->totalSample - 1;
  if (c->currentSample < 0) c->currentSample = 0;
}

}  // namespace

// Re-sampling.

bool CMeAcqData02Process::resampleTrialChannels(CMeAcqTrialqv* trial, INT64 factor, bool average, INT64 length) {
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMeAcgChannelqv* c = trial->channels[i];
    if (!hasRaw(c)) continue;
    // A trial's own length follows its raw samples when no length is given.
    const INT64 n = length > 0 ? length : c->bkDataSample / factor + 1;
    if (!prepareWorking(c, n)) {
      AfxMessageBox(kNoMemory);
      return false;
    }
    resampleInto(c->dataWave, n, c->bkData, c->bkDataSample, factor, average);
    clampCurrent(c);
  }
  trial->resampleOn = average ? 1 : 0;
  trial->resampleFactor = factor;
  return true;
}

int CMeAcqData02Process::reSampleData(bool average, INT64 factor, bool allTrials) {
  if (isAcquiring()) return 0;
  const INT64 f = factor > 1 ? factor : 1;
  keepRecordedTiming(recordInfo);
  const INT64 n0 = recordInfo.orgSamplesPerTrial;
  if (!resampleFactorFits(f, n0)) return 0;
  const INT64 length = n0 / f + 1;
  if (trials) {
    for (int t = 0; t < trialCount; ++t) {
      CMeAcqTrialqv* trial = allTrials ? trials[t] : clampedTrial(-1);
      if (trial && !resampleTrialChannels(trial, f, average, length)) return 0;
      if (!allTrials) break;
    }
  }
  return setResampleParameter(average, f);
}

int CMeAcqData02Process::setResampleParameter(bool average, INT64 factor) {
  if (factor < 1) return 1;
  keepRecordedTiming(recordInfo);
  const INT64 current = std::max<INT64>(recordInfo.resampleRatio, 1);
  for (int i = 0; i < trigManager.getTotalMarkqv(); ++i) {
    CMarkerDataqv* cls = trigManager.markerAt(i);
    if (!cls) continue;
    if (!resampleMarkerClass(*cls, current, factor)) return 0;
  }
  setResampledTiming(recordInfo, recordInfo.orgSamplesPerTrial / factor, factor, average);
  return 1;
}

int CMeAcqData02Process::reSampleTrl4DcOffFilt(CMeAcqTrialqv* trial) {
  if (!trial || !trial->channels) return 0;
  if (isAcquiring()) return 0;
  const CMeAcgChannelqv* first = trial->getTotalChannel() > 0 ? trial->channels[0] : nullptr;
  const INT64 firstLength = first ? first->totalSample : 0;
  if (trial->resampleFactor != recordInfo.resampleRatio && recordInfo.samplesPerTrial != firstLength) {
    if (!setResampleParameter(trial->resampleOn != 0, trial->resampleFactor)) return 0;
  }
  if (trial->resampleFactor > 1) {
    const INT64 f = std::max<INT64>(recordInfo.resampleRatio, 1);
    return resampleTrialChannels(trial, f, recordInfo.resampleByAveraging != 0, 0) ? 1 : 0;
  }
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMeAcgChannelqv* c = trial->channels[i];
    if (!hasRaw(c)) continue;
    if (!prepareWorking(c, c->bkDataSample)) {
      AfxMessageBox(kNoMemory);
      return 0;
    }
    std::copy(c->bkData, c->bkData + c->bkDataSample, c->dataWave);
    clampCurrent(c);
  }
  return 1;
}

int CMeAcqData02Process::prepareRawData4DcOffFiltDatset(CMeAcqTrialqv* trial, int index) {
  if (!trial) {
    if (!trials || trialCount <= 0) return 0;
    if (index == -1) index = currentTrial;
    if (index < 0 || index >= trialCount) return 0;
    if (!openTrialRecord(index)) return 0;
    trial = trials[index];
    if (!trial || !trial->channels) return 0;
  }
  if (!reSampleTrl4DcOffFilt(trial)) return 0;
  return segmentRemov4DcOffFilt(trial) ? 1 : 0;
}

// Cut ranges.

INT64 CMeAcqData02Process::addSegment4Cut(INT64 first, INT64 last) {
  CMarkerDataqv* cls = select4Move.getMarkerRoundIndx(-1, true);
  if (!cls) {
    cls = new (std::nothrow) CMarkerDataqv;
    if (!cls) return 0;
    select4Move.setCurrentMark(select4Move.addMarker(cls));
  }
  const double rate = recordInfo.sampleRate;
  if (cls->getTotalTrgMrkPts() > 0 && (rate - cls->m_dSampleRate > 1e-5 || cls->m_dSampleRate - rate > 1e-5)) {
    if (AfxMessageBox("The sampling rate changed, would you like to remove all the old selection?!", MB_YESNO) !=
        IDYES)
      return 0;
    cls->cleanMarkedPts();
  }
  if (first == -1) first = selectBegin;
  if (last == -1) last = selectEnd;
  last = std::min(last, recordInfo.samplesPerTrial - 1);
  if (first >= last) return 0;
  cls->m_dSampleRate = rate;
  CMeAcqTrialqv* trial = clampedTrial(-1);
  if (!trial) return 0;
  int channel = -1;
  if (trial->getTotalChannel() > 0) {
    trial->currentChannel = std::clamp(trial->currentChannel, 0, trial->getTotalChannel() - 1);
    channel = trial->currentChannel;
  }
  if (fixRate()) AfxMessageBox("Sampling rate must be larger than 0!");
  const double r = recordInfo.sampleRate;
  const double preMs = static_cast<double>(recordInfo.preTrigPts) / r * 1000.0;
  return cls->addClassifyTrial(currentTrial, channel, first, last, r, preMs);
}

void CMeAcqData02Process::blankTrial(CMeAcqTrialqv* trial, const CMarkerDataqv* ranges, int holdMode) {
  std::vector<char> cut;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMeAcgChannelqv* c = trial->channels[i];
    if (!c || !c->dataWave || c->totalSample <= 0) continue;
    const INT64 n = c->totalSample;
    cut.assign(static_cast<size_t>(n), 0);
    for (INT_PTR m = 0; m < ranges->getTotalTrgMrkPts(); ++m) {
      const MarkTrigClass* mark = ranges->pointAt(m);
      if (!mark) continue;
      const INT64 a = std::max<INT64>(mark->ptBegin, 0), b = std::min<INT64>(mark->ptEnd, n - 1);
      for (INT64 k = a; k <= b; ++k) cut[static_cast<size_t>(k)] = 1;
    }
    double kept = 0.0;  // the last sample before that lies in no range
    for (INT64 k = 0; k < n; ++k) {
      if (!cut[static_cast<size_t>(k)])
        kept = c->dataWave[k];
      else
        c->dataWave[k] = holdMode ? kept : 0.0;
    }
  }
}

int CMeAcqData02Process::segmentRemove(bool allTrials, int holdMode) {
  if (isAcquiring()) return 0;
  const CMarkerDataqv* ranges = select4Move.getMarkerRoundIndx(-1, true);
  if (!ranges) return 0;
  if (holdMode == -1) holdMode = segmentHoldMode;
  if (trials) {
    for (int t = 0; t < trialCount; ++t) {
      CMeAcqTrialqv* trial = allTrials ? trials[t] : clampedTrial(-1);
      if (trial) blankTrial(trial, ranges, holdMode);
      if (!allTrials) break;
    }
  }
  segmentsRemoved = 1;
  segmentHoldMode = holdMode;
  return 1;
}

int CMeAcqData02Process::segmentRemov4DcOffFilt(CMeAcqTrialqv* trial) {
  if (!segmentsRemoved) return 1;
  if (!trial || isAcquiring()) return 0;
  const CMarkerDataqv* ranges = select4Move.getMarkerRoundIndx(-1, true);
  if (!ranges || !trial->channels) return 0;
  blankTrial(trial, ranges, segmentHoldMode);
  return 1;
}

// Selections.

int CMeAcqData02Process::matchAtiveControl(INT64& a0, INT64& a1, INT64& c0, INT64& c1) {
  const INT64 a = a1 - a0, c = c1 - c0;
  if (a == c) return 1;
  if (a <= 0 && c <= 0) {
    AfxMessageBox("The selected data range is wrong!");
    return 0;
  }
  const CMeAcgChannelqv* channel = currentTrialChannel(-1);
  const INT64 n = channel ? channel->totalSample : 0;
  INT64& first = a < c ? a0 : c0;
  INT64& last = a < c ? a1 : c1;
  const INT64 length = std::max(a, c);
  for (;;) {
    bool firstClamped = false, lastClamped = false;
    if (--first < 0) {
      first = 0;
      firstClamped = true;
    }
    if (last - first >= length) return 1;
    if (++last > n - 1) {
      last = n - 1;
      lastClamped = true;
    }
    if (last - first >= length) return 1;
    if (firstClamped && lastClamped) break;
  }
  AfxMessageBox("Can't match the active and control selections!");
  return 0;
}

// Filter settings.

int CMeAcqData02Process::getFilterRange(double& low, double& high) const {
  const double half = recordInfo.sampleRate / 2.0;
  if (filterChangeCount == 0) {
    low = 0.0;
    high = half;
    return 1;
  }
  const CFilterDcLtSettingqv& s = filterSettings;
  low = s.highPassOn ? s.highPassHz : (s.bandPassOn ? s.bandPassLowHz : 0.0);
  high = s.lowPassOn ? s.lowPassHz : (s.bandPassOn ? s.bandPassHighHz : half);
  return 1;
}

int CMeAcqData02Process::setFilterDcLtSettingqv(const CFilterDcLtSettingqv* settings) {
  if (!settings) return 1;
  filterSettings = *settings;
  ++filterChangeCount;
  return 1;
}

// Channel flags for all trials.

namespace {

bool inFlags(const int* flags, int count, int channel) { return flags && channel >= 0 && channel < count; }

}  // namespace

int CMeAcqData02Process::setGoodChnl4Alltrials(int channel, int value) {
  if (!inFlags(goodChnl, chnlParamCount, channel)) return 0;
  goodChnl[channel] = value;
  return 1;
}

int CMeAcqData02Process::setShowChnl4Alltrials(int channel, int value) {
  if (!inFlags(showChnl, chnlParamCount, channel)) return 0;
  showChnl[channel] = value;
  return 1;
}

int CMeAcqData02Process::isGoodChnl4Alltrials(int channel) const {
  return inFlags(goodChnl, chnlParamCount, channel) && goodChnl[channel] ? 1 : 0;
}

int CMeAcqData02Process::isShowChnl4Alltrials(int channel) const {
  return inFlags(showChnl, chnlParamCount, channel) && showChnl[channel] ? 1 : 0;
}

int CMeAcqData02Process::isSelectChnl4Alltrials(int channel) const {
  return inFlags(selectChnl, chnlParamCount, channel) && selectChnl[channel] ? 1 : 0;
}

int CMeAcqData02Process::setSelectChnl4Alltrials(int channel, int value, bool all) {
  if (all) {
    if (!selectChnl) return 0;
    std::fill(selectChnl, selectChnl + chnlParamCount, value);
    return 1;
  }
  if (!inFlags(selectChnl, chnlParamCount, channel)) return 0;
  selectChnl[channel] = value;
  return 1;
}

int CMeAcqData02Process::setMEGSensorShow(bool show, int channel, int, int) {
  return setShowChnl4Alltrials(channel, show ? 1 : 0);
}

int CMeAcqData02Process::setChannelGood4Name(const CString& name, bool good, int trial, int) {
  if (trial < -1 || trial >= trialCount) return 0;
  CMeAcqTrialqv* t = clampedTrial(trial);
  if (!t) return 0;
  checkInitChnlParam(t);
  for (int i = 0; i < t->getTotalChannel(); ++i) {
    const CMeAcgChannelqv* c = t->channels[i];
    if (!c || c->showName.Find(name) < 0) continue;
    if (i < chnlParamCount && goodChnl) goodChnl[i] = good ? 1 : 0;
    return 1;
  }
  return 0;
}

// Electrodes into trials.

template <class Op>
int CMeAcqData02Process::forOpenedTrials(int trial, bool allTrials, Op op) {
  // Electrodes of the trial being written are not changed under the reader.
  if (isAcquiring()) return 0;
  if (!allTrials) {
    if (!openTrialRecord(trial)) return 0;
    CMeAcqTrialqv* t = testedTrial(-1);
    return t ? op(t) : 0;
  }
  for (int i = 0; i < trialCount; ++i) {
    if (!openTrialRecord(i)) continue;
    CMeAcqTrialqv* t = testedTrial(i);
    if (t && !op(t)) return 0;
  }
  return 1;
}

int CMeAcqData02Process::setEEG_electrodes(const CEEGelectrodeqv* electrode, int trial, bool allTrials) {
  return forOpenedTrials(trial, allTrials, [electrode](CMeAcqTrialqv* t) { return t->setEEG_electrodes(electrode); });
}

int CMeAcqData02Process::setEEG_electrodesPositionPohemus(int number, double x, double y, double z, int trial,
                                                         bool allTrials) {
  return forOpenedTrials(trial, allTrials, [&](CMeAcqTrialqv* t) {
    return t->setEEG_electrodesPositionPohemus(number, x, y, z) ? 1 : 0;
  });
}

int CMeAcqData02Process::setEEG_electrodesPositionMeg(CPtrArray* points, int trial, bool allTrials) {
  return forOpenedTrials(trial, allTrials, [points](CMeAcqTrialqv* t) { return t->setEEG_electrodesPositionMe(points); });
}
