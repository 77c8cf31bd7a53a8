// CMEGVolumetricLocalizeSpctmCxCFaceqv: the front end of the spectral cross-channel volumetric source scan. Its scan
// dialog is not built yet: opening it answers 0.
#pragma once

class CArrayMEDataSetqv;
class CMEGDataProcFaceqv;
class CMEGTimeFreqAnalyzFaceqv;
class CSpctmCCDataPrcsFaceqv;
class CWnd;

class CMEGVolumetricLocalizeSpctmCxCFaceqv {
 public:
  CMEGVolumetricLocalizeSpctmCxCFaceqv() = default;
  CMEGVolumetricLocalizeSpctmCxCFaceqv(const CMEGVolumetricLocalizeSpctmCxCFaceqv&) = delete;
  CMEGVolumetricLocalizeSpctmCxCFaceqv& operator=(const CMEGVolumetricLocalizeSpctmCxCFaceqv&) = delete;
  virtual ~CMEGVolumetricLocalizeSpctmCxCFaceqv() = default;

  int showDlgSpctmCxCVlmSrcScan(CArrayMEDataSetqv* list, CMEGTimeFreqAnalyzFaceqv* timeFrequency,
                                CMEGDataProcFaceqv* processing, CSpctmCCDataPrcsFaceqv* cxcProcessing, CWnd* parent);
};
