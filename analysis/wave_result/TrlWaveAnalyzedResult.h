// A trial's wave-analysis results: two numbers and three channel results held by value,
// and their archive.
#pragma once

#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"

class CArchive;

class CTrlWaveAnalyzedResult {
 public:
  CTrlWaveAnalyzedResult() = default;
  // Copies duplicate the records of the channel results; see copyFrom.
  CTrlWaveAnalyzedResult(const CTrlWaveAnalyzedResult& other);
  CTrlWaveAnalyzedResult& operator=(const CTrlWaveAnalyzedResult& other);
  ~CTrlWaveAnalyzedResult();

  // Every member of other, the records duplicated; 0 and no change when memory runs out.
  int copyFrom(const CTrlWaveAnalyzedResult& other);
  // Frees every record of the three channel results and zeroes the two numbers.
  int clean();

  int trialValue1 = 0;
  long long trialValue2 = 0;
  CChnlWaveAnalyzedResultqv channelResult1;
  CChnlWaveAnalyzedResultqv channelResult2;
  CChnlWaveAnalyzedResultqv channelResult3;
};

class CTrlWaveAnalyzedResult02Prcs : public CTrlWaveAnalyzedResult {};

class CTrlWaveAnalyzedResult09File : public CTrlWaveAnalyzedResult02Prcs {
 public:
  // Tag "TRIALWAVEANALYSISRESULTS", version 20190609.
  int serialize(CArchive& ar);

 private:
  int serialize20190609(CArchive& ar);
};

class CTrlWaveAnalyzedResultqv : public CTrlWaveAnalyzedResult09File {};
