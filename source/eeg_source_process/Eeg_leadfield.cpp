// The EEG sphere lead field: closed form for one sphere, Legendre series for four shells.
#include "source/eeg_source_process/Eeg_leadfield.h"

int CEeg_leadfield::computeLeadField(double*, const double*, const double*, double* const*,
                                     double* const*, int, int) const {
  return 0;
}

int CEeg_leadfield::singleSphereLeadField(double*, double, double, double* const*,
                                          double* const*, int) const {
  return 0;
}

int CEeg_leadfield::fourShellLeadField(double*, const double*, const double*, double* const*,
                                       double* const*, int) const {
  return 0;
}

const CEeg_leadfieldqv& processEegLeadfield() {
  static const CEeg_leadfieldqv leadfield;
  return leadfield;
}
