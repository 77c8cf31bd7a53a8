// The data set's trials, current trial and channels, record information and time conversion,
// acquisition counters, per-channel flags, selection and value texts.
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/channel_geometry/DadodavozArray.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/MessageBox.h"
#include "core/sensors/magnetic/MEGSensor.h"

// Keeps the array of trials with its current index and answers questions about trials, channels,
// time and selection. Trials come from setDataL2F or are reached through openTrialRecord, which
// hands over to trialLoader when one is set. Most lookups pass through clampedTrial, which moves a
// bad index to the nearest trial, or testedTrial, which refuses it; both can still return a null
// slot. Acquisition progress rests on one running total, published by publishAcqSamples and read
// by getAcqPosition. The channel flags are shared by all trials and must be sized by one of the
// checkInitChnlParam functions before they can be set or read.
int CMeAcqData::m_nIntvl4PrcDrw = 60;

namespace {

// An index >= count becomes count - 1, then a negative one 0.
int clampIndex(int index, int count) {
  // The order matters for an empty list: with count 0 an index of 3 becomes -1 and then 0. That 0
  // is not a valid element, so callers test the count themselves.
  if (index >= count) index = count - 1;
  return index < 0 ? 0 : index;
}

// Takes the place of a rate of 0 or below, so that divisions by the rate never divide by zero.
constexpr double kTinyRate = 1e-15;

}  // namespace

CMeAcqData::CMeAcqData() = default;

CMeAcqData::~CMeAcqData() {
  _cleanTrialRecord();
  _cleanChnlParam();
}

// Accepts a null slot, since deleting null does nothing.
void CMeAcqData::releaseTrial(CMeAcqTrialqv* trial) {
  // The trial deletes its common-reference unit with itself.
  delete trial;
}

// -1 means the current trial. Any other index is forced into range: with 3 trials, 9 gives
// trials[2] and -5 gives trials[0]. If currentTrial itself is -1, the first trial is used.
CMeAcqTrialqv* CMeAcqData::clampedTrial(int trial) const {
  if (!trials || trialCount <= 0) return nullptr;
  if (trial == -1) trial = currentTrial;
  return trials[clampIndex(trial, trialCount)];
}

// The strict counterpart of clampedTrial: -1 again means the current trial, but an index out of
// range gives null instead of a neighbour.
CMeAcqTrialqv* CMeAcqData::testedTrial(int trial) const {
  if (!trials || trialCount <= 0) return nullptr;
  if (trial == -1) trial = currentTrial;
  if (trial < 0 || trial >= trialCount) return nullptr;
  return trials[trial];
}

// The trial is clamped while the channel is range-tested, so a wrong channel number gives null and
// never another channel's data.
CMeAcgChannelqv* CMeAcqData::currentTrialChannel(int channel) const {
  CMeAcqTrialqv* t = clampedTrial(-1);
  if (!t || !t->channels) return nullptr;
  if (channel == -1) channel = t->currentChannel;
  if (channel < 0 || channel >= t->channelCount) return nullptr;
  return t->channels[channel];
}

// Trials.

CMeAcqTrialqv* CMeAcqData::getTrialRecord(int trial, int noLoad) {
  if (!trials || trialCount <= 0) return nullptr;
  if (trial == -1) trial = currentTrial;
  trial = clampIndex(trial, trialCount);
  // With noLoad set the slot is returned as it is, possibly null, and the current trial does not
  // change.
  if (noLoad != 0 || trials[trial]) return trials[trial];
  openTrialRecord(trial);
  // The array is tested again because the loader receives the whole data set and may have replaced
  // it.
  return trials ? trials[trial] : nullptr;
}

int CMeAcqData::openTrialRecord(int trial) { return trialLoader ? trialLoader(*this, trial) : openTrialInMemory(trial); }

// Opening here means making the trial current; nothing is read from disk. A null slot therefore
// fails.
int CMeAcqData::openTrialInMemory(int trial) {
  if (!trials || trialCount <= 0) return 0;
  if (trial == -1) trial = currentTrial;
  if (trial < 0 || trial >= trialCount) return 0;
  // Answered before the acquisition test, so the current trial remains reachable during a run.
  if (trial == currentTrial && trials[trial]) return 1;
  // A run writes into the trials in memory: switching or releasing them now would pull the
  // current trial away from the reader thread.
  if (isAcquiring()) return 0;
  // Trials and paths are parallel lists; with different lengths an index would no longer pair a
  // trial with its file.
  if (trialCount != static_cast<int>(trialPaths.GetSize())) {
    AfxMessageBox("File path and trial error!");
    return 0;
  }
  // Reading a trial back from its file belongs to the recording layer.
  if (!trials[trial]) return 0;
  currentTrial = trial;
  return 1;
}

// Returns the good-trial flag, not a text. Opening may change the current trial, and 0 can also
// mean that the trial could not be opened.
int CMeAcqData::getTrialComments(int trial) {
  if (!openTrialRecord(trial)) return 0;
  CMeAcqTrialqv* t = testedTrial(trial);
  return t ? t->isGoodTrial() : 0;
}

// Mode 0 answers from the stored counts; modes 1 and 2 open and count the trials again. Mode 1
// runs from the last trial to the first and fails silently, mode 2 runs forward and shows a
// message.
int CMeAcqData::getTrialRecordVirtual(int& real, int& virt, int mode) {
  real = virt = 0;
  if (trialCount <= 0) return 0;
  if (trialCount != static_cast<int>(trialPaths.GetSize())) {
    AfxMessageBox("File path and trial error!");
    return 0;
  }
  if (!trials) return 0;
  if (mode == 1 || mode == 2) {
    int realCount = 0, virtCount = 0;
    const int n = trialCount;
    for (int k = 0; k < n; ++k) {
      // The direction decides which trial ends up current when trials are opened in memory: with 4
      // trials, mode 1 visits 3, 2, 1, 0 and leaves 0 current, while mode 2 leaves 3.
      const int i = mode == 1 ? n - 1 - k : k;
      if (!openTrialRecord(i) || !trials || !trials[i]) {
        if (mode == 2) AfxMessageBox("Open trial for checking error!");
        return 0;
      }
      if (trials[i]->isVirtualTrial())
        ++virtCount;
      else
        ++realCount;
    }
    // Stored only after the full pass, so a trial that fails to open leaves the earlier counts in
    // place.
    realTrialCount = realCount;
    virtualTrialCount = virtCount;
  } else if (mode != 0) {
    return 0;
  }
  // Makes the two counts add up, trusting the virtual one: with 10 trials and stored counts of 6
  // real and 3 virtual, real becomes 7.
  if (realTrialCount + virtualTrialCount != trialCount) realTrialCount = trialCount - virtualTrialCount;
  real = realTrialCount;
  virt = virtualTrialCount;
  return trialCount;
}

// Problems are reported as text in place of the path, so a caller must not open the result without
// checking it.
CString CMeAcqData::getTrialFilePath(int trial) const {
  if (trial == -1) trial = currentTrial;
  if (trial >= trialCount) return "Error > total";
  if (trial < 0) return "Error < 0";
  if (!trials) return "Error No Trials";
  if (trialCount != static_cast<int>(trialPaths.GetSize())) return "Error Path Array";
  return trialPaths.GetAt(trial);
}

CString CMeAcqData::getTrialFileName(int trial) const {
  const CString path = getTrialFilePath(trial);
  // Stored paths may use either separator.
  const int cut = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
  // The error texts of getTrialFilePath contain no separator and so give an empty name here, as
  // does a bare file name without a folder.
  if (cut < 0) return CString();
  const CString name = path.Mid(cut + 1);
  // Only the last extension is removed: a file a.b.dat gives a.b.
  const int dot = name.ReverseFind(u'.');
  return dot >= 0 ? name.Left(dot) : name;
}

int CMeAcqData::_cleanTrialRecord() {
  if (trials) {
    // trialCount must still be the old value here, as it bounds the slots to release; it is reset
    // afterwards.
    for (int i = 0; i < trialCount; ++i) releaseTrial(trials[i]);
    delete[] trials;
  }
  trials = nullptr;
  trialCount = 0;
  currentTrial = -1;
  return 1;
}

// Builds count trials from one block ordered by trial, then channel, then sample. The old trials
// are released before count is checked, so a negative count also leaves the data set empty. A null
// block gives trials with channels but no samples added.
int CMeAcqData::setDataL2F(int count, int channels, INT64 samples, const int32_t* block) {
  if (isAcquiring()) return 0;
  _cleanTrialRecord();
  if (count < 0) return 0;
  if (count == 0) {
    // An empty block of trials: nothing to build, the data set holds no trials.
    currentTrial = 0;
    return 1;
  }
  // The slots start as null, so after an allocation failure in the loop the rest stay null.
  // trialCount still includes them, which is why users of a slot test it first.
  auto** slots = new (std::nothrow) CMeAcqTrialqv*[count]();
  if (!slots) {
    AfxMessageBox("Not enough memory?!");
    return 0;
  }
  const INT64 perChannel = samples > 0 ? samples : 0;
  for (int t = 0; t < count; ++t) {
    auto* trial = new (std::nothrow) CMeAcqTrialqv;
    if (!trial) {
      AfxMessageBox("Not enough memory?");
      break;
    }
    // allocateChannels says "Not enough memory?" itself when it fails.
    if (!trial->allocateChannels(channels)) {
      delete trial;
      break;
    }
    for (int j = 0; j < channels; ++j) {
      // With 3 channels of 100 samples, trial 1 and channel 2 start at (1 * 3 + 2) * 100 = 500.
      // The cast makes the product 64 bits wide, so large blocks do not overflow an int.
      const int32_t* source = block ? block + (static_cast<INT64>(t) * channels + j) * perChannel : nullptr;
      if (source && perChannel > 0) trial->channels[j]->addDataL(perChannel, source);
    }
    slots[t] = trial;
  }
  trials = slots;
  trialCount = count;
  currentTrial = 0;
  return 1;
}

int CMeAcqData::applyMEGSnsrGainDirTrial(int trial, bool flag) {
  if (!trials) return 0;
  if (trial == -1) trial = currentTrial;
  if (trial < 0 || trial >= trialCount) return 0;
  // openTrialRecord may make this trial the current one, so the call can move the current trial
  // besides changing its data.
  if (!openTrialRecord(trial) || !trials[trial]) return 0;
  return trials[trial]->applyMEGSnsrGainDir2Chnls(flag);
}

// Current trial and its channels.

int CMeAcqData::getTotalChannel(int trial) const {
  CMeAcqTrialqv* t = clampedTrial(trial);
  return t ? t->getTotalChannel() : 0;
}

INT64 CMeAcqData::getTotalSample() const {
  CMeAcgChannelqv* c = currentTrialChannel(-1);
  return c ? c->totalSample : 0;
}

int CMeAcqData::getCurntTrialChannelSample(int& channels, INT64& samples) {
  channels = 0;
  samples = 0;
  if (!trials || trialCount <= 0) return 0;
  if (currentTrial < 0 || currentTrial >= trialCount || !trials[currentTrial]) return 0;
  CMeAcqTrialqv* t = trials[currentTrial];
  const int n = t->getTotalChannel();
  // The corrected index is written back into the trial, so this query also repairs a stale current
  // channel. With no channels it becomes 0, and the test of n below prevents its use.
  t->currentChannel = clampIndex(t->currentChannel, n);
  channels = n;
  if (n > 0 && t->channels[t->currentChannel]) samples = t->channels[t->currentChannel]->totalSample;
  // Success is reported as the number of trials, not as 1.
  return trialCount;
}

// Each output is optional. The returned index is the stored one, not the clamped one: if it is -1
// while trials exist, the result is -1 although trial receives the first trial.
int CMeAcqData::getCurntTrialCSD(int* channels, INT64* samples, CMeAcqTrialqv** trial) const {
  CMeAcqTrialqv* t = clampedTrial(-1);
  if (channels) *channels = t ? t->getTotalChannel() : 0;
  if (samples) {
    CMeAcgChannelqv* c = currentTrialChannel(-1);
    *samples = c ? c->totalSample : 0;
  }
  if (trial) *trial = t;
  return currentTrial;
}

// When there is no current trial the outputs are left untouched, so they are valid only after a
// return of 1. The data pointer still belongs to the channel and must not be freed.
int CMeAcqData::getDataB(int& count, int& channels, INT64& samples, double*& data) const {
  if (!trials || currentTrial < 0 || currentTrial >= trialCount || !trials[currentTrial]) return 0;
  CMeAcqTrialqv* t = trials[currentTrial];
  count = trialCount;
  channels = t->getTotalChannel();
  CMeAcgChannelqv* c = t->getChannel(-1);
  samples = c ? c->totalSample : 0;
  CMeAcgChannelqv* first = t->getChannel(0);
  data = first ? first->dataWave : nullptr;
  return 1;
}

int CMeAcqData::hasData2Draw() const {
  if (!trials || currentTrial < 0 || currentTrial >= trialCount || !trials[currentTrial]) return 0;
  CMeAcqTrialqv* t = trials[currentTrial];
  if (!t->channels || t->currentChannel < 0 || t->currentChannel >= t->channelCount) return 0;
  CMeAcgChannelqv* c = t->channels[t->currentChannel];
  return c && c->totalSample >= 1 ? 1 : 0;
}

// The buffer stays owned by the channel, so the pointer ends with the channel's buffer.
double* CMeAcqData::getCurntTrialCurntChannDataWave() const {
  CMeAcgChannelqv* c = currentTrialChannel(-1);
  return c ? c->dataWave : nullptr;
}

double* CMeAcqData::getChannMEGData(int channel, int trial) const {
  CMeAcqTrialqv* t = testedTrial(trial);
  if (!t || !t->channels) return nullptr;
  if (channel == -1) channel = t->currentChannel;
  if (channel < 0 || channel >= t->channelCount || !t->channels[channel]) return nullptr;
  return t->channels[channel]->dataWave;
}

int CMeAcqData::getChannMEGDataS(INT64& count, double*& data, int trial, int channel) const {
  count = 0;
  data = nullptr;
  CMeAcqTrialqv* t = testedTrial(trial);
  if (!t) return 0;
  CMeAcgChannelqv* current = t->getChannel(-1);
  if (!current || current->totalSample <= 0) return 0;
  count = current->totalSample;
  // -1 is resolved to the current index here, so both lookups refer to the same trial.
  data = getChannMEGData(channel, trial == -1 ? currentTrial : trial);
  return data ? 1 : 0;
}

CString CMeAcqData::getCurrentTrialChannelName(int channel) const {
  if (!trials || currentTrial < 0 || currentTrial >= trialCount || !trials[currentTrial]) return "No Data";
  return trials[currentTrial]->getChannelName(channel);
}

int CMeAcqData::setCurrentChannel(int trial, int channel) {
  CMeAcqTrialqv* t = testedTrial(trial);
  if (!t) return 0;
  // A channel out of range keeps the previous choice and the call still returns 1; 0 means that
  // the trial is missing.
  if (channel >= 0 && channel < t->getTotalChannel()) t->currentChannel = channel;
  return 1;
}

int CMeAcqData::setChannelName(const CString& name, int channel, int trial, bool flag) {
  // Here -1 addresses all trials, not the current one as in the lookups above. Null slots are
  // skipped.
  if (trial < -1 || trial >= trialCount || !trials) return 0;
  for (int i = 0; i < trialCount; ++i) {
    if (trial != -1 && i != trial) continue;
    if (trials[i]) trials[i]->setChannelName(name, channel, flag);
  }
  return 1;
}

int CMeAcqData::setChannelPos(int trial, int channel, double x, double y, double z) {
  if (trial < -1 || trial >= trialCount || !trials) return 0;
  for (int i = 0; i < trialCount; ++i) {
    if (trial != -1 && i != trial) continue;
    CMeAcqTrialqv* t = trials[i];
    // As in setChannelName, -1 covers all trials. Trials without this channel or without a MEG
    // sensor on it are passed over, and the result is still 1.
    if (!t || channel < 0 || channel >= t->getTotalChannel()) continue;
    if (CMEGSensorqv* s = t->getMEGTrialSensorqv(channel)) s->setSnsPos(-1, 0, x, y, z);
  }
  return 1;
}

// Combines two settings of different reach: the type goes to one trial's channel, the show flag
// applies to all trials. The return value tells only whether the show flag was stored.
int CMeAcqData::setChannelType(int type, int show, int channel, int trial) {
  if (trial < -1 || trial >= trialCount) return 0;
  if (CMeAcqTrialqv* t = clampedTrial(trial)) {
    CMeAcgChannelqv* c = t->getChannel(channel);
    // A type above 4000 leaves the channel's type alone, so a caller can change just the show
    // flag.
    if (c && type <= 4000) c->channelType = type;
  }
  if (channel >= 0 && channel < chnlParamCount && showChnl) {
    showChnl[channel] = show;
    return 1;
  }
  return 0;
}

int CMeAcqData::getChannelTypeX(int& type, int& show, int channel, int trial) const {
  CMeAcqTrialqv* t = clampedTrial(trial);
  if (!t || t->getTotalChannel() <= 0) return 0;
  if (channel == -1) {
    // With -1 only the type is delivered and the result stays 0; a result of 1 promises that both
    // type and show were filled.
    if (CMeAcgChannelqv* c = t->getChannel(-1)) type = c->channelType;
    return 0;
  }
  if (channel < 0 || channel >= t->getTotalChannel() || !t->channels[channel]) return 0;
  type = t->channels[channel]->channelType;
  if (channel < chnlParamCount && showChnl) {
    show = showChnl[channel] != 0 ? 1 : 0;
    return 1;
  }
  return 0;
}

// Record information and time.

int CMeAcqData::setMEGRecordInfoqv(const CMEGRecordInfoqv* info) {
  if (!info) return 0;
  // Takes a full copy, so the caller keeps ownership of its record. Rate, pre-trigger points and
  // samples per trial used below come from here.
  recordInfo = *info;
  return 1;
}

bool CMeAcqData::fixRate() {
  // A rate that is not a number is not below 0: it stays, and the conversions carry it.
  if (!(recordInfo.sampleRate <= 0)) return false;
  // The replacement is permanent, so the next call finds a positive rate and returns false. The
  // message in getSampleRate therefore appears once per bad rate, and not at all if a conversion
  // repaired it first.
  recordInfo.sampleRate = kTinyRate;
  return true;
}

double CMeAcqData::getSampleRate() {
  if (fixRate()) AfxMessageBox("Sampling rate must be larger than 0!");
  return recordInfo.sampleRate;
}

double CMeAcqData::getPreTrigMsc() {
  if (fixRate()) AfxMessageBox("Sampling rate must be larger than 0!");
  const double ms = static_cast<double>(recordInfo.preTrigPts) / recordInfo.sampleRate * 1000.0;
  // A rate that is not a number would otherwise spread into the result; it is reported as 0 ms.
  return std::isnan(ms) ? 0.0 : ms;
}

// Converts a sample index to seconds relative to the trigger: at 1000 Hz with 200 pre-trigger
// points, sample 700 lies at 0.7 - 0.2 = 0.5 s, and samples before 200 give negative times. A
// negative pre-trigger count is set to 0 in the record itself.
double CMeAcqData::getLatency4ptSecond(INT64 sample) {
  fixRate();
  if (recordInfo.preTrigPts < 0) recordInfo.preTrigPts = 0;
  const double r = recordInfo.sampleRate;
  return static_cast<double>(sample) / r - static_cast<double>(recordInfo.preTrigPts) / r;
}

// The inverse of getLatency4ptSecond, but in milliseconds: 500 ms at 1000 Hz with 200 pre-trigger
// points gives (0.2 + 0.5) * 1000 = 700.
INT64 CMeAcqData::getPts4LatencyMs(double ms) {
  fixRate();
  if (recordInfo.preTrigPts < 0) recordInfo.preTrigPts = 0;
  const double r = recordInfo.sampleRate;
  const double v = (static_cast<double>(recordInfo.preTrigPts) / r + ms / 1000.0) * r;
  // Converting infinity or a non-number to an integer is undefined in C++, hence the test. The
  // cast cuts off fractions toward zero.
  return std::isfinite(v) ? static_cast<INT64>(v) : 0;
}

// A plain duration without the pre-trigger offset: 250 samples at 500 Hz are 500 ms.
double CMeAcqData::dataPoints2TimeMs(INT64 samples) {
  fixRate();
  return static_cast<double>(samples) / recordInfo.sampleRate * 1000.0;
}

// Being const, it cannot repair the rate as its counterpart does; a rate of 0 simply gives 0
// samples. Fractions are dropped: 2.5 ms at 1000 Hz gives 2.
INT64 CMeAcqData::timeMs2DataPoints(double ms) const {
  const double v = ms / 1000.0 * recordInfo.sampleRate;
  return std::isfinite(v) ? static_cast<INT64>(v) : 0;
}

int CMeAcqData::getTotalTrigs() { return trigManager.getTotalMarkqv(); }

int CMeAcqData::reset4Acq() {
  acqSampleTotal.store(0, std::memory_order_release);
  acqSamplePos.store(0, std::memory_order_release);
  acqSampleCount.store(0, std::memory_order_release);
  trialSwitchCount.store(0, std::memory_order_release);
  return 1;
}

// Acquisition counters.

namespace {

// A trial that becomes full counts as a switch at once: the next trial starts at sample 0.
AcqPosition derive(INT64 total, INT64 perTrial, bool recording) {
  AcqPosition p;
  p.total = total;
  // With 1000 samples per trial, a total of 2500 gives 2 switches and position 500, and exactly
  // 1000 gives 1 switch and position 0. Without a trial length the position is the total itself
  // and no switch is counted.
  p.switchCount = perTrial > 0 ? total / perTrial : 0;
  p.samples = perTrial > 0 ? total % perTrial : total;
  // Outside recording the index stays 0 although switches are still counted.
  p.trialIndex = recording ? p.switchCount : 0;
  return p;
}

}  // namespace

void CMeAcqData::publishAcqSamples(INT64 total) {
  const AcqPosition p = derive(total, recordInfo.samplesPerTrial, recordMode != 0);
  acqSamplePos.store(p.samples, std::memory_order_relaxed);
  acqSampleCount.store(p.samples, std::memory_order_relaxed);
  trialSwitchCount.store(p.switchCount, std::memory_order_relaxed);
  // Must be the last store: a thread that reads this total with acquire also sees the three
  // relaxed stores made before it.
  acqSampleTotal.store(total, std::memory_order_release);
}

AcqPosition CMeAcqData::getAcqPosition() const {
  // All fields are derived from a single load, so they belong to the same total. Reading the
  // separate counters one by one could mix two updates.
  return derive(acqSampleTotal.load(std::memory_order_acquire), recordInfo.samplesPerTrial, recordMode != 0);
}

// Channel flags for all trials.

int CMeAcqData::_cleanChnlParam() {
  delete[] goodChnl;
  delete[] showChnl;
  delete[] selectChnl;
  delete[] enableChnl;
  // The pointers must become null, because allocateFlags takes a non-null pointer as an array that
  // already exists.
  goodChnl = showChnl = selectChnl = enableChnl = nullptr;
  chnlParamCount = 0;
  return 1;
}

namespace {

// Allocates each missing array with k entries; false (all released) when one cannot be had.
bool allocateFlags(int k, int*& good, int*& show, int*& select, int*& enable) {
  // On failure nothing is released in this loop: arrays obtained so far remain in the caller's
  // pointers, and the caller frees them with _cleanChnlParam.
  for (int** a : {&good, &show, &select, &enable}) {
    if (!*a) *a = new (std::nothrow) int[k]();
    if (!*a) return false;
  }
  return true;
}

}  // namespace

// Sizes the flags to the given trial, or to the current one when null is passed. While the channel
// count stays the same, existing flags keep their values; a different count discards them and
// starts from the defaults.
int CMeAcqData::checkInitChnlParam(CMeAcqTrialqv* trial) {
  if (!trial) trial = clampedTrial(-1);
  if (!trial) return 0;
  const int k = trial->getTotalChannel();
  if (k != chnlParamCount) _cleanChnlParam();
  if (k <= 0) return 0;
  // Must be evaluated before allocateFlags, after which the arrays exist in any case and old
  // values could not be told from new zeroes.
  const bool existed = goodChnl && showChnl && selectChnl && enableChnl;
  if (!allocateFlags(k, goodChnl, showChnl, selectChnl, enableChnl)) {
    _cleanChnlParam();
    return 0;
  }
  chnlParamCount = k;
  if (!existed) {
    for (int i = 0; i < k; ++i) {
      goodChnl[i] = 1;
      showChnl[i] = 1;
      selectChnl[i] = 0;
      enableChnl[i] = 1;
    }
  }
  return 1;
}

int CMeAcqData::checkInitChnlParam4AcqChnlGeom(CDadodavozArray<CAcqChnlGeomqv*>* list) {
  if (!list) return 0;
  // The list size is unsigned; limiting it first keeps the conversion to int from turning
  // negative.
  const int k = static_cast<int>(std::min<uint32_t>(list->Size(), 0x7fffffff));
  if (k != chnlParamCount) _cleanChnlParam();
  if (k <= 0) return 0;
  if (!allocateFlags(k, goodChnl, showChnl, selectChnl, enableChnl)) {
    _cleanChnlParam();
    return 0;
  }
  chnlParamCount = k;
  // Unlike checkInitChnlParam this overwrites the flags on each call, since the geometry list is
  // the source. A null entry counts as good, shown and enabled.
  for (int i = 0; i < k; ++i) {
    const CAcqChnlGeomqv* g = (*list)[static_cast<uint32_t>(i)];
    goodChnl[i] = g ? (g->m_nBad == 0 ? 1 : 0) : 1;
    showChnl[i] = g ? g->m_nUsed : 1;
    enableChnl[i] = g ? g->m_nChnlFlag : 1;
    selectChnl[i] = 0;
  }
  return 1;
}

// Selection and values.

int CMeAcqData::setSelect(INT64 a, INT64 b) {
  CMeAcqTrialqv* t = clampedTrial(-1);
  CMeAcgChannelqv* first = t ? t->getChannel(0) : nullptr;
  if (!first) return 0;
  const INT64 n = first->totalSample;
  // The upper limit is applied before the lower one, so an empty channel gives 0 and not -1. With
  // 100 samples, a request for 50 to 400 becomes 50 to 99.
  selectBegin = std::max<INT64>(std::min(std::min(a, b), n - 1), 0);
  selectEnd = std::max<INT64>(std::min(b, n - 1), 0);
  return 1;
}

INT64 CMeAcqData::getSelect(INT64& begin, INT64& end) {
  begin = end = 0;
  CMeAcqTrialqv* t = clampedTrial(-1);
  if (!t) return 0;
  // -1 tells a trial without channels apart from no trial at all, which gives 0.
  if (t->getTotalChannel() <= 0) return -1;
  CMeAcgChannelqv* c = t->getChannel(-1);
  const INT64 n = c ? c->totalSample : 0;
  // The stored selection itself is corrected, not just the returned copy: 100 to 5000 in a channel
  // of 1000 samples becomes 100 to 999.
  if (selectBegin < 0) selectBegin = 0;
  if (selectBegin >= n) selectBegin = n - 1;
  if (selectEnd < selectBegin) selectEnd = selectBegin;
  if (selectEnd >= n) selectEnd = n - 1;
  begin = selectBegin;
  end = selectEnd;
  // Both ends are included, so 100 to 999 counts 900 samples.
  return selectEnd - selectBegin + 1;
}

// Moves the selection by step and keeps its width. Without a first channel it returns 0, but the
// selection has already moved.
INT64 CMeAcqData::nextSelect(INT64 step, bool wrap) {
  const INT64 b0 = selectBegin;
  const INT64 e0 = std::max(selectEnd, b0);
  // The distance between the ends, one less than the number of samples: 900 to 999 gives 99. toEnd
  // therefore subtracts one more to find the start.
  const INT64 w = e0 - b0;
  selectBegin = b0 + step;
  selectEnd = e0 + step;
  CMeAcqTrialqv* t = clampedTrial(-1);
  CMeAcgChannelqv* first = t ? t->getChannel(0) : nullptr;
  if (!first) return 0;
  const INT64 n = first->totalSample;
  auto toStart = [&] {
    selectBegin = 0;
    selectEnd = w >= n ? n - 1 : w;
  };
  auto toEnd = [&] {
    selectEnd = n - 1;
    selectBegin = w >= n ? 0 : n - w - 1;
  };
  if (selectBegin < 0) wrap ? toEnd() : toStart();
  // For 1000 samples, moving 900 to 999 by 100 passes the end: with wrap it becomes 0 to 99,
  // without it 900 to 999. Moving 0 to 99 by -100 mirrors this. A selection wider than the data
  // becomes the whole channel.
  if (selectEnd >= n) wrap ? toStart() : toEnd();
  if (selectEnd < selectBegin) selectEnd = selectBegin;
  return selectBegin;
}

double CMeAcqData::getSelectDataRecord(int channel, INT64 from, INT64 to) const {
  CMeAcgChannelqv* c = currentTrialChannel(channel);
  if (!c) return 0;
  // -1 stands for the stored selection bound. If that is -1 too, it is passed on, and getCurrentV
  // reads it as the current position.
  if (from == -1) from = selectBegin;
  if (to == -1) to = selectEnd;
  return c->getCurrentV(from, to);
}

namespace {

// These two ranges repeat isMEGChannelType and isEEGChannelType of the channel class and have to
// change together with them.
bool isMegType(int type) { return type >= 10 && type <= 200; }
bool isEegType(int type) { return type >= 300 && type <= 354; }

}  // namespace

CString CMeAcqData::getSelectDataValueUnitRecord(int channel, INT64 from, INT64 to, int peak) const {
  CMeAcqTrialqv* t = clampedTrial(-1);
  if (!t) return "None";
  if (channel == -1) channel = t->currentChannel;
  if (channel < 0 || channel >= t->getTotalChannel() || !t->channels[channel]) return "OutRange";
  const CMeAcgChannelqv* c = t->channels[channel];
  if (from == -1) from = selectBegin;
  if (to == -1) to = selectEnd;
  // Second fallback: a bound still -1 after the selection was consulted becomes the channel's
  // current position.
  if (from == -1) from = c->currentSample;
  if (to == -1) to = c->currentSample;
  const INT64 n = c->totalSample;
  from = std::min(from, n - 1);
  to = std::min(to, n - 1);
  double minV = 0, maxV = 0, mean = 0;
  // Samples outside the buffer are never read: a range that starts before the first sample or
  // an empty channel gives 0 like a channel without a buffer.
  if (c->dataWave && n > 0 && from >= 0) {
    minV = maxV = c->dataWave[from];
    double sum = 0;
    INT64 count = 0;
    // An end before the start is treated as the start, so one sample is read. Both bounds were
    // limited to n - 1 above, which keeps the loop inside the buffer.
    for (INT64 i = from; i <= std::max(from, to); ++i) {
      const double v = c->dataWave[i];
      minV = std::min(minV, v);
      maxV = std::max(maxV, v);
      sum += v;
      ++count;
    }
    mean = count > 1 ? sum / static_cast<double>(count) : sum;
  }
  // The peak is the extreme with the larger magnitude, sign included: a minimum of -800 and a
  // maximum of 300 give -800. Equal magnitudes give the minimum. With peak 0 the mean is used.
  const double v = peak != 0 ? (std::fabs(maxV) > std::fabs(minV) ? maxV : minV) : mean;
  CString text;
  if (isMegType(c->channelType)) {
    // The magnitude picks the unit: 850 is shown as 850fT and 1500 as 1.50pT. The sign does not
    // matter for the choice.
    if (std::fabs(v) < 1000)
      text.Format("%0.0ffT", v);
    else
      text.Format("%0.2fpT", v / 1000);
  } else if (isEegType(c->channelType)) {
    // Same scheme for EEG values: -2500 is shown as -2.50mV.
    if (std::fabs(v) < 1000)
      text.Format("%0.0fuV", v);
    else
      text.Format("%0.2fmV", v / 1000);
  } else {
    // Other channel types return this unit alone, without a number.
    text = "u";
  }
  return text;
}

CString CMeAcqData::getSelectUnitRecord(int channel) const {
  CMeAcqTrialqv* t = clampedTrial(-1);
  if (!t) return "None";
  if (channel == -1) channel = t->currentChannel;
  if (channel < 0 || channel >= t->getTotalChannel() || !t->channels[channel]) return "OutRange";
  const int type = t->channels[channel]->channelType;
  // Gives the unscaled unit of the stored samples. A value that getSelectDataValueUnitRecord shows
  // in pT or mV still has fT or uV here, so the two results must not be combined.
  if (isMegType(type)) return "fT";
  if (isEegType(type)) return "uV";
  return "u";
}
