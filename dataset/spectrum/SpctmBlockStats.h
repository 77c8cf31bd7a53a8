// Minimum, mean, maximum and RMS of a block of a time-frequency plane.
#pragma once

#include "afx/Types.h"

#include <algorithm>
#include <cmath>

// Over the non-empty block [tb, te] x [fb, fe] of `plane` (anything with at(t, f)): the
// minimum, maximum, mean and RMS (the root of the mean of squares, so that a single element
// gives its own magnitude); the number of elements.
template <class Plane>
INT64 spctmBlockStats(const Plane& plane, INT64 tb, INT64 te, INT64 fb, INT64 fe, double& minimum, double& mean,
                      double& maximum, double& rms) {
  double mn = plane.at(tb, fb), mx = mn, sum = 0, squares = 0;
  INT64 n = 0;
  for (INT64 t = tb; t <= te; ++t) {
    for (INT64 f = fb; f <= fe; ++f) {
      const double v = plane.at(t, f);
      mn = std::min(mn, v);
      mx = std::max(mx, v);
      sum += v;
      squares += v * v;
      ++n;
    }
  }
  minimum = mn;
  maximum = mx;
  mean = sum / static_cast<double>(n);
  rms = std::sqrt(squares / static_cast<double>(n));
  return n;
}
