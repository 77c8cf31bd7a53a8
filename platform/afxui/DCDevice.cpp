// Unscaled DIB transfers in bands of scan lines (SetDIBitsToDevice), colour inversion of a
// rectangle, and the Win32 calls on a device context handle.
#include "afxui/DC.h"
#include "afxui/DCHandles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The largest header GDI knows (BITMAPV5HEADER); a larger biSize is not a header.
constexpr DWORD kLargestHeader = 124;

// Bytes of the header and its colour table (no more entries than the depth can index, so a
// table that claims more is not read past its end; StretchDIBits refuses such a header).
size_t headerBytes(const BITMAPINFOHEADER& h) {
  size_t entries = 0;
  if (h.biBitCount >= 1 && h.biBitCount <= 8) {
    const DWORD most = 1u << h.biBitCount;
    entries = h.biClrUsed ? std::min<DWORD>(h.biClrUsed, most) : most;
  }
  return h.biSize + entries * sizeof(RGBQUAD);
}

}  // namespace

int CDC::SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan, UINT lines,
                           const void* bits, const BITMAPINFO* info, UINT usage) {
  if (!GetSafeHdc() || !info || !bits || usage != DIB_RGB_COLORS || lines == 0) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > kLargestHeader || h.biWidth <= 0 || h.biHeight == 0) return 0;
  // Only what the drawer decodes; checked before the colour table is copied, whose size the bit
  // count gives.
  const int bpp = h.biBitCount;
  if (h.biCompression != BI_RGB || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)) return 0;
  const bool bottomUp = h.biHeight > 0;
  const long long dibRows = std::llabs(static_cast<long long>(h.biHeight));
  if (startScan >= dibRows) return 0;
  const long long held = std::min<long long>(lines, dibRows - startScan);

  // The lines held form a DIB of their own: the same header and colour table, fewer rows.
  std::vector<unsigned char> band(headerBytes(h));
  std::memcpy(band.data(), info, band.size());
  auto* bandHeader = reinterpret_cast<BITMAPINFOHEADER*>(band.data());
  bandHeader->biHeight = static_cast<LONG>(bottomUp ? held : -held);
  bandHeader->biSizeImage = 0;

  // Columns, and rows in the DIB's own order (from the bottom when bottom-up), that are both in
  // the source rectangle and in the lines held.
  const long long c0 = std::max<long long>(xSrc, 0);
  const long long c1 = std::min<long long>(static_cast<long long>(xSrc) + width, h.biWidth);
  const long long r0 = std::max<long long>({ySrc, static_cast<long long>(startScan), 0});
  const long long r1 = std::min<long long>({static_cast<long long>(ySrc) + height, startScan + held, dibRows});
  if (c0 >= c1 || r0 >= r1) return static_cast<int>(held);
  // A bottom-up rectangle shows its highest row at the top of the destination.
  const long long left = x + (c0 - xSrc);
  const long long top = bottomUp ? y + (static_cast<long long>(ySrc) + height - r1) : y + (r0 - ySrc);
  const int columns = static_cast<int>(c1 - c0), rows = static_cast<int>(r1 - r0);
  if (left < INT32_MIN || left > INT32_MAX || top < INT32_MIN || top > INT32_MAX) return static_cast<int>(held);
  const int drawn = StretchDIBits(static_cast<int>(left), static_cast<int>(top), columns, rows, static_cast<int>(c0),
                                  static_cast<int>(r0 - startScan), columns, rows, bits,
                                  reinterpret_cast<const BITMAPINFO*>(band.data()), usage, SRCCOPY);
  return drawn ? static_cast<int>(held) : 0;
}

void CDC::InvertRect(LPCRECT rect) {
  if (!rect || rect->right <= rect->left || rect->bottom <= rect->top) return;
  // A rectangle reaching far past any device (a width beyond the int range) is cut to the part
  // that can lie on one, so that its width and height stay ints.
  constexpr long long kFar = (1LL << 30) - 1;
  const long long left = std::max<long long>(rect->left, -kFar), right = std::min<long long>(rect->right, kFar);
  const long long top = std::max<long long>(rect->top, -kFar), bottom = std::min<long long>(rect->bottom, kFar);
  if (right <= left || bottom <= top) return;
  BitBlt(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left), static_cast<int>(bottom - top),
         nullptr, 0, 0, DSTINVERT);
}

// ---- calls on a handle ----------------------------------------------------------------------

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  CDC* dc = CDC::FromHandle(hdc);
  return dc ? dc->StretchDIBits(x, y, width, height, xSrc, ySrc, srcWidth, srcHeight, bits, info, usage, rop) : 0;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  CDC* dc = CDC::FromHandle(hdc);
  return dc ? dc->SetDIBitsToDevice(x, y, width, height, xSrc, ySrc, startScan, lines, bits, info, usage) : 0;
}

int SetStretchBltMode(HDC hdc, int mode) {
  CDC* dc = CDC::FromHandle(hdc);
  return dc ? dc->SetStretchBltMode(mode) : 0;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, SIZE* size) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!dc || !size || count < 0 || (!text && count > 0)) return FALSE;
  *size = dc->GetTextExtent(text, count);
  return TRUE;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!dc || !rect) return FALSE;
  dc->InvertRect(rect);
  return TRUE;
}
