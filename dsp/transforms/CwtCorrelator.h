// Wavelet coefficients of one record for every kernel frequency at a run of positions, by
// direct sums or by FFT blocks, whichever costs less; both give the same values to rounding.
#pragma once

#include "afx/Types.h"

#include <memory>

// With half kernels R_f and I_f of K taps, the full kernel of frequency f is
// g_f(k) = R_f[|k|] + i sgn(k) I_f[|k|] for |k| < K (sgn 0 = +1), and the coefficient at
// position p is c_f(p) = sum_k x[p + k] conj(g_f(k)), samples outside the record counting as
// zero. That is the convolution with g_f, the wavelet transform's usual sign: a cosine of the
// kernel's frequency gives a coefficient that turns forwards with its phase.
class CCwtCorrelator {
 public:
  CCwtCorrelator();
  ~CCwtCorrelator();
  CCwtCorrelator(const CCwtCorrelator&) = delete;
  CCwtCorrelator& operator=(const CCwtCorrelator&) = delete;

  // Starts a walk over the positions first + j stride, j = 0 .. count - 1, all inside 0 .. n - 1.
  // x, R and I (and taps) must stay unchanged until the walk ends. taps, when given, holds each
  // frequency's own number of taps (at most K; the taps after them are zero and are skipped by
  // the direct sums). false when memory is short.
  bool begin(const double* x, INT64 n, const double* const* R, const double* const* I, INT64 freqs, INT64 K,
             INT64 first, INT64 count, INT64 stride, const INT64* taps = nullptr);
  // The next block of positions in order: j of its first one, how many (count), and the
  // coefficients re[f * count + i], im[f * count + i]. false when the walk is done.
  bool next(INT64& j, INT64& count, const double*& re, const double*& im);
  // Whether the current walk uses FFT blocks (for tests and benchmarks).
  bool usesFft() const;
  // Forces one method in every later walk: 0 choose by cost, 1 direct sums, 2 FFT blocks.
  void setMethod(int method);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// The shift to zero mean and the normalisation of half kernels R_f, I_f (f = 0 .. freqs - 1) of
// K taps in place: with shiftMean, meanReal[f] comes off every tap of R_f; then the energies
// er = R_f[0]^2 + 2 sum R_f[k]^2 (k >= 1, each tap standing for two samples of the full kernel),
// and ei likewise, go to energyReal[f] and energyImag[f]; with normalize each half is divided by
// its energy (a zero energy gives zero taps).
void shiftNormalizeHalfKernels(double* const* R, double* const* I, INT64 freqs, INT64 K, const double* meanReal,
                               double* energyReal, double* energyImag, bool shiftMean, bool normalize);
