// The operations of CFaceVolumSourceCoherenShow3DDxqv, answered as the header says.
#include "render3d/volume_source_coherence_show_3d_d3d/FaceVolumSourceCoherenShow3DDx.h"

int CFaceVolumSourceCoherenShow3DDxqv::showDlgVlmSrcCohShow3DDx(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
