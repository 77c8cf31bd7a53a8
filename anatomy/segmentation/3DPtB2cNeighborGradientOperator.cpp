// C3DPtB2cNeighborGradientOperator: neighbour-gradient operations: darkening dark voxels near bright ones.
#include "anatomy/segmentation/3DPtB2cNeighborGradientOperator.h"
