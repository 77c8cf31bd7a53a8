// The sound information dialog's template and its text exchange.
#include "stimulus/sound/SoundBank/DlgSndDataInfo.h"

namespace {

// A static object registers the dialog's layout under the ID that the constructor passes to
// CDialog. The constructor also calls AfxInitRichEdit2(), because the rich edit class must exist
// before DoModal() creates the control.
const afxui::DialogTemplateRegistration registerSndDataInfo({
    .id = IDD_DLG_SNDDATAINFO,
    .caption = "Sound data information",
    .cx = 220,
    .cy = 200,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_RICHEDIT_SNDINFO, afxui::Control::RichEdit, "", 7, 7, 206, 164,
         ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 52, 178, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 118, 178, 50, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSndDataInfoqv, CDialog)

CDlgSndDataInfoqv::CDlgSndDataInfoqv(CWnd* parent) : CDialog(IDD, parent) { AfxInitRichEdit2(); }

CDlgSndDataInfoqv::~CDlgSndDataInfoqv() = default;

void CDlgSndDataInfoqv::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_RICHEDIT_SNDINFO, m_richEdit);
  // Works both ways: m_szInfo fills the box on opening and is read back on OK.
  DDX_Text(pDX, IDC_RICHEDIT_SNDINFO, m_szInfo);
}
