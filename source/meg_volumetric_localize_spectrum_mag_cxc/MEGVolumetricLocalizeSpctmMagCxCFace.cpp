// The operations of CMEGVolumetricLocalizeSpctmMagCxCFaceqv, answered as the header says.
#include "source/meg_volumetric_localize_spectrum_mag_cxc/MEGVolumetricLocalizeSpctmMagCxCFace.h"

int CMEGVolumetricLocalizeSpctmMagCxCFaceqv::showDlgSpctmMagCxCVlmSrcScan(CArrayMEDataSetqv* list,
                                                                          CMEGTimeFreqAnalyzFaceqv* timeFrequency,
                                                                          CMEGDataProcFaceqv* processing,
                                                                          CSpctmCCDataPrcsFaceqv* cxcProcessing,
                                                                          CWnd* parent) {
  return 0;
}
