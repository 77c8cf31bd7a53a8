// The time-domain cross-channel processor's runs: the correlation row of one channel, one class
// of one trial, the classes of a trial, and a run over the selected trials of a dataset.
#include "analysis/coherence_process/MEGDataCoherence.h"

#include "analysis/channel_coherence/SnsCohFace.h"
#include "analysis/coherence_process/CoherenceRunState.h"
#include "analysis/coherence_process/TrialFields.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/basic/MathBasic.h"

#include "afx/SystemDevices.h"

#include <new>

// Computes channel-by-channel time-domain results and runs that computation over a dataset. A run
// goes through cmpWaveCC4MEG: prepare binds the dataset, the current trial and an optional work
// trial, a memory check may refuse, then the selected trials are computed and completion gives the
// work trial back. Each trial yields class 0 from the active range and, if switched on, class 1
// from the control range. Results stay in the trial, are summed in the work trial, or both. The
// member computedTrials links the levels: while it is 0, a class's sum is started anew.
double* CMEGDataCoherence02DataSgmt::findCorrelatChnl(CMDTrialqv* t, int channel, int first, int last,
                                                      bool visibleOnly) {
  if (!t || last - first + 1 <= 0 || t->getTotalChannel() < 1 || channel < 0 || channel >= t->getTotalChannel())
    return nullptr;
  // The choice is stored in the member, so it outlasts this call; the copying below reads it from
  // there.
  visibleChannels = visibleOnly ? 1 : 0;
  if (visibleChannels && !(dataset && dataset->isShowChnl4Alltrials(channel))) {
    cohprocess::message("Only visible channel will be computed!");
    return nullptr;
  }
  const int count = t->getTotalChannel();
  // The row is zero-initialised and handed to the caller, who must release it with delete[].
  auto* row = new (std::nothrow) double[static_cast<size_t>(count)]();
  if (!row) return nullptr;
  double** copies = copySelectData(first, last, t, goodChannels, visibleChannels, channelType);
  // The copies can lack the reference channel itself, for instance when it is not among those
  // selected; without it there is nothing to correlate against.
  if (!copies || !copies[channel]) {
    clearCopyData(copies, count);
    delete[] row;
    return nullptr;
  }
  // The row has one entry for every channel of the trial, so its index is the channel number. A
  // channel without a copy gets 0.0, which reads the same as a true correlation of zero.
  for (int k = 0; k < count; ++k)
    row[k] = copies[k] ? correlation.pearsoncorrelation(copies[channel], copies[k], last - first + 1) : 0.0;
  clearCopyData(copies, count);
  return row;
}

namespace {

// Operators 8 and 9 work on a sliding window and give one slice per step; the other codes give one
// slice per sample.
bool windowedCode(int code) { return code == 8 || code == 9; }

}  // namespace

// Computes one class of one trial and returns 1 only when the result was stored. With
// accumulateInWorkTrial and a work trial, the operator adds straight into the sum and the trial
// keeps nothing. Otherwise the trial gets its own result, which is then added to the work trial's
// sum if there is one.
int CMEGDataCoherence03TrlSns::cmpTrlCxcDataX(CMDTrialqv* t, CMDTrialqv* work, int classIndex) {
  // Recorded before any check, because dropUnfinished uses it to know which class to delete after
  // a stop.
  computeClass = classIndex;
  if (!t) return 0;
  const INT64 W = getWorkChnl(t);
  // A cross-channel result needs at least two working channels.
  if (W <= 1) return 0;
  const INT64 S = t->getTotalSample(-1);
  if (S < 1 || !t->getAllChannelPt() || t->getTotalChannel() < 1) return 0;
  INT64 first = 0, last = 0;
  if (classIndex == 0) {
    first = activeFirst;
    last = activeLast;
  } else if (classIndex == 1) {
    first = controlFirst;
    last = controlLast;
  } else {
    return 0;
  }
  if (first < 0 || first > S - 1 || last < 0 || last > S - 1) return 0;
  const INT64 N = last - first + 1;
  // For a range of 100 samples, a window of 20 and a step of 10 give 9 slices, while a point-wise
  // operator gives 100.
  INT64 slices = windowedCode(operatorCode) ? CMMathMisc::getSlice4SampleStepScale(N, step, window) : N;
  if (causalitySwitch && causalityDelay <= 0) {
    causalitySwitch = 0;
    causalityDelay = 0;
  }
  // A delay moves the column channel's samples; the result loses that many slices at the end.
  if (causalitySwitch) {
    // With a range of 0 to 49 and a delay of 60, a point-wise operator is left with 50 - 60 = -10
    // slices, so the class is refused with a message.
    slices -= causalityDelay;
    if (slices <= 0) {
      cohprocess::message("the Size is <= 0?!");
      return 0;
    }
  }
  if (slices <= 0) return 0;
  sliceCount = slices;
  const int w = static_cast<int>(W);
  CMDChannelqv** channels = t->getAllChannelPt();
  const INT64 channelCount = t->getTotalChannel();

  if (accumulateInWorkTrial && work) {
    CSnsCohFaceqv* face = work->getCoherenceFaceqvTime(true);
    if (!face) return 0;
    // Both classes of the first trial see computedTrials at 0, since the count rises only after
    // the whole trial succeeds. Sums left from an earlier run are therefore not added to.
    CSnsCohDataqv* data = computedTrials == 0 ? nullptr : face->getCoherenceData(classIndex);
    // The first trial computed, or a sum that has gone missing, starts the sum anew.
    const bool start = !data;
    if (start) data = face->checkInitSnsCoh4Class(w, slices, classIndex, true);
    // A trial whose channel or slice count differs from the sum's cannot be added element by
    // element, so it fails here.
    if (!data || !data->verifyWavCohDataSize(W, slices)) return 0;
    if (!cmpAccumCCData(channels, data, channelCount, W, first, last)) return 0;
    if (start) setTrialInfo2CxCData(t, data);
    return 1;
  }
  CSnsCohFaceqv* face = t->getCoherenceFaceqvTime(true);
  if (!face) return 0;
  // A result of its own is filled completely by the operator: it is written, not cleared and
  // added to. One the operator could not fill is not kept.
  CSnsCohDataqv* data = face->checkInitSnsCoh4Class(w, slices, classIndex, false);
  if (!data) return 0;
  // The mode is set for this one call and reset before the result is examined, so that the failure
  // path also leaves it off for later accumulating calls.
  cohprocess::setWriteFresh(true);
  const int filled = cmpAccumCCData(channels, data, channelCount, W, first, last);
  cohprocess::setWriteFresh(false);
  if (!filled) {
    face->deleteCohDataset(classIndex);
    return 0;
  }
  setTrialInfo2CxCData(t, data);
  if (!work) return 1;
  CSnsCohFaceqv* sumFace = work->getCoherenceFaceqvTime(true);
  if (!sumFace) return 0;
  CSnsCohDataqv* sum = computedTrials == 0 ? nullptr : sumFace->getCoherenceData(classIndex);
  if (!sum) {
    sum = sumFace->checkInitSnsCoh4Class(w, slices, classIndex, true);
    if (!sum || !sum->sumDatSetSns(*data)) return 0;
    // The sum keeps the pairs' channels and the header of its first trial.
    for (INT64 r = 0; r < sum->rowTotal; ++r) {
      for (INT64 c = 0; c < sum->columnTotal; ++c) {
        sum->matrices[r][c].rowChannel = data->matrices[r][c].rowChannel;
        sum->matrices[r][c].colChannel = data->matrices[r][c].colChannel;
        sum->matrices[r][c].combineCode = data->matrices[r][c].combineCode;
      }
    }
    sum->computeInfo = data->computeInfo;
    setTrialInfo2CxCData(t, sum);
    return 1;
  }
  // The size check comes first, so a mismatched result is never added; the trial still keeps its
  // own data but counts as failed.
  return sum->verifyWavCohDataSize(W, slices) && sum->sumDatSetSns(*data) ? 1 : 0;
}

int CMEGDataCoherence04DataSet::_01waveCxCPrepare() {
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (!dataset) return 0;
  trial = dataset->getTrialqv(-1);
  if (!trial) return 0;
  trialTotal = dataset->getTotalTrial();
  trialIndex = dataset->getCurrentTrialIndx();
  keptTrialIndex = trialIndex;
  firstTrial = 0;
  // With a single trial there is nothing to sum, so the selection falls back to the current trial
  // and no work trial is rented below.
  if (trialTotal == 1) trialSelection = 0;
  // Counted now: lending the work trial writes the loaded trials to their files and lets them go.
  workingChannels = static_cast<int>(getWorkChnl(trial));
  workTrial = nullptr;
  if (resultTrialSwitch && trialSelection != 0) {
    const int current = trialIndex;
    workTrial = dataset->wkVtTrialRent(resultTrialIndex, true);
    if (!workTrial) return 0;
    // Renting may have unloaded the current trial, so its pointer is fetched again; if the current
    // trial is the result trial, the rented one serves.
    trial = current != resultTrialIndex ? dataset->getTrialqv(current) : workTrial;
    if (!trial) return 0;
  }
  return 1;
}

int CMEGDataCoherence04DataSet::_02waveCxCComplete() {
  if (workTrial && dataset) dataset->wkVtTrialReturn(workTrial);
  workTrial = nullptr;
  // Opening the trials and the work trial's return unloaded the trials held: the one current
  // before the run is opened again.
  if (dataset && keptTrialIndex >= 0) trial = dataset->getTrialqv(keptTrialIndex);
  keptTrialIndex = -1;
  return 1;
}

int CMEGDataCoherence04DataSet::cmpWaveCxCSelectClass(CMDTrialqv* t, CMDTrialqv* work) {
  if (!t) return 0;
  const INT64 S = t->getTotalSample(-1);
  auto inside = [S](INT64 v) { return v >= 0 && v <= S - 1; };
  // An active range outside the trial fails the trial, whereas a control range outside it only
  // drops the control class.
  if (!inside(activeFirst) || !inside(activeLast)) return 0;
  if (controlSwitch && (!inside(controlFirst) || !inside(controlLast))) controlSwitch = 0;
  if (!cmpTrlCxcDataX(t, work, 0)) return 0;
  if (controlSwitch && !cmpTrlCxcDataX(t, work, 1)) return 0;
  return 1;
}

int CMEGDataCoherence04DataSet::checkMemory4Run() {
  if (!dataset) return 1;
  const INT64 W = workingChannels > 0 ? workingChannels : trial ? getWorkChnl(trial) : 0;
  const INT64 N = activeLast - activeFirst + 1;
  // Returning 1 here means only that no estimate can be made; the run's own checks then decide.
  if (W <= 1 || N <= 0) return 1;
  const bool windowedRun = windowedCode(operatorCode);
  const INT64 slices = windowedRun ? CMMathMisc::getSlice4SampleStepScale(N, step, window) : N;
  // Each computed class of a trial and, with a work trial, its sum.
  const double classes = controlSwitch ? 2.0 : 1.0;
  const double copies = resultTrialSwitch && trialSelection != 0 ? 2.0 : 1.0;
  // With a control class and a work trial, the need is 2 x 2 = 4 times the estimate for one class.
  const double need = estimateResultMB(W, slices, N, windowedRun) * classes * copies;
  const double available = AfxGetAvailableMemoryMB();
  // An available figure of 0 or less counts as unknown and does not block the run.
  if (available > 0.0 && need > available) {
    CString text;
    text.Format("The cross-channel data of %I64d channels x %I64d slices need %.0f MB, but only %.0f MB are "
                "available. Use a longer step or window, fewer channels or a shorter range.",
                W, slices, need, available);
    cohprocess::message(text);
    return 0;
  }
  return 1;
}

bool CMEGDataCoherence04DataSet::takesTrial(CMDTrialqv* t) const {
  // The work trial holds the sums, so taking it as input would add the result to itself.
  if (!t || t == workTrial) return false;
  if (goodTrials && !t->isGoodTrial()) return false;
  if (recordedTrials && t->isVirtualTrial()) return false;
  return true;
}

void CMEGDataCoherence04DataSet::dropUnfinished(CMDTrialqv* t) {
  // The class being computed when the run stopped holds a partial result: it goes, and so do
  // the sums of this run in the work trial.
  if (t && t != workTrial) {
    if (CSnsCohFaceqv* face = t->getCoherenceFaceqvTime(false)) face->deleteCohDataset(computeClass);
  }
  if (workTrial) {
    if (CSnsCohFaceqv* face = workTrial->getCoherenceFaceqvTime(false)) {
      face->deleteCohDataset(0);
      face->deleteCohDataset(1);
    }
  }
}

int CMEGDataCoherence04DataSet::runSelectedTrials() {
  if (!dataset || !trial) return 0;
  if (dataset->getProcessing()) {
    cohprocess::message("The data are being processed: wait until that has finished.");
    return 0;
  }
  // From here on, each way out must set this back to 0, or the next run would be refused as still
  // processing.
  dataset->setProcessing(1);
  computedTrials = 0;
  bool ok = false;
  bool halted = false;
  CString text;
  switch (trialSelection) {
    case 0:
      trialTotal = 1;
      trialIndex = 0;
      ok = cmpWaveCxCSelectClass(trial, nullptr) != 0;
      halted = stopped();
      if (ok) {
        computedTrials = 1;
        text.Format("%s has been analyzed with %s  successfully!", cohprocess::trialNameOf(*trial), name);
      }
      break;
    case 1:
      for (int index = firstTrial; index < trialTotal && !halted; ++index) {
        trialIndex = index;
        CMDTrialqv* t = dataset->getTrialqv(index);
        if (!takesTrial(t)) continue;
        trial = t;
        // A failed trial is left out of the count and the loop goes on; one success is enough for
        // the run to succeed.
        if (cmpWaveCxCSelectClass(t, workTrial)) ++computedTrials;
        halted = stopped();
      }
      // A run in which no trial was computed did not succeed.
      ok = computedTrials > 0;
      text.Format("Total:%d successfully computed:%d with %s", trialTotal, computedTrials, name);
      break;
    case 2: {
      if (!triggerClass) break;
      if (dataset->getTotalSample() < 1) {
        dataset->setProcessing(0);
        setProInfo("Computing cross-channel spectral data error!");
        return 0;
      }
      // The loop shifts the member ranges for each mark, so the originals are kept to shift from
      // and to restore afterwards.
      const INT64 saved[4] = {activeFirst, activeLast, controlFirst, controlLast};
      __int64 lo = 0, hi = 0, mean = 0;
      if (alignToTrigger) triggerClass->getTrgPtsShft2Syn(lo, hi, mean);
      int previous = -1;
      const INT64 marks = triggerClass->getTotalTrgMrkPts();
      for (INT64 m = 0; m < marks && !halted; ++m) {
        const MarkTrigClass* mark = triggerClass->getMarkPt(static_cast<int>(m));
        if (!mark) continue;
        trialIndex = mark->trial;
        if (trialIndex < 0 || trialIndex > trialTotal - 1) continue;
        // Only the mark just before is compared, so marks in trials 0, 0, 1 give two computations,
        // but 0, 1, 0 would give three.
        if (oncePerTrial && trialIndex == previous) continue;
        previous = trialIndex;
        if (alignToTrigger) {
          // With a mean of 150, a mark at 160 moves a range of 100 to 199 to 110 to 209. Shifts
          // start from the saved ranges, so they do not add up from mark to mark.
          const INT64 shift = mark->ptBegin - mean;
          activeFirst = saved[0] + shift;
          activeLast = saved[1] + shift;
          controlFirst = saved[2] + shift;
          controlLast = saved[3] + shift;
        }
        CMDTrialqv* t = dataset->getTrialqv(trialIndex);
        if (!takesTrial(t)) continue;
        trial = t;
        if (cmpWaveCxCSelectClass(t, workTrial)) ++computedTrials;
        halted = stopped();
      }
      activeFirst = saved[0];
      activeLast = saved[1];
      controlFirst = saved[2];
      controlLast = saved[3];
      ok = computedTrials > 0;
      text.Format("%s trigger:%d :computed:%d with %s ", triggerClass->getName(), static_cast<int>(marks), computedTrials,
                  name);
      break;
    }
    default:
      cohprocess::message("Selected trial-trigger error!");
      dataset->setProcessing(0);
      return 0;
  }
  // A stop outranks success: even with trials computed, the run returns 0 and the work trial's
  // sums are deleted.
  if (halted) {
    dropUnfinished(trial);
    ok = false;
    text.Format("%s stopped: the run was ended before it was complete (%d trials computed; nothing partial kept).",
                name, computedTrials);
  } else if (!ok) {
    text = "Computing spectral cross-channel data error!";
  }
  dataset->setProcessing(0);
  setProInfo(text);
  return ok ? 1 : 0;
}

int CMEGDataCoherence04DataSet::cmpWaveCC4MEG() {
  if (!_01waveCxCPrepare()) return 0;
  // The check follows the preparation because it needs the channel count taken there; by then a
  // work trial may be rented, so a refusal must also go through completion.
  if (!checkMemory4Run()) {
    _02waveCxCComplete();
    setProInfo("Computing spectral cross-channel data error!");
    return 0;
  }
  const int ok = runSelectedTrials();
  _02waveCxCComplete();
  return ok;
}

int CMEGDataCoherence04DataSet::cmpDsCoh4SlctWnd(INT64 first, INT64 last, INT64 w) {
  // The given range and window replace the processor's settings and remain in force after the run.
  activeFirst = first;
  activeLast = last;
  window = w;
  return cmpWaveCC4MEG();
}
