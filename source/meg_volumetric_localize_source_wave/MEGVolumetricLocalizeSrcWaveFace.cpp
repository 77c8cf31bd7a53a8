// The operations of CMEGVolumetricLocalizeSrcWaveFaceqv, answered as the header says.
#include "source/meg_volumetric_localize_source_wave/MEGVolumetricLocalizeSrcWaveFace.h"

int CMEGVolumetricLocalizeSrcWaveFaceqv::showDlgSrcWaveBeamform(CArrayMEDataSetqv* list,
                                                                CMEGTimeFreqAnalyzFaceqv* timeFrequency,
                                                                CMEGDataProcFaceqv* processing,
                                                                CSpctmCCDataPrcsFaceqv* cxcProcessing, CWnd* parent) {
  return 0;
}
