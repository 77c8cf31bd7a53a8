// Tests of the map's painting, offscreen: the colour field of a dipolar pattern on the 306-sensor
// layout pixel by pixel against the colour tables, the elliptic clip, lines and colour scale in
// every colour mode, sensor marks, texts, topographic waves and messages during painting.
#include "display/contourmap/StaticContourMapqv.h"

#include "display/contourmap/tests/Goldens.h"
#include "display/contourmap/tests/MapFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

using maptest::MapData;
using maptest::Sensor;

namespace {

COLORREF colourOf(const RGBQUAD& q) { return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue); }

// A bare map: only the steps a test asks for draw anything.
void quiet(CStaticContourMapqv& map) {
  map.showSensors = 0;
  map.showSensorNames = 0;
  map.showTimeInfo = 0;
  map.showColourScale = 0;
  map.ellipseClip = 0;
}

struct Canvas {
  Canvas(int w, int h, COLORREF fill = RGB(1, 2, 3)) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, fill);
  }
  CDC dc;
  CBitmap bitmap;
};

int count(CDC& dc, int w, int h, COLORREF c) {
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) n += dc.GetPixel(x, y) == c;
  return n;
}

}  // namespace

TEST(StaticContourMapqv, FieldPixelsTakeTheTableEntryOfTheirCellsValue) {
  MapData data(maptest::goldenLayout());
  maptest::Screen screen;
  for (int mirror : {0, 1}) {
    SCOPED_TRACE(mirror);
    CStaticContourMapqv map;
    maptest::bind(map, data);
    quiet(map);
    map.mirrorX = mirror;
    ASSERT_EQ(map.rebuildMap(), 1);
    ASSERT_EQ(map.renderMap(&screen.dc), 1);  // sets the scales
    Canvas canvas(600, 600);
    ASSERT_EQ(map.drawField(&canvas.dc, 60, 60), 1);

    const int columns = map.grid.columns, rows = map.grid.rows;
    const int width = static_cast<int>(columns * map.scaleX), height = static_cast<int>(rows * map.scaleY);
    const int left = static_cast<int>(60 - map.scaleX), top = static_cast<int>(60 - map.scaleY);
    const double step = (map.grid.maxAbs - map.viewLevel) / 512;
    const auto tableEntry = [&](int c, int row) {
      const double v = map.grid.values[c][row];
      const int index = std::min(511, static_cast<int>(std::fabs(v) / step));
      return colourOf(v > 0 ? map.colourIndex.rgbqNp512Positive[index] : map.colourIndex.rgbqNp512Negative[index]);
    };
    // The raster: one pixel per cell, its top row grid row 0, mirrored on request.
    ASSERT_NE(map.dibPixels, nullptr);
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column) {
        const int c = mirror ? columns - 1 - column : column;
        ASSERT_EQ(colourOf(map.dibPixels[static_cast<size_t>(rows - 1 - row) * columns + column]), tableEntry(c, row))
            << "cell " << column << "," << row;
      }
    // On screen the raster is enlarged bilinearly: the scaler's own picture, bottom row first
    // (the scaler's tests check its values and row order). Where a screen pixel samples a raster
    // pixel exactly, it shows that cell's table entry.
    CBasic2PassScaleRgbq scaler;
    std::unique_ptr<RGBQUAD[]> scaled(scaler.AllocAndScale(map.dibPixels, columns, rows, width, height));
    ASSERT_TRUE(scaled);
    int checked = 0, onCells = 0;
    for (int j = 0; j < height; ++j) {
      const int up = height - 1 - j;  // raster rows from the bottom
      for (int i = 0; i < width; ++i) {
        const COLORREF got = canvas.dc.GetPixel(left + i, top + j);
        ASSERT_EQ(got, colourOf(scaled[static_cast<size_t>(up) * width + i])) << "pixel " << left + i << "," << top + j;
        ++checked;
        if ((static_cast<long long>(i) * columns) % width || (static_cast<long long>(up) * rows) % height) continue;
        const int column = static_cast<int>(static_cast<long long>(i) * columns / width);
        const int row = rows - 1 - static_cast<int>(static_cast<long long>(up) * rows / height);
        ASSERT_EQ(got, tableEntry(mirror ? columns - 1 - column : column, row)) << "cell pixel " << i << "," << j;
        ++onCells;
      }
    }
    // Exact samples fall where i * columns / width and up * rows / height are whole: how many
    // follows from the sizes' common divisors (102 x 92 cells to 495 x 501 here: three).
    EXPECT_GT(onCells, 0) << columns << "x" << rows << " to " << width << "x" << height;
    EXPECT_GT(checked, 100000);
    EXPECT_EQ(canvas.dc.GetPixel(left - 1, 300), RGB(1, 2, 3));
    EXPECT_EQ(canvas.dc.GetPixel(left + width, 300), RGB(1, 2, 3));

    // The field shows the dipole where the sensors are: of the positive table (more red than
    // blue) over sensors of 50 to 110 fT, of the negative one (more blue) over -110 to -50 fT;
    // the lobes are wide, so the raster's offset of a cell or two does not matter.
    int lobes = 0;
    for (const Sensor& s : maptest::goldenLayout()) {
      if (std::fabs(s.value) < 50 || std::fabs(s.value) > 110) continue;
      int x = static_cast<int>(map.scaleX * s.x + 60);
      if (mirror) x = 600 - x;
      const int y = 600 - static_cast<int>(600 - (map.scaleY * s.y + 60));
      const COLORREF p = canvas.dc.GetPixel(x, y);
      if (s.value > 0) {
        EXPECT_GT(GetRValue(p), GetBValue(p)) << s.x << "," << s.y;
      } else {
        EXPECT_GT(GetBValue(p), GetRValue(p)) << s.x << "," << s.y;
      }
      ++lobes;
    }
    EXPECT_GT(lobes, 40);
  }
}

TEST(StaticContourMapqv, NewFieldValuesReachTheScreenThroughTheSameRaster) {
  // The smooth drawer keys its picture by the raster's address; new values written into the
  // same raster must be scaled anew, not shown from the picture of the old ones.
  MapData data(maptest::goldenLayout());
  maptest::Screen screen;
  CStaticContourMapqv map;
  maptest::bind(map, data);
  quiet(map);
  ASSERT_EQ(map.rebuildMap(), 1);
  ASSERT_EQ(map.renderMap(&screen.dc), 1);
  Canvas before(600, 600), after(600, 600);
  ASSERT_EQ(map.drawField(&before.dc, 60, 60), 1);
  const RGBQUAD* raster = map.dibPixels;
  for (int c = 0; c < map.grid.columns; ++c)
    for (int r = 0; r < map.grid.rows; ++r) map.grid.values[c][r] = -map.grid.values[c][r];
  ASSERT_EQ(map.drawField(&after.dc, 60, 60), 1);
  ASSERT_EQ(map.dibPixels, raster);
  const int columns = map.grid.columns, rows = map.grid.rows;
  const int width = static_cast<int>(columns * map.scaleX), height = static_cast<int>(rows * map.scaleY);
  const int left = static_cast<int>(60 - map.scaleX), top = static_cast<int>(60 - map.scaleY);
  CBasic2PassScaleRgbq scaler;
  std::unique_ptr<RGBQUAD[]> scaled(scaler.AllocAndScale(raster, columns, rows, width, height));
  ASSERT_TRUE(scaled);
  int changed = 0;
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) {
      const COLORREF got = after.dc.GetPixel(left + i, top + j);
      changed += got != before.dc.GetPixel(left + i, top + j);
      ASSERT_EQ(got, colourOf(scaled[static_cast<size_t>(height - 1 - j) * width + i])) << i << "," << j;
    }
  EXPECT_GT(changed, width * height / 2);
}

TEST(StaticContourMapqv, FieldEntriesAtTheEdgesOfTheTables) {
  CStaticContourMapqv map;
  const RGBQUAD* pos = map.colourIndex.rgbqNp512Positive;
  const RGBQUAD* neg = map.colourIndex.rgbqNp512Negative;
  struct Case {
    double v, step;
    const RGBQUAD* table;
    int index;  // -1: the colour of undefined values
  };
  const Case cases[] = {
      {0.0, 1.0, neg, 0},        {1e-9, 1.0, pos, 0},      {2.9, 1.0, pos, 2},    {-2.9, 1.0, neg, 2},
      {1e300, 1.0, pos, 511},    {-1e300, 1.0, neg, 511},  {INFINITY, 1.0, pos, 511},
      {-INFINITY, 1.0, neg, 511}, {50, 0.0, pos, 0},       {-50, -3.0, neg, 0},   {NAN, 1.0, pos, -1},
  };
  for (const Case& c : cases) {
    const RGBQUAD q = map.fieldPixel(c.v, c.step);
    const COLORREF got = colourOf(q);
    const COLORREF expected = c.index < 0 ? CStaticContourMapqv::undefinedValueColour : colourOf(c.table[c.index]);
    EXPECT_EQ(got, expected) << c.v << " / " << c.step;
  }
  map.colourMode = 2;
  EXPECT_EQ(colourOf(map.fieldPixel(1e9, 1.0)), colourOf(map.colourIndex.samHot768[767]));
  EXPECT_EQ(colourOf(map.fieldPixel(-5.5, 1.0)), colourOf(map.colourIndex.samCold768[5]));
}

TEST(StaticContourMapqv, EllipseClipHidesTheFieldOutsideTheGridsEllipse) {
  MapData data(maptest::goldenLayout());
  maptest::Screen screen;
  CStaticContourMapqv open, clipped;
  for (CStaticContourMapqv* map : {&open, &clipped}) {
    maptest::bind(*map, data);
    quiet(*map);
    ASSERT_EQ(map->rebuildMap(), 1);
  }
  clipped.ellipseClip = 1;
  ASSERT_EQ(open.renderMap(&screen.dc), 1);
  ASSERT_EQ(clipped.renderMap(&screen.dc), 1);
  const CDataGridRect& g = clipped.grid;
  const GridPoint2D p0 = g.points[0][0], p1 = g.points[g.columns - 1][g.rows - 1];
  const double l = std::floor(clipped.scaleX * p0.x + 60), r = std::floor(clipped.scaleX * p1.x + 60);
  const double t = std::floor(600 - (clipped.scaleY * p1.y + 60)), b = std::floor(600 - (clipped.scaleY * p0.y + 60));
  int inside = 0, outside = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 600; ++x) {
      const double u = (x + 0.5 - (l + r) / 2) / ((r - l) / 2), v = (y + 0.5 - (t + b) / 2) / ((b - t) / 2);
      const double d = std::sqrt(u * u + v * v);
      const COLORREF a = open.memDC->GetPixel(x, y), c = clipped.memDC->GetPixel(x, y);
      if (d < 0.97) {
        ASSERT_EQ(c, a) << x << "," << y;
        ++inside;
      } else if (d > 1.03) {
        // Only the head outline, drawn after the clip, stays outside.
        if (c != RGB(0, 0, 0)) {
          ASSERT_TRUE(c == RGB(255, 255, 255) && a == c) << x << "," << y;
        }
        ++outside;
      }
    }
  EXPECT_GT(inside, 100000);
  EXPECT_GT(outside, 50000);
}

TEST(StaticContourMapqv, ColourModesAndMapTypes) {
  MapData data(maptest::goldenLayout());
  maptest::Screen screen;
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), black = RGB(0, 0, 0), white = RGB(255, 255, 255);
  struct Case {
    int colourMode, mapType;
    COLORREF background;
    bool lines, scale;
  };
  for (const Case& c : {Case{1, 0, black, false, true}, Case{1, 1, black, true, false}, Case{1, 2, black, true, true},
                        Case{2, 1, black, true, false}, Case{0, 1, white, true, false}, Case{0, 2, white, true, true}}) {
    SCOPED_TRACE(testing::Message() << "colour mode " << c.colourMode << ", map type " << c.mapType);
    CStaticContourMapqv map;
    maptest::bind(map, data);
    quiet(map);
    map.showColourScale = 1;
    map.colourMode = c.colourMode;
    map.mapType = c.mapType;
    ASSERT_EQ(map.rebuildMap(), 1);
    ASSERT_EQ(map.renderMap(&screen.dc), 1);
    CDC& dc = *map.memDC;
    EXPECT_EQ(dc.GetPixel(5, 300), c.background);
    // The colour scale: the blocks ten steps above and below the middle line.
    const int t = (600 - 120) / 40, last = c.colourMode == 2 ? 767 : 511;
    const COLORREF up = colourOf(map.positiveTable()[10 * (last - 1) / 20]);
    const COLORREF down = colourOf(map.negativeTable()[10 * (last - 1) / 20]);
    EXPECT_EQ(dc.GetPixel(590, 300 - 10 * t + t / 2), c.scale ? up : c.background);
    EXPECT_EQ(dc.GetPixel(590, 300 + 10 * t + t / 2), c.scale ? down : c.background);
    if (c.mapType == 1) {
      if (c.colourMode == 0) {
        // Dashed positive and bold negative levels, beside the head outline that is black too:
        // a map whose levels lie above every value draws the outline alone.
        CStaticContourMapqv bare;
        maptest::bind(bare, data);
        quiet(bare);
        bare.colourMode = 0;
        bare.mapType = 1;
        bare.autoLevel = 0;
        bare.viewLevel = 1e6;
        ASSERT_EQ(bare.rebuildMap(), 1);
        ASSERT_EQ(bare.renderMap(&screen.dc), 1);
        EXPECT_GT(count(dc, 560, 600, black), count(*bare.memDC, 560, 600, black) + 500);
        EXPECT_EQ(count(dc, 560, 600, red), 0);
      } else {
        EXPECT_GT(count(dc, 560, 600, red), 200);  // the strongest pens of the line layer
        EXPECT_GT(count(dc, 560, 600, blue), 200);
      }
    }
  }
}

TEST(StaticContourMapqv, LinesAreTracedAgainWhenTheLevelsChange) {
  MapData data(maptest::goldenLayout());
  maptest::Screen screen;
  CStaticContourMapqv map;
  maptest::bind(map, data);
  quiet(map);
  map.mapType = 1;
  ASSERT_EQ(map.rebuildMap(), 1);
  ASSERT_EQ(map.renderMap(&screen.dc), 1);
  EXPECT_EQ(map.contourLines.levels().size(), 32u);
  map.autoLevel = 0;
  map.levelCount = 4;
  ASSERT_EQ(map.renderMap(&screen.dc), 1);
  EXPECT_EQ(map.contourLines.levels().size(), 8u);
  map.viewLevel = 100;
  ASSERT_EQ(map.renderMap(&screen.dc), 1);
  EXPECT_DOUBLE_EQ(map.contourLines.levels().front(), 100.0);
  // New values (another selection) too.
  data.data->setSelect(0, 0);
  for (int i = 0; i < data.trial()->getTotalChannel(); ++i) data.trial()->getChannel(i)->getDataWave()[0] *= 2;
  ASSERT_EQ(map.computeGridValues(), 1);
  const double maxAbs = map.grid.maxAbs;
  ASSERT_EQ(map.renderMap(&screen.dc), 1);
  EXPECT_DOUBLE_EQ(map.contourLines.levels()[3], maxAbs);
}

TEST(StaticContourMapqv, SensorMarksShowTheChannelsFlags) {
  MapData data({{0, 0, 1}, {20, 0, 2}, {0, 20, 3}, {20, 20, 4}, {10, 10, 5}});
  data.trial()->setCurrentChannel(1);
  data.data->setSelectChnl4Alltrials(2, 1, false);
  data.data->setShowChnl4Alltrials(3, 0);
  data.data->setShowChnl4Alltrials(2, 0);  // selected wins over hidden
  maptest::Screen screen;
  for (int mirror : {0, 1}) {
    SCOPED_TRACE(mirror);
    CStaticContourMapqv map;
    maptest::bind(map, data, 240, 240);
    quiet(map);
    map.showSensors = 1;
    map.sensorRadius = 4;
    map.mapType = 1;
    map.mirrorX = mirror;
    ASSERT_EQ(map.rebuildMap(), 1);
    ASSERT_EQ(map.renderMap(&screen.dc), 1);
    EXPECT_DOUBLE_EQ(map.scaleX, 6.0);
    // (0, 0) lies at (60, 60), (20, 20) at (180, 180); the mark's rightmost point is drawn.
    struct Mark {
      int channel, x, y;
      COLORREF colour;
    };
    for (const Mark& m : {Mark{0, 60, 60, RGB(255, 255, 255)}, Mark{1, 180, 60, RGB(255, 0, 0)},
                          Mark{2, 60, 180, RGB(255, 255, 0)}, Mark{3, 180, 180, RGB(125, 125, 125)},
                          Mark{4, 120, 120, RGB(255, 255, 255)}}) {
      const int x = mirror ? 240 - m.x : m.x;
      EXPECT_EQ(map.memDC->GetPixel(x + 4, m.y), m.colour) << m.channel;
      EXPECT_EQ(map.memDC->GetPixel(x - 4, m.y), m.colour) << m.channel;
      EXPECT_EQ(map.memDC->GetPixel(x, m.y - 4), m.colour) << m.channel;
    }
    // The picked-sensor text stands at the top left.
    EXPECT_GT(120 * 14 - count(*map.memDC, 120, 14, RGB(0, 0, 0)), 20);
  }
}

TEST(StaticContourMapqv, TimeTextOfTheSelection) {
  MapData data({{0, 0, 1}, {20, 20, 2}}, 3000);
  CStaticContourMapqv map;
  maptest::bind(map, data);
  struct Case {
    INT64 begin, end;
    const char* text;
  };
  for (const Case& c : {Case{100, 150, "100.0->150.0=50.0ms (100->150=50)"}, Case{100, 1600, "0.1->1.6=1.5s(100->1600=1500)"},
                        Case{250, 250, "250.0ms(250)"}, Case{2500, 2500, "2.5s(2500)"}}) {
    data.data->setSelect(c.begin, c.end);
    EXPECT_EQ(map.timeInfoText(), CString(c.text));
  }
}

TEST(StaticContourMapqv, TopographicWavesStartWithTwoSamplesOnOneColumnAndLeaveOutTheLast) {
  // Sample k of channel i is k * 1000 + i: with the amplitude zoom 0.001 a wave rises one pixel
  // per sample (the channels differ a little, so that the map has values).
  MapData data({{0, 0, 0}, {20, 0, 0}, {0, 20, 0}, {20, 20, 0}}, 40, [](int i, INT64 k) { return 1000.0 * k + i; });
  data.trial()->setCurrentChannel(3);
  maptest::Screen screen;
  CStaticContourMapqv map;
  maptest::bind(map, data, 240, 240);
  quiet(map);
  map.waveMode = 1;
  map.wavesFromSensor = 1;
  map.colourMode = 1;
  ASSERT_EQ(map.rebuildMap(), 1);
  ASSERT_EQ(map.renderMap(&screen.dc), 1);
  CDC& dc = *map.memDC;
  const COLORREF green = RGB(0, 255, 0), red = RGB(255, 0, 0);
  // The wave of channel 0 starts at its sensor (60, 60). Sample k lies at y = 60 - k x 1.00000005
  // (the zoom in single precision), truncated: 60, 58, 57, ...; samples 0 and 1 share column 60.
  EXPECT_EQ(dc.GetPixel(60, 60), green);
  EXPECT_EQ(dc.GetPixel(60, 59), green);
  EXPECT_EQ(dc.GetPixel(60, 58), green);
  EXPECT_EQ(dc.GetPixel(61, 57), green);
  // Samples 1 to 19 are joined; sample 19 at (78, 40) is the line's excluded end and sample 20
  // is not drawn.
  EXPECT_EQ(dc.GetPixel(77, 41), green);
  EXPECT_EQ(dc.GetPixel(78, 40), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(79, 39), RGB(0, 0, 0));
  // The current channel in red, and once more in the band at the bottom (baseline 180).
  EXPECT_EQ(dc.GetPixel(180, 179), red);
  EXPECT_EQ(dc.GetPixel(1, 179), green);
  EXPECT_EQ(dc.GetPixel(5, 180), red);          // the axis
  EXPECT_EQ(dc.GetPixel(11, 170), red);         // the middle line at (20 / 2 + 1)
}

TEST(StaticContourMapqv, TheCurrentChannelsWaveTakesTheWidthOfTheWavePen) {
  MapData data({{0, 0, 0}, {20, 0, 0}, {0, 20, 0}, {20, 20, 0}}, 40, [](int i, INT64 k) { return 1000.0 * k + i; });
  data.trial()->setCurrentChannel(3);
  maptest::Screen screen;
  CStaticContourMapqv map;
  maptest::bind(map, data, 240, 240);
  quiet(map);
  map.waveMode = 1;
  map.wavesFromSensor = 1;
  map.colourMode = 1;
  ASSERT_EQ(map.rebuildMap(), 1);
  // Red pixels of the current channel's wave, which starts at its sensor (180, 180).
  auto redAround = [&](int width) {
    map.waveColourPen.DeleteObject();
    map.waveColourPen.CreatePen(PS_SOLID, width, RGB(0, 255, 0));
    EXPECT_EQ(map.renderMap(&screen.dc), 1);
    return count(*map.memDC, 240, 240, RGB(255, 0, 0)) -
           [&] {
             int band = 0;
             for (int y = 150; y < 240; ++y)
               for (int x = 0; x < 40; ++x) band += map.memDC->GetPixel(x, y) == RGB(255, 0, 0);
             return band;
           }();
  };
  const int thin = redAround(1), wide = redAround(3);
  EXPECT_GT(thin, 15);
  EXPECT_GE(wide, 2 * thin);
}

TEST(StaticContourMapqv, FailuresWhilePaintingAreReportedOnceAndWrittenIntoThePicture) {
  MapData data({{5, 0, 1}, {5, 20, 2}, {5, 7, 3}});  // no width: the layout cannot be mapped
  maptest::Screen screen;
  CStaticContourMapqv map;
  maptest::bind(map, data, 300, 200);
  map.showSensors = 0;
  testsupport::MessageBoxRecorder boxes;
  {
    CStaticContourMap::QuietMessages quiet(map);
    EXPECT_EQ(map.renderMap(&screen.dc), 1);
    EXPECT_EQ(map.renderMap(&screen.dc), 1);
    EXPECT_EQ(map.renderMap(&screen.dc), 1);
  }
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("MEG sensor position error: WxH(0 x 20)"));
  EXPECT_EQ(map.lastMapError(), boxes.last());
  int text = 0;  // the text, below the first line
  for (int y = 10; y < 40; ++y)
    for (int x = 0; x < 300; ++x) text += map.memDC->GetPixel(x, y) != RGB(0, 0, 0);
  EXPECT_GT(text, 30);
  // The host's own rebuild shows it, and after a reset a paint reports it once more.
  EXPECT_EQ(map.rebuildMap(), 0);
  EXPECT_EQ(boxes.count(), 2u);
  map.resetGrid();
  {
    CStaticContourMap::QuietMessages quiet(map);
    map.renderMap(&screen.dc);
    map.renderMap(&screen.dc);
  }
  EXPECT_EQ(boxes.count(), 3u);
}

TEST(StaticContourMapqv, AProjectionRefusedWhilePaintingIsNotAskedForAgain) {
  MapData data({{0, 0, 1}, {20, 20, 2}});
  // To be projected; the channels have no sensor geometry.
  CTrialSensorLayout layout = data.trial()->getSensorLayout();
  layout.megLaidOut2D = 0;
  data.trial()->setSensorLayout(layout);
  maptest::Screen screen;
  CStaticContourMapqv map;
  maptest::bind(map, data, 300, 200);
  map.useStdProjection = 1;
  testsupport::MessageBoxRecorder boxes(IDNO);
  {
    CStaticContourMap::QuietMessages quiet(map);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(map.renderMap(&screen.dc), 0);
  }
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(map.project2DPlane(-1, 1), 0);  // asked by the host: the question comes again
  EXPECT_EQ(boxes.count(), 2u);
}

TEST(StaticContourMapqv, ValuesThatAreNotNumbersOrHugeArePaintedWithoutOverflow) {
  // A channel that is not a number spoils the cells near it; a huge one saturates the table.
  std::vector<Sensor> sensors;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) sensors.emplace_back(i * 20.0, j * 20.0, i - j);
  sensors[0].value = NAN;
  sensors[24].value = 1e308;
  MapData data(sensors, 30, [&](int i, INT64 k) { return k == 0 ? sensors[static_cast<size_t>(i)].value : 1e300 * i; });
  maptest::Screen screen;
  CStaticContourMapqv map;
  maptest::bind(map, data, 300, 300);
  quiet(map);
  map.mapType = 2;
  ASSERT_EQ(map.rebuildMap(), 1);
  EXPECT_TRUE(std::isnan(map.grid.values[2][2]));
  EXPECT_TRUE(std::isfinite(map.grid.maxAbs));
  ASSERT_EQ(map.renderMap(&screen.dc), 1);
  EXPECT_GT(count(*map.memDC, 300, 300, CStaticContourMapqv::undefinedValueColour), 50);
  // Waves of huge samples are clamped to the picture's reach.
  map.waveMode = 1;
  map.waveEnd = 29;
  ASSERT_EQ(map.renderMap(&screen.dc), 1);
}
