// CMEGVolumetricLocalizeSrcWaveFaceqv: the front end of the source-wave beamformer volumetric source scan. Its scan
// dialog is not built yet: opening it answers 0.
#pragma once

class CArrayMEDataSetqv;
class CMEGDataProcFaceqv;
class CMEGTimeFreqAnalyzFaceqv;
class CSpctmCCDataPrcsFaceqv;
class CWnd;

class CMEGVolumetricLocalizeSrcWaveFaceqv {
 public:
  CMEGVolumetricLocalizeSrcWaveFaceqv() = default;
  CMEGVolumetricLocalizeSrcWaveFaceqv(const CMEGVolumetricLocalizeSrcWaveFaceqv&) = delete;
  CMEGVolumetricLocalizeSrcWaveFaceqv& operator=(const CMEGVolumetricLocalizeSrcWaveFaceqv&) = delete;
  virtual ~CMEGVolumetricLocalizeSrcWaveFaceqv() = default;

  int showDlgSrcWaveBeamform(CArrayMEDataSetqv* list, CMEGTimeFreqAnalyzFaceqv* timeFrequency,
                             CMEGDataProcFaceqv* processing, CSpctmCCDataPrcsFaceqv* cxcProcessing, CWnd* parent);
};
