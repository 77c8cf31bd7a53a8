// The transform records: rotations, products, the inverse and the vector helpers.
#include "dsp/math/model_3d/M3DTransformMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CM3DTransformMatrix, RotationAndProductKeepSmallEntries) {
  CM3DTransformMatrix t;
  XFormMatrixHP m, id, out;
  t.XformInit(&m);
  t.XformInit(&id);
  t.XformRotate(&m, 'x', 90);
  EXPECT_NEAR(m.m[1][2], -1, 1e-15);
  EXPECT_NEAR(m.m[2][1], 1, 1e-15);
  EXPECT_NEAR(m.m[1][1], 4.5e-11, 1e-12);  // pi is taken to ten decimals
  XFormMatrixHP upper = id;
  t.XformRotate(&upper, 'X', 90);
  EXPECT_EQ(upper.m[1][1], 1);

  // A translation of 4 micrometres (in metres) survives the product.
  XFormMatrixHP shift = id;
  t.XformTrans(&shift, 4e-6, 0, 0);
  t.XformMultiply(&out, &shift, &id);
  EXPECT_EQ(out.m[0][3], 4e-6);
  t.XformMultiply(&m, &m, &id);  // out may be an input
  EXPECT_NEAR(m.m[1][1], 4.5e-11, 1e-12);
  t.XformRoundToZero(&m);
  EXPECT_EQ(m.m[1][1], 0);
  EXPECT_EQ(m.m[1][2], -1);

  XFormMatrixHP s = id;
  t.XformScale(&s, 2, 3, 4);
  t.XformCopy(&out, &s);
  EXPECT_EQ(out.m[2][2], 4);
  EXPECT_EQ(t.XformPrint(&out), 1);
}

TEST(CM3DTransformMatrix, InverseWithPivoting) {
  CM3DTransformMatrix t;
  XFormMatrixHP m, inv, prod;
  t.XformInit(&m);
  t.XformRotate(&m, 'z', 30);
  t.XformTrans(&m, 0.1, -0.2, 0.03);
  ASSERT_EQ(t.XformInvert(&inv, &m), 1);
  t.XformMultiply(&prod, &inv, &m);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(prod.m[r][c], r == c ? 1 : 0, 1e-15);
  }
  // A tiny first pivot that elimination in order would divide by: the largest entry leads.
  XFormMatrixHP a{{{1e-17, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  ASSERT_EQ(t.XformInvert(&inv, &a), 1);
  EXPECT_NEAR(inv.m[0][0], -1, 1e-15);
  EXPECT_NEAR(inv.m[0][1], 1, 1e-15);
  EXPECT_NEAR(inv.m[1][0], 1, 1e-15);
  ASSERT_EQ(t.XformInvert(&a, &a), 1);  // in place
  EXPECT_NEAR(a.m[0][0], -1, 1e-15);

  // A zero column, or a near-singular pair of rows, is refused; out stays.
  XFormMatrixHP before = inv;
  XFormMatrixHP zero{{{1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  EXPECT_EQ(t.XformInvert(&inv, &zero), 0);
  XFormMatrixHP close{{{1, 2, 0, 0}, {1, 2 + 1e-17, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  EXPECT_EQ(t.XformInvert(&inv, &close), 0);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(inv.m[r][c], before.m[r][c]);
  }
  double sys[6] = {2, 1, 5, 1, 3, 10};  // 2x + y = 5, x + 3y = 10
  double x[2];
  ASSERT_EQ(t.GaussElim(sys, x, 2), 1);
  EXPECT_NEAR(x[0], 1, 1e-15);
  EXPECT_NEAR(x[1], 3, 1e-15);
}

TEST(CM3DTransformMatrix, Vectors) {
  CM3DTransformMatrix t;
  VctXYZW v{0, 0, 5e-5, 7};
  t.VectorNormalize(&v);
  EXPECT_EQ(v.z, 5e-5);
  VctXYZW u{3, 4, 0, 7};
  t.VectorNormalize(&u);
  EXPECT_DOUBLE_EQ(u.x, 0.6);
  EXPECT_DOUBLE_EQ(u.y, 0.8);
  EXPECT_EQ(u.w, 7);

  XFormMatrixHP m;
  t.XformInit(&m);
  t.XformTrans(&m, 1, 0, 0);
  VctXYZW p{4e-6, 2, 3, 1}, out;
  t.VectorMultiply(&out, &m, &p);
  EXPECT_DOUBLE_EQ(out.x, 1 + 4e-6);
  VctXYZW q{4e-6, 0, 0, 0};
  t.VectorMultiply(&out, &m, &q);
  EXPECT_EQ(out.x, 4e-6);  // kept
  t.VectorRoundToZero(&out);
  EXPECT_EQ(out.x, 0);
}
