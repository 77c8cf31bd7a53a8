// The coil, direction, mark, electrode and SEEG drawings of the sensor array.
#include "render3d/meg_sensor_source_3d_d3d/StatD3DM02Coils.h"
