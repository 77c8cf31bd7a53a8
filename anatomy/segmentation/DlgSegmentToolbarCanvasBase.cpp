// The shared side of the segmentation canvas toolbars.
#include "anatomy/segmentation/DlgSegmentToolbarCanvasBase.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/StaticCanvas.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

// Gives the floating canvas toolbars their common steps: reaching the canvas and volume, moving
// values between controls and members, keeping an undo copy, redrawing and showing tips. canvas()
// and volume() start from m_pCanvas and m_pPtSet on every call, so nothing is cached here and a
// cleared link yields null. A handler that edits the volume first takes the values through
// applyAndFocusCanvas(), then needs keepUndo() to succeed, and only then edits, calls
// refreshCanvas() and showValues().
CStaticCanvas* CSegmentCanvasToolbar::canvas() const { return dynamic_cast<CStaticCanvas*>(m_pCanvas); }

CAnaDataqv* CSegmentCanvasToolbar::volume() const { return m_pPtSet != nullptr ? m_pPtSet->m_pAnaData : nullptr; }

int CSegmentCanvasToolbar::refreshCanvas() {
  if (CStaticCanvas* c = canvas()) {
    c->refreshCanvas();
    return 1;
  }
  if (m_pPtSet == nullptr || m_pFacade == nullptr) return 0;
  // Clearing comes before the invalidation so that the viewers repaint after the old plane colours
  // are gone; a null renderer skips only the clearing.
  if (CAtmDta2DRndqv* r = m_pPtSet->getAnaDataRnd(false)) r->_clean3PlaneColor();
  m_pFacade->viewerSgmnt2DInvalidate(0, nullptr, true);
  return 1;
}

int CSegmentCanvasToolbar::applyAndFocusCanvas() {
  takeValues();
  if (m_pCanvas != nullptr && m_pCanvas->GetSafeHwnd() != nullptr) m_pCanvas->SetFocus();
  return 1;
}

int CSegmentCanvasToolbar::loadFromPtSet() {
  showValues();
  return 1;
}

bool CSegmentCanvasToolbar::keepUndo() {
  CAnaDataqv* v = volume();
  return v != nullptr && v->_11keepUdAnaData() != 0;
}

// UpdateData needs a live window, so the handle is tested first; false means no window or a failed
// exchange.
bool CSegmentCanvasToolbar::takeValues() { return GetSafeHwnd() != nullptr && UpdateData(TRUE) != FALSE; }

void CSegmentCanvasToolbar::showValues() {
  if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

afxui::DialogTemplate segtoolbar::toolbarTemplate(UINT id, const char* caption, int cx, int cy, const char* fontName) {
  return afxui::DialogTemplate{
      .id = id,
      .caption = caption,
      .cx = cx,
      .cy = cy,
      .fontName = fontName,
      .fontSize = 8,
      .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .controls = {},
      .exStyle = WS_EX_TOOLWINDOW,
  };
}

bool CSegmentCanvasToolbar::makeTips(const char* dialogTip) {
  m_toolTip.Create(this);
  if (m_toolTip.GetSafeHwnd() == nullptr || GetSafeHwnd() == nullptr) return false;
  if (dialogTip != nullptr) m_toolTip.AddTool(this, dialogTip);
  m_toolTip.Activate(TRUE);
  return true;
}

int CSegmentCanvasToolbar::addTips(const char* dialogTip, std::initializer_list<std::pair<int, const char*>> tips) {
  if (!makeTips(dialogTip)) return 0;
  for (const auto& [id, text] : tips)
    if (CWnd* control = GetDlgItem(id)) m_toolTip.AddTool(control, text);
  return 1;
}

void CSegmentCanvasToolbar::hideWithoutCanvas() {
  if (m_pCanvas == nullptr || m_pCanvas->GetSafeHwnd() == nullptr || !m_pCanvas->IsWindowVisible())
    ShowWindow(SW_HIDE);
}

BOOL CSegmentCanvasToolbar::PreTranslateMessage(MSG* pMsg) {
  if (m_pCanvas != nullptr && g_bShowToolbarTips && m_toolTip.GetSafeHwnd() != nullptr) m_toolTip.RelayEvent(pMsg);
  return CDialog::PreTranslateMessage(pMsg);
}

// CDialog::OnOK is deliberately not called: it would run EndDialog, which hides a modeless dialog.
void CSegmentCanvasToolbar::OnOK() { takeValues(); }
