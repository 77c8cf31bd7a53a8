// C3DPtB4Mark3D: marking in 3D, region growing and directional layers.
#include "anatomy/segmentation/3DPtB4Mark3D.h"
