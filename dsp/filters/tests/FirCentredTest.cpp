/*
 * Checks the centred FIR convolution, whose output is aligned with its input and whose record is
 * continued past both ends by odd reflection. The reflection is tested alone through
 * fir::extended; fir::centred is then compared with the plain sums of fir::centredDirect and with
 * stored NumPy results. Impulses and a straight line show that neither delay nor end effects creep
 * in.
 */
#include "dsp/filters/FirCentred.h"

#include "dsp/filters/tests/RemezGoldens.h"
#include "dsp/filters/tests/ZeroPhaseGoldens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

double maxAbs(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

TEST(FirCentred, ExtendsTheRecordByItsOddReflection) {
  const double x[] = {1, 2, 4, 8};
  // Past an end the value is twice the end sample minus its mirror image: index 6 mirrors to index
  // 0 and gives 16 - 1 = 15. A record of n samples can be mirrored n - 1 steps; further out the
  // last mirrored value is held.
  EXPECT_EQ(fir::extended(x, 4, 0), 1);
  EXPECT_EQ(fir::extended(x, 4, -1), 2 * 1 - 2);
  EXPECT_EQ(fir::extended(x, 4, -3), 2 * 1 - 8);
  EXPECT_EQ(fir::extended(x, 4, -7), 2 * 1 - 8);  // beyond the record's reach: held
  EXPECT_EQ(fir::extended(x, 4, 4), 2 * 8 - 4);
  EXPECT_EQ(fir::extended(x, 4, 6), 2 * 8 - 1);
  EXPECT_EQ(fir::extended(x, 4, 100), 2 * 8 - 1);
  // A single sample has nothing to mirror, so it is continued as a constant.
  EXPECT_EQ(fir::extended(x, 1, -5), 1);
  EXPECT_EQ(fir::extended(x, 1, 5), 1);
}

TEST(FirCentred, AnImpulseStaysWhereItIs) {
  // A symmetric odd-length filter: the peak of the response sits on the impulse.
  std::vector<double> h = {0.1, 0.2, 0.4, 0.2, 0.1};
  for (INT64 n : {INT64(50), INT64(5000)}) {
    // Three samples from either end is the closest position at which the two outputs on each side
    // exist and the mirrored impulse stays out of their reach.
    for (INT64 at : {INT64(3), n / 2, n - 4}) {
      std::vector<double> x(n, 0.0), y(n);
      x[at] = 1;
      ASSERT_TRUE(fir::centred(h.data(), 5, x.data(), y.data(), n));
      EXPECT_EQ(std::max_element(y.begin(), y.end()) - y.begin(), at) << n << " " << at;
      EXPECT_DOUBLE_EQ(y[at], 0.4);
      EXPECT_DOUBLE_EQ(y[at - 2], 0.1);
      EXPECT_DOUBLE_EQ(y[at + 2], 0.1);
    }
  }
  // A long filter through the transform path as well.
  std::vector<double> hl(1001, 0.0);
  // A Gaussian with its peak of 1 at tap 500, the middle, so the output peak must fall on the
  // impulse itself.
  for (int k = 0; k < 1001; ++k) hl[k] = std::exp(-0.5 * std::pow((k - 500) / 40.0, 2));
  const INT64 n = 20000;
  std::vector<double> x(n, 0.0), y(n);
  x[12345] = 1;
  ASSERT_TRUE(fir::centred(hl.data(), 1001, x.data(), y.data(), n));
  EXPECT_EQ(std::max_element(y.begin(), y.end()) - y.begin(), 12345);
  EXPECT_NEAR(y[12345], 1.0, 1e-12);
  EXPECT_NEAR(y[12345 - 500], hl[0], 1e-12);
}

TEST(FirCentred, TransformAndDirectSumsAgree) {
  // The fixed seed repeats the same data on each run, so a failing shape can be reproduced.
  std::mt19937_64 rng(7);
  std::normal_distribution<double> g;
  struct Shape {
    // The shapes include even lengths and filters longer than the record, such as 4000 taps on 10
    // samples, where the held part of the extension is used too.
    INT64 taps, n;
  } shapes[] = {{1, 10}, {2, 10}, {7, 3}, {64, 1000}, {65, 100000}, {301, 40000}, {3301, 30000}, {3300, 7000},
                {3301, 1200}, {4000, 10}};
  for (const Shape& s : shapes) {
    std::vector<double> h(s.taps), x(s.n), fast(s.n), slow(s.n);
    for (double& v : h) v = g(rng);
    // The level of 30 under unit noise makes a wrong treatment of the ends stand out.
    for (double& v : x) v = 30 + g(rng);
    ASSERT_TRUE(fir::centred(h.data(), s.taps, x.data(), fast.data(), s.n));
    fir::centredDirect(h.data(), s.taps, x.data(), slow.data(), s.n);
    double scale = 0;
    for (double v : h) scale += std::fabs(v);
    // The sum of |h| times the largest |x| bounds the output within the record's range, so the
    // tolerance follows the size of the rounding errors.
    scale *= maxAbs(x);
    for (INT64 i = 0; i < s.n; ++i) ASSERT_NEAR(fast[i], slow[i], 1e-12 * scale) << s.taps << " " << s.n << " " << i;
  }
}

TEST(FirCentred, MatchesTheReflectedConvolutionOfNumPy) {
  for (size_t c = 0; c < remezgold::kFirCaseCount; ++c) {
    const remezgold::FirCase& fc = remezgold::kFirCases[c];
    std::vector<double> h;
    // A case uses either a stored Remez design or, with a negative index, a windowed sinc computed
    // here.
    if (fc.remezCase >= 0) {
      const remezgold::RemezCase& rc = remezgold::kRemezCases[fc.remezCase];
      h.assign(rc.taps, rc.taps + rc.numTaps);
    } else {
      h.resize(fc.sincTaps);
      remezgold::windowedSinc(fc.sincTaps, fc.f1, fc.f2, fc.fs, h.data());
    }
    const std::vector<double>& all = goldens::record(fc.fs, fc.seconds);
    const std::vector<double> x(all.begin(), all.begin() + fc.count);
    std::vector<double> y(fc.count);
    ASSERT_TRUE(fir::centred(h.data(), static_cast<INT64>(h.size()), x.data(), y.data(), fc.count));
    const double tol = 1e-12 * maxAbs(x);
    // Records shorter than 40 samples have fewer edge values to compare.
    const int edge = std::min(40, fc.count);
    // head and tail hold the first and last edge outputs.
    for (int i = 0; i < edge; ++i) {
      ASSERT_NEAR(y[i], fc.head[i], tol) << fc.name << " head " << i;
      ASSERT_NEAR(y[fc.count - edge + i], fc.tail[i], tol) << fc.name << " tail " << i;
    }
    // every holds one output per step samples, so k counts its entries while i runs over the
    // record.
    for (int i = 0, k = 0; i < fc.count; i += fc.step, ++k) ASSERT_NEAR(y[i], fc.every[k], tol) << fc.name << " " << i;
  }
}

TEST(FirCentred, KeepsTheLevelAndSlopeAtTheEnds) {
  // A unit-gain low pass leaves a straight line as it is, ends included.
  std::vector<double> h(41);
  double sum = 0;
  // The window would reach zero at k = -1 and k = 41, just outside the filter, so all 41 taps are
  // positive. The sum is gathered in the same statement and then scales the gain at 0 Hz to 1.
  for (int k = 0; k < 41; ++k) sum += h[k] = 1 + std::cos(M_PI * (k - 20) / 21.0);
  for (double& v : h) v /= sum;
  const INT64 n = 300;
  std::vector<double> x(n), y(n);
  // Odd reflection continues a line as the same line: the value before the first sample is 2 * 50
  // - 50.1 = 49.9.
  for (INT64 i = 0; i < n; ++i) x[i] = 50 + 0.1 * i;
  ASSERT_TRUE(fir::centred(h.data(), 41, x.data(), y.data(), n));
  for (INT64 i = 0; i < n; ++i) EXPECT_NEAR(y[i], x[i], 1e-12) << i;
}

TEST(FirCentred, NothingForEmptyInput) {
  double h = 1, x = 3, y = 7;
  // No samples or no taps counts as success, and the output keeps its marker value 7.
  EXPECT_TRUE(fir::centred(&h, 1, &x, &y, 0));
  EXPECT_EQ(y, 7);
  EXPECT_TRUE(fir::centred(&h, 0, &x, &y, 1));
  EXPECT_EQ(y, 7);
}

}  // namespace
