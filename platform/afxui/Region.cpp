// The elliptic region's hit test.
#include "afxui/Region.h"

#include <algorithm>

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom) {
  // The corners may come in any order; the box is stored normalised.
  const RECT box{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  if (box.right == box.left || box.bottom == box.top) return FALSE;
  if (!attachNewHandle()) return FALSE;
  m_box = box;
  return TRUE;
}

BOOL CRgn::PtInRegion(int x, int y) const {
  if (!m_hObject) return FALSE;
  // The half axes are nonzero, as creation rejects empty boxes. For the box 0,0,4,4, pixel (0,0)
  // gives 0.5625 + 0.5625 = 1.125, outside; (1,0) gives 0.625, inside.
  const double a = (m_box.right - m_box.left) / 2.0, b = (m_box.bottom - m_box.top) / 2.0;
  const double u = (x + 0.5 - (m_box.left + a)) / a, v = (y + 0.5 - (m_box.top + b)) / b;
  return u * u + v * v < 1.0 ? TRUE : FALSE;
}

int CRgn::GetRgnBox(LPRECT rect) const {
  if (!m_hObject) {
    if (rect) *rect = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  if (rect) *rect = m_box;
  return SIMPLEREGION;
}

BOOL CRgn::DeleteObject() {
  // The box is reset along with the handle.
  m_box = RECT{0, 0, 0, 0};
  return CGdiObject::DeleteObject();
}
