// "MNE and sLORETA Settings": the modeless dialog that picks the minimum-norm method and its
// lambda^2 for the owner's next operator build.
#pragma once

#include "afxui/afxui.h"

class CMEGVolumLocal02MNL;

class CDlgMneLoretSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgMneLoretSettings)
 public:
  enum { IDD = 23000 };
  enum { IDC_METHOD = 23000, IDC_LAMBDA = 23001 };

  explicit CDlgMneLoretSettings(CWnd* parent = nullptr);
  ~CDlgMneLoretSettings() override = default;

  CMEGVolumLocal02MNL* m_pOwner = nullptr;  // not owned
  double m_dLambda = 1.0 / 9.0;
  CComboBox m_methodList;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnMethodChanged();
  DECLARE_MESSAGE_MAP()
};
