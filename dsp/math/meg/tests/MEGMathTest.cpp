// Variances over trials, the noise samples and the coordinate conversions.
#include "dsp/math/meg/MEGMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

// Checks the numerical helpers of CMEGMathqv with hand-worked inputs, statistics of many samples
// and round trips through inverse conversions. Each test makes its own object, and most results
// come back through arrays the test supplies. Several tests run their calls in sequence on the
// same arrays, so the later expectations depend on the earlier calls.
TEST(CMEGMath, VariancesOverTrials) {
  CMEGMathqv m;
  double a0[] = {1, 2, 3}, a1[] = {2, 0, -1}, b0[] = {0, 0, 0}, b1[] = {0, 0, 0};
  double* a[] = {a0, a1};
  double* b[] = {b0, b1};
  EXPECT_EQ(m.computeDataVariance(a, a, 2, 3), 0.0);
  EXPECT_EQ(m.computeDataVariance(a, b, 2, 3), 1.0);
  // The same trial twice cancels under alternating signs, so the variance is exactly zero.
  double* same[] = {a0, a0};
  EXPECT_EQ(m.plusMinusAverageVariance(same, nullptr, 2, 3), 0.0);
  // A single trial and a negative sample count both give 0, whereas a count of zero gives
  // not-a-number.
  EXPECT_EQ(m.plusMinusAverageVariance(a, nullptr, 1, 3), 0.0);
  EXPECT_EQ(m.plusMinusAverageVariance(a, nullptr, 2, -1), 0.0);
  EXPECT_TRUE(std::isnan(m.plusMinusAverageVariance(a, nullptr, 2, 0)));  // the mean of no square
  // (-a0 + a1)/2 = (0.5, -1, -2): mean square 5.25/3.
  EXPECT_DOUBLE_EQ(m.plusMinusAverageVariance(a, nullptr, 2, 3), 5.25 / 3);
  // The returned array belongs to the caller, so unique_ptr<double[]> releases it.
  std::unique_ptr<double[]> v(m.interTrialVariance(a, a, 2, 3));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v[2], 0.0);
  std::unique_ptr<double[]> w(m.interTrialVariance(a, b, 2, 3));
  // The first samples are 1 and 2 and b is zero, so the expected value is (1 + 4) / 1 / 2 = 2.5.
  EXPECT_DOUBLE_EQ(w[0], (1.0 + 4.0) / 1 / 2);
  EXPECT_EQ(m.interTrialVariance(a, b, 2, 0), nullptr);
  EXPECT_EQ(m.interTrialVariance(a, b, 1, 3), nullptr);
}

TEST(CMEGMath, NoiseIsNormalWithTheAskedVariance) {
  // The six-bit sum took seven values with three times the variance, and repeated itself
  // within a second; these samples are normal of variance v.
  CMEGMathqv m;
  const int n = 200000;
  double sum = 0, sq = 0, quart = 0;
  std::set<double> distinct;
  for (int i = 0; i < n; ++i) {
    const double x = m.makeMonteCarloNoise(4.0);
    sum += x;
    sq += x * x;
    quart += x * x * x * x;
    // A hundred different values are enough to rule out a short cycle of levels; the cap keeps the
    // set small.
    if (distinct.size() < 100) distinct.insert(x);
  }
  EXPECT_EQ(distinct.size(), 100u);
  // The tolerances leave room for chance: the mean of 200000 samples of variance 4 has a standard
  // error of about 0.0045, and their mean square one of about 0.013.
  EXPECT_NEAR(sum / n, 0.0, 0.03);
  EXPECT_NEAR(sq / n, 4.0, 0.06);
  EXPECT_NEAR(quart / n / 16.0, 3.0, 0.1);  // normal: E x^4 = 3 v^2
  double s2 = 0;
  for (int i = 0; i < n; ++i) {
    const double x = m.whiteNoiseBandwidth(0.5, 16.0);
    s2 += x * x;
  }
  EXPECT_NEAR(s2 / n, 4.0, 0.06);  // (0.5 sqrt(16))^2
}

TEST(CMEGMath, SphericalConversions) {
  CMEGMathqv m;
  double p[3] = {1.5, -2.0, 0.7}, s[3], back[3];
  m.cart2sph(p, s);
  m.sph2cart(s, back);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], p[i], 1e-15);
  double r, el, az, x, y, z;
  // The origin has no direction, yet the elevation must come out as 0. The azimuth is not checked.
  CMEGMathqv::coordCartesn2SphericD3D(0, 0, 0, r, el, az);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(el, 0);
  CMEGMathqv::coordCartesn2SphericD3D(-1, 2, -3, r, el, az);
  CMEGMathqv::coordSpheric2CartesnD3D(r, el, az, x, y, z);
  EXPECT_NEAR(x, -1, 1e-15);
  EXPECT_NEAR(y, 2, 1e-15);
  EXPECT_NEAR(z, -3, 1e-15);
  CMEGMathqv::coordCartesn2SphericD3D01(-1, 2, -3, r, el, az);
  // x = -1 and z = -3 have the ratio 3, so the angle lands in the first quadrant although both
  // coordinates are negative.
  EXPECT_NEAR(az, std::atan(3.0), 1e-15);  // no quadrant correction
  // The rotations use elements 1 to 3; the 9 in element 0 shows that it is left alone. Quarter
  // turns about z, x and y carry the x axis to y, then z, then back to x.
  double v[4] = {9, 1, 0, 0};
  m.rotate_z(v, M_PI / 2);
  EXPECT_EQ(v[0], 9);
  EXPECT_NEAR(v[1], 0, 1e-16);
  EXPECT_NEAR(v[2], 1, 1e-16);
  m.rotate_x(v, M_PI / 2);
  EXPECT_NEAR(v[3], 1, 1e-16);
  m.rotate_y(v, M_PI / 2);
  EXPECT_NEAR(v[1], 1, 1e-16);
  EXPECT_NEAR(m.magentiField4Current(1, 1), 2e-7, 1e-16);
}

TEST(CMEGMath, TangentAnglesEverywhereOnTheSphere) {
  CMEGMathqv m;
  const double positions[][3] = {{0.03, -0.02, 0.07}, {-0.05, 0.01, -0.02}, {0, 0, 0.09}, {0, 0, -0.09}, {0.08, 0, 0}};
  for (const auto& r0 : positions) {
    double r[3] = {r0[0], r0[1], r0[2]};
    // The angles stay inside +-pi, so the recovered one can be compared directly without wrapping.
    for (double a = -3.1; a <= 3.1; a += 0.31) {
      SCOPED_TRACE(::testing::Message() << r[0] << ", " << r[1] << ", " << r[2] << " at " << a);
      double d[3], back;
      ASSERT_EQ(m.angle2cart(r, d, a), 1);
      // The direction must have unit length and be perpendicular to the position, that is, tangent
      // to the sphere.
      EXPECT_NEAR(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1.0, 1e-14);
      EXPECT_NEAR(d[0] * r[0] + d[1] * r[1] + d[2] * r[2], 0.0, 1e-16);
      ASSERT_EQ(m.cart2angle(r, d, &back), 1);
      EXPECT_NEAR(back, a, 1e-12);  // beyond +-pi/2 too, and on the poles
    }
  }
  // At the origin there is no tangent plane: both conversions return 0, and the direction, preset
  // to ones, is cleared.
  double zero[3] = {0, 0, 0}, d[3] = {1, 1, 1}, a = 5;
  EXPECT_EQ(m.angle2cart(zero, d, 0.3), 0);
  EXPECT_EQ(d[0], 0);
  EXPECT_EQ(m.cart2angle(zero, d, &a), 0);
}

TEST(CMEGMath, EulerAngles) {
  CMEGMathqv m;
  double rows[3][3];
  double* mat[] = {rows[0], rows[1], rows[2]};
  // The middle angles lie between 0 and pi and the outer ones within +-pi, so each triple is
  // expected back as itself and not as another triple for the same rotation.
  const double cases[][3] = {{0.3, 1.1, -2.0}, {-3.0, 0.2, 3.1}, {2.0, 2.9, 0.5}};
  for (const auto& c : cases) {
    double e[3] = {c[0], c[1], c[2]}, back[3];
    m.eulerAngle2Matrix(e, mat);
    EXPECT_EQ(m.matrix2EulerAngles(mat, back), 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], e[i], 1e-12);
  }
}

TEST(CMEGMath, MovingPointSetsToTheCentreAndBack) {
  CMEGMathqv m;
  double c[3] = {1, 2, 3};
  double row0[6] = {1, 1, 1, 2, 2, 2}, row1[6] = {0, 0, 0, 5, 5, 5};
  double* pts[] = {row0, row1};
  // Two rows of one block: the points per row follow from the distance of the row starts.
  double block[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  double* pts2[] = {block, block + 6};
  // The centre (1, 2, 3) is subtracted from each point: the last coordinate of row1 becomes 5 - 3
  // = 2 and that of block 12 - 3 = 9.
  EXPECT_EQ(m.move_to_center_of_sphere(c, pts, pts2, 2, 2, 2), 1);
  EXPECT_EQ(row0[0], 0);
  EXPECT_EQ(row1[5], 2);
  EXPECT_EQ(block[0], 0);
  EXPECT_EQ(block[11], 9);
  EXPECT_EQ(m.restore_center_of_sphere(c, pts, pts2, 2, 2, 2), 1);
  EXPECT_EQ(row0[0], 1);
  EXPECT_EQ(block[11], 12);

  EXPECT_EQ(m.move_to_center_of_sphere(nullptr, pts, pts2, 2, 2, 2), 0);
  EXPECT_EQ(m.move_to_center_of_sphere(c, pts, nullptr, 2, 2, 2), 0);
  EXPECT_EQ(row0[0], 0);  // pts was moved before the refusal
  // Undoes the shift that the refused call had already applied to pts.
  m.restore_center_of_sphere(c, pts, nullptr, 2, 2, 2);
  // The row starts are 6 and then 3 values apart, so no single number of points per row follows.
  // The call returns 0 and block[0] keeps its 1.
  double* uneven[] = {block, block + 6, block + 9};
  EXPECT_EQ(m.move_to_center_of_sphere(c, nullptr, uneven, 3, 0, 0), 0);
  EXPECT_EQ(block[0], 1);
}
