// Tests of the arcs and the elliptic region: where the pixels of Arc and AngleArc fall, the
// current position they leave, and which pixels an elliptic region holds.
#include "afxui/DC.h"
#include "afxui/Region.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Picture {
  Picture(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, white);
    dc.SelectObject(&pen);
  }
  int count(COLORREF c, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += dc.GetPixel(x, y) == c;
    return n;
  }
  static constexpr COLORREF white = RGB(255, 255, 255), red = RGB(255, 0, 0);
  CDC dc;
  CBitmap bitmap;
  CPen pen{PS_SOLID, 1, red};
};

}  // namespace

TEST(DCArcs, ArcWithEqualEndsOutlinesTheWholeEllipseOfTheRectangle) {
  Picture p(60, 40);
  p.dc.MoveTo(3, 4);
  ASSERT_TRUE(p.dc.Arc(10, 5, 51, 30, 40, 10, 40, 10));
  EXPECT_EQ(p.dc.GetCurrentPosition(), CPoint(3, 4));
  // Every drawn pixel lies close to the ellipse centred at (30, 17) with radii 20 and 12, and
  // the four extreme points are drawn.
  int drawn = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      if (p.dc.GetPixel(x, y) != Picture::red) continue;
      ++drawn;
      const double u = (x - 30.0) / 20.0, v = (y - 17.0) / 12.0;
      EXPECT_NEAR(std::sqrt(u * u + v * v), 1.0, 0.09) << x << "," << y;
    }
  EXPECT_GT(drawn, 80);
  for (CPoint q : {CPoint(10, 17), CPoint(50, 17), CPoint(30, 5), CPoint(30, 29)}) EXPECT_EQ(p.dc.GetPixel(q), Picture::red);
  EXPECT_EQ(p.dc.GetPixel(30, 17), Picture::white);
}

TEST(DCArcs, ArcRunsCounterClockwiseFromStartToEnd) {
  Picture p(60, 60);
  // From the top (90 degrees) to the left (180 degrees): the upper-left quarter only.
  ASSERT_TRUE(p.dc.Arc(10, 10, 51, 51, 30, 0, 0, 30));
  EXPECT_GT(p.count(Picture::red, 0, 0, 31, 31), 20);
  EXPECT_EQ(p.count(Picture::red, 32, 0, 60, 60), 0);
  EXPECT_EQ(p.count(Picture::red, 0, 32, 60, 60), 0);
}

TEST(DCArcs, AngleArcDrawsTheRadiusLineThenTheArcAndEndsThere) {
  Picture p(60, 60);
  p.dc.MoveTo(30, 30);
  // From the centre: the line to the start at 0 degrees, then the upper half circle.
  ASSERT_TRUE(p.dc.AngleArc(30, 30, 10, 0.0f, 180.0f));
  EXPECT_EQ(p.dc.GetCurrentPosition(), CPoint(20, 30));
  for (int x = 30; x < 40; ++x) EXPECT_EQ(p.dc.GetPixel(x, 30), Picture::red) << x;  // the radius line
  EXPECT_EQ(p.dc.GetPixel(30, 20), Picture::red);  // the top of the arc
  EXPECT_EQ(p.count(Picture::red, 0, 32, 60, 60), 0);
  // A full turn after a move to the rightmost point is a circle.
  Picture q(60, 60);
  q.dc.MoveTo(40, 30);
  ASSERT_TRUE(q.dc.AngleArc(30, 30, 10, 0.0f, 360.0f));
  for (CPoint r : {CPoint(40, 30), CPoint(30, 20), CPoint(20, 30), CPoint(30, 40)}) EXPECT_EQ(q.dc.GetPixel(r), Picture::red);
  EXPECT_EQ(q.dc.GetCurrentPosition(), CPoint(40, 30));
}

TEST(DCArcs, EllipticRegionHoldsThePixelsWhoseCentreIsInside) {
  CRgn r;
  EXPECT_FALSE(r.PtInRegion(0, 0));
  EXPECT_FALSE(r.CreateEllipticRgn(5, 5, 5, 20));
  ASSERT_TRUE(r.CreateEllipticRgn(0, 0, 10, 6));
  struct Case {
    int x, y;
    bool inside;
  };
  for (Case c : {Case{5, 3, true}, Case{0, 2, true}, Case{9, 3, true}, Case{10, 3, false}, Case{4, 0, true},
                 Case{4, 5, true}, Case{4, 6, false}, Case{0, 0, false}, Case{9, 5, false}, Case{-1, 3, false}}) {
    EXPECT_EQ(r.PtInRegion(c.x, c.y) != FALSE, c.inside) << c.x << "," << c.y;
  }
  RECT box;
  EXPECT_EQ(r.GetRgnBox(&box), SIMPLEREGION);
  EXPECT_EQ(box.right, 10);
  EXPECT_TRUE(r.DeleteObject());
  EXPECT_EQ(r.GetRgnBox(&box), NULLREGION);
  EXPECT_FALSE(r.PtInRegion(5, 3));
}

TEST(DCArcs, StretchModeStartsAsColourOnColourAndIsKept) {
  CDC none;
  EXPECT_EQ(none.SetStretchBltMode(HALFTONE), 0);
  Picture p(4, 4);
  EXPECT_EQ(p.dc.GetStretchBltMode(), COLORONCOLOR);
  EXPECT_EQ(p.dc.SetStretchBltMode(HALFTONE), COLORONCOLOR);
  EXPECT_EQ(p.dc.GetStretchBltMode(), HALFTONE);
}
