// "Setup  Parameters for CAI": the modeless set-up dialog of the waveform scan engine (trial
// normalisation, its test, the sum mode).
#pragma once

#include "afxui/afxui.h"

class CMEGVolumScanCAIqv;

class CDlgSetupCAAI : public CDialog {
  DECLARE_DYNAMIC(CDlgSetupCAAI)
 public:
  enum { IDD = 3042 };
  enum { IDC_SUM_MODE = 5002, IDC_SETUP_MNEX = 5013, IDC_NORMAL_TRIAL = 5014, IDC_TEST_NORM = 5015 };

  explicit CDlgSetupCAAI(CWnd* parent = nullptr);
  ~CDlgSetupCAAI() override = default;

  CMEGVolumScanCAIqv* m_pEngine = nullptr;  // not owned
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
