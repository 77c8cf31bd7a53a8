// The ICA Pro facade: the dialog and the controller, made on first use.
#include "analysis/ica_process_bin/FaceIcaBin.h"

#include "analysis/ica_process_bin/DlgIcaBinSettings.h"
#include "analysis/ica_process_bin/MeIcaBin.h"

CFaceIcaBin::CFaceIcaBin() = default;
CFaceIcaBin::~CFaceIcaBin() {
  // The dialog waits for its worker, which uses the controller: it goes first.
  dialog.reset();
  controller.reset();
}

int CFaceIcaBinqv::computIcaBin(CArrayMEDataSetqv* list, CMEGFilterqv* filter) {
  return showIcaSettings(dialog, controller, list, filter, "Initializing CMeIcaBinqv error",
                         [](CDlgIcaBinSettings&, CMeIcaBinqv&) {});
}
