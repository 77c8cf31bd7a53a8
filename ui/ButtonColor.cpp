// The colour swatch button.
#include "ui/ButtonColor.h"

// Paints the whole client area in m_color; after changing the colour, callers must invalidate the
// button.
IMPLEMENT_DYNAMIC(CButtonColor, CButton)

BEGIN_MESSAGE_MAP(CButtonColor, CButton)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CButtonColor::OnPaint() {
  CPaintDC dc(this);
  CRect rect;
  GetClientRect(&rect);
  CBrush brush(m_color);
  dc.FillRect(&rect, &brush);
}
