// Bitmap file images in global memory blocks read into bio-image pixels, and the
// device-independent bitmap helpers: strides, palettes, nearest colours and depth changes.
#include "anatomy/bio_analysis_data_process/BioAnaDataBm2Ad.h"

#include "afx/MessageBox.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

// The entries are copied into a local vector and swapped in after the handle is attached, so a
// failed allocation or attach leaves m_entries as it was. The caller keeps its LOGPALETTE and may
// free it afterwards.
BOOL CPalette::CreatePalette(const LOGPALETTE* palette) {
  if (!palette || palette->palNumEntries == 0) return FALSE;
  std::vector<PALETTEENTRY> entries;
  try {
    const PALETTEENTRY* from = palette->palPalEntry;
    entries.assign(from, from + palette->palNumEntries);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  if (!attachNewHandle()) return FALSE;
  m_entries.swap(entries);
  return TRUE;
}

BOOL CPalette::DeleteObject() {
  // The entries go after the base class has released the handle. If that fails, handle and entries
  // stay together.
  if (!CGdiObject::DeleteObject()) return FALSE;
  m_entries.clear();
  return TRUE;
}

int CPalette::GetObject(int count, LPVOID buffer) const {
  // Win32 answers a palette with its entry count, a WORD.
  if (!m_hObject || !buffer || count < static_cast<int>(sizeof(WORD))) return 0;
  // The cast loses nothing for entries set by CreatePalette, whose count was itself a WORD.
  const WORD n = static_cast<WORD>(m_entries.size());
  std::memcpy(buffer, &n, sizeof n);
  return sizeof n;
}

namespace {

// Offsets in a bitmap file count from its start, so information header fields begin at 14: the
// width, 4 bytes in, is read at 18.
constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;

// Building the number from single bytes works at any alignment. The top byte is widened to
// unsigned first, because shifting it by 24 as an int could reach the sign bit.
UINT32 le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (UINT32(p[3]) << 24); }
WORD le16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
void put32(BYTE* p, UINT32 v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}
void put16(BYTE* p, WORD v) {
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
}

bool validDepth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// The value of one colour field of a pixel, widened to 0..255.
int field(UINT32 pixel, UINT32 mask) {
  // A zero mask has no lowest set bit: countr_zero would give 32, and a 32-bit value must not be
  // shifted that far.
  if (!mask) return 0;
  // For the green mask 0x03E0 the shift is 5 and the rest is 0x1F, so a 5-bit value is widened.
  const int shift = std::countr_zero(mask);
  const UINT32 bits = mask >> shift;
  return widenField((pixel & mask) >> shift, std::popcount(bits));
}

// A lock on a global memory block, released when it goes.
class BlockLock {
 public:
  // A null block, or a lock that fails, leaves data() null and size() 0, which is what callers
  // test.
  explicit BlockLock(HGLOBAL block) : m_block(block), m_data(block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr) {}
  ~BlockLock() { release(); }
  BlockLock(const BlockLock&) = delete;
  BlockLock& operator=(const BlockLock&) = delete;
  // Clearing the pointer lets release be called early and again by the destructor without a second
  // unlock. changeBit4pixel needs this because it frees the block while the lock object still
  // exists.
  void release() {
    if (m_data) GlobalUnlock(m_block);
    m_data = nullptr;
  }
  BYTE* data() const { return m_data; }
  size_t size() const { return m_data ? GlobalSize(m_block) : 0; }

 private:
  HGLOBAL m_block;
  BYTE* m_data;
};

// Histogram of colours reduced to 5 bits per channel (index r·1024 + g·32 + b), counters
// saturating at 65535.
using Histogram = std::vector<WORD>;

void tally(Histogram& histogram, int r, int g, int b) {
  // The low three bits of each channel are dropped. For 255, 128, 0 the index is 31 * 1024 + 16 *
  // 32 + 0 = 32256.
  WORD& c = histogram[static_cast<size_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))];
  // Stopping at the top keeps a very common colour from wrapping to 0 and looking like an unused
  // cell.
  if (c < 0xFFFF) ++c;
}

// A median cut over the occupied cells of the 5-bit colour cube: the box holding the most
// pixels is split at the median of its widest channel until there are count boxes (or no box
// can be split); each entry is the pixel-weighted mean of its box. Unused entries stay black.
void medianCut(const Histogram& histogram, RGBQUAD* table, int entries) {
  struct Cell {
    int c[3];
    UINT32 n;
  };
  std::vector<Cell> cells;
  for (int i = 0; i < 32768; ++i)
    if (histogram[static_cast<size_t>(i)]) cells.push_back({{i >> 10, (i >> 5) & 31, i & 31}, histogram[static_cast<size_t>(i)]});
  // A box is a half-open range of the cell vector. Together the boxes cover all cells without
  // overlap, which is why a split only has to reorder its own range.
  struct Box {
    size_t begin, end;
    UINT64 pixels;
  };
  std::vector<Box> boxes;
  if (!cells.empty()) {
    UINT64 total = 0;
    for (const Cell& cell : cells) total += cell.n;
    boxes.push_back({0, cells.size(), total});
  }
  while (static_cast<int>(boxes.size()) < entries) {
    // The vector's size serves as "none found". Boxes with a single cell cannot be split, and on
    // equal pixel counts the earlier box wins.
    size_t pick = boxes.size();
    for (size_t i = 0; i < boxes.size(); ++i)
      if (boxes[i].end - boxes[i].begin > 1 && (pick == boxes.size() || boxes[i].pixels > boxes[pick].pixels)) pick = i;
    if (pick == boxes.size()) break;
    Box& box = boxes[pick];
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    for (size_t i = box.begin; i < box.end; ++i)
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], cells[i].c[k]);
        hi[k] = std::max(hi[k], cells[i].c[k]);
      }
    // The comparison is strict, so equal widths prefer red, then green, then blue.
    int axis = 0;
    for (int k = 1; k < 3; ++k)
      if (hi[k] - lo[k] > hi[axis] - lo[axis]) axis = k;
    std::sort(cells.begin() + static_cast<std::ptrdiff_t>(box.begin), cells.begin() + static_cast<std::ptrdiff_t>(box.end),
              [axis](const Cell& a, const Cell& b) { return a.c[axis] < b.c[axis]; });
    UINT64 half = 0;
    size_t split = box.begin + 1;
    // The loop stops one cell early so that the second part is not empty. Counts 10, 1, 1 split
    // after the first cell, since 20 >= 12. Counts 1, 1, 10 do not reach half and split before the
    // last.
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
      half += cells[i].n;
      split = i + 1;
      if (half * 2 >= box.pixels) break;
    }
    // The second box must be built before box.end and box.pixels are overwritten. The push comes
    // last because it may move the vector and invalidate the reference.
    const Box second{split, box.end, box.pixels - half};
    box.end = split;
    box.pixels = half;
    boxes.push_back(second);
  }
  for (int i = 0; i < entries; ++i) table[i] = RGBQUAD{};
  for (size_t b = 0; b < boxes.size(); ++b) {
    UINT64 sum[3] = {0, 0, 0}, n = 0;
    for (size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
      for (int k = 0; k < 3; ++k) sum[k] += UINT64(cells[i].c[k]) * cells[i].n;
      n += cells[i].n;
    }
    // Adding n / 2 rounds to the nearest: three pixels at 10 and one at 13 give (43 + 2) / 4 = 11.
    // The divisor is not zero, since boxes are not empty and each cell in them holds a pixel.
    auto mean = [&](int k) { return static_cast<BYTE>(widenField(static_cast<UINT32>((sum[k] + n / 2) / n), 5)); };
    // The cells keep red first, but RGBQUAD starts with blue, hence the reversed order.
    table[b] = RGBQUAD{mean(2), mean(1), mean(0), 0};
  }
}

}  // namespace

// Rows are padded to a multiple of four bytes. A 24-bit row of 5 pixels needs 15 bytes and takes
// 16; a 1-bit row of 33 pixels needs 5 and takes 8. Other depths count as one byte per pixel.
INT64 CBitmap2AnaDataPrcs::WidthBytes(int bits, INT64 width) {
  INT64 bytes;
  switch (bits) {
    case 1: bytes = (width + 7) / 8; break;
    case 4: bytes = (width + 1) / 2; break;
    case 16: bytes = 2 * width; break;
    case 24: bytes = 3 * width; break;
    case 32: bytes = 4 * width; break;
    default: bytes = width; break;
  }
  return (bytes + 3) / 4 * 4;
}

// On success the block stays locked, and the caller has to unlock it. Either stride pointer may be
// null, and a second width of -1 means the first width is used again.
void* CBitmap2AnaDataPrcs::GetDIBPointer(HGLOBAL block, int bitsA, INT64 widthA, INT64* strideA, int bitsB,
                                         INT64* strideB, INT64 widthB) {
  if (!block) return nullptr;
  void* data = GlobalLock(block);
  if (!data) return nullptr;
  if (strideA) *strideA = WidthBytes(bitsA, widthA);
  if (strideB) *strideB = WidthBytes(bitsB, widthB == -1 ? widthA : widthB);
  return data;
}

int CBitmap2AnaDataPrcs::GetNearestIndex(int red, int green, int blue, const RGBQUAD* table, int count) {
  if (!table) return 0;
  long best = 100000;
  int index = 0;
  for (int i = 0; i < count; ++i) {
    const long dr = table[i].rgbRed - red, dg = table[i].rgbGreen - green, db = table[i].rgbBlue - blue;
    const long distance = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the first of equally near entries.
    if (distance < best) {
      best = distance;
      index = i;
      // A distance of 0 or 1 ends the search, so table order decides between an exact entry and
      // one that is a single step off.
      if (distance < 2) break;
    }
  }
  return index;
}

// The result comes from malloc and must go back through free, not delete. The upper limit exists
// because the entry count is stored in a WORD.
LOGPALETTE* CBitmap2AnaDataPrcs::CreateLogPalette(const RGBQUAD* table, int count) {
  if (!table || count < 1 || count > 0xFFFF) return nullptr;
  // LOGPALETTE already contains one entry, so room is added for count - 1 more.
  auto* palette = static_cast<LOGPALETTE*>(std::malloc(sizeof(LOGPALETTE) + (count - 1) * sizeof(PALETTEENTRY)));
  if (!palette) return nullptr;
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(count);
  PALETTEENTRY* entries = palette->palPalEntry;
  for (int i = 0; i < count; ++i) entries[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  return palette;
}

// The sixteen base colours repeat in ever darker rounds. The caller owns the array and frees it
// with delete[].
RGBQUAD* CBitmap2AnaDataPrcs::MakeFixedPalette(int count) {
  static const BYTE base[16][3] = {{255, 255, 255}, {0, 0, 0},       {255, 0, 0},     {0, 0, 255},
                                   {0, 255, 0},     {150, 150, 150}, {255, 255, 0},   {0, 150, 150},
                                   {150, 0, 150},   {150, 150, 0},   {0, 255, 255},   {255, 0, 255},
                                   {255, 120, 120}, {120, 255, 120}, {120, 120, 255}, {90, 90, 90}};
  if (count < 1) return nullptr;
  RGBQUAD* table = new (std::nothrow) RGBQUAD[static_cast<size_t>(count)];
  if (!table) return nullptr;
  // k is the number of rounds. For 256 entries it is 16, so entry 16 is white at 15/16, 255 * 15 /
  // 16 = 239. The last round keeps a share of 1 / k and does not reach black.
  const int k = (count + 15) / 16;
  for (int i = 0; i < count; ++i) {
    const int n = i % 16, j = i / 16;
    auto shade = [&](int c) { return static_cast<BYTE>(base[n][c] * (k - j) / k); };
    table[i] = RGBQUAD{shade(2), shade(1), shade(0), 0};
  }
  return table;
}

RGBQUAD* CBitmap2AnaDataPrcs::MakeMedianCutPalette(int count, const void* bits, int bitsPerPixel, INT64 width,
                                                   INT64 height) {
  if (count < 1) return nullptr;
  // Missing pixels or an indexed depth give the fixed palette instead of a failure, as does
  // running out of memory for the histogram. Callers get null if count is below 1 or the fixed
  // table cannot be allocated either.
  if (!bits || width < 1 || height < 1 || (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32))
    return MakeFixedPalette(count);
  Histogram histogram;
  RGBQUAD* table = nullptr;
  try {
    histogram.assign(32768, 0);
  } catch (const std::bad_alloc&) {
    return MakeFixedPalette(count);
  }
  table = new (std::nothrow) RGBQUAD[static_cast<size_t>(count)];
  if (!table) return MakeFixedPalette(count);
  const INT64 stride = WidthBytes(bitsPerPixel, width);
  const BYTE* p = static_cast<const BYTE*>(bits);
  for (INT64 y = 0; y < height; ++y) {
    const BYTE* row = p + y * stride;
    for (INT64 x = 0; x < width; ++x) {
      if (bitsPerPixel == 16) {
        // A 16-bit pixel is read as five bits per channel. The shift up by three cancels the shift
        // down in tally.
        const WORD w = le16(row + 2 * x);
        tally(histogram, ((w >> 10) & 31) << 3, ((w >> 5) & 31) << 3, (w & 31) << 3);
      } else {
        // Pixels are stored blue, green, red, and the fourth byte of a 32-bit pixel is ignored.
        const BYTE* q = row + x * (bitsPerPixel / 8);
        tally(histogram, q[2], q[1], q[0]);
      }
    }
  }
  medianCut(histogram, table, count);
  return table;
}

LOGPALETTE* CBitmap2AnaDataPrcs::CreatePaletteFromBitmap(int kind, int count, const void* bits, int bitsPerPixel,
                                                         INT64 width, INT64 height) {
  RGBQUAD* table = nullptr;
  // Kind 1 asks for a median cut and kind 2 for the fixed colours. Another kind, or kind 1 on an
  // 8-bit picture, returns null.
  if (kind == 1 && bitsPerPixel != 8)
    table = MakeMedianCutPalette(count, bits, bitsPerPixel, width, height);
  else if (kind == 2)
    table = MakeFixedPalette(count);
  if (!table) return nullptr;
  LOGPALETTE* palette = CreateLogPalette(table, count);
  // The logical palette holds its own copies, so the colour table can go. The caller frees the
  // returned palette with free.
  delete[] table;
  return palette;
}

// The fields are collected in a local layout and copied out at the very end, so a refusal leaves
// the caller's layout unchanged. Code that walks the pixels relies on the bounds proved here.
bool CBitmap2AnaDataPrcs::readLayout(const BYTE* data, size_t size, CBitmapFileLayout& layout, CString* reason) {
  auto refuse = [reason](const char* why) {
    if (reason) *reason = CString(why);
    return false;
  };
  // Checking for all 54 header bytes first makes every fixed-offset read below valid, including
  // the one at 46.
  if (!data || size < kFileHeaderBytes + kInfoHeaderBytes) return refuse("The bitmap is shorter than its headers.");
  if (data[0] != 'B' || data[1] != 'M') return refuse("The block holds no bitmap file image.");
  const UINT32 offBits = le32(data + 10);
  const UINT32 headerSize = le32(data + 14);
  // The header is compared with what is left of the block rather than added to an offset, so a
  // huge stored size cannot overflow the test.
  if (headerSize < kInfoHeaderBytes || headerSize > size - kFileHeaderBytes)
    return refuse("The bitmap's information header is of an unsupported kind.");
  CBitmapFileLayout l;
  const INT32 width = static_cast<INT32>(le32(data + 18));
  const INT32 height = static_cast<INT32>(le32(data + 22));
  l.planes = le16(data + 26);
  l.bits = le16(data + 28);
  const UINT32 compression = le32(data + 30);
  const UINT32 coloursUsed = le32(data + 46);
  // The smallest INT32 is refused because its magnitude does not fit the type. Other negative
  // heights are allowed and mean that the top row comes first.
  if (width <= 0 || height == 0 || height == std::numeric_limits<INT32>::min())
    return refuse("The bitmap's width or height is not valid.");
  if (l.planes != 1 || !validDepth(l.bits)) return refuse("The bitmap's depth is not supported.");
  l.width = width;
  l.height = height < 0 ? -INT64(height) : height;
  l.topDown = height < 0;
  l.tableAt = kFileHeaderBytes + headerSize;
  // These masks apply when the file gives none: five bits per channel at 16 bits, one byte per
  // channel at 32.
  if (l.bits == 16) {
    l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
  } else if (l.bits == 32) {
    l.masks[0] = 0xFF0000, l.masks[1] = 0xFF00, l.masks[2] = 0xFF;
  }
  if (compression == 3 && (l.bits == 16 || l.bits == 32)) {
    // Bit-field masks: inside a longer header, or right after a 40-byte one.
    const size_t masksAt = kFileHeaderBytes + kInfoHeaderBytes;
    if (masksAt + 12 > size) return refuse("The bitmap's colour masks lie outside the block.");
    for (int k = 0; k < 3; ++k) l.masks[k] = le32(data + masksAt + 4 * k);
    // Behind a 40-byte header the masks are extra data that push the colour table back by 12
    // bytes. In a longer header they are already part of headerSize.
    if (headerSize == kInfoHeaderBytes) l.tableAt += 12;
  } else if (compression != 0) {
    return refuse("Compressed bitmaps are not supported.");
  }
  if (l.bits <= 8) {
    const int most = 1 << l.bits;
    // A stored count of 0, or one beyond what the depth can address, means a full table: 16
    // entries at 4 bits.
    l.colours = coloursUsed == 0 || coloursUsed > UINT32(most) ? most : static_cast<int>(coloursUsed);
  }
  // tableAt is tested first because the unsigned subtraction would wrap otherwise. Dividing the
  // remaining bytes avoids a multiplication that could overflow.
  if (l.tableAt > size || (size - l.tableAt) / 4 < size_t(l.colours))
    return refuse("The bitmap's colour table lies outside the block.");
  // A zero pixel offset means the rows directly follow the colour table.
  l.pixelsAt = offBits ? offBits : l.tableAt + 4 * size_t(l.colours);
  l.stride = WidthBytes(l.bits, l.width);
  // Every row must be present with its padding, the last one included. A 2 by 2 picture at 24 bits
  // has a stride of 8, so with pixels at 54 it needs 70 bytes.
  if (l.pixelsAt > size || INT64((size - l.pixelsAt) / size_t(l.stride)) < l.height)
    return refuse("The bitmap's rows lie outside the block.");
  layout = l;
  return true;
}

// There are no bounds checks on row or x: the layout must come from a successful readLayout on the
// same data, and x must be below its width.
COLORREF CBitmap2AnaDataPrcs::decodePixel(const BYTE* data, const CBitmapFileLayout& layout, const BYTE* row, INT64 x,
                                          bool oneBitFromTable) {
  auto entry = [&](int index) -> COLORREF {
    // A pixel may name an index beyond a shortened table, such as 12 when 10 colours are stored.
    // It decodes to black instead of reading past the table.
    if (index >= layout.colours) return 0;
    const BYTE* q = data + layout.tableAt + 4 * size_t(index);
    return RGB(q[2], q[1], q[0]);
  };
  switch (layout.bits) {
    case 1: {
      // The leftmost pixel sits in the highest bit: x = 10 is bit 5 of byte 1.
      const int bit = (row[x / 8] >> (7 - x % 8)) & 1;
      // Without the flag, 1 is white and 0 is black whatever the table holds.
      if (oneBitFromTable) return entry(bit);
      return bit ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }
    // Two pixels share a byte, the even one in the high half.
    case 4: return entry(x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4);
    case 8: return entry(row[x]);
    case 24: return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default: {
      const UINT32 w = layout.bits == 16 ? le16(row + 2 * x) : le32(row + 4 * x);
      return RGB(field(w, layout.masks[0]), field(w, layout.masks[1]), field(w, layout.masks[2]));
    }
  }
}

// Values are reported as stored, so the height is negative for a top-down picture. When 0 is
// returned the outputs are left untouched.
int CBitmap2AnaDataPrcs::ProcessImageHeader(HGLOBAL block, int& width, int& height, int& planes, int& bits,
                                            int& colours) {
  BlockLock lock(block);
  const BYTE* p = lock.data();
  if (!p || lock.size() < kFileHeaderBytes + kInfoHeaderBytes) return 0;
  width = static_cast<INT32>(le32(p + 18));
  height = static_cast<INT32>(le32(p + 22));
  planes = le16(p + 26);
  bits = le16(p + 28);
  colours = 0;
  if (bits < 16) {
    INT64 n = INT64(1) << bits;
    // Extra planes multiply the count: 4 bits on 2 planes give 32. Capping the shift at 16 keeps
    // the 64-bit value in range before it is clamped to int.
    if (planes > 1) n <<= std::min(planes - 1, 16);
    const UINT32 used = le32(p + 46);
    if (bits <= 8 && used > 0 && used < n) n = used;
    colours = static_cast<int>(std::min<INT64>(n, std::numeric_limits<int>::max()));
  }
  return 1;
}

int CBitmap2AnaDataPrcs::ProcessPalette(HGLOBAL block, int bits, int colours, CPalette* palette) {
  if (!block || !palette) return 0;
  BlockLock lock(block);
  if (!lock.data()) return 0;
  // The old palette is dropped before the bitmap is checked, so after a later failure it does not
  // come back.
  palette->DeleteObject();
  // Deeper pictures carry their colours in the pixels. Leaving the palette empty counts as
  // success.
  if (bits > 8) return 1;
  CBitmapFileLayout layout;
  if (!readLayout(lock.data(), lock.size(), layout)) return 0;
  // A count outside the table is replaced by the table's own, which keeps the copy below inside
  // the checked bytes.
  if (colours < 1 || colours > layout.colours) colours = layout.colours;
  std::vector<RGBQUAD> table(static_cast<size_t>(colours));
  std::memcpy(table.data(), lock.data() + layout.tableAt, table.size() * 4);
  LOGPALETTE* logical = CreateLogPalette(table.data(), colours);
  if (!logical) return 0;
  const BOOL made = palette->CreatePalette(logical);
  std::free(logical);
  return made ? 1 : 0;
}

// On success the old block is freed and the handle replaced, so other copies of the old handle
// become invalid. When 0 is returned the caller still has its original block.
int CBitmap2AnaDataPrcs::changeBit4pixel(int newBits, HGLOBAL& block, int oldBits, INT64 width, INT64 height,
                                         int oldColours) {
  (void)oldColours;  // the colour table's size is read from the image itself
  if (!validDepth(newBits)) return 0;
  BlockLock lock(block);
  CBitmapFileLayout in;
  if (!lock.data() || !readLayout(lock.data(), lock.size(), in)) return 0;
  // The caller's idea of the picture must match the header. in.height is a magnitude, so a
  // top-down picture is passed with a positive height.
  if (in.bits != oldBits || in.width != width || in.height != height) return 0;
  const BYTE* src = lock.data();

  // The new colour table: the old one for an indexed picture, else a median cut of its colours.
  const int entries = newBits <= 8 ? 1 << newBits : 0;
  std::vector<RGBQUAD> table(static_cast<size_t>(entries));
  if (entries) {
    if (in.bits <= 8) {
      // Entries that the source does not fill stay zero, which is black. Going to a smaller depth
      // keeps just the first entries.
      std::memcpy(table.data(), src + in.tableAt, size_t(std::min(entries, in.colours)) * 4);
    } else {
      Histogram histogram(32768, 0);
      for (INT64 r = 0; r < in.height; ++r) {
        const BYTE* row = src + in.pixelsAt + size_t(r * in.stride);
        for (INT64 x = 0; x < in.width; ++x) {
          const COLORREF c = decodePixel(src, in, row, x);
          tally(histogram, GetRValue(c), GetGValue(c), GetBValue(c));
        }
      }
      medianCut(histogram, table.data(), entries);
    }
  }
  const INT64 stride = WidthBytes(newBits, in.width);
  const size_t pixelsAt = kFileHeaderBytes + kInfoHeaderBytes + table.size() * 4;
  const UINT64 imageBytes = UINT64(stride) * UINT64(in.height);
  // The file size field has 32 bits, so headers, table and pixels together must fit it.
  if (imageBytes > std::numeric_limits<UINT32>::max() - pixelsAt) return 0;
  // GHND zeroes the memory. The 1-bit and 4-bit cases below rely on that because they OR pixels
  // into the bytes, and so do row padding and the fourth byte of 32-bit pixels.
  HGLOBAL fresh = GlobalAlloc(GHND, pixelsAt + size_t(imageBytes));
  if (!fresh) return 0;
  BYTE* out = static_cast<BYTE*>(GlobalLock(fresh));
  if (!out) {
    GlobalFree(fresh);
    return 0;
  }
  // The old headers are copied first for the fields that stay, such as the width and the signed
  // height. The fields that depend on depth, table or layout are then overwritten.
  std::memcpy(out, src, kFileHeaderBytes + kInfoHeaderBytes);
  put32(out + 2, static_cast<UINT32>(pixelsAt + imageBytes));
  put32(out + 10, static_cast<UINT32>(pixelsAt));
  // The output has a plain 40-byte header with compression 0. Any longer header or mask block of
  // the source is left out, which is fine because its masks are applied while decoding.
  put32(out + 14, kInfoHeaderBytes);
  put16(out + 28, static_cast<WORD>(newBits));
  put32(out + 30, 0);
  put32(out + 34, static_cast<UINT32>(imageBytes));
  put32(out + 46, static_cast<UINT32>(entries));
  put32(out + 50, 0);
  if (!table.empty()) std::memcpy(out + kFileHeaderBytes + kInfoHeaderBytes, table.data(), table.size() * 4);
  // Rows keep their stored order (a top-down picture stays top-down).
  for (INT64 r = 0; r < in.height; ++r) {
    const BYTE* row = src + in.pixelsAt + size_t(r * in.stride);
    BYTE* to = out + pixelsAt + size_t(r * stride);
    for (INT64 x = 0; x < in.width; ++x) {
      // A 1-bit source is decoded through its own table here, so its colours match the entries
      // copied into the new one.
      const COLORREF c = decodePixel(src, in, row, x, true);
      const int red = GetRValue(c), green = GetGValue(c), blue = GetBValue(c);
      switch (newBits) {
        case 1: case 4: case 8: {
          const int index = GetNearestIndex(red, green, blue, table.data(), entries);
          if (newBits == 1) {
            // The first pixel goes to the top bit, matching how decodePixel reads it back.
            if (index & 1) to[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
          } else if (newBits == 4) {
            to[x / 2] |= static_cast<BYTE>(x % 2 ? index & 0x0F : (index & 0x0F) << 4);
          } else {
            to[x] = static_cast<BYTE>(index);
          }
          break;
        }
        // This is the five-bit layout that readLayout assumes for 16-bit pixels without masks.
        case 16: put16(to + 2 * x, static_cast<WORD>(((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3))); break;
        default: {
          BYTE* q = to + x * (newBits / 8);
          q[0] = static_cast<BYTE>(blue), q[1] = static_cast<BYTE>(green), q[2] = static_cast<BYTE>(red);
          break;
        }
      }
    }
  }
  GlobalUnlock(fresh);
  // The source must be unlocked before it is freed. The lock object still holds the old handle,
  // but after release its destructor does nothing.
  lock.release();
  GlobalFree(block);
  block = fresh;
  return 1;
}

// The block is only read, and it is unlocked on return but not freed. The image is touched in the
// last step, so the failures before that leave it unchanged.
int CBitmap2AnaDataPrcsqv::bm2ad(void*& block, CBioAnaDataqv* image) {
  if (!block || !image) return 0;
  BlockLock lock(block);
  const BYTE* data = lock.data();
  if (!data) return 0;
  CBitmapFileLayout layout;
  CString reason;
  if (!readLayout(data, lock.size(), layout, &reason)) {
    AfxMessageBox(CString("Cannot read the bitmap: ") + reason);
    return 0;
  }
  const INT64 n = CBioAnaData::wordCount(layout.width, layout.height, 1);
  // A count that is not positive skips the allocation and ends in the same quiet return of 0 as a
  // failed one. The message box is reserved for bitmaps that readLayout refuses.
  UINT32* words = n > 0 ? CBioAnaData::_initLoccalHeapData(n) : nullptr;
  if (!words) return 0;
  for (INT64 r = 0; r < layout.height; ++r) {
    const BYTE* row = data + layout.pixelsAt + size_t(r * layout.stride);
    // Bio-image rows count from the bottom, as ordinary bitmaps store them. A top-down file is
    // flipped: with height 3, its row 0 becomes y = 2.
    const INT64 y = layout.topDown ? layout.height - 1 - r : r;
    // Pixels are laid out column by column, so the index multiplies x by the height. In a picture
    // 4 wide and 3 high, x = 2 and y = 1 land at word 7.
    for (INT64 x = 0; x < layout.width; ++x)
      words[x * layout.height + y] = static_cast<UINT32>(decodePixel(data, layout, row, x)) & kBioValueMask;
  }
  image->setWords(words, layout.width, layout.height, 1);
  return 1;
}
