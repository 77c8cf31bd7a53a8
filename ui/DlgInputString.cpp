// The one-line text prompt.
#include "ui/DlgInputString.h"

namespace {

// Registers the dialog's layout during static initialisation, then carries m_strInput into the
// edit control on opening and back on OK. Cancelling leaves the string as it was before.
const afxui::DialogTemplateRegistration registerInputString({
    .id = IDD_DLG_INPUT_STRING,
    .caption = "Input Name",
    .cx = 105,
    .cy = 46,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_INPUT_STRING, afxui::Control::Edit, "", 7, 7, 91, 17, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 29, 25, 50, 14, WS_TABSTOP},
    },
    .exStyle = 0});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgInputString, CDialog)

CDlgInputString::CDlgInputString(CWnd* parent) : CDialog(IDD, parent) {}

CDlgInputString::~CDlgInputString() = default;

void CDlgInputString::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_INPUT_STRING, m_strInput);
}

BOOL CDlgInputString::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_INPUT_STRING, m_strInput);
  return TRUE;
}

void CDlgInputString::OnOK() {
  // Reads the control directly and closes the dialog without the base OnOK, so the result does not
  // depend on a DoDataExchange pass.
  GetDlgItemText(IDC_INPUT_STRING, m_strInput);
  EndDialog(IDOK);
}
