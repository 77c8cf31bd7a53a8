// The segmentation canvas: its canvas-point rule against the pixels the renderer drew and
// against the renderer's own inverse at five zooms and three planes, the rectangle and polygon
// forms of one selection marking the same voxels, selections clipped to the image, the buffer,
// the overlays, and the refusals.
#include "anatomy/segmentation/StaticCanvas.h"

#include "anatomy/segmentation/tests/SegmentToolbarFixture.h"

#include "afxui/DC.h"
#include "afxui/Dialog.h"
#include "afxui/Gdi.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using canvastest::Segmentation;

namespace {

using Host = canvastest::CanvasHost;

// The plane column and row (rows counted upward) that a pattern colour names.
std::array<int, 2> decode(COLORREF c, int plane) {
  const int red = GetRValue(c), green = GetGValue(c), blue = GetBValue(c);
  if (plane == 10) return {red, green};
  if (plane == 11) return {blue, green};
  return {red, blue};
}

struct ToolGuard {
  explicit ToolGuard(int tool) : previous(g_nSegmentTool) { g_nSegmentTool = tool; }
  ~ToolGuard() { g_nSegmentTool = previous; }
  int previous;
};

}  // namespace

TEST(StaticCanvas, CanvasPointsGiveThePixelsTheRendererDrewAtThreeZoomsAndThreePlanes) {
  Segmentation s;
  for (int plane : {10, 11, 12})
    for (int zoom = 1; zoom <= 3; ++zoom) {
      CAtmDta2DRndqv& r = s.renderer();
      r.highQualityScaling = 0;
      r.showOrientation = false;
      INT64 cols, rows;
      r.anaData = &s.volume();
      r.planeSize(plane, cols, rows);
      const int w = static_cast<int>(cols * zoom + 7), h = static_cast<int>(rows * zoom + 5);
      Host host(s, w, h, plane);
      CStaticCanvas& c = host.canvas;
      ASSERT_EQ(r.prepare2StdPlane(plane), 1);
      ASSERT_EQ(c.drawCanvasBuffer(), 1);
      ASSERT_EQ(c.m_zoom, static_cast<float>(zoom));
      ASSERT_EQ(c.m_imageLeft, 3);
      ASSERT_EQ(c.m_imageTop, 2);
      ASSERT_GE(r.showStructImag2DPlane(c.m_pMemDC, CRect(0, 0, w, h), plane), 0);
      int on = 0;
      for (int py = -3; py < h + 3; ++py)
        for (int px = -3; px < w + 3; ++px) {
          const std::string where = std::to_string(plane) + " zoom " + std::to_string(zoom) + " at " +
                                    std::to_string(px) + "," + std::to_string(py);
          const bool inside = px >= c.m_imageLeft && px < c.m_imageLeft + c.m_imageWidth && py >= c.m_imageTop &&
                              py < c.m_imageTop + c.m_imageHeight;
          int column = -9, row = -9, x = -9, y = -9, z = -9;
          ASSERT_EQ(c.canvasPt2PlanePt(CPoint(px, py), column, row), inside) << where;
          const int grey = c.getVoxel4CanvasPt(&x, &y, &z, CPoint(px, py));
          if (!inside) {
            // Off the image: the nearest voxel, its indices held inside the volume.
            const CAnaDataqv& v = s.volume();
            int rx = 0, ry = 0, rz = 0;
            r.getVoxel4PtPlaneX(rx, ry, rz, CPoint(px, py), plane, false);
            const std::array<int, 3> held{std::clamp(rx, 0, int(v.dimX) - 1), std::clamp(ry, 0, int(v.dimY) - 1),
                                          std::clamp(rz, 0, int(v.dimZ) - 1)};
            ASSERT_EQ((std::array<int, 3>{x, y, z}), held) << where;
            ASSERT_EQ(grey, 1 + held[0] + held[1] + held[2]) << where;
            continue;
          }
          ++on;
          const auto want = decode(c.m_pMemDC->GetPixel(px, py), plane);
          ASSERT_EQ((std::array<int, 2>{column, row}), want) << where;
          // The renderer's inverse names the same voxel, with the slice on the fixed axis.
          const CAnaDataqv& v = s.volume();
          const std::array<int, 3> voxel = plane == 10   ? std::array<int, 3>{column, row, int(v.planeZ)}
                                           : plane == 11 ? std::array<int, 3>{int(v.planeX), row, column}
                                                         : std::array<int, 3>{column, int(v.planeY), row};
          ASSERT_EQ((std::array<int, 3>{x, y, z}), voxel) << where;
          ASSERT_EQ(grey, 1 + voxel[0] + voxel[1] + voxel[2]) << where;
        }
      EXPECT_EQ(on, cols * rows * zoom * zoom);
    }
}

// The voxel under a point is the fit of the canvas's buffer, which is what the canvas draws; a
// geometry another view left in the renderer neither changes it nor makes the canvas draw again.
TEST(StaticCanvas, TheVoxelUnderAPointIsTheFitOfTheBufferWithoutARedraw) {
  Segmentation s;
  CAtmDta2DRndqv& r = s.renderer();
  r.anaData = &s.volume();
  const int plane = 10, k = planeSlot(plane);
  INT64 cols, rows;
  r.planeSize(plane, cols, rows);
  Host host(s, static_cast<int>(cols * 2 + 7), static_cast<int>(rows * 2 + 5), plane);
  CStaticCanvas& c = host.canvas;
  ASSERT_EQ(r.prepare2StdPlane(plane), 1);
  ASSERT_EQ(c.drawCanvasBuffer(), 1);
  r.setViewPlaneZoom(0.5f, plane);
  r.imgLeft[k] = 20, r.imgTop[k] = 11;
  const CPoint at(c.m_imageLeft + 5, c.m_imageTop + 3);
  int column = 0, row = 0;
  ASSERT_TRUE(c.canvasPt2PlanePt(at, column, row));
  int x = -9, y = -9, z = -9;
  EXPECT_EQ(c.getVoxel4CanvasPt(&x, &y, &z, at), 1 + column + row + int(s.volume().planeZ));
  EXPECT_EQ((std::array<int, 3>{x, y, z}), (std::array<int, 3>{column, row, int(s.volume().planeZ)}));
  EXPECT_EQ(r.imgLeft[k], 20);
  EXPECT_EQ(r.imgTop[k], 11);
}

TEST(StaticCanvas, TheRuleIsTheRendererInverseAtFractionalZooms) {
  // The renderer at a stored zoom and origin (no fitting): its inverse and the canvas rule,
  // for points on, left of, above and beyond the image, zooms below 1 included. (The voxel
  // under a point follows the canvas's own fitted drawing, the test above.)
  Segmentation s;
  CAtmDta2DRndqv& r = s.renderer();
  r.anaData = &s.volume();
  for (int plane : {10, 11, 12})
    for (float zoom : {0.5f, 1.0f, 1.5f, 2.0f, 3.0f}) {
      const int k = planeSlot(plane);
      INT64 cols, rows;
      r.planeSize(plane, cols, rows);
      r.setViewPlaneZoom(zoom, plane);
      r.imgLeft[k] = 5, r.imgTop[k] = 4;
      r.imgRight[k] = 5 + static_cast<int>(cols * zoom), r.imgBottom[k] = 4 + static_cast<int>(rows * zoom);
      CStaticCanvas c;
      c.m_pPtSet = s.points;
      c.m_pRender = &r;
      c.m_plane = plane;
      c.m_imageLeft = 5, c.m_imageTop = 4, c.m_zoom = zoom;
      c.m_imageWidth = r.imgRight[k] - 5, c.m_imageHeight = r.imgBottom[k] - 4;
      for (int py = -6; py < 40; ++py)
        for (int px = -6; px < 45; ++px) {
          int column = 0, row = 0, x = 0, y = 0, z = 0;
          const bool on = c.canvasPt2PlanePt(CPoint(px, py), column, row);
          r.getVoxel4PtPlaneX(x, y, z, CPoint(px, py), plane, false);
          const int u = plane == 11 ? z : x, w = plane == 12 ? z : y;
          ASSERT_EQ(column, u) << plane << " " << zoom << " at " << px << "," << py;
          ASSERT_EQ(row, w) << plane << " " << zoom << " at " << px << "," << py;
          ASSERT_EQ(on, u >= 0 && u < cols && w >= 0 && w < rows);
        }
    }
}

// Without a renderer there is no voxel under any point: 0, and the outputs are left alone.
TEST(StaticCanvas, AVoxelUnderAPointNeedsARenderer) {
  CStaticCanvas c;
  c.m_plane = 10;
  int x = -9, y = -9, z = -9;
  EXPECT_EQ(c.getVoxel4CanvasPt(&x, &y, &z, CPoint(3, 3)), 0);
  EXPECT_EQ((std::array<int, 3>{x, y, z}), (std::array<int, 3>{-9, -9, -9}));
}

namespace {
struct SelectionGolden {
  int plane;
  float zoom;
  int sx, sy, ex, ey, result;
  std::array<int, 6> box;
};
const SelectionGolden kSelectionGoldens[] = {
#include "anatomy/segmentation/tests/data/p17canvas/CanvasSelectionGoldens.inc"
};
}  // namespace

TEST(StaticCanvas, SelectionBoxesAndTheirPolygonsMarkTheGoldenVoxelsAtFiveZoomsAndThreePlanes) {
  // The image at (3, 2) on slice 3; the goldens search the drawn voxel squares one by one.
  int planes = 0, refused = 0;
  for (const SelectionGolden& g : kSelectionGoldens) {
    const std::string where = std::to_string(g.plane) + " zoom " + std::to_string(g.zoom) + " from " +
                              std::to_string(g.sx) + "," + std::to_string(g.sy) + " to " + std::to_string(g.ex) +
                              "," + std::to_string(g.ey);
    Segmentation box, polygon;
    CStaticCanvas c[2];
    Segmentation* sets[2] = {&box, &polygon};
    for (int i = 0; i < 2; ++i) {
      CAtmDta2DRndqv& r = sets[i]->renderer();
      r.anaData = &sets[i]->volume();
      c[i].m_pPtSet = sets[i]->points;
      c[i].m_pRender = &r;
      c[i].m_pPolygon = &r.polygon;
      c[i].m_plane = g.plane;
      c[i].m_imageLeft = 3, c[i].m_imageTop = 2, c[i].m_zoom = g.zoom;
      c[i].m_slice = 3;
      c[i].m_ptStart = CPoint(g.sx, g.sy), c[i].m_ptEnd = CPoint(g.ex, g.ey);
    }
    std::array<int, 6> b{};
    ASSERT_EQ(c[0].getSelectBox(b[0], b[1], b[2], b[3], b[4], b[5]), g.result) << where;
    planes |= 1 << (g.plane - 10);
    const std::vector<WORD> before = box.words();
    if (g.result) {
      ASSERT_EQ(b, g.box) << where;
      int lo, hi;
      const int count = box.points->getCubeVoxelRange(b[0], b[1], b[2], b[3], b[4], b[5], lo, hi, true, segword::kMk1);
      ASSERT_EQ(count, (b[1] - b[0] + 1) * (b[3] - b[2] + 1) * (b[5] - b[4] + 1)) << where;
    } else {
      ++refused;
    }
    // The polygon over the rectangle's four corners, prepared by the same rule, marks the same
    // voxels (none for a selection off the image).
    CPolyGonqv& shape = polygon.renderer().polygon;
    shape.resetPolygon();
    for (CPoint p : {CPoint(g.sx, g.sy), CPoint(g.ex, g.sy), CPoint(g.ex, g.ey), CPoint(g.sx, g.ey)})
      shape.addPt2PolygonFill(p);
    shape.closePolygon();
    ASSERT_EQ(c[1].prepareSelectPolygon(), 1) << where;
    int lo, hi;
    polygon.points->getPolygonVoxelRange(lo, hi, 3, g.plane, true, segword::kMk1);
    ASSERT_EQ(box.words(), polygon.words()) << where;
    if (!g.result) ASSERT_EQ(polygon.words(), before) << where;
  }
  EXPECT_EQ(planes, 7);
  EXPECT_EQ(refused, 15);
}

TEST(StaticCanvas, SelectionsAreOrderedClippedToTheImageAndRefusedOffIt) {
  Segmentation s;
  CStaticCanvas c;
  c.m_pPtSet = s.points;
  c.m_pRender = &s.renderer();
  c.m_imageLeft = 10, c.m_imageTop = 20, c.m_zoom = 2.0f;
  struct Row {
    int plane;
    CPoint start, end;
    int result;
    std::array<int, 4> corners;  // x1, y1, x2, y2
    std::array<int, 6> box;
  };
  // Coronal 11 x 8 (rows from the bottom: raw row r is 7 - r), sagittal 9 x 8, axial 11 x 9;
  // the slice 4 is kept inside the axis.
  const Row rows[] = {
      {10, {12, 22}, {15, 25}, 1, {1, 5, 2, 6}, {1, 2, 5, 6, 4, 4}},
      {10, {15, 25}, {12, 22}, 1, {1, 5, 2, 6}, {1, 2, 5, 6, 4, 4}},       // dragged up and left
      {10, {0, 0}, {500, 500}, 1, {0, 0, 10, 7}, {0, 10, 0, 7, 4, 4}},    // the whole image
      {11, {10, 20}, {11, 21}, 1, {0, 7, 0, 7}, {4, 4, 7, 7, 0, 0}},
      {12, {31, 37}, {31, 37}, 1, {10, 0, 10, 0}, {10, 10, 4, 4, 0, 0}},  // last column, bottom row
      {10, {0, 0}, {9, 19}, 0, {}, {}},                                   // left of and above
      {10, {32, 10}, {60, 60}, 0, {}, {}},                                // right of the image
      {13, {12, 22}, {15, 25}, 0, {}, {}},                                // another plane code
  };
  s.volume().planeX = s.volume().planeY = s.volume().planeZ = 4;
  for (const Row& r : rows) {
    c.m_plane = r.plane;
    c.m_slice = 4;
    c.m_ptStart = r.start, c.m_ptEnd = r.end;
    std::array<int, 4> corners{-1, -1, -1, -1};
    std::array<int, 6> box{-1, -1, -1, -1, -1, -1};
    EXPECT_EQ(c.getSelectCorners(corners[0], corners[1], corners[2], corners[3]), r.result) << r.start.x;
    EXPECT_EQ(c.getSelectBox(box[0], box[1], box[2], box[3], box[4], box[5]), r.result) << r.start.x;
    if (r.result) {
      EXPECT_EQ(corners, r.corners) << r.plane << " " << r.start.x;
      EXPECT_EQ(box, r.box) << r.plane << " " << r.start.x;
    }
  }
  // A slice beyond its axis is kept on the last slice.
  c.m_plane = 10, c.m_slice = 40, c.m_ptStart = CPoint(12, 22), c.m_ptEnd = CPoint(12, 22);
  std::array<int, 6> box{};
  ASSERT_EQ(c.getSelectBox(box[0], box[1], box[2], box[3], box[4], box[5]), 1);
  EXPECT_EQ(box[4], 8);
  // Another plane code: the polygon is converted, its rows are not flipped.
  c.m_plane = 13;
  c.m_pPolygon = &s.renderer().polygon;
  c.m_pPolygon->resetPolygon();
  c.m_pPolygon->addPt2PolygonFill(CPoint(15, 25));
  ASSERT_EQ(c.prepareSelectPolygon(), 1);
  EXPECT_EQ(c.m_pPolygon->work.at(0).x, 2);
  EXPECT_EQ(c.m_pPolygon->work.at(0).y, 2);
  // No polygon, no vertices, no zoom.
  c.m_pPolygon->resetPolygon();
  EXPECT_EQ(c.prepareSelectPolygon(), 0);
  c.m_pPolygon = nullptr;
  EXPECT_EQ(c.prepareSelectPolygon(), 0);
  EXPECT_EQ(c.addPolygonPt(true), 0);
}

TEST(StaticCanvas, TheBufferFollowsTheClientSizeAndNothingIsDrawnWithoutData) {
  Segmentation s;
  Host host(s, 120, 90, 10);
  CStaticCanvas& c = host.canvas;
  ASSERT_EQ(c.drawCanvasBuffer(), 1);
  CBitmap* first = c.m_pBitmap;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CRect(c.m_rectBuffer), CRect(0, 0, 120, 90));
  ASSERT_EQ(c.drawCanvasBuffer(), 1);
  EXPECT_EQ(c.m_pBitmap, first);  // same size: kept
  c.MoveWindow(0, 0, 150, 70);
  ASSERT_EQ(c.drawCanvasBuffer(), 1);
  EXPECT_EQ(CRect(c.m_rectBuffer), CRect(0, 0, 150, 70));
  // The slice of the plane comes from the volume after each draw.
  s.volume().planeZ = 6;
  ASSERT_EQ(c.drawCanvasBuffer(), 1);
  EXPECT_EQ(c.m_slice, 6);
  // A paint binds the facade's point set.
  c.m_pPtSet = nullptr;
  c.Invalidate(FALSE);
  CBitmap shown;
  ASSERT_TRUE(afxui::renderWindow(&c, shown));
  EXPECT_EQ(c.m_pPtSet, s.points);
  // No volume item at the index, no volume list, no facade: nothing to draw.
  c.m_volumeItem = 3;
  EXPECT_EQ(c.getCanvasAnaData(), nullptr);
  EXPECT_EQ(c.drawCanvasBuffer(), 0);
  c.m_volumeItem = 0;
  s.points->m_pFaceAna = nullptr;
  EXPECT_EQ(c.drawCanvasBuffer(), 0);
  s.points->m_pFaceAna = &s.list;
  c.m_pFacade = nullptr;
  EXPECT_EQ(c.drawCanvasBuffer(), 0);
  EXPECT_EQ(c.refreshCanvas(), 0);
}

// Another segmentation viewer of the volume: it counts its paints.
class CCountingViewer : public CDialog {
 public:
  CCountingViewer() : CDialog(afxui::DialogTemplate{.id = 0, .caption = "Viewer", .cx = 80, .cy = 40, .controls = {}}) {}
  int paints = 0;

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    ++paints;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingViewer, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(StaticCanvas, TheVolumeItemIsBoundToThePointSetAndRefreshTellsTheViewers) {
  Segmentation s(2);
  Host host(s, 120, 90, 11);
  CStaticCanvas& c = host.canvas;
  c.m_volumeItem = 1;
  ASSERT_EQ(c.getCanvasAnaData(), &s.volume(1));
  EXPECT_EQ(s.points->m_pAnaData, &s.volume(1));
  EXPECT_EQ(s.renderer().anaData, &s.volume(1));
  EXPECT_EQ(s.list.getCurrentAnaDataID(), 1);
  ASSERT_EQ(c.drawCanvasBuffer(), 1);
  int told = 0;
  CSegmentToolbarLink::invalidateViewers = [&told](bool erase) { told += erase ? 100 : 1; };
  s.renderer().setCurrentViewPlane(12);
  EXPECT_EQ(c.refreshCanvas(), 1);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(s.renderer().getCurrentViewPlane(), 11);

  // The other planes' windows of the same volume repaint too (without the test hook as well).
  CSegmentToolbarLink::invalidateViewers = nullptr;
  CCountingViewer other;
  ASSERT_TRUE(other.Create(0u));
  other.ShowWindow(SW_SHOW);
  s.volume(1).viewerSgmnt2DAdd(&other);
  testsupport::pumpUntil([] { return false; }, 50);
  const int before = other.paints;
  EXPECT_EQ(c.refreshCanvas(), 1);
  EXPECT_TRUE(testsupport::pumpUntil([&] { return other.paints > before; }));
  s.volume(1).viewerSgmnt2DRemove(&other, false);
}

TEST(StaticCanvas, OverlaysStayOnTheImageAndTheHoleMarkerSpansSixPixels) {
  Segmentation s;
  Host host(s, 100, 80, 10);
  CStaticCanvas& c = host.canvas;
  s.renderer().showOrientation = false;
  const COLORREF pen = RGB(240, 255, 255), magenta = RGB(255, 0, 255);
  const auto box = [&c](COLORREF colour) {
    CRect b(1000, 1000, -1, -1);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x)
        if (c.m_pMemDC->GetPixel(x, y) == colour) {
          b.left = std::min<LONG>(b.left, x), b.top = std::min<LONG>(b.top, y);
          b.right = std::max<LONG>(b.right, x), b.bottom = std::max<LONG>(b.bottom, y);
        }
    return b;
  };
  {
    ToolGuard tool(20);
    c.m_bShowSelection = 1;
    c.m_ptStart = CPoint(-30, -40), c.m_ptEnd = CPoint(500, 500);
    ASSERT_EQ(c.drawCanvasBuffer(), 1);
    // 11 x 8 at zoom 9 in 100 x 80: the image is 99 x 72 from (0, 4); the outline goes from
    // (0, 0), not the image's top, to the image's right and bottom edges.
    ASSERT_EQ(c.m_zoom, 9.0f);
    const CRect outline = box(pen);
    EXPECT_EQ(outline.left, 0);
    EXPECT_EQ(outline.top, 0);
    EXPECT_LE(outline.right, c.m_imageLeft + c.m_imageWidth);
    EXPECT_LE(outline.bottom, c.m_imageTop + c.m_imageHeight);
    EXPECT_GE(outline.right, c.m_imageLeft + c.m_imageWidth - 1);
    // Without the overlay switch nothing is outlined.
    c.m_bShowSelection = 0;
    ASSERT_EQ(c.drawCanvasBuffer(), 1);
    EXPECT_EQ(box(pen).right, -1);
  }
  {
    // The marker changes the pixels of the box from (x - 2, y - 2) to (x + 4, y + 4), right
    // and bottom edges excluded, and is filled magenta. On a white image, so that its outline,
    // drawn with the DC's black pen, shows as well as its fill.
    s.volume().brightness2D = 2047;
    s.renderer()._clean3PlaneColor();
    c.m_ptEnd = CPoint(40, 30);
    std::vector<COLORREF> plain;
    {
      ToolGuard tool(0);
      ASSERT_EQ(c.drawCanvasBuffer(), 1);
      for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) plain.push_back(c.m_pMemDC->GetPixel(x, y));
    }
    ToolGuard tool(101);
    ASSERT_EQ(c.drawCanvasBuffer(), 1);
    CRect changed(1000, 1000, -1, -1);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x)
        if (c.m_pMemDC->GetPixel(x, y) != plain[static_cast<size_t>(y * 100 + x)]) {
          changed.left = std::min<LONG>(changed.left, x), changed.top = std::min<LONG>(changed.top, y);
          changed.right = std::max<LONG>(changed.right, x), changed.bottom = std::max<LONG>(changed.bottom, y);
        }
    EXPECT_EQ(changed.left, 38);
    EXPECT_EQ(changed.top, 28);
    // The outline pen may leave the last column and row of the box (Windows keeps them too).
    EXPECT_GE(changed.right, 42);
    EXPECT_LE(changed.right, 43);
    EXPECT_GE(changed.bottom, 32);
    EXPECT_LE(changed.bottom, 33);
    EXPECT_EQ(c.m_pMemDC->GetPixel(40, 30), magenta);
  }
}

TEST(StaticCanvas, TheToolbarLinkForgetsADestroyedCanvas) {
  Segmentation s;
  int calls = 0;
  CSegmentToolbarLink::setGesture(20, CSegmentToolbarLink::kUp, [&calls](CStaticCanvas&, int, CSegmentToolbarLink::Phase) {
    return ++calls;
  });
  {
    CStaticCanvas c;
    CSegmentToolbarLink::setEditCanvas(&c, nullptr);
    EXPECT_EQ(CSegmentToolbarLink::runGesture(20, CSegmentToolbarLink::kUp), 1);
    EXPECT_EQ(CSegmentToolbarLink::runGesture(21, CSegmentToolbarLink::kUp), 0);  // no entry
  }
  EXPECT_EQ(CSegmentToolbarLink::editCanvas(), nullptr);
  EXPECT_EQ(CSegmentToolbarLink::runGesture(20, CSegmentToolbarLink::kUp), 0);
  EXPECT_EQ(calls, 1);
}
