// The question for an author's name that the wave-disease knowledge base asks before it signs a
// new record or knowledge base: one edit, OK or Cancel.
#pragma once

#include "afx/String.h"
#include "afxui/Dialog.h"

class CDlgAuthorName : public CDialog {
 public:
  enum : UINT { IDD = 170, IDC_AUTHOR = 1001 };
  explicit CDlgAuthorName(CWnd* parent = nullptr);

  CString m_strAuthor;
  // Shows the dialog; the name typed (blanks at either end dropped) after OK, empty after Cancel.
  static CString ask();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};
