// The Hilbert record of a channel's wave analysis: the two output series of the Hilbert
// transform, and its archive.
#pragma once

#include "analysis/wave_result/WaveAnalyzDatax.h"

#include <array>

class CArchive;

class CWaveAnalyzDataxHilbert : public CWaveAnalyzDatax {
 public:
  CWaveAnalyzDataxHilbert() = default;
  // Copies duplicate the series; a copy that cannot get the memory has none.
  CWaveAnalyzDataxHilbert(const CWaveAnalyzDataxHilbert& other);
  CWaveAnalyzDataxHilbert& operator=(const CWaveAnalyzDataxHilbert& other);
  ~CWaveAnalyzDataxHilbert();

  // Every member of other, the series duplicated; 0 and no change when memory runs out.
  int copyFrom(const CWaveAnalyzDataxHilbert& other);
  int clean();
  // Both series with n values; an unchanged n keeps the values.
  int checkInitBuf(long long n);
  // Series 1 is series1, every other number series0.
  int getWad(int series, double*& values, long long& count) const;
  double getSelectV(int series, long long index) const;

  long long sampleCount = 0;
  double* series0 = nullptr;
  double* series1 = nullptr;

 protected:
  std::array<double**, 2> slots() { return {&series0, &series1}; }
  std::array<const double* const*, 2> slots() const { return {&series0, &series1}; }
  double* seriesAt(int series) const { return series == 1 ? series1 : series0; }
};

class CWaveAnalyzDataxHilbert09File : public CWaveAnalyzDataxHilbert {
 public:
  // Tag "WAVEANALYZDATAFHILBERT", version 20190609.
  int serialize(CArchive& ar);

 private:
  int serialize20190609(CArchive& ar);
};

class CWaveAnalyzDataxHilbertqv : public CWaveAnalyzDataxHilbert09File {};
