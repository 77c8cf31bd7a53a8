// Tests of the plane view: the drawn coordinate pattern decoded against the point-to-voxel
// inverse at zooms 1 to 3, the fit and default layouts, the orientation letters per edge,
// slice stepping, point correction, and wrong plane codes.
#include "display/slice_renderer/AtmDta2DRnd2Plane.h"

#include "display/slice_renderer/DlgImgInfoShowCntrl.h"

#include "display/slice_renderer/tests/RendererFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using rendtest::Canvas;
using rendtest::makeVolume;
using rendtest::Messages;

namespace {

// Nonzero in all three channels, so a pixel the renderer left alone can be told from one it
// painted black.
constexpr COLORREF kFill = RGB(1, 2, 3);

// The voxel a pattern colour names on a plane of volume v.
std::array<int, 3> decode(COLORREF c, int plane, const CAnaDataqv& v) {
  // The pattern stores a voxel's own indices as its colour: red is x, green is y, blue is z. The
  // channel of the axis the plane cuts is not read; that index comes from the volume's current
  // slice. On plane 11 with planeX 3, RGB(?, 2, 5) therefore gives {3, 2, 5}.
  const int red = GetRValue(c), green = GetGValue(c), blue = GetBValue(c);
  if (plane == 10) return {red, green, static_cast<int>(v.planeZ)};
  if (plane == 11) return {static_cast<int>(v.planeX), green, blue};
  return {red, static_cast<int>(v.planeY), blue};
}

// Three different sizes and three different slice indices, so a mix-up of axes changes a result.
// The grey x * 100 + y * 10 + z spells the indices as decimal digits: voxel (2, 3, 1) holds 231.
std::unique_ptr<CAnaDataqv> patternVolume() {
  auto v = makeVolume(7, 5, 6, [](int x, int y, int z) { return WORD(x * 100 + y * 10 + z); });
  v->planeX = 3, v->planeY = 2, v->planeZ = 4;
  return v;
}

}  // namespace

TEST(AtmDta2DRnd2Plane, DrawnPatternDecodesToTheVoxelOfTheInverseAtStoredGeometry) {
  // Plain: every pixel decodes to the voxel under it. Smooth: to the voxel its bilinear sample
  // position rounds to.
  for (int plane : {10, 11, 12})
    for (int zoom : {1, 2, 3})
      for (UINT32 smooth : {0u, 1u}) {
        // Volume and renderer are made anew for each combination, so no kept bitmap or smooth
        // picture carries over. The renderer gets a raw pointer while the unique_ptr stays the
        // owner; declared first, the volume is destroyed last.
        auto v = patternVolume();
        CAtmDta2DRnd2Plane r;
        r.attachAnaData(v.get());
        r.highQualityScaling = smooth;
        r.setViewPlaneZoom(static_cast<float>(zoom), plane);
        // The per-plane arrays are not in plane order: plane 10 uses slot 1, plane 11 slot 2 and
        // plane 12 slot 0.
        const int k = planeSlot(plane);
        // An origin away from 0 exposes an offset that is forgotten or applied twice. The largest
        // image, plane 12 at zoom 3, is 21 x 18 and ends at (25, 21), so the 40 x 30 canvas holds
        // every image whole and the pixel count below is exact.
        r.imgLeft[k] = 4, r.imgTop[k] = 3;
        ASSERT_EQ(r.prepare2StdPlane(plane), 1);
        Canvas canvas(40, 30, kFill);
        // Drawing returns the index of the slice shown, here the values set by patternVolume.
        ASSERT_EQ(r.showStructImag2DPlane(&canvas.dc, CRect(0, 0, 40, 30), plane), (plane == 10 ? 4 : plane == 11 ? 3 : 2));
        int inside = 0;
        for (int py = 0; py < 30; ++py)
          for (int px = 0; px < 40; ++px) {
            // Starts at an impossible voxel, so an inverse that reports a hit without filling in
            // the indices fails the comparison.
            int x = -9, y = -9, z = -9;
            const int on = r.getVoxel4PtPlaneX(x, y, z, CPoint(px, py), plane, true);
            const COLORREF got = canvas.dc.GetPixel(px, py);
            if (!on) {
              ASSERT_EQ(got, kFill) << plane << " zoom " << zoom << " at " << px << "," << py;
              continue;
            }
            ++inside;
            if (smooth) {
              // The pattern is linear in both image axes, and the bilinear picture samples the
              // image at u / zoom from its lower-left pixel: each pixel shows the voxel its
              // position rounds to, that is the voxel under the point half a voxel right and up
              // (held at the image's right and top edges).
              const int k = planeSlot(plane);
              // At zoom 3 the shift is one pixel. The column px = 6 lies u = 2 pixels into the
              // image, 2 / 3 rounds to voxel 1, and the shifted point 7 is indeed the first pixel
              // of voxel 1. At zoom 1 the shift is 0. Without the clamps the last column and the
              // top row would ask for points off the image.
              const CPoint at(std::min(px + zoom / 2, r.imgRight[k] - 1), std::max(py - zoom / 2, r.imgTop[k]));
              ASSERT_EQ(r.getVoxel4PtPlaneX(x, y, z, at, plane, true), 1);
            }
            const auto want = decode(got, plane, *v);
            ASSERT_EQ((std::array<int, 3>{x, y, z}), want)
                << "plane " << plane << " zoom " << zoom << " smooth " << smooth << " at " << px << "," << py;
          }
        INT64 cols, rows;
        r.planeSize(plane, cols, rows);
        // The loop above compares only pixels the inverse calls inside, so an inverse that
        // rejected too many could pass if drawing agreed with it. The count closes that gap: plane
        // 10 at zoom 3 needs 7 * 5 * 9 = 315 hits.
        EXPECT_EQ(inside, cols * rows * zoom * zoom) << plane << " " << zoom;
      }
}

TEST(AtmDta2DRnd2Plane, ASmoothPlaneShowsTheSliceComposedAgainAtTheSameAddress) {
  // Repaints reuse the smooth picture, keyed by the slice bitmap's address, slice and plane; a
  // composition after a window change rewrites that bitmap in place and must reach the screen.
  const auto paint = [](CAtmDta2DRnd2Plane& r, Canvas& canvas) {
    // Zoom and origin are set to the same values on each call, so between paints nothing but the
    // slice's pixels can differ.
    r.highQualityScaling = 1;
    r.setViewPlaneZoom(3.0f, 10);
    r.imgLeft[1] = 4, r.imgTop[1] = 3;
    return r.showStructImag2DPlane(&canvas.dc, CRect(0, 0, 40, 30), 10);
  };
  const auto volume = [] {
    auto v = patternVolume();
    // The pattern's largest grey on slice 4 is 644, inside this window; the later upper end of 256
    // cuts through the range and so changes many levels.
    v->showMin2D = 0, v->showMax2D = 1024, v->brightness2D = 0, v->contrast2D = 1.0;
    return v;
  };
  auto v = volume();
  CAtmDta2DRnd2Plane r;
  r.attachAnaData(v.get());
  Canvas before(40, 30, kFill), again(40, 30, kFill), after(40, 30, kFill), want(40, 30, kFill);
  ASSERT_EQ(r.prepare2Display(-1, 10), 1);
  ASSERT_EQ(paint(r, before), 4);
  ASSERT_EQ(paint(r, again), 4);  // unchanged: the same picture
  // Kept to prove below that the second composition reuses this memory.
  const RGBQUAD* pixels = r.planePixels(10);
  v->showMax2D = 256;
  ASSERT_EQ(r.prepare2Display(-1, 10), 1);
  // This is the condition the test depends on: with the address, slice and plane all unchanged, a
  // smooth picture looked up by those alone would be the old one. If the bitmap moved, the test
  // would pass without reaching that case.
  ASSERT_EQ(r.planePixels(10), pixels);
  ASSERT_EQ(paint(r, after), 4);

  // The reference comes from a second renderer that has never painted the wide window, so it
  // cannot hold an old smooth picture.
  auto w = volume();
  w->showMax2D = 256;
  CAtmDta2DRnd2Plane fresh;
  fresh.attachAnaData(w.get());
  ASSERT_EQ(fresh.prepare2Display(-1, 10), 1);
  ASSERT_EQ(paint(fresh, want), 4);
  int changed = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      ASSERT_EQ(again.dc.GetPixel(x, y), before.dc.GetPixel(x, y)) << x << "," << y;
      changed += after.dc.GetPixel(x, y) != before.dc.GetPixel(x, y);
      ASSERT_EQ(after.dc.GetPixel(x, y), want.dc.GetPixel(x, y)) << x << "," << y;
    }
  // More than half of the 315 image pixels must differ (315 / 2 = 157), so equality with the
  // reference cannot come from a window change that had no visible effect.
  EXPECT_GT(changed, 7 * 5 * 9 / 2);
}

TEST(AtmDta2DRnd2Plane, DrawnPatternDecodesToTheVoxelOfTheInverseAtFittedGeometry) {
  // The three shapes make different sides limit the fit. For the 7 x 5 coronal image in 50 x 23,
  // the width would allow 7 and the height 4, so 4 is taken; in 64 x 48 the width limits it to 9.
  const CRect rects[] = {CRect(0, 0, 30, 20), CRect(0, 0, 50, 23), CRect(0, 0, 64, 48)};
  for (int plane : {10, 11, 12})
    for (const CRect& rect : rects) {
      auto v = patternVolume();
      CAtmDta2DRnd2Plane r;
      r.attachAnaData(v.get());
      // Without smoothing a pixel shows exactly the voxel under it, so no half-voxel shift is
      // needed here.
      r.highQualityScaling = 0;
      ASSERT_EQ(r.autoFit2Dshow(rect, 1, 1, plane), 1);
      ASSERT_EQ(r.prepare2StdPlane(plane), 1);
      Canvas canvas(rect.Width(), rect.Height(), kFill);
      ASSERT_GE(r.showStructImag2DPlane(&canvas.dc, rect, plane), 0);
      const int k = planeSlot(plane);
      // The right and bottom edges are exclusive, as in a CRect.
      for (int py = r.imgTop[k]; py < r.imgBottom[k]; ++py)
        for (int px = r.imgLeft[k]; px < r.imgRight[k]; ++px) {
          int x = 0, y = 0, z = 0;
          // This variant also returns the voxel's grey value, which gives a second check on the
          // indices that does not depend on the drawn colours.
          const int grey = r.getVoxel4PtPlane(x, y, z, rect, CPoint(px, py), plane);
          const auto want = decode(canvas.dc.GetPixel(px, py), plane, *v);
          ASSERT_EQ((std::array<int, 3>{x, y, z}), want) << plane << " " << rect.Width() << " at " << px << "," << py;
          ASSERT_EQ(grey, x * 100 + y * 10 + z);
        }
      // The coronal image pixel under a point, rows from the top.
      if (plane == 10) {
        CPoint out(-5, -5);
        const double m = r.zoomCoronal;
        // Two zoomed pixels right and one down from the origin is image pixel (2, 1). Rows count
        // from the top here, whereas voxel y counts from the bottom, so this row is y = 3 of 0 to
        // 4.
        ASSERT_EQ(r._showPt2DataPt(CPoint(r.imgLeft[1] + static_cast<int>(2 * m), r.imgTop[1] + static_cast<int>(m)),
                                   out, rect, 10, 0),
                  1);
        EXPECT_EQ(out, CPoint(2, 1));
      }
    }
}

TEST(AtmDta2DRnd2Plane, FitCentreAndReportedGeometry) {
  auto v = makeVolume(256, 256, 180, [](int, int, int) { return WORD(0); });
  CAtmDta2DRnd2Plane r;
  r.attachAnaData(v.get());
  r.showOrientation = false;
  struct Case {
    int plane, rw, rh;
    float zoom;
    int left, top, right, bottom;
  };
  // In the first case 400 / 256 is cut to zoom 1, leaving (600 - 256) / 2 = 172 and (400 - 256) /
  // 2 = 72. In the second, 800 / 256 and 600 / 180 both give 3, so 768 x 540 starts at (16, 30).
  // In the third the zoom stays at 1 though 180 x 256 does not fit.
  const Case cases[] = {{10, 600, 400, 1, 172, 72, 428, 328}, {12, 800, 600, 3, 16, 30, 784, 570},
                        {11, 100, 100, 1, 0, 0, 180, 256}};  // wider than the window: origin raised to 0
  for (const Case& c : cases) {
    Canvas canvas(c.rw, c.rh);
    int x = -1, y = -1, w = -1, h = -1;
    float zoom = -1;
    ASSERT_GE(r.show2Plane(canvas.dc.GetSafeHdc(), CRect(0, 0, c.rw, c.rh), x, y, w, h, zoom, 1, 1, c.plane), 0);
    int x0, y0, x1, y1;
    float z;
    r.getPlaneViewPm(x0, y0, x1, y1, z, c.plane);
    EXPECT_EQ((std::array<int, 4>{x0, y0, x1, y1}), (std::array<int, 4>{c.left, c.top, c.right, c.bottom})) << c.plane;
    EXPECT_EQ((std::array<int, 4>{x, y, w, h}), (std::array<int, 4>{c.left, c.top, c.right - c.left, c.bottom - c.top}));
    EXPECT_FLOAT_EQ(zoom, c.zoom);
    EXPECT_FLOAT_EQ(z, c.zoom);
    EXPECT_EQ(r.getCurrentViewPlane(), c.plane);
  }
  // The default location is not raised to 0; without zoom it resets the zoom to 1.
  ASSERT_EQ(r.getDefaultLocationPlane(CRect(0, 0, 100, 100), false, false, 11), 1);
  // (100 - 180) / 2 = -40 and (100 - 256) / 2 = -78: the image is centred with its overhang shared
  // between both sides.
  EXPECT_EQ(r.imgLeft[2], -40);
  EXPECT_EQ(r.imgTop[2], -78);
  r.setViewPlaneZoom(2.5f, 12);
  // The first flag keeps a zoom at all and the second asks for a fitted one. Here the stored 2.5
  // survives and the image measures 640 x 450.
  ASSERT_EQ(r.getDefaultLocationPlane(CRect(0, 0, 1000, 700), true, false, 12), 1);
  EXPECT_FLOAT_EQ(r.getViewPlaneZoom(12), 2.5f);
  EXPECT_EQ(r.imgLeft[0], (1000 - 640) / 2);
  EXPECT_EQ(r.imgTop[0], (700 - 450) / 2);
  // Fitting replaces the 2.5: 1000 / 256 and 700 / 180 both cut to 3. With the first flag off, as
  // in the next call, the fit request has no effect and the zoom becomes 1.
  ASSERT_EQ(r.getDefaultLocationPlane(CRect(0, 0, 1000, 700), true, true, 12), 1);
  EXPECT_FLOAT_EQ(r.getViewPlaneZoom(12), 3.0f);
  ASSERT_EQ(r.getDefaultLocationPlane(CRect(0, 0, 1000, 700), false, true, 12), 1);
  EXPECT_FLOAT_EQ(r.getViewPlaneZoom(12), 1.0f);

  int w = 0, h = 0;
  r.getPlaneSize(12, &w, &h);
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 180);
  // A wrong plane code leaves the outputs as the caller set them, so callers must initialise them;
  // the zoom query answers 1 instead.
  w = h = -3;
  r.getPlaneSize(13, &w, &h);
  EXPECT_EQ(w, -3);
  EXPECT_FLOAT_EQ(r.getViewPlaneZoom(13), 1.0f);
  // The step is subtracted from the origin: 172 - 5 = 167 and 72 + 7 = 79. The starting values are
  // those the first case left in the coronal slot.
  r.moveShowOrigin(5, -7, 10);
  EXPECT_EQ(r.imgLeft[1], 167);
  EXPECT_EQ(r.imgTop[1], 79);
}

TEST(AtmDta2DRnd2Plane, LettersSitAtTheirEdgesFromTheVolumeFrame) {
  // Volume frame: x toward the patient's left, y superior, z posterior.
  struct Case {
    int plane;
    const char *right, *left, *top, *bottom;
  };
  // The letters follow from the volume frame: x grows to the right on planes 10 and 12, so the
  // right edge is the patient's left. On plane 11 z grows to the right, and on plane 12 it grows
  // upward, which puts P there.
  const Case cases[] = {{10, "L", "R", "H", "F"}, {11, "P", "A", "H", "F"}, {12, "L", "R", "P", "A"}};
  const COLORREF letterColour = RGB(0, 255, 0);
  for (const Case& c : cases) {
    auto v = makeVolume(40, 30, 30, [](int, int, int) { return WORD(0); });
    CAtmDta2DRnd2Plane r;
    r.attachAnaData(v.get());
    r.orientationColour = letterColour;
    const CRect rect(0, 0, 400, 300);
    Canvas painted(400, 300, 0);
    int x, y, w, h;
    float zoom;
    ASSERT_GE(r.show2Plane(painted.dc.GetSafeHdc(), rect, x, y, w, h, zoom, 1, 1, c.plane), 0);
    // The same letters written alone where each edge's letter belongs.
    Canvas reference(400, 300, 0);
    // The font must be selected before the extents are measured, since GetTextExtent uses the font
    // currently in the context.
    reference.dc.SelectObject(&r.orientationFont);
    reference.dc.SetTextColor(letterColour);
    reference.dc.SetBkColor(0);
    const CString right(c.right), left(c.left), top(c.top), bottom(c.bottom);
    const CSize sr = reference.dc.GetTextExtent(right), sl = reference.dc.GetTextExtent(left);
    const CSize st = reference.dc.GetTextExtent(top), sb = reference.dc.GetTextExtent(bottom);
    reference.dc.TextOut(x + w - sr.cx, y + (h - sr.cy) / 2, right);
    reference.dc.TextOut(x, y + (h - sl.cy) / 2, left);
    reference.dc.TextOut(x + (w - st.cx) / 2, y, top);
    reference.dc.TextOut(x + (w - st.cx) / 2, y + h - sb.cy, bottom);
    // Per edge: the box of letter-coloured pixels and the pixels inside it agree.
    const CRect edges[] = {CRect(x + 3 * w / 4, y + h / 4, x + w, y + 3 * h / 4), CRect(x, y + h / 4, x + w / 4, y + 3 * h / 4),
                           CRect(x + w / 4, y, x + 3 * w / 4, y + h / 4),
                           CRect(x + w / 4, y + 3 * h / 4, x + 3 * w / 4, y + h)};
    // Same order as the edge rectangles. Those take the outer quarter of the image and the middle
    // half along the edge, so they do not overlap and a letter at the wrong edge is noticed.
    const char* names[] = {"right", "left", "top", "bottom"};
    for (int e = 0; e < 4; ++e) {
      CRect boxes[2];
      Canvas* canvases[2] = {&painted, &reference};
      for (int i = 0; i < 2; ++i) {
        // An inverted box: the first matching pixel sets all four sides, and with no match right
        // stays -1, which the check after the loops detects.
        boxes[i] = CRect(10000, 10000, -1, -1);
        for (int py = edges[e].top; py < edges[e].bottom; ++py)
          for (int px = edges[e].left; px < edges[e].right; ++px)
            if (canvases[i]->dc.GetPixel(px, py) == letterColour) {
              boxes[i].left = std::min<int>(boxes[i].left, px), boxes[i].right = std::max<int>(boxes[i].right, px);
              boxes[i].top = std::min<int>(boxes[i].top, py), boxes[i].bottom = std::max<int>(boxes[i].bottom, py);
            }
      }
      // Checking the reference is enough, because the equality that follows then forces the
      // painted letter to exist too. Without it two empty boxes would count as agreement.
      ASSERT_GE(boxes[1].right, 0) << names[e];
      EXPECT_EQ(boxes[0], boxes[1]) << c.plane << " " << names[e];
      // The box sides are the last matching pixels themselves, hence the inclusive bounds.
      for (int py = boxes[1].top; py <= boxes[1].bottom; ++py)
        for (int px = boxes[1].left; px <= boxes[1].right; ++px)
          ASSERT_EQ(painted.dc.GetPixel(px, py) == letterColour, reference.dc.GetPixel(px, py) == letterColour)
              << c.plane << " " << names[e] << " at " << px << "," << py;
    }
    // Off: no letter colour anywhere.
    r.showOrientation = false;
    Canvas plain(400, 300, 0);
    ASSERT_GE(r.show2Plane(plain.dc.GetSafeHdc(), rect, x, y, w, h, zoom, 1, 1, c.plane), 0);
    for (int py = 0; py < 300; py += 1)
      for (int px = 0; px < 400; px += 1) ASSERT_NE(plain.dc.GetPixel(px, py), letterColour);
  }
}

// The plane view writes the configured subject information, and only when it is switched on:
// neither the fixed information layout nor its red letters stand over the slice.
TEST(AtmDta2DRnd2Plane, SubjectInformationIsWrittenOnlyWhenSwitchedOn) {
  // A volume of zeros draws black on a black canvas, so with the letters off any lit pixel must be
  // text.
  auto v = makeVolume(40, 30, 30, [](int, int, int) { return WORD(0); });
  v->setNewName(CString("PHANTOM"));
  for (int plane : {10, 11, 12}) {
    CAtmDta2DRnd2Plane r;
    r.attachAnaData(v.get());
    r.showOrientation = false;
    const CRect rect(0, 0, 400, 300);
    int x, y, w, h;
    float zoom;
    // EXPECT is used inside because a gtest ASSERT returns without a value and does not compile in
    // a function that returns one.
    const auto written = [&](int subjectInfo) {
      r.setShowSubjectInfo(subjectInfo);
      Canvas canvas(400, 300, 0);
      EXPECT_GE(r.show2Plane(canvas.dc.GetSafeHdc(), rect, x, y, w, h, zoom, 1, 1, plane), 0);
      int lit = 0;
      for (int py = 0; py < 300; ++py)
        for (int px = 0; px < 400; ++px) lit += canvas.dc.GetPixel(px, py) != 0;
      return lit;
    };
    EXPECT_EQ(written(0), 0) << plane;
    ASSERT_NE(r.imageInfoLayout(), nullptr);
    const CDlgImgInfoShowCntrl& layout = *r.imageInfoLayout();
    // Without any texts in the layout, the zero count with the switch off would prove nothing.
    const bool texts = layout.topLeftList.texts.GetSize() + layout.bottomLeftList.texts.GetSize() +
                           layout.topRightList.texts.GetSize() + layout.bottomRightList.texts.GetSize() > 0;
    ASSERT_TRUE(texts) << "the default layout holds the volume's texts";
    EXPECT_GT(written(1), 0) << plane;
  }
}

TEST(AtmDta2DRnd2Plane, SliceSteppingWrapsToTheOtherEnd) {
  auto v = makeVolume(4, 5, 6, [](int, int, int) { return WORD(0); });
  CAtmDta2DRnd2Plane r;
  r.attachAnaData(v.get());
  struct Case {
    int plane, from, step, want;
    // A pointer to member lets one loop set and read back the slice index of whichever axis the
    // plane cuts.
    INT64 CAnaData::*slice;
  };
  // Running past an end lands on the opposite end and is not a modulo: from 4 of 6 slices a step
  // of 5 gives 0, not 9 % 6 = 3, and from 1 a step of -4 gives 5, not 3.
  const Case cases[] = {{10, 5, 1, 0, &CAnaData::planeZ},  {10, 0, -1, 5, &CAnaData::planeZ},
                        {10, 4, 5, 0, &CAnaData::planeZ},  {10, 1, -4, 5, &CAnaData::planeZ},
                        {11, 2, 1, 3, &CAnaData::planeX},  {11, 3, 1, 0, &CAnaData::planeX},
                        {12, 0, -1, 4, &CAnaData::planeY}, {12, 2, 2, 4, &CAnaData::planeY}};
  for (const Case& c : cases) {
    (*v).*c.slice = c.from;
    EXPECT_EQ(r.movePlaneViewPt(c.step, c.plane), c.want) << c.plane << " " << c.from << " " << c.step;
    // The new index must be both returned and stored in the volume.
    EXPECT_EQ((*v).*c.slice, c.want);
  }
  EXPECT_EQ(r.movePlaneViewPt(1, 13), 0);
}

TEST(AtmDta2DRnd2Plane, PointsToImagePixelsAndTheEdgesOfTheDrawnImage) {
  auto v = patternVolume();
  CAtmDta2DRnd2Plane r;
  r.attachAnaData(v.get());
  Canvas canvas(60, 60);
  int x, y, w, h;
  float zoom;
  const CRect rect(0, 0, 60, 60);
  // Painting comes first because it stores the edges and zoom that the point conversions below
  // read. At zoom 8 the 56 x 40 image starts at (2, 10).
  ASSERT_GE(r.show2Plane(canvas.dc.GetSafeHdc(), rect, x, y, w, h, zoom, 1, 1, 10), 0);
  ASSERT_EQ(zoom, 8.0f);  // min(60 / 7, 60 / 5)
  // The top-left pixel of the fitted coronal image.
  int vx = -1, vy = -1, vz = -1;
  r.getVoxel4PtPlane(vx, vy, vz, rect, CPoint(x, y), 10);
  // The top row is the highest y, 4 of 0 to 4, as y grows upward.
  EXPECT_EQ((std::array<int, 3>{vx, vy, vz}), (std::array<int, 3>{0, 4, 4}));
  // Just past the drawn image is off it; without clamping the indices run past the volume.
  EXPECT_EQ(r.getVoxel4PtPlaneX(vx, vy, vz, CPoint(r.imgRight[1], y), 10, true), 0);
  // The point is reported as off the image, yet the index is held at the last column, so a caller
  // must look at the return value and not at the indices.
  EXPECT_EQ(vx, 6);
  EXPECT_EQ(r.getVoxel4PtPlaneX(vx, vy, vz, CPoint(r.imgRight[1] - 1, y), 10, true), 1);
  // With clamping off the call reports 1 even off the image. One pixel left of the origin must
  // give -1: plain integer division, -1 / 8, would round to 0 and put the point in the first
  // column.
  EXPECT_EQ(r.getVoxel4PtPlaneX(vx, vy, vz, CPoint(x - 1, y - 1), 10, false), 1);
  EXPECT_EQ((std::array<int, 3>{vx, vy, vz}), (std::array<int, 3>{-1, 5, 4}));

  struct Case {
    CPoint pt, want;
  };
  // At zoom 8, 17 / 8 = 2 and 9 / 8 = 1; points outside are held to the nearest edge, up to (6, 4)
  // on the 7 x 5 image.
  const Case cases[] = {{CPoint(x, y), CPoint(0, 0)},
                        {CPoint(x + 17, y + 9), CPoint(2, 1)},
                        {CPoint(x - 30, y - 1), CPoint(0, 0)},
                        {CPoint(x + 500, y + 500), CPoint(6, 4)}};
  for (const Case& c : cases) {
    auto p = r.correctPtOnPlane(&c.pt, 10, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, c.want) << c.pt.x << "," << c.pt.y;
  }
  CPoint a = cases[1].pt, b = cases[3].pt;
  // Unlike the single-point call, this one overwrites its arguments, hence the copies.
  ASSERT_EQ(r.correct2PtsOnPlane(a, b, 10, 0), 1);
  EXPECT_EQ(a, CPoint(2, 1));
  EXPECT_EQ(b, CPoint(6, 4));
}

TEST(AtmDta2DRnd2Plane, WrongPlanesAreRefusedBeforeStoringAndPaintShowsNoBox) {
  Messages messages;
  auto v = patternVolume();
  CAtmDta2DRnd2Plane r;
  r.attachAnaData(v.get());
  // A valid code that none of the calls pass, so an early store of a wrong code would show.
  r.currentViewPlane = 11;
  Canvas canvas(20, 20);
  int x, y, w, h;
  float zoom;
  EXPECT_EQ(r.show2Plane(canvas.dc.GetSafeHdc(), CRect(0, 0, 20, 20), x, y, w, h, zoom, 1, 1, 13), -1);
  EXPECT_EQ(r.showStructImag2DPlane(&canvas.dc, CRect(0, 0, 20, 20), 9), -1);
  // The paint paths report a wrong code by returning -1 alone. A modal box during painting runs
  // its own message loop and can bring on further paints.
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(r.currentViewPlane, 11u);

  // Outside painting the code is refused with the message, and still not stored.
  int vx = 0, vy = 0, vz = 0;
  CPoint p, q;
  EXPECT_EQ(r.prepare2Display(0, 14), 0);
  EXPECT_EQ(r.getVoxel4PtPlaneX(vx, vy, vz, CPoint(1, 1), 14, true), 0);
  EXPECT_EQ(r.getDefaultLocationPlane(CRect(0, 0, 9, 9), true, true, 14), 0);
  EXPECT_EQ(r.correct2PtsOnPlane(p, q, 14, 0), 0);
  EXPECT_EQ(r.correctPtOnPlane(&p, 14, 0), nullptr);
  EXPECT_EQ(r._showPt2DataPt(p, q, CRect(0, 0, 9, 9), 14, 0), 0);
  EXPECT_EQ(r.showStdGrid2FidCnt(&canvas.dc, 0), -1);  // the test pattern says so too
  // One message for each of the seven calls above, so none of them stays silent or reports twice.
  ASSERT_EQ(messages.texts.size(), 7u);
  for (const CString& t : messages.texts) EXPECT_EQ(t, CString("Wrong paint plane"));
  EXPECT_EQ(r.currentViewPlane, 11u);

  // For another code the voxel indices come from the caller; outside the volume they are refused.
  vx = 2, vy = 3, vz = 1;
  // The point and rectangle play no part for this code: (2, 3, 1) reads grey 2 * 100 + 3 * 10 + 1
  // = 231.
  EXPECT_EQ(r.getVoxel4PtPlane(vx, vy, vz, CRect(0, 0, 9, 9), CPoint(0, 0), 14), 231);
  // 7 is the first index past the 7 columns; the case after it tests the lower bound with z = -1.
  vx = 7;
  EXPECT_EQ(r.getVoxel4PtPlane(vx, vy, vz, CRect(0, 0, 9, 9), CPoint(0, 0), 14), -1);
  vx = 0, vz = -1;
  EXPECT_EQ(r.getVoxel4PtPlane(vx, vy, vz, CRect(0, 0, 9, 9), CPoint(0, 0), 14), -1);
}

TEST(AtmDta2DRnd2Plane, EmptyVolumesAndTheVisiblePlaneUpdate) {
  CAtmDta2DRnd2Plane r;
  Canvas canvas(20, 20);
  int x, y, w, h, vx = 0, vy = 0, vz = 0;
  float zoom;
  // Having no volume, or an empty one, is nothing to draw and returns 0, distinct from the -1 of a
  // wrong plane code.
  EXPECT_EQ(r.show2Plane(canvas.dc.GetSafeHdc(), CRect(0, 0, 20, 20), x, y, w, h, zoom, 1, 1, 10), 0);
  EXPECT_EQ(r.drawMousePtrInf(&canvas.dc, CRect(0, 0, 20, 20), CPoint(3, 3), 10), 0);
  CAnaDataqv empty;
  r.attachAnaData(&empty);
  EXPECT_EQ(r.show2Plane(canvas.dc.GetSafeHdc(), CRect(0, 0, 20, 20), x, y, w, h, zoom, 1, 1, 10), 0);
  // Here -1 marks that there is no voxel, because 0 is a valid grey value.
  EXPECT_EQ(r.getVoxel4PtPlane(vx, vy, vz, CRect(0, 0, 20, 20), CPoint(1, 1), 10), -1);
  EXPECT_EQ(r.drawMousePtrInf(&canvas.dc, CRect(0, 0, 20, 20), CPoint(3, 3), 10), 1);

  auto v = patternVolume();
  r.attachAnaData(v.get());
  r.currentViewPlane = 12;
  ASSERT_EQ(r.update3PlaneDisplay(true, true), 1);
  EXPECT_NE(r.planePixels(10), nullptr);
  EXPECT_NE(r.planePixels(11), nullptr);
  // Refreshing the visible plane also releases the bitmaps of the other two, so pointers taken
  // from planePixels for them must not be kept across this call.
  ASSERT_EQ(r.updateVisiblePlaneDisplay(), 1);
  EXPECT_EQ(r.planePixels(10), nullptr);
  EXPECT_EQ(r.planePixels(11), nullptr);
  EXPECT_NE(r.planePixels(12), nullptr);
  // With a point count of 0 the update and the drawing both return 0, even though a bitmap for
  // plane 12 was made before.
  v->switchPts = 0;
  EXPECT_EQ(r.updateVisiblePlaneDisplay(), 0);
  EXPECT_EQ(r.showStructImag2DPlane(&canvas.dc, CRect(0, 0, 20, 20), 12), 0);
  v->switchPts = 1;

  // A volume of other sizes behind kept bitmaps: the image is remade, not read past its end.
  ASSERT_GE(r.showStructImag2DPlane(&canvas.dc, CRect(0, 0, 20, 20), 12), 0);
  auto bigger = makeVolume(9, 8, 7, [](int, int, int) { return WORD(0); });
  // The field is set directly, so the renderer still holds the 7 x 6 bitmap of the previous volume
  // when it draws.
  r.anaData = bigger.get();
  ASSERT_GE(r.showStructImag2DPlane(&canvas.dc, CRect(0, 0, 20, 20), 12), 0);
  // The axial image of the 9 x 8 x 7 volume is x by z, so 9 wide and 7 high; the positive height
  // marks a bottom-up bitmap.
  EXPECT_EQ(r.planeHeader(12)->bmiHeader.biWidth, 9);
  EXPECT_EQ(r.planeHeader(12)->bmiHeader.biHeight, 7);

  // The readout: a dashed cross-hair through the point, below and right of the texts.
  Canvas readout(300, 100, 0);
  ASSERT_EQ(r.drawMousePtrInf(&readout.dc, CRect(0, 0, 300, 100), CPoint(280, 80), 12), 1);
  int white = 0, dark = 0;
  // The two scans cover 60 pixels down and 100 across, 160 samples in all. A solid line would
  // leave no dark ones and a missing line no white ones, so both counts need a lower bound.
  for (int py = 40; py < 100; ++py) (readout.dc.GetPixel(280, py) == RGB(255, 255, 255) ? white : dark)++;
  for (int px = 200; px < 300; ++px) (readout.dc.GetPixel(px, 80) == RGB(255, 255, 255) ? white : dark)++;
  EXPECT_GT(white, 60);
  EXPECT_GT(dark, 20);
  // One pixel beside the vertical line must still be black, so the line is not thickened to the
  // left.
  EXPECT_EQ(readout.dc.GetPixel(279, 60), RGB(0, 0, 0));
}
