// CMEGVolumetricLocalizeTrgClsMkxFace and CMEGVolumetricLocalizeTrgClsMkxFaceqv: the front end of
// the volumetric localisation around the marks of a trigger, marker, segment, classifier class,
// threshold peak, pattern-match mark or AI component. The facade owns the scan dialog (made on the
// first show), the marker pipeline and its engine; the program calls
// showVolumLocalizeTimeTrgClsMkxDlg and, when the document closes, cancelScans.
#pragma once

#include "afx/Types.h"

#include <memory>

class CArrayMEDataSetqv;
class CDlgVolumLocalizeTimeTrgClsMkxqv;
class CFaceAnaDataqv;
class CMEGDataProcFaceqv;
class CMEGVolumLocalTrgClsMksqvTimeqv;
class CMEGVolumScanCaiTrgClsMksqv;
class CWnd;

class CMEGVolumetricLocalizeTrgClsMkxFace {
 public:
  CMEGVolumetricLocalizeTrgClsMkxFace();
  CMEGVolumetricLocalizeTrgClsMkxFace(const CMEGVolumetricLocalizeTrgClsMkxFace&) = delete;
  CMEGVolumetricLocalizeTrgClsMkxFace& operator=(const CMEGVolumetricLocalizeTrgClsMkxFace&) = delete;
  // Stops a running scan and waits for it, then deletes the engine, the pipeline and the dialog.
  virtual ~CMEGVolumetricLocalizeTrgClsMkxFace();

  // The pipeline, made and initialised (forward, inverse, settings image, default region) on
  // first use when create is true; null when that fails (a failed pipeline is not kept).
  CMEGVolumLocalTrgClsMksqvTimeqv* getMEGVolumLocTime(bool create);
  // The engine, made on first use when create is true; null when it cannot be made.
  CMEGVolumScanCaiTrgClsMksqv* getMEGSrcScnTime(bool create);
  CDlgVolumLocalizeTimeTrgClsMkxqv* getDialog() const { return m_pDialog.get(); }
  // Stops a running scan and waits for its end (the document calls it when it closes).
  void cancelScans();

 protected:
  std::unique_ptr<CDlgVolumLocalizeTimeTrgClsMkxqv> m_pDialog;
  std::unique_ptr<CMEGVolumLocalTrgClsMksqvTimeqv> m_pPipeline;
  std::unique_ptr<CMEGVolumScanCaiTrgClsMksqv> m_pEngine;
};

class CMEGVolumetricLocalizeTrgClsMkxFaceqv : public CMEGVolumetricLocalizeTrgClsMkxFace {
 public:
  CMEGVolumetricLocalizeTrgClsMkxFaceqv() = default;
  ~CMEGVolumetricLocalizeTrgClsMkxFaceqv() override = default;

  // Shows the scan dialog (made on the first call) for the document's datasets; parent receives
  // 33666 when a scan has made its images. While a scan runs the dialog is only brought forward. The processing and anatomy facades are not used. 1 when shown, 0 when the
  // engine, the pipeline or the dialog cannot be made.
  int showVolumLocalizeTimeTrgClsMkxDlg(CArrayMEDataSetqv* list, CMEGDataProcFaceqv* processing,
                                        CFaceAnaDataqv* anatomy, CWnd* parent);
};
