// The order factors of the four-shell sphere series, which the lead field sums with the
// Legendre functions of the electrode's angle to the dipole axis.
#pragma once

namespace eegshell {

// (2n+1)^4 / A_n for n = 1..maxOrder into factors[0..maxOrder-1]; with all shells alike
// every factor is 2n+1, the homogeneous sphere's. Radii and conductivities are addressed from
// 1, innermost first. In extended precision, since the terms of A_n partly cancel.
void shellFactors(const double* radii, const double* conductivities, int maxOrder,
                  long double* factors);

}  // namespace eegshell
