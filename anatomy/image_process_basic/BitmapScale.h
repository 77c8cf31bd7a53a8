// Area resampling of 24-bit bitmaps: every source pixel is weighed by the share of its area
// that falls into each destination pixel. Pixel buffers are bottom-up 24-bit DIB rows (blue,
// green, red), each padded to a multiple of 4 bytes. Sizes are 16-bit. Two numeric forms:
// float coefficients, and 12-bit fixed point (weights x 4096) with 64-bit accumulators. Each
// output byte is its weighted sum rounded once.
#pragma once

#include "afx/Types.h"
#include "afxui/Gdi.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBitmapScale {
 public:
  // A new header for a 24-bit bottom-up bitmap (the caller deletes it).
  static BITMAPINFO* PrepareRGBBitmapInfo(unsigned short width, unsigned short height);
  // Bytes of one padded row of 24-bit pixels.
  static std::size_t rowBytes(unsigned short width) { return (std::size_t(width) * 3 + 3) & ~std::size_t(3); }
};

class CBitmapScale1Float : public CBitmapScale {
 public:
  // count pairs (first, second); count is the longer size of the two being mapped, length the
  // other. second -1: the next pixel starts after this one; 0: no second pixel.
  static std::vector<float> CreateCoeff(unsigned short count, unsigned short length, bool shrink);
  // src: srcWidth x srcHeight padded rows; dst: dstWidth x dstHeight padded rows. Enlarge
  // needs dst sizes >= src sizes, shrink dst sizes <= src sizes; otherwise nothing is written.
  static void EnlargeData(const BYTE* src, unsigned short srcWidth, unsigned short srcHeight, BYTE* dst,
                          unsigned short dstWidth, unsigned short dstHeight);
  static void ShrinkData(const BYTE* src, unsigned short srcWidth, unsigned short srcHeight, BYTE* dst,
                         unsigned short dstWidth, unsigned short dstHeight);
  // A new bitmap of the new size (the source is untouched), or null for a size of 0, a width
  // that shrinks while the height grows (or the reverse), or an empty source.
  static std::unique_ptr<CBitmap> ScaleBitmap(const CBitmap* bitmap, unsigned short newWidth,
                                              unsigned short newHeight);
};

class CBitmapScale2Int : public CBitmapScale1Float {
 public:
  static std::vector<int> CreateCoeffInt(int count, int length, bool shrink);
  static void EnlargeDataInt(const BYTE* src, unsigned short srcWidth, unsigned short srcHeight, BYTE* dst,
                             unsigned short dstWidth, unsigned short dstHeight);
  static void ShrinkDataInt(const BYTE* src, unsigned short srcWidth, unsigned short srcHeight, BYTE* dst,
                            unsigned short dstWidth, unsigned short dstHeight);
  static std::unique_ptr<CBitmap> ScaleBitmapInt(const CBitmap* bitmap, unsigned short newWidth,
                                                 unsigned short newHeight);
};

class CBitmapScaleqv : public CBitmapScale2Int {};
