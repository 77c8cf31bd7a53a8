// Gabor parameter sets from a settings dialog: the relations of the Gaussian atom (width sigma,
// spreads deltaT and deltaF, lattice steps tau and phi), the kernel border, the number of
// spectral positions for a data size, and the checks that refuse sets that cannot be computed.
#pragma once

#include "dsp/transforms/GaborTransform02Function.h"

class CGaborTransform03Settings : public CGaborTransform02Function {
 public:
  // Each setter refuses a value that is not above 0 and derives the dependent values.
  int setPhi(double phi);
  int setTau(INT64 tau);
  int setSigma(double sigma);
  int setDeltaT(double deltaT);
  int setDeltaF(double deltaF);
  // Derives the whole set from tau, phi and the first positive one of sigma, deltaT, deltaF;
  // warns (when show) but never refuses.
  int checkGabor(INT64 tau, double phi, double sigma, double deltaT, double deltaF, INT64 dataSize, INT64 reqTimePts,
                 double sampleRate, bool show);
  // Checks and stores an explicit set; 0 after the first refusal.
  int checkGabor4QV(double sampleRate, double freqLow, double freqHigh, INT64 freqBands, INT64 border,
                    INT64 dataSize, int acumMode, INT64 reqTimePts, bool show);
  int defaultGaborParameter(double freqLow, double sampleRate, INT64 dataSize, INT64 reqTimePts, bool show);
  // Fixed edges at sampleRate / 4.16 and sampleRate / 2.08, steps and border for a band count.
  int getFreq4SzSrFb(INT64 dataSize, double sampleRate, INT64 freqBands, bool show);

 protected:
  // Positions one tau apart for n samples: (n - 2h - 1) / tau + 1, truncated; 0 when tau < 1.
  INT64 positions(INT64 n) const;
  // m_spctmTimePts from the positions, or the requested count in accumulated mode.
  void setSpectralTimePoints(INT64 positionCount);
  void deriveFromSigma(double sigma, bool border);
};
