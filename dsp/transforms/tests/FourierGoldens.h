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

// The imaginary part of scipy.signal.hilbert(realInput(n)) at idx[].
struct HilbertGolden {
  INT64 n;
  int count;
  const int* idx;
  const double* h;
};

extern const HilbertGolden kHilbertGoldens[];
extern const size_t kHilbertGoldenCount;

// firSignal(kind) of n samples at 0-based indexes idx[]: |scipy.signal.hilbert| and its phase
// step from the previous sample in cycles per sample, and the same from the FIR Hilbert filter
// of the given length computed by its definition in NumPy.
struct FirHilbertGolden {
  int kind;
  INT64 n;
  INT64 length;
  int count;
  const int* idx;
  const double* amp;
  const double* step;
  const double* firAmp;
  const double* firStep;
};

extern const FirHilbertGolden kFirHilbertGoldens[];
extern const size_t kFirHilbertGoldenCount;
// The Gabor half window of kind over n taps (sigma 2.5231325220201604, Kaiser alpha 2, Gaussian
// alpha 2.5, the "Virel" factor from sigma).
struct GaborWindowGolden {
  int kind;
  INT64 n;
  const double* w;
};

extern const GaborWindowGolden kGaborWindowGoldens[];
extern const size_t kGaborWindowGoldenCount;

// Gabor coefficients of realInput(samples) for the given settings: `count` entries of
// (position, band, re, im) in coef.
struct GaborGolden {
  double sampleRate, freqLow, freqHigh;
  int bands, powerSteps, border, windowKind, centre, normalise, samples, tau, positions, count;
  const double* coef;
};

extern const GaborGolden kGaborGoldens[];
extern const size_t kGaborGoldenCount;

// 0: 1 + 0.3 sin(2 pi t / 1300) times the cosine of 2 pi times the running sum of
// 0.05 + 0.01 sin(2 pi t / 900); 1: cos(2 pi 0.05 t) + 0.9 cos(2 pi 0.1 t + 0.3).
std::vector<double> firSignal(int kind, INT64 n);

}  // namespace goldens
