// Drawing a picture for presentation: where each operation puts it (by the bounding box of the
// painted pixels), the geometry it leaves behind, and the picture's own colours on screen.
#include "display/bio_render/BioAnaDataRnd2Dqv.h"

#include "display/bio_render/tests/BioRenderFixture.h"

#include <gtest/gtest.h>

using namespace biotest;

namespace {

constexpr COLORREF kFill = RGB(1, 2, 3);

// The colour of picture pixel (x, y); a mark code in the top bits must not show.
UINT32 stimWord(int x, int y, int) { return 0x30000000u | RGB(10 + x % 200, 20 + y % 200, 77); }

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right, bottom exclusive
  bool operator==(const Box&) const = default;
};

Box paintedBox(Canvas& c, int w, int h) {
  Box b;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (c.dc.GetPixel(x, y) != kFill) {
        b.left = std::min(b.left, x), b.top = std::min(b.top, y);
        b.right = std::max(b.right, x + 1), b.bottom = std::max(b.bottom, y + 1);
      }
  return b;
}

struct Stim {
  explicit Stim(int w = 200, int h = 100) : image(makeImage(w, h, 1, stimWord)) {
    r = std::make_unique<CBioAnaDataRnd2Dqv>();
    EXPECT_EQ(r->checkUpdateBM(image.get()), 1);
  }
  Box coronalRect() const {
    const int k = planeSlot(kPlaneCoronal);
    return {r->drawLeft[k], r->drawTop[k], r->drawRight[k], r->drawBottom[k]};
  }
  std::unique_ptr<CBioAnaDataqv> image;
  std::unique_ptr<CBioAnaDataRnd2Dqv> r;
};

}  // namespace

TEST(BioAnaDataRnd2D06Stim, FitAndCentrePlacesThePictureByWholeFactors) {
  struct Case {
    int width, height, fit, centre, x, y, highQuality;
    double zoomBefore;
    Box drawn;
    double zoomAfter;
  };
  const Case cases[] = {
      {650, 400, 1, 1, 0, 0, 0, 1.0, {25, 50, 625, 350}, 3.0},
      {650, 400, 1, 1, 0, 0, 1, 1.0, {25, 50, 625, 350}, 3.0},  // the smooth drawer scales it
      {150, 80, 1, 1, 0, 0, 0, 1.0, {0, 0, 200, 100}, 1.0},     // larger than the window
      {650, 400, 0, 0, 10, 20, 0, 1.5, {10, 20, 310, 170}, 1.5},
  };
  for (const Case& c : cases) {
    Stim s;
    s.r->zoomCoronal = c.zoomBefore;
    Canvas canvas(700, 450, kFill);
    int x = c.x, y = c.y, w = c.width, h = c.height;
    EXPECT_EQ(s.r->showFitCnt(canvas.dc, x, y, w, h, c.fit, c.centre, c.highQuality), 0);
    EXPECT_EQ(paintedBox(canvas, 700, 450), c.drawn) << c.width << "x" << c.height;
    EXPECT_EQ((Box{x, y, x + w, y + h}), c.drawn);
    EXPECT_EQ(s.coronalRect(), c.drawn);
    EXPECT_DOUBLE_EQ(s.r->zoomCoronal, c.zoomAfter);
    EXPECT_EQ(s.r->getCurrentViewPlane(), kPlaneCoronal);
    EXPECT_EQ(s.r->highQualityDraw, c.highQuality);
  }
}

TEST(BioAnaDataRnd2D06Stim, ExactMovedStretchedAndZoomedRectangles) {
  Stim s;
  Canvas a(400, 300, kFill);
  int w = 0, h = 0;
  EXPECT_EQ(s.r->showExact(a.dc, w, h), 0);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 100);
  EXPECT_EQ(paintedBox(a, 400, 300), (Box{0, 0, 200, 100}));
  // One screen pixel per image pixel, the top screen row is the picture's highest row.
  for (int x : {0, 57, 199})
    for (int row : {0, 42, 99})
      EXPECT_EQ(a.dc.GetPixel(x, 99 - row), stimWord(x, row, 0) & 0xFFFFFF) << x << "," << row;

  Canvas b(400, 300, kFill);
  EXPECT_EQ(s.r->showMoveXY(b.dc, -50, 30), 0);
  EXPECT_EQ(paintedBox(b, 400, 300), (Box{0, 30, 150, 130})) << "cut at the window's left";
  EXPECT_EQ(s.coronalRect(), (Box{-50, 30, 150, 130}));
  EXPECT_EQ(b.dc.GetPixel(0, 129), stimWord(50, 0, 0) & 0xFFFFFF);

  Canvas c(400, 300, kFill);
  EXPECT_EQ(s.r->show2XYWH(c.dc, 5, 7, 300, 50), 0);
  EXPECT_EQ(paintedBox(c, 400, 300), (Box{5, 7, 305, 57})) << "stretched without keeping the aspect";
  EXPECT_DOUBLE_EQ(s.r->zoomCoronal, 1.0);

  // Defaults are the natural size at (0, 0): the smooth drawer declines and the plain copy draws.
  Canvas d(400, 300, kFill);
  s.r->highQualityDraw = 1;
  EXPECT_EQ(s.r->show2XYWH(d.dc, -1, -1, -1, -1), 0);
  EXPECT_EQ(paintedBox(d, 400, 300), (Box{0, 0, 200, 100}));

  Canvas e(400, 300, kFill);
  s.r->zoomCoronal = 1.5;
  const int k = planeSlot(kPlaneCoronal);
  s.r->drawLeft[k] = 40, s.r->drawTop[k] = 60;
  EXPECT_EQ(s.r->showSetXYzoom(e.dc), 0);
  EXPECT_EQ(paintedBox(e, 400, 300), (Box{40, 60, 340, 210}));
  EXPECT_EQ(s.coronalRect(), (Box{40, 60, 340, 210}));
}

TEST(BioAnaDataRnd2D06Stim, TheSliceDrawnIsTheCoronalPosition) {
  auto image = makeImage(6, 4, 3, [](int x, int y, int z) { return RGB(x * 10 + 5, y * 10 + 5, z * 80 + 5); });
  image->planeZ = 2;
  CBioAnaDataRnd2Dqv r;
  ASSERT_EQ(r.checkUpdateBM(image.get()), 1);
  Canvas c(20, 20, kFill);
  int w = 0, h = 0;
  EXPECT_EQ(r.showExact(c.dc, w, h), 2);
  EXPECT_EQ(c.dc.GetPixel(1, 3), RGB(15, 5, 165));
}

TEST(BioAnaDataRnd2D06Stim, NothingToDrawGivesMinusOneAndANewPictureReplacesTheBitmap) {
  Stim s;
  int x = 0, y = 0, w = 100, h = 100;
  EXPECT_EQ(s.r->showFitCnt(nullptr, x, y, w, h, 1, 1, 0), -1);
  EXPECT_EQ(s.coronalRect(), (Box{0, 0, 200, 100})) << "the geometry is set before the device check";
  EXPECT_EQ(s.r->showMoveXY(nullptr, 0, 0), -1);
  EXPECT_EQ(s.r->show2XYWH(nullptr, 0, 0, 1, 1), -1);
  EXPECT_EQ(s.r->showSetXYzoom(nullptr), -1);
  EXPECT_EQ(s.r->showExact(nullptr, w, h), -1);
  EXPECT_EQ(s.r->checkUpdateBM(nullptr), 0);
  EXPECT_EQ(s.r->bioImage, s.image.get());

  // Another picture of another size: the old bitmap must not be drawn from.
  auto small = makeImage(30, 20, 1, [](int, int, int) { return RGB(200, 100, 50); });
  ASSERT_EQ(s.r->checkUpdateBM(small.get()), 1);
  EXPECT_EQ(s.r->bmiCoronal->bmiHeader.biWidth, 30);
  Canvas c(300, 200, kFill);
  EXPECT_EQ(s.r->showExact(c.dc, w, h), 0);
  EXPECT_EQ(paintedBox(c, 300, 200), (Box{0, 0, 30, 20}));
  // The image's size changed behind the renderer's back: prepared again before drawing.
  s.r->bioImage = s.image.get();
  Canvas d(300, 200, kFill);
  EXPECT_EQ(s.r->showExact(d.dc, w, h), 0);
  EXPECT_EQ(paintedBox(d, 300, 200), (Box{0, 0, 200, 100}));

  // A picture without words, or with a zero size.
  CBioAnaDataqv empty;
  s.r->bioImage = &empty;
  x = 0, y = 0, w = 10, h = 10;
  EXPECT_EQ(s.r->showFitCnt(d.dc, x, y, w, h, 1, 1, 0), -1);
  EXPECT_EQ(s.r->showExact(d.dc, w, h), -1);
}
