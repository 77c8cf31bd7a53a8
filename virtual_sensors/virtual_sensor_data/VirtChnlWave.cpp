// The virtual channel wave: sample operations, fast-draw bins, measures and relation queries.
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"

#include "afx/Event.h"
#include "afx/MessageBox.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// The samples are left uninitialised, so callers must fill them. Null means either a size below 1
// or no memory.
double* newSamples(INT64 n) { return n < 1 ? nullptr : new (std::nothrow) double[static_cast<size_t>(n)]; }

// n must be at least 1, because std::clamp needs its lower bound not to exceed the upper one.
// Callers rule out an empty wave first.
INT64 clampIndex(INT64 i, INT64 n) { return std::clamp<INT64>(i, 0, n - 1); }

}  // namespace

CVirtChnlWave::CVirtChnlWave() { pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0)); }

// Each helper frees what the wave owns and nulls the pointer.
CVirtChnlWave::~CVirtChnlWave() {
  _cleanTimeDataC(true);
  _cleanVirtSnsParam();
  _cleanMontage();
  _cleanAnalyzResult();
  _cleanShowShrinkData();
  delete workEvent;
  pen.DeleteObject();
}

// Copies values into both the working and the backup array and moves the cursor to 0. values must
// not point into the wave's own arrays, since these may be freed before the copy.
INT64 CVirtChnlWave::addData(INT64 n, const double* values) {
  if (n < 1 || !values) return 0;
  // Both new arrays are made before anything is replaced, so a failure leaves the wave as it was.
  double* work = totalSamples == n && samples ? samples : newSamples(n);
  double* raw = backupCount == n && backupSamples ? backupSamples : newSamples(n);
  if (!work || !raw) {
    // Only arrays made in this call are freed; one that equals the member is still in use by the
    // wave.
    if (work != samples) delete[] work;
    if (raw != backupSamples) delete[] raw;
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  if (work != samples) delete[] samples;
  if (raw != backupSamples) delete[] backupSamples;
  samples = work;
  backupSamples = raw;
  std::memcpy(samples, values, static_cast<size_t>(n) * sizeof(double));
  std::memcpy(backupSamples, values, static_cast<size_t>(n) * sizeof(double));
  currentSample = 0;
  totalSamples = backupCount = n;
  return n;
}

// Converts into a temporary array first, so the sizes, the backup and the failure behaviour are
// those of addData.
INT64 CVirtChnlWave::addDataL(INT64 n, const int* values) {
  if (n < 1 || !values) return 0;
  double* converted = newSamples(n);
  if (!converted) {
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  for (INT64 i = 0; i < n; ++i) converted[i] = static_cast<double>(values[i]);
  const INT64 r = addData(n, converted);
  delete[] converted;
  return r;
}

// Replaces both arrays with new zero-filled ones, even when the size is unchanged, so earlier
// sample pointers become invalid. The wave keeps ownership of the returned array, and values
// written through it reach the backup only with backupData.
double* CVirtChnlWave::initData(INT64 n) {
  if (n < 1) return nullptr;
  double* work = newSamples(n);
  double* raw = newSamples(n);
  if (!work || !raw) {
    delete[] work;
    delete[] raw;
    AfxMessageBox("Not enough memory!");
    return nullptr;
  }
  std::fill(work, work + n, 0.0);
  std::fill(raw, raw + n, 0.0);
  delete[] samples;
  delete[] backupSamples;
  samples = work;
  backupSamples = raw;
  totalSamples = backupCount = n;
  currentSample = 0;
  return samples;
}

// On success the wave owns values, which must therefore come from new[]. On failure the caller
// still owns it.
INT64 CVirtChnlWave::setSizeData(INT64 n, double* values) {
  if (n < 1 || !values) return 0;
  // The copy is made before any array is freed, so running out of memory changes nothing in the
  // wave.
  double* raw = newSamples(n);
  if (!raw) {
    AfxMessageBox("There is not enough memory for backup data!");
    return 0;
  }
  std::memcpy(raw, values, static_cast<size_t>(n) * sizeof(double));
  // The wave takes the array; when it is the wave's own work or backup array it is kept, not freed.
  if (samples != values) delete[] samples;
  if (backupSamples != values) delete[] backupSamples;
  samples = values;
  backupSamples = raw;
  totalSamples = backupCount = n;
  currentSample = 0;
  return n;
}

// Without withBackup the backup survives, and reverseRawData can rebuild the working samples from
// it.
int CVirtChnlWave::_cleanTimeDataC(bool withBackup) {
  delete[] samples;
  samples = nullptr;
  totalSamples = 0;
  currentSample = 0;
  if (withBackup) {
    delete[] backupSamples;
    backupSamples = nullptr;
    backupCount = 0;
  }
  return 1;
}

// Overwrites the working samples in place and leaves the backup alone. The length has to match, as
// nothing is reallocated.
int CVirtChnlWave::updateHDTrialDataL(INT64 n, const int* values) {
  if (n < 1 || !values || !samples || n != totalSamples) return 0;
  for (INT64 i = 0; i < n; ++i) samples[i] = static_cast<double>(values[i]);
  return 1;
}

double CVirtChnlWave::getCurrentV(INT64 i) const {
  if (!samples || totalSamples < 1) return 0.0;
  // Exactly -1 stands for the current sample; other indexes are clamped. In a wave of 100 samples,
  // 250 reads sample 99 and -5 reads sample 0.
  if (i == -1) i = currentSample;
  return samples[clampIndex(i, totalSamples)];
}

// Mean over an inclusive range: 10 to 14 divides by 5. A reversed range gives 0.0.
double CVirtChnlWave::getSelectV(INT64 from, INT64 to) const {
  if (!samples || totalSamples < 1) return 0.0;
  if (from == -1) from = currentSample;
  if (to == -1) to = currentSample;
  from = clampIndex(from, totalSamples);
  to = clampIndex(to, totalSamples);
  // The order is judged after clamping: in 100 samples, 200 to 150 becomes 99 to 99 and returns
  // that one sample.
  if (from > to) return 0.0;
  double sum = 0;
  for (INT64 k = from; k <= to; ++k) sum += samples[k];
  return sum / static_cast<double>(to - from + 1);
}

// Without fix this only tests the range. With fix it rewrites both ends, and a reversed range
// shrinks to its start: 30 to 10 becomes 30 to 30. Here -1 has no special meaning and is clamped
// to 0.
int CVirtChnlWave::checkSelect(INT64& start, INT64& end, bool fix) const {
  if (!samples || totalSamples < 1) return 0;
  if (!fix) return 0 <= start && start <= end && end < totalSamples ? 1 : 0;
  start = clampIndex(start, totalSamples);
  end = clampIndex(end, totalSamples);
  if (end < start) end = start;
  return 1;
}

// Copies the backup over the working samples, allocating only when the sizes differ or there are
// no working samples.
int CVirtChnlWave::reverseRawData() {
  if (backupCount < 1 || !backupSamples) return 0;
  if (totalSamples != backupCount || !samples) {
    double* work = newSamples(backupCount);
    if (!work) {
      AfxMessageBox("Not enough memory!");
      return 0;
    }
    delete[] samples;
    samples = work;
  }
  std::memcpy(samples, backupSamples, static_cast<size_t>(backupCount) * sizeof(double));
  totalSamples = backupCount;
  // The cursor keeps its place where it can; it is clamped because the restored wave may be
  // shorter.
  currentSample = clampIndex(currentSample, totalSamples);
  return 1;
}

// The opposite of reverseRawData: the working samples become the new backup and the former backup
// is lost. The old array is freed only once its replacement exists.
int CVirtChnlWave::backupData() {
  if (totalSamples < 1 || !samples) return 0;
  if (backupCount != totalSamples || !backupSamples) {
    double* raw = newSamples(totalSamples);
    if (!raw) {
      AfxMessageBox("Not enough memory!");
      return 0;
    }
    delete[] backupSamples;
    backupSamples = raw;
  }
  std::memcpy(backupSamples, samples, static_cast<size_t>(totalSamples) * sizeof(double));
  backupCount = totalSamples;
  return 1;
}

// The wave owns its copy of the record. An attached record is never replaced here; call
// _cleanVirtSnsParam first.
int CVirtChnlWave::setVirtSnsParamqv(const CVirtSnsParamqv* p) {
  if (!p || sensorParam) return 0;
  sensorParam = new (std::nothrow) CVirtSnsParamqv(*p);
  if (!sensorParam) {
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  return 1;
}

int CVirtChnlWave::setNameRawShow(CString name) {
  rawName = name;
  showName = name;
  return 1;
}

// Results are made on first request and belong to the wave until _cleanAnalyzResult. Null means a
// kind outside 0 to 2, no result yet without create, or no memory.
CChnlWaveAnalyzedResultqv* CVirtChnlWave::getWaveAnalyzeResult(int create, int kind) {
  if (kind < 0 || kind > 2) return nullptr;
  if (create && !analyzResult[kind]) analyzResult[kind] = new (std::nothrow) CChnlWaveAnalyzedResultqv;
  return analyzResult[kind];
}

double* CVirtChnlWave::getLocation() const { return sensorParam ? sensorParam->location : nullptr; }

int CVirtChnlWave::_cleanVirtSnsParam() {
  delete sensorParam;
  sensorParam = nullptr;
  return 1;
}

int CVirtChnlWave::_cleanAnalyzResult() {
  for (auto*& r : analyzResult) {
    delete r;
    r = nullptr;
  }
  return 1;
}

// Takes the pointer by reference so that the caller's copy is nulled as well. The record's source
// is not freed, because it only refers to the wave's samples.
void CVirtChnlWave::releaseShowShrink(SHOW_SHRINK_DATAF*& record) {
  if (!record) return;
  delete[] record->binMax;
  delete[] record->binMin;
  delete record;
  record = nullptr;
}

int CVirtChnlWave::_cleanShowShrinkData() {
  releaseShowShrink(showShrink);
  return 1;
}

int CVirtChnlWave::_cleanMontage() {
  delete montage;
  montage = nullptr;
  return 1;
}

// Reduces the samples to one maximum and one minimum per bin of 1/ratio samples. A current set of
// bins is reused unless force is set.
int CVirtChnlWave3Show::checkInitBuf4FastDraw(double ratio, int force) {
  // Writing the test as !(ratio > 0) also rejects NaN.
  if (!samples || totalSamples < 100 || ratio > 0.25 || !(ratio > 0)) return 0;
  if (!getShowShrinkData(1)) return 0;
  if (!force && isReady4FastBufDraw(ratio)) return 1;
  const double inverse = 1.0 / ratio;
  // Keeps the value within the 64-bit range, since converting a larger double to an integer is
  // undefined.
  if (!(inverse < 9.0e18)) return 0;
  // The fraction is dropped: ratio 0.03 gives 33.3 and so bins of 33. In 1000 samples that makes
  // 30 bins over the first 990; the last 10 fall in no bin. isReady4FastBufDraw must keep the same
  // rounding.
  const INT64 binSize = static_cast<INT64>(inverse);
  if (binSize < 5) return 0;
  const INT64 binCount = totalSamples / binSize;
  if (binCount < 2) return 0;
  SHOW_SHRINK_DATAF& r = *showShrink;
  // Arrays are reused only for an identical layout. Otherwise they are freed and the whole record
  // is reset, so the allocations below start afresh.
  if (r.sourceCount != totalSamples || r.binSize != binSize || r.binCount != binCount) {
    delete[] r.binMax;
    delete[] r.binMin;
    r = SHOW_SHRINK_DATAF{};
  }
  if (!r.binMax) r.binMax = new (std::nothrow) float[static_cast<size_t>(binCount)];
  if (!r.binMin) r.binMin = new (std::nothrow) float[static_cast<size_t>(binCount)];
  if (!r.binMax || !r.binMin) {
    // Marks the record unusable, so isReady4FastBufDraw refuses it until a later build completes.
    r.dirty = 1;
    return 0;
  }
  for (INT64 k = 0; k < binCount; ++k) {
    const double* bin = samples + k * binSize;
    const auto [lo, hi] = std::minmax_element(bin, bin + binSize);
    r.binMax[k] = static_cast<float>(*hi);
    r.binMin[k] = static_cast<float>(*lo);
  }
  // The description is written after the bins are filled, and isReady4FastBufDraw later compares
  // it with the wave.
  r.source = samples;
  r.sourceCount = totalSamples;
  r.binSize = binSize;
  r.binCount = binCount;
  r.ratio = ratio;
  r.ratioUsed = ratio;
  r.dirty = 0;
  return 1;
}

// Repeats the build with the ratio kept in the record; without a record nothing is made and the
// result is 0.
int CVirtChnlWave3Show::initSetBuf4FastDraw(int force) {
  return showShrink ? checkInitBuf4FastDraw(showShrink->ratio, force) : 0;
}

SHOW_SHRINK_DATAF* CVirtChnlWave3Show::getShowShrinkData(int create) {
  if (create && !showShrink) showShrink = new (std::nothrow) SHOW_SHRINK_DATAF;
  return showShrink;
}

// Compares the samples' address and the counts, not their values. After samples are edited in
// place, the bins are rebuilt only with force or when dirty is set.
int CVirtChnlWave3Show::isReady4FastBufDraw(double ratio) const {
  // A wave without samples has nothing drawn from bins, however the record looks.
  if (!showShrink || !samples || showShrink->dirty != 0 || showShrink->source != samples) return 0;
  if (showShrink->sourceCount != totalSamples || ratio == 0) return 0;
  const double inverse = 1.0 / ratio;
  // An inverse of at least 1 keeps b from being 0 in the division below; negative ratios and NaN
  // fail here too.
  if (!(inverse >= 1.0 && inverse < 9.0e18)) return 0;
  const INT64 b = static_cast<INT64>(inverse);
  return showShrink->binSize == b && showShrink->binCount == totalSamples / b ? 1 : 0;
}

int CVirtChnlWave3Show::event4WorkBegin(int create) {
  if (create && !workEvent) {
    // Starts unsignalled and resets automatically, so one event4WorkEnd releases a single waiting
    // thread.
    workEvent = new (std::nothrow) CEvent(FALSE, FALSE);
    if (!workEvent) return 0;
  }
  // Clears a signal left over from earlier work, so a waiter cannot pass before the matching
  // event4WorkEnd. Without create and without an event the call still succeeds.
  if (workEvent) workEvent->ResetEvent();
  return 1;
}

int CVirtChnlWave3Show::event4WorkEnd() {
  if (!workEvent) return 0;
  workEvent->SetEvent();
  return 1;
}

INT64 CVirtChnlWave6Measure::getSelectMinMeaMaxV(INT64 from, INT64 to, double* min, double* mean, double* max,
                                                 double* meanSquare) const {
  return getSelectMinMeaMaxSdV(from, to, min, mean, max, meanSquare, nullptr, nullptr);
}

// Returns the number of samples measured. On 0 the outputs are left untouched, so callers must
// test the result before using them.
INT64 CVirtChnlWave6Measure::getSelectMinMeaMaxSdV(INT64 from, INT64 to, double* min, double* mean, double* max,
                                                   double* meanSquare, double* sd, double* meanPlus2Sd) const {
  if (!samples || totalSamples < 1) return 0;
  if (from == -1) from = currentSample;
  if (to == -1) to = currentSample;
  from = clampIndex(from, totalSamples);
  to = clampIndex(to, totalSamples);
  if (to < from) to = from;  // a reversed range measures the one sample at from
  const INT64 n = to - from + 1;
  double lo = samples[from], hi = samples[from], sum = 0, sumSq = 0;
  for (INT64 k = from; k <= to; ++k) {
    lo = std::min(lo, samples[k]);
    hi = std::max(hi, samples[k]);
    sum += samples[k];
    sumSq += samples[k] * samples[k];
  }
  const double m = sum / static_cast<double>(n);
  double dev = 0;
  // A second pass is needed because the deviations require the finished mean. The divisor is n,
  // not n - 1: samples 1 and 3 give mean 2, dev 2, sd 1, mean square 5 and mean plus two sd 4.
  for (INT64 k = from; k <= to; ++k) dev += (samples[k] - m) * (samples[k] - m);
  const double s = n > 1 ? std::sqrt(dev / static_cast<double>(n)) : 0.0;
  if (min) *min = lo;
  if (mean) *mean = m;
  if (max) *max = hi;
  if (meanSquare) *meanSquare = sumSq / static_cast<double>(n);
  if (sd) *sd = s;
  if (meanPlus2Sd) *meanPlus2Sd = m + 2 * s;
  return n;
}

// The groups overlap at the boundaries, since each comparison includes 0: a location with x = 0
// and z = 0 belongs to all six.
int CVirtChnlWave6Measure::isInGrp(int group) const {
  if (!sensorParam) return 0;
  const double x = sensorParam->location[0];
  const double z = sensorParam->location[2];
  switch (group) {
    case 0: return x >= 0 ? 1 : 0;
    case 1: return x <= 0 ? 1 : 0;
    case 2: return x >= 0 && z <= 0 ? 1 : 0;
    case 3: return x <= 0 && z <= 0 ? 1 : 0;
    case 4: return x >= 0 && z >= 0 ? 1 : 0;
    case 5: return x <= 0 && z >= 0 ? 1 : 0;
    default: return 0;
  }
}

int CVirtChnlWaveqv::isPrimary() const { return sensorParam && sensorParam->isPrimaryVs() ? 1 : 0; }

int CVirtChnlWaveqv::isMirror() const {
  return sensorParam && sensorParam->kind >= CVirtSnsParam::kindMirror &&
                 sensorParam->kind <= CVirtSnsParam::kindMirrorLast
             ? 1
             : 0;
}

int CVirtChnlWaveqv::isSurround() const {
  return sensorParam && sensorParam->kind == CVirtSnsParam::kindSurround ? 1 : 0;
}

// Only other has to be a mirror; this wave's own kind is not tested, so swapping the two can
// change the answer.
int CVirtChnlWaveqv::isMirrorVsc(const CVirtChnlWaveqv* other) const {
  return other && sensorParam && other->sensorParam && other->sensorParam->linkID == sensorParam->linkID &&
                 other->isMirror()
             ? 1
             : 0;
}

// Follows the pattern of isMirrorVsc: an equal linkID, with the kind tested on other alone.
int CVirtChnlWaveqv::isSurroundVsc(const CVirtChnlWaveqv* other) const {
  return other && sensorParam && other->sensorParam && other->sensorParam->linkID == sensorParam->linkID &&
                 other->isSurround()
             ? 1
             : 0;
}

// Returns whichever of a and b has the smaller straight-line distance to this wave, as a borrowed
// pointer. All three waves need a parameter record, else the result is null.
CVirtChnlWaveqv* CVirtChnlWaveqv::getCloseVirtSns(CVirtChnlWaveqv* a, CVirtChnlWaveqv* b) const {
  if (!a || !b || !sensorParam || !a->sensorParam || !b->sensorParam) return nullptr;
  auto dist = [this](const CVirtChnlWaveqv* w) {
    double s = 0;
    for (int i = 0; i < 3; ++i) {
      const double d = w->sensorParam->location[i] - sensorParam->location[i];
      s += d * d;
    }
    return std::sqrt(s);
  };
  // The strict comparison makes b win a tie.
  return dist(a) < dist(b) ? a : b;
}
