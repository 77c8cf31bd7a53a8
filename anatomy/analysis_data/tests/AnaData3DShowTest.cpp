// The 3D display layer: window and its moves, brightness and contrast, steps, mark components,
// colours, fiducial sizes and the selector box.
#include "anatomy/analysis_data/AnaData9File.h"

#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::ColorDialogScript;

namespace {

void sized(CAnaDataqv& v, INT64 x, INT64 y, INT64 z) { v.setVoxels(new WORD[static_cast<size_t>(x * y * z)](), x, y, z); }

// The renderers draw grey g at g x slope + offset held in 0 .. 1; the volume's contrast and
// brightness are display levels of 0 .. 255. A fresh volume shows its default window as a ramp
// (contrast 1 with brightness 255 drew every voxel white), and the fits show theirs.
TEST(AnaData3DShow, TheRenderersGreyRuleSpreadsTheWindowOverBlackToWhite) {
  auto level = [](const CAnaDataqv& v, double grey) {
    double slope = 0, offset = 0;
    EXPECT_EQ(v.get3DGrayLevelRule(slope, offset), 1);
    return std::clamp(grey * slope + offset, 0.0, 1.0);
  };
  CAnaDataqv fresh;
  EXPECT_NEAR(level(fresh, fresh.visibleMin3D), 0.0, 1e-3);
  EXPECT_NEAR(level(fresh, 2047), 0.5, 1e-3);
  EXPECT_NEAR(level(fresh, fresh.visibleMax3D), 1.0, 1e-3);
  CAnaDataqv fitted;
  fitted.visibleMin3D = 1;
  fitted.visibleMax3D = 4094;
  ASSERT_EQ(fitted.autoFit3DrendBrightContrst(), 1);
  // The fit spreads the brightest quarter of the window over the 256 levels.
  EXPECT_NEAR(level(fitted, 4094), 1.0, 1e-3);
  EXPECT_NEAR(level(fitted, 4094 - 4093 / 8.0), 0.5, 2e-3);
  EXPECT_NEAR(level(fitted, 4094 - 4093 / 4.0), 0.0, 2e-3);
  CAnaDataqv windowed;
  windowed.visibleMin3D = 100;
  windowed.visibleMax3D = 1100;
  windowed.contrast3D = 255.0 / 1000;
  windowed.brightness3D = -25;
  // Within one display level: the brightness is a whole number of levels.
  EXPECT_NEAR(level(windowed, 100), 0.0, 1.0 / 255);
  EXPECT_NEAR(level(windowed, 1100), 1.0, 1.0 / 255);
}

// The centre of the box in voxel indices is mapped as the box's ends are: through the box's
// resolution, the volume's corner and its spacing.
TEST(AnaData3DShow, TheBoxCentreIsMappedAsItsEnds) {
  struct Case {
    const char* what;
    double space, corner, res;
    INT64 loc, want;
  } cases[] = {
      {"1 mm, corner at 0", 1.0, 0.0, 1.0, 12, 12},
      {"2 mm voxels, box in mm", 2.0, 0.0, 1.0, 12, 6},
      {"centred volume, box in voxels", 1.0, -16.0, 1.0, -4, 12},
      {"centred 2 mm volume, box in its voxels", 2.0, -32.0, 2.0, -4, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAnaDataqv v;
    sized(v, 32, 32, 32);
    v.spaceX = v.spaceY = v.spaceZ = c.space;
    v.lftPstBtmMm.centreX = v.lftPstBtmMm.centreY = v.lftPstBtmMm.centreZ = c.corner;
    C3DSelectqv box;
    box.m_dResX = box.m_dResY = box.m_dResZ = c.res;
    box.m_nLocX = box.m_nLocY = box.m_nLocZ = c.loc;
    box.m_nSizeX = box.m_nSizeY = box.m_nSizeZ = 8;
    v.set3DSelect(&box);
    INT64 x = -1, y = -1, z = -1;
    ASSERT_EQ(v.get3DSelectCentre(x, y, z), 1);
    EXPECT_EQ(x, c.want);
    EXPECT_EQ(y, c.want);
    EXPECT_EQ(z, c.want);
    INT64 b[6];
    ASSERT_EQ(v.get3DSelectRect(b[0], b[1], b[2], b[3], b[4], b[5], true), 1);
    EXPECT_EQ(x, (b[0] + b[1]) / 2) << "the centre lies halfway between the box's ends";
  }
  CAnaDataqv none;
  INT64 x, y, z;
  EXPECT_EQ(none.get3DSelectCentre(x, y, z), 0);
}

TEST(AnaData3DShow, WindowBrightnessAndContrast) {
  CAnaDataqv v;
  v.visibleMin3D = 1;
  v.visibleMax3D = 4094;
  ASSERT_EQ(v.autoFit3DrendBrightContrst(), 1);
  EXPECT_NEAR(v.contrast3D, 255.0 / 4093 * 4, 1e-12);
  EXPECT_EQ(v.brightness3D, -765);
  v.visibleMax3D = 1;
  EXPECT_EQ(v.autoFit3DrendBrightContrst(), 0);
  EXPECT_EQ(v.contrast3D, 1.0);
  EXPECT_EQ(v.brightness3D, 0);

  v.set3DRendBrightnessContrast(5000, 0.001, false);
  EXPECT_EQ(v.brightness3D, 2047);
  EXPECT_EQ(v.contrast3D, 0.01);
  v.set3DRendBrightnessContrast(-100, 2.0, true);
  EXPECT_EQ(v.brightness3D, 1947);
  EXPECT_DOUBLE_EQ(v.contrast3D, 2.01);
  double c = 0, b = 0;
  v.get3DGrayScaleCtl(c, b);
  EXPECT_EQ(b, 1947.0);

  v.grayMin = 10;
  v.grayMax = 1000;
  struct Case {
    INT64 lo, hi, wantLo, wantHi;
  } cases[] = {{0, 5, 10, 11}, {100, 500, 100, 500}, {1000, 2000, 999, 999}, {999, 999, 999, 999}};
  for (const Case& k : cases) {
    v.setVisibleRange3D(k.lo, k.hi);
    INT64 lo = 0, hi = 0;
    EXPECT_EQ(v.getVisibleRange3D(&lo, &hi), k.wantHi - k.wantLo);
    EXPECT_EQ(lo, k.wantLo) << k.lo;
    EXPECT_EQ(hi, k.wantHi) << k.hi;
  }
  v.setVisibleRange3D(100, 200);
  EXPECT_EQ(v.increaseDisplayRange3D(-3), 48);  // one off the bottom, two off the top
  EXPECT_EQ(v.visibleMin3D, 101);
  EXPECT_EQ(v.visibleMax3D, 198);
  EXPECT_EQ(v.increaseDisplayRange3D(5), 51);
  EXPECT_EQ(v.visibleMin3D, 99);
  EXPECT_EQ(v.visibleMax3D, 201);
  // Moved past the bottom of the grey range, the window closes there instead of turning over.
  EXPECT_EQ(v.increaseDisplayPointer3D(-200), 10);
  EXPECT_EQ(v.visibleMin3D, 10);
  EXPECT_EQ(v.visibleMax3D, 10);
  v.setVisibleRange3D(900, 990);
  EXPECT_EQ(v.increaseDisplayPointer3D(50), 975);
  EXPECT_EQ(v.visibleMax3D, 1000);
  v.setVisibleRange3D(100, 120);
  EXPECT_EQ(v.increaseDisplayRange3D(-100), 0);  // the ends cross: the low end is held at the top
  EXPECT_EQ(v.visibleMin3D, 70);
  EXPECT_EQ(v.visibleMax3D, 70);
}

// A window moved or narrowed past an end of the grey range closes at that end; before, one
// end was clamped across the other and the window came out upside down.
TEST(AnaData3DShow, WindowPushedPastAnEndClosesThere) {
  CAnaDataqv v;
  v.grayMin = 10;
  v.grayMax = 1000;
  struct Case {
    const char* what;
    INT64 lo, hi;
    bool widen;
    int d;
    INT64 wantLo, wantHi, wantResult;
  } cases[] = {
      {"narrowed past the bottom", 10, 20, true, -100, 10, 10, 0},
      {"narrowed past both ends", 995, 999, true, -4000, 10, 10, 0},
      {"narrowed to a point inside", 100, 120, true, -100, 70, 70, 0},
      {"widened over both ends", 100, 120, true, 5000, 10, 1000, 495},
      {"moved past the bottom", 100, 200, false, -500, 10, 10, 10},
      {"moved past the top", 100, 200, false, 2000, 1000, 1000, 1000},
      {"moved to the top end", 900, 990, false, 50, 950, 1000, 975},
  };
  for (const Case& k : cases) {
    v.visibleMin3D = k.lo;
    v.visibleMax3D = k.hi;
    const INT64 r = k.widen ? v.increaseDisplayRange3D(k.d) : v.increaseDisplayPointer3D(k.d);
    EXPECT_EQ(v.visibleMin3D, k.wantLo) << k.what;
    EXPECT_EQ(v.visibleMax3D, k.wantHi) << k.what;
    EXPECT_EQ(r, k.wantResult) << k.what;
    EXPECT_LE(v.visibleMin3D, v.visibleMax3D) << k.what;
  }
}

TEST(AnaData3DShow, StepsComponentsAndSwitches) {
  CAnaDataqv v;
  sized(v, 256, 256, 160);
  v.set3DRenderStep(1, 0);
  INT64 x = 0, y = 0, z = 0;
  v.get3DRendSteps(x, y, z);
  EXPECT_EQ(x, 8);
  EXPECT_EQ(z, 5);
  v.set3DRenderStep(1, 200);
  v.get3DRendSteps(x, y, z);
  EXPECT_EQ(y, 85);
  EXPECT_EQ(z, 53);

  EXPECT_EQ(v.set3DRendMergeModality(2), 2u);
  EXPECT_EQ(v.set3DRendMergeModality(3), 0u);
  EXPECT_EQ(v.get3DRendMergeModality(), 2u);
  EXPECT_EQ(v.set3DRendMkCompnents(111), 111u);
  EXPECT_EQ(v.set3DRendMkCompnents(99), 0u);
  EXPECT_EQ(v.set3DRendMkCompnents(112), 0u);
  EXPECT_EQ(v.mkComponents, 111);
  struct Case {
    unsigned short c, mark, include;
  } cases[] = {{100, 0, 0},      {102, 0, 0},      {103, 0x1000, 1}, {105, 0x3000, 1}, {106, 0x4000, 1},
               {107, 0x1000, 0}, {109, 0x3000, 0}, {110, 0, 0},      {111, 0, 0},      {7, 0, 0}};
  for (const Case& c : cases) {
    unsigned short mark = 9, include = 9;
    CAnaData3DShow::getMks4MergeMkComponent(c.c, mark, include);
    EXPECT_EQ(mark, c.mark) << c.c;
    EXPECT_EQ(include, c.include) << c.c;
  }
  v.setSurfaceRender(5);
  EXPECT_EQ(v.surfaceRender, 1);
  EXPECT_EQ(v.getSurfaceRender(), 1);
  v.setSurfaceRender(0);
  EXPECT_EQ(v.getSurfaceRender(), 0);
  v.set3DRendCntMoveA3(1, 2, 3);
  double a = 0, b = 0, c = 0;
  v.get3DRendCntMoveA3(a, b, c);
  EXPECT_EQ(c, 3);
  v.show3DDataID = 0x3FFFFFFE;
  EXPECT_EQ(v.change3DShowDataID(), 0);
}

TEST(AnaData3DShow, ColoursMaterialAndFiducialSizes) {
  CAnaDataqv v;
  {
    ColorDialogScript colours;
    colours.choose(0x123456);
    colours.cancel();
    colours.choose(0x00ABCD);
    EXPECT_EQ(v.setDrawMark3Color(), 1);
    EXPECT_EQ(v.setDrawBasicColor(), 1);  // cancelled: kept
    EXPECT_EQ(v.setDrawColorMks(), 1);
  }
  unsigned long m1 = 0, m2 = 0, m3 = 0, m4 = 0, basic = 9;
  v.getMkColors(m1, m2, m3, m4, basic);
  EXPECT_EQ(m1, 0x0000FFu);
  EXPECT_EQ(m3, 0x123456u);
  EXPECT_EQ(m4, 0x00ABCDu);
  EXPECT_EQ(basic, 0u);

  v.setMaterialTransparency(nullptr);
  EXPECT_EQ(v.material.transparency, 1);
  v.setFiducialDrawSize(4.5);
  EXPECT_EQ(v.getFiducialDrawSize(), 4.5);
  EXPECT_EQ(v.fiducialsVoxel.size3D, 4.5);
  EXPECT_EQ(v.fiducialDrawSize, 4.5);
  EXPECT_EQ(v.getRawVtxNmls(), &v.rawVtxNmls);
}

TEST(AnaData3DShow, SelectorFitsAndRanges) {
  CAnaDataqv v;
  sized(v, 100, 80, 60);
  v.spaceX = 2;
  v.spaceY = 1;
  v.spaceZ = 0.5;
  v.planeX = 60;
  v.planeY = 40;
  v.planeZ = 10;
  INT64 r[6] = {-1, -1, -1, -1, -1, -1};
  EXPECT_EQ(v.get3DSelectRect(r[0], r[1], r[2], r[3], r[4], r[5], false), 0);
  EXPECT_EQ(r[0], -1);
  EXPECT_EQ(v.set3DPtCutShow(1, 1, 1), 0);
  EXPECT_EQ(v.setVoxelCut3DShow(1, 1, 1), 0);
  EXPECT_EQ(v.synchronize3DSelect(nullptr), 0);

  C3DSelectqv s;
  ASSERT_EQ(v.synchronize3DSelect(&s), 1);
  EXPECT_EQ(v.selector, &s);
  EXPECT_EQ(s.m_nSizeY, 80);
  EXPECT_EQ(s.m_dResX, 2);
  EXPECT_EQ(s.m_nLocX, 10);
  EXPECT_EQ(s.m_nLocZ, -20);

  // Centre 10, half size 5 on x with resolution 2, corner -100, spacing 2: (5*2+100)/2 .. (15*2+100)/2.
  v.lftPstBtmMm.centreX = -100;
  v.lftPstBtmMm.centreY = 0;
  v.lftPstBtmMm.centreZ = 0;
  s.m_nSizeX = 11;
  s.m_nSizeY = 400;
  s.m_nLocY = 0;
  s.m_nSizeZ = 10;
  s.m_nLocZ = 20;
  ASSERT_EQ(v.get3DSelectRect(r[0], r[1], r[2], r[3], r[4], r[5], true), 1);
  EXPECT_EQ(r[0], 55);
  EXPECT_EQ(r[1], 65);
  EXPECT_EQ(r[2], 0);   // raised to 0
  EXPECT_EQ(r[3], 80);  // lowered to the size itself
  EXPECT_EQ(r[4], 15);  // (15 * 0.5 - 0) / 0.5
  EXPECT_EQ(r[5], 25);

  s.m_nSizeX = 11;
  v.set3DPtCutShow(7, -3, 1.2);
  EXPECT_EQ(s.m_nLocX, 5 + 3);
  EXPECT_EQ(s.m_nLocY, 200 - 3);
  EXPECT_EQ(s.m_nLocZ, 5 + 2);
  EXPECT_EQ(s.m_dResZ, 0.5);
  v.setVoxelCut3DShow(-2, 0, 3);
  EXPECT_EQ(s.m_nLocX, 3);
  EXPECT_EQ(s.m_nLocZ, 8);
}

}  // namespace
