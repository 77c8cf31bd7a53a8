// The magnitude range of a coherence image's time slice, which the colour fits of the volume
// coherence window and renderer start from.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// The least and largest magnitude of the n x n values of rows; false for a missing row. With
// n 0 both are 0.
inline bool coherenceMagnitudeRange(double* const* rows, int64_t n, double& lo, double& hi) {
  lo = n > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  hi = 0.0;
  for (int64_t s = 0; s < n; ++s) {
    if (!rows[s]) return false;
    for (int64_t t = 0; t < n; ++t) {
      const double a = std::fabs(rows[s][t]);
      lo = std::min(lo, a);
      hi = std::max(hi, a);
    }
  }
  return true;
}
