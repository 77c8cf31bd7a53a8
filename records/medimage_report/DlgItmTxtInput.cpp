// The "Text Item Setup Dialog" template, its data exchange and the context box that follows
// the dialog's size.
#include "records/medimage_report/DlgItmTxtInput.h"

#include <algorithm>

namespace {

// The ids are given in the order name, report, context, and the constructor at the end of the file
// must pass the same ones, or the exchange would look for boxes that the template does not have.
const afxui::DialogTemplateRegistration registerItemTextInput(
    medreport::textItemTemplate(IDD_DLG_ITEM_TEXT_INPUT, {IDC_EDIT_ITEM_NAME, IDC_CHECK_ITEM_REPORT, IDC_RICHEDIT_ITEM_CONTEXT}));

}  // namespace

namespace medreport {

// Builds the layout for any set of ids, so dialogs can share it. WS_THICKFRAME lets the user
// resize the window, which OnSize answers, and ES_WANTRETURN makes Enter start a new line in the
// context box instead of pressing OK.
afxui::DialogTemplate textItemTemplate(UINT idd, const TextItemBoxes& boxes) {
  return {
      .id = idd,
      .caption = "Text Item Setup Dialog",
      .cx = 242,
      .cy = 168,
      .fontName = "MS Sans Serif",
      .fontSize = 8,
      .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
      .controls = {
          {static_cast<int>(boxes.report), afxui::Control::CheckBox, "Report", 7, 7, 50, 10, WS_TABSTOP},
          {IDOK, afxui::Control::DefPushButton, "OK", 130, 5, 50, 14, WS_TABSTOP},
          {IDCANCEL, afxui::Control::PushButton, "Cancel", 185, 5, 50, 14, WS_TABSTOP},
          {0, afxui::Control::Text, "Name", 7, 27, 30, 8},
          {static_cast<int>(boxes.name), afxui::Control::Edit, "", 40, 25, 195, 14, ES_AUTOHSCROLL | WS_TABSTOP},
          {0, afxui::Control::Text, "Context", 7, 45, 30, 8},
          {static_cast<int>(boxes.context), afxui::Control::RichEdit, "", 7, 55, 228, 106,
           ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP},
      }};
}

BEGIN_MESSAGE_MAP(CTextItemDialog, CDialog)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CTextItemDialog::CTextItemDialog(UINT idd, const TextItemBoxes& boxes, CWnd* parent)
    : CDialog(idd, parent), m_strName("Name"), m_nReport(1), m_strContext("Context"), m_boxes(boxes) {
  // The rich edit window class has to be registered before the dialog creates its controls, so
  // this is done on construction.
  AfxInitRichEdit2();
}

void CTextItemDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Ties the member to the control; until this has run, OnSize has no box to move.
  DDX_Control(pDX, m_boxes.context, m_contextBox);
  DDX_Text(pDX, m_boxes.name, m_strName);
  DDX_Check(pDX, m_boxes.report, m_nReport);
  DDX_Text(pDX, m_boxes.context, m_strContext);
}

// The context box keeps its top-left corner and ends 10 pixels inside the client area.
void CTextItemDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the dialog is still being created, before the first data exchange.
  if (!m_contextBox.GetSafeHwnd()) return;
  CRect box;
  m_contextBox.GetWindowRect(&box);
  ScreenToClient(&box);
  // With the box at 14, 90 and a client area of 400 by 300, the width is 400 - 10 - 14 = 376 and
  // the height 300 - 10 - 90 = 200. A window too small for the box gives 0 instead of a negative
  // size. The move itself does not repaint, so the next call asks for it.
  m_contextBox.MoveWindow(box.left, box.top, std::max(0, cx - 10 - box.left), std::max(0, cy - 10 - box.top), FALSE);
  m_contextBox.Invalidate(FALSE);
}

}  // namespace medreport

IMPLEMENT_DYNAMIC(CDlgItmTxtInput, CDialog)

CDlgItmTxtInput::CDlgItmTxtInput()
    : CTextItemDialog(IDD, {IDC_EDIT_ITEM_NAME, IDC_CHECK_ITEM_REPORT, IDC_RICHEDIT_ITEM_CONTEXT}, nullptr) {}

CDlgItmTxtInput::~CDlgItmTxtInput() = default;
