// The MEG dipole fit facade: the package, the seed set and the three dialogs it opens.
#include "outside/meg_dipole_fit/MegFimaFaceqv.h"

#include "outside/meg_dipole_fit/DlgMegFit.h"
#include "outside/meg_dipole_fit/MEGFwdInvDataqv.h"
#include "source/dipole/DipoleFace.h"

CMegFimaFaceqv::CMegFimaFaceqv() = default;
CMegFimaFaceqv::~CMegFimaFaceqv() = default;

int CMegFimaFaceqv::showFIMAtimeDlg(MegFitDataGetter) { return 0; }
int CMegFimaFaceqv::showFIMAfrequencyDlg(MegFitDataGetter) { return 0; }
int CMegFimaFaceqv::showDipoleLeadfieldDlg(CMEGDataqv*, bool) { return 0; }
CDipoleFaceqv* CMegFimaFaceqv::getDipoleFaceqvSeed(bool) { return nullptr; }
CMEGFwdInvDataqv* CMegFimaFaceqv::getMagFwdInvsPkgqv(bool) { return nullptr; }
