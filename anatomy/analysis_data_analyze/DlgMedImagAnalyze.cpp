// The result window of the volume analyser: its template, menu, buttons, save and resizing.
#include "anatomy/analysis_data_analyze/DlgMedImagAnalyze.h"

#include "anatomy/analysis_data_analyze/AnaDatAnalyze.h"

#include "afx/MessageBox.h"
#include "afx/TextFile.h"
#include "afxui/Menu.h"

namespace {

// Registers the result window's template and menu and handles its buttons, context menu and
// resizing. The text lives in m_szResult, and UpdateData(FALSE) copies it to the rich-edit
// control. "Reset" also calls back into the analyser when m_pAnalyze is set, while "Save" writes
// m_szResult to a file.
const afxui::DialogTemplateRegistration registerMedImagAnalyze({
    .id = IDD_MED_IMAG_ANALYZE,
    .caption = "Medical Imaging Analysis",
    .cx = 215,
    .cy = 312,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls = {
        {IDC_MIA_RESULT, afxui::Control::RichEdit, "", 2, 14, 209, 294,
         ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
        {IDC_MIA_RESET, afxui::Control::PushButton, "Reset", 2, 0, 34, 14},
        {IDC_MIA_SAVE, afxui::Control::PushButton, "Save", 39, 0, 34, 14},
        {IDOK, afxui::Control::PushButton, "Exit", 77, 0, 34, 14},
    }});

const afxui::MenuTemplateRegistration registerMedImagAnalyzeMenu({
    .id = IDR_MIA_MENU, .items = {{0, "MIResult", {{ID_MIA_COPY, "Copy", {}}, {ID_MIA_CUT, "Cut", {}}}}}});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMedImagAnalyze, CDialog)

BEGIN_MESSAGE_MAP(CDlgMedImagAnalyze, CDialog)
  ON_BN_CLICKED(IDC_MIA_RESET, &CDlgMedImagAnalyze::OnBtnReset)
  ON_BN_CLICKED(IDC_MIA_SAVE, &CDlgMedImagAnalyze::OnBtnSave)
  ON_WM_CONTEXTMENU()
  ON_COMMAND(ID_MIA_COPY, &CDlgMedImagAnalyze::OnCopy)
  ON_COMMAND(ID_MIA_CUT, &CDlgMedImagAnalyze::OnCut)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgMedImagAnalyze::CDlgMedImagAnalyze(CWnd* parent) : CDialog(IDD, parent) {}

// The window goes first, while m_richEdit, which is attached to one of its children, still exists.
CDlgMedImagAnalyze::~CDlgMedImagAnalyze() {
  if (m_hWnd) DestroyWindow();
}

// One control is bound twice: as m_richEdit for selection, clipboard and moving, and through
// m_szResult for its text.
void CDlgMedImagAnalyze::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MIA_RESULT, m_richEdit);
  DDX_Text(pDX, IDC_MIA_RESULT, m_szResult);
}

BOOL CDlgMedImagAnalyze::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_MIA_ICON)), TRUE);
  // Replaces the template's caption with the current m_szCaption, so a caption set before the
  // window is created shows at once.
  SetWindowText(m_szCaption);
  UpdateData(FALSE);
  return TRUE;
}

void CDlgMedImagAnalyze::OnBtnReset() {
  m_szResult.Empty();
  if (m_pAnalyze) m_pAnalyze->reset();
  // Needed after the string is emptied, or the control would go on showing the old text.
  UpdateData(FALSE);
}

void CDlgMedImagAnalyze::OnBtnSave() {
  CFileDialog dlg(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  CString("Text file (*.doc)|*.doc|All Files(*.*)|*.*||"), this);
  if (dlg.DoModal() != IDOK) return;
  CString path = dlg.GetPathName();
  // A name without either extension gets one: "result" becomes "result.doc", while "result.txt"
  // stays as typed.
  if (path.Find(CString(".doc")) < 0 && path.Find(CString(".txt")) < 0) path += ".doc";
  // The text as UTF-16LE without a byte-order mark, written beside the target and renamed over
  // it; the user is told when it did not reach the disk (an existing file then stays as it was).
  if (!afx::saveUtf16LeText(path, m_szResult)) AfxMessageBox(CString("Save analysis result error: ") + path);
}

void CDlgMedImagAnalyze::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(IDR_MIA_MENU)) return;
  // The popup belongs to the loaded menu, so destroying that menu frees it too. The chosen command
  // comes back to this dialog as OnCopy or OnCut.
  if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, point.x, point.y, this);
  menu.DestroyMenu();
}

void CDlgMedImagAnalyze::OnCopy() {
  // From 0 to -1 selects the whole text, replacing the user's own selection.
  m_richEdit.SetSel(0, -1);
  m_richEdit.Copy();
}

void CDlgMedImagAnalyze::OnCut() {
  m_richEdit.SetSel(0, -1);
  m_richEdit.Cut();
}

void CDlgMedImagAnalyze::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // A size message can arrive during creation, before the data exchange has attached the control.
  if (!m_richEdit.GetSafeHwnd()) return;
  CRect rect;
  m_richEdit.GetWindowRect(&rect);
  // A child is moved in its parent's client coordinates, but GetWindowRect gives screen ones.
  ScreenToClient(&rect);
  // The top left corner stays put, below the buttons, and the other two edges follow the window: a
  // client width of 400 puts the right edge at 390.
  rect.right = cx - 10;
  rect.bottom = cy - 10;
  m_richEdit.MoveWindow(&rect, FALSE);
  m_richEdit.Invalidate(FALSE);
}
