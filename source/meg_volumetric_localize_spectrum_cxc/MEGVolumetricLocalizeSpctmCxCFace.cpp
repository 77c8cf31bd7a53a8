// The front end of the spectral cross-channel volumetric localisation.
#include "source/meg_volumetric_localize_spectrum_cxc/MEGVolumetricLocalizeSpctmCxCFace.h"

#include "source/meg_volumetric_localize_spectrum_cxc/DlgVolumLocalizeSpctmCxC.h"


// Makes the scan dialog on the first show, hands it its data sources, and takes it down again with
// its scan stopped. The same dialog serves each later show, so a running scan survives a repeated
// call. The constructor and destructor are defined here because the unique_ptr needs the complete
// dialog type, which the header only declares.
CMEGVolumetricLocalizeSpctmCxCFace::CMEGVolumetricLocalizeSpctmCxCFace() = default;

CMEGVolumetricLocalizeSpctmCxCFace::~CMEGVolumetricLocalizeSpctmCxCFace() {
  cancelScans();
  if (m_pDialog) m_pDialog->DestroyWindow();
  m_pDialog.reset();
}

void CMEGVolumetricLocalizeSpctmCxCFace::cancelScans() {
  if (m_pDialog) m_pDialog->cancelScan();
}

int CMEGVolumetricLocalizeSpctmCxCFaceqv::showDlgSpctmCxCVlmSrcScan(CArrayMEDataSetqv* datasets,
                                                                    CMEGTimeFreqAnalyzFaceqv* timeFrequency,
                                                                    CMEGDataProcFaceqv* dataProcessing,
                                                                    CSpctmCCDataPrcsFaceqv* crossChannel, CWnd*) {
  if (vlspctm::createdDialog(m_pDialog) == nullptr) return 0;
  m_pDialog->setFacades(datasets, timeFrequency, dataProcessing, crossChannel);
  // Reads the data reached through the facades set just above, so it has to follow them.
  m_pDialog->updateCurrentData();
  // The kernel is the running scan's: it is set up again only between scans.
  if (!m_pDialog->isScanning()) m_pDialog->setupScanKernel();
  m_pDialog->ShowWindow(SW_SHOW);
  m_pDialog->loadSettings();
  return 1;
}
