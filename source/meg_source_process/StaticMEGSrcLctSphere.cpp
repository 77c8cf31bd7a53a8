// The fit sphere the 3D view draws its axes through, read from the dipole fit's package.
#include "outside/meg_dipole_fit/MEGFwdInvDataqv.h"
#include "outside/meg_dipole_fit/MegFimaFaceqv.h"
#include "source/meg_source_process/StaticMEGSrcLct.h"

bool megsrclct::fitSphere(CMegFimaFaceqv* fit, double sphere[4]) {
  CMEGFwdInvDataqv* package = fit ? fit->getMagFwdInvsPkgqv(true) : nullptr;
  if (!package) return false;
  package->getSphereXYZR(sphere[0], sphere[1], sphere[2], sphere[3]);
  return true;
}
