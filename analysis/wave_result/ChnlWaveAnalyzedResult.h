// A channel's wave-analysis results: at most one owned record of each kind, looked up by
// kind number (0 frequency, 1 entropy, 2 Hilbert, 3 statistics), and their archive.
#pragma once

#include "analysis/wave_result/WaveAnalyzDataxEntrpy.h"
#include "analysis/wave_result/WaveAnalyzDataxFrq.h"
#include "analysis/wave_result/WaveAnalyzDataxHilbert.h"
#include "analysis/wave_result/WaveAnalyzDataxStatistics.h"

class CArchive;

class CChnlWaveAnalyzedResult {
 public:
  CChnlWaveAnalyzedResult() = default;
  // Copies duplicate the records; a copy that cannot get the memory holds none.
  CChnlWaveAnalyzedResult(const CChnlWaveAnalyzedResult& other);
  CChnlWaveAnalyzedResult& operator=(const CChnlWaveAnalyzedResult& other);
  ~CChnlWaveAnalyzedResult();

  // Replaces the records with copies of other's; 0 and no change when memory runs out.
  int copyFrom(const CChnlWaveAnalyzedResult& other);
  // Exchanges the records of the two results.
  void swap(CChnlWaveAnalyzedResult& other) noexcept;

  // The record of that kind; an absent one is created with its defaults when create is set
  // (null when memory runs out) and stays owned here.
  CWaveAnalyzDataxFrqqv* getFrqAnalyData(int create);
  CWaveAnalyzDataxEntrpyqv* getEntropyAnalyData(int create);
  CWaveAnalyzDataxHilbertqv* getHilbertAnalyData(int create);
  CWaveAnalyzDataxStatisticsqv* getStatisticAnalyData(int create);

  int cleanFreqAnalyData();
  int cleanEntropyAnalyData();
  int cleanHilbertAnalyData();
  int cleanStatisticAnalyData();
  int cleanAll();

  // The record of kind 0 to 3 through its getter; null for any other kind.
  void* getWadX(int kind, int create);

  // Owned; in archive order, which differs from the kind numbers.
  CWaveAnalyzDataxFrqqv* frequencyData = nullptr;
  CWaveAnalyzDataxHilbertqv* hilbertData = nullptr;
  CWaveAnalyzDataxEntrpyqv* entropyData = nullptr;
  CWaveAnalyzDataxStatisticsqv* statisticsData = nullptr;
};

class CChnlWaveAnalyzedResult02Prcs : public CChnlWaveAnalyzedResult {
 public:
  // 0 and outputs untouched when the kind is not 0 to 3 or its record is absent.
  int getWad(int kind, int series, double*& values, long long& count) const;
  // 0.0 when the kind is not 0 to 3, its record is absent or index is outside the series.
  double getSelectV(int kind, int series, long long index) const;
  // The kind's sample count; 0 without its record, -1 for a kind outside 0 to 3.
  long long getMaxSample(int kind) const;
};

class CChnlWaveAnalyzedResult09File : public CChnlWaveAnalyzedResult02Prcs {
 public:
  // Tag "CHANNELWAVEANALYSISRESULTS", version 20190609.
  int serialize(CArchive& ar);

 private:
  int serialize20190609(CArchive& ar);
};

class CChnlWaveAnalyzedResultqv : public CChnlWaveAnalyzedResult09File {};
