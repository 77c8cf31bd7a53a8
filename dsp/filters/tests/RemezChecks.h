// Measures shared by the Remez tests: the peak weighted error of a set of taps over the bands
// of a SciPy case, and the agreement of two sets of taps.
#pragma once

#include "dsp/filters/tests/RemezGoldens.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace remezcheck {

// max over the bands of W(f) | |H(f)| - D(f) | on 2000 points per band; a differentiator
// (type 2) wants D = desired f and weighs by 1 / f.
inline double peakWeightedError(const double* h, int n, const remezgold::RemezCase& c) {
  double peak = 0;
  for (int b = 0; b < c.numBands; ++b) {
    const double lo = c.edges[2 * b], hi = c.edges[2 * b + 1];
    for (int j = 0; j <= 2000; ++j) {
      const double f = lo + (hi - lo) * j / 2000.0;
      std::complex<double> H = 0;
      for (int k = 0; k < n; ++k) H += h[k] * std::polar(1.0, -2 * M_PI * f * k);
      double d = c.desired[b], w = c.weights[b];
      if (c.type == 2) {
        if (d > 0.0001) w /= f;
        d *= f;
      }
      peak = std::max(peak, w * std::fabs(std::abs(H) - d));
    }
  }
  return peak;
}

inline double largestDifference(const double* a, const double* b, int n) {
  double m = 0;
  for (int i = 0; i < n; ++i) m = std::max(m, std::fabs(a[i] - b[i]));
  return m;
}

inline double largestMagnitude(const double* a, int n) {
  double m = 0;
  for (int i = 0; i < n; ++i) m = std::max(m, std::fabs(a[i]));
  return m;
}

}  // namespace remezcheck
