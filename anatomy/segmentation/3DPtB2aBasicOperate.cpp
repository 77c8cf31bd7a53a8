// The basic-operation layer has no operations of its own.
#include "anatomy/segmentation/3DPtB2aBasicOperate.h"
