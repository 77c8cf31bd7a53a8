// The AI mark-diagnosis dialog and the analyser's entry points that show and refresh it.
#include "DlgAiMarkDiagnosis.h"

#include "AiaMexOneWave.h"

IMPLEMENT_DYNAMIC(CDlgAiMarkDiagnosis, CDialogEx)

CDlgAiMarkDiagnosis::CDlgAiMarkDiagnosis(CWnd* parent) : CDialogEx(IDD, parent) {}
CDlgAiMarkDiagnosis::~CDlgAiMarkDiagnosis() = default;

int CDlgAiMarkDiagnosis::updateDlg() { return 0; }

int CAiaMexOneWaveqv::showDlgAiMarkDiagnosis(CArrayMEDataSetqv*, CWnd*) { return 0; }

int CAiaMexOneWaveqv::setCbfDatasetTrialSample(int (*callback)(int, int, INT64, bool)) {
  cbfDatasetTrialSample = callback;
  if (dlgDiagnosis) dlgDiagnosis->jumpCallback = callback;
  return 1;
}

int CAiaMexOneWaveqv::updateDlgs(CWnd*, CMEGDataqv*, UINT) { return 0; }
