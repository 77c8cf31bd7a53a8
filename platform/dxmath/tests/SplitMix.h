// The seeded generator the ray and pick goldens are drawn with (SplitMix64), draw for draw as
// their scripts draw: whole numbers in a closed range and points of three of them.
#pragma once

#include <cstdint>

namespace dxmathtest {

struct SplitMix {
  uint64_t state;
  explicit SplitMix(uint64_t seed) : state(seed) {}
  uint64_t next() {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // lo .. hi, both included.
  int64_t integer(int64_t lo, int64_t hi) { return lo + int64_t((next() >> 11) % uint64_t(hi - lo + 1)); }
  void point(int64_t lo, int64_t hi, int64_t (&p)[3]) {
    for (int64_t& c : p) c = integer(lo, hi);
  }
};

}  // namespace dxmathtest
