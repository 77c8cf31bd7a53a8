// The fit package's sphere.
#include "outside/meg_dipole_fit/MEGFwdInvDataqv.h"

int CMEGFwdInvDataqv::getSphereXYZR(double& x, double& y, double& z, double& r) const {
  x = sphere[0];
  y = sphere[1];
  z = sphere[2];
  r = sphere[3];
  return 1;
}

// Stores the values as given: the scan dialogs call this before testing the radius, so a
// non-positive one can be kept.
int CMEGFwdInvDataqv::setSphereXYZR(double x, double y, double z, double r) {
  sphere[0] = x;
  sphere[1] = y;
  sphere[2] = z;
  sphere[3] = r;
  return 1;
}
