// The operations of CMEGVolumetricLocalizeSpctmCxCFaceqv, answered as the header says.
#include "source/meg_volumetric_localize_spectrum_cxc/MEGVolumetricLocalizeSpctmCxCFace.h"

int CMEGVolumetricLocalizeSpctmCxCFaceqv::showDlgSpctmCxCVlmSrcScan(CArrayMEDataSetqv* list,
                                                                    CMEGTimeFreqAnalyzFaceqv* timeFrequency,
                                                                    CMEGDataProcFaceqv* processing,
                                                                    CSpctmCCDataPrcsFaceqv* cxcProcessing,
                                                                    CWnd* parent) {
  return 0;
}
