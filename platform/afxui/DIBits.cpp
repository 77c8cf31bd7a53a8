// GetDIBits on the layer's 32-bit bitmaps, through their public pixel copy.
#include "afxui/DIBits.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

int GetDIBits(CDC*, CBitmap* bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info, UINT) {
  if (!bitmap || !bits || !info) return 0;
  // The header may sit unaligned, e.g. right after a 14-byte file header in a packed file image.
  BITMAPINFOHEADER h;
  std::memcpy(&h, static_cast<const void*>(info), sizeof h);
  const int bpp = h.biBitCount;
  if (h.biCompression != BI_RGB || (bpp != 16 && bpp != 24 && bpp != 32)) return 0;
  const CSize size = bitmap->GetBitmapDimension();
  if (size.cx <= 0 || size.cy <= 0 || h.biWidth <= 0 || h.biHeight == 0) return 0;
  const int width = h.biWidth;
  const bool bottomUp = h.biHeight > 0;
  std::vector<BYTE> source(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy) * 4);
  bitmap->GetBitmapBits(static_cast<DWORD>(source.size()), source.data());
  const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
  // Never more lines than the bitmap has above startScan or the header's buffer holds.
  const UINT available = startScan < static_cast<UINT>(size.cy) ? static_cast<UINT>(size.cy) - startScan : 0;
  const UINT lines = std::min({scanLines, available, static_cast<UINT>(std::abs(h.biHeight))});
  auto* out = static_cast<BYTE*>(bits);
  for (UINT i = 0; i < lines; ++i) {
    // Scan lines count from the bottom of the bitmap; a top-down buffer takes them top first.
    const int y = size.cy - 1 - static_cast<int>(startScan + i);
    BYTE* row = out + stride * (bottomUp ? i : lines - 1 - i);
    std::memset(row, 0, stride);
    const BYTE* src = source.data() + static_cast<size_t>(y) * static_cast<size_t>(size.cx) * 4;
    const int n = std::min<int>(width, size.cx);
    for (int x = 0; x < n; ++x) {
      const BYTE b = src[4 * x], g = src[4 * x + 1], r = src[4 * x + 2];
      if (bpp == 32) {
        row[4 * x] = b;
        row[4 * x + 1] = g;
        row[4 * x + 2] = r;
        row[4 * x + 3] = 0;
      } else if (bpp == 24) {
        row[3 * x] = b;
        row[3 * x + 1] = g;
        row[3 * x + 2] = r;
      } else {
        const unsigned v = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        row[2 * x] = static_cast<BYTE>(v & 0xFF);
        row[2 * x + 1] = static_cast<BYTE>(v >> 8);
      }
    }
  }
  const int copied = static_cast<int>(lines);
  return copied;
}
