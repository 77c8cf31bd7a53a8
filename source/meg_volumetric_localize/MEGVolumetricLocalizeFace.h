// CMEGVolumetricLocalizeFace and CMEGVolumetricLocalizeFaceqv: the front end of the time-domain
// volumetric localisation. The scan pipeline and its dialog are not built yet: there is no
// pipeline and opening the dialog answers 0.
#pragma once

class CArrayMEDataSetqv;
class CFaceAnaDataqv;
class CMEGDataProcFaceqv;
class CMEGVolumLocalqvTimeqv;
class CWnd;

class CMEGVolumetricLocalizeFace {
 public:
  CMEGVolumetricLocalizeFace() = default;
  CMEGVolumetricLocalizeFace(const CMEGVolumetricLocalizeFace&) = delete;
  CMEGVolumetricLocalizeFace& operator=(const CMEGVolumetricLocalizeFace&) = delete;
  virtual ~CMEGVolumetricLocalizeFace() = default;

  // The time-domain scan pipeline, made on first use; null when it cannot be made.
  CMEGVolumLocalqvTimeqv* getMEGVolumLocTime(bool create);
};

class CMEGVolumetricLocalizeFaceqv : public CMEGVolumetricLocalizeFace {
 public:
  CMEGVolumetricLocalizeFaceqv() = default;
  ~CMEGVolumetricLocalizeFaceqv() override = default;

  int showVolumLocalizeTimeDlg(CArrayMEDataSetqv* list, CMEGDataProcFaceqv* processing, CFaceAnaDataqv* anatomy,
                               CWnd* parent);
};
