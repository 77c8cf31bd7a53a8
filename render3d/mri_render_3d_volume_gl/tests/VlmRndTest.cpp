// placeholder
#include "render3d/mri_render_3d_volume_gl/VlmRnd.h"
