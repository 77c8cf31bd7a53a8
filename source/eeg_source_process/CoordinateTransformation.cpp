// Rotations, spherical coordinates, tangent frames, point shifts and Legendre functions.
#include "source/eeg_source_process/CoordinateTransformation.h"
