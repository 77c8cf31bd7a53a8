// The AI wave-analysis dialog and the analyser's entry point that shows it.
#include "DlgAiAnalyzeWaveDisease.h"

#include "AiaMexOneWave.h"

IMPLEMENT_DYNAMIC(CDlgAiAnalyzeWaveDisease, CDialogEx)

CDlgAiAnalyzeWaveDisease::CDlgAiAnalyzeWaveDisease(CAiaMexOneWaveqv* a, CWnd* parent)
    : CDialogEx(IDD, parent), analyser(a) {}
CDlgAiAnalyzeWaveDisease::~CDlgAiAnalyzeWaveDisease() = default;

int CDlgAiAnalyzeWaveDisease::updateDlg() { return 0; }
int CDlgAiAnalyzeWaveDisease::applySettings() { return 0; }

int CAiaMexOneWaveqv::showDlgAiAnalyzeW2D(CWnd*, CString, CManageOneWaveDiseaseqv*, CArrayMEDataSetqv*) {
  return 0;
}
