// Conversions of map values to integers that never overflow: every double is clamped (and a
// value that is not a number given a fixed result) before it becomes an int.
#pragma once

#include <algorithm>
#include <cmath>

namespace contourmap {

// trunc(v) as an int, clamped to +-2^30; NaN gives `nan`.
inline int truncInt(double v, int nan = 0) {
  if (std::isnan(v)) return nan;
  constexpr double limit = 1 << 30;
  return static_cast<int>(std::clamp(v, -limit, limit));
}

// floor(v) as an int, clamped likewise.
inline int floorInt(double v, int nan = 0) { return std::isnan(v) ? nan : truncInt(std::floor(v)); }

// A pixel coordinate: trunc(v) within +-2^16, so that lines to it stay cheap to draw.
inline int pixelInt(double v) {
  if (std::isnan(v)) return 0;
  constexpr double limit = 1 << 16;
  return static_cast<int>(std::clamp(v, -limit, limit));
}

}  // namespace contourmap
