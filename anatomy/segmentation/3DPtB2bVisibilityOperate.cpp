// The visibility layer has no operations of its own.
#include "anatomy/segmentation/3DPtB2bVisibilityOperate.h"
