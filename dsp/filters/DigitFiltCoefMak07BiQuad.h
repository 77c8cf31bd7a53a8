// One second-order section with two independent uses: a two-pole, two-zero resonator run by
// tick(), and the audio-equaliser biquads (low-pass ... shelves) designed by BiQuad_new and
// run by BiQuad().
#pragma once

#include "dsp/filters/DigitFiltCoefMak.h"

class CDigitFiltCoefMak07BiQuad : public CDigitFiltCoefMak {
 public:
  CDigitFiltCoefMak07BiQuad();
  ~CDigitFiltCoefMak07BiQuad();
  CDigitFiltCoefMak07BiQuad(const CDigitFiltCoefMak07BiQuad& other);
  CDigitFiltCoefMak07BiQuad& operator=(const CDigitFiltCoefMak07BiQuad& other);

  // Resonator (tick) settings and state.
  void clear();
  void setA1(double v) { poleCoeffs[0] = -v; }
  void setA2(double v) { poleCoeffs[1] = -v; }
  void setB1(double v) { zeroCoeffs[0] = v; }
  void setB2(double v) { zeroCoeffs[1] = v; }
  void setPoleCoeffs(double* two);
  void setZeroCoeffs(double* two);
  void setGain(double g) { gain = g; }
  // Poles at radius `resonance` and angle 2 pi frequency / sampleRate.
  void setFreqAndReson(double frequency, double resonance);
  // Zeros at +1 and -1: equal gain at every resonance.
  void setEqualGainZeroes();
  double tick(double x);

  // Designs the section: 0 low-pass, 1 high-pass, 3 notch, 4 band-pass with peak gain q,
  // 5 band-pass with 0 dB peak, 6 all-pass, 7 peaking (q is the bandwidth in octaves),
  // 8 low shelf, 9 high shelf. Clears the BiQuad state; 0 (nothing changed) for other types.
  int BiQuad_new(int type, double gainDb, double frequency, double sampleRate, double q, double shelfSlope);
  double BiQuad(double x);
  // Butterworth order for a pass ripple and stop attenuation in dB at two edges in Hz.
  double estimateFilterOrder(double passRippleDb, double stopAttenuationDb, double passEdge, double stopEdge,
                             double sampleRate);

  double gain = 1.0;
  double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double spare = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double* inputs = nullptr;  // owned, 2 values
  double lastOutput = 0;
  double sampleRate = 100.0;  // rate of setFreqAndReson (hides the base's)
  double poleCoeffs[2] = {0, 0};
  double zeroCoeffs[2] = {0, 0};
};
