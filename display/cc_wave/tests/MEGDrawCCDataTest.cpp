// The cross-channel drawer: its own class only, held scales, decimated strokes, groups,
// column layout, selection line and mouse mapping.
#include "display/cc_wave/MEGDrawCCData.h"

#include "display/cc_wave/tests/CxcFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using cxctest::Canvas;
using cxctest::CxcData;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kHighlight = RGB(255, 65, 0);

struct Drawer : CMEGDrawCCDataqv {
  using CMEGDrawCCData03Base::xOfSample;
  using CMEGDrawCCData03Base::yOfValue;
};

TEST(MEGDrawCCData, DrawsItsOwnClassAndLeavesThePackageAlone) {
  CxcData d({"A", "B", "C"});
  d.addClass(0, 50, [](int, int, int) { return 4000.0; });
  d.addClass(1, 50, [](int, int, int) { return -4000.0; });
  d.face()->currentKind = 0;
  Drawer drawer;
  drawer.setDrawMEGData(&d.list);
  drawer.displayMode = 0;
  drawer.showDataValues = 0;
  drawer.showChannelName = 0;
  drawer.ampScale = 0.01;  // 4000 -> 40 px
  for (int cls : {1, 0, 1}) {
    SCOPED_TRACE(cls);
    Canvas c(300, 400);
    ASSERT_EQ(drawer.drawWaveCCData(&c.dc, CRect(0, 0, 300, 400), cls), 1);
    EXPECT_EQ(d.face()->currentKind, 0);
    const int y = cls == 0 ? 260 : 340;  // the baseline 300 less or plus 40
    EXPECT_TRUE(c.columnHas(70, y - 1, y + 2, kBlack) || c.columnHas(70, y - 1, y + 2, kHighlight));
    EXPECT_FALSE(c.columnHas(70, 600 - y - 3, 600 - y + 3, kBlack));
    EXPECT_FALSE(c.columnHas(70, 600 - y - 3, 600 - y + 3, kHighlight));
  }
}

TEST(MEGDrawCCData, ScalesAreHeldAndDrawingEnds) {
  CxcData d({"A", "B"});
  d.addClass(0, 400, [](int, int c, int t) { return c == 0 ? std::numeric_limits<double>::infinity() : t * 1e300; });
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct Case {
    double time, amp;
  } cases[] = {{0.0, 0.005}, {-1.0, 0.005}, {nan, nan}, {inf, -inf}, {1e-12, 1e12}, {1e12, 0.0}, {0.25, -3.0}};
  for (const Case& k : cases) {
    for (unsigned mode : {0u, 1u, 2u}) {
      SCOPED_TRACE(testing::Message() << k.time << " " << k.amp << " mode " << mode);
      Drawer drawer;
      drawer.setDrawMEGData(&d.list);
      drawer.displayMode = mode;
      drawer.timeScale = k.time;
      drawer.ampScale = k.amp;
      Canvas c(200, 150);
      EXPECT_EQ(drawer.drawWaveCCData(&c.dc, CRect(0, 0, 200, 150), 0), 1);
      EXPECT_GE(drawer.pixelsPerSample(), 1e-6);
      EXPECT_LE(drawer.pixelsPerSample(), 1e6);
      int kind = 1;
      drawer.getSampleID4Mouse(nullptr, CPoint(100, 60), CRect(0, 0, 200, 150), kind);
    }
  }
}

TEST(MEGDrawCCData, DecimatedStrokesSpanEachGroupsMinimumAndMaximum) {
  // One record of interest: pair (0, 1); the others are 0 and the highlight is elsewhere.
  const double values[12] = {0, 100, -300, 50, 200, 0, 0, -100, 400, 10, 20, 30};
  CxcData d({"A", "B", "C"});
  CSnsCohDataqv* data = d.addClass(0, 12, [&](int r, int c, int t) { return r == 0 && c == 1 ? values[t] : 0.0; });
  data->currentColumn = 2;
  Drawer drawer;
  drawer.setDrawMEGData(&d.list);
  drawer.displayMode = 0;
  drawer.showDataValues = drawer.showChannelName = 0;
  drawer.timeScale = 0.25;  // four samples a stroke
  drawer.ampScale = 0.1;
  Canvas c(200, 400);
  drawer.drawWaveCCData(&c.dc, CRect(0, 0, 200, 400), 0);
  const int left = 40;  // the overlay starts after the left margin
  // Groups [0, 4) and [4, 8) are drawn at x(4) and x(8); [8, 12) is not (t < N - step).
  struct Stroke {
    int t;
    double lo, hi;
  } strokes[] = {{4, -300, 100}, {8, -100, 200}};
  for (const Stroke& s : strokes) {
    const int x = drawer.xOfSample(left, s.t);
    const int yTop = drawer.yOfValue(300, s.hi), yBottom = drawer.yOfValue(300, s.lo);
    // The last pixel of a line is not drawn; the other records run along the baseline 300.
    for (int y = yTop + 1; y <= yBottom; ++y) {
      if (y < 298 || y > 302) {
        EXPECT_EQ(c.at(x, y), kBlack) << "t " << s.t << " y " << y;
      }
    }
    EXPECT_NE(c.at(x, yTop - 2), kBlack);
    EXPECT_NE(c.at(x, yBottom + 2), kBlack);
  }
  EXPECT_FALSE(c.columnHas(drawer.xOfSample(left, 12), 255, 265, kBlack));
}

TEST(MEGDrawCCData, RegionsDrawTheirOwnChannels) {
  const COLORREF leftFront = RGB(125, 255, 0), leftBack = RGB(255, 255, 0), left = RGB(0, 255, 0),
                 right = RGB(0, 0, 255);
  // Row 0 is drawn; every record is 0 so each trace runs along its baseline.
  struct Case {
    const char* name;
    int overlay;
    COLORREF colour;
    double where;  // baseline as a fraction of the height
    bool drawn;
  } cases[] = {{"MLF11", 2, leftFront, 0.125, true}, {"MLO22", 2, leftBack, 0.375, true},
               {"ML1", 2, leftFront, 0.125, false},  {"ML1", 1, left, 0.25, true},
               {"MRT1", 1, right, 0.75, true},       {"MZ1", 1, left, 0.25, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.name << " overlay " << k.overlay);
    CxcData d({"REF", k.name});
    CSnsCohDataqv* data = d.addClass(0, 100, [](int, int, int) { return 0.0; });
    data->currentColumn = 0;  // the highlight is the row channel itself, in no group
    Drawer drawer;
    drawer.setDrawMEGData(&d.list);
    drawer.displayMode = 0;
    drawer.overlayType = k.overlay;
    drawer.showDataValues = drawer.showChannelName = 0;
    Canvas c(300, 400);
    drawer.drawWaveCCData(&c.dc, CRect(0, 0, 300, 400), 0);
    EXPECT_EQ(c.at(80, static_cast<int>(400 * k.where)) == k.colour, k.drawn);
  }
}

TEST(MEGDrawCCData, ColumnLayoutAndMouse) {
  std::vector<std::string> names;
  for (int i = 0; i < 10; ++i) names.push_back("C" + std::to_string(i));
  CxcData d(names);
  d.addClass(0, 100, [](int, int, int) { return 0.0; });
  CSnsCohDataqv* control = d.addClass(1, 100, [](int, int, int) { return 0.0; });
  Drawer drawer;
  drawer.setDrawMEGData(&d.list);
  drawer.displayMode = 1;
  drawer.displayColumns = 3;
  drawer.dataClass = 1;
  const CRect rect(0, 0, 600, 440);
  ASSERT_EQ(drawer._calculateColumnBlockH(rect), 1);
  EXPECT_EQ(drawer.channelsPerColumn, 4);
  EXPECT_EQ(drawer.rowHeight, (440 - 20 - 20) / 5);
  EXPECT_EQ(drawer.columnWidth, 600 / 3 - 40 - 6);
  // A click in column 1's wave area is a time point.
  int kind = 1;
  const INT64 s = drawer.getSampleID4Mouse(nullptr, CPoint(40 + 1 * (40 + 6 + 154) + 30, 100), rect, kind);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(s, 30);
  // Left of column 2's wave area, on row 1's name: channel 2 * 4 + 1 of the drawer's class.
  kind = 1;
  const int y = 20 + 2 * drawer.rowHeight + 3;
  EXPECT_EQ(drawer.getSampleID4Mouse(nullptr, CPoint(2 * 200 + 10, y), rect, kind), 9);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(control->currentColumn, 9);
  EXPECT_EQ(d.face()->cohData[0]->currentColumn, 0);
  // Above the first baseline, left of column 0's wave area: the first channel's row reaches it.
  kind = 1;
  EXPECT_EQ(drawer.getSampleID4Mouse(nullptr, CPoint(10, 5), rect, kind), 0);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(control->currentColumn, 0);
  // Overlay: the sample under the point, from the left margin on.
  drawer.displayMode = 0;
  drawer.timeScale = 2.0;
  drawer.beginSample = 5;
  kind = 0;
  EXPECT_EQ(drawer.getSampleID4Mouse(nullptr, CPoint(140, 10), rect, kind), 5 + 50);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(drawer.getSampleID4Mouse(nullptr, CPoint(10, 10), rect, kind), 5);
}

// On a drawer's first paint in columns and in overlay plus columns, the selection lines stand
// over the columns' wave areas, and a click where a time point is drawn, in the overlay (which
// has no name bar there) or in either column, gives that time point.
TEST(MEGDrawCCData, ClicksHitTheDrawnTimePointsInEveryArea) {
  CxcData d({"A", "B", "C", "D"});
  CSnsCohDataqv* data = d.addClass(0, 100, [](int, int, int) { return 0.0; });
  data->setSelect(37, 37);
  const CRect rect(0, 0, 600, 300);
  for (unsigned mode : {1u, 2u}) {
    SCOPED_TRACE(mode);
    Drawer drawer;
    drawer.setDrawMEGData(&d.list);
    drawer.displayMode = mode;
    drawer.displayColumns = 2;
    drawer.showBaseline = drawer.showChannelName = drawer.showDataValues = 0;
    drawer.beginSample = 5;
    Canvas c(600, 300);
    ASSERT_EQ(drawer.drawWaveCCData(&c.dc, rect, 0), 1);
    std::vector<int> lines;
    for (int x = 0; x < 600; ++x) {
      if (c.at(x, 290) != RGB(255, 125, 44)) continue;  // the selection line, below every row
      lines.push_back(x);
      int kind = 0;
      EXPECT_EQ(drawer.getSampleID4Mouse(nullptr, CPoint(x, 290), rect, kind), 37) << "x " << x;
      EXPECT_EQ(kind, 1);
    }
    // 32 px into each area: the overlay from 0, the columns' wave areas after their name bars.
    const int w = mode == 2 ? 600 / 3 : 0, width = (600 - w) / 2 - 40 - 6;
    std::vector<int> expected = {w + 40 + 32, w + 40 + (40 + 6 + width) + 32};
    if (mode == 2) expected.insert(expected.begin(), 32);
    EXPECT_EQ(lines, expected);
  }
}

TEST(MEGDrawCCData, SelectionLineAndBand) {
  CxcData d({"A", "B"});
  CSnsCohDataqv* data = d.addClass(0, 1000, [](int, int, int) { return 0.0; });
  Drawer drawer;
  drawer.setDrawMEGData(&d.list);
  const CRect rect(10, 0, 210, 100);
  struct Case {
    INT64 b, e;
    INT64 first;
    int x1, x2;
  } cases[] = {
      {20, 60, 0, 30, 70},      // a band
      {50, 50, 0, 60, 60},      // one point
      {5, 5, 100, 10, 10},      // left of the drawn part: the left edge
      {900, 900, 0, 210, 210},  // right of it: the right edge
      {20, 900, 0, 30, 209},    // a band clamped to the width
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.b << ".." << k.e);
    data->setSelect(k.b, k.e);
    drawer.beginSample = k.first;
    Canvas c(220, 100);
    ASSERT_EQ(drawer.drawSelectLineTime4CCData(&c.dc, rect), 1);
    EXPECT_EQ(drawer.selectX1, k.x1);
    EXPECT_EQ(drawer.selectX2, k.x2);
    if (k.x1 < k.x2) {
      // Inverted white: black below the text, white outside.
      EXPECT_EQ(c.at(k.x1 + 1, 80), kBlack);
      EXPECT_EQ(c.at(k.x2 - 1, 80), kBlack);
      EXPECT_EQ(c.at(k.x2 + 1, 80), RGB(255, 255, 255));
    }
  }
}

TEST(MEGDrawCCData, EmptyDatasetNameAndMissingData) {
  CxcData d({"A", "B"});
  d.addClass(0, 20, [](int, int, int) { return 1.0; });
  d.data->setSessionName(CString());
  Drawer drawer;
  drawer.setDrawMEGData(&d.list);
  drawer.displayMode = 0;
  Canvas c(200, 400);
  EXPECT_EQ(drawer.drawWaveCCData(&c.dc, CRect(0, 0, 200, 400), 0), 1);
  // A class without data draws nothing but the background.
  Canvas e(200, 400);
  EXPECT_EQ(drawer.drawWaveCCData(&e.dc, CRect(0, 0, 200, 400), 2), 1);
  EXPECT_EQ(e.count(CRect(0, 0, 200, 400), RGB(255, 255, 255)), 200 * 400);
  EXPECT_EQ(drawer.drawSelectLineTime4CCData(&e.dc, CRect(0, 0, 200, 400)), 0);
}

}  // namespace
