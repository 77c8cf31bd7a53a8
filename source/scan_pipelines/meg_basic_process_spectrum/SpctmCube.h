// A time x frequency x sensor block of doubles in one contiguous array (time-major), as the
// spectral pipeline's measured, moment and computed work matrices use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CMDChannelqv;

// The size of a channel's unit (the absolute value of its unit factor; 1 without a channel or
// factor): the spectra of a channel are transforms of its stored samples, and a CTF channel keeps
// recorded counts whose size differs by some per cent from channel to channel, so the scans take
// each spectrum times this size, as they take the samples. The sign stays with the lead fields.
double spectrumUnitOf(const CMDChannelqv* channel);

class CSpctmCube {
 public:
  // Sizes the block; 0 for a size below 1. The values are zeroed when `clear` is set.
  int init(int64_t t, int64_t f, int64_t s, bool clear = true) {
    if (t < 1 || f < 1 || s < 1) return 0;
    T = t;
    F = f;
    S = s;
    if (clear)
      v.assign(static_cast<size_t>(t * f * s), 0.0);
    else
      v.resize(static_cast<size_t>(t * f * s));
    return 1;
  }
  bool empty() const { return v.empty(); }
  double* row(int64_t t, int64_t f) { return v.data() + (t * F + f) * S; }
  const double* row(int64_t t, int64_t f) const { return v.data() + (t * F + f) * S; }
  double& at(int64_t t, int64_t f, int64_t s) { return v[static_cast<size_t>((t * F + f) * S + s)]; }

  int64_t T = 0, F = 0, S = 0;
  std::vector<double> v;
};
