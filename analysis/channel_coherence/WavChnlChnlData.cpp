// Channel-pair value series: allocation, backup, value operations and the record form.
#include "analysis/channel_coherence/WavChnlChnlData.h"

#include "analysis/spectrum_cc/SpctmBuffers.h"
#include "outside/matrix/Matrix1DFile.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Gives null for n <= 0 as well as for a failed allocation, because nothrow new reports failure
// through the pointer. Callers therefore test one result for both cases, and the values start out
// uninitialised.
double* newValues(INT64 n) {
  if (n <= 0) return nullptr;
  return new (std::nothrow) double[static_cast<size_t>(n)];
}

double* copyOf(const double* src, INT64 n) {
  double* p = src ? newValues(n) : nullptr;
  if (p) std::memcpy(p, src, static_cast<size_t>(n) * sizeof(double));
  return p;
}

}  // namespace

CWavChnlChnlData::CWavChnlChnlData(const CWavChnlChnlData& other) { *this = other; }

// Both copies are made before the old arrays go. If an allocation fails, that part of the target
// ends up empty with count 0.
CWavChnlChnlData& CWavChnlChnlData::operator=(const CWavChnlChnlData& other) {
  if (this == &other) return *this;
  double* values = copyOf(other.data, other.count);
  double* backup = copyOf(other.bkData, other.bkCount);
  delete[] data;
  delete[] bkData;
  data = values;
  // A source without values passes its count on unchanged, since serialize can leave a count with
  // no array. The count drops to 0 only when the source had values and the copy could not be made.
  count = values || !other.data ? other.count : 0;
  bkData = backup;
  bkCount = backup || !other.bkData ? other.bkCount : 0;
  current = other.current;
  rowChannel = other.rowChannel;
  colChannel = other.colChannel;
  combineCode = other.combineCode;
  return *this;
}

CWavChnlChnlData::~CWavChnlChnlData() {
  delete[] data;
  delete[] bkData;
}

double* CWavChnlChnlData::checkInitData(INT64 n, bool zero) {
  // With the same n and existing values the array, its contents and current all stay. Any other
  // case goes through cleanData, which also sets current to 0, so pointers taken earlier with
  // getData no longer hold.
  if (n != count || !data) {
    cleanData();
    data = newValues(n);
    if (!data) return nullptr;
    count = n;
  }
  if (zero) std::fill(data, data + count, 0.0);
  return data;
}

int CWavChnlChnlData::copy2Mtx(const double* src, INT64 n) {
  if (!src || n <= 0) return 0;
  if (n == count && data) {
    // memmove, because src may overlap the array it is copied into.
    std::memmove(data, src, static_cast<size_t>(n) * sizeof(double));
    return 1;
  }
  // Copied before the old values go, since src may point into them.
  double* p = copyOf(src, n);
  if (!p) {
    cleanData();
    return 0;
  }
  cleanData();
  data = p;
  count = n;
  return 1;
}

// Resizing {1, 2, 3} to 5 gives {1, 2, 3, 0, 0}, and to 2 gives {1, 2}. With existing values a
// failed allocation returns 0 and leaves the series as it was.
int CWavChnlChnlData::resize(INT64 n) {
  if (n <= 0) {
    cleanData();
    return 1;
  }
  if (data && count > 0) {
    double* p = newValues(n);
    if (!p) return 0;
    const INT64 kept = std::min(n, count);
    std::memcpy(p, data, static_cast<size_t>(kept) * sizeof(double));
    // The tail past the old count starts at 0 rather than as whatever the memory held.
    std::fill(p + kept, p + n, 0.0);
    delete[] data;
    data = p;
    count = n;
    current = 0;
    return 1;
  }
  checkInitData(n, true);
  return 1;
}

int CWavChnlChnlData::setData(double* p, INT64 n) {
  // Handing back the array already held changes just the count. Going through cleanData here would
  // free the very array being adopted.
  if (p == data) {
    count = p ? n : 0;
    current = 0;
    return 1;
  }
  cleanData();
  data = p;
  count = p ? n : 0;
  current = 0;
  return 1;
}

// From here on the caller has to delete[] the array. The backup and current are not touched.
int CWavChnlChnlData::deRefData() {
  data = nullptr;
  count = 0;
  return 1;
}

int CWavChnlChnlData::cleanData() {
  delete[] data;
  data = nullptr;
  count = 0;
  current = 0;
  return 1;
}

int CWavChnlChnlData::cleanbkData() {
  delete[] bkData;
  bkData = nullptr;
  bkCount = 0;
  return 1;
}

int CWavChnlChnlData::bkDataIn() {
  // A backup of another length is dropped first, even if there turn out to be no values to store.
  // One of the same length is overwritten in place.
  if (count != bkCount) cleanbkData();
  if (!data || count <= 0) return 0;
  if (!bkData) {
    bkData = newValues(count);
    if (!bkData) return 0;
    bkCount = count;
  }
  std::memcpy(bkData, data, static_cast<size_t>(count) * sizeof(double));
  return 1;
}

// Copies the backup over the values and keeps the backup, so it can be restored again. The count
// follows the backup, and current is brought back into 0..count - 1.
int CWavChnlChnlData::bkDataInOut() {
  if (!bkData || bkCount <= 0) return 0;
  if (bkCount != count || !data) {
    cleanData();
    data = newValues(bkCount);
    if (!data) {
      AfxMessageBox("Not enough memory!");
      return 0;
    }
  }
  count = bkCount;
  std::memcpy(data, bkData, static_cast<size_t>(count) * sizeof(double));
  if (current >= count) current = count - 1;
  if (current < 0) current = 0;
  return 1;
}

double CWavChnlChnlData::getValueMax() const {
  if (!data || count <= 0) return 0.0;
  return *std::max_element(data, data + count);
}

int CWavChnlChnlData::allValueNonZero() const {
  if (!data || count <= 0) return 0;
  return std::find(data, data + count, 0.0) == data + count ? 1 : 0;
}

double CWavChnlChnlData::polynmlEval(double x) const {
  if (!data || count < 1) return 0.0;
  // Horner's scheme from the highest coefficient down. For {1, 2, 3} at x = 2: 3, then 3 * 2 + 2 =
  // 8, then 8 * 2 + 1 = 17.
  double result = data[count - 1];
  for (INT64 i = count - 2; i >= 0; --i) result = result * x + data[i];
  return result;
}

int CWavChnlChnlData::normSumSqrt() {
  if (!data || count <= 0) return 0;
  double sum = 0.0;
  for (INT64 i = 0; i < count; ++i) sum += std::fabs(data[i]);
  const double m = sum / static_cast<double>(count);
  // Written as a negated comparison so that a NaN mean is refused along with 0, before any value
  // is divided. For {1, -3} the mean magnitude is 2 and the result {0.5, -1.5}.
  if (!(m > 0.0)) return 0;
  for (INT64 i = 0; i < count; ++i) data[i] /= m;
  return 1;
}

// The result tells whether an array exists. An array with count 0 still gives 1, with all three
// outputs at 0.
int CWavChnlChnlData::getDataRange(double& minimum, double& mean, double& maximum) const {
  minimum = mean = maximum = 0.0;
  if (!data) return 0;
  if (count <= 0) return 1;
  minimum = maximum = data[0];
  double sum = 0.0;
  for (INT64 i = 0; i < count; ++i) {
    minimum = std::min(minimum, data[i]);
    maximum = std::max(maximum, data[i]);
    sum += data[i];
  }
  mean = sum / static_cast<double>(count);
  return 1;
}

int CWavChnlChnlData::getStatistic(double& minimum, double& mean, double& maximum, double& mean2, double& absMean,
                                   double& rms) const {
  minimum = mean = maximum = mean2 = absMean = rms = 0.0;
  if (!data) return 0;
  if (count <= 0) return 1;
  spctmcc::statistics(count, [this](INT64 i) { return data[i]; }, minimum, mean, maximum, absMean, rms);
  mean2 = mean;
  return 1;
}

double CWavChnlChnlData::getSelectDataMean(INT64 start, INT64 end, int mode) const {
  if (!data || count <= 0) return 0.0;
  // Out-of-range ends are moved to the nearest slice, so with 10 values 8..20 is read as 8..9.
  start = std::clamp<INT64>(start, 0, count - 1);
  end = std::clamp<INT64>(end, 0, count - 1);
  if (mode == 0) {
    if (end < start) return 0.0;
    double sum = 0.0;
    for (INT64 i = start; i <= end; ++i) sum += data[i];
    return sum / static_cast<double>(end - start + 1);
  }
  if (mode != 1) return 0.0;
  double hi = data[start], lo = data[start];
  for (INT64 i = start + 1; i <= end; ++i) {
    hi = std::max(hi, data[i]);
    lo = std::min(lo, data[i]);
  }
  // The value keeps its sign: {1, -5, 3} gives -5. On equal magnitudes the lower one wins, so {4,
  // -4} gives -4.
  return std::fabs(hi) > std::fabs(lo) ? hi : lo;
}

void CWavChnlChnlData::set_(double* first, double* last, const double& value) const {
  if (first && last) std::fill(first, last, value);
}

void CWavChnlChnlData::copy_(double* dst, const double* src, INT64 n) const {
  if (dst && src && n > 0) std::memmove(dst, src, static_cast<size_t>(n) * sizeof(double));
}

int CWavChnlChnlData09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    mmatrix1dx::write(ar, {current, rowChannel, colChannel, combineCode}, data, count, bkData, bkCount);
    ar.Flush();
    return 1;
  }
  mmatrix1dx::Read r;
  // Only a record of this form replaces what the object holds; a later failure, also the
  // archive's end-of-file exception, leaves what was read so far.
  auto take = [&] {
    // An unrecognised record leaves the object untouched. Otherwise the arrays are taken over
    // without copying, and this object deletes them later.
    if (!r.recognised) return;
    cleanData();
    cleanbkData();
    current = r.fields.current;
    rowChannel = r.fields.rowChannel;
    colChannel = r.fields.colChannel;
    combineCode = r.fields.combineCode;
    count = r.count;  // as stored, also without values
    data = r.values;
    bkData = r.backup;
    bkCount = r.backupCount;
  };
  int ok = 0;
  try {
    ok = mmatrix1dx::read(ar, r, true);
  } catch (...) {
    // The partial record is taken over before the exception goes on to the caller, so both ways
    // out of the read end in the same state.
    take();
    throw;
  }
  take();
  return ok;
}
