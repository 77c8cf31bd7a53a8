// The three-index array: shape checks, values in and out of range, storage kept for the same
// shape, and deep copies.
#include "outside/matrix/Matrix3D.h"

#include <gtest/gtest.h>

TEST(CMMatrix3Dqv, ShapesValuesAndDeepCopies) {
  CMMatrix3Dqv a(2, 3, 4);
  ASSERT_NE(a.getDataPPP(), nullptr);
  EXPECT_EQ(a.m_nI * 100 + a.m_nJ * 10 + a.m_nK, 234);
  EXPECT_EQ(a.getValue(1, 2, 3), 0.0);
  ASSERT_EQ(a.setValue(1, 2, 3, 5.5), 1);
  EXPECT_EQ(a[1][2][3], 5.5);
  struct {
    int64_t i, j, k;
  } outside[] = {{2, 0, 0}, {0, 3, 0}, {0, 0, 4}, {-1, 0, 0}};
  for (const auto& c : outside) {
    EXPECT_EQ(a.setValue(c.i, c.j, c.k, 1.0), 0);
    EXPECT_EQ(a.getValue(c.i, c.j, c.k), 0.0);
  }
  double*** before = a.getDataPPP();
  EXPECT_EQ(a.checkInit(2, 3, 4, false), before) << "the same shape keeps the storage";
  EXPECT_EQ(a[1][2][3], 5.5);
  EXPECT_EQ(a.checkInit(2, 3, 4, true), before);
  EXPECT_EQ(a[1][2][3], 0.0);

  a[0][1][2] = -3.0;
  CMMatrix3Dqv b(a);
  EXPECT_NE(b.getDataPPP(), a.getDataPPP());
  EXPECT_EQ(b[0][1][2], -3.0);
  a[0][1][2] = 1.0;
  EXPECT_EQ(b[0][1][2], -3.0);
  CMMatrix3Dqv c(1, 1, 1);
  c = b;
  EXPECT_EQ(c.m_nK, 4);
  EXPECT_EQ(c[0][1][2], -3.0);
  CMMatrix3Dqv& self = c;
  c = self;
  EXPECT_EQ(c[0][1][2], -3.0);
  c = CMMatrix3Dqv();
  EXPECT_EQ(c.getDataPPP(), nullptr);
  EXPECT_EQ(c.m_nI, 0);
  EXPECT_EQ(c.setAllValue(1.0), 0);
  EXPECT_EQ(c.checkInit(0, 2, 2), nullptr);
}
