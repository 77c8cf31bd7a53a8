// The wave-analysis facade's entries.
#include "analysis/wave_result/analyze/FaceMegAnalyzWave.h"

#include "afx/MessageBox.h"

int CFaceMegAnalyzWave::showDlgWaStatist(CArrayMEDataSetqv* list, CMEGFilterqv* filter, CWnd*) {
  statistic.filter = filter;
  statistic.dataSetList = list;
  AfxMessageBox("The settings dialog for statistical analyses of waveforms is not available!");
  return 0;
}

int CFaceMegAnalyzWave::showDlgWaEntropy(CArrayMEDataSetqv* list, CMEGFilterqv* filter, CWnd*) {
  entropy.filter = filter;
  entropy.dataSetList = list;
  AfxMessageBox("The settings dialog for entropy analyses of waveforms is not available!");
  return 0;
}
