// The order factors of the four-shell sphere series, which the lead field sums with the
// Legendre functions of the electrode's angle to the dipole axis.
#pragma once

namespace eegshell {

// (2n+1)^4 / A_n for n = 1, 2, ... one order per call of next(); with all shells alike every
// factor is 2n+1, the homogeneous sphere's. Radii and conductivities are addressed from 1,
// innermost first. In extended precision, since the terms of A_n partly cancel.
class ShellFactors {
 public:
  ShellFactors(const double* radii, const double* conductivities);
  long double next();

 private:
  long double xi1_, xi2_, xi3_;
  // Ratios of radii squared, and the ratios raised to 2n+1 of the last order.
  long double q13_, q23_, q34_, q12_;
  long double p13_, p23_, p34_, p12_;
  int order_ = 0;
};

}  // namespace eegshell
