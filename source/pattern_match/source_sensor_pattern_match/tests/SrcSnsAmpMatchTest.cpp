// The amplitude matcher: its counts, measure sets, key-sensor selection and copies.
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(SrcSnsAmpMatch, PickCountsAreCheckedBeforeTheBuffersAreMade) {
  testsupport::MessageBoxRecorder boxes;
  CSrcSnsAmpMatchqv m;
  EXPECT_EQ(m.checkInitPickData(100, 100), 0) << "equal counts pass the test, not the pick";
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(m.checkInitPickData(100, 120), 0);
  EXPECT_EQ(boxes.last(), CString("The numbers of sensors for Pattern Match are incorrect!?"));
  EXPECT_EQ(m.m_nSns, 100);
  EXPECT_EQ(m.m_nKeySns, 120);
  EXPECT_EQ(m.checkInitPickData(3, -1), 0);
  EXPECT_EQ(m.m_nSns, 100) << "fewer than 4 sensors keep the old count";
  EXPECT_EQ(boxes.count(), 2u);
  ASSERT_EQ(m.checkInitPickData(150, 60), 1);
  EXPECT_EQ(m.m_keyMeasured.getSize(), 60);
  EXPECT_EQ(m.getInfo4SrcSnsAmpMatch(),
            CString("Grd CxC Type:0 \n Pattern Match Type:0 \n pickSns:1 (Sns:150 KeySns:60) \n Remove(mean1 neg1)\n"));
}

TEST(SrcSnsAmpMatch, SelectionOfTheMeasureSets) {
  CSrcSnsAmpMatchqv m;
  EXPECT_EQ(m.getInfo4CrlCovGof(), CString("Cov_Dif Crl^3 : CrlT : Sqrt(Cov-Dif) : Sqrt(CovNml)*Crl^3 : dCovNml : GofNmlCmp"));
  m.ccgCmpSelect(4);
  EXPECT_EQ(m.getInfo4CrlCovGof(), CString("dCovRaw : dCovNml : dGofRaw : dGofNml : dGofRawCmp : dGofNmlCmp"));
  m.ccgCmpSelect(9);
  EXPECT_EQ(m.m_nMeasureSet, 0);
  m.ccgCmpSelect(-1);
  EXPECT_EQ(m.m_nMeasureSet, 0);
}

TEST(SrcSnsAmpMatch, MeasuresAreTheNamedStatistics) {
  CSrcSnsAmpMatchqv m;
  std::vector<double> x = {1.0, -2.0, 0.5, 3.0, -1.5, 2.0}, y = {0.8, -1.5, 1.0, 2.5, -1.0, 1.0};
  const int64_t n = static_cast<int64_t>(x.size());
  // Reference sums.
  double mx = 0, my = 0;
  for (int i = 0; i < n; ++i) {
    mx += x[i] / n;
    my += y[i] / n;
  }
  double vx = 0, vy = 0, cxy = 0, sxx = 0, dr = 0;
  for (int i = 0; i < n; ++i) {
    vx += (x[i] - mx) * (x[i] - mx);
    vy += (y[i] - my) * (y[i] - my);
    cxy += (x[i] - mx) * (y[i] - my);
    sxx += x[i] * x[i];
    dr += (x[i] - y[i]) * (x[i] - y[i]);
  }
  const double r = cxy / std::sqrt(vx * vy);
  double out[6];
  int64_t count = 0;
  m.ccgCmpSelect(1);
  ASSERT_EQ(m.patternMatch01AllSns(n, x.data(), y.data(), count, out), 6);
  EXPECT_EQ(count, 6);
  EXPECT_NEAR(out[0], r, 1e-15) << "Pearson correlation";
  EXPECT_NEAR(out[1], r * std::sqrt((n - 2.0) / (1.0 - r * r)), 1e-13) << "its t-value";
  m.ccgCmpSelect(4);
  ASSERT_EQ(m.patternMatch01AllSns(n, x.data(), y.data(), count, out), 6);
  EXPECT_NEAR(out[2], (1.0 - dr / sxx) * 100.0, 1e-12) << "goodness of fit, per cent";
  double rr, tt, gg;
  ASSERT_EQ(CSrcSnsAmpMatchqv::getMatch(n, x.data(), y.data(), rr, tt, gg), 1);
  EXPECT_NEAR(rr, r, 1e-15);
  // Identical vectors: r = 1, an infinite t, and set 1's third and fifth results sqrt(Vx) / n.
  m.ccgCmpSelect(1);
  ASSERT_EQ(m.patternMatch01AllSns(n, x.data(), x.data(), count, out), 6);
  EXPECT_NEAR(out[0], 1.0, 1e-15);
  EXPECT_GT(out[1], 1e6) << "r = 1 to rounding: t without bound";
  EXPECT_NEAR(out[2], std::sqrt(vx) / n, 1e-15);
  EXPECT_NEAR(out[4], std::sqrt(vx) / n, 1e-15);
  EXPECT_NEAR(out[3], std::sqrt(sxx) / n, 1e-15);
  // Anti-correlated: signs kept without the remove-negative flag, 0 with it.
  std::vector<double> neg(x);
  for (double& v : neg) v = -v;
  m.m_bRemoveNegative = 0;
  ASSERT_EQ(m.patternMatch01AllSns(n, x.data(), neg.data(), count, out), 6);
  EXPECT_LT(out[0], 0.0);
  EXPECT_LT(out[2], 0.0);
  m.m_bRemoveNegative = 1;
  ASSERT_EQ(m.patternMatch01AllSns(n, x.data(), neg.data(), count, out), 6);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[4], 0.0);
  // A constant measured vector: set 0 gives 0 for its first and fourth results.
  std::vector<double> flat(n, 2.0);
  m.ccgCmpSelect(0);
  ASSERT_EQ(m.patternMatch01AllSns(n, flat.data(), y.data(), count, out), 6);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[3], 0.0);
  // Set 5 leaves the caller's arrays weighted.
  std::vector<double> wx(x), wy(y);
  m.ccgCmpSelect(5);
  ASSERT_EQ(m.patternMatch01AllSns(n, wx.data(), wy.data(), count, out), 6);
  EXPECT_NE(wx[0], x[0]);
  for (int set = 0; set < 7; ++set) {
    m.ccgCmpSelect(set);
    std::vector<double> a(x), b(y);
    ASSERT_EQ(m.patternMatch01AllSns(n, a.data(), b.data(), count, out), 6) << set;
    for (double v : out) EXPECT_TRUE(std::isfinite(v)) << set;
  }
}

TEST(SrcSnsAmpMatch, KeySensorsAreThoseOfTheStrongestComputedField) {
  CSrcSnsAmpMatchqv m;
  m.m_nKeySns = 2;
  m.ccgCmpSelect(1);
  m.m_bRemoveNegative = 0;
  const double measured[4] = {10, 20, 30, 40}, computed[4] = {1, -5, 3, -2};
  double out[6];
  int64_t count = 0;
  ASSERT_EQ(m.patternMatch02KeySns(4, measured, computed, count, out), 6);
  std::vector<double> km(m.m_keyMeasured.getData(), m.m_keyMeasured.getData() + 2);
  std::vector<double> kc(m.m_keyComputed.getData(), m.m_keyComputed.getData() + 2);
  std::sort(kc.begin(), kc.end());
  std::sort(km.begin(), km.end());
  EXPECT_EQ(kc[0], -5.0);
  EXPECT_EQ(kc[1], 3.0);
  EXPECT_EQ(km[0], 20.0);
  EXPECT_EQ(km[1], 30.0);
  // Equal magnitudes: the earlier pair stays.
  const double tie[4] = {4, 1, -4, 2};
  ASSERT_EQ(m.patternMatch02KeySns(4, measured, tie, count, out), 6);
  EXPECT_EQ(m.m_keyMeasured[0] + m.m_keyMeasured[1], 10.0 + 30.0);
  // n = K: the same as all sensors.
  double all[6], key[6];
  std::vector<double> a(measured, measured + 4), b(computed, computed + 4);
  m.m_nKeySns = 4;
  ASSERT_EQ(m.patternMatch02KeySns(4, measured, computed, count, key), 6);
  ASSERT_EQ(m.patternMatch01AllSns(4, a.data(), b.data(), count, all), 6);
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(key[k], all[k]);
  m.m_nKeySns = 5;
  EXPECT_EQ(m.patternMatch02KeySns(4, measured, computed, count, key), 0) << "more key sensors than sensors";
}

TEST(SrcSnsAmpMatch, AssignmentCopiesOnlyTheCountsAndSelections) {
  CSrcSnsAmpMatchqv a, b;
  a.m_nMeasureSet = 3;
  a.m_nKeySns = 20;
  a.m_bRemoveMean = 0;
  a.m_bRemoveNegative = 0;
  b = a;
  EXPECT_EQ(b.m_nMeasureSet, 3);
  EXPECT_EQ(b.m_nKeySns, 20);
  EXPECT_EQ(b.m_bRemoveMean, 1);
  EXPECT_EQ(b.m_bRemoveNegative, 1);
  const CSrcSnsAmpMatchqv c(a);
  EXPECT_EQ(c.m_bRemoveNegative, 0) << "copy construction copies everything";
  double active[3] = {5, 6, 7};
  const double control[3] = {1, 1, 1};
  ASSERT_EQ(CSrcSnsAmpMatchqv::getActCtlResult(control, active, 3), 1);
  EXPECT_EQ(active[2], 6.0);
}
