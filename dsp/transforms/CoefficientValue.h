// The value a time-frequency display takes from one complex coefficient.
#pragma once

#include <cmath>

namespace coefficient_value {

// The coefficient re + i im shown as kind 1 its phase; 2 its modulus m, negative where the phase
// is; 3 and 4 m signed as the real and the imaginary part; any other kind m itself. The caller
// gives m (the transforms take it in their own way, which rounds differently).
inline double of(int kind, double re, double im, double m) {
  switch (kind) {
    case 1: return std::atan2(im, re);
    case 2: return m > 0 && std::atan2(im, re) < 0 ? -m : m;
    case 3: return re < 0 ? -m : m;
    case 4: return im < 0 ? -m : m;
    default: return m;
  }
}

}  // namespace coefficient_value
