// The ICA Pro facade: the dialog and the controller, made on first use.
#include "analysis/ica_process_bin/FaceIcaBin.h"

#include "analysis/ica_process_bin/DlgIcaBinSettings.h"
#include "analysis/ica_process_bin/MeIcaBin.h"

#include "afx/MessageBox.h"

#include <new>

CFaceIcaBin::CFaceIcaBin() = default;
CFaceIcaBin::~CFaceIcaBin() {
  // The dialog waits for its worker, which uses the controller: it goes first.
  dialog.reset();
  controller.reset();
}

int CFaceIcaBinqv::computIcaBin(CArrayMEDataSetqv* list, CMEGFilterqv* filter) {
  const bool fresh = !dialog;
  if (fresh) {
    dialog.reset(new (std::nothrow) CDlgIcaBinSettings());
    if (!dialog) return 0;
  }
  if (!controller) {
    controller.reset(new (std::nothrow) CMeIcaBinqv());
    if (!controller) {
      AfxMessageBox("Initializing CMeIcaBinqv error");
      return 0;
    }
  }
  controller->filter = filter;
  controller->datasetList = list;
  dialog->bind(controller.get(), list);
  controller->refreshSelection();
  if (fresh) {
    if (!dialog->GetSafeHwnd()) dialog->Create(CDlgIcaBinSettings::IDD, nullptr);
    dialog->takeSelection(true);
  }
  dialog->ShowWindow(SW_SHOW);
  dialog->loadFromSettings();
  dialog->SetForegroundWindow();
  return 1;
}
