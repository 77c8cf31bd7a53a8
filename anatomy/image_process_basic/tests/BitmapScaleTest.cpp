// Tests of area resampling of 24-bit rows in both numeric forms: the coefficient tables, exact
// area averages of bytes >= 128 (where 32-bit fixed-point sums would overflow), ratios that do
// not divide, Pillow BOX at whole ratios, flat pictures at any ratio, and the bitmap entry points.
#include "anatomy/image_process_basic/BitmapScale.h"

#include "ImageKernelGoldens.inc"

#include "afxui/DC.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Packed rows of 3-byte pixels (row 0 first) into padded rows.
std::vector<BYTE> padded(const unsigned char* px, int w, int h) {
  // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and occupy 16, so rows can't
  // be copied as one block.
  const size_t row = CBitmapScale::rowBytes(static_cast<unsigned short>(w));
  // The 0xEE filler stays in the padding, so a routine that read past the last pixel would mix a
  // foreign value into its result.
  std::vector<BYTE> out(row * h, 0xEE);
  for (int y = 0; y < h; ++y) std::memcpy(out.data() + row * y, px + size_t(y) * w * 3, size_t(w) * 3);
  return out;
}
// The row length is worked out again from w, so w must be the width the rows were built with. For
// w = 5, byte 1 of pixel (2, 1) is at 16 + 6 + 1 = 23.
BYTE at(const std::vector<BYTE>& rows, int w, int x, int y, int k) {
  return rows[CBitmapScale::rowBytes(static_cast<unsigned short>(w)) * y + size_t(x) * 3 + k];
}

using Routine = void (*)(const BYTE*, unsigned short, unsigned short, BYTE*, unsigned short, unsigned short);
// Puts both numeric forms behind one signature, so each picture test runs the same cases through
// float and fixed point.
struct Form {
  const char* name;
  Routine enlarge, shrink;
  double tolerance;  // from the exact area average: rounding, and for fixed point its weights
};
// The fixed-point form gets a full unit because its weights are cut to whole 4096ths: 3/5 is
// 2457.6 and is stored as 2457.
const Form kForms[] = {{"float", &CBitmapScale1Float::EnlargeData, &CBitmapScale1Float::ShrinkData, 0.5 + 1e-3},
                       {"int", &CBitmapScale2Int::EnlargeDataInt, &CBitmapScale2Int::ShrinkDataInt, 1.0}};

// One growing side is enough to choose the enlarging routine; equal sizes go through the shrinking
// one. Callers must not mix a growing side with a falling one.
std::vector<BYTE> run(const Form& f, const std::vector<BYTE>& in, int w, int h, int nw, int nh) {
  // Starts as zeros, so a padding byte that is not 0 afterwards was written by the routine. The
  // flat-picture test relies on this.
  std::vector<BYTE> out(CBitmapScale::rowBytes(static_cast<unsigned short>(nw)) * nh, 0);
  const auto us = [](int v) { return static_cast<unsigned short>(v); };
  (nw > w || nh > h ? f.enlarge : f.shrink)(in.data(), us(w), us(h), out.data(), us(nw), us(nh));
  return out;
}

}  // namespace

// A table has one pair per pixel of the longer row: its weight for the current pixel of the
// shorter row, then its weight for the next. The second value is -1 where the pixel ends exactly
// on a boundary, and 0 where it lies wholly inside. Shrinking also multiplies by short/long, hence
// 0.5 for 4 onto 2.
TEST(BitmapScale, CoefficientTables) {
  EXPECT_EQ(CBitmapScale1Float::CreateCoeff(3, 2, false), (std::vector<float>{1, 0, 0.5f, 0.5f, 1, -1}));
  EXPECT_EQ(CBitmapScale1Float::CreateCoeff(4, 2, true), (std::vector<float>{0.5f, 0, 0.5f, -1, 0.5f, 0, 0.5f, -1}));
  EXPECT_EQ(CBitmapScale1Float::CreateCoeff(3, 3, true), (std::vector<float>{1, -1, 1, -1, 1, -1}));
  EXPECT_EQ(CBitmapScale2Int::CreateCoeffInt(3, 2, false), (std::vector<int>{4096, 0, 2048, 2048, 4096, -1}));
  // 5 source pixels onto 3: thirds, split at 5/3 and 10/3.
  EXPECT_EQ(CBitmapScale2Int::CreateCoeffInt(5, 3, true),
            (std::vector<int>{2457, 0, 1638, 819, 2457, 0, 819, 1638, 2457, -1}));
  // Source pixel 1 spans 1 to 2 and is cut at 5/3. Two thirds of it times 3/5 gives 2/5 to the
  // left, and one third times 3/5 gives 1/5 to the right.
  const auto f = CBitmapScale1Float::CreateCoeff(5, 3, true);
  EXPECT_FLOAT_EQ(f[2], 2.0f / 5);
  EXPECT_FLOAT_EQ(f[3], 1.0f / 5);

  // The caller owns the returned header, and unique_ptr releases it with plain delete.
  std::unique_ptr<BITMAPINFO> info(CBitmapScale::PrepareRGBBitmapInfo(5, 7));
  EXPECT_EQ(info->bmiHeader.biSize, 40u);
  EXPECT_EQ(info->bmiHeader.biWidth, 5);
  EXPECT_EQ(info->bmiHeader.biHeight, 7);
  EXPECT_EQ(info->bmiHeader.biPlanes, 1);
  EXPECT_EQ(info->bmiHeader.biBitCount, 24);
  // 5 pixels are 15 bytes, padded to 16 per row.
  EXPECT_EQ(info->bmiHeader.biSizeImage, 16u * 7);
  EXPECT_EQ(info->bmiHeader.biClrUsed, 0u);
}

TEST(BitmapScale, ExactAreaAveragesOfBrightBytes) {
  const struct {
    const int* size;
    const unsigned char *in, *out;
  } cases[] = {{golden::kAreaCase0, golden::kAreaIn0, golden::kAreaOut0},
               {golden::kAreaCase1, golden::kAreaIn1, golden::kAreaOut1},
               {golden::kAreaCase2, golden::kAreaIn2, golden::kAreaOut2},
               {golden::kAreaCase3, golden::kAreaIn3, golden::kAreaOut3},
               {golden::kAreaCase4, golden::kAreaIn4, golden::kAreaOut4}};
  // Ties the list above to the golden data: a case added there but not listed here stops the
  // build.
  static_assert(std::size(cases) == golden::kAreaCases);
  for (const Form& f : kForms)
    for (const auto& c : cases) {
      const int w = c.size[0], h = c.size[1], nw = c.size[2], nh = c.size[3];
      const auto out = run(f, padded(c.in, w, h), w, h, nw, nh);
      // The expected bytes are packed without padding, so they are indexed by pixel number while
      // at() skips the padding of the result. No tolerance is given: both forms must hit each
      // byte.
      for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
          for (int k = 0; k < 3; ++k)
            ASSERT_EQ(int(at(out, nw, x, y, k)), int(c.out[(size_t(y) * nw + x) * 3 + k]))
                << f.name << " " << w << "x" << h << "->" << nw << "x" << nh << " at " << x << "," << y;
    }
}

TEST(BitmapScale, UnevenRatiosGiveAreaAveragesAndWholeRatiosPillowBox) {
  // A failed ASSERT leaves only this lambda, so the remaining sizes and the other form are still
  // tested.
  const auto within = [](const std::vector<BYTE>& got, int w, int h, const double* exact, const Form& f) {
    for (int i = 0; i < w * h; ++i)
      for (int k = 0; k < 3; ++k)
        ASSERT_LE(std::fabs(at(got, w, i % w, i / w, k) - exact[3 * i + k]), f.tolerance) << f.name << " " << i;
  };
  for (const Form& f : kForms) {
    within(run(f, padded(golden::kAreaBig, 23, 17), 23, 17, 7, 5), 7, 5, golden::kAreaBigExact, f);
    within(run(f, padded(golden::kAreaSmall, 5, 4), 5, 4, 13, 11), 13, 11, golden::kAreaSmallGrown, f);

    // 24 / 8 = 3 and 16 / 4 = 4, so each result pixel is the mean of a whole block of 12 source
    // pixels and no pixel is split.
    const auto shrunk = run(f, padded(golden::kAreaWhole, 24, 16), 24, 16, 8, 4);
    int worst = 0;
    for (int i = 0; i < 8 * 4; ++i)
      for (int k = 0; k < 3; ++k)
        worst = std::max(worst, std::abs(int(at(shrunk, 8, i % 8, i / 8, k)) - int(golden::kAreaWholeBox[3 * i + k])));
    EXPECT_LE(worst, 1) << f.name;
  }
}

TEST(BitmapScale, FlatPicturesStayFlatAndPaddingIsNotWritten) {
  // The sizes cover growth and reduction on both axes, on one axis alone, no change at all, and
  // ratios close to 1 such as 40 onto 39.
  for (const Form& f : kForms)
    for (auto [w, h, nw, nh] : {std::array{2, 2, 3, 3}, {4, 4, 2, 2}, {3, 3, 3, 3}, {8, 6, 8, 3}, {6, 2, 12, 2},
                               {5, 7, 3, 7}, {7, 3, 13, 11}, {40, 9, 39, 2}, {3, 2, 40, 37}, {33, 31, 7, 30}}) {
      std::vector<unsigned char> px(size_t(w) * h * 3);
      // Three different channel values expose mixed-up channels, and 255 exposes lost weight: the
      // fixed-point weights for 5 onto 3 add up to 4095, so 255 becomes 254.94, which would turn
      // into 254 if simply cut.
      for (size_t i = 0; i < px.size(); ++i) px[i] = i % 3 == 0 ? 255 : i % 3 == 1 ? 128 : 200;
      const auto out = run(f, padded(px.data(), w, h), w, h, nw, nh);
      for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x) {
          ASSERT_EQ(at(out, nw, x, y, 0), 255) << f.name << " " << w << "->" << nw;
          ASSERT_EQ(at(out, nw, x, y, 1), 128);
          ASSERT_EQ(at(out, nw, x, y, 2), 200);
        }
      const size_t row = CBitmapScale::rowBytes(static_cast<unsigned short>(nw));
      for (int y = 0; y < nh; ++y)
        for (size_t b = size_t(nw) * 3; b < row; ++b) ASSERT_EQ(out[row * y + b], 0) << "padding";
    }
}

TEST(BitmapScale, BitmapEntryPointsScaleAndRefuseMixedDirections) {
  // A 4 x 2 bitmap: top row red, bottom row blue.
  CBitmap src;
  std::vector<std::uint32_t> px(8);
  // A 32-bit bitmap pixel has red in bits 16 to 23, while RGB() keeps red in the lowest byte. That
  // is why 0x00FF0000 is compared with RGB(255, 0, 0) below.
  for (int i = 0; i < 8; ++i) px[size_t(i)] = i < 4 ? 0x00FF0000u : 0x000000FFu;
  ASSERT_TRUE(src.CreateBitmap(4, 2, 1, 32, px.data()));
  using Scale = std::unique_ptr<CBitmap> (*)(const CBitmap*, unsigned short, unsigned short);
  // The casts give both functions one pointer type, which the braced list needs.
  for (Scale scale : {Scale(&CBitmapScale1Float::ScaleBitmap), Scale(&CBitmapScale2Int::ScaleBitmapInt)}) {
    auto out = scale(&src, 2, 2);
    ASSERT_TRUE(out);
    BITMAP bm;
    out->GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 2);
    EXPECT_EQ(bm.bmHeight, 2);
    // If the rows came back upside down, red and blue would change places here.
    EXPECT_EQ(out->pixel(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(out->pixel(0, 1), RGB(0, 0, 255));
    out = scale(&src, 8, 4);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->pixel(7, 0), RGB(255, 0, 0));
    EXPECT_EQ(out->pixel(0, 3), RGB(0, 0, 255));
    // Row 2 of 4 is the first of the lower half. At exactly twice the height no row straddles the
    // colour edge, so it is pure blue.
    EXPECT_EQ(out->pixel(3, 2), RGB(0, 0, 255));
    EXPECT_EQ(scale(&src, 8, 1), nullptr);  // wider but lower
    EXPECT_EQ(scale(&src, 2, 3), nullptr);  // narrower but taller
    EXPECT_EQ(scale(&src, 0, 2), nullptr);
    EXPECT_EQ(scale(nullptr, 2, 2), nullptr);
    // A CBitmap object on which no bitmap was created, as opposed to a null pointer.
    CBitmap empty;
    EXPECT_EQ(scale(&empty, 2, 2), nullptr);
    EXPECT_EQ(src.pixel(0, 0), RGB(255, 0, 0));  // the source is untouched
  }
}
