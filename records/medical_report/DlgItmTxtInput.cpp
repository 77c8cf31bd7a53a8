// The older text item dialog: its own template under this build's ids.
#include "records/medical_report/DlgItmTxtInput.h"

namespace older_report {

namespace {

const afxui::DialogTemplateRegistration registerItemTextInput(
    medreport::textItemTemplate(IDD_DLG_ITEM_TEXT_INPUT, {IDC_EDIT_ITEM_NAME, IDC_CHECK_ITEM_REPORT, IDC_RICHEDIT_ITEM_CONTEXT}));

}  // namespace

IMPLEMENT_DYNAMIC(CDlgItmTxtInput, CDialog)

CDlgItmTxtInput::CDlgItmTxtInput(CWnd* parent)
    : CTextItemDialog(IDD, {IDC_EDIT_ITEM_NAME, IDC_CHECK_ITEM_REPORT, IDC_RICHEDIT_ITEM_CONTEXT}, parent) {}

CDlgItmTxtInput::~CDlgItmTxtInput() = default;

}  // namespace older_report
