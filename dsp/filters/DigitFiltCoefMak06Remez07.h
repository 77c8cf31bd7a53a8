// The Remez filter maker's design of its slots with its own exchange and their filtering
// (layer 07), and the complete class with gain and transition-band helpers.
#pragma once

#include "dsp/filters/DigitFiltCoefMak06Remez01.h"

class CDigitFiltCoefMak06Remez07 : public CDigitFiltCoefMak06Remez04 {
 public:
  CDigitFiltCoefMak06Remez07() = default;
  // A copy starts without scratch buffer.
  CDigitFiltCoefMak06Remez07(const CDigitFiltCoefMak06Remez07& other);
  CDigitFiltCoefMak06Remez07& operator=(const CDigitFiltCoefMak06Remez07& other);
  ~CDigitFiltCoefMak06Remez07() override;

  // computeCoef for every enabled slot; the number designed.
  int makeAllCoef() override;
  // As the base filter, through filtRmzFrwd, with the maker's scratch buffer.
  int filter(double* input, double* output, INT64 count) override;

  INT64 bufferLength = 0;
  double* buffer = nullptr;

 protected:
  // Designs one enabled slot: designTaps and numTaps become requestedTaps made odd (an even
  // request gets one tap more), and remezPM03k fills the new coefficients. 0 for a null or
  // disabled slot, no memory or a failed design, which leaves the slot without coefficients.
  int computeCoef(Filter_Remez* slot);
  // The delay-compensated pass of the base filter; 1, or 0 when memory runs out.
  int filtRmzFrwd(double* h, INT64 numTaps, double* input, double* output, INT64 count);
  // y[j] = sum over k of h[k] x[j - N + k]: the N samples before j, the block extended before
  // its start by its odd reflection. 1.
  int filtRmzBkwd(double* h, INT64 numTaps, double* input, double* output, INT64 count);
  // buffer holds length doubles; 1, or 0 when the allocation fails.
  int checkBuffer(INT64 length);
};

class CDigitFiltCoefMak06Remezqv : public CDigitFiltCoefMak06Remez07 {
 public:
  // 20 log10(value / reference).
  double getGaindBs(double reference, double value);
  // The slot's power gain in dB at w = pi i / n, i = 0 ... n (minus infinity at a null); a new
  // array of n + 1 values for the caller, null for a null or undesigned slot or n < 1.
  double* filterGain(INT64 n, Filter_Remez* slot);
  // A transition width that fits between the edges: lowered in steps of 0.0001 until
  // high - transition > low; 0.0001 with a message for crossed edges or a width not above 0.
  double ckCorrectTrnUp(double transition, double lowEdge, double highEdge);
  double ckCorrectTrnDn(double transition, double lowEdge, double highEdge);
};
