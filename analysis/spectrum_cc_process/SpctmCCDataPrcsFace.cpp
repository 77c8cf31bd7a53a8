// The frequency-domain cross-channel facade: its two settings dialogs.
#include "analysis/spectrum_cc_process/SpctmCCDataPrcsFace.h"

#include "analysis/spectrum_cc_process/DlgSpctmCohSet.h"
#include "analysis/spectrum_cc_process/SpctmCxcTimFreqLink.h"

#include <new>

CSpctmCCDataPrcsFaceqv::CSpctmCCDataPrcsFaceqv() = default;

CSpctmCCDataPrcsFaceqv::~CSpctmCCDataPrcsFaceqv() {
  // This body runs before the link and the base class are destroyed, so a worker that is still
  // finishing has a whole processor to work on.
  delete settingsDlg;
  settingsDlg = nullptr;
}

int CSpctmCCDataPrcsFaceqv::computSpctmDataCoh(CArrayMEDataSetqv* list) {
  if (!settingsDlg) {
    auto* dialog = new (std::nothrow) CDlgSpctmCohSet;
    if (!dialog) return 0;
    // Needed before Create, which runs OnInitDialog before it returns.
    dialog->m_pProcessor = this;
    if (!dialog->Create(CDlgSpctmCohSet::IDD, nullptr)) {
      delete dialog;
      return 0;
    }
    // Kept only once the window exists; after a failure the pointer stays null and the next call
    // tries again.
    settingsDlg = dialog;
  }
  dataSetList = list;
  settingsDlg->m_pProcessor = this;
  settingsDlg->m_pList = list;
  // A run going on keeps the settings it started with.
  if (!settingsDlg->isRunning()) {
    if (settingsDlg->m_nFirstShow) {
      initMEGDataCoherenceqv(list);
      settingsDlg->m_nFirstShow = 0;
    } else {
      updateMEGData();
    }
    // Comes after the processor has taken in the list, and before the controls are refreshed from
    // the result.
    settingsDlg->checkMEGData();
    settingsDlg->updateControls();
  }
  settingsDlg->ShowWindow(SW_SHOW);
  settingsDlg->SetForegroundWindow();
  return 1;
}

int CSpctmCCDataPrcsFaceqv::showDlgCwtGbtCCDSet(CArrayMEDataSetqv* list) {
  CDlgSpctmCCDataSet4CwtGbt dialog;
  dialog.m_pProcessor = this;
  dialog.m_pList = list;
  // Cancel and a dialog that could not be opened both give 0.
  return dialog.DoModal() == IDOK ? 1 : 0;
}

CTimFreqCrossChnl* CSpctmCCDataPrcsFaceqv::timeFrequencyLink() {
  // Made once; later calls return the same pointer, valid as long as this facade lives.
  if (!link) link = std::make_unique<CSpctmCxcTimFreqLink>(this);
  return link.get();
}
