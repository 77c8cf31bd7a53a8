// CDC's bitmap transfers: BitBlt, StretchBlt and TransparentBlt between DCs with the ternary
// raster operations, and StretchDIBits from device-independent bitmaps.
#include "afxui/DC.h"

#include "afxui/detail/DCState.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace afxui::detail;

namespace {

// A ternary raster operation: bits 16-23 are a truth table over (pattern, source, destination).
QRgb mix3(DWORD rop, QRgb p, QRgb s, QRgb d) {
  const unsigned table = (rop >> 16) & 0xFFu;
  QRgb r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(table & (1u << i))) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return 0xFF000000u | (r & kRgbMask);
}

bool usesSource(DWORD rop) {
  const unsigned t = (rop >> 16) & 0xFFu;
  return ((t >> 2) & 0x33u) != (t & 0x33u);
}

bool usesPattern(DWORD rop) {
  const unsigned t = (rop >> 16) & 0xFFu;
  return ((t >> 4) & 0x0Fu) != (t & 0x0Fu);
}

}  // namespace

// ---- CDC: bitmap transfers ------------------------------------------------------------------

namespace {

// Maps destination index i of |n| pixels onto a source span of m pixels (either may be
// negative: mirrored), nearest pixel.
int sourceIndex(int i, int n, int m) {
  const int an = std::abs(n), am = std::abs(m);
  int j = static_cast<int>((static_cast<long long>(i) * 2 + 1) * am / (2LL * an));
  if ((n < 0) != (m < 0)) j = am - 1 - j;
  return j;
}

// The copies below are written to run as vector code.
#if defined(__GNUC__) && !defined(__clang__)
#define DC_VECTOR_LOOP __attribute__((optimize("O3")))
#else
#define DC_VECTOR_LOOP
#endif

// out[i] := in[i] as an opaque pixel (rows that do not overlap).
DC_VECTOR_LOOP void copyRow(QRgb* __restrict out, const QRgb* __restrict in, int count) {
  for (int i = 0; i < count; ++i) out[i] = 0xFF000000u | in[i];
}

// The same, except where in[i] has the colour of key: out[i] stays as it is.
DC_VECTOR_LOOP void copyRowExcept(QRgb* __restrict out, const QRgb* __restrict in, int count, QRgb key) {
  for (int i = 0; i < count; ++i) {
    const QRgb v = in[i];
    out[i] = (v & kRgbMask) == key ? out[i] : (0xFF000000u | v);
  }
}

// One destination row: out[i] combined with the pattern and in[i] (a source row already laid out
// for the destination, or null). The common operations are written out; any other goes through
// the truth table.
void combineRow(QRgb* out, const QRgb* in, const QRgb* pattern, int count, DWORD rop, const QRgb* transparent) {
  const auto keep = [&](int i) { return transparent && (in[i] & kRgbMask) == (*transparent & kRgbMask); };
  switch (rop) {
    case SRCCOPY:
      // A source row is never the destination row itself (a transfer within one image reads
      // from a copy of the row), so the two do not overlap.
      if (!transparent) copyRow(out, in, count);
      else copyRowExcept(out, in, count, *transparent & kRgbMask);
      return;
    case DSTINVERT:
      for (int i = 0; i < count; ++i) out[i] = 0xFF000000u | (~out[i] & kRgbMask);
      return;
    case SRCINVERT:
      for (int i = 0; i < count; ++i) out[i] = 0xFF000000u | ((out[i] ^ in[i]) & kRgbMask);
      return;
    case SRCAND:
      for (int i = 0; i < count; ++i) out[i] = 0xFF000000u | (out[i] & in[i]);
      return;
    case SRCPAINT:
      for (int i = 0; i < count; ++i) out[i] = 0xFF000000u | (out[i] | in[i]);
      return;
    case BLACKNESS:
      for (int i = 0; i < count; ++i) out[i] = 0xFF000000u;
      return;
    case WHITENESS:
      for (int i = 0; i < count; ++i) out[i] = 0xFFFFFFFFu;
      return;
    default:
      for (int i = 0; i < count; ++i) {
        if (in && keep(i)) continue;
        out[i] = mix3(rop, pattern ? pattern[i] : 0, in ? in[i] : 0, out[i]);
      }
  }
}

// Transfers src (device rectangle xs, ys, ws, hs; may be null for operations without a source)
// to the DC's device rectangle (x, y, w, h) with the raster operation; pixels of the source
// equal to `transparent` are skipped when it is set. The source may be the destination image:
// the rows it reads are taken before they are written.
// The pixels a transfer reads: rows of 32-bit pixels, `stride` bytes apart (negative for a picture
// stored bottom-up, with `bits` at its top row).
struct Pixels {
  const uchar* bits = nullptr;
  qsizetype stride = 0;
  int w = 0, h = 0;
  Pixels() = default;
  explicit Pixels(const QImage& image)
      : bits(image.constBits()), stride(image.bytesPerLine()), w(image.width()), h(image.height()) {}
  int width() const { return w; }
  int height() const { return h; }
  const uchar* constBits() const { return bits; }
  const QRgb* line(int y) const { return reinterpret_cast<const QRgb*>(bits + stride * y); }
};

// The source rectangle (xs, ys, ws, hs; wholly inside src) scaled to |w| x |h|, each pixel the
// mean of the source pixels it covers (at least one), and mirrored where the signs of the two
// sizes differ; a null image when it cannot be made.
QImage averaged(const Pixels& src, int xs, int ys, int ws, int hs, int w, int h) {
  const int aws = std::abs(ws), ahs = std::abs(hs), aw = std::abs(w), ah = std::abs(h);
  const int sx0 = ws > 0 ? xs : xs + ws, sy0 = hs > 0 ? ys : ys + hs;
  const bool flipX = (w < 0) != (ws < 0), flipY = (h < 0) != (hs < 0);
  QImage out(aw, ah, QImage::Format_RGB32);
  if (out.isNull()) return QImage();
  // The source span [first, last) of destination index i of n over m source pixels.
  const auto span = [](int i, int n, int m, int& first, int& last) {
    first = static_cast<int>(static_cast<long long>(i) * m / n);
    last = std::max(first + 1, static_cast<int>(static_cast<long long>(i + 1) * m / n));
  };
  std::vector<int> x0(static_cast<size_t>(aw)), x1(static_cast<size_t>(aw));
  for (int i = 0; i < aw; ++i) span(i, aw, aws, x0[static_cast<size_t>(i)], x1[static_cast<size_t>(i)]);
  std::vector<unsigned> sum(static_cast<size_t>(aw) * 3);
  for (int r = 0; r < ah; ++r) {
    int y0 = 0, y1 = 0;
    span(r, ah, ahs, y0, y1);
    std::fill(sum.begin(), sum.end(), 0u);
    for (int y = y0; y < y1; ++y) {
      const QRgb* line = src.line(sy0 + y) + sx0;
      for (int i = 0; i < aw; ++i)
        for (int x = x0[static_cast<size_t>(i)]; x < x1[static_cast<size_t>(i)]; ++x) {
          sum[3 * static_cast<size_t>(i)] += qRed(line[x]);
          sum[3 * static_cast<size_t>(i) + 1] += qGreen(line[x]);
          sum[3 * static_cast<size_t>(i) + 2] += qBlue(line[x]);
        }
    }
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(flipY ? ah - 1 - r : r));
    for (int i = 0; i < aw; ++i) {
      const unsigned n = static_cast<unsigned>((y1 - y0) * (x1[static_cast<size_t>(i)] - x0[static_cast<size_t>(i)]));
      const size_t k = 3 * static_cast<size_t>(i);
      row[flipX ? aw - 1 - i : i] = qRgb(static_cast<int>(sum[k] / n), static_cast<int>(sum[k + 1] / n),
                                          static_cast<int>(sum[k + 2] / n));
    }
  }
  return out;
}

bool transfer(DCState& s, int x, int y, int w, int h, const Pixels* src, int xs, int ys, int ws, int hs, DWORD rop,
              const QRgb* transparent) {
  if (!s.target || w == 0 || h == 0) return false;
  if (src && (ws == 0 || hs == 0)) return false;
  // HALFTONE: a stretch of a source rectangle that lies inside its picture is averaged first
  // and then copied pixel for pixel.
  if (src && !transparent && s.stretchMode == HALFTONE && (std::abs(w) != std::abs(ws) || std::abs(h) != std::abs(hs))) {
    const int sx0 = ws > 0 ? xs : xs + ws, sy0 = hs > 0 ? ys : ys + hs;
    if (sx0 >= 0 && sy0 >= 0 && sx0 + std::abs(ws) <= src->width() && sy0 + std::abs(hs) <= src->height()) {
      const QImage scaled = averaged(*src, xs, ys, ws, hs, w, h);
      if (!scaled.isNull()) {
        const Pixels pixels(scaled);
        return transfer(s, w > 0 ? x : x + w, h > 0 ? y : y + h, std::abs(w), std::abs(h), &pixels, 0, 0,
                        std::abs(w), std::abs(h), rop, nullptr);
      }
    }
  }
  QRect bounds = s.target->image.rect();
  if (s.hasClip) bounds &= s.clip;
  const int x0 = w > 0 ? x : x + w, y0 = h > 0 ? y : y + h;
  const int aw = std::abs(w), ah = std::abs(h);
  const int sx0 = ws > 0 ? xs : xs + ws, sy0 = hs > 0 ? ys : ys + hs;
  // Destination columns inside the bounds, and for each its source column (-1: outside the source).
  const int i0 = std::max(0, bounds.left() - x0), i1 = std::min(aw - 1, bounds.right() - x0);
  if (i0 > i1) return true;
  const int count = i1 - i0 + 1;
  std::vector<int> column;
  bool plainColumns = false;  // source column = first + i, all inside the source
  int firstColumn = 0;
  if (src) {
    plainColumns = w > 0 && ws > 0 && ws == w;
    firstColumn = sx0 + i0;
    if (plainColumns && (firstColumn < 0 || firstColumn + count > src->width())) plainColumns = false;
    if (!plainColumns) {
      column.resize(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) {
        const int sx = sx0 + sourceIndex(i0 + i, w, ws);
        column[static_cast<size_t>(i)] = sx >= 0 && sx < src->width() ? sx : -1;
      }
    }
  }
  const bool needPattern = usesPattern(rop);
  const QRgb solid = qrgbOf(s.brush.lbColor), bk = qrgbOf(s.bkColor);
  QImage& img = s.target->image;
  uchar* bits = img.bits();
  const qsizetype stride = img.bytesPerLine();
  const bool sameImage = src && src->constBits() == img.constBits();
  std::vector<QRgb> sourceRow, patternRow(needPattern ? static_cast<size_t>(count) : 0);
  // A plain copy that stretches rows repeats each source row on several destination rows: once
  // one of them is written, the others are copies of it (when every column has a source pixel,
  // so that no destination pixel of the row is left as it was).
  bool allColumnsInside = src != nullptr;
  if (src && !plainColumns)
    for (int c : column) allColumnsInside = allColumnsInside && c >= 0;
  const bool repeatRows = allColumnsInside && !sameImage && rop == SRCCOPY && !transparent;
  int lastSy = -1;
  const QRgb* lastOut = nullptr;
  // Rows are visited so that, within one image, a row is read before it is overwritten.
  const bool upward = sameImage && ys < y;
  for (int jj = 0; jj < ah; ++jj) {
    const int j = upward ? ah - 1 - jj : jj;
    const int dy = y0 + j;
    if (dy < bounds.top() || dy > bounds.bottom()) continue;
    const int sy = src ? sy0 + sourceIndex(j, h, hs) : 0;
    if (src && (sy < 0 || sy >= src->height())) continue;
    QRgb* out = reinterpret_cast<QRgb*>(bits + stride * dy) + x0 + i0;
    if (repeatRows) {
      if (sy == lastSy) {
        std::memcpy(out, lastOut, static_cast<size_t>(count) * sizeof(QRgb));
        continue;
      }
      lastSy = sy;
      lastOut = out;
      if (!plainColumns) {
        const QRgb* line = src->line(sy);
        for (int i = 0; i < count; ++i) out[i] = 0xFF000000u | line[column[static_cast<size_t>(i)]];
        continue;
      }
    }
    const QRgb* in = nullptr;
    if (src) {
      const QRgb* line = src->line(sy);
      if (plainColumns && !sameImage) {
        in = line + firstColumn;
      } else {
        sourceRow.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
          const int sx = plainColumns ? firstColumn + i : column[static_cast<size_t>(i)];
          sourceRow[static_cast<size_t>(i)] = sx >= 0 ? line[sx] : 0;
        }
        in = sourceRow.data();
      }
    }
    if (needPattern)
      for (int i = 0; i < count; ++i) {
        QRgb pp = 0;
        if (s.brush.lbStyle == BS_SOLID) pp = solid;
        else if (s.brush.lbStyle == BS_HATCHED)
          pp = hatchOn(s.brush.lbHatch, x0 + i0 + i - s.origin.x, dy - s.origin.y) ? solid : bk;
        patternRow[static_cast<size_t>(i)] = pp;
      }
    if (src && !plainColumns) {
      // Columns outside the source are left as they are.
      for (int i = 0; i < count;) {
        if (column[static_cast<size_t>(i)] < 0) {
          ++i;
          continue;
        }
        int e = i;
        while (e < count && column[static_cast<size_t>(e)] >= 0) ++e;
        combineRow(out + i, in + i, needPattern ? patternRow.data() + i : nullptr, e - i, rop, transparent);
        i = e;
      }
    } else {
      combineRow(out, in, needPattern ? patternRow.data() : nullptr, count, rop, transparent);
    }
  }
  return true;
}

}  // namespace

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop) {
  return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop) {
  if (!d->target) return FALSE;
  const bool needSource = usesSource(rop);
  if (needSource && (!source || !source->d->target)) return FALSE;
  // Read in place: a transfer within one image reads each row before writing it, and a
  // stretch within one image is given a copy.
  const QImage* src = needSource ? &source->d->target->image : nullptr;
  QImage copy;
  if (src && src->constBits() == d->target->image.constBits() && (srcWidth != width || srcHeight != height)) {
    copy = src->copy();
    src = &copy;
  }
  const CPoint so = needSource ? source->d->origin : CPoint();
  const Pixels pixels = src ? Pixels(*src) : Pixels();
  return transfer(*d, x + d->origin.x, y + d->origin.y, width, height, src ? &pixels : nullptr, xSrc + so.x,
                  ySrc + so.y, srcWidth, srcHeight, rop, nullptr)
             ? TRUE
             : FALSE;
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                         int srcHeight, UINT transparent) {
  if (!d->target || !source || !source->d->target || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0)
    return FALSE;
  const QImage* src = &source->d->target->image;
  QImage copy;
  if (src->constBits() == d->target->image.constBits() && (srcWidth != width || srcHeight != height)) {
    copy = src->copy();
    src = &copy;
  }
  const QRgb key = qrgbOf(transparent);
  const CPoint so = source->d->origin;
  const Pixels pixels(*src);
  return transfer(*d, x + d->origin.x, y + d->origin.y, width, height, &pixels, xSrc + so.x, ySrc + so.y, srcWidth,
                  srcHeight, SRCCOPY, &key)
             ? TRUE
             : FALSE;
}

namespace {

// Decodes a DIB to a top-down 32-bit image; a null image when the header cannot be drawn.
QImage decodeDib(const BITMAPINFO* info, const void* bits) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1) return QImage();
  if (h.biCompression != BI_RGB) return QImage();
  const int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return QImage();
  const long long width = h.biWidth;
  const long long height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
  if (width * height > (1LL << 28)) return QImage();
  std::vector<QRgb> palette;
  if (bpp <= 8) {
    const DWORD maxColours = 1u << bpp;
    const DWORD n = h.biClrUsed ? h.biClrUsed : maxColours;
    if (n > maxColours) return QImage();
    // The colour table follows the header, whose size biSize gives.
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + h.biSize);
    for (DWORD i = 0; i < n; ++i) palette.push_back(qRgb(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue));
  }
  QImage img(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  if (img.isNull()) return QImage();
  const size_t stride = ((static_cast<size_t>(width) * static_cast<size_t>(bpp) + 31) / 32) * 4;
  const auto* base = static_cast<const BYTE*>(bits);
  for (int row = 0; row < height; ++row) {
    const int y = h.biHeight > 0 ? static_cast<int>(height) - 1 - row : row;
    const BYTE* in = base + stride * static_cast<size_t>(row);
    auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < width; ++x) {
      unsigned index = 0;
      switch (bpp) {
        case 1: index = (in[x / 8] >> (7 - x % 8)) & 1u; break;
        case 4: index = (x % 2 == 0) ? (in[x / 2] >> 4) : (in[x / 2] & 15u); break;
        case 8: index = in[x]; break;
        case 16: {
          const unsigned v = in[2 * x] | (in[2 * x + 1] << 8);
          out[x] = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
          continue;
        }
        case 24: out[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]); continue;
        default: out[x] = qRgb(in[4 * x + 2], in[4 * x + 1], in[4 * x]); continue;
      }
      out[x] = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
    }
  }
  return img;
}

}  // namespace

int CDC::StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                       const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  if (!d->target || !info || !bits || usage != DIB_RGB_COLORS) return 0;
  // Source rows count from the bottom of a bottom-up DIB.
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const bool bottomUp = header.biHeight > 0;
  // 32-bit pixels without a colour table are read where they are (their fourth byte is not a
  // colour and never reaches the picture); any other DIB is decoded first.
  const long long rows = header.biHeight < 0 ? -static_cast<long long>(header.biHeight) : header.biHeight;
  if (header.biSize >= sizeof(BITMAPINFOHEADER) && header.biBitCount == 32 && header.biCompression == BI_RGB &&
      header.biPlanes == 1 && header.biWidth > 0 && rows > 0 && header.biWidth * rows <= (1LL << 28) &&
      reinterpret_cast<uintptr_t>(bits) % alignof(QRgb) == 0) {
    Pixels dib;
    dib.w = static_cast<int>(header.biWidth);
    dib.h = static_cast<int>(rows);
    dib.stride = static_cast<qsizetype>(dib.w) * 4;
    dib.bits = static_cast<const uchar*>(bits);
    if (bottomUp) {
      dib.bits += dib.stride * (dib.h - 1);
      dib.stride = -dib.stride;
    }
    const int top = bottomUp ? dib.h - ySrc - srcHeight : ySrc;
    if (!transfer(*d, x + d->origin.x, y + d->origin.y, width, height, &dib, xSrc, top, srcWidth, srcHeight, rop,
                  nullptr))
      return 0;
    return std::abs(srcHeight);
  }
  const QImage decoded = decodeDib(info, bits);
  if (decoded.isNull()) return 0;
  const Pixels dib(decoded);
  const int top = bottomUp ? dib.height() - ySrc - srcHeight : ySrc;
  if (!transfer(*d, x + d->origin.x, y + d->origin.y, width, height, &dib, xSrc, top, srcWidth, srcHeight, rop, nullptr))
    return 0;
  return std::abs(srcHeight);
}
