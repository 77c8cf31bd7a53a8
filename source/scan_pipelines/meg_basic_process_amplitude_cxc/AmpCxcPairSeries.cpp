/*
 * Turns two equally long sample arrays into one derived series, sample by sample for kinds 0 to 2
 * and over sliding windows of L samples for kinds 3 and 4. Both series functions write through a
 * stride, so a caller can fill one column of a row-major matrix in place.
 */
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcPairSeries.h"

#include <cmath>

namespace ampcxc {

namespace {
struct Moments {
  double sxx = 0, syy = 0, sxy = 0;
};

// Centred sums of squares and products (two passes: means first).
Moments centred(const double* x, const double* y, int64_t n) {
  double mx = 0, my = 0;
  for (int64_t i = 0; i < n; ++i) {
    mx += x[i];
    my += y[i];
  }
  mx /= static_cast<double>(n);
  my /= static_cast<double>(n);
  Moments m;
  for (int64_t i = 0; i < n; ++i) {
    const double dx = x[i] - mx, dy = y[i] - my;
    m.sxx += dx * dx;
    m.syy += dy * dy;
    m.sxy += dx * dy;
  }
  return m;
}

double value(int kind, const double* a, const double* b, int64_t L) {
  return kind == kCovariance ? covariance(a, b, L) : pearson(a, b, L);
}
}  // namespace

double covariance(const double* x, const double* y, int64_t n) {
  if (n < 1) return 0.0;
  return centred(x, y, n).sxy / static_cast<double>(n);
}

double pearson(const double* x, const double* y, int64_t n) {
  if (n < 2) return 0.0;
  const Moments m = centred(x, y, n);
  const double d = std::sqrt(m.sxx * m.syy);
  // A constant series makes the denominator zero, and the test then gives 0 instead of dividing by
  // it.
  return d > 0.0 ? m.sxy / d : 0.0;
}

int64_t pairSeries(int kind, const double* a, const double* b, int64_t m, int64_t L, double* out, int64_t stride) {
  if (m < 1 || L < 1 || kind < kDifference || kind > kPearson) return -1;
  switch (kind) {
    case kDifference:
      for (int64_t r = 0; r < m; ++r) out[r * stride] = a[r] - b[r];
      return m;
    case kSum:
      for (int64_t r = 0; r < m; ++r) out[r * stride] = a[r] + b[r];
      return m;
    case kProduct:
      for (int64_t r = 0; r < m; ++r) out[r * stride] = a[r] * b[r];
      return m;
    default: {
      // One value per window that fits: m = 10 and L = 4 give 7, and m = 3 gives none.
      const int64_t valid = m - L + 1;
      for (int64_t j = 0; j < valid; ++j) out[j * stride] = value(kind, a + j, b + j, L);
      return valid > 0 ? valid : 0;
    }
  }
}

int64_t pairSeriesStep(int kind, const double* a, const double* b, int64_t start, int64_t n, int64_t L,
                       int64_t step, double* out, int64_t stride) {
  if (L < 1 || step < 1 || n < 0 || kind < kDifference || kind > kPearson) return -1;
  a += start;
  b += start;
  // Kinds 0 to 2 ignore step. An empty range, which pairSeries refuses with -1, counts here as 0
  // values written.
  if (kind <= kProduct) return pairSeries(kind, a, b, n, L, out, stride) < 0 ? 0 : n;
  int64_t k = 0;
  // With n = 10, L = 4 and step = 3 the windows start at 0, 3 and 6, so k ends at 3.
  for (int64_t s = 0; s + L <= n; s += step) out[(k++) * stride] = value(kind, a + s, b + s, L);
  return k;
}

}  // namespace ampcxc
