// The result-window and toolbar operations of the analyser.
#include "anatomy/analysis_data_analyze/AnaDatAnalyzeqv.h"

#include "anatomy/analysis_data_analyze/DlgMedImagAnalyze.h"
#include "anatomy/analysis_data_analyze/DlgSgmntSPMAnalyze.h"

// Brings up the result window and the count toolbar, and ties both to this analyser. The toolbar
// is created once and owned here, while the result window comes from makeResultWindow. The toolbar
// keeps a plain pointer to that window, so the window has to exist before the pointer is handed
// over.
CAnaDatAnalyzeqv::~CAnaDatAnalyzeqv() {
  if (m_toolbar && m_toolbar->GetSafeHwnd()) m_toolbar->DestroyWindow();
  delete m_toolbar;
}

int CAnaDatAnalyzeqv::setForegroundWindow(CWnd* caller) {
  CDlgMedImagAnalyze* dlg = makeResultWindow();
  if (!dlg) return 1;
  dlg->ShowWindow(SW_SHOWNORMAL);
  dlg->SetForegroundWindow();
  if (placeBesideViewer == 1 && caller && caller->GetSafeHwnd()) {
    CRect client;
    caller->GetClientRect(&client);
    caller->ClientToScreen(&client);
    CRect own;
    dlg->GetWindowRect(&own);
    const int left = client.right - own.Width(), top = client.top + 10;
    // Moved, not resized; a frame that lands off by its border is moved by that border again.
    dlg->SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CRect placed;
    dlg->GetWindowRect(&placed);
    // With left wanted at 500 and landing at 508, the second move asks for 2 * 500 - 508 = 492.
    if (placed.left != left || placed.top != top)
      dlg->SetWindowPos(nullptr, 2 * left - placed.left, 2 * top - placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  return 1;
}

int CAnaDatAnalyzeqv::showAnalyzeResult(CWnd*) {
  CDlgMedImagAnalyze* dlg = makeResultWindow();
  if (!dlg) return 1;
  // The window's "Reset" reaches reset() through this pointer.
  dlg->m_pAnalyze = this;
  dlg->ShowWindow(SW_SHOWNORMAL);
  return 1;
}

int CAnaDatAnalyzeqv::showSgmntSPMToolbar(CWnd* viewer, CAtmDta2DRndqv* r) {
  renderer = r;
  if (!m_toolbar) {
    m_toolbar = new CDlgSgmntSPMAnalyze;
    m_toolbar->Create(CDlgSgmntSPMAnalyze::IDD);
  }
  m_toolbar->analyser = this;
  if (!resultWindow()) setForegroundWindow(viewer);
  m_toolbar->resultWindow = resultWindow();
  if (m_toolbar->GetSafeHwnd()) m_toolbar->ShowWindow(SW_SHOW);
  // Runs on reuse too, so a closed result window is shown again.
  setForegroundWindow(viewer);
  return 1;
}
