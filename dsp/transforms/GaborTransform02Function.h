// Gabor half windows and kernels: the kernel of frequency f is w[|k|] e^(i 2 pi f k / fs) for
// k = -(h-1) ... h-1, stored as its cosine and sine halves at taps 0 ... h-1.
#pragma once

#include "dsp/transforms/GaborTransform.h"

class CGaborTransform02Function : public CGaborTransform {
 public:
  // Fills the kernels of every band from the window of m_windowKind; 0 when a buffer cannot be
  // had or the window has no energy.
  int _computeKernel();

 protected:
  // w[0 .. n-1] of window kind (tap 0 at the centre), the kind's name into m_name; returns and
  // stores the sum of squares (0 for n < 1).
  double gaborCoefHalfWnd(INT64 n, double* w, int kind, double sigma);
  // The modified Bessel function I0.
  double modBesselIo(double x);
  // Centring subtracts the mean of the full cosine kernel (the sine kernel is odd and has none);
  // normalisation divides each kernel by the sum of squares of its full kernel.
  int gbKnlCentNorml();
};
