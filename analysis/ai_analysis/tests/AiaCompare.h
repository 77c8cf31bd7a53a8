// Comparison of a computed series with reference values, reporting the worst sample.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

// |got - want| / (1 + |want|) at most tol at every one of n samples.
inline void expectSeriesNear(const double* got, const double* want, size_t n, double tol, const char* what) {
  double worst = 0;
  size_t at = 0;
  for (size_t i = 0; i < n; ++i) {
    const double d = std::fabs(got[i] - want[i]) / (1.0 + std::fabs(want[i]));
    if (!(d <= worst)) worst = d, at = i;
  }
  EXPECT_LE(worst, tol) << what << " worst at " << at << ": " << got[at] << " vs " << want[at];
}
