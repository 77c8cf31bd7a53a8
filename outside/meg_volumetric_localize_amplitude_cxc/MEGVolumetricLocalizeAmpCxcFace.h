// CMEGVolumetricLocalizeAmpCxcFaceqv: the front end of the wave-amplitude cross-channel source scan.
// Its window is not built yet: opening it answers 0.
#pragma once

class CArrayMEDataSetqv;
class CMEGDataProcFaceqv;
class CWnd;

class CMEGVolumetricLocalizeAmpCxcFaceqv {
 public:
  CMEGVolumetricLocalizeAmpCxcFaceqv() = default;
  CMEGVolumetricLocalizeAmpCxcFaceqv(const CMEGVolumetricLocalizeAmpCxcFaceqv&) = delete;
  CMEGVolumetricLocalizeAmpCxcFaceqv& operator=(const CMEGVolumetricLocalizeAmpCxcFaceqv&) = delete;
  virtual ~CMEGVolumetricLocalizeAmpCxcFaceqv() = default;

  int showVolumLocalizeWavAmpCxcDlg(CArrayMEDataSetqv* list, CWnd* parent, CMEGDataProcFaceqv* processing);
};
