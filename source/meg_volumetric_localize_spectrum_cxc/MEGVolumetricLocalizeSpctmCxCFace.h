// CMEGVolumetricLocalizeSpctmCxCFace and CMEGVolumetricLocalizeSpctmCxCFaceqv: the front end
// of the spectral cross-channel volumetric localisation. The facade owns the scan dialog (made
// on the first show), which owns its engine and pipeline; the program calls
// showDlgSpctmCxCVlmSrcScan and, when the document closes, cancelScans.
#pragma once

#include <memory>

class CArrayMEDataSetqv;
class CDlgVolumLocalizeSpctmCxCqv;
class CMEGDataProcFaceqv;
class CMEGTimeFreqAnalyzFaceqv;
class CSpctmCCDataPrcsFaceqv;
class CWnd;

class CMEGVolumetricLocalizeSpctmCxCFace {
 public:
  CMEGVolumetricLocalizeSpctmCxCFace();
  CMEGVolumetricLocalizeSpctmCxCFace(const CMEGVolumetricLocalizeSpctmCxCFace&) = delete;
  CMEGVolumetricLocalizeSpctmCxCFace& operator=(const CMEGVolumetricLocalizeSpctmCxCFace&) = delete;
  // Stops a running scan and waits for it, then destroys the dialog.
  virtual ~CMEGVolumetricLocalizeSpctmCxCFace();

  CDlgVolumLocalizeSpctmCxCqv* getDialog() const { return m_pDialog.get(); }
  void cancelScans();

 protected:
  std::unique_ptr<CDlgVolumLocalizeSpctmCxCqv> m_pDialog;
};

class CMEGVolumetricLocalizeSpctmCxCFaceqv : public CMEGVolumetricLocalizeSpctmCxCFace {
 public:
  // Shows the scan dialog (made on the first call) for the document's datasets with the
  // time-frequency, data processing and cross-channel facades; parent is not used. 1 when
  // shown (0 only when the dialog cannot be made). While a scan runs the dialog is only shown.
  int showDlgSpctmCxCVlmSrcScan(CArrayMEDataSetqv* datasets, CMEGTimeFreqAnalyzFaceqv* timeFrequency,
                                CMEGDataProcFaceqv* dataProcessing, CSpctmCCDataPrcsFaceqv* crossChannel,
                                CWnd* parent);
};
