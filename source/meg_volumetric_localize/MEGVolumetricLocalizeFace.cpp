// The front end of the time-domain volumetric localisation.
#include "source/meg_volumetric_localize/MEGVolumetricLocalizeFace.h"

#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"

#include <new>

CMEGVolumetricLocalizeFace::CMEGVolumetricLocalizeFace() = default;
CMEGVolumetricLocalizeFace::~CMEGVolumetricLocalizeFace() = default;

CMEGVolumLocalqvTimeqv* CMEGVolumetricLocalizeFace::getMEGVolumLocTime(bool create) {
  if (!m_pipeline && create) m_pipeline.reset(new (std::nothrow) CMEGVolumLocalqvTimeqv);
  return m_pipeline.get();
}

int CMEGVolumetricLocalizeFaceqv::showVolumLocalizeTimeDlg(CArrayMEDataSetqv*, CMEGDataProcFaceqv*, CFaceAnaDataqv*,
                                                           CWnd*) {
  return 0;
}
