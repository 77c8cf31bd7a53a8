// Running statistics with their switches and merges, the running regression and the
// interquartile range, checked against scipy.stats.
#include "dsp/math/statistic/RunStatistic.h"

#include "dsp/math/statistic/tests/StatFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Puts the four process-wide switches back to their defaults when a test ends.
class RunStatisticTest : public ::testing::Test {
 protected:
  // The switches are static and would carry over into the next test. GoogleTest calls this even
  // when a failed ASSERT leaves the test body early.
  void TearDown() override {
    CRunStatistic::setSampleEffect(0);
    CRunStatistic::setSqrtSmaple(0);
    CRunStatistic::setAdjustSample(0);
    CRunStatistic::setExcessKurtosis(1);
  }
};

CRunStatistic pushAll(const std::vector<double>& v) {
  CRunStatistic s;
  for (double x : v) s.Push(x);
  return s;
}

::testing::AssertionResult near(double a, double b, double tol) {
  // The tolerance is absolute while |b| is below 1 and relative above: with tol 1e-12, b = 200
  // allows 2e-10. A not-a-number on either side makes the comparison false and so fails.
  if (std::fabs(a - b) <= tol * std::max(1.0, std::fabs(b))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " against " << b << " (difference " << a - b << ")";
}

}  // namespace

TEST_F(RunStatisticTest, OneToFour) {
  const CRunStatistic s = pushAll({1, 2, 3, 4});
  EXPECT_EQ(s.NumDataValues(), 4);
  EXPECT_DOUBLE_EQ(s.Mean(), 2.5);
  EXPECT_DOUBLE_EQ(s.Variance(), 5.0 / 3.0);
  EXPECT_EQ(s.Min(), 1);
  EXPECT_EQ(s.Max(), 4);
  EXPECT_DOUBLE_EQ(s.absMean(), 2.5);
  EXPECT_DOUBLE_EQ(s.Rms(), std::sqrt(7.5));
  // The deviations -1.5, -0.5, 0.5, 1.5 give M2 = 5 and M4 = 10.25, so 4 x 10.25 / 25 = 1.64, less
  // 3.
  EXPECT_DOUBLE_EQ(s.Kurtosis(), -1.36);
  EXPECT_NEAR(s.Skewness(), 0.0, 1e-15);
  // Takes effect on the filled accumulator s, because the switch is read when Kurtosis is called
  // and not when values are pushed.
  CRunStatistic::setExcessKurtosis(0);
  EXPECT_DOUBLE_EQ(s.Kurtosis(), 1.64);

  // Mixed signs separate the two kinds of extremes: the smallest value is -3, but the smallest
  // magnitude is 2.
  const CRunStatistic e = pushAll({-3, 2});
  EXPECT_EQ(e.Min(), -3);
  EXPECT_EQ(e.Max(), 2);
  EXPECT_EQ(e.absMin(), 2);
  EXPECT_EQ(e.absMax(), 3);
  EXPECT_EQ(e.Skewness(), 0.0);  // fewer than three values
  EXPECT_EQ(pushAll({1, 5, 2}).Kurtosis(), 0.0);  // fewer than four
  // With no values the guards must give 0 where a plain division by the count would give
  // not-a-number.
  const CRunStatistic empty;
  for (double v : {empty.Mean(), empty.Variance(), empty.StandardDeviation(), empty.absMean(), empty.Rms(),
                   empty.Min(), empty.absMax(), empty.Skewness(), empty.Kurtosis()})
    EXPECT_EQ(v, 0.0);
}

TEST_F(RunStatisticTest, MomentsAsScipyDefinesThem) {
  for (const statfix::GoldenMoments& g : statfix::kGoldenMoments) {
    SCOPED_TRACE(g.name);
    // Filled once for all four cases; the switches change only how the same sums are read.
    const CRunStatistic s = pushAll(statfix::skewed(g.n, g.seed));
    EXPECT_TRUE(near(s.Mean(), g.mean, 1e-12));
    EXPECT_TRUE(near(s.Variance(), g.var, 1e-12));
    struct Case {
      int adjust, excess;
      double skew, kurt;
    } cases[] = {{0, 1, g.g1, g.g2}, {1, 1, g.G1, g.G2}, {0, 0, g.g1, g.b2}, {1, 0, g.G1, g.B2}};
    // Skewness depends on the adjust switch alone, so its expected value repeats when only the
    // excess switch changes.
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "adjust " << c.adjust << ", excess " << c.excess);
      CRunStatistic::setAdjustSample(c.adjust);
      CRunStatistic::setExcessKurtosis(c.excess);
      EXPECT_TRUE(near(s.Skewness(), c.skew, 1e-12));
      EXPECT_TRUE(near(s.Kurtosis(), c.kurt, 1e-12));
    }
  }
}

TEST_F(RunStatisticTest, TheOtherSwitches) {
  const CRunStatistic s = pushAll(statfix::skewed(1000, 41));
  // Rebuilt from the raw sums, so that each switch can be checked as a bare factor or offset
  // without golden values.
  const double n = 1000, q = s.m_M4 / (s.m_M2 * s.m_M2), p = std::pow(s.m_M2, 1.5);
  CRunStatistic::setSampleEffect(1);
  EXPECT_DOUBLE_EQ(s.Skewness(), s.m_M3 / p);
  EXPECT_DOUBLE_EQ(s.Kurtosis(), q - 3);
  CRunStatistic::setAdjustSample(1);  // no effect while the sample effect is removed
  EXPECT_DOUBLE_EQ(s.Kurtosis(), q - 3);
  CRunStatistic::setExcessKurtosis(0);
  EXPECT_DOUBLE_EQ(s.Kurtosis(), q);
  // The sample effect must be off again here: while it is on, Kurtosis returns before the root
  // switch can matter. The excess switch stays at 0, so no 3 is subtracted below.
  CRunStatistic::setSampleEffect(0);
  CRunStatistic::setAdjustSample(0);
  CRunStatistic::setSqrtSmaple(1);
  EXPECT_DOUBLE_EQ(s.Kurtosis(), std::sqrt(n) * q);
  EXPECT_DOUBLE_EQ(s.Skewness(), std::sqrt(n) * s.m_M3 / p);  // the root switch leaves skewness alone

  // A switch turns its value over and reports it; set stores what it is given.
  EXPECT_EQ(CRunStatistic::switchSqrtSmaple(), 0);
  EXPECT_EQ(CRunStatistic::switchSqrtSmaple(), 1);
  EXPECT_EQ(CRunStatistic::getSqrtSmaple(), 1);
  // Gives 1 because the excess switch was set to 0 above. The next two also start from 0, having
  // been reset before the root switch was tested.
  EXPECT_EQ(CRunStatistic::switchExcessKurtosis(), 1);
  EXPECT_EQ(CRunStatistic::switchSampleEffect(), 1);
  EXPECT_EQ(CRunStatistic::switchAdjustSample(), 1);
  // The setter stores 5 as it is, without reducing it to 1; the statistics test only for nonzero.
  EXPECT_EQ(CRunStatistic::setAdjustSample(5), 5);
  EXPECT_EQ(CRunStatistic::getAdjustSample(), 5);
  EXPECT_EQ(CRunStatistic::getSampleEffect(), 1);
  EXPECT_EQ(CRunStatistic::getExcessKurtosis(), 1);
}

TEST_F(RunStatisticTest, MergesMatchOnePassBeyondTwoMillionValues) {
  // 2.5 million values merged from three uneven parts: the count products pass 2^63 in n^3.
  const statfix::GoldenMoments& g = statfix::kGoldenMoments[1];
  ASSERT_EQ(g.n, 2500000);
  const std::vector<double> v = statfix::skewed(g.n, g.seed);
  CRunStatistic parts[3];
  // The parts hold 1000, 1699000 and 800000 values, so the merge meets very unequal counts.
  for (size_t i = 0; i < v.size(); ++i) parts[i < 1000 ? 0 : i < 1700000 ? 1 : 2].Push(v[i]);
  CRunStatistic total;
  // The total starts empty, so the first merge takes the copying path and the other two combine
  // sums.
  for (const CRunStatistic& p : parts) total += p;
  const CRunStatistic one = pushAll(v);
  EXPECT_EQ(total.NumDataValues(), g.n);
  EXPECT_TRUE(near(total.Mean(), g.mean, 1e-12));
  EXPECT_TRUE(near(total.Variance(), g.var, 1e-12));
  EXPECT_TRUE(near(total.Skewness(), g.g1, 1e-12));
  EXPECT_TRUE(near(total.Kurtosis(), g.g2, 1e-12));
  EXPECT_TRUE(near(total.Skewness(), one.Skewness(), 1e-12));
  // Extremes are picked by comparison and never rounded, so they must match exactly, while the
  // merged sums need a tolerance.
  EXPECT_EQ(total.Min(), one.Min());
  EXPECT_EQ(total.Max(), one.Max());
  EXPECT_EQ(total.absMin(), one.absMin());
  EXPECT_EQ(total.absMax(), one.absMax());
  EXPECT_TRUE(near(total.Rms(), one.Rms(), 1e-12));
  EXPECT_TRUE(near(total.absMean(), one.absMean(), 1e-12));

  // Into an empty accumulator a merge gives exactly the filled one; empty into empty is empty.
  CRunStatistic fresh;
  fresh += parts[0];
  // Compares bytes, which is stricter than comparing values: even 0.0 and -0.0 would differ. It
  // covers the inherited moments as well as the extremes and sums.
  EXPECT_EQ(std::memcmp(&fresh, &parts[0], sizeof(CRunStatistic)), 0);
  CRunStatistic copy = parts[0];
  copy += CRunStatistic();
  EXPECT_EQ(std::memcmp(&copy, &parts[0], sizeof(CRunStatistic)), 0);
  CRunStatistic e1, e2;
  e1 += e2;
  EXPECT_EQ(e1.NumDataValues(), 0);
  EXPECT_EQ(e1.Mean(), 0.0);
}

TEST(CRunRegression, LineAndMerge) {
  CRunRegression r;
  r.Push(0, 1);
  r.Push(1, 3);
  // The cross sum is now 4 and the squares of x sum to 2, hence the slope 2; the means 1 and 3
  // then give the intercept 3 - 2 x 1 = 1.
  r.Push(2, 5);
  EXPECT_DOUBLE_EQ(r.Slope(), 2);
  EXPECT_DOUBLE_EQ(r.Intercept(), 1);
  EXPECT_DOUBLE_EQ(r.Correlation(), 1);
  EXPECT_EQ(r.NumDataValues(), 3);

  // Pairs of noisy data merged in two parts give the single-pass fit.
  const std::vector<double> x = statfix::uniform(500, 61), e = statfix::uniform(500, 62);
  CRunRegression all, a, b;
  // Each pair goes to the full fit and to one of two parts, 123 pairs in a and 377 in b.
  for (size_t i = 0; i < x.size(); ++i) {
    const double y = 0.5 - 1.5 * x[i] + 0.1 * e[i];
    all.Push(x[i], y);
    (i < 123 ? a : b).Push(x[i], y);
  }
  a += b;
  EXPECT_NEAR(a.Slope(), all.Slope(), 1e-12);
  EXPECT_NEAR(a.Intercept(), all.Intercept(), 1e-12);
  EXPECT_NEAR(a.Correlation(), all.Correlation(), 1e-12);
  // The noise term shifts the fitted slope slightly away from -1.5, hence the wide tolerance.
  EXPECT_NEAR(all.Slope(), -1.5, 0.02);
  CRunRegression fresh;
  fresh += all;
  // Exact equality holds because merging into an empty regression copies the other one.
  EXPECT_EQ(fresh.Slope(), all.Slope());
  all.Clear();
  EXPECT_EQ(all.NumDataValues(), 0);
}

TEST(CRunStatisticqv, MedianIndex) {
  CRunStatisticqv s;
  EXPECT_EQ(s.getMedian(1, 5), 3);
  EXPECT_EQ(s.getMedian(0, 4), 2);
  // An even count has two middle indices, 2 and 3, and the lower one is returned: (4 - 1 + 2) / 2
  // + 1 - 1 = 2.
  EXPECT_EQ(s.getMedian(1, 4), 2);
}

TEST(CRunStatisticqv, InterquartileRangeAsScipy) {
  CRunStatisticqv s;
  double v[] = {5, 1, 4, 2, 3};
  // Five values put the quartiles exactly on indices 3 and 1, so the range is 4 - 2 with no
  // interpolation.
  EXPECT_DOUBLE_EQ(s.getIQR(v, 5), 2.0);
  EXPECT_EQ(std::vector<double>(v, v + 5), (std::vector<double>{1, 2, 3, 4, 5}));
  double f[] = {0.25, -1.5, 0.125};
  // The result is dropped on purpose; this call checks only the in-place order of negative and
  // fractional values.
  s.getIQR(f, 3);
  EXPECT_EQ(std::vector<double>(f, f + 3), (std::vector<double>{-1.5, 0.125, 0.25}));

  // 1..n in a scrambled order, for every small n (the short arrays stay inside their ends).
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    std::vector<double> a;
    // Multiplying by n - 1 modulo n visits each residue once, so the array is a permutation of
    // 1..n: for n = 4 it is 1, 4, 3, 2.
    for (int i = 0; i < n; ++i) a.push_back((i * (n - 1)) % n + 1);
    EXPECT_DOUBLE_EQ(s.getIQR(a.data(), n), statfix::kIqrOfOneToN[n - 1]);
  }
  std::vector<double> u = statfix::uniform(101, 51);
  // With 101 values the quartile indices are the whole numbers 75 and 25, so the range is a plain
  // difference of two elements.
  EXPECT_NEAR(s.getIQR(u.data(), 101), statfix::kIqrUniform101, 1e-15);
  EXPECT_EQ(s.getIQR(nullptr, 5), 0.0);
  EXPECT_EQ(s.getIQR(v, 0), 0.0);

  // A million zeros sort without deep recursion; not-a-number goes last.
  std::vector<double> zeros(1000000, 0.0);
  EXPECT_EQ(s.getIQR(zeros.data(), static_cast<int64_t>(zeros.size())), 0.0);
  double withNaN[] = {3, std::numeric_limits<double>::quiet_NaN(), 1, 2, 4};
  // Only the order is checked: the four numbers ascend in front and the not-a-number takes the
  // last place.
  s.getIQR(withNaN, 5);
  EXPECT_EQ(withNaN[0], 1);
  EXPECT_EQ(withNaN[3], 4);
  EXPECT_TRUE(std::isnan(withNaN[4]));
}
