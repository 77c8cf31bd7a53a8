// CBitmap2AnaDataPrcs / CBitmap2AnaDataPrcsqv: a bitmap file image held in a global memory block
// (what the screen capture hands over) turned into bio-image pixels, with the device-independent
// bitmap helpers that go with it (row strides, palettes, nearest colour, depth change).
#pragma once

#include "afx/Geometry.h"
#include "afx/GlobalMemory.h"
#include "afx/Types.h"
#include "afxui/Gdi.h"

#include <vector>

class CBioAnaDataqv;

// A logical palette entry and a logical palette of palNumEntries entries (allocated with
// std::malloc over the entry count; the caller frees it with std::free).
struct PALETTEENTRY {
  BYTE peRed = 0;
  BYTE peGreen = 0;
  BYTE peBlue = 0;
  BYTE peFlags = 0;
};
struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};

// A GDI palette: the entries it was created with.
class CPalette : public CGdiObject {
 public:
  CPalette() = default;
  BOOL CreatePalette(const LOGPALETTE* palette);
  BOOL DeleteObject() override;
  int GetObject(int count, LPVOID buffer) const override;
  int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
  const std::vector<PALETTEENTRY>& entries() const { return m_entries; }

 private:
  std::vector<PALETTEENTRY> m_entries;
};

// Where the parts of a bitmap file image lie, read from its headers and checked against the
// block: every offset and row the image names lies inside the block.
struct CBitmapFileLayout {
  INT64 width = 0;
  INT64 height = 0;     // rows (positive)
  bool topDown = false;  // the stored height was negative: the first row is the top one
  int planes = 0;
  int bits = 0;
  int colours = 0;       // colour table entries held by the file (0 for 16 bits or more)
  size_t tableAt = 0;
  size_t pixelsAt = 0;
  INT64 stride = 0;
  UINT32 masks[3] = {};  // red, green, blue fields of 16- and 32-bit pixels
};

class CBitmap2AnaDataPrcs {
 public:
  CBitmap2AnaDataPrcs() = default;
  virtual ~CBitmap2AnaDataPrcs() = default;

  // Bytes per row of a device-independent bitmap: the row's bits rounded up to four bytes
  // (width bytes for a depth other than 1, 4, 8, 16, 24, 32).
  static INT64 WidthBytes(int bits, INT64 width);
  // Locks the block and returns its memory (null for a null handle); stores the strides asked
  // for, widthB = -1 meaning widthA. The block stays locked: the caller unlocks it.
  static void* GetDIBPointer(HGLOBAL block, int bitsA, INT64 widthA, INT64* strideA, int bitsB, INT64* strideB,
                             INT64 widthB = -1);
  // The entry of table nearest to the colour in squared distance (first of equals; stops at a
  // distance below 2); 0 when none is closer than 100000.
  static int GetNearestIndex(int red, int green, int blue, const RGBQUAD* table, int count);
  // A logical palette (version 0x300) of the table's entries; null for a null table, a count
  // outside 1..65535 or no memory. Free with std::free.
  static LOGPALETTE* CreateLogPalette(const RGBQUAD* table, int count);
  // count entries: 16 base colours, then darker shades of them. Free with delete[].
  static RGBQUAD* MakeFixedPalette(int count);
  // count entries chosen by a median cut of the picture's colours (5 bits per channel) from
  // 16-, 24- or 32-bit pixels in bottom-up rows; the fixed palette when memory fails or the
  // depth is another. Free with delete[].
  static RGBQUAD* MakeMedianCutPalette(int count, const void* bits, int bitsPerPixel, INT64 width, INT64 height);
  // kind 1 (depth other than 8): median cut; kind 2: fixed; a logical palette of the table
  // (free with std::free), null otherwise.
  static LOGPALETTE* CreatePaletteFromBitmap(int kind, int count, const void* bits, int bitsPerPixel, INT64 width,
                                             INT64 height);
  // The header fields of the bitmap file image in the block and its colour count; 0 for a
  // missing block, one that cannot be locked or one too short for the headers.
  static int ProcessImageHeader(HGLOBAL block, int& width, int& height, int& planes, int& bits, int& colours);
  // Replaces the palette's object by the block's colour table (8 bits or fewer); 0 for a
  // missing block or palette, or a table that lies outside the block.
  static int ProcessPalette(HGLOBAL block, int bits, int colours, CPalette* palette);
  // Converts the bitmap file image in the block to newBits per pixel, replacing the block; 0
  // (old block kept) for a damaged image, an unsupported depth or no memory.
  static int changeBit4pixel(int newBits, HGLOBAL& block, int oldBits, INT64 width, INT64 height, int oldColours);

  // The layout of the bitmap file image of size bytes at data; false (with the reason) when
  // the headers are not those of an uncompressed bitmap or a part lies outside the block.
  static bool readLayout(const BYTE* data, size_t size, CBitmapFileLayout& layout, CString* reason = nullptr);
  // The colour of pixel x of a stored row as bm2ad reads it (1 bit: black or white).
  static COLORREF decodePixel(const BYTE* data, const CBitmapFileLayout& layout, const BYTE* row, INT64 x,
                              bool oneBitFromTable = false);
};

class CBitmap2AnaDataPrcsqv : public CBitmap2AnaDataPrcs {
 public:
  CBitmap2AnaDataPrcsqv() = default;

  // The bitmap file image in the block as the image's pixels (X = width, Y = height, Z = 1,
  // row 0 the bottom one). 0 with the image unchanged for a null handle or image, a damaged
  // or unsupported bitmap (with a message) or no memory. The block stays the caller's.
  int bm2ad(void*& block, CBioAnaDataqv* image);
};

// An n-bit colour field value widened to 0..255 (n = 5: 31 gives 255).
inline int widenField(UINT32 value, int fieldBits) {
  if (fieldBits <= 0) return 0;
  if (fieldBits >= 8) return static_cast<int>(value >> (fieldBits - 8));
  return static_cast<int>(value * 255 / ((1u << fieldBits) - 1));
}
