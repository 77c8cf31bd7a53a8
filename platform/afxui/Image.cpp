// CImage: ownership of one bitmap.
#include "afxui/Image.h"

CImage::~CImage() { Destroy(); }

void CImage::Attach(CBitmap* bitmap) {
  if (bitmap == m_bitmap) return;
  Destroy();
  m_bitmap = bitmap;
}

CBitmap* CImage::Detach() {
  CBitmap* bitmap = m_bitmap;
  m_bitmap = nullptr;
  return bitmap;
}

void CImage::Destroy() {
  delete m_bitmap;
  m_bitmap = nullptr;
}

int CImage::GetWidth() const { return IsNull() ? 0 : m_bitmap->GetBitmapDimension().cx; }

int CImage::GetHeight() const { return IsNull() ? 0 : m_bitmap->GetBitmapDimension().cy; }

int CImage::GetBPP() const {
  BITMAP bm;
  if (IsNull() || !m_bitmap->GetBitmap(&bm)) return 0;
  return bm.bmPlanes * bm.bmBitsPixel;
}

COLORREF CImage::GetPixel(int x, int y) const { return IsNull() ? CLR_INVALID : m_bitmap->pixel(x, y); }
