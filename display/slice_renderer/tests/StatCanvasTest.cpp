// The slice canvas: the buffer made again only for a new client size, black without a
// renderer, the selection outline kept on the image, and control points to voxels by the
// renderer's own mapping at 5 zooms x 3 planes, points off the image refused.
#include "display/slice_renderer/StatCanvas.h"

#include "display/slice_renderer/AtmDta2DRnd.h"
#include "display/slice_renderer/tests/RendererFixture.h"
#include "testsupport/TestSupport.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

using rendtest::Canvas;
using rendtest::makeVolume;
using testsupport::MessageBoxRecorder;

namespace {

constexpr UINT kHostId = 59172;
const afxui::DialogTemplateRegistration registerHost({
    .id = kHostId,
    .caption = "host",
    .cx = 400,
    .cy = 300,
    .style = WS_POPUP | WS_CAPTION,
    .controls = {{5000, afxui::Control::Text, "", 0, 0, 100, 80}}});

// A shown host dialog with the canvas bound to its static control, sized w x h pixels.
struct Host {
  Host(int w, int h) {
    EXPECT_TRUE(dialog.Create(kHostId));
    dialog.ShowWindow(SW_SHOW);
    EXPECT_TRUE(canvas.SubclassDlgItem(5000, &dialog));
    resize(w, h);
  }
  ~Host() {
    canvas._cleanMemoDraw();
    dialog.DestroyWindow();
  }
  void resize(int w, int h) {
    canvas.MoveWindow(0, 0, w, h);
    CRect client;
    canvas.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(w, h));
  }
  CDialog dialog{kHostId};
  CStatCanvas canvas;
};

// The voxel that a pattern colour names on a plane (the coordinate test layer's colours).
std::array<int, 3> decode(COLORREF c, int plane, const CAnaDataqv& v) {
  const int red = GetRValue(c), green = GetGValue(c), blue = GetBValue(c);
  if (plane == 10) return {red, green, static_cast<int>(v.planeZ)};
  if (plane == 11) return {static_cast<int>(v.planeX), green, blue};
  return {red, static_cast<int>(v.planeY), blue};
}

// The outline's bounding box: the pixels of a colour on a canvas.
CRect boxOf(Canvas& c, int w, int h, COLORREF colour) {
  CRect box(w, h, -1, -1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (c.dc.GetPixel(x, y) == colour) {
        box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x), box.bottom = std::max<LONG>(box.bottom, y);
      }
  return box;
}

struct GoldenPoint {
  int plane, zoom, width, height, x, y, vx, vy, vz;  // vx = -1: no voxel
};
const GoldenPoint kGoldens[] = {
#include "display/slice_renderer/tests/data/CanvasGoldens.inc"
};

}  // namespace

TEST(StatCanvas, ControlPointsGiveTheVoxelsOfTheVolumeFrameAtFiveZoomsAndThreePlanes) {
  // The same volume and slices as the script that wrote the goldens.
  auto v = makeVolume(11, 8, 9, [](int x, int y, int z) { return WORD(1 + x + y + z); });
  v->planeX = 4, v->planeY = 6, v->planeZ = 2;
  CAtmDta2DRndqv r;
  r.attachAnaData(v.get());
  MessageBoxRecorder boxes;
  std::unique_ptr<Host> host;
  int planes = 0, cases = 0;
  for (const GoldenPoint& g : kGoldens) {
    if (!host || host->canvas.plane != g.plane || host->canvas.zoom != static_cast<float>(g.zoom)) {
      host = std::make_unique<Host>(g.width, g.height);
      host->canvas.renderer = &r;
      host->canvas.plane = g.plane;
      ASSERT_EQ(host->canvas._prepareMemoDraw(), 1);
      ASSERT_EQ(host->canvas.zoom, static_cast<float>(g.zoom));
      ++cases;
      planes |= 1 << (g.plane - 10);
    }
    int a = -9, b = -9, c = -9;
    const int result = host->canvas.getVertex(a, b, c, CPoint(g.x, g.y));
    const std::string where = std::to_string(g.plane) + " zoom " + std::to_string(g.zoom) + " at " +
                              std::to_string(g.x) + "," + std::to_string(g.y);
    if (g.vx < 0) {
      ASSERT_EQ(result, 0) << where;
      ASSERT_EQ((std::array<int, 3>{a, b, c}), (std::array<int, 3>{-9, -9, -9})) << where;
    } else {
      ASSERT_EQ(result, 1) << where;
      ASSERT_EQ((std::array<int, 3>{a, b, c}), (std::array<int, 3>{g.vx, g.vy, g.vz})) << where;
    }
  }
  EXPECT_EQ(cases, 15);
  EXPECT_EQ(planes, 7);
}

TEST(StatCanvas, ControlPointsMapToTheVoxelDrawnUnderThemAtFiveZoomsAndThreePlanes) {
  // Sizes that differ on every axis, so that a swapped axis cannot pass.
  auto v = makeVolume(11, 8, 9, [](int x, int y, int z) { return WORD(1 + x + y + z); });
  v->planeX = 4, v->planeY = 6, v->planeZ = 2;
  for (int plane : {10, 11, 12})
    for (int zoom = 1; zoom <= 5; ++zoom) {
      CAtmDta2DRndqv r;
      r.attachAnaData(v.get());
      r.highQualityScaling = 0;
      r.showOrientation = false;
      INT64 cols, rows;
      r.planeSize(plane, cols, rows);
      // Room for the zoom and a little more, so that the fitted image sits off the corner.
      const int w = static_cast<int>(cols * zoom + 7), h = static_cast<int>(rows * zoom + 5);
      Host host(w, h);
      CStatCanvas& c = host.canvas;
      c.renderer = &r;
      c.plane = plane;
      ASSERT_EQ(r.prepare2StdPlane(plane), 1);  // the coordinate pattern in place of the slice
      ASSERT_EQ(c._prepareMemoDraw(), 1);
      ASSERT_EQ(c.zoom, static_cast<float>(zoom)) << plane;
      ASSERT_EQ(c.imageWidth, cols * zoom);
      ASSERT_EQ(c.imageHeight, rows * zoom);
      ASSERT_EQ(c.imageLeft, 3);
      ASSERT_EQ(c.imageTop, 2);
      // The texts drawn over the slice hide pixels: the slice alone again, where the canvas put it.
      ASSERT_GE(r.showStructImag2DPlane(c.memoDC, CRect(0, 0, w, h), plane), 0);
      MessageBoxRecorder boxes;
      int on = 0;
      for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
          int a = -9, b = -9, cc = -9;
          const bool inside = px >= c.imageLeft && px < c.imageLeft + c.imageWidth && py >= c.imageTop &&
                              py < c.imageTop + c.imageHeight;
          const size_t messages = boxes.count();
          const int result = c.getVertex(a, b, cc, CPoint(px, py));
          ASSERT_EQ(result, inside ? 1 : 0) << "plane " << plane << " zoom " << zoom << " at " << px << "," << py;
          if (!inside) {
            ASSERT_EQ(boxes.count(), messages + 1);
            ASSERT_TRUE(boxes.last().Find(CString("Point out of range:")) == 0) << boxes.last();
            continue;
          }
          ++on;
          const auto want = decode(c.memoDC->GetPixel(px, py), plane, *v);
          ASSERT_EQ((std::array<int, 3>{a, b, cc}), want)
              << "plane " << plane << " zoom " << zoom << " at " << px << "," << py << " colour " << std::hex
              << c.memoDC->GetPixel(px, py) << std::dec;
        }
      EXPECT_EQ(on, cols * rows * zoom * zoom);
    }
}

TEST(StatCanvas, MappingFollowsTheVolumeFrameAndRefusesPointsOffTheImage) {
  MessageBoxRecorder boxes;
  // 256 x 256 x 256 at zoom 2 fills a 512 x 512 canvas from its corner: the point (100, 60) is
  // image column 50 and row 30 from the top, which is y = 255 - 30 (rows run upward).
  auto v = makeVolume(256, 256, 256, [](int, int, int) { return WORD(200); });
  v->planeZ = 77;
  CAtmDta2DRndqv r;
  r.attachAnaData(v.get());
  Host host(512, 512);
  host.canvas.renderer = &r;
  ASSERT_EQ(host.canvas._prepareMemoDraw(), 1);
  ASSERT_EQ(host.canvas.zoom, 2.0f);
  int a = 0, b = 0, c = 0;
  ASSERT_EQ(host.canvas.getVertex(a, b, c, CPoint(100, 60)), 1);
  EXPECT_EQ((std::array<int, 3>{a, b, c}), (std::array<int, 3>{50, 225, 77}));
  EXPECT_EQ(boxes.count(), 0u);
  // Left of, above, right of and below the image: refused, the indices untouched.
  for (CPoint p : {CPoint(-1, 10), CPoint(10, -1), CPoint(512, 10), CPoint(10, 512), CPoint(-300, -300)}) {
    a = b = c = -7;
    EXPECT_EQ(host.canvas.getVertex(a, b, c, p), 0) << p.x << "," << p.y;
    EXPECT_EQ((std::array<int, 3>{a, b, c}), (std::array<int, 3>{-7, -7, -7}));
  }
  ASSERT_EQ(boxes.count(), 5u);
  EXPECT_EQ(boxes.texts()[0], CString("Point out of range:-1 250 256 256 256 \n"));
  // Another view of the renderer draws the plane elsewhere: the canvas still maps by its own.
  Canvas other(300, 200);
  int x, y, w, h;
  float zoom = 1;
  r.show2Plane(other.dc.GetSafeHdc(), CRect(0, 0, 300, 200), x, y, w, h, zoom, 1, 1, 10);
  ASSERT_NE(zoom, 2.0f);
  ASSERT_EQ(host.canvas.getVertex(a, b, c, CPoint(100, 60)), 1);
  EXPECT_EQ((std::array<int, 3>{a, b, c}), (std::array<int, 3>{50, 225, 77}));
  // Another plane code.
  boxes.clear();
  host.canvas.plane = 13;
  EXPECT_EQ(host.canvas.getVertex(a, b, c, CPoint(100, 60)), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Wrong pick plane")});
  // Without a renderer nothing is mapped.
  host.canvas.plane = 10;
  host.canvas.renderer = nullptr;
  EXPECT_EQ(host.canvas.getVertex(a, b, c, CPoint(100, 60)), 0);
}

TEST(StatCanvas, TheBufferIsMadeAgainOnlyForANewSizeAndPaintsBlackWithoutARenderer) {
  Host host(120, 90);
  CStatCanvas& c = host.canvas;
  CBitmap shown;
  ASSERT_TRUE(afxui::renderWindow(&c, shown));
  ASSERT_NE(c.memoBitmap, nullptr);
  EXPECT_EQ(c.bufferRect, CRect(0, 0, 120, 90));
  const CSize size = shown.GetBitmapDimension();
  ASSERT_EQ(size, CSize(120, 90));
  int black = 0;
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) black += shown.pixel(x, y) == RGB(0, 0, 0);
  EXPECT_EQ(black, 120 * 90);
  // Painting again at the same size keeps the buffer.
  CBitmap* const first = c.memoBitmap;
  CDC* const firstDC = c.memoDC;
  ASSERT_EQ(c._prepareMemoDraw(), 1);
  EXPECT_EQ(c.memoBitmap, first);
  EXPECT_EQ(c.memoDC, firstDC);
  // A new size makes it again at the next paint.
  host.resize(64, 150);
  ASSERT_TRUE(afxui::renderWindow(&c, shown));
  EXPECT_EQ(c.bufferRect, CRect(0, 0, 64, 150));
  BITMAP info{};
  c.memoBitmap->GetBitmap(&info);
  EXPECT_EQ(CSize(info.bmWidth, info.bmHeight), CSize(64, 150));
  EXPECT_EQ(c._cleanMemoDraw(), 1);
  EXPECT_EQ(c.memoBitmap, nullptr);
  EXPECT_EQ(c.memoDC, nullptr);
  EXPECT_EQ(c._cleanMemoDraw(), 1);
  // Shrunk to nothing, and a control that has no window yet: no buffer, nothing drawn.
  host.resize(0, 0);
  EXPECT_EQ(c._prepareMemoDraw(), 1);
  EXPECT_EQ(c.memoBitmap, nullptr);
  CStatCanvas unbound;
  EXPECT_EQ(unbound._prepareMemoDraw(), 1);
  EXPECT_EQ(unbound.memoDC, nullptr);
  host.resize(64, 150);

  // A renderer's image replaces the black, and the selection is drawn over it.
  auto v = makeVolume(30, 20, 10, [](int x, int, int) { return WORD(x * 100); });
  CAtmDta2DRndqv r;
  r.attachAnaData(v.get());
  r.showOrientation = false;
  c.renderer = &r;
  ASSERT_TRUE(afxui::renderWindow(&c, shown));
  int lit = 0;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 64; ++x) lit += shown.pixel(x, y) != RGB(0, 0, 0);
  EXPECT_GT(lit, 0);
  EXPECT_EQ(c.imageWidth, 60);  // zoom 2 fits 30 columns into 64
  EXPECT_EQ(c.zoom, 2.0f);
}

TEST(StatCanvas, SelectionCornersAreKeptOnThePlanesImage) {
  struct Case {
    int nx, ny, nz, plane, zoomApplies;
    CPoint first, second;
    CRect box;  // inclusive pixel bounds of the outline
  } cases[] = {
      // Over a 256-wide, 200-high coronal image, (-20, 300) is drawn at (0, 200).
      {256, 200, 4, 10, 0, {-20, 300}, {50, 40}, {0, 40, 50, 200}},
      // Sagittal images are Z wide and Y high, axial ones X wide and Z high.
      {30, 40, 20, 11, 0, {-5, -5}, {100, 100}, {0, 0, 20, 40}},
      {30, 40, 20, 12, 0, {-5, -5}, {100, 100}, {0, 0, 30, 20}},
      // With the zoom applied the bounds are those of the zoomed image.
      {30, 40, 20, 12, 1, {-5, -5}, {100, 100}, {0, 0, 60, 40}},
      {30, 40, 20, 10, 1, {10, 12}, {200, 4}, {10, 4, 60, 12}},
  };
  for (const Case& k : cases) {
    auto v = makeVolume(k.nx, k.ny, k.nz, [](int, int, int) { return WORD(0); });
    CAtmDta2DRndqv r;
    r.attachAnaData(v.get());
    CStatCanvas c;
    c.renderer = &r;
    c.plane = k.plane;
    c.zoom = 2.0f;
    c.zoomSelectBounds = k.zoomApplies;
    c.selectFirst = k.first;
    c.selectSecond = k.second;
    Canvas picture(320, 320, RGB(0, 0, 0));
    c.showSelection = 0;
    ASSERT_EQ(c.drawSelectArea(&picture.dc), 1);
    EXPECT_EQ(rendtest::countColour(picture, 320, 320, RGB(255, 255, 255)), 0) << "hidden selection";
    c.showSelection = 1;
    ASSERT_EQ(c.drawSelectArea(&picture.dc), 1);
    EXPECT_EQ(boxOf(picture, 320, 320, RGB(255, 255, 255)), k.box) << k.plane << " " << k.zoomApplies;
  }
  // Without a renderer the corners are kept in the client area.
  Host host(50, 40);
  host.canvas.showSelection = 1;
  host.canvas.selectFirst = CPoint(5, 5);
  host.canvas.selectSecond = CPoint(100, 100);
  Canvas picture(64, 64, RGB(0, 0, 0));
  ASSERT_EQ(host.canvas.drawSelectArea(&picture.dc), 1);
  EXPECT_EQ(boxOf(picture, 64, 64, RGB(255, 255, 255)), CRect(5, 5, 50, 40));
}
