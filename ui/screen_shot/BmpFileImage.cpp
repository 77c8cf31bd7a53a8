// BMP file images: building, saving and the clipboard.
#include "ui/screen_shot/BmpFileImage.h"

#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/SafeSave.h"
#include "afxui/Clipboard.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Wnd.h"

#include <cstdint>
#include <cstring>
#include <new>

// Counts between the real formats are rounded up to the next palette size, so 3 bits get 16
// entries. Zero, negative and larger counts give 0, meaning no colour table.
int bmpColorCount(int bits) {
  if (bits == 1) return 2;
  if (bits >= 2 && bits <= 4) return 16;
  if (bits >= 5 && bits <= 8) return 256;
  return 0;
}

// The sums use 64 bits so that a large width does not overflow before the padding is added.
int bmpStride(int width, int bitsPerPixel) {
  long long bytes = 0;
  switch (bitsPerPixel) {
    case 1: bytes = (width + 7LL) / 8; break;
    case 4: bytes = (width + 1LL) / 2; break;
    case 8: bytes = width; break;  // one byte a pixel: without it an 8-bit picture would get no pixels
    case 16: bytes = 2LL * width; break;
    case 24: bytes = 3LL * width; break;
    case 32: bytes = 4LL * width; break;
    default: return 0;
  }
  // Rounds up to a multiple of four: 5 pixels at 24 bits take 15 bytes and give a stride of 16.
  return static_cast<int>((bytes + 3) & ~3LL);
}

void freeBitmapInfo(BITMAPINFO*& infoHeader) {
  // The block was allocated as a BYTE array and must be deleted as one. A null pointer is allowed,
  // and clearing it makes a second call harmless.
  delete[] reinterpret_cast<BYTE*>(infoHeader);
  infoHeader = nullptr;
}

int bitmapToFileImage(CBitmap* bitmap, BITMAPFILEHEADER& fileHeader, BITMAPINFO*& infoHeader, HGLOBAL& fileImage) {
  BITMAP bm;
  if (!bitmap || !bitmap->GetBitmap(&bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return 0;
  const int bits = bm.bmPlanes * bm.bmBitsPixel;
  const int colours = bmpColorCount(bits);
  const int stride = bmpStride(bm.bmWidth, bm.bmBitsPixel);
  // Sizes are 32-bit fields of the file: a picture beyond them has no file image.
  const uint64_t imageSize = static_cast<uint64_t>(stride) * static_cast<uint64_t>(bm.bmHeight);
  // Each colour takes 4 bytes. With 8 bits a pixel this is 40 + 1024 = 1064, and the pixels start
  // at 14 + 1064 = 1078.
  const uint64_t infoSize = 40 + 4ULL * colours;
  const uint64_t total = 14 + infoSize + imageSize;
  if (total > UINT32_MAX) return 0;

  // The block is larger than sizeof(BITMAPINFO) when there is a palette, hence the raw bytes. The
  // trailing () clears them, so the colour table is zero until GetDIBits fills it.
  auto* info = reinterpret_cast<BITMAPINFO*>(new (std::nothrow) BYTE[infoSize]());
  if (!info) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  h.biSize = 40;
  h.biWidth = bm.bmWidth;
  h.biHeight = bm.bmHeight;
  h.biPlanes = bm.bmPlanes;
  h.biBitCount = bm.bmBitsPixel;
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(imageSize);
  h.biXPelsPerMeter = 0;
  h.biYPelsPerMeter = 0;
  h.biClrUsed = static_cast<DWORD>(colours);
  h.biClrImportant = 0;

  HGLOBAL block = GlobalAlloc(GPTR, static_cast<size_t>(total));
  if (!block) {
    freeBitmapInfo(info);
    return 0;
  }
  BITMAPFILEHEADER header;
  header.bfType = 0x4D42;
  header.bfSize = static_cast<DWORD>(total);
  header.bfReserved1 = 0;
  header.bfReserved2 = 0;
  header.bfOffBits = static_cast<DWORD>(14 + infoSize);
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  std::memcpy(bytes, &header, sizeof header);
  std::memcpy(bytes + 14, info, static_cast<size_t>(infoSize));
  if (imageSize > 0) {
    // The pixels (and a colour table, for palettised formats) for exactly this header.
    auto* blockInfo = reinterpret_cast<BITMAPINFO*>(bytes + 14);
    GetDIBits(nullptr, bitmap, 0, static_cast<UINT>(bm.bmHeight), bytes + header.bfOffBits, blockInfo, DIB_RGB_COLORS);
    // GetDIBits writes the colour table, and possibly header fields, into the block. Copying them
    // back keeps the separate info block equal to the one in the file image.
    std::memcpy(info, blockInfo, static_cast<size_t>(infoSize));
  }
  GlobalUnlock(block);

  // The owner's fields change only here, after the last step that can return 0, so a failure
  // leaves the previous picture whole.
  fileHeader = header;
  freeBitmapInfo(infoHeader);
  infoHeader = info;
  GlobalFree(fileImage);
  fileImage = block;
  return 1;
}

CString bmpPathOf(const CString& chosen) {
  CString lower = chosen;
  lower.MakeLower();
  const int length = lower.GetLength();
  // Only the last four characters are searched, so "a.bmp.txt" still gets the ending. A path of
  // four characters or fewer is searched from its end, finds nothing and gets it too.
  const int start = length > 4 ? length - 4 : length;
  CString path = chosen;
  // The lower-case copy serves the search alone; the returned path keeps the case the user typed.
  if (lower.Find(CString(".bmp"), start) < 0) path += CString(".bmp");
  return path;
}

int writeFileImage(const CString& path, const BITMAPFILEHEADER& fileHeader, HGLOBAL fileImage) {
  const size_t size = fileHeader.bfSize;
  // The header is a separate copy, so its size is checked against the block before that many bytes
  // are read.
  if (!fileImage || size > GlobalSize(fileImage)) return 0;
  const void* bytes = GlobalLock(fileImage);
  const bool saved = afx::saveFile(path, [&](CFile& file) {
    file.Write(bytes, size);
    return true;
  });
  GlobalUnlock(fileImage);
  return saved ? 1 : 0;
}

int saveFileImageAsBmp(const BITMAPFILEHEADER& fileHeader, HGLOBAL fileImage) {
  if (!fileImage) return 0;  // no shot yet: a file would be written from a null block
  CFileDialog dlg(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  CString("BMP Files(*.BMP)|*.BMP|All Files(*.*)|*.*||"));
  if (dlg.DoModal() != IDOK) return 1;
  return writeFileImage(bmpPathOf(dlg.GetPathName()), fileHeader, fileImage);
}

int copyFileImageToClipboard(CWnd* owner, HGLOBAL fileImage) {
  const size_t total = GlobalSize(fileImage);
  // GlobalSize gives 0 for a null handle, so a missing image also ends here.
  if (total < 14 + sizeof(BITMAPINFOHEADER)) return 0;
  BITMAPFILEHEADER header;
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(fileImage));
  std::memcpy(&header, bytes, sizeof header);
  // GlobalAlloc may round a block up, so the size in the header is preferred. The smaller value
  // keeps the read within the block.
  const size_t size = header.bfSize <= total ? header.bfSize : total;
  // Clipboard data must be in movable memory, which GHND provides.
  HGLOBAL packed = GlobalAlloc(GHND, size - 14);
  if (!packed) {
    GlobalUnlock(fileImage);
    return 0;
  }
  std::memcpy(GlobalLock(packed), bytes + 14, size - 14);
  GlobalUnlock(packed);
  GlobalUnlock(fileImage);
  if (!OpenClipboard(owner ? owner->GetSafeHwnd() : nullptr)) {
    GlobalFree(packed);
    return 0;
  }
  EmptyClipboard();
  // After a successful call the system owns the block, and freeing it here would destroy the
  // clipboard's data. Only a refused block is still ours to free.
  if (!SetClipboardData(CF_DIB, packed)) GlobalFree(packed);
  CloseClipboard();
  return 1;
}
