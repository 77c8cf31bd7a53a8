// CDlgItmTxtInput of the older report build: the text item dialog on this build's own
// template and control ids.
#pragma once

#include "records/medimage_report/DlgItmTxtInput.h"

namespace older_report {

inline constexpr UINT IDD_DLG_ITEM_TEXT_INPUT = 1007;
inline constexpr UINT IDC_EDIT_ITEM_NAME = 1019;
inline constexpr UINT IDC_CHECK_ITEM_REPORT = 1020;
inline constexpr UINT IDC_RICHEDIT_ITEM_CONTEXT = 1023;

class CDlgItmTxtInput : public medreport::CTextItemDialog {
  DECLARE_DYNAMIC(CDlgItmTxtInput)
 public:
  enum { IDD = IDD_DLG_ITEM_TEXT_INPUT };
  explicit CDlgItmTxtInput(CWnd* parent = nullptr);
  ~CDlgItmTxtInput() override;
};

}  // namespace older_report
