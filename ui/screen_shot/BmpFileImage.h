// BMP file images: one global memory block holding a complete BMP file (file header, info
// header, colour table, pixels) built from a bitmap; saving one through the BMP save dialog
// and putting one on the clipboard as a packed device-independent bitmap.
#pragma once

#include "afx/GlobalMemory.h"
#include "afx/String.h"
#include "afxui/DIBits.h"

class CBitmap;
class CWnd;

// Colour-table entries for planes x bits per pixel: 2 for 1, 16 for 2 to 4, 256 for 5 to 8,
// none above.
int bmpColorCount(int bits);
// Bytes per pixel row, padded to four; 0 for a bit count the file image does not store.
int bmpStride(int width, int bitsPerPixel);

// Builds the file image of the bitmap and hands it to the owner's three fields (header copy,
// info block, file image), releasing the ones they held. 0 when there is no bitmap or no
// memory for it; the owner's fields are then left as they were.
int bitmapToFileImage(CBitmap* bitmap, BITMAPFILEHEADER& fileHeader, BITMAPINFO*& infoHeader, HGLOBAL& fileImage);
// Frees an info block made by bitmapToFileImage and clears the pointer.
void freeBitmapInfo(BITMAPINFO*& infoHeader);

// Writes the header's total size of bytes of the file image to path (through a temporary file
// beside it). 0 when the file cannot be written or the image is not that large.
int writeFileImage(const CString& path, const BITMAPFILEHEADER& fileHeader, HGLOBAL fileImage);
// The BMP save dialog: asks for a path, adds ".bmp" when the path does not end in it, and
// writes the file image. 1 when written or cancelled, 0 when the file cannot be written or
// there is no file image.
int saveFileImageAsBmp(const BITMAPFILEHEADER& fileHeader, HGLOBAL fileImage);
// The chosen path as it is written: ".bmp" appended unless it ends in .bmp in any case.
CString bmpPathOf(const CString& chosen);

// Puts the file image without its 14-byte file header on the clipboard as CF_DIB. 0 when the
// clipboard cannot be opened or the image is too small to hold a header.
int copyFileImageToClipboard(CWnd* owner, HGLOBAL fileImage);
