// Root of the filter designer family: sample-rate limits, clamps, order estimates and
// moving-average length conversions shared by every designer; and the running-median helper.
#pragma once

#include "afx/Types.h"

class CDigitFiltCoefMak {
 public:
  CDigitFiltCoefMak();
  ~CDigitFiltCoefMak() {}
  CDigitFiltCoefMak(const CDigitFiltCoefMak&) = default;
  CDigitFiltCoefMak& operator=(const CDigitFiltCoefMak& other);

  // Stores fs and sets the edge limits to fs * [0.0001, 0.5] and the width limits to
  // fs * [0.0005, 0.5]; fs is not checked. Always 1.
  int initFiltRange4SmplRate(double fs);

  // Lower to the maximum first, then raise to the minimum (crossed limits give the minimum).
  double correctFreqRange4SR(double& f);
  double correctFreqWidth4SR(double& w);
  // Raise to the minimum first, then lower to the maximum (crossed limits give the maximum).
  double correctFilterRange(double& f);
  double correctFilterWidth(double& w);
  int getFilterFreqRange(double& low, double& high);
  int getFilterWndRange(double& low, double& high);
  // Keeps a power-line harmonic count within 1 ... 60.
  int correctPNHarmonics(int& n);

  static INT64 set2odd(INT64 n);
  bool isPower2(INT64 n);
  // Smallest power of two >= n for 1 <= n <= 2^62; 0 for n <= 0.
  INT64 getPower2Ceiling(INT64 n);
  // Reverses the byte order of v.
  int swapDouble(double& v);
  // 20 log10(a / b); 0 when a / b <= 0.
  double attenuation2Decibel(double a, double b);

  // Kaiser FIR order for a pass ripple and stop attenuation in dB and a normalised width.
  INT64 estimatFilterOrder(double ripple, double attenuation, double width);
  // Remez FIR order for two band edges in Hz, their weights, ripple and attenuation in dB.
  INT64 remezOrd(double edges[2], double weights[2], double ripple, double attenuation, double fs);
  // Butterworth order reaching `attenuation` dB at stopEdge with `ripple` dB at passEdge (as
  // scipy.signal.buttord, with the edges prewarped for the bilinear transform).
  INT64 estimateOrderQv(double fs, double passEdge, double stopEdge, double attenuation, double ripple);
  // -3 dB cut-off in Hz of a centred moving average of length L, and its inverse.
  double getFreqCutoff4SrPt(double fs, INT64 L);
  INT64 getPts4FrqSr(double fs, double fc);
  // The data size, the sample rate and the edge and width limits taken from another designer
  // (the harmonic count stays); what every designer's copy starts with.
  void copyRange(const CDigitFiltCoefMak& other);

  INT64 dataPoints;
  double sampleRate;
  double freqMin;
  double freqMax;
  double widthMin;
  double widthMax;
  int harmonicCount;
};

// The data size, the sample rate and the edge and width limits of one filter set-up into
// another (designers and filter lists keep these under the same names).
template <class To, class From>
void copyFilterRange(To& to, const From& from) {
  to.dataPoints = from.dataPoints;
  to.sampleRate = from.sampleRate;
  to.freqMin = from.freqMin;
  to.freqMax = from.freqMax;
  to.widthMin = from.widthMin;
  to.widthMax = from.widthMax;
}

// The same members and behaviour under the name that the complete layer uses.
class CDigitFiltCoeftMakqv : public CDigitFiltCoefMak {
 public:
  CDigitFiltCoeftMakqv() = default;
  CDigitFiltCoeftMakqv& operator=(const CDigitFiltCoeftMakqv& other) {
    CDigitFiltCoefMak::operator=(other);
    return *this;
  }
};

class CDigitFiltBsc {
 public:
  CDigitFiltBsc() {}
  ~CDigitFiltBsc() {}
  double* samples = nullptr;  // not owned
};

class CDigitFiltBscqv : public CDigitFiltBsc {
 public:
  // Running median over 257 samples spaced 256 apart. The sorted window slides `count` steps of
  // 256 samples: step i (0-based) drops centre - 33024 + 256 i and takes centre + 32768 + 256 i,
  // so that it then spans centre - 32768 + 256 i ... centre + 32768 + 256 i, and its median is
  // written to out[i] (when out is not null). The caller supplies the samples centre - 33024 ...
  // centre + 32768 + 256 (count - 1). Always 0.
  int BMedian35(double* centre, double* out, int count);
};
