// Fixed-point resampling: weight tables, enlarging and shrinking 24-bit rows, and the
// preview's placement and painting.
#include "ui/screen_shot/DibScale.h"

#include "afxui/DC.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

std::vector<BYTE> uniform24(int width, int height, BYTE b, BYTE g, BYTE r) {
  const size_t stride = (3 * static_cast<size_t>(width) + 3) & ~size_t(3);
  std::vector<BYTE> pixels(stride * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels[y * stride + 3 * x] = b;
      pixels[y * stride + 3 * x + 1] = g;
      pixels[y * stride + 3 * x + 2] = r;
    }
  }
  return pixels;
}

// Colours equal up to one level per channel (shrinking by 12-bit weights may lose one).
::testing::AssertionResult nearColour(COLORREF actual, COLORREF expected) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 1)
      return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(DibScale, WeightTablesOfTwoAndThree) {
  const auto grow = makeResampleWeights(3, 2, false);
  ASSERT_EQ(grow.size(), 3u);
  const int expectedGrow[3][2] = {{4096, 0}, {2048, 2048}, {4096, -1}};
  const auto shrink = makeResampleWeights(3, 2, true);
  const int expectedShrink[3][2] = {{2730, 0}, {1365, 1365}, {2730, -1}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(grow[i].w0, expectedGrow[i][0]) << i;
    EXPECT_EQ(grow[i].w1, expectedGrow[i][1]) << i;
    EXPECT_EQ(shrink[i].w0, expectedShrink[i][0]) << i;
    EXPECT_EQ(shrink[i].w1, expectedShrink[i][1]) << i;
  }
}

TEST(DibScale, WeightTablesMoveOnOncePerPixelAndEndOnABoundary) {
  const std::pair<int, int> sizes[] = {{3, 2}, {357, 100}, {1000, 999}, {640, 7}, {5, 5}, {1, 1}};
  for (auto [large, small] : sizes) {
    SCOPED_TRACE(testing::Message() << large << " and " << small);
    for (bool shrinking : {false, true}) {
      const auto table = makeResampleWeights(large, small, shrinking);
      ASSERT_EQ(static_cast<int>(table.size()), large);
      EXPECT_EQ(table.back().w1, -1);
      int moves = 0;
      for (const ResampleWeight& w : table) {
        if (w.w1 != 0) ++moves;
        // Enlarging: the two weights of a destination pixel make one (up to rounding).
        if (!shrinking) {
          EXPECT_NEAR(w.w0 + std::max(w.w1, 0), 4096, 1);
        }
      }
      // One move per pixel of the smaller side.
      EXPECT_EQ(moves, small);
    }
  }
}

TEST(DibScale, EnlargingInterpolatesBetweenNeighbours) {
  // One row of two pixels, 0 and 200 in every channel, to three pixels.
  std::vector<BYTE> source = {0, 0, 0, 200, 200, 200, 0, 0};
  std::vector<BYTE> destination(12, 0xEE);
  scaleDib24Interpolate(source.data(), 2, 1, destination.data(), 3, 1);
  EXPECT_EQ(std::vector<BYTE>(destination.begin(), destination.begin() + 9),
            (std::vector<BYTE>{0, 0, 0, 100, 100, 100, 200, 200, 200}));

  // Two rows to three: the middle row lies halfway between them.
  std::vector<BYTE> column = {0, 0, 0, 0, 250, 250, 250, 0};  // width 1: stride 4
  std::vector<BYTE> tall(12, 0xEE);
  scaleDib24Interpolate(column.data(), 1, 2, tall.data(), 1, 3);
  EXPECT_EQ(tall[0], 0);
  EXPECT_EQ(tall[4], 125);
  EXPECT_EQ(tall[8], 250);
}

TEST(DibScale, ShrinkingAveragesTheCoveredPixels) {
  std::vector<BYTE> source = {0, 10, 20, 200, 100, 50, 0, 0};
  std::vector<BYTE> destination(4, 0xEE);
  scaleDib24Average(source.data(), 2, 1, destination.data(), 1, 1);
  EXPECT_EQ(destination[0], 100);
  EXPECT_EQ(destination[1], 55);
  EXPECT_EQ(destination[2], 35);
  EXPECT_EQ(destination[3], 0xEE);  // the row padding is not written

  // A uniform picture stays uniform (the 12-bit weights lose at most one level).
  const auto big = uniform24(37, 23, 30, 160, 250);
  const int dw = 10, dh = 7;
  auto small = std::vector<BYTE>(((3 * dw + 3) & ~3) * dh, 0);
  scaleDib24Average(big.data(), 37, 23, small.data(), dw, dh);
  const size_t stride = (3 * dw + 3) & ~3;
  for (int y = 0; y < dh; ++y) {
    for (int x = 0; x < dw; ++x) {
      const BYTE* p = small.data() + y * stride + 3 * x;
      EXPECT_NEAR(p[0], 30, 1) << x << "," << y;
      EXPECT_NEAR(p[1], 160, 1) << x << "," << y;
      EXPECT_NEAR(p[2], 250, 1) << x << "," << y;
    }
  }
}

TEST(DibScale, InfoOfA24BitPicture) {
  const BITMAPINFO info = newBitmapInfo24(10, 3);
  EXPECT_EQ(sizeof(info), 44u);
  EXPECT_EQ(info.bmiHeader.biSize, 40u);
  EXPECT_EQ(info.bmiHeader.biWidth, 10);
  EXPECT_EQ(info.bmiHeader.biHeight, 3);
  EXPECT_EQ(info.bmiHeader.biPlanes, 1);
  EXPECT_EQ(info.bmiHeader.biBitCount, 24);
  EXPECT_EQ(info.bmiHeader.biSizeImage, 32u * 3u);
  EXPECT_EQ(info.bmiHeader.biClrUsed, 0u);
}

TEST(DibScale, PreviewPlacementFitsAndCentres) {
  struct Case {
    int w, h, cw, ch;
    CRect placed;
  };
  const Case cases[] = {
      {300, 100, 100, 100, CRect(0, 33, 100, 66)},
      {25, 10, 100, 100, CRect(0, 30, 100, 70)},  // enlarged four times
      {100, 300, 100, 100, CRect(33, 0, 66, 100)},
      // The factor grows in steps of 0.1 kept in single precision: 2.0 ends at 4.099998, not 4.
      {200, 200, 100, 50, CRect(26, 1, 74, 49)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in " << c.cw << "x" << c.ch);
    const CRect placed = previewPlacement(c.w, c.h, c.cw, c.ch);
    EXPECT_EQ(placed, c.placed);
  }
}

TEST(DibScale, PreviewDrawsTheRegionScaledAndCentredOnWhite) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap canvas;
  canvas.CreateCompatibleBitmap(&dc, 100, 100);
  dc.SelectObject(&canvas);

  CDC regionDc;
  regionDc.CreateCompatibleDC(nullptr);
  CBitmap region;
  region.CreateCompatibleBitmap(&regionDc, 300, 100);
  regionDc.SelectObject(&region);
  regionDc.FillSolidRect(0, 0, 300, 100, RGB(200, 0, 0));
  regionDc.FillSolidRect(150, 0, 150, 100, RGB(0, 0, 200));

  EXPECT_EQ(drawScreenShotPreview(&dc, CRect(0, 0, 100, 100), &region), 1);
  // Drawn 100 x 33 at (0, 33): red on the left, blue on the right, white above and below.
  EXPECT_EQ(canvas.pixel(0, 32), RGB(255, 255, 255));
  EXPECT_TRUE(nearColour(canvas.pixel(0, 33), RGB(200, 0, 0)));
  EXPECT_TRUE(nearColour(canvas.pixel(40, 65), RGB(200, 0, 0)));
  EXPECT_TRUE(nearColour(canvas.pixel(99, 33), RGB(0, 0, 200)));
  EXPECT_TRUE(nearColour(canvas.pixel(60, 65), RGB(0, 0, 200)));
  EXPECT_EQ(canvas.pixel(99, 66), RGB(255, 255, 255));

  // A small region is enlarged: 25 x 10 becomes 100 x 40 at (0, 30).
  CBitmap tiny;
  tiny.CreateCompatibleBitmap(&regionDc, 25, 10);
  regionDc.SelectObject(&tiny);
  regionDc.FillSolidRect(0, 0, 25, 10, RGB(0, 120, 0));
  EXPECT_EQ(drawScreenShotPreview(&dc, CRect(0, 0, 100, 100), &tiny), 1);
  EXPECT_EQ(canvas.pixel(50, 29), RGB(255, 255, 255));
  EXPECT_EQ(canvas.pixel(0, 30), RGB(0, 120, 0));
  EXPECT_EQ(canvas.pixel(99, 69), RGB(0, 120, 0));
  EXPECT_EQ(canvas.pixel(50, 70), RGB(255, 255, 255));

  // Without a region the preview is white.
  EXPECT_EQ(drawScreenShotPreview(&dc, CRect(0, 0, 100, 100), nullptr), 0);
  EXPECT_EQ(canvas.pixel(50, 50), RGB(255, 255, 255));
}
