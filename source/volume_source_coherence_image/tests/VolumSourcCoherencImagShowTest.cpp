/*
 * Checks the colours, link sizes, legend and 3D point queries that an image derives from its
 * current slice and its public display fields. Many tests follow one path: allocate a small grid,
 * make a slice current, set cuts, extremes and limits by hand, then compare returned colours or
 * painted pixels with worked values. Allocation has to come before slice selection, and a missing
 * slice is tested as a case of its own. Canvas supplies a surface with a known background, while
 * recorders and scripts stand in for dialogs. The last test runs tabulated reference values
 * through the same colour and link functions.
 */
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include "source/volume_source_image/tests/ShowFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>

#include "data/NetworkDisplayGoldens.inc"

namespace {

using Image = CVolumSourcCoherencImagqv;
using showtest::Canvas;

// A w x h x d grid with one slice (current), steps 1, origin 0; every value v.
void make(Image& image, int64_t w, int64_t h, int64_t d, double v = 0) {
  // The ASSERT_ macros return from the function they stand in, so this helper has to be void.
  ASSERT_NE(image.checkInit(1, w, h, d, true), nullptr);
  ASSERT_EQ(image.setTimeSliceData(0), 1);
  image.samStep[0] = image.samStep[1] = image.samStep[2] = 1.0;
  // Each slice is a square matrix with one row and one column per voxel: a 2 x 2 x 2 grid has n =
  // 8 and 64 values.
  const int64_t n = image.getSizeWHD();
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < n; ++j) image.netTimVxlData[0][i][j] = v;
}

// Component 0 with cuts 0.5 / -0.5, extremes 1 / -1 and display limits 0.8 / -0.8.
void scheme(Image& image, int mode) {
  // One voxel is enough, because the grid just has to supply a current slice. A second call on the
  // same image keeps the allocation, and fields not set here, such as samShown, keep their values.
  make(image, 1, 1, 1);
  image.colorMode = mode;
  image.cutActive[0] = 0.5;
  image.samMax[0] = 1.0;
  image.cutSuppress[0] = -0.5;
  image.samMin[0] = -1.0;
  image.limitActive[0] = 0.8;
  image.limitSuppress[0] = -0.8;
}

}  // namespace

// Size grows linearly with the magnitude: 0.55 lies (0.55 - 0.1) / (1.0 - 0.1) = 0.5 of the way,
// so 3 + 0.5 * 6 = 6. Magnitudes outside the range are held at 3 or 9.
TEST(VolumSourcCoherencImagShow2D, LinkSizeFollowsTheValueBetweenThresholdAndRangeMaximum) {
  Image image;  // threshold 0.1, range maximum 1.0, link sizes 3 to 9
  const struct {
    double v, expected;
  } cases[] = {{0.55, 6.0}, {-0.55, 6.0}, {0.1, 3.0}, {0.05, 3.0}, {1.0, 9.0}, {2.5, 9.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(image.getConnectSz4CohValue(c.v), c.expected) << c.v;
  // With the maximum at or below the threshold there is no width to divide by, so a fixed size of
  // 1 is expected.
  image.cohRangeMax = 0.1;
  EXPECT_EQ(image.getConnectSz4CohValue(0.7), 1.0) << "an empty range";
  image.cohRangeMax = 0.05;
  EXPECT_EQ(image.getConnectSz4CohValue(0.7), 1.0);
}

TEST(VolumSourcCoherencImagShow2D, CoherenceRangeFromTheCurrentSlice) {
  Image image;
  ASSERT_NE(image.checkInit(2, 3, 1, 1, true), nullptr);
  ASSERT_EQ(image.setTimeSliceData(1), 1);
  const double slice[3][3] = {{1.0, -0.2, 0.5}, {0.3, 1.0, -0.6}, {0.4, 0.25, 1.0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      image.netTimVxlData[1][i][j] = slice[i][j];
      image.netTimVxlData[0][i][j] = 7.0;  // another slice: never read
    }
  image.timeSliceID = 7;  // brought into the slices
  // Magnitudes count, so -0.6 supplies the maximum. The argument 1 skips the diagonal and 0
  // includes it. The threshold lands midway in the range found: (0.2 + 0.6) / 2 = 0.4 here, and
  // (0.2 + 1.0) / 2 = 0.6 once the diagonal ones count.
  ASSERT_EQ(image.autoFitColor2Sci(1), 1);
  EXPECT_DOUBLE_EQ(image.cohRangeMin, 0.2);
  EXPECT_DOUBLE_EQ(image.cohRangeMax, 0.6);
  EXPECT_DOUBLE_EQ(image.netThreshold[0], 0.4);
  ASSERT_EQ(image.autoFitColor2Sci(0), 1);
  EXPECT_DOUBLE_EQ(image.cohRangeMin, 0.2);
  EXPECT_DOUBLE_EQ(image.cohRangeMax, 1.0);
  EXPECT_DOUBLE_EQ(image.netThreshold[0], 0.6);

  Image one;  // without its diagonal a single voxel has no entries
  make(one, 1, 1, 1, 0.9);
  ASSERT_EQ(one.autoFitColor2Sci(1), 1);
  EXPECT_EQ(one.cohRangeMin, 0.0);
  EXPECT_EQ(one.cohRangeMax, 0.0);
  EXPECT_EQ(one.netThreshold[0], 0.0);
  Image empty;
  EXPECT_EQ(empty.autoFitColor2Sci(0), 0);
  EXPECT_EQ(empty.cohRangeMax, 1.0);
}

TEST(VolumSourcCoherencImagShow2D, ValueColoursByMode) {
  Image probe;
  const CADRindex2Colorqv& map = probe.indexColor;
  // Colours have red in the low byte, so 0x0000FF is red. A ramp index is the share of the way
  // from cut to extreme times the last index, truncated. In modes 3 and 4 a value at the display
  // limit jumps to the end: 0.8 would give 0.3 / 0.5 * 255 = 153, yet 255 is expected. A value
  // equal to its cut, as 0.5 in mode 1, stays black.
  const struct Case {
    int mode;
    double v;
    unsigned int expected;
  } cases[] = {
      {0, 0.0, 0x00FF00},  // the one colour even between the cuts
      {1, 0.6, 0x0000FF},
      {1, -0.6, 0xFF0000},
      {1, 0.5, 0},
      {2, 0.625, map.red256[63]},  // 255 / 0.5 * 0.125 = 63.75
      {2, 0.9, map.red256[204]},   // no display limit in mode 2
      {2, 3.0, map.red256[255]},
      {2, -0.625, map.blue256[63]},
      {2, 0.0, 0},
      {3, 0.625, map.hot256[63]},
      {3, 0.8, map.hot256[255]},
      {3, -0.9, map.cold256[255]},
      {4, 0.625, map.hot768[191]},  // 767 / 0.5 * 0.125 = 191.75
      {4, -0.625, map.cold768[191]},
      {4, 0.8, map.hot768[767]},
      {4, -2.0, map.cold768[767]},
      {5, 0.9, 0},
  };
  // A fresh image per case is needed because the loop body ends by clearing samShown, which scheme
  // does not set back and which turns the colour black.
  for (const Case& c : cases) {
    Image image;
    scheme(image, c.mode);
    EXPECT_EQ(image.getRGB4VoxelV1D1(c.v), c.expected) << "mode " << c.mode << " value " << c.v;
    image.samShown = 0;
    EXPECT_EQ(image.getRGB4VoxelV1D1(c.v), 0u) << "hidden, mode " << c.mode;
  }
  Image noSlice;
  noSlice.colorMode = 0;
  EXPECT_EQ(noSlice.getRGB4VoxelV1D1(1.0), 0u);
}

TEST(VolumSourcCoherencImagShow2D, AValueBeyondACutAtTheExtremeTakesTheEndOfTheRamp) {
  // The cut equals the extreme: the ramp has no length, so every value beyond the cut is beyond
  // the extreme too.
  for (int mode : {2, 3, 4}) {
    Image image;
    scheme(image, mode);
    // Limits of 5 and -5 keep the display limits out of play in modes 3 and 4, so reaching the
    // ramp's end has to come from passing the extreme.
    image.limitActive[0] = 5;
    image.limitSuppress[0] = -5;
    image.samMax[0] = 0.5;
    image.samMin[0] = -0.5;
    const int top = mode == 4 ? 767 : 255;
    const DWORD* act = mode == 2   ? image.indexColor.red256
                       : mode == 3 ? image.indexColor.hot256
                                   : image.indexColor.hot768;
    const DWORD* sup = mode == 2   ? image.indexColor.blue256
                       : mode == 3 ? image.indexColor.cold256
                                   : image.indexColor.cold768;
    EXPECT_EQ(image.getRGB4VoxelV1D1(0.7), act[top]) << mode;
    EXPECT_EQ(image.getRGB4VoxelV1D1(-0.7), sup[top]) << mode;
    // The range is now 0.2 - 0.5 = -0.3, and dividing by it would give a negative index: 0.2 /
    // -0.3 * 255 = -170. The comparison with the extreme has to win over the ramp.
    image.samMax[0] = 0.2;  // below the cut
    EXPECT_EQ(image.getRGB4VoxelV1D1(0.7), act[top]) << mode;
  }
}

TEST(VolumSourcCoherencImagShow2D, TwoAndThreeValueColours) {
  Image image;
  make(image, 1, 1, 1);
  for (int k = 0; k < 3; ++k) {
    image.cutActive[k] = 0.5;
    image.samMax[k] = 1.0;
    image.cutSuppress[k] = -0.5;
    image.samMin[k] = -1.0;
  }
  // 0.25 beyond a cut over a range of 0.5: 127.5, truncated.
  EXPECT_EQ(image.getRGB4VoxelV1D2all(0.75, -0.75), 127u + 256u * 127u);
  // Component 0 goes to the red byte, 1 to green and 2 to blue. A negative value is measured
  // against its own cut and extreme, so -0.75 gives the same 127 as 0.75.
  EXPECT_EQ(image.getRGB4VoxelV1D3all(0.75, 0.0, -0.75), 127u + 65536u * 127u);
  EXPECT_EQ(image.getRGB4VoxelV1D3(0.75, 0.0, -0.75), image.getRGB4VoxelV1D3all(0.75, 0.0, -0.75));
  // The second component reaches 127.5 * 3 = 382.5 and must be held at 255, or it would carry into
  // the blue byte. In the check after it, 0.501 gives 0.001 / 0.5 * 255 = 0.51, too little to
  // show.
  image.colorRatio[1] = 3;
  EXPECT_EQ(image.getRGB4VoxelV1D2all(0.0, 0.75), 256u * 255u) << "ratio, then clamped";
  EXPECT_EQ(image.getRGB4VoxelV1D2all(0.501, 0.0), 0u) << "intensities summing to at most 1";
  // An empty range: the two-value colour is black, the three-value colour leaves that side dark.
  image.samMax[2] = 0.5;
  // Maximum and cut of component 2 are both 0.5, so 0.9 adds no blue. Its suppression range is
  // still whole, which is why -0.75 keeps its 127 on the next line.
  EXPECT_EQ(image.getRGB4VoxelV1D3all(0.75, 0.0, 0.9), 127u);
  EXPECT_EQ(image.getRGB4VoxelV1D3all(0.75, 0.0, -0.75), 127u + 65536u * 127u);
  // Emptying the suppression side of component 1 blackens the whole two-value colour, although
  // both values passed next are positive and lie on activation ranges that are intact.
  image.samMin[1] = -0.5;
  EXPECT_EQ(image.getRGB4VoxelV1D2all(0.75, 0.75), 0u);
  image.samShown = 0;
  EXPECT_EQ(image.getRGB4VoxelV1D3all(1, 1, 1), 0u);
}

TEST(VolumSourcCoherencImagShow2D, VoxelColoursAreBlackAndKeepTheShownComponentInRange) {
  Image image;
  image.showComponentID = 5;
  image.mergeSamPeak = 1;
  EXPECT_EQ(image.getRGB4Voxel(0, 0, 0), 0u);
  EXPECT_EQ(image.showComponentID, 5) << "no slice: untouched";
  make(image, 2, 1, 1, 1.0);
  for (auto query : {&Image::getRGB4Voxel, &Image::getRGB4VoxelW, &Image::getRGB4VoxelP}) {
    image.showComponentID = 5;
    EXPECT_EQ((image.*query)(1, 0, 0), 0u);
    EXPECT_EQ(image.showComponentID, 2);
  }
  image.showComponentID = -3;
  image.getRGB4VoxelW(0, 0, 0);
  EXPECT_EQ(image.showComponentID, 0);

  double step = 0, ox = 0, oy = 0, oz = 0;
  int64_t w = 0, h = 0, d = 0;
  image.samStep[0] = 2.5;
  image.setSamOriginal(1, 2, 3);
  EXPECT_EQ(image.getSam2DView(step, ox, oy, oz, w, h, d), image.netTimVxlData[0]);
  EXPECT_EQ(step, 2.5);
  EXPECT_EQ(oz, 3.0);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(d, 1);
  Image empty;
  EXPECT_EQ(empty.getSam2DView(step, ox, oy, oz, w, h, d), nullptr);
}

TEST(VolumSourcCoherencImagShowLegend, RefusesWithoutSliceContextOrRoomAndRepairsTheRanges) {
  Canvas canvas(200, 300);
  Image image;
  scheme(image, 2);
  EXPECT_EQ(image.drawSamColorScale(nullptr, CRect(0, 0, 20, 200), 8), 0);
  EXPECT_EQ(image.drawSamColorScale(&canvas.dc, CRect(0, 0, 4, 200), 8), 0);
  EXPECT_EQ(image.drawSamColorScale(&canvas.dc, CRect(0, 0, 20, 4), 8), 0);
  Image empty;
  EXPECT_EQ(empty.drawSamColorScale(&canvas.dc, CRect(0, 0, 20, 200), 8), 0);
  EXPECT_EQ(canvas.dc.GetPixel(10, 100), Canvas::kBackground);
  // The maximum is not positive, the minimum is not negative, and both cuts lie beyond their
  // extremes. Drawing moves the extremes to 1e-16 and -1e-16, then puts each cut 1e-16 inside its
  // extreme, which is 0. The repairs stay in the image's fields after the call.
  image.samMax[0] = 0;
  image.cutActive[0] = 0.5;
  image.samMin[0] = 0.2;
  image.cutSuppress[0] = -3;
  ASSERT_EQ(image.drawSamColorScale(&canvas.dc, CRect(0, 0, 20, 200), 8), 1);
  EXPECT_EQ(image.samMax[0], 1e-16);
  EXPECT_EQ(image.cutActive[0], 1e-16 - 1e-16);
  EXPECT_EQ(image.samMin[0], -1e-16);
  EXPECT_EQ(image.cutSuppress[0], -1e-16 + 1e-16);
}

TEST(VolumSourcCoherencImagShowLegend, BandsOfEachModeGrowFromTheMiddle) {
  // 20 x 240 at x 10, steps 7 -> 8: four steps of 0.25 per side, bands (240 / 8) / 2 = 15 high,
  // five per side: activation k over y 105 - 15 k .. 119 - 15 k, suppression k over 120 + 15 k
  // .. 134 + 15 k. Band k is at value share r = k / 4; the last lies beyond the display limits.
  struct Case {
    int mode;
    COLORREF active[5], suppress[5];
  } cases[] = {
      {2,
       {RGB(0, 0, 0), RGB(64, 0, 0), RGB(128, 0, 0), RGB(192, 0, 0), RGB(255, 0, 0)},
       {RGB(0, 0, 0), RGB(0, 0, 64), RGB(0, 0, 128), RGB(0, 0, 192), RGB(0, 0, 255)}},
      {3,
       {RGB(125, 0, 0), RGB(189, 0, 0), RGB(253, 0, 0), RGB(255, 192, 0), RGB(255, 255, 0)},
       {RGB(0, 0, 125), RGB(0, 0, 189), RGB(0, 0, 253), RGB(0, 192, 255), RGB(0, 255, 255)}},
      {4,
       {RGB(125, 0, 0), RGB(255, 61, 0), RGB(255, 253, 0), RGB(255, 255, 189), RGB(255, 255, 255)},
       {RGB(0, 0, 255), RGB(0, 61, 255), RGB(0, 253, 255), RGB(255, 189, 255), RGB(255, 255, 255)}},
  };
  // The colours depend on each band's share of the range only, not on the scale of the values.
  for (const Case& c : cases)
    for (double scale : {1.0, 10.0}) {
      Canvas canvas(200, 300);
      Image image;
      make(image, 1, 1, 1);
      image.colorMode = c.mode;
      image.cutActive[0] = 0;
      image.samMax[0] = scale;
      image.cutSuppress[0] = 0;
      image.samMin[0] = -scale;
      image.limitActive[0] = 0.9 * scale;
      image.limitSuppress[0] = -0.9 * scale;
      ASSERT_EQ(image.drawSamColorScale(&canvas.dc, CRect(10, 0, 30, 240), 7), 1);
      for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(canvas.dc.GetPixel(20, 112 - 15 * k), c.active[k])
            << "mode " << c.mode << " scale " << scale << " band " << k;
        EXPECT_EQ(canvas.dc.GetPixel(20, 127 + 15 * k), c.suppress[k])
            << "mode " << c.mode << " scale " << scale << " band " << k;
      }
      EXPECT_EQ(canvas.dc.GetPixel(20, 40), Canvas::kBackground) << "above the last activation band";
      EXPECT_EQ(canvas.dc.GetPixel(20, 200), Canvas::kBackground) << "below the last suppression band";
      EXPECT_EQ(canvas.dc.GetPixel(5, 112), Canvas::kBackground) << "left of the rectangle";
    }
}

TEST(VolumSourcCoherencImagShowLegend, SolidModesAndLabels) {
  Canvas canvas(200, 300);
  Image image;
  scheme(image, 1);
  // Without a ramp each side is one block a quarter of the height: 50 rows above the middle at y
  // 100 and 50 below. Rows on both sides of each border are read to fix the bounds exactly.
  ASSERT_EQ(image.drawSamColorScale(&canvas.dc, CRect(10, 0, 30, 200), 8), 1);
  EXPECT_EQ(canvas.dc.GetPixel(20, 49), Canvas::kBackground);
  EXPECT_EQ(canvas.dc.GetPixel(20, 50), static_cast<COLORREF>(image.colorActive));
  EXPECT_EQ(canvas.dc.GetPixel(20, 99), static_cast<COLORREF>(image.colorActive));
  EXPECT_EQ(canvas.dc.GetPixel(20, 100), static_cast<COLORREF>(image.colorSuppress));
  EXPECT_EQ(canvas.dc.GetPixel(20, 149), static_cast<COLORREF>(image.colorSuppress));
  EXPECT_EQ(canvas.dc.GetPixel(20, 150), Canvas::kBackground);
  // Four labels right of the rectangle, from x 37, at y 60, 80, 100 and 130.
  for (int y : {60, 80, 100, 130}) {
    int changed = 0;
    for (int yy = y; yy < y + 10; ++yy)
      for (int x = 37; x < 90; ++x) changed += canvas.dc.GetPixel(x, yy) != Canvas::kBackground;
    EXPECT_GT(changed, 0) << "label at " << y;
  }
  EXPECT_EQ(canvas.dc.GetPixel(33, 80), Canvas::kBackground);

  Canvas solid(200, 300);
  scheme(image, 0);
  ASSERT_EQ(image.drawSamColorScale(&solid.dc, CRect(10, 0, 30, 200), 8), 1);
  EXPECT_EQ(solid.dc.GetPixel(20, 50), static_cast<COLORREF>(image.colorBasic));
  EXPECT_EQ(solid.dc.GetPixel(20, 149), static_cast<COLORREF>(image.colorBasic));
  EXPECT_EQ(solid.dc.GetPixel(20, 150), Canvas::kBackground);
}

TEST(VolumSourcCoherencImagShowLegend, AStepTooSmallToChangeTheValuesStillEnds) {
  Canvas canvas(200, 300);
  for (int mode : {2, 4}) {
    Image image;
    scheme(image, mode);
    // Doubles near 1e10 are about 1.9e-6 apart. Splitting the 3e-6 between cut and extreme into
    // four steps gives less than 1e-6 each, so adding a step may leave the value unchanged, and a
    // loop waiting for it to reach the extreme would not end.
    image.samMax[0] = 1e10;
    image.cutActive[0] = 1e10 - 3e-6;
    image.samMin[0] = -1e10;
    image.cutSuppress[0] = -1e10 + 3e-6;
    EXPECT_EQ(image.drawSamColorScale(&canvas.dc, CRect(0, 0, 20, 200), 8), 1);
    EXPECT_EQ(image.drawSamColorScale(&canvas.dc, CRect(0, 0, 20, 200), INT_MAX), 1);
  }
}

TEST(VolumSourcCoherencImagShow3D, DisplayLimitsAndFocus) {
  Image image;
  image.samMax[1] = 10;
  image.cutActive[1] = 2;
  image.samMin[1] = -8;
  image.cutSuppress[1] = -1;
  // Limits are held between the cut and the extreme of their component: 50 becomes the maximum 10
  // and -50 the minimum -8. Asking for 1 and -0.5 next falls inside the cuts, so the limits stop
  // at 2 and -1.
  ASSERT_EQ(image.setShowMaxLimits(1, 50, -50), 1);
  EXPECT_EQ(image.limitActive[1], 10.0);
  EXPECT_EQ(image.limitSuppress[1], -8.0);
  image.setShowMaxLimits(1, 1, -0.5);
  EXPECT_EQ(image.limitActive[1], 2.0) << "not below the cut";
  EXPECT_EQ(image.limitSuppress[1], -1.0) << "not above the cut";
  image.samMax[2] = 4;
  image.samMin[2] = -4;
  image.setShowMaxLimits(9, 3, -0.5);  // brought to component 2
  double active = 0, suppress = 0;
  ASSERT_EQ(image.getShowMaxLimits(7, active, suppress), 1);
  EXPECT_EQ(active, 3.0);
  EXPECT_EQ(suppress, -0.5);

  // Both functions have to succeed without data, since m has no slices. The extremes differ per
  // component, 2, 4, 6 and -1, -2, -3, so a mixed-up index would show.
  for (auto focus : {&Image::autoFocusCurrentSlice, &Image::autoFocusAllSlices}) {
    Image m;
    for (int i = 0; i < 3; ++i) {
      m.samMax[i] = 2.0 * (i + 1);
      m.samMin[i] = -1.0 * (i + 1);
      m.colorRatio[i] = 5;
    }
    ASSERT_EQ((m.*focus)(), 1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(m.limitActive[i], 2.0 * (i + 1));
      EXPECT_EQ(m.limitSuppress[i], -1.0 * (i + 1));
      EXPECT_EQ(m.cutActive[i], 1.0 * (i + 1));
      EXPECT_EQ(m.cutSuppress[i], -0.5 * (i + 1));
      EXPECT_EQ(m.colorRatio[i], 1.0);
    }
  }
}

TEST(VolumSourcCoherencImagShow3D, PointQueriesAreBlackInsideTheGrid) {
  Image image;
  make(image, 2, 2, 2);
  image.samStep[1] = 2;
  image.samStep[2] = 4;
  using Query = std::function<int(Image&, const double*)>;
  const struct {
    const char* name;
    // The wrappers give differing signatures one shape. Outputs start at 7 and a wrapper returns
    // -1 unless they were zeroed, so an expected 0 means both a refusal and cleared outputs, even
    // for a null point.
    Query query;
    bool needsSlice;
  } queries[] = {
      {"F",
       [](Image& m, const double* p) {
         float c[3] = {7, 7, 7};
         int r = m.getSamPtColorF(p, c);
         return c[0] + c[1] + c[2] == 0 ? r : -1;
       },
       true},
      {"FX",
       [](Image& m, const double* p) {
         float a = 7, b = 7, c = 7;
         int r = m.getSamPtColorFX(p, a, b, c);
         return a + b + c == 0 ? r : -1;
       },
       true},
      {"DW",
       [](Image& m, const double* p) {
         uint32_t c[3] = {7, 7, 7};
         int r = m.getSamPtColorDW(p, c);
         return c[0] + c[1] + c[2] == 0 ? r : -1;
       },
       true},
      {"D",
       [](Image& m, const double* p) {
         double c[3] = {7, 7, 7};
         int r = m.getSamPtColor(p, c);
         return c[0] + c[1] + c[2] == 0 ? r : -1;
       },
       false},
      {"UC",
       [](Image& m, const double* p) {
         unsigned char c[3] = {7, 7, 7};
         int r = m.getSamPtColorUC(p, c);
         return c[0] + c[1] + c[2] == 0 ? r : -1;
       },
       false},
      {"VoxelD",
       [](Image& m, const double* p) {
         double v = 7;
         int r = m.getSamPtVoxelD(p, v);
         return v == 0 ? r : -1;
       },
       true},
  };
  // Voxel centres at x 0, 1; y 0, 2; z 0, 4. z 5.9 is voxel 1 only with the z step; x 1.6
  // truncates into voxel 1 but lies nearer to a voxel 2 that does not exist.
  const double inside[3] = {1.4, 2.9, 5.9}, beyondX[3] = {1.6, 0, 0}, belowZ[3] = {0, 0, -2.1};
  for (const auto& q : queries) {
    // Rounding uses each axis's own step: 1.4 / 1, 2.9 / 2 = 1.45 and 5.9 / 4 = 1.475 go to voxel
    // 1. For x, 1.6 rounds to 2, past the last index, and z -2.1 / 4 = -0.525 rounds to -1.
    EXPECT_EQ(q.query(image, inside), 1) << q.name;
    EXPECT_EQ(q.query(image, beyondX), 0) << q.name;
    EXPECT_EQ(q.query(image, belowZ), 0) << q.name;
    EXPECT_EQ(q.query(image, nullptr), 0) << q.name;
  }
  // Clearing the pointer drops the selection but leaves the rows in place. The two queries marked
  // false still answer 1.
  image.crntSliceData = nullptr;
  for (const auto& q : queries) EXPECT_EQ(q.query(image, inside), q.needsSlice ? 0 : 1) << q.name << " without slice";

  double range[3] = {9, 9, 9};
  // The return value is 0 with or without a slice, so the array is what tells the cases apart: 0
  // without one, 256 with one in the initial colour mode.
  EXPECT_EQ(image.getSamColorRange(range), 0);
  EXPECT_EQ(range[0], 0.0);
  image.setTimeSliceData(0);
  EXPECT_EQ(image.getSamColorRange(range), 0);
  EXPECT_EQ(range[2], 256.0);
  image.colorMode = 5;
  image.getSamColorRange(range);
  EXPECT_EQ(range[1], 0.0);
}

TEST(VolumSourcCoherencImagShow3D, PeakRouteChoosesTheNearestOrTheCurrentPeak) {
  Image image;
  make(image, 2, 2, 2);
  image.samStep[1] = 2;
  image.samStep[2] = 4;
  image.mergeSamPeak = 1;
  image.peakSize = 3;
  image.totalPeaks = 2;
  // A peak's place in millimetres is its grid index times each axis's step, so index 1 on each
  // axis stands for (1, 2, 4).
  image.samPeaks[0].flag = 1;  // at (0, 0, 0) mm
  image.samPeaks[1].flag = 0;  // at (1, 2, 4) mm
  image.samPeaks[1].gridX = image.samPeaks[1].gridY = image.samPeaks[1].gridZ = 1;
  const double nearFirst[3] = {0.2, 0.2, 0.2}, onSecond[3] = {1, 2, 4}, outside[3] = {0, 0, 7};
  // Runs the three colour variants on one point, demands cleared outputs and the same verdict from
  // each, then returns that verdict.
  auto route = [&](const double* p) {
    float c[3] = {7, 7, 7};
    const int f = image.getSamPtColorF(p, c);
    float r = 7, g = 7, b = 7;
    const int fx = image.getSamPtColorFX(p, r, g, b);
    uint32_t dw[3] = {7, 7, 7};
    const int w = image.getSamPtColorDW(p, dw);
    EXPECT_EQ(c[0] + c[1] + c[2] + r + g + b, 0.0f);
    EXPECT_EQ(dw[0] + dw[1] + dw[2], 0u);
    EXPECT_EQ(f, fx);
    EXPECT_EQ(f, w);
    return f;
  };
  image.nearestPeak = 1;
  image.showComponentID = 4;
  EXPECT_EQ(route(nearFirst), 1);
  EXPECT_EQ(image.showComponentID, 2);
  // The second peak lies right at this point but has flag 0, and the search does not fall back to
  // the first peak.
  EXPECT_EQ(route(onSecond), 0) << "the nearest peak is off";
  EXPECT_EQ(route(outside), 0);
  image.nearestPeak = 0;  // the current peak, -1 meaning the first
  EXPECT_EQ(route(nearFirst), 1);
  // The distance is sqrt(1 + 4 + 16) = 4.58, too far for a peakSize of 3, while nearFirst lies
  // sqrt(0.12) = 0.35 away.
  EXPECT_EQ(route(onSecond), 0) << "4.6 mm from the first peak";
  image.crntPeakID = 5;
  {
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(route(nearFirst), 0);
    EXPECT_EQ(boxes.last(), CString("Get Source Imaging peak index error!"));
  }
  image.totalPeaks = 0;
  EXPECT_EQ(route(nearFirst), 0);
}

TEST(VolumSourcCoherencImagShow3D, FlagsIdsAndColours) {
  Image image;
  EXPECT_EQ(image.setShowFiducialPt(0), 1);
  EXPECT_EQ(image.getShowFiducialPt(), 0);
  EXPECT_EQ(image.setHideSelectRegion(true), 1);
  EXPECT_EQ(image.setHideSelectRegion(false), 0);
  EXPECT_FALSE(image.isMergeSamPeak());
  // 1073741823 is 2^30 - 1. The argument -1 asks for the next identifier, which starts over at 0
  // after this one, while 42 is taken as the identifier itself.
  image.showDataID = 1073741823;
  EXPECT_EQ(image.changeShowDataID(-1), 0);
  EXPECT_EQ(image.changeShowDataID(-1), 1);
  EXPECT_EQ(image.changeShowDataID(42), 42);

  testsupport::ColorDialogScript chooser;
  // The three setters below consume this script in order, so the cancel falls to the suppressive
  // colour. That setter still returns 1, so the result does not tell whether a colour was chosen.
  chooser.choose(0x123456);
  chooser.cancel();
  chooser.choose(0x00ABCD);
  EXPECT_EQ(image.setActiveColor(), 1);
  EXPECT_EQ(image.colorActive, 0x123456);
  EXPECT_EQ(image.setSuppressiveColor(), 1);
  EXPECT_EQ(image.colorSuppress, 0xFF0000) << "cancel keeps the colour";
  EXPECT_EQ(image.setBasicColor(), 1);
  EXPECT_EQ(image.colorBasic, 0x00ABCD);
  ASSERT_EQ(chooser.initialColors().size(), 3u);
  EXPECT_EQ(chooser.initialColors()[0], 0x0000FFu);
}

TEST(VolumSourcCoherencImagShow2D, ValueColoursAndLinkSizesAsNumPyGivesThem) {
  using namespace netdisplaygold;
  Image image;
  make(image, 1, 1, 1);
  for (int k = 0; k < 3; ++k) {
    image.cutActive[k] = kCutActive[k];
    image.cutSuppress[k] = kCutSuppress[k];
    image.samMax[k] = kSamMax[k];
    image.samMin[k] = kSamMin[k];
    image.colorRatio[k] = kRatio[k];
  }
  image.limitActive[0] = kLimitActive;
  image.limitSuppress[0] = kLimitSuppress;
  image.netThreshold[0] = kThreshold;
  image.cohRangeMax = kRangeMax;
  image.linkSizeMin = kLinkMin;
  image.linkSizeMax = kLinkMax;
  const unsigned int* one[5] = {kOne0, kOne1, kOne2, kOne3, kOne4};
  const int n = static_cast<int>(std::size(kValues));
  for (int i = 0; i < n; ++i) {
    // The second and third components come from the same list at shifted positions, wrapping at
    // its end, which avoids further input tables.
    const double v = kValues[i], b = kValues[(i + kShift2) % n], c = kValues[(i + kShift3) % n];
    for (int mode = 0; mode < 5; ++mode) {
      image.colorMode = mode;
      ASSERT_EQ(image.getRGB4VoxelV1D1(v), one[mode][i]) << "mode " << mode << " value " << v;
    }
    // Colours are compared exactly, while link sizes may differ by the few units in the last place
    // that ASSERT_DOUBLE_EQ allows.
    ASSERT_EQ(image.getRGB4VoxelV1D2all(v, b), kTwo[i]) << v << " " << b;
    ASSERT_EQ(image.getRGB4VoxelV1D3all(v, b, c), kThree[i]) << v << " " << b << " " << c;
    ASSERT_DOUBLE_EQ(image.getConnectSz4CohValue(v), kLink[i]) << v;
  }
}
