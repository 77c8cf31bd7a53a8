/*
 * Checks the polynomial route to Butterworth coefficients piece by piece and then as a whole. The
 * products of binomials and trinomials are compared with a separate complex expansion, the
 * numerator and denominator routines with known polynomials, and the scaled result with the slot
 * designer for four kinds and orders 1 to 4. Corner frequencies passed to the polynomial routines
 * are fractions of half the sample rate. The arrays they return belong to the caller, who releases
 * them with free.
 */
#include "dsp/filters/MeFilterButterworth03Prcs.h"

#include "dsp/filters/DigitFiltCoefMak01Butterworth.h"
#include "dsp/filters/tests/FilterResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Lets unique_ptr release the returned arrays with free, since plain delete on memory from the C
// allocator is undefined.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
// T is the element type and not an array type, so elements are read through get().
template <class T>
using Owned = std::unique_ptr<T, FreeDeleter>;

// Copies an int or double array to doubles, so both kinds of result compare with one vector type.
// The pointer must not be null and must cover count elements.
template <class T>
std::vector<double> values(const Owned<T>& p, int count) {
  return std::vector<double>(p.get(), p.get() + count);
}

// Independent expansion of polynomials in z^-1 (constant first).
std::vector<std::complex<double>> multiply(const std::vector<std::complex<double>>& a,
                                           const std::vector<std::complex<double>>& b) {
  // Lengths m and n give m + n - 1 coefficients: {1, 2} times {1, 3} is {1, 5, 6}. Each factor
  // needs at least one coefficient.
  std::vector<std::complex<double>> r(a.size() + b.size() - 1, 0.0);
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j) r[i + j] += a[i] * b[j];
  return r;
}

TEST(ButterworthPolynomials, ProductsOfBinomialsAndTrinomials) {
  CMeFilterButterworth03Prcs p;
  // (1 + z)(1 + 2z)(1 + i z) = 1 + (3 + i) z + (2 + 3i) z^2 + 2i z^3, with z = z^-1.
  double roots[] = {1, 0, 2, 0, 0, 1};
  Owned<double> c(p.binomial_mult(3, roots));
  ASSERT_TRUE(c);
  // Real and imaginary parts alternate from the z^-1 term on; the leading 1 is not returned.
  const double want[] = {3, 1, 2, 3, 0, 2};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(c.get()[i], want[i]) << i;

  // Three trinomials with complex coefficients against a plain expansion.
  double b[] = {1, 0.5, -2, 0, 0.3, -1};
  double cc[] = {2, 0, 0.5, 0.25, -1, 1};
  Owned<double> e(p.trinomial_mult(3, b, cc));
  ASSERT_TRUE(e);
  std::vector<std::complex<double>> prod{1.0};
  for (int k = 0; k < 3; ++k)
    prod = multiply(prod, {1.0, {b[2 * k], b[2 * k + 1]}, {cc[2 * k], cc[2 * k + 1]}});
  // The expansion starts with its constant 1 at index 0 while the result starts at z^-1, hence the
  // shift by one pair.
  for (int j = 1; j <= 6; ++j) {
    EXPECT_NEAR(e.get()[2 * (j - 1)], prod[j].real(), 1e-12) << j;
    EXPECT_NEAR(e.get()[2 * (j - 1) + 1], prod[j].imag(), 1e-12) << j;
  }
  // With no factors there is no array at all, so a caller has to test for null.
  EXPECT_EQ(p.binomial_mult(0, roots), nullptr);
}

TEST(ButterworthPolynomials, NumeratorCoefficients) {
  CMeFilterButterworth03Prcs p;
  Owned<int> lp(p.ccof_bwlp(4)), hp(p.ccof_bwhp(4)), bp(p.ccof_bwbp(2)), lp7(p.ccof_bwlp(7)), lp1(p.ccof_bwlp(1));
  EXPECT_EQ(values(lp, 5), (std::vector<double>{1, 4, 6, 4, 1}));
  EXPECT_EQ(values(hp, 5), (std::vector<double>{1, -4, 6, -4, 1}));
  EXPECT_EQ(values(bp, 5), (std::vector<double>{1, 0, -2, 0, 1}));
  EXPECT_EQ(values(lp7, 8), (std::vector<double>{1, 7, 21, 35, 35, 21, 7, 1}));
  EXPECT_EQ(values(lp1, 2), (std::vector<double>{1, 1}));
  EXPECT_EQ(p.ccof_bwlp(0), nullptr);

  const double f1 = 0.2, f2 = 0.4;
  // The middle coefficient of the band-stop factor is -2 cos(pi (f1 + f2) / 2) / cos(pi (f2 - f1)
  // / 2), here about -1.236. It depends on the edges, which is why these coefficients are doubles
  // and the other kinds get integers.
  const double alpha = -2 * std::cos(M_PI * 0.3) / std::cos(M_PI * 0.1);
  Owned<double> bs1(p.ccof_bwbs(1, f1, f2));
  EXPECT_NEAR(bs1.get()[0], 1, 1e-15);
  EXPECT_NEAR(bs1.get()[1], alpha, 1e-15);
  EXPECT_NEAR(bs1.get()[2], 1, 1e-15);
  for (int n : {2, 3, 4}) {
    Owned<double> bs(p.ccof_bwbs(n, f1, f2));
    std::vector<std::complex<double>> prod{1.0};
    // Order n repeats the same trinomial n times, giving 2n + 1 coefficients.
    for (int k = 0; k < n; ++k) prod = multiply(prod, {1.0, alpha, 1.0});
    for (int j = 0; j <= 2 * n; ++j) EXPECT_NEAR(bs.get()[j], prod[j].real(), 1e-12) << n << " " << j;
  }
}

TEST(ButterworthPolynomials, KnownDenominatorsAndScales) {
  CMeFilterButterworth03Prcs p;
  // A corner at 0.5 is a quarter of the sample rate, where tan(pi / 4) = 1 and the first-order
  // pole falls on z = 0.
  Owned<double> d(p.dcof_bwlp(1, 0.5));
  EXPECT_DOUBLE_EQ(d.get()[0], 1);
  EXPECT_NEAR(d.get()[1], 0, 1e-15);
  EXPECT_NEAR(p.sf_bwlp(2, 0.5), std::pow(std::sin(M_PI / 4), 2) / (1 + std::sin(M_PI / 4)), 1e-15);
  EXPECT_NEAR(p.sf_bwlp(2, 0.5), 0.2929, 1e-4);

  // Order 2 at fc = 0.2 of half the rate against the textbook bilinear formulas.
  const double K = std::tan(M_PI * 0.1), norm = 1 / (1 + std::sqrt(2.0) * K + K * K);
  Owned<double> d2(p.dcof_bwlp(2, 0.2));
  EXPECT_NEAR(d2.get()[1], 2 * (K * K - 1) * norm, 1e-12);
  EXPECT_NEAR(d2.get()[2], (1 - std::sqrt(2.0) * K + K * K) * norm, 1e-12);
  EXPECT_NEAR(p.sf_bwlp(2, 0.2), K * K * norm, 1e-12);
  EXPECT_NEAR(p.sf_bwhp(2, 0.2), norm, 1e-12);

  CMeFilterButterworthqv q;
  Owned<double> c(q.coefLowpass(3, 0.3, 1));
  Owned<double> e(p.dcof_bwlp(3, 0.3));
  // The comparison is exact: both classes must give the same doubles.
  EXPECT_EQ(values(c, 4), values(e, 4));
}

// Both routes to the same filters: these polynomials and the slot designer must agree.
TEST(ButterworthPolynomials, AgreeWithTheSlotDesigner) {
  CMeFilterButterworth03Prcs p;
  CDigitFiltCoefMak01Butterworth designer;
  const double fs = 1000;
  for (int n : {1, 2, 3, 4}) {
    for (int kind : {0, 1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << "order " << n << " kind " << kind);
      const double lo = 60, hi = 180;
      // 60 and 180 Hz become 0.12 and 0.36 of half the rate; the designer's record takes the edges
      // in Hz.
      const double f1 = lo / (fs / 2), f2 = hi / (fs / 2);
      filter_iirspec s{};
      s.enabled = 1;
      s.kind = kind;
      s.order = n;
      s.sampleRate = fs;
      s.freqLow = lo;
      // Kind 0 carries 60 Hz in both fields, so its corner matches f1 whichever one the designer
      // reads.
      s.freqHigh = kind == 0 ? lo : hi;
      if (kind == 1) s.freqLow = lo;
      ASSERT_EQ(designer.ctfButterworthIirFilterCoef(&s), 1);
      // Band kinds double the order: n = 4 gives 8 poles and 9 coefficients.
      const int N = kind < 2 ? n : 2 * n;
      ASSERT_EQ(s.coefCount, N + 1);
      std::vector<double> num(N + 1), den;
      Owned<double> dcof;
      switch (kind) {
        case 0: {
          dcof.reset(p.dcof_bwlp(n, f1));
          Owned<int> c(p.ccof_bwlp(n));
          // The numerator routine returns the bare polynomial; the separate scale brings the
          // passing frequency to unit gain.
          for (int i = 0; i <= N; ++i) num[i] = c.get()[i] * p.sf_bwlp(n, f1);
          break;
        }
        case 1: {
          dcof.reset(p.dcof_bwhp(n, f1));
          Owned<int> c(p.ccof_bwhp(n));
          for (int i = 0; i <= N; ++i) num[i] = c.get()[i] * p.sf_bwhp(n, f1);
          break;
        }
        case 2: {
          dcof.reset(p.dcof_bwbp(n, f1, f2));
          Owned<int> c(p.ccof_bwbp(n));
          for (int i = 0; i <= N; ++i) num[i] = c.get()[i] * p.sf_bwbp(n, f1, f2);
          break;
        }
        default: {
          dcof.reset(p.dcof_bwbs(n, f1, f2));
          Owned<double> c(p.ccof_bwbs(n, f1, f2));
          for (int i = 0; i <= N; ++i) num[i] = c.get()[i] * p.sf_bwbs(n, f1, f2);
          break;
        }
      }
      ASSERT_TRUE(dcof);
      for (int i = 0; i <= N; ++i) {
        EXPECT_NEAR(dcof.get()[i], s.denominator[i], 1e-10) << i;
        EXPECT_NEAR(num[i], s.numerator[i], 1e-10) << i;
      }
      // Unit gain where the kind passes.
      std::vector<double> d(dcof.get(), dcof.get() + N + 1);
      // High pass is tested at half the rate, low pass and band stop at DC, and band pass at the
      // centre of its prewarped edges: about 106.6 Hz for 60 and 180 Hz, where the plain geometric
      // mean would be 103.9 Hz.
      const double pass = kind == 1 ? fs / 2 : kind == 2 ? std::atan(std::sqrt(std::tan(M_PI * lo / fs) * std::tan(M_PI * hi / fs))) * fs / M_PI : 0;
      EXPECT_NEAR(filtertest::magnitude(num.data(), d.data(), N + 1, pass, fs), 1.0, 1e-10);
    }
  }
}

}  // namespace
