// A modal one-line text editor: the name of an image.
#pragma once

#include "afxui/afxui.h"

class CDlgSrcImagEditor : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSrcImagEditor)
 public:
  enum { IDD = 18090 };
  static constexpr int IDC_EDIT_NAME = 18056;
  explicit CDlgSrcImagEditor(CWnd* parent = nullptr);

  CString m_szText;  // the edited text: set before DoModal, read after OK

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnChangeEdit();
  DECLARE_MESSAGE_MAP()

 private:
  bool m_initialised = false;
};
