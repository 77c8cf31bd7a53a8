// The elliptic clip mask: a cached two-coloured memory picture and its transparent blit.
#include "display/contourmap/DrawClips.h"

#include "afxui/DC.h"
#include "afxui/Region.h"

// Hides what lies outside an ellipse in two separate ways that share one object. For the mask,
// initDcMemor prepares the memory picture and the colours, then transparentClip paints it if
// needed and lays it over the target. For the region, setClip calls checkClip and then fills
// single pixels. Both use the fill colour that initDcMemor stores, so that call comes first;
// before it transparentClip returns 0 and setClip fills with black.
CDrawClipsqv::~CDrawClipsqv() { _cleanMemoDraw(); }

int CDrawClipsqv::_cleanMemoDraw() {
  delete m_memBitmap;
  m_memBitmap = nullptr;
  delete m_memDC;
  m_memDC = nullptr;
  delete m_region;
  m_region = nullptr;
  // With null pointers and a zero size the next initDcMemor builds everything anew, and a second
  // cleanup does nothing.
  m_width = m_height = 0;
  return 1;
}

int CDrawClipsqv::initDcMemor(int width, int height, CDC* target, COLORREF fill, COLORREF transparent) {
  if (!m_memBitmap || !m_memDC || width != m_width || height != m_height) {
    _cleanMemoDraw();
    m_memBitmap = new CBitmap;
    // The bitmap is made compatible with the target, since a new memory DC holds a monochrome
    // bitmap and would pass that format on.
    m_memBitmap->CreateCompatibleBitmap(target, width, height);
    m_memDC = new CDC;
    m_memDC->CreateCompatibleDC(target);
    m_memDC->SelectObject(m_memBitmap);
    m_width = width;
    m_height = height;
    forgetRectangle();
  }
  if (fill != m_fill || transparent != m_transparent) {
    m_fill = fill;
    m_transparent = transparent;
    forgetRectangle();
  }
  return 1;
}

int CDrawClipsqv::transparentClip(int left, int top, int right, int bottom, CDC* target) {
  if (!m_memDC || !target) return 0;
  if (left != m_left || top != m_top || right != m_right || bottom != m_bottom) {
    CBrush brush(m_transparent);
    CBrush* old = m_memDC->SelectObject(&brush);
    m_memDC->FillSolidRect(0, 0, m_width, m_height, m_fill);
    m_memDC->Ellipse(left, top, right, bottom);
    // The old brush goes back before the local one is destroyed, as a GDI object must not be
    // deleted while selected.
    m_memDC->SelectObject(old);
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
  }
  // Pixels in the transparent colour are skipped, so the two colours must differ or the mask hides
  // nothing.
  return target->TransparentBlt(0, 0, m_width, m_height, m_memDC, 0, 0, m_width, m_height, m_transparent);
}

// The region keeps its own rectangle: sharing the mask's would let a region made for a
// rectangle stop the mask from being painted for it.
int CDrawClipsqv::checkClip(int left, int right, int top, int bottom) {
  const RECT r{left, top, right, bottom};
  if (m_region && r.left == m_regionRect.left && r.top == m_regionRect.top && r.right == m_regionRect.right &&
      r.bottom == m_regionRect.bottom)
    return 1;
  delete m_region;
  m_region = new CRgn;
  m_region->CreateEllipticRgn(left, top, right, bottom);
  m_regionRect = r;
  return 1;
}

int CDrawClipsqv::setClip(int left, int right, int top, int bottom, CDC* target, int extraRows) {
  checkClip(left, right, top, bottom);
  if (!target) return 1;
  // Rows below the region are filled across the whole width: with bottom 49 and extraRows 2, rows
  // 50 and 51.
  for (int y = top; y <= bottom + extraRows; ++y)
    for (int x = left; x <= right; ++x)
      if (!m_region->PtInRegion(x, y)) target->SetPixel(x, y, m_fill);
  return 1;
}
