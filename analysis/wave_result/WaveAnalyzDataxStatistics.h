// The statistics record of a channel's wave analysis: four series with their options, and
// its archive.
#pragma once

#include "analysis/wave_result/WaveAnalyzDatax.h"

#include <array>

class CArchive;

class CWaveAnalyzDataxStatistics : public CWaveAnalyzDatax {
 public:
  CWaveAnalyzDataxStatistics() = default;
  // Copies duplicate the series; a copy that cannot get the memory has none.
  CWaveAnalyzDataxStatistics(const CWaveAnalyzDataxStatistics& other);
  CWaveAnalyzDataxStatistics& operator=(const CWaveAnalyzDataxStatistics& other);
  ~CWaveAnalyzDataxStatistics();

  // Every member of other, the series duplicated; 0 and no change when memory runs out.
  int copyFrom(const CWaveAnalyzDataxStatistics& other);
  int clean();
  // Series 0 to 3 in order, any other number series0.
  int getWad(int series, double*& values, long long& count) const;
  double getSelectV(int series, long long index) const;

  long long option1 = 0;
  long long option2 = 0;
  long long option3 = 1;
  long long sampleCount = 0;
  double* series0 = nullptr;
  double* series1 = nullptr;
  double* series2 = nullptr;
  double* series3 = nullptr;

 protected:
  std::array<double**, 4> slots() { return {&series0, &series1, &series2, &series3}; }
  std::array<const double* const*, 4> slots() const { return {&series0, &series1, &series2, &series3}; }
  double* seriesAt(int series) const;
};

class CWaveAnalyzDataxStatistics09File : public CWaveAnalyzDataxStatistics {
 public:
  // Tag "WAVEANALYZDATASTATISTIC", version 20190609.
  int serialize(CArchive& ar);

 private:
  int serialize20190609(CArchive& ar);
};

class CWaveAnalyzDataxStatisticsqv : public CWaveAnalyzDataxStatistics09File {};
