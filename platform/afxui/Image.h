// CImage: a picture that owns one bitmap, what a screen capture hands to its caller, or a
// device-independent section: rows of 1, 4, 8, 16 (5-5-5), 24 or 32 bits per pixel padded to
// four bytes, with a colour table for 1, 4 and 8 bits, read from or written to a picture file.
#pragma once

#include "afx/HResult.h"
#include "afxui/Gdi.h"

#include <memory>

namespace afxui::detail {
struct ImageSection;
}

class CImage {
 public:
  // Create's flag: the fourth byte of 32-bit pixels is alpha (kept when saving PNG).
  static constexpr DWORD createAlphaChannel = 0x01;

  CImage();
  virtual ~CImage();
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;

  // Takes over the bitmap (deleted with the image); the bitmap held before is destroyed.
  void Attach(CBitmap* bitmap);
  // Gives the bitmap back to the caller; the image is empty afterwards.
  CBitmap* Detach();
  void Destroy();
  bool IsNull() const;

  // A device-independent section of width x |height| pixels, zero bits and a zero colour table;
  // bottom-up rows for a positive height, top-down for a negative one. FALSE (and an empty
  // image) for a size of zero, a depth other than 1, 4, 8, 16, 24, 32 or a section too large.
  BOOL Create(int width, int height, int bitsPerPixel, DWORD flags = 0);
  // Reads a BMP, PNG, GIF or JPEG file (and the other formats Qt's plugins decode) into a
  // bottom-up section: an uncompressed BMP keeps its depth, rows and colour table as stored;
  // paletted pictures become 1, 4 or 8 bits with their palette, grey ones 8 bits with a grey
  // table, others 24 bits, or 32 with alpha when the picture has alpha. S_OK, or E_FAIL for a
  // file that cannot be read or decoded (the image is then empty).
  HRESULT Load(const CString& path);
  // Writes the section as BMP, PNG, JPEG or GIF chosen by the extension of path (case does not
  // matter). The file is replaced only when the whole picture was written. E_FAIL for an empty
  // image, an unknown extension or a write error.
  HRESULT Save(const CString& path) const;

  bool IsDIBSection() const { return m_dib != nullptr; }
  int GetWidth() const;
  int GetHeight() const;
  // The section's depth; 32 while the image holds a bitmap (every bitmap here is 32-bit
  // colour); 0 when empty.
  int GetBPP() const;
  // The address of the top row's first byte; rows follow at GetPitch() bytes (negative for a
  // bottom-up section). Null unless the image is a section.
  void* GetBits();
  const void* GetBits() const;
  int GetPitch() const;
  // 2^bits for a section of 1, 4 or 8 bits, else 0.
  int GetMaxColorTableEntries() const;
  // Colour table entries [first, first + count) clipped to the table.
  void GetColorTable(UINT first, UINT count, RGBQUAD* colours) const;
  void SetColorTable(UINT first, UINT count, const RGBQUAD* colours);
  // CLR_INVALID outside the picture or without one. 16-bit pixels give each 5-bit field
  // shifted left by three.
  COLORREF GetPixel(int x, int y) const;
  // Writes a pixel of a section (nothing outside it): the nearest table colour for 1, 4 and 8
  // bits, the top five bits of each component for 16.
  void SetPixel(int x, int y, COLORREF colour);
  CBitmap* bitmap() const { return m_bitmap; }
  operator HBITMAP() const { return m_bitmap ? static_cast<HBITMAP>(m_bitmap->GetSafeHandle()) : nullptr; }

 private:
  CBitmap* m_bitmap = nullptr;
  std::unique_ptr<afxui::detail::ImageSection> m_dib;
};
