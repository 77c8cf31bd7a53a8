// Running moments with extremes, their normalisation switches, the running regression and the
// interquartile range.
#include "dsp/math/statistic/RunStatistic.h"

#include <algorithm>
#include <cmath>

// Accumulates values one at a time into power sums and extremes, and turns them into statistics
// only when a getter is called. Skewness and Kurtosis read the process-wide switches below at each
// call, so changing one alters the results of accumulators already filled. Merging combines the
// stored sums without the values behind them. The regression holds one accumulator per axis plus a
// cross sum that is updated before them. The interquartile range stands apart and sorts a whole
// array in place.
std::atomic<int> CRunStatistic::s_bRemoveSampleEffect{0};
std::atomic<int> CRunStatistic::s_bSqrtSample{0};
std::atomic<int> CRunStatistic::s_bAdjustSample{0};
std::atomic<int> CRunStatistic::s_bUseExcessKurtosis{1};

namespace {

// A failed exchange reloads old, so the result is the value this call stored even when threads
// toggle at once. Any nonzero value counts as on: 5 becomes 0.
int toggle(std::atomic<int>& s) {
  int old = s.load();
  while (!s.compare_exchange_weak(old, old == 0 ? 1 : 0)) {
  }
  return old == 0 ? 1 : 0;
}

}  // namespace

int CRunStatistic::switchSampleEffect() { return toggle(s_bRemoveSampleEffect); }
int CRunStatistic::getSampleEffect() { return s_bRemoveSampleEffect.load(); }
int CRunStatistic::setSampleEffect(int v) { return s_bRemoveSampleEffect = v; }
int CRunStatistic::switchSqrtSmaple() { return toggle(s_bSqrtSample); }
int CRunStatistic::getSqrtSmaple() { return s_bSqrtSample.load(); }
int CRunStatistic::setSqrtSmaple(int v) { return s_bSqrtSample = v; }
int CRunStatistic::switchAdjustSample() { return toggle(s_bAdjustSample); }
int CRunStatistic::getAdjustSample() { return s_bAdjustSample.load(); }
int CRunStatistic::setAdjustSample(int v) { return s_bAdjustSample = v; }
int CRunStatistic::switchExcessKurtosis() { return toggle(s_bUseExcessKurtosis); }
int CRunStatistic::getExcessKurtosis() { return s_bUseExcessKurtosis.load(); }
int CRunStatistic::setExcessKurtosis(int v) { return s_bUseExcessKurtosis = v; }

void CRunStatistic::Clear() { *this = CRunStatistic(); }

void CRunStatistic::Push(double x) {
  // The base update comes first so that m_n already counts x and 1 marks the first value. That
  // value seeds the extremes; the initial zero would otherwise stay the minimum of all-positive
  // data.
  CRunMeanSdSkwKts::Push(x);
  const double a = std::fabs(x);
  if (m_n == 1) {
    m_min = m_max = x;
    m_absMin = m_absMax = a;
  } else {
    if (x > m_max) m_max = x;
    if (x < m_min) m_min = x;
    if (a > m_absMax) m_absMax = a;
    if (a < m_absMin) m_absMin = a;
  }
  m_absSum += a;
  m_sqSum += std::pow(x, 2);
}

double CRunStatistic::StandardDeviation() const {
  const double v = Variance();
  return v > 0.0 ? std::sqrt(v) : 0.0;
}

double CRunStatistic::SkewnessNs() const {
  const double p = std::pow(m_M2, 1.5);
  if (m_n <= 2 || p == 0.0 || std::isnan(p)) return 0.0;
  return std::sqrt(static_cast<double>(m_n)) * m_M3 / p;
}

double CRunStatistic::KurtosisNs() const {
  const double m2sq = m_M2 * m_M2;
  if (m_n <= 3 || !(m2sq > 0.0)) return 0.0;
  return static_cast<double>(m_n) * m_M4 / m2sq - 3.0;
}

double CRunStatistic::KurtosisExcessNs() const { return KurtosisNs(); }

double CRunStatistic::KurtosisNoExcess() const {
  const double m2sq = m_M2 * m_M2;
  if (m_n <= 3 || !(m2sq > 0.0)) return 0.0;
  const double n = static_cast<double>(m_n);
  return (n + 1.0) * n * (n - 1.0) / ((n - 2.0) * (n - 3.0)) * m_M4 / m2sq - 3.0 * (n - 1.0) * (n - 1.0) / ((n - 2.0) * (n - 3.0));
}

double CRunStatistic::Skewness() const {
  const double p = std::pow(m_M2, 1.5);
  if (m_n <= 2 || p == 0.0 || std::isnan(p)) return 0.0;
  // Tested before the adjust switch, so this one wins when both are on.
  if (s_bRemoveSampleEffect.load()) return m_M3 / p;
  const double n = static_cast<double>(m_n);
  // G1 = sqrt(n (n - 1))/(n - 2) g1 with g1 = sqrt(n) M3 / M2^1.5; sqrt(n/((n-1)(n-2))) M3 /
  // M2^1.5 is smaller than G1 by sqrt(n)(n - 1)/sqrt(n - 2), no adjusted skewness at all.
  if (s_bAdjustSample.load()) return n * std::sqrt(n - 1.0) / (n - 2.0) * m_M3 / p;
  return std::sqrt(n) * m_M3 / p;
}

double CRunStatistic::Kurtosis() const {
  const double m2sq = m_M2 * m_M2;
  if (m_n <= 3 || !(m2sq > 0.0)) return 0.0;
  const double n = static_cast<double>(m_n);
  // The count factor for q: for 1, 2, 3, 4 q is 0.41, and b = 4 gives 1.64, or b = 2 gives 0.82
  // with the root switch on.
  const double b = s_bSqrtSample.load() ? std::sqrt(n) : n;
  const double q = m_M4 / m2sq;
  const double excess = s_bUseExcessKurtosis.load() ? 3.0 : 0.0;
  if (s_bRemoveSampleEffect.load()) return q - excess;
  if (s_bAdjustSample.load()) {
    // G2 = (n - 1)/((n - 2)(n - 3)) ((n + 1) g2 + 6) with g2 = n Q - 3; a first term that
    // lacks the factor (n - 1)^2 gives no adjusted kurtosis at all.
    const double den = (b - 2.0) * (b - 3.0);
    // With the root switch on, 4 to 9 values put b between 2 and 3, where den is zero or negative.
    if (!(den > 0.0)) return 0.0;
    const double g2 = (b + 1.0) * b * (b - 1.0) / den * q - 3.0 * (b - 1.0) * (b - 1.0) / den;
    return g2 + 3.0 - excess;
  }
  return b * q - excess;
}

double CRunStatistic::absMean() const { return m_n > 0 ? m_absSum / static_cast<double>(m_n) : 0.0; }

double CRunStatistic::Rms() const { return m_n > 0 ? std::sqrt(m_sqSum / static_cast<double>(m_n)) : 0.0; }

CRunStatistic& CRunStatistic::operator+=(const CRunStatistic& other) {
  // An empty side must not reach the minimum and maximum below, since its zeros are not data:
  // merged into {5, 7} they would give a minimum of 0.
  if (other.m_n == 0) return *this;
  if (m_n == 0) return *this = other;
  const CRunStatistic a = *this;
  const CRunStatistic& b = other;
  CRunMeanSdSkwKts::operator+=(other);
  m_max = std::max(a.m_max, b.m_max);
  m_min = std::min(a.m_min, b.m_min);
  m_absMax = std::max(std::fabs(a.m_absMax), std::fabs(b.m_absMax));
  m_absMin = std::min(std::fabs(a.m_absMin), std::fabs(b.m_absMin));
  m_absSum = a.m_absSum + b.m_absSum;
  m_sqSum = a.m_sqSum + b.m_sqSum;
  return *this;
}

void CRunRegression::Clear() { *this = CRunRegression(); }

void CRunRegression::Push(double x, double y) {
  const double n = static_cast<double>(m_n);
  // Needs the means and count from before this pair, so it must precede both pushes. The pairs (0,
  // 1), (1, 3), (2, 5) add 0, 1 and 3.
  m_Sxy += (m_x.Mean() - x) * (m_y.Mean() - y) * n / (n + 1.0);
  m_x.Push(x);
  m_y.Push(y);
  m_n += 1;
}

// Variance divides by n - 1, so the product restores the sum of squares of x. The three pairs
// above give 4 / (2 x 1) = 2.
double CRunRegression::Slope() const { return m_Sxy / (static_cast<double>(m_n - 1) * m_x.Variance()); }

double CRunRegression::Intercept() const { return m_y.Mean() - Slope() * m_x.Mean(); }

double CRunRegression::Correlation() const {
  return m_Sxy / (static_cast<double>(m_n - 1) * m_x.StandardDeviation() * m_y.StandardDeviation());
}

CRunRegression& CRunRegression::operator+=(const CRunRegression& other) {
  if (other.m_n == 0) return *this;
  if (m_n == 0) return *this = other;
  const double na = static_cast<double>(m_n), nb = static_cast<double>(other.m_n);
  // Taken before the accumulators merge, because m_x and m_y then hold the combined means.
  const double dx = other.m_x.Mean() - m_x.Mean();
  const double dy = other.m_y.Mean() - m_y.Mean();
  m_x += other.m_x;
  m_y += other.m_y;
  m_Sxy = m_Sxy + other.m_Sxy + na * nb * dx * dy / (na + nb);
  m_n += other.m_n;
  return *this;
}

int64_t CRunStatisticqv::getMedian(int64_t first, int64_t last) { return (last - first + 2) / 2 + first - 1; }

double CRunStatisticqv::getIQR(double* values, int64_t n) {
  if (!values || n <= 0) return 0.0;
  // Quartiles by index (m + 1)/2 - 1 and getMedian(m, n) put q3 at the maximum for up to six
  // values and past the end for one or two, and the Lomuto quicksort recursed n deep on equal
  // values: a library sort and interpolated quartiles instead. A total order (not-a-number
  // last) keeps the sort well defined whatever the data.
  std::sort(values, values + n, [](double a, double b) { return std::isnan(b) ? !std::isnan(a) : a < b; });
  if (n < 2) return 0.0;
  auto quantile = [&](double q) {
    // A fractional index into the sorted array. For 1, 2, 3, 4 it is 2.25 and 0.75, so the
    // quartiles are 3.25 and 1.75 and the range is 1.5.
    const double h = q * static_cast<double>(n - 1);
    const int64_t lo = static_cast<int64_t>(std::floor(h));
    const int64_t hi = std::min(lo + 1, n - 1);
    return values[lo] + (h - static_cast<double>(lo)) * (values[hi] - values[lo]);
  };
  return quantile(0.75) - quantile(0.25);
}
