// The front end of the time-domain volumetric localisation.
#include "source/meg_volumetric_localize/MEGVolumetricLocalizeFace.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "source/cai_engines/meg_cell_assemble_image/MEGVolumScanCAI.h"
#include "source/meg_volumetric_localize/DlgVolumLocalizeTime.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"

#include <new>

// Makes the dialog, the engine and the pipeline on demand and keeps each one once made, so
// repeated calls return the same objects. Showing the dialog creates it first, then fetches the
// other two and hands them over as bare pointers. The dialog and a running scan therefore depend
// on the facade, which ends the scan before it frees anything.
CMEGVolumetricLocalizeFace::CMEGVolumetricLocalizeFace() = default;

CMEGVolumetricLocalizeFace::~CMEGVolumetricLocalizeFace() {
  // The scan must end first: it works with the engine and the pipeline that the next lines
  // release.
  cancelScans();
  m_pEngine.reset();
  m_pPipeline.reset();
  if (m_pDialog) m_pDialog->DestroyWindow();
  m_pDialog.reset();
}

void CMEGVolumetricLocalizeFace::cancelScans() {
  if (m_pDialog) m_pDialog->cancelScan();
}

CMEGVolumScanCAIqv* CMEGVolumetricLocalizeFace::getMEGSrcScnTime(bool create) {
  if (!m_pEngine && create) m_pEngine.reset(new (std::nothrow) CMEGVolumScanCAIqv());
  return m_pEngine.get();
}

CMEGVolumLocalqvTimeqv* CMEGVolumetricLocalizeFace::getMEGVolumLocTime(bool create) {
  if (!m_pPipeline && create) m_pPipeline = makeInitialisedPipeline();
  return m_pPipeline.get();
}

INT_PTR CMEGVolumetricLocalizeFaceqv::showVolumLocalizeTimeDlg(CArrayMEDataSetqv* datasets, CMEGDataProcFaceqv*,
                                                               CFaceAnaDataqv* anatomy, CWnd* parent) {
  if (!m_pDialog) {
    std::unique_ptr<CDlgVolumLocalizeTimeqv> dialog(new (std::nothrow) CDlgVolumLocalizeTimeqv());
    // The dialog stays local until Create succeeds, so a failure leaves m_pDialog null and the
    // next call tries again.
    if (!dialog || !dialog->Create(CDlgVolumLocalizeTimeqv::IDD, nullptr)) return 0;
    m_pDialog = std::move(dialog);
  }
  CMEGVolumScanCAIqv* engine = getMEGSrcScnTime(true);
  CMEGVolumLocalqvTimeqv* pipeline = getMEGVolumLocTime(true);
  if (engine == nullptr || pipeline == nullptr) return 0;
  pipeline->anaDataFace = anatomy;
  m_pDialog->setScanObjects(engine, pipeline, datasets, parent);
  m_pDialog->ShowWindow(SW_SHOW);
  // Without a running scan the question is skipped; No leaves the controls as they are.
  if (!m_pDialog->isScanning() ||
      AfxMessageBox(CString("Source scanning in progress..., update settings?!"), MB_YESNO) == IDYES) {
    m_pDialog->updateCurrentData();
    m_pDialog->loadSettings();
  }
  return 1;
}
