// Comparison of a computed series with reference values, reporting the worst sample, and the
// detection filters as zero-phase Butterworth sections, for the chain run on its own.
#pragma once

#include "analysis/ai_analysis/AiaCriteriaChain.h"
#include "dsp/filters/SosCascade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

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

// The sections run forward and backward (scipy.signal.sosfiltfilt); safe on several threads.
inline AiaCriteriaFilter sectionsFilter(sos::Cascade sections) {
  return [sections](const double* in, double* out, int64_t n) {
    std::vector<double> tmp(static_cast<size_t>(n));
    sos::zeroPhase(sections, in, out, tmp.data(), n);
    return true;
  };
}

// Butterworth designs of the given order at rate R: low pass at the low-pass cut-off, band pass
// between the cut-offs, high pass at the high-pass cut-off.
inline AiaCriteriaFilters designedFilters(int order, double highPassHz, double lowPassHz, double rate) {
  return {sectionsFilter(sos::butterworth(0, order, highPassHz, lowPassHz, rate)),
          sectionsFilter(sos::butterworth(2, order, highPassHz, lowPassHz, rate)),
          sectionsFilter(sos::butterworth(1, order, highPassHz, lowPassHz, rate))};
}
