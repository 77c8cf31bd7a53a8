// The channel selection dialog: its template and the exchange of its four check boxes.
#include "dataset/dialogs/DlgChnlSelect.h"

namespace {

using D = CDlgChnlSelect;
using afxui::Control;

// The registration runs during static initialisation, before a dialog can be constructed with this
// IDD. The control ids must match those used in DoDataExchange.
const afxui::DialogTemplateRegistration registerChnlSelect({
    .id = D::IDD,
    .caption = "Channel Selection",
    .cx = 147,
    .cy = 105,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {D::IDC_MEG_CHANNEL, Control::CheckBox, "MEG Channel", 7, 15, 80, 10},
        {D::IDC_EEG_CHANNEL, Control::CheckBox, "EEG Channel", 7, 29, 68, 10},
        {D::IDC_GOOD_CHANNEL, Control::CheckBox, "Good Channel", 7, 44, 61, 10},
        {D::IDC_VISIBLE, Control::CheckBox, "Visible", 7, 61, 35, 10},
        {IDOK, Control::DefPushButton, "OK", 17, 84, 50, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 77, 84, 50, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgChnlSelect, CDialog)

BEGIN_MESSAGE_MAP(CDlgChnlSelect, CDialog)
END_MESSAGE_MAP()

CDlgChnlSelect::CDlgChnlSelect(CWnd* parent) : CDialog(IDD, parent) {}

// The same calls serve both directions: they set the boxes from the members when the dialog opens
// and read them back on OK.
void CDlgChnlSelect::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_MEG_CHANNEL, m_nMEGChannel);
  DDX_Check(pDX, IDC_EEG_CHANNEL, m_nEEGChannel);
  DDX_Check(pDX, IDC_GOOD_CHANNEL, m_nGoodChannel);
  DDX_Check(pDX, IDC_VISIBLE, m_nVisible);
}

BOOL CDlgChnlSelect::OnInitDialog() {
  // The base call performs the first exchange, which shows the values the caller preset.
  CDialog::OnInitDialog();
  // TRUE leaves it to the framework to set the initial focus.
  return TRUE;
}
