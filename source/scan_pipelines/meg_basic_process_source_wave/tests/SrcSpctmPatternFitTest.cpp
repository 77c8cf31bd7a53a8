#include "source/scan_pipelines/meg_basic_process_source_wave/SrcSpctmPatternFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Two rows of 3 patterns x 6 points with distinct values.
CSpctmCube cube(double seed) {
  CSpctmCube c;
  c.init(2, 3, 6);
  for (size_t i = 0; i < c.v.size(); ++i) c.v[i] = std::sin(seed + 1.7 * static_cast<double>(i)) + 0.1 * seed;
  return c;
}

}  // namespace

// The pattern whose first set is the pattern itself (scaled) has correlation 1: value 3 is 1
// at that pattern (value 6); means and maxima follow the per-pattern measures.
TEST(SrcSpctmPatternFit, SummarisesTheMatchOfEveryPattern) {
  CSrcSpctmPatternFitqv fit;
  fit.ccgCmpSelect(1);  // measure 0 is the correlation
  const CSpctmCube patterns = cube(0.3);
  CSpctmCube first = cube(2.1), second = cube(4.4);
  for (int64_t t = 0; t < 6; ++t) first.at(1, 2, t) = 3.0 * patterns.row(1, 2)[t];
  std::vector<double> out(9, 5.0);
  ASSERT_EQ(fit.Gof(1, &patterns, &first, &second, 9, out.data()), 1);
  EXPECT_NEAR(out[3], 1.0, 1e-12);
  EXPECT_EQ(out[6], 2.0);
  EXPECT_EQ(out[7], 0.0);
  EXPECT_EQ(out[8], 0.0);
  double mean0 = 0.0, max1 = -1e300;
  for (int j = 0; j < 3; ++j) {
    mean0 += (fit.measuresA[j * 6] + fit.measuresB[j * 6]) / 6.0;
    max1 = std::max({max1, fit.measuresA[j * 6 + 1], fit.measuresB[j * 6 + 1]});
  }
  EXPECT_NEAR(out[0], mean0, 1e-15);
  EXPECT_EQ(out[4], max1);
  // Refused: too few values, a row outside, mismatched blocks.
  EXPECT_EQ(fit.Gof(1, &patterns, &first, &second, 6, out.data()), 0);
  EXPECT_EQ(fit.Gof(2, &patterns, &first, &second, 9, out.data()), 0);
  CSpctmCube small;
  small.init(2, 3, 5);
  EXPECT_EQ(fit.Gof(0, &patterns, &small, &second, 9, out.data()), 0);
}

TEST(SrcSpctmSpatioFilter, WeightsCompareAndRefuse) {
  CSrcSpctmSpatioFilterqv filter;
  const CSpctmCube reference = cube(0.5), first = cube(1.5);
  std::vector<double> out(7);
  ASSERT_EQ(filter.spctmSpatioFilter(0, &reference, &first, &first, 7, out.data()), 1);
  // The default power 1 weights every value by its magnitude: A = u |u| up to the row's RMS.
  const double ratio = filter.weightedA[1] / (first.row(0, 0)[1] * std::fabs(first.row(0, 0)[1]));
  for (int64_t t = 0; t < 6; ++t)
    EXPECT_NEAR(filter.weightedA[t], ratio * first.row(0, 0)[t] * std::fabs(first.row(0, 0)[t]), 1e-14);
  double ms = 0.0;
  for (int64_t t = 0; t < 6; ++t) ms += filter.weightedA[t] * filter.weightedA[t] / 6.0;
  EXPECT_NEAR(ms, 1.0, 1e-14) << "each row divided by its own RMS";
  EXPECT_EQ(out[3], out[4]) << "identical sets";
  // A zero reference: F = G = 0, m = 0, values 0 to 2 are 0.
  CSpctmCube zero;
  zero.init(2, 3, 6);
  ASSERT_EQ(filter.spctmSpatioFilter(1, &zero, &first, &first, 7, out.data()), 1);
  EXPECT_EQ(out[0], 0.0);
  EXPECT_EQ(out[1], 0.0);
  EXPECT_EQ(out[2], 0.0);
  EXPECT_EQ(filter.spctmSpatioFilter(0, &reference, &first, &first, 6, out.data()), 0);
  EXPECT_EQ(filter.spctmSpatioFilter(2, &reference, &first, &first, 7, out.data()), 0);
}
