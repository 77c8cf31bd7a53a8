// How a note is traced and drawn: mapping image points to the device at an origin and zoom, the
// line's arrow head, rectangles, polygons and the staircase ellipse, and the pens used.
#include "records/medimage_note/DavaredarNoteItem.h"

#include "records/medimage_note/MedImageNoteResources.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Path = std::vector<NotePathStep>;

NotePathStep mv(int x, int y) { return {true, CPoint(x, y)}; }
NotePathStep ln(int x, int y) { return {false, CPoint(x, y)}; }

CDavaredarNoteItemqv note(int kind, std::vector<CPoint> points) {
  CDavaredarNoteItemqv n;
  n.m_nNoteType = kind;
  for (const CPoint& p : points) n.m_arPoints.Add(new CPoint(p));
  return n;
}

// A white memory DC of w x h pixels.
struct Canvas {
  Canvas(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(w, h, 1, 32, nullptr);
    old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
  }
  ~Canvas() { dc.SelectObject(old); }
  int count(COLORREF c) const {
    int n = 0;
    const CSize s = bitmap.GetBitmapDimension();
    for (int y = 0; y < s.cy; ++y)
      for (int x = 0; x < s.cx; ++x) n += bitmap.pixel(x, y) == c;
    return n;
  }
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
};

TEST(NoteItem, ConstructedNoteIsARectangleWithADashDotRedPen) {
  CDavaredarNoteItemqv n;
  EXPECT_EQ(n.m_nNoteType, kNoteRectangle);
  EXPECT_TRUE(n.m_strNote.IsEmpty());
  ASSERT_NE(n.m_pPen, nullptr);
  EXPECT_EQ(n.m_pPen->logPen().lopnStyle, static_cast<UINT>(PS_DASHDOT));
  EXPECT_EQ(n.m_pPen->logPen().lopnWidth.x, 2);
  EXPECT_EQ(n.m_pPen->logPen().lopnColor, RGB(255, 0, 0));
}

TEST(NoteItem, PointsAreCopiedAndNullEntriesSkipped) {
  CDavaredarNoteItemqv n;
  CPoint a(1, 2), b(3, 4);
  EXPECT_EQ(n.add2Pts(a, b), 1);
  CPtrArray more;
  CPoint c(5, 6);
  more.Add(&c);
  more.Add(nullptr);
  more.Add(&a);
  EXPECT_EQ(n.addPointsA(more), 0);
  c.x = 99;  // the note holds its own copies
  ASSERT_EQ(n.m_arPoints.GetSize(), 4);
  const CPoint want[] = {{1, 2}, {3, 4}, {5, 6}, {1, 2}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(*static_cast<CPoint*>(n.m_arPoints[i]), want[i]) << i;
}

TEST(NoteItem, OutlinesAtAnOriginAndZoom) {
  struct Case {
    const char* name;
    int kind;
    std::vector<CPoint> points;
    int x, y;
    float scale;
    bool head;
    Path want;
  };
  const Case cases[] = {
      // The line from (20,10) to (10,10) at (100,50) zoom 2, its head of 30 by 15 at the end.
      {"line with head", kNoteLine, {{20, 10}, {10, 10}}, 100, 50, 2.0f, true,
       {mv(140, 70), ln(120, 70), mv(120, 70), ln(150, 85), mv(120, 70), ln(150, 55)}},
      {"line without head", kNoteLine, {{20, 10}, {10, 10}}, 100, 50, 2.0f, false, {mv(140, 70), ln(120, 70)}},
      // 3 x 0.5 = 1.5 and -3 x 0.5 = -1.5 both truncate toward zero.
      {"truncation", kNoteLine, {{3, -3}, {7, 1}}, 10, 10, 0.5f, false, {mv(11, 9), ln(13, 10)}},
      {"rectangle", kNoteRectangle, {{1, 2}, {5, 9}}, 0, 0, 1.0f, true,
       {mv(1, 2), ln(5, 2), ln(5, 9), ln(1, 9), ln(1, 2)}},
      {"polygon", kNotePolygon, {{0, 0}, {10, 0}, {5, 8}}, 2, 3, 1.0f, true, {mv(2, 3), ln(12, 3), ln(7, 11), ln(2, 3)}},
      {"one point", kNoteRectangle, {{4, 4}}, 0, 0, 1.0f, true, {}},
      {"unknown kind", 204, {{0, 0}, {9, 9}}, 0, 0, 1.0f, true, {}},
  };
  for (const Case& c : cases) {
    CDavaredarNoteItemqv n = note(c.kind, c.points);
    Path path;
    EXPECT_EQ(n.notePath(c.x, c.y, c.scale, c.head, path), 1) << c.name;
    EXPECT_EQ(path, c.want) << c.name;
  }
}

TEST(NoteItem, EllipseHasTheRectanglesCentreAndArea) {
  CDavaredarNoteItemqv e = note(kNoteEllipse, {{0, 0}, {100, 50}});
  Path path;
  ASSERT_EQ(e.notePath(0, 0, 1.0f, true, path), 1);
  // 2n + 2n segments of a move and a line each, n = 28 rows each side of the centre (50, 25).
  ASSERT_EQ(path.size(), 4u * 28 * 2);
  int top = 1000, bottom = -1000, left = 1000, right = -1000;
  for (size_t i = 0; i < path.size(); i += 2) {
    ASSERT_TRUE(path[i].move);
    ASSERT_FALSE(path[i + 1].move);
    ASSERT_EQ(path[i].point.y, path[i + 1].point.y) << "segments are horizontal";
    for (const NotePathStep& s : {path[i], path[i + 1]}) {
      top = std::min(top, s.point.y), bottom = std::max(bottom, s.point.y);
      left = std::min(left, s.point.x), right = std::max(right, s.point.x);
    }
  }
  EXPECT_EQ(top, -3);
  EXPECT_EQ(bottom, 53);
  EXPECT_EQ(left, -6);
  EXPECT_EQ(right, 106);
  // The first segment closes the top row.
  EXPECT_EQ(path[0], mv(34, -3));
  EXPECT_EQ(path[1], ln(56, -3));
  // The two sides are mirror images about x = 50: the right side runs over rows -3 .. 52 top
  // down, the left side over rows 53 .. -2 bottom up.
  const int n = 28;
  for (int row = -n + 1; row <= n - 1; ++row) {
    const CPoint rightEnd = path[2 * (row + n) + 1].point;
    const CPoint leftEnd = path[2 * (2 * n + (n - row)) + 1].point;
    ASSERT_EQ(rightEnd.y, 25 + row);
    ASSERT_EQ(leftEnd.y, 25 + row);
    EXPECT_EQ(rightEnd.x - 50, 50 - leftEnd.x) << row;
  }
  EXPECT_EQ(path[2 * n + 1].point, CPoint(106, 25)) << "the widest row lies at the centre";
  // Zoomed and moved, the same ellipse keeps its shape around the mapped centre.
  Path moved;
  ASSERT_EQ(e.notePath(10, 20, 1.0f, true, moved), 1);
  ASSERT_EQ(moved.size(), path.size());
  for (size_t i = 0; i < path.size(); ++i) EXPECT_EQ(moved[i].point, path[i].point + CPoint(10, 20)) << i;
}

TEST(NoteItem, EllipsesWithoutExtent) {
  // No extent at all: nothing drawn, result 0.
  CDavaredarNoteItemqv dot = note(kNoteEllipse, {{7, 7}, {7, 7}});
  Path path;
  EXPECT_EQ(dot.notePath(0, 0, 1.0f, true, path), 0);
  EXPECT_TRUE(path.empty());
  // Flat: the straight line between the points.
  CDavaredarNoteItemqv flat = note(kNoteEllipse, {{2, 5}, {40, 5}});
  EXPECT_EQ(flat.notePath(0, 0, 1.0f, true, path), 1);
  EXPECT_EQ(path, (Path{mv(2, 5), ln(40, 5)}));
  // Points far out of any device, as a damaged file may hold, give a bounded outline.
  CDavaredarNoteItemqv huge = note(kNoteEllipse, {{-2000000000, -2000000000}, {2000000000, 2000000000}});
  EXPECT_EQ(huge.notePath(0, 0, 1000.0f, true, path), 1);
  EXPECT_LE(path.size(), 8u * 65536);
}

TEST(NoteItem, DrawingUsesTheNotesPenAndPutsThePreviousOneBack) {
  const COLORREF blue = RGB(0, 0, 255);
  CDavaredarNoteItemqv n = note(kNoteRectangle, {{2, 2}, {20, 12}});
  delete n.m_pPen;
  n.m_pPen = new CPen(PS_SOLID, 1, blue);
  for (bool throughHandle : {false, true}) {
    Canvas c(40, 30);
    CPen previous(PS_SOLID, 1, RGB(0, 255, 0));
    c.dc.SelectObject(&previous);
    const int result = throughHandle ? n.drawNoteItem(c.dc.GetSafeHdc(), 0, 0, 1.0f) : n.drawNoteItem(&c.dc, 0, 0, 1.0f);
    EXPECT_EQ(result, 1);
    // The outline of 18 by 10 pixels in blue (GDI leaves out each line's last point, which
    // the next line draws).
    EXPECT_EQ(c.count(blue), 2 * 18 + 2 * 10) << throughHandle;
    EXPECT_EQ(c.dc.GetCurrentPen()->logPen().lopnColor, RGB(0, 255, 0)) << throughHandle;
  }
  // Only the CDC entry gives a line its head: two strokes of about 33 pixels each.
  CDavaredarNoteItemqv line = note(kNoteLine, {{20, 10}, {10, 10}});
  delete line.m_pPen;
  line.m_pPen = new CPen(PS_SOLID, 1, blue);
  Canvas withHead(70, 40), withoutHead(70, 40);
  EXPECT_EQ(line.drawNoteItem(&withHead.dc, 20, 10, 1.0f), 1);
  EXPECT_EQ(line.drawNoteItem(withoutHead.dc.GetSafeHdc(), 20, 10, 1.0f), 1);
  EXPECT_EQ(withoutHead.count(blue), 10);
  EXPECT_GE(withHead.count(blue), 10 + 2 * 29);
  // The head opens back toward the line's start, up to x = 60.
  int farOut = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 50; x < 70; ++x) farOut += withHead.bitmap.pixel(x, y) == blue;
  EXPECT_GT(farOut, 10);
  // An ellipse that draws nothing puts the previous pen back too.
  CDavaredarNoteItemqv dot = note(kNoteEllipse, {{3, 3}, {3, 3}});
  Canvas c(10, 10);
  CPen previous(PS_SOLID, 1, RGB(0, 255, 0));
  c.dc.SelectObject(&previous);
  EXPECT_EQ(dot.drawNoteItem(&c.dc, 0, 0, 1.0f), 0);
  EXPECT_EQ(dot.drawNoteItem(c.dc.GetSafeHdc(), 0, 0, 1.0f), 0);
  EXPECT_EQ(c.dc.GetCurrentPen()->logPen().lopnColor, RGB(0, 255, 0));
  // A note without a pen is drawn in the light dash-dot-dot pen.
  CDavaredarNoteItemqv bare = note(kNoteLine, {{0, 5}, {9, 5}});
  delete bare.m_pPen;
  bare.m_pPen = nullptr;
  EXPECT_EQ(bare.drawNoteItem(&c.dc, 0, 0, 1.0f), 1);
  EXPECT_GT(c.count(RGB(250, 250, 250)), 0);
}

TEST(NoteItem, CopyHoldsItsOwnPointsAndPen) {
  CDavaredarNoteItemqv a = note(kNotePolygon, {{1, 1}, {2, 2}, {3, 1}});
  a.m_strNote = CString("lesion");
  delete a.m_pPen;
  a.m_pPen = new CPen(PS_DOT, 4, RGB(1, 2, 3));
  CDavaredarNoteItemqv b(a);
  static_cast<CPoint*>(a.m_arPoints[0])->x = 50;
  a.m_pPen->DeleteObject();
  EXPECT_EQ(b.m_strNote, CString("lesion"));
  EXPECT_EQ(b.m_nNoteType, kNotePolygon);
  ASSERT_EQ(b.m_arPoints.GetSize(), 3);
  EXPECT_EQ(static_cast<CPoint*>(b.m_arPoints[0])->x, 1);
  ASSERT_NE(b.m_pPen, a.m_pPen);
  EXPECT_EQ(b.m_pPen->logPen().lopnStyle, static_cast<UINT>(PS_DOT));
  EXPECT_EQ(b.m_pPen->logPen().lopnWidth.x, 4);
  EXPECT_EQ(b.m_pPen->logPen().lopnColor, RGB(1, 2, 3));
}

}  // namespace
