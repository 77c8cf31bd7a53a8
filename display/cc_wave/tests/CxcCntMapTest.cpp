// The cross-channel map controls: the contour field against a NumPy restatement and SciPy's
// linear interpolation, the field image under its sensors, links by sign with their cap,
// picking, and paints of awkward data without message boxes.
#include "display/cc_wave/CxcCntMap.h"

#include "afxui/DC.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_wave/tests/data/CxcFieldGoldens.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <iterator>
#include <cmath>
#include <functional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace {

namespace fg = cxcfieldgolden;

#include "display/cc_wave/tests/data/CxcTickFieldGolden.inc"

struct Site {
  double x, y;
  int type = 100;
};

// A trial of channels at laid-out plane positions (MEG and EEG planes alike) whose class-0 data
// gives pair (r, c) the value pair(r, c) at every one of `times` time points, all selected.
struct MapData {
  MapData(const std::vector<Site>& sites, const std::function<double(int, int)>& pair, int times = 4) {
    data = new CMEGDataqv();
    const int n = static_cast<int>(sites.size());
    EXPECT_EQ(data->initMEGData(1, n, 1), 1);
    CMDTrialqv* t = data->getMDTrial(0);
    CTrialSensorLayout layout = t->getSensorLayout();
    for (int i = 0; i < n; ++i) {
      CMDChannelqv* ch = t->getChannel(i);
      ch->setChannelType(sites[i].type);
      CString name;
      name.Format("ML%c%02d", "FCPO"[i % 4], i);
      ch->setChannelName(name, false);
      ch->meg2DX = ch->eeg2DX = sites[i].x;
      ch->meg2DY = ch->eeg2DY = sites[i].y;
      for (CContourMap2DInfoqv* e : {&layout.megExtent, &layout.eegExtent}) {
        e->xMin2D = i == 0 ? sites[i].x : std::min(e->xMin2D, sites[i].x);
        e->xMax2D = i == 0 ? sites[i].x : std::max(e->xMax2D, sites[i].x);
        e->yMin2D = i == 0 ? sites[i].y : std::min(e->yMin2D, sites[i].y);
        e->yMax2D = i == 0 ? sites[i].y : std::max(e->yMax2D, sites[i].y);
      }
    }
    layout.megLaidOut2D = layout.eegLaidOut2D = 1;
    t->setSensorLayout(layout);
    EXPECT_EQ(data->checkInitChnlParam(t), 1);
    list.addNewData(data);
    list.setCurrentSession(0);
    CSnsCohDataqv* d = t->getCoherenceFaceqvTime(true)->checkInitSnsCoh4Class(n, times, 0, true);
    cxc = d;
    if (!d) return;
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        d->matrices[r][c].rowChannel = r;
        d->matrices[r][c].colChannel = c;
        const double v = pair(r, c);
        for (int k = 0; k < times; ++k) d->matrices[r][c].data[k] = v;
      }
    d->setSelect(0, times - 1);
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CSnsCohDataqv* cxc = nullptr;
};

std::vector<Site> goldenSites() {
  std::vector<Site> s;
  for (int i = 0; i < fg::sensors; ++i) s.push_back({fg::x[i], fg::y[i]});
  return s;
}

MapData goldenData() {
  return MapData(goldenSites(), [](int r, int c) { return r == 0 ? fg::value[c] : 0.0; });
}

struct Target {
  Target(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
  }
  CDC dc;
  CBitmap bitmap;
};

TEST(CxcCntMapField, GridAgreesWithNumpyAndGriddata) {
  testsupport::MessageBoxRecorder boxes;
  MapData d = goldenData();
  CStatMEGCClCntMap map;
  map.dataSets = &d.list;
  ASSERT_EQ(map.buildGrid(), 1);
  ASSERT_EQ(map.grid.columns, fg::nx);
  ASSERT_EQ(map.grid.rows, fg::ny);
  EXPECT_NEAR(CStatCxcCntMapCommon::estimateSensorSpacing2D(map.grid.sensors, map.grid.sensorCount), fg::radius, 1e-12);
  double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
  int inside = 0;
  for (int i = 0; i < fg::nx; ++i)
    for (int j = 0; j < fg::ny; ++j) {
      const int k = i * fg::ny + j;
      ASSERT_EQ(map.grid.cellWeights[i][j].count, fg::contributors[k]) << i << "," << j;
      EXPECT_NEAR(map.grid.values[i][j], fg::grid[k], 1e-9 * (1 + std::fabs(fg::grid[k]))) << i << "," << j;
      if (std::isnan(fg::linear[k]) || fg::contributors[k] == 0) continue;
      const double a = map.grid.values[i][j], b = fg::linear[k];
      sa += a, sb += b, saa += a * a, sbb += b * b, sab += a * b;
      ++inside;
    }
  ASSERT_GT(inside, 100);
  const double r = (inside * sab - sa * sb) / std::sqrt((inside * saa - sa * sa) * (inside * sbb - sb * sb));
  EXPECT_GE(r, 0.95);
  EXPECT_TRUE(boxes.texts().empty());
}

// The field of a window of three time points, as an animation tick computes it, against the
// values that were recorded on this fixture before each sensor's window mean was taken once.
TEST(CxcCntMapField, AnAnimationTickGivesTheRecordedField) {
  std::vector<Site> sites;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) sites.push_back({6.0 * i, 6.0 * j});
  MapData d(sites, [](int, int) { return 0.0; });
  ASSERT_NE(d.cxc, nullptr);
  for (int c = 0; c < 9; ++c)
    for (int k = 0; k < 4; ++k) d.cxc->matrices[0][c].data[k] = std::sin(0.7 * c + 0.45 * k) + 0.1 * c;
  d.cxc->setSelect(1, 3);
  CStatMEGCClCntMap map;
  map.dataSets = &d.list;
  ASSERT_EQ(map.buildGrid(), 1);
  d.cxc->setSelect(0, 2);
  ASSERT_EQ(map.computeGridValues(), 1);
  std::vector<double> got;
  for (int i = 0; i < map.grid.columns; ++i)
    for (int j = 0; j < map.grid.rows; ++j) got.push_back(map.grid.values[i][j]);
  for (double v : {map.grid.sensorMin, map.grid.sensorMax, map.grid.gridMin, map.grid.gridMax, map.grid.maxAbs,
                   map.contourThreshold})
    got.push_back(v);
  const std::vector<double> recorded(std::begin(kTickField), std::end(kTickField));
  EXPECT_EQ(got, recorded);
}

// A tick over a 404 x 404 grid whose cells each weigh all 4 sensors, with a window of 100,000
// time points: a window mean per sensor is 4 * 10^5 additions, one per cell and sensor some
// 6 * 10^10 (most of a minute); a bound far above the first still stops the second coming back.
TEST(CxcCntMapField, ATickTakesEachSensorsWindowMeanOnce) {
  const int times = 100000;
  MapData d({{0, 0}, {400, 0}, {0, 400}, {400, 400}}, [](int, int) { return 0.0; }, times);
  ASSERT_NE(d.cxc, nullptr);
  for (int c = 0; c < 4; ++c)
    for (int k = 0; k < times; ++k) d.cxc->matrices[0][c].data[k] = c + k % 2;  // window mean c + 0.5
  d.cxc->setSelect(0, 1);
  CStatMEGCClCntMap map;
  map.dataSets = &d.list;
  ASSERT_EQ(map.buildGrid(), 1);
  ASSERT_EQ(map.grid.columns, 404);
  ASSERT_EQ(map.grid.cellWeights[map.grid.columns / 2][map.grid.rows / 2].count, 4);
  d.cxc->setSelect(0, times - 1);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(map.computeGridValues(), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(map.grid.sensorMin, 0.5);
  EXPECT_EQ(map.grid.sensorMax, 3.5);
}

// A cell entry without a channel (below 0) has no mean and is never looked up; the others are
// asked once each.
TEST(CxcCntMapField, CellEntriesWithoutAChannelAreSkipped) {
  CDataGridRect grid;
  ASSERT_NE(grid.initDataGridRect(2, 1), nullptr);
  auto fill = [](GridCellWeights& cell, std::vector<int> channels) {
    cell.count = static_cast<int>(channels.size());
    cell.channels = new int[channels.size()];
    cell.weights = new double[channels.size()];
    for (size_t q = 0; q < channels.size(); ++q) {
      cell.channels[q] = channels[q];
      cell.weights[q] = 1.0 / static_cast<double>(channels.size());
    }
  };
  fill(grid.cellWeights[0][0], {-1, 2});
  fill(grid.cellWeights[1][0], {1, -7, 2});
  std::vector<int> asked;
  const auto means = CStatCxcCntMapCommon::cellEntryMeans(grid, [&](int c, double& mean) {
    asked.push_back(c);
    mean = 10.0 * c;
    return true;
  });
  EXPECT_EQ(asked, (std::vector<int>{2, 1}));
  ASSERT_EQ(means.size(), 3u);
  EXPECT_FALSE(means[0].has_value());
  EXPECT_EQ(means[1], 10.0);
  EXPECT_EQ(means[2], 20.0);
}

TEST(CxcCntMapField, SpacingOfSharedSites) {
  const double big = std::sqrt(DBL_MAX) * 1.6;
  struct Case {
    std::vector<SnsrLocIndx> sensors;
    double spacing;
  } cases[] = {
      {{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {3, 4, 3}}, 5.0 * 1.6},  // a triplet at one site
      {{{1, 1, 0}}, big},                                         // one sensor
      {{{1, 1, 0}, {1, 1, 1}}, big},                              // one site
      {{}, 0.0},
  };
  for (const Case& k : cases) {
    EXPECT_DOUBLE_EQ(CStatCxcCntMapCommon::estimateSensorSpacing2D(k.sensors.empty() ? nullptr : k.sensors.data(),
                                                                   static_cast<int>(k.sensors.size())),
                     k.spacing);
  }
}

TEST(CxcCntMapField, FieldImageSitsUnderItsSensors) {
  MapData d = goldenData();
  for (int mirror : {0, 1}) {
    SCOPED_TRACE(mirror);
    CStatMEGCClCntMap map;
    map.dataSets = &d.list;
    ASSERT_EQ(map.checkCurrentTrial(), 1);
    map.displayMode = 2;
    map.fieldLineMode = 0;
    map.autofit = 0;
    map.contourThreshold = 0.0;
    map.showSensors = map.showLabels = map.showInfo = 0;
    map.radiology = mirror;
    Target screen(500, 420);
    ASSERT_EQ(map.drawToMemory(&screen.dc, CRect(0, 0, 500, 420)), 1);
    const double f = map.grid.maxAbs / 512;
    auto entryOf = [&](double v) { return std::min(511, static_cast<int>(std::fabs(v) / f)); };
    int checked = 0;
    for (int k = 0; k < map.grid.sensorCount; ++k) {
      const SnsrLocIndx& s = map.grid.sensors[k];
      const int X = map.screenX(s.x, mirror), Y = map.screenY(s.y);
      // The cells whose pixels reach within 1.5 pixels of the sensor's pixel: the one holding
      // the sensor, and a neighbour when the sensor lies on the border between the two.
      const CRect r = map.fieldRect(map.frameMargin / 2, map.frameMargin / 2, mirror);
      const double cw = double(r.Width()) / map.grid.columns, ch = double(r.Height()) / map.grid.rows;
      const COLORREF pixel = map.memDC->GetPixel(X, Y);
      bool near = false;
      for (int i = 0; i < map.grid.columns; ++i) {
        const int column = mirror ? map.grid.columns - 1 - i : i;
        if (X + 0.5 < r.left + column * cw - 1.5 || X + 0.5 > r.left + (column + 1) * cw + 1.5) continue;
        for (int j = 0; j < map.grid.rows; ++j) {
          const int row = map.grid.rows - 1 - j;  // the image's top row is the grid's last
          if (Y + 0.5 < r.top + row * ch - 1.5 || Y + 0.5 > r.top + (row + 1) * ch + 1.5) continue;
          const double v = map.grid.values[i][j];
          for (int e = std::max(0, entryOf(v) - 2); e <= std::min(511, entryOf(v) + 2); ++e) {
            const RGBQUAD q = v > 0 ? map.megColours.rgbqNp512Positive[e] : map.megColours.rgbqNp512Negative[e];
            near = near || pixel == RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
          }
        }
      }
      EXPECT_TRUE(near) << "sensor " << k << " at " << X << "," << Y << " pixel " << std::hex << pixel;
      ++checked;
    }
    EXPECT_EQ(checked, fg::sensors);
    // Outside the ellipse of the field's rectangle the picture is black (the background of a
    // coloured field), inside its centre it is not.
    const CRect r = map.fieldRect(map.frameMargin / 2, map.frameMargin / 2, mirror);
    for (const CPoint& p : {CPoint(r.left + 2, r.top + 2), CPoint(r.right - 3, r.top + 2), CPoint(r.left + 2, r.bottom - 3),
                            CPoint(r.right - 3, r.bottom - 3), CPoint(1, 1), CPoint(498, 418)})
      EXPECT_EQ(map.memDC->GetPixel(p.x, p.y), RGB(0, 0, 0)) << p.x << "," << p.y;
    EXPECT_NE(map.memDC->GetPixel((r.left + r.right) / 2, (r.top + r.bottom) / 2), RGB(0, 0, 0));
  }
}

TEST(CxcCntMapLinks, CountCapAndSign) {
  // Eight sensors on a ring; pair (r, c) has the mean (r - c) / 8 for r < c, so |m| >= 0.3
  // holds for c - r >= 3.
  std::vector<Site> ring;
  for (int i = 0; i < 8; ++i) ring.push_back({50 + 40 * std::cos(i * 0.785398), 50 + 40 * std::sin(i * 0.785398)});
  MapData d(ring, [](int r, int c) { return (c - r) / 8.0 * (r % 2 ? -1.0 : 1.0); });
  CStatMEGCClCntMap map;
  map.dataSets = &d.list;
  ASSERT_EQ(map.checkCurrentTrial(), 1);
  map.showSensors = map.showLabels = map.showInfo = 0;
  map.linkStyle = 1;
  struct Case {
    double threshold;
    INT64 cap, count;
  } cases[] = {{0.3, 200, 15}, {0.3, 4, 4}, {-1.0, 200, 28}, {0.3, 0, 1}, {2.0, 200, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.threshold << " cap " << k.cap);
    map.linkThreshold = k.threshold;
    map.maxLinks = k.cap;
    Target screen(400, 400);
    ASSERT_EQ(map.drawToMemory(&screen.dc, CRect(0, 0, 400, 400)), 1);
    EXPECT_EQ(map.linkCount, k.count);
    EXPECT_GE(map.linkThreshold, 0.0);
    EXPECT_GE(map.maxLinks, 1);
  }
  // One link, (0, 4): positive, red; (1, 5): negative, blue. Their midpoints sit at the centre,
  // so look along each line instead.
  map.linkThreshold = 0.5;
  map.maxLinks = 200;
  Target screen(400, 400);
  map.drawToMemory(&screen.dc, CRect(0, 0, 400, 400));
  auto along = [&](int a, int b, double t) {
    const int x = static_cast<int>((1 - t) * map.screenX(ring[a].x, 0) + t * map.screenX(ring[b].x, 0));
    const int y = static_cast<int>((1 - t) * map.screenY(ring[a].y) + t * map.screenY(ring[b].y));
    return map.memDC->GetPixel(x, y);
  };
  EXPECT_EQ(along(0, 4, 0.25), RGB(255, 0, 0));
  EXPECT_EQ(along(1, 5, 0.25), RGB(0, 0, 255));
}

TEST(CxcCntMapLinks, AnimationTicksDrawTheLinksOfStillPictures) {
  // Twelve sensors on a ring whose pair values drift over 80 slices, so the links that reach
  // the threshold change as the window moves; every tick's picture equals the still one.
  std::vector<Site> ring;
  for (int i = 0; i < 12; ++i) ring.push_back({50 + 40 * std::cos(i * 0.5236), 50 + 40 * std::sin(i * 0.5236)});
  MapData d(ring, [](int, int) { return 0.0; });
  const int n = static_cast<int>(ring.size()), T = 80;
  ASSERT_EQ(d.cxc->checkInitSnsCohData(n, n, T, true), 1);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      d.cxc->matrices[r][c].rowChannel = r;
      d.cxc->matrices[r][c].colChannel = c;
      for (int t = 0; t < T; ++t) d.cxc->matrices[r][c].data[t] = std::sin(0.11 * t + 0.7 * r - 1.3 * c);
    }
  d.cxc->setSelect(0, 19);
  CStatMEGCClCntMap animated, still;
  for (CStatMEGCClCntMap* map : {&animated, &still}) {
    map->dataSets = &d.list;
    ASSERT_EQ(map->checkCurrentTrial(), 1);
    map->showSensors = map->showLabels = map->showInfo = 0;
    map->linkStyle = 1;
    map->linkThreshold = 0.4;
  }
  animated.animating = 1;
  std::set<INT64> counts;
  for (int tick = 0; tick < 70; ++tick) {
    SCOPED_TRACE(tick);
    d.cxc->nextSelect(1, 1);
    Target a(400, 400), s(400, 400);
    ASSERT_EQ(animated.drawToMemory(&a.dc, CRect(0, 0, 400, 400)), 1);
    const INT64 carriedCount = animated.linkCount;
    ASSERT_EQ(still.drawToMemory(&s.dc, CRect(0, 0, 400, 400)), 1);
    EXPECT_EQ(carriedCount, still.linkCount);
    bool same = true;
    for (int y = 0; y < 400 && same; y += 2)
      for (int x = 0; x < 400 && same; x += 2) same = animated.memDC->GetPixel(x, y) == still.memDC->GetPixel(x, y);
    EXPECT_TRUE(same);
    counts.insert(still.linkCount);
  }
  EXPECT_GT(animated.animationMeans.carriedSteps(), 0);
  EXPECT_GT(counts.size(), 2u);  // the window really moved through other links
}

// Memory running out while the links are drawn: the map says "Draw sensor error !" in its
// picture and the rest of the picture is still drawn.
TEST(CxcCntMapLinks, AnExceptionWhileDrawingLinksIsShownInThePicture) {
  // Eleven channels, so that the window sums' first table (11 x 11 entries of 8 bytes) is an
  // allocation of a size nothing else in the paint asks for.
  std::vector<Site> ring;
  for (int i = 0; i < 11; ++i) ring.push_back({50 + 40 * std::cos(i * 0.5712), 50 + 40 * std::sin(i * 0.5712)});
  MapData d(ring, [](int r, int c) { return (c - r) / 8.0; });
  CStatMEGCClCntMap map;
  map.dataSets = &d.list;
  ASSERT_EQ(map.checkCurrentTrial(), 1);
  map.linkStyle = 1;
  map.linkThreshold = 0.0;
  map.animating = 1;
  testsupport::MessageBoxRecorder boxes;
  Target screen(400, 400);
  {
    testsupport::ThrowingAllocation fail(11 * 11 * sizeof(double));
    EXPECT_EQ(map.drawToMemory(&screen.dc, CRect(0, 0, 400, 400)), 1);
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(map.lastMapError(), CString("Draw sensor error !"));
  EXPECT_TRUE(boxes.texts().empty());
  // With memory back the next paint draws the links.
  map.releaseMemory();
  ASSERT_EQ(map.drawToMemory(&screen.dc, CRect(0, 0, 400, 400)), 1);
  EXPECT_TRUE(map.lastMapError().IsEmpty());
  EXPECT_GT(map.linkCount, 0);
}

// Memory running out while the head outline builds its grid: "Draw sensor error !" in the
// picture, and the outline gives 0.
TEST(CxcCntMapField, AnExceptionWhileDrawingTheHeadOutlineIsShown) {
  // 37 sensors, so that the sensor table of the grid (37 ints) is an allocation of a size
  // nothing else asks for first.
  std::vector<Site> sites;
  for (int i = 0; i < 37; ++i) sites.push_back({10.0 * (i % 7), 10.0 * (i / 7)});
  MapData d(sites, [](int r, int c) { return r == 0 ? c : 0.0; });
  CStatMEGCClCntMap map;
  map.dataSets = &d.list;
  ASSERT_EQ(map.checkCurrentTrial(), 1);
  map.showHeadShape = 1;
  testsupport::MessageBoxRecorder boxes;
  Target screen(300, 300);
  {
    testsupport::ThrowingAllocation fail(37 * sizeof(int));
    EXPECT_EQ(map.drawHeadShape(&screen.dc), 0);
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(map.lastMapError(), CString("Draw sensor error !"));
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(CxcCntMapLinks, PickingAndReport) {
  std::vector<Site> row = {{10, 10}, {30, 10}, {50, 10}, {70, 30}};
  MapData d(row, [](int r, int c) { return r == c ? 1.0 : 0.9; });
  CStatMEGCClCntMap map;
  map.dataSets = &d.list;
  ASSERT_EQ(map.checkCurrentTrial(), 1);
  Target screen(300, 300);
  ASSERT_EQ(map.drawToMemory(&screen.dc, CRect(0, 0, 300, 300)), 1);
  for (int mirror : {0, 1}) {
    SCOPED_TRACE(mirror);
    const int X = map.screenX(50, mirror), Y = map.screenY(10);
    EXPECT_EQ(map.selectSensorAtPoint(CPoint(X + 5, Y), mirror, 0), 1);
    EXPECT_EQ(d.cxc->currentColumn, 2);
    EXPECT_EQ(map.selectedName, CString("MLP02"));
    EXPECT_EQ(map.memDC, nullptr);  // rebuilt at the next paint
    EXPECT_EQ(map.selectSensorAtPoint(CPoint(X + map.sensorSize, Y), mirror, 0), 0);
    map.drawToMemory(&screen.dc, CRect(0, 0, 300, 300));
  }
  // These channels carry no MEG sensor, so the network has no nodes.
  int total = -1;
  map.linkThreshold = 0.5;
  EXPECT_EQ(map.graphTheoryReport(true, false, false, total), CString("No network connection \n"));
  EXPECT_EQ(total, 0);
}

TEST(CxcCntMapLinks, AwkwardDataPaintsWithoutMessages) {
  testsupport::MessageBoxRecorder boxes;
  struct Case {
    const char* what;
    std::vector<Site> sites;
    int kind;
    double value;
  } cases[] = {
      {"extent below 1", {{1, 1}, {1.5, 1.2}, {1.2, 1.9}}, 0, 1.0},
      {"one sensor", {{5, 5}}, 0, 1.0},
      {"equal values", {{0, 0}, {10, 0}, {0, 10}, {10, 10}}, 0, 3.0},
      {"EEG-only data", {{0, 0, 302}, {10, 0, 302}, {0, 10, 302}, {10, 10, 302}}, 0, 2.0},
      {"EEG map", {{0, 0, 302}, {10, 0, 302}, {0, 10, 302}, {10, 10, 302}}, 1, 2.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    MapData d(k.sites, [&](int, int) { return k.value; });
    d.data->setSessionName(CString());
    for (int mode : {0, 1, 2}) {
      CStatMEGCClCntMap meg;
      CStatEEGCxcCntMap eeg;
      CStatCxcCntMapCommon& map = k.kind == 0 ? static_cast<CStatCxcCntMapCommon&>(meg) : eeg;
      map.dataSets = &d.list;
      map.takeCurrentTrial();
      map.displayMode = mode;
      map.fieldLineMode = 2;
      map.showHeadShape = 1;
      Target screen(300, 300);
      map.drawToMemory(&screen.dc, CRect(0, 0, 300, 300));
      int total = 0;
      map.graphTheoryReport(true, true, true, total);
    }
  }
  EXPECT_TRUE(boxes.texts().empty()) << (boxes.texts().empty() ? std::string() : boxes.texts()[0].toUtf8());
}

}  // namespace

#include "display/cc_wave/tests/data/CxcLayoutGoldens.h"

namespace {

TEST(CxcCntMapField, MaskIsCoveredOnRealLayouts) {
  for (const cxclayoutgolden::Layout& l : cxclayoutgolden::layouts) {
    SCOPED_TRACE(l.name);
    const bool eeg = std::string(l.name).rfind("eeg", 0) == 0;
    std::vector<Site> sites;
    for (int k = 0; k < l.count; ++k) sites.push_back({l.x[k], l.y[k], eeg ? 302 : 100});
    MapData d(sites, [&](int r, int c) { return r == 0 ? l.x[c] : 0.0; });
    CStatMEGCClCntMap meg;
    CStatEEGCxcCntMap eegMap;
    CStatCxcCntMapCommon& map = eeg ? static_cast<CStatCxcCntMapCommon&>(eegMap) : meg;
    map.dataSets = &d.list;
    ASSERT_EQ(map.buildGrid(), 1);
    const CDataGridRect& g = map.grid;
    const GridPoint2D p0 = g.points[0][0], p1 = g.points[g.columns - 1][g.rows - 1];
    const double cx = (p0.x + p1.x) / 2, cy = (p0.y + p1.y) / 2;
    const double ax = (p1.x - p0.x + g.dx) / 2, ay = (p1.y - p0.y + g.dy) / 2;
    int inside = 0, covered = 0;
    for (int i = 0; i < g.columns; ++i)
      for (int j = 0; j < g.rows; ++j) {
        const double u = (g.points[i][j].x - cx) / ax, v = (g.points[i][j].y - cy) / ay;
        if (u * u + v * v > 1.0) continue;
        ++inside;
        covered += g.cellWeights[i][j].count > 0;
      }
    ASSERT_GT(inside, 0);
    // The Vectorview layout draws the three sensors of a site side by side, a third of the
    // site spacing apart: that short spacing leaves 1.3 % of the mask's rim uncovered.
    const double least = std::string(l.name).rfind("vectorview", 0) == 0 ? 0.985 : 0.99;
    EXPECT_GE(static_cast<double>(covered) / inside, least) << covered << " of " << inside;
  }
}

}  // namespace

namespace {

// The mask is the ellipse inscribed in the rectangle of the first and the last grid point,
// placed as the sensors are (mirrored with them).
TEST(CxcCntMapField, MaskIsTheEllipseOfTheGridPoints) {
  MapData d = goldenData();
  for (int mirror : {0, 1}) {
    SCOPED_TRACE(mirror);
    CStatMEGCClCntMap map;
    map.dataSets = &d.list;
    ASSERT_EQ(map.checkCurrentTrial(), 1);
    map.displayMode = 2;
    map.showSensors = map.showLabels = map.showInfo = 0;
    const int W = 1200, H = 1000, M2 = map.frameMargin / 2;
    Target screen(W, H);
    ASSERT_EQ(map.drawToMemory(&screen.dc, CRect(0, 0, W, H)), 1);
    Target white(W, H);
    white.dc.FillSolidRect(0, 0, W, H, RGB(255, 255, 255));
    ASSERT_EQ(map.maskGrid(&white.dc, M2, M2, W, H, mirror), 1);
    const GridPoint2D p0 = map.grid.points[0][0], p1 = map.grid.points[map.grid.columns - 1][map.grid.rows - 1];
    int left = static_cast<int>(std::floor(map.scaleX * p0.x + M2));
    int right = static_cast<int>(std::floor(map.scaleX * p1.x + M2));
    const int bottom = static_cast<int>(std::floor(H - (map.scaleY * p0.y + M2)));
    const int top = static_cast<int>(std::floor(H - (map.scaleY * p1.y + M2)));
    if (mirror) std::tie(left, right) = std::pair(W - right, W - left);
    // Half a cell is several pixels here, so a mask of the cells' outer rectangle differs.
    ASSERT_GT(map.scaleX * map.grid.dx / 2, 3.0);
    const int midX = (left + right) / 2, midY = (top + bottom) / 2;
    for (const auto& [p, inside] : std::vector<std::pair<CPoint, bool>>{{{left - 2, midY}, false},
                                                                        {{left + 3, midY}, true},
                                                                        {{right + 2, midY}, false},
                                                                        {{right - 3, midY}, true},
                                                                        {{midX, top - 2}, false},
                                                                        {{midX, top + 3}, true},
                                                                        {{midX, bottom + 2}, false},
                                                                        {{midX, bottom - 3}, true}})
      EXPECT_EQ(white.dc.GetPixel(p.x, p.y), inside ? RGB(255, 255, 255) : RGB(0, 0, 0)) << p.x << "," << p.y;
  }
}

// Equal window means make no field, silently; a square MEG grid needs no y extent of a unit.
TEST(CxcCntMapField, EqualMeansMakeNoFieldAndNoText) {
  MapData d({{0, 0}, {10, 0}, {0, 10}, {10, 10}}, [](int, int) { return 3.0; });
  CStatMEGCClCntMap map;
  map.dataSets = &d.list;
  EXPECT_EQ(map.buildGrid(), 0);
  EXPECT_EQ(map.computeGridValues(), 0);
  EXPECT_TRUE(map.lastMapError().IsEmpty()) << map.lastMapError().toUtf8();
}

TEST(CxcCntMapField, SquareMegGridOverTheXExtentAlone) {
  struct Case {
    int type;
    int built;
  };
  for (const Case& c : {Case{100, 1}, Case{302, 0}}) {
    SCOPED_TRACE(c.type);
    MapData d({{0, 0, c.type}, {10, 0.5, c.type}, {20, 0.25, c.type}, {5, 0.4, c.type}},
              [](int r, int col) { return r == 0 ? col : 0.0; });
    CStatMEGCClCntMap meg;
    CStatEEGCxcCntMap eeg;
    CStatCxcCntMapCommon& map = c.type == 302 ? static_cast<CStatCxcCntMapCommon&>(eeg) : meg;
    map.dataSets = &d.list;
    EXPECT_EQ(map.buildGrid(), c.built);
    if (c.built) {
      EXPECT_EQ(map.grid.columns, 20 + 2 * map.gridMargin);
      EXPECT_EQ(map.grid.rows, map.grid.columns);
    }
  }
}

// The field's header is kept with its pixels and made anew for another grid size.
TEST(CxcCntMapField, FieldHeaderFollowsTheGrid) {
  MapData d = goldenData();
  CStatMEGCClCntMap map;
  map.dataSets = &d.list;
  ASSERT_EQ(map.checkCurrentTrial(), 1);
  map.displayMode = 2;
  EXPECT_EQ(map.fieldHeader, nullptr);
  Target screen(500, 420);
  ASSERT_EQ(map.drawToMemory(&screen.dc, CRect(0, 0, 500, 420)), 1);
  ASSERT_NE(map.fieldHeader, nullptr);
  const BITMAPINFOHEADER& h = map.fieldHeader->bmiHeader;
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, map.grid.columns);
  EXPECT_EQ(h.biHeight, map.grid.rows);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 32);
  EXPECT_EQ(h.biCompression, 0u);
  EXPECT_EQ(map.fieldPixels.size(), static_cast<size_t>(map.grid.columns) * map.grid.rows);
  map.gridMargin = 4;
  ASSERT_EQ(map.buildGrid(), 1);
  ASSERT_EQ(map.drawField(map.memDC, 60, 60, 0), 1);
  EXPECT_EQ(map.fieldHeader->bmiHeader.biWidth, map.grid.columns);
  EXPECT_EQ(map.fieldPixels.size(), static_cast<size_t>(map.grid.columns) * map.grid.rows);
}

TEST(CxcCntMap, EachControlAnswersForEveryLayerOfItsChain) {
  CStatMEGCClCntMapqv meg;
  CStatEEGCxcCntMapqv eeg;
  for (const CRuntimeClass* layer :
       {RUNTIME_CLASS(CStatMEGCClCntMap), RUNTIME_CLASS(CStatMEGCClCntMap02Coherence),
        RUNTIME_CLASS(CStatMEGCClCntMap03Waveform), RUNTIME_CLASS(CStatMEGCClCntMap04Grid),
        RUNTIME_CLASS(CStatMEGCClCntMap06Field), RUNTIME_CLASS(CStatMEGCClCntMap07Lines),
        RUNTIME_CLASS(CStatMEGCClCntMapqv), RUNTIME_CLASS(CStatic)}) {
    EXPECT_TRUE(meg.IsKindOf(layer)) << layer->m_lpszClassName;
    EXPECT_FALSE(eeg.IsKindOf(layer) && layer != RUNTIME_CLASS(CStatic)) << layer->m_lpszClassName;
  }
  for (const CRuntimeClass* layer :
       {RUNTIME_CLASS(CStatEEGCxcCntMap), RUNTIME_CLASS(CStatEEGCxcCntMap02Coherence),
        RUNTIME_CLASS(CStatEEGCxcCntMap03Waveform), RUNTIME_CLASS(CStatEEGCxcCntMap04Grid),
        RUNTIME_CLASS(CStatEEGCxcCntMap06Field), RUNTIME_CLASS(CStatEEGCxcCntMap07Line),
        RUNTIME_CLASS(CStatEEGCxcCntMapqv)})
    EXPECT_TRUE(eeg.IsKindOf(layer)) << layer->m_lpszClassName;
  EXPECT_EQ(meg.channelKind, 0);
  EXPECT_EQ(eeg.channelKind, 1);
}

}  // namespace
