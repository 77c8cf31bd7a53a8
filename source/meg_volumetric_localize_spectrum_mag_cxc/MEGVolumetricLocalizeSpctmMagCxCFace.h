// CMEGVolumetricLocalizeSpctmMagCxCFaceqv: the front end of the spectral magnitude cross-channel volumetric source
// scan. Its scan dialog is not built yet: opening it answers 0.
#pragma once

class CArrayMEDataSetqv;
class CMEGDataProcFaceqv;
class CMEGTimeFreqAnalyzFaceqv;
class CSpctmCCDataPrcsFaceqv;
class CWnd;

class CMEGVolumetricLocalizeSpctmMagCxCFaceqv {
 public:
  CMEGVolumetricLocalizeSpctmMagCxCFaceqv() = default;
  CMEGVolumetricLocalizeSpctmMagCxCFaceqv(const CMEGVolumetricLocalizeSpctmMagCxCFaceqv&) = delete;
  CMEGVolumetricLocalizeSpctmMagCxCFaceqv& operator=(const CMEGVolumetricLocalizeSpctmMagCxCFaceqv&) = delete;
  virtual ~CMEGVolumetricLocalizeSpctmMagCxCFaceqv() = default;

  int showDlgSpctmMagCxCVlmSrcScan(CArrayMEDataSetqv* list, CMEGTimeFreqAnalyzFaceqv* timeFrequency,
                                   CMEGDataProcFaceqv* processing, CSpctmCCDataPrcsFaceqv* cxcProcessing, CWnd* parent);
};
