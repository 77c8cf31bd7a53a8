/*
 * Asks for a POP3 password in a small dialog whose template is registered during static
 * initialisation under the class's IDD. The constructor only formats the prompt, since no controls
 * exist yet; OnInitDialog puts it into the blank text control. Data exchange carries the typed
 * text into the public m_strPassword.
 */
#include "ui/mail/DlgPop3Password.h"

#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"

namespace {

using afxui::Control;

const afxui::DialogTemplateRegistration registerPasswordPrompt({
    .id = CDlgPop3Password::IDD,
    .caption = "POP3 Password",
    .cx = 220,
    .cy = 70,
    .fontName = "MS Sans Serif",
    .controls =
        {
            {CDlgPop3Password::kPromptText, Control::Text, "", 7, 7, 206, 16},
            {CDlgPop3Password::kPasswordEdit, Control::Edit, "", 7, 26, 206, 14, ES_AUTOHSCROLL | ES_PASSWORD},
            {IDOK, Control::DefPushButton, "OK", 106, 49, 50, 14},
            {IDCANCEL, Control::PushButton, "Cancel", 163, 49, 50, 14},
        },
});

}  // namespace

CDlgPop3Password::CDlgPop3Password(const CString& user, const CString& server, CWnd* parent)
    : CDialog(IDD, parent) {
  m_prompt.Format("Password of %s on %s:", user, server);
}

void CDlgPop3Password::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The default OK handling runs this exchange and Cancel does not, so after Cancel the typed text
  // has not reached m_strPassword.
  DDX_Text(pDX, kPasswordEdit, m_strPassword);
}

BOOL CDlgPop3Password::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kPromptText, m_prompt);
  // TRUE leaves it to Windows to set the initial focus.
  return TRUE;
}
