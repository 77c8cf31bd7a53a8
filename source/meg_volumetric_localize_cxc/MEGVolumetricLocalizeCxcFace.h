// CMEGVolumetricLocalizeCxcFaceqv: the front end of the volumetric localisation of waveform
// cross-channel data. Its scan dialog is not built yet: opening it answers 0.
#pragma once

class CArrayMEDataSetqv;
class CMEGDataProcFaceqv;
class CWnd;

class CMEGVolumetricLocalizeCxcFaceqv {
 public:
  CMEGVolumetricLocalizeCxcFaceqv() = default;
  CMEGVolumetricLocalizeCxcFaceqv(const CMEGVolumetricLocalizeCxcFaceqv&) = delete;
  CMEGVolumetricLocalizeCxcFaceqv& operator=(const CMEGVolumetricLocalizeCxcFaceqv&) = delete;
  virtual ~CMEGVolumetricLocalizeCxcFaceqv() = default;

  int showVolumLocalizeTimeCxcDlg(CArrayMEDataSetqv* list, CWnd* parent, CMEGDataProcFaceqv* processing);
};
