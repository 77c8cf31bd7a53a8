// CDlgSetupLogfile: the folder, base name and record switch of the paradigm log.
#pragma once

#include "afxui/afxui.h"

inline constexpr UINT IDD_DLG_SETUP_LOGFILE = 28500;
inline constexpr UINT IDC_BUTTON_SETUP_LOGFILE = 28500;
inline constexpr UINT IDC_EDIT_SETUP_LOGFILE_FOLDER = 28501;
inline constexpr UINT IDC_CHECK_SETUP_LOGFILE_RECORD = 28502;
inline constexpr UINT IDC_EDIT_SETUP_LOGFILE_NAME = 28503;

class CDlgSetupLogfile : public CDialog {
  DECLARE_DYNAMIC(CDlgSetupLogfile)

 public:
  enum { IDD = IDD_DLG_SETUP_LOGFILE };
  explicit CDlgSetupLogfile(CWnd* parent = nullptr);
  ~CDlgSetupLogfile() override;

  CString m_strFolder{"C:\\"};
  CString m_strFileName;
  CString m_strFilePath;  // the chosen file's full path; no control shows it
  int m_bRecordLogFile = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSetupFile();
  DECLARE_MESSAGE_MAP()
};
