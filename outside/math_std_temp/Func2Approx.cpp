// Test functions and Chebyshev series.
#include "outside/math_std_temp/Func2Approx.h"

#include <cmath>

double CFunc2Approx::approxmt(double x, int variant) const {
  switch (variant) {
    case 1: return std::sin(x);
    case 2: return std::cos(x);
    case 3: return std::log1p(x);
    case 4: return std::sqrt(x);
    case 5: return std::atan(x);
    case 6: return 1.0 / (1.0 + 25.0 * x * x);
    case 7: return std::erf(x);
    default: return std::exp(x);
  }
}

double CFunc2Approx::evaluate_chebyshev(const std::vector<double>& a, double x) {
  if (a.empty()) return 0.0;
  double b1 = 0.0, b2 = 0.0;
  for (std::size_t k = a.size() - 1; k >= 1; --k) {
    const double b0 = a[k] + 2.0 * x * b1 - b2;
    b2 = b1;
    b1 = b0;
  }
  return a[0] + x * b1 - b2;
}
