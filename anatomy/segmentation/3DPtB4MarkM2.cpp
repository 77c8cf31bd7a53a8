// C3DPtB4MarkM2: mark exchange, erosion, dilation, borders and similar-material growth.
#include "anatomy/segmentation/3DPtB4MarkM2.h"
