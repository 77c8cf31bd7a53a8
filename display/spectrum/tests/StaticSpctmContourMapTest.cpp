// The spectral map's data: sensor layout, the grid at a fixed resolution whatever the layout's
// unit, patch radius and weights, the field scaled to the sensors with flat grids and equal
// sensors refused, the contour step, the automatic colour range and bad sensors left out.
#include "display/spectrum/StaticSpctmContourMap.h"

#include "display/spectrum/MEGSpctmDrawqv.h"
#include "display/spectrum/StaticSpctmContourMapqv.h"
#include "display/spectrum/tests/SpectrumFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using spectest::SpectrumData;

namespace {

// Nine sensors on a 3 x 3 square of side `side`, sensor c of value c + 1 everywhere.
struct Square {
  explicit Square(double side = 100)
      : data(9, 10, 6, [](int c, INT64, INT64) { return c + 1.0; }) {
    std::vector<std::pair<double, double>> p;
    for (int c = 0; c < 9; ++c) p.push_back({side / 2 * (c % 3), side / 2 * (c / 3)});
    data.setLayout(p);
    map.m_dataSets = &data.list;
    map.m_drawer = &drawer;
    drawer.setDrawMEGData(&data.list);
  }
  testsupport::MessageBoxRecorder boxes;
  SpectrumData data;
  CMEGSpctmDrawqv drawer;
  CStaticSpctmContourMapqv map;
};

TEST(SpctmMapLayout, TheGoodMeasureChannelsOfTheTypeWithTheirBounds) {
  Square s;
  s.data.data->setGoodChnl4Alltrials(4, 0);
  s.data.trial()->getChannel(8)->setChannelType(10);  // a reference channel
  ASSERT_EQ(s.map.getSensorLocations(0), 1);
  EXPECT_EQ(s.map.m_grid.sensorCount, 7);
  for (int k = 0; k < 7; ++k) EXPECT_NE(s.map.m_grid.sensors[k].channel, 4);
  EXPECT_EQ(s.map.m_grid.xMin, 0);
  EXPECT_EQ(s.map.m_grid.xMax, 100);
  EXPECT_EQ(s.map.m_grid.yMax, 100);
  EXPECT_DOUBLE_EQ(s.map.m_grid.inverseScale, 0.5);
  // EEG electrodes: none of these channels is one.
  EXPECT_EQ(s.map.getSensorLocations(1), 0);
  EXPECT_EQ(s.map.getSensorLocations(2), 0);
  EXPECT_EQ(s.boxes.last(), CString("Contourmap Channel Type Error!?"));
  CStaticSpctmContourMapqv empty;
  EXPECT_EQ(empty.getSensorLocations(0), 0);
  EXPECT_EQ(s.boxes.last(), CString("There is no MEG data!"));
}

TEST(SpctmMapGrid, AHundredCellsAcrossTheSensorsInAnyUnit) {
  struct Case {
    double side;
    double dx;
  };
  for (const Case& c : {Case{100, 1}, Case{0.5, 0.005}, Case{3000, 30}}) {
    SCOPED_TRACE(c.side);
    Square s(c.side);
    ASSERT_EQ(s.map.rebuildMap(), 1);
    EXPECT_EQ(s.map.m_grid.columns, 104);
    EXPECT_EQ(s.map.m_grid.rows, 104);
    EXPECT_NEAR(s.map.m_grid.dx, c.dx, 1e-12 * c.side);
    EXPECT_NEAR(s.map.m_grid.points[2][2].x, 0, 1e-12);
    EXPECT_NEAR(s.map.m_grid.points[102][102].x, c.side, 1e-9 * c.side);
    EXPECT_NEAR(s.map.m_grid.points[0][0].y, -2 * c.dx, 1e-9 * c.side);
    EXPECT_NEAR(s.map.m_grid.xOffsets[3], c.dx, 1e-12 * c.side);
  }
  // Sensors in a vertical line have no extent to lay a grid over.
  SpectrumData line(3, 4, 2, [](int c, INT64, INT64) { return c; });
  line.setLayout({{5, 0}, {5, 10}, {5, 20}});
  CStaticSpctmContourMapqv map;
  map.m_dataSets = &line.list;
  EXPECT_EQ(map.rebuildMap(), 0);
  EXPECT_EQ(map.m_grid.columns, 0);
}

TEST(SpctmMapPatches, TheRadiusFollowsTheSensorSpacing) {
  const SnsrLocIndx three[] = {{0, 0, 0}, {3, 0, 1}, {3, 4, 2}};
  EXPECT_DOUBLE_EQ(getPatchRadius(three, 3, true), 1.6 * (3 + 3 + 4) / 3.0);
  EXPECT_DOUBLE_EQ(getPatchRadius(three, 3, false), 0.3 * 3);
  const SnsrLocIndx far[] = {{0, 0, 0}, {500, 0, 1}};
  EXPECT_DOUBLE_EQ(getPatchRadius(far, 2, false), 30);
  EXPECT_DOUBLE_EQ(getPatchRadius(far, 2, true), 800);
  EXPECT_EQ(getPatchRadius(three, 1, true), 0);
  EXPECT_EQ(getPatchRadius(nullptr, 3, true), 0);
}

TEST(SpctmMapPatches, WeightsAreNormalisedAndFarPointsHaveNone) {
  Square s;
  ASSERT_EQ(s.map.getSensorLocations(0), 1);
  ASSERT_EQ(s.map.initGrid(104, 104, 2), 1);
  ASSERT_EQ(s.map.initPatch(false), 1);  // radius 0.3 x 50 = 15
  // The grid point on sensor 0 takes sensor 0 alone; a point between sensors none.
  const GridCellWeights& at = s.map.m_grid.cellWeights[2][2];
  ASSERT_EQ(at.count, 1);
  EXPECT_EQ(at.channels[0], 0);
  EXPECT_DOUBLE_EQ(at.weights[0], 1.0);
  EXPECT_EQ(s.map.m_grid.cellWeights[27][27].count, 0);
  ASSERT_EQ(s.map.initPatch(true), 1);  // radius 1.6 x 50 = 80
  const GridCellWeights& mid = s.map.m_grid.cellWeights[27][2];
  ASSERT_GE(mid.count, 2);
  double sum = 0;
  for (int k = 0; k < mid.count; ++k) sum += mid.weights[k];
  EXPECT_NEAR(sum, 1.0, 1e-12);
  // Sensors 0 and 1 are 25 from this point: equal weights, larger than any farther sensor's.
  EXPECT_EQ(mid.channels[0], 0);
  EXPECT_EQ(mid.channels[1], 1);
  EXPECT_DOUBLE_EQ(mid.weights[0], mid.weights[1]);
  for (int k = 2; k < mid.count; ++k) EXPECT_LT(mid.weights[k], mid.weights[0]);
}

TEST(SpctmMapField, TheFieldSpansTheSensorsAndFarPointsStayZero) {
  Square s;
  s.map.m_patchFromMean = 0;
  ASSERT_EQ(s.map.rebuildMap(), 1);
  const CDataGridRect& g = s.map.m_grid;
  EXPECT_DOUBLE_EQ(g.sensorMin, 1);
  EXPECT_DOUBLE_EQ(g.sensorMax, 9);
  EXPECT_NEAR(g.gridMax - g.gridMin, 8, 1e-9);
  EXPECT_EQ(g.values[27][27], 0);
  EXPECT_EQ(g.gridMin, 0);
  EXPECT_DOUBLE_EQ(g.maxAbs, g.gridMax);
  EXPECT_EQ(g.minAbs, 0);
  // The contour step follows the field: 16 levels of the largest magnitude.
  EXPECT_DOUBLE_EQ(s.map.m_contourStep, g.maxAbs / 16);
  s.map.m_autofitColor = 0;
  s.map.m_contourStep = 1e9;
  ASSERT_EQ(s.map.computeField(), 1);
  EXPECT_DOUBLE_EQ(s.map.m_contourStep, g.maxAbs);
  s.map.m_autofitColor = 1;
  s.map.m_contourLevels = 0;
  ASSERT_EQ(s.map.computeField(), 1);
  EXPECT_EQ(s.map.m_contourStep, 0);
}

TEST(SpctmMapField, TheFieldTakesTheMeanOverTheDrawersWindow) {
  // Sensor values 10 t + f: the window t 2..5, f 1..3 has the mean 35 + 2.
  SpectrumData data(4, 10, 6, [](int c, INT64 t, INT64 f) { return (c + 1) * (10.0 * t + f); });
  data.setLayout({{0, 0}, {100, 0}, {0, 100}, {100, 100}});
  CMEGSpctmDrawqv drawer;
  CStaticSpctmContourMapqv map;
  map.m_dataSets = &data.list;
  map.m_drawer = &drawer;
  map.m_patchFromMean = 0;
  map.m_flagWidth = 3;
  map.m_flagHeight = 2;
  drawer.m_beginTimeIdx = 2;
  drawer.m_beginFreqIdx = 1;
  ASSERT_EQ(map.rebuildMap(), 1);
  EXPECT_DOUBLE_EQ(map.m_grid.sensorMin, 37);
  EXPECT_DOUBLE_EQ(map.m_grid.sensorMax, 4 * 37);
}

TEST(SpctmMapField, EqualSensorsAndAFlatGridLeaveTheFieldUnscaled) {
  testsupport::MessageBoxRecorder boxes;
  SpectrumData same(2, 4, 2, [](int, INT64, INT64) { return 3.0; });
  same.setLayout({{0, 0}, {100, 0}});
  CStaticSpctmContourMapqv map;
  map.m_dataSets = &same.list;
  map.m_contourStep = 7;
  EXPECT_EQ(map.rebuildMap(), 0);
  EXPECT_EQ(map.m_contourStep, 7);
  EXPECT_EQ(map.m_grid.values[2][2], 3.0);

  // Every point weighs both sensors alike: the grid is flat while the sensors differ.
  SpectrumData two(2, 4, 2, [](int c, INT64, INT64) { return c ? 2.0 : 1.0; });
  two.setLayout({{0, 0}, {100, 0}});
  CStaticSpctmContourMapqv flat;
  flat.m_dataSets = &two.list;
  flat.checkCurrentTrial();
  ASSERT_NE(flat.m_grid.initDataGridRect(3, 3), nullptr);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      GridCellWeights& cell = flat.m_grid.cellWeights[i][j];
      cell.count = 2;
      cell.channels = new int[2]{0, 1};
      cell.weights = new double[2]{0.5, 0.5};
    }
  flat.m_contourStep = 7;
  EXPECT_EQ(flat.computeField(), 0);
  EXPECT_EQ(flat.m_grid.values[1][1], 1.5);
  EXPECT_EQ(flat.m_contourStep, 7);
}

TEST(SpctmMapField, TheColourRangeFitsWhatTheFlagsShow) {
  testsupport::MessageBoxRecorder boxes;
  // Channel c shows |value| from c to c + 10 over its flag.
  SpectrumData data(3, 10, 6, [](int c, INT64 t, INT64) { return -(c + static_cast<double>(t)); });
  data.setLayout({{0, 0}, {50, 0}, {100, 0}});
  data.data->setShowChnl4Alltrials(0, 0);
  CMEGSpctmDrawqv drawer;
  CStaticSpctmContourMapqv map;
  map.m_dataSets = &data.list;
  map.m_drawer = &drawer;
  ASSERT_EQ(map.autofitColorRange(0), 1);
  EXPECT_DOUBLE_EQ(drawer.m_stdMax, 2 + 9);
  EXPECT_DOUBLE_EQ(drawer.m_stdThreshold, 1);
  EXPECT_EQ(map.autofitColorRange(5), 0);
}

// Every cell's contributors and weights, column by column.
std::vector<std::pair<int, double>> patchesOf(const CDataGridRect& g) {
  std::vector<std::pair<int, double>> out;
  for (int i = 0; i < g.columns; ++i)
    for (int j = 0; j < g.rows; ++j) {
      const GridCellWeights& cell = g.cellWeights[i][j];
      out.push_back({-cell.count, 0.0});
      for (int k = 0; k < cell.count; ++k) out.push_back({cell.channels[k], cell.weights[k]});
    }
  return out;
}

// A rebuild on an emptied grid with the same sensors, grid and flag takes the kept patches
// (the same arrays); a moved sensor, another grid size or the other flag makes them anew, as a
// control that never had patches makes them.
TEST(SpctmMapPatches, KeptWhileSensorsGridAndFlagStayTheSame) {
  Square s;
  ASSERT_EQ(s.map.rebuildMap(), 1);
  const auto first = patchesOf(s.map.m_grid);
  const int* kept = s.map.m_grid.cellWeights[2][2].channels;
  ASSERT_NE(kept, nullptr);
  s.map.m_grid.cleanDataGridRect();
  s.map.m_grid.cleanSnsrLoc2D();
  ASSERT_EQ(s.map.rebuildMap(), 1);
  EXPECT_EQ(patchesOf(s.map.m_grid), first);
  EXPECT_EQ(s.map.m_grid.cellWeights[2][2].channels, kept) << "the kept patch, not a new one";

  // One after the other on the same control: sensor 4 moved, then the grid size, then the flag.
  const struct {
    const char* change;
    int cells;
    bool fromMean;
  } cases[] = {{"a moved sensor", 104, true}, {"another grid size", 60, true}, {"the other flag", 60, false}};
  std::vector<std::pair<double, double>> moved;
  for (int k = 0; k < 9; ++k) moved.push_back({50.0 * (k % 3) + (k == 4 ? 7.0 : 0.0), 50.0 * (k / 3)});
  auto previous = first;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    Square fresh;
    Square& again = s;
    for (Square* m : {&again, &fresh}) {
      m->data.setLayout(moved);
      m->map.m_grid.cleanDataGridRect();
      m->map.m_grid.cleanSnsrLoc2D();
      ASSERT_EQ(m->map.getSensorLocations(0), 1);
      ASSERT_EQ(m->map.initGrid(c.cells, c.cells, 2), 1);
      ASSERT_EQ(m->map.initPatch(c.fromMean), 1);
    }
    const auto now = patchesOf(again.map.m_grid);
    EXPECT_EQ(now, patchesOf(fresh.map.m_grid));
    EXPECT_NE(now, previous);
    previous = now;
  }
}

TEST(SpctmMapField, ABadSensorLeavesEveryPatch) {
  Square s;
  s.data.trial()->setCurrentChannel(4);
  ASSERT_EQ(s.map.rebuildMap(), 1);
  bool seen = false;
  auto scan = [&] {
    seen = false;
    for (int i = 0; i < s.map.m_grid.columns; ++i)
      for (int j = 0; j < s.map.m_grid.rows; ++j)
        for (int k = 0; k < s.map.m_grid.cellWeights[i][j].count; ++k) seen |= s.map.m_grid.cellWeights[i][j].channels[k] == 4;
  };
  scan();
  EXPECT_TRUE(seen);
  s.map.SendMessage(WM_COMMAND, CStaticSpctmContourMap07Operation::ID_SET_BAD_SENSOR, 0);  // no window: nothing
  s.data.data->setGoodChnl4Alltrials(4, 0);
  s.map.rebuildMap();
  scan();
  EXPECT_FALSE(seen);
}

}  // namespace
