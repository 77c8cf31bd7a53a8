// The operations of CAiaMexOneWave, CAiaMexOneWaveqv, answered as the header says.
#include "analysis/ai_analysis/AiaMexOneWave.h"

int CAiaMexOneWaveqv::showDlgAiAnalyzeW2D(CWnd* parent, CString title, CManageOneWaveDiseaseqv* manager,
                                          CArrayMEDataSetqv* list) {
  return 0;
}
int CAiaMexOneWaveqv::showDlgAiMarkDiagnosis(CArrayMEDataSetqv* list, CWnd* parent) { return 0; }
