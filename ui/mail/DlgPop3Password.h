// The POP3 password prompt: asked when an exchange needs a login and the session has no
// password yet. The text typed is kept for the session by the caller and never written.
#pragma once

#include "afxui/Dialog.h"

class CDlgPop3Password : public CDialog {
 public:
  enum { IDD = 100 };
  static constexpr int kPromptText = 101;
  static constexpr int kPasswordEdit = 102;

  CDlgPop3Password(const CString& user, const CString& server, CWnd* parent = nullptr);

  CString m_strPassword;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

 private:
  CString m_prompt;
};
