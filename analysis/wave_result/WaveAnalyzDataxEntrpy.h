// The entropy record of a channel's wave analysis: two series with their entropy
// parameters, and its archive.
#pragma once

#include "analysis/wave_result/WaveAnalyzDatax.h"

class CArchive;

class CWaveAnalyzDataxEntrpy : public CWaveAnalyzDataxTwoSeries {
 public:
  CWaveAnalyzDataxEntrpy() = default;
  // Copies duplicate the series; a copy that cannot get the memory has none.
  CWaveAnalyzDataxEntrpy(const CWaveAnalyzDataxEntrpy& other);
  CWaveAnalyzDataxEntrpy& operator=(const CWaveAnalyzDataxEntrpy& other);
  ~CWaveAnalyzDataxEntrpy();

  // Every member of other, the series duplicated; 0 and no change when memory runs out.
  int copyFrom(const CWaveAnalyzDataxEntrpy& other);
  int cleanData();

  double disperseR = 0.2;
  double standardDeviation = 1.0;
  long long option = 0;
};

class CWaveAnalyzDataxEntrpy09File : public CWaveAnalyzDataxEntrpy {
 public:
  // Tag "WAVEANALYSISDATAENTOPY", version 20190609.
  int serialize(CArchive& ar);
};

class CWaveAnalyzDataxEntrpyqv : public CWaveAnalyzDataxEntrpy09File {};
