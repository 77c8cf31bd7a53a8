// The fixed-position EEG dipole fit.
#include "source/eeg_source_process/DipoleFit.h"

int CDipoleFit::fitDipoles(double**, double**, const double*, const double*, double**, double**,
                           double**, int, int, int, int, double, CString*) const {
  return 0;
}

double CDipoleFit::fitResidual(const double*, const double*, const double*, const double*,
                               double**, double**, const double*, int, int, int) const {
  return 0.0;
}

int CDipoleFit::fitMoments(const double*, double*, const double*, const double*, double**,
                           const double*, int, int, int) const {
  return 0;
}

int CDipoleFit::scanStartPositions(double*, const double*, const double*, double**, double**,
                                   const double*, int, int, int) const {
  return 1;
}

int CDipoleFit::modelPotentials(const double*, const double*, const double*, const double*,
                                double**, double*, int, int, int) const {
  return 0;
}

double CDipoleFit::fitObjective(FitState&, const double*) const { return 0.0; }
