// The 3D buffer information dialog: its template and the text it shows.
#include "stimulus/sound/SoundDeck/DlgDirectSnd3DbuffInfoqv.h"

#include "afxui/RichEdit.h"

namespace {

// A read-only, scrolling text box is filled once from m_info when the dialog opens, and nothing is
// read back from it.
const afxui::DialogTemplateRegistration registerInfo({
    .id = IDD_DLG_DSND_3D_INFO,
    .caption = "Direct sound 3D buffer information",
    .cx = 260,
    .cy = 220,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_RICHEDIT_DSND_3D_INFO, afxui::Control::RichEdit, "", 7, 7, 246, 180,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL | WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 70, 196, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 140, 196, 50, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgDirectSnd3DbuffInfoqv, CDialog)

CDlgDirectSnd3DbuffInfoqv::CDlgDirectSnd3DbuffInfoqv(CWnd* parent) : CDialog(IDD, parent) {}

CDlgDirectSnd3DbuffInfoqv::~CDlgDirectSnd3DbuffInfoqv() = default;

BOOL CDlgDirectSnd3DbuffInfoqv::OnInitDialog() {
  CDialog::OnInitDialog();
  // The caller has to set m_info before showing the dialog; a later change to it does not reach
  // the control. The base call comes first so that the dialog's own set-up is done before the text
  // goes in.
  SetDlgItemText(IDC_RICHEDIT_DSND_3D_INFO, m_info);
  return TRUE;
}
