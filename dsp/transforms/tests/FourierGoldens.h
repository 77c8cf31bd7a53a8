// NumPy's and SciPy's values for the transform tests (made by scripts/make_fourier_goldens.py)
// and the seeded inputs they were computed from, made here by the same formula.
#pragma once

#include "afx/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace goldens {

// splitmix64 outputs as doubles in [0, 1): the top 53 bits times 2^-53.
std::vector<double> uniforms(size_t count, uint64_t seed);
// n sums of four uniforms minus 2 (seed 1000003 n + 1).
std::vector<double> realInput(INT64 n);
// n complex values as (re, im) pairs (seed 1000003 n + 2).
std::vector<double> complexInput(INT64 n);

// numpy.fft.fft and numpy.fft.ifft of complexInput(n) at bins[], numpy.fft.rfft of realInput(n)
// at rbins[], as (re, im) pairs; the max values are the largest moduli over all bins.
struct FftGolden {
  INT64 n;
  double fftMax, ifftMax, rfftMax;
  int binCount;
  const int* bins;
  const double* fft;
  const double* ifft;
  int rbinCount;
  const int* rbins;
  const double* rfft;
};

extern const FftGolden kFftGoldens[];
extern const size_t kFftGoldenCount;

// The window of kind (a TWindowType) over n samples with flat fraction alpha and shape beta.
struct WindowGolden {
  int kind;
  INT64 n;
  double alpha, beta;
  const double* w;
};

extern const WindowGolden kWindowGoldens[];
extern const size_t kWindowGoldenCount;

// scipy.special.i0(x).
struct BesselGolden {
  double x, i0;
};

extern const BesselGolden kBesselGoldens[];
extern const size_t kBesselGoldenCount;

}  // namespace goldens
