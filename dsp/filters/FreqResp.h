// Frequency response tables of a Parks-McClellan design: frequency, signed amplitude and gain
// in dB at evenly spaced points from 0 to half the sampling rate.
#pragma once

#include "afx/Types.h"

class CRemezData;

class CFreqResp {
 public:
  CFreqResp() = default;
  ~CFreqResp() { freeFreqRespBuffer(); }
  CFreqResp(const CFreqResp& other);
  CFreqResp& operator=(const CFreqResp& other);

  // Fills the own tables with count points (250 when count <= 0); pointCount, or 0 when the
  // tables cannot be allocated or an amplitude cannot be computed.
  INT64 freqResponseM(INT64 symmetric, INT64 numTaps, INT64 r, CRemezData* data, INT64 count);
  // The same into the caller's three arrays of count entries; 1, or 0.
  INT64 freqResponseS(INT64 symmetric, INT64 numTaps, INT64 r, CRemezData* data, double* frequencies,
                      double* amplitudes, double* gainsDb, INT64 count);

  // Amplitude of the design at frequency (cycles per sample) by barycentric interpolation over
  // the extremals 0 ... r of data; 1, or 0 with amplitude 1 when r is negative or beyond the
  // extremal arrays, or the barycentric denominator is 0. The Remez exchange uses it as well.
  static int _10Freq2FiltRspAmp(double frequency, INT64 r, CRemezData* data, double& amplitude);

  INT64 pointCount = 0;
  double* frequencies = nullptr;  // fraction of half the sampling rate, 0 ... 1
  double* amplitudes = nullptr;
  double* gainsDb = nullptr;      // -300 for amplitudes of 1e-15 or less

 protected:
  // Releases the tables and allocates count (250 when count <= 0) entries each; 1, or
  // "Not enough memory!" and 0.
  int newFreqRespBuffer(INT64 count);
  int freeFreqRespBuffer();

 private:
  static INT64 fill(INT64 symmetric, INT64 numTaps, INT64 r, CRemezData* data, double* frequencies,
                    double* amplitudes, double* gainsDb, INT64 count);
};
