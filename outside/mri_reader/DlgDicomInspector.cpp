// The DICOM file inspector window.
#include "outside/mri_reader/DlgDicomInspector.h"

#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"

namespace {

// The window is not registered under an id: the image readers of other libraries have
// inspectors of their own.
afxui::DialogTemplate inspectorTemplate() {
  using C = afxui::Control;
  using D = CDlgDicomInspector;
  // The layout is in dialog units with a margin of 7: the list ends at 20 + 252 = 272 and the
  // button starts at 279, so a change of the list's height has to move the button and cy with it.
  return afxui::DialogTemplate{
      .id = 0,
      .caption = "DICOM File Inspector",
      .cx = 420,
      .cy = 300,
      .fontName = "MS Shell Dlg",
      .fontSize = 8,
      .style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .controls = {
          {D::IDC_DICOM_FILE, C::Text, "", 7, 7, 406, 8},
          {D::IDC_DICOM_TAGS, C::ListView, "", 7, 20, 406, 252,
           LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
          {IDOK, C::DefPushButton, "Close", 363, 279, 50, 14, WS_TABSTOP},
      }};
}

CString text(const std::string& s) { return CString(s.c_str()); }

}  // namespace

// The rows are taken by value and moved in, so the window depends on no vector of the caller's
// while it is open.
CDlgDicomInspector::CDlgDicomInspector(const CString& path, std::vector<mri::DicomTagRow> rows, CWnd* parent)
    : CDialogEx(inspectorTemplate(), parent), m_path(path), m_rows(std::move(rows)) {}

void CDlgDicomInspector::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DICOM_TAGS, tagList);
}

BOOL CDlgDicomInspector::OnInitDialog() {
  // The base call comes first because it runs the data exchange that attaches tagList; the columns
  // and rows below need an attached control.
  CDialogEx::OnInitDialog();
  SetDlgItemText(IDC_DICOM_FILE, m_path);
  tagList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  tagList.InsertColumn(0, "Tag", LVCFMT_LEFT, 110);
  tagList.InsertColumn(1, "VR", LVCFMT_LEFT, 40);
  tagList.InsertColumn(2, "Name", LVCFMT_LEFT, 220);
  tagList.InsertColumn(3, "Value", LVCFMT_LEFT, 300);
  for (size_t i = 0; i < m_rows.size(); ++i) {
    // The list has no sort style, so rows keep file order. The indented tags rely on it: an item's
    // elements must follow their sequence.
    const int item = tagList.InsertItem(static_cast<int>(i), text(m_rows[i].tag));
    tagList.SetItemText(item, 1, text(m_rows[i].vr));
    tagList.SetItemText(item, 2, text(m_rows[i].name));
    tagList.SetItemText(item, 3, text(m_rows[i].value));
  }
  return TRUE;
}
