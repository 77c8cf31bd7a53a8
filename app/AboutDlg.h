// The About box (dialog 100): the program's notice, contact line and version with today's
// date, links to the maker's download page and contact address, and a bug report by mail.
#pragma once

#include "afx/String.h"
#include "afxui/Dialog.h"

class CAboutDlg : public CDialog {
 public:
  enum : UINT { IDD = 100 };
  CAboutDlg();

  CString m_strNotice;
  CString m_strContact;
  CString m_strVersion;
  CString m_strPlatform;
  // The version text for a date (year, month, day; 0 for a part that is not known).
  static CString versionText(const CString& platform, int year, int month, int day);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void onNewVersion(NMHDR* header, LRESULT* result);
  afx_msg void onComments(NMHDR* header, LRESULT* result);
  afx_msg void onReportBug();
  DECLARE_MESSAGE_MAP()
};
