// What the digitiser tests share: the point that the reading "station 1 at (1, 2, 3) with angles
// 10, 20, 30, station 2 at (0.5, 0.5, 0.5)" gives.
#pragma once

#include "core/geometry/LxyzRxyz.h"

#include <gtest/gtest.h>

namespace digitest {

inline void expectReadingPoint(const CLxyzRxyz& point) {
  EXPECT_DOUBLE_EQ(point.x, 0.5);
  EXPECT_DOUBLE_EQ(point.y, 1.5);
  EXPECT_DOUBLE_EQ(point.z, 2.5);
  EXPECT_DOUBLE_EQ(point.dirX, 10);
  EXPECT_DOUBLE_EQ(point.dirY, 20);
  EXPECT_DOUBLE_EQ(point.dirZ, 30);
  EXPECT_EQ(point.status, 1);
}

}  // namespace digitest
