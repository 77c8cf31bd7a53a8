// Polynomials as coefficient vectors (CPolynomial, CPolynomialqv), lowest power first, also
// used as plain vectors of doubles by the minimax engine.
#pragma once

#include <cstddef>
#include <vector>

class CPolynomial {
 public:
  CPolynomial() = default;
  virtual ~CPolynomial() = default;
  CPolynomial(const CPolynomial&) = default;
  CPolynomial& operator=(const CPolynomial&) = default;

  // sum c[k] x^k by Horner's rule; 0 for an empty polynomial.
  double evaluate(double x) const;
  // The coefficients a[k] of the same polynomial in the Chebyshev basis on [-1, 1]:
  // p(x) = sum a[k] T_k(x), a[0] taken whole (not halved), as many entries as coefficients.
  std::vector<double> chebyshev() const;

  std::size_t size() const { return m_coefficients.size(); }
  // An index outside the vector is a programming error, as for any vector.
  double& operator[](int i) { return m_coefficients[static_cast<std::size_t>(i)]; }
  const double& operator[](int i) const { return m_coefficients[static_cast<std::size_t>(i)]; }
  const std::vector<double>& data() const { return m_coefficients; }

 protected:
  std::vector<double> m_coefficients;
};

class CPolynomialqv : public CPolynomial {
 public:
  CPolynomialqv() = default;
  // count zero entries; a count below 1 (or not a number) gives an empty vector.
  explicit CPolynomialqv(double count);
  CPolynomialqv(const CPolynomialqv&) = default;
  CPolynomialqv& operator=(const CPolynomialqv&) = default;

  // Takes degree + 1 coefficients from values (nothing for a null array or a negative degree,
  // which leave an empty polynomial). 1 when something was taken, else 0.
  int copyData(const double* values, int degree);
  // n entries: kept ones stay, new ones are 0.
  void resize(std::size_t n) { m_coefficients.resize(n, 0.0); }
};
