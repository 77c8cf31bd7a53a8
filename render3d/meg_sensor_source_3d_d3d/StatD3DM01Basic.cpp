// The value colours, the colour autofit and the fitted sensor spheres.
#include "render3d/meg_sensor_source_3d_d3d/StatD3DM01Basic.h"
