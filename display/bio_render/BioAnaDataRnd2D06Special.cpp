// The popup zoom window of the bio-image renderer.
#include "display/bio_render/BioAnaDataRnd2D06Special.h"

#include "afxui/DC.h"
#include "display/bio_render/DlgPopupZoom.h"

// Keeps one popup window for the renderer's lifetime: the first show makes it, later shows only
// give it a new source and place, and hiding keeps the window but drops the source.
CBioAnaDataRnd2D06Special::CBioAnaDataRnd2D06Special() = default;
CBioAnaDataRnd2D06Special::~CBioAnaDataRnd2D06Special() = default;

int CBioAnaDataRnd2D06Special::showPopupZoomWnd(CWnd* window, CDC* dc, CPoint point, float zoom) {
  if (!m_popup) {
    // Stored in the member only after Create succeeds, so a failed attempt leaves it null and the
    // next call tries again.
    auto made = std::make_unique<CDlgPopupZoom>();
    if (!made->Create(CDlgPopupZoom::IDD, nullptr)) return 0;
    m_popup = std::move(made);
  }
  CDlgPopupZoom& popup = *m_popup;
  popup.setSource(window, dc, point, zoom);
  CPoint onScreen = point;
  if (window && window->GetSafeHwnd()) window->ClientToScreen(&onScreen);
  popup.SetWindowPos(window, onScreen.x - 200, onScreen.y - 200, 400, 400, SWP_SHOWWINDOW);
  popup.ShowWindow(SW_SHOW);
  popup.Invalidate(FALSE);
  return 0;
}

int CBioAnaDataRnd2D06Special::hidePopupZoomWnd(CWnd*) {
  if (m_popup && m_popup->GetSafeHwnd()) {
    m_popup->ShowWindow(SW_HIDE);
    m_popup->dropSource();
  }
  return 1;
}
