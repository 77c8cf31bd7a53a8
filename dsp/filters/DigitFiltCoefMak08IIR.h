// Butterworth and Chebyshev low-pass, high-pass and band-pass filters designed by placing
// poles and zeros in the z-plane (bilinear transform), expanded into polynomials in z^-1.
#pragma once

#include "afx/String.h"
#include "dsp/filters/DigitFiltCoefMak.h"

class CDigitFiltCoefMak08IIR : public CDigitFiltCoefMak {
 public:
  CDigitFiltCoefMak08IIR() = default;
  ~CDigitFiltCoefMak08IIR();
  CDigitFiltCoefMak08IIR(const CDigitFiltCoefMak08IIR& other);
  CDigitFiltCoefMak08IIR& operator=(const CDigitFiltCoefMak08IIR& other);

  // "Butterworth" (1) or "Chebyshev" (5), any case; other text changes nothing.
  int setPrototype(CString name);
  int setPrototype(int p) { prototype = p; return 1; }
  int getPrototype() const { return prototype; }
  // "LP" 0, "HP" 1, "BP" 2; a band-pass raises an odd order by one.
  int setFilterType(CString name);
  int setFilterType(int type);
  int getFilterType() const { return filterType; }
  int setOrder(int n);
  int getOrder() const { return order; }
  int setRate(double fs);
  double getRate() const { return rate; }
  int setFreq1(double f) { freq1 = f; return 1; }
  int setFreq2(double f) { freq2 = f; return 1; }
  double getFreq1() const { return freq1; }
  double getFreq2() const { return freq2; }
  int setRipple(double r) { ripple = r; return 1; }
  double getRipple() const { return ripple; }
  int setFreqPoints(int n) { freqPoints = n; return 1; }
  int getFreqPoints() const { return freqPoints; }

  // Index 1 ... order for the poles and zeros, 0 ... order for the polynomials; 0 outside
  // or before a design.
  double getPReal(int i) const { return at(poleReal, i, arrayOrder); }
  double getPImag(int i) const { return at(poleImag, i, arrayOrder); }
  double getZero(int i) const { return at(zeros, i, arrayOrder); }
  double getACoeff(int i) const { return at(numerator, i, polyOrder); }
  double getBCoeff(int i) const { return at(denominator, i, polyOrder); }

  static bool odd(int n) { return (n % 2) != 0; }
  static double sqr(double x) { return x * x; }

  int locatePolesAndZeros();
  int design();
  // Gain in dB at freqPoints + 1 frequencies from just above 0 to just below half the rate,
  // normalised to a largest value of 0 dB; the numerator is scaled to match. The array is
  // the caller's (delete[]); null for a negative point count or before a design.
  double* filterGain();

  int order = 1;
  int prototype = 1;
  int filterType = 0;
  int freqPoints = 0;
  double freq1 = 1.25;
  double freq2 = 100.0;
  double halfRate = 312.5;
  double ripple = 1.0;
  double rate = 625.0;
  double* poleReal = nullptr;
  double* poleImag = nullptr;
  double* zeros = nullptr;
  double* numerator = nullptr;
  double* denominator = nullptr;

 private:
  // Bounded by the order the array was made for: order may have been raised since.
  static double at(const double* a, int i, int last) { return a && i >= 0 && i <= last ? a[i] : 0.0; }
  void release();
  // Size of the arrays of the last design (order may have changed since).
  int arrayOrder = -1;
  int polyOrder = -1;
};
