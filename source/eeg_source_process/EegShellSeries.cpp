// The order factors of the four-shell sphere series.
#include "source/eeg_source_process/EegShellSeries.h"

namespace eegshell {

void shellFactors(const double* radii, const double* conductivities, int maxOrder,
                  long double* factors) {
  using real = long double;
  const real xi1 = real(conductivities[1]) / conductivities[2];
  const real xi2 = real(conductivities[2]) / conductivities[3];
  const real xi3 = real(conductivities[3]) / conductivities[4];
  // Ratios of radii, each raised to 2n+1 by one multiplication with its square per order.
  const real q13 = real(radii[1]) / radii[3], q23 = real(radii[2]) / radii[3];
  const real q34 = real(radii[3]) / radii[4], q12 = real(radii[1]) / radii[2];
  real p13 = q13, p23 = q23, p34 = q34, p12 = q12;
  for (int order = 1; order <= maxOrder; ++order) {
    p13 *= q13 * q13;
    p23 *= q23 * q23;
    p34 *= q34 * q34;
    p12 *= q12 * q12;
    const real n = order, n1 = n + 1;
    const real inner = (xi2 * n1 + n) * (xi1 - 1) * p13 + (xi2 - 1) * (n * xi1 + n1) * p23;
    const real outer = (xi3 * n1 + n) * p34 + (xi3 - 1) * n;
    const real core = n * n1 * (xi1 - 1) * (xi2 - 1) * p12 + (n * xi2 + n1) * (n * xi1 + n1);
    const real skin = n * xi3 + n1 + (xi3 - 1) * n1 * p34;
    const real a = n1 * inner * outer + core * skin;
    const real m = 2 * n + 1;
    factors[order - 1] = m * m * m * m / a;
  }
}

}  // namespace eegshell
