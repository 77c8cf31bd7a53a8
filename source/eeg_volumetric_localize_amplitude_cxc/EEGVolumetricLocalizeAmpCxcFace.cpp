// The front end of the EEG/ECoG amplitude CxC volumetric source scan.
#include "source/eeg_volumetric_localize_amplitude_cxc/EEGVolumetricLocalizeAmpCxcFace.h"

#include "afx/MessageBox.h"
#include "source/eeg_volumetric_localize_amplitude_cxc/DlgEVolumLocalizeWaveAmpCxc.h"

#include <new>

CEEGVolumetricLocalizeAmpCxcFace::CEEGVolumetricLocalizeAmpCxcFace() = default;

CEEGVolumetricLocalizeAmpCxcFace::~CEEGVolumetricLocalizeAmpCxcFace() {
  cancelScans();
  if (m_pDialog) m_pDialog->DestroyWindow();
  m_pDialog.reset();
}

void CEEGVolumetricLocalizeAmpCxcFace::cancelScans() {
  if (m_pDialog) m_pDialog->cancelJobs();
}

INT64 CEEGVolumetricLocalizeAmpCxcFaceqv::showVolumLocalizeWavAmpCxcDlg(CArrayMEDataSetqv* datasets, CWnd* parent,
                                                                        CMEGDataProcFaceqv* dataProcessing) {
  if (!m_pDialog) {
    std::unique_ptr<CDlgEVolumLocalizeWaveAmpCxc> dialog(new (std::nothrow) CDlgEVolumLocalizeWaveAmpCxc());
    if (!dialog || !dialog->Create(CDlgEVolumLocalizeWaveAmpCxc::IDD, nullptr)) return 0;
    m_pDialog = std::move(dialog);
  }
  m_pDialog->setScanObjects(datasets, parent, dataProcessing);
  m_pDialog->ShowWindow(SW_SHOW);
  CWnd* start = m_pDialog->GetDlgItem(1141);
  if ((start != nullptr && start->IsWindowEnabled() && !m_pDialog->isScanning()) ||
      AfxMessageBox(CString("Source scanning in progress..., update settings?!"), MB_YESNO) == IDYES) {
    m_pDialog->updateCurrentData();
    m_pDialog->loadSettings();
  }
  m_pDialog->SetForegroundWindow();
  return 1;
}
