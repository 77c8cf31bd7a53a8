// The multi-frequency display facade.
#include "display/multi_freq/FaceMultiFreqDataShow.h"

#include "afx/MessageBox.h"
#include "display/multi_freq/DlgMultiFreqDataViewer.h"
#include "display/multi_freq/DlgWaveFreqDataViewer.h"

#include <new>

CFaceMultiFreqDataShow::~CFaceMultiFreqDataShow() {
  delete multiFreqViewer;
  delete activeViewer;
  delete controlViewer;
  delete differenceViewer;
}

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
    v->runCommand(CDlgMultiFreqDataViewer::IDC_AUTOFIT);
    autofitPending = 0;
  }
  return 1;
}

int CFaceMultiFreqDataShowqv::showFreqData(CDlgWaveFreqDataViewer*& slot, int kind, CArrayMEDataSetqv* list,
                                           CWnd* parent) {
  if (!slot) {
    auto* v = new (std::nothrow) CDlgWaveFreqDataViewer(nullptr);
    if (!v || !v->Create(CDlgWaveFreqDataViewer::IDD, nullptr)) {
      delete v;
      AfxMessageBox("Error creating Dialog!");
      return 0;
    }
    slot = v;
  }
  CDlgWaveFreqDataViewer* v = slot;
  v->owner = this;
  v->display.datasets = list;
  v->display.checkCurrentTrial();
  v->display.callerWindow = parent;
  v->display.drawer.kind = kind;
  v->datasets = list;
  v->ShowWindow(SW_SHOWNORMAL);
  v->display.checkCurrentTrial();
  // Kept from an earlier report: with the drawer's default scales a trial's spectra run past the
  // window and their rows overlap, so none can be read. Data shown for the first time (or of
  // another size) are fitted: every frequency point across, each channel in its own row (the
  // rows bar first, since the fit spans the display beside it).
  v->updateRowsBar();
  v->fitToTrial();
  v->updateRowsBar();
  v->ampField = v->display.drawer.ampScale;
  v->spacingField = v->display.drawer.pointSpacing;
  v->initComboLists();
  v->UpdateData(FALSE);
  return 1;
}

int CFaceMultiFreqDataShowqv::showDlgFreqDataAct(CArrayMEDataSetqv* list, CWnd* parent) {
  return showFreqData(activeViewer, 0, list, parent);
}

int CFaceMultiFreqDataShowqv::showDlgFreqDataCtl(CArrayMEDataSetqv* list, CWnd* parent) {
  return showFreqData(controlViewer, 1, list, parent);
}

int CFaceMultiFreqDataShowqv::showDlgFreqDataXac(CArrayMEDataSetqv* list, CWnd* parent) {
  return showFreqData(differenceViewer, 2, list, parent);
}
