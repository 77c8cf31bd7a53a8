// The multi-frequency display facade.
#include "display/multi_freq/FaceMultiFreqDataShow.h"

#include "afx/MessageBox.h"
#include "display/multi_freq/DlgMultiFreqDataViewer.h"

#include <new>

CFaceMultiFreqDataShow::~CFaceMultiFreqDataShow() { delete multiFreqViewer; }

int CFaceMultiFreqDataShow::showDlgMultiFreqView(CArrayMEDataSetqv* list) {
  if (!multiFreqViewer) {
    auto* v = new (std::nothrow) CDlgMultiFreqDataViewer(nullptr);
    if (!v || !v->Create(CDlgMultiFreqDataViewer::IDD, nullptr)) {
      delete v;
      AfxMessageBox("Error creating Dialog!");
      return 0;
    }
    multiFreqViewer = v;
  }
  CDlgMultiFreqDataViewer* v = multiFreqViewer;
  v->waveDisplay.drawer.datasets = list;
  v->ShowWindow(SW_SHOWNORMAL);
  v->updateViewer();
  v->SetForegroundWindow();
  if (autofitPending) {
    CRect r(0, 0, 0, 0);
    v->waveDisplay.GetClientRect(&r);
    v->waveDisplay.drawer.autofit(r);
    v->updateViewer();
    v->waveDisplay.Invalidate(TRUE);
    autofitPending = 0;
  }
  return 1;
}

int CFaceMultiFreqDataShowqv::showDlgFreqDataAct(CArrayMEDataSetqv*, CWnd*) { return 0; }
int CFaceMultiFreqDataShowqv::showDlgFreqDataCtl(CArrayMEDataSetqv*, CWnd*) { return 0; }
int CFaceMultiFreqDataShowqv::showDlgFreqDataXac(CArrayMEDataSetqv*, CWnd*) { return 0; }
