// The "SVD Settings" dialog: the engine of an SVD facade and its truncation threshold.
#pragma once

#include "afxui/afxui.h"

class CFaceSVD;

class CDlgSvdSettings : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSvdSettings)
 public:
  enum { IDD = 6991 };
  enum {
    IDC_SVD_TYPE_I = 7000,
    IDC_SVD_TYPE_II = 7003,
    IDC_SVD_TYPE_III = 7004,
    IDC_SVD_TYPE_IV = 7007,
    IDC_SVD_APPLY = 3001,
    IDC_SVD_UPDATE = 3002,
    IDC_SVD_TRUNCATION = 7019,
  };
  explicit CDlgSvdSettings(CWnd* parent = nullptr);
  ~CDlgSvdSettings() override = default;

  CFaceSVD* m_pOwner = nullptr;  // not owned
  int m_nRadio = 0;
  double m_truncation = 1e-6;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnBnClickedApply();
  afx_msg void OnBnClickedUpdate();
  afx_msg void OnReadControls();
  DECLARE_MESSAGE_MAP()

 private:
  void storeInOwner();
  void loadFromOwner();
};
