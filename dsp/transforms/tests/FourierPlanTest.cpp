/*
 * Checks the complex and real Fourier plans against a direct long double sum, NumPy's stored bins
 * and the input itself after a round trip. Seeded samples go through a plan's init and then its
 * forward or backward transform, and the largest difference must stay below a limit, which in the
 * main comparisons grows with log2 of the length. Backward results carry a factor n, so the tests
 * divide by n wherever the other side is scaled. The last tests call the unit root and smooth size
 * helpers directly.
 */
#include "dsp/transforms/FourierPlan.h"

#include "dsp/transforms/tests/FourierGoldens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace {

using Cld = std::complex<long double>;

// The direct sum in long double with an exactly indexed root table: an independent reference
// for lengths up to a few thousand.
std::vector<Cld> directDft(const std::vector<double>& interleaved, int sign) {
  const size_t n = interleaved.size() / 2;
  std::vector<Cld> roots(n), out(n);
  const long double pi = 3.141592653589793238462643383279502884L;
  for (size_t m = 0; m < n; ++m) {
    const long double a = 2 * pi * static_cast<long double>(m) / static_cast<long double>(n);
    roots[m] = Cld(cosl(a), sign * sinl(a));
  }
  for (size_t k = 0; k < n; ++k) {
    Cld s = 0;
    size_t idx = 0;
    for (size_t j = 0; j < n; ++j) {
      s += Cld(interleaved[2 * j], interleaved[2 * j + 1]) * roots[idx];
      // Keeps idx equal to j * k mod n without forming the product. Both idx and k are below n, so
      // one subtraction is enough: for n = 5 and k = 3 the indexes run 0, 3, 1, 4, 2.
      idx += k;
      if (idx >= n) idx -= n;
    }
    out[k] = s;
  }
  return out;
}

double maxAbs(const std::vector<Cld>& v) {
  double m = 0;
  for (const Cld& z : v) m = std::max(m, static_cast<double>(std::abs(z)));
  return m;
}

// Relative error of an interleaved result against the reference, over the reference's largest
// value.
double relError(const double* got, const std::vector<Cld>& want) {
  double e = 0;
  for (size_t k = 0; k < want.size(); ++k)
    e = std::max(e, static_cast<double>(std::abs(Cld(got[2 * k], got[2 * k + 1]) - want[k])));
  const double scale = maxAbs(want);
  // A reference of zeros has no scale, so the absolute error is returned instead of dividing by 0.
  return scale > 0 ? e / scale : e;
}

// The limit grows with the depth of the transform: 6e-15 for n = 1 and 2.4e-14 for n = 1023.
// Adding 1 to n keeps the logarithm above 0 at n = 1.
double tolerance(INT64 n) { return 1e-15 * (4 + 2 * std::log2(static_cast<double>(n) + 1)); }

// Lengths that take every pass (4, 2, 3, 5, the odd primes 7 ... 31 directly) and Bluestein's
// convolution (large primes and products with them), small and large.
const INT64 kLengths[] = {1,  2,   3,   4,   5,   6,   7,   8,    9,    10,   11,   12,   13,   15,   16,  17,
                          25, 27,  30,  31,  32,  49,  64,  97,   100,  101,  121,  125,  128,  243,  256, 360,
                          625, 720, 961, 999, 1000, 1009, 1024, 2017, 2048, 2310, 3000, 4096, 4099, 4757};

TEST(FourierPlan, MatchesTheDirectSumForEveryKindOfLength) {
  for (INT64 n : kLengths) {
    SCOPED_TRACE(n);
    const std::vector<double> x = goldens::complexInput(n);
    CFourierPlan plan;
    ASSERT_TRUE(plan.init(n));
    EXPECT_EQ(plan.size(), n);
    std::vector<double> y = x;
    plan.forward(y.data());
    EXPECT_LT(relError(y.data(), directDft(x, -1)), tolerance(n));
    y = x;
    // The reference has no factor 1/n, so this also pins down that backward leaves its result
    // unscaled.
    plan.backward(y.data());
    EXPECT_LT(relError(y.data(), directDft(x, +1)), tolerance(n));
  }
}

// numpy.fft within 1e-13 log2 n of the largest bin.
TEST(FourierPlan, AgreesWithNumpy) {
  for (size_t c = 0; c < goldens::kFftGoldenCount; ++c) {
    const goldens::FftGolden& g = goldens::kFftGoldens[c];
    SCOPED_TRACE(g.n);
    // log2(1) is 0, and with a limit of 0 EXPECT_LT would fail even for an exact result, hence the
    // floor of 1.
    const double tol = 1e-13 * std::max(1.0, std::log2(static_cast<double>(g.n)));
    const std::vector<double> x = goldens::complexInput(g.n);
    CFourierPlan plan;
    ASSERT_TRUE(plan.init(g.n));
    std::vector<double> f = x, b = x;
    plan.forward(f.data());
    plan.backward(b.data());
    double ef = 0, eb = 0;
    for (int i = 0; i < g.binCount; ++i) {
      const int k = g.bins[i];
      ef = std::max(ef, std::hypot(f[2 * k] - g.fft[2 * i], f[2 * k + 1] - g.fft[2 * i + 1]));
      // numpy.fft.ifft divides by n and backward does not, so the division is made here.
      eb = std::max(eb, std::hypot(b[2 * k] / g.n - g.ifft[2 * i], b[2 * k + 1] / g.n - g.ifft[2 * i + 1]));
    }
    EXPECT_LT(ef / g.fftMax, tol);
    EXPECT_LT(eb / g.ifftMax, tol);

    const std::vector<double> r = goldens::realInput(g.n);
    CRealFourierPlan real;
    ASSERT_TRUE(real.init(g.n));
    // A real record has n / 2 + 1 bins of two doubles: 10 doubles for n = 8 and 6 for n = 5.
    std::vector<double> bins(2 * (g.n / 2 + 1));
    real.forward(r.data(), bins.data());
    double er = 0;
    for (int i = 0; i < g.rbinCount; ++i) {
      const int k = g.rbins[i];
      er = std::max(er, std::hypot(bins[2 * k] - g.rfft[2 * i], bins[2 * k + 1] - g.rfft[2 * i + 1]));
    }
    EXPECT_LT(er / g.rfftMax, tol);
  }
}

TEST(FourierPlan, BackwardOfForwardGivesTheDataTimesTheLength) {
  // 65537 is prime, 1 << 16 is a pure power of two and the product is 255255. The direct sum takes
  // n * n steps, so lengths of this size are checked by a round trip instead.
  for (INT64 n : {INT64{1}, INT64{12}, INT64{1000}, INT64{65537}, INT64{1} << 16, INT64{3} * 5 * 7 * 11 * 13 * 17}) {
    SCOPED_TRACE(n);
    const std::vector<double> x = goldens::complexInput(n);
    CFourierPlan plan;
    ASSERT_TRUE(plan.init(n));
    std::vector<double> y = x;
    plan.forward(y.data());
    plan.backward(y.data());
    double e = 0, s = 0;
    for (size_t i = 0; i < x.size(); ++i) {
      e = std::max(e, std::abs(y[i] / static_cast<double>(n) - x[i]));
      s = std::max(s, std::abs(x[i]));
    }
    EXPECT_LT(e / s, tolerance(n));
  }
}

TEST(FourierPlan, RefusesLengthsBelowOneAndKeepsAPlanOfTheSameLength) {
  CFourierPlan plan;
  EXPECT_FALSE(plan.init(0));
  EXPECT_FALSE(plan.init(-4));
  EXPECT_EQ(plan.size(), 0);
  double z[2] = {1, 2};
  plan.forward(z);  // an empty plan leaves the data alone
  EXPECT_EQ(z[0], 1);
  ASSERT_TRUE(plan.init(8));
  ASSERT_TRUE(plan.init(8));
  EXPECT_EQ(plan.size(), 8);
  CFourierPlan moved = std::move(plan);
  EXPECT_EQ(moved.size(), 8);
}

TEST(RealFourierPlan, MatchesTheComplexTransformOfTheSamples) {
  for (INT64 n : {INT64{1}, INT64{2}, INT64{3}, INT64{4}, INT64{6}, INT64{8}, INT64{10}, INT64{999}, INT64{1000},
                  INT64{1024}, INT64{2018}, INT64{4098}}) {
    SCOPED_TRACE(n);
    const std::vector<double> x = goldens::realInput(n);
    std::vector<double> asComplex(2 * n, 0.0);
    for (INT64 j = 0; j < n; ++j) asComplex[2 * j] = x[j];
    const std::vector<Cld> want = directDft(asComplex, -1);
    CRealFourierPlan plan;
    ASSERT_TRUE(plan.init(n));
    // The -7 marks make a bin that forward leaves unwritten show up in the comparison.
    std::vector<double> bins(2 * (n / 2 + 1), -7.0);
    plan.forward(x.data(), bins.data());
    const std::vector<Cld> lower(want.begin(), want.begin() + n / 2 + 1);
    EXPECT_LT(relError(bins.data(), lower), tolerance(n));
    EXPECT_EQ(bins[1], 0.0);  // the imaginary part of the mean is exactly 0

    // In place: the samples in an array with room for the bins.
    std::vector<double> inPlace(2 * (n / 2 + 1));
    std::copy(x.begin(), x.end(), inPlace.begin());
    plan.forward(inPlace.data(), inPlace.data());
    for (size_t i = 0; i < bins.size(); ++i) EXPECT_EQ(inPlace[i], bins[i]);

    std::vector<double> back(n);
    plan.backward(bins.data(), back.data());
    for (INT64 j = 0; j < n; ++j) EXPECT_NEAR(back[j] / static_cast<double>(n), x[j], tolerance(n) * 8);
  }
}

TEST(RealFourierPlan, BackwardIgnoresTheImaginaryPartsOfTheRealBins) {
  for (INT64 n : {INT64{8}, INT64{9}}) {
    const std::vector<double> x = goldens::realInput(n);
    CRealFourierPlan plan;
    ASSERT_TRUE(plan.init(n));
    std::vector<double> bins(2 * (n / 2 + 1));
    plan.forward(x.data(), bins.data());
    bins[1] = 5;
    // For n = 8 bin 4 is real and its imaginary part must be ignored; for n = 9 bin 4 is an
    // ordinary complex bin, so changing it would rightly change the samples.
    if (n % 2 == 0) bins[2 * (n / 2) + 1] = -3;
    std::vector<double> back(n);
    plan.backward(bins.data(), back.data());
    for (INT64 j = 0; j < n; ++j) EXPECT_NEAR(back[j] / static_cast<double>(n), x[j], 1e-14);
  }
}

TEST(FourierRoots, AreExactAtTheOctantsAndAccurateForHugeDenominators) {
  double c, s;
  fourier::unitRoot(1, 4, c, s);
  // Exact equality is meant: std::cos of the double nearest pi / 2 gives about 6e-17, not 0.
  EXPECT_EQ(c, 0.0);
  EXPECT_EQ(s, 1.0);
  fourier::unitRoot(3, 8, c, s);
  EXPECT_EQ(c, -std::sqrt(0.5));
  EXPECT_EQ(s, std::sqrt(0.5));
  // 2 pi (n - 1) / n for n = 2^40 + 15: the root just below a full turn.
  const INT64 n = (INT64{1} << 40) + 15;
  // The angle is -2 pi / n, about -5.7e-12. Rounding 2 pi (n - 1) / n to a double can shift it by
  // about 4e-16, which would leave only some four correct digits in the sine; the cosine differs
  // from 1 by about 1.6e-23 and so rounds to 1.
  fourier::unitRoot(n - 1, n, c, s);
  const double a = 2 * M_PI / static_cast<double>(n);
  EXPECT_DOUBLE_EQ(s, -std::sin(a));
  EXPECT_EQ(c, 1.0);
}

TEST(FourierSizes, SmoothSizesHaveOnlyTwoThreeAndFive) {
  struct Case {
    INT64 n, want;
  } cases[] = {{1, 1}, {2, 2}, {7, 8}, {11, 12}, {17, 18}, {31, 32}, {97, 100}, {1999, 2000}, {2017, 2025}, {4097, 4320}};
  for (const Case& c : cases) EXPECT_EQ(fourier::smoothSizeAtLeast(c.n), c.want) << c.n;
  // 2^62 has no factor but 2, yet 0 is expected: the result 0 means that no size is given.
  EXPECT_EQ(fourier::smoothSizeAtLeast((INT64{1} << 62)), 0);
}

}  // namespace
