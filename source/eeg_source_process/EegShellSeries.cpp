// The order factors of the four-shell sphere series.
#include "source/eeg_source_process/EegShellSeries.h"

namespace eegshell {

// Yields the factors one order per call, upward from order 1 with no way back, so a second pass
// over the series needs a new object. The constructor keeps each radius ratio beside its square;
// next() raises the ratios to the power 2n+1 and combines them with the conductivity ratios.
ShellFactors::ShellFactors(const double* radii, const double* conductivities)
    : xi1_((long double)conductivities[1] / conductivities[2]),
      xi2_((long double)conductivities[2] / conductivities[3]),
      xi3_((long double)conductivities[3] / conductivities[4]),
      p13_((long double)radii[1] / radii[3]),
      p23_((long double)radii[2] / radii[3]),
      p34_((long double)radii[3] / radii[4]),
      p12_((long double)radii[1] / radii[2]) {
  q13_ = p13_ * p13_;
  q23_ = p23_ * p23_;
  q34_ = p34_ * p34_;
  q12_ = p12_ * p12_;
}

long double ShellFactors::next() {
  using real = long double;
  ++order_;
  // The step comes before the use: a ratio of 0.9 enters order 1 as its cube, 0.729.
  p13_ *= q13_;
  p23_ *= q23_;
  p34_ *= q34_;
  p12_ *= q12_;
  const real n = order_, n1 = n + 1;
  const real inner = (xi2_ * n1 + n) * (xi1_ - 1) * p13_ + (xi2_ - 1) * (n * xi1_ + n1) * p23_;
  const real outer = (xi3_ * n1 + n) * p34_ + (xi3_ - 1) * n;
  const real core = n * n1 * (xi1_ - 1) * (xi2_ - 1) * p12_ + (n * xi2_ + n1) * (n * xi1_ + n1);
  const real skin = n * xi3_ + n1 + (xi3_ - 1) * n1 * p34_;
  const real a = n1 * inner * outer + core * skin;
  const real m = 2 * n + 1;
  return m * m * m * m / a;
}

}  // namespace eegshell
