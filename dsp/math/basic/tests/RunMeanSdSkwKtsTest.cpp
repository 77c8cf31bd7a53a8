// One-pass moments against two-pass sums in long double, the merge against one pass over all
// values, and merges of more values than 64-bit cubes of the count can hold.
#include "dsp/math/basic/RunMeanSdSkwKts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

struct Moments {
  double mean, variance, skew, kurt;
};

// Two passes in long double: sample variance, population skewness and excess kurtosis.
Moments twoPass(const std::vector<double>& x) {
  long double mean = 0;
  for (double v : x) mean += v;
  mean /= x.size();
  long double m2 = 0, m3 = 0, m4 = 0;
  for (double v : x) {
    const long double d = v - mean;
    m2 += d * d;
    m3 += d * d * d;
    m4 += d * d * d * d;
  }
  const long double n = x.size();
  return {static_cast<double>(mean), static_cast<double>(m2 / (n - 1)),
          static_cast<double>(std::sqrt(n) * m3 / std::pow(m2, 1.5L)), static_cast<double>(n * m4 / (m2 * m2) - 3)};
}

CRunMeanSdSkwKts pushAll(const std::vector<double>& x, size_t from, size_t to) {
  CRunMeanSdSkwKts r;
  for (size_t i = from; i < to; ++i) r.Push(x[i]);
  return r;
}

void expectMoments(const CRunMeanSdSkwKts& r, const Moments& m, double tol) {
  EXPECT_NEAR(r.Mean(), m.mean, tol * std::fabs(m.mean) + 1e-300);
  EXPECT_NEAR(r.Variance(), m.variance, tol * m.variance);
  EXPECT_NEAR(r.Skewness(), m.skew, tol * 10);
  EXPECT_NEAR(r.Kurtosis(), m.kurt, tol * 10);
}

}  // namespace

TEST(RunMeanSdSkwKts, DocumentedSmallCases) {
  CRunMeanSdSkwKts r;
  for (double v : {1.0, 2.0, 3.0, 4.0}) r.Push(v);
  EXPECT_EQ(r.NumDataValues(), 4);
  EXPECT_DOUBLE_EQ(r.Mean(), 2.5);
  EXPECT_DOUBLE_EQ(r.Variance(), 5.0 / 3.0);
  EXPECT_DOUBLE_EQ(r.StandardDeviation(), std::sqrt(5.0 / 3.0));
  EXPECT_NEAR(r.Skewness(), 0.0, 1e-15);
  EXPECT_DOUBLE_EQ(r.Kurtosis(), -1.36);

  CRunMeanSdSkwKts one;
  one.Push(7.0);
  EXPECT_EQ(one.Variance(), 0.0);
  EXPECT_EQ(one.StandardDeviation(), 0.0);
  EXPECT_TRUE(std::isnan(one.Skewness()));
  EXPECT_EQ(one.Kurtosis(), 0.0);

  CRunMeanSdSkwKts empty, other;
  empty += other;
  EXPECT_EQ(empty.NumDataValues(), 0);
  EXPECT_EQ(empty.Mean(), 0.0);
  r.Clear();
  EXPECT_EQ(r.NumDataValues(), 0);
  EXPECT_EQ(r.m_M4, 0.0);
}

TEST(RunMeanSdSkwKts, OnePassAndMergesAgreeWithTwoPassSums) {
  std::mt19937_64 rng(11);
  std::gamma_distribution<double> skewed(2.0, 3e-13);  // skewed, in tesla
  std::vector<double> x(5000);
  for (double& v : x) v = 1e-12 + skewed(rng);
  const Moments truth = twoPass(x);
  expectMoments(pushAll(x, 0, x.size()), truth, 1e-12);

  // Unequal halves, an empty part and many small parts merged in turn.
  for (size_t split : {size_t{0}, size_t{1}, size_t{1234}, x.size()}) {
    SCOPED_TRACE(split);
    CRunMeanSdSkwKts a = pushAll(x, 0, split);
    a += pushAll(x, split, x.size());
    EXPECT_EQ(a.NumDataValues(), static_cast<int64_t>(x.size()));
    expectMoments(a, truth, 1e-12);
  }
  CRunMeanSdSkwKts merged;
  for (size_t from = 0; from < x.size(); from += 97) merged += pushAll(x, from, std::min(from + 97, x.size()));
  expectMoments(merged, truth, 1e-12);
}

TEST(RunMeanSdSkwKts, MergesBeyondTwoMillionValues) {
  // 3,000,000 + 1,000,000 values: n^3 = 6.4e19 does not fit in a signed 64-bit integer.
  std::mt19937_64 rng(5);
  std::exponential_distribution<double> e(1.0);
  std::vector<double> x(4'000'000);
  for (size_t i = 0; i < x.size(); ++i) x[i] = e(rng) + (i < 3'000'000 ? 0.0 : 0.5);
  CRunMeanSdSkwKts a = pushAll(x, 0, 3'000'000);
  a += pushAll(x, 3'000'000, x.size());
  const Moments truth = twoPass(x);
  expectMoments(a, truth, 1e-9);
}
