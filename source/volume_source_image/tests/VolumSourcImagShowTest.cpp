/*
 * Checks how a volume image turns sample values into colours, colour scale bars and coloured 3D
 * points. Tests build small images, mostly through setImage(), schemeImage() or stepImage(), then
 * write cuts, ranges, limits and scheme straight into the fields and compare what the lookup or
 * drawing calls give. Values above cutPos run towards compMax on the activation side, values below
 * cutNeg towards compMin on the suppression side. Some calls also write repaired settings back
 * into the image, so several tests read the fields again afterwards. Bars are drawn on a Canvas
 * and judged by single pixels.
 */
#include "source/volume_source_image/VolumSourcImag.h"

#include "source/volume_source_image/tests/ShowFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using showtest::Canvas;
using showtest::goldenImage;
using showtest::setImage;

// One-value image with component-0 cuts 0.5 / -0.5 and ranges 1 / -1.
void schemeImage(CVolumSourcImagqv& m, int mode) {
  // The 0.0 sample makes the image non-empty, without which colour lookups and bars are refused.
  // Tests that pass a value to getRGB4VoxelV1D1() do not depend on the sample itself.
  setImage(m, 1, 1, 1, 1, {0.0});
  m.colorMode = mode;
  m.cutPos[0] = 0.5;
  m.compMax[0] = 1.0;
  m.cutNeg[0] = -0.5;
  m.compMin[0] = -1.0;
  // The limits sit inside the ranges, so a value such as 0.9 is beyond the limit yet within the
  // range. The horizontal graded bar test relies on that gap, the vertical one closes it.
  m.showHigh[0] = 0.8;
  m.showLow[0] = -0.8;
}

}  // namespace

TEST(VolumSourcImagShowColour, TablesOfTheColourMapMatchTheirRules) {
  CVolumSourcImagqv m;
  using namespace colourgold;
  // The size travels with each pair because the M4 tables have 768 entries and the others 256; one
  // shared bound would miss entries or read past the end.
  struct Table {
    const char* name;
    const DWORD* actual;
    const unsigned int* expected;
    int size;
  } tables[] = {{"M2+", m.colorMap.red256, kM2p, 256},   {"M2-", m.colorMap.blue256, kM2m, 256},
                {"M3+", m.colorMap.hot256, kM3p, 256},   {"M3-", m.colorMap.cold256, kM3m, 256},
                {"M4+", m.colorMap.hot768, kM4p, 768},   {"M4-", m.colorMap.cold768, kM4m, 768}};
  for (const Table& t : tables)
    for (int k = 0; k < t.size; ++k) ASSERT_EQ(t.actual[k], t.expected[k]) << t.name << "[" << k << "]";
}

TEST(VolumSourcImagShowColour, EveryVoxelOfEachSchemeAsNumPyColoursIt) {
  for (const colourgold::SchemeCase& c : colourgold::kSchemes) {
    CVolumSourcImagqv m;
    goldenImage(m);
    m.colorMode = c.colorMode;
    m.viewMode = c.viewMode;
    // i must advance in the order of the stored colours: z fastest, then y, then x. Another loop
    // nesting would compare voxels with their neighbours' colours.
    int i = 0;
    for (int64_t ix = 0; ix < colourgold::kNx; ++ix)
      for (int64_t iy = 0; iy < colourgold::kNy; ++iy)
        for (int64_t iz = 0; iz < colourgold::kNz; ++iz, ++i)
          ASSERT_EQ(m.getRGB4VoxelW(ix, iy, iz), c.colours[i])
              << "scheme " << c.colorMode << " view " << c.viewMode << " voxel " << ix << "," << iy << "," << iz;
  }
}

TEST(VolumSourcImagShowColour, OneValueEdgeCases) {
  // Colours hold red in the low byte: 0x00C3FF is red 255, green 195, blue 0.
  struct Case {
    int mode;
    double value;
    unsigned int colour;
  } cases[] = {
      {2, 0.75, 0x00007F}, {2, 0.5, 0},          {2, 2.0, 0x0000FF},   {2, -0.5, 0},
      {3, 0.9, 0x00C3FF},  {4, 0.9, 0xFFFFFF},   {4, 0.5000001, 0x000041},
      {1, 0.2, 0},         {1, 0.6, 0x0000FF},   {1, 50.0, 0x0000FF},  {1, -0.6, 0xFF0000},
      {0, 0.0, 0x00FF00},  {5, 0.9, 0},          {-1, 0.9, 0},
  };
  // In scheme 2 the value 0.75 lies halfway from the cut 0.5 to the range 1, and 0.5 x 255 = 127.5
  // is truncated to 0x7F. The cut itself gives 0, and 2.0 stays at 255. Scheme 4 already starts at
  // red 65 just above the cut. Modes 5 and -1 select no scheme and give 0.
  for (const Case& c : cases) {
    CVolumSourcImagqv m;
    schemeImage(m, c.mode);
    EXPECT_EQ(m.getRGB4VoxelV1D1(c.value), c.colour) << "scheme " << c.mode << " value " << c.value;
  }
  // Scheme 0 colours the value 0.0 green, as the table above shows, so the zeros here come from
  // the shown flag and, for the second image, from the absence of samples.
  CVolumSourcImagqv hidden;
  schemeImage(hidden, 0);
  hidden.shown = 0;
  EXPECT_EQ(hidden.getRGB4VoxelV1D1(0.0), 0u);
  CVolumSourcImagqv empty;
  empty.colorMode = 0;
  EXPECT_EQ(empty.getRGB4VoxelV1D1(0.0), 0u) << "no samples, no colour";
}

// One image is changed step by step, so later expectations depend on earlier assignments. The
// values feed red, green and blue in that order, each scaled with the cut and range of its own
// component.
TEST(VolumSourcImagShowColour, TwoAndThreeValueForms) {
  CVolumSourcImagqv m;
  schemeImage(m, 3);
  m.cutPos[1] = 0.5;
  m.compMax[1] = 1.0;
  m.cutNeg[1] = -0.5;
  m.compMin[1] = -1.0;
  // red 1, green 0: the sum must exceed 1.
  EXPECT_EQ(m.getRGB4VoxelV1D2all(0.5 + 1.5 / 510, 0.0), 0u);
  // The excess is divided by the range width: 2.5 / 510 / 0.5 x 255 = 2.5, truncated to red 2. The
  // half keeps floating-point error from tipping the result to a neighbouring integer.
  EXPECT_EQ(m.getRGB4VoxelV1D2all(0.5 + 2.5 / 510, 0.0), 2u);
  EXPECT_EQ(m.getRGB4VoxelV1D2all(1.0, 1.0), 0x00FFFFu);
  // A zero-width range refuses the two-value colour but only silences one side of three values.
  m.compMax[1] = m.cutPos[1];
  EXPECT_EQ(m.getRGB4VoxelV1D2all(1.0, 1.0), 0u);
  m.cutPos[2] = 0.5;
  m.compMax[2] = 1.0;
  // Component 1 still has the zero-width range set above, so green stays 0 while red and blue
  // reach 255.
  EXPECT_EQ(m.getRGB4VoxelV1D3all(1.0, 1.0, 1.0), 0xFF00FFu);
  EXPECT_EQ(m.getRGB4VoxelV1D3(1.0, 1.0, 1.0), 0xFF00FFu);
}

TEST(VolumSourcImagShowColour, ViewModeAndShownComponentsStayInsideTheVoxel) {
  // viewMode 5 on three values: three components, stored as 2.
  CVolumSourcImagqv three;
  setImage(three, 1, 1, 1, 3, {1.0, 1.0, 1.0});
  for (int c = 0; c < 3; ++c) {
    three.cutPos[c] = 0.5;
    three.compMax[c] = 1.0;
    three.cutNeg[c] = -0.5;
    three.compMin[c] = -1.0;
  }
  // Mode 5 asks for more components than the voxel holds. The lookup lowers it to 3 - 1 = 2 and
  // stores that, so reading a colour can change the image.
  three.viewMode = 5;
  EXPECT_EQ(three.getRGB4VoxelW(0, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(three.viewMode, 2);
  // A file's shown component 7 and viewMode 2 on a one-value image read that value only.
  CVolumSourcImagqv one;
  schemeImage(one, 2);
  one.sliceData[0] = 2.0;
  one.showComp[0] = 7;
  one.showComp[1] = -3;
  // Mode 2 would need three values and component 7 an eighth, from a block that holds one. Both
  // have to be brought inside before the samples are read, and the repaired numbers stay in the
  // image.
  one.viewMode = 2;
  EXPECT_EQ(one.getRGB4VoxelW(0, 0, 0), 0x0000FFu);
  EXPECT_EQ(one.viewMode, 0);
  EXPECT_EQ(one.showComp[0], 0);
  EXPECT_EQ(one.showComp[1], 0);
  // Outside the grid, negative or beyond.
  EXPECT_EQ(one.getRGB4VoxelW(1, 0, 0), 0u);
  EXPECT_EQ(one.getRGB4VoxelW(0, -1, 0), 0u);
}

TEST(VolumSourcImagShowColour, MergedPeaksWithoutAnAbsorbingPeakGiveNoColour) {
  CVolumSourcImagqv m;
  schemeImage(m, 0);
  // This green is the baseline: the zeros that follow come from mergePeak alone, since nothing
  // else changes and the image has no peak that could absorb the voxel.
  EXPECT_EQ(m.getRGB4Voxel(0, 0, 0), 0x00FF00u);
  m.peaks.mergePeak = 1;
  EXPECT_EQ(m.getRGB4Voxel(0, 0, 0), 0u);
  EXPECT_EQ(m.getRGB4VoxelP(3, 0, 0), 0u);
}

TEST(VolumSourcImagShowColour, SliceViewGivesTheCurrentSlice) {
  CVolumSourcImagqv m;
  // Two slices of two voxels lie one after the other, so slice 1 is {3, 4} and starts at offset 2.
  setImage(m, 2, 1, 1, 1, {1, 2, 3, 4}, 2);
  m.sliceCurrent = 1;
  // Writing sliceCurrent is a plain field store; this call then brings the slice pointer in line
  // with it.
  m.pointSliceDataAtCurrent();
  m.stepX = 2.5;
  m.originSphere.centreX = -1;
  double step = 0, ox = 0, oy = 0, oz = 0;
  int64_t nx = 0, ny = 0, nz = 0;
  EXPECT_EQ(m.getSam2DView(step, ox, oy, oz, nx, ny, nz), m.getTimeVoxelPt() + 2);
  EXPECT_EQ(step, 2.5);
  EXPECT_EQ(ox, -1);
  EXPECT_EQ(nx, 2);
  CVolumSourcImagqv empty;
  // A value the call would not produce by itself, so that a write to the output would show.
  step = 9;
  EXPECT_EQ(empty.getSam2DView(step, ox, oy, oz, nx, ny, nz), nullptr);
  EXPECT_EQ(step, 9) << "outputs untouched without samples";
}

// ---- colour scale bars ----

TEST(VolumSourcImagShowBar, RefusalsAndRangeRepair) {
  // RGB(1, 2, 3) is the canvas background in these tests; a pixel that still has it was not drawn
  // on.
  Canvas canvas(200, 300);
  CVolumSourcImagqv m;
  schemeImage(m, 2);
  EXPECT_EQ(m.drawSamColorScaleV(nullptr, CRect(0, 0, 20, 200), 10), 0);
  // What is too small here is the thickness across the bar: the width for the vertical form, the
  // height for the horizontal one.
  EXPECT_EQ(m.drawSamColorScaleV(&canvas.dc, CRect(0, 0, 4, 200), 10), 0);
  EXPECT_EQ(m.drawSamColorScaleH(&canvas.dc, CRect(0, 0, 200, 4), 10), 0);
  CVolumSourcImagqv empty;
  EXPECT_EQ(empty.drawSamColorScaleV(&canvas.dc, CRect(0, 0, 20, 200), 10), 0);
  m.colorMode = 5;
  // The result 1 means that the arguments were accepted, not that something was painted.
  EXPECT_EQ(m.drawSamColorScaleV(&canvas.dc, CRect(0, 0, 20, 200), 10), 1);
  EXPECT_EQ(canvas.dc.GetPixel(10, 100), RGB(1, 2, 3)) << "an unknown scheme draws nothing";
  // The ranges are repaired and stay repaired.
  m.compMax[0] = 0;
  m.cutPos[0] = 0.5;
  m.compMin[0] = 0.2;
  m.cutNeg[0] = -3;
  // Scheme 5 is still set, so the repair happens even when no band is drawn. A maximum of 0
  // becomes 1e-16, and a cut above it is pulled to 1e-16 below the maximum, which is 0; the
  // negative side mirrors this.
  m.drawSamColorScaleV(&canvas.dc, CRect(0, 0, 20, 200), 10);
  EXPECT_EQ(m.compMax[0], 1e-16);
  EXPECT_EQ(m.cutPos[0], 1e-16 - 1e-16);
  EXPECT_EQ(m.compMin[0], -1e-16);
  EXPECT_EQ(m.cutNeg[0], -1e-16 + 1e-16);
}

TEST(VolumSourcImagShowBar, AStepTooSmallToChangeTheValuesStillEnds) {
  // d = 3e-6 / 4 is below half the spacing of doubles near 1e10, so adding it changes nothing.
  Canvas canvas(200, 300);
  // A loop that waited for the value to reach the range by adding d would never finish, so
  // returning at all is the main thing checked. Both sides get the same narrow gap.
  for (int mode : {2, 4}) {
    CVolumSourcImagqv m;
    schemeImage(m, mode);
    m.compMax[0] = 1e10;
    m.cutPos[0] = 1e10 - 3e-6;
    m.compMin[0] = -1e10;
    m.cutNeg[0] = -1e10 + 3e-6;
    EXPECT_EQ(m.drawSamColorScaleV(&canvas.dc, CRect(0, 0, 20, 200), 8), 1);
    EXPECT_EQ(m.drawSamColorScaleH(&canvas.dc, CRect(0, 0, 200, 20), 8), 1);
    // The largest 32-bit int is odd; rounding it up to an even count, as 7 becomes 8 in the next
    // test, would leave the range of int.
    EXPECT_EQ(m.drawSamColorScaleV(&canvas.dc, CRect(0, 0, 20, 200), 2147483647), 1);
  }
}

TEST(VolumSourcImagShowBar, VerticalGradedBandsGrowFromTheMiddle) {
  // Rectangle 20 x 200 at x 10: 8 steps for steps 7, so bands of (200 / 8) / 2 = 12 pixels.
  Canvas canvas(200, 300);
  CVolumSourcImagqv m;
  schemeImage(m, 4);
  m.compMax[0] = 1.0;
  // Limits equal to the ranges leave no band beyond the limit, so the scheme's plain gradient
  // fills the bar.
  m.showHigh[0] = 1.0;
  m.showLow[0] = -1.0;
  ASSERT_EQ(m.drawSamColorScaleV(&canvas.dc, CRect(10, 0, 30, 200), 7), 1);
  // The first activation band (at the threshold) spans y 100 .. 111 and is black; the next one is
  // above it and coloured.
  EXPECT_EQ(canvas.dc.GetPixel(20, 105), RGB(0, 0, 0));
  // The second activation band covers y 88 .. 99.
  EXPECT_NE(canvas.dc.GetPixel(20, 94), RGB(0, 0, 0));
  // The first suppression band starts one band lower (y 112) and is black as well.
  EXPECT_EQ(canvas.dc.GetPixel(20, 117), RGB(0, 0, 0));
  // The second suppression band starts at 112 + 12 = 124.
  EXPECT_NE(canvas.dc.GetPixel(20, 129), RGB(0, 0, 0));
  EXPECT_EQ(canvas.dc.GetPixel(5, 100), RGB(1, 2, 3)) << "nothing left of the rectangle";
  // With n = 4 there are five activation bands: up to y 100 - 4 x 12 = 52.
  EXPECT_NE(canvas.dc.GetPixel(20, 53), RGB(1, 2, 3));
  EXPECT_EQ(canvas.dc.GetPixel(20, 50), RGB(1, 2, 3));
}

TEST(VolumSourcImagShowBar, StepsBelowSixUseSix) {
  for (int steps : {3, -5, 6}) {
    // Each count gets its own canvas; bands left from an earlier pass would otherwise satisfy the
    // checks below.
    Canvas canvas(200, 300);
    CVolumSourcImagqv m;
    schemeImage(m, 2);
    m.compMax[0] = 2.0;
    m.showHigh[0] = 1.0;
    // 240 pixels high, 6 steps: bands of 20 pixels, three steps per side, so four bands upward
    // reaching y 120 - 3 x 20 = 60.
    ASSERT_EQ(m.drawSamColorScaleV(&canvas.dc, CRect(0, 0, 20, 240), steps), 1);
    // The fourth band covers y 60 .. 79, so 61 lies just inside the top edge and 58 just outside.
    EXPECT_NE(canvas.dc.GetPixel(10, 61), RGB(1, 2, 3)) << steps;
    EXPECT_EQ(canvas.dc.GetPixel(10, 58), RGB(1, 2, 3)) << steps;
  }
}

TEST(VolumSourcImagShowBar, HorizontalGradedBandsRunOutwardFromTheMiddle) {
  // Rectangle 200 x 20 at y 10, 8 steps: n = 4 and bands of (200 / 8) / 2 = 12 pixels. Scheme 3
  // with cuts 0.5 / -0.5, ranges 1 / -1 and limits 0.8 / -0.8: the activation bands for 0.5,
  // 0.625, 0.75 get red 125, 189, 253, those for 0.875 and 1.0 lie beyond the limit (yellow);
  // the suppression side mirrors it in blue and cyan, from x 88 leftward.
  Canvas canvas(300, 100);
  CVolumSourcImagqv m;
  schemeImage(m, 3);
  ASSERT_EQ(m.drawSamColorScaleH(&canvas.dc, CRect(0, 10, 200, 30), 8), 1);
  // The probes sit on band edges: 111 and 112 straddle the first boundary to the right, 88 and 87
  // the first to the left. Five bands of 12 pixels per side give 100 + 60 = 160 and 100 - 60 = 40
  // as the outer ends. Unlike in the vertical bar, the first suppression band directly adjoins the
  // middle.
  const struct {
    int x;
    COLORREF colour;
  } bands[] = {{100, RGB(125, 0, 0)},   {111, RGB(125, 0, 0)},  {112, RGB(189, 0, 0)}, {124, RGB(253, 0, 0)},
               {136, RGB(255, 255, 0)}, {159, RGB(255, 255, 0)}, {160, RGB(1, 2, 3)},  {99, RGB(0, 0, 125)},
               {88, RGB(0, 0, 125)},    {87, RGB(0, 0, 189)},    {64, RGB(0, 0, 253)}, {52, RGB(0, 255, 255)},
               {40, RGB(0, 255, 255)},  {39, RGB(1, 2, 3)}};
  for (const auto& b : bands) EXPECT_EQ(canvas.dc.GetPixel(b.x, 20), b.colour) << "x " << b.x;
  EXPECT_EQ(canvas.dc.GetPixel(120, 5), RGB(1, 2, 3)) << "nothing above the rectangle";
}

TEST(VolumSourcImagShowBar, TwoColourSchemeInBothOrientations) {
  Canvas canvas(300, 300);
  CVolumSourcImagqv m;
  schemeImage(m, 1);
  // Scheme 1 has no gradient: each side is painted in one of these two colours, whatever the
  // value.
  m.colorActive = RGB(200, 0, 0);
  m.colorSuppressive = RGB(0, 0, 200);
  ASSERT_EQ(m.drawSamColorScaleV(&canvas.dc, CRect(0, 0, 20, 200), 10), 1);
  // With 10 steps a band is 10 pixels, so y 60 and 140 lie well within the two halves around y
  // 100. Activation is above the middle here and to the right of it in the horizontal bar.
  EXPECT_EQ(canvas.dc.GetPixel(10, 60), RGB(200, 0, 0));
  EXPECT_EQ(canvas.dc.GetPixel(10, 140), RGB(0, 0, 200));
  Canvas wide(300, 100);
  ASSERT_EQ(m.drawSamColorScaleH(&wide.dc, CRect(0, 10, 200, 30), 10), 1);
  EXPECT_EQ(wide.dc.GetPixel(120, 20), RGB(200, 0, 0));
  EXPECT_EQ(wide.dc.GetPixel(70, 20), RGB(0, 0, 200));
  EXPECT_EQ(wide.dc.GetPixel(120, 5), RGB(1, 2, 3));
}

// ---- 3D: points ----

namespace {

// Steps 2, 3, 3 and origin 0; voxel (1, 2, 0) is red 200 and (1, 3, 0) green 200.
void stepImage(CVolumSourcImagqv& m) {
  std::vector<double> v(3 * 4 * 2, 0.0);
  // Same layout as the image block, z fastest: at(1, 2, 0) = (1 x 4 + 2) x 2 = 12.
  auto at = [](int ix, int iy, int iz) { return (ix * 4 + iy) * 2 + iz; };
  v[at(1, 2, 0)] = 1.0;
  v[at(1, 3, 0)] = -1.0;
  setImage(m, 3, 4, 2, 1, v);
  // The steps differ on purpose. With the X step, y 7 would give 7 / 2 -> 3, the green voxel,
  // instead of the red one at 2.
  m.stepX = 2;
  m.stepY = 3;
  m.stepZ = 3;
  m.colorMode = 1;
  m.cutPos[0] = 0.5;
  m.cutNeg[0] = -0.5;
  m.colorActive = RGB(200, 0, 0);
  m.colorSuppressive = RGB(0, 200, 0);
}

}  // namespace

TEST(VolumSourcImagShow3D, EveryPointFormUsesEachAxissOwnStep) {
  CVolumSourcImagqv m;
  stepImage(m);
  const double p[3] = {3, 7, 1};  // x 3 / 2 -> 1, y 7 / 3 -> 2, z 1 / 3 -> 0
  float f[3];
  ASSERT_EQ(m.getSamPtColorF(p, f), 1);
  // Floating-point forms also use the 0 .. 255 scale, not 0 .. 1.
  EXPECT_EQ(f[0], 200.0f);
  EXPECT_EQ(f[1], 0.0f);
  float r = -1, g = -1, b = -1;
  ASSERT_EQ(m.getSamPtColorFX(p, r, g, b), 1);
  EXPECT_EQ(r, 200.0f);
  uint32_t dw[3];
  ASSERT_EQ(m.getSamPtColorDW(p, dw), 1);
  EXPECT_EQ(dw[0], 200u);
  unsigned char uc[3];
  ASSERT_EQ(m.getSamPtColorUC(p, uc), 1);
  EXPECT_EQ(uc[0], 200);
  double d[3];
  ASSERT_EQ(m.getSamPtColor(p, d), 1);
  EXPECT_EQ(d[0], 200.0);
  double value = 0;
  ASSERT_EQ(m.getSamPtVoxelD(p, value), 1);
  EXPECT_EQ(value, 1.0);
}

TEST(VolumSourcImagShow3D, PointsAtAndBeyondTheGridEdges) {
  CVolumSourcImagqv m;
  stepImage(m);
  m.originSphere.centreX = 10;
  // Filled with 9 so that the zero expected after a refusal must have been written by the call.
  float f[3] = {9, 9, 9};
  // (9 - 10) / 2 = -0.5 is truncated to 0. That voxel holds 0.0, between the cuts, so the result 1
  // reports a voxel found rather than a visible colour.
  const double halfBelow[3] = {9, 0, 0};
  EXPECT_EQ(m.getSamPtColorF(halfBelow, f), 1) << "half a step below the origin is voxel 0";
  const double fullBelow[3] = {8, 0, 0};
  EXPECT_EQ(m.getSamPtColorF(fullBelow, f), 0);
  EXPECT_EQ(f[0], 0.0f);
  // (16 - 10) / 2 = 3, the first index past the three voxels along X.
  const double beyond[3] = {10 + 3 * 2, 0, 0};
  unsigned char uc[3];
  EXPECT_EQ(m.getSamPtColorUC(beyond, uc), 0);
  // NaN fails every ordered comparison and has no integer value, so it must be refused before an
  // index is formed.
  const double nan[3] = {std::nan(""), 0, 0};
  double value = 5;
  EXPECT_EQ(m.getSamPtVoxelD(nan, value), 0);
  EXPECT_EQ(value, 0.0);
  CVolumSourcImagqv empty;
  EXPECT_EQ(empty.getSamPtColorF(halfBelow, f), 0);
}

TEST(VolumSourcImagShow3D, MergedPeakFormsWithoutAnAbsorbingPeak) {
  CVolumSourcImagqv m;
  stepImage(m);
  m.peaks.mergePeak = 1;
  EXPECT_TRUE(m.isMergeSamPeak());
  // Without merging this point is red 200; with merging and no peak, each form returns 0 and
  // clears its output.
  const double p[3] = {3, 7, 1};
  float f[3] = {1, 1, 1};
  EXPECT_EQ(m.getSamPtColorF(p, f), 0);
  EXPECT_EQ(f[0], 0.0f);
  uint32_t dw[3] = {1, 1, 1};
  EXPECT_EQ(m.getSamPtColorDW(p, dw), 0) << "no peaks in the package";
  EXPECT_EQ(dw[0], 0u);
  float r = 1, g = 1, b = 1;
  EXPECT_EQ(m.getSamPtColorFX(p, r, g, b), 0);
  EXPECT_EQ(r, 0.0f);
}

// A point within the merge radius of a peak takes the colour of the peak's voxel.
TEST(VolumSourcImagShow3D, MergedPeakColoursAPointNearAPeakWithThePeaksVoxel) {
  CVolumSourcImagqv m;
  stepImage(m);
  m.peaks.mergePeak = 1;
  m.peaks.mergeAll = 1;
  m.peaks.mergeRadius = 4.0;
  // The records must exist before the reference below is taken.
  ASSERT_EQ(m.peaks.checkInitPeaks(1, 1), 1);
  SAM_PEAK& peak = m.peaks.records[0][0];
  peak.flag = 1;
  peak.gridX = 1;
  peak.gridY = 2;
  peak.gridZ = 0;
  peak.locX = 2;  // index x step + origin 0
  peak.locY = 6;
  peak.locZ = 0;
  const double atPeak[3] = {2, 6, 0};
  const double nearPeak[3] = {2, 9.1, 0};  // voxel (1, 3, 0), suppressive, 3.1 mm from the peak
  const double farAway[3] = {2, 11, 0};    // the same voxel, 5 mm from the peak
  uint32_t own[3] = {0, 0, 0}, peakColour[3] = {0, 0, 0}, dw[3] = {0, 0, 0};
  // With merging off the two points show the colours of their own voxels. They have to differ, or
  // the later match with the peak's colour would prove nothing.
  m.peaks.mergePeak = 0;
  ASSERT_EQ(m.getSamPtColorDW(nearPeak, own), 1);
  ASSERT_EQ(m.getSamPtColorDW(atPeak, peakColour), 1);
  ASSERT_NE(std::vector<uint32_t>(own, own + 3), std::vector<uint32_t>(peakColour, peakColour + 3));
  m.peaks.mergePeak = 1;
  ASSERT_EQ(m.getSamPtColorDW(nearPeak, dw), 1);
  EXPECT_EQ(std::vector<uint32_t>(dw, dw + 3), std::vector<uint32_t>(peakColour, peakColour + 3));
  // 5 mm exceeds the radius 4, and the point does not fall back to its own voxel's colour.
  EXPECT_EQ(m.getSamPtColorDW(farAway, dw), 0);
}

TEST(VolumSourcImagShow3D, MagnitudeByViewMode) {
  CVolumSourcImagqv m;
  setImage(m, 1, 1, 1, 3, {3, 4, 12});
  m.showComp[0] = 0;
  m.showComp[1] = 1;
  m.showComp[2] = 2;
  m.stepX = m.stepY = m.stepZ = 1;
  const double p[3] = {0.5, 0.5, 0.5};
  double v = 0;
  // View mode n combines n + 1 components as a root of squares: 3, then sqrt(9 + 16) = 5, then
  // sqrt(9 + 16 + 144) = 13.
  for (auto [mode, expected] : {std::pair{0, 3.0}, {1, 5.0}, {2, 13.0}}) {
    m.viewMode = mode;
    ASSERT_EQ(m.getSamPtVoxelD(p, v), 1);
    EXPECT_DOUBLE_EQ(v, expected) << mode;
  }
}

TEST(VolumSourcImagShow3D, DisplayLimitsStayBetweenCutsAndRanges) {
  CVolumSourcImagqv m;
  m.compMax[2] = 4;
  m.cutPos[2] = 1;
  m.compMin[2] = -4;
  m.cutNeg[2] = -1;
  // Component 5 is clamped to 2, the last one. The limits 10 and -10 are cut to the ranges; below,
  // 0.5 and -0.2 are pushed out to the cuts 1 and -1.
  EXPECT_EQ(m.setShowMaxLimits(5, 10, -10), 1);
  EXPECT_EQ(m.showHigh[2], 4);
  EXPECT_EQ(m.showLow[2], -4);
  m.setShowMaxLimits(2, 0.5, -0.2);
  EXPECT_EQ(m.showHigh[2], 1);
  EXPECT_EQ(m.showLow[2], -1);
  double hi = 0, lo = 0;
  EXPECT_EQ(m.getShowMaxLimits(9, hi, lo), 1);
  EXPECT_EQ(hi, 1);
  EXPECT_EQ(lo, -1);
}

TEST(VolumSourcImagShow3D, AutoFocusFitsLimitsAndCutsToTheRanges) {
  CVolumSourcImagqv m;
  setImage(m, 2, 1, 1, 1, {-2, 6});
  m.compMax[0] = 6;  // what the range computation gives for this slice
  m.compMin[0] = -2;
  // A ratio other than 1 shows that focusing resets it. The cuts become half of each range: 6 / 2
  // = 3 and -2 / 2 = -1.
  m.colorScaleRatio[0] = 3;
  ASSERT_EQ(m.autoFocusCurrentSlice(), 1);
  EXPECT_EQ(m.cutPos[0], 3);
  EXPECT_EQ(m.cutNeg[0], -1);
  EXPECT_EQ(m.showHigh[0], 6);
  EXPECT_EQ(m.showLow[0], -2);
  EXPECT_EQ(m.colorScaleRatio[0], 1);
  EXPECT_EQ(m.autoFocusAllSlices(), 1);
  EXPECT_EQ(m.cutPos[0], 3);
}

TEST(VolumSourcImagShow3D, FlagsIdsAndColourRange) {
  CVolumSourcImagqv m;
  // -1 asks for the next number, and from this value the count starts again at 0. Other arguments,
  // like 7 below, are taken as they are.
  m.showDataID = 1073741823;
  EXPECT_EQ(m.changeShowDataID(-1), 0);
  EXPECT_EQ(m.changeShowDataID(-1), 1);
  EXPECT_EQ(m.changeShowDataID(7), 7);
  EXPECT_EQ(m.setHideSelectRegion(true), 1);
  EXPECT_EQ(m.setHideSelectRegion(false), 0);
  // The result 1 is not the new flag, whereas setHideSelectRegion() does return the state it has
  // set.
  EXPECT_EQ(m.setShowFiducialPt(0), 1);
  EXPECT_EQ(m.getShowFiducialPt(), 0);
  double range[3] = {1, 1, 1};
  EXPECT_EQ(m.getSamColorRange(range), 0);
  EXPECT_EQ(range[0], 0);
  setImage(m, 1, 1, 1, 1, {0});
  // The result is 0 with samples too, so only the array tells the two cases apart.
  EXPECT_EQ(m.getSamColorRange(range), 0);
  EXPECT_EQ(range[2], 256);
}

TEST(VolumSourcImagShow3D, SchemeColoursFromTheColourChooser) {
  // Answers are queued and used up in call order, one for each colour dialog. A cancelled dialog
  // also takes one, and its setter still returns 1.
  testsupport::ColorDialogScript chooser;
  CVolumSourcImagqv m;
  m.colorActive = 0x0000FF;
  chooser.choose(0x123456);
  chooser.cancel();
  chooser.choose(0x00ABCD);
  EXPECT_EQ(m.setActiveColor(), 1);
  EXPECT_EQ(m.colorActive, 0x123456);
  EXPECT_EQ(m.setSuppressiveColor(), 1);
  EXPECT_EQ(m.colorSuppressive, 0xFF0000) << "cancel keeps the colour";
  EXPECT_EQ(m.setBasicColor(), 1);
  EXPECT_EQ(m.colorOne, 0x00ABCD);
  ASSERT_EQ(chooser.initialColors().size(), 3u);
  EXPECT_EQ(chooser.initialColors()[0], 0x0000FFu);
}
