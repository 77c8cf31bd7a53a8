// The waveform cross-channel facade: its settings dialog.
#include "analysis/coherence_process/MEGDataProcesCoherenceFace.h"

#include "analysis/coherence_process/DlgCoherenceSettings.h"

#include <new>

CMEGDataProcesCoherenceFaceqv::~CMEGDataProcesCoherenceFaceqv() {
  if (m_pDlg) {
    delete m_pDlg;
    m_pDlg = nullptr;
  }
}

int CMEGDataProcesCoherenceFaceqv::computTimeDataCoh(CArrayMEDataSetqv* list, CMEGFilterqv* newFilter) {
  if (!m_pDlg) {
    auto* dialog = new (std::nothrow) CDlgCoherenceSettings;
    if (!dialog) return 0;
    dialog->m_pProcessor = this;
    if (!dialog->Create(CDlgCoherenceSettings::IDD, nullptr)) {
      delete dialog;
      return 0;
    }
    m_pDlg = dialog;
  }
  // A run going on keeps the dataset, the filter and the settings it started with.
  if (m_pDlg->isRunning()) {
    m_pDlg->ShowWindow(SW_SHOW);
    m_pDlg->SetForegroundWindow();
    return 1;
  }
  filter = newFilter;
  datasetList = list;
  m_pDlg->m_pProcessor = this;
  m_pDlg->m_pList = list;
  m_pDlg->updateMEGData();
  m_pDlg->ShowWindow(SW_SHOW);
  m_pDlg->updateControls();
  m_pDlg->SetForegroundWindow();
  return 1;
}
