/*
 * Checks the coordinate transformations in three ways: row by row against stored reference tables,
 * on hand-worked cases with exact answers, and on the z axis, where the azimuth is undefined. Each
 * test makes its own const transformation object, so no state passes between tests. Vectors are
 * 1-based with four slots, and slot 0 is filler. Where an inverse exists, results are also fed
 * back through it, so a pair of functions has to agree with each other as well as with the tables.
 */
#include "source/eeg_source_process/CoordinateTransformation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "source/eeg_source_process/tests/Goldens.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Skips slot 0, since the vectors hold x, y and z in slots 1 to 3.
double dot(const double* a, const double* b) { return a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }

}  // namespace

TEST(CoordinateTransformation, RotationsSphericalAndTangentsMatchNumpy) {
  const CCoordinateTransformationqv ct;
  const EegGolden& g = eegGolden("coordinates");
  for (int r = 0; r < g.rows; ++r) {
    SCOPED_TRACE(r);
    const double p[4] = {0.0, g.at(r, 0), g.at(r, 1), g.at(r, 2)};
    const double a = g.at(r, 3);
    // Component j is compared with table column column + j - 1: with column 4, v[1], v[2] and v[3]
    // meet columns 4, 5 and 6.
    const auto expectAt = [&](const double* v, int column, const char* what) {
      for (int j = 1; j <= 3; ++j) EXPECT_NEAR(v[j], g.at(r, column + j - 1), 1e-14) << what << j;
    };
    double v[4];
    // The turns rewrite their vector in place, so each one starts from a fresh copy of p;
    // otherwise the y turn would act on the result of the x turn.
    std::copy(p, p + 4, v);
    ct.turnAboutX(v, a);
    expectAt(v, 4, "x turn ");
    std::copy(p, p + 4, v);
    ct.turnAboutY(v, a);
    expectAt(v, 7, "y turn ");
    std::copy(p, p + 4, v);
    ct.turnAboutZ(v, a);
    expectAt(v, 10, "z turn ");

    double s[4];
    ASSERT_EQ(ct.cartesianToSpherical(p, s), 1);
    expectAt(s, 13, "spherical ");
    // The round trip, in place.
    ASSERT_EQ(ct.sphericalToCartesian(s, s), 1);
    // Columns 0 to 2 are p itself, so converting there and back must restore the input.
    expectAt(s, 0, "round trip ");

    double u[4];
    ASSERT_EQ(ct.tangentDirection(p, u, a), 1);
    expectAt(u, 16, "tangent ");
    EXPECT_NEAR(dot(u, u), 1.0, 1e-14);
    EXPECT_NEAR(dot(u, p), 0.0, 1e-14);
    // The angle back: a itself within (-pi/2, pi/2); otherwise the angle of the same axis.
    double psi = 0.0;
    ASSERT_EQ(ct.tangentAngle(p, u, &psi), 1);
    double w[4];
    ct.tangentDirection(p, w, psi);
    // A direction and its negative lie on one axis but differ by pi in angle, so only the size of
    // the dot product is compared: it is 1 for parallel and for opposite vectors.
    EXPECT_NEAR(std::fabs(dot(u, w)), 1.0, 1e-14);
    if (std::fabs(a) < kPi / 2) {
      EXPECT_NEAR(psi, a, 1e-13);
    }
  }
}

TEST(CoordinateTransformation, PlainCases) {
  const CCoordinateTransformationqv ct;
  double v[4] = {0.0, 0.0, 0.0, 1.0}, s[4];
  ct.cartesianToSpherical(v, s);
  EXPECT_EQ(s[1], 0.0);
  // The second angle is measured up from the xy plane, so the z axis lies at pi/2 and not at 0.
  EXPECT_DOUBLE_EQ(s[2], kPi / 2);
  EXPECT_EQ(s[3], 1.0);
  double back[4];
  ct.sphericalToCartesian(s, back);
  EXPECT_NEAR(back[1], 0.0, 1e-16);
  EXPECT_NEAR(back[2], 0.0, 1e-16);
  EXPECT_EQ(back[3], 1.0);

  double x[4] = {0.0, 1.0, 0.0, 0.0};
  // A positive quarter turn carries the x axis onto the y axis, which fixes the sense of rotation.
  EXPECT_EQ(ct.turnAboutZ(x, kPi / 2), 1);
  EXPECT_NEAR(x[1], 0.0, 1e-16);
  EXPECT_DOUBLE_EQ(x[2], 1.0);
  EXPECT_EQ(x[3], 0.0);

  // A general position: a unit tangent, and 0.4 back.
  const double p[4] = {0.0, 0.3, -0.5, 0.7};
  double u[4], psi = 0.0;
  ct.tangentDirection(p, u, 0.4);
  EXPECT_NEAR(dot(u, p), 0.0, 1e-15);
  ct.tangentAngle(p, u, &psi);
  EXPECT_NEAR(psi, 0.4, 1e-14);
}

TEST(CoordinateTransformation, TangentsOnTheZAxisAreDefined) {
  const CCoordinateTransformationqv ct;
  for (double z : {2.0, -2.0}) {
    const double p[4] = {0.0, 0.0, 0.0, z};
    for (double a : {-1.2, 0.0, 0.7}) {
      double u[4], psi = 0.0;
      ct.tangentDirection(p, u, a);
      EXPECT_TRUE(std::isfinite(u[1]) && std::isfinite(u[2]) && std::isfinite(u[3]));
      EXPECT_NEAR(dot(u, u), 1.0, 1e-15) << z << " " << a;
      // At a pole the tangent plane is parallel to the xy plane, so the z component must be
      // exactly zero.
      EXPECT_EQ(u[3], 0.0);
      ct.tangentAngle(p, u, &psi);
      EXPECT_NEAR(psi, a, 1e-15) << z << " " << a;
    }
  }
  // Directions along the frame's first column give +-pi/2.
  const double p[4] = {0.0, 0.3, -0.5, 0.7};
  double u[4], psi = 0.0;
  ct.tangentDirection(p, u, kPi / 2);
  ct.tangentAngle(p, u, &psi);
  EXPECT_DOUBLE_EQ(psi, kPi / 2);
  // Reversing the vector must give the other end of the range, so the two limits stay distinct.
  for (int j = 1; j <= 3; ++j) u[j] = -u[j];
  ct.tangentAngle(p, u, &psi);
  EXPECT_DOUBLE_EQ(psi, -kPi / 2);
}

TEST(CoordinateTransformation, ShiftsMoveEveryPointOfBothTables) {
  const CCoordinateTransformationqv ct;
  // A holds two points per row, in columns 1 to 3 and 4 to 6; B holds one point per row.
  CEegMatrix A(1, 2, 1, 6), B(1, 3, 1, 3);
  const auto load = [&] {
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 6; ++c) A[r][c] = 10.0 * r + c;
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 3; ++c) B[r][c] = -10.0 * r - c;
  };
  const double o[4] = {0.0, 1.0, 2.0, 4.0};
  load();
  EXPECT_EQ(ct.shiftPointsToOrigin(o, A, B, 3, 2, 2, 1), 1);
  // The origin component repeats every three columns: for c = 5 the index is 4 % 3 + 1 = 2, so
  // A[1][5] goes from 15 to 13.
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(A[r][c], 10.0 * r + c - o[(c - 1) % 3 + 1]);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(B[r][c], -10.0 * r - c - o[c]);
  EXPECT_EQ(ct.shiftPointsFromOrigin(o, A, B, 3, 2, 2, 1), 1);
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(A[r][c], 10.0 * r + c);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(B[r][c], -10.0 * r - c);

  // No origin: nothing moves; a null table is skipped.
  EXPECT_EQ(ct.shiftPointsToOrigin(nullptr, A, B, 3, 2, 2, 1), 1);
  EXPECT_EQ(A[2][6], 26.0);
  EXPECT_EQ(B[3][3], -33.0);
  EXPECT_EQ(ct.shiftPointsToOrigin(o, nullptr, B, 3, 0, 0, 1), 1);
  // Only B moves: -33 - 4 = -37.
  EXPECT_EQ(B[3][3], -37.0);
  EXPECT_EQ(A[2][6], 26.0);
}

TEST(CoordinateTransformation, LegendreMatchesScipyUpToDegreeFifty) {
  const CCoordinateTransformationqv ct;
  EXPECT_NEAR(ct.associatedLegendre(2, 1, 0.5), -3.0 * 0.5 * std::sqrt(0.75), 1e-15);
  EXPECT_EQ(ct.associatedLegendre(3, 0, 1.0), 1.0);
  EXPECT_EQ(ct.associatedLegendre(0, 0, -0.3), 1.0);
  EXPECT_DOUBLE_EQ(ct.associatedLegendre(1, 1, 0.6), -0.8);  // Condon-Shortley sign

  const EegGolden& g = eegGolden("legendre");
  // Scale of each (l, m) over the sampled x, so that values near a zero are judged against the
  // size of the function rather than against themselves.
  std::map<std::pair<int, int>, double> scale;
  // The scales need a full pass of their own, because the largest value of an (l, m) pair may come
  // after rows that are judged by it.
  for (int r = 0; r < g.rows; ++r) {
    auto& s = scale[{static_cast<int>(g.at(r, 0)), static_cast<int>(g.at(r, 1))}];
    s = std::max(s, std::fabs(g.at(r, 3)));
  }
  int worst = -1;
  double worstError = 0.0;
  for (int r = 0; r < g.rows; ++r) {
    const int l = static_cast<int>(g.at(r, 0)), m = static_cast<int>(g.at(r, 1));
    const double value = ct.associatedLegendre(l, m, g.at(r, 2));
    // Functions that stay within 1 are judged by absolute error and larger ones relative to their
    // peak: a peak of 1e6 allows an error of about 1e-6.
    const double error = std::fabs(value - g.at(r, 3)) / std::max(1.0, scale[{l, m}]);
    if (error > worstError) {
      worstError = error;
      worst = r;
    }
  }
  // One check after the loop reports the worst row instead of every failing one. The message is
  // built only on failure, when worst already names a row.
  EXPECT_LT(worstError, 1e-12) << "at l = " << g.at(worst, 0) << ", m = " << g.at(worst, 1)
                               << ", x = " << g.at(worst, 2);
}
