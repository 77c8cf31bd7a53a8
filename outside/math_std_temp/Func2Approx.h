// The test functions that the minimax designers approximate, and the evaluation of a
// Chebyshev series.
#pragma once

#include <vector>

class CFunc2Approx {
 public:
  // Variants: 0 exp(x), 1 sin(x), 2 cos(x), 3 log(1 + x), 4 sqrt(x), 5 atan(x),
  // 6 1 / (1 + 25 x^2) (Runge's function), 7 erf(x). Any other variant is variant 0. Outside a
  // function's domain the result is NaN.
  static constexpr int kVariants = 8;
  double approxmt(double x, int variant) const;

  // sum a[k] T_k(x) by Clenshaw's recurrence, a[0] taken whole (as CPolynomial::chebyshev
  // gives it); 0 for no coefficients.
  static double evaluate_chebyshev(const std::vector<double>& a, double x);
};
