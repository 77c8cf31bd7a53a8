// CImage: ownership of one bitmap, and device-independent sections read from and written to
// picture files (BMP by hand so that depth, rows and colour table stay as stored; the other
// formats through Qt's image plugins).
#include "afxui/Image.h"

#include "afx/File.h"
#include "afx/SafeSave.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

// One uncompressed picture in memory. Its bits hold exactly stride * height bytes, and its table
// has 2^bpp entries up to 8 bits and none above; the readers and writers below index both without
// further checks.
struct afxui::detail::ImageSection {
  int width = 0;
  int height = 0;      // rows (positive)
  int bpp = 0;
  bool bottomUp = true;
  bool alpha = false;  // 32 bits: the fourth byte is alpha
  int stride = 0;      // bytes per row (positive)
  std::vector<BYTE> bits;  // rows in memory order: bottom row first when bottomUp
  std::vector<RGBQUAD> table;

  // Turns a row counted from the top into its place in memory: with 10 bottom-up rows, row 0
  // starts at 9 * stride. y is not checked, so callers keep it within 0 to height - 1.
  BYTE* row(int y) { return bits.data() + static_cast<size_t>(bottomUp ? height - 1 - y : y) * stride; }
  const BYTE* row(int y) const { return const_cast<ImageSection*>(this)->row(y); }
};

namespace {

using Dib = afxui::detail::ImageSection;

// Pictures above this many bytes of pixels are refused rather than allocated.
constexpr uint64_t kMaxSectionBytes = uint64_t(1) << 31;

bool validDepth(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32; }

// Makes a zeroed section, with an all-black table up to 8 bits. A size that is not positive, an
// unsupported depth, too many bytes or failed allocation of the pixels gives null, so each caller
// must test the result.
std::unique_ptr<Dib> makeDib(int width, int height, int bpp, bool bottomUp) {
  if (width <= 0 || height <= 0 || !validDepth(bpp)) return nullptr;
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, which round up to
  // 16 bytes. The 64-bit arithmetic keeps a huge width or height from wrapping before the limit is
  // tested.
  const uint64_t stride = ((static_cast<uint64_t>(width) * static_cast<uint64_t>(bpp) + 31) / 32) * 4;
  if (stride * static_cast<uint64_t>(height) > kMaxSectionBytes) return nullptr;
  auto dib = std::make_unique<Dib>();
  dib->width = width;
  dib->height = height;
  dib->bpp = bpp;
  dib->bottomUp = bottomUp;
  dib->stride = static_cast<int>(stride);
  try {
    dib->bits.assign(static_cast<size_t>(stride * static_cast<uint64_t>(height)), 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (bpp <= 8) dib->table.assign(size_t(1) << bpp, RGBQUAD{});
  return dib;
}

// The top byte is widened to unsigned before the shift, so a value of 0x80 or more does not run
// into the sign bit of an int.
uint32_t le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const BYTE* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void put16(std::string& out, uint16_t v) { out.push_back(char(v & 0xFF)); out.push_back(char(v >> 8)); }
void put32(std::string& out, uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF)); }

// An uncompressed BMP (or 16/32 bits with the standard 5-5-5 or 8-8-8 field masks, or 16 bits
// with other field masks, widened into 24 bits): null when
// the file is another kind, which Qt's reader then decodes. A plain BMP whose colour table or
// rows are cut short, or whose size cannot be held, sets truncated (and gives null): it is
// refused, not decoded in part.
std::unique_ptr<Dib> readPlainBmp(const std::vector<BYTE>& f, bool& truncated) {
  truncated = false;
  // The 14-byte file header and the 40-byte picture header must both be present, since the fixed
  // offsets read below reach up to byte 50.
  if (f.size() < 14 + 40 || f[0] != 'B' || f[1] != 'M') return nullptr;
  const uint32_t offBits = le32(&f[10]);
  const uint32_t headerSize = le32(&f[14]);
  if (headerSize < 40 || 14 + uint64_t(headerSize) > f.size()) return nullptr;
  const int32_t width = static_cast<int32_t>(le32(&f[18]));
  // A negative height marks rows stored from the top down. The smallest int is refused below
  // because it has no positive counterpart for the row count.
  const int32_t height = static_cast<int32_t>(le32(&f[22]));
  const int planes = le16(&f[26]);
  const int bpp = le16(&f[28]);
  const uint32_t compression = le32(&f[30]);
  const uint32_t colorsUsed = le32(&f[46]);
  if (planes != 1 || !validDepth(bpp) || width <= 0 || height == 0 || height == std::numeric_limits<int32_t>::min())
    return nullptr;
  uint32_t fieldMasks[3] = {};
  bool widenFields = false;
  if (compression == 3) {  // bit fields
    const uint64_t masksAt = 14 + 40;  // after the 40-byte header, or its own fields in a longer one
    if (masksAt + 12 > f.size()) return nullptr;
    const uint32_t r = le32(&f[masksAt]), g = le32(&f[masksAt + 4]), b = le32(&f[masksAt + 8]);
    const bool plain16 = bpp == 16 && r == 0x7C00 && g == 0x03E0 && b == 0x001F;
    const bool plain32 = bpp == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF;
    // Other 16-bit masks (5-6-5 above all) are widened here into a 24-bit section, each field
    // as v * 255 / max, so that the colours agree with other readers to the level.
    widenFields = bpp == 16 && !plain16 && r && g && b && r <= 0xFFFF && g <= 0xFFFF && b <= 0xFFFF;
    if (!plain16 && !plain32 && !widenFields) return nullptr;
    fieldMasks[0] = r, fieldMasks[1] = g, fieldMasks[2] = b;
  } else if (compression != 0) {
    return nullptr;
  }
  const int rows = height < 0 ? -height : height;
  // Rows the file cannot hold are refused before anything is allocated for them.
  const uint64_t rowBytes = ((static_cast<uint64_t>(width) * static_cast<uint64_t>(bpp) + 31) / 32) * 4;
  // offBits is compared first so that the subtraction cannot wrap below zero.
  if (offBits > f.size() || rowBytes * static_cast<uint64_t>(rows) > f.size() - offBits) {
    truncated = true;
    return nullptr;
  }
  auto dib = makeDib(width, rows, widenFields ? 24 : bpp, height > 0);
  if (!dib) {  // too large for memory: refused as well
    truncated = true;
    return nullptr;
  }
  if (widenFields) {
    // Each mask gives the position of its field and the field's highest value. In 5-6-5 the green
    // mask 0x07E0 has shift 5 and top 63, so a stored 31 becomes 31 * 255 / 63 = 125 and 63
    // becomes 255.
    int shift[3], top[3];
    for (int c = 0; c < 3; ++c) {
      shift[c] = std::countr_zero(fieldMasks[c]);
      top[c] = static_cast<int>(fieldMasks[c] >> shift[c]);
    }
    for (int r = 0; r < rows; ++r) {  // file rows and section rows share one order
      const BYTE* in = &f[offBits + static_cast<size_t>(r) * rowBytes];
      BYTE* out = dib->bits.data() + static_cast<size_t>(r) * dib->stride;
      for (int x = 0; x < width; ++x) {
        const uint32_t v = le16(in + 2 * x);
        for (int c = 0; c < 3; ++c)  // the section stores blue, green, red
          out[3 * x + 2 - c] = static_cast<BYTE>(((v & fieldMasks[c]) >> shift[c]) * 255 / top[c]);
      }
    }
    return dib;
  }
  if (bpp <= 8) {
    const uint64_t tableAt = 14 + uint64_t(headerSize);
    // A colour count of 0 stands for the full table, so a 4-bit file then supplies 16 entries. A
    // larger count is capped to what the section holds; after a smaller one the remaining entries
    // stay black.
    const uint64_t entries = std::min<uint64_t>(colorsUsed ? colorsUsed : (1u << bpp), dib->table.size());
    if (tableAt + entries * 4 > f.size()) {
      truncated = true;
      return nullptr;
    }
    std::memcpy(dib->table.data(), &f[tableAt], entries * 4);
  }
  if (uint64_t(offBits) + dib->bits.size() > f.size()) {
    truncated = true;
    return nullptr;
  }
  // The section was made with the file's depth, padding and row order, so the rows can be copied
  // as one block.
  std::memcpy(dib->bits.data(), &f[offBits], dib->bits.size());
  return dib;
}

// Reads the bit depth from the fixed place of the PNG header chunk, and gives 0 for a file that is
// not a PNG or has no palette. fromQImage uses it to restore a 1-bit or 4-bit section from a
// picture decoded to 8-bit indexes.
int pngPaletteDepth(const std::vector<BYTE>& f) {
  static const BYTE sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (f.size() < 33 || std::memcmp(f.data(), sig, 8) != 0 || std::memcmp(&f[12], "IHDR", 4) != 0) return 0;
  return f[25] == 3 ? f[24] : 0;  // colour type 3: palette
}

// The table entry nearest to (r, g, b) in squared distance; the first of equals.
int nearestIndex(const std::vector<RGBQUAD>& table, int r, int g, int b) {
  int best = 0;
  long bestDistance = std::numeric_limits<long>::max();
  // An exact match has distance 0 and ends the search. An empty table gives index 0.
  for (size_t i = 0; i < table.size() && bestDistance > 0; ++i) {
    const long dr = table[i].rgbRed - r, dg = table[i].rgbGreen - g, db = table[i].rgbBlue - b;
    const long distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// The colour table a GIF's first picture uses (its local table, else the global one), and the
// transparent index of its graphic control block (-1 without one); empty when the file is not a
// GIF or has no table.
std::vector<RGBQUAD> gifColourTable(const std::vector<BYTE>& f, int& transparent) {
  transparent = -1;
  std::vector<RGBQUAD> table;
  if (f.size() < 13 || (std::memcmp(f.data(), "GIF87a", 6) != 0 && std::memcmp(f.data(), "GIF89a", 6) != 0)) return table;
  auto readTable = [&](size_t at, int flags) {
    // The low three bits of the flags give the size: 0 means 2 entries, 7 means 256. The file
    // stores red, green, blue, while RGBQUAD starts with blue, hence the reversed offsets below.
    const size_t n = size_t(2) << (flags & 7);
    if (at + 3 * n > f.size()) return false;
    table.clear();
    for (size_t i = 0; i < n; ++i) table.push_back(RGBQUAD{f[at + 3 * i + 2], f[at + 3 * i + 1], f[at + 3 * i], 0});
    return true;
  };
  // The signature and screen descriptor take 13 bytes; the global table, when bit 7 of the flags
  // announces one, follows directly.
  size_t at = 13;
  if (f[10] & 0x80) {
    if (!readTable(at, f[10])) return {};
    at += 3 * (size_t(2) << (f[10] & 7));
  }
  while (at < f.size()) {
    if (f[at] == '!' && at + 2 < f.size()) {  // extension: label, then sub-blocks
      // In a graphic control block the flags are three bytes after the '!' and the transparent
      // index six bytes after it; bit 0 of the flags says whether that index counts.
      if (f[at + 1] == 0xF9 && at + 7 < f.size() && (f[at + 3] & 1)) transparent = f[at + 6];
      // Moves to the first sub-block. Each is a length byte and that many data bytes, and a zero
      // length ends the extension, so the walk can pass kinds it does not know.
      at += 2;
      while (at < f.size() && f[at] != 0) at += f[at] + size_t(1);
      ++at;
    } else if (f[at] == ',' && at + 9 < f.size()) {
      // A local table replaces the global one, because readTable clears what was there. The walk
      // ends at the first picture, so later frames have no effect.
      if ((f[at + 9] & 0x80) && !readTable(at + 10, f[at + 9])) return {};
      break;
    } else {
      break;
    }
  }
  return table;
}

// Packs the leftmost pixel into the highest bits and leaves its neighbours in the byte alone.
// Pixel 3 is bit 0x10 of byte 0 at 1 bit, and the low half of byte 1 at 4 bits.
void setIndex(BYTE* row, int x, int bpp, int index) {
  switch (bpp) {
    case 1: {
      const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
      row[x / 8] = static_cast<BYTE>(index ? row[x / 8] | bit : row[x / 8] & ~bit);
      break;
    }
    case 4:
      row[x / 2] = static_cast<BYTE>(x % 2 ? (row[x / 2] & 0xF0) | (index & 0x0F) : (row[x / 2] & 0x0F) | (index << 4));
      break;
    default: row[x] = static_cast<BYTE>(index); break;
  }
}

// The inverse of setIndex, so both must agree on the bit order.
int indexAt(const BYTE* row, int x, int bpp) {
  switch (bpp) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4: return x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4;
    default: return row[x];
  }
}

// Qt decodes a GIF to 32-bit colour; the picture keeps its palette as an 8-bit section, each
// pixel taking the index of its colour in the file's table (the transparent index where Qt gives
// a transparent pixel).
std::unique_ptr<Dib> fromGif(const QImage& decoded, std::vector<RGBQUAD> table, int transparent) {
  const QImage q = decoded.convertToFormat(QImage::Format_ARGB32);
  auto dib = makeDib(q.width(), q.height(), 8, true);
  if (!dib) return nullptr;
  // An 8-bit section has 256 entries, so a shorter table is filled up with black. The padding does
  // not take over pixels from real entries of the same colour, because nearestIndex keeps the
  // first of equals.
  table.resize(256);
  dib->table = table;
  for (int y = 0; y < q.height(); ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(q.constScanLine(y));
    BYTE* dst = dib->row(y);
    for (int x = 0; x < q.width(); ++x) {
      // Without a transparent index the pixel is matched by its colour like the others.
      if (qAlpha(src[x]) == 0 && transparent >= 0) {
        dst[x] = static_cast<BYTE>(transparent);
        continue;
      }
      dst[x] = static_cast<BYTE>(nearestIndex(table, qRed(src[x]), qGreen(src[x]), qBlue(src[x])));
    }
  }
  return dib;
}

// Palette pictures keep their indexes, 8-bit grey gets a table of greys, and anything else becomes
// 24 bits, or 32 when it has an alpha channel. The result is bottom-up in each case.
std::unique_ptr<Dib> fromQImage(const QImage& decoded, int paletteDepth) {
  QImage q = decoded;
  if (q.format() == QImage::Format_Mono || q.format() == QImage::Format_MonoLSB || q.format() == QImage::Format_Indexed8) {
    const QList<QRgb> colours = q.colorTable();
    int bpp = q.format() == QImage::Format_Indexed8 ? 8 : 1;
    // The file's depth replaces the decoded one where a section can have it: an 8-bit index
    // picture from a 4-bit PNG gets max(0, 4) = 4. A depth of 2 is no section depth and changes
    // nothing.
    if (paletteDepth == 1 || paletteDepth == 4) bpp = std::max(bpp == 1 ? 1 : 0, paletteDepth);
    // More colours than the depth can index need 8 bits, or indexes would lose their upper bits in
    // setIndex.
    if (colours.size() > (1 << bpp)) bpp = 8;
    auto dib = makeDib(q.width(), q.height(), bpp, true);
    if (!dib) return nullptr;
    for (int i = 0; i < colours.size() && i < static_cast<int>(dib->table.size()); ++i)
      dib->table[static_cast<size_t>(i)] = RGBQUAD{static_cast<BYTE>(qBlue(colours[i])), static_cast<BYTE>(qGreen(colours[i])),
                                                  static_cast<BYTE>(qRed(colours[i])), 0};
    // pixelIndex hides the differing bit orders of the two mono formats.
    for (int y = 0; y < q.height(); ++y)
      for (int x = 0; x < q.width(); ++x) setIndex(dib->row(y), x, bpp, q.pixelIndex(x, y));
    return dib;
  }
  if (q.format() == QImage::Format_Grayscale8) {
    auto dib = makeDib(q.width(), q.height(), 8, true);
    if (!dib) return nullptr;
    // Entry i is grey level i, so the grey bytes can serve as indexes unchanged. Only width bytes
    // of each row are copied, as the padding of the two pictures may differ.
    for (int i = 0; i < 256; ++i) dib->table[static_cast<size_t>(i)] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    for (int y = 0; y < q.height(); ++y) std::memcpy(dib->row(y), q.constScanLine(y), static_cast<size_t>(q.width()));
    return dib;
  }
  const bool alpha = q.hasAlphaChannel();
  // Both target formats hold one QRgb per pixel, which the loop below relies on when it casts the
  // scan lines.
  q = q.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  auto dib = makeDib(q.width(), q.height(), alpha ? 32 : 24, true);
  if (!dib) return nullptr;
  dib->alpha = alpha;
  for (int y = 0; y < q.height(); ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(q.constScanLine(y));
    BYTE* dst = dib->row(y);
    for (int x = 0; x < q.width(); ++x) {
      BYTE* p = dst + x * (alpha ? 4 : 3);
      p[0] = static_cast<BYTE>(qBlue(src[x]));
      p[1] = static_cast<BYTE>(qGreen(src[x]));
      p[2] = static_cast<BYTE>(qRed(src[x]));
      if (alpha) p[3] = static_cast<BYTE>(qAlpha(src[x]));
    }
  }
  return dib;
}

// y counts from the top, and neither coordinate is checked here; GetPixel does that for outside
// callers.
COLORREF pixelOf(const Dib& d, int x, int y) {
  const BYTE* row = d.row(y);
  switch (d.bpp) {
    case 1: case 4: case 8: {
      const RGBQUAD& c = d.table[static_cast<size_t>(indexAt(row, x, d.bpp))];
      return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
    }
    case 16: {
      // Each 5-bit field moves to the top of its byte, so full intensity 31 reads as 248, not 255.
      const int w = le16(row + 2 * x);
      return RGB(((w >> 10) & 31) << 3, ((w >> 5) & 31) << 3, (w & 31) << 3);
    }
    case 24: return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default: return RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
  }
}

// Sections up to 8 bits become index pictures with one byte per pixel, so that a palette reaches
// the image writer. Deeper ones go through pixelOf into 32-bit pixels.
QImage toQImage(const Dib& d) {
  if (d.bpp <= 8) {
    QImage q(d.width, d.height, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (const RGBQUAD& c : d.table) colours.push_back(qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue));
    q.setColorTable(colours);
    for (int y = 0; y < d.height; ++y) {
      uchar* dst = q.scanLine(y);
      for (int x = 0; x < d.width; ++x) dst[x] = static_cast<uchar>(indexAt(d.row(y), x, d.bpp));
    }
    return q;
  }
  QImage q(d.width, d.height, d.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < d.height; ++y) {
    QRgb* dst = reinterpret_cast<QRgb*>(q.scanLine(y));
    const BYTE* row = d.row(y);
    for (int x = 0; x < d.width; ++x) {
      const COLORREF c = pixelOf(d, x, y);
      // The fourth byte counts only when the section has alpha; otherwise the pixel is opaque
      // whatever that byte holds.
      dst[x] = qRgba(GetRValue(c), GetGValue(c), GetBValue(c), d.alpha ? row[4 * x + 3] : 255);
    }
  }
  return q;
}

// A bottom-up BMP with the 40-byte header: the section's depth, rows and colour table.
std::string bmpBytes(const Dib& d) {
  const uint32_t tableBytes = static_cast<uint32_t>(d.table.size() * 4);
  // The pixels follow both headers and the table: an 8-bit section has 256 * 4 = 1024 table bytes,
  // so they start at byte 1078.
  const uint32_t offBits = 14 + 40 + tableBytes;
  std::string out;
  out.reserve(offBits + d.bits.size());
  out += "BM";
  put32(out, static_cast<uint32_t>(offBits + d.bits.size()));
  put32(out, 0);
  put32(out, offBits);
  put32(out, 40);
  put32(out, static_cast<uint32_t>(d.width));
  put32(out, static_cast<uint32_t>(d.height));
  put16(out, 1);
  put16(out, static_cast<uint16_t>(d.bpp));
  put32(out, 0);  // uncompressed
  put32(out, static_cast<uint32_t>(d.bits.size()));
  put32(out, 2835);  // 72 dots per inch
  put32(out, 2835);
  put32(out, static_cast<uint32_t>(d.table.size()));
  put32(out, 0);
  for (const RGBQUAD& c : d.table) {
    out.push_back(char(c.rgbBlue));
    out.push_back(char(c.rgbGreen));
    out.push_back(char(c.rgbRed));
    out.push_back(0);
  }
  // The positive height in the header promises the bottom row first. Going through row() keeps
  // that promise for a top-down section as well.
  for (int y = d.height - 1; y >= 0; --y)
    out.append(reinterpret_cast<const char*>(d.row(y)), static_cast<size_t>(d.stride));
  return out;
}

// A GIF (87a) of the section's colours: an 8-bit table taken from the section's table, or from
// the distinct colours of a deeper section (false beyond 256 of them or 65535 pixels a side); LZW with a clear code
// whenever the 12-bit code table fills.
bool gifBytes(const Dib& d, std::string& out) {
  if (d.width > 0xFFFF || d.height > 0xFFFF) return false;
  std::vector<COLORREF> palette;
  std::vector<BYTE> indices(static_cast<size_t>(d.width) * d.height);
  if (d.bpp <= 8) {
    for (const RGBQUAD& c : d.table) palette.push_back(RGB(c.rgbRed, c.rgbGreen, c.rgbBlue));
    for (int y = 0; y < d.height; ++y)
      for (int x = 0; x < d.width; ++x) indices[static_cast<size_t>(y) * d.width + x] = static_cast<BYTE>(indexAt(d.row(y), x, d.bpp));
  } else {
    for (int y = 0; y < d.height; ++y)
      for (int x = 0; x < d.width; ++x) {
        const COLORREF c = pixelOf(d, x, y);
        // The search is linear, but the palette stops at 256 colours, which bounds the cost per
        // pixel.
        auto it = std::find(palette.begin(), palette.end(), c);
        if (it == palette.end()) {
          if (palette.size() == 256) return false;
          palette.push_back(c);
          it = palette.end() - 1;
        }
        indices[static_cast<size_t>(y) * d.width + x] = static_cast<BYTE>(it - palette.begin());
      }
  }
  // Finds the smallest power of two that holds the palette: 5 colours give depth 3, and the table
  // is padded with black to 8 entries.
  int depth = 1;
  while ((1u << depth) < palette.size()) ++depth;
  palette.resize(size_t(1) << depth, RGB(0, 0, 0));
  out = "GIF87a";
  put16(out, static_cast<uint16_t>(d.width));
  put16(out, static_cast<uint16_t>(d.height));
  // Bit 7 announces the global table, and the low three bits store its depth less one, so 256
  // colours are written as 7.
  out.push_back(char(0x80 | ((depth - 1) << 4) | (depth - 1)));
  out.push_back(0);
  out.push_back(0);
  for (COLORREF c : palette) {
    out.push_back(char(GetRValue(c)));
    out.push_back(char(GetGValue(c)));
    out.push_back(char(GetBValue(c)));
  }
  out.push_back(',');
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<uint16_t>(d.width));
  put16(out, static_cast<uint16_t>(d.height));
  out.push_back(0);
  // GIF requires a minimum code size of 2, even for a table of two colours.
  const int minCode = std::max(2, depth);
  out.push_back(char(minCode));

  std::string data;
  uint32_t acc = 0;
  int accBits = 0;
  // Packs codes of varying width into bytes, lowest bits first. At most 7 bits remain between
  // calls, so a 12-bit code fits easily into the 32-bit accumulator.
  auto putCode = [&](int code, int size) {
    acc |= uint32_t(code) << accBits;
    accBits += size;
    while (accBits >= 8) {
      data.push_back(char(acc & 0xFF));
      acc >>= 8;
      accBits -= 8;
    }
  };
  // With minCode 2 the clear code is 4, the end code 5, and the first free code 6, written in 3
  // bits.
  const int clear = 1 << minCode, end = clear + 1;
  std::vector<int> next(4096 * 256, -1);  // code table: (prefix code, byte) -> code
  int size = minCode + 1, nextCode = end + 1;
  putCode(clear, size);
  int prefix = -1;
  for (BYTE b : indices) {
    // prefix is the code of the longest run matched so far; -1 means that no pixel has been taken
    // yet.
    if (prefix < 0) { prefix = b; continue; }
    const int found = next[static_cast<size_t>(prefix) * 256 + b];
    if (found >= 0) { prefix = found; continue; }
    putCode(prefix, size);
    if (nextCode < 4096) {
      next[static_cast<size_t>(prefix) * 256 + b] = nextCode++;
      // The width grows as soon as the newest code no longer fits: once code 8 is given out,
      // nextCode is 9 and codes go from 3 to 4 bits. The decoder changes width at the same point,
      // so a shift by one code would garble the rest.
      if (nextCode > (1 << size) && size < 12) ++size;
    } else {
      // The clear code still goes out at the old width; only then are the table and width reset,
      // as the decoder does on reading it.
      putCode(clear, size);
      std::fill(next.begin(), next.end(), -1);
      size = minCode + 1;
      nextCode = end + 1;
    }
    prefix = b;
  }
  // The last run is still pending when the pixels end.
  if (prefix >= 0) putCode(prefix, size);
  putCode(end, size);
  if (accBits > 0) data.push_back(char(acc & 0xFF));
  // The code bytes go out in blocks of at most 255, each after its length: 300 bytes become 255
  // and 45. The zero byte after the loop ends the list.
  for (size_t i = 0; i < data.size(); i += 255) {
    const size_t n = std::min<size_t>(255, data.size() - i);
    out.push_back(char(n));
    out.append(data, i, n);
  }
  out.push_back(0);
  out.push_back(';');
  return true;
}

}  // namespace

using Dib = afxui::detail::ImageSection;

CImage::CImage() = default;

// The image owns its bitmap, so the destructor deletes an attached one unless Detach took it back.
CImage::~CImage() { Destroy(); }

void CImage::Attach(CBitmap* bitmap) {
  // Attaching the bitmap already held must do nothing, since Destroy would delete it and leave a
  // dangling pointer.
  if (bitmap == m_bitmap) return;
  Destroy();
  m_bitmap = bitmap;
}

// Hands the bitmap and the duty to delete it to the caller. A section, if there is one, stays in
// the image.
CBitmap* CImage::Detach() {
  CBitmap* bitmap = m_bitmap;
  m_bitmap = nullptr;
  return bitmap;
}

void CImage::Destroy() {
  delete m_bitmap;
  m_bitmap = nullptr;
  m_dib.reset();
}

// A section alone makes the image non-null; an attached bitmap counts only while it has a handle.
bool CImage::IsNull() const {
  if (m_dib) return false;
  return m_bitmap == nullptr || m_bitmap->GetSafeHandle() == nullptr;
}

BOOL CImage::Create(int width, int height, int bitsPerPixel, DWORD flags) {
  // The former picture is dropped first, so it is gone even when creation fails.
  Destroy();
  if (height == std::numeric_limits<int>::min()) return FALSE;
  // A negative height asks for top-down rows, as in a BMP header.
  m_dib = makeDib(width, height < 0 ? -height : height, bitsPerPixel, height > 0);
  if (!m_dib) return FALSE;
  m_dib->alpha = bitsPerPixel == 32 && (flags & createAlphaChannel) != 0;
  return TRUE;
}

HRESULT CImage::Load(const CString& path) {
  // A failed load leaves the image empty rather than keeping the former picture.
  Destroy();
  std::vector<BYTE> bytes;
  {
    std::ifstream in(afx::nativePath(path), std::ios::binary);
    if (!in) return E_FAIL;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return E_FAIL;
  }
  bool truncated = false;
  std::unique_ptr<Dib> dib = readPlainBmp(bytes, truncated);
  // A cut-short plain BMP must stop here, or Qt's reader below would be given it.
  if (truncated) return E_FAIL;
  if (!dib) {
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Keeps the pixels as stored instead of turning them by the orientation noted in the file.
    reader.setAutoTransform(false);
    reader.setAllocationLimit(4096);  // megabytes: Qt's default refuses pictures above 256
    const QImage decoded = reader.read();
    if (decoded.isNull()) return E_FAIL;
    int transparent = -1;
    std::vector<RGBQUAD> gifTable = gifColourTable(bytes, transparent);
    // fromGif is needed only when Qt has given up the indexes; an already indexed picture keeps
    // its own. For other files gifTable is empty and the PNG depth applies.
    dib = gifTable.empty() || decoded.format() == QImage::Format_Indexed8 ? fromQImage(decoded, pngPaletteDepth(bytes))
                                                                          : fromGif(decoded, std::move(gifTable), transparent);
    if (!dib) return E_FAIL;
  }
  m_dib = std::move(dib);
  return S_OK;
}

HRESULT CImage::Save(const CString& path) const {
  // Only a section can be saved; an attached bitmap gives E_FAIL.
  if (!m_dib) return E_FAIL;
  const int dot = path.ReverseFind(u'.');
  const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
  // A dot before the last slash belongs to a folder: "dir.v2/photo" has no extension and is
  // refused.
  if (dot < 0 || dot < slash) return E_FAIL;
  CString ext = path.Mid(dot + 1);
  ext.MakeLower();
  std::string bytes;
  if (ext == u"bmp" || ext == u"dib") {
    bytes = bmpBytes(*m_dib);
  } else if (ext == u"gif") {
    if (!gifBytes(*m_dib, bytes)) return E_FAIL;
  } else {
    const char* format = nullptr;
    if (ext == u"png") format = "png";
    else if (ext == u"jpg" || ext == u"jpeg" || ext == u"jpe" || ext == u"jfif") format = "jpeg";
    else if (ext == u"tif" || ext == u"tiff") format = "tiff";
    if (!format) return E_FAIL;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(toQImage(*m_dib))) return E_FAIL;
    bytes.assign(data.constData(), static_cast<size_t>(data.size()));
  }
  // The picture is encoded completely before this call, so an encoding failure returns without
  // touching the target file.
  const bool saved = afx::saveFile(path, [&](CFile& file) {
    file.Write(bytes.data(), bytes.size());
    return true;
  });
  return saved ? S_OK : E_FAIL;
}

int CImage::GetWidth() const {
  if (m_dib) return m_dib->width;
  return IsNull() ? 0 : m_bitmap->GetBitmapDimension().cx;
}

int CImage::GetHeight() const {
  if (m_dib) return m_dib->height;
  return IsNull() ? 0 : m_bitmap->GetBitmapDimension().cy;
}

int CImage::GetBPP() const {
  if (m_dib) return m_dib->bpp;
  BITMAP bm;
  if (IsNull() || !m_bitmap->GetBitmap(&bm)) return 0;
  return bm.bmPlanes * bm.bmBitsPixel;
}

// Points to the top row, which lies last in memory when the section is bottom-up. Adding y *
// GetPitch() bytes then reaches row y in either order.
void* CImage::GetBits() { return m_dib ? m_dib->row(0) : nullptr; }

const void* CImage::GetBits() const { return m_dib ? m_dib->row(0) : nullptr; }

int CImage::GetPitch() const {
  if (!m_dib) return 0;
  // A bottom-up section with a stride of 16 gives -16, as the next row down lies before the
  // current one.
  return m_dib->bottomUp ? -m_dib->stride : m_dib->stride;
}

int CImage::GetMaxColorTableEntries() const { return m_dib ? static_cast<int>(m_dib->table.size()) : 0; }

void CImage::GetColorTable(UINT first, UINT count, RGBQUAD* colours) const {
  if (!m_dib || !colours) return;
  // The sum is made in 64 bits so that a large first cannot wrap round into the table. Elements of
  // colours beyond the table's end are left unwritten.
  for (UINT i = 0; i < count && first + uint64_t(i) < m_dib->table.size(); ++i) colours[i] = m_dib->table[first + i];
}

void CImage::SetColorTable(UINT first, UINT count, const RGBQUAD* colours) {
  if (!m_dib || !colours) return;
  for (UINT i = 0; i < count && first + uint64_t(i) < m_dib->table.size(); ++i) m_dib->table[first + i] = colours[i];
}

COLORREF CImage::GetPixel(int x, int y) const {
  if (!m_dib) return IsNull() ? CLR_INVALID : m_bitmap->pixel(x, y);
  if (x < 0 || y < 0 || x >= m_dib->width || y >= m_dib->height) return CLR_INVALID;
  return pixelOf(*m_dib, x, y);
}

void CImage::SetPixel(int x, int y, COLORREF colour) {
  if (!m_dib || x < 0 || y < 0 || x >= m_dib->width || y >= m_dib->height) return;
  BYTE* row = m_dib->row(y);
  const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  switch (m_dib->bpp) {
    case 1: case 4: case 8: {
      // The table is not changed; the pixel takes the closest colour already in it.
      setIndex(row, x, m_dib->bpp, nearestIndex(m_dib->table, r, g, b));
      break;
    }
    case 16: {
      // Keeps the top five bits of each channel, so 255 is stored as 31 and pixelOf reads it back
      // as 248.
      const int w = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
      row[2 * x] = static_cast<BYTE>(w & 0xFF);
      row[2 * x + 1] = static_cast<BYTE>(w >> 8);
      break;
    }
    case 24:
      row[3 * x] = static_cast<BYTE>(b); row[3 * x + 1] = static_cast<BYTE>(g); row[3 * x + 2] = static_cast<BYTE>(r);
      break;
    default:
      row[4 * x] = static_cast<BYTE>(b); row[4 * x + 1] = static_cast<BYTE>(g); row[4 * x + 2] = static_cast<BYTE>(r);
      // A COLORREF brings no alpha, so a pixel set in an alpha section becomes fully opaque.
      row[4 * x + 3] = m_dib->alpha ? 255 : 0;
      break;
  }
}
