// The entropy record of a channel's wave analysis: two series with their entropy
// parameters, and its archive.
#pragma once

#include "analysis/wave_result/WaveAnalyzDatax.h"

#include <array>

class CArchive;

class CWaveAnalyzDataxEntrpy : public CWaveAnalyzDatax {
 public:
  CWaveAnalyzDataxEntrpy() = default;
  // Copies duplicate the series; a copy that cannot get the memory has none.
  CWaveAnalyzDataxEntrpy(const CWaveAnalyzDataxEntrpy& other);
  CWaveAnalyzDataxEntrpy& operator=(const CWaveAnalyzDataxEntrpy& other);
  ~CWaveAnalyzDataxEntrpy();

  // Every member of other, the series duplicated; 0 and no change when memory runs out.
  int copyFrom(const CWaveAnalyzDataxEntrpy& other);
  int cleanData();
  // Series 1 is series1, every other number series0.
  int getWad(int series, double*& values, long long& count) const;
  double getSelectV(int series, long long index) const;

  double disperseR = 0.2;
  double standardDeviation = 1.0;
  long long option = 0;
  long long sampleCount = 0;
  double* series0 = nullptr;
  double* series1 = nullptr;

 protected:
  std::array<double**, 2> slots() { return {&series0, &series1}; }
  std::array<const double* const*, 2> slots() const { return {&series0, &series1}; }
  double* seriesAt(int series) const { return series == 1 ? series1 : series0; }
};

class CWaveAnalyzDataxEntrpy09File : public CWaveAnalyzDataxEntrpy {
 public:
  // Tag "WAVEANALYSISDATAENTOPY", version 20190609.
  int serialize(CArchive& ar);

 private:
  int serialize20190609(CArchive& ar);
};

class CWaveAnalyzDataxEntrpyqv : public CWaveAnalyzDataxEntrpy09File {};
