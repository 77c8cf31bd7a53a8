// The renderer object, its plane geometry and the base layer's conversions and outlines.
#include "display/bio_render/BioAnaDataRnd2D.h"

#include "display/bio_render/tests/BioRenderFixture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace biotest;

// Checks the renderer's state and arithmetic on small generated images whose size, spacing and
// pixel values are known. Most tests attach an image through bioImage, call one operation and read
// back what it left in the renderer. Fitting writes a zoom and a draw rectangle for one plane,
// found through planeSlot, and the conversions between millimetres and screen points work from
// that same state. The outline tests paint on a memory canvas and look at single pixels.
TEST(BioAnaDataRnd2D, ConstructionDefaults) {
  auto r = std::make_unique<CBioAnaDataRnd2Dqv>();
  EXPECT_EQ(r->bioImage, nullptr);
  EXPECT_EQ(r->getCurrentViewPlane(), 10);
  EXPECT_EQ(r->showNotes, 1);
  EXPECT_EQ(r->highQualityDraw, 1);
  EXPECT_EQ(r->autoFit, 1);
  EXPECT_EQ(r->centreImage, 1);
  EXPECT_EQ(r->showColorCodeMarks, 0);
  EXPECT_EQ(r->getShowFocusScale(), 0u);
  EXPECT_DOUBLE_EQ(r->zoomCoronal, 1.0);
  EXPECT_DOUBLE_EQ(r->zoomSagittal, 1.0);
  EXPECT_DOUBLE_EQ(r->zoomAxial, 1.0);
  LOGPEN pen{};
  ASSERT_GT(r->dashPen1.GetLogPen(&pen), 0);
  EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_DASHDOT));
  EXPECT_EQ(pen.lopnColor, 0xFFFFF0u);
  EXPECT_EQ(r->coronalPixels, nullptr);
  EXPECT_EQ(r->bmiCoronal, nullptr);
  EXPECT_TRUE(r->showSpinInfo);
  EXPECT_TRUE(r->showOrientation);
  EXPECT_EQ(r->infoFontSize, 90);
  EXPECT_EQ(r->infoTextColor, 0xFFFFFFu);
  ASSERT_NE(r->infoFont, nullptr);
  EXPECT_EQ(r->_resetRender(), 0);  // nothing attached
}

TEST(BioAnaDataRnd2D, ResetDetachesWithoutTouchingTheImage) {
  auto image = makeImage(4, 3, 2, [](int x, int y, int z) { return UINT32(x + 10 * y + 100 * z); });
  image->planeZ = 1;
  // Kept to show afterwards that the image still has the very same buffer, not an equal copy.
  UINT32* words = image->get3DPtData();
  auto r = makeRenderer(image.get());
  // A new renderer has no coronal pixels, so they are prepared first; otherwise the null pointer
  // checked after the reset would prove nothing.
  ASSERT_EQ(r->prepare2DisplayCoronal(-1), 1);
  EXPECT_EQ(r->_resetRender(), 1);
  EXPECT_EQ(r->bioImage, nullptr);
  EXPECT_EQ(r->coronalPixels, nullptr);
  // The image keeps its words, sizes, spacing and plane positions.
  EXPECT_EQ(image->get3DPtData(), words);
  EXPECT_EQ(image->dimX, 4);
  EXPECT_EQ(image->dimY, 3);
  EXPECT_EQ(image->dimZ, 2);
  EXPECT_EQ(image->planeZ, 1);
  EXPECT_DOUBLE_EQ(image->spaceX, 1.0);
}

TEST(BioAnaDataRnd2D, ViewPlaneCodes) {
  CBioAnaDataRnd2D r;
  EXPECT_EQ(r.setCurrentViewPlane(9), 0);
  EXPECT_EQ(r.getCurrentViewPlane(), 10);
  EXPECT_EQ(r.setCurrentViewPlane(12), 1);
  EXPECT_EQ(r.getCurrentViewPlane(), 12);
  // A successful fit makes its plane the current one, so a refused code must leave 12 in place.
  EXPECT_EQ(r.autoFit2Dshow(CRect(0, 0, 10, 10), 1, 1, 13), 0);
  EXPECT_EQ(r.getCurrentViewPlane(), 12);
}

TEST(BioAnaDataRnd2D, ViewPointAndRange) {
  auto image = makeImage(2, 2, 1, [](int, int, int) { return 0u; });
  image->displayMin = 101, image->displayMax = 200;
  CBioAnaDataRnd2D r;
  EXPECT_EQ(r.getViewPoint(), 0);
  EXPECT_EQ(r.getViewRange(), 0);
  r.bioImage = image.get();
  // (101 + 200) / 2 is 150.5, cut to 150. The range is the plain difference 200 - 101, without
  // counting both ends.
  EXPECT_EQ(r.getViewPoint(), 150);
  EXPECT_EQ(r.getViewRange(), 99);
}

TEST(BioAnaDataRnd2D, FitsIntoAWindow) {
  auto image = makeImage(100, 80, 1, [](int, int, int) { return 0u; });
  CBioAnaDataRnd2D r;
  r.bioImage = image.get();
  const int c = planeSlot(kPlaneCoronal);
  // The first window allows 450 / 100 = 4.5 across and 300 / 80 = 3.75 down; the smaller is cut to
  // the whole factor 3. The picture becomes 300 x 240, and half of what is left over gives the
  // origin (75, 30).
  struct Case {
    CRect window;
    double zoom;
    int left, top, right, bottom;
  } cases[] = {
      {CRect(0, 0, 450, 300), 3, 75, 30, 375, 270},
      // Larger than the window: zoom 1, origin at the window's corner, cut at right and bottom.
      {CRect(0, 0, 60, 60), 1, 0, 0, 100, 80},
      // The origin is relative to the window's own corner.
      {CRect(50, 20, 500, 320), 3, 75, 30, 375, 270},
  };
  for (const Case& t : cases) {
    ASSERT_EQ(r.autoFit2Dshow(t.window, 1, 1, kPlaneCoronal), 1);
    EXPECT_DOUBLE_EQ(r.zoomCoronal, t.zoom);
    EXPECT_EQ(r.drawLeft[c], t.left);
    EXPECT_EQ(r.drawTop[c], t.top);
    EXPECT_EQ(r.drawRight[c], t.right);
    EXPECT_EQ(r.drawBottom[c], t.bottom);
    EXPECT_EQ(r.rectCentredMode, 0);
  }
  // Without fit the zoom stays; without centre the origin stays.
  r.zoomCoronal = 1.5;
  // The origin has to be set before the call, which works out right and bottom from it: 7 + 100 *
  // 1.5 = 157 and 9 + 80 * 1.5 = 129.
  r.drawLeft[c] = 7, r.drawTop[c] = 9;
  // Plane -1 means the current one, here still coronal from the fits above.
  ASSERT_EQ(r.autoFit2Dshow(CRect(0, 0, 450, 300), 0, 0, -1), 1);
  EXPECT_DOUBLE_EQ(r.zoomCoronal, 1.5);
  EXPECT_EQ(r.drawLeft[c], 7);
  EXPECT_EQ(r.drawRight[c], 7 + 150);
  EXPECT_EQ(r.drawBottom[c], 9 + 120);
  EXPECT_EQ(r.autoFit, 0);
  EXPECT_EQ(r.centreImage, 0);
}

TEST(BioAnaDataRnd2D, FitsOtherPlanesByTheirAxes) {
  auto image = makeImage(10, 20, 30, [](int, int, int) { return 0u; });
  CBioAnaDataRnd2D r;
  r.bioImage = image.get();
  // A sagittal picture is z wide and y high. 100 / 30 is the tighter factor and is cut to 3, so 90
  // x 60 leaves margins of 5 and 20.
  ASSERT_EQ(r.autoFit2Dshow(CRect(0, 0, 100, 100), 1, 1, kPlaneSagittal), 1);  // 30 x 20
  EXPECT_DOUBLE_EQ(r.zoomSagittal, 3);
  EXPECT_EQ(r.drawLeft[planeSlot(kPlaneSagittal)], 5);
  EXPECT_EQ(r.drawTop[planeSlot(kPlaneSagittal)], 20);
  // An axial picture is x wide and z high: again factor 3, now 30 x 90 with margins of 35 and 5.
  ASSERT_EQ(r.autoFit2Dshow(CRect(0, 0, 100, 100), 1, 1, kPlaneAxial), 1);  // 10 x 30
  EXPECT_DOUBLE_EQ(r.zoomAxial, 3);
  EXPECT_EQ(r.drawLeft[planeSlot(kPlaneAxial)], 35);
  EXPECT_EQ(r.drawTop[planeSlot(kPlaneAxial)], 5);
  EXPECT_EQ(r.getCurrentViewPlane(), kPlaneAxial);
}

TEST(BioAnaDataRnd2D, CentresOnTheWindowMiddle) {
  auto image = makeImage(100, 80, 1, [](int, int, int) { return 0u; });
  CBioAnaDataRnd2D r;
  r.bioImage = image.get();
  const int c = planeSlot(kPlaneCoronal);
  // In this mode left and top hold the middle of the window, not the picture's corner, and the
  // zoom keeps its fraction: min(4.5, 3.75) = 3.75. Code that reads the rectangle has to look at
  // rectCentredMode first.
  ASSERT_EQ(r.autoFit2DShowRectCnt(CRect(0, 0, 450, 300), 1, kPlaneCoronal), 1);
  EXPECT_EQ(r.drawLeft[c], 225);
  EXPECT_EQ(r.drawTop[c], 150);
  EXPECT_DOUBLE_EQ(r.zoomCoronal, 3.75);
  EXPECT_EQ(r.drawRight[c], 375);  // the drawn size, not a position
  EXPECT_EQ(r.drawBottom[c], 300);
  EXPECT_EQ(r.rectCentredMode, 1);
  // -1 keeps the fit choice.
  r.zoomCoronal = 2;
  // This call stores fit 0 and the next one has to find it. If -1 switched fitting on again, the
  // zoom would return to 3.75 instead of staying 2.
  ASSERT_EQ(r.autoFit2DShowRectCnt(CRect(0, 0, 450, 300), 0, -1), 1);
  ASSERT_EQ(r.autoFit2DShowRectCnt(CRect(0, 0, 450, 300), -1, -1), 1);
  EXPECT_EQ(r.autoFit, 0);
  EXPECT_DOUBLE_EQ(r.zoomCoronal, 2);
  // A later fit clears the centred mode.
  r.autoFit2Dshow(CRect(0, 0, 450, 300), 1, 1, -1);
  EXPECT_EQ(r.rectCentredMode, 0);
}

TEST(BioAnaDataRnd2D, FitFromExtentsLeavesTheImageAlone) {
  auto image = makeImage(10, 8, 1, [](int, int, int) { return 0u; }, 0.5, 0.5, 1.0);
  CBioAnaDataRnd2D r;
  r.bioImage = image.get();
  const int c = planeSlot(kPlaneCoronal);
  // 20 mm x 10 mm at 0.5 mm: 40 x 20 pixels; zoom min(200/40, 100/20) = 5.
  ASSERT_EQ(r.autofit2DShowX(CRect(0, 0, 200, 100), 20, 10, 1, 2, 1, 0, kPlaneCoronal), 1);
  EXPECT_DOUBLE_EQ(r.zoomCoronal, 5);
  // The offset of 2 mm is 4 pixels at 0.5 mm each and is not multiplied by the zoom. The picture
  // fills the window exactly, so centring adds nothing.
  EXPECT_EQ(r.drawLeft[c], 4);  // 2 / 0.5 + (200 - 200) / 2
  EXPECT_EQ(r.drawTop[c], 2);
  EXPECT_EQ(r.drawRight[c], 204);
  EXPECT_EQ(r.drawBottom[c], 102);
  // The extents amount to 40 x 20 pixels, so sizes still at 10 x 8 show that the fit did not go
  // through the image.
  EXPECT_EQ(image->dimX, 10);
  EXPECT_EQ(image->dimY, 8);
  EXPECT_EQ(image->planeX, 0);
  // A width of 0 mm has no pixels to fit, and without an image there is no spacing to convert
  // with; both give 0.
  EXPECT_EQ(r.autofit2DShowX(CRect(0, 0, 200, 100), 0, 10, 1, 0, 0, 0, kPlaneCoronal), 0);
  r.bioImage = nullptr;
  EXPECT_EQ(r.autofit2DShowX(CRect(0, 0, 200, 100), 20, 10, 1, 0, 0, 0, kPlaneCoronal), 0);
}

TEST(BioAnaDataRnd2D, MillimetresAndScreenPoints) {
  auto image = makeImage(100, 80, 6, [](int, int, int) { return 0u; }, 0.5, 2.0, 3.0);
  image->planeZ = 2, image->planeX = 40, image->planeY = 10;
  CBioAnaDataRnd2D r;
  r.bioImage = image.get();
  int sx = -1, sy = -1;
  // 0 mm is the middle of the image, index 100 / 2 = 50 and 80 / 2 = 40, which at zoom 1 and
  // origin 0 is also the screen point.
  ASSERT_EQ(r.centerPt2showPlanePt(0, 0, 0, sx, sy, kPlaneCoronal), 1);
  EXPECT_EQ(sx, 50);
  EXPECT_EQ(sy, 40);
  // Round trips at several zooms and origins, on every plane.
  for (int plane : {kPlaneCoronal, kPlaneSagittal, kPlaneAxial}) {
    const int k = planeSlot(plane);
    r.drawLeft[k] = 13, r.drawTop[k] = 7;
    *r.planeZoomOf(plane) = 3;
    for (int i : {0, 5, 17}) {
      // Millimetres are (index - half the size) * spacing: i = 5 gives -22.5, -70 and 6. The
      // remainder keeps z within the 6 slices, so 17 becomes slice 5.
      const double mm[3] = {(i - 50) * 0.5, (i - 40) * 2.0, (i % 6 - 3) * 3.0};
      ASSERT_EQ(r.centerPt2showPlanePt(mm[0], mm[1], mm[2], sx, sy, plane), 1);
      // A screen point fixes two coordinates only; the third comes from the image's plane
      // position, for example z = (2 - 3) * 3 = -3 on the coronal plane. The 99s reveal a
      // coordinate that was not written.
      double x = 99, y = 99, z = 99;
      ASSERT_EQ(r.centerPt4showPlanePt(sx, sy, x, y, z, plane), 1);
      if (plane == kPlaneCoronal) {
        EXPECT_DOUBLE_EQ(x, mm[0]);
        EXPECT_DOUBLE_EQ(y, mm[1]);
        EXPECT_DOUBLE_EQ(z, (2 - 3) * 3.0);
      } else if (plane == kPlaneSagittal) {
        EXPECT_DOUBLE_EQ(z, mm[2]);
        EXPECT_DOUBLE_EQ(y, mm[1]);
        EXPECT_DOUBLE_EQ(x, (40 - 50) * 0.5);
      } else {
        EXPECT_DOUBLE_EQ(x, mm[0]);
        EXPECT_DOUBLE_EQ(z, mm[2]);
        EXPECT_DOUBLE_EQ(y, (10 - 40) * 2.0);
      }
    }
  }
  double x = 7, y = 8, z = 9;
  // An unknown plane also returns 1 but writes nothing, so the result alone does not tell whether
  // a conversion took place.
  EXPECT_EQ(r.centerPt4showPlanePt(1, 1, x, y, z, 14), 1);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(z, 9);
}

// A zoom or spacing of 0 (both setters take it) puts every point at the far edge in its own
// direction, 0 / 0 at the index 0, instead of the undefined cast of an infinity.
TEST(BioAnaDataRnd2D, ZeroZoomOrSpacingConvertsToTheEdges) {
  auto image = makeImage(100, 80, 6, [](int, int, int) { return 0u; }, 0.5, 2.0, 3.0);
  image->planeZ = 2;
  CBioAnaDataRnd2D r;
  r.bioImage = image.get();
  const int k = planeSlot(kPlaneCoronal);
  r.drawLeft[k] = 10, r.drawTop[k] = 20;
  *r.planeZoomOf(kPlaneCoronal) = 0;
  double x = 0, y = 0, z = 0;
  ASSERT_EQ(r.centerPt4showPlanePt(30, 20, x, y, z, kPlaneCoronal), 1);
  // The index is held at a limit far above that of a 32-bit int: a 64-bit maximum times the
  // spacing 0.5 is still about 4.6e18, while an int's would give only about 1e9.
  EXPECT_GT(x, 1e18);                    // right of the origin: +infinity, held at the top
  EXPECT_DOUBLE_EQ(y, (0 - 40) * 2.0);  // 0 / 0 on the origin's row: index 0
  EXPECT_DOUBLE_EQ(z, (2 - 3) * 3.0);
  ASSERT_EQ(r.centerPt4showPlanePt(5, 20, x, y, z, kPlaneCoronal), 1);
  EXPECT_LT(x, -1e18);

  *r.planeZoomOf(kPlaneCoronal) = 1;
  image->spaceX = 0, image->spaceY = 0;
  int sx = 0, sy = 0;
  // Screen y runs against the millimetres, so 4 in x and -4 in y both go to the upper limit, and
  // the opposite signs below go to the lower one.
  ASSERT_EQ(r.centerPt2showPlanePt(4, -4, 0, sx, sy, kPlaneCoronal), 1);
  EXPECT_EQ(sx, std::numeric_limits<int>::max());
  EXPECT_EQ(sy, std::numeric_limits<int>::max());
  ASSERT_EQ(r.centerPt2showPlanePt(-4, 4, 0, sx, sy, kPlaneCoronal), 1);
  EXPECT_EQ(sx, std::numeric_limits<int>::min());
  EXPECT_EQ(sy, std::numeric_limits<int>::min());
}

TEST(BioAnaDataRnd2D, ReadsPixelsOfEveryPlane) {
  auto image = makeImage(6, 9, 4, [](int x, int y, int z) { return 0x30000000u | UINT32(x + 10 * y + 100 * z); });
  image->planeZ = 3, image->planeX = 2, image->planeY = 5;
  CBioAnaDataRnd2D r;
  EXPECT_EQ(r.getPixel4Pt(0, 0, 0, -1, 10), -1);
  r.bioImage = image.get();
  // Slice -1 takes the image's own position, z = 3, and the pixel value spells out its place: x =
  // 5, y = 7, z = 3 gives 375. An explicit slice, as in the next call, overrides the position.
  EXPECT_EQ(r.getPixel4Pt(5, 7, 0, -1, 10), 5 + 70 + 300);  // the mark is masked off
  EXPECT_EQ(r.getPixel4Pt(5, 7, 0, 1, 10), 5 + 70 + 100);
  // On the sagittal plane the first number is z and the second y, with x from planeX: 2 + 40 +
  // 300.
  EXPECT_EQ(r.getPixel4Pt(3, 4, 0, -1, 11), 2 + 40 + 300);  // (slice, j, i)
  r.currentViewPlane = kPlaneSagittal;
  EXPECT_EQ(r.getPixel4Pt(3, 4, 0, -1, -1), 2 + 40 + 300);
  // On the axial plane the first number is x and the second z, with y from planeY: 3 + 50 + 100.
  EXPECT_EQ(r.getPixel4Pt(3, 1, 0, -1, 12), 3 + 50 + 100);  // (i, slice, j)
  EXPECT_EQ(r.getPixel4Pt(4, 1, 0, -1, 11), 0);             // z = 4 is outside
  EXPECT_EQ(r.getPixel4Pt(1, 9, 0, -1, 12), 0);             // z = 9 is outside
  // -1 stands for an unknown plane or no image, while a point outside the image reads as 0.
  EXPECT_EQ(r.getPixel4Pt(1, 1, 0, -1, 13), -1);
}

TEST(BioAnaDataRnd2D, EllipseOutlines) {
  CBioAnaDataRnd2D r;
  Canvas canvas(60, 60, RGB(0, 0, 0));
  CPen white(PS_SOLID, 1, RGB(255, 255, 255));
  // The outlines are drawn with the pen selected in the device, so white pixels can only come from
  // them.
  canvas.dc.SelectObject(&white);
  EXPECT_EQ(r.drawEllipse(&canvas.dc, 10, 10, 11, 30), 0);  // half-width 0
  EXPECT_EQ(r.drawEllipse(&canvas.dc, 10, 10, 10, 30), 0);
  EXPECT_EQ(r.drawEllipseR(&canvas.dc, 30, 30, 0, 5, 0.3), 0);
  EXPECT_EQ(r.drawEllipse(nullptr, 0, 0, 20, 20), 0);
  // Has to be counted before the first real ellipse, to show that the refused calls painted
  // nothing.
  EXPECT_EQ(rendtest::countColour(canvas, 60, 60, RGB(255, 255, 255)), 0);
  ASSERT_EQ(r.drawEllipse(&canvas.dc, 10, 20, 50, 40), 1);
  // The outline stays within its box and passes through the top and bottom centre.
  int outside = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x)
      if (canvas.dc.GetPixel(x, y) == RGB(255, 255, 255) && (x < 10 || x > 50 || y < 20 || y > 40)) ++outside;
  EXPECT_EQ(outside, 0);
  // x = 30 is the middle of 10 and 50, where the curve touches the upper edge of its box.
  EXPECT_EQ(canvas.dc.GetPixel(30, 20), RGB(255, 255, 255));
  EXPECT_GT(rendtest::countColour(canvas, 60, 60, RGB(255, 255, 255)), 40);
  EXPECT_EQ(r.drawEllipseR(&canvas.dc, 30, 30, 10, 5, 0.5), 1);
}

TEST(BioAnaDataRnd2D, RectangleAndPolygon) {
  CBioAnaDataRnd2D r;
  EXPECT_EQ(r.drawRect(nullptr, CPoint(1, 1), CPoint(5, 5)), 0);
  Canvas canvas(20, 20, RGB(0, 0, 0));
  CPen white(PS_SOLID, 1, RGB(255, 255, 255));
  canvas.dc.SelectObject(&white);
  ASSERT_EQ(r.drawRect(&canvas.dc, CPoint(2, 3), CPoint(12, 9)), 1);
  EXPECT_EQ(canvas.dc.GetPixel(2, 3), RGB(255, 255, 255));
  EXPECT_EQ(canvas.dc.GetPixel(7, 3), RGB(255, 255, 255));
  // The right edge lies on x = 12 itself; GDI's own Rectangle would stop one pixel earlier.
  EXPECT_EQ(canvas.dc.GetPixel(12, 6), RGB(255, 255, 255));
  EXPECT_EQ(canvas.dc.GetPixel(2, 6), RGB(255, 255, 255));
  // The inside keeps the background, so this is an outline and not a filled shape.
  EXPECT_EQ(canvas.dc.GetPixel(7, 6), RGB(0, 0, 0));
  // The vertices come from the renderer's own polygon, not from an argument. They lie below the
  // rectangle, which ends at y = 9, so the pixel checked next cannot belong to it.
  r.polygon.vertices = {{1, 15}, {18, 15}, {18, 18}};
  EXPECT_EQ(r.drawPolygon(&canvas.dc), 1);
  EXPECT_EQ(canvas.dc.GetPixel(10, 15), RGB(255, 255, 255));
}
