// C3DPtB4Segment: segment fills, cuts, slice shapes, dilation and grey shaping.
#include "anatomy/segmentation/3DPtB4Segment.h"
