// The modal dialog in which the user types the position and the name of one fiducial point.
#pragma once

#include "afxui/afxui.h"

class CDlgFiducialSetup : public CDialogEx {
  DECLARE_DYNAMIC(CDlgFiducialSetup)
 public:
  enum { IDD = 23001 };
  explicit CDlgFiducialSetup(CWnd* parent = nullptr);
  ~CDlgFiducialSetup() override = default;

  double posX = 0.0;
  double posY = 0.0;
  double posZ = 0.0;
  CString name;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnBnClickedOk();
  DECLARE_MESSAGE_MAP()
};
