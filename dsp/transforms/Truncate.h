// Integer parts of doubles that may be huge, infinite or NaN (a plain cast is undefined there).
#pragma once

#include "afx/Types.h"

#include <cmath>

namespace transforms {

// The integer part of x, saturated at the int64 range; NaN gives 0.
inline INT64 truncToInt64(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 9.2233720368547758e18) return INT64_MAX;
  if (x <= -9.2233720368547758e18) return INT64_MIN;
  return static_cast<INT64>(x);
}

}  // namespace transforms
