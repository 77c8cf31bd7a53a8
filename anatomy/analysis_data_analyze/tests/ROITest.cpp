// The polygon (points, outline, area) and the ellipse outline.
#include "anatomy/analysis_data_analyze/ROI.h"

#include "afxui/DC.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

// Checks polygon arithmetic and copying directly, and checks drawing by reading pixels back from a
// memory bitmap. Canvas sets up the bitmap, background and pen, the shape draws through its device
// context, and inked() turns the result into a list of points. Outlines can then be compared as
// lists or tested against geometry, without a stored reference picture. The ink and paper colours
// must differ, since a pixel counts as drawn only when it equals the ink colour exactly.
constexpr COLORREF kInk = RGB(255, 0, 0);
constexpr COLORREF kPaper = RGB(0, 0, 0);

// A memory DC with a one-pixel pen.
struct Canvas {
  Canvas(int w, int h) : width(w), height(h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    // The bitmap has to be selected before the fill, because a new memory DC has only a one by one
    // pixel surface.
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, kPaper);
    pen.CreatePen(PS_SOLID, 1, kInk);
    dc.SelectObject(&pen);
  }
  // Scans row by row from the top and left to right in each row, so two canvases with the same ink
  // give equal vectors whatever order the pixels were drawn in.
  std::vector<CPoint> inked() {
    std::vector<CPoint> pts;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (dc.GetPixel(x, y) == kInk) pts.emplace_back(x, y);
    return pts;
  }
  int width, height;
  CDC dc;
  CBitmap bitmap;
  CPen pen;
};

CROIqv polygonOf(std::initializer_list<CPoint> pts) {
  CROIqv p;
  for (CPoint q : pts) p.addPt2Polygon(q);
  return p;
}

TEST(ROI, AreaIgnoresDirectionAndNeedsThreePoints) {
  const CROIqv cw = polygonOf({{10, 10}, {30, 10}, {30, 40}, {10, 40}});
  const CROIqv ccw = polygonOf({{10, 10}, {10, 40}, {30, 40}, {30, 10}});
  // The rectangle is 20 wide and 30 high, so its area is 600.
  EXPECT_DOUBLE_EQ(cw.getArea4polygonZS(1, 1, 1), 600.0);
  EXPECT_DOUBLE_EQ(ccw.getArea4polygonZS(1, 1, 1), 600.0);
  // The first argument divides the area by its square, 16, while the other two multiply to 1 and
  // leave it unchanged: 37.5.
  EXPECT_DOUBLE_EQ(cw.getArea4polygonZS(4, 0.5, 2.0), 600.0 / 16);
  EXPECT_EQ(polygonOf({}).getArea4polygonZS(1, 1, 1), 0.0);
  EXPECT_EQ(polygonOf({{3, 4}}).getArea4polygonZS(1, 1, 1), 0.0);
  EXPECT_EQ(polygonOf({{3, 4}, {50, 60}}).getArea4polygonZS(1, 1, 1), 0.0);
  // A bow tie: its two loops cancel.
  EXPECT_EQ(polygonOf({{0, 0}, {10, 10}, {10, 0}, {0, 10}}).getArea4polygonZS(1, 1, 1), 0.0);
}

TEST(ROI, PointsResetAndDeepCopies) {
  CROIqv p = polygonOf({{1, 2}, {3, 4}});
  CROIqv q;
  q = p;
  CROI r(p);
  // Clears the source after both copies are made. If the assigned q or the constructed r shared
  // its points, the checks below would find them gone.
  p.resetPolygon();
  EXPECT_EQ(p.count(), 0);
  ASSERT_EQ(q.count(), 2);
  EXPECT_EQ(q.point(1), CPoint(3, 4));
  EXPECT_EQ(r.point(0), CPoint(1, 2));
}

TEST(ROI, FailedAllocationKeepsThePointsAndSaysSo) {
  CROIqv p = polygonOf({{1, 2}});
  testsupport::MessageBoxRecorder messages;
  {
    // The failure is confined to this block so that the checks after it can allocate again.
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(p.addPt2Polygon(CPoint(5, 6)), 0);
    // Confirms that adding a point really ran into the forced failure, so the 0 above has the
    // intended cause.
    EXPECT_TRUE(fail.happened());
  }
  ASSERT_EQ(messages.count(), 1u);
  EXPECT_EQ(messages.last(), CString("Add pointer to polygon err"));
  ASSERT_EQ(p.count(), 1);
  EXPECT_EQ(p.point(0), CPoint(1, 2));
}

TEST(ROI, DrawPolygonClosesTheOutline) {
  Canvas c(40, 40);
  CROIqv empty;
  EXPECT_EQ(empty.drawPolygon(&c.dc), 0);
  EXPECT_TRUE(c.inked().empty());
  CROIqv tri = polygonOf({{5, 5}, {30, 5}, {30, 30}});
  EXPECT_EQ(tri.drawPolygon(&c.dc), 1);
  // The closing diagonal from (30, 30) back to (5, 5) is drawn.
  EXPECT_EQ(c.dc.GetPixel(17, 17), kInk);
  // This pixel lies on the top edge and (30, 20) on the right one, while (10, 25) is outside the
  // triangle and must stay paper.
  EXPECT_EQ(c.dc.GetPixel(20, 5), kInk);
  EXPECT_EQ(c.dc.GetPixel(30, 20), kInk);
  EXPECT_EQ(c.dc.GetPixel(10, 25), kPaper);
  CROIqv one = polygonOf({{3, 3}});
  EXPECT_EQ(one.drawPolygon(&c.dc), 1);
}

TEST(Ellipse, OutlineIsInscribedClosedAndSymmetricInTheCorners) {
  // The cases are a wide ellipse, a tall one, one with odd sides of 81 and 21 whose centre (50.5,
  // 30.5) falls between pixels, and a circle.
  struct Case {
    int x1, x2, y1, y2;
  } cases[] = {{20, 80, 30, 60}, {20, 50, 10, 90}, {10, 91, 20, 41}, {30, 70, 30, 70}};
  for (const Case& k : cases) {
    Canvas down(120, 120), up(120, 120), mirrored(120, 120);
    CEllipseqv e;
    ASSERT_EQ(e.drawEllipse(&down.dc, k.x1, k.x2, k.y1, k.y2), 1);
    ASSERT_EQ(e.drawEllipse(&up.dc, k.x1, k.x2, k.y2, k.y1), 1);
    ASSERT_EQ(e.drawEllipse(&mirrored.dc, k.x2, k.x1, k.y2, k.y1), 1);
    const std::vector<CPoint> pts = down.inked();
    EXPECT_EQ(up.inked(), pts) << k.x1 << " bottom-up";
    EXPECT_EQ(mirrored.inked(), pts) << k.x1 << " right to left";
    ASSERT_FALSE(pts.empty());
    const int left = std::min(k.x1, k.x2), right = std::max(k.x1, k.x2);
    const int top = std::min(k.y1, k.y2), bottom = std::max(k.y1, k.y2);
    const double a = (right - left) / 2.0, b = (bottom - top) / 2.0;
    const double cx = left + a, cy = top + b;
    CRect box(pts[0], pts[0]);
    for (CPoint p : pts) {
      box.left = std::min(box.left, p.x), box.right = std::max(box.right, p.x);
      box.top = std::min(box.top, p.y), box.bottom = std::max(box.bottom, p.y);
      // Every inked pixel lies on the ellipse within a pixel and a half.
      const double r = std::hypot((p.x - cx) / a, (p.y - cy) / b);
      // r is 1 on the ideal curve, and scaling its error by the shorter half axis turns it into
      // pixels. For the first case, with half axes 30 and 15 and centre (50, 45), the point (50,
      // 31) gives r = 14/15 and an error of 1.
      EXPECT_LE(std::fabs(r - 1) * std::min(a, b), 1.5) << k.x1 << " at " << p.x << "," << p.y;
    }
    // Inside the rectangle, reaching its sides within a pixel.
    EXPECT_GE(box.left, left);
    EXPECT_LE(box.right, right);
    EXPECT_GE(box.top, top);
    EXPECT_LE(box.bottom, bottom);
    EXPECT_LE(box.left - left, 1);
    EXPECT_LE(right - box.right, 1);
    EXPECT_LE(box.top - top, 1);
    EXPECT_LE(bottom - box.bottom, 1);
    // Closed: one 8-connected line, with ink on both sides of the centre on every row between
    // the top and the bottom row.
    std::set<std::pair<int, int>> seen;
    std::set<std::pair<int, int>> ink;
    for (CPoint p : pts) ink.insert({p.x, p.y});
    std::vector<std::pair<int, int>> stack{*ink.begin()};
    seen.insert(*ink.begin());
    // A flood fill from one inked pixel. A pixel is pushed only when its insertion into seen
    // succeeds, so it is visited once and the loop ends.
    while (!stack.empty()) {
      auto [x, y] = stack.back();
      stack.pop_back();
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (ink.count({x + dx, y + dy}) && seen.insert({x + dx, y + dy}).second) stack.push_back({x + dx, y + dy});
    }
    // Equal sizes mean the fill reached every inked pixel; a gap that splits the line would leave
    // some out.
    EXPECT_EQ(seen.size(), ink.size()) << k.x1 << " has gaps";
    for (int y = box.top + 1; y < box.bottom; ++y) {
      // A pixel on the centre column counts as left, so the right side needs ink strictly beyond
      // the centre.
      bool l = false, r = false;
      for (CPoint p : pts)
        if (p.y == y) (p.x <= cx ? l : r) = true;
      EXPECT_TRUE(l && r) << k.x1 << " row " << y;
    }
  }
}

TEST(Ellipse, DegenerateRectangles) {
  Canvas c(60, 60);
  CEllipseqv e;
  EXPECT_EQ(e.drawEllipse(&c.dc, 20, 20, 30, 30), 0);
  EXPECT_TRUE(c.inked().empty());
  // One side of zero: the line between the corners, no harm done.
  EXPECT_EQ(e.drawEllipse(&c.dc, 10, 40, 30, 30), 1);
  // The canvas is not cleared between calls, so after the next line a pixel may belong to either
  // one, and that check accepts both.
  for (CPoint p : c.inked()) EXPECT_EQ(p.y, 30);
  EXPECT_EQ(e.drawEllipse(&c.dc, 5, 5, 10, 50), 1);
  for (CPoint p : c.inked()) EXPECT_TRUE(p.y == 30 || p.x == 5);
  EXPECT_DOUBLE_EQ(e.sqr(-1.5), 2.25);
  EXPECT_EQ(e.computeSums() + e.getMoments() + e.getEllipseParam(), 3);
}

}  // namespace
