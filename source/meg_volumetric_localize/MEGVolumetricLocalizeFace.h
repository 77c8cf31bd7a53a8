// CMEGVolumetricLocalizeFace and CMEGVolumetricLocalizeFaceqv: the front end of the time-domain
// volumetric localisation. It holds the scan pipeline (made on first use, owned by the facade);
// the scan dialog is not built yet, so opening it answers 0.
#pragma once

#include <memory>

class CArrayMEDataSetqv;
class CFaceAnaDataqv;
class CMEGDataProcFaceqv;
class CMEGVolumLocalqvTimeqv;
class CWnd;

class CMEGVolumetricLocalizeFace {
 public:
  CMEGVolumetricLocalizeFace();
  CMEGVolumetricLocalizeFace(const CMEGVolumetricLocalizeFace&) = delete;
  CMEGVolumetricLocalizeFace& operator=(const CMEGVolumetricLocalizeFace&) = delete;
  virtual ~CMEGVolumetricLocalizeFace();

  // The time-domain scan pipeline, made on first use when create is true; null when it does
  // not exist or cannot be made.
  CMEGVolumLocalqvTimeqv* getMEGVolumLocTime(bool create);

 private:
  std::unique_ptr<CMEGVolumLocalqvTimeqv> m_pipeline;
};

class CMEGVolumetricLocalizeFaceqv : public CMEGVolumetricLocalizeFace {
 public:
  CMEGVolumetricLocalizeFaceqv() = default;
  ~CMEGVolumetricLocalizeFaceqv() override = default;

  int showVolumLocalizeTimeDlg(CArrayMEDataSetqv* list, CMEGDataProcFaceqv* processing, CFaceAnaDataqv* anatomy,
                               CWnd* parent);
};
