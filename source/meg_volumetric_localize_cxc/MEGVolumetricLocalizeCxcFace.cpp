// The operations of CMEGVolumetricLocalizeCxcFaceqv, answered as the header says.
#include "source/meg_volumetric_localize_cxc/MEGVolumetricLocalizeCxcFace.h"

int CMEGVolumetricLocalizeCxcFaceqv::showVolumLocalizeTimeCxcDlg(CArrayMEDataSetqv* list, CWnd* parent,
                                                                 CMEGDataProcFaceqv* processing) {
  return 0;
}
