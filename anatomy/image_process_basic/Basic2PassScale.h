// Two-pass (rows, then columns) bilinear resampling of 32-bit pixel arrays, and the drawers
// that keep one resampled picture and copy it to a device context on every paint.
//
// Each output byte is the weighted sum of its source bytes, summed in floating point and
// rounded once, so a flat area stays flat at every scale. Pixel arrays are row-major without
// padding.
#pragma once

#include "afx/Types.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"

#include <cstdint>
#include <memory>
#include <vector>

class CGenericFilter {
 public:
  explicit CGenericFilter(double width) : m_width(width) {}
  virtual ~CGenericFilter() = default;
  virtual double Filter(double x) const = 0;
  double GetWidth() const { return m_width; }

 protected:
  double m_width;
};

// width - |x| inside the width, 0 outside.
class CBilinearFilter : public CGenericFilter {
 public:
  explicit CBilinearFilter(double width = 1.0) : CGenericFilter(width) {}
  double Filter(double x) const override {
    const double a = x < 0 ? -x : x;
    return a < m_width ? m_width - a : 0.0;
  }
};

// One row per output position: the weights of source indexes left .. right (normalised to
// sum 1).
template <typename Index>
struct LineContribTable {
  struct Row {
    Index left = 0, right = 0;
    std::vector<double> weights;
  };
  std::vector<Row> rows;
  Index windowSize = 0;
  Index lineLength = 0;
};
using LineContribType = LineContribTable<int>;
using LineContribTypeRGBQ = LineContribTable<std::int64_t>;

// The scaler for COLORREF arrays: the three low bytes are resampled, the fourth is written 0.
class CBasic2PassScale {
 public:
  // Called with the percentage done (0 to 99); 0 stops the scale.
  using ProgressAndAbortCallBack = int (*)(std::uint8_t percent);

  CBasic2PassScale() = default;
  CBasic2PassScale(const CBasic2PassScale&) = default;
  CBasic2PassScale& operator=(const CBasic2PassScale&) = default;

  // A new dstWidth x dstHeight array (the caller deletes it with delete[]), or null when the
  // callback stopped the scale, a size is not positive or memory is short.
  COLORREF* AllocAndScale(const COLORREF* src, int srcWidth, int srcHeight, int dstWidth, int dstHeight);
  // dst filled, or null when stopped or a size is not positive.
  COLORREF* Scale(const COLORREF* src, int srcWidth, int srcHeight, COLORREF* dst, int dstWidth, int dstHeight);

  ProgressAndAbortCallBack m_Callback = nullptr;
  int m_bCanceled = 0;

  static LineContribType CalcContributions(int lineSize, int srcSize);

 private:
  void HorizScale(const COLORREF* src, int srcWidth, int srcHeight, COLORREF* dst, int dstWidth, int dstHeight);
  void VertScale(const COLORREF* src, int srcWidth, int srcHeight, COLORREF* dst, int dstWidth, int dstHeight);
};

// The same for RGBQUAD arrays with 64-bit sizes and no callback; blue, green and red are
// resampled and the fourth byte is written 0.
class CBasic2PassScaleRgbq {
 public:
  // A new array (delete[]); null only for a size that is not positive or short memory.
  RGBQUAD* AllocAndScale(const RGBQUAD* src, std::int64_t srcWidth, std::int64_t srcHeight, std::int64_t dstWidth,
                         std::int64_t dstHeight);
  RGBQUAD* Scale(const RGBQUAD* src, std::int64_t srcWidth, std::int64_t srcHeight, RGBQUAD* dst,
                 std::int64_t dstWidth, std::int64_t dstHeight);
  static LineContribTypeRGBQ CalcContributions(std::int64_t lineSize, std::int64_t srcSize);
};

// The cached drawer: resamples the picture once for a source array, a size and two keys, and
// copies the stored pixels on every later paint. Keys: the caller's index of what the picture
// shows (a slice) and its kind (a plane code). Call cleanData when the pixels at the same
// address change. Not copyable: each drawer owns its pixels.
template <typename Pixel, typename Size>
class CBitmapHighQualityDrawBase {
 public:
  // The largest picture made (8192 x 8192 pixels, 256 MB); larger ones are the caller's to draw.
  static constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 26;

  CBitmapHighQualityDrawBase() { m_info.bmiHeader.biBitCount = 32; }
  CBitmapHighQualityDrawBase(const CBitmapHighQualityDrawBase&) = delete;
  CBitmapHighQualityDrawBase& operator=(const CBitmapHighQualityDrawBase&) = delete;
  virtual ~CBitmapHighQualityDrawBase() { cleanData(); }

  // Draws src (rows bottom-up) resampled to dstWidth x dstHeight at (xDest, yDest): 1 when it
  // drew, 0 when the caller must draw the picture itself (no source, a size not positive or
  // too large, equal sizes, short memory, no DC).
  int drawHighQualityImage(HDC hdc, const Pixel* src, Size srcWidth, Size srcHeight, Size dstWidth, Size dstHeight,
                           Size xDest, Size yDest, std::int64_t key1, int key2);
  int isHighQualityReady(const Pixel* src, Size dstWidth, Size dstHeight, std::int64_t key1, int key2) const;
  int setNewBitmap(const Pixel* src, Size srcWidth, Size srcHeight, Size dstWidth, Size dstHeight,
                   std::int64_t key1, int key2);
  int cleanData();

  const BITMAPINFO& info() const { return m_info; }
  const Pixel* pixels() const { return m_pixels.get(); }
  // How many times the picture was resampled (for callers that check the cache).
  long long rescaleCount() const { return m_rescales; }

 private:
  BITMAPINFO m_info{};
  std::unique_ptr<Pixel[]> m_pixels;
  const Pixel* m_source = nullptr;
  std::int64_t m_key1 = -1;
  int m_key2 = -1;
  long long m_rescales = 0;
};

class CBitmapHighQualityDraw : public CBitmapHighQualityDrawBase<RGBQUAD, std::int64_t> {};
class CBitmapColorrefHighQualityDraw : public CBitmapHighQualityDrawBase<COLORREF, int> {};
class CBitmapHighQualityDrawqv : public CBitmapHighQualityDraw {};
class CBitmapColorrefHighQualityDrawqv : public CBitmapColorrefHighQualityDraw {};

extern template class CBitmapHighQualityDrawBase<RGBQUAD, std::int64_t>;
extern template class CBitmapHighQualityDrawBase<COLORREF, int>;
