// The author's name dialog.
#include "app/DlgAuthorName.h"

#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"

namespace {

using afxui::Control;

// Asks for one name in a modal dialog: ask() runs CDlgAuthorName on the template registered here,
// DoDataExchange carries the edit's text into m_strAuthor, and ask() returns it trimmed.
const afxui::DialogTemplateRegistration registerAuthorName({
    .id = CDlgAuthorName::IDD,
    .caption = "Author",
    .cx = 186,
    .cy = 46,
    .controls = {{IDC_STATIC, Control::Text, "Name", 7, 9, 24, 8},
                 {CDlgAuthorName::IDC_AUTHOR, Control::Edit, "", 34, 7, 145, 14, ES_AUTOHSCROLL | WS_BORDER},
                 {IDOK, Control::DefPushButton, "OK", 75, 26, 50, 14},
                 {IDCANCEL, Control::PushButton, "Cancel", 129, 26, 50, 14}},
});

}  // namespace

CDlgAuthorName::CDlgAuthorName(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgAuthorName::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_AUTHOR, m_strAuthor);
}

CString CDlgAuthorName::ask() {
  CDlgAuthorName dialog;
  if (dialog.DoModal() != IDOK) return CString();
  CString name = dialog.m_strAuthor;
  // Blanks inside the name stay. A name of blanks alone becomes empty, the same result as Cancel.
  name.Trim();
  return name;
}
