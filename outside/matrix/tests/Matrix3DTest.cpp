// The three-dimensional array, the vector's unit-length scaling and the matrix's zeroing.
#include "outside/matrix/Matrix3D.h"

#include "outside/matrix/Matrix1D.h"
#include "outside/matrix/Matrix2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(CMMatrix3D, RowPointersReachEveryValueAndTheSizesStay) {
  CMMatrix3Dqv m;
  EXPECT_EQ(m.getDataP(), nullptr);
  double*** a = m.checkInitMatrix3D(2, 3, 4, true);
  ASSERT_NE(a, nullptr);
  // The sizes are reported in the order of the indices: Wx for the first, Hy for the second, Dz
  // for the last.
  EXPECT_EQ(m.getWx(), 2);
  EXPECT_EQ(m.getHy(), 3);
  EXPECT_EQ(m.getDz(), 4);
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 3; ++y)
      for (int z = 0; z < 4; ++z) {
        EXPECT_EQ(a[x][y][z], 0.0);
        a[x][y][z] = 100.0 * x + 10.0 * y + z;
      }
  // The same sizes keep the values unless zeroing is asked for.
  ASSERT_EQ(m.checkInitMatrix3D(2, 3, 4, false), a);
  EXPECT_EQ(a[1][2][3], 123.0);
  CMMatrix3Dqv copy(m);
  EXPECT_NE(copy.getDataP(), a);
  EXPECT_EQ(copy.getDataP()[1][2][3], 123.0);
  // Written through the copy, then read through the original, which must still hold 1 from the
  // fill loop.
  copy.getDataP()[0][0][1] = -1.0;
  EXPECT_EQ(a[0][0][1], 1.0) << "a copy owns its own values";
  ASSERT_NE(m.checkInitMatrix3D(2, 3, 4, true), nullptr);
  EXPECT_EQ(m.getDataP()[1][2][3], 0.0);
  ASSERT_NE(m.checkInitMatrix3D(1, 1, 5, true), nullptr);
  EXPECT_EQ(m.getWx(), 1);
  EXPECT_EQ(m.getDz(), 5);
}

TEST(CMMatrix3D, BadOrHugeSizesGiveAnEmptyArray) {
  // The first three cases each spoil one dimension. The fourth overflows in its first product. In
  // the last, 2^30 * 2^30 = 2^60 still fits in 64 bits and only the third factor, giving 2^80,
  // overflows.
  const struct {
    int64_t x, y, z;
  } cases[] = {{0, 3, 4}, {2, -1, 4}, {2, 3, 0}, {std::numeric_limits<int64_t>::max() / 2, 4, 4}, {1 << 30, 1 << 30, 1 << 20}};
  for (const auto& c : cases) {
    CMMatrix3Dqv m;
    // Filled first, so that the refused call has an earlier array to drop and sizes to reset.
    ASSERT_NE(m.checkInitMatrix3D(2, 2, 2, true), nullptr);
    EXPECT_EQ(m.checkInitMatrix3D(c.x, c.y, c.z, true), nullptr) << c.x << " " << c.y << " " << c.z;
    EXPECT_EQ(m.getDataP(), nullptr);
    EXPECT_EQ(m.getWx(), 0);
  }
}

TEST(CMMatrix1D, NormSumSqrtGivesUnitLength) {
  CMMatrix1Dqv v;
  double* d = v.checkInitData(3, false);
  d[0] = 3.0;
  d[1] = 0.0;
  d[2] = -4.0;
  // The length is sqrt(9 + 0 + 16) = 5, which gives 3 / 5 and -4 / 5. d stays usable because
  // scaling works in place.
  EXPECT_EQ(v.normSumSqrt(), 1);
  EXPECT_DOUBLE_EQ(d[0], 0.6);
  EXPECT_DOUBLE_EQ(d[2], -0.8);
  v.checkInitData(2, true);
  EXPECT_EQ(v.normSumSqrt(), 1);
  // Read through getData, since the change from three values to two may have replaced the storage
  // behind d.
  EXPECT_EQ(v.getData()[0], 0.0) << "an all-zero vector stays zero";
  CMMatrix1Dqv empty;
  // An empty vector counts as success here, whereas zeroing an empty matrix, below, reports 0.
  EXPECT_EQ(empty.normSumSqrt(), 1);
}

TEST(CMMatrix2D, ZeroValueClearsEveryEntry) {
  CMMatrix2Dqv m(2, 3, 7.0);
  EXPECT_EQ(m.zeroValue(), 1);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(m[i][j], 0.0);
  CMMatrix2Dqv empty;
  EXPECT_EQ(empty.zeroValue(), 0);
}
