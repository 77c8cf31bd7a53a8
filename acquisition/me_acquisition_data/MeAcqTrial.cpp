// The trial's channel array, current channel, name lookup, trigger search and ownership.
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"

#include <cmath>
#include <new>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/MtgUnit4CommonRef.h"
#include "core/sensors/electric/MtgUnit4IndividualRef.h"
#include "core/sensors/electric/SeegProbe.h"
#include "core/sensors/magnetic/MEGSensor.h"

// Manages the channels of one trial: an owned array of owned channel pointers, its count and a
// current index. Index lookups use resolveIndex, where -1 stands for the current channel, or
// entry, which takes a plain index and gives null for a bad one. Adding a channel, or deleting one
// of several, builds a new pointer array and swaps it in with installArray. Name, list-number and
// trigger searches go from index 0 up and stop at the first hit.
CMeAcqTrial::~CMeAcqTrial() {
  delete commonRef;
  commonRef = nullptr;
  for (auto*& c : montageRefChannels) {
    delete c;
    c = nullptr;
  }
  for (INT_PTR i = 0; i < seegProbes.GetSize(); ++i) delete static_cast<CSeegProbeqv*>(seegProbes[i]);
  seegProbes.RemoveAll();
  _cleanTrialChannels();
  for (INT_PTR i = 0; i < individualRefs.GetSize(); ++i)
    delete static_cast<CMtgUnit4IndividualRefqv*>(individualRefs[i]);
  individualRefs.RemoveAll();
}

// Gives a valid array index or -1. With 5 channels and currentChannel 2, an index of -1 becomes 2,
// while 5 and -2 both give -1. A currentChannel out of range is rejected here, not corrected as in
// getCurntChnlIndx.
int CMeAcqTrial::resolveIndex(int index) const {
  if (!channels || channelCount <= 0) return -1;
  if (index == -1) index = currentChannel;
  return index >= 0 && index < channelCount ? index : -1;
}

CMeAcgChannelqv* CMeAcqTrial::entry(int index) const {
  return channels && index >= 0 && index < channelCount ? channels[index] : nullptr;
}

// geomType is the tag that makes the downcast valid, so it must be changed together with geomHw.
CMEGSensorqv* CMeAcqTrial::megSensorOf(const CMeAcgChannelqv* c) {
  return c && c->geomHw && c->geomType == CMeAcgChannel::kGeomMEGSensor ? static_cast<CMEGSensorqv*>(c->geomHw)
                                                                        : nullptr;
}

CEEGelectrodeqv* CMeAcqTrial::electrodeOf(const CMeAcgChannelqv* c) {
  return c && c->geomHw && c->geomType == CMeAcgChannel::kGeomEEGElectrode ? static_cast<CEEGelectrodeqv*>(c->geomHw)
                                                                           : nullptr;
}

CMeAcgChannelqv* CMeAcqTrial::getChannel(int index) const { return entry(resolveIndex(index)); }

// Not const, because it repairs a stale currentChannel: 7 in a trial of 5 channels is stored back
// as 4.
int CMeAcqTrial::getCurntChnlIndx() {
  if (!channels || channelCount <= 0) return -1;
  if (currentChannel >= channelCount) currentChannel = channelCount - 1;
  if (currentChannel < 0) currentChannel = 0;
  return currentChannel;
}

int CMeAcqTrial::setCurrentChannel(int index) {
  if (!channels || index < 0 || index >= channelCount) return 0;
  currentChannel = index;
  return 1;
}

// nameContains picks the direction of the substring test. For a channel shown as A12-3, true finds
// it from the text A12, and false finds it from a longer text such as A12-3 gain.
int CMeAcqTrial::findByName(const CString& text, bool nameContains) const {
  for (int i = 0; i < getTotalChannel(); ++i) {
    const CMeAcgChannelqv* c = channels[i];
    if (!c) continue;
    const bool hit = nameContains ? c->showName.Find(text) >= 0 : text.Find(c->showName) >= 0;
    if (hit) return i;
  }
  return -1;
}

int CMeAcqTrial::setCurrentChannel2Name(const CString& text) {
  const int i = findByName(text, true);
  if (i >= 0) currentChannel = i;
  return i;
}

// Returns the index found, 0 for a trial without channels, or -1 on a miss, which leaves the
// current channel as it was.
int CMeAcqTrial::setCurntChannel2MegListID(int number) {
  if (getTotalChannel() == 0) return 0;
  for (int i = 0; i < channelCount; ++i) {
    const CMeAcgChannelqv* c = channels[i];
    if (c && c->isMEGChannel() && c->megListNumber == number) {
      currentChannel = i;
      return i;
    }
  }
  return -1;
}

int CMeAcqTrial::setCurntChannel2EegListID(int number) {
  if (getTotalChannel() == 0) return 0;
  for (int i = 0; i < channelCount; ++i) {
    if (channels[i] && channels[i]->eegListNumber == number) {
      currentChannel = i;
      return i;
    }
  }
  return -1;
}

int CMeAcqTrial::setSensorListID(int index, int number) {
  CMeAcgChannelqv* c = entry(index);
  if (!c) return 0;
  c->megListNumber = number;
  return 1;
}

int CMeAcqTrial::getChannType(int index) const {
  const CMeAcgChannelqv* c = getChannel(index);
  return c ? c->channelType : -1;
}

CString CMeAcqTrial::getChannelName(int index) const {
  const CMeAcgChannelqv* c = getChannel(index);
  if (!c || c->showName.IsEmpty()) return CString("Unknown");
  return c->showName;
}

int CMeAcqTrial::setChannelName(const CString& name, int index, bool raw) {
  CMeAcgChannelqv* c = entry(index);
  if (!c) return 0;
  (raw ? c->rawName : c->showName) = name;
  return 1;
}

double* CMeAcqTrial::getChannMEGData4Name(const CString& text) const {
  // Looked up with entry, not getChannel, because a miss gives -1, which getChannel would turn
  // into the current channel.
  const CMeAcgChannelqv* c = entry(findByName(text, true));
  return c ? c->dataWave : nullptr;
}

int CMeAcqTrial::getChannMEGDataS(double*& out, int index) const {
  const CMeAcgChannelqv* c = getChannel(index);
  out = c ? c->dataWave : nullptr;
  return c ? 1 : 0;
}

int CMeAcqTrial::setChannelSizeData(LONGLONG count, double* buffer, int index) {
  CMeAcgChannelqv* c = getChannel(index);
  if (!c) return 0;
  c->setSizeData(count, buffer);
  return 1;
}

int CMeAcqTrial::setChannelPos(int index, double x, double y, double z) {
  if (!channels || index < 0 || index >= channelCount) return 0;
  if (CMeAcgChannelqv* c = channels[index]) {
    if (CMEGSensorqv* s = megSensorOf(c)) s->setSnsPos(-1, 0, x, y, z);
  }
  return 1;
}

int CMeAcqTrial::backupAllChnlData() {
  int copied = 0;
  for (int i = 0; i < getTotalChannel(); ++i) {
    if (channels[i] && channels[i]->backup2RawData()) ++copied;
  }
  return copied;
}

// Frees the old pointer array but not the channels in it, so callers first copy the pointers they
// keep. Takes ownership of array; a count of 0 or less frees it and leaves channels null.
void CMeAcqTrial::installArray(CMeAcgChannelqv** array, int count) {
  delete[] channels;
  channels = count > 0 ? array : nullptr;
  if (count <= 0) delete[] array;
  channelCount = count > 0 ? count : 0;
}

// On success the trial owns the channel and makes it current; on 0 nothing has changed and the
// caller still holds it. A position of -1 or past the end appends, and other negative values
// insert at the front.
int CMeAcqTrial::_addChnl(CMeAcgChannelqv* channel, int position) {
  const int old = getTotalChannel();
  if (old + 1 <= 0) return 0;
  if (position == -1 || position > old) position = old;
  if (position < 0) position = 0;
  auto** array = new (std::nothrow) CMeAcgChannelqv*[old + 1];
  if (!array) return 0;
  // j moves only when an old channel is taken: inserting at 1 among three gives old 0, new, old 1,
  // old 2.
  for (int i = 0, j = 0; i <= old; ++i) array[i] = i == position ? channel : channels[j++];
  installArray(array, old + 1);
  currentChannel = position;
  return 1;
}

int CMeAcqTrial::_deleteChnl(int position) {
  const int old = getTotalChannel();
  if (position == -1 || position >= old) position = old - 1;
  if (position < 0) position = 0;
  if (old <= 1) {
    _cleanTrialChannels();
    return 1;
  }
  // Allocated before the channel is deleted, so a failure leaves the trial as it was.
  auto** array = new (std::nothrow) CMeAcgChannelqv*[old - 1];
  if (!array) return 0;
  for (int i = 0, j = 0; i < old; ++i) {
    if (i != position) array[j++] = channels[i];
  }
  delete channels[position];
  installArray(array, old - 1);
  if (currentChannel >= channelCount) currentChannel = channelCount - 1;
  if (currentChannel < 0) currentChannel = 0;
  return 1;
}

int CMeAcqTrial::_cleanTrialChannels() {
  if (channels) {
    for (int i = 0; i < channelCount; ++i) delete channels[i];
  }
  delete[] channels;
  channels = nullptr;
  channelCount = 0;
  currentChannel = 0;
  return 1;
}

namespace {
// The sample read as an integer code, truncated; values that are not finite or lie outside the
// int range match no code (a plain cast would be undefined for them).
bool sampleIsCode(double v, int code) {
  if (!std::isfinite(v)) return false;
  // 5.9 matches code 5, and -0.7 truncates to negative zero, which equals code 0.
  const double t = std::trunc(v);
  return t == static_cast<double>(code);
}
}  // namespace

// Channels are searched one after another, so the hit is the first in the lowest-numbered matching
// channel, not the earliest across channels. Without a table the samples come from dataWave. The
// outputs are left untouched on a miss.
int CMeAcqTrial::findTrig(int code, LONGLONG* position, LONGLONG* remaining, const int32_t* table) const {
  for (int i = 0; i < getTotalChannel(); ++i) {
    const CMeAcgChannelqv* c = channels[i];
    if (!c || c->channelType != 600 || (!table && !c->dataWave)) continue;
    const LONGLONG n = c->totalSample;
    for (LONGLONG j = 0; j < n; ++j) {
      // The table holds one row for each channel of the trial, whatever its type, each n samples
      // long: channel 2, sample 5 with n of 1000 is entry 2005.
      const bool hit = table ? table[static_cast<LONGLONG>(i) * n + j] == code : sampleIsCode(c->dataWave[j], code);
      if (!hit) continue;
      if (position) *position = j;
      // Counts the hit itself: a hit at 250 of 1000 samples leaves 750.
      if (remaining) *remaining = n - j;
      return 1;
    }
  }
  return 0;
}

int CMeAcqTrial::find1stTrig(int code, LONGLONG& position, LONGLONG& remaining) const {
  return findTrig(code, &position, &remaining, nullptr);
}

int CMeAcqTrial::find1stTrigHD(int code, LONGLONG& position, LONGLONG& remaining, const int32_t* table) const {
  // findTrig takes a null table as an order to search dataWave, so null is refused here.
  if (!table) return 0;
  return findTrig(code, &position, &remaining, table);
}

int CMeAcqTrial::isSameTrig(int code) const { return findTrig(code, nullptr, nullptr, nullptr); }
