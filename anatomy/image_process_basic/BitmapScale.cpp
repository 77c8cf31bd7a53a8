/*
 * Resizes 24-bit pixel rows by area weights, in floating point or in fixed point with 4096 as one,
 * and offers both for whole bitmaps. A bitmap is unpacked into bottom-up rows, grown or reduced,
 * and packed into a new bitmap. Each direction first builds a table of weight pairs per axis, then
 * walks source and target together, the second weight of a pair telling when to step to the next
 * pixel. One call may grow or reduce, but not grow one axis while reducing the other.
 */
#include "anatomy/image_process_basic/BitmapScale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// The caller owns the result and frees it with delete. The positive height marks the rows as
// bottom-up, and the image size counts whole padded rows.
BITMAPINFO* CBitmapScale::PrepareRGBBitmapInfo(unsigned short width, unsigned short height) {
  auto* info = new BITMAPINFO{};
  info->bmiHeader.biSize = 40;
  info->bmiHeader.biWidth = width;
  info->bmiHeader.biHeight = height;
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = 24;
  info->bmiHeader.biCompression = BI_RGB;
  info->bmiHeader.biSizeImage = DWORD(rowBytes(width) * height);
  return info;
}

namespace {

// The walk shared by both forms. Weight(numerator, denominator) gives one weight.
template <typename T, typename Weight>
std::vector<T> coefficients(long count, long length, bool shrink, Weight weight, T unsplit) {
  // Holds two weights per position of the longer side: one for the current pixel of the shorter
  // side, one for the pixel after it. length must not exceed count, so a step crosses at most one
  // border. Enlarging 2 to 3 gives (1, 0), (0.5, 0.5), (1, -1); shrinking 3 to 2 gives (2/3, 0),
  // (1/3, 1/3), (2/3, -1).
  std::vector<T> c(static_cast<size_t>(count > 0 ? count : 0) * 2, T(0));
  // The distance past the last border, kept in whole numbers so that no rounding error builds up.
  // After count steps it has covered count * length, so the last position ends exactly on a
  // border.
  long b = 0;
  for (long i = 0; i < count; ++i) {
    long e = b + length;
    const long d = shrink ? count : length;
    if (e > count) {
      c[2 * i] = weight(count - b, d);
      c[2 * i + 1] = weight(e - count, d);
      e -= count;
    } else {
      c[2 * i] = unsplit;
      if (e == count) {
        // Marks a step that ends exactly on a border: nothing is shared with the next pixel, yet
        // the walk must move on. positive() rejects the -1 as a weight, while nonzero() accepts it
        // as the signal to step.
        c[2 * i + 1] = T(-1);
        e = 0;
      }
    }
    b = e;
  }
  return c;
}

inline bool positive(float v) { return v > 0.0001f; }
inline bool nonzero(float v) { return std::fabs(v) > 0.0001f; }
inline bool positive(int v) { return v > 0; }
inline bool nonzero(int v) { return v != 0; }

// Output byte from a weighted sum, rounded once: float sums directly, fixed-point sums
// (weights 4096^2) at bit 24. Truncating would turn a flat 255 into 254 wherever the weights
// of a pixel sum to a little less than 1.
inline BYTE toByte(double v) { return v <= 0 ? 0 : v >= 254.5 ? 255 : BYTE(v + 0.5); }
// Adding 2^23, half of 2^24, before the shift rounds to nearest. With weights 4095 and 4095, a
// flat 255 gives about 254.88 and comes out as 255.
inline BYTE toByte(std::int64_t v) {
  const std::int64_t b = (v + (std::int64_t(1) << 23)) >> 24;
  return b <= 0 ? 0 : b >= 255 ? 255 : BYTE(b);
}

// Walks the output and blends up to four source pixels for each one. The tables hold one pair per
// output column and row; row and col follow in the source. Only the three colour bytes are
// written, so row padding keeps what the caller put there.
template <typename W, typename Acc>
void enlarge(const std::vector<W>& cx, const std::vector<W>& cy, const BYTE* src, unsigned short sw,
             unsigned short sh, BYTE* dst, unsigned short dw, unsigned short dh) {
  const size_t srcRow = CBitmapScale::rowBytes(sw), dstRow = CBitmapScale::rowBytes(dw);
  long row = 0;
  for (long y = 0; y < dh; ++y) {
    const W fy1 = cy[2 * y], fy2 = cy[2 * y + 1];
    // On the last source row the neighbour is the row itself, which keeps the read inside the
    // array.
    const long row1 = row + 1 < sh ? row + 1 : row;
    const BYTE* r0 = src + row * srcRow;
    const BYTE* r1 = src + row1 * srcRow;
    BYTE* out = dst + y * dstRow;
    long col = 0;
    for (long x = 0; x < dw; ++x) {
      const W fx1 = cx[2 * x], fx2 = cx[2 * x + 1];
      const long col1 = col + 1 < sw ? col + 1 : col;
      for (int k = 0; k < 3; ++k) {
        // The cast comes first so that the whole product is computed in Acc: in fixed point 255 *
        // 4096 * 4096 is 4278190080, too large for a signed 32-bit int.
        Acc v = Acc(r0[col * 3 + k]) * fx1 * fy1;
        if (positive(fx2)) v += Acc(r0[col1 * 3 + k]) * fx2 * fy1;
        if (positive(fy2)) {
          v += Acc(r1[col * 3 + k]) * fx1 * fy2;
          if (positive(fx2)) v += Acc(r1[col1 * 3 + k]) * fx2 * fy2;
        }
        out[x * 3 + k] = toByte(v);
      }
      // Moves on only after all three bytes are done, since they share the same source column.
      if (nonzero(fx2) && col + 1 < sw) ++col;
    }
    if (nonzero(fy2) && row + 1 < sh) ++row;
  }
}

// Walks the source and spreads each pixel over up to four output pixels. Here the tables hold one
// pair per source column and row. current gathers the output row being filled, and next takes the
// share of a source row that reaches over the border into the following one.
template <typename W, typename Acc>
void shrink(const std::vector<W>& cx, const std::vector<W>& cy, const BYTE* src, unsigned short sw,
            unsigned short sh, BYTE* dst, unsigned short dw, unsigned short dh) {
  const size_t srcRow = CBitmapScale::rowBytes(sw), dstRow = CBitmapScale::rowBytes(dw);
  std::vector<Acc> current(size_t(dw) * 3, Acc(0)), next(size_t(dw) * 3, Acc(0));
  long outRow = 0;
  for (long y = 0; y < sh; ++y) {
    const W fy1 = cy[2 * y], fy2 = cy[2 * y + 1];
    const BYTE* in = src + y * srcRow;
    long j = 0;
    for (long x = 0; x < sw; ++x) {
      const W fx1 = cx[2 * x], fx2 = cx[2 * x + 1];
      const bool right = positive(fx2) && j + 1 < dw;
      for (int k = 0; k < 3; ++k) {
        const Acc p = in[x * 3 + k];
        current[j * 3 + k] += p * fx1 * fy1;
        if (right) current[(j + 1) * 3 + k] += p * fx2 * fy1;
        if (positive(fy2)) {
          next[j * 3 + k] += p * fx1 * fy2;
          if (right) next[(j + 1) * 3 + k] += p * fx2 * fy2;
        }
      }
      if (nonzero(fx2) && j + 1 < dw) ++j;
    }
    // The output row is complete once a source row reaches or crosses its border. The last source
    // row ends on one, with -1 as its second weight, so the final output row is written without
    // extra code after the loop.
    if (nonzero(fy2) && outRow < dh) {
      BYTE* out = dst + outRow * dstRow;
      for (size_t i = 0; i < current.size(); ++i) out[i] = toByte(current[i]);
      ++outRow;
      // Clearing before the swap matters: current takes over the shares already gathered in next,
      // and next starts again from zero.
      std::fill(current.begin(), current.end(), Acc(0));
      current.swap(next);
    }
  }
}

// The source as bottom-up padded 24-bit rows.
std::vector<BYTE> readRows(const CBitmap& bitmap, int w, int h) {
  std::vector<std::uint32_t> px(size_t(w) * h);
  bitmap.GetBitmapBits(DWORD(px.size() * 4), px.data());
  const size_t row = CBitmapScale::rowBytes(static_cast<unsigned short>(w));
  std::vector<BYTE> out(row * h, 0);
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* in = px.data() + size_t(h - 1 - y) * w;  // bitmap bits are top row first
    BYTE* o = out.data() + row * y;
    for (int x = 0; x < w; ++x) {
      o[3 * x] = BYTE(in[x]);
      o[3 * x + 1] = BYTE(in[x] >> 8);
      o[3 * x + 2] = BYTE(in[x] >> 16);
    }
  }
  return out;
}

// Undoes readRows: the rows are flipped back to top first and the fourth byte of each pixel is 0.
// Gives null when the bitmap can't be created.
std::unique_ptr<CBitmap> writeRows(const std::vector<BYTE>& rows, int w, int h) {
  std::vector<std::uint32_t> px(size_t(w) * h);
  const size_t row = CBitmapScale::rowBytes(static_cast<unsigned short>(w));
  for (int y = 0; y < h; ++y) {
    const BYTE* in = rows.data() + row * (h - 1 - y);
    for (int x = 0; x < w; ++x)
      px[size_t(y) * w + x] = std::uint32_t(in[3 * x]) | (std::uint32_t(in[3 * x + 1]) << 8) |
                              (std::uint32_t(in[3 * x + 2]) << 16);
  }
  auto bitmap = std::make_unique<CBitmap>();
  if (!bitmap->CreateBitmap(w, h, 1, 32, px.data())) return nullptr;
  return bitmap;
}

using Routine = void (*)(const BYTE*, unsigned short, unsigned short, BYTE*, unsigned short, unsigned short);

// The path shared by both ScaleBitmap forms, which differ only in the two routines they pass.
// Gives null for no bitmap, a zero target size, or a source side that does not fit an unsigned
// short.
std::unique_ptr<CBitmap> scaleBitmap(const CBitmap* bitmap, unsigned short nw, unsigned short nh, Routine grow,
                                     Routine reduce) {
  if (!bitmap || nw == 0 || nh == 0) return nullptr;
  BITMAP bm;
  if (!bitmap->GetBitmap(&bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0 || bm.bmWidth > 65535 || bm.bmHeight > 65535)
    return nullptr;
  const auto w = static_cast<unsigned short>(bm.bmWidth), h = static_cast<unsigned short>(bm.bmHeight);
  // Each routine handles one direction on both axes, so 100 x 100 to 50 x 200 is refused, while
  // 100 x 200 is grown with its width unchanged.
  if ((nw < w && nh > h) || (nw > w && nh < h)) return nullptr;
  const std::vector<BYTE> in = readRows(*bitmap, w, h);
  std::vector<BYTE> out(CBitmapScale::rowBytes(nw) * nh, 0);
  // Equal sizes go to reduce, where every pair is (1, -1) and each pixel is copied as it is.
  if (nw > w || nh > h)
    grow(in.data(), w, h, out.data(), nw, nh);
  else
    reduce(in.data(), w, h, out.data(), nw, nh);
  return writeRows(out, nw, nh);
}

// Guards the walk in coefficients, which needs the source side to be no longer than the target
// side.
bool enlargeSizes(unsigned short sw, unsigned short sh, unsigned short dw, unsigned short dh) {
  return sw > 0 && sh > 0 && dw >= sw && dh >= sh;
}
bool shrinkSizes(unsigned short sw, unsigned short sh, unsigned short dw, unsigned short dh) {
  return dw > 0 && dh > 0 && dw <= sw && dh <= sh;
}

}  // namespace

std::vector<float> CBitmapScale1Float::CreateCoeff(unsigned short count, unsigned short length, bool shrinking) {
  return coefficients<float>(
      count, length, shrinking, [](long n, long d) { return float(n) / float(d); },
      shrinking ? float(length) / float(count) : 1.0f);
}

std::vector<int> CBitmapScale2Int::CreateCoeffInt(int count, int length, bool shrinking) {
  // Must come before the call, because the last argument divides by count and an integer division
  // by zero is undefined. The result is still two zeros per position.
  if (count <= 0 || length <= 0) return std::vector<int>(size_t(count > 0 ? count : 0) * 2, 0);
  return coefficients<int>(
      count, length, shrinking, [](long n, long d) { return int(n * 4096 / d); },
      shrinking ? int(long(length) * 4096 / count) : 4096);
}

void CBitmapScale1Float::EnlargeData(const BYTE* src, unsigned short sw, unsigned short sh, BYTE* dst,
                                     unsigned short dw, unsigned short dh) {
  if (!src || !dst || !enlargeSizes(sw, sh, dw, dh)) return;
  // The output size is the count here; ShrinkData passes the source size as the count instead, so
  // in both the longer side sets the table's length.
  enlarge<float, double>(CreateCoeff(dw, sw, false), CreateCoeff(dh, sh, false), src, sw, sh, dst, dw, dh);
}

void CBitmapScale1Float::ShrinkData(const BYTE* src, unsigned short sw, unsigned short sh, BYTE* dst,
                                    unsigned short dw, unsigned short dh) {
  if (!src || !dst || !shrinkSizes(sw, sh, dw, dh)) return;
  shrink<float, double>(CreateCoeff(sw, dw, true), CreateCoeff(sh, dh, true), src, sw, sh, dst, dw, dh);
}

void CBitmapScale2Int::EnlargeDataInt(const BYTE* src, unsigned short sw, unsigned short sh, BYTE* dst,
                                      unsigned short dw, unsigned short dh) {
  if (!src || !dst || !enlargeSizes(sw, sh, dw, dh)) return;
  enlarge<int, std::int64_t>(CreateCoeffInt(dw, sw, false), CreateCoeffInt(dh, sh, false), src, sw, sh, dst, dw,
                             dh);
}

void CBitmapScale2Int::ShrinkDataInt(const BYTE* src, unsigned short sw, unsigned short sh, BYTE* dst,
                                     unsigned short dw, unsigned short dh) {
  if (!src || !dst || !shrinkSizes(sw, sh, dw, dh)) return;
  shrink<int, std::int64_t>(CreateCoeffInt(sw, dw, true), CreateCoeffInt(sh, dh, true), src, sw, sh, dst, dw, dh);
}

std::unique_ptr<CBitmap> CBitmapScale1Float::ScaleBitmap(const CBitmap* bitmap, unsigned short nw,
                                                         unsigned short nh) {
  return scaleBitmap(bitmap, nw, nh, &EnlargeData, &ShrinkData);
}

std::unique_ptr<CBitmap> CBitmapScale2Int::ScaleBitmapInt(const CBitmap* bitmap, unsigned short nw,
                                                          unsigned short nh) {
  return scaleBitmap(bitmap, nw, nh, &EnlargeDataInt, &ShrinkDataInt);
}
