// The operations of C3DSurfaceMaker, C3DSurfaceMakerqv, answered as the header says.
#include "anatomy/segmentation/3DSurfaceMaker.h"

int C3DSurfaceMakerqv::show3DPtSegmentStd(CFaceAnaDataqv* anatomy, CWnd* parent, int (*refresh)(bool)) { return 0; }
int C3DSurfaceMakerqv::show3DPtSegmentProf(CFaceAnaDataqv* anatomy, CWnd* parent, int (*refresh)(bool)) { return 0; }
