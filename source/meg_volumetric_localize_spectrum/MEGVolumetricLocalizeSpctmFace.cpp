// The front end of the spectral volumetric localisation.
#include "source/meg_volumetric_localize_spectrum/MEGVolumetricLocalizeSpctmFace.h"

#include "source/meg_volumetric_localize_spectrum/DlgVolumLocalizeSpctm.h"
#include "source/meg_volumetric_localize_spectrum/MEGSrcScnSpctmFace.h"

#include <new>

CMEGVolumetricLocalizeSpctmFace::CMEGVolumetricLocalizeSpctmFace() = default;

CMEGVolumetricLocalizeSpctmFace::~CMEGVolumetricLocalizeSpctmFace() {
  // The worker uses the set-up object's engine and pipeline and the dialog: it ends first.
  cancelScans();
  if (m_pDialog) m_pDialog->DestroyWindow();
  m_pDialog.reset();
  m_pSetup.reset();
}

void CMEGVolumetricLocalizeSpctmFace::cancelScans() {
  if (m_pDialog) m_pDialog->cancelScan();
}

CMEGSrcScnSpctmFaceqv* CMEGVolumetricLocalizeSpctmFace::getMEGVolumLocSpctmqv(bool create) {
  if (!m_pSetup && create) m_pSetup.reset(new (std::nothrow) CMEGSrcScnSpctmFaceqv());
  return m_pSetup.get();
}

int CMEGVolumetricLocalizeSpctmFaceqv::showDlgSpctmVlmSrcScan(CArrayMEDataSetqv* datasets,
                                                              CMEGTimeFreqAnalyzFaceqv* timeFrequency,
                                                              CMEGDataProcFaceqv* dataProcessing,
                                                              CSpctmCCDataPrcsFaceqv* crossChannel, CWnd*) {
  if (vlspctm::createdDialog(m_pDialog) == nullptr) return 0;
  CMEGSrcScnSpctmFaceqv* setup = getMEGVolumLocSpctmqv(true);
  if (setup == nullptr) return 0;
  m_pDialog->setSetupObject(setup);
  m_pDialog->setFacades(datasets, timeFrequency, dataProcessing, crossChannel);
  m_pDialog->takeCurrentData();
  m_pDialog->ShowWindow(SW_SHOW);
  // The kernel is the running scan's: it is set up again only between scans.
  if (!m_pDialog->isScanning()) m_pDialog->setupScanKernel();
  m_pDialog->loadSettings();
  m_pDialog->SetForegroundWindow();
  return 1;
}
