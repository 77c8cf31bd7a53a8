// The operations of CFaceSeegIeeg2VlmSrcImgqv, answered as the header says.
#include "outside/seeg_ieeg_to_volume_source/FaceSeegIeeg2VlmSrcImg.h"

int CFaceSeegIeeg2VlmSrcImgqv::showDlgSeegIeeg2Vsi(CArrayMEDataSetqv* list, CMEGDataProcFaceqv* processing,
                                                   CWnd* parent) {
  return 0;
}
