// Tests of the network overlays: lines, arrowheads and end discs as pixel masks, colour by
// sign, the slice-limited and whole-volume views of a network image and of a coherence set,
// the connection limit, and the results.
#include "display/slice_renderer/AtmDta2DRnd2FidCnt07Net.h"

#include "display/slice_renderer/tests/RendererFixture.h"
#include "source/source_coherence/SrcCohData.h"
#include "source/source_coherence/SrcCohFace.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

using rendtest::Canvas;

namespace {

// None of the overlay colours set in these tests equals it, so a background count of the full
// canvas area means that nothing was drawn.
constexpr COLORREF kBackground = RGB(1, 2, 3);
constexpr int kW = 260, kH = 200;

struct Segment {
  int x0, y0, x1, y1;
};

// The pixels of the segments, sampled finely.
std::set<std::pair<int, int>> pixelsOf(const std::vector<Segment>& segments) {
  // A set, because the fine sampling hits most pixels several times.
  std::set<std::pair<int, int>> out;
  for (const Segment& s : segments) {
    // Steps stay below a quarter pixel, so no pixel along the way is skipped: (100, 50) to (200,
    // 50) gives n = 401. The added 1 keeps the division by n valid for a segment of length zero.
    const int n = 4 * (std::abs(s.x1 - s.x0) + std::abs(s.y1 - s.y0)) + 1;
    for (int i = 0; i <= n; ++i) {
      const double t = static_cast<double>(i) / n;
      out.insert({static_cast<int>(std::lround(s.x0 + t * (s.x1 - s.x0))),
                  static_cast<int>(std::lround(s.y0 + t * (s.y1 - s.y0)))});
    }
  }
  return out;
}

// The pixels of a colour match the segments within one pixel both ways.
void expectLines(CDC& dc, COLORREF colour, const std::vector<Segment>& segments) {
  const auto want = pixelsOf(segments);
  // Looks at the 3 x 3 block around the point, which absorbs rounding differences and a line drawn
  // without its last pixel.
  const auto near = [](const std::set<std::pair<int, int>>& set, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (set.count({x + dx, y + dy})) return true;
    return false;
  };
  std::set<std::pair<int, int>> got;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (dc.GetPixel(x, y) == colour) got.insert({x, y});
  // Both directions are needed: an empty canvas would pass the stray check alone, and a canvas
  // filled with the colour would pass the missing check alone.
  for (const auto& p : got) EXPECT_TRUE(near(want, p.first, p.second)) << "stray pixel " << p.first << "," << p.second;
  for (const auto& p : want) EXPECT_TRUE(near(got, p.first, p.second)) << "missing pixel " << p.first << "," << p.second;
}

int countOf(CDC& dc, COLORREF colour) {
  int n = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) n += dc.GetPixel(x, y) == colour;
  return n;
}

// 1 mm voxels with the corner at 0 mm; window point of (x, y) mm on the coronal plane is
// (x + 10, 150 - y).
struct Scene {
  Scene() {
    volume = rendtest::makeVolume(30, 30, 30, [](int, int, int) { return WORD(100); });
    // Slice 0 on all axes puts pairs at z = 0 on the current coronal slice, so tests that do not
    // care about the slice need not set it.
    volume->planeX = volume->planeY = volume->planeZ = 0;
    r.attachAnaData(volume.get());
    for (int k = 0; k < 3; ++k) r.imgLeft[k] = 10, r.imgTop[k] = 150;
  }
  // Declared before the renderer, which is given the raw pointer, so the volume is destroyed after
  // it.
  std::unique_ptr<CAnaDataqv> volume;
  CAtmDta2DRnd2FidCnt07VirtWaveNet r;
};

// A coherence set of the given pairs (start, end in mm; value), lines only, 1 pixel wide.
struct Pair {
  double start[3], end[3], value;
};
void fill(CSrcCohFaceqv& set, const std::vector<Pair>& pairs) {
  for (const Pair& p : pairs) {
    set.addCoherenceData(3, p.start, p.end, p.value, CString("pair"));
    // The pair just added is the last one, hence total - 1.
    CSrcCohDataqv* item = set.getSrcCohData(set.getCohDataPtsTotal() - 1);
    item->checkInitSrcCoh(1, true);
    // The value goes to index 0, the same index that crntSlice is set to below.
    item->setCohV(0, p.value);
  }
  // Colours, drawMode2D and maxLinks2D are left alone here; a test that depends on them sets them
  // after this call, as it does to turn arrows back on.
  set.crntSlice = 0;
  set.showHubs2D = 0;
  set.linkSize2D = 1;
  set.showArrows2D = 0;
}

// A network image of w x h x d voxels of 10 mm from 0 mm, every value 0 but the given ones.
struct Link {
  int from[3], to[3];
  double value;
};
std::unique_ptr<CVolumSourcCoherencImagqv> network(int w, int h, int d, const std::vector<Link>& links) {
  auto image = std::make_unique<CVolumSourcCoherencImagqv>();
  double*** data = CVolumSourcCoherencImag::newMatrix3D(1, w, h, d, true);
  // Flattens a voxel with z running fastest and x slowest. In a 2 x 2 x 2 grid (1, 1, 0) becomes
  // (1 * 2 + 1) * 2 + 0 = 6. The matrix is indexed as [0][from][to], so a link has a direction.
  const auto index = [&](const int v[3]) { return (v[0] * h + v[1]) * d + v[2]; };
  for (const Link& l : links) data[0][index(l.from)][index(l.to)] = l.value;
  // EXPECT rather than ASSERT, since the fatal form returns without a value and cannot be used in
  // a function that returns the image.
  EXPECT_EQ(image->setNetTimVxlData(1, w, h, d, data), 1);
  // With Scene's mapping, voxel (1, 1, 0) lies at (10, 10) mm and so at window point (20, 140).
  image->samStep[0] = image->samStep[1] = image->samStep[2] = 10;
  // Compared with the magnitude of the value: the tests expect -0.5 and -0.8 to be drawn and 0.4
  // not. The zeros that fill the rest of the matrix stay hidden.
  image->netThreshold[0] = 0.5;
  image->connectSize = 1;
  image->connectDirection = 0;
  image->connectColor = 0;
  image->showSources = 0;
  image->colorBasic = RGB(10, 200, 10);
  return image;
}

}  // namespace

TEST(AtmDta2DRnd2FidCnt07Net, ArrowheadsEndThirtyPixelsBackAndFifteenToEitherSide) {
  Scene s;
  CSrcCohFaceqv set;
  fill(set, {{{90, 100, 0}, {190, 100, 0}, 1.0}});  // (100, 50) to (200, 50)
  set.showArrows2D = 1;
  set.drawMode2D = 0;
  set.linkColour = RGB(0, 0, 250);
  Canvas canvas(kW, kH, kBackground);
  ASSERT_EQ(s.r.showSwntOverMri(&canvas.dc, &set, kPlaneCoronal), 1);
  // The head sits at the end point, not the start: both strokes run from (200, 50) back to x =
  // 170, at y = 50 - 15 and 50 + 15.
  expectLines(canvas.dc, RGB(0, 0, 250), {{100, 50, 200, 50}, {200, 50, 170, 35}, {200, 50, 170, 65}});
}

TEST(AtmDta2DRnd2FidCnt07Net, ColourBySignTakesThePositiveColourFromZeroUp) {
  struct Case {
    int mode;  // any mode but 0 colours by sign
    double value;
    COLORREF want;
  };
  const COLORREF single = RGB(125, 125, 125), negative = RGB(0, 0, 255), positive = RGB(255, 0, 0);
  // The value 0.0 fixes the boundary, which belongs to the positive colour. The mode 0 rows show
  // that the sign is then ignored.
  const Case cases[] = {{2, -0.5, negative}, {2, 0.0, positive}, {2, 0.7, positive},
                        {1, -0.5, negative}, {0, -0.5, single},  {0, 0.7, single}};
  for (const Case& c : cases) {
    Scene s;
    CSrcCohFaceqv set;
    fill(set, {{{20, 20, 0}, {80, 20, 0}, c.value}});
    set.drawMode2D = c.mode;
    set.linkColour = single, set.negColour = negative, set.posColour = positive;
    Canvas canvas(kW, kH, kBackground);
    ASSERT_EQ(s.r.showSwntOverMri(&canvas.dc, &set, kPlaneCoronal), 1);
    // The middle of the line, which runs from (30, 130) to (90, 130).
    EXPECT_EQ(canvas.dc.GetPixel(60, 130), c.want) << c.mode << " " << c.value;
  }
  // The network image's own colours.
  for (const Case& c : cases) {
    Scene s;
    // A link of value 0 would fall below the threshold and not be drawn, so 0.6 stands in for it;
    // it is still positive, and the expected colour holds.
    auto image = network(2, 1, 1, {{{0, 0, 0}, {1, 0, 0}, c.value == 0 ? 0.6 : c.value}});
    image->connectColor = c.mode != 0;
    image->netSliceMode = 0;
    image->colorBasic = static_cast<int>(single), image->colorSuppress = static_cast<int>(negative);
    image->colorActive = static_cast<int>(positive);
    Canvas canvas(kW, kH, kBackground);
    ASSERT_EQ(s.r.showVntOverMri(&canvas.dc, image.get(), kPlaneCoronal), 1);
    EXPECT_EQ(canvas.dc.GetPixel(15, 150), c.want) << c.mode << " " << c.value;
  }
}

TEST(AtmDta2DRnd2FidCnt07Net, NetworkImageSliceViewDrawsOnlyTheSliceLayerAndTheWholeViewProjectsAll) {
  // Layer z = 0: (0,0,0) -> (1,1,0); layer z = 1: (0,0,1) -> (1,0,1); below the threshold: (0,1,0) -> (1,1,0).
  const std::vector<Link> links = {{{0, 0, 0}, {1, 1, 0}, 0.9}, {{0, 0, 1}, {1, 0, 1}, -0.8}, {{0, 1, 0}, {1, 1, 0}, 0.4}};
  const COLORREF line = RGB(10, 200, 10);
  {
    Scene s;
    // The slice position in mm is divided by the 10 mm grid step: 3 gives layer 0, 12 gives layer
    // 1, and 25 gives layer 2, which a grid of two layers does not have.
    s.volume->planeZ = 3;  // 3 mm: layer 0
    auto image = network(2, 2, 2, links);
    image->netSliceMode = 1;
    Canvas canvas(kW, kH, kBackground);
    ASSERT_EQ(s.r.showVntOverMri(&canvas.dc, image.get(), kPlaneCoronal), 1);
    // The 0.4 link would show up as stray pixels along y = 140, and the link of layer 1 along y =
    // 150.
    expectLines(canvas.dc, line, {{10, 150, 20, 140}});
    EXPECT_EQ(s.r.connectCount, 1);
    s.volume->planeZ = 12;  // layer 1
    // A fresh canvas for each slice, so that lines from the call before cannot be mistaken for new
    // ones.
    Canvas other(kW, kH, kBackground);
    ASSERT_EQ(s.r.showVntOverMri(&other.dc, image.get(), kPlaneCoronal), 1);
    expectLines(other.dc, line, {{10, 150, 20, 150}});
    s.volume->planeZ = 25;  // past the grid: nothing
    Canvas none(kW, kH, kBackground);
    // Having nothing to draw is still a success, so the result is 1.
    ASSERT_EQ(s.r.showVntOverMri(&none.dc, image.get(), kPlaneCoronal), 1);
    EXPECT_EQ(countOf(none.dc, kBackground), kW * kH);
    // The count starts again with each call; it does not keep the 1 from the earlier slices.
    EXPECT_EQ(s.r.connectCount, 0);
  }
  {
    Scene s;
    auto image = network(2, 2, 2, links);
    image->netSliceMode = 0;
    image->showSources = 1;
    image->connectSize = 3;  // line width and disc radius
    Canvas canvas(kW, kH, kBackground);
    ASSERT_EQ(s.r.showVntOverMri(&canvas.dc, image.get(), kPlaneCoronal), 1);
    EXPECT_EQ(s.r.connectCount, 2);
    // The midpoints checked here and below are at least 5 pixels from any end, outside the discs
    // of radius 3, so they show the line colour.
    EXPECT_EQ(canvas.dc.GetPixel(15, 145), line);   // the first link, width 3
    // The line ends at this pixel too, so the disc has to be painted over it.
    EXPECT_EQ(canvas.dc.GetPixel(20, 140), RGB(255, 0, 255));  // its end disc
    EXPECT_EQ(canvas.dc.GetPixel(10, 150), RGB(255, 255, 0));  // start discs
    EXPECT_EQ(canvas.dc.GetPixel(15, 150), line);   // the second, projected from layer 1
  }
}

TEST(AtmDta2DRnd2FidCnt07Net, TheConnectionLimitStopsBothOverlays) {
  // Every pair of a 3 x 3 x 2 grid passes the threshold: 324 pairs, self-pairs included.
  std::vector<Link> all;
  // Undoes the index formula of network(): a = 11 gives voxel (1, 2, 1), and (1 * 3 + 2) * 2 + 1
  // is 11 again.
  for (int a = 0; a < 18; ++a)
    for (int b = 0; b < 18; ++b)
      all.push_back({{a / 6, (a / 2) % 3, a % 2}, {b / 6, (b / 2) % 3, b % 2}, 1.0});
  struct Case {
    int mode, max, want;
  };
  // In slice mode both ends must lie in layer 0, which has 9 voxels, so 9 * 9 = 81 pairs remain. A
  // limit of 0 draws nothing; it does not mean unlimited.
  const Case cases[] = {{0, 10, 10}, {0, 1000, 324}, {1, 10, 10}, {1, 1000, 81}, {0, 0, 0}};
  for (const Case& c : cases) {
    Scene s;
    auto image = network(3, 3, 2, all);
    image->netSliceMode = c.mode;
    image->connectMax = c.max;
    Canvas canvas(kW, kH, kBackground);
    ASSERT_EQ(s.r.showVntOverMri(&canvas.dc, image.get(), kPlaneCoronal), 1);
    EXPECT_EQ(s.r.connectCount, c.want) << c.mode << " " << c.max;
  }
  Scene s;
  CSrcCohFaceqv set;
  std::vector<Pair> pairs;
  for (int i = 0; i < 15; ++i) pairs.push_back({{1.0 * i, 0, 0}, {1.0 * i, 10, 0}, 0.5});
  fill(set, pairs);
  set.maxLinks2D = 10;
  Canvas canvas(kW, kH, kBackground);
  ASSERT_EQ(s.r.showSwntOverMri(&canvas.dc, &set, kPlaneCoronal), 1);
  EXPECT_EQ(s.r.connectCount, 10);
}

TEST(AtmDta2DRnd2FidCnt07Net, CoherenceSliceViewKeepsPairsWithAnEndWithinOneSlice) {
  struct Case {
    double startZ, endZ;
    bool drawn;
  };
  // The slice lies at z = 10 mm (1 mm voxels).
  const Case cases[] = {{12, 10, true}, {10, 12, true}, {12, 12, false}, {8.5, 30, true}, {11.9, 0, true}, {7.9, 12.1, false}};
  for (const Case& c : cases) {
    Scene s;
    s.volume->planeZ = 10;
    CSrcCohFaceqv set;
    fill(set, {{{20, 20, c.startZ}, {80, 20, c.endZ}, 1.0}});
    set.drawMode2D = 1;
    set.posColour = RGB(255, 0, 0);
    Canvas canvas(kW, kH, kBackground);
    ASSERT_EQ(s.r.showSwntOverMri(&canvas.dc, &set, kPlaneCoronal), 1);
    // Tests the middle of the line, so a pair that is kept must be drawn across its length and not
    // just at the near end.
    EXPECT_EQ(canvas.dc.GetPixel(60, 130) == RGB(255, 0, 0), c.drawn) << c.startZ << " " << c.endZ;
  }
}

TEST(AtmDta2DRnd2FidCnt07Net, ResultsForMissingDataAndPlanes) {
  Scene s;
  Canvas canvas(kW, kH, kBackground);
  auto image = network(2, 2, 2, {});
  CVolumSourcCoherencImagqv empty;
  CSrcCohFaceqv set;
  fill(set, {{{20, 20, 0}, {80, 20, 0}, 1.0}});
  // Has no volume attached, which must give 0 even with valid data.
  CAtmDta2DRnd2FidCnt07VirtWaveNet bare;
  EXPECT_EQ(s.r.showVntOverMri(nullptr, image.get(), 10), 0);
  EXPECT_EQ(s.r.showVntOverMri(&canvas.dc, nullptr, 10), 0);
  EXPECT_EQ(s.r.showVntOverMri(&canvas.dc, &empty, 10), 0);
  EXPECT_EQ(bare.showVntOverMri(&canvas.dc, image.get(), 10), 0);
  EXPECT_EQ(s.r.showSwntOverMri(nullptr, &set, 10), 0);
  EXPECT_EQ(s.r.showSwntOverMri(&canvas.dc, nullptr, 10), 0);
  EXPECT_EQ(bare.showSwntOverMri(&canvas.dc, &set, 10), 0);
  // A plane different from those tried below, so that a rejected call which stored its plane would
  // be noticed.
  s.r.setCurrentViewPlane(kPlaneAxial);
  // 9 and 13 lie just outside the valid codes 10 to 12.
  for (int bad : {0, 9, 13}) {
    EXPECT_EQ(s.r.showVntOverMri(&canvas.dc, image.get(), bad), 0) << bad;
    EXPECT_EQ(s.r.showSwntOverMri(&canvas.dc, &set, bad), 0) << bad;
    EXPECT_EQ(s.r.getCurrentViewPlane(), kPlaneAxial) << bad;
  }
  // -1 stands for the current plane, here still axial. An image without any link above the
  // threshold also returns 1, unlike one without data.
  EXPECT_EQ(s.r.showVntOverMri(&canvas.dc, image.get(), -1), 1);
  EXPECT_EQ(s.r.showSwntOverMri(&canvas.dc, &set, kPlaneSagittal), 1);
  // A valid plane passed to a draw call becomes the current one.
  EXPECT_EQ(s.r.getCurrentViewPlane(), kPlaneSagittal);
  // A missing pair stops the coherence overlay with 0.
  void* item = set.GetAt(0);
  set.SetAt(0, nullptr);
  EXPECT_EQ(s.r.showSwntOverMri(&canvas.dc, &set, kPlaneCoronal), 0);
  // Puts the pair back, so the set again holds the object it was filled with when it is destroyed.
  set.SetAt(0, item);
}
