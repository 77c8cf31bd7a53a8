#include "display/cc_spectrum/StaticSpctmCCCountmap.h"

#include "afxui/Keyboard.h"
#include "display/cc_spectrum/tests/SpctmCCFixture.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

using ccspectest::Canvas;
using ccspectest::CxcSpectra;

namespace {

#include "display/cc_spectrum/tests/data/SpctmCCTickFieldGolden.inc"

constexpr int kSide = 5;

// kSide x kSide sensors 10 units apart in x and 7 in y.
std::vector<std::pair<double, double>> gridLayout() {
  std::vector<std::pair<double, double>> p;
  for (int j = 0; j < kSide; ++j)
    for (int i = 0; i < kSide; ++i) p.emplace_back(10.0 * i, 7.0 * j);
  return p;
}

double linear(const std::pair<double, double>& p) { return 100.0 + p.first + 2.0 * p.second; }

// A map of kind `kind` over the grid layout; pair (r, c) values follow `rule`.
struct MapSetup {
  explicit MapSetup(int kind, const cxctest::Rule& rule, INT64 T = 4, INT64 F = 3)
      : spectra(kSide * kSide, 10, T, F, {0}, rule) {
    spectra.base.setLayout(gridLayout());
    map.mapKind = kind;
    map.dataSets = &spectra.base.list;
    map.spctmDraw = &spectra.draw;
    map.showSensorPtr = &showSensor;
    map.showLabelPtr = &showLabel;
    map.radiologyPtr = &radiology;
    map.sensorSizePtr = &sensorSize;
    map.showInfo = 0;
    map.showScaleBar = 0;
  }
  int paint(int width = 400, int height = 300) {
    map.releaseMemory();
    return map.drawToMemory(&screen.dc, CRect(0, 0, width, height));
  }
  COLORREF at(int x, int y) const { return map.memDC->GetPixel(x, y); }

  CxcSpectra spectra;
  CStaticSpctmCCCountmapqv map;
  Canvas screen{4, 4};
  int showSensor = 0, showLabel = 0, radiology = 0, sensorSize = 4;
};

}  // namespace

TEST(SpctmCCMapField, PixelUnderEachSensorShowsTheFieldThere) {
  const auto layout = gridLayout();
  auto rule = [layout](INT64, INT64 c, INT64, INT64, int) { return linear(layout[static_cast<size_t>(c)]); };
  struct Case {
    int noseUp, radiology;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
    SCOPED_TRACE(testing::Message() << "nose up " << c.noseUp << ", radiology " << c.radiology);
    MapSetup s(2, rule);
    CMEGSpctmCCDrawqv& d = s.spectra.draw;
    d.m_colorCount = 256;
    d.m_polarity = 0;
    d.m_stdThreshold = 100;
    d.m_stdMax = 300;
    s.map.noseUp = c.noseUp;
    s.radiology = c.radiology;
    s.map.fieldLineMode = 0;
    const long long scaled = s.map.hqDraw.rescaleCount();
    ASSERT_EQ(s.paint(), 1);
    ASSERT_TRUE(s.map.lastMapError().IsEmpty()) << s.map.lastMapError().toUtf8();
    ASSERT_GT(s.map.grid.columns, 0);
    EXPECT_GT(s.map.hqDraw.rescaleCount(), scaled) << "the image scaler draws the field";
    const DWORD* grey = s.map.colorMap.contourGray256;
    for (int k = 0; k < kSide * kSide; ++k) {
      const int i = k % kSide, j = k / kSide;
      // The hull's sensors lie on or outside the head mask's ellipse.
      if (i == 0 || j == 0 || i == kSide - 1 || j == kSide - 1) continue;
            // The field's value at the sensor: the grid point on the sensor's site.
      const CDataGridRect& g = s.map.grid;
      const int gi = static_cast<int>(std::lround((layout[static_cast<size_t>(k)].first - g.xMin) / g.dx)) + g.margin;
      const int gj = static_cast<int>(std::lround((layout[static_cast<size_t>(k)].second - g.yMin) / g.dy)) + g.margin;
      ASSERT_LT(gi, g.columns);
      ASSERT_LT(gj, g.rows);
      const double v = std::fabs(g.values[gi][gj]);
      const int expected = static_cast<int>((v - d.m_stdThreshold) * 256 / (d.m_stdMax - d.m_stdThreshold));
      const int x = s.map.screenX(layout[static_cast<size_t>(k)].first, c.radiology != 0);
      const int y = s.map.screenY(layout[static_cast<size_t>(k)].second);
      const COLORREF p = s.at(x, y);
      int found = -1;
      for (int e = 0; e < 256 && found < 0; ++e)
        if (grey[e] == p) found = e;
      ASSERT_GE(found, 0) << "sensor " << k << " pixel " << x << "," << y << " is no table colour";
      EXPECT_LE(std::abs(found - expected), 2) << "sensor " << k;
    }
  }
}

// A repaint of an unchanged field draws the scaled picture kept from the last one; new colours
// scale it again.
TEST(SpctmCCMapField, ARepaintOfTheSameFieldKeepsItsScaledPicture) {
  const auto layout = gridLayout();
  MapSetup s(2, [layout](INT64, INT64 c, INT64, INT64, int) { return linear(layout[static_cast<size_t>(c)]); });
  CMEGSpctmCCDrawqv& d = s.spectra.draw;
  d.m_colorCount = 256;
  d.m_polarity = 0;
  d.m_stdThreshold = 100;
  d.m_stdMax = 300;
  s.map.fieldLineMode = 0;
  ASSERT_EQ(s.paint(), 1);
  const long long once = s.map.hqDraw.rescaleCount();
  ASSERT_GT(once, 0);
  const COLORREF before = s.at(s.map.screenX(layout[12].first, false), s.map.screenY(layout[12].second));
  ASSERT_EQ(s.paint(), 1);
  EXPECT_EQ(s.map.hqDraw.rescaleCount(), once);
  EXPECT_EQ(s.at(s.map.screenX(layout[12].first, false), s.map.screenY(layout[12].second)), before);
  d.m_stdMax = 200;
  ASSERT_EQ(s.paint(), 1);
  EXPECT_GT(s.map.hqDraw.rescaleCount(), once);
}

// The field of a window of 3 x 3 points, as an animation tick computes it, against the values
// that were recorded on this fixture before each sensor's window mean was taken once.
TEST(SpctmCCMapField, AnAnimationTickGivesTheRecordedField) {
  auto rule = [](INT64, INT64 c, INT64 t, INT64 f, int) {
    return std::sin(0.7 * static_cast<double>(c) + 0.45 * static_cast<double>(t) + 0.3 * static_cast<double>(f)) +
           0.1 * static_cast<double>(c);
  };
  CxcSpectra spectra(9, 10, 6, 5, {0}, rule);
  std::vector<std::pair<double, double>> layout;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) layout.emplace_back(6.0 * i, 6.0 * j);
  spectra.base.setLayout(layout);
  CStaticSpctmCCCountmapqv map;
  int off = 0, size = 4;
  map.mapKind = 2;
  map.dataSets = &spectra.base.list;
  map.spctmDraw = &spectra.draw;
  map.showSensorPtr = map.showLabelPtr = map.radiologyPtr = &off;
  map.sensorSizePtr = &size;
  map.timeWidth = map.freqHeight = 2;
  Canvas screen{4, 4};
  ASSERT_EQ(map.drawToMemory(&screen.dc, CRect(0, 0, 300, 300)), 1);
  spectra.draw.m_beginTimeIdx = 2;
  spectra.draw.m_beginFreqIdx = 1;
  ASSERT_EQ(map.computeGridValues(), 1);
  std::vector<double> got;
  for (int i = 0; i < map.grid.columns; ++i)
    for (int j = 0; j < map.grid.rows; ++j) got.push_back(map.grid.values[i][j]);
  for (double v : {map.grid.sensorMin, map.grid.sensorMax, map.grid.gridMin, map.grid.gridMax, map.grid.maxAbs,
                   map.grid.minAbs, map.contourThreshold})
    got.push_back(v);
  const std::vector<double> recorded(std::begin(kTickField), std::end(kTickField));
  EXPECT_EQ(got, recorded);
}

// A tick over a 404 x 404 grid whose cells each weigh all 4 sensors, with a window of 500 x 100
// points: a window mean per sensor is 2 * 10^5 additions, one per cell and sensor some 3 * 10^10
// (half a minute); a bound far above the first still stops the second coming back.
TEST(SpctmCCMapField, ATickTakesEachSensorsWindowMeanOnce) {
  const INT64 T = 500, F = 100;
  // Pair (0, c) has the window mean c + 0.5.
  auto rule = [](INT64, INT64 c, INT64 t, INT64 f, int) { return static_cast<double>(c + (t + f) % 2); };
  CxcSpectra spectra(4, 10, T, F, {0}, rule);
  spectra.base.setLayout({{0, 0}, {400, 0}, {0, 400}, {400, 400}});
  CStaticSpctmCCCountmapqv map;
  int off = 0, size = 4;
  map.mapKind = 2;
  map.dataSets = &spectra.base.list;
  map.spctmDraw = &spectra.draw;
  map.showSensorPtr = map.showLabelPtr = map.radiologyPtr = &off;
  map.sensorSizePtr = &size;
  map.timeWidth = map.freqHeight = 1;
  Canvas screen{4, 4};
  ASSERT_EQ(map.drawToMemory(&screen.dc, CRect(0, 0, 300, 300)), 1);
  ASSERT_EQ(map.grid.columns, 404);
  ASSERT_EQ(map.grid.cellWeights[map.grid.columns / 2][map.grid.rows / 2].count, 4);
  map.timeWidth = T - 1;
  map.freqHeight = F - 1;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(map.computeGridValues(), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(map.grid.sensorMin, 0.5);
  EXPECT_EQ(map.grid.sensorMax, 3.5);
}

TEST(SpctmCCMapField, WeightsAndValuesOfTheMainRow) {
  const auto layout = gridLayout();
  auto rule = [layout](INT64, INT64 c, INT64, INT64, int) { return linear(layout[static_cast<size_t>(c)]); };
  MapSetup s(2, rule);
  s.spectra.data()->actSns = 3;
  ASSERT_EQ(s.paint(), 1);
  EXPECT_EQ(s.map.seedRow, 3);
  EXPECT_EQ(s.map.grid.sensorCount, kSide * kSide);
  // Every weight record sums to 1 and names cells whose second channel is a grid sensor.
  for (int i = 0; i < s.map.grid.columns; ++i)
    for (int j = 0; j < s.map.grid.rows; ++j) {
      const GridCellWeights& w = s.map.grid.cellWeights[i][j];
      double sum = 0;
      for (int q = 0; q < w.count; ++q) sum += w.weights[q];
      if (w.count) {
        EXPECT_NEAR(sum, 1.0, 1e-12);
      }
    }
  // The grid takes the range of the window means.
  EXPECT_DOUBLE_EQ(s.map.grid.sensorMin, 100.0);
  EXPECT_DOUBLE_EQ(s.map.grid.sensorMax, 100.0 + 40 + 56);
  EXPECT_NEAR(s.map.grid.gridMax - s.map.grid.gridMin, 96.0, 1e-9);
  EXPECT_DOUBLE_EQ(s.map.contourThreshold, s.map.grid.maxAbs / 16);
}

TEST(SpctmCCMapField, DegenerateDataDrawNoFieldAndRaiseNoMessage) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> layout;
    bool equalValues;
  };
  const Case cases[] = {
      {"extent below one unit", {{0, 0}, {0.5, 0.2}, {0.2, 0.5}, {0.1, 0.1}}, false},
      {"all sensors at one site", {{3, 3}, {3, 3}, {3, 3}, {3, 3}}, false},
      {"equal values", {{0, 0}, {10, 0}, {0, 10}, {10, 10}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool equal = c.equalValues;
    CxcSpectra spectra(4, 10, 4, 3, {0}, [equal](INT64, INT64 col, INT64, INT64, int) { return equal ? 5.0 : col; });
    spectra.base.setLayout(c.layout);
    CStaticSpctmCCCountmapqv map;
    map.mapKind = 2;
    map.dataSets = &spectra.base.list;
    map.spctmDraw = &spectra.draw;
    testsupport::MessageBoxRecorder boxes;
    Canvas screen(4, 4);
    map.drawToMemory(&screen.dc, CRect(0, 0, 300, 300));
    EXPECT_EQ(map.computeGridValues(), 0);
    EXPECT_TRUE(boxes.texts().empty());
  }
}

TEST(SpctmCCMapLinks, CountAndSignOfTheWindowMeans) {
  // Pair (r, c) has the mean (c - r) / 4 with its sign: |mean| >= threshold counts.
  auto rule = [](INT64 r, INT64 c, INT64, INT64, int) { return ((c + r) % 2 ? -1.0 : 1.0) * (c - r) / 4.0; };
  struct Case {
    double threshold;
    INT64 maxLinks;
    INT64 expected;
  };
  const int n = kSide * kSide;
  auto qualifying = [n](double thr) {
    INT64 k = 0;
    for (int r = 0; r < n; ++r)
      for (int c = r + 1; c < n; ++c) k += std::fabs((c - r) / 4.0) >= thr;
    return k;
  };
  const Case cases[] = {{0.9, 1000, qualifying(0.9)}, {4.0, 1000, qualifying(4.0)}, {0.9, 100, 100},
                        {-1, 1000, qualifying(0)},  {99, 1000, 0},               {0.9, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << " max " << c.maxLinks);
    MapSetup s(0, rule);
    s.map.linkThreshold = c.threshold;
    s.map.maxLinks = c.maxLinks;
    ASSERT_EQ(s.paint(), 1);
    EXPECT_EQ(s.map.linkCount, c.expected);
    EXPECT_GE(s.map.linkThreshold, 0.0);
  }
  // One link: channels 0 and 4 (mean +1, red), or 1 and 3 (mean -1, blue), all on the row y = 0.
  for (const auto& [row, colour] : {std::pair{0, RGB(255, 0, 0)}, std::pair{1, RGB(0, 0, 255)}}) {
    auto one = [row = row](INT64 r, INT64 c, INT64, INT64, int) {
      return r == row && c == (row ? 3 : 4) ? (row ? -1.0 : 1.0) : 0.0;
    };
    MapSetup s(0, one);
    s.map.linkThreshold = 0.5;
    ASSERT_EQ(s.paint(), 1);
    ASSERT_EQ(s.map.linkCount, 1);
    const int x = (s.map.screenX(10.0 * row, false) + s.map.screenX(row ? 30.0 : 40.0, false)) / 2;
    EXPECT_EQ(s.at(x, s.map.screenY(0)), colour);
  }
}

TEST(SpctmCCMapPatches, EachPatchStandsOnItsSensor) {
  auto rule = [](INT64, INT64 c, INT64 t, INT64 f, int) { return c + 0.1 * t + 0.01 * f; };
  for (int noseUp : {0, 1}) {
    SCOPED_TRACE(noseUp);
    MapSetup s(1, rule, 6, 5);
    CMEGSpctmCCDrawqv& d = s.spectra.draw;
    d.m_stdDisplay = 1;
    d.m_polarity = 0;
    d.m_stdThreshold = 0;
    d.m_stdMax = 30;
    s.map.noseUp = noseUp;
    s.map.timeWidth = 4;
    s.map.freqHeight = 3;
    ASSERT_EQ(s.paint(), 1);
    const SpctmCCColours colours = d.standardColours(false);
    for (int k = 0; k < kSide * kSide; k += 6) {
      const auto p = gridLayout()[static_cast<size_t>(k)];
      const int x = static_cast<int>(std::trunc(s.map.planeToScreenX(p.first, false)));
      const int y = static_cast<int>(std::trunc(s.map.planeToScreenY(p.second)));
      double** g = s.spectra.pair(0, k)->getSpctmDataPtr(0);
      // Cell (t, f) at (x + t, y - f); the patch is 5 x 4 pixels.
      for (int t = 0; t <= 4; ++t)
        for (int f = 0; f <= 3; ++f) EXPECT_EQ(s.at(x + t, y - f), COLORREF(colours(g[t][f]))) << k << " " << t << "," << f;
      EXPECT_EQ(s.at(x + 5, y), RGB(0, 0, 0));
      EXPECT_EQ(s.at(x, y - 4), RGB(0, 0, 0));
    }
  }
}

TEST(SpctmCCMapControl, PickSensorsAndKeys) {
  MapSetup s(0, cxctest::defaultRule, 8, 6);
  s.showSensor = 1;
  ASSERT_EQ(s.paint(), 1);
  const auto p = gridLayout()[7];
  const CPoint at(s.map.screenX(p.first, false) + 1, s.map.screenY(p.second) - 1);
  EXPECT_EQ(s.map.selectSensorAtPoint(at, true, 0), 1);
  EXPECT_EQ(s.spectra.data()->cxcSns, 7);
  EXPECT_EQ(s.spectra.data()->actSns, 7);
  EXPECT_EQ(s.spectra.base.trial()->getCurntChnlIndx(), 7);
  EXPECT_EQ(s.map.selChannelName, CString("MLC08"));
  EXPECT_EQ(s.map.selectSensorAtPoint(CPoint(1, 1), false, 0), 0);
  // The keys move the shared window start inside the data.
  CMEGSpctmCCDrawqv& d = s.spectra.draw;
  s.map.stepX = 3;
  s.map.stepY = 4;
  struct Key {
    UINT key;
    INT64 t, f;
  };
  d.m_beginTimeIdx = 0;
  d.m_beginFreqIdx = 0;
  const Key keys[] = {{VK_RIGHT, 3, 0}, {VK_RIGHT, 6, 0}, {VK_RIGHT, 7, 0}, {VK_RIGHT, 7, 0}, {VK_UP, 7, 4},
                      {VK_UP, 7, 5},    {VK_DOWN, 7, 1},  {VK_LEFT, 4, 1},  {VK_NUMPAD4, 1, 1}, {VK_NUMPAD2, 1, 0}};
  for (const Key& k : keys) {
    EXPECT_EQ(s.map.moveWindowByKey(k.key), 1);
    EXPECT_EQ(d.m_beginTimeIdx, k.t);
    EXPECT_EQ(d.m_beginFreqIdx, k.f);
  }
}

TEST(SpctmCCMapControl, PaintWritesFailuresIntoThePicture) {
  testsupport::MessageBoxRecorder boxes;
  {
    MapSetup s(2, cxctest::defaultRule);
    s.map.channelType = 4;
    EXPECT_EQ(s.paint(), 0);
    EXPECT_EQ(s.map.lastMapError(), CString("Contourmap Channel Type Error!?"));
  }
  {
    // EEG electrodes on a plane not laid out: the EEG plane's own extent, not the MEG one.
    MapSetup s(1, cxctest::defaultRule);
    CTrialSensorLayout layout = s.spectra.base.trial()->getSensorLayout();
    layout.eegLaidOut2D = 0;
    s.spectra.base.trial()->setSensorLayout(layout);
    s.map.channelType = 1;
    EXPECT_EQ(s.paint(), 0);
    EXPECT_EQ(s.map.lastMapError(), CString("sensor location error!"));
  }
  {
    MapSetup s(0, cxctest::defaultRule);
    s.spectra.base.data->setProcessing(1);
    Canvas canvas(200, 100);
    s.map.paintTo(canvas.dc, CRect(0, 0, 200, 100));
    EXPECT_EQ(s.map.getCurrentClassData(), nullptr);
    s.spectra.base.data->setProcessing(0);
  }
  EXPECT_TRUE(boxes.texts().empty());
}

// Memory running out while the labels are written: the map says "Draw sensor error !" in its
// picture (no box) and the paint goes on.
TEST(SpctmCCMapControl, AnExceptionWhileWritingLabelsIsShownInThePicture) {
  testsupport::MessageBoxRecorder boxes;
  MapSetup s(0, cxctest::defaultRule);
  s.showLabel = 1;
  const CString name("MLC05 of a length no other text has");
  s.spectra.base.trial()->getChannel(3)->setChannelName(name, false);
  {
    testsupport::ThrowingAllocation fail(sizeof(char16_t) * static_cast<size_t>(name.GetLength() + 1));
    EXPECT_EQ(s.paint(), 1);
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(s.map.lastMapError(), CString("Draw sensor error !"));
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(s.paint(), 1);
  EXPECT_TRUE(s.map.lastMapError().IsEmpty());
}

// Memory running out while the head outline builds its grid: "Draw sensor error !" in the
// picture, and the outline gives 0.
TEST(SpctmCCMapControl, AnExceptionWhileDrawingTheHeadOutlineIsShown) {
  testsupport::MessageBoxRecorder boxes;
  MapSetup s(2, cxctest::defaultRule);
  s.map.showHeadShape = 1;
  ASSERT_TRUE(s.map.checkCurrentTrial());
  Canvas canvas(400, 300);
  {
    // The grid's sensor cells: one int for each of the kSide x kSide sensors.
    testsupport::ThrowingAllocation fail(kSide * kSide * sizeof(int));
    EXPECT_EQ(s.map.drawHeadOutline(&canvas.dc), 0);
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(s.map.lastMapError(), CString("Draw sensor error !"));
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(SpctmCCMapControl, EachWindowPicksInItsOwnClass) {
  // Active and control maps over one drawer, painted in both orders: a pick in the active map
  // changes the active data only.
  for (bool activeFirst : {true, false}) {
    SCOPED_TRACE(activeFirst);
    CxcSpectra spectra(kSide * kSide, 10, 4, 3, {0, 1});
    spectra.base.setLayout(gridLayout());
    int on = 1, size = 4;
    CStaticSpctmCCCountmapqv maps[2];
    for (int cls : {0, 1}) {
      maps[cls].mapKind = 0;
      maps[cls].dataClass = cls;
      maps[cls].dataSets = &spectra.base.list;
      maps[cls].spctmDraw = &spectra.draw;
      maps[cls].showSensorPtr = &on;
      maps[cls].sensorSizePtr = &size;
    }
    Canvas screen(4, 4);
    for (int cls : activeFirst ? std::vector<int>{0, 1} : std::vector<int>{1, 0})
      ASSERT_EQ(maps[cls].drawToMemory(&screen.dc, CRect(0, 0, 400, 300)), 1);
    spectra.data(0)->cxcSns = spectra.data(1)->cxcSns = 0;
    const auto p = gridLayout()[12];
    ASSERT_EQ(maps[0].selectSensorAtPoint(CPoint(maps[0].screenX(p.first, false), maps[0].screenY(p.second)), false, 0), 1);
    EXPECT_EQ(spectra.data(0)->cxcSns, 12);
    EXPECT_EQ(spectra.data(1)->cxcSns, 0);
  }
}

// Laying out the plane is a host's step outside any paint, so a wrong channel type is said in
// a message box there.
TEST(SpctmCCMapControl, PlaneOfAnUnknownChannelTypeIsRefusedWithTheMessage) {
  MapSetup s(2, cxctest::defaultRule);
  ASSERT_TRUE(s.map.checkCurrentTrial());
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(s.map.checkSensorPlane2D(3), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Contourmap Channel Type Error!?")});
  EXPECT_EQ(s.map.checkSensorPlane2D(0), 1);
  EXPECT_EQ(boxes.texts().size(), 1u);
}

// With the radius from the smallest spacing, the spacing counts as at most 100 plane units.
TEST(SpctmCCMapField, SmallestSpacingRadiusTakesTheSpacingAsAtMost100) {
  struct Case {
    double apart;
    double radius;
  };
  for (const Case& c : {Case{20, 0.3 * std::hypot(20.0, 20.0)}, Case{200, 30}}) {
    SCOPED_TRACE(c.apart);
    CxcSpectra spectra(2, 10, 4, 3, {0}, [](INT64, INT64 col, INT64, INT64, int) { return 1.0 + col; });
    spectra.base.setLayout({{0, 0}, {c.apart, c.apart}});
    CStaticSpctmCCCountmapqv map;
    map.mapKind = 2;
    map.dataSets = &spectra.base.list;
    map.spctmDraw = &spectra.draw;
    ASSERT_TRUE(map.checkCurrentTrial());
    const int n = static_cast<int>(c.apart) + 4;
    ASSERT_EQ(map.initGridPoints(n, n, 2), 1);
    ASSERT_EQ(map.initGridWeights(0), 1);
    // Grid points on the diagonal through the first sensor: weighted only within the radius.
    const CDataGridRect& g = map.grid;
    for (int i = 2; i < n - 2; ++i) {
      const double d = std::hypot(g.points[i][i].x, g.points[i][i].y);
      const double far = std::hypot(g.points[i][i].x - c.apart, g.points[i][i].y - c.apart);
      const int expected = (d < c.radius ? 1 : 0) + (far < c.radius ? 1 : 0);
      EXPECT_EQ(g.cellWeights[i][i].count, expected) << i;
    }
  }
}

// The field's header and pixels are made for the grid's size and kept while it stays.
TEST(SpctmCCMapField, FieldBitmapFollowsTheGridSize) {
  const auto layout = gridLayout();
  MapSetup s(2, [layout](INT64, INT64 c, INT64, INT64, int) { return linear(layout[static_cast<size_t>(c)]); });
  EXPECT_EQ(s.map.checkFieldBitmap(0, 5), 0);
  EXPECT_EQ(s.map.fieldBmi, nullptr);
  ASSERT_EQ(s.paint(), 1);
  ASSERT_NE(s.map.fieldBmi, nullptr);
  const BITMAPINFOHEADER& h = s.map.fieldBmi->bmiHeader;
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, s.map.grid.columns);
  EXPECT_EQ(h.biHeight, s.map.grid.rows);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 32);
  EXPECT_EQ(h.biCompression, 0u);
  const BITMAPINFO* kept = s.map.fieldBmi;
  EXPECT_EQ(s.map.checkFieldBitmap(s.map.grid.columns, s.map.grid.rows), 1);
  EXPECT_EQ(s.map.fieldBmi, kept);
  EXPECT_EQ(s.map.checkFieldBitmap(7, 3), 1);
  EXPECT_EQ(s.map.fieldBmi->bmiHeader.biWidth, 7);
  EXPECT_EQ(s.map.fieldBmi->bmiHeader.biHeight, 3);
  EXPECT_EQ(s.map.fieldPixels.size(), 21u);
}
