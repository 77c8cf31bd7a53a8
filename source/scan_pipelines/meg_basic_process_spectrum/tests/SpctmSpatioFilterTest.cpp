#include "source/scan_pipelines/meg_basic_process_spectrum/SpctmSpatioFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One time point, F frequencies, S sensors, from rows given frequency by frequency.
CSpctmCube cube(const std::vector<std::vector<double>>& rows) {
  CSpctmCube c;
  c.init(1, static_cast<int64_t>(rows.size()), static_cast<int64_t>(rows[0].size()));
  for (size_t f = 0; f < rows.size(); ++f)
    for (size_t s = 0; s < rows[f].size(); ++s) c.at(0, static_cast<int64_t>(f), static_cast<int64_t>(s)) = rows[f][s];
  return c;
}

}  // namespace

// A hand case: u = (1, 2), w = (2, 1) give the signed squares (1, 4) and (4, 1) of equal RMS
// sqrt(8.5): correlation 8/17, output 3 / sqrt(8.5), no level difference.
TEST(SpctmSpatioFilter, OnePartHandCase) {
  CSpctmSpatioFilterqv filter;
  const CSpctmCube u = cube({{1, 2}}), w = cube({{2, 1}});
  std::vector<double> v(9, -1.0);
  ASSERT_EQ(filter.spctmX_SpatioFilter(0, &u, &w, 9, v.data()), 1);
  EXPECT_NEAR(v[0], 8.0 / 17.0, 1e-15);
  EXPECT_NEAR(v[1], 8.0 / 17.0, 1e-15);
  EXPECT_NEAR(v[5], 3.0 / std::sqrt(8.5), 1e-15);
  EXPECT_EQ(v[3], 0.0);
  EXPECT_EQ(v[4], 0.0);
  EXPECT_NEAR(v[6], std::sqrt(8.5), 1e-15);
  EXPECT_NEAR(v[7], std::sqrt(8.5), 1e-15);
  EXPECT_EQ(v[8], 0.0);
}

TEST(SpctmSpatioFilter, OnePartProperties) {
  const CSpctmCube a = cube({{1, -2, 3}, {0.5, 4, -1}, {2, 2, 1}});
  CSpctmSpatioFilterqv filter;
  std::vector<double> v(21, 7.0);
  // Equal patterns: correlation 1 everywhere, no level difference; entries past 9 zeroed.
  ASSERT_EQ(filter.spctmX_SpatioFilter(0, &a, &a, 21, v.data()), 1);
  for (int k : {0, 1, 2}) EXPECT_NEAR(v[k], 1.0, 1e-14) << k;
  EXPECT_EQ(v[3], 0.0);
  EXPECT_EQ(v[4], 0.0);
  EXPECT_EQ(v[6], v[7]);
  EXPECT_EQ(v[8], 0.0);
  for (int k = 9; k < 21; ++k) EXPECT_EQ(v[k], 0.0) << k;
  // Opposite patterns: every correlation -1, so no positive largest one.
  CSpctmCube minus = a;
  for (double& x : minus.v) x = -x;
  ASSERT_EQ(filter.spctmX_SpatioFilter(0, &a, &minus, 9, v.data()), 1);
  EXPECT_NEAR(v[0], -1.0, 1e-14);
  EXPECT_EQ(v[1], 0.0);
  EXPECT_EQ(v[8], 0.0);
  // A doubled second pattern: scale-free slots unchanged, its level four times larger.
  const CSpctmCube b = cube({{2, 1, -1}, {1, 1, 3}, {-2, 0.5, 1}});
  CSpctmCube b2 = b;
  for (double& x : b2.v) x *= 2;
  std::vector<double> one(9), two(9);
  ASSERT_EQ(filter.spctmX_SpatioFilter(0, &a, &b, 9, one.data()), 1);
  ASSERT_EQ(filter.spctmX_SpatioFilter(0, &a, &b2, 9, two.data()), 1);
  for (int k : {0, 1, 2, 5, 8}) EXPECT_NEAR(two[k], one[k], 1e-14) << k;
  EXPECT_NEAR(two[6], 4.0 * one[6], 1e-12);
  // A frequency where the second pattern is zero: correlation and output 0 there, and the
  // first pattern's level enters as its sum of squares (1 + 16 + 81 of the signed squares).
  const CSpctmCube z = cube({{1, -2, 3}, {0, 0, 0}}), y = cube({{1, -2, 3}, {1, 2, 3}});
  ASSERT_EQ(filter.spctmX_SpatioFilter(0, &y, &z, 9, v.data()), 1);
  const double rms0 = std::sqrt(98.0 / 3.0);
  EXPECT_NEAR(v[0], 0.5, 1e-14);
  EXPECT_NEAR(v[7], (rms0 + 98.0) / 2.0, 1e-12);
  EXPECT_NEAR(v[6], rms0 / 2.0, 1e-12);
  EXPECT_NEAR(v[4], rms0 / 98.0 / 2.0, 1e-12);
}

TEST(SpctmSpatioFilter, RealAndImaginaryParts) {
  const CSpctmCube re = cube({{1, -2, 3}, {0.5, 4, -1}}), im = cube({{2, 1, 1}, {-1, 3, 2}});
  CSpctmSpatioFilterqv filter;
  std::vector<double> v(12, 5.0);
  ASSERT_EQ(filter.spctmRI_SpatioFilter(0, &re, &im, &re, &im, 12, v.data()), 1);
  for (int k : {0, 1, 2, 5, 6}) EXPECT_NEAR(v[k], 1.0, 1e-14) << k;
  EXPECT_EQ(v[3], 0.0) << "no level difference";
  EXPECT_EQ(v[7], 0.0);
  EXPECT_EQ(v[9], 0.0);
  // An all-zero imaginary frequency leaves that frequency's four patterns unscaled: the real
  // correlation there is the raw sum of products over S, not 1.
  const CSpctmCube imZero = cube({{2, 1, 1}, {0, 0, 0}});
  ASSERT_EQ(filter.spctmRI_SpatioFilter(0, &re, &imZero, &re, &imZero, 12, v.data()), 1);
  const double raw = (std::pow(0.5, 4) + std::pow(4.0, 4) + 1.0) / 3.0;
  EXPECT_NEAR(v[0], (1.0 + raw) / 2.0, 1e-12);
  EXPECT_NEAR(v[5], 0.5, 1e-14);
}

TEST(SpctmSpatioFilter, RefusesMissingOrMismatchedBlocks) {
  const CSpctmCube a = cube({{1, 2, 3}}), b = cube({{1, 2}});
  CSpctmCube empty;
  CSpctmSpatioFilterqv filter;
  std::vector<double> v(9, 3.0);
  EXPECT_EQ(filter.spctmX_SpatioFilter(0, &a, &empty, 9, v.data()), 0);
  EXPECT_EQ(filter.spctmX_SpatioFilter(0, &a, &b, 9, v.data()), 0);
  EXPECT_EQ(filter.spctmX_SpatioFilter(1, &a, &a, 9, v.data()), 0);
  EXPECT_EQ(filter.spctmX_SpatioFilter(0, &a, &a, 8, v.data()), 0);
  EXPECT_EQ(filter.spctmRI_SpatioFilter(0, &a, &b, &a, &b, 9, v.data()), 0);
  for (double x : v) EXPECT_EQ(x, 3.0);
}

// The work storage is kept from call to call while the frequency and sensor counts stay: the
// per-voxel, per-time path allocates nothing.
TEST(SpctmSpatioFilter, CallsOfTheSameSizesReuseTheWorkStorage) {
  struct Watched : CSpctmSpatioFilterqv {
    std::vector<const void*> storage() const {
      return {m_scale.data(), m_a.data(), m_b.data(), m_part[0].c.data(), m_part[1].la.data()};
    }
  };
  const CSpctmCube re = cube({{1, -2, 3}, {0.5, 4, -1}}), im = cube({{2, 1, 1}, {-1, 3, 2}});
  const CSpctmCube re2 = cube({{3, 1, -2}, {1, 2, 4}}), im2 = cube({{1, 1, 2}, {2, -3, 1}});
  Watched filter;
  std::vector<double> v(9);
  ASSERT_EQ(filter.spctmRI_SpatioFilter(0, &re, &im, &re2, &im2, 9, v.data()), 1);
  const std::vector<const void*> first = filter.storage();
  ASSERT_EQ(filter.spctmRI_SpatioFilter(0, &re2, &im2, &re, &im, 9, v.data()), 1);
  EXPECT_EQ(filter.storage(), first);
}
