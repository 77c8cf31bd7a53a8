// The operations of CFaceSourceCoherence3DDxqv, answered as the header says.
#include "render3d/source_coherence_show_3d_d3d/FaceSourceCoherence3DDx.h"

int CFaceSourceCoherence3DDxqv::showDlgSrcCoh3D(CArrayMEDataSetqv* list) { return 0; }
