// C3DPtB7SrcOperate: marks from source locations and source images.
#include "anatomy/segmentation/3DPtB7SrcOperate.h"
