// Tests of the contour-line engine: the level set, lines of analytic fields (exact for a plane,
// close to the circle for a cone), saddles, cells without finite values, and the pixels drawn.
#include "outside/meg_data_show_2d_contour_map/ContourLineMap.h"

#include "afxui/DC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// A grid whose point (c, r) lies at layout (x0 + c * step, y0 + r * step), valued f(x, y).
void fill(CDataGridRect& g, int columns, int rows, double x0, double y0, double step,
          const std::function<double(double, double)>& f) {
  ASSERT_NE(g.initDataGridRect(columns, rows), nullptr);
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < rows; ++r) {
      g.points[c][r] = {x0 + c * step, y0 + r * step};
      g.values[c][r] = f(g.points[c][r].x, g.points[c][r].y);
    }
}

}  // namespace

TEST(ContourLineMap, LevelsRunInEqualStepsBetweenTheMagnitudes) {
  struct Case {
    double lowest, highest;
    int count;
    int result;
    std::vector<double> levels;
  };
  const Case cases[] = {
      {1, 4, 4, 1, {1, 2, 3, 4, -1, -2, -3, -4}},
      {-1, 4, 4, 1, {1, 2, 3, 4, -1, -2, -3, -4}},  // magnitudes
      {4, 1, 4, 1, {1, 2, 3, 4, -1, -2, -3, -4}},
      {0, 2, 3, 1, {1, 2, 0, -1, -2}},  // the zero line once, on the negative side
      {2.5, 9, 1, 1, {2.5, -2.5}},
      {2, 2, 5, 1, {2, -2}},
      {1, 4, 0, 0, {}},
      {NAN, 4, 3, 0, {}},
      {1, INFINITY, 3, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lowest << ".." << c.highest << " x " << c.count);
    CContourLineMapqv map;
    EXPECT_EQ(map.initLevelAbs(c.lowest, c.highest, c.count), c.result);
    ASSERT_EQ(map.levels().size(), c.levels.size());
    for (size_t i = 0; i < c.levels.size(); ++i) EXPECT_NEAR(map.levels()[i], c.levels[i], 1e-12) << i;
  }
  CContourLineMapqv many;
  ASSERT_EQ(many.initLevelAbs(1, 1e6, 1000000000), 1);
  EXPECT_EQ(many.levels().size(), 2u * CContourLineMapqv::maxLevels);
}

TEST(ContourLineMap, APlaneGivesStraightOpenLinesAcrossTheGrid) {
  CDataGridRect g;
  fill(g, 12, 9, -3.0, 1.0, 0.5, [](double x, double y) { return 2.0 * x + 0.0 * y; });
  CContourLineMapqv map;
  ASSERT_EQ(map.initLevelAbs(1.3, 3.3, 2), 1);
  ASSERT_EQ(map.dataGrid2ContourLinePro(g), 1);
  ASSERT_TRUE(map.hasContourLines());
  ASSERT_EQ(map.lines().size(), 4u);  // x = 0.65, 1.65, -0.65, -1.65
  for (const auto& line : map.lines()) {
    SCOPED_TRACE(line.level);
    EXPECT_FALSE(line.closed);
    ASSERT_EQ(line.points.size(), 9u);  // one crossing on every row of points
    double yLow = 1e9, yHigh = -1e9;
    for (const auto& p : line.points) {
      EXPECT_NEAR(p.x, line.level / 2.0, 1e-12);
      yLow = std::min(yLow, p.y);
      yHigh = std::max(yHigh, p.y);
    }
    EXPECT_DOUBLE_EQ(yLow, 1.0);
    EXPECT_DOUBLE_EQ(yHigh, 5.0);
  }
}

TEST(ContourLineMap, AConeGivesOneClosedRingPerLevel) {
  CDataGridRect g;
  fill(g, 41, 41, -10.0, -10.0, 0.5, [](double x, double y) { return -std::hypot(x, y); });
  CContourLineMapqv map;
  ASSERT_EQ(map.initLevelAbs(3, 7, 3), 1);  // the values are negative: only -3, -5, -7 are met
  ASSERT_EQ(map.dataGrid2ContourLinePro(g), 1);
  ASSERT_EQ(map.lines().size(), 3u);
  for (const auto& line : map.lines()) {
    SCOPED_TRACE(line.level);
    EXPECT_LT(line.level, 0);
    EXPECT_TRUE(line.closed);
    EXPECT_EQ(line.points.front().x, line.points.back().x);
    EXPECT_GT(line.points.size(), 20u);
    // Linear interpolation of the cone between grid points stays within a few hundredths.
    for (const auto& p : line.points) EXPECT_NEAR(std::hypot(p.x, p.y), -line.level, 0.03);
  }
}

TEST(ContourLineMap, SaddlesFollowTheMeanOfTheirCell) {
  // v00 and v11 above the level 0, v10 and v01 below.
  struct Case {
    double v00, v10, v11, v01;
    bool cornersOfHighValuesJoined;  // the mean lies above: the high corners stay connected
  };
  for (const Case& c : {Case{1, -1, 2, -1, true}, Case{1, -2, 1, -1, false}}) {
    SCOPED_TRACE(c.cornersOfHighValuesJoined);
    CDataGridRect g;
    ASSERT_NE(g.initDataGridRect(2, 2), nullptr);
    g.points[0][0] = {0, 0};
    g.points[1][0] = {1, 0};
    g.points[1][1] = {1, 1};
    g.points[0][1] = {0, 1};
    g.values[0][0] = c.v00;
    g.values[1][0] = c.v10;
    g.values[1][1] = c.v11;
    g.values[0][1] = c.v01;
    CContourLineMapqv map;
    ASSERT_EQ(map.initLevelAbs(0, 0, 1), 1);
    ASSERT_EQ(map.dataGrid2ContourLinePro(g), 1);
    ASSERT_EQ(map.lines().size(), 2u);
    // Each line cuts off one corner, the one nearest to its middle: the low corners (1, 0) and
    // (0, 1) when the high ones are joined, else the high corners (0, 0) and (1, 1).
    std::vector<std::pair<int, int>> cut;
    for (const auto& line : map.lines()) {
      ASSERT_EQ(line.points.size(), 2u);
      const double mx = (line.points[0].x + line.points[1].x) / 2, my = (line.points[0].y + line.points[1].y) / 2;
      cut.emplace_back(mx < 0.5 ? 0 : 1, my < 0.5 ? 0 : 1);
    }
    std::sort(cut.begin(), cut.end());
    using P = std::vector<std::pair<int, int>>;
    const P expected = c.cornersOfHighValuesJoined ? P{{0, 1}, {1, 0}} : P{{0, 0}, {1, 1}};
    EXPECT_EQ(cut, expected);
  }
}

TEST(ContourLineMap, CellsWithoutFiniteValuesHaveNoLines) {
  CDataGridRect g;
  fill(g, 6, 6, 0, 0, 1, [](double x, double) { return x; });
  for (int r = 0; r < 6; ++r) g.values[2][r] = NAN;
  g.values[3][0] = INFINITY;
  CContourLineMapqv map;
  ASSERT_EQ(map.initLevelAbs(2.5, 2.5, 1), 1);  // between columns 2 and 3: every cell is touched
  ASSERT_EQ(map.dataGrid2ContourLinePro(g), 1);
  EXPECT_FALSE(map.hasContourLines());
  // Without levels or values there is nothing to trace.
  CContourLineMapqv none;
  EXPECT_EQ(none.dataGrid2ContourLinePro(g), 0);
  CDataGridRect empty;
  EXPECT_EQ(map.dataGrid2ContourLinePro(empty), 0);
}

TEST(ContourLineMap, LinesAreDrawnWithTheirPensAtTheMappedPixels) {
  // Grid point (c, r) at layout (c, r), value x - 5: lines at x = 7 (positive) and x = 3.
  CDataGridRect g;
  fill(g, 11, 11, 0, 0, 1, [](double x, double) { return x - 5.0; });
  CContourLineMapqv map;
  ASSERT_EQ(map.initLevelAbs(2, 2, 1), 1);
  ASSERT_EQ(map.dataGrid2ContourLinePro(g), 1);
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), white = RGB(255, 255, 255);
  CPen positive(PS_SOLID, 1, red), negative(PS_SOLID, 1, blue), own(PS_SOLID, 1, RGB(0, 255, 0));

  struct Case {
    bool mirror, yDown;
    int xPositive, xNegative, yTop, yBottom;  // the lines' column and the rows they cover
  };
  for (const Case& c : {Case{false, true, 80, 40, 20, 120}, Case{true, true, 120, 160, 20, 120},
                        Case{false, false, 80, 40, 80, 180}}) {
    SCOPED_TRACE(testing::Message() << "mirror " << c.mirror << " yDown " << c.yDown);
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, 200, 200);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 200, 200, white);
    CPen* before = dc.SelectObject(&own);
    ASSERT_EQ(map.drawMap(&dc, 10, 20, 10.0, 10.0, 200, 200, c.mirror, c.yDown, &positive, &negative), 1);
    EXPECT_EQ(dc.GetCurrentPen(), &own);
    dc.SelectObject(before);
    for (int y = c.yTop + 1; y < c.yBottom - 1; ++y) {
      ASSERT_EQ(dc.GetPixel(c.xPositive, y), red) << y;
      ASSERT_EQ(dc.GetPixel(c.xNegative, y), blue) << y;
    }
    EXPECT_EQ(dc.GetPixel(c.xPositive, c.yTop - 2), white);
    EXPECT_EQ(dc.GetPixel(c.xPositive, c.yBottom + 2), white);
    EXPECT_EQ(dc.GetPixel(100, 70), white);
  }
  EXPECT_EQ(map.drawMap(nullptr, 0, 0, 1, 1, 10, 10, false, true, &positive, &negative), 0);
}

TEST(ContourLineMap, HugeScalesAreClampedInsteadOfOverflowing) {
  CDataGridRect g;
  fill(g, 4, 4, 0, 0, 1, [](double x, double) { return x; });
  CContourLineMapqv map;
  ASSERT_EQ(map.initLevelAbs(1.5, 1.5, 1), 1);
  ASSERT_EQ(map.dataGrid2ContourLinePro(g), 1);
  CDC dc;
  CBitmap bitmap;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, 50, 50);
  dc.SelectObject(&bitmap);
  EXPECT_EQ(map.drawMap(&dc, 0, 0, 1e300, 1e300, 50, 50, false, true, nullptr, nullptr), 1);
  EXPECT_EQ(map.drawMap(&dc, 0, 0, NAN, 1.0, 50, 50, true, false, nullptr, nullptr), 1);
}
