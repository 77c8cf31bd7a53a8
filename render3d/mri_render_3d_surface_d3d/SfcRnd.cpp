// The settings shared by every surface renderer.
#include "render3d/mri_render_3d_surface_d3d/SfcRnd.h"

INT32 CSfcRnd::m_nCutEdgeSz = 1;
