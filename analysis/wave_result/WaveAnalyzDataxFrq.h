// The frequency record of a channel's wave analysis: real and imaginary parts with the
// amplitude and phase derived from them, and its archive.
#pragma once

#include "analysis/wave_result/WaveAnalyzDatax.h"

#include <array>

class CArchive;

class CWaveAnalyzDataxFrq : public CWaveAnalyzDatax {
 public:
  CWaveAnalyzDataxFrq() = default;
  // Copies duplicate the series; a copy that cannot get the memory has none.
  CWaveAnalyzDataxFrq(const CWaveAnalyzDataxFrq& other);
  CWaveAnalyzDataxFrq& operator=(const CWaveAnalyzDataxFrq& other);
  ~CWaveAnalyzDataxFrq();

  // Every member of other, the series duplicated; 0 and no change when memory runs out.
  int copyFrom(const CWaveAnalyzDataxFrq& other);
  int cleanData();
  int checkInit(long long n);
  // Copies n real and imaginary values and derives amplitude and phase (radians). Null
  // input, n <= 0 or a lack of memory return 0 and keep the previous series.
  int addRealImag(const double* realIn, const double* imagIn, long long n, int, int);
  // Series 0 real, 1 imag, 2 amplitude, 3 phase, any other amplitude.
  int getWad(int series, double*& values, long long& count) const;
  double getSelectV(int series, long long index) const;

  double frqValue1 = 0.0;
  double frqValue2 = 0.0;
  long long sampleCount = 0;
  double* real = nullptr;
  double* imag = nullptr;
  double* amplitude = nullptr;
  double* phase = nullptr;

 protected:
  std::array<double**, 4> slots() { return {&real, &imag, &amplitude, &phase}; }
  std::array<const double* const*, 4> slots() const { return {&real, &imag, &amplitude, &phase}; }
  double* seriesAt(int series) const;
};

class CWaveAnalyzDataxFrq09File : public CWaveAnalyzDataxFrq {
 public:
  // Tag "WAVEANALYZDATAFREQUNCY", version 20190609.
  int serialize(CArchive& ar);

 private:
  int serialize20190609(CArchive& ar);
};

class CWaveAnalyzDataxFrqqv : public CWaveAnalyzDataxFrq09File {};
