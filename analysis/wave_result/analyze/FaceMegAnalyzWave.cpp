// The wave-analysis facade's entries.
#include "analysis/wave_result/analyze/FaceMegAnalyzWave.h"

#include "analysis/wave_result/analyze/DlgMegWaveAnaly.h"

#include <memory>
#include <new>

// Both entry points go through one template that makes the dialog on first use, gives the analyser
// its filter and dataset list, then loads the dialog from that analyser. Deleting a dialog also
// clears its pointer, and the template takes a null pointer as the sign to build a new one.
CFaceMegAnalyzWave::~CFaceMegAnalyzWave() { closeDialogs(); }

void CFaceMegAnalyzWave::closeDialogs() {
  delete statisticDialog;
  statisticDialog = nullptr;
  delete entropyDialog;
  entropyDialog = nullptr;
}

namespace {

template <class Dialog, class Analyser>
int show(Dialog*& dialog, Analyser& analyser, CArrayMEDataSetqv* list, CMEGFilterqv* filter) {
  if (!dialog) {
    std::unique_ptr<Dialog> made(new (std::nothrow) Dialog(&analyser));
    if (!made || !made->Create(Dialog::IDD, nullptr)) return 0;
    // Ownership passes to the facade only after Create succeeds; a failed dialog is deleted on
    // return.
    dialog = made.release();
  }
  analyser.filter = filter;
  analyser.dataSetList = list;
  dialog->dataSetList = list;
  dialog->ShowWindow(SW_SHOWNORMAL);
  dialog->loadFromSettings();
  dialog->SetForegroundWindow();
  return 1;
}

}  // namespace

int CFaceMegAnalyzWave::showDlgWaStatist(CArrayMEDataSetqv* list, CMEGFilterqv* filter, CWnd*) {
  return show(statisticDialog, statistic, list, filter);
}

int CFaceMegAnalyzWave::showDlgWaEntropy(CArrayMEDataSetqv* list, CMEGFilterqv* filter, CWnd*) {
  return show(entropyDialog, entropy, list, filter);
}
