// CDlgAiAnalyzeWaveDisease: the modeless dialog that starts the three AI comparisons of the
// current dataset (wave sample, statistics, criteria), carries the analyser's switches and opens
// the diagnosis dialog after each. The analyser makes it on first show and keeps it.
#pragma once

#include "afxui/afxui.h"

class CAiaMexOneWaveqv;

class CDlgAiAnalyzeWaveDisease : public CDialogEx {
  DECLARE_DYNAMIC(CDlgAiAnalyzeWaveDisease)
 public:
  enum {
    IDD = 30012,
    IDC_KC_NAME = 30000,
    IDC_OPEN_KC = 30001,
    IDC_DATA_NAME = 30002,
    IDC_ALL_TRIALS = 30003,
    IDC_VISIBLE_CHANNEL = 30004,
    IDC_ACTIVE_CHANNEL = 30005,
    IDC_THRESHOLD = 30006,
    IDC_ALL_ITEMS = 30007,
    IDC_ANALYZE_SAMPLE = 30008,
    IDC_TOTAL_ITEMS = 30009,
    IDC_TOTAL_TRIALS = 30010,
    IDC_CMP_RANGE = 30011,
    IDC_ANALYZE_STATISTICS = 30012,
    IDC_ANALYZE_CRITERIA = 30013,
    IDC_MAX_EVENTS = 30014,
    IDC_CONTROL_LP_HP = 30015,
    IDC_SHOW_SIGNAL = 30016,
    IDC_SETUP_FILTER = 30017,
    IDC_SAVE_TO_TRIALS = 30018,
  };
  explicit CDlgAiAnalyzeWaveDisease(CAiaMexOneWaveqv* analyser = nullptr, CWnd* parent = nullptr);
  ~CDlgAiAnalyzeWaveDisease() override;

  // The knowledge base, dataset and analyser settings into the controls; 0 without analyser.
  int updateDlg();
  // The controls into the analyser (and its criteria work area when it exists); 0 without
  // analyser or when a field is refused.
  int applySettings();

  CAiaMexOneWaveqv* analyser = nullptr;  // not owned
  CWnd* parentWnd = nullptr;
  CString name;

  CString kcName = CString("None");
  int totalItems = 0;
  CString dataName = CString("None");
  int totalTrials = 0;
  double threshold = 0.5;
  int allItems = 0;
  int allTrials = 0;
  int visibleOnly = 1;
  int activeOnly = 0;
  int maxEvents = 100;
  int controlLpHp = 1;  // exchanged with its control, used by no operation
  CString rangeText;
  int showSignal = 0;  // index of 30016: the criteria work area's signal to show
  int saveToTrials = 0;
  CComboBox signalList;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnOpenKc();
  afx_msg void OnSetupFilter();
  afx_msg void OnAnalyzeSample();
  afx_msg void OnAnalyzeStatistics();
  afx_msg void OnAnalyzeCriteria();
  afx_msg void OnShowSignalChanged();
  DECLARE_MESSAGE_MAP()

 private:
  enum class Analysis { sample, statistics, criteria };
  // applySettings (stop on 0), the comparison with the run buttons disabled, the diagnosis
  // dialog when the comparison asks for it, then the coefficient range and the values shown.
  void runAnalysis(Analysis which);
  void showRange();
};
