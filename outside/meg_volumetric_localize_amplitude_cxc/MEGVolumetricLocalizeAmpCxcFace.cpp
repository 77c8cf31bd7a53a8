// The operations of CMEGVolumetricLocalizeAmpCxcFaceqv, answered as the header says.
#include "outside/meg_volumetric_localize_amplitude_cxc/MEGVolumetricLocalizeAmpCxcFace.h"

int CMEGVolumetricLocalizeAmpCxcFaceqv::showVolumLocalizeWavAmpCxcDlg(CArrayMEDataSetqv* list, CWnd* parent,
                                                                      CMEGDataProcFaceqv* processing) {
  return 0;
}
