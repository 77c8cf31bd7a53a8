// The spectral processing facade.
#include "analysis/spectral_post/data_process/MEGSpctmPrcsFace.h"

#include "afx/MessageBox.h"
#include "ui/SettingsDialogParts.h"
#include "analysis/spectral_post/data_process/DlgSelectClassOperator.h"
#include "analysis/spectral_post/data_process/DlgSpctmDataPrcs.h"
#include "analysis/spectral_post/data_process/DlgSpctmFreqJustify.h"
#include "analysis/spectral_post/data_process/DlgSpctmMultiTrlPrcs.h"
#include "analysis/spectral_post/data_process/DlgSpctmPowerPhaseCmpt.h"

#include <new>

namespace {

// The dialog of slot, made and created without a parent on first use; null after `failure` when
// its window cannot be created.
template <class Dialog>
Dialog* dialogOf(Dialog*& slot, const char* failure) {
  // slot refers to the facade's own member, so the dialog made here is found again by the next
  // call and deleted by the destructor.
  return settingsparts::modelessDialog(slot, failure, false);
}

// Hands the dialog its list before showing it. The facade pointer is set only in dialog types that
// declare m_pProcess: the multi-trial dialog does, the power/phase dialog does not, and the
// requires test drops the assignment there. A null dialog, left by a failed creation, is accepted
// and still gives 1.
template <class Dialog>
int showOn(Dialog* d, CArrayMEDataSetqv* list, CMEGSpctmPrcsFaceqv* process) {
  if (!d) return 1;
  d->m_pDataSetList = list;
  if constexpr (requires { d->m_pProcess; }) d->m_pProcess = process;
  d->ShowWindow(SW_SHOWNORMAL);
  d->SetForegroundWindow();
  return 1;
}

}  // namespace

// The facade owns its dialogs. They are deleted in the destructor body, while the base part with
// the weights and the dataset pointers still exists, since a dialog may hold m_pProcess pointing
// back to this object. A dialog never shown is null, and deleting null does nothing.
CMEGSpctmPrcsFaceqv::~CMEGSpctmPrcsFaceqv() {
  delete m_pDlgFreqJustify;
  m_pDlgFreqJustify = nullptr;
  delete m_pDlgPowerPhase;
  m_pDlgPowerPhase = nullptr;
  delete m_pDlgClassOperator;
  m_pDlgClassOperator = nullptr;
  delete m_pDlgDataPrcs;
  m_pDlgDataPrcs = nullptr;
  delete m_pDlgMultiTrl;
  m_pDlgMultiTrl = nullptr;
}

int CMEGSpctmPrcsFaceqv::showDlgSpctmSelectClassOperator(CArrayMEDataSetqv* list) {
  return showOn(dialogOf(m_pDlgClassOperator, "Create spectral class operator window failed!"), list, this);
}

int CMEGSpctmPrcsFaceqv::showDlgSpctmFreqJustify(CArrayMEDataSetqv* list) {
  return showOn(dialogOf(m_pDlgFreqJustify, "Create trial spectral data process window failed!"), list, this);
}

int CMEGSpctmPrcsFaceqv::showDlgSpctmPowerPhaseCmpt(CArrayMEDataSetqv* list) {
  return showOn(dialogOf(m_pDlgPowerPhase, "Create spectral power/phase window failed!"), list, this);
}

int CMEGSpctmPrcsFaceqv::showDlgSpctmDataPrcs(CArrayMEDataSetqv* list) {
  CDlgSpctmDataPrcs* d = dialogOf(m_pDlgDataPrcs, "Create spectral processor window failed!");
  showOn(d, list, this);
  // The refresh comes after showOn, which has just set the list. The null test is needed again
  // because showOn passes over a failed dialog silently.
  if (d) d->updateDataInfo();
  return 1;
}

int CMEGSpctmPrcsFaceqv::showDlgSpctmMultiTrlPrcs(CArrayMEDataSetqv* list) {
  CDlgSpctmMultiTrlPrcs* d = dialogOf(m_pDlgMultiTrl, "Create multi-trial spectral processing window failed!");
  showOn(d, list, this);
  // fillLists reads the list's current dataset, so it has to follow showOn; each call refills, so
  // a dataset changed since the last showing is picked up.
  if (d) d->fillLists();
  return 1;
}
