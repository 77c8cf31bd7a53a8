// The operations of CMEGVolumetricLocalizeTrgClsMkxFace, CMEGVolumetricLocalizeTrgClsMkxFaceqv, answered as the header
// says.
#include "source/meg_volumetric_localize_trigger_class_markers/MEGVolumetricLocalizeTrgClsMkxFace.h"

CMEGVolumLocalqvTimeqv* CMEGVolumetricLocalizeTrgClsMkxFace::getMEGVolumLocTime(bool create) { return nullptr; }
int CMEGVolumetricLocalizeTrgClsMkxFaceqv::showVolumLocalizeTimeTrgClsMkxDlg(CArrayMEDataSetqv* list,
                                                                             CMEGDataProcFaceqv* processing,
                                                                             CFaceAnaDataqv* anatomy, CWnd* parent) {
  return 0;
}
