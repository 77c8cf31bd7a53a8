// "Setup  Parameters for CAI" (5342): the modeless dialog of the radiator amplitude matcher's
// options (match kind, second selection, remove-mean flag).
#pragma once

#include "afxui/afxui.h"

class CSrcRadSnsAmpMatchqv;

class CDlgSrcRadSettings : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSrcRadSettings)
 public:
  enum { IDD = 5342 };
  enum { IDC_SECOND_LIST = 5001, IDC_KIND_LIST = 5004, IDC_REMOVE_MEAN = 5012 };

  explicit CDlgSrcRadSettings(CWnd* parent = nullptr);
  ~CDlgSrcRadSettings() override = default;

  CSrcRadSnsAmpMatchqv* m_pMatch = nullptr;  // not owned
  BOOL m_bRemoveMean = FALSE;
  CComboBox m_kindList;
  CComboBox m_secondList;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnKindChanged();
  afx_msg void OnSecondChanged();
  afx_msg void OnRemoveMeanClicked();
  DECLARE_MESSAGE_MAP()
};
