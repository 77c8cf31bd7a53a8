// Horner evaluation and the change to the Chebyshev basis.
#include "outside/math_std_temp/Polynomial.h"

#include <algorithm>
#include <cmath>

double CPolynomial::evaluate(double x) const {
  double s = 0.0;
  for (auto it = m_coefficients.rbegin(); it != m_coefficients.rend(); ++it) s = s * x + *it;
  return s;
}

std::vector<double> CPolynomial::chebyshev() const {
  // Horner's rule in the Chebyshev basis: s <- x s + c[k], with x T_0 = T_1 and
  // x T_j = (T_{j-1} + T_{j+1}) / 2.
  const std::size_t n = m_coefficients.size();
  std::vector<double> s(n, 0.0), next(n, 0.0);
  for (std::size_t k = n; k-- > 0;) {
    std::fill(next.begin(), next.end(), 0.0);
    for (std::size_t j = 0; j + 1 < n; ++j) {
      if (s[j] == 0.0) continue;
      if (j == 0) {
        next[1] += s[0];
      } else {
        next[j - 1] += 0.5 * s[j];
        next[j + 1] += 0.5 * s[j];
      }
    }
    next[0] += m_coefficients[k];
    s.swap(next);
  }
  return s;
}

CPolynomialqv::CPolynomialqv(double count) {
  if (count >= 1.0) m_coefficients.assign(static_cast<std::size_t>(count), 0.0);
}

int CPolynomialqv::copyData(const double* values, int degree) {
  m_coefficients.clear();
  if (values == nullptr || degree < 0) return 0;
  m_coefficients.assign(values, values + degree + 1);
  return 1;
}
