// The operations of CMEGVolumetricLocalizeRadiatorFaceqv, answered as the header says.
#include "source/meg_volumetric_localize_radiator/MEGVolumetricLocalizeRadiatorFace.h"

int CMEGVolumetricLocalizeRadiatorFaceqv::showDlgVolumLocaSrcRad(CArrayMEDataSetqv* list,
                                                                 CMEGDataProcFaceqv* processing, CWnd* parent) {
  return 0;
}
