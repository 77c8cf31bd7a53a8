// The complete analyser: its dialogs go before the work area and filters they use.
#include "AiaMexOneWave.h"
#include "DlgAiAnalyzeWaveDisease.h"
#include "DlgAiMarkDiagnosis.h"

namespace {
template <class Dialog>
void destroyDialog(Dialog*& dlg) {
  if (dlg && dlg->GetSafeHwnd()) dlg->DestroyWindow();
  delete dlg;
  dlg = nullptr;
}
}  // namespace

CAiaMexOneWaveqv::~CAiaMexOneWaveqv() {
  destroyDialog(dlgAnalyze);
  destroyDialog(dlgDiagnosis);
}
