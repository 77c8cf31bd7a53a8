// CMEGVolumetricLocalizeSpctmFace and CMEGVolumetricLocalizeSpctmFaceqv: the front end of the
// spectral volumetric localisation. The facade owns the scan set-up object (engine and
// pipeline) and the scan dialog, both made on the first show; the program calls
// showDlgSpctmVlmSrcScan and, when the document closes, cancelScans.
#pragma once

#include <memory>

class CArrayMEDataSetqv;
class CDlgVolumLocalizeSpctmqv;
class CMEGDataProcFaceqv;
class CMEGSrcScnSpctmFaceqv;
class CMEGTimeFreqAnalyzFaceqv;
class CSpctmCCDataPrcsFaceqv;
class CWnd;

class CMEGVolumetricLocalizeSpctmFace {
 public:
  CMEGVolumetricLocalizeSpctmFace();
  CMEGVolumetricLocalizeSpctmFace(const CMEGVolumetricLocalizeSpctmFace&) = delete;
  CMEGVolumetricLocalizeSpctmFace& operator=(const CMEGVolumetricLocalizeSpctmFace&) = delete;
  // Stops a running scan and waits for it, then deletes the set-up object and the dialog.
  virtual ~CMEGVolumetricLocalizeSpctmFace();

  // The set-up object, made (without engine and pipeline) when create is true and there is none.
  CMEGSrcScnSpctmFaceqv* getMEGVolumLocSpctmqv(bool create);
  CDlgVolumLocalizeSpctmqv* getDialog() const { return m_pDialog.get(); }
  // Stops a running scan and waits for its end (the document calls it when it closes).
  void cancelScans();

 protected:
  std::unique_ptr<CMEGSrcScnSpctmFaceqv> m_pSetup;
  std::unique_ptr<CDlgVolumLocalizeSpctmqv> m_pDialog;
};

class CMEGVolumetricLocalizeSpctmFaceqv : public CMEGVolumetricLocalizeSpctmFace {
 public:
  // Shows the scan dialog (made on the first call) for the document's datasets with the
  // time-frequency, data processing and cross-channel facades; parent is not used. 1 when
  // shown, 0 when the dialog or the set-up object cannot be made. While a scan runs the dialog
  // is only shown: its settings are reloaded when the scan has ended.
  int showDlgSpctmVlmSrcScan(CArrayMEDataSetqv* datasets, CMEGTimeFreqAnalyzFaceqv* timeFrequency,
                             CMEGDataProcFaceqv* dataProcessing, CSpctmCCDataPrcsFaceqv* crossChannel, CWnd* parent);
};
