// C3DPtB4Mark2D: marking per slice, seeded and edge marking.
#include "anatomy/segmentation/3DPtB4Mark2D.h"
