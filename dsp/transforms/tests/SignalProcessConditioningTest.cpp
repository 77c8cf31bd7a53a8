#include "dsp/transforms/SignalProcessBasic.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using Sp = CSignalProcessBasicqv;

TEST(SignalPadding, ZerosOrTheMeanOfTheRange) {
  Sp sp;
  float data[] = {9, 1, 2, 3};
  struct Case {
    int mode;
    float want[5];
  } cases[] = {{0, {1, 2, 3, 0, 0}}, {1, {1, 2, 3, 2, 2}}};
  for (const Case& c : cases) {
    float* out = sp.padSelectData2newSizeF(data, 1, 4, 5, c.mode);
    ASSERT_NE(out, nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], c.want[i]) << c.mode << " " << i;
    std::free(out);
    out = sp.padData2newSizeF(data + 1, 3, nullptr, 5, c.mode);
    ASSERT_NE(out, nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], c.want[i]) << c.mode << " " << i;
    std::free(out);
  }
  EXPECT_EQ(sp.padSelectData2newSizeF(data, 1, 4, 5, 2), nullptr);
  EXPECT_EQ(sp.padSelectData2newSizeF(data, 3, 3, 5, 0), nullptr);
  EXPECT_EQ(sp.padSelectData2newSizeF(data, 0, 4, 0, 0), nullptr);
  EXPECT_EQ(sp.padSelectData2newSizeF(nullptr, 0, 4, 5, 0), nullptr);
  EXPECT_EQ(sp.padData2newSizeF(data, 4, nullptr, 5, 2), nullptr);

  // Into the caller's array, shorter than the data; an empty record pads with 0, not NaN.
  float out[3] = {7, 7, 7};
  EXPECT_EQ(sp.padData2newSizeF(data, 4, out, 3, 1), out);
  EXPECT_EQ(out[2], 2.0f);
  EXPECT_EQ(sp.padData2newSizeF(data, 0, out, 3, 1), out);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[2], 0.0f);
}

TEST(SignalTaper, SplitCosineBellWithItsGain) {
  Sp sp;
  std::vector<double> x(100, 1.0);
  sp.CosineShape(x.data(), 100, 10);
  const double g = std::sqrt(100 / 87.5);
  EXPECT_EQ(x[0], 0.0);
  for (int i = 1; i < 10; ++i) {
    const double w = (1 - std::cos(i * M_PI / 10)) * g * 0.5;
    EXPECT_NEAR(x[i], w, 1e-15) << i;
    EXPECT_NEAR(x[100 - i], w, 1e-15) << i;
  }
  for (int i = 10; i <= 90; ++i) EXPECT_NEAR(x[i], g, 1e-15) << i;

  // Taking the taper off restores everything but the first sample.
  std::vector<double> y(100);
  for (int i = 0; i < 100; ++i) y[i] = std::sin(0.3 * i) + 2;
  std::vector<double> z = y;
  sp.ccshape(z.data(), 100, 10, 1);
  sp.ccshape(z.data(), 100, 10, 0);
  for (int i = 1; i < 100; ++i) EXPECT_NEAR(z[i], y[i], 1e-14) << i;
  EXPECT_EQ(z[0], 0.0);

  std::vector<double> untouched = y;
  sp.CosineShape(untouched.data(), 100, 1.5);  // m = 1: no taper
  EXPECT_EQ(untouched, y);
}

TEST(SignalTaper, EndsPastHalfTheRecordOverlapUpToWhereTheGainEnds) {
  // n = 10 at 60 %: m = 6 and g = 2, so w_i = 1 - cos(i pi / 6); the two ends overlap, x[5]
  // takes w_5 twice and the middle is empty.
  Sp sp;
  const double r3 = std::sqrt(3.0) / 2;
  const double want[10] = {0, 1 - r3, 0.5, 1, 1.5, (1 + r3) * (1 + r3), 1.5, 1, 0.5, 1 - r3};
  std::vector<double> x(10, 1.0);
  sp.CosineShape(x.data(), 10, 60);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(x[i], want[i], 1e-14) << i;
  sp.ccshape(x.data(), 10, 60, 0);
  for (int i = 1; i < 10; ++i) EXPECT_NEAR(x[i], 1.0, 1e-14) << i;

  // Where n - 1.25 m is no longer positive there is no gain and nothing is changed.
  for (double percent : {80.0, 90.0, 100.0, 150.0}) {
    std::vector<double> y(10, 1.0);
    sp.CosineShape(y.data(), 10, percent);
    EXPECT_EQ(y, std::vector<double>(10, 1.0)) << percent;
    sp.ccshape(y.data(), 10, percent, 0);
    EXPECT_EQ(y, std::vector<double>(10, 1.0)) << percent;
  }
}

TEST(SignalOffsets, MeanRemovalScalingAndLogarithm) {
  Sp sp;
  double x[] = {1, 2, 3, 6};
  EXPECT_EQ(sp.GetOffset(x, 4), 3.0);
  EXPECT_EQ(sp.sub_dc(x, 4), 3.0);
  EXPECT_EQ(x[0], -2.0);
  EXPECT_EQ(x[3], 3.0);
  EXPECT_TRUE(std::isnan(sp.sub_dc(x, 0)));  // the mean of no samples is 0 / 0
  EXPECT_EQ(x[0], -2.0);
  EXPECT_EQ(sp.adjustFourierMagnitue(x, 4), 1);
  EXPECT_EQ(x[0], -4.0);
  double l[] = {0, 1, -1};
  EXPECT_EQ(Sp::logSignal(l, 3), 1);
  EXPECT_EQ(l[0], 0.0);
  EXPECT_DOUBLE_EQ(l[1], std::log(2.0));
  EXPECT_DOUBLE_EQ(l[2], std::log(2.0));
  EXPECT_DOUBLE_EQ(sp.normalize(8, 1), 2.0);
  EXPECT_EQ(sp.normalize(8, 0), HUGE_VAL);
  EXPECT_TRUE(std::isnan(sp.normalize(8, -1)));
}

TEST(SignalEdgeBins, ClearsTheChosenMatrices) {
  Sp sp;
  struct Case {
    bool a, b, c;
    int result;
    bool clearedA, clearedB, clearedC;
  } cases[] = {
      {true, true, true, 1, true, true, true},   {true, true, false, 1, true, true, false},
      {true, false, true, 1, true, false, false}, {false, true, true, 1, false, true, false},
      {false, false, true, 0, false, false, false},
  };
  for (const Case& c : cases) {
    double** m[3];
    for (double**& p : m) {
      p = Sp::newBuffer2D(2, 4, true);
      for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 4; ++k) p[r][k] = 5;
    }
    EXPECT_EQ(sp.removeSpctmOutlier(c.a ? m[0] : nullptr, c.b ? m[1] : nullptr, c.c ? m[2] : nullptr, 2, 4), c.result);
    const bool cleared[3] = {c.clearedA, c.clearedB, c.clearedC};
    for (int k = 0; k < 3; ++k) {
      for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(m[k][r][0], cleared[k] ? 0.0 : 5.0);
        EXPECT_EQ(m[k][r][3], cleared[k] ? 0.0 : 5.0);
        EXPECT_EQ(m[k][r][1], 5.0);
      }
      Sp::freeBuffer2D(2, 4, m[k]);
    }
  }
}

TEST(SignalRunningMean, KeepsOrRemovesTheMeanOverWholeWindows) {
  // 64 samples at 64 Hz with a cutoff of 4 Hz: windows of 16 samples, exactly one period of
  // the 4 Hz sine, so the low pass leaves the offset and the high pass the sine.
  Sp sp;
  const int n = 64;
  std::vector<double> x(n), low(n), high(n);
  for (int i = 0; i < n; ++i) x[i] = 3 + std::sin(2 * M_PI * i / 16.0);
  ASSERT_EQ(sp.lowPassFilter(x.data(), low.data(), n, 64, 4), 1);
  ASSERT_EQ(sp.highPassFilter(x.data(), high.data(), n, 64, 8), 1);  // m = 8, windows of 16
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(low[i], 3.0, 1e-13) << i;
    EXPECT_NEAR(high[i], x[i] - 3.0, 1e-13) << i;
  }
  // In place gives the same.
  std::vector<double> y = x;
  sp.lowPassFilter(y.data(), y.data(), n, 64, 4);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(y[i], low[i], 1e-15);

  double one = 1, out = 7;
  EXPECT_EQ(sp.lowPassFilter(&one, &out, 1, 64, 4), 0);
  EXPECT_EQ(sp.highPassFilter(&one, &out, 1, 64, 4), 0);
  EXPECT_EQ(out, 7.0);
  // A cutoff of 0 smooths over the whole record instead of an infinite window.
  ASSERT_EQ(sp.lowPassFilter(x.data(), low.data(), n, 64, 0), 1);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(low[i], 3.0, 1e-13);
  // A negative cutoff gives the smallest windows (h = 1 and m = 2), as a cutoff at the top does.
  std::vector<double> top(n);
  ASSERT_EQ(sp.lowPassFilter(x.data(), low.data(), n, 64, -4), 1);
  ASSERT_EQ(sp.lowPassFilter(x.data(), top.data(), n, 64, 32), 1);
  EXPECT_EQ(low, top);
  ASSERT_EQ(sp.highPassFilter(x.data(), high.data(), n, 64, -8), 1);
  ASSERT_EQ(sp.highPassFilter(x.data(), top.data(), n, 64, 32), 1);
  EXPECT_EQ(high, top);
  EXPECT_GT(std::fabs(top[3]), 0.01);
}

}  // namespace
