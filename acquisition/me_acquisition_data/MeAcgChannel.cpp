// Sample buffers, raw backup, window queries and the geometry link of an acquired channel.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "acquisition/me_acquisition_data/ElectrodeStatusqv.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "afx/MessageBox.h"
#include "core/sensors/electric/ChannelSampleStats.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/MisceSnsr.h"
#include "core/sensors/electric/SensorAccelerator.h"
#include "core/sensors/electric/SensorAnalog.h"
#include "core/sensors/electric/StimTrig.h"
#include "core/sensors/magnetic/MEGSensor.h"

namespace {

// Manages two heap arrays of doubles per channel, the working samples in dataWave and a second
// copy in bkData, each with its own count. The addData loaders fill both with the same values,
// while backup2RawData and reverseRawData copy one over the other. currentSample is shared state:
// addV writes at it, and the window queries use it for a bound of -1. The channel also owns a
// geometry object, a balancing table and the status object, which its destructor frees. A null
// array has count 0, and the methods lean on that rule.
const char* const kNoMemory = "Not enough memory!";

double* allocSamples(LONGLONG n) {
  // Where size_t is narrower than LONGLONG, the cast below would cut a large count and yield a
  // block that is too small, hence the upper bound. The values start uninitialised, so a caller
  // must write every element.
  if (n <= 0 || static_cast<unsigned long long>(n) > SIZE_MAX / sizeof(double)) return nullptr;
  return new (std::nothrow) double[static_cast<size_t>(n)];
}

// A null source gives a default T, and a source that is a T gives a copy. Null means another class
// or no memory, and the caller cannot tell which. The caller owns the result.
template <class T>
CGeomqv* makeAs(const CGeomqv* source) {
  const T* from = nullptr;
  if (source) {
    from = dynamic_cast<const T*>(source);
    if (!from) return nullptr;
  }
  T* object = new (std::nothrow) T;
  if (object && from) *object = *from;
  return object;
}

}  // namespace

CMeAcgChannel::~CMeAcgChannel() {
  freeWave();
  freeBackup();
  _cleanGeomHw();
  delete acqDataStatus;
  acqDataStatus = nullptr;
}

// Resetting both counters with the pointer is what lets addV and the sample loops test only the
// count.
void CMeAcgChannel::freeWave() {
  delete[] dataWave;
  dataWave = nullptr;
  totalSample = 0;
  currentSample = 0;
}

void CMeAcgChannel::freeBackup() {
  delete[] bkData;
  bkData = nullptr;
  bkDataSample = 0;
}

// Arrays that already have n samples are reused with their old contents; a change in either count
// drops both first, so old and new blocks are not held together. After a failure the former
// samples can therefore be gone.
bool CMeAcgChannel::prepareBoth(LONGLONG n) {
  if (n != totalSample || n != bkDataSample) {
    freeWave();
    freeBackup();
  }
  if (!dataWave) {
    dataWave = allocSamples(n);
    if (dataWave) totalSample = n;
  }
  if (!bkData) {
    bkData = allocSamples(n);
    if (bkData) bkDataSample = n;
  }
  if (!dataWave || !bkData) {
    AfxMessageBox(kNoMemory, MB_OK);
    return false;
  }
  return true;
}

void CMeAcgChannel::clampPosition() {
  if (currentSample >= totalSample) currentSample = totalSample - 1;
  // This line must come second: an empty channel gets -1 from the line above and ends at 0 here.
  if (currentSample < 0) currentSample = 0;
}

int CMeAcgChannel::initData(LONGLONG n, bool zero) {
  // A count of zero or less reports success and leaves the present buffers as they are.
  if (n <= 0) return 1;
  if (!prepareBoth(n)) return 0;
  if (zero) {
    std::fill(dataWave, dataWave + n, 0.0);
    std::fill(bkData, bkData + n, 0.0);
  }
  currentSample = 0;
  totalSample = bkDataSample = n;
  return 1;
}

// Unlike initData, this lets the backup be shorter than the working array or absent. With nBk 0 no
// backup is allocated, and addV then stores working samples only.
int CMeAcgChannel::initDataBk(LONGLONG n, LONGLONG nBk, bool zero) {
  if (n <= 0) return 1;
  if (nBk < 0) nBk = 0;
  if (n != totalSample || nBk != bkDataSample) {
    freeWave();
    freeBackup();
  }
  if (!dataWave) {
    dataWave = allocSamples(n);
    if (dataWave) totalSample = n;
  }
  if (nBk > 0 && !bkData) {
    bkData = allocSamples(nBk);
    if (bkData) bkDataSample = nBk;
  }
  if (!dataWave || (nBk > 0 && !bkData)) {
    AfxMessageBox(kNoMemory, MB_OK);
    return 0;
  }
  if (zero) {
    std::fill(dataWave, dataWave + n, 0.0);
    if (nBk > 0) std::fill(bkData, bkData + nBk, 0.0);
  }
  currentSample = 0;
  totalSample = n;
  bkDataSample = nBk;
  return 1;
}

int CMeAcgChannel::_cleanTimeDataC(bool withBackup) {
  freeWave();
  if (withBackup) freeBackup();
  return 1;
}

LONGLONG CMeAcgChannel::addV(double value) {
  if (currentSample < 0) currentSample = 0;
  // A full channel refuses the value, and so does one without an array, since its count is 0. With
  // totalSample 3, the third call returns 3 and the fourth returns -1.
  if (currentSample >= totalSample) return -1;
  dataWave[currentSample] = value;
  // The backup may be shorter than the working array, so it has its own bound.
  if (currentSample < bkDataSample) bkData[currentSample] = value;
  return ++currentSample;
}

namespace {

// The whole-buffer fill family: replaces both arrays by n converted source values.
template <class Source, class Convert>
LONGLONG fillChannel(CMeAcgChannel& ch, LONGLONG n, const Source* source, Convert convert,
                     bool (CMeAcgChannel::*prepare)(LONGLONG)) {
  // The source must not point into this channel's own arrays, because the prepare call can free
  // them before the copy loop reads it.
  if (n <= 0 || !source) return 0;
  if (!(ch.*prepare)(n)) return 0;
  for (LONGLONG i = 0; i < n; ++i) {
    const double v = convert(source[i]);
    ch.dataWave[i] = v;
    ch.bkData[i] = v;
  }
  ch.currentSample = 0;
  ch.totalSample = ch.bkDataSample = n;
  return n;
}

}  // namespace

LONGLONG CMeAcgChannel::addData(LONGLONG n, const double* source) {
  return fillChannel(*this, n, source, [](double v) { return v; }, &CMeAcgChannel::prepareBoth);
}

LONGLONG CMeAcgChannel::addDataF(LONGLONG n, const float* source) {
  return fillChannel(*this, n, source, [](float v) { return static_cast<double>(v); }, &CMeAcgChannel::prepareBoth);
}

LONGLONG CMeAcgChannel::addDataL(LONGLONG n, const int32_t* source) {
  return fillChannel(*this, n, source, [](int32_t v) { return static_cast<double>(v); },
                     &CMeAcgChannel::prepareBoth);
}

LONGLONG CMeAcgChannel::addDataFscaleD(LONGLONG n, const float* source, double scale) {
  return fillChannel(*this, n, source, [scale](float v) { return static_cast<double>(v) * scale; },
                     &CMeAcgChannel::prepareBoth);
}

// Overwrites part of both arrays in place; it neither allocates nor moves currentSample. Both must
// already reach start + n: with 1000 samples and start 900, n may be 100 but not 101. Success
// returns the channel's total, not n.
LONGLONG CMeAcgChannel::addDataInt4ID(LONGLONG start, LONGLONG n, const int32_t* source) {
  if (!source || n <= 0 || start < 0 || !dataWave || !bkData) return 0;
  if (totalSample < start + n || bkDataSample < start + n) return 0;
  for (LONGLONG i = 0; i < n; ++i) {
    const double v = static_cast<double>(source[i]);
    dataWave[start + i] = v;
    bkData[start + i] = v;
  }
  return totalSample;
}

// Takes over the caller's array without copying it, so it must come from new[] and must not be the
// channel's present buffer, which is freed first. With n <= 0 or a null array nothing is taken
// over. If just the backup allocation fails, the result is also 0, but the channel already owns
// the array.
LONGLONG CMeAcgChannel::setSizeData(LONGLONG n, double* array) {
  freeWave();
  freeBackup();
  if (n <= 0 || !array) return 0;
  dataWave = array;
  totalSample = n;
  currentSample = 0;
  bkData = allocSamples(n);
  if (!bkData) {
    AfxMessageBox("There is not enough memory for backup data!", MB_OK);
    return 0;
  }
  std::copy(dataWave, dataWave + n, bkData);
  bkDataSample = n;
  return n;
}

// Replaces the working samples only, and only for an exactly matching count; the backup keeps its
// values, so reverseRawData would bring those back.
int CMeAcgChannel::updateHDTrialDataL(LONGLONG n, const int32_t* source) {
  if (n < 1 || n != totalSample || !source || !dataWave) return 0;
  for (LONGLONG i = 0; i < n; ++i) dataWave[i] = static_cast<double>(source[i]);
  return 1;
}

LONGLONG CMeAcgChannel::acqVct2data() {
  if (!acqDataStatus || acqDataStatus->values.empty()) return 0;
  const auto& values = acqDataStatus->values;
  const auto n = static_cast<LONGLONG>(values.size());
  if (!prepareBoth(n)) return 0;
  std::copy(values.begin(), values.end(), dataWave);
  std::copy(values.begin(), values.end(), bkData);
  currentSample = 0;
  return n;
}

// Clears the working array to the length of the backup and leaves the backup untouched. Returns -1
// without a backup, 0 when memory runs out, otherwise the sample count.
LONGLONG CMeAcgChannel::checkInitData4MontageIr() {
  if (bkDataSample <= 0 || !bkData) return -1;
  // A longer working array is kept and just its count shrinks below; only a shorter one has to be
  // replaced.
  if (totalSample < bkDataSample) freeWave();
  if (!dataWave) {
    dataWave = allocSamples(bkDataSample);
    if (!dataWave) {
      AfxMessageBox(kNoMemory, MB_OK);
      return 0;
    }
  }
  totalSample = bkDataSample;
  std::fill(dataWave, dataWave + totalSample, 0.0);
  clampPosition();
  return totalSample;
}

int CMeAcgChannel::backup2RawData() {
  if (totalSample <= 0 || !dataWave) return 0;
  // The copy below writes totalSample values, so a backup of another length cannot be reused.
  if (totalSample != bkDataSample) freeBackup();
  if (!bkData) {
    bkData = allocSamples(totalSample);
    if (!bkData) {
      AfxMessageBox(kNoMemory, MB_OK);
      return 0;
    }
  }
  std::copy(dataWave, dataWave + totalSample, bkData);
  bkDataSample = totalSample;
  return 1;
}

// Copies the backup over the working samples; the sample order does not change. Edits made to the
// working array alone are lost.
int CMeAcgChannel::reverseRawData() {
  if (bkDataSample <= 0 || !bkData) return 0;
  if (bkDataSample != totalSample) freeWave();
  if (!dataWave) {
    dataWave = allocSamples(bkDataSample);
    if (!dataWave) {
      AfxMessageBox(kNoMemory, MB_OK);
      return 0;
    }
  }
  std::copy(bkData, bkData + bkDataSample, dataWave);
  totalSample = bkDataSample;
  clampPosition();
  return 1;
}

// Cuts or pads the channel to n samples: mode 1 aligns the selection at its start, mode 2 around
// its middle, mode 3 at its end. The backup becomes a copy of the cut working samples, so its
// earlier contents are gone.
int CMeAcgChannel::chopSize4Select(LONGLONG n, int mode, LONGLONG start, LONGLONG last) {
  if (n <= 0) return 1;
  // Only the three defined modes; a cut of a channel without samples has nothing to read.
  if (mode < 1 || mode > 3 || !dataWave || totalSample <= 0) return 0;
  start = std::max<LONGLONG>(start, 0);
  last = std::min<LONGLONG>(last, totalSample - 1);
  // Both new arrays are obtained before the old ones are freed, so a failure leaves the channel
  // unchanged.
  double* wave = allocSamples(n);
  double* backup = allocSamples(n);
  if (!wave || !backup) {
    delete[] wave;
    delete[] backup;
    AfxMessageBox("Not enough memory!?", MB_OK);
    return 0;
  }
  // Positions outside the selection read as 0.0 even where the buffer has samples, which gives the
  // zero padding.
  auto sample = [&](LONGLONG index) { return (index >= start && index <= last) ? dataWave[index] : 0.0; };
  if (mode == 1) {
    for (LONGLONG i = 0; i < n; ++i) wave[i] = sample(start + i);
  } else if (mode == 2) {
    // For start 2, last 7 and n 10, mid is 4 and h is 5: slots 5 to 8 take samples 4 to 7, slots 4
    // and 3 take samples 3 and 2, and the rest are 0.
    const LONGLONG mid = start + (last - start) / 2;
    const LONGLONG h = n / 2;
    for (LONGLONG m = 0; m < n - h; ++m) wave[h + m] = sample(mid + m);
    for (LONGLONG m = 0; m < h; ++m) wave[h - 1 - m] = sample(mid - 1 - m);
  } else {
    for (LONGLONG m = 0; m < n; ++m) wave[n - 1 - m] = sample(last - m);
  }
  std::copy(wave, wave + n, backup);
  freeWave();
  freeBackup();
  dataWave = wave;
  bkData = backup;
  totalSample = bkDataSample = n;
  currentSample = 0;
  return 1;
}

int CMeAcgChannel::applyMEGSnsrGainDir2Data(bool once) {
  // gainDirApplied counts the applications, so with once set a second call changes nothing and
  // still returns 1. Without it the factor is multiplied in again.
  if (once && gainDirApplied > 0) return 1;
  const auto* sensor = dynamic_cast<const CMEGSensorqv*>(geomHw);
  if (!dataWave || totalSample <= 0 || geomType != kGeomMEGSensor || !sensor) return 0;
  const double sign = sensor->getSnsGainCtf();
  for (LONGLONG i = 0; i < totalSample; ++i) dataWave[i] *= sign;
  if (bkData)
    for (LONGLONG i = 0; i < bkDataSample; ++i) bkData[i] *= sign;
  ++gainDirApplied;
  return 1;
}

int CMeAcgChannel::getMegChnlNumBal() {
  if (!megBalInf) megChnlNumBal = 0;
  return megChnlNumBal;
}

namespace {

// Resolves a window of the working samples: -1 the position, both ends clamped into the buffer.
void resolveWindow(LONGLONG total, LONGLONG position, LONGLONG& start, LONGLONG& end) {
  if (start == -1) start = position;
  if (end == -1) end = position;
  // std::clamp needs a total of at least 1, which callers check first. With total 100, position
  // 40, start -1 and end 200 the window is 40 to 99. A negative end other than -1 stays below
  // start, so each caller must handle end < start.
  start = std::clamp<LONGLONG>(start, 0, total - 1);
  end = std::min<LONGLONG>(end, total - 1);
}

}  // namespace

double CMeAcgChannel::getCurrentV(LONGLONG start, LONGLONG end) const {
  if (!dataWave || totalSample <= 0) return 0.0;
  resolveWindow(totalSample, currentSample, start, end);
  if (end < start) return 0.0;
  double sum = 0.0;
  for (LONGLONG i = start; i <= end; ++i) sum += dataWave[i];
  return sum / static_cast<double>(end - start + 1);
}

LONGLONG CMeAcgChannel::getSelectMinMeaMaxV(LONGLONG start, LONGLONG end, double* minV, double* meanV,
                                            double* maxV, double* meanSquare) const {
  return getSelectMinMeaMaxSdV(start, end, minV, meanV, maxV, meanSquare, nullptr, nullptr);
}

LONGLONG CMeAcgChannel::getSelectMinMeaMaxSdV(LONGLONG start, LONGLONG end, double* minV, double* meanV,
                                              double* maxV, double* meanSquare, double* sd,
                                              double* meanPlus2Sd) const {
  if (!dataWave || totalSample <= 0) return 0;
  resolveWindow(totalSample, currentSample, start, end);
  // An inverted window shrinks to the single sample at start here, whereas getCurrentV and
  // getSelectData return 0 for it.
  if (end < start) end = start;
  const LONGLONG n = end - start + 1;
  const ChannelSampleStats stats = channelSampleStats(dataWave + start, n);
  if (minV) *minV = stats.min;
  if (meanV) *meanV = stats.mean;
  if (maxV) *maxV = stats.max;
  if (meanSquare) *meanSquare = stats.meanSquare;
  if (sd) *sd = stats.sd;
  if (meanPlus2Sd) *meanPlus2Sd = stats.mean + 2.0 * stats.sd;
  return n;
}

// Copies into the caller's buffer at *out, which must have room for the whole resolved window;
// nothing is allocated.
LONGLONG CMeAcgChannel::getSelectData(double** out, LONGLONG start, LONGLONG end) const {
  if (!out || !*out || !dataWave || totalSample <= 0) return 0;
  resolveWindow(totalSample, currentSample, start, end);
  if (end < start) return 0;
  std::copy(dataWave + start, dataWave + end + 1, *out);
  return end - start + 1;
}

CString CMeAcgChannel::traceDataInfo() const {
  CString text;
  // Prints the stored range fields without scanning the samples, so they are as recent as the last
  // step that set them.
  text.Format("Data points:%I64d (Min %.9f; Mean %.9f;  Max %.9f; MaxAbsValue %.9f \n)", totalSample, dataMin,
              dataMean, dataMax, dataMaxAbs);
  return text;
}

CGeomqv* CMeAcgChannel::makeGeom(int kind, const CGeomqv* source) {
  switch (kind) {
    case kGeomMEGSensor: return makeAs<CMEGSensorqv>(source);
    case kGeomEEGElectrode: return makeAs<CEEGelectrodeqv>(source);
    case kGeomStimTrig: return makeAs<CStimTrigqv>(source);
    case kGeomMisceSensor: return makeAs<CMisceSnsrqv>(source);
    case kGeomAccelerator: return makeAs<CSensorAcceleratorqv>(source);
    case kGeomAnalog: return makeAs<CSensorAnalogqv>(source);
    default: return nullptr;
  }
}

int CMeAcgChannel::_initGeomHw(int kind) {
  _cleanGeomHw();
  // Kinds outside this range, the accelerator and analog ones included, end with no object and
  // geomType none. The bound also keeps the index into the message table valid.
  if (kind < kGeomMEGSensor || kind > kGeomMisceSensor) {
    geomType = kGeomNone;
    return 1;
  }
  geomType = kind;
  geomHw = makeGeom(kind, nullptr);
  if (!geomHw) {
    static const char* const failed[] = {"", "Make magentic Sensor failed", "Make electrode failed",
                                         "Make stim-trig failed", "Make misc sensor failed"};
    AfxMessageBox(failed[kind], MB_OK);
  }
  return 1;
}

// Leaves geomType to the caller but resets channelType to -1, so a channel type has to be set
// after this call, not before.
int CMeAcgChannel::_cleanGeomHw() {
  delete geomHw;  // virtual destructor: the class of its kind
  geomHw = nullptr;
  channelTypeName.Empty();
  channelType = -1;
  delete[] megBalInf;
  megBalInf = nullptr;
  megBalParam = 0;
  megChnlNumBal = 0;
  return 1;
}
