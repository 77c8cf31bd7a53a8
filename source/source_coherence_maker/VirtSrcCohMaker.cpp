// The entry points of the complete coherence makers.
#include "source/source_coherence_maker/VirtSrcCohMaker.h"

#include "source/source_coherence_maker/DlgVirtCohMakerSettings.h"
#include "ui/SettingsDialogParts.h"

namespace {

// Makes the dialog on the first call, then binds it to the maker, shows it and refreshes it.
template <class Dialog, class Maker>
int showSettings(Dialog*& slot, Maker& maker, CArrayMEDataSetqv* list) {
  Dialog* dlg = settingsparts::modelessDialog(slot, nullptr, false);
  if (!dlg) return 0;
  Dialog::s_current = dlg;
  maker.megDataSets = list;
  maker.updateMEGData();
  dlg->m_pMaker = &maker;
  dlg->ShowWindow(SW_SHOW);
  dlg->loadSettings();
  return 1;
}

}  // namespace

CVirtWaveSrcCohMakerqv::~CVirtWaveSrcCohMakerqv() { delete dlgSettings; }

int CVirtWaveSrcCohMakerqv::showDlgVirtWaveCohSet(CArrayMEDataSetqv* list) {
  return showSettings(dlgSettings, *this, list);
}

CVirtSpctmCohMakerqv::~CVirtSpctmCohMakerqv() { delete dlgSettings; }

int CVirtSpctmCohMakerqv::showDlgVirtSpctmCohSet(CArrayMEDataSetqv* list) {
  return showSettings(dlgSettings, *this, list);
}
