// The front end of the multipolar (radiator) source scan.
#include "source/meg_volumetric_localize_radiator/MEGVolumetricLocalizeRadiatorFace.h"

#include "source/cai_engines/meg_cell_assemble_image_radiator/MEGVlmScnRadiator.h"
#include "source/meg_volumetric_localize_radiator/DlgVolumLocalizeRadiator.h"
#include "source/scan_pipelines/meg_basic_process_radiator/MEGWaveRadiatorSrcPrcs.h"

#include <new>

// Creates the scan's engine, pipeline and dialog on demand and ties them together at each show.
// The engine and the dialog work on the one pipeline held here, so a running scan must end before
// either is released or the pipeline is changed.
CMEGVolumetricLocalizeRadiatorFace::CMEGVolumetricLocalizeRadiatorFace() = default;

CMEGVolumetricLocalizeRadiatorFace::~CMEGVolumetricLocalizeRadiatorFace() {
  // Must come first: the scan's worker uses the engine and pipeline released next.
  cancelScans();
  m_pEngine.reset();
  m_pPipeline.reset();
  // The window is destroyed while its dialog object is still whole; only then is the object
  // deleted.
  if (m_pDialog) m_pDialog->DestroyWindow();
  m_pDialog.reset();
}

void CMEGVolumetricLocalizeRadiatorFace::cancelScans() {
  if (m_pDialog) m_pDialog->cancelScan();
}

CMEGVlmScnRadiatorqv* CMEGVolumetricLocalizeRadiatorFace::getMEGSrcScnTime(bool create) {
  if (!m_pEngine && create) m_pEngine.reset(new (std::nothrow) CMEGVlmScnRadiatorqv());
  return m_pEngine.get();
}

CMEGWaveRadiatorSrcPrcsqv* CMEGVolumetricLocalizeRadiatorFace::getMEGVolumLocTime(bool create) {
  if (!m_pPipeline && create) m_pPipeline = makeInitialisedRadiatorPipeline();
  return m_pPipeline.get();
}

int CMEGVolumetricLocalizeRadiatorFaceqv::showDlgVolumLocaSrcRad(CArrayMEDataSetqv* datasets,
                                                                     CMEGDataProcFaceqv* dataProcessing, CWnd* parent) {
  CMEGVlmScnRadiatorqv* engine = getMEGSrcScnTime(true);
  if (engine == nullptr) return 0;
  CMEGWaveRadiatorSrcPrcsqv* pipeline = getMEGVolumLocTime(true);
  if (pipeline == nullptr) return 0;
  // Tested before the assignments below, which would otherwise change the pipeline under the
  // worker.
  if (m_pDialog && m_pDialog->isScanning()) {
    // The scan works on the pipeline and the dialog's settings: only bring it forward.
    m_pDialog->SetForegroundWindow();
    return 1;
  }
  pipeline->dataProcFace = dataProcessing;
  engine->setSettings(pipeline);
  if (!m_pDialog) {
    // Held locally until Create succeeds, so a failure leaves m_pDialog null and the next show
    // tries again.
    std::unique_ptr<CDlgVolumLocalizeRadiatorqv> dialog(new (std::nothrow) CDlgVolumLocalizeRadiatorqv());
    if (!dialog || !dialog->Create(CDlgVolumLocalizeRadiatorqv::IDD, nullptr)) return 0;
    // A new dialog starts from the default grid.
    if (pipeline->getFwd(true) && pipeline->getInvTime(true) && pipeline->getSamSettings(true))
      pipeline->resetSamSettings();
    m_pDialog = std::move(dialog);
  }
  // Comes before loadSettings, which fills the controls from the pipeline. It runs at every show,
  // so a later call can bring other datasets or another parent.
  m_pDialog->setScanObjects(engine, pipeline, datasets, parent);
  m_pDialog->ShowWindow(SW_SHOW);
  m_pDialog->loadSettings();
  m_pDialog->SetForegroundWindow();
  return 1;
}
