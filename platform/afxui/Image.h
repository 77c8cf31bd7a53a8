// CImage: a picture that owns one bitmap, what a screen capture hands to its caller.
#pragma once

#include "afxui/Gdi.h"

class CImage {
 public:
  CImage() = default;
  virtual ~CImage();
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;

  // Takes over the bitmap (deleted with the image); the bitmap held before is destroyed.
  void Attach(CBitmap* bitmap);
  // Gives the bitmap back to the caller; the image is empty afterwards.
  CBitmap* Detach();
  void Destroy();
  bool IsNull() const { return m_bitmap == nullptr || m_bitmap->GetSafeHandle() == nullptr; }
  int GetWidth() const;
  int GetHeight() const;
  // 32 while the image holds a bitmap (every bitmap here is 32-bit colour), else 0.
  int GetBPP() const;
  // CLR_INVALID outside the picture or without one.
  COLORREF GetPixel(int x, int y) const;
  CBitmap* bitmap() const { return m_bitmap; }
  operator HBITMAP() const { return m_bitmap ? static_cast<HBITMAP>(m_bitmap->GetSafeHandle()) : nullptr; }

 private:
  CBitmap* m_bitmap = nullptr;
};
