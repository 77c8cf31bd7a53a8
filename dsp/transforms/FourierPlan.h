// Discrete Fourier transforms of any length: self-sorting mixed-radix passes (radices 4, 2, 3,
// 5 and any odd prime) with every twiddle factor computed on its own, and Bluestein's chirp
// convolution for lengths with a large prime factor, so that every length costs O(n log n).
#pragma once

#include "afx/Types.h"

#include <memory>

// The complex transform of one length. A plan keeps its tables and its work buffer, so one
// plan serves one thread at a time.
class CFourierPlan {
 public:
  CFourierPlan();
  ~CFourierPlan();
  CFourierPlan(CFourierPlan&& other) noexcept;
  CFourierPlan& operator=(CFourierPlan&& other) noexcept;
  CFourierPlan(const CFourierPlan&) = delete;
  CFourierPlan& operator=(const CFourierPlan&) = delete;

  // Prepares the transforms of length n, keeping the plan when it already has that length.
  // false, with an empty plan, when n < 1 or memory is short.
  bool init(INT64 n);
  void clear();
  INT64 size() const;

  // In place on n complex values stored as (re, im) pairs, unscaled:
  // forward X[k] = sum_j x[j] e^(-2 pi i j k / n), backward with e^(+2 pi i j k / n).
  void forward(double* data);
  void backward(double* data);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// The transform of n real samples, through a complex transform of n / 2 points for even n.
class CRealFourierPlan {
 public:
  CRealFourierPlan();
  ~CRealFourierPlan();
  CRealFourierPlan(CRealFourierPlan&& other) noexcept;
  CRealFourierPlan& operator=(CRealFourierPlan&& other) noexcept;
  CRealFourierPlan(const CRealFourierPlan&) = delete;
  CRealFourierPlan& operator=(const CRealFourierPlan&) = delete;

  bool init(INT64 n);
  void clear();
  INT64 size() const;

  // x[0 .. n-1] to the bins X[0 .. n/2] as n/2 + 1 (re, im) pairs, unscaled; x and bins may be
  // the same array when it holds 2 (n/2 + 1) doubles.
  void forward(const double* x, double* bins);
  // In place for even n, with x as the work array: x[0] = X[0], x[1] = X[n/2] (both real), and
  // X[k] as the pair x[2k], x[2k + 1] for 0 < k < n/2; unscaled. false, with x untouched, for odd n.
  bool forwardPacked(double* x);
  // The n samples whose forward transform is X[0 .. n/2] (the upper bins being the conjugates),
  // times n. The imaginary parts of X[0] and, for even n, of X[n/2] count as zero. bins is not
  // changed and must not overlap x.
  void backward(const double* bins, double* x);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

namespace fourier {

// cos and sin of 2 pi m / n for 0 <= m < n, reduced to the first octant in integers so that
// large m / n lose no accuracy.
void unitRoot(INT64 m, INT64 n, double& c, double& s);

// The smallest 2^a 3^b 5^c that is at least n (n >= 1), or 0 when it would not fit.
INT64 smoothSizeAtLeast(INT64 n);

}  // namespace fourier
