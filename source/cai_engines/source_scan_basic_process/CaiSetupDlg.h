// "Setup  Parameters for CAI": the modeless set-up dialog of a waveform scan engine (trial
// normalisation, its test, the sum mode), shared by the EEG and MEG engines. DialogBase is the
// dialog class the engine's dialog derives from, Engine the engine it sets up. Each engine's
// dialog keeps its own class with its runtime class, message map and minimum-norm button.
#pragma once

#include "afxui/afxui.h"

template <class DialogBase, class Engine>
class CCaiSetupDlg : public DialogBase {
 public:
  enum { IDD = 3042 };
  enum { IDC_SUM_MODE = 5002, IDC_SETUP_MNEX = 5013, IDC_NORMAL_TRIAL = 5014, IDC_TEST_NORM = 5015 };

  explicit CCaiSetupDlg(CWnd* parent = nullptr) : DialogBase(IDD, parent) {}
  ~CCaiSetupDlg() override = default;

  Engine* m_pEngine = nullptr;  // not owned
  BOOL m_bNormal = FALSE;
  CComboBox m_sumList;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnNormalClicked();
  afx_msg void OnTestNorm();
  afx_msg void OnSumChanged();
};
