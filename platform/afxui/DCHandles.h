// The Win32 drawing calls that take a device context handle, for code that holds an HDC (a
// painting helper handed dc.GetSafeHdc()): each works on the CDC the handle belongs to and
// fails, as GDI does for a stale handle, when there is none.
#pragma once

#include "afxui/DC.h"

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
// The previous mode (always COLORONCOLOR here), 0 for no DC or a mode that is not positive.
int SetStretchBltMode(HDC hdc, int mode);
// The width and height of the text in the DC's font; FALSE without a DC or a size.
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, SIZE* size);
inline BOOL GetTextExtentPoint32(HDC hdc, LPCWSTR text, int count, SIZE* size) {
  return GetTextExtentPoint32W(hdc, text, count, size);
}
BOOL InvertRect(HDC hdc, const RECT* rect);
