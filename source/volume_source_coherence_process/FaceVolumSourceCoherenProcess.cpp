// The coherence process facade: its dialogs made on first use, shown and filled.
#include "source/volume_source_coherence_process/FaceVolumSourceCoherenProcess.h"

#include "source/volume_source_coherence_process/DlgSetSrcImg2CohImg.h"
#include "source/volume_source_coherence_process/DlgSrcProcess.h"
#include "source/volume_source_coherence_process/DlgSrcVtxProcess.h"
#include "ui/SettingsDialogParts.h"

#include <new>

// Makes each of three modeless dialogs when it is first asked for, keeps the pointer for later
// calls and deletes the dialogs at the end. The show methods return 1 even when a dialog could not
// be made, so callers cannot read success from the result.
CFaceVolumSourceCoherenProcessqv::CFaceVolumSourceCoherenProcessqv() = default;

CFaceVolumSourceCoherenProcessqv::~CFaceVolumSourceCoherenProcessqv() {
  // Deleting here, in the destructor's body, keeps srcImgProcess and the converter base alive
  // until the dialogs that were handed pointers to them are gone.
  delete dlgSetSrcImg2CohImg;
  delete dlgSrcVtxProcess;
  delete dlgSrcProcess;
}

int CFaceVolumSourceCoherenProcessqv::showDlgVlmSrc2VlmSrcCoh(CArrayMEDataSetqv* list, CWnd* parent) {
  CDlgSetSrcImg2CohImg* d = settingsparts::modelessDialog(dlgSetSrcImg2CohImg, nullptr, false);
  if (!d) return 1;
  // A running conversion keeps the datasets and window it was given: attach() and fillDialog()
  // wait for a call made when it is idle.
  if (!d->isRunning()) {
    d->attach(list, this, parent);
    d->ShowWindow(SW_SHOWNORMAL);
    d->fillDialog();
  } else {
    d->ShowWindow(SW_SHOWNORMAL);
  }
  d->BringWindowToTop();
  return 1;
}

int CFaceVolumSourceCoherenProcessqv::stopConversion() {
  if (dlgSetSrcImg2CohImg) dlgSetSrcImg2CohImg->stopAndWait();
  return 1;
}

int CFaceVolumSourceCoherenProcessqv::showDlgSrcVtxProcess(CFaceVolumSourceImageqv* set, int (*refresh)(bool)) {
  if (!dlgSrcVtxProcess) dlgSrcVtxProcess = new (std::nothrow) CDlgSrcVtxProcess;
  // The set and callback are bound anew on each call, while the processor is the same member every
  // time.
  if (dlgSrcVtxProcess) dlgSrcVtxProcess->showOn(set, &srcImgProcess, refresh);
  return 1;
}

int CFaceVolumSourceCoherenProcessqv::showDlgSamGroupProcess(CFaceVolumSourceImageqv* first,
                                                             CFaceVolumSourceImageqv* second,
                                                             CFaceVolumSourceImageqv* /*third*/, CWnd* /*parent*/) {
  if (!dlgSrcProcess) dlgSrcProcess = new (std::nothrow) CDlgSrcProcess;
  if (dlgSrcProcess) dlgSrcProcess->showOn(first, second);
  return 1;
}
