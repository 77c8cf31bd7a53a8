// Tests of the renderer's base layer: plane codes, layouts, conversions and ellipse outlines.
#include "display/slice_renderer/AtmDta2DRndBase.h"

#include "display/slice_renderer/tests/RendererFixture.h"

#include <gtest/gtest.h>

using rendtest::makeVolume;

// Plane code 10 is what a new renderer starts with. A refused code returns 0 and leaves the
// current plane as it was, so a caller can ignore the failure and still draw a valid plane.
TEST(AtmDta2DRndBase, OnlyTheThreePlaneCodesBecomeCurrent) {
  CAtmDta2DRnd r;
  EXPECT_EQ(r.getCurrentViewPlane(), 10);
  EXPECT_EQ(r.setCurrentViewPlane(13), 0);
  EXPECT_EQ(r.setCurrentViewPlane(-1), 0);
  EXPECT_EQ(r.getCurrentViewPlane(), 10);
  EXPECT_EQ(r.setCurrentViewPlane(11), 1);
  EXPECT_EQ(r.getCurrentViewPlane(), 11);
}

TEST(AtmDta2DRndBase, AutoFitCentresWithAWholeZoomAndNeverANegativeCorner) {
  auto v = makeVolume(40, 30, 20, [](int, int, int) { return WORD(0); });
  CAtmDta2DRnd r;
  r.anaData = v.get();
  // Coronal 40 x 30 in 130 x 100: zoom min(3, 3) = 3, image 120 x 90 centred.
  ASSERT_EQ(r.autoFit2Dshow(CRect(0, 0, 130, 100), 1, 1, 10), 1);
  EXPECT_DOUBLE_EQ(r.zoomCoronal, 3.0);
  // The layout arrays are not in plane code order: index 0 is axial (12), 1 is coronal (10) and 2
  // is sagittal (11). Here the left edge is (130 - 120) / 2 = 5.
  EXPECT_EQ(r.imgLeft[1], 5);
  EXPECT_EQ(r.imgTop[1], 5);
  EXPECT_EQ(r.imgRight[1], 125);
  EXPECT_EQ(r.imgBottom[1], 95);
  // Axial 40 x 20 in a window narrower than the image: zoom 1, left 0.
  ASSERT_EQ(r.autoFit2Dshow(CRect(0, 0, 25, 100), 1, 1, 12), 1);
  // The plain ratio would be min(25 / 40, 100 / 20), below 1, so the zoom is held at 1. Centring
  // would then give a left edge of about -7, which is held at 0, while the top is (100 - 20) / 2 =
  // 40.
  EXPECT_DOUBLE_EQ(r.zoomAxial, 1.0);
  EXPECT_EQ(r.imgLeft[0], 0);
  EXPECT_EQ(r.imgTop[0], 40);
  EXPECT_EQ(r.getCurrentViewPlane(), 12);
  EXPECT_EQ(r.centreAnchored, 0);
  EXPECT_EQ(r.autoFit2Dshow(CRect(0, 0, 25, 100), 1, 1, 13), 0);
  EXPECT_EQ(r.getCurrentViewPlane(), 12);
}

TEST(AtmDta2DRndBase, RectCntKeepsTheWindowCentreAndTheImageSize) {
  auto v = makeVolume(40, 30, 20, [](int, int, int) { return WORD(0); });
  CAtmDta2DRnd r;
  r.anaData = v.get();
  ASSERT_EQ(r.autoFit2DShowRectCnt(CRect(0, 0, 101, 90), 1, 11), 1);  // sagittal 20 x 30
  EXPECT_EQ(r.centreAnchored, 1);
  // In this mode the left and top entries hold the window centre, with 101 / 2 cut to 50, not the
  // image corner.
  EXPECT_EQ(r.imgLeft[2], 50);
  EXPECT_EQ(r.imgTop[2], 45);
  EXPECT_DOUBLE_EQ(r.zoomSagittal, 3.0);  // min(5.05, 3.0)
  // Right and bottom hold the zoomed size here, 20 * 3 by 30 * 3, and not edges as after
  // autoFit2Dshow; centreAnchored tells the two layouts apart.
  EXPECT_EQ(r.imgRight[2], 60);
  EXPECT_EQ(r.imgBottom[2], 90);
}

TEST(AtmDta2DRndBase, PhysicalFitNeverRewritesTheVolumeSizes) {
  auto v = makeVolume(8, 6, 4, [](int, int, int) { return WORD(7); }, 2, 2, 2);
  v->planeX = 3, v->planeY = 2, v->planeZ = 1;
  CAtmDta2DRnd r;
  r.anaData = v.get();
  // The extents 40, 30 and 20 are divided by the 2 mm spacing, giving 20 x 15 x 10 voxels for the
  // layout only; the volume itself stays 8 x 6 x 4.
  ASSERT_EQ(r.autofit2DShowX(CRect(0, 0, 100, 100), 40, 30, 20, 0, 0, 0, 10), 1);
  EXPECT_EQ(v->dimX, 8);
  EXPECT_EQ(v->dimY, 6);
  EXPECT_EQ(v->dimZ, 4);
  EXPECT_EQ(v->planeX, 3);
  EXPECT_EQ(v->planeZ, 1);
  // The layout is that of 20 x 15 voxels: zoom min(5, 6) = 5.
  EXPECT_DOUBLE_EQ(r.zoomCoronal, 5.0);
  EXPECT_EQ(r.imgRight[1] - r.imgLeft[1], 100);
  EXPECT_EQ(r.imgBottom[1] - r.imgTop[1], 75);
  EXPECT_EQ(r.autofit2DShowX(CRect(0, 0, 100, 100), 0, 30, 20, 0, 0, 0, 10), 0);
}

TEST(AtmDta2DRndBase, PixelUnderAnInPlanePositionOnEveryPlane) {
  // Each voxel spells its own position in decimal digits, so a swapped axis shows in the result.
  // The 0x3000 bits lie above these values and must be gone from what getPixel4Pt returns.
  auto v = makeVolume(5, 4, 3, [](int x, int y, int z) { return WORD(0x3000 | (x * 100 + y * 10 + z)); });
  v->planeX = 2, v->planeY = 1, v->planeZ = 0;
  CAtmDta2DRnd r;
  r.anaData = v.get();
  EXPECT_EQ(r.getPixel4Pt(4, 3, 0, 2, 10), 432);  // (i, j, slice)
  // A slice of -1 means the volume's current plane, here planeX = 2, whereas the explicit slice 2
  // above wins over planeZ = 0.
  EXPECT_EQ(r.getPixel4Pt(2, 3, 0, -1, 11), 232);  // (slice, j, i)
  EXPECT_EQ(r.getPixel4Pt(4, 2, 0, -1, 12), 412);  // (i, slice, j)
  for (int plane : {10, 11, 12}) {
    // A position outside the slice reads as 0, the same as an empty voxel; -1 is kept for an
    // unknown plane or a volume without data.
    EXPECT_EQ(r.getPixel4Pt(9, 0, 0, 0, plane), 0) << plane;
    EXPECT_EQ(r.getPixel4Pt(0, -1, 0, 0, plane), 0) << plane;
  }
  EXPECT_EQ(r.getPixel4Pt(0, 0, 0, 0, 13), -1);
  CAnaDataqv empty;
  r.anaData = &empty;
  EXPECT_EQ(r.getPixel4Pt(0, 0, 0, 0, 10), -1);
}

TEST(AtmDta2DRndBase, PixelAndMillimetreConversionsRoundTripToTheVoxelGrid) {
  auto v = makeVolume(20, 16, 12, [](int, int, int) { return WORD(0); }, 1.5, 2.0, 0.5);
  v->planeX = 4, v->planeY = 5, v->planeZ = 6;
  CAtmDta2DRnd r;
  r.anaData = v.get();
  r.zoomCoronal = 2, r.zoomSagittal = 3, r.zoomAxial = 1;
  // Zooms and corners differ per plane, so the two conversions cancel only if both use the same
  // plane's values.
  r.imgLeft[0] = 7, r.imgTop[0] = 9, r.imgLeft[1] = 11, r.imgTop[1] = 13, r.imgLeft[2] = 3, r.imgTop[2] = 5;
  struct Case {
    int plane;
    double x, y, z;
  };
  const Case cases[] = {{10, 3.2, -4.1, 0}, {11, 0, 6.3, 2.2}, {12, -7.4, 0, -1.3}};
  for (const Case& c : cases) {
    int px = 0, py = 0;
    ASSERT_EQ(r.centerPt2showPlanePt(c.x, c.y, c.z, px, py, c.plane), 1);
    double x = 99, y = 99, z = 99;
    r.centerPt4showPlanePt(px, py, x, y, z, c.plane);
    // Millimetres count from the volume centre, and the voxel index is truncated. For x = 3.2: 3.2
    // / 1.5 + 10 = 12.13, cut to 12, which comes back as (12 - 10) * 1.5 = 3.0.
    const auto grid = [](double p, double s, int n) { return (static_cast<int>(p / s + n * 0.5) - n * 0.5) * s; };
    // The coordinate across the slice is left out of the comparison, since a pixel carries only
    // the two in-plane ones.
    if (c.plane != 11) EXPECT_DOUBLE_EQ(x, grid(c.x, 1.5, 20)) << c.plane;
    if (c.plane != 12) EXPECT_DOUBLE_EQ(y, grid(c.y, 2.0, 16)) << c.plane;
    if (c.plane != 10) EXPECT_DOUBLE_EQ(z, grid(c.z, 0.5, 12)) << c.plane;
  }
  int px = -5, py = -6;
  // An unknown plane must leave the output arguments untouched.
  r.centerPt2showPlanePt(1, 1, 1, px, py, 13);
  EXPECT_EQ(px, -5);
  EXPECT_EQ(py, -6);
}

TEST(AtmDta2DRndBase, EllipseOutlineStaysInItsBoxAndTooSmallBoxesDrawNothing) {
  CAtmDta2DRnd r;
  rendtest::Canvas canvas(40, 40, RGB(0, 0, 0));
  CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
  canvas.dc.SelectObject(&pen);
  EXPECT_EQ(r.drawEllipse(&canvas.dc, 10, 10, 11, 30), 0);  // width under 2: a = 0
  EXPECT_EQ(r.drawEllipse(&canvas.dc, 20, 10, 10, 30), 0);
  EXPECT_EQ(r.drawEllipseR(&canvas.dc, 20, 20, 0, 5, 0), 0);
  // This scan has to come before the first successful drawing, as it shows that a return of 0 also
  // means no pixel was changed.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(canvas.dc.GetPixel(x, y), RGB(0, 0, 0));
  ASSERT_EQ(r.drawEllipse(&canvas.dc, 10, 10, 30, 26), 1);
  int lit = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (canvas.dc.GetPixel(x, y) != RGB(0, 0, 0)) {
        ++lit;
        EXPECT_TRUE(x >= 10 && x <= 30 && y >= 10 && y <= 26) << x << "," << y;
      }
  // Without a lower bound, an outline that drew nothing would pass the box check above.
  EXPECT_GT(lit, 30);
  // The outline is symmetric about the centre column 20: on the middle row the mask's extremes
  // are 9 voxels either side.
  EXPECT_NE(canvas.dc.GetPixel(11, 18), RGB(0, 0, 0));
  EXPECT_NE(canvas.dc.GetPixel(29, 18), RGB(0, 0, 0));
  EXPECT_EQ(canvas.dc.GetPixel(10, 18), RGB(0, 0, 0));
  EXPECT_EQ(canvas.dc.GetPixel(30, 18), RGB(0, 0, 0));
  // A turned ellipse reaching past its unturned box is clipped to the mask, not written past it.
  EXPECT_EQ(r.drawEllipseR(&canvas.dc, 20, 20, 12, 2, 0.8), 1);
}
