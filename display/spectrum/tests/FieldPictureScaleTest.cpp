// The field picture's resample gives the bytes of the image library's scaler, on the vector
// path and on the plain one, for whole pictures and for spans of rows.
#include "display/spectrum/FieldPictureScale.h"

#include "anatomy/image_process_basic/Basic2PassScale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

struct Size {
  int sw, sh, dw, dh;
};

std::vector<std::uint32_t> picture(int w, int h, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint32_t> p(static_cast<size_t>(w) * static_cast<size_t>(h));
  // Random colours with random fourth bytes (never part of a colour), and flat runs of 0 and
  // 255, where rounding sits at the ends of the range.
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint32_t>(random());
  for (size_t i = 0; i < p.size(); i += 7) p[i] = (i / 7) % 2 ? 0xFFFFFFFFu : 0u;
  return p;
}

std::vector<std::uint32_t> library(const std::vector<std::uint32_t>& src, const Size& s) {
  CBasic2PassScaleRgbq scaler;
  std::unique_ptr<RGBQUAD[]> out(
      scaler.AllocAndScale(reinterpret_cast<const RGBQUAD*>(src.data()), s.sw, s.sh, s.dw, s.dh));
  const auto* p = reinterpret_cast<const std::uint32_t*>(out.get());
  return std::vector<std::uint32_t>(p, p + static_cast<size_t>(s.dw) * static_cast<size_t>(s.dh));
}

TEST(FieldPictureScale, BothPathsGiveTheLibrarysBytes) {
  const Size sizes[] = {
      {104, 104, 540, 457},  // the map of a 640 x 560 window
      {104, 104, 1667, 931}, // a large window
      {7, 5, 13, 9},         // odd widths, a tail of every length on the way
      {4, 4, 40, 40},
      {8, 8, 16, 16},  // weights of a half: sums that end in exactly .5
      {6, 5, 18, 15},  // thirds
      {1, 1, 1, 1},
      {1, 1, 17, 3},  // from one pixel
      {9, 6, 1, 1},   // to one pixel
      {5, 1, 23, 1},  // one row
      {100, 80, 37, 23},
      {33, 17, 5, 3},
      {300, 20, 7, 40},  // down across, up down
      {10, 10, 10, 10},
      {3, 300, 2, 9},
  };
  for (const Size& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.sw << "x" << s.sh << " -> " << s.dw << "x" << s.dh);
    const auto src = picture(s.sw, s.sh, static_cast<unsigned>(s.sw * 131 + s.dh));
    const auto expected = library(src, s);
    for (bool vector : {false, true}) {
      SCOPED_TRACE(vector);
      spctmdraw::FieldPictureScaler scaler;
      scaler.useVectorPath(vector);
      std::vector<std::uint32_t> out(expected.size(), 0xDEADBEEFu);
      ASSERT_TRUE(scaler.scale(src.data(), s.sw, s.sh, out.data(), s.dw, s.dh));
      size_t differing = 0;
      for (size_t i = 0; i < out.size(); ++i) differing += out[i] != expected[i];
      EXPECT_EQ(differing, 0u);
    }
  }
  if (!spctmdraw::FieldPictureScaler::vectorPathAvailable()) GTEST_SKIP() << "no AVX-512 here: the plain path only";
}

TEST(FieldPictureScale, ASpanOfARowIsThatPartOfTheRow) {
  const int sw = 104, sh = 104, dw = 541, dh = 457;
  const auto src = picture(sw, sh, 7);
  const auto expected = library(src, {sw, sh, dw, dh});
  spctmdraw::FieldPictureScaler scaler;
  ASSERT_TRUE(scaler.setSizes(sw, sh, dw, dh));
  scaler.scaleRows(src.data());
  const int spans[][2] = {{0, 1}, {0, 541}, {3, 4}, {17, 306}, {500, 541}, {523, 538}, {-5, 12}, {530, 900}};
  for (int y : {0, 1, 228, 455, 456})
    for (const auto& span : spans) {
      std::vector<std::uint32_t> out(static_cast<size_t>(dw) + 1, 0xDEADBEEFu);
      scaler.scaleColumns(y, span[0], span[1], out.data());
      const int x0 = std::max(span[0], 0), x1 = std::min(span[1], dw);
      for (int x = x0; x < x1; ++x)
        ASSERT_EQ(out[static_cast<size_t>(x - x0)], expected[static_cast<size_t>(y) * dw + x]) << y << " " << x;
      // Nothing past the span's pixels is written.
      EXPECT_EQ(out[static_cast<size_t>(x1 - x0)], 0xDEADBEEFu);
    }
}

TEST(FieldPictureScale, SizesThatAreNotMade) {
  spctmdraw::FieldPictureScaler scaler;
  EXPECT_FALSE(scaler.setSizes(0, 4, 4, 4));
  EXPECT_FALSE(scaler.setSizes(4, 4, 4, -1));
  EXPECT_FALSE(scaler.setSizes(4, 4, 9000, 9000));
  std::uint32_t one = 0x00102030u, out = 0;
  EXPECT_FALSE(scaler.scale(nullptr, 1, 1, &out, 1, 1));
  ASSERT_TRUE(scaler.scale(&one, 1, 1, &out, 1, 1));
  EXPECT_EQ(out, 0x00102030u);
}

}  // namespace
