// Buffer helpers shared by the spectral records and summaries of this library.
#pragma once

#include "afx/Types.h"

#include <algorithm>
#include <cmath>

namespace spctmcc {

// A buffer as CSpctmBasicx::newBufferF2d makes it, without a message on failure.
double** allocBuffer(INT64 rows, INT64 columns, bool zero);
void copyBuffer(double* const* from, double** to, INT64 rows, INT64 columns);
void fillBuffer(double** buffer, INT64 rows, INT64 columns, double value);

// Index clamping of the value operations: below 0 becomes 0, at or beyond n becomes n - 1.
inline INT64 clampIndex(INT64 i, INT64 n) {
  if (i >= n) i = n - 1;
  if (i < 0) i = 0;
  return i;
}

// Minimum, maximum, mean, mean absolute value and root mean square of n >= 1 values given by
// at(k), summed in order.
template <class At>
void statistics(INT64 n, At at, double& minimum, double& mean, double& maximum, double& meanAbs, double& rms) {
  double lo = at(0), hi = lo, sum = 0.0, sumAbs = 0.0, squares = 0.0;
  for (INT64 k = 0; k < n; ++k) {
    const double v = at(k);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
    sumAbs += std::fabs(v);
    squares += v * v;
  }
  const double dn = static_cast<double>(n);
  minimum = lo;
  maximum = hi;
  mean = sum / dn;
  meanAbs = sumAbs / dn;
  rms = std::sqrt(squares / dn);
}

}  // namespace spctmcc
