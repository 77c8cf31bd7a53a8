// Real-time FIR filter whose taps are the truncated ideal (sinc) impulse responses of a
// low-pass, high-pass, band-pass or band-stop; frequencies are fractions of the sample rate
// (0 ... 0.5). Rejected calls send a diagnostic to the filter library's diagnostic sink.
#pragma once

#include "afx/String.h"

#include <vector>

class CRtf6Fir {
 public:
  CRtf6Fir();
  explicit CRtf6Fir(int taps);
  CRtf6Fir(const CRtf6Fir&) = default;
  CRtf6Fir& operator=(const CRtf6Fir&) = default;
  ~CRtf6Fir() = default;

  int getTaps() const { return taps; }
  double getCoeff(int i) const;
  CStringA getType() const;
  double getFreq(int i) const;
  double getBuffer(int i) const;
  void setTaps(int n);
  void setCoeff(double x, int i);
  int setType(int t);
  void setFreq(double x, int i);
  void setBuffer(double x, int i);

  void lowpass(double fc);
  void highpass(double fc);
  void passband(double f[2]);
  void stopband(double f[2]);
  // Pushes x into the delay line (newest first) and returns the output sample.
  double filter(double x);

  int type = -1;
  int taps = 4;
  std::vector<double> coefficients;
  std::vector<double> frequencies;
  std::vector<double> delay;

 private:
  // Writes h(k) for k = -M ... M - 1 into coefficients M + k.
  template <class H>
  void design(H h);
};
