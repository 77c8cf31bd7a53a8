// Tests of the sensor-to-grid container: sizes, reuse of arrays of the same size, release of the
// cells' own arrays, and refusals.
#include "outside/meg_data_show_2d_contour_map/DataGridRect.h"

#include <gtest/gtest.h>

TEST(DataGridRect, GridArraysHaveTheirSizeAndAreKeptForTheSameSize) {
  CDataGridRect g;
  double** values = g.initDataGridRect(5, 3);
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(values, g.values);
  EXPECT_EQ(g.columns, 5);
  EXPECT_EQ(g.rows, 3);
  for (int c = 0; c < 5; ++c) {
    g.xOffsets[c] = c;
    for (int r = 0; r < 3; ++r) {
      EXPECT_EQ(g.values[c][r], 0.0);
      EXPECT_EQ(g.cellWeights[c][r].count, 0);
      EXPECT_EQ(g.points[c][r].x, 0.0);
      g.values[c][r] = 10 * c + r;
    }
  }
  for (int r = 0; r < 3; ++r) g.yOffsets[r] = r;
  // A cell filled by the map, with its own arrays.
  g.cellWeights[4][2] = {.count = 2, .channels = new int[2]{7, 8}, .weights = new double[2]{0.25, 0.75}};

  // The same size keeps everything; a missing array is made again.
  GridPoint2D** points = g.points;
  delete[] g.xOffsets;
  g.xOffsets = nullptr;
  EXPECT_EQ(g.initDataGridRect(5, 3), values);
  EXPECT_EQ(g.points, points);
  EXPECT_EQ(g.values[4][2], 42.0);
  EXPECT_EQ(g.cellWeights[4][2].channels[1], 8);
  ASSERT_NE(g.xOffsets, nullptr);

  // Another size starts from nothing.
  ASSERT_NE(g.initDataGridRect(2, 7), nullptr);
  EXPECT_EQ(g.columns, 2);
  EXPECT_EQ(g.rows, 7);
  EXPECT_EQ(g.values[1][6], 0.0);
  EXPECT_EQ(g.cellWeights[1][6].count, 0);

  EXPECT_EQ(g.cleanDataGridRect(), 1);
  EXPECT_EQ(g.values, nullptr);
  EXPECT_EQ(g.points, nullptr);
  EXPECT_EQ(g.cellWeights, nullptr);
  EXPECT_EQ(g.columns, 0);
  EXPECT_EQ(g.rows, 0);
}

TEST(DataGridRect, RefusedSizesLeaveAnEmptyGrid) {
  struct Case {
    int columns, rows;
  };
  for (Case c : {Case{0, 4}, Case{4, 0}, Case{-1, 4}, Case{1 << 13, (1 << 11) + 1}}) {
    SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
    CDataGridRect g;
    ASSERT_NE(g.initDataGridRect(3, 3), nullptr);
    EXPECT_EQ(g.initDataGridRect(c.columns, c.rows), nullptr);
    EXPECT_EQ(g.values, nullptr);
    EXPECT_EQ(g.columns, 0);
  }
}

TEST(DataGridRect, SensorEntriesAreMadeAnewAndReleased) {
  CDataGridRect g;
  EXPECT_EQ(g.checkInitSnsrLoc2D(0), nullptr);
  SnsrLocIndx* s = g.checkInitSnsrLoc2D(4);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(g.sensors, s);
  s[3] = {1.5, 2.5, 9};
  g.sensorCount = 4;
  EXPECT_NE(g.checkInitSnsrLoc2D(2), nullptr);
  EXPECT_EQ(g.sensorCount, 0);
  EXPECT_EQ(g.sensors[1].channel, -1);
  EXPECT_EQ(g.cleanSnsrLoc2D(), 1);
  EXPECT_EQ(g.sensors, nullptr);
}
