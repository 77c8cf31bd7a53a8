// Tests of the area-averaging scaler: exact colours within enlarged pixels, mixed colours only
// across borders, the bottom-up rows, the refusals and the reuse of the scaled picture.
#include "display/contourmap/BitmapHighQualityDraw.h"

#include "afxui/DC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Each test scales a small hand-made pixel array onto a Target, a memory DC with its own bitmap,
// and reads the result back pixel by pixel. The target starts in RGB(1, 2, 3), a colour the
// sources don't use, so an untouched pixel can be told from a drawn one.
struct Target {
  Target(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, RGB(1, 2, 3));
  }
  CDC dc;
  CBitmap bitmap;
};

// Takes red, green, blue and reorders them, since RGBQUAD begins with blue.
RGBQUAD px(int r, int g, int b) { return RGBQUAD{static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 255}; }
COLORREF ref(const RGBQUAD& q) { return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue); }

}  // namespace

TEST(BitmapHighQualityDraw, WholeFactorsEnlargeEveryPixelToABlockOfItsColour) {
  // Three columns, two rows, bottom row first.
  const std::vector<RGBQUAD> src = {px(255, 0, 0), px(0, 255, 0), px(0, 0, 255),
                                    px(10, 20, 30), px(200, 100, 50), px(7, 7, 7)};
  Target t(20, 12);
  CBitmapHighQualityDrawqv hq;
  // Three by two pixels become nine by six at (4, 3), a factor of three both ways.
  ASSERT_EQ(hq.drawHighQualityImage(&t.dc, src.data(), 3, 2, 9, 6, 4, 3, 1, 12), 1);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) {
      // For y = 0 the row is 1, so the top left block shows px(10, 20, 30).
      const int column = x / 3, row = 1 - y / 3;  // the top of the picture is the last source row
      ASSERT_EQ(t.dc.GetPixel(4 + x, 3 + y), ref(src[static_cast<size_t>(row * 3 + column)])) << x << "," << y;
    }
  // One pixel left of the picture and one diagonally past its last pixel (12, 8): drawing must not
  // spill over.
  EXPECT_EQ(t.dc.GetPixel(3, 3), RGB(1, 2, 3));
  EXPECT_EQ(t.dc.GetPixel(13, 9), RGB(1, 2, 3));
}

TEST(BitmapHighQualityDraw, OtherFactorsMixColoursOnlyAcrossBorders) {
  const std::vector<RGBQUAD> src = {px(0, 0, 0), px(240, 120, 60), px(0, 0, 0)};
  Target t(7, 1);
  CBitmapHighQualityDrawqv hq;
  ASSERT_EQ(hq.drawHighQualityImage(&t.dc, src.data(), 3, 1, 7, 1, 0, 0, 1, 12), 1);
  // Target pixel i covers source [3i/7, 3(i+1)/7).
  const double step = 3.0 / 7.0;
  for (int i = 0; i < 7; ++i) {
    const double a = i * step, b = (i + 1) * step;
    // Pixel 2 covers 0.857 to 1.286, so 0.286 / 0.429 = two thirds lie in the middle pixel and red
    // should be near 160.
    double middle = std::max(0.0, std::min(b, 2.0) - std::max(a, 1.0)) / step;  // share of the middle pixel
    const COLORREF c = t.dc.GetPixel(i, 0);
    EXPECT_NEAR(GetRValue(c), 240 * middle, 0.6) << i;
    EXPECT_NEAR(GetGValue(c), 120 * middle, 0.6) << i;
    EXPECT_NEAR(GetBValue(c), 60 * middle, 0.6) << i;
  }
  // Pixel 3 covers 1.286 to 1.714, wholly inside the middle pixel, so nothing is mixed in.
  EXPECT_EQ(t.dc.GetPixel(3, 0), RGB(240, 120, 60));  // within the middle pixel
  EXPECT_EQ(t.dc.GetPixel(0, 0), RGB(0, 0, 0));
}

TEST(BitmapHighQualityDraw, RefusesWhatThereIsNothingToScaleFor) {
  const std::vector<RGBQUAD> src(4, px(9, 9, 9));
  Target t(8, 8);
  CBitmapHighQualityDrawqv hq;
  // Has no device context attached, unlike the null pointer tried above it.
  CDC none;
  EXPECT_EQ(hq.drawHighQualityImage(&t.dc, src.data(), 2, 2, 2, 2, 0, 0, 1, 12), 0);  // same size
  EXPECT_EQ(hq.drawHighQualityImage(&t.dc, nullptr, 2, 2, 4, 4, 0, 0, 1, 12), 0);
  EXPECT_EQ(hq.drawHighQualityImage(nullptr, src.data(), 2, 2, 4, 4, 0, 0, 1, 12), 0);
  EXPECT_EQ(hq.drawHighQualityImage(&none, src.data(), 2, 2, 4, 4, 0, 0, 1, 12), 0);
  EXPECT_EQ(hq.drawHighQualityImage(&t.dc, src.data(), 2, 0, 4, 4, 0, 0, 1, 12), 0);
  EXPECT_EQ(hq.drawHighQualityImage(&t.dc, src.data(), 2, 2, -4, 4, 0, 0, 1, 12), 0);
  // 2^40 pixels, a count that does not fit in 32 bits.
  EXPECT_EQ(hq.drawHighQualityImage(&t.dc, src.data(), 2, 2, 1 << 20, 1 << 20, 0, 0, 1, 12), 0);
  // None of the refused calls may have painted.
  EXPECT_EQ(t.dc.GetPixel(0, 0), RGB(1, 2, 3));
}

TEST(BitmapHighQualityDraw, NewPixelsAtTheSameAddressAreScaledAgain) {
  std::vector<RGBQUAD> src(4, px(50, 60, 70));
  Target t(4, 4);
  CBitmapHighQualityDrawqv hq;
  ASSERT_EQ(hq.drawHighQualityImage(&t.dc, src.data(), 2, 2, 4, 4, 0, 0, 1, 12), 1);
  EXPECT_EQ(t.dc.GetPixel(1, 1), RGB(50, 60, 70));
  // Changes the colours but not the address or sizes, so a reuse check on those alone would show
  // the old picture.
  std::fill(src.begin(), src.end(), px(5, 6, 7));
  ASSERT_EQ(hq.drawHighQualityImage(&t.dc, src.data(), 2, 2, 4, 4, 0, 0, 1, 12), 1);
  EXPECT_EQ(t.dc.GetPixel(1, 1), RGB(5, 6, 7));
  // Drawing must also work again after the kept picture has been dropped.
  EXPECT_EQ(hq.cleanData(), 1);
  ASSERT_EQ(hq.drawHighQualityImage(&t.dc, src.data(), 2, 2, 4, 4, 0, 0, 1, 12), 1);
  EXPECT_EQ(t.dc.GetPixel(3, 3), RGB(5, 6, 7));
}
