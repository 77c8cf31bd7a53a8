// The image name editor.
#include "source/volume_source_image/DlgSrcImagEditor.h"

namespace {

// A small modal dialog that edits one line of text through m_szText. Opening it copies the text
// into the field, and each later change copies the field back. The text therefore changes even if
// the user then cancels, and the caller must check DoModal for IDOK before using it.
const afxui::DialogTemplateRegistration registerEditor({
    .id = CDlgSrcImagEditor::IDD,
    .caption = "Editor",
    .cx = 187,
    .cy = 65,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDOK, afxui::Control::DefPushButton, "OK", 55, 44, 50, 14},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 114, 44, 50, 14},
        {CDlgSrcImagEditor::IDC_EDIT_NAME, afxui::Control::Edit, "", 71, 15, 109, 14, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {IDC_STATIC, afxui::Control::Text, "Image Name", 19, 18, 45, 8},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSrcImagEditor, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSrcImagEditor, CDialogEx)
  ON_EN_CHANGE(CDlgSrcImagEditor::IDC_EDIT_NAME, &CDlgSrcImagEditor::OnChangeEdit)
END_MESSAGE_MAP()

CDlgSrcImagEditor::CDlgSrcImagEditor(CWnd* parent) : CDialogEx(IDD, parent) {}

void CDlgSrcImagEditor::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EDIT_NAME, m_szText);
}

BOOL CDlgSrcImagEditor::OnInitDialog() {
  // Cleared first because the base call fills the field through DoDataExchange and so triggers
  // OnChangeEdit; clearing it here also covers a second DoModal on the same object.
  m_initialised = false;
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(18114), TRUE);
  m_initialised = true;
  return TRUE;
}

// Every edit reaches the text at once; the change that filling the field causes is skipped.
void CDlgSrcImagEditor::OnChangeEdit() {
  if (m_initialised) UpdateData(TRUE);
}

