// The operations of CFaceVolumSourceCoherenProcessqv, answered as the header says.
#include "source/volume_source_coherence_process/FaceVolumSourceCoherenProcess.h"

int CFaceVolumSourceCoherenProcessqv::showDlgVlmSrc2VlmSrcCoh(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
