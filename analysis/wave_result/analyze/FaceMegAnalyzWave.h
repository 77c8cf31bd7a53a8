// CFaceMegAnalyzWave, CFaceMegAnalyzWaveqv: the wave-analysis entry point that the program's
// document holds: the statistics and entropy analysers with their settings.
#pragma once

#include "analysis/wave_result/analyze/MEGAnalyzWavexEntropy.h"
#include "analysis/wave_result/analyze/MEGAnalyzWavexStatistic.h"

class CFaceMegAnalyzWave {
 public:
  CFaceMegAnalyzWave() = default;
  CFaceMegAnalyzWave(const CFaceMegAnalyzWave&) = delete;
  CFaceMegAnalyzWave& operator=(const CFaceMegAnalyzWave&) = delete;

  // Give the analyser the document's dataset list and filter and open its settings dialog; the
  // dialogs are not part of this build, so both say so and return 0 after the hand-over.
  int showDlgWaStatist(CArrayMEDataSetqv* dataSetList, CMEGFilterqv* filter, CWnd* parent);
  int showDlgWaEntropy(CArrayMEDataSetqv* dataSetList, CMEGFilterqv* filter, CWnd* parent);

  CMEGAnalyzWavexStatisticqv statistic;
  CMEGAnalyzWavexEntropyqv entropy;
};

class CFaceMegAnalyzWaveqv : public CFaceMegAnalyzWave {};
