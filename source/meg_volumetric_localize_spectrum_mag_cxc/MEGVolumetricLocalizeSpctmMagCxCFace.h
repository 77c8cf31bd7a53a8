// CMEGVolumetricLocalizeSpctmMagCxCFace and CMEGVolumetricLocalizeSpctmMagCxCFaceqv: the front end
// of the spectral-magnitude CxC volumetric source scan. The facade holds only the scan dialog
// (made on the first show), which owns its pipeline and engine; the program calls
// showDlgSpctmMagCxCVlmSrcScan and, when the document closes, cancelScans.
#pragma once

#include <memory>

class CArrayMEDataSetqv;
class CDlgVolumLocalizeSpctmMagCxCqv;
class CMEGDataProcFaceqv;
class CMEGTimeFreqAnalyzFaceqv;
class CSpctmCCDataPrcsFaceqv;
class CWnd;

class CMEGVolumetricLocalizeSpctmMagCxCFace {
 public:
  CMEGVolumetricLocalizeSpctmMagCxCFace();
  CMEGVolumetricLocalizeSpctmMagCxCFace(const CMEGVolumetricLocalizeSpctmMagCxCFace&) = delete;
  CMEGVolumetricLocalizeSpctmMagCxCFace& operator=(const CMEGVolumetricLocalizeSpctmMagCxCFace&) = delete;
  // Stops a running scan or test and waits for it, then destroys the dialog.
  virtual ~CMEGVolumetricLocalizeSpctmMagCxCFace();

  CDlgVolumLocalizeSpctmMagCxCqv* getDialog() const { return m_pDialog.get(); }
  // Stops a running scan or test and waits for its end (the document calls it when it closes).
  void cancelScans();

 protected:
  std::unique_ptr<CDlgVolumLocalizeSpctmMagCxCqv> m_pDialog;
};

class CMEGVolumetricLocalizeSpctmMagCxCFaceqv : public CMEGVolumetricLocalizeSpctmMagCxCFace {
 public:
  // Shows the scan dialog (made on the first call) for the document's datasets and reloads its
  // settings, also while a scan runs; the pipeline filters with dataProcessing, parent hears
  // 33666 when a scan has made its images. timeFrequency and crossChannel are not used. 1 when
  // shown, 0 when the dialog cannot be made.
  int showDlgSpctmMagCxCVlmSrcScan(CArrayMEDataSetqv* datasets, CMEGTimeFreqAnalyzFaceqv* timeFrequency,
                                   CMEGDataProcFaceqv* dataProcessing, CSpctmCCDataPrcsFaceqv* crossChannel,
                                   CWnd* parent);
};
