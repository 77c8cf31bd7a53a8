// The bio-image renderer's magnifier.
#include "display/bio_render/DlgPopupZoom.h"

#include "afxui/DC.h"
BEGIN_MESSAGE_MAP(CDlgPopupZoom, CDlgPopupZoominWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CDlgPopupZoom::setSource(CWnd* window, CDC* dc, CPoint point, float z) {
  sourceWnd = window;
  sourceDC = dc;
  centre = point;
  zoom = z;
  m_sourceHandle = window ? window->GetSafeHwnd() : nullptr;
}

void CDlgPopupZoom::dropSource() {
  sourceWnd = nullptr;
  sourceDC = nullptr;
  m_sourceHandle = nullptr;
}

bool CDlgPopupZoom::sourceAlive() const {
  if (!sourceWnd) return false;
  return !m_sourceHandle || CWnd::FromHandlePermanent(m_sourceHandle) == sourceWnd;
}

void CDlgPopupZoom::OnPaint() {
  // A viewer closed since the popup was shown: its device context is gone with it.
  if (sourceWnd && !sourceAlive()) dropSource();
  CDlgPopupZoominWnd::OnPaint();
}
