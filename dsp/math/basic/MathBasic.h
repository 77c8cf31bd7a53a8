// Scalar routines (CMMathBasic, CMMathBasicqv) and index arithmetic for matrices and sliding
// windows (CMMathMisc, CMMathMiscqv). Plain value code: no heap, no messages, no shared state.
#pragma once

#include <cstdint>

class CMMathBasic {
 public:
  // The largest of values[0..count-1]; a candidate replaces the running maximum unless the
  // maximum is strictly greater. values[0] for count <= 1; 0 for a null array.
  static double maxElement1D(const double* values, int64_t count);
  // sqrt(a^2 + b^2) without overflow or underflow in between (|b| when a is 0).
  static double hypotX(const double& a, const double& b);
  static double sqr(double x) { return x * x; }
  static int64_t maxint(int64_t a, int64_t b) { return a > b ? a : b; }
  static int64_t minint(int64_t a, int64_t b) { return a < b ? a : b; }
  // -1 for x < 0; +1 for zero, negative zero and NaN.
  static double getSignD1(double x);
  // 2^(1 - bits): 53 gives 2^-52.
  static double eps_tolerance(unsigned bits);
  // 1 when tol >= |a - b| / min(|a|, |b|); 0 otherwise and when the quotient is NaN.
  static int Tol_abEps(double a, double b, double tol);
  // |a| with the sign of b (b >= 0, negative zero included, gives +|a|).
  static double sign_AB(const double& a, const double& b);
  // fallback when |den| < 1 and |num| >= |den * FLT_MAX|, else num / den.
  double safe_div(double num, double den, double fallback) const;
};

class CMMathBasicqv : public CMMathBasic {
 public:
  // Newton's iteration for sqrt(a) from a/2 until |x^2 - a| <= tol. NaN for a negative or NaN
  // a; the iteration stops after enough steps to reach any double, so tol = 0 cannot hang.
  double squareRootNR(double a, double tol) const;
};

class CMMathMisc {
 public:
  // n (n - 1) / 2 entries above the diagonal of an n x n matrix; 0 for n <= 0.
  static int64_t getSquareMtxUpTrgSz(int64_t n);
  // Positions of a window of scale samples moved by step over sample samples:
  // (sample - scale) / step + 1 when sample >= scale, else 0; 0 for step < 1.
  static int64_t getSlice4SampleStepScale(int64_t sample, int64_t step, int64_t scale);
  // First and last index of a window of width samples about centre in n samples; 1 when it
  // fits, else 0 (tail and head written as far as the test got).
  static int getTailHeadID4SlidWnd(int64_t n, int64_t width, int64_t centre, int64_t& tail, int64_t& head);
  // The same window shifted to lie inside 0..n-1; always 1.
  static int getTailHeadID4SlidWnd_Round(int64_t n, int64_t width, int64_t centre, int64_t& tail, int64_t& head);
};

class CMMathMiscqv : public CMMathMisc {};
