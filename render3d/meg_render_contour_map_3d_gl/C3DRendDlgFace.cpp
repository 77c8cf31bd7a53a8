// The operations of C3DRendDlgFaceqv, answered as the header says.
#include "render3d/meg_render_contour_map_3d_gl/C3DRendDlgFace.h"

int C3DRendDlgFaceqv::updateContourMap() { return 0; }
int C3DRendDlgFaceqv::updateContourMapSelectChannel() { return 0; }
