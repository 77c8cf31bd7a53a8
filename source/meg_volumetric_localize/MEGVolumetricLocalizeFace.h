// CMEGVolumetricLocalizeFace and CMEGVolumetricLocalizeFaceqv: the front end of the time-domain
// volumetric localisation. The facade owns the scan dialog (made on the first show), the scan
// pipeline and the cell-assembly engine; the program calls showVolumLocalizeTimeDlg and, when
// the document closes, cancelScans.
#pragma once

#include "afx/Types.h"

#include <memory>

class CArrayMEDataSetqv;
class CDlgVolumLocalizeTimeqv;
class CFaceAnaDataqv;
class CMEGDataProcFaceqv;
class CMEGVolumLocalqvTimeqv;
class CMEGVolumScanCAIqv;
class CWnd;

class CMEGVolumetricLocalizeFace {
 public:
  CMEGVolumetricLocalizeFace();
  CMEGVolumetricLocalizeFace(const CMEGVolumetricLocalizeFace&) = delete;
  CMEGVolumetricLocalizeFace& operator=(const CMEGVolumetricLocalizeFace&) = delete;
  // Stops a running scan and waits for it, then deletes the engine, the pipeline and the dialog.
  virtual ~CMEGVolumetricLocalizeFace();

  // The engine, made on first use when create is true; null when it does not exist or cannot
  // be made.
  CMEGVolumScanCAIqv* getMEGSrcScnTime(bool create);
  // The pipeline, made and initialised (forward, inverse, settings image, default region) on
  // first use when create is true; null when it does not exist or its initialisation failed
  // (a pipeline that failed is not kept).
  CMEGVolumLocalqvTimeqv* getMEGVolumLocTime(bool create);
  CDlgVolumLocalizeTimeqv* getDialog() const { return m_pDialog.get(); }
  // Stops a running scan and waits for its end (the document calls it when it closes).
  void cancelScans();

 protected:
  std::unique_ptr<CDlgVolumLocalizeTimeqv> m_pDialog;
  std::unique_ptr<CMEGVolumLocalqvTimeqv> m_pPipeline;
  std::unique_ptr<CMEGVolumScanCAIqv> m_pEngine;
};

class CMEGVolumetricLocalizeFaceqv : public CMEGVolumetricLocalizeFace {
 public:
  CMEGVolumetricLocalizeFaceqv() = default;
  ~CMEGVolumetricLocalizeFaceqv() override = default;

  // Shows the scan dialog (made on the first call) for the document's datasets; the data
  // processing facade is accepted and not used; parent receives 33666 when a scan has made its
  // images. 1 when shown, 0 when the dialog, engine or pipeline cannot be made.
  INT_PTR showVolumLocalizeTimeDlg(CArrayMEDataSetqv* datasets, CMEGDataProcFaceqv* dataProcessing,
                                   CFaceAnaDataqv* anatomy, CWnd* parent);
};
