// The scan set-up object of the spectral front end.
#include "source/meg_volumetric_localize_spectrum/MEGSrcScnSpctmFace.h"

#include "source/cai_engines/meg_cell_assemble_image_spectrum/MEGVlmScnSpctm.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/MEGSpctmSrcPrcs.h"

#include <new>

// Makes the spectral engine and its pipeline on demand and runs the scan on the caller's thread.
// setupSSS must succeed before startSSS can scan.
CMEGSrcScnSpctmFaceqv::CMEGSrcScnSpctmFaceqv() = default;

CMEGSrcScnSpctmFaceqv::~CMEGSrcScnSpctmFaceqv() { clean(); }

int CMEGSrcScnSpctmFaceqv::clean() {
  // The engine was handed a bare pointer to the pipeline, so it goes first.
  m_pEngine.reset();
  m_pPipeline.reset();
  return 1;
}

int CMEGSrcScnSpctmFaceqv::setupSSS() {
  if (m_bBusy) return 0;
  if (!m_pEngine) m_pEngine.reset(new (std::nothrow) CMEGVlmScnSpctmqv());
  if (!m_pPipeline) m_pPipeline.reset(new (std::nothrow) CMEGSpctmSrcPrcsqv());
  if (!m_pEngine || !m_pPipeline) return 0;
  m_pEngine->setSettings(m_pPipeline.get());
  return 1;
}

int CMEGSrcScnSpctmFaceqv::startSSS() {
  if (m_bBusy || !m_pEngine || !m_pPipeline) return 0;
  // Attached again so that the scan uses the pipeline held now.
  m_pEngine->setSettings(m_pPipeline.get());
  return m_pEngine->gridSrcScan();
}

CMEGSpctmSrcPrcsqv* CMEGSrcScnSpctmFaceqv::getSSSact(int create) {
  if (create) setupSSS();
  return m_pPipeline.get();
}
