// Source positions from grids (row order, far corner, reuse) and from virtual sensors.
#include "source/common_forward_leadfield/ForwardSrc.h"

#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <gtest/gtest.h>

// Three different counts and starts and a step of 5 make a swapped axis or a skipped step show up
// as a wrong number. Row 23 is x 1, y 2, z 3, the last of the 24: -10 + 1 * 5 = -5, -20 + 2 * 5 =
// -10 and 30 + 3 * 5 = 45.
TEST(ForwardSrc, GridRowsRunZFastestWithTheFarCornerOneStepBeyond) {
  CForwardSrcqv src;
  ASSERT_EQ(src.setGridWHDxyzs(2, 3, 4, -10, -20, 30, 5), 1);
  ASSERT_EQ(src.getTotalSrc(), 24);
  EXPECT_EQ(src.numCol, 3);
  const int64_t row = 1 * 12 + 2 * 4 + 3;
  EXPECT_EQ(src.pos[row][0], -5.0);
  EXPECT_EQ(src.pos[row][1], -10.0);
  EXPECT_EQ(src.pos[row][2], 45.0);
  EXPECT_EQ(src.pos[1][2], 35.0);  // z first
  const CGrid3D& g = *src.getGrid3D();
  // Each end is start + count * step, not the last position: -10 + 2 * 5 = 0, while the last x is
  // -5. The 10, 15 and 20 below are the least, mean and greatest count * step, and selector 3
  // gives 0.
  EXPECT_EQ(g.endX, 0.0);
  EXPECT_EQ(g.endY, -5.0);
  EXPECT_EQ(g.endZ, 50.0);
  EXPECT_EQ(g.total, 24);
  EXPECT_EQ(src.fromGrid, 1);
  EXPECT_EQ(g.getRadiusMin0Mean1Max2(0), 10.0);
  EXPECT_EQ(g.getRadiusMin0Mean1Max2(1), 15.0);
  EXPECT_EQ(g.getRadiusMin0Mean1Max2(2), 20.0);
  EXPECT_EQ(g.getRadiusMin0Mean1Max2(3), 0.0);
}

TEST(ForwardSrc, SameSizedGridsReuseTheMatrixAndOverwriteEveryRow) {
  CForwardSrcqv src;
  ASSERT_EQ(src.setGridWHDxyzs(2, 2, 2, 0, 0, 0, 1), 1);
  double** before = src.pos;
  CGrid3D other;
  other.width = other.height = other.depth = 2;
  other.startX = 100;
  other.step = 2;
  ASSERT_EQ(src.setGrid(&other), 1);
  // The unchanged pointer shows that the 8 rows were reused, so row 7 must have been rewritten:
  // 100 + 1 * 2 = 102.
  EXPECT_EQ(src.pos, before);
  EXPECT_EQ(src.pos[7][0], 102.0);
  EXPECT_EQ(src.pos[7][2], 2.0);
  EXPECT_EQ(src.setGrid(nullptr), 0);
}

TEST(ForwardSrc, EmptyGridsAreRefusedWithTheMessage) {
  testsupport::MessageBoxRecorder boxes;
  CForwardSrcqv src;
  ASSERT_EQ(src.setGridWHDxyzs(2, 2, 2, 0, 0, 0, 1), 1);
  for (int64_t w : {0, -3}) {
    EXPECT_EQ(src.setGridWHDxyzs(w, 2, 2, 0, 0, 0, 1), 0);
    EXPECT_EQ(boxes.last(), CString("Please initialize grid first!"));
    EXPECT_EQ(src.getTotalSrc(), 8);  // positions unchanged
  }
  // Counts whose product does not fit are an empty grid too.
  EXPECT_EQ(src.setGridWHDxyzs(1LL << 40, 1LL << 40, 1LL << 40, 0, 0, 0, 1), 0);

  // getTotalGrid multiplies the counts, 3 * 2 * 5 = 30, and also stores the product over the stale
  // 7.
  CGrid3D stale;
  stale.width = 3;
  stale.height = 2;
  stale.depth = 5;
  stale.total = 7;
  EXPECT_EQ(stale.getTotalGrid(), 30);
  EXPECT_EQ(stale.total, 30);
}

TEST(ForwardSrc, VirtualSensorsGiveOneRowEachAndCopiesAreDeep) {
  CVirtSnsPOXlistqv list;
  for (int i = 0; i < 5; ++i) {
    auto* item = new CVirtSnsParamqv;
    for (int k = 0; k < 4; ++k) item->location[k] = 10 * i + k;
    list.Add(item);
  }
  CForwardSrcqv src;
  ASSERT_EQ(src.setVirtSnsPos(&list, 3), 1);
  EXPECT_EQ(src.getTotalSrc(), 5);
  EXPECT_EQ(src.numCol, 3);
  EXPECT_EQ(src.pos[4][2], 42.0);
  EXPECT_EQ(src.fromGrid, 0);

  // Changing the source after the assignment tells a deep copy from a shared matrix.
  CForwardSrcqv copy;
  copy = src;
  src.pos[4][2] = -1.0;
  EXPECT_NE(copy.pos, src.pos);
  EXPECT_EQ(copy.pos[4][2], 42.0);

  // This grid also has 5 rows but puts 0 in column 0, so the 40 checked further down can only come
  // from the sensors.
  ASSERT_EQ(src.setGridWHDxyzs(1, 1, 5, 0, 0, 0, 1), 1);
  EXPECT_EQ(src.fromGrid, 1);

  CVirtSnsPOXlistqv empty;
  EXPECT_EQ(src.setVirtSnsPos(&empty, 3), 0);
  EXPECT_EQ(src.setVirtSnsPos(nullptr, 3), 0);
  list.Add(nullptr);
  EXPECT_EQ(src.setVirtSnsPos(&list, 3), 0);
  EXPECT_EQ(src.pos[4][0], 40.0);  // rows before the null item were written
  list.RemoveAt(5);
  // More values than columns are asked: only the columns are filled.
  ASSERT_EQ(src.setVirtSnsPos(&list, 9), 1);
  EXPECT_EQ(src.pos[1][2], 12.0);
}
