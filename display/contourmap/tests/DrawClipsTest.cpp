// Tests of the elliptic clip mask: what the blit leaves and paints, when the mask is painted
// again, and the per-pixel path.
#include "display/contourmap/DrawClips.h"

#include "afxui/DC.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr COLORREF green = RGB(0, 200, 0), black = RGB(0, 0, 0), white = RGB(255, 255, 255), red = RGB(255, 0, 0);

struct Target {
  explicit Target(int w = 80, int h = 60) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, green);
  }
  CDC dc;
  CBitmap bitmap;
};

// Where pixel (x, y) lies relative to the ellipse inscribed in (l, t, r, b): below 1 inside.
double radius(int x, int y, int l, int t, int r, int b) {
  const double a = (r - l) / 2.0, c = (b - t) / 2.0;
  const double u = (x + 0.5 - (l + a)) / a, v = (y + 0.5 - (t + c)) / c;
  return std::sqrt(u * u + v * v);
}

}  // namespace

TEST(DrawClips, WithoutMemoryDCNothingIsDrawn) {
  Target t;
  CDrawClipsqv clip;
  EXPECT_EQ(clip.transparentClip(0, 0, 40, 30, &t.dc), 0);
  EXPECT_EQ(t.dc.GetPixel(0, 0), green);
  EXPECT_EQ(t.dc.GetPixel(20, 15), green);
}

TEST(DrawClips, OutsideTheEllipseTakesTheFillColourWithinTheMaskSize) {
  Target t(80, 60);
  CDrawClipsqv clip;
  ASSERT_EQ(clip.initDcMemor(70, 50, &t.dc, black, white), 1);
  EXPECT_NE(clip.transparentClip(10, 5, 61, 46, &t.dc), 0);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) {
      const COLORREF c = t.dc.GetPixel(x, y);
      if (x >= 70 || y >= 50) {
        ASSERT_EQ(c, green) << x << "," << y;  // beyond the mask
        continue;
      }
      const double d = radius(x, y, 10, 5, 61, 46);
      if (d < 0.95) ASSERT_EQ(c, green) << x << "," << y;
      if (d > 1.05) ASSERT_EQ(c, black) << x << "," << y;
    }
}

TEST(DrawClips, TheMaskIsPaintedAgainForANewSizeOrNewColours) {
  Target t;
  CDrawClipsqv clip;
  clip.initDcMemor(60, 40, &t.dc, black, white);
  CDC* dc = clip.memoryDC();
  CBitmap* bitmap = clip.memoryBitmap();
  clip.initDcMemor(60, 40, &t.dc, black, white);
  EXPECT_EQ(clip.memoryDC(), dc);
  EXPECT_EQ(clip.memoryBitmap(), bitmap);
  clip.transparentClip(0, 0, 60, 40, &t.dc);

  // Another size: a new bitmap; the same rectangle still gets its mask (a black bitmap without
  // the mask would blacken the inside).
  Target u;
  clip.initDcMemor(50, 40, &u.dc, black, white);
  EXPECT_EQ(clip.width(), 50);
  clip.transparentClip(0, 0, 60, 40, &u.dc);
  EXPECT_EQ(u.dc.GetPixel(30, 20), green);
  EXPECT_EQ(u.dc.GetPixel(1, 1), black);
  EXPECT_EQ(u.dc.GetPixel(55, 1), green);

  // New colours, same size and rectangle: the mask follows.
  Target v;
  clip.initDcMemor(50, 40, &v.dc, red, white);
  clip.transparentClip(0, 0, 60, 40, &v.dc);
  EXPECT_EQ(v.dc.GetPixel(1, 1), red);
  EXPECT_EQ(v.dc.GetPixel(30, 20), green);

  EXPECT_EQ(clip._cleanMemoDraw(), 1);
  EXPECT_EQ(clip.memoryDC(), nullptr);
  EXPECT_EQ(clip.width(), 0);
}

TEST(DrawClips, AnEllipseOutsideThePictureLeavesOnlyTheFillColour) {
  Target t(40, 30);
  CDrawClipsqv clip;
  clip.initDcMemor(40, 30, &t.dc, RGB(10, 20, 30), white);
  clip.transparentClip(100, 100, 140, 130, &t.dc);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(t.dc.GetPixel(x, y), RGB(10, 20, 30)) << x << "," << y;
}

TEST(DrawClips, PerPixelClipCoversTheRowsAskedAndFillsTheRightAndBottomEdges) {
  Target t(40, 40);
  CDrawClipsqv clip;
  clip.initDcMemor(40, 40, &t.dc, black, white);
  // Columns 5..25, rows 5..15, with no extra rows.
  EXPECT_EQ(clip.setClip(5, 25, 5, 15, &t.dc, 0), 1);
  EXPECT_EQ(t.dc.GetPixel(15, 10), green);  // the centre
  EXPECT_EQ(t.dc.GetPixel(5, 5), black);    // a corner
  EXPECT_EQ(t.dc.GetPixel(25, 10), black);  // the right edge column
  EXPECT_EQ(t.dc.GetPixel(15, 15), black);  // the bottom edge row
  EXPECT_EQ(t.dc.GetPixel(15, 16), green);  // below the rows asked
  EXPECT_EQ(t.dc.GetPixel(26, 5), green);
  // Two extra rows reach rows 16 and 17.
  EXPECT_EQ(clip.setClip(5, 25, 5, 15, &t.dc, 2), 1);
  EXPECT_EQ(t.dc.GetPixel(15, 17), black);
  EXPECT_EQ(t.dc.GetPixel(15, 18), green);
  // The region does not change the mask's cache: the blit still paints its own mask.
  Target u(40, 40);
  clip.transparentClip(5, 5, 25, 15, &u.dc);
  EXPECT_EQ(u.dc.GetPixel(15, 10), green);
  EXPECT_EQ(u.dc.GetPixel(1, 30), black);
}
