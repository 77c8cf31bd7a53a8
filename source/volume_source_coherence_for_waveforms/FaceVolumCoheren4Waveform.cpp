// The operations of CFaceVolumCoheren4Waveformqv, answered as the header says.
#include "source/volume_source_coherence_for_waveforms/FaceVolumCoheren4Waveform.h"

int CFaceVolumCoheren4Waveformqv::showDlgWave2VlmSrcCoh(CArrayMEDataSetqv* list, CWnd* parent,
                                                        CMEGDataProcFaceqv* processing) {
  return 0;
}
