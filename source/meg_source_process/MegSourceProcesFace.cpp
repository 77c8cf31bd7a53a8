// The MEG source localisation facade: the window it owns and the single-sample fit report.
#include "source/meg_source_process/MegSourceProcesFace.h"

CMegSourceProcesFace::~CMegSourceProcesFace() = default;
CDialog* CMegSourceProcesFace::magenticSourceLocalization(MEGDataGetter, C3DSurfaceMakerqv*, C3DSelectqv*, CWnd*) {
  return nullptr;
}
int CMegSourceProcesFace::setMEGDipoleFitFaceqv(CMegFimaFaceqv*) { return 0; }
int CMegSourceProcesFace::setMEGVolumetricLocalizeFaceqv(CMEGVolumetricLocalizeFaceqv*) { return 0; }
int CMegSourceProcesFace::updateDipoleFitView(MEGDataGetter, C3DSurfaceMakerqv*, CWnd*) { return 0; }
int CMegSourceProcesFace::getCurntTrialCurntSampleDipole(CMEGDataqv*, double*, double*) { return 0; }
CDlgMEGSourceLocalizationqv* CMegSourceProcesFace::makeWindow() { return nullptr; }
int CMegSourceProcesFaceqv::showModelingWindow(C3DRendDlgFaceqv*) { return 0; }
