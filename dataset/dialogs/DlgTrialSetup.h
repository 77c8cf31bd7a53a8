// The trial settings dialog: shows one trial's file name and path and takes a new name.
#pragma once

#include "afxui/afxui.h"

class CMEGDataqv;

class CDlgTrialSetup : public CDialogEx {
  DECLARE_DYNAMIC(CDlgTrialSetup)
 public:
  enum { IDD = 16060 };
  enum { IDC_TRIAL_NAME = 16062, IDC_TRIAL_PATH = 16063, IDI_TRIAL = 16016 };

  // The caller sets the dataset and the trial index before DoModal and reads the name after IDOK.
  explicit CDlgTrialSetup(CWnd* parent = nullptr);
  ~CDlgTrialSetup() override = default;

  CMEGDataqv* m_pDataset = nullptr;  // not owned
  CString m_strTrialName;
  CString m_strTrialPath;
  int m_nTrialIndex = -1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  DECLARE_MESSAGE_MAP()
};
