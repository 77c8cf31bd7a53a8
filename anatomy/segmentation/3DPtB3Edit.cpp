// C3DPtB3Edit: skin cuts, point deletion and the brush.
#include "anatomy/segmentation/3DPtB3Edit.h"
