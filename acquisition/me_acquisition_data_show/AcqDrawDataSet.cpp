// The trace display's links implemented on the acquired data set.
#include "acquisition/me_acquisition_data_show/AcqDrawDataSet.h"

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "core/markers/MarkerManager.h"

#include <atomic>

namespace {

// A flag of the data set's per-channel arrays; 0 outside them.
int flagOf(const CMeAcqDataqv* data, const int* flags, int channel) {
  // The index is checked against chnlParamCount before the array is touched. A stored flag of any
  // nonzero value reads as 1, so 5 gives 1, while a missing array or a channel equal to the count
  // gives 0.
  if (!data || !flags || channel < 0 || channel >= data->chnlParamCount) return 0;
  return flags[channel] != 0 ? 1 : 0;
}

}  // namespace

CMeAcqTrialqv* CAcqDrawDataSetLink::getTrialRecord(CMeAcqDataqv* data, int trial, int flag) {
  if (!data) return nullptr;
  // The conditional covers the whole "or": the argument is 1 when the caller asks for it or a run
  // is in progress. A caller passing 0 during a run therefore still sends 1, which keeps the trial
  // from being loaded over data being written.
  return data->getTrialRecord(trial, flag != 0 || data->isAcquiring() ? 1 : 0);
}

INT64 CAcqDrawDataSetLink::getTotalSample(CMeAcqDataqv* data) { return data ? data->getTotalSample() : 0; }

int CAcqDrawDataSetLink::hasChannelArray(CMeAcqTrialqv* trial) { return trial && trial->channels ? 1 : 0; }

int CAcqDrawDataSetLink::getTotalChannel(CMeAcqTrialqv* trial) { return trial ? trial->getTotalChannel() : 0; }

int CAcqDrawDataSetLink::hasChannel(CMeAcqTrialqv* trial, int channel) {
  // The trial and the sign of the index are tested before the lookup, so a negative channel never
  // reaches getChannel.
  return trial && channel >= 0 && trial->getChannel(channel) ? 1 : 0;
}

CString CAcqDrawDataSetLink::showName(CMeAcqTrialqv* trial, int channel) {
  const CMeAcgChannelqv* c = trial && channel >= 0 ? trial->getChannel(channel) : nullptr;
  return c ? c->showName : CString();
}

int CAcqDrawDataSetLink::setCurntChnlIndx(CMeAcqTrialqv* trial, int channel) {
  return trial ? trial->setCurrentChannel(channel) : 0;
}

int CAcqDrawDataSetLink::isShowChnl4Alltrials(CMeAcqDataqv* data, int channel) {
  // The argument is evaluated before flagOf can test data, so the null check is needed here as
  // well.
  return flagOf(data, data ? data->showChnl : nullptr, channel);
}

int CAcqDrawDataSetLink::isGoodChnl4Alltrials(CMeAcqDataqv* data, int channel) {
  return flagOf(data, data ? data->goodChnl : nullptr, channel);
}

int CAcqDrawDataSetLink::setShowChnl4Alltrials(CMeAcqDataqv* data, int channel, int show) {
  // The same bounds as in flagOf, so a write cannot land outside the array that the readers
  // accept. 0 tells the caller that nothing was stored.
  if (!data || !data->showChnl || channel < 0 || channel >= data->chnlParamCount) return 0;
  data->showChnl[channel] = show;
  return 1;
}

int CAcqDrawDataSetLink::getChnlShow_PhycVirt(CMeAcqDataqv* data, int channel) {
  if (!data) return 0;
  CMeAcqTrialqv* trial = data->getTrialRecord(-1, 1);
  // The channel must exist in the recording trial (-1) as well as carry the show flag; a flag left
  // set for a channel the trial lacks gives 0.
  if (!trial || channel < 0 || !trial->getChannel(channel)) return 0;
  return flagOf(data, data->showChnl, channel);
}

CString CAcqDrawDataSetLink::getSelectDataValueUnitMonit(CMeAcqDataqv* data, int channel, INT64 from, INT64 to,
                                                         int peak) {
  return data ? data->getSelectDataValueUnitMonit(channel, from, to, peak) : CString();
}

// ---- The trace drawing's link ----

namespace {

// The reader thread moves the current trial while the display reads it.
int currentTrialOf(CMeAcqDataqv* data) { return std::atomic_ref<int>(data->currentTrial).load(std::memory_order_acquire); }

}  // namespace

AcqPosition CAcqDrawDataSetLink::positionOf(CMeAcqDataqv* data) {
  // The kept reading serves only the data set it was taken from. Another data set gets a fresh
  // reading, which is not kept.
  return data == readData ? readPosition : data->getAcqPosition();
}

INT64 CAcqDrawDataSetLink::getAcqSampleCount(CMeAcqDataqv* data) {
  // Set before the null test, so a call without a data set also drops the link to the earlier one
  // and its reading is not reused.
  readData = data;
  if (!data) return 0;
  readPosition = data->getAcqPosition();
  return readPosition.samples;
}

INT64 CAcqDrawDataSetLink::getTrialSwitchCount(CMeAcqDataqv* data) { return data ? positionOf(data).switchCount : 0; }

CMeAcqTrialqv* CAcqDrawDataSetLink::getTrialPrev2Record(CMeAcqDataqv* data, int flag) {
  if (!data) return nullptr;
  // In mode 0 the current trial is itself the previous filling, so the counters need not be
  // compared.
  if (data->recordMode == 0) return data->getTrialRecord(-1, 1);
  const INT64 filling = positionOf(data).trialIndex;
  // The filling index comes from the pass's kept reading, but this index is loaded now, so the two
  // can differ when the reader thread moves between them.
  const int current = currentTrialOf(data);
  if (filling == current) return data->getTrialPrev2Record(flag);
  // With current at 4, a filling of 4 takes the previous trial above, and a filling of 5 means
  // trial 4 is full but not yet switched, so the recording trial is returned. If current has
  // already moved to 5 while the reading still says 4, the pair no longer matches and the result
  // is null.
  return filling == INT64(current) + 1 ? data->getTrialRecord(-1, 1) : nullptr;
}

double* CAcqDrawDataSetLink::getMonitTrlChnlDataWave(CMeAcqDataqv* data, int channel, bool shown) {
  return data ? data->getMonitTrlChnlDataWave(channel, shown ? 1 : 0) : nullptr;
}

double CAcqDrawDataSetLink::getShowZoomChnlMonit(CMeAcqDataqv* data, int channel) {
  // Without a data set the zoom is 1.0, which leaves values unscaled.
  return data ? data->getShowZoomChnlMonit(channel) : 1.0;
}

int CAcqDrawDataSetLink::getTotalChnlMonit(CMeAcqDataqv* data, bool shown) { return data ? data->getTotalChnlMonit(shown) : 0; }

CString CAcqDrawDataSetLink::getChnlNameMonit(CMeAcqDataqv* data, int channel, bool shown) {
  return data ? data->getChnlNameMonit(channel, shown ? 1 : 0) : CString();
}

CString CAcqDrawDataSetLink::getSelectUnitMonit(CMeAcqDataqv* data, int channel) {
  return data ? data->getSelectUnitMonit(channel) : CString();
}

CString CAcqDrawDataSetLink::getSessionName(CMeAcqDataqv* data) { return data ? data->getSessionName() : CString(); }

double CAcqDrawDataSetLink::getSampleRate(CMeAcqDataqv* data) { return data ? data->getSampleRate() : 0.0; }

double CAcqDrawDataSetLink::getLatency4ptSecond(CMeAcqDataqv* data, INT64 sample) {
  return data ? data->getLatency4ptSecond(sample) : 0.0;
}

INT64 CAcqDrawDataSetLink::getPts4LatencyMs(CMeAcqDataqv* data, double ms) { return data ? data->getPts4LatencyMs(ms) : 0; }

int CAcqDrawDataSetLink::getSelect(CMeAcqDataqv* data, INT64& first, INT64& last) {
  // Both outputs are cleared first so that the caller has defined values even on the 0 return. A
  // result of 1 says that a data set answered, not that the selection is non-empty.
  first = last = 0;
  if (!data) return 0;
  data->getSelect(first, last);
  return 1;
}

int CAcqDrawDataSetLink::setSelect(CMeAcqDataqv* data, INT64 first, INT64 last) { return data ? data->setSelect(first, last) : 0; }

// Goes through the atomic load because the reader thread changes this index during a run.
int CAcqDrawDataSetLink::getCurrentTrialIndex(CMeAcqDataqv* data) { return data ? currentTrialOf(data) : 0; }

int CAcqDrawDataSetLink::getMarkLineKind(CMeAcqDataqv* data) { return data ? data->markLineKind : 0; }

CMarkerManagerqv* CAcqDrawDataSetLink::getShowMarkLineManager(CMeAcqDataqv* data, int kind) {
  return data ? data->getShowMarkLineManager(kind) : nullptr;
}

// -1 stands for no data set, which keeps it apart from a manager that holds 0 marks.
int CAcqDrawDataSetLink::getSegmentMarkCount(CMeAcqDataqv* data) { return data ? data->getSegmentManager()->getTotalMarkqv() : -1; }

int CAcqDrawDataSetLink::getRecordResample(CMeAcqDataqv* data, INT64& resample) {
  resample = data ? data->getMEGRecordInfoqv()->resampleRatio : 0;
  return data ? 1 : 0;
}

int CAcqDrawDataSetLink::getInvertHighlight(CMeAcqDataqv* data) { return data ? data->invertHighlight : 0; }

double CAcqDrawDataSetLink::getZoomMEGSensor(CMeAcqDataqv* data) { return data ? data->zoomMEGSensor : 0.0; }

CAcqDrawDataSetLink& acqDrawDataSetLink() {
  // Built on the first call and shared by every caller, so both link roles use the same kept
  // counter reading.
  static CAcqDrawDataSetLink link;
  return link;
}
