// "Setup  Parameters for CAI": the modeless set-up dialog of the EEG waveform scan engine (trial
// normalisation, its test, the sum mode).
#pragma once

#include "afxui/afxui.h"

class CEEGSrcScanCaiqv;

class CDlgSetupEegCai : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSetupEegCai)
 public:
  enum { IDD = 3042 };
  enum { IDC_SUM_MODE = 5002, IDC_SETUP_MNEX = 5013, IDC_NORMAL_TRIAL = 5014, IDC_TEST_NORM = 5015 };

  explicit CDlgSetupEegCai(CWnd* parent = nullptr);
  ~CDlgSetupEegCai() override = default;

  CEEGSrcScanCaiqv* m_pEngine = nullptr;  // not owned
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
  afx_msg void OnSetupMnex();
  DECLARE_MESSAGE_MAP()
};
