// Kaiser-window FIR designer (low-pass, high-pass, band-pass) with its block filter, and the
// first-order recursive low-pass and high-pass by the bilinear transform.
#pragma once

#include "afx/String.h"
#include "dsp/filters/DigitFiltCoefMak.h"

class CDigitFiltCoefMak03KaiserWnd : public CDigitFiltCoefMak {
 public:
  CDigitFiltCoefMak03KaiserWnd();
  ~CDigitFiltCoefMak03KaiserWnd();
  // A copy takes every setting and its own taps and half window, but no delay line.
  CDigitFiltCoefMak03KaiserWnd(const CDigitFiltCoefMak03KaiserWnd& other);
  CDigitFiltCoefMak03KaiserWnd& operator=(const CDigitFiltCoefMak03KaiserWnd& other);

  int setRate(double sampleRate);
  int setFreq1(double lowEdge);
  int setFreq2(double highEdge);
  int setAtten(double dB);
  int setTrBand(double hertz);
  int setFreqPoints(int n);
  // "KF_LOWPASS", "KF_HIGHPASS" or "KF_BANDPASS" in any case; other texts change nothing.
  int setFilterType(CString name);
  int setFilterType(int type);

  // Order and beta from the attenuation and the transition width; returns the order.
  int estimatedOrder();
  // Builds the order + 1 taps; 0 for a negative order or no memory.
  int design();
  double getCoeff(int index);

  // Filters the block in place from rest; returns values, or null (block unchanged) when
  // nothing is designed or no memory.
  double* filterX(double* values, unsigned long count);
  // The same filtering with a delay line that filterBegin allocates and filterEnd releases;
  // every block starts from rest, as with filterX. filterDo returns null (block unchanged)
  // outside a successful filterBegin.
  int filterBegin();
  double* filterDo(double* values, unsigned long count);
  int filterEnd();

  // Half Kaiser window for an attenuation and a normalised transition width, at most
  // maxHalfLength values; 0 when no window results.
  int halfKaiserWnd2Spec(double attenuation, double transition, int maxHalfLength);
  double besselI0(double x);

  double* halfWindow;
  int halfWindowLength;
  int order;
  int passType;  // 0 low-pass, 1 high-pass, 2 band-pass
  int freqPoints;
  double beta;
  double lowEdge;
  double highEdge;
  double halfRate;
  double attenuation;
  double transitionBand;
  double* coefficients;
  double* delayLine;

 protected:
  // Gain in dB at freqPoints + 1 frequencies from 0 to half the rate, after scaling the taps
  // to a peak gain of 0 dB; a new array for the caller, or null.
  double* filterGain();
  double I0(double x);
  double sqr(double x) { return x * x; }

 private:
  static double betaFor(double attenuation);
  void copyFrom(const CDigitFiltCoefMak03KaiserWnd& other);
  // y[i] = sum c[k] x[i - k] through a delay line of order + 1 values.
  void runFir(double* values, unsigned long count, double* line);
};

class CDigitFiltCoefMak04SingleOrder : public CDigitFiltCoefMak {
 public:
  CDigitFiltCoefMak04SingleOrder() = default;

  // Type 0 low-pass, 1 high-pass at cutoff Hz for sampleRate Hz; resets the state. 0 and
  // "Wrong filter type!" for any other type, nothing changed.
  int cal_firstorder(double cutoff, double sampleRate, double outputGain, int type);
  // One sample through the filter.
  double first_order(double x);

  double cutoff = 0;
  double sampleRate = 0;
  double prewarp = 0;
  double pole = 0;
  double inputGain = 0;
  double outputGain = 0;
  double lastInput = 0;
  double lastOutput = 0;
  double sign = 0;  // -1 low-pass, +1 high-pass
};
