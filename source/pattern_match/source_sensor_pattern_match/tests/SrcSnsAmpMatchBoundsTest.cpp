// The amplitude matcher's bounds and single-number routines: t at |r| = 1 and for n <= 2, the
// scale-free sixth result of set 2, the sums a caller makes, the routine selection, the sums of
// squares, the companion sort and the virtual-sensor measures' edge cases.
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"

#include "outside/matrix/Matrix2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

TEST(SrcSnsAmpMatchBounds, TIsFiniteAtPerfectCorrelationAndZeroBelowThreePairs) {
  const double eps = std::numeric_limits<double>::epsilon();
  const struct {
    double r, n, t;
  } cases[] = {
      {1.0, 10, std::sqrt(8.0 / eps)},  {-1.0, 10, -std::sqrt(8.0 / eps)},
      {0.5, 10, 0.5 * std::sqrt(8.0 / 0.75)}, {0.0, 10, 0.0},
      {1.0, 2, 0.0},   {0.3, 1, 0.0},   {0.3, 0, 0.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(srcSnsMatchT(c.r, c.n), c.t) << "r " << c.r << " n " << c.n;

  // Identical vectors through every set that reports t, and the one-pair match: all finite.
  CSrcSnsAmpMatchqv m;
  m.m_bRemoveNegative = 0;
  std::vector<double> x = {1.0, -2.0, 0.5, 3.0, -1.5, 2.0};
  for (int set : {1, 3}) {
    m.ccgCmpSelect(set);
    std::vector<double> a(x), b(x);
    double out[6];
    int64_t count = 0;
    ASSERT_EQ(m.patternMatch01AllSns(6, a.data(), b.data(), count, out), 6);
    for (double v : out) EXPECT_TRUE(std::isfinite(v)) << "set " << set;
    EXPECT_GT(out[1], 1e7) << "set " << set;
    double one = 2.0, other = 3.0;
    ASSERT_EQ(m.patternMatch01AllSns(1, &one, &other, count, out), 6);
    for (double v : out) EXPECT_TRUE(std::isfinite(v)) << "one pair, set " << set;
  }
}

// Set 2 without mean removal divided by Syy Sxx: scaling both vectors by s moved its sixth
// result by a factor 1/s^2. It now divides by sqrt(Syy Sxx), as the mean-removed branch does.
TEST(SrcSnsAmpMatchBounds, SetTwoSixthResultDoesNotDependOnTheDataScale) {
  CSrcSnsAmpMatchqv m;
  m.ccgCmpSelect(2);
  m.m_bRemoveNegative = 0;
  const std::vector<double> x = {1.0, -2.0, 0.5, 3.0, -1.5, 2.0}, y = {0.8, -1.5, 1.0, 2.5, -1.0, 1.0};
  for (int mean : {0, 1}) {
    m.m_bRemoveMean = mean;
    double base[6];
    int64_t count = 0;
    std::vector<double> a(x), b(y);
    ASSERT_EQ(m.patternMatch01AllSns(6, a.data(), b.data(), count, base), 6);
    for (double scale : {1e-13, 1e-3, 1e3}) {
      std::vector<double> sa(x), sb(y);
      for (double& v : sa) v *= scale;
      for (double& v : sb) v *= scale;
      double out[6];
      ASSERT_EQ(m.patternMatch01AllSns(6, sa.data(), sb.data(), count, out), 6);
      EXPECT_NEAR(out[5], base[5], 1e-9 * std::fabs(base[5])) << "mean " << mean << " scale " << scale;
    }
  }
}

// Sums that a pipeline forms itself give the same bounded t as sums made from the vectors.
TEST(SrcSnsAmpMatchBounds, SumsFromACallerGetTheSameBoundAtPerfectCorrelation) {
  CSrcSnsAmpMatchqv m;
  m.m_bRemoveNegative = 0;
  m.ccgCmpSelect(1);
  CSrcSnsMatchSums z;
  z.n = 8;
  z.sxx = z.syy = z.sxy = z.vx = z.vy = z.cxy = 4.0;
  z.r = 1.0;
  z.t = std::numeric_limits<double>::infinity();  // as (n - 2) / (1 - r^2) gives it
  double out[6];
  ASSERT_EQ(m.measureFromSums(&z, 1, 6, out), 6);
  EXPECT_EQ(out[1], srcSnsMatchT(1.0, 8.0));
  EXPECT_TRUE(std::isfinite(out[1]));
}

TEST(SrcSnsAmpMatchBounds, SelectedRoutineFollowsTheKeySensorFlag) {
  CSrcSnsAmpMatchqv m;
  m.ccgCmpSelect(1);
  m.m_nKeySns = 2;
  const double measured[4] = {10, 20, 30, 45}, computed[4] = {1, -5, 3, -2};
  double key[6], all[6], sel[6];
  int64_t count = 0;
  ASSERT_EQ(m.patternMatch02KeySns(4, measured, computed, count, key), 6);
  std::vector<double> a(measured, measured + 4), b(computed, computed + 4);
  ASSERT_EQ(m.patternMatch01AllSns(4, a.data(), b.data(), count, all), 6);
  for (const auto& [flag, want] : {std::pair{1, key}, std::pair{0, all}}) {
    m.m_bPickSns = flag;
    ASSERT_EQ(m.patternMatchSelect(), 1);
    std::vector<double> c(measured, measured + 4), d(computed, computed + 4);
    ASSERT_EQ(m.patternMatch(4, c.data(), d.data(), count, sel), 6);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(sel[k], want[k]) << "flag " << flag << " value " << k;
  }
  CSrcSnsAmpMatchqv fresh;
  std::vector<double> c(measured, measured + 4), d(computed, computed + 4);
  fresh.m_nKeySns = 2;
  fresh.ccgCmpSelect(1);
  ASSERT_EQ(fresh.patternMatch(4, c.data(), d.data(), count, sel), 6);
  EXPECT_EQ(sel[0], key[0]) << "the key-sensor match after construction";
}

TEST(SrcSnsAmpMatchBounds, SumsOfSquaresAndTheCompanionSort) {
  EXPECT_EQ(CSrcSnsAmpMatchqv::getMagnitudeB(nullptr, 3), -1.0);
  const double v[3] = {1.0, -2.0, 3.0};
  EXPECT_EQ(CSrcSnsAmpMatchqv::getMagnitudeB(v, 3), 14.0);
  CMMatrix2Dqv mat(2, 3);
  mat[0][0] = 1.0;
  mat[1][2] = -3.0;
  EXPECT_EQ(CSrcSnsAmpMatchqv::getErrScaleAllTimeSliceBmeasInv(&mat), 10.0);
  EXPECT_EQ(CSrcSnsAmpMatchqv::getErrScaleAllTimeSliceBmeasInv(nullptr), 0.0);

  const std::vector<std::vector<double>> keys = {
      {3, 1, 2}, {5, 5, 1, 5, 0}, {-1, -7, 4, 4, 9, 0, -7}, {2}, {9, 8, 7, 6, 5, 4, 3, 2, 1}};
  for (const auto& k : keys) {
    std::vector<double> a(k), c(k.size());
    for (size_t i = 0; i < k.size(); ++i) c[i] = 100.0 * k[i];
    CSrcSnsAmpMatchqv::quickSortBcmpMaxN(a.data(), c.data(), 0, static_cast<int64_t>(a.size()) - 1);
    std::vector<double> want(k);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(a, want);
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(c[i], 100.0 * a[i]) << "companion moved with its key";
  }
  // A part of the range only.
  std::vector<double> a = {9, 3, 2, 1, 0}, c = {0, 1, 2, 3, 4};
  CSrcSnsAmpMatchqv::quickSortBcmpMaxN(a.data(), c.data(), 1, 3);
  EXPECT_EQ(a, (std::vector<double>{9, 1, 2, 3, 0}));
  EXPECT_EQ(c, (std::vector<double>{0, 3, 2, 1, 4}));
}

TEST(SrcSnsAmpMatchBounds, VirtualSensorMeasureEdges) {
  CSrcSnsAmpMatchqv m;
  m.m_bPickSns = 0;
  std::vector<double> x = {1.0, -2.0, 0.5, 3.0}, y = {0.8, -1.5, 1.0, 2.5};
  for (int mode : {0, 1, 10, -3}) EXPECT_EQ(m.getVirtSnsWave(4, x.data(), y.data(), mode), 0.0) << mode;
  EXPECT_EQ(x, (std::vector<double>{1.0, -2.0, 0.5, 3.0})) << "all sensors: the arrays stay";
  // Key sensors: the caller's arrays end sorted by computed value, measured alongside, and the
  // measure is that of the K largest signed computed values.
  m.m_bPickSns = 1;
  m.m_nKeySns = 2;
  const double r = m.getVirtSnsWave(4, x.data(), y.data(), 2);
  EXPECT_EQ(y, (std::vector<double>{-1.5, 0.8, 1.0, 2.5}));
  EXPECT_EQ(x, (std::vector<double>{-2.0, 1.0, 0.5, 3.0}));
  EXPECT_EQ(m.m_keyComputed[0], 2.5);
  EXPECT_EQ(m.m_keyComputed[1], 1.0);
  EXPECT_DOUBLE_EQ(r, 1.0) << "two pairs lie on a line";
  m.m_nKeySns = 5;
  EXPECT_EQ(m.getVirtSnsWave(4, x.data(), y.data(), 2), 0.0) << "more key sensors than sensors";
  EXPECT_EQ(m.getVirtSnsWave(0, x.data(), y.data(), 2), 0.0);
}
