// The transform utility: rotations with its value of pi, products in place, the inverse with a
// row exchange, singular systems and the vector rules.
#include "render3d/mri_render_3d_volume_gl/3DTransformMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(C3DTransformMatrix, RotationsTurnColumnVectorsCounterClockwise) {
  C3DTransformMatrix t;
  XFormMatrixHP m;
  t.XformInit(m);
  EXPECT_EQ(t.XformRotate(m, 'z', 90), 1);
  // The shortened pi is about 9e-11 too small, so the cosine of 90 degrees comes out near 4.5e-11.
  // A full-precision pi would give about 6e-17 and fail the check against 4e-11 below.
  const double c = std::cos(90 * 3.1415926535 / 180);
  EXPECT_EQ(m[0], c);
  EXPECT_GT(m[0], 4e-11);
  // Entry 1 is row 0, column 1: minus the sine there and plus the sine at entry 4 fix the
  // row-major layout and the direction of turning.
  EXPECT_EQ(m[1], -1.0);
  EXPECT_EQ(m[4], 1.0);
  EXPECT_EQ(m[5], c);
  t.XformRoundToZero(m);
  EXPECT_EQ(m[0], 0.0);
  EXPECT_EQ(m[5], 0.0);

  struct Case {
    char axis;
    VctXYZW in, out;
  };
  const Case cases[] = {
      {'x', {0, 1, 0, 1}, {0, 0, 1, 1}},
      {'y', {0, 0, 1, 1}, {1, 0, 0, 1}},
      {'z', {1, 0, 0, 1}, {0, 1, 0, 1}},
      {'q', {1, 2, 3, 1}, {1, 2, 3, 1}},  // another axis writes nothing
  };
  for (const Case& k : cases) {
    XFormMatrixHP r;
    t.XformInit(r);
    t.XformRotate(r, k.axis, 90);
    VctXYZW v{};
    EXPECT_EQ(t.VectorMultiply(v, r, k.in), 1);
    // The comparison is exact although the matrix still holds cosines near 4.5e-11, so
    // VectorMultiply has to deliver such remainders as 0.
    EXPECT_EQ(v.x, k.out.x) << k.axis;
    EXPECT_EQ(v.y, k.out.y) << k.axis;
    EXPECT_EQ(v.z, k.out.z) << k.axis;
    EXPECT_EQ(v.w, k.out.w) << k.axis;
  }
}

TEST(C3DTransformMatrix, ProductsInPlaceAndTheInverseWithARowExchange) {
  C3DTransformMatrix t;
  XFormMatrixHP a, b;
  t.XformInit(a);
  t.XformScale(a, 2, 3, 4);
  t.XformTrans(a, 1, -2, 5);
  t.XformInit(b);
  t.XformRotate(b, 'x', 30);
  XFormMatrixHP want;
  t.XformMultiply(want, a, b);
  XFormMatrixHP inPlace;
  t.XformCopy(inPlace, a);
  // The destination is also the left operand; a product that overwrote entries it still had to
  // read would differ from want.
  t.XformMultiply(inPlace, inPlace, b);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(inPlace[i], want[i]) << i;

  // (0, 0) is 0 but the first column has an entry lower down.
  XFormMatrixHP m = {0, 1, 0, 2, 3, 0, 1, 0, 0, 2, 5, 1, 1, 0, 0, 1};
  XFormMatrixHP inv;
  ASSERT_EQ(t.XformInvert(inv, m), 1);
  XFormMatrixHP product;
  t.XformMultiply(product, m, inv);
  // Indices 0, 5, 10 and 15, the multiples of 5, are the diagonal.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(product[i], i % 5 == 0 ? 1.0 : 0.0, 1e-12) << i;

  // Row 1 is twice row 0. The target starts as the identity so that a write during the failed
  // inversion would show.
  XFormMatrixHP singular = {1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1};
  XFormMatrixHP untouched;
  t.XformInit(untouched);
  EXPECT_EQ(t.XformInvert(untouched, singular), 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(untouched[i], i % 5 == 0 ? 1.0 : 0.0) << i;
}

TEST(C3DTransformMatrix, GaussElimAndTheVectorRules) {
  C3DTransformMatrix t;
  double x[1] = {7};
  // An augmented row, coefficient then right side: 2x = 6 gives 3, while 0x = 6 below has no
  // solution and must set x to 0.
  double solvable[2] = {2, 6};
  EXPECT_EQ(t.GaussElim(solvable, x, 1), 1);
  EXPECT_EQ(x[0], 3.0);
  double singular[2] = {0, 6};
  EXPECT_EQ(t.GaussElim(singular, x, 1), 0);
  EXPECT_EQ(x[0], 0.0);
  EXPECT_EQ(t.GaussElim(solvable, x, 0), 0);

  VctXYZW tiny{0.00005, 0, 0, 1};
  t.VectorNormalize(tiny);
  EXPECT_EQ(tiny.x, 0.00005);
  // The length is taken from x, y and z alone, sqrt(9 + 16) = 5, and w keeps its 7.
  VctXYZW v{3, 0, 4, 7};
  t.VectorNormalize(v);
  EXPECT_DOUBLE_EQ(v.x, 0.6);
  EXPECT_DOUBLE_EQ(v.z, 0.8);
  EXPECT_EQ(v.w, 7.0);
  // A magnitude of exactly 1e-5 is kept and 9e-6 is cleared, for either sign and for w too.
  VctXYZW edge{1e-5, -1e-5, 9e-6, -9e-6};
  t.VectorRoundToZero(edge);
  EXPECT_EQ(edge.x, 1e-5);
  EXPECT_EQ(edge.y, -1e-5);
  EXPECT_EQ(edge.z, 0.0);
  EXPECT_EQ(edge.w, 0.0);
  XFormMatrixHP m;
  EXPECT_EQ(t.XformPrint(m), 1);
}
