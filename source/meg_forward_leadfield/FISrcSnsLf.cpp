// The MEG lead-field holder.
#include "source/meg_forward_leadfield/FISrcSnsLf.h"

#include "source/common_forward_leadfield/LeadfieldT.h"

// Instantiates the shared holder for MEG sources, then resolves a source moment into lead-field
// components and sums them against one sensor's record to give its field.
template class CFISrcLfT<MAGFIELD, CFISnsLf>;

void CFISrcSnsLf::momentComponents(double c[3]) const {
  c[0] = c[1] = c[2] = 0.0;
  for (int k = 0; k < numLf; ++k) {
    if (numLf == 3) {
      c[k] = srcDipole.mom[k];
    } else {
      // Projects the moment on direction k: mom (3, 4, 0) on q (0, 1, 0) gives 4.
      for (int a = 0; a < 3; ++a) c[k] += srcDipole.mom[a] * frame.q[k][a];
    }
  }
}

double CFISrcSnsLf::sensorField(int64_t i, const double c[3]) const {
  double b = 0.0;
  for (int k = 0; k < numLf; ++k) b += snsLf[i].getLf(k) * c[k];
  return b;
}
