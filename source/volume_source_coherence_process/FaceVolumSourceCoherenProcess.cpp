// The conversion facade: the settings dialog made on first use, shown and filled.
#include "source/volume_source_coherence_process/FaceVolumSourceCoherenProcess.h"

#include "source/volume_source_coherence_process/DlgSetSrcImg2CohImg.h"
#include "ui/SettingsDialogParts.h"

CFaceVolumSourceCoherenProcessqv::CFaceVolumSourceCoherenProcessqv() = default;

CFaceVolumSourceCoherenProcessqv::~CFaceVolumSourceCoherenProcessqv() {
  delete dlgSetSrcImg2CohImg;
  dlgSetSrcImg2CohImg = nullptr;
}

int CFaceVolumSourceCoherenProcessqv::showDlgVlmSrc2VlmSrcCoh(CArrayMEDataSetqv* list, CWnd* parent) {
  CDlgSetSrcImg2CohImg* d = settingsparts::modelessDialog(dlgSetSrcImg2CohImg, nullptr, false);
  if (!d) return 1;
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
