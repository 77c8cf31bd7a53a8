// CDlgItmTxtInput: edits one text item of a report: its name, its text (the context) and
// whether the report prints it.
#pragma once

#include "afxui/RichEdit.h"
#include "afxui/afxui.h"

inline constexpr UINT IDD_DLG_ITEM_TEXT_INPUT = 3039;
inline constexpr UINT IDC_EDIT_ITEM_NAME = 3066;
inline constexpr UINT IDC_CHECK_ITEM_REPORT = 3067;
inline constexpr UINT IDC_RICHEDIT_ITEM_CONTEXT = 3070;

class CDlgItmTxtInput : public CDialog {
  DECLARE_DYNAMIC(CDlgItmTxtInput)
 public:
  enum { IDD = IDD_DLG_ITEM_TEXT_INPUT };
  CDlgItmTxtInput();
  ~CDlgItmTxtInput() override;

  CRichEditCtrl m_contextBox;
  CString m_strName;
  int m_nReport;
  CString m_strContext;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
