// The operations of CMEGVolumetricLocalizeSpctmFaceqv, answered as the header says.
#include "source/meg_volumetric_localize_spectrum/MEGVolumetricLocalizeSpctmFace.h"

int CMEGVolumetricLocalizeSpctmFaceqv::showDlgSpctmVlmSrcScan(CArrayMEDataSetqv* list,
                                                              CMEGTimeFreqAnalyzFaceqv* timeFrequency,
                                                              CMEGDataProcFaceqv* processing,
                                                              CSpctmCCDataPrcsFaceqv* cxcProcessing, CWnd* parent) {
  return 0;
}
