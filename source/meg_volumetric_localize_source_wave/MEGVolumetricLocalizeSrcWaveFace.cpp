// The front end of the wavelet-beamformer volumetric localisation.
#include "source/meg_volumetric_localize_source_wave/MEGVolumetricLocalizeSrcWaveFace.h"

#include "source/meg_volumetric_localize_source_wave/DlgWaveletBeamformerVlmSrcScn.h"


// Keeps one scan dialog for the facade's lifetime and brings it to the front on request. While no
// scan runs, showing it also hands over the facades and reloads its settings. Teardown ends the
// scan first, then the window, then the object.
CMEGVolumetricLocalizeSrcWaveFace::CMEGVolumetricLocalizeSrcWaveFace() = default;

CMEGVolumetricLocalizeSrcWaveFace::~CMEGVolumetricLocalizeSrcWaveFace() {
  cancelScans();
  if (m_pDialog) m_pDialog->DestroyWindow();
  m_pDialog.reset();
}

void CMEGVolumetricLocalizeSrcWaveFace::cancelScans() {
  if (m_pDialog) m_pDialog->cancelScan();
}

int CMEGVolumetricLocalizeSrcWaveFaceqv::showDlgSrcWaveBeamform(CArrayMEDataSetqv* datasets,
                                                                CMEGTimeFreqAnalyzFaceqv* timeFrequency,
                                                                CMEGDataProcFaceqv* dataProcessing,
                                                                CSpctmCCDataPrcsFaceqv* crossChannel, CWnd*) {
  if (vlspctm::createdDialog(m_pDialog) == nullptr) return 0;
  m_pDialog->ShowWindow(SW_SHOW);
  if (!m_pDialog->isScanning()) {
    m_pDialog->setFacades(datasets, timeFrequency, dataProcessing, crossChannel);
    // The order counts: loadSettings reads the current data and the pipeline, so both must be in
    // place before it.
    m_pDialog->takeCurrentData();
    m_pDialog->setupScanKernel();
    m_pDialog->loadSettings();
  }
  m_pDialog->SetForegroundWindow();
  return 1;
}
