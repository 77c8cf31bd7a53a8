// The one-channel virtual spectrum map drawn into a memory picture: every cell's place and exact
// table colour for the four maps (goldens by scripts/make_virtual_spectrum_map_goldens.py), the
// refit, panning and zooming, reads kept within smaller tables, the selection with its readouts,
// the title, the axes and the pointer's time point and band.
#include "display/virtual_spectrum/VirtSpctmDraw.h"

#include "afxui/DC.h"
#include "display/virtual_spectrum/tests/SpctmDrawFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using spctmdraw::Bound;
using spctmdraw::Canvas;
using spctmdraw::kWhite;
using spctmdraw::textAt;

constexpr INT64 kT = 12, kB = 9, kST = 8, kSB = 6;
constexpr COLORREF kBack = RGB(250, 240, 200);

double channelValue(INT64 t, INT64 b) { return static_cast<double>((7 * t + 13 * b) % 41 - 20) / 8.0; }
double meanValue(INT64 t, INT64 b) { return static_cast<double>((5 * t + 3 * b) % 17 - 8) / 4.0; }

// The fixture of the golden script: a 12 x 9 channel table and an 8 x 6 summary of kind 0.
struct Map : Bound {
  Map() : Bound(kT, kB) {
    INT64 rows = 0, cols = 0;
    SpctmTable table = set->getVirtChnlSpctm(0)->getSpctmDataPtr(0, &rows, &cols);
    for (INT64 t = 0; t < kT; ++t)
      for (INT64 b = 0; b < kB; ++b) table[t][b] = channelValue(t, b);
    set->getVirtChnlSpctm(0)->setNameRawShow(CString("ch-A"));
    CSumVirtSpctm* sum = set->getSumChnlSpctmData(0);
    EXPECT_EQ(sum->checkInit(kST, kSB), 1);
    for (INT64 t = 0; t < kST; ++t)
      for (INT64 b = 0; b < kSB; ++b) {
        sum->meanTable[t][b] = meanValue(t, b);
        sum->minTable[t][b] = meanValue(t, b) - 1;
        sum->maxTable[t][b] = meanValue(t, b) + 1;
      }
    d.backColor = kBack;
  }
};

}  // namespace

// Every cell of the 12 x 9 map at zoom 3 in (20, 10, 120, 90), refitted at one pixel per cell:
// the window and peak views through drawOneSpctmColumn, the absolute and polarity maps through
// drawOneSpctmColumnStd. Each cell is a 3 x 3 block of its golden colour; where no cell is drawn
// (a summary smaller than the channel) and around the map the background stays.
TEST(VirtSpctmOneMap, CellsHaveExactTableColours) {
  struct Case {
    const char* what;
    int map, colorCount, viewMode, polarity, source;
    double showMin, showMax, dataMin, dataMax, selectLow, selectHigh;
    std::vector<long long> colours;
  };
  const Case cases[] = {
#include "display/virtual_spectrum/tests/data/MapGoldens.inc"
  };
  for (const Case& c : cases)
    for (const int z : {3, 1}) {
      Map m;
      m.d.colorCount = c.colorCount;
      m.d.viewMode = c.viewMode;
      m.d.polarityView = c.polarity;
      m.d.showSource = c.source;
      m.d.showMin = c.showMin, m.d.showMax = c.showMax, m.d.dataMin = c.dataMin, m.d.dataMax = c.dataMax;
      m.d.selectLow = c.selectLow, m.d.selectHigh = c.selectHigh;
      m.d.zoom = z;
      Canvas canvas(140, 100);
      const CRect rect(20, 10, 120, 90);
      const int r =
          c.map <= 1 ? m.d.drawOneSpctmColumn(&canvas.dc, rect, 0) : m.d.drawOneSpctmColumnStd(&canvas.dc, rect, 0);
      ASSERT_EQ(r, 1) << c.what;
      // The refit centres the counts the map is drawn at: the summary's for the absolute map.
      const INT64 t = c.map == 2 ? kST : kT, b = c.map == 2 ? kSB : kB;
      const INT64 ox = static_cast<INT64>(20 + (100 - t) * 0.5), oy = static_cast<INT64>(90 - (80 - b) * 0.5);
      EXPECT_EQ(m.d.originX, ox) << c.what;
      EXPECT_EQ(m.d.originY, oy) << c.what;
      EXPECT_FALSE(m.d.refitPending) << c.what;
      for (INT64 i = 0; i < kT; ++i)
        for (INT64 j = 0; j < kB; ++j) {
          const long long g = c.colours[static_cast<size_t>(i * kB + j)];
          const int x = static_cast<int>(ox + z * i), y = static_cast<int>(oy - z * j);
          const COLORREF want = g < 0 ? kBack : static_cast<COLORREF>(g);
          ASSERT_TRUE(canvas.all(x, y, x + z, y + z, want))
              << c.what << " zoom " << z << " cell " << i << ", " << j << ": " << canvas.at(x, y) << " for " << want;
        }
      // Around the map: the rectangle's background, and nothing outside the rectangle.
      EXPECT_TRUE(canvas.all(20, 10, static_cast<int>(ox), 90, kBack)) << c.what;
      EXPECT_TRUE(canvas.all(static_cast<int>(ox + z * t), 10, 120, 90, kBack)) << c.what;
      EXPECT_TRUE(canvas.all(20, 10, 120, static_cast<int>(oy - z * (b - 1)), kBack)) << c.what;
      EXPECT_TRUE(canvas.all(20, static_cast<int>(oy + z), 120, 90, kBack)) << c.what;
      EXPECT_TRUE(canvas.all(0, 0, 140, 10, kWhite) && canvas.all(0, 90, 140, 100, kWhite)) << c.what;
    }
}

// A map large enough to be shared out among threads (1500 x 400 cells at one pixel): every
// pixel is its cell's grey, values at the window's ends and values that are not numbers
// included.
TEST(VirtSpctmOneMap, LargeMapEveryCell) {
  constexpr INT64 t = 1500, b = 400;
  Bound m(t, b);
  INT64 rows = 0, cols = 0;
  SpctmTable table = m.set->getVirtChnlSpctm(0)->getSpctmDataPtr(0, &rows, &cols);
  auto v = [](INT64 i, INT64 j) {
    const INT64 k = (i * 31 + j * 17) % 211;
    if (k == 7) return std::nan("");
    if (k == 8) return -1.0;  // showMin
    if (k == 9) return 1.0;   // showMax
    return static_cast<double>(k - 105) / 80.0;
  };
  for (INT64 i = 0; i < t; ++i)
    for (INT64 j = 0; j < b; ++j) table[i][j] = v(i, j);
  m.d.colorCount = 256;
  m.d.showMin = -1;
  m.d.showMax = 1;
  Canvas canvas(1520, 420);
  ASSERT_EQ(m.d.drawOneSpctmColumnWindView(&canvas.dc, CRect(0, 0, 1520, 420), 0), 1);
  EXPECT_EQ(m.d.originX, 10);
  EXPECT_EQ(m.d.originY, 410);
  for (INT64 i = 0; i < t; ++i)
    for (INT64 j = 0; j < b; ++j) {
      const double x = v(i, j);
      int e = 0;
      if (x <= -1 || std::isnan(x))
        e = 0;
      else if (x >= 1)
        e = 255;
      else
        e = static_cast<int>(std::min(std::fabs(256 / 2.0 * (x + 1)), 255.0));
      ASSERT_EQ(canvas.at(static_cast<int>(10 + i), static_cast<int>(410 - j)), RGB(e, e, e)) << i << ", " << j;
    }
  EXPECT_TRUE(canvas.all(0, 0, 10, 420, kWhite));
  EXPECT_TRUE(canvas.all(0, 411, 1520, 420, kWhite));
  EXPECT_TRUE(canvas.all(0, 0, 1520, 11, kWhite));
}

// The refit centres a map that fits at one pixel per cell and puts one that does not at the
// left or bottom edge, taking the linked begin only when it is above 0; it runs once.
TEST(VirtSpctmOneMap, RefitPlacesTheMap) {
  {
    Bound b(300, 100);
    Canvas canvas(520, 420);
    ASSERT_EQ(b.d.drawOneSpctmColumnWindView(&canvas.dc, CRect(10, 5, 510, 405), 0), 1);
    EXPECT_EQ(b.d.originX, 10 + 100);
    EXPECT_EQ(b.d.originY, 405 - 150);
    // Once placed, a further pass leaves a panned map where it is.
    b.d.originX = 33;
    ASSERT_EQ(b.d.drawOneSpctmColumnWindView(&canvas.dc, CRect(10, 5, 510, 405), 0), 1);
    EXPECT_EQ(b.d.originX, 33);
  }
  struct Case {
    INT64 linkedSample, linkedBand, wantFirstTime, wantFirstBand;
  };
  for (const Case& c : {Case{0, 0, 7, 4}, Case{25, 12, 25, 12}, Case{-3, -1, 7, 4}}) {
    Bound b(300, 100);
    b.d.firstTimePoint = 7;
    b.d.firstBand = 4;
    b.d.linkedBeginSample = c.linkedSample;
    b.d.linkedBeginBand = c.linkedBand;
    Canvas canvas(220, 120);
    ASSERT_EQ(b.d.drawOneSpctmColumnWindView(&canvas.dc, CRect(10, 5, 210, 85), 0), 1);
    EXPECT_EQ(b.d.originX, 10);
    EXPECT_EQ(b.d.originY, 85);
    EXPECT_EQ(b.d.firstTimePoint, c.wantFirstTime) << c.linkedSample;
    EXPECT_EQ(b.d.firstBand, c.wantFirstBand) << c.linkedBand;
  }
}

// A panned and zoomed map: cell (t, b) at x = (t - first) zoom + originX, y = originY - (b -
// firstBand) zoom, whole pixels. Columns left of the rectangle are skipped, cells below it too;
// nothing is drawn outside the rectangle; with zoom 2.5 a cell is 2 pixels wide and the pixels
// between cells keep what was there.
TEST(VirtSpctmOneMap, PanZoomAndClipping) {
  Map m;
  m.d.refitPending = false;
  m.d.colorCount = 256;  // grey: entry i is RGB(i, i, i)
  m.d.showMin = -2.5, m.d.showMax = 2.5;
  m.d.zoom = 4;
  m.d.originX = 3;
  m.d.originY = 46;
  m.d.firstTimePoint = 2;
  m.d.firstBand = 0;
  const CRect rect(10, 16, 50, 45);
  Canvas canvas(60, 60);
  ASSERT_EQ(m.d.drawOneSpctmColumnWindView(&canvas.dc, rect, 0), 1);
  auto grey = [&](INT64 t, INT64 b) {
    const INT64 i = static_cast<INT64>(std::fabs(256 / 5.0 * (channelValue(t, b) + 2.5)));
    const int e = static_cast<int>(std::min<INT64>(i, 255));
    return RGB(e, e, e);
  };
  // Time points 2 and 3 lie at x = 3 and 7, left of the rectangle: skipped; 4 at x = 11.
  EXPECT_TRUE(canvas.all(10, 16, 11, 45, kWhite));
  // Band 0 at y = 46 is below the rectangle: skipped; band 1 at y = 42 is cut at the bottom.
  EXPECT_TRUE(canvas.all(11, 42, 15, 45, grey(4, 1)));
  EXPECT_TRUE(canvas.all(0, 45, 60, 60, kWhite));
  EXPECT_TRUE(canvas.all(11, 38, 15, 42, grey(4, 2)));
  EXPECT_TRUE(canvas.all(15, 18, 19, 22, grey(5, 7)));
  EXPECT_TRUE(canvas.all(39, 22, 43, 26, grey(11, 6)));
  // Band 8 would begin at y = 14, above the rectangle: the column ends there.
  EXPECT_TRUE(canvas.all(11, 16, 50, 18, kWhite));
  EXPECT_TRUE(canvas.all(0, 0, 60, 16, kWhite));
  // Time point 11 is the table's last.
  EXPECT_TRUE(canvas.all(43, 16, 60, 60, kWhite));

  Canvas fractional(60, 60);
  fractional.dc.FillSolidRect(0, 0, 60, 60, RGB(1, 2, 3));
  m.d.zoom = 2.5;
  m.d.originX = 10;
  m.d.originY = 40;
  m.d.firstTimePoint = 0;
  m.d.firstBand = 0;
  ASSERT_EQ(m.d.drawOneSpctmColumnWindView(&fractional.dc, CRect(0, 0, 60, 60), 0), 1);
  // x = 10, 12, 15, 17, 20: each cell 2 pixels wide, pixel 14 between time points 1 and 2.
  EXPECT_TRUE(fractional.all(10, 40, 12, 42, grey(0, 0)));
  EXPECT_TRUE(fractional.all(12, 40, 14, 42, grey(1, 0)));
  EXPECT_EQ(fractional.at(14, 40), RGB(1, 2, 3));
  EXPECT_TRUE(fractional.all(15, 40, 17, 42, grey(2, 0)));
  // y = 40, 37 (37.5 truncated), 35: row 39 lies between bands 0 and 1.
  EXPECT_TRUE(fractional.all(10, 37, 12, 39, grey(0, 1)));
  EXPECT_EQ(fractional.at(10, 39), RGB(1, 2, 3));
}

// Time points and bands before the table's first are never read; a summary smaller than the
// channel is read within its own size; a missing table, summary, channel or set gives 0 and
// draws nothing, while showSpctmOne still answers 1 for a bound drawer.
TEST(VirtSpctmOneMap, ReadsStayInsideTheirTables) {
  Map m;
  m.d.refitPending = false;
  m.d.zoom = 1;
  m.d.originX = 5;
  m.d.originY = 30;
  m.d.firstTimePoint = -3;
  m.d.firstBand = -2;
  Canvas canvas(60, 40);
  ASSERT_EQ(m.d.drawOneSpctmColumnWindView(&canvas.dc, CRect(0, 0, 60, 40), 0), 1);
  // Time point 0 stands 3 pixels right of originX, band 0 two pixels above originY.
  EXPECT_TRUE(canvas.all(5, 0, 8, 40, kWhite));
  EXPECT_TRUE(canvas.all(0, 29, 60, 31, kWhite));
  EXPECT_NE(canvas.at(8, 28), kWhite);
  EXPECT_TRUE(canvas.all(8 + kT, 0, 60, 40, kWhite));

  struct Refusal {
    const char* what;
    int source, kind;
    bool dropSummary, dropChannel;
  };
  const Refusal refusals[] = {
      {"no derived table", 0, 2, false, false},
      {"summary of an unknown kind", 1, 7, false, false},
      {"summary not computed", 2, 0, true, false},
      {"no current channel", 0, 0, false, true},
  };
  for (const Refusal& r : refusals) {
    Map f;
    f.d.showSource = r.source;
    if (r.dropSummary) f.set->getSumChnlSpctmData(0)->clean();
    if (r.dropChannel) f.set->deleteVirtChnlSpctm(0);
    Canvas c(60, 40);
    EXPECT_EQ(f.d.drawOneSpctmColumnWindView(&c.dc, CRect(0, 0, 60, 40), r.kind), 0) << r.what;
    EXPECT_TRUE(c.all(0, 0, 60, 40, kWhite)) << r.what;
    EXPECT_EQ(f.d.showSpctmOne(&c.dc, CRect(0, 0, 60, 40), r.kind), 1) << r.what;
  }
  Map p;
  p.d.showSource = 1;  // the polarity map draws only the channel itself
  Canvas c(60, 40);
  EXPECT_EQ(p.d.drawOneSpctmColumn2PolarityValue(&c.dc, CRect(0, 0, 60, 40), 0), 0);
  p.d.showSource = 4;
  EXPECT_EQ(p.d.drawOneSpctmColumn01AbsoluteValue(&c.dc, CRect(0, 0, 60, 40), 0), 0);
  EXPECT_TRUE(c.all(0, 0, 60, 40, kWhite));

  CVirtSpctmDrawqv unbound;
  EXPECT_EQ(unbound.showSpctmOne(&c.dc, CRect(0, 0, 60, 40), 0), 0);
  EXPECT_EQ(p.d.showSpctmOne(nullptr, CRect(0, 0, 60, 40), 0), 0);
  INT64 t = 5, b = 6;
  EXPECT_EQ(unbound.getSpctmOneSelect4MousePt(CPoint(1, 1), t, b, 0), 0);
  EXPECT_EQ(t, 5);
}

// Pointer to time point and band: truncation toward zero, no clamping; a zoom that is not a
// positive number counts as 1.
TEST(VirtSpctmOneMap, PointerToTimeAndBand) {
  Map m;
  m.d.zoom = 2;
  m.d.originX = 100;
  m.d.originY = 80;
  m.d.firstTimePoint = 10;
  m.d.firstBand = 3;
  struct Case {
    double zoom;
    int x, y;
    INT64 time, band;
  };
  const Case cases[] = {
      {2, 107, 80, 13, 3},  {2, 99, 81, 9, 2},       {2, 100, 75, 10, 5},
      {2, 500, -20, 210, 53}, {0, 103, 78, 13, 5}, {NAN, 95, 80, 5, 3},
  };
  for (const Case& c : cases) {
    m.d.zoom = c.zoom;
    INT64 t = -1, b = -1;
    ASSERT_EQ(m.d.getSpctmOneSelect4MousePt(CPoint(c.x, c.y), t, b, 0), 1);
    EXPECT_EQ(t, c.time) << c.x;
    EXPECT_EQ(b, c.band) << c.y;
  }
  m.d.linkedBeginSample = 17;
  m.d.linkedBeginBand = 2;
  EXPECT_EQ(m.d.linkContourmap2OneShow(), 1);
  EXPECT_EQ(m.d.firstTimePoint, 17);
  EXPECT_EQ(m.d.firstBand, 2);
  Canvas c(10, 10);
  EXPECT_EQ(m.d.drawOneWaveColumn(&c.dc, CRect(0, 0, 10, 10), 0), 0);
  EXPECT_EQ(m.d.drawOneWaveColumn_RTcw(&c.dc, CRect(0, 0, 10, 10), 0), 0);
  EXPECT_EQ(m.d.drawOneWaveColumn_Acum(&c.dc, CRect(0, 0, 10, 10), 0), 1);
  EXPECT_TRUE(c.all(0, 0, 10, 10, kWhite));
}
