#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmPatternFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

// One time point, F frequencies, S sensors, value(f, s).
template <class V>
CSpctmCube cube(int64_t F, int64_t S, V value) {
  CSpctmCube c;
  c.init(1, F, S);
  for (int64_t f = 0; f < F; ++f)
    for (int64_t s = 0; s < S; ++s) c.at(0, f, s) = value(f, s);
  return c;
}

std::vector<double> measures(CSpctmPatternFit& fit, const CSpctmCube& a, const CSpctmCube& b, int64_t f) {
  std::vector<double> m(6);
  int64_t n = 6;
  fit.patternMatch01AllSns(a.S, const_cast<double*>(a.row(0, f)), const_cast<double*>(b.row(0, f)), n, m.data());
  return m;
}

}  // namespace

// The bests, their last rising frequency and the means over frequencies, for one part and for
// real and imaginary parts together, checked against the matcher's measures per frequency.
TEST(SpctmPatternFit, BestsIndexAndMeansFollowTheMatcherMeasures) {
  const int64_t F = 4, S = 7;
  auto meas = [](int64_t f, int64_t s) { return std::sin(0.7 * s + 1.3 * f) + 0.1 * s; };
  const CSpctmCube re = cube(F, S, meas);
  const CSpctmCube im = cube(F, S, [&](int64_t f, int64_t s) { return meas(f, s) * (s % 3 == 0 ? -1.0 : 0.5); });
  const CSpctmCube cre = cube(F, S, [&](int64_t f, int64_t s) { return meas(f, s) + 0.2 * f * std::cos(s); });
  const CSpctmCube cim = cube(F, S, [&](int64_t f, int64_t s) { return meas(f, s) * 0.4 + 0.05 * s * f; });
  CSpctmPatternFit fit;
  fit.ccgCmpSelect(4);

  std::vector<double> v(21, -1.0);
  int64_t count = 21;
  ASSERT_EQ(fit.GofX(0, &re, &cre, count, v.data()), 18);
  EXPECT_EQ(count, 18);
  double best[6], sum[6] = {};
  int64_t index = 0;
  for (int64_t f = 0; f < F; ++f) {
    const std::vector<double> m = measures(fit, re, cre, f);
    for (int k = 0; k < 6; ++k) {
      if (f == 0 || m[k] > best[k]) {
        if (f > 0) index = f;
        best[k] = m[k];
      }
      sum[k] += m[k];
    }
  }
  for (int k = 0; k < 6; ++k) {
    EXPECT_DOUBLE_EQ(v[k], best[k]) << k;
    EXPECT_NEAR(v[9 + k], sum[k] / F, 1e-12 * (1 + std::fabs(sum[k]))) << k;
  }
  EXPECT_EQ(v[7], static_cast<double>(index));
  EXPECT_EQ(v[16], v[7]);
  for (int i : {6, 8, 15, 17, 18, 19, 20}) EXPECT_EQ(v[i], 0.0) << i;

  ASSERT_EQ(fit.GofRI(0, &re, &im, &cre, &cim, count, v.data()), 18);
  double rbest[6], rsum[6] = {};
  index = 0;
  for (int64_t f = 0; f < F; ++f) {
    const std::vector<double> a = measures(fit, re, cre, f), b = measures(fit, im, cim, f);
    for (int k = 0; k < 6; ++k) {
      const double m = std::max(a[k], b[k]);
      if (f == 0 || m > rbest[k]) {
        if (f > 0) index = f;
        rbest[k] = m;
      }
      rsum[k] += a[k] + b[k];
    }
  }
  for (int k = 0; k < 6; ++k) {
    EXPECT_DOUBLE_EQ(v[k], rbest[k]) << k;
    EXPECT_NEAR(v[9 + k], rsum[k] / (2 * F), 1e-12 * (1 + std::fabs(rsum[k]))) << k;
  }
  EXPECT_EQ(v[7], static_cast<double>(index));
}

// The phase value: pi minus the mean magnitude spread against the first sensor times the
// phase factor; frequency 0 adds nothing; a factor of 0 or one frequency gives pi.
TEST(SpctmPatternFit, PhaseValueFromTheMagnitudeSpread) {
  const int64_t S = 4;
  const CSpctmCube x = cube(3, S, [](int64_t f, int64_t s) { return 1.0 + s + f; });
  // Sensor 0 smaller in magnitude than the others by 1, 2, 3 at every frequency.
  const CSpctmCube spread = cube(3, S, [](int64_t f, int64_t s) { return (s == 0 ? 1.0 : -(1.0 + s)) * (1 + f); });
  struct Case {
    int64_t F;
    double factor;
    bool signedSpread;
    double phase;
  };
  // Spread of frequency f: sum over k of | |P0| - |Pk| | = (1 + f) (1 + 2 + 3); divided by S.
  const double d1 = 2.0 * 6 / S, d2 = 3.0 * 6 / S;
  const Case cases[] = {
      {3, 1.0, false, kPi - (d1 + d2) / 3},
      {3, 0.5, false, kPi - 0.5 * (d1 + d2) / 3},
      {3, 1.0, true, kPi + (d1 + d2) / 3},  // reference smaller: negative spread, above pi
      {3, 0.0, false, kPi},
      {1, 1.0, false, kPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "F " << c.F << " factor " << c.factor << " signed " << c.signedSpread);
    CSpctmCube a = x, b = x, s = spread;
    a.init(1, c.F, S, false);
    b.init(1, c.F, S, false);
    s.init(1, c.F, S, false);
    CSpctmPatternFit fit;
    fit.phaseFactor = c.factor;
    std::vector<double> v(18);
    int64_t count = 18;
    const int done = c.signedSpread ? fit.GofBcmRIp(0, &a, &a, &s, &b, &b, count, v.data())
                                    : fit.GofBcmXp(0, &a, &s, &b, count, v.data());
    ASSERT_EQ(done, 18);
    EXPECT_NEAR(v[8], c.phase, 1e-14);
    EXPECT_EQ(v[17], v[8]);
    if (c.F == 1) {
      EXPECT_EQ(v[7], 0.0);
    }
  }
}

// Refusals leave the values and the count untouched.
TEST(SpctmPatternFit, RefusalsLeaveValuesUntouched) {
  const CSpctmCube a = cube(2, 3, [](int64_t f, int64_t s) { return 1.0 + f + s; });
  const CSpctmCube other = cube(2, 4, [](int64_t, int64_t s) { return 1.0 + s; });
  const CSpctmCube none;
  CSpctmPatternFit fit;
  struct Case {
    const char* name;
    const CSpctmCube* first;
    const CSpctmCube* second;
    int64_t time;
    int64_t count;
  };
  const Case cases[] = {{"other shape", &a, &other, 0, 18}, {"empty", &none, &none, 0, 18},
                        {"null", &a, nullptr, 0, 18},       {"time outside", &a, &a, 1, 18},
                        {"array too short", &a, &a, 0, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> v(18, 7.0);
    int64_t count = c.count;
    EXPECT_EQ(fit.GofX(c.time, c.first, c.second, count, v.data()), 0);
    EXPECT_EQ(fit.GofRI(c.time, c.first, c.first, c.second, c.second, count, v.data()), 0);
    EXPECT_EQ(count, c.count);
    EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](double x) { return x == 7.0; }));
  }
}
