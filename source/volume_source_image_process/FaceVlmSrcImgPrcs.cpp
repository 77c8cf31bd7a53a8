// The operations of CFaceVlmSrcImgPrcsqv, answered as the header says.
#include "source/volume_source_image_process/FaceVlmSrcImgPrcs.h"

int CFaceVlmSrcImgPrcsqv::showDlgVlmSrcImgPrcs(CFaceVolumSourceImageqv* images, CWnd* parent) { return 0; }
