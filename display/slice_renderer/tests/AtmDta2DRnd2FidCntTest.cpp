// Tests of head coordinates and the fiducial and digitiser overlays.
#include "display/slice_renderer/AtmDta2DRnd2FidCnt.h"

#include "display/slice_renderer/tests/RendererFixture.h"
#include "outside/ph_digital_data/DigitData.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using rendtest::Canvas;
using rendtest::countColour;
using rendtest::makeVolume;

namespace {

struct Rig {
  Rig() : volume(makeVolume(20, 16, 12, [](int, int, int) { return WORD(100); }, 2.0, 1.0, 0.5)) {
    volume->lftPstBtmMm.setSphere(-20, -8, -3, 0);
    volume->planeX = 10, volume->planeY = 8, volume->planeZ = 6;
    r.attachAnaData(volume.get());
  }
  std::unique_ptr<CAnaDataqv> volume;
  CAtmDta2DRnd2FidCnt02Dpl r;
};

}  // namespace

TEST(AtmDta2DRnd2FidCnt, MillimetresToVoxelsAndBackGiveTheLowerCorner) {
  Rig rig;
  INT64 vx, vy, vz;
  ASSERT_EQ(rig.r.fidCntPtMm2ImgVoxel(-12.7, 0.3, 1.9, vx, vy, vz), 1);
  EXPECT_EQ(vx, 3);  // (-12.7 + 20) / 2 = 3.65
  EXPECT_EQ(vy, 8);
  EXPECT_EQ(vz, 9);
  double x, y, z;
  ASSERT_EQ(rig.r.imgVoxel2fidCntPtMm(vx, vy, vz, x, y, z), 1);
  EXPECT_DOUBLE_EQ(x, -14.0);
  EXPECT_DOUBLE_EQ(y, 0.0);
  EXPECT_DOUBLE_EQ(z, 1.5);
  CAtmDta2DRnd2FidCnt00Basic none;
  EXPECT_EQ(none.fidCntPtMm2ImgVoxel(0, 0, 0, vx, vy, vz), 0);
}

TEST(AtmDta2DRnd2FidCnt, MousePointTruncatesTowardZeroAndRejectsOutsideVoxels) {
  Rig rig;
  rig.r.imgLeft[1] = 100, rig.r.imgTop[1] = 80;
  int ox, oy, s;
  ASSERT_EQ(rig.r.fidCntPtMm2ImgPixelZoom(10, -20, -8, -3, ox, oy, s), 1);
  EXPECT_EQ(ox, 90);   // 100 - 20 / 2
  EXPECT_EQ(oy, 88);   // 80 + 8 / 1
  EXPECT_EQ(s, 0);
  INT64 vx = 9, vy = 9, vz = 9;
  rig.r.zoomCoronal = 1;
  EXPECT_EQ(rig.r.mousePt2ImgVxlFidCnt(CPoint(ox - 1, oy - 2), 10, vx, vy, vz), 0);
  EXPECT_EQ(vx, -1);
  EXPECT_EQ(vy, 2);
  EXPECT_EQ(vz, 6);
  rig.r.zoomCoronal = 2;
  rig.r.fidCntPtMm2ImgPixelZoom(10, -20, -8, -3, ox, oy, s);
  EXPECT_EQ(rig.r.mousePt2ImgVxlFidCnt(CPoint(ox - 1, oy - 2), 10, vx, vy, vz), 1);
  EXPECT_EQ(vx, 0);
  EXPECT_EQ(vy, 1);
  rendtest::Messages messages;
  EXPECT_EQ(rig.r.mousePt2ImgVxlFidCnt(CPoint(ox, oy), 13, vx, vy, vz), 0);
  EXPECT_TRUE(messages.texts.empty());
}

TEST(AtmDta2DRnd2FidCnt, MillimetreToPixelConversionsRefuseAnotherPlaneWithTheMessage) {
  using Convert = int (CAtmDta2DRnd2FidCnt00Basic::*)(int, double, double, double, int&, int&, int&);
  const Convert conversions[] = {&CAtmDta2DRnd2FidCnt00Basic::fidCntPtMm2ImgPixelZoom,
                                 &CAtmDta2DRnd2FidCnt00Basic::fidCntPtMm2ImgPixel_NoZoom};
  for (const Convert convert : conversions) {
    for (const int plane : {13, 0, 9}) {
      Rig rig;
      rig.r.imgLeft[1] = 100, rig.r.imgTop[1] = 80;
      rendtest::Messages messages;
      int px = 7, py = 7, s = 7;
      EXPECT_EQ((rig.r.*convert)(plane, 1, 1, 1, px, py, s), 0) << plane;
      EXPECT_EQ((std::array<int, 3>{px, py, s}), (std::array<int, 3>{0, 0, 0}));
      ASSERT_EQ(messages.texts.size(), 1u) << plane;
      EXPECT_EQ(messages.texts[0], CString("Wrong paint plane"));
      // A view plane (and -1, the current one) converts without a box.
      EXPECT_EQ((rig.r.*convert)(10, 1, 1, 1, px, py, s), 1);
      EXPECT_EQ((rig.r.*convert)(-1, 1, 1, 1, px, py, s), 1);
      EXPECT_EQ(messages.texts.size(), 1u);
    }
  }
  // Without a volume nothing is converted and nothing is said.
  CAtmDta2DRnd2FidCnt00Basic none;
  rendtest::Messages messages;
  int px, py, s;
  EXPECT_EQ(none.fidCntPtMm2ImgPixelZoom(13, 1, 1, 1, px, py, s), 0);
  EXPECT_TRUE(messages.texts.empty());
}

TEST(AtmDta2DRnd2FidCnt, AFiducialIsDrawnWithinOneSliceUnlessShownOnEverySlice) {
  struct Case {
    double z;  // head mm; slice = (z + 3) / 0.5, current slice 6
    int everySlice;
    bool drawn;
  };
  const Case cases[] = {{0.0, 0, true}, {0.5, 0, true}, {1.0, 0, false}, {-1.0, 0, false}, {1.0, 1, true}};
  for (const Case& c : cases) {
    Rig rig;
    rig.r.imgLeft[1] = 50, rig.r.imgTop[1] = 50;
    Canvas canvas(100, 100, RGB(0, 0, 0));
    CFiduciaryPtqv pt;
    pt.isSet = 1;
    pt.ptShape = 2;  // filled square
    pt.size2D = 4;
    pt.overlap2D = c.everySlice;
    pt.posXYZ[0] = 10, pt.posXYZ[1] = 5, pt.posXYZ[2] = c.z;
    ASSERT_EQ(rig.r.drawSnsSrcFidPts2FidCnt(&canvas.dc, &pt, RGB(255, 0, 0), 10), 1);
    const int n = countColour(canvas, 100, 100, RGB(255, 0, 0));
    EXPECT_EQ(n, c.drawn ? 16 : 0) << c.z << " " << c.everySlice;
    if (c.drawn) {
      // Square of side 4 with its corner 2 before the point (55, 45).
      EXPECT_EQ(canvas.dc.GetPixel(53, 43), RGB(255, 0, 0));
      EXPECT_EQ(canvas.dc.GetPixel(56, 46), RGB(255, 0, 0));
      EXPECT_EQ(canvas.dc.GetPixel(57, 46), RGB(0, 0, 0));
    }
  }
}

TEST(AtmDta2DRnd2FidCnt, DigitiserOverlaySwitchesAndTrackingPointer) {
  Rig rig;
  Canvas canvas(80, 80, RGB(0, 0, 0));
  EXPECT_EQ(rig.r.showDigit(&canvas.dc, 0, 0, 1, 10, -1), 0);  // no data
  CDigitDataqv data;
  rig.r.setDigitData(&data);
  rig.r.showDigitOverlay = false;
  EXPECT_EQ(rig.r.showDigit(&canvas.dc, 0, 0, 1, 10, -1), 0);
  rig.r.showDigitOverlay = true;

  EXPECT_EQ(rig.r.setDigitTrackPtrSize(10), 16);
  EXPECT_EQ(rig.r.setDigitTrackPtrSize(4), 10);
  // The pointer at voxel (0, 0, 0), style 3: a line of length 0 and its circle, on slice 0 only.
  rig.r.trackPointer->setSphere(0, 0, 0, 4);
  data.pointerStyle = 3;
  data.pointerSize = 6;
  ASSERT_EQ(rig.r.showDigit(&canvas.dc, 10, 10, 2, 10, 0), 1);
  // Centre (10, 10 + 16 * 2) on the coronal plane; the circle is red.
  EXPECT_GT(countColour(canvas, 80, 80, RGB(255, 0, 0)), 0);
  EXPECT_EQ(canvas.dc.GetPixel(10, 42), RGB(255, 0, 0));
  Canvas other(80, 80, RGB(0, 0, 0));
  rig.r.showDigit(&other.dc, 10, 10, 2, 10, 1);
  EXPECT_EQ(countColour(other, 80, 80, RGB(255, 0, 0)), 0);

  // The pointer follows a head point: the slices move there and the pointer with them.
  ASSERT_EQ(rig.r.setDisplayPlanes4DigitTrakPtr(-10, 0, 100), 1);
  EXPECT_EQ(rig.volume->planeX, 5);
  EXPECT_EQ(rig.volume->planeY, 8);
  EXPECT_EQ(rig.volume->planeZ, 11);  // clamped into the volume
  EXPECT_DOUBLE_EQ(rig.r.trackPointer->centreZ, 11);
  // Points at no distance end at the nearer face, a point that is no number at the first slice.
  ASSERT_EQ(rig.r.setDisplayPlanes4DigitTrakPtr(INFINITY, -INFINITY, NAN), 1);
  EXPECT_EQ(rig.volume->planeX, 19);
  EXPECT_EQ(rig.volume->planeY, 0);
  EXPECT_EQ(rig.volume->planeZ, 0);
}

TEST(AtmDta2DRnd2FidCnt, HeadShapePointsNearTheSliceAreDrawnAndOthersNot) {
  Rig rig;
  CDigitDataqv data;
  data.shapeRadius = 2;
  // Centre-relative mm: coronal slice k = int(z / 0.5) + 6; the points are stored as the
  // tracker gave them and the transform moves them down by 1 mm.
  data.transform[11] = -1;
  CPhRxxFloatSet raw;
  for (double z : {1.5, 3.0}) {  // k = 7, k = 10
    CLxyzRxyz p;
    p.x = 0, p.y = 0, p.z = z;
    ASSERT_EQ(data.addInputRawData2ShapePoints(p, raw), 1);
  }
  rig.r.setDigitData(&data);
  rig.r.showSensorPts = rig.r.showFiducialPts = rig.r.showTrackPointer = false;
  Canvas canvas(80, 80, RGB(0, 0, 0));
  ASSERT_EQ(rig.r.showDigit(&canvas.dc, 0, 0, 1, 10, -1), 1);
  // One circle around (10, 8) in the shape colour (brush 0xFFFF00 as a colour reference).
  const int n = countColour(canvas, 80, 80, 0xFFFF00);
  EXPECT_GT(n, 0);
  EXPECT_EQ(canvas.dc.GetPixel(10, 8), 0xFFFF00u);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x)
      if (canvas.dc.GetPixel(x, y) != RGB(0, 0, 0)) ASSERT_TRUE(std::abs(x - 10) <= 2 && std::abs(y - 8) <= 2) << x << "," << y;
}

TEST(AtmDta2DRnd2FidCnt, VoxelFiducialsTakeTheirSetColoursAndShapes) {
  Rig rig;
  rig.r.imgLeft[1] = 40, rig.r.imgTop[1] = 70;
  rig.r.zoomCoronal = 2;
  CFiducialqv& set = rig.volume->fiducialsVoxel;
  // Points 0 (nasion) and 2 (right ear) on the current coronal slice 6, the left ear far away.
  struct Point {
    int index;
    double x, y, z;
    unsigned shape;
  };
  for (const Point& p : {Point{0, 5, 5, 6, 2}, Point{1, 5, 20, 0, 2}, Point{2, 15, 10, 7, 1}}) {
    CFiduciaryPtqv& f = set.fidPt[p.index];
    f.isSet = 1, f.overlap2D = 0, f.size2D = 6, f.ptShape = p.shape;
    f.posXYZ[0] = p.x, f.posXYZ[1] = p.y, f.posXYZ[2] = p.z;
  }
  set.showFids = 1;
  Canvas canvas(100, 100, RGB(0, 0, 0));
  ASSERT_EQ(rig.r.showAnaVoxelFids2FidCnt(&canvas.dc, nullptr, 10), 1);
  // The origin pixel: (40 + (-20 / 2) * 2, 70 - (-8) * 2) = (20, 86).
  const int ox = 20, oy = 86;
  EXPECT_EQ(canvas.dc.GetPixel(ox + 5 * 2, oy - 5 * 2), 0xFF0000u);   // point 1: 0xFF0000
  EXPECT_EQ(canvas.dc.GetPixel(ox + 15 * 2, oy - 10 * 2), 0x0000FFu); // point 3: 0x0000FF
  EXPECT_EQ(countColour(canvas, 100, 100, 0x00FF00), 0);             // point 2 is 6 slices away
  EXPECT_EQ(countColour(canvas, 100, 100, 0xFF0000), 36);            // the 6 x 6 square
  set.showFids = 0;
  EXPECT_EQ(rig.r.showAnaVoxelFids2FidCnt(&canvas.dc, nullptr, 10), 0);
}

// A filled-circle point fills the box from half its size before the point to its size after it.
TEST(AtmDta2DRnd2FidCnt, FilledCirclePointFillsItsBox) {
  Rig rig;
  Canvas canvas(100, 100, RGB(0, 0, 0));
  CFiduciaryPtqv pt;
  pt.isSet = 1, pt.ptShape = 1, pt.size2D = 8, pt.overlap2D = 1;
  rig.r.imgLeft[1] = 50, rig.r.imgTop[1] = 50;
  int px = 0, py = 0, s = 0;
  ASSERT_EQ(rig.r.fidCntPtMm2ImgPixelZoom(10, 0, 0, 0, px, py, s), 1);
  ASSERT_EQ(rig.r.drawSnsSrcFidPts2FidCnt(&canvas.dc, &pt, RGB(0, 200, 0), 10), 1);
  // The box runs from px - 4 to px + 8: its middle row is filled 6 pixels right of the point,
  // and nothing is drawn 6 pixels left of it.
  EXPECT_EQ(canvas.dc.GetPixel(px + 6, py + 2), RGB(0, 200, 0));
  EXPECT_EQ(canvas.dc.GetPixel(px - 6, py + 2), RGB(0, 0, 0));
}

TEST(AtmDta2DRnd2FidCnt, DrawingRestoresTheCallersPenAndBrush) {
  Rig rig;
  Canvas canvas(50, 50, RGB(0, 0, 0));
  CPen pen(PS_SOLID, 1, RGB(9, 9, 9));
  CBrush brush(RGB(8, 8, 8));
  canvas.dc.SelectObject(&pen);
  canvas.dc.SelectObject(&brush);
  CFiduciaryPtqv pt;
  pt.isSet = 1, pt.ptShape = 1, pt.size2D = 5, pt.overlap2D = 1;
  ASSERT_EQ(rig.r.drawSnsSrcFidPts2FidCnt(&canvas.dc, &pt, RGB(0, 200, 0), 10), 1);
  pt.ptShape = 4;
  ASSERT_EQ(rig.r.drawSnsSrcFidPts2FidCnt(&canvas.dc, &pt, RGB(0, 200, 0), 10), 1);
  EXPECT_EQ(canvas.dc.SelectObject(&pen), &pen);
  EXPECT_EQ(canvas.dc.SelectObject(&brush), &brush);
}

// Six digitised fiducials on the current coronal slice, taken as a dataset takes them: each is a
// cross in its own colour; a fiducial two slices away is not drawn.
TEST(AtmDta2DRnd2FidCnt, DigitisedFiducialsAreCrossesInTheirColours) {
  Rig rig;
  CDigitDataqv data;
  data.stage = DIGIT_STAGE_LEFT;
  CPhRxxFloatSet raw;
  // Centre-relative mm: column int(x / 2 + 10) = 2, 5, ... 14 and 19, row 16 - int(y + 8) = 8, slice
  // int(z / 0.5) + 6 = 6 (the last one 8).
  const double xs[6] = {-16, -10, -4, 2, 8, 18};
  for (int i = 0; i < 6; ++i) {
    CLxyzRxyz p;
    p.x = xs[i], p.y = 0, p.z = i == 5 ? 1.0 : 0.0;
    ASSERT_EQ(data.addInputRawData2FiducialPoints(p, raw), 1);
  }
  rig.r.setDigitData(&data);
  rig.r.showSensorPts = rig.r.showShapePts = rig.r.showTrackPointer = false;
  Canvas canvas(40, 40, RGB(0, 0, 0));
  ASSERT_EQ(rig.r.showDigit(&canvas.dc, 0, 0, 1, 10, -1), 1);
  const COLORREF colours[5] = {0x00FF00, 0x0000FF, 0xFF0000, 0x00FFFF, 0xFFFF00};
  for (int i = 0; i < 5; ++i) {
    const int px = 2 + 3 * i;
    // Above the row of the horizontal arms only the own vertical arm is drawn (half-length 4).
    EXPECT_EQ(canvas.dc.GetPixel(px, 5), colours[i]) << i;
    EXPECT_EQ(canvas.dc.GetPixel(px, 11), colours[i]) << i;
    EXPECT_EQ(canvas.dc.GetPixel(px, 2), RGB(0, 0, 0)) << i;
  }
  for (int y = 0; y < 40; ++y) EXPECT_EQ(canvas.dc.GetPixel(19, y), RGB(0, 0, 0)) << y;
}
