// The operations of CMEGVolumetricLocalizeFace, CMEGVolumetricLocalizeFaceqv, answered as the header says.
#include "source/meg_volumetric_localize/MEGVolumetricLocalizeFace.h"

CMEGVolumLocalqvTimeqv* CMEGVolumetricLocalizeFace::getMEGVolumLocTime(bool create) { return nullptr; }
int CMEGVolumetricLocalizeFaceqv::showVolumLocalizeTimeDlg(CArrayMEDataSetqv* list, CMEGDataProcFaceqv* processing,
                                                           CFaceAnaDataqv* anatomy, CWnd* parent) {
  return 0;
}
