// C3DPtB2bVisibilityOperate: visibility operations on the volume's points.
#include "anatomy/segmentation/3DPtB2bVisibilityOperate.h"
