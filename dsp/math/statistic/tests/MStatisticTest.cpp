// Means, variances, the t and F tests, the special functions and the Spearman significance,
// checked against scipy.stats and scipy.special.
#include "dsp/math/statistic/MStatistic.h"

#include "dsp/math/statistic/tests/StatFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// |a - b| <= tol x max(1, |b|).
::testing::AssertionResult near(double a, double b, double tol) {
  if (std::fabs(a - b) <= tol * std::max(1.0, std::fabs(b))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " against " << b << " (difference " << a - b << ")";
}

}  // namespace

TEST(CMStatistic, PopulationMomentsAndCorrelation) {
  CMStatisticqv s;
  double v[] = {1, 2, 3, 4};
  EXPECT_EQ(s.getAverage(v, 4), 2.5);
  EXPECT_EQ(s.getVariance(v, 4), 1.25);
  EXPECT_EQ(s.getStdev(v, 4), std::sqrt(1.25));
  EXPECT_EQ(s.getAverage(v, 0), 0.0);
  EXPECT_TRUE(std::isnan(s.getVariance(v, 0)));

  double y[] = {3, 5, 7, 9};
  double cov = 123.0, r = 123.0;
  EXPECT_EQ(s.getCorrelation(v, y, 0, cov, r), 0);
  EXPECT_EQ(cov, 123.0);
  EXPECT_EQ(r, 123.0);
  ASSERT_EQ(s.getCorrelation(v, y, 4, cov, r), 1);
  EXPECT_DOUBLE_EQ(cov, 2.5);
  EXPECT_DOUBLE_EQ(r, 1.0);

  double ave = 0, var = 0;
  ASSERT_EQ(s.getAverageVariance(v, 4, ave, var), 1);
  EXPECT_EQ(ave, 2.5);
  EXPECT_DOUBLE_EQ(var, 5.0 / 3.0);
  ave = var = 7;
  EXPECT_EQ(s.getAverageVariance(v, 1, ave, var), 0);
  EXPECT_EQ(ave, 7);
  EXPECT_EQ(var, 7);
}

TEST(CMStatistic, TestsAgreeWithScipy) {
  CMStatisticqv s;
  for (const statfix::GoldenTests& g : statfix::kGoldenTests) {
    SCOPED_TRACE(g.name);
    std::vector<double> a = statfix::sample(g.n1, g.seed1, g.scale1, g.shift1);
    std::vector<double> b = statfix::sample(g.n2, g.seed2, g.scale2, g.shift2);
    // ALGLIB's incomplete beta takes its prefactor from differences of ln Gamma near 1e7 when
    // a sample holds millions of values, which leaves a few parts in 1e10 (the Recipes
    // fraction this replaces was off by percents there).
    const double tolP = g.n1 + g.n2 > 100000 ? 1e-9 : 1e-10;
    double t = 0, p = 0;
    ASSERT_EQ(s.T_test(a.data(), g.n1, b.data(), g.n2, t, p), 1);
    EXPECT_TRUE(near(t, g.t, 1e-10));
    EXPECT_TRUE(near(p, g.p, tolP));
    ASSERT_EQ(s.T_testUnequal(a.data(), g.n1, b.data(), g.n2, t, p), 1);
    EXPECT_TRUE(near(t, g.tWelch, 1e-10));
    EXPECT_TRUE(near(p, g.pWelch, tolP));
    ASSERT_EQ(s.F_test(a.data(), g.n1, b.data(), g.n2, t, p), 1);
    EXPECT_TRUE(near(t, g.f, 1e-10));
    EXPECT_TRUE(near(p, g.pF, tolP));
    if (g.paired) {
      ASSERT_EQ(s.T_testPaired(a.data(), b.data(), g.n1, t, p), 1);
      EXPECT_TRUE(near(t, g.tPaired, 1e-10));
      EXPECT_TRUE(near(p, g.pPaired, tolP));
    }
  }
}

TEST(CMStatistic, EqualSamplesAndTooFewValues) {
  CMStatisticqv s;
  // Same size and variance: the pooled and Welch t agree, F is 1 with probability 1.
  static double a[] = {1, 2, 3, 4, 5};
  static double b[] = {3, 4, 5, 6, 7};
  double t1, p1, t2, p2, f, pf;
  ASSERT_EQ(s.T_test(a, 5, b, 5, t1, p1), 1);
  ASSERT_EQ(s.T_testUnequal(a, 5, b, 5, t2, p2), 1);
  EXPECT_DOUBLE_EQ(t1, t2);
  EXPECT_DOUBLE_EQ(t1, -2.0);
  EXPECT_NEAR(p1, 0.08051623795726257, 1e-12);  // df 8 both
  EXPECT_NEAR(p2, p1, 1e-12);
  ASSERT_EQ(s.F_test(a, 5, b, 5, f, pf), 1);
  EXPECT_EQ(f, 1.0);
  EXPECT_DOUBLE_EQ(pf, 1.0);

  // One value in a sample: no variance, so no test; both results are not a number.
  static double one[] = {2};
  struct Case {
    const char* name;
    int (*run)(CMStatisticqv&, double&, double&);
  } cases[] = {
      {"pooled", [](CMStatisticqv& m, double& x, double& y) { return m.T_test(one, 1, b, 5, x, y); }},
      {"Welch", [](CMStatisticqv& m, double& x, double& y) { return m.T_testUnequal(b, 5, one, 1, x, y); }},
      {"paired", [](CMStatisticqv& m, double& x, double& y) { return m.T_testPaired(one, one, 1, x, y); }},
      {"F", [](CMStatisticqv& m, double& x, double& y) { return m.F_test(one, 1, b, 5, x, y); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double x = 0, y = 0;
    EXPECT_EQ(c.run(s, x, y), 0);
    EXPECT_TRUE(std::isnan(x));
    EXPECT_TRUE(std::isnan(y));
  }
}

TEST(CMStatistic, SpecialFunctionsAgainstScipy) {
  CMStatisticqv s;
  for (size_t i = 0; i < std::size(statfix::kGammalnX); ++i) {
    SCOPED_TRACE(statfix::kGammalnX[i]);
    EXPECT_TRUE(near(s.gammln(statfix::kGammalnX[i]), statfix::kGammaln[i], 1e-9));
  }
  for (size_t i = 0; i < std::size(statfix::kBetai); ++i) {
    const double* a = statfix::kBetaiArgs[i];
    SCOPED_TRACE(::testing::Message() << a[0] << ", " << a[1] << ", " << a[2]);
    EXPECT_TRUE(near(s.betai(a[0], a[1], a[2]), statfix::kBetai[i], 1e-9));
  }
  // Outside the domain there is no value.
  EXPECT_TRUE(std::isnan(s.betai(2, 3, 1.5)));
  EXPECT_TRUE(std::isnan(s.betai(0, 3, 0.5)));
  EXPECT_TRUE(std::isnan(s.betai(2, 3, std::nan(""))));
  // The Recipes fraction returns what it reached after its 100 terms.
  EXPECT_TRUE(std::isfinite(s.betacf(5e5, 4.5e5, 0.5263)));
  EXPECT_NEAR(s.betacf(2, 3, 0.4) * std::exp(s.gammln(5) - s.gammln(2) - s.gammln(3) + 2 * std::log(0.4) +
                                             3 * std::log(0.6)) / 2,
              0.5248, 1e-12);
}

TEST(CMStatistic, FisherTransformsAndTheCorrelationT) {
  CMStatisticqv s;
  EXPECT_NEAR(s.getCorZ(0.5), std::atanh(0.5), 1e-15);
  EXPECT_EQ(s.getCorZ(0.0), 0.0);
  EXPECT_TRUE(std::isfinite(s.getCorZ(1.0)));  // the tiny term keeps r = 1 finite
  EXPECT_NEAR(s.getCorT(0.5, 27), 0.5 * std::sqrt(25 / 0.75), 1e-12);
  EXPECT_NEAR(s.staticR2T(0.5, 27), 0.5 / std::sqrt(0.75 / 25), 1e-12);
  EXPECT_EQ(s.staticR2T(0.5, 2), 0.0);
  EXPECT_EQ(s.staticTvalue2Pvalue(2.0, 10), 0);
  EXPECT_EQ(s.staticZvalue2Pvalue(), 0);
}

TEST(CMStatistic, SpearmanSignificanceAgainstScipy) {
  CMStatisticqv s;
  for (const statfix::GoldenSpearman& g : statfix::kGoldenSpearman) {
    SCOPED_TRACE(g.n);
    double both = 0, left = 0, right = 0;
    ASSERT_EQ(s.rankcorrelationsignificance(g.r, g.n, &both, &left, &right), 1);
    EXPECT_NEAR(both, g.p, 1e-2);
    EXPECT_NEAR(right, g.p / 2, 1e-2);  // every r here is positive
    EXPECT_NEAR(left, 1 - g.p / 2, 1e-2);
  }
  double both = 0, left = 0, right = 0;
  ASSERT_EQ(s.rankcorrelationsignificance(0.0, 10, &both, &left, &right), 1);
  EXPECT_DOUBLE_EQ(both, 1.0);
  EXPECT_DOUBLE_EQ(left, 0.5);
  EXPECT_DOUBLE_EQ(right, 0.5);
  for (int64_t n : {4, 0, -3}) {
    both = left = right = 0;
    EXPECT_EQ(s.rankcorrelationsignificance(0.3, n, &both, &left, &right), 0);
    EXPECT_EQ(both, 1.0);
    EXPECT_EQ(left, 1.0);
    EXPECT_EQ(right, 1.0);
  }
  EXPECT_EQ(s.rankcorrelationsignificance(std::nan(""), 20, &both, nullptr, nullptr), 0);
  EXPECT_EQ(both, 1.0);
}
