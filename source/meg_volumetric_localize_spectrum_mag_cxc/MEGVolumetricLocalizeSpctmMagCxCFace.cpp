// The front end of the spectral-magnitude CxC volumetric source scan.
#include "source/meg_volumetric_localize_spectrum_mag_cxc/MEGVolumetricLocalizeSpctmMagCxCFace.h"

#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeSpctmMagCxC.h"

#include <new>

// Owns the scan dialog and is the program's way to it. The first show creates the dialog, later
// ones reuse it with new datasets, and destruction cancels the jobs, destroys the window and then
// frees the object, in that order.
CMEGVolumetricLocalizeSpctmMagCxCFace::CMEGVolumetricLocalizeSpctmMagCxCFace() = default;

CMEGVolumetricLocalizeSpctmMagCxCFace::~CMEGVolumetricLocalizeSpctmMagCxCFace() {
  cancelScans();
  if (m_pDialog) m_pDialog->DestroyWindow();
  m_pDialog.reset();
}

void CMEGVolumetricLocalizeSpctmMagCxCFace::cancelScans() {
  if (m_pDialog) m_pDialog->cancelJobs();
}

int CMEGVolumetricLocalizeSpctmMagCxCFaceqv::showDlgSpctmMagCxCVlmSrcScan(CArrayMEDataSetqv* datasets,
                                                                          CMEGTimeFreqAnalyzFaceqv*,
                                                                          CMEGDataProcFaceqv* dataProcessing,
                                                                          CSpctmCCDataPrcsFaceqv*, CWnd* parent) {
  if (!m_pDialog) {
    std::unique_ptr<CDlgVolumLocalizeSpctmMagCxCqv> dialog(new (std::nothrow) CDlgVolumLocalizeSpctmMagCxCqv());
    // The dialog is kept as a member only after its window was made, so a failed call leaves
    // m_pDialog null and the next call tries again.
    if (!dialog || !dialog->Create(CDlgVolumLocalizeSpctmMagCxCqv::IDD, nullptr)) return 0;
    m_pDialog = std::move(dialog);
  }
  m_pDialog->setScanObjects(datasets, parent, dataProcessing);
  m_pDialog->ShowWindow(SW_SHOW);
  // The settings are loaded after setScanObjects, so they are read with the new datasets in place.
  m_pDialog->loadSettings();
  m_pDialog->SetForegroundWindow();
  return 1;
}
