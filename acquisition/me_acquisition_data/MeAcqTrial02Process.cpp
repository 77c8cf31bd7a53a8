// Trial processing: buffer access by index, per-channel processing over all channels, and the
// EEG average channel.
#include <algorithm>
#include <memory>
#include <new>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/MessageBox.h"

// Gives access to the trial's channel buffers by index and applies whole-trial operations to the
// channel array. The getters turn a missing channel into null or 0, so callers need no separate
// test of the channel itself. The operations return 0 without a channel array and skip null slots.
// checkInitEegMeaAvrg() is the one that changes the array: it builds an averaged channel beside
// the present ones and hands the enlarged array to installArray().
double* CMeAcqTrial02Process::getChannMEGData(int index) const {
  const CMeAcgChannelqv* c = getChannel(index);
  return c ? c->dataWave : nullptr;
}

LONGLONG CMeAcqTrial02Process::getTotalSample(int index) const {
  const CMeAcgChannelqv* c = getChannel(index);
  return c ? c->totalSample : 0;
}

double* CMeAcqTrial02Process::getChnlBkData(int index) const {
  const CMeAcgChannelqv* c = getChannel(index);
  return c ? c->bkData : nullptr;
}

LONGLONG CMeAcqTrial02Process::getChnlBkDataSz(int index) const {
  const CMeAcgChannelqv* c = getChannel(index);
  return c ? c->bkDataSample : 0;
}

int CMeAcqTrial02Process::applyMEGSnsrGainDir2Chnls(bool flag) {
  if (!channels) return 0;
  for (int i = 0; i < channelCount; ++i) {
    if (channels[i]) channels[i]->applyMEGSnsrGainDir2Data(flag);
  }
  return 1;
}

int CMeAcqTrial02Process::setStimTrigChannel2AbsDc(int value) {
  if (!channels) return 0;
  for (int i = 0; i < channelCount; ++i) {
    if (channels[i] && channels[i]->isTriggerChannel()) channels[i]->stimTrigChnl_AbsDc(1, value);
  }
  return 1;
}

// Multiplies in place, so a second call scales the already scaled samples: factor 2 twice gives 4.
// The raw buffer follows only when raw is nonzero, and a channel without processed samples is
// skipped together with its raw buffer.
int CMeAcqTrial02Process::scaleWaveData(double factor, int raw, double /*unused*/) {
  if (!channels) return 0;
  for (int i = 0; i < channelCount; ++i) {
    CMeAcgChannelqv* c = channels[i];
    if (!c || !c->dataWave || c->totalSample <= 0) continue;
    for (LONGLONG k = 0; k < c->totalSample; ++k) c->dataWave[k] *= factor;
    if (raw && c->bkData) {
      for (LONGLONG k = 0; k < c->bkDataSample; ++k) c->bkData[k] *= factor;
    }
  }
  return 1;
}

namespace {
const char* const kAverageName = "EEG MEASURE CHANNEL AVERAGE";
}

// An existing channel of type 360 ends the call with 1 and is not recomputed. With create at 0
// this is a pure test for that channel.
int CMeAcqTrial02Process::checkInitEegMeaAvrg(int create) {
  if (!channels) return 0;
  for (int i = 0; i < channelCount; ++i) {
    if (channels[i] && channels[i]->channelType == 360) return 1;
  }
  if (!create || channelCount <= 0) return 0;
  bool anyEeg = false;
  for (int i = 0; i < channelCount && !anyEeg; ++i) anyEeg = channels[i] && channels[i]->isEEGMeasureChannel();
  if (!anyEeg) return 0;

  std::unique_ptr<CMeAcgChannelqv*[]> array(new (std::nothrow) CMeAcgChannelqv*[channelCount + 1]);
  if (!array) {
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  const CMeAcgChannelqv* first = channels[0];
  if (!first) return 0;
  // Slot 0 sets both buffer lengths of the average, whatever its type; longer EEG channels are cut
  // to them by the std::min below.
  const LONGLONG n = first->totalSample, m = first->bkDataSample;
  if (n <= 0 || m <= 0) return 0;
  std::unique_ptr<CMeAcgChannelqv> avg(new (std::nothrow) CMeAcgChannelqv);
  std::unique_ptr<double[]> wave(new (std::nothrow) double[n]());
  std::unique_ptr<double[]> raw(new (std::nothrow) double[m]());
  if (!avg || !wave || !raw) return 0;

  int k = 0;
  for (int i = 0; i < channelCount; ++i) {
    const CMeAcgChannelqv* c = channels[i];
    if (!c || !c->isEEGMeasureChannel()) continue;
    ++k;
    if (c->dataWave) {
      for (LONGLONG j = 0, e = std::min(n, c->totalSample); j < e; ++j) wave[j] += c->dataWave[j];
    }
    if (c->bkData) {
      for (LONGLONG j = 0, e = std::min(m, c->bkDataSample); j < e; ++j) raw[j] += c->bkData[j];
    }
  }
  // k is at least 1 because anyEeg was established above. Samples 4, 6 and 8 give 18 / 3 = 6; a
  // channel that is too short still counts in k.
  for (LONGLONG j = 0; j < n; ++j) wave[j] /= k;
  for (LONGLONG j = 0; j < m; ++j) raw[j] /= k;

  avg->channelType = 360;
  avg->channelTypeName = kAverageName;
  avg->rawName = kAverageName;
  avg->showName = kAverageName;
  avg->dataWave = wave.release();
  avg->totalSample = n;
  avg->bkData = raw.release();
  avg->bkDataSample = m;
  avg->currentSample = 0;

  // Everything that can fail is done by now, so an earlier return leaves the trial unchanged. Only
  // the pointers are copied; the channels stay the same objects.
  std::copy(channels, channels + channelCount, array.get());
  array[channelCount] = avg.release();
  installArray(array.release(), channelCount + 1);
  return 1;
}
