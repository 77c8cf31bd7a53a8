// The front end of the volumetric localisation around the marks of one marker.
#include "source/meg_volumetric_localize_trigger_class_markers/MEGVolumetricLocalizeTrgClsMkxFace.h"

#include "source/cai_engines/meg_cell_assemble_image_trigger_class_markers/MEGVolumScanCaiTrgClsMks.h"
#include "source/meg_volumetric_localize_trigger_class_markers/DlgVolumLocalizeTimeTrgClsMkx.h"
#include "source/scan_pipelines/meg_basic_process_trigger_class_markers/MEGVolumLocalTrgClsMks.h"

#include <new>

// Defined here because the unique_ptr members need the complete dialog, pipeline and engine types,
// which the header only declares.
CMEGVolumetricLocalizeTrgClsMkxFace::CMEGVolumetricLocalizeTrgClsMkxFace() = default;

// The scan must end first, since its worker uses the engine and the pipeline. The engine goes
// before the pipeline it points to, and the window is destroyed while its dialog object still
// exists.
CMEGVolumetricLocalizeTrgClsMkxFace::~CMEGVolumetricLocalizeTrgClsMkxFace() {
  cancelScans();
  m_pEngine.reset();
  m_pPipeline.reset();
  if (m_pDialog) m_pDialog->DestroyWindow();
  m_pDialog.reset();
}

void CMEGVolumetricLocalizeTrgClsMkxFace::cancelScans() {
  if (m_pDialog) m_pDialog->cancelScan();
}

// A failed creation leaves the member null, so the next call with create tries again.
CMEGVolumLocalTrgClsMksqvTimeqv* CMEGVolumetricLocalizeTrgClsMkxFace::getMEGVolumLocTime(bool create) {
  if (!m_pPipeline && create) m_pPipeline = makeInitialisedMarkerPipeline();
  return m_pPipeline.get();
}

CMEGVolumScanCaiTrgClsMksqv* CMEGVolumetricLocalizeTrgClsMkxFace::getMEGSrcScnTime(bool create) {
  if (!m_pEngine && create) m_pEngine.reset(new (std::nothrow) CMEGVolumScanCaiTrgClsMksqv());
  return m_pEngine.get();
}

int CMEGVolumetricLocalizeTrgClsMkxFaceqv::showVolumLocalizeTimeTrgClsMkxDlg(CArrayMEDataSetqv* list,
                                                                             CMEGDataProcFaceqv*, CFaceAnaDataqv*,
                                                                             CWnd* parent) {
  // The dialog is kept only once its window exists, so a failed Create is retried on the next
  // show.
  if (!m_pDialog) {
    std::unique_ptr<CDlgVolumLocalizeTimeTrgClsMkxqv> dialog(new (std::nothrow) CDlgVolumLocalizeTimeTrgClsMkxqv());
    if (!dialog || !dialog->Create(CDlgVolumLocalizeTimeTrgClsMkxqv::IDD, nullptr)) return 0;
    m_pDialog = std::move(dialog);
  }
  CMEGVolumScanCaiTrgClsMksqv* engine = getMEGSrcScnTime(true);
  CMEGVolumLocalTrgClsMksqvTimeqv* pipeline = getMEGVolumLocTime(true);
  if (engine == nullptr || pipeline == nullptr) return 0;
  const bool scanning = m_pDialog->isScanning();
  // A running engine keeps the settings it was started with.
  if (!scanning) engine->setSettings(pipeline);
  m_pDialog->setScanObjects(engine, pipeline, list, parent);
  m_pDialog->ShowWindow(SW_SHOW);
  // The question is asked only during a scan; answering No skips the reload but still counts as
  // shown.
  if (!scanning ||
      AfxMessageBox(CString("Source scanning in progress..., update settings?!"), MB_YESNO) == IDYES) {
    m_pDialog->updateCurrentData();
    m_pDialog->loadSettings();
  }
  return 1;
}
