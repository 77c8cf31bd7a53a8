// Joining ranges one after another.
#pragma once

#include <algorithm>

// Widens [lo, hi] to take in [from, to]; the first range taken (`first`) sets it.
template <class T>
void widenRange(bool first, T& lo, T& hi, T from, T to) {
  if (first) {
    lo = from;
    hi = to;
  } else {
    lo = std::min(lo, from);
    hi = std::max(hi, to);
  }
}
