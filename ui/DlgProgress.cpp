// The progress window: its template and the two messages that move the bar.
#include "ui/DlgProgress.h"

namespace {

// Describes the dialog and applies range and position requests to its bar. The messages carry no
// values: each handler reads the window's atomic fields, so several queued position messages all
// show the newest position. WindowProc offers every message to OnWndMsg first and passes on to
// CDialog what that leaves.
const afxui::DialogTemplateRegistration registerProgress({
    .id = IDD_DLG_PROGRESS,
    .caption = "Progress",
    .cx = 171,
    .cy = 16,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_PROGRESS_BAR, afxui::Control::Progress, "Progress1", 1, 0, 167, 13, PBS_SMOOTH | WS_BORDER},
    },
    .exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgProgressqv, CDialog)

CDlgProgressqv::CDlgProgressqv(CWnd* parent) : CDialog(IDD_DLG_PROGRESS, parent) {}

CDlgProgressqv::~CDlgProgressqv() = default;

void CDlgProgressqv::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROGRESS_BAR, m_progress);
}

LRESULT CDlgProgressqv::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (OnWndMsg(message, wParam, lParam, &result)) return result;
  // Follows the real visibility, so hiding the window by other means than its owner also clears
  // the flag that setPosition tests.
  if (message == WM_SHOWWINDOW) m_bShown = wParam != 0;
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CDlgProgressqv::OnWndMsg(UINT message, WPARAM, LPARAM, LRESULT* result) {
  if (message == WM_PROGRESS_SETRANGE) {
    // The bar has a handle only once DoDataExchange has attached it; before that the request is
    // consumed without effect.
    if (m_progress.m_hWnd) m_progress.SetRange32(m_nRangeLow, m_nRangeHigh);
    *result = 1;
    return TRUE;
  }
  if (message == WM_PROGRESS_SETPOS) {
    if (m_progress.m_hWnd) m_progress.SetPos(m_nPosition);
    *result = 1;
    return TRUE;
  }
  return FALSE;
}
