// Tests of the two-pass bilinear scaler (contribution tables, enlargement against np.interp,
// reduction against Pillow BOX on a smooth picture, flat areas staying flat, cancel) and of the
// drawers' cache (same source, size and keys draw without resampling).
#include "anatomy/image_process_basic/Basic2PassScale.h"

#include "ImageKernelGoldens.inc"

#include "afxui/DC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<COLORREF> fromBytes(const unsigned char* b, int n) {
  std::vector<COLORREF> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[size_t(i)] = RGB(b[3 * i], b[3 * i + 1], b[3 * i + 2]);
  return v;
}
int byteOf(COLORREF c, int k) { return int((c >> (8 * k)) & 0xFF); }

}  // namespace

TEST(Basic2PassScale, ContributionTables) {
  // Doubling 2 -> 4: column 1 (centre 0.5) takes columns 0 and 1 at 0.5 each.
  auto t = CBasic2PassScale::CalcContributions(4, 2);
  EXPECT_EQ(t.windowSize, 3);
  EXPECT_EQ(t.rows[1].left, 0);
  EXPECT_EQ(t.rows[1].right, 1);
  EXPECT_DOUBLE_EQ(t.rows[1].weights[0], 0.5);
  EXPECT_DOUBLE_EQ(t.rows[1].weights[1], 0.5);
  // Doubling 10: column 3 (centre 1.5) is trimmed from 0..3 to 1..3, the mean of 1 and 2.
  t = CBasic2PassScale::CalcContributions(20, 10);
  EXPECT_EQ(t.rows[3].left, 1);
  EXPECT_EQ(t.rows[3].right, 3);
  EXPECT_DOUBLE_EQ(t.rows[3].weights[0], 0.5);
  EXPECT_DOUBLE_EQ(t.rows[3].weights[1], 0.5);
  EXPECT_DOUBLE_EQ(t.rows[3].weights[2], 0.0);
  // Halving: window 5, triangular weights 1/4, 1/2, 1/4 around 2u.
  t = CBasic2PassScale::CalcContributions(5, 10);
  EXPECT_EQ(t.windowSize, 5);
  EXPECT_EQ(t.rows[2].left, 2);
  EXPECT_EQ(t.rows[2].right, 6);
  const double want[] = {0, 0.25, 0.5, 0.25, 0};
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(t.rows[2].weights[size_t(i)], want[i]) << i;
  // Every row of every table sums to 1 and stays inside the source.
  for (auto [line, src] : {std::pair{7, 3}, {3, 7}, {1024, 256}, {1, 9}, {9, 1}, {100, 33}}) {
    const auto c = CBasic2PassScaleRgbq::CalcContributions(line, src);
    for (const auto& row : c.rows) {
      ASSERT_GE(row.left, 0);
      ASSERT_LT(row.right, src);
      ASSERT_LE(row.right - row.left + 1, c.windowSize);
      double s = 0;
      for (double w : row.weights) s += w;
      EXPECT_NEAR(s, 1.0, 1e-12) << line << " " << src;
    }
  }
}

TEST(Basic2PassScale, EnlargementFollowsLinearInterpolation) {
  const int sw = golden::kEnlargeSrc[0], sh = golden::kEnlargeSrc[1], dw = golden::kEnlargeSrc[2],
            dh = golden::kEnlargeSrc[3];
  const auto src = fromBytes(golden::kEnlargeIn, sw * sh);
  CBasic2PassScale s;
  std::unique_ptr<COLORREF[]> out(s.AllocAndScale(src.data(), sw, sh, dw, dh));
  ASSERT_TRUE(out);
  CBasic2PassScaleRgbq q;
  std::vector<RGBQUAD> rq(size_t(sw) * sh);
  std::memcpy(rq.data(), src.data(), rq.size() * 4);
  std::unique_ptr<RGBQUAD[]> outq(q.AllocAndScale(rq.data(), sw, sh, dw, dh));
  ASSERT_TRUE(outq);
  for (int i = 0; i < dw * dh; ++i) {
    for (int k = 0; k < 3; ++k)
      ASSERT_LE(std::fabs(byteOf(out[size_t(i)], k) - golden::kEnlargeOut[3 * i + k]), 1.0) << i << " " << k;
    ASSERT_EQ(byteOf(out[size_t(i)], 3), 0);
    ASSERT_EQ(std::memcmp(&outq[size_t(i)], &out[size_t(i)], 4), 0);
  }
}

TEST(Basic2PassScale, ReductionOfASmoothPictureFollowsPillowBox) {
  const auto src = fromBytes(golden::kSmoothIn, 40 * 30);
  const struct {
    const int* size;
    const unsigned char* box;
  } cases[] = {{golden::kBoxA, golden::kBoxAOut}, {golden::kBoxB, golden::kBoxBOut}};
  for (auto c : cases) {
    CBasic2PassScale s;
    std::vector<COLORREF> out(size_t(c.size[0]) * c.size[1]);
    ASSERT_EQ(s.Scale(src.data(), 40, 30, out.data(), c.size[0], c.size[1]), out.data());
    int worst = 0;
    for (size_t i = 0; i < out.size(); ++i)
      for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(byteOf(out[i], k) - c.box[3 * i + k]));
    EXPECT_LE(worst, 1) << c.size[0];
  }
}

TEST(Basic2PassScale, FlatPicturesStayFlatAtEveryScale) {
  for (COLORREF colour : {RGB(255, 255, 255), RGB(255, 0, 128), RGB(1, 254, 77)})
    for (auto [sw, sh, dw, dh] : {std::array{7, 5, 23, 11}, {256, 3, 1024, 9}, {30, 30, 7, 13}, {9, 9, 9, 4}}) {
      const std::vector<COLORREF> src(size_t(sw) * sh, colour);
      CBasic2PassScale s;
      std::unique_ptr<COLORREF[]> out(s.AllocAndScale(src.data(), sw, sh, dw, dh));
      ASSERT_TRUE(out);
      for (int i = 0; i < dw * dh; ++i) ASSERT_EQ(out[size_t(i)], colour) << sw << "->" << dw << " at " << i;
    }
  // Equal sizes reproduce the input.
  std::vector<COLORREF> src(12);
  for (size_t i = 0; i < src.size(); ++i) src[i] = RGB(int(i * 20), int(255 - i * 7), int(i));
  CBasic2PassScale s;
  std::unique_ptr<COLORREF[]> out(s.AllocAndScale(src.data(), 4, 3, 4, 3));
  EXPECT_TRUE(std::equal(src.begin(), src.end(), out.get()));
}

namespace {

// The scale written out from the contribution tables: rows, then columns, each output byte the
// weighted sum of its source bytes taken in tap order from 0 and rounded once.
std::vector<COLORREF> referenceScale(const std::vector<COLORREF>& src, int sw, int sh, int dw, int dh) {
  const auto across = CBasic2PassScale::CalcContributions(dw, sw), down = CBasic2PassScale::CalcContributions(dh, sh);
  const auto byte = [](double v) { return v <= 0 ? 0u : v >= 255 ? 255u : unsigned(v + 0.5); };
  const auto mix = [&](const COLORREF* base, int stride, const LineContribType::Row& row) {
    double b[3] = {};
    for (int i = row.left; i <= row.right; ++i)
      for (int k = 0; k < 3; ++k) b[k] += double(byteOf(base[i * stride], k)) * row.weights[size_t(i - row.left)];
    return COLORREF(byte(b[0]) | (byte(b[1]) << 8) | (byte(b[2]) << 16));
  };
  std::vector<COLORREF> tmp(size_t(dw) * sh), out(size_t(dw) * dh);
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < dw; ++x) tmp[size_t(y) * dw + x] = mix(&src[size_t(y) * sw], 1, across.rows[size_t(x)]);
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x) out[size_t(y) * dw + x] = mix(&tmp[size_t(x)], dw, down.rows[size_t(y)]);
  return out;
}

}  // namespace

// Enlargements (two or three source rows an output row), reductions (many) and mixed scales of
// a noisy picture whose fourth bytes are set give the written-out sums bit for bit, the fourth
// byte 0.
TEST(Basic2PassScale, NoisyPicturesMatchTheSumsOfTheTablesExactly) {
  for (auto [sw, sh, dw, dh] : {std::array{104, 104, 520, 440}, {104, 104, 517, 443}, {37, 29, 7, 5},
                                {64, 48, 640, 24}, {3, 200, 1, 1}, {1, 1, 33, 17}, {200, 150, 201, 149}}) {
    std::vector<COLORREF> src(size_t(sw) * sh);
    std::srand(unsigned(sw * 7919 + sh));
    for (COLORREF& c : src) c = COLORREF(std::rand()) ^ (COLORREF(std::rand()) << 16);
    CBasic2PassScale s;
    std::unique_ptr<COLORREF[]> out(s.AllocAndScale(src.data(), sw, sh, dw, dh));
    ASSERT_TRUE(out);
    const std::vector<COLORREF> expected = referenceScale(src, sw, sh, dw, dh);
    for (size_t i = 0; i < expected.size(); ++i)
      ASSERT_EQ(out[i], expected[i]) << sw << "x" << sh << " -> " << dw << "x" << dh << " at " << i;
  }
}

namespace {
int g_calls = 0, g_stopAt = 0;
std::vector<int> g_percents;
int progress(std::uint8_t percent) {
  EXPECT_LE(percent, 99);
  g_percents.push_back(percent);
  return ++g_calls < g_stopAt ? 1 : 0;
}
}  // namespace

TEST(Basic2PassScale, CallbackStopsTheScaleAndBadSizesAreRefused) {
  const std::vector<COLORREF> src(16 * 8, RGB(9, 9, 9));
  std::vector<COLORREF> dst(32 * 16);
  CBasic2PassScale s;
  s.m_Callback = &progress;
  for (int stop : {1, 5, 20}) {  // in the row pass, and in the column pass
    g_calls = 0;
    g_stopAt = stop;
    EXPECT_EQ(s.AllocAndScale(src.data(), 16, 8, 32, 16), nullptr) << stop;
    EXPECT_EQ(s.m_bCanceled, 1);
    EXPECT_EQ(s.Scale(src.data(), 16, 8, dst.data(), 32, 16), nullptr);
  }
  g_calls = 0;
  g_stopAt = 1 << 30;
  g_percents.clear();
  EXPECT_EQ(s.Scale(src.data(), 16, 8, dst.data(), 32, 16), dst.data());
  EXPECT_EQ(s.m_bCanceled, 0);
  // One step per source row of the row pass (50 y / srcHeight), then one per output column of
  // the column pass (50 + 50 x / dstWidth).
  std::vector<int> expected;
  for (int y = 0; y < 8; ++y) expected.push_back(y * 50 / 8);
  for (int x = 0; x < 32; ++x) expected.push_back(50 + x * 50 / 32);
  EXPECT_EQ(g_percents, expected);
  CBasic2PassScale plain;
  for (auto [sw, sh, dw, dh] : {std::array{0, 8, 4, 4}, {16, -1, 4, 4}, {16, 8, 0, 4}, {16, 8, 4, -3}})
    EXPECT_EQ(plain.AllocAndScale(src.data(), sw, sh, dw, dh), nullptr);
  EXPECT_EQ(plain.AllocAndScale(nullptr, 4, 4, 8, 8), nullptr);
  CBasic2PassScaleRgbq q;
  EXPECT_EQ(q.AllocAndScale(nullptr, 4, 4, 8, 8), nullptr);
}

namespace {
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
}  // namespace

TEST(BitmapHighQualityDraw, CachesBySourceSizeAndKeys) {
  std::vector<RGBQUAD> a(4 * 3, RGBQUAD{10, 20, 30, 0}), b(4 * 3, RGBQUAD{200, 100, 50, 0});
  a[0] = RGBQUAD{255, 255, 255, 0};
  Target t(40, 40);
  CBitmapHighQualityDrawqv d;
  const HDC hdc = t.dc.GetSafeHdc();
  EXPECT_EQ(d.drawHighQualityImage(hdc, a.data(), 4, 3, 16, 12, 2, 3, 7, 10), 1);
  EXPECT_EQ(d.rescaleCount(), 1);
  EXPECT_EQ(d.info().bmiHeader.biWidth, 16);
  EXPECT_EQ(d.info().bmiHeader.biSizeImage, 16u * 12 * 4);
  // The bottom source row is drawn at the bottom; the flat part keeps its colour.
  EXPECT_EQ(t.dc.GetPixel(2 + 15, 3 + 0), RGB(30, 20, 10));
  EXPECT_EQ(t.dc.GetPixel(2, 3 + 11), RGB(255, 255, 255));
  EXPECT_EQ(t.dc.GetPixel(1, 3), RGB(1, 2, 3));
  EXPECT_EQ(d.isHighQualityReady(a.data(), 16, 12, 7, 10), 1);

  const struct {
    const RGBQUAD* src;
    std::int64_t w, h, key1;
    int key2;
    long long rescales;
  } steps[] = {
      {a.data(), 16, 12, 7, 10, 1},  // unchanged: drawn from the cache
      {a.data(), 16, 12, 8, 10, 2},  // another slice at the same address
      {a.data(), 16, 12, 8, 11, 3},  // another plane
      {b.data(), 16, 12, 8, 11, 4},  // another source
      {b.data(), 20, 12, 8, 11, 5},  // another size
      {b.data(), 20, 12, 8, 11, 5},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(d.drawHighQualityImage(hdc, s.src, 4, 3, s.w, s.h, 0, 0, s.key1, s.key2), 1);
    EXPECT_EQ(d.rescaleCount(), s.rescales);
  }
  EXPECT_EQ(t.dc.GetPixel(19, 11), RGB(50, 100, 200));

  // cleanData forgets the picture: the same arguments resample again.
  EXPECT_EQ(d.cleanData(), 1);
  EXPECT_EQ(d.pixels(), nullptr);
  EXPECT_EQ(d.info().bmiHeader.biWidth, 0);
  EXPECT_EQ(d.isHighQualityReady(b.data(), 20, 12, 8, 11), 0);
  EXPECT_EQ(d.drawHighQualityImage(hdc, b.data(), 4, 3, 20, 12, 0, 0, 8, 11), 1);
  EXPECT_EQ(d.rescaleCount(), 6);
}

TEST(BitmapHighQualityDraw, RefusesWhatItNeedNotOrCannotDraw) {
  std::vector<COLORREF> a(6, RGB(1, 1, 1));
  Target t(8, 8);
  const HDC hdc = t.dc.GetSafeHdc();
  CBitmapColorrefHighQualityDrawqv d;
  EXPECT_EQ(d.isHighQualityReady(a.data(), 4, 4, -1, -1), 0);  // a fresh drawer holds nothing
  for (auto [w, h, dw, dh] : {std::array{3, 2, 3, 2}, {0, 2, 4, 4}, {3, -2, 4, 4}, {3, 2, 0, 4}, {3, 2, 4, -4}})
    EXPECT_EQ(d.drawHighQualityImage(hdc, a.data(), w, h, dw, dh, 0, 0, 1, 1), 0) << w << dw;
  EXPECT_EQ(d.drawHighQualityImage(hdc, nullptr, 3, 2, 6, 4, 0, 0, 1, 1), 0);
  EXPECT_EQ(d.setNewBitmap(a.data(), 3, 2, 3, 2, 1, 1), 0);
  EXPECT_EQ(d.rescaleCount(), 0);
  // Without a DC the picture is made but the caller is told to draw.
  EXPECT_EQ(d.drawHighQualityImage(nullptr, a.data(), 3, 2, 6, 4, 0, 0, 1, 1), 0);
  EXPECT_EQ(d.drawHighQualityImage(hdc, a.data(), 3, 2, 6, 4, 0, 0, 1, 1), 1);
  EXPECT_EQ(d.rescaleCount(), 1);
  EXPECT_EQ(t.dc.GetPixel(5, 3), RGB(1, 1, 1));

  // Sizes beyond what a DIB can hold or any screen shows are refused before anything is
  // allocated, and leave the drawer empty.
  std::vector<RGBQUAD> q(6);
  CBitmapHighQualityDrawqv big;
  for (auto [dw, dh] : {std::array<std::int64_t, 2>{1LL << 40, 4}, {4, 1LL << 33}, {70000, 70000}, {8193, 8192},
                        {1LL << 27, 1}}) {
    EXPECT_EQ(big.drawHighQualityImage(hdc, q.data(), 3, 2, dw, dh, 0, 0, 1, 1), 0) << dw << "x" << dh;
    EXPECT_EQ(big.pixels(), nullptr);
  }
  // The largest picture it makes.
  EXPECT_EQ(big.setNewBitmap(q.data(), 3, 2, 8192, 8192, 1, 1), 1);
  EXPECT_NE(big.pixels(), nullptr);
}
