// The operations of CMRIViewFace, CMRIViewFaceqv, answered as the header says.
#include "anatomy/mri_view/MRIViewFace.h"

CDialog* CMRIViewFace::showZQWImage(CFaceAnaDataqv* anatomy, CAtmDta2DRndqv* renderer, CAnaDatProcessqv* processing,
                                    CDialog* parentDialog, int planeCode, int (*refresh)(bool)) {
  return nullptr;
}
int CMRIViewFace::_initialToolbar() { return 0; }
