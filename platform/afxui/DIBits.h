// Device-independent reads of a bitmap's pixels (GetDIBits) and the BMP file header.
#pragma once

#include "afxui/Gdi.h"

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  WORD bfType = 0x4D42;  // "BM"
  DWORD bfSize = 0;
  WORD bfReserved1 = 0;
  WORD bfReserved2 = 0;
  DWORD bfOffBits = 0;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

// Copies scan lines of the bitmap into bits in the format the header asks for (16 bits 5-5-5,
// 24 or 32 bits per pixel, uncompressed; rows padded to four bytes, bottom-up for a positive
// height, top-down for a negative one). Scan lines count from the bottom of the bitmap, as in
// Win32. Returns the lines copied, 0 for a header of another format, no bitmap or no bits.
// The DC is not needed here (every bitmap is a 32-bit colour bitmap).
int GetDIBits(CDC* dc, CBitmap* bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info, UINT usage);
