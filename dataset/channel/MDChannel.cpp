// The channel base: construction, release of owned objects, the sensor object, filling and
// reading the samples and their raw-data backup.
#include "dataset/channel/MDChannel.h"

#include "afx/Event.h"

#include "afx/MessageBox.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "core/sensors/electric/ChannelSampleStats.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/MisceSnsr.h"
#include "core/sensors/electric/SensorAccelerator.h"
#include "core/sensors/electric/StimTrig.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/NewArray.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

namespace {

const char* const kNotEnoughMemory = "Not enough memory!";

void copySamples(double* to, const double* from, INT64 n) {
  // The guard also keeps a negative count from becoming a huge size_t.
  if (n > 0) std::memcpy(to, from, static_cast<size_t>(n) * sizeof(double));
}

// The lock under which a channel's backup is made from its source: one of a few, by address.
std::mutex& backupLock(const void* channel) {
  static std::mutex locks[16];
  // Dropping the low six bits puts addresses of one 64-byte block on the same lock: 0x1040 gives
  // 65, and 65 % 16 is lock 1. Channels that share a lock only wait for each other, but the mutex
  // is not recursive, so a source's fill must not ask for a backup that is made under the same
  // lock.
  return locks[(reinterpret_cast<uintptr_t>(channel) >> 6) % 16];
}

// Factors noted on a backup not held before it is made and they are applied.
constexpr size_t kBackupFactorsNoted = 4;
// Values of a backup not held that are made at a time when it is read in pieces.
constexpr INT64 kBackupPiece = 4096;

// A new, empty sensor object of a geometry kind; null for kind 0, unknown kinds and when the
// allocation fails.
CGeomqv* newGeomObject(int kind) {
  switch (kind) {
    case CMDChannel::geomMEGSensor:
      return new (std::nothrow) CMEGSensorqv;
    case CMDChannel::geomEEGElectrode:
      return new (std::nothrow) CEEGelectrodeqv;
    case CMDChannel::geomStimTrig:
      return new (std::nothrow) CStimTrigqv;
    case CMDChannel::geomMisceSensor:
      return new (std::nothrow) CMisceSnsrqv;
    case CMDChannel::geomAccelerator:
      return new (std::nothrow) CSensorAcceleratorqv;
    default:
      return nullptr;
  }
}

// A class derived from the one the kind names passes too; a null object passes for no kind.
bool isOfGeomKind(int kind, CGeomqv* object) {
  switch (kind) {
    case CMDChannel::geomMEGSensor:
      return dynamic_cast<CMEGSensorqv*>(object) != nullptr;
    case CMDChannel::geomEEGElectrode:
      return dynamic_cast<CEEGelectrodeqv*>(object) != nullptr;
    case CMDChannel::geomStimTrig:
      return dynamic_cast<CStimTrigqv*>(object) != nullptr;
    case CMDChannel::geomMisceSensor:
      return dynamic_cast<CMisceSnsrqv*>(object) != nullptr;
    case CMDChannel::geomAccelerator:
      return dynamic_cast<CSensorAcceleratorqv*>(object) != nullptr;
    default:
      return false;
  }
}

}  // namespace

CMDChannel::CMDChannel() : channelTypeName("None") {}

CMDChannel::~CMDChannel() {
  _cleanTimeDataC(true);
  _cleanGeomHw();
  _cleanSpctmDataChnl();
  _cleanFreqDataChnl();
  _cleanWaveAnlzRsltChnl();
  _cleanShowShrinkData();
  delete workEvent;
  workEvent = nullptr;
}

double* CMDChannel::allocSamples(INT64 n) { return newArrayOrNull<double>(n); }

int CMDChannel::getMegChnlNumBal() {
  if (!balanceList) balanceCount = 0;
  return balanceList ? balanceCount : 0;
}

// With backupToo false only the working samples go, and the backup can still be read or restored;
// checkInitData4MontageIr relies on this.
int CMDChannel::_cleanTimeDataC(bool backupToo) {
  delete[] samples;
  samples = nullptr;
  sampleCount = 0;
  currentSample = 0;
  if (backupToo) dropBackup();
  return 1;
}

// Pointers got earlier from getBkData dangle after this. The lock of makeBackup is not taken here,
// so callers must keep readers of the backup out while it is dropped or replaced.
void CMDChannel::dropBackup() {
  delete[] rawBackup.exchange(nullptr, std::memory_order_acq_rel);
  backupCount = 0;
  backupSource.reset();
  backupSourceIndex = 0;
  backupFactors.clear();
}

void CMDChannel::setBkData(double* values, INT64 n) {
  // The present backup is freed before the new one is stored, so `values` must not be the block
  // already held.
  dropBackup();
  if (!values || n <= 0) {
    delete[] values;
    return;
  }
  rawBackup.store(values, std::memory_order_release);
  backupCount = n;
}

// Needs backupSource to be set, which the callers make sure of. When the source fails, no factor
// is applied and the content of `out` is not to be used.
bool CMDChannel::fillFromSource(INT64 first, INT64 n, double* out) const {
  if (!backupSource->fill(backupSourceIndex, first, n, out)) return false;
  // The factors in the order they came, each as its own product, as they were on a held backup.
  for (const double factor : backupFactors)
    for (INT64 i = 0; i < n; ++i) out[i] *= factor;
  return true;
}

double* CMDChannel::makeBackup() const {
  if (backupCount <= 0) return nullptr;
  std::lock_guard<std::mutex> hold(backupLock(this));
  // Looked at again under the lock, because another thread may have made the backup after
  // getBkData found none. Without this the second thread would make its own and the first block
  // would leak.
  double* held = rawBackup.load(std::memory_order_acquire);
  if (held) return held;
  double* made = allocSamples(backupCount);
  if (!made) return nullptr;
  if (!fillFromSource(0, backupCount, made)) {
    delete[] made;
    return nullptr;
  }
  // Published only once it is filled: the release store pairs with the acquire loads, so a thread
  // that sees the pointer also sees the values behind it.
  rawBackup.store(made, std::memory_order_release);
  return made;
}

INT64 CMDChannel::copyBkData(INT64 first, INT64 n, double* out) const {
  if (!out || first < 0 || n <= 0 || first >= backupCount) return 0;
  // Cut to what is left: with 10 values, first 8 and n 5 give min(5, 2) = 2. The subtraction
  // cannot overflow, as first is already known to lie inside the backup, whereas first + n could.
  n = std::min(n, backupCount - first);
  if (const double* held = rawBackup.load(std::memory_order_acquire)) {
    copySamples(out, held + first, n);
    return n;
  }
  if (!backupSource) return 0;
  return fillFromSource(first, n, out) ? n : 0;
}

// A channel without a backup gives true with `put` not called at all. A held backup arrives as one
// piece of any length, so `put` must not count on kBackupPiece as an upper limit.
bool CMDChannel::forBkDataPieces(const std::function<void(const double* values, INT64 n)>& put) const {
  if (backupCount <= 0) return true;
  if (const double* held = rawBackup.load(std::memory_order_acquire)) {
    put(held, backupCount);
    return true;
  }
  if (!backupSource) return true;
  // Takes 32 KB of stack. A backup of 10000 values goes out as pieces of 4096, 4096 and 1808, and
  // the buffer is used again for each, so `put` must not keep the pointer.
  double piece[kBackupPiece];
  for (INT64 at = 0; at < backupCount; at += kBackupPiece) {
    const INT64 n = std::min(kBackupPiece, backupCount - at);
    if (!fillFromSource(at, n, piece)) return false;
    put(piece, n);
  }
  return true;
}

void CMDChannel::scaleBackup(double factor) {
  if (backupCount <= 0) return;
  double* held = rawBackup.load(std::memory_order_acquire);
  // Up to four factors are noted at no cost in memory. A fifth makes the backup, with the four
  // applied on the way, and is then multiplied in below like any factor on a held backup.
  if (!held && backupSource && backupFactors.size() < kBackupFactorsNoted) {
    backupFactors.push_back(factor);
    return;
  }
  if (!held) held = getBkData();
  if (held)
    for (INT64 i = 0; i < backupCount; ++i) held[i] *= factor;
}

void CMDChannel::deleteSensorObject() {
  // Every sensor class derives from CGeomqv with a virtual destructor, so the object is
  // destroyed as the class it was made as whatever geomType says.
  delete sensorObject;
  sensorObject = nullptr;
  geomType = geomNone;
}

int CMDChannel::_cleanGeomHw() {
  deleteSensorObject();
  channelTypeName.Empty();
  channelType = -1;
  delete[] balanceList;
  balanceList = nullptr;
  balanceKind = 0;
  balanceCount = 0;
  return 1;
}

int CMDChannel::_replaceGeomHw(int kind) {
  deleteSensorObject();
  if (kind < geomMEGSensor || kind > geomAccelerator) return 1;
  CGeomqv* object = newGeomObject(kind);
  if (!object) return 0;
  sensorObject = object;
  geomType = kind;
  return 1;
}

// The channel takes over `object` whatever the result: one of the wrong class is deleted here, so
// the caller must not use or delete it after a return of 0.
int CMDChannel::_attachGeomHw(int kind, CGeomqv* object) {
  // Without this branch the object would be deleted by deleteSensorObject below and then stored as
  // a dangling pointer.
  if (object && object == sensorObject) {
    // The object held already: only its kind is checked.
    if (isOfGeomKind(kind, object)) {
      geomType = kind;
      return 1;
    }
    deleteSensorObject();
    return 0;
  }
  deleteSensorObject();
  if (!object) return 1;
  if (!isOfGeomKind(kind, object)) {
    delete object;
    return 0;
  }
  sensorObject = object;
  geomType = kind;
  return 1;
}

int CMDChannel::_initGeomHw(int kind) {
  _cleanGeomHw();
  if (kind < geomMEGSensor || kind > geomMisceSensor) return 1;
  if (_replaceGeomHw(kind)) return 1;
  // 0 after the message: 1 would report a channel left without its sensor object as a success.
  if (kind == geomMEGSensor)
    AfxMessageBox("Make magentic Sensor failed");
  else if (kind == geomEEGElectrode)
    AfxMessageBox("Make electrode failed");
  else if (kind == geomStimTrig)
    AfxMessageBox("Make stim-trig failed");
  return 0;
}

int CMDChannel::_cleanSpctmDataChnl() {
  for (int kind : {kindC, kindA, kindX}) {
    if (spectra[kind]) {
      spectra[kind]->_cleanSpctmData();
      delete spectra[kind];
      spectra[kind] = nullptr;
    }
  }
  return 1;
}

int CMDChannel::_cleanFreqDataChnl() {
  for (auto& p : freqData) {
    delete p;
    p = nullptr;
  }
  return 1;
}

int CMDChannel::_cleanWaveAnlzRsltChnl() {
  for (auto& p : waveResults) {
    delete p;
    p = nullptr;
  }
  return 1;
}

int CMDChannel::_cleanShowShrinkData() {
  if (showShrink) {
    // The two arrays go first, as their pointers are read from the struct.
    delete[] showShrink->binMax;
    delete[] showShrink->binMin;
    delete showShrink;
    showShrink = nullptr;
  }
  return 1;
}

// A buffer already present is taken to have the right length and is never resized, so callers
// clean first when the counts differ. The counts are not set here either; the caller sets them
// after success.
bool CMDChannel::allocMissing(INT64 n, INT64 nBackup) {
  // A backup still to be made from its source keeps its values here: it is made now.
  if (nBackup > 0 && !isBkDataHeld() && backupSource && !getBkData()) {
    AfxMessageBox(kNotEnoughMemory);
    return false;
  }
  double* const held = rawBackup.load(std::memory_order_acquire);
  double* newSamples = samples ? nullptr : allocSamples(n);
  double* newBackup = (held || nBackup <= 0) ? nullptr : allocSamples(nBackup);
  if ((!samples && !newSamples) || (nBackup > 0 && !held && !newBackup)) {
    // The buffers already present stay; a half-made pair is not kept.
    delete[] newSamples;
    delete[] newBackup;
    AfxMessageBox(kNotEnoughMemory);
    return false;
  }
  if (newSamples) samples = newSamples;
  if (newBackup) rawBackup.store(newBackup, std::memory_order_release);
  return true;
}

// `v` must not point into the channel's own buffers unless these are kept, since cleaning frees
// them before `v` is read. If the allocation fails after cleaning, the channel is left empty.
template <class T>
INT64 CMDChannel::fillFrom(INT64 n, const T* v, double scale) {
  // Refused before anything is cleaned, so the present samples and backup stay, unlike in
  // setSizeData, which empties the channel first.
  if (n <= 0 || !v) return 0;
  // Every value is written: a backup not held is not made first.
  if (n != sampleCount || n != backupCount || !isBkDataHeld()) _cleanTimeDataC(true);
  if (!allocMissing(n, n)) return 0;
  // Loaded only now, because allocMissing may just have made the block.
  double* const backup = rawBackup.load(std::memory_order_acquire);
  for (INT64 i = 0; i < n; ++i) {
    const double value = static_cast<double>(v[i]) * scale;
    samples[i] = value;
    backup[i] = value;
  }
  currentSample = 0;
  sampleCount = backupCount = n;
  return n;
}

INT64 CMDChannel::addData(INT64 n, const double* v) { return fillFrom(n, v, 1.0); }
INT64 CMDChannel::addDataF(INT64 n, const float* v) { return fillFrom(n, v, 1.0); }
INT64 CMDChannel::addDataFscaleD(INT64 n, const float* v, double scale) { return fillFrom(n, v, scale); }
INT64 CMDChannel::addDataInt(INT64 n, const int* v) { return fillFrom(n, v, 1.0); }
INT64 CMDChannel::addDataL(INT64 n, const LONG* v) { return fillFrom(n, v, 1.0); }

// With n <= 0 the block `v` is not taken and stays the caller's. As the old samples are freed
// first, `v` must not be the block the channel already holds.
INT64 CMDChannel::setSizeData(INT64 n, double* v) {
  _cleanTimeDataC(true);
  if (n <= 0 || !v) return 0;
  samples = v;
  sampleCount = n;
  currentSample = 0;
  double* backup = allocSamples(n);
  if (!backup) {
    AfxMessageBox("There is not enough memory for backup data!");
    // This 0 differs from the one above: the channel already owns `v` and keeps it as its samples,
    // only without a backup, so the caller must not free it.
    return 0;
  }
  copySamples(backup, samples, n);
  setBkData(backup, n);
  return n;
}

// No value is copied or read from the source here, so the call costs no second buffer. Without a
// source it falls back to the overload that copies at once.
INT64 CMDChannel::setSizeData(INT64 n, double* v, std::shared_ptr<const CChannelBackupSource> source, int index) {
  if (!source) return setSizeData(n, v);
  _cleanTimeDataC(true);
  if (n <= 0 || !v) return 0;
  samples = v;
  sampleCount = n;
  currentSample = 0;
  backupSource = std::move(source);
  backupSourceIndex = index;
  backupCount = n;
  return n;
}

INT64 CMDChannel::addData1(INT64 index, double value) {
  if (!samples || !hasBkData() || index < 0 || index >= sampleCount || index >= backupCount) return 0;
  // A single value cannot be changed in a source, so the whole backup is made and held from here
  // on. This comes before the first write, so a failure leaves samples and backup as they were.
  double* const backup = getBkData();
  if (!backup) return 0;
  samples[index] = value;
  backup[index] = value;
  return sampleCount;
}

INT64 CMDChannel::addDataInt4ID(INT64 start, INT64 n, const int* v) {
  // The last test rules out overflow before start + n is computed: with start at the maximum less
  // 2 and n = 5, start exceeds the maximum less 5 and the call is refused.
  if (!v || n <= 0 || start < 0 || start > std::numeric_limits<INT64>::max() - n) return 0;
  if (!samples || !hasBkData()) return 0;
  const INT64 end = start + n;
  if (end > sampleCount || end > backupCount) return 0;
  double* const backup = getBkData();
  if (!backup) return 0;
  for (INT64 i = 0; i < n; ++i) {
    const double value = static_cast<double>(v[i]);
    samples[start + i] = value;
    backup[start + i] = value;
  }
  // The channel's whole count, not the n values written.
  return sampleCount;
}

int CMDChannel::updateHDTrialDataL(INT64 n, const LONG* v) {
  if (n < 1 || n != sampleCount || !samples || !v) return 0;
  for (INT64 i = 0; i < n; ++i) samples[i] = static_cast<double>(v[i]);
  return 1;
}

int CMDChannel::initData(INT64 n, bool zero) { return initDataBk(n, n, zero); }

int CMDChannel::initDataBk(INT64 n, INT64 nBackup, bool zero) {
  if (n <= 0) return 1;
  if (nBackup < 0) nBackup = 0;
  // One differing count drops both buffers, since allocMissing only fills gaps. Going from 100
  // samples and 100 backup values to 100 and 0 therefore makes the samples anew as well.
  if (n != sampleCount || nBackup != backupCount) _cleanTimeDataC(true);
  if (!allocMissing(n, nBackup)) return 0;
  if (zero) {
    std::fill(samples, samples + n, 0.0);
    // The backup is held by now, as allocMissing has made it where it was missing, so getBkData
    // does no work and cannot give null.
    if (nBackup > 0) std::fill(getBkData(), getBkData() + nBackup, 0.0);
  }
  sampleCount = n;
  backupCount = nBackup;
  currentSample = 0;
  return 1;
}

int CMDChannel::backup2RawData() {
  if (!samples || sampleCount <= 0) return 0;
  double* held = rawBackup.load(std::memory_order_acquire);
  if (held && backupCount == sampleCount) {
    // The held backup is written over; a source it came from no longer gives it.
    backupSource.reset();
    backupFactors.clear();
  } else {
    held = allocSamples(sampleCount);
    if (!held) {
      // The earlier backup goes too, so reverseRawData then finds nothing to restore and returns 0
      // instead of bringing back older values.
      dropBackup();
      AfxMessageBox(kNotEnoughMemory);
      return 0;
    }
    // Ownership passes before the values are copied; `held` stays valid because setBkData stores
    // this same block.
    setBkData(held, sampleCount);
  }
  copySamples(held, samples, sampleCount);
  return 1;
}

int CMDChannel::reverseRawData() {
  if (!hasBkData()) return 0;
  // Into a block of their own, so that the samples stay as they were when the backup's source
  // cannot give its values (a recording changed on disk).
  double* restored = allocSamples(backupCount);
  if (!restored) {
    AfxMessageBox(kNotEnoughMemory);
    return 0;
  }
  // Copied from the source where the backup is not held, which stays so.
  if (copyBkData(0, backupCount, restored) != backupCount) {
    delete[] restored;
    return 0;
  }
  // Must be compared before sampleCount is overwritten below: a position in data of another length
  // is not carried over.
  if (sampleCount != backupCount) currentSample = 0;
  delete[] samples;
  samples = restored;
  sampleCount = backupCount;
  // hasBkData has made sure of at least one value, so the upper limit is never below the lower
  // one, which std::clamp requires.
  currentSample = std::clamp<INT64>(currentSample, 0, sampleCount - 1);
  return 1;
}

INT64 CMDChannel::checkInitData4MontageIr() {
  if (!hasBkData()) return -1;
  // Only a buffer too short for the backup is made again; a longer one is used as it is.
  if (sampleCount < backupCount) _cleanTimeDataC(false);
  if (!samples) {
    samples = allocSamples(backupCount);
    if (!samples) {
      AfxMessageBox(kNotEnoughMemory);
      return 0;
    }
  }
  // A longer buffer is only counted shorter: 1200 samples over a backup of 1000 become 1000 in the
  // same block.
  sampleCount = backupCount;
  std::fill(samples, samples + sampleCount, 0.0);
  currentSample = std::clamp<INT64>(currentSample, 0, sampleCount - 1);
  return sampleCount;
}

// The new backup is a copy of the cut working samples, not a cut of the old backup, so
// reverseRawData can no longer reach the values from before. n <= 0 gives 1 and changes nothing.
int CMDChannel::chopSize4Select(INT64 n, int align, INT64 first, INT64 last) {
  if (n <= 0) return 1;
  if (align < 1 || align > 3) return 0;
  double* data = allocSamples(n);
  double* backup = allocSamples(n);
  if (!data || !backup) {
    delete[] data;
    delete[] backup;
    AfxMessageBox("Not enough memory!?");
    return 0;
  }
  // Source position of entry 0; entry i takes source + i.
  INT64 source = 0;
  if (align == 1)
    source = first;
  else if (align == 2)
    source = (first + (last - first) / 2) - n / 2;
  else
    source = last - (n - 1);
  // Only positions inside the selection and inside the samples held are read.
  const INT64 lo = std::max<INT64>(first, 0);
  const INT64 hi = std::min<INT64>(last, sampleCount - 1);
  for (INT64 i = 0; i < n; ++i) {
    const INT64 p = source + i;
    const double value = (samples && p >= lo && p <= hi) ? samples[p] : 0.0;
    data[i] = value;
    backup[i] = value;
  }
  // Only now can the old samples go, as the loop above has read from them.
  _cleanTimeDataC(true);
  samples = data;
  sampleCount = n;
  setBkData(backup, n);
  currentSample = 0;
  return 1;
}

int CMDChannel::applyMEGSnsrGainDir2Data(bool once) {
  // With `once` false each further call multiplies the samples by the gain again.
  if (once && gainAppliedCount > 0) return 1;
  if (!samples || sampleCount <= 0 || geomType != geomMEGSensor || !sensorObject) return 0;
  // The static_cast rests on geomType and sensorObject being changed together, as _replaceGeomHw
  // and _attachGeomHw do.
  const double gain = static_cast<CMEGSensorqv*>(sensorObject)->getSnsGainCtf();
  for (INT64 i = 0; i < sampleCount; ++i) samples[i] *= gain;
  // The backup gets the gain as well, so samples restored by reverseRawData still carry it and
  // agree with gainAppliedCount.
  if (hasBkData()) scaleBackup(gain);
  ++gainAppliedCount;
  return 1;
}

double CMDChannel::getMEGSampleSign() const {
  // Two applications of a gain of -1 cancel out, so an even count gives 1.
  if (geomType != geomMEGSensor || !sensorObject || gainAppliedCount % 2 == 0) return 1.0;
  return static_cast<const CMEGSensorqv*>(sensorObject)->getSnsGainCtf();
}

// With 1000 samples and the current one at 40, (-1, 5000) becomes 40..999 and (-7, 10) becomes
// 0..10. The ends are not put in order: each caller decides what a `to` below `from` means.
bool CMDChannel::resolveRange(INT64& from, INT64& to) const {
  if (!samples || sampleCount <= 0) return false;
  const INT64 last = sampleCount - 1;
  const INT64 current = std::clamp<INT64>(currentSample, 0, last);
  auto resolve = [&](INT64 p) {
    if (p == -1) return current;
    // Other negative positions are read from the first sample rather than before the array.
    return std::clamp<INT64>(p, 0, last);
  };
  from = resolve(from);
  to = resolve(to);
  return true;
}

// `out` is never made or moved here; the caller provides room for the whole range, which can be as
// long as sampleCount.
INT64 CMDChannel::getSelectData(double*& out, INT64 from, INT64 to) const {
  if (!out || !resolveRange(from, to) || to < from) return 0;
  const INT64 n = to - from + 1;
  copySamples(out, samples + from, n);
  return n;
}

double CMDChannel::getCurrentV(INT64 from, INT64 to) const {
  // 0.0 stands for no samples or a reversed range, so a caller cannot tell these from a true mean
  // of zero.
  if (!resolveRange(from, to) || to < from) return 0.0;
  double sum = 0.0;
  for (INT64 i = from; i <= to; ++i) sum += samples[i];
  return sum / static_cast<double>(to - from + 1);
}

INT64 CMDChannel::selectStats(INT64 from, INT64 to, SelectStats& out) const {
  if (!resolveRange(from, to)) return 0;
  // Unlike getSelectData, which gives nothing for a reversed range: 20..10 is read here as sample
  // 20 alone.
  if (to < from) to = from;  // one sample
  const INT64 n = to - from + 1;
  const ChannelSampleStats stats = channelSampleStats(samples + from, n);
  out.min = stats.min;
  out.max = stats.max;
  out.mean = stats.mean;
  out.meanSquare = stats.meanSquare;
  out.sd = stats.sd;
  return n;
}

INT64 CMDChannel::selectStats(INT64 from, INT64 to, SelectStats& out, double* min, double* mean,
                              double* max) const {
  const INT64 n = selectStats(from, to, out);
  if (n <= 0) return 0;
  if (min) *min = out.min;
  if (mean) *mean = out.mean;
  if (max) *max = out.max;
  return n;
}

INT64 CMDChannel::getSelectMinMeaMaxV(INT64 from, INT64 to, double* min, double* mean, double* max,
                                      double* meanSquare) const {
  SelectStats stats;
  const INT64 n = selectStats(from, to, stats, min, mean, max);
  // The output values are left untouched in this case, so callers must look at the count before
  // using them.
  if (n <= 0) return 0;
  if (meanSquare) *meanSquare = stats.meanSquare;
  return n;
}

INT64 CMDChannel::getSelectMinMeaMaxSdV(INT64 from, INT64 to, double* min, double* mean, double* max, double* rms,
                                        double* sd, double* meanPlus2Sd) const {
  SelectStats stats;
  const INT64 n = selectStats(from, to, stats, min, mean, max);
  if (n <= 0) return 0;
  // The root of the mean of squares for every N: one sample gives its absolute value, as its
  // square would be no RMS at all (a value in the square of the channel's unit).
  if (rms) *rms = std::sqrt(stats.meanSquare);
  if (sd) *sd = stats.sd;
  if (meanPlus2Sd) *meanPlus2Sd = stats.mean + 2.0 * stats.sd;
  return n;
}

double CMDChannel::getUnitFactor() const {
  // Tested here as well as in setUnit, because infoValue1 is a public member that can be set
  // directly. A negative factor is valid and passes through.
  return (std::isfinite(infoValue1) && infoValue1 != 0.0) ? infoValue1 : 1.0;
}

void CMDChannel::setUnit(double factor, const CString& name) {
  // An infinite or NaN factor is stored as 0, that is unset, and getUnitFactor then gives 1.
  infoValue1 = std::isfinite(factor) ? factor : 0.0;
  infoText1 = name;
}

CString CMDChannel::getUnitShortName() const {
  if (infoText1 == CString("femtotesla")) return CString("fT");
  if (infoText1 == CString("microvolt")) return CString("uV");
  if (!infoText1.IsEmpty()) return infoText1;
  // The unset type -1 turns into 4294967295, above both ranges, and so ends at "u". A stored unit
  // name has already won over the type by this point.
  const unsigned type = static_cast<unsigned>(channelType);
  if (type >= 10 && type <= 200) return CString("fT");
  if (type >= 300 && type <= 354) return CString("uV");
  return CString("u");
}

CString CMDChannel::traceDataInfo() const {
  CString text;
  // The minimum, mean, maximum and largest absolute value are the stored fields, not computed from
  // the samples here, so they are only as current as their last assignment.
  text.Format("Data points:%I64d (Min %.9f; Mean %.9f;  Max %.9f; MaxAbsValue %.9f \n)", sampleCount, dataMin,
              dataMean, dataMax, maxAbsValue);
  return text;
}
