// The Hilbert record of a channel's wave analysis: the two output series of the Hilbert
// transform, and its archive.
#pragma once

#include "analysis/wave_result/WaveAnalyzDatax.h"

class CArchive;

class CWaveAnalyzDataxHilbert : public CWaveAnalyzDataxTwoSeries {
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
};

class CWaveAnalyzDataxHilbert09File : public CWaveAnalyzDataxHilbert {
 public:
  // Tag "WAVEANALYZDATAFHILBERT", version 20190609.
  int serialize(CArchive& ar);
};

class CWaveAnalyzDataxHilbertqv : public CWaveAnalyzDataxHilbert09File {};
