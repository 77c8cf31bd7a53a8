// CMEGVolumetricLocalizeSpctmFaceqv: the front end of the spectral magnitude volumetric source scan. Its scan dialog is
// not built yet: opening it answers 0.
#pragma once

class CArrayMEDataSetqv;
class CMEGDataProcFaceqv;
class CMEGTimeFreqAnalyzFaceqv;
class CSpctmCCDataPrcsFaceqv;
class CWnd;

class CMEGVolumetricLocalizeSpctmFaceqv {
 public:
  CMEGVolumetricLocalizeSpctmFaceqv() = default;
  CMEGVolumetricLocalizeSpctmFaceqv(const CMEGVolumetricLocalizeSpctmFaceqv&) = delete;
  CMEGVolumetricLocalizeSpctmFaceqv& operator=(const CMEGVolumetricLocalizeSpctmFaceqv&) = delete;
  virtual ~CMEGVolumetricLocalizeSpctmFaceqv() = default;

  int showDlgSpctmVlmSrcScan(CArrayMEDataSetqv* list, CMEGTimeFreqAnalyzFaceqv* timeFrequency,
                             CMEGDataProcFaceqv* processing, CSpctmCCDataPrcsFaceqv* cxcProcessing, CWnd* parent);
};
