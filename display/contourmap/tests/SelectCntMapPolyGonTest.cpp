// Tests of the map polygon: outline filling, the working copy's frame changes, the two ray tests
// on edges and vertices, row partners, the selection of the sensors of a map, and the archive
// (round trip, a hand-built byte fixture and damaged archives).
#include "display/contourmap/SelectCntMapPolyGon.h"

#include "afx/Archive.h"
#include "display/contourmap/tests/Goldens.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<int, int>>;

Points outlineOf(const CSelectCntMapPolyGon& p) {
  Points v;
  for (int i = 0; i < p.outlineCount(); ++i) v.emplace_back(p.outlinePoint(i).x, p.outlinePoint(i).y);
  return v;
}

Points workingOf(const CSelectCntMapPolyGon& p) {
  Points v;
  for (int i = 0; i < p.workingCount(); ++i) v.emplace_back(p.workingPoint(i).x, p.workingPoint(i).y);
  return v;
}

// A polygon whose outline and working list are the given points.
void make(CSelectCntMapPolyGon& p, const Points& points) {
  p.resetPolygon();
  for (auto [x, y] : points) p.addPt2Polygon(CPoint(x, y));
  p.initWorkPolygon();
}

}  // namespace

TEST(SelectCntMapPolyGon, MouseStepsAreFilledToAnOutlineWithoutGaps) {
  struct Case {
    const char* what;
    Points added;
    Points outline;
  };
  const Case cases[] = {
      {"the same point twice", {{3, 4}, {3, 4}}, {{3, 4}}},
      {"one to the right", {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
      {"one down", {{0, 0}, {0, 1}}, {{0, 0}, {0, 1}}},
      {"one diagonally", {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}}},
      {"one to the left, through the filling", {{0, 0}, {-1, 0}}, {{0, 0}, {-1, 0}}},
      {"five to the right", {{0, 0}, {5, 0}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
      {"three up", {{2, 2}, {2, -1}}, {{2, 2}, {2, 1}, {2, 0}, {2, -1}}},
      // Points along the step, truncated, without the duplicate test.
      {"a slanted step", {{0, 0}, {3, 4}}, {{0, 0}, {0, 0}, {1, 1}, {1, 2}, {2, 3}, {3, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSelectCntMapPolyGon p;
    for (auto [x, y] : c.added) p.addPt2PolygonFill(CPoint(x, y));
    EXPECT_EQ(outlineOf(p), c.outline);
  }
  CSelectCntMapPolyGon p;
  EXPECT_EQ(p.addPt2PolygonFill(CPoint(1, 1)), 1);
  EXPECT_EQ(p.addPt2PolygonFill(CPoint(1, 1)), 0);
  EXPECT_EQ(p.addPt2Polygon(CPoint(1, 1)), 0);
}

TEST(SelectCntMapPolyGon, ClosingFillsBackToTheFirstPoint) {
  CSelectCntMapPolyGon p;
  EXPECT_EQ(p.closePolygon(), 0);
  p.addPt2Polygon(CPoint(7, 7));
  EXPECT_EQ(p.closePolygon(), 1);
  EXPECT_EQ(outlineOf(p), (Points{{7, 7}}));
  p.resetPolygon();
  for (auto [x, y] : Points{{0, 0}, {3, 0}, {3, 2}}) p.addPt2PolygonFill(CPoint(x, y));
  EXPECT_EQ(p.closePolygon(), 1);
  EXPECT_EQ(outlineOf(p), (Points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 1}, {1, 0}, {0, 0}}));
}

TEST(SelectCntMapPolyGon, AGapTooLongToFillIsRefusedWithTheMessage) {
  testsupport::MessageBoxRecorder boxes;
  CSelectCntMapPolyGon p;
  p.addPt2Polygon(CPoint(0, 0));
  EXPECT_EQ(p.addPt2PolygonFill(CPoint(2000000000, -2000000000)), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Add pointer to polygon err"));
  EXPECT_EQ(p.outlineCount(), 1);
}

TEST(SelectCntMapPolyGon, TheWorkingCopyMovesScalesAndFlips) {
  CSelectCntMapPolyGon p;
  EXPECT_EQ(p.initWorkPolygon(), 0);
  EXPECT_EQ(p.reverseY(10), 0);
  EXPECT_EQ(p.shiftZoom(0, 0, 2), 0);
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  EXPECT_EQ(p.getPolygonWorkedRange(x0, x1, y0, y1), 0);
  make(p, {{-7, 20}, {13, 4}, {60, 61}});
  EXPECT_EQ(p.shiftZoom(0, 0, 0), 0);
  EXPECT_EQ(workingOf(p), (Points{{-7, 20}, {13, 4}, {60, 61}}));
  EXPECT_EQ(p.shiftZoom(1, 0, 4), 1);  // truncated toward zero: -8 / 4 = -2, 12 / 4 = 3, 59 / 4 = 14
  EXPECT_EQ(workingOf(p), (Points{{-2, 5}, {3, 1}, {14, 15}}));
  EXPECT_EQ(p.reverseY(10), 1);
  EXPECT_EQ(workingOf(p), (Points{{-2, 5}, {3, 9}, {14, -5}}));
  EXPECT_EQ(p.getPolygonWorkedRange(x0, x1, y0, y1), 1);
  EXPECT_EQ(std::vector<int>({x0, x1, y0, y1}), std::vector<int>({-2, 14, -5, 9}));
  EXPECT_EQ(std::vector<int>({p.xMin, p.xMax, p.yMin, p.yMax}), std::vector<int>({-2, 14, -5, 9}));
  EXPECT_EQ(outlineOf(p), (Points{{-7, 20}, {13, 4}, {60, 61}}));  // the outline stays
}

TEST(SelectCntMapPolyGon, RayTestsOnTheInsideTheEdgesAndAVertexRow) {
  struct Case {
    int x, y;
    int test01, test02;
  };
  CSelectCntMapPolyGon square;
  make(square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  // Horizontal edges are ignored by the first test; each counts the edge ends on its own side.
  for (const Case& c : {Case{5, 5, 1, 1}, Case{15, 5, 0, 0}, Case{-1, 5, 0, 0}, Case{5, 0, 0, 1}, Case{5, 10, 1, 0},
                        Case{0, 5, 0, 1}, Case{10, 5, 1, 0}, Case{5, -1, 0, 0}, Case{5, 11, 0, 0}}) {
    EXPECT_EQ(square.isInPolygon01(c.x, c.y), c.test01) << c.x << "," << c.y;
    EXPECT_EQ(square.isInPolygon02(c.x, c.y), c.test02) << c.x << "," << c.y;
  }
  CSelectCntMapPolyGon arrow;  // a vertex at (10, 5)
  make(arrow, {{0, 0}, {10, 5}, {0, 10}});
  for (const Case& c : {Case{3, 5, 1, 1}, Case{11, 5, 0, 0}, Case{8, 2, 0, 0}, Case{2, 2, 1, 1}}) {
    EXPECT_EQ(arrow.isInPolygon01(c.x, c.y), c.test01) << c.x << "," << c.y;
    EXPECT_EQ(arrow.isInPolygon02(c.x, c.y), c.test02) << c.x << "," << c.y;
  }
  CSelectCntMapPolyGon empty;
  EXPECT_EQ(empty.isInPolygon01(0, 0), 0);
  EXPECT_EQ(empty.isInPolygon02(0, 0), 0);
  EXPECT_EQ(empty.isInPolygon(0, 0, 0, 0), 0);
  // Outside the stored bounds the general test says no; they are set by the range.
  int x0, x1, y0, y1;
  square.getPolygonWorkedRange(x0, x1, y0, y1);
  EXPECT_EQ(square.isInPolygon(5, 5, 0, 0), 1);
  EXPECT_EQ(square.isInPolygon(11, 5, 0, 0), 0);
}

TEST(SelectCntMapPolyGon, RowPartnersOfAPoint) {
  // Row 0 holds x = 0, 4, 7, 9 (indexes 0, 2, 4, 5); other points lie on other rows.
  CSelectCntMapPolyGon p;
  make(p, {{0, 0}, {3, 3}, {4, 0}, {8, 8}, {7, 0}, {9, 0}});
  struct Case {
    int index;
    CPoint point;
    int partner;
  };
  const Case cases[] = {
      {1, {5, 0}, -1},  // two on either side
      {0, {8, 0}, 5},   // one to the right
      {0, {3, 0}, 2},   // three to the right: the nearest
      {2, {1, 0}, 0},   // two to the right, one to the left
      {0, {10, 0}, 5},  // only to the left
      {0, {4, 0}, 4},   // the point at the same x is ignored
      {0, {5, 4}, -1},  // nothing on the row
      {5, {5, 0}, -1},  // fewer than index + 2 points
  };
  for (const Case& c : cases) EXPECT_EQ(p.findXdirectionPair(c.index, &c.point), c.partner) << c.index;
  EXPECT_EQ(p.findXdirectionPair(0, nullptr), -1);
}

TEST(SelectCntMapPolyGon, ResetEmptiesTheOutlineAndThenTheWorkingList) {
  CSelectCntMapPolyGon p;
  EXPECT_EQ(p.resetPolygon(), 0);
  make(p, {{0, 0}, {5, 5}});
  EXPECT_EQ(p.resetPolygon(), 1);
  EXPECT_EQ(p.outlineCount(), 0);
  EXPECT_EQ(p.workingCount(), 0);
  p.addPt2Polygon(CPoint(1, 1));
  EXPECT_EQ(p.resetPolygon(), 0);  // no working list
  EXPECT_EQ(p.outlineCount(), 0);
  make(p, {{0, 0}, {5, 5}});
  p.resetPolygon();
  EXPECT_EQ(p.resetPolygon(), 0);
}

TEST(SelectCntMapPolyGon, DrawnOutlineReturnsToItsStart) {
  maptest::Screen screen;
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&screen.dc, 20, 20);
  screen.dc.SelectObject(&bitmap);
  screen.dc.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 255));
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  screen.dc.SelectObject(&pen);
  CSelectCntMapPolyGon p;
  EXPECT_EQ(p.drawPolygon(&screen.dc), 0);
  for (auto [x, y] : Points{{2, 2}, {12, 2}, {12, 12}}) p.addPt2Polygon(CPoint(x, y));
  EXPECT_EQ(p.drawPolygon(&screen.dc), 1);
  for (CPoint q : {CPoint(2, 2), CPoint(7, 2), CPoint(12, 7), CPoint(7, 7), CPoint(12, 12)})
    EXPECT_EQ(screen.dc.GetPixel(q), RGB(255, 0, 0)) << q.x << "," << q.y;
  EXPECT_EQ(screen.dc.GetPixel(4, 8), RGB(255, 255, 255));
}

TEST(SelectCntMapPolyGon, AnOutlineDrawnOnTheMapSelectsTheSensorsInside) {
  // The 306-sensor map at 600 x 600; a triangle drawn with the mouse in screen pixels.
  maptest::MapData data(maptest::goldenLayout());
  maptest::Screen screen;
  CStaticContourMapqv map;
  maptest::bind(map, data);
  ASSERT_EQ(map.rebuildMap(), 1);
  ASSERT_EQ(map.renderMap(&screen.dc), 1);
  const std::vector<CPoint> corners = {{150, 120}, {470, 260}, {210, 500}};
  CSelectCntMapPolyGon p;
  for (CPoint c : corners) p.addPt2PolygonFill(c);
  p.closePolygon();
  // From screen pixels into the map's frame (two pixels a unit), then the bounds.
  ASSERT_EQ(p.initWorkPolygon(), 1);
  ASSERT_EQ(p.shiftZoom(60, 60, 2), 1);
  int x0, x1, y0, y1;
  ASSERT_EQ(p.getPolygonWorkedRange(x0, x1, y0, y1), 1);

  // The same triangle, exactly: a sensor is inside when it lies on the inner side of all three
  // edges. Sensors within five pixels of an edge (the outline is whole pixels, halved) are left out of the comparison.
  auto side = [&](int i, double x, double y) {
    const CPoint a = corners[static_cast<size_t>(i)], b = corners[static_cast<size_t>((i + 1) % 3)];
    return ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / std::hypot(b.x - a.x, b.y - a.y);
  };
  std::set<int> expected, selected;
  int compared = 0;
  for (int k = 0; k < map.grid.sensorCount; ++k) {
    const SnsrLocIndx& s = map.grid.sensors[k];
    const int sx = static_cast<int>(map.scaleX * s.x + 60), sy = 600 - static_cast<int>(600 - (map.scaleY * s.y + 60));
    const double d0 = side(0, sx, sy), d1 = side(1, sx, sy), d2 = side(2, sx, sy);
    if (std::min({std::fabs(d0), std::fabs(d1), std::fabs(d2)}) < 5.0) continue;
    ++compared;
    if (d0 > 0 && d1 > 0 && d2 > 0) expected.insert(s.channel);
    // The sensor's pixel in the working frame.
    const int wx = (sx - 60) / 2, wy = (sy - 60) / 2;
    if (p.isInPolygon(wx, wy, 0, 0)) selected.insert(s.channel);
    EXPECT_EQ(p.isInPolygon01(wx, wy), p.isInPolygon02(wx, wy)) << s.channel;
  }
  EXPECT_GT(compared, 270);
  EXPECT_GT(expected.size(), 60u);
  EXPECT_EQ(selected, expected);
}

TEST(SelectCntMapPolyGonqv, ArchiveRoundTripAndByteLayout) {
  CSelectCntMapPolyGonqv p;
  make(p, {{1, -2}, {30, 4}, {-5, 6}});
  p.shiftZoom(1, 0, 1);
  int x0, x1, y0, y1;
  p.getPolygonWorkedRange(x0, x1, y0, y1);
  const std::vector<BYTE> stored = testsupport::storeWith([&](CArchive& ar) { return p.serialize(ar); });
  const testsupport::Bytes expected = testsupport::Bytes()
                                          .i32(-6).i32(29).i32(-2).i32(6)
                                          .i32(3).i32(1).i32(1).i32(-2).i32(1).i32(30).i32(4).i32(1).i32(-5).i32(6)
                                          .i32(3).i32(1).i32(0).i32(-2).i32(1).i32(29).i32(4).i32(1).i32(-6).i32(6);
  EXPECT_EQ(stored, expected.b);

  CSelectCntMapPolyGonqv q;
  make(q, {{9, 9}});
  ULONGLONG left = 99;
  EXPECT_EQ(testsupport::loadWith(stored, [&](CArchive& ar) { return q.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(outlineOf(q), outlineOf(p));
  EXPECT_EQ(workingOf(q), workingOf(p));
  EXPECT_EQ(std::vector<int>({q.xMin, q.xMax, q.yMin, q.yMax}), std::vector<int>({-6, 29, -2, 6}));
}

TEST(SelectCntMapPolyGonqv, AbsentEntriesOfAStoredListAreSkipped) {
  const testsupport::Bytes bytes = testsupport::Bytes()
                                       .i32(0).i32(10).i32(0).i32(20)
                                       .i32(3).i32(1).i32(5).i32(6).i32(0).i32(1).i32(7).i32(8)
                                       .i32(2).i32(0).i32(0);
  CSelectCntMapPolyGonqv p;
  EXPECT_EQ(testsupport::loadWith(bytes.b, [&](CArchive& ar) { return p.serialize(ar); }), 1);
  EXPECT_EQ(outlineOf(p), (Points{{5, 6}, {7, 8}}));
  EXPECT_EQ(p.workingCount(), 0);
  EXPECT_EQ(p.yMax, 20);
}

TEST(SelectCntMapPolyGonqv, DamagedArchivesThrowAndLeaveTheObjectAsItWas) {
  const testsupport::Bytes good = testsupport::Bytes()
                                      .i32(0).i32(10).i32(0).i32(20)
                                      .i32(2).i32(1).i32(5).i32(6).i32(1).i32(7).i32(8)
                                      .i32(1).i32(1).i32(3).i32(4);
  struct Case {
    const char* what;
    testsupport::Bytes bytes;
  };
  const Case cases[] = {
      {"cut in the bounds", good.cut(10)},
      {"cut in the outline", good.cut(30)},
      {"cut in the working list", good.cut(good.b.size() - 2)},
      {"a negative count", testsupport::Bytes().i32(0).i32(0).i32(0).i32(0).i32(-1)},
      {"a count the archive cannot hold", testsupport::Bytes().i32(0).i32(0).i32(0).i32(0).i32(0x7FFFFFFF).i32(1)},
      {"a huge working count", testsupport::Bytes().i32(0).i32(0).i32(0).i32(0).i32(0).i32(0x40000000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSelectCntMapPolyGonqv p;
    make(p, {{1, 1}, {2, 2}});
    int x0, x1, y0, y1;
    p.getPolygonWorkedRange(x0, x1, y0, y1);
    EXPECT_THROW(testsupport::loadWith(c.bytes.b, [&](CArchive& ar) { return p.serialize(ar); }), CArchiveException);
    EXPECT_EQ(outlineOf(p), (Points{{1, 1}, {2, 2}}));
    EXPECT_EQ(workingOf(p), (Points{{1, 1}, {2, 2}}));
    EXPECT_EQ(p.xMax, 2);
  }
}
