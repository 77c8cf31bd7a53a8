// Pearson, Spearman, windowed and lagged correlation, and the template correlation of a
// time-frequency column.
#include "dsp/algebra/Correlation.h"

#include "dsp/algebra/CrossProducts.h"
#include "dsp/math/basic/ArrayCopy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

using arraycopy::duplicate;

// Taking the pointer by reference lets it be nulled after delete[], so a second release does
// nothing. The clean-up methods rely on this after a partly failed allocation as well as in
// destructors.
template <class T>
void release(T*& p) {
  delete[] p;
  p = nullptr;
}

// True when every value equals the first exactly (a series with not-a-number is not constant).
// A constant series has no correlation; testing it exactly keeps the rounding of its mean from
// posing as variance.
bool isConstant(const double* x, int64_t n, int64_t stride = 1) {
  // With n of 0 or 1 the loop does not run and the answer is true, so a single sample counts as
  // constant and gets no correlation.
  for (int64_t i = 1; i < n; ++i) {
    if (!(x[i * stride] == x[0])) return false;
  }
  return true;
}

// Rounding can push a perfect correlation slightly past 1, and this cuts it back. Not-a-number
// fails both comparisons and is returned unchanged.
double clampUnit(double r) { return r > 1.0 ? 1.0 : r < -1.0 ? -1.0 : r; }

// Pearson matrix of sensor x time data from the centred cross-product sums. Constant channels
// correlate 0 with everything, themselves included; the others have 1 on the diagonal.
int pearsonMatrixIn(double* const* data, double** out, int64_t sensors, int64_t samples) {
  // No samples is a success with a zero matrix, which also keeps the sample count from reaching
  // the means as a zero divisor.
  if (samples <= 0) {
    for (int64_t i = 0; i < sensors; ++i) std::fill(out[i], out[i] + sensors, 0.0);
    return 1;
  }
  std::vector<double> means(static_cast<size_t>(sensors));
  std::vector<char> constant(static_cast<size_t>(sensors));
  crossproducts::channelMeans(data, crossproducts::Layout::SensorTime, sensors, samples, nullptr,
                              static_cast<double>(samples), means.data());
  for (int64_t i = 0; i < sensors; ++i) constant[i] = isConstant(data[i], samples);
  // The sums go into a buffer of their own, and out is first written once they have succeeded, so
  // a failure here leaves out as it was.
  std::vector<double> sums(static_cast<size_t>(sensors * sensors));
  std::vector<double*> rows(static_cast<size_t>(sensors));
  for (int64_t i = 0; i < sensors; ++i) rows[i] = sums.data() + i * sensors;
  if (!crossproducts::centredSums(data, crossproducts::Layout::SensorTime, sensors, samples, means.data(), nullptr,
                                  rows.data()))
    return 0;
  for (int64_t i = 0; i < sensors; ++i) {
    // The upper triangle alone is computed and each value is mirrored, which makes the result
    // exactly symmetric.
    for (int64_t j = i; j < sensors; ++j) {
      const double sxx = rows[i][i], syy = rows[j][j];
      double r = 0.0;
      if (!constant[i] && !constant[j] && sxx != 0.0 && syy != 0.0)
        r = i == j ? 1.0 : clampUnit(rows[i][j] / (std::sqrt(syy) * std::sqrt(sxx)));
      // This comes after the correlation because the diagonal was just set to 1.0 without looking
      // at the sum. A channel whose own sum is not-a-number must have that 1.0 replaced.
      if (std::isnan(sxx) || std::isnan(syy)) r = rows[i][j];  // not-a-number stays visible
      out[i][j] = out[j][i] = r;
    }
  }
  return 1;
}

// The common entry for the plain, Pearson and rank matrices: it checks the arguments and turns a
// failed allocation into a return of 0, so the exception does not reach callers.
int pearsonMatrix(double* const* data, double** out, int64_t sensors, int64_t samples) {
  if (!data || !out || sensors <= 0) return 0;
  try {
    return pearsonMatrixIn(data, out, sensors, samples);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

// Heap sort of v ascending, carrying the original positions in pos: the heap is built by
// sift-up insertion, then the root goes to the end and the new root sifts down.
void heapSort(double* v, int64_t* pos, int64_t n) {
  // Values and positions must move together, since ranks are later written back through pos. For
  // {2, 3, 1} the result is v = {1, 2, 3} and pos = {2, 0, 1}.
  auto exchange = [&](int64_t a, int64_t b) {
    std::swap(v[a], v[b]);
    std::swap(pos[a], pos[b]);
  };
  for (int64_t i = 1; i < n; ++i) {
    for (int64_t c = i; c > 0;) {
      const int64_t p = (c - 1) / 2;
      if (!(v[p] < v[c])) break;
      exchange(p, c);
      c = p;
    }
  }
  // Everything from end onwards is already sorted, so the sift-down treats end as the heap size
  // and must not look at children at or past it.
  for (int64_t end = n - 1; end > 0; --end) {
    exchange(0, end);
    for (int64_t p = 0;;) {
      int64_t c = 2 * p + 1;
      if (c >= end) break;
      // The larger child is chosen, otherwise the exchange would put a smaller value above a
      // larger sibling and break the heap.
      if (c + 1 < end && v[c] < v[c + 1]) ++c;
      if (!(v[p] < v[c])) break;
      exchange(p, c);
      p = c;
    }
  }
}

// Ranks with the sort arrays of work (capacity >= n): runs of exactly equal values share the
// mean of their 1-based ranks.
void rankWith(const double* x, int64_t n, double* ranks, double* sortValue, int64_t* sortIndex) {
  for (int64_t i = 0; i < n; ++i) {
    sortValue[i] = x[i];
    sortIndex[i] = i;
  }
  // The sort may reorder equal values, which does no harm because the tied run then gets one
  // common rank.
  heapSort(sortValue, sortIndex, n);
  for (int64_t l = 0; l < n;) {
    int64_t m = l + 1;
    while (m < n && sortValue[m] == sortValue[l]) ++m;
    // The run covers sorted positions l to m - 1, that is ranks l + 1 to m. For {10, 20, 20, 30}
    // the tie has l = 1 and m = 3, giving (1 + 3 - 1) / 2 + 1 = 2.5, the mean of 2 and 3.
    const double rank = static_cast<double>(l + m - 1) / 2.0 + 1.0;
    for (int64_t k = l; k < m; ++k) ranks[sortIndex[k]] = rank;
    l = m;
  }
}

}  // namespace

// The assignment first releases whatever this object holds, so the pointer members must already be
// null when it is called from here.
CSpearManCorrDataqv::CSpearManCorrDataqv(const CSpearManCorrDataqv& other) { *this = other; }

CSpearManCorrDataqv& CSpearManCorrDataqv::operator=(const CSpearManCorrDataqv& other) {
  if (this == &other) return *this;
  cleanData();
  // If the allocation fails, the copy is left empty with capacity 0 rather than half filled.
  if (other.m_capacity > 0 && initData(other.m_capacity)) {
    const size_t n = static_cast<size_t>(m_capacity);
    if (other.m_rankX) std::memcpy(m_rankX, other.m_rankX, n * sizeof(double));
    if (other.m_rankY) std::memcpy(m_rankY, other.m_rankY, n * sizeof(double));
    if (other.m_sortValue) std::memcpy(m_sortValue, other.m_sortValue, n * sizeof(double));
    if (other.m_sortIndex) std::memcpy(m_sortIndex, other.m_sortIndex, n * sizeof(int64_t));
  }
  return *this;
}

CSpearManCorrDataqv::~CSpearManCorrDataqv() { cleanData(); }

// Allocates all four arrays or none. Earlier contents are dropped even when the size is unchanged,
// and the new arrays are not initialised.
int CSpearManCorrDataqv::initData(int64_t n) {
  cleanData();
  // The bound keeps the byte count within size_t. It serves the index array too, because int64_t
  // and double are both 8 bytes.
  if (n <= 0 || static_cast<uint64_t>(n) > SIZE_MAX / sizeof(double)) return 0;
  const size_t s = static_cast<size_t>(n);
  m_rankX = new (std::nothrow) double[s];
  m_rankY = new (std::nothrow) double[s];
  m_sortValue = new (std::nothrow) double[s];
  m_sortIndex = new (std::nothrow) int64_t[s];
  if (!m_rankX || !m_rankY || !m_sortValue || !m_sortIndex) {
    cleanData();
    return 0;
  }
  m_capacity = n;
  return 1;
}

// Capacity goes back to 0 together with the pointers, because the ranking methods decide from the
// capacity alone whether the arrays can be used.
int CSpearManCorrDataqv::cleanData() {
  release(m_rankX);
  release(m_rankY);
  release(m_sortValue);
  release(m_sortIndex);
  m_capacity = 0;
  return 0;
}

CDataCorrelationqv::CDataCorrelationqv(const CDataCorrelationqv& other) { *this = other; }

CDataCorrelationqv& CDataCorrelationqv::operator=(const CDataCorrelationqv& other) {
  if (this == &other) return *this;
  clean();
  m_data = duplicate(other.m_data, other.m_nData);
  // The count follows the pointer, so a copy without data reports no elements.
  m_nData = m_data ? other.m_nData : 0;
  m_nRow = other.m_nRow;
  m_nCol = other.m_nCol;
  return *this;
}

CDataCorrelationqv::~CDataCorrelationqv() { clean(); }

int CDataCorrelationqv::clean() {
  release(m_data);
  m_nData = m_nRow = m_nCol = 0;
  return 1;
}

Ccorrelation::Ccorrelation(const Ccorrelation& other) { *this = other; }

Ccorrelation& Ccorrelation::operator=(const Ccorrelation& other) {
  if (this == &other) return *this;
  m_rankWork = other.m_rankWork;
  m_nCorrelationKind = other.m_nCorrelationKind;
  m_tmplMean = other.m_tmplMean;
  release(m_tmplDeviation);
  m_tmplDeviation = duplicate(other.m_tmplDeviation, other.m_tmplDeviationSize);
  // The size must agree with the buffer: timeFreq2pearson skips its allocation when the size
  // matches, and would otherwise write through a null pointer.
  m_tmplDeviationSize = m_tmplDeviation ? other.m_tmplDeviationSize : 0;
  m_tmplSumSq = other.m_tmplSumSq;
  m_tmplNorm = other.m_tmplNorm;
  return *this;
}

Ccorrelation::~Ccorrelation() {
  release(m_tmplDeviation);
  m_tmplDeviationSize = 0;
  m_tmplMean = m_tmplSumSq = m_tmplNorm = 0;
}

int Ccorrelation01Ctf::corr_Ctf(double** data, int64_t sensors, int64_t samples, int64_t start, int64_t end,
                                double** out) {
  if (!data || !out || sensors <= 0) return 0;
  // Both ends are included and start must lie below end, so the window has at least two samples;
  // start 0 and end 99 give a width of 100.
  if (!(start >= 0 && start < samples && start < end && end < samples)) return 0;
  const int64_t width = end - start + 1;
  try {
    return windowCovariance(data, sensors, start, width, out);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

// Over the active samples only: summing the whole window while dividing by the active count
// adds (T - a) m_i m_j, so zero padding would still change the covariance.
int Ccorrelation01Ctf::windowCovariance(double** data, int64_t sensors, int64_t start, int64_t width, double** out) {
  // Row pointers are shifted to the window start, so the shared routines see the window as samples
  // 0 to width - 1 without copying data.
  std::vector<double*> window(static_cast<size_t>(sensors));
  for (int64_t i = 0; i < sensors; ++i) window[i] = data[i] + start;
  std::vector<unsigned char> use(static_cast<size_t>(width));
  const int64_t active =
      crossproducts::activeSamples(window.data(), crossproducts::Layout::SensorTime, sensors, width, use.data());
  // Without an active sample there is nothing to average, and the divisions by the active count
  // would be by zero.
  if (active == 0) return 0;
  std::vector<double> means(static_cast<size_t>(sensors));
  crossproducts::channelMeans(window.data(), crossproducts::Layout::SensorTime, sensors, width, use.data(),
                              static_cast<double>(active), means.data());
  if (!crossproducts::centredSums(window.data(), crossproducts::Layout::SensorTime, sensors, width, means.data(),
                                  use.data(), out))
    return 0;
  for (int64_t i = 0; i < sensors; ++i) {
    // The divisor is the active count itself, not one less, so this is the population covariance.
    for (int64_t j = 0; j < sensors; ++j) out[i][j] /= static_cast<double>(active);
  }
  return 1;
}

// Gives the same correlation matrix as snsTim2CrlSns_pearson; covariance comes from corr_Ctf
// alone.
int Ccorrelation01Ctf::snsTim2CrlSns_Ctf(double** data, double** out, int64_t sensors, int64_t samples) {
  return pearsonMatrix(data, out, sensors, samples);
}

double Ccorrelation02Pearson::pearsoncorrelation(const double* x, const double* y, int64_t n) {
  if (!x || !y || n <= 1) return 0.0;
  if (isConstant(x, n) || isConstant(y, n)) return 0.0;
  const double dn = static_cast<double>(n);
  double mx = 0.0, my = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    // Dividing each term before adding keeps the running sum within the range of the data, so
    // large values do not overflow it.
    mx += x[i] / dn;
    my += y[i] / dn;
  }
  double sxy = 0.0, sxx = 0.0, syy = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    const double dx = x[i] - mx, dy = y[i] - my;
    sxy += dy * dx;
    sxx += dx * dx;
    syy += dy * dy;
  }
  // A series that is not constant can still get here with a zero sum: deviations near 1e-170
  // underflow to 0 when squared.
  if (sxx == 0.0 || syy == 0.0) return 0.0;
  // The roots are taken separately because the product of the sums may underflow. With both at
  // 1e-200 the product would be 0, while the roots multiply to 1e-200.
  return clampUnit(sxy / (std::sqrt(syy) * std::sqrt(sxx)));
}

int Ccorrelation02Pearson::snsTim2CrlSns_pearson(double** data, double** out, int64_t sensors, int64_t samples) {
  return pearsonMatrix(data, out, sensors, samples);
}

// Slides the template, column col of tmpl, down the same column of data and writes one Pearson
// coefficient per position to out. The template is read from row 0; first and last serve to give
// its length. Its statistics are recomputed on each call, and the buffer is kept while the length
// stays the same.
int Ccorrelation02Pearson::timeFreq2pearson(double** tmpl, int64_t first, int64_t last, double** data, int64_t c,
                                            int64_t d, int64_t col, double* out) {
  const int64_t count = last - first + 1;
  if (count <= 1 || !tmpl || col < 0) return 0;
  if (count != m_tmplDeviationSize) {
    release(m_tmplDeviation);
    // The size is cleared before allocating, so a failure leaves a null buffer with size 0 and the
    // next call tries again.
    m_tmplDeviationSize = 0;
    m_tmplDeviation = new (std::nothrow) double[static_cast<size_t>(count)];
    if (!m_tmplDeviation) return 0;
    m_tmplDeviationSize = count;
  }
  const double dn = static_cast<double>(count);
  m_tmplMean = 0.0;
  for (int64_t r = 0; r < count; ++r) m_tmplMean += tmpl[r][col] / dn;
  m_tmplSumSq = 0.0;
  bool constant = true;
  for (int64_t r = 0; r < count; ++r) {
    m_tmplDeviation[r] = tmpl[r][col] - m_tmplMean;
    m_tmplSumSq += m_tmplDeviation[r] * m_tmplDeviation[r];
    constant = constant && tmpl[r][col] == tmpl[0][col];
  }
  // The negated comparison also refuses a template whose sum is not-a-number.
  if (constant || !(m_tmplSumSq > 0.0)) return 0;
  m_tmplNorm = std::sqrt(m_tmplSumSq);
  // Here d is exclusive, unlike last. With count 3, c = 10 and d = 20 there are 8 positions, and
  // the final one reads rows 17 to 19.
  const int64_t windows = d - c - count + 1;
  // Too few rows for one position is a success that leaves out untouched; data and out have not
  // been checked yet and may be null in this case.
  if (windows <= 0) return 1;
  if (!data || !out || c < 0) return 0;
  for (int64_t w = 0; w < windows; ++w) {
    double** rows = data + c + w;
    double mean = 0.0;
    bool flat = true;
    for (int64_t r = 0; r < count; ++r) {
      mean += rows[r][col] / dn;
      flat = flat && rows[r][col] == rows[0][col];
    }
    double s = 0.0, q = 0.0;
    for (int64_t r = 0; r < count; ++r) {
      const double v = rows[r][col] - mean;
      s += v * m_tmplDeviation[r];
      q += v * v;
    }
    // A flat stretch of data gets 0, where the division would be 0/0.
    out[w] = flat || q == 0.0 ? 0.0 : clampUnit(s / (std::sqrt(q) * m_tmplNorm));
  }
  return 1;
}

int Ccorrelation03SpearmanRank::rankx(const double* x, int64_t n, double* ranks) {
  if (n <= 0) return 1;
  CSpearManCorrDataqv work;
  if (!work.initData(n)) return 0;
  rankWith(x, n, ranks, work.m_sortValue, work.m_sortIndex);
  return 1;
}

// Same ranks as rankx, but the sort arrays are reused between calls and grow when n exceeds their
// capacity. With work null the object's own m_rankWork is used, so such calls on one object must
// not run at the same time.
int Ccorrelation03SpearmanRank::rankOptm(const double* x, int64_t n, double* ranks, CSpearManCorrDataqv* work) {
  if (n <= 0) return 1;
  if (!work) work = &m_rankWork;
  if (work->m_capacity < n && !work->initData(n)) return 0;
  rankWith(x, n, ranks, work->m_sortValue, work->m_sortIndex);
  return 1;
}

double Ccorrelation03SpearmanRank::spearmanRankCorrelation(const double* x, const double* y, int64_t n) {
  if (!x || !y || n <= 1) return 0.0;
  CSpearManCorrDataqv work;
  if (!work.initData(n) || !rankx(x, n, work.m_rankX) || !rankx(y, n, work.m_rankY)) return 0.0;
  // Spearman's coefficient is the Pearson coefficient of the ranks, which stays correct with ties
  // because tied values share their mean rank.
  return pearsoncorrelation(work.m_rankX, work.m_rankY, n);
}

double Ccorrelation03SpearmanRank::spearmanRankCorrOptm(const double* x, const double* y, int64_t n,
                                                        CSpearManCorrDataqv* work) {
  if (!x || !y || n <= 1) return 0.0;
  if (!work) work = &m_rankWork;
  if (work->m_capacity < n && !work->initData(n)) return 0.0;
  rankWith(x, n, work->m_rankX, work->m_sortValue, work->m_sortIndex);
  // The sort arrays can be overwritten for y because the ranks of x already sit in m_rankX.
  rankWith(y, n, work->m_rankY, work->m_sortValue, work->m_sortIndex);
  return pearsoncorrelation(work->m_rankX, work->m_rankY, n);
}

int Ccorrelation03SpearmanRank::snsTim2CrlSns_spearMan(double** data, double** out, int64_t sensors,
                                                       int64_t samples) {
  if (!data || !out || sensors <= 0) return 0;
  // Fails for samples <= 0, so the next line cannot divide by zero. The Pearson matrix instead
  // returns 1 with zeros for an empty series.
  if (!m_rankWork.initData(samples)) return 0;
  if (static_cast<uint64_t>(sensors) > SIZE_MAX / sizeof(double) / static_cast<uint64_t>(samples)) return 0;
  // Each channel is ranked once; the matrix is the Pearson matrix of the ranks.
  std::unique_ptr<double[]> ranks(new (std::nothrow) double[static_cast<size_t>(sensors) * static_cast<size_t>(samples)]);
  if (!ranks) return 0;
  std::vector<double*> rows;
  try {
    rows.resize(static_cast<size_t>(sensors));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int64_t i = 0; i < sensors; ++i) {
    rows[i] = ranks.get() + i * samples;
    rankWith(data[i], samples, rows[i], m_rankWork.m_sortValue, m_rankWork.m_sortIndex);
  }
  return pearsonMatrix(rows.data(), out, sensors, samples);
}

// Returns a new array that the caller must free with delete[]. Element k holds lag k - maxLag, so
// the lags run from -maxLag to maxLag - 1 and +maxLag is not included. A maxLag of 0 or less gives
// a single element at lag -maxLag.
double* Ccorrelation04CrossCorrelation::crossCorrl01(const double* x, const double* y, int64_t n, int64_t maxLag,
                                                     bool circular) {
  // -INT64_MIN (the lag of element 0) does not exist; 2 maxLag is formed only where it fits.
  if (!x || !y || maxLag > INT64_MAX / 2 || maxLag == INT64_MIN) return nullptr;
  const int64_t len = maxLag > 0 ? 2 * maxLag : 1;
  double* r = new (std::nothrow) double[static_cast<size_t>(len)];
  if (!r) return nullptr;
  std::fill(r, r + len, 0.0);
  // A constant (or empty) series has no variance: dividing by it would give 0/0 at every lag.
  if (n <= 0 || isConstant(x, n) || isConstant(y, n)) return r;
  const double dn = static_cast<double>(n);
  double mx = 0.0, my = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    mx += x[i];
    my += y[i];
  }
  mx /= dn;
  my /= dn;
  double sxx = 0.0, syy = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  const double denom = std::sqrt(sxx * syy);
  // Also true when the product is not-a-number, in which case the zeros are returned.
  if (!(denom > 0.0)) return r;
  for (int64_t k = 0; k < len; ++k) {
    const int64_t lag = k - maxLag;
    double s = 0.0;
    if (circular) {
      // The remainder of a negative lag is negative in C++, so n is added before reducing again: n
      // = 5 and lag -2 give -2 + 5 = 3.
      const int64_t shift = ((lag % n) + n) % n;
      for (int64_t i = 0; i < n; ++i) {
        int64_t j = i + shift;
        if (j >= n) j -= n;
        s += (x[i] - mx) * (y[j] - my);
      }
    } else if (lag > -n && lag < n) {
      // The limits keep both i and i + lag inside the series. For n = 5, lag -2 runs i from 2 to 4
      // and lag 2 runs i from 0 to 2.
      const int64_t lo = std::max<int64_t>(0, -lag), hi = std::min<int64_t>(n, n - lag);
      for (int64_t i = lo; i < hi; ++i) s += (x[i] - mx) * (y[i + lag] - my);
    }
    // The divisor is that of the whole series at each lag, so without wrapping the values shrink
    // as the overlap does. For x = y = {1, -1} and maxLag 1 the result is {-0.5, 1}.
    r[k] = s / denom;
  }
  return r;
}

int Ccorrelationqv::snsTim2CrlSns(double** data, double** out, int64_t sensors, int64_t samples, int kind) {
  // A kind other than -1 is remembered for later calls that pass -1. An unknown kind is stored
  // too, so those calls return 0 until a valid one is given.
  if (kind != -1) m_nCorrelationKind = kind;
  switch (m_nCorrelationKind) {
    case 0: return snsTim2CrlSns_Ctf(data, out, sensors, samples);
    case 1: return snsTim2CrlSns_pearson(data, out, sensors, samples);
    case 2: return snsTim2CrlSns_spearMan(data, out, sensors, samples);
    default: return 0;
  }
}
