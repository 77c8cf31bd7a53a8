// Coefficient vectors, Horner evaluation and the Chebyshev basis; the tolerance by bits and
// the test functions with their Chebyshev series.
#include "outside/math_std_temp/Polynomial.h"

#include "outside/math_std_temp/EpsToleranc.h"
#include "outside/math_std_temp/Func2Approx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Checks the coefficient vectors, their Chebyshev form, the bit-based tolerance and the numbered
// test functions against values worked out by hand or taken from the standard math functions. The
// first test pins down that copyData takes degree + 1 entries, that copies are deep and that a
// null array empties the polynomial. The Chebyshev test compares known expansions first, then
// evaluates a longer series against Horner's rule. The tests share no state, so they can run in
// any order.
TEST(Polynomial, SizingCopiesAndEvaluation) {
  EXPECT_EQ(CPolynomialqv().size(), 0u);
  EXPECT_EQ(CPolynomialqv(3.0).size(), 3u);
  EXPECT_EQ(CPolynomialqv(0.0).size(), 0u);
  EXPECT_EQ(CPolynomialqv(std::nan("")).size(), 0u);

  // The trailing 99 lies beyond degree 3 and must not be taken: at 0.5 the sum is 1 - 1 + 0 + 0.5.
  const double c[] = {1, -2, 0, 4, 99};
  CPolynomialqv p;
  ASSERT_EQ(p.copyData(c, 3), 1);  // degree 3: four coefficients
  ASSERT_EQ(p.size(), 4u);
  EXPECT_DOUBLE_EQ(p.evaluate(0.5), 1 - 1 + 0.5);
  EXPECT_DOUBLE_EQ(p.evaluate(-2), 1 + 4 - 32);
  CPolynomialqv q(p);
  p[0] = 7;
  EXPECT_EQ(q[0], 1.0);
  EXPECT_EQ(p.copyData(nullptr, 2), 0);
  EXPECT_EQ(p.size(), 0u);
  EXPECT_EQ(p.evaluate(3), 0.0);
}

TEST(Polynomial, ChebyshevBasis) {
  // x^2 = (T0 + T2) / 2, x^3 = (3 T1 + T3) / 4, 1 + x = T0 + T1.
  struct Case {
    std::vector<double> monomial, chebyshev;
  } cases[] = {
      {{0, 0, 1}, {0.5, 0, 0.5}},
      {{0, 0, 0, 1}, {0, 0.75, 0, 0.25}},
      {{1, 1}, {1, 1}},
      {{5}, {5}},
  };
  for (const Case& c : cases) {
    CPolynomialqv p;
    p.copyData(c.monomial.data(), static_cast<int>(c.monomial.size()) - 1);
    const std::vector<double> a = p.chebyshev();
    ASSERT_EQ(a.size(), c.chebyshev.size());
    for (size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], c.chebyshev[k], 1e-15) << k;
  }
  // A longer polynomial: its series gives back its values.
  const double c[] = {0.3, -1.2, 2.5, 0.7, -3.1, 1.9, 0.05, -0.8, 1.1};
  CPolynomialqv p;
  p.copyData(c, 8);
  const std::vector<double> a = p.chebyshev();
  // Steps of 0.125 are exact in binary, so x reaches exactly 1 after 16 steps.
  for (double x = -1; x <= 1.0001; x += 0.125) EXPECT_NEAR(CFunc2Approx::evaluate_chebyshev(a, x), p.evaluate(x), 1e-13) << x;
  EXPECT_EQ(CFunc2Approx::evaluate_chebyshev({}, 0.3), 0.0);
  EXPECT_EQ(CFunc2Approx::evaluate_chebyshev({2.5}, 0.3), 2.5);
}

TEST(EpsToleranc, RelativeAgreementByBits) {
  CEpsToleranc t(12);
  EXPECT_DOUBLE_EQ(t.tolerance(), std::ldexp(1.0, -11));
  EXPECT_TRUE(t(1.0, 1.0 + std::ldexp(1.0, -12)));
  EXPECT_FALSE(t(1.0, 1.0 + std::ldexp(1.0, -10)));
  // Agreement is relative: two tiny values of opposite sign differ by more than either one's size.
  EXPECT_FALSE(t(-1e-9, 1e-9));
  EXPECT_FALSE(t(0.0, 1e-300));
  EXPECT_TRUE(t(0.0, 0.0));
  // More bits than a double holds still leave a reachable test.
  EXPECT_DOUBLE_EQ(t.bits2epsToleran(200), 4 * std::numeric_limits<double>::epsilon());
  EXPECT_TRUE(t(1.0, std::nextafter(1.0, 2.0)));
}

TEST(Func2Approx, Variants) {
  CFunc2Approx f;
  struct Case {
    int variant;
    double x, expected;
  } cases[] = {
      {0, 1.0, std::exp(1.0)}, {1, 0.5, std::sin(0.5)}, {2, 0.5, std::cos(0.5)}, {3, 0.5, std::log(1.5)},
      {4, 2.0, std::sqrt(2.0)}, {5, 1.0, std::atan(1.0)}, {6, 0.2, 0.5},         {7, 0.5, std::erf(0.5)},
      {42, 1.0, std::exp(1.0)}, {-1, 1.0, std::exp(1.0)},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(f.approxmt(c.x, c.variant), c.expected) << c.variant;
  // Variant 4 is the square root, so a negative argument gives NaN rather than an error.
  EXPECT_TRUE(std::isnan(f.approxmt(-1.0, 4)));
}
