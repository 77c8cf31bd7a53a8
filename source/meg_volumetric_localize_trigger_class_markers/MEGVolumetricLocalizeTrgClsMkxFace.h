// CMEGVolumetricLocalizeTrgClsMkxFace and CMEGVolumetricLocalizeTrgClsMkxFaceqv: the front end of
// the volumetric localisation by marks, trial classes and triggers. The scan pipeline and its
// dialog are not built yet: there is no pipeline and opening the dialog answers 0.
#pragma once

class CArrayMEDataSetqv;
class CFaceAnaDataqv;
class CMEGDataProcFaceqv;
class CMEGVolumLocalqvTimeqv;
class CWnd;

class CMEGVolumetricLocalizeTrgClsMkxFace {
 public:
  CMEGVolumetricLocalizeTrgClsMkxFace() = default;
  CMEGVolumetricLocalizeTrgClsMkxFace(const CMEGVolumetricLocalizeTrgClsMkxFace&) = delete;
  CMEGVolumetricLocalizeTrgClsMkxFace& operator=(const CMEGVolumetricLocalizeTrgClsMkxFace&) = delete;
  virtual ~CMEGVolumetricLocalizeTrgClsMkxFace() = default;

  // The time-domain scan pipeline, made on first use; null when it cannot be made.
  CMEGVolumLocalqvTimeqv* getMEGVolumLocTime(bool create);
};

class CMEGVolumetricLocalizeTrgClsMkxFaceqv : public CMEGVolumetricLocalizeTrgClsMkxFace {
 public:
  CMEGVolumetricLocalizeTrgClsMkxFaceqv() = default;
  ~CMEGVolumetricLocalizeTrgClsMkxFaceqv() override = default;

  int showVolumLocalizeTimeTrgClsMkxDlg(CArrayMEDataSetqv* list, CMEGDataProcFaceqv* processing,
                                        CFaceAnaDataqv* anatomy, CWnd* parent);
};
