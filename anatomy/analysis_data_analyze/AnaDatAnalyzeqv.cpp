// The result-window operations of the analyser.
#include "anatomy/analysis_data_analyze/AnaDatAnalyzeqv.h"

#include "anatomy/analysis_data_analyze/DlgMedImagAnalyze.h"

int CAnaDatAnalyzeqv::setForegroundWindow(CWnd* caller) {
  CDlgMedImagAnalyze* dlg = makeResultWindow();
  if (!dlg) return 1;
  dlg->ShowWindow(SW_SHOWNORMAL);
  dlg->SetForegroundWindow();
  if (placeBesideViewer == 1 && caller && caller->GetSafeHwnd()) {
    CRect own, client;
    dlg->GetWindowRect(&own);
    caller->GetClientRect(&client);
    caller->ClientToScreen(&client);
    dlg->MoveWindow(client.right - own.Width(), client.top + 10, own.Width(), own.Height());
  }
  return 1;
}

int CAnaDatAnalyzeqv::showAnalyzeResult(CWnd*) {
  CDlgMedImagAnalyze* dlg = makeResultWindow();
  if (!dlg) return 1;
  dlg->m_pAnalyze = this;
  dlg->ShowWindow(SW_SHOWNORMAL);
  return 1;
}
