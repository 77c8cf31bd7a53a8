// CFaceMegAnalyzWave, CFaceMegAnalyzWaveqv: the wave-analysis entry point that the program's
// document holds: the statistics and entropy analysers and their settings dialogs.
#pragma once

#include "analysis/wave_result/analyze/MEGAnalyzWavexEntropy.h"
#include "analysis/wave_result/analyze/MEGAnalyzWavexStatistic.h"

class CDlgMegWaveAnalyEntropy;
class CDlgMegWaveAnalyStatistic;

class CFaceMegAnalyzWave {
 public:
  CFaceMegAnalyzWave() = default;
  CFaceMegAnalyzWave(const CFaceMegAnalyzWave&) = delete;
  CFaceMegAnalyzWave& operator=(const CFaceMegAnalyzWave&) = delete;
  // The dialogs go first, so that a running analysis is stopped before its analyser.
  ~CFaceMegAnalyzWave();
  // Deletes both dialogs (each stops and joins a running analysis first); the next show makes
  // them again. The owner calls it before the datasets they analyse go.
  void closeDialogs();

  // Give the analyser the document's dataset list and filter and show its settings dialog
  // (made on first use, kept for the facade's life) loaded from the analyser; 0 when the
  // dialog cannot be made.
  int showDlgWaStatist(CArrayMEDataSetqv* dataSetList, CMEGFilterqv* filter, CWnd* parent);
  int showDlgWaEntropy(CArrayMEDataSetqv* dataSetList, CMEGFilterqv* filter, CWnd* parent);

  CMEGAnalyzWavexStatisticqv statistic;
  CMEGAnalyzWavexEntropyqv entropy;
  CDlgMegWaveAnalyStatistic* statisticDialog = nullptr;  // owned
  CDlgMegWaveAnalyEntropy* entropyDialog = nullptr;      // owned
};

class CFaceMegAnalyzWaveqv : public CFaceMegAnalyzWave {};
