#include "anatomy/image_process_basic/Basic2PassScale.h"

#include "afxui/DCHandles.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace {

// Contributions of srcSize source positions to lineSize output positions (bilinear filter of
// width 1, widened by 1/scale when reducing).
template <typename Index>
LineContribTable<Index> contributions(Index lineSize, Index srcSize) {
  const CBilinearFilter filter(1.0);
  const double scale = double(lineSize) / double(srcSize);
  double width = filter.GetWidth(), fscale = 1.0;
  if (scale < 1.0) {
    width = width / scale;
    fscale = scale;
  }
  LineContribTable<Index> t;
  t.windowSize = static_cast<Index>(2 * static_cast<Index>(std::ceil(width)) + 1);
  t.lineLength = lineSize;
  t.rows.resize(static_cast<size_t>(lineSize));
  for (Index u = 0; u < lineSize; ++u) {
    const double centre = double(u) / scale;
    Index left = static_cast<Index>(std::max(0.0, std::floor(centre - width)));
    Index right = static_cast<Index>(std::min(std::ceil(centre + width), double(srcSize - 1)));
    if (right - left + 1 > t.windowSize) {
      if (left < srcSize - 1)
        ++left;
      else
        --right;
    }
    auto& row = t.rows[static_cast<size_t>(u)];
    row.left = left;
    row.right = right;
    row.weights.assign(static_cast<size_t>(right - left + 1), 0.0);
    double sum = 0;
    for (Index i = left; i <= right; ++i) {
      const double w = fscale * filter.Filter(fscale * (centre - double(i)));
      row.weights[static_cast<size_t>(i - left)] = w;
      sum += w;
    }
    if (sum > 0)
      for (double& w : row.weights) w /= sum;
  }
  return t;
}

inline std::uint8_t roundByte(double v) {
  if (v <= 0) return 0;
  if (v >= 255) return 255;
  return static_cast<std::uint8_t>(v + 0.5);
}

// One output pixel from the sources at base + i * stride, i = left .. right: each of the three
// low bytes summed in double and rounded once; the fourth byte 0.
template <typename Index>
inline std::uint32_t mix(const std::uint32_t* base, Index stride, const typename LineContribTable<Index>::Row& row) {
  double b0 = 0, b1 = 0, b2 = 0;
  const double* w = row.weights.data();
  for (Index i = row.left; i <= row.right; ++i, ++w) {
    const std::uint32_t p = base[i * stride];
    b0 += (p & 0xFF) * *w;
    b1 += ((p >> 8) & 0xFF) * *w;
    b2 += ((p >> 16) & 0xFF) * *w;
  }
  return std::uint32_t(roundByte(b0)) | (std::uint32_t(roundByte(b1)) << 8) | (std::uint32_t(roundByte(b2)) << 16);
}

// A sum of byte planes as a byte: 0 at or below 0, 255 at or above 255, else rounded half up
// (the same as roundByte, written as a clamp so that a row of them runs in vector registers).
inline std::uint32_t clampRound(double v) { return std::uint32_t(std::min(std::max(v, 0.0), 255.0) + 0.5); }

// One output row of the column pass: each pixel's three bytes summed over the taps in tap
// order from 0, as mix() sums them, so the bytes are the same; the taps of a pixel stay in
// registers and the pixels of the row go side by side.
template <int Taps>
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((optimize("O3", "fp-contract=off"), target_clones("avx2", "default")))
#endif
void columnRow(const std::uint32_t* const* in, const double* w, int taps, std::int64_t width, std::uint32_t* out) {
  const int n = Taps > 0 ? Taps : taps;
  for (std::int64_t x = 0; x < width; ++x) {
    double b0 = 0, b1 = 0, b2 = 0;
    for (int k = 0; k < n; ++k) {
      const std::uint32_t p = in[k][x];
      b0 += double(p & 0xFF) * w[k];
      b1 += double((p >> 8) & 0xFF) * w[k];
      b2 += double((p >> 16) & 0xFF) * w[k];
    }
    out[x] = clampRound(b0) | (clampRound(b1) << 8) | (clampRound(b2) << 16);
  }
}

// One row of the row pass: output pixel x from the sources at index[x * taps + k] with
// weight[x * taps + k], summed in tap order from 0 as mix() sums them.
template <int Taps>
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
__attribute__((optimize("O3", "fp-contract=off"), target_clones("avx2", "default")))
#endif
void rowPass(const std::uint32_t* in, const std::int64_t* index, const double* weight, int taps, std::int64_t width,
             std::uint32_t* out) {
  const int n = Taps > 0 ? Taps : taps;
  for (std::int64_t x = 0; x < width; ++x) {
    double b0 = 0, b1 = 0, b2 = 0;
    const std::int64_t* i = index + x * n;
    const double* w = weight + x * n;
    for (int k = 0; k < n; ++k) {
      const std::uint32_t p = in[i[k]];
      b0 += double(p & 0xFF) * w[k];
      b1 += double((p >> 8) & 0xFF) * w[k];
      b2 += double((p >> 16) & 0xFF) * w[k];
    }
    out[x] = clampRound(b0) | (clampRound(b1) << 8) | (clampRound(b2) << 16);
  }
}

// Rows first into tmp (dstWidth x srcHeight), then columns into dst, one output row at a time
// from the few source rows it weighs. progress(percent) false stops.
template <typename Index, typename Progress>
bool twoPass(const std::uint32_t* src, Index srcWidth, Index srcHeight, std::uint32_t* tmp, std::uint32_t* dst,
             Index dstWidth, Index dstHeight, Progress progress) {
  const auto across = contributions<Index>(dstWidth, srcWidth);
  // Each output position's taps padded with weight 0 to the widest: a tap of weight 0 at the
  // end adds nothing to a sum that starts at 0 and only grows.
  int taps = 1;
  for (const auto& row : across.rows) taps = std::max<int>(taps, int(row.right - row.left + 1));
  std::vector<std::int64_t> index(size_t(dstWidth) * size_t(taps));
  std::vector<double> weight(index.size(), 0.0);
  for (Index x = 0; x < dstWidth; ++x) {
    const auto& row = across.rows[static_cast<size_t>(x)];
    for (int k = 0; k < taps; ++k) {
      const size_t at = size_t(x) * size_t(taps) + size_t(k);
      const bool in = row.left + k <= row.right;
      index[at] = in ? std::int64_t(row.left + k) : std::int64_t(row.left);
      weight[at] = in ? row.weights[size_t(k)] : 0.0;
    }
  }
  for (Index y = 0; y < srcHeight; ++y) {
    if (!progress(static_cast<int>(double(y) / double(srcHeight) * 50))) return false;
    const std::uint32_t* in = src + y * srcWidth;
    std::uint32_t* out = tmp + y * dstWidth;
    switch (taps) {
      case 2: rowPass<2>(in, index.data(), weight.data(), 2, dstWidth, out); break;
      case 3: rowPass<3>(in, index.data(), weight.data(), 3, dstWidth, out); break;
      default: rowPass<0>(in, index.data(), weight.data(), taps, dstWidth, out); break;
    }
  }
  const auto down = contributions<Index>(dstHeight, srcHeight);
  std::vector<const std::uint32_t*> rows;
  std::vector<double> weights;
  for (Index y = 0; y < dstHeight; ++y) {
    // The column pass reports one step per output column (50 + 50 x / dstWidth), the steps
    // spread evenly over the output rows it makes.
    const Index firstColumn = static_cast<Index>(double(y) * double(dstWidth) / double(dstHeight));
    const Index endColumn =
        y + 1 == dstHeight ? dstWidth : static_cast<Index>(double(y + 1) * double(dstWidth) / double(dstHeight));
    for (Index x = firstColumn; x < endColumn; ++x)
      if (!progress(50 + static_cast<int>(double(x) / double(dstWidth) * 50))) return false;
    const auto& row = down.rows[static_cast<size_t>(y)];
    // A tap of weight 0 adds nothing to a sum that starts at 0 and only grows.
    rows.clear();
    weights.clear();
    for (Index i = row.left; i <= row.right; ++i) {
      const double w = row.weights[static_cast<size_t>(i - row.left)];
      if (w == 0) continue;
      rows.push_back(tmp + i * dstWidth);
      weights.push_back(w);
    }
    std::uint32_t* out = dst + y * dstWidth;
    switch (rows.size()) {
      case 0: std::fill(out, out + dstWidth, 0u); break;
      case 1: columnRow<1>(rows.data(), weights.data(), 1, dstWidth, out); break;
      case 2: columnRow<2>(rows.data(), weights.data(), 2, dstWidth, out); break;
      case 3: columnRow<3>(rows.data(), weights.data(), 3, dstWidth, out); break;
      default: columnRow<0>(rows.data(), weights.data(), int(rows.size()), dstWidth, out); break;
    }
  }
  return true;
}

template <typename Index>
bool sizesOk(Index sw, Index sh, Index dw, Index dh) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return false;
  // Both arrays must be addressable.
  const double limit = double(INT64_MAX) / 8;
  return double(sw) * double(sh) < limit && double(dw) * double(dh) < limit && double(dw) * double(sh) < limit;
}

}  // namespace

LineContribType CBasic2PassScale::CalcContributions(int lineSize, int srcSize) {
  return contributions<int>(lineSize, srcSize);
}

LineContribTypeRGBQ CBasic2PassScaleRgbq::CalcContributions(std::int64_t lineSize, std::int64_t srcSize) {
  return contributions<std::int64_t>(lineSize, srcSize);
}

COLORREF* CBasic2PassScale::Scale(const COLORREF* src, int srcWidth, int srcHeight, COLORREF* dst, int dstWidth,
                                  int dstHeight) {
  m_bCanceled = 0;
  if (!src || !dst || !sizesOk<std::int64_t>(srcWidth, srcHeight, dstWidth, dstHeight)) return nullptr;
  std::unique_ptr<COLORREF[]> tmp(new (std::nothrow) COLORREF[size_t(dstWidth) * size_t(srcHeight)]);
  if (!tmp) return nullptr;
  const auto progress = [this](int percent) {
    if (m_Callback && !m_Callback(static_cast<std::uint8_t>(percent))) {
      m_bCanceled = 1;
      return false;
    }
    return true;
  };
  if (!twoPass<std::int64_t>(src, srcWidth, srcHeight, tmp.get(), dst, dstWidth, dstHeight, progress)) return nullptr;
  return dst;
}

COLORREF* CBasic2PassScale::AllocAndScale(const COLORREF* src, int srcWidth, int srcHeight, int dstWidth,
                                          int dstHeight) {
  m_bCanceled = 0;
  if (!src || !sizesOk<std::int64_t>(srcWidth, srcHeight, dstWidth, dstHeight)) return nullptr;
  std::unique_ptr<COLORREF[]> out(new (std::nothrow) COLORREF[size_t(dstWidth) * size_t(dstHeight)]);
  if (!out || !Scale(src, srcWidth, srcHeight, out.get(), dstWidth, dstHeight)) return nullptr;
  return out.release();
}

RGBQUAD* CBasic2PassScaleRgbq::Scale(const RGBQUAD* src, std::int64_t srcWidth, std::int64_t srcHeight,
                                     RGBQUAD* dst, std::int64_t dstWidth, std::int64_t dstHeight) {
  static_assert(sizeof(RGBQUAD) == sizeof(std::uint32_t));
  if (!src || !dst || !sizesOk(srcWidth, srcHeight, dstWidth, dstHeight)) return nullptr;
  std::unique_ptr<std::uint32_t[]> tmp(new (std::nothrow) std::uint32_t[size_t(dstWidth) * size_t(srcHeight)]);
  if (!tmp) return nullptr;
  // RGBQUAD is blue, green, red, reserved in memory: the three low bytes of a little-endian word.
  twoPass<std::int64_t>(reinterpret_cast<const std::uint32_t*>(src), srcWidth, srcHeight, tmp.get(),
                        reinterpret_cast<std::uint32_t*>(dst), dstWidth, dstHeight, [](int) { return true; });
  return dst;
}

RGBQUAD* CBasic2PassScaleRgbq::AllocAndScale(const RGBQUAD* src, std::int64_t srcWidth, std::int64_t srcHeight,
                                             std::int64_t dstWidth, std::int64_t dstHeight) {
  if (!src || !sizesOk(srcWidth, srcHeight, dstWidth, dstHeight)) return nullptr;
  std::unique_ptr<RGBQUAD[]> out(new (std::nothrow) RGBQUAD[size_t(dstWidth) * size_t(dstHeight)]);
  if (!out || !Scale(src, srcWidth, srcHeight, out.get(), dstWidth, dstHeight)) return nullptr;
  return out.release();
}

namespace {
// The scalers shared by all drawers of a class (no callback is set on them).
CBasic2PassScale& sharedScaler(const RGBQUAD*) {
  static CBasic2PassScale s;
  return s;
}
CBasic2PassScale& sharedScaler(const COLORREF*) {
  static CBasic2PassScale s;
  return s;
}
}  // namespace

template <typename Pixel, typename Size>
int CBitmapHighQualityDrawBase<Pixel, Size>::cleanData() {
  m_pixels.reset();
  m_source = nullptr;
  m_info.bmiHeader.biWidth = 0;
  m_info.bmiHeader.biHeight = 0;
  m_info.bmiHeader.biSizeImage = 0;
  m_key1 = 0;
  m_key2 = 0;
  return 1;
}

template <typename Pixel, typename Size>
int CBitmapHighQualityDrawBase<Pixel, Size>::isHighQualityReady(const Pixel* src, Size dstWidth, Size dstHeight,
                                                                std::int64_t key1, int key2) const {
  return m_source && m_pixels && m_source == src && std::int64_t(dstWidth) == m_info.bmiHeader.biWidth &&
                 std::int64_t(dstHeight) == m_info.bmiHeader.biHeight && key1 == m_key1 && key2 == m_key2
             ? 1
             : 0;
}

template <typename Pixel, typename Size>
int CBitmapHighQualityDrawBase<Pixel, Size>::setNewBitmap(const Pixel* src, Size srcWidth, Size srcHeight,
                                                          Size dstWidth, Size dstHeight, std::int64_t key1,
                                                          int key2) {
  if (srcWidth == dstWidth && srcHeight == dstHeight) return 0;
  cleanData();
  // The picture goes through StretchDIBits: int sizes, and a 32-bit image size. A picture larger
  // than any screen shows (a slice at extreme zoom) is not made: it would hold gigabytes and be
  // rescaled on every paint; the caller's plain stretch draws it, clipped to its DC.
  if (!src || srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0 || srcWidth > INT_MAX ||
      srcHeight > INT_MAX || dstWidth > INT_MAX || dstHeight > INT_MAX ||
      double(dstWidth) * double(dstHeight) > double(kMaxPicturePixels))
    return 0;
  const size_t n = size_t(dstWidth) * size_t(dstHeight);
  std::unique_ptr<Pixel[]> pixels(new (std::nothrow) Pixel[n]);
  if (!pixels) return 0;
  static_assert(sizeof(Pixel) == sizeof(COLORREF));
  if (!sharedScaler(src).Scale(reinterpret_cast<const COLORREF*>(src), int(srcWidth), int(srcHeight),
                               reinterpret_cast<COLORREF*>(pixels.get()), int(dstWidth), int(dstHeight)))
    return 0;
  m_pixels = std::move(pixels);
  m_info.bmiHeader.biWidth = LONG(dstWidth);
  m_info.bmiHeader.biHeight = LONG(dstHeight);
  m_info.bmiHeader.biSizeImage = DWORD(n * 4);
  m_key1 = key1;
  m_key2 = key2;
  m_source = src;
  ++m_rescales;
  return 1;
}

template <typename Pixel, typename Size>
int CBitmapHighQualityDrawBase<Pixel, Size>::drawHighQualityImage(HDC hdc, const Pixel* src, Size srcWidth,
                                                                  Size srcHeight, Size dstWidth, Size dstHeight,
                                                                  Size xDest, Size yDest, std::int64_t key1,
                                                                  int key2) {
  if (!src || srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return 0;
  if (!isHighQualityReady(src, dstWidth, dstHeight, key1, key2)) {
    if (srcWidth == dstWidth && srcHeight == dstHeight) return 0;
    if (!setNewBitmap(src, srcWidth, srcHeight, dstWidth, dstHeight, key1, key2)) return 0;
  }
  const auto place = [](Size v) { return int(std::max<std::int64_t>(-(1 << 24), std::min<std::int64_t>(v, 1 << 24))); };
  const int w = int(dstWidth), h = int(dstHeight);
  // A copy that failed is not reported as drawn: the caller then draws the picture itself.
  return StretchDIBits(hdc, place(xDest), place(yDest), w, h, 0, 0, w, h, m_pixels.get(), &m_info, DIB_RGB_COLORS,
                       SRCCOPY) > 0
             ? 1
             : 0;
}

template class CBitmapHighQualityDrawBase<RGBQUAD, std::int64_t>;
template class CBitmapHighQualityDrawBase<COLORREF, int>;
