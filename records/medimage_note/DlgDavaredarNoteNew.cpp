// The note-text prompt: one multi-line text box, OK and Cancel.
#include "records/medimage_note/DlgDavaredarNoteNew.h"

namespace {

// A namespace-scope object registers the prompt's layout under the id that the constructor hands
// to CDialog, and data exchange ties the text box to m_strNote. ES_WANTRETURN makes Enter start a
// new line in the box instead of pressing the default OK button.
const afxui::DialogTemplateRegistration registerNoteNew({
    .id = IDD_DLG_DAVAREDAR_NOTE_NEW,
    .caption = "Dialog",
    .cx = 186,
    .cy = 102,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_RICHEDIT_NOTE_NEW, afxui::Control::RichEdit, "", 7, 7, 172, 66,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 36, 81, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 100, 81, 50, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgDavaredarNoteNew, CDialog)

BEGIN_MESSAGE_MAP(CDlgDavaredarNoteNew, CDialog)
END_MESSAGE_MAP()

CDlgDavaredarNoteNew::CDlgDavaredarNoteNew(CWnd* parent) : CDialog(IDD, parent) {}

CDlgDavaredarNoteNew::~CDlgDavaredarNoteNew() = default;

void CDlgDavaredarNoteNew::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Works in both directions, so text put in m_strNote before the dialog opens appears in the box.
  DDX_Text(pDX, IDC_RICHEDIT_NOTE_NEW, m_strNote);
}
