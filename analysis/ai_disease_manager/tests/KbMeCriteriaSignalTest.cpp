// The criteria detection's signal primitives: the documented small cases, and each primitive
// against a brute-force restatement on seeded series with ties, plateaus and NaN.
#include "analysis/ai_disease_manager/KbMeCriteriaSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

namespace {

struct Crits {
  std::vector<uint64_t> idx;
  std::vector<int> sign;
};

Crits crits(const std::vector<double>& x) {
  const int64_t n = static_cast<int64_t>(x.size());
  std::vector<uint64_t> idx(n + 1);
  std::vector<int> sign(n + 1);
  const int64_t r = find_crits(x.data(), idx.data(), sign.data(), n);
  return {{idx.begin(), idx.begin() + r + 1}, {sign.begin(), sign.begin() + r + 1}};
}

TEST(KbMeCriteriaSignal, MeansOfTheBandEdges) {
  double m = 0;
  ASSERT_EQ(arithmetricGeometricMean(80, 250, m), 1);
  EXPECT_EQ(m, 152.98346463870416);
  EXPECT_EQ(arithmetricGeometricMean(-1, 2, m), 0);
  // Pairs whose means settle an ulp apart still end.
  for (double a : {1e-300, 0.1, 3.0, 1e300}) {
    ASSERT_EQ(arithmetricGeometricMean(a, 7.3, m), 1);
    EXPECT_TRUE(std::isfinite(m));
  }
  ASSERT_EQ(getGeometricMean(4, 9, m), 1);
  EXPECT_EQ(m, 6.0);
  ASSERT_EQ(getHarmonicMean(2, 6, m), 1);
  EXPECT_EQ(m, 3.0);
  EXPECT_EQ(getHarmonicMean(0, 6, m), 0);
  EXPECT_EQ(getHarmonicMean(2, -2, m), 0);
}

TEST(KbMeCriteriaSignal, FindCritsCases) {
  struct Case {
    std::vector<double> x;
    std::vector<uint64_t> idx;
    std::vector<int> sign;
  };
  const Case cases[] = {
      {{0, 1, 2, 1, 0}, {0, 2, 4, 5}, {-1, 1, -1, 1}},
      {{0, 1, 1, 1, 0}, {0, 3, 4, 5}, {-1, 1, -1, 1}},  // plateau centre, half rounded up
      {{3, 2, 1, 2, 3, 2}, {0, 2, 4, 5, 6}, {1, -1, 1, -1, 1}},
      {{5, 5, 6, 4}, {0, 2, 3, 4}, {-1, 1, -1, 1}},      // leading run of equals skipped
      {{2, 2, 2}, {0, 3}, {-1, 1}},                        // no movement at all
  };
  for (const Case& c : cases) {
    const Crits r = crits(c.x);
    EXPECT_EQ(r.idx, c.idx);
    EXPECT_EQ(r.sign, c.sign);
  }
}

TEST(KbMeCriteriaSignal, FindCritsMatchesBruteForceOnTieFreeSeries) {
  std::mt19937_64 rng(3);
  std::normal_distribution<double> g;
  for (int n : {2, 3, 17, 500}) {
    std::vector<double> x(n);
    for (auto& v : x) v = g(rng);
    // Start, every interior turning point, the last sample, the end marker; signs alternate.
    std::vector<uint64_t> idx = {0};
    for (int i = 1; i + 1 < n; ++i)
      if ((x[i] - x[i - 1]) * (x[i + 1] - x[i]) < 0) idx.push_back(i);
    idx.push_back(n - 1);
    idx.push_back(n);
    const Crits r = crits(x);
    EXPECT_EQ(r.idx, idx) << n;
    ASSERT_EQ(r.sign.size(), idx.size());
    EXPECT_EQ(r.sign[0], x[1] > x[0] ? -1 : 1);
    for (size_t k = 1; k < r.sign.size(); ++k) EXPECT_EQ(r.sign[k], -r.sign[k - 1]);
  }
}

TEST(KbMeCriteriaSignal, InterpolationThroughKnots) {
  const uint64_t knots[] = {0, 4};
  const double values[] = {0, 8};
  double out[6];
  interp1(knots, 2, values, 6, out);
  EXPECT_EQ(std::vector<double>(out, out + 6), (std::vector<double>{0, 2, 4, 6, 8, 10}));

  EXPECT_EQ(findNearestNeighbourIndex(5, knots, 2), 1);
  EXPECT_EQ(findNearestNeighbourIndex(3, knots, 2), 0);
  const uint64_t late[] = {3, 6};
  EXPECT_EQ(findNearestNeighbourIndex(2, late, 2), -1);
  interp1(late, 2, values, 6, out);
  EXPECT_EQ(out[2], DBL_MAX);

  // Sorted knots with a repeat and unsorted knots against the nearest-knot rule point by point.
  std::mt19937_64 rng(9);
  std::uniform_real_distribution<double> u(-2, 2);
  const std::vector<std::vector<uint64_t>> sets = {{0, 3, 3, 7, 12, 20}, {0, 9, 4, 15, 2}};
  for (const auto& k : sets) {
    std::vector<double> v(k.size());
    for (auto& e : v) e = u(rng);
    std::vector<double> got(25);
    interp1(k.data(), static_cast<uint32_t>(k.size()), v.data(), 25, got.data());
    for (int64_t t = 0; t < 25; ++t) {
      const int64_t j = findNearestNeighbourIndex(t, k.data(), static_cast<int64_t>(k.size()));
      const size_t a = std::min<size_t>(j, k.size() - 2);  // the last knot continues the last segment
      const double dk = double(k[a + 1]) - double(k[a]);
      const double slope = dk == 0 ? 0 : (v[a + 1] - v[a]) / dk;
      EXPECT_NEAR(got[t], v[a] + (t - double(k[a])) * slope, 1e-12) << t;
    }
  }
}

TEST(KbMeCriteriaSignal, SlidingSnrAgainstBruteForce) {
  std::mt19937_64 rng(4);
  std::normal_distribution<double> g;
  const uint32_t n = 400;
  std::vector<double> s(n), f(n), out(n);
  for (uint32_t k = 0; k < n; ++k) {
    s[k] = std::sin(0.3 * k) + 0.2 * g(rng);
    f[k] = s[k] + 0.05 * g(rng);
  }
  for (int w : {2, 7, 40}) {
    sliding_snr(s.data(), f.data(), out.data(), n, w);
    auto snr = [&](uint32_t start) {
      double N = 0, E = 0;
      for (int k = 0; k < w; ++k) {
        N += (f[start + k] - s[start + k]) * (f[start + k] - s[start + k]);
        E += s[start + k] * s[start + k];
      }
      return std::sqrt(E / w) / (N / w);
    };
    const uint32_t first = w / 2 - 1, last = first + (n - w);
    for (uint32_t p = 0; p < n; ++p) {
      const uint32_t start = p < first ? 0 : (p > last ? n - w : p - first);
      EXPECT_NEAR(out[p], snr(start), 1e-12 * snr(start)) << w << " " << p;
    }
  }
  // No noise: 0 everywhere.
  sliding_snr(s.data(), s.data(), out.data(), n, 9);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](double v) { return v == 0; }));
}

// The rank of each centred window, as the filter defines it.
std::vector<double> bruteQuantile(const std::vector<double>& in, double proportion, int window) {
  const int64_t n = static_cast<int64_t>(in.size());
  const int64_t w = window % 2 ? window : window + 1;
  const int64_t r = static_cast<int64_t>((w - 1) * proportion + 0.5);
  std::vector<double> out(n);
  auto q = [&](int64_t first) {
    std::vector<double> v(in.begin() + first, in.begin() + first + w);
    std::sort(v.begin(), v.end());
    return v[r];
  };
  for (int64_t j = 0; j < n; ++j) out[j] = q(std::clamp<int64_t>(j - w / 2, 0, n - w));
  return out;
}

TEST(KbMeCriteriaSignal, ProportionFilterAgainstBruteForce) {
  std::mt19937_64 rng(8);
  std::uniform_int_distribution<int> level(0, 6);  // many ties
  std::vector<double> x(300);
  for (auto& v : x) v = level(rng) * 0.5;
  for (double p : {0.0, 0.25, 0.5, 1.0})
    for (int w : {1, 4, 5, 31}) {
      std::vector<double> in = x, out(x.size());
      proportion_filt(in.data(), out.data(), static_cast<int64_t>(in.size()), p, w);
      EXPECT_EQ(out, bruteQuantile(x, p, w)) << p << " " << w;
    }
  // A slow wave through a long window, with the largest doubles among its values.
  std::vector<double> smooth(2000);
  for (size_t i = 0; i < smooth.size(); ++i) smooth[i] = std::sin(double(i) / 150.0) + (i % 97 == 0 ? DBL_MAX : 0.0);
  smooth[1500] = -DBL_MAX;
  for (double p : {0.1, 0.5, 0.9}) {
    std::vector<double> in = smooth, out(smooth.size());
    proportion_filt(in.data(), out.data(), static_cast<int64_t>(in.size()), p, 201);
    EXPECT_EQ(out, bruteQuantile(smooth, p, 201)) << p;
  }
  // Window 4 is window 5.
  std::vector<double> a = x, b = x, oa(x.size()), ob(x.size());
  proportion_filt(a.data(), oa.data(), 300, 0.5, 4);
  proportion_filt(b.data(), ob.data(), 300, 0.5, 5);
  EXPECT_EQ(oa, ob);
}

TEST(KbMeCriteriaSignal, ProportionFilterSkipsNonFiniteInput) {
  std::vector<double> in = {1, 5, 3, 2, NAN, 4, INFINITY, 0, 6, 7};
  std::vector<double> out(in.size(), -99.0);
  proportion_filt(in.data(), out.data(), 10, 0.5, 3);
  // The bad inputs are zeroed; their steps leave the window and their output position alone.
  EXPECT_EQ(in[4], 0.0);
  EXPECT_EQ(in[6], 0.0);
  // Windows: {1,5,3} -> 3 at 0,1; {5,3,2} -> 3 at 2; NaN skipped (3 unwritten); {3,2,4} -> 3 at 4;
  // inf skipped (5 unwritten); {2,4,0} -> 2 at 6; {4,0,6} -> 4 at 7; {0,6,7} -> 6 at 8 and 9.
  EXPECT_EQ(out, (std::vector<double>{3, 3, 3, -99, 3, -99, 2, 4, 6, 6}));
}

}  // namespace
