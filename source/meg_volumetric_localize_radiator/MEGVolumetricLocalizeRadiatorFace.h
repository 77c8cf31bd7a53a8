// CMEGVolumetricLocalizeRadiatorFace and CMEGVolumetricLocalizeRadiatorFaceqv: the front end of
// the multipolar (radiator) source scan. The facade owns the scan dialog (made on the first
// show), the radiator pipeline and its engine; the program calls showDlgVolumLocaSrcRad and, when
// the document closes, cancelScans.
#pragma once

#include "afx/Types.h"

#include <memory>

class CArrayMEDataSetqv;
class CDlgVolumLocalizeRadiatorqv;
class CMEGDataProcFaceqv;
class CMEGVlmScnRadiatorqv;
class CMEGWaveRadiatorSrcPrcsqv;
class CWnd;

class CMEGVolumetricLocalizeRadiatorFace {
 public:
  CMEGVolumetricLocalizeRadiatorFace();
  CMEGVolumetricLocalizeRadiatorFace(const CMEGVolumetricLocalizeRadiatorFace&) = delete;
  CMEGVolumetricLocalizeRadiatorFace& operator=(const CMEGVolumetricLocalizeRadiatorFace&) = delete;
  // Stops a running scan and waits for it, then deletes the engine, the pipeline and the dialog.
  virtual ~CMEGVolumetricLocalizeRadiatorFace();

  // The engine, made on first use when create is true; null when it cannot be made.
  CMEGVlmScnRadiatorqv* getMEGSrcScnTime(bool create);
  // The pipeline, made and initialised (forward, radiator data, settings image, default region)
  // on first use when create is true; null when that fails (a failed pipeline is not kept).
  CMEGWaveRadiatorSrcPrcsqv* getMEGVolumLocTime(bool create);
  CDlgVolumLocalizeRadiatorqv* getDialog() const { return m_pDialog.get(); }
  // Stops a running scan and waits for its end (the document calls it when it closes).
  void cancelScans();

 protected:
  std::unique_ptr<CDlgVolumLocalizeRadiatorqv> m_pDialog;
  std::unique_ptr<CMEGWaveRadiatorSrcPrcsqv> m_pPipeline;
  std::unique_ptr<CMEGVlmScnRadiatorqv> m_pEngine;
};

class CMEGVolumetricLocalizeRadiatorFaceqv : public CMEGVolumetricLocalizeRadiatorFace {
 public:
  CMEGVolumetricLocalizeRadiatorFaceqv() = default;
  ~CMEGVolumetricLocalizeRadiatorFaceqv() override = default;

  // Shows the scan dialog (made on the first call) for the document's datasets, with the data
  // processing facade for the "Current" filter; parent receives 33666 when a scan has made its
  // images. While a scan runs the dialog is only brought forward. 1 when shown, 0 when the
  // engine, the pipeline or the dialog cannot be made.
  int showDlgVolumLocaSrcRad(CArrayMEDataSetqv* datasets, CMEGDataProcFaceqv* dataProcessing, CWnd* parent);
};
