// C3DPtB2aBasicOperate: basic point operations: grey thresholds, clears and copies over the whole volume.
#include "anatomy/segmentation/3DPtB2aBasicOperate.h"
