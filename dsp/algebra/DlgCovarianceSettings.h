// The "Covariance Settings" dialog: the method of a covariance object and its remove-mean
// switch.
#pragma once

#include "afxui/afxui.h"

class Covarianceqv;

class CDlgCovarianceSettings : public CDialogEx {
  DECLARE_DYNAMIC(CDlgCovarianceSettings)
 public:
  enum { IDD = 6090 };
  enum {
    IDC_COV_TYPE_I = 6999,
    IDC_COV_TYPE_II = 7001,
    IDC_COV_TYPE_III = 7002,
    IDC_COV_TYPE_IV = 7005,
    IDC_COV_TYPE_V = 7006,
    IDC_COV_REMOVE_MEAN = 3003,
    IDC_COV_KERNEL_SIZE = 7018,
    IDC_COV_TEST = 3000,
    IDC_COV_APPLY = 3001,
    IDC_COV_UPDATE = 3002,
  };
  explicit CDlgCovarianceSettings(CWnd* parent = nullptr);
  ~CDlgCovarianceSettings() override = default;

  Covarianceqv* m_pCovariance = nullptr;  // not owned
  int m_bRemoveMean = 1;
  int m_nRadio = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnBnClickedTest();
  afx_msg void OnBnClickedApply();
  afx_msg void OnBnClickedUpdate();
  afx_msg void OnReadControls();
  DECLARE_MESSAGE_MAP()

 private:
  void storeInObject();
  void loadFromObject();
};
