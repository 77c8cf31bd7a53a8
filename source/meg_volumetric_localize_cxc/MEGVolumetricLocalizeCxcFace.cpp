// The front end of the volumetric localisation of waveform cross-channel data.
#include "source/meg_volumetric_localize_cxc/MEGVolumetricLocalizeCxcFace.h"

#include "source/meg_volumetric_localize_cxc/DlgVolumLocalizeTimeCxC.h"

#include <new>

CMEGVolumetricLocalizeCxcFace::CMEGVolumetricLocalizeCxcFace() = default;

// The scan has to end first, because it runs over the pipeline and engine the dialog owns. The
// window is destroyed while the dialog object still exists.
CMEGVolumetricLocalizeCxcFace::~CMEGVolumetricLocalizeCxcFace() {
  cancelScans();
  if (m_pDialog) m_pDialog->DestroyWindow();
  m_pDialog.reset();
}

void CMEGVolumetricLocalizeCxcFace::cancelScans() {
  if (m_pDialog) m_pDialog->cancelJobs();
}

INT64 CMEGVolumetricLocalizeCxcFaceqv::showVolumLocalizeTimeCxcDlg(CArrayMEDataSetqv* datasets, CWnd* parent,
                                                                   CMEGDataProcFaceqv*) {
  if (!m_pDialog) {
    // The member is set only after Create succeeds, so a failed attempt leaves it null and the
    // next call tries again.
    std::unique_ptr<CDlgVolumLocalizeTimeCxC> dialog(new (std::nothrow) CDlgVolumLocalizeTimeCxC());
    if (!dialog || !dialog->Create(CDlgVolumLocalizeTimeCxC::IDD, nullptr)) return 0;
    m_pDialog = std::move(dialog);
  }
  // Runs on each call, so a reused dialog also gets the datasets and parent passed now.
  m_pDialog->setScanObjects(datasets, parent);
  m_pDialog->updateCurrentData();
  m_pDialog->ShowWindow(SW_SHOW);
  m_pDialog->loadSettings();
  m_pDialog->SetForegroundWindow();
  return 1;
}
