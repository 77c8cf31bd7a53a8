// Tests of the map's sensor list, grid and interpolation: the 306-sensor layout against the
// NumPy reference, the grid's geometry, the search radius and its bounds, and the failures.
#include "display/contourmap/StaticContourMap03Grid.h"

#include "display/contourmap/tests/Goldens.h"
#include "display/contourmap/tests/MapFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using maptest::MapData;
using maptest::Sensor;

namespace {

// A square lattice of n x n sensors `step` apart from (x0, y0), values from f.
std::vector<Sensor> lattice(int n, double step, double x0 = 0, double y0 = 0,
                            const std::function<double(double, double)>& f = [](double x, double y) { return x - y; }) {
  std::vector<Sensor> s;
  // Sensors are numbered column by column: x comes from the outer index and y from the inner one,
  // so sensor i * n + j lies at (x0 + i * step, y0 + j * step). With n = 5 the middle sensor is
  // number 12.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double x = x0 + i * step, y = y0 + j * step;
      s.push_back(Sensor{x, y, f(x, y)});
    }
  return s;
}

}  // namespace

TEST(StaticContourMap03Grid, InterpolationOf306SensorsAgreesWithNumPy) {
  namespace g = maptest::golden;
  MapData data(maptest::goldenLayout());
  CStaticContourMapqv map;
  maptest::bind(map, data);
  ASSERT_EQ(map.rebuildMap(), 1);
  EXPECT_EQ(map.grid.sensorCount, 306);
  ASSERT_EQ(map.grid.columns, g::kGoldenColumns);
  ASSERT_EQ(map.grid.rows, g::kGoldenRows);
  // The radius is worked out again from the collected sensors, so a mismatch here separates a
  // wrong radius from wrong weights in the cell checks below.
  EXPECT_NEAR(map.estimateSearchRadius(map.grid.sensors, map.grid.sensorCount, true), g::kGoldenRadius, 1e-12);
  // The tolerance follows the largest magnitude in the reference grid, so the comparison stays
  // relative whatever the unit of the sensor values.
  const double tolerance = 1e-9 * std::max(std::fabs(g::kGoldenGridMin), std::fabs(g::kGoldenGridMax));
  int k = 0;
  // The reference holds every second column and row, columns outermost. k advances with the inner
  // loop and must keep this order to stay in step with the stored arrays.
  for (int c = 0; c < g::kGoldenColumns; c += 2)
    for (int r = 0; r < g::kGoldenRows; r += 2, ++k) {
      ASSERT_EQ(map.grid.cellWeights[c][r].count, g::kGoldenCellSensors[k]) << c << "," << r;
      ASSERT_NEAR(map.grid.values[c][r], g::kGoldenCellValue[k], tolerance) << c << "," << r;
      double sum = 0;
      for (int i = 0; i < map.grid.cellWeights[c][r].count; ++i) sum += map.grid.cellWeights[c][r].weights[i];
      // A cell with no sensor in range has no weights, and its sum of 0 must not be held against
      // 1.
      if (map.grid.cellWeights[c][r].count) {
        ASSERT_NEAR(sum, 1.0, 1e-12);
      }
    }
  EXPECT_EQ(k, g::kGoldenCellCount);
  EXPECT_NEAR(map.grid.sensorMin, g::kGoldenSensorMin, 1e-9);
  EXPECT_NEAR(map.grid.sensorMax, g::kGoldenSensorMax, 1e-9);
  EXPECT_NEAR(map.grid.gridMin, g::kGoldenGridMin, tolerance);
  EXPECT_NEAR(map.grid.gridMax, g::kGoldenGridMax, tolerance);
  EXPECT_NEAR(map.grid.maxAbs, std::max(-g::kGoldenGridMin, g::kGoldenGridMax), tolerance);
  // Autofit: the lowest level is Max / Level.
  EXPECT_NEAR(map.viewLevel, map.grid.maxAbs / 16, 1e-12);
}

TEST(StaticContourMap03Grid, GridPointsPutTheLayoutBoundsOnTheMarginColumns) {
  // Sensors over x 3..23.5, y -4..6: 20 x 10 cells inside, 2 more on every side.
  MapData data({{3, -4, 1}, {23.5, 6, 2}, {10, 0, 3}, {20, -2, 4}});
  CStaticContourMapqv map;
  maptest::bind(map, data);
  ASSERT_EQ(map.rebuildMap(), 1);
  const CDataGridRect& g = map.grid;
  EXPECT_EQ(g.columns, 24);
  EXPECT_EQ(g.rows, 14);
  EXPECT_EQ(g.margin, 2);
  EXPECT_DOUBLE_EQ(g.dx, 20.5 / 20);
  EXPECT_DOUBLE_EQ(g.dy, 1.0);
  EXPECT_DOUBLE_EQ(g.points[2][2].x, 3.0);
  EXPECT_DOUBLE_EQ(g.points[2][2].y, -4.0);
  // Column 2 holds the smallest x, and 20 cells further, column 22 holds the largest: 3 + 20 *
  // 1.025 = 23.5. Since the indexes end at 23, one column lies beyond the layout on this side and
  // two on the other.
  EXPECT_DOUBLE_EQ(g.points[22][12].x, 23.5);
  EXPECT_DOUBLE_EQ(g.points[22][12].y, 6.0);
  EXPECT_DOUBLE_EQ(g.points[0][0].x, 3.0 - 2 * 20.5 / 20);
  EXPECT_DOUBLE_EQ(g.xOffsets[0], -2 * 20.5 / 20);
  // Offsets count from the layout's minimum, not from zero: row 13 is (13 - 2) * 1 = 11 above y =
  // -4, the point y = 7.
  EXPECT_DOUBLE_EQ(g.yOffsets[13], 11.0);
  EXPECT_DOUBLE_EQ(g.inverseScale, 0.5);
}

TEST(StaticContourMap03Grid, SearchRadiusFromTheSpacingWithItsBounds) {
  struct Case {
    const char* what;
    double step;
    int keepMinimum, minimum;
    double radius;
  };
  // The radius is 1.6 times the spacing: 1.6 * 10 = 16, and 1.6 * 6 = 9.6 once the spacing is
  // raised. The minimum counts when its switch is on and it exceeds that product, so 18 replaces
  // 9.6 but 12 does not replace 16.
  const Case cases[] = {
      {"dense lattice: the mean is raised to 6", 5.0, 0, 18, 9.6},
      {"dense lattice kept at the minimum range", 5.0, 1, 18, 18.0},
      {"wide lattice", 10.0, 0, 18, 16.0},
      {"a minimum below the estimate is not used", 10.0, 1, 12, 16.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapData data(lattice(5, c.step));
    CStaticContourMapqv map;
    maptest::bind(map, data);
    // Both settings have to be in place before rebuildMap, which fills the cell weights that are
    // counted below.
    map.keepMinSearchRange = c.keepMinimum;
    map.minSearchRange = c.minimum;
    ASSERT_EQ(map.rebuildMap(), 1);
    // The cell on the middle sensor (2 step, 2 step) counts the sensors strictly nearer than the
    // radius (the grid has one layout unit a cell here).
    const CDataGridRect& g = map.grid;
    // Rounding rather than truncating keeps the index right if the quotient falls just under a
    // whole number. For step 5 the column is 2 + 10 = 12, for step 10 it is 22.
    const int col = 2 + static_cast<int>(std::lround(2 * c.step / g.dx));
    const int row = 2 + static_cast<int>(std::lround(2 * c.step / g.dy));
    const GridPoint2D p = g.points[col][row];
    ASSERT_DOUBLE_EQ(p.x, 2 * c.step);
    int expected = 0;
    // The expected counts are 9, 25, 9 and 9. In the last case the neighbours at 10 and 14.1 are
    // within 16, while a radius of 12 would leave out the diagonal ones and give 5.
    for (int k = 0; k < g.sensorCount; ++k) expected += std::hypot(g.sensors[k].x - p.x, g.sensors[k].y - p.y) < c.radius;
    EXPECT_EQ(g.cellWeights[col][row].count, expected);
  }
}

TEST(StaticContourMap03Grid, WeightsFallFromOneAndAnEighthToNothingAtTheRadius) {
  // One cell on a sensor, others at distances 6, 8 and exactly 10 (the radius): grid points lie
  // on whole layout units.
  MapData data({{0, 0, 1}, {6, 0, 2}, {0, 8, 3}, {10, 0, 4}, {20, 20, 5}});
  CStaticContourMapqv map;
  maptest::bind(map, data);
  // The stages are run one at a time so that the grid size and the search range can be chosen
  // between them. The sensors come first, because the grid is laid over their bounds.
  ASSERT_EQ(map.collectSensorLocations(0), 1);
  ASSERT_EQ(map.buildGrid(24, 24, 2), 1);
  // Without mean spacing the estimate is 0.3 x 4 (the nearest pair); the minimum range wins.
  map.keepMinSearchRange = 1;
  // The farthest sensor, (20, 20), is about 28.3 from the origin, so a range of 100 takes in all
  // five.
  map.minSearchRange = 100;
  ASSERT_EQ(map.buildGridWeights(false), 1);
  EXPECT_EQ(map.grid.cellWeights[2][2].count, 5);
  // Filled again with R = 10: the records are made anew.
  map.minSearchRange = 10;
  ASSERT_EQ(map.buildGridWeights(false), 1);
  const GridCellWeights& cell = map.grid.cellWeights[2][2];  // the point (0, 0)
  ASSERT_DOUBLE_EQ(map.grid.points[2][2].x, 0.0);
  ASSERT_EQ(cell.count, 3);  // the sensor at distance 10 is left out
  EXPECT_EQ(cell.channels[0], 0);
  EXPECT_EQ(cell.channels[1], 1);
  EXPECT_EQ(cell.channels[2], 2);
  // A raw weight is 1 - d / R + 0.125, here 1.125, 0.525 and 0.325 for d = 0, 6 and 8. Divided by
  // their sum 1.975 they become about 0.570, 0.266 and 0.165.
  const double w0 = 1.125, w1 = 1 - 0.6 + 0.125, w2 = 1 - 0.8 + 0.125, sum = w0 + w1 + w2;
  EXPECT_DOUBLE_EQ(cell.weights[0], w0 / sum);
  EXPECT_DOUBLE_EQ(cell.weights[1], w1 / sum);
  EXPECT_DOUBLE_EQ(cell.weights[2], w2 / sum);
  // A cell farther than R from every sensor has no record and the value 0.
  ASSERT_EQ(map.computeGridValues(), 1);
  // Cell [23][2] is the point (21, 0). Its nearest sensor, (10, 0), is 11 away, just beyond R =
  // 10.
  EXPECT_EQ(map.grid.cellWeights[23][2].count, 0);
  EXPECT_EQ(map.grid.values[23][2], 0.0);
}

TEST(StaticContourMap03Grid, LayoutsThatCannotBeMappedAreRefusedWithTheirMessage) {
  struct Case {
    const char* what;
    std::vector<Sensor> sensors;
    int channelType;
    const char* message;
  };
  // One zero extent is enough for a refusal, as the second case shows with 0 x 20. Where no
  // channel matches the map's type, both extents are reported as 0.
  const Case cases[] = {
      {"no measuring channel", {{0, 0, 1, 10}, {10, 10, 2, 600}}, 0, "MEG sensor position error: WxH(0 x 0)"},
      {"one x for all", {{5, 0, 1}, {5, 20, 2}, {5, 7, 3}}, 0, "MEG sensor position error: WxH(0 x 20)"},
      {"no electrode", {{0, 0, 1}, {10, 10, 2}}, 1,
       "EEG electrode position error: WxH(0 x 0), please setup the position correctly!"},
      {"another channel type", {{0, 0, 1}, {10, 10, 2}}, 2, "Contourmap Channel Type Error!?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorder is created afresh for each case and before the map is built, so the count of
    // one belongs to this case alone.
    testsupport::MessageBoxRecorder boxes;
    MapData data(c.sensors);
    CStaticContourMapqv map;
    maptest::bind(map, data);
    map.channelType = c.channelType;
    EXPECT_EQ(map.rebuildMap(), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(map.grid.values, nullptr);
  }
}

TEST(StaticContourMap03Grid, BadChannelsAndOtherTypesAreNotLaidOut) {
  // Channel 2 has an electrode's type and channel 3 is marked bad below. The remaining sensors
  // keep their channel numbers, so list index 2 refers to channel 4.
  MapData data({{0, 0, 1}, {10, 10, 2}, {20, 0, 3, 302}, {30, 30, 4}, {5, 5, 5}});
  data.data->setGoodChnl4Alltrials(3, 0);
  CStaticContourMapqv map;
  maptest::bind(map, data);
  ASSERT_EQ(map.rebuildMap(), 1);
  ASSERT_EQ(map.grid.sensorCount, 3);
  EXPECT_EQ(map.grid.sensors[0].channel, 0);
  EXPECT_EQ(map.grid.sensors[1].channel, 1);
  EXPECT_EQ(map.grid.sensors[2].channel, 4);
  // Neither the electrode at x = 20 nor the bad channel at x = 30 widens the bounds.
  EXPECT_DOUBLE_EQ(map.grid.xMax, 10.0);
  // The EEG map takes the electrode only, and refuses its one-point layout.
  testsupport::MessageBoxRecorder boxes;
  map.channelType = 1;
  EXPECT_EQ(map.rebuildMap(), 0);
  // The refusal comes after the sensors are collected, so the list still holds the one electrode.
  EXPECT_EQ(map.grid.sensorCount, 1);
}

TEST(StaticContourMap03Grid, PositionsThatAreNotNumbersAreLeftOut) {
  // One unusable coordinate drops the whole sensor. Channels 0, 2 and 4 remain and span 20 x 20,
  // which gives the 24 x 24 grid checked below.
  MapData data({{0, 0, 1}, {NAN, 5, 2}, {20, 20, 3}, {10, INFINITY, 4}, {5, 15, 5}});
  CStaticContourMapqv map;
  maptest::bind(map, data);
  ASSERT_EQ(map.rebuildMap(), 1);
  ASSERT_EQ(map.grid.sensorCount, 3);
  EXPECT_EQ(map.grid.sensors[1].channel, 2);
  EXPECT_EQ(map.grid.columns, 24);
  EXPECT_EQ(map.grid.rows, 24);
}

TEST(StaticContourMap03Grid, EqualSensorValuesKeepTheRangesOfTheLastComputation) {
  // Sample 0 runs from -55 to 95 over the 16 sensors, and sample 1 is 3 everywhere. Moving the
  // selection to sample 1 therefore leaves no range, and computeGridValues returns 0 without a
  // message.
  MapData data(lattice(4, 10.0), 2, [](int i, INT64 k) { return k == 0 ? 10.0 * i - 55 : 3.0; });
  CStaticContourMapqv map;
  maptest::bind(map, data);
  ASSERT_EQ(map.rebuildMap(), 1);
  const double maxAbs = map.grid.maxAbs, gridMin = map.grid.gridMin, sensorMax = map.grid.sensorMax;
  EXPECT_DOUBLE_EQ(map.grid.sensorMin, -55.0);
  EXPECT_DOUBLE_EQ(sensorMax, 95.0);
  testsupport::MessageBoxRecorder boxes;
  data.data->setSelect(1, 1);
  EXPECT_EQ(map.computeGridValues(), 0);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(map.grid.maxAbs, maxAbs);
  EXPECT_EQ(map.grid.gridMin, gridMin);
  EXPECT_EQ(map.grid.sensorMax, sensorMax);
  // The cells hold the unscaled sums: 3 wherever a sensor is near.
  EXPECT_NEAR(map.grid.values[5][5], 3.0, 1e-12);
}

TEST(StaticContourMap03Grid, AllNegativeValuesGiveTheirTrueRanges) {
  // The values run from -100 at (0, 0) to -100 - 30 - 60 = -190 at (30, 30). A maximum search that
  // started from 0 would never come down to -100.
  MapData data(lattice(4, 10.0, 0, 0, [](double x, double y) { return -100 - x - 2 * y; }));
  CStaticContourMapqv map;
  maptest::bind(map, data);
  ASSERT_EQ(map.rebuildMap(), 1);
  EXPECT_DOUBLE_EQ(map.grid.sensorMax, -100.0);
  EXPECT_DOUBLE_EQ(map.grid.sensorMin, -190.0);
  // A cell without a sensor in range would hold 0 and break this check.
  EXPECT_LT(map.grid.gridMax, 0);  // every cell lies near a sensor
  EXPECT_DOUBLE_EQ(map.grid.maxAbs, std::fabs(map.grid.gridMin));
}

TEST(StaticContourMap03Grid, AutofitRaisesOneLevelToTwoAfterTheValues) {
  MapData data(lattice(3, 10.0));
  CStaticContourMapqv map;
  maptest::bind(map, data);
  map.levelCount = 1;
  ASSERT_EQ(map.rebuildMap(), 1);
  EXPECT_EQ(map.levelCount, 2);
  // The view level is maxAbs / 1 because the division precedes the raise to two levels, and it is
  // not computed again afterwards.
  EXPECT_DOUBLE_EQ(map.viewLevel, map.grid.maxAbs);  // computed with one level
  // With autofit off, both the level count and the view level must come through a rebuild
  // unchanged.
  map.autoLevel = 0;
  map.levelCount = 1;
  map.viewLevel = 7;
  ASSERT_EQ(map.rebuildMap(), 1);
  EXPECT_EQ(map.levelCount, 1);
  EXPECT_EQ(map.viewLevel, 7);
}

TEST(StaticContourMap03Grid, ALayoutOfAnotherExtentGetsANewGridWithoutAReset) {
  MapData small(lattice(3, 10.0)), large(lattice(3, 30.0));
  CStaticContourMapqv map;
  maptest::bind(map, small);
  ASSERT_EQ(map.rebuildMap(), 1);
  EXPECT_EQ(map.grid.columns, 24);
  map.setDrawMEGData(&large.list);
  ASSERT_EQ(map.rebuildMap(), 1);
  // The extent grows from 20 to 60, so the columns go from 24 to 60 + 2 * 2 = 64. Reusing the
  // earlier arrays would leave index 62 out of bounds.
  EXPECT_EQ(map.grid.columns, 64);
  EXPECT_DOUBLE_EQ(map.grid.points[62][62].x, 60.0);
  EXPECT_EQ(map.resetGrid(), 1);
  EXPECT_EQ(map.grid.sensorCount, 0);
  EXPECT_EQ(map.grid.points, nullptr);
  // After a reset there are no sensors or grid points left, and computing values reports 0 instead
  // of reading them.
  EXPECT_EQ(map.computeGridValues(), 0);
}
