// The complete trial: channel allocation, copies between trials, bulk wave and electrode setting.
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"

#include <algorithm>
#include <new>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "afx/MessageBox.h"
#include "core/sensors/electric/EEGelectrode.h"

int CMeAcqTrialqv::allocateChannels(int count) {
  _cleanTrialChannels();
  if (count <= 0) return 0;
  // The trailing () sets every entry to null. If creation fails at index 2 of 4, entries 2 and 3
  // are null, so the cleanup loop can delete across the full count.
  auto** array = new (std::nothrow) CMeAcgChannelqv*[count]();
  bool ok = array != nullptr;
  for (int i = 0; ok && i < count; ++i) ok = (array[i] = new (std::nothrow) CMeAcgChannelqv) != nullptr;
  if (!ok) {
    AfxMessageBox("Not enough memory?");
    if (array) {
      for (int i = 0; i < count; ++i) delete array[i];
    }
    delete[] array;
    return 0;
  }
  installArray(array, count);
  currentChannel = 0;
  return 1;
}

// Pairs channels by index, not by name, up to the shorter of the two trials. A null source changes
// nothing and still returns 1.
int CMeAcqTrialqv::copyTrialInfo(const CMeAcqTrialqv* other) {
  if (!other) return 1;
  const int n = std::min(getTotalChannel(), other->getTotalChannel());
  for (int i = 0; i < n; ++i) {
    if (channels[i] && other->channels[i]) channels[i]->copyChannelInfo(other->channels[i]);
  }
  return 1;
}

int CMeAcqTrialqv::copyRawData(bool meg, bool eeg, bool /*third*/, bool all) {
  for (int i = 0; i < getTotalChannel(); ++i) {
    CMeAcgChannelqv* c = channels[i];
    // The all flag overrides the meg and eeg selection.
    if (c && (all || (meg && c->isMEGChannel()) || (eeg && c->isEEGChannel()))) c->reverseRawData();
  }
  return 1;
}

int CMeAcqTrialqv::setChnlWaveData(int count, LONGLONG samples, const double* buffer) {
  // A matching count keeps the existing channel objects and their settings; a different one,
  // including zero, clears them first.
  if (count != getTotalChannel()) _cleanTrialChannels();
  if (count <= 0) return 0;
  if (!channels && !allocateChannels(count)) return 0;
  // Checked after the allocation, so a call without samples returns 0 but may already have rebuilt
  // the channel array.
  if (samples <= 0 || !buffer) return 0;
  for (int i = 0; i < channelCount; ++i) {
    // The buffer holds one whole channel after another: with 1000 samples each, channel 2 starts
    // at element 2000.
    if (channels[i]) channels[i]->addData(samples, buffer + static_cast<LONGLONG>(i) * samples);
  }
  return 1;
}

// Overwrites the first electrode whose channel's raw name equals the given name. The result is 1
// even when none matches.
int CMeAcqTrialqv::setEEG_electrodes(const CEEGelectrodeqv* electrode) {
  if (!electrode || getTotalChannel() == 0) return 0;
  for (int i = 0; i < channelCount; ++i) {
    const CMeAcgChannelqv* c = channels[i];
    CEEGelectrodeqv* e = c && c->isEEGChannel() ? electrodeOf(c) : nullptr;
    if (e && c->rawName == electrode->givenName) {
      *e = *electrode;
      break;
    }
  }
  return 1;
}

int CMeAcqTrialqv::setEEG_electrodesPositionPohemus(int number, double x, double y, double z) {
  if (getTotalChannel() == 0) return 0;
  for (int i = 0; i < channelCount; ++i) {
    const CMeAcgChannelqv* c = channels[i];
    CEEGelectrodeqv* e = c && c->isEEGChannel() ? electrodeOf(c) : nullptr;
    // Only the first electrode with this digitizer number is moved; no match still returns 1.
    if (e && e->digitizerId == number) {
      e->position[0] = x;
      e->position[1] = y;
      e->position[2] = z;
      break;
    }
  }
  return 1;
}

int CMeAcqTrialqv::setEEG_electrodesPositionMe(CPtrArray* positions) {
  if (!positions || getTotalChannel() == 0) return 0;
  for (int i = 0; i < channelCount; ++i) {
    const CMeAcgChannelqv* c = channels[i];
    // Unlike the setters above, this passes the list to every EEG electrode, without stopping at
    // the first.
    if (CEEGelectrodeqv* e = c && c->isEEGChannel() ? electrodeOf(c) : nullptr) e->findPosReadPea(positions);
  }
  return 1;
}
