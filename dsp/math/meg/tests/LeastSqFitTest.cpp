// Linear least squares by the LDL decomposition, against numpy.linalg.lstsq.
#include "dsp/math/meg/MFitUtils.h"

#include "dsp/math/meg/tests/FitFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Vector = std::vector<double>;
using Matrix = std::vector<std::vector<double>>;

}  // namespace

TEST(CMFitUtilsqv, LineAndDependentOrEmptyBases) {
  const Vector y = {2, 5, 8, 11, 14};
  const Vector ones(5, 1.0), x = {0, 1, 2, 3, 4};
  Vector a;
  EXPECT_NEAR(CMFitUtilsqv::LeastSqFitData(y, {ones, x}, &a), 0.0, 1e-20);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_NEAR(a[0], 2, 1e-12);
  EXPECT_NEAR(a[1], 3, 1e-12);
  // The same vector twice: the second is dropped, the first carries the fit.
  const Vector twos(5, 2.0);
  CMFitUtilsqv::LeastSqFitData(twos, {ones, ones}, &a);
  EXPECT_NEAR(a[0], 2, 1e-12);
  EXPECT_EQ(a[1], 0);
  CMFitUtilsqv::LeastSqFitData(y, {ones, Vector(5, 0.0), x}, &a);
  EXPECT_EQ(a[1], 0);
  EXPECT_NEAR(a[2], 3, 1e-12);
  EXPECT_EQ(CMFitUtilsqv::LeastSqFitData(y, Matrix{}, &a), 4 + 25 + 64 + 121 + 196);
  EXPECT_TRUE(a.empty());
  const Vector w(5, 2.0);
  EXPECT_EQ(CMFitUtilsqv::WeightedLeastSqFitData(y, w, Matrix{}, &a), 2 * (4 + 25 + 64 + 121 + 196));
  EXPECT_EQ(CMFitUtilsqv::ChiSqFitData(y, w, Matrix{}, &a), (4 + 25 + 64 + 121 + 196) / 2.0);
}

TEST(CMFitUtilsqv, PolynomialAgainstNumpy) {
  const Vector u = fitfix::uniform(60, 95), e = fitfix::uniform(60, 96), r = fitfix::uniform(60, 97);
  Vector x(60), x2(60), y(60), w(60), v(60);
  for (int i = 0; i < 60; ++i) {
    x[i] = u[i] * 2.0;
    x2[i] = x[i] * x[i];
    y[i] = 1.0 - 2.0 * x[i] + 0.5 * x2[i] + 0.05 * e[i];
    w[i] = 1.0 + r[i] * 0.5;
    v[i] = 4.0;
  }
  const Matrix basis = {Vector(60, 1.0), x, x2};
  Vector a, b, c, d;
  const double plain = CMFitUtilsqv::LeastSqFitData(y, basis, &a);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(a[j], fitfix::kPolyFit[j], 1e-10) << j;
  CMFitUtilsqv::WeightedLeastSqFitData(y, w, basis, &b);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(b[j], fitfix::kWeightedPolyFit[j], 1e-10) << j;
  // Weights of 1 are the plain fit; variances of 4 quarter its error.
  CMFitUtilsqv::WeightedLeastSqFitData(y, Vector(60, 1.0), basis, &c);
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(c[j], a[j], 1e-13);
  EXPECT_NEAR(CMFitUtilsqv::ChiSqFitData(y, v, basis, &d), plain / 4, 1e-15);
  // The supplied sum of squares changes nothing but the last matrix element.
  CMFitUtilsqv::FitData(y, 0.0, basis, &d);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(d[j], a[j]);
}
