// CDlgItmTxtInput: edits one text item of a report: its name, its text (the context) and
// whether the report prints it. The older report build has its own dialog on its own
// template; both share the exchange and the resizing below.
#pragma once

#include "afxui/DialogTemplate.h"
#include "afxui/RichEdit.h"
#include "afxui/afxui.h"

inline constexpr UINT IDD_DLG_ITEM_TEXT_INPUT = 3039;
inline constexpr UINT IDC_EDIT_ITEM_NAME = 3066;
inline constexpr UINT IDC_CHECK_ITEM_REPORT = 3067;
inline constexpr UINT IDC_RICHEDIT_ITEM_CONTEXT = 3070;

namespace medreport {

// The boxes of a text item dialog's template.
struct TextItemBoxes {
  UINT name;
  UINT report;
  UINT context;
};

// The "Text Item Setup Dialog" template of either build, with its boxes' ids.
afxui::DialogTemplate textItemTemplate(UINT idd, const TextItemBoxes& boxes);

// A text item dialog: name, "Report" check and context, defaults "Name", ticked and "Context";
// the context box follows the dialog's size.
class CTextItemDialog : public CDialog {
 public:
  CRichEditCtrl m_contextBox;
  CString m_strName;
  int m_nReport;
  CString m_strContext;

 protected:
  CTextItemDialog(UINT idd, const TextItemBoxes& boxes, CWnd* parent);
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  TextItemBoxes m_boxes;
};

}  // namespace medreport

class CDlgItmTxtInput : public medreport::CTextItemDialog {
  DECLARE_DYNAMIC(CDlgItmTxtInput)
 public:
  enum { IDD = IDD_DLG_ITEM_TEXT_INPUT };
  CDlgItmTxtInput();
  ~CDlgItmTxtInput() override;
};
