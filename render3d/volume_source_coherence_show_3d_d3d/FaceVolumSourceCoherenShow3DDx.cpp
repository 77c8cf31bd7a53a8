// The network viewer facade: the window made on first use and shown again on the list.
#include "render3d/volume_source_coherence_show_3d_d3d/FaceVolumSourceCoherenShow3DDx.h"

CFaceVolumSourceCoherenShow3DDx::~CFaceVolumSourceCoherenShow3DDx() = default;

int CFaceVolumSourceCoherenShow3DDx::showDlgVlmSrcCohShow3DDx(CArrayMEDataSetqv*, CWnd*) { return 0; }
