// The DICOM client frame's window: its resources, bars, split client area and placement.
#include "anatomy/dicom_client/MainFramDicomClient.h"

#include "anatomy/dicom_client/TraceView.h"

#include "afxui/DocTemplate.h"
#include "afxui/FramePlacement.h"
#include "afxui/Menu.h"
#include "afx/ProfileSettings.h"
#include "afxui/WinApp.h"

#include <algorithm>

namespace {

const afxui::MenuTemplateRegistration registerFrameMenu({
    .id = CMainFramDicomClient::kResourceId,
    .items = {{0, "DICOM", {{CMainFramDicomClient::kConnectCommand, "Connect...", {}}}},
              {0, "View", {{CMainFramDicomClient::kQuickConnectCommand, "Quick Connect...", {}}}}},
});

const afxui::ToolBarTemplateRegistration registerFrameToolBar(
    {.id = CMainFramDicomClient::kResourceId, .imageWidth = 16, .imageHeight = 15,
     .items = {CMainFramDicomClient::kConnectCommand}});

// The 0 entry is a separator, which MFC makes the message pane at the left; the other three show
// key states. The entry count is passed by hand to SetIndicators, so a new pane needs the 4 there
// changed too.
const UINT kIndicators[] = {0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

constexpr const char16_t* kSettings = u"Settings";
constexpr const char16_t* kSavePosition = u"SavePosition";
constexpr const char16_t* kPlacement = u"MainFrameDICOMClientWndSet";

// A missing entry reads as 1, so the placement is kept until Settings/SavePosition is set to 0.
bool savesPosition() { return afx::profile::getInt(CString(kSettings), CString(kSavePosition), 1) != 0; }

}  // namespace

IMPLEMENT_DYNCREATE(CMainFramDicomClient, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFramDicomClient, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_COMMAND_EX(CMainFramDicomClient::kQuickConnectCommand, &CFrameWnd::OnBarCheck)
  ON_UPDATE_COMMAND_UI(CMainFramDicomClient::kQuickConnectCommand, &CFrameWnd::OnUpdateControlBarMenu)
END_MESSAGE_MAP()

BOOL CMainFramDicomClient::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  // Runs after the base class has filled cs, so a stored placement replaces the default one, and
  // before the window exists, so it opens in place.
  restoreWindowPlacement(cs);
  return TRUE;
}

int CMainFramDicomClient::OnCreate(LPCREATESTRUCT createStruct) {
  if (CFrameWnd::OnCreate(createStruct) == -1) return -1;
  const DWORD barStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, barStyle, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
      !m_wndToolBar.LoadToolBar(kResourceId))
    return -1;
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
      !m_wndStatusBar.SetIndicators(kIndicators, 4))
    return -1;
  m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndToolBar);
  // The bar's control id is the quick-connect command id. OnBarCheck and OnUpdateControlBarMenu
  // look a bar up by the command's id, so the View menu can toggle and check this bar only while
  // the two are equal.
  if (!m_wndDlgBar.Create(this, CDlgToolbar::IDD, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_HIDE_INPLACE,
                          kQuickConnectCommand))
    return -1;
  m_wndDlgBar.SetWindowText(CString("Quick Connect"));
  m_wndDlgBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
  DockControlBar(&m_wndDlgBar);
  ShowControlBar(&m_wndDlgBar, TRUE, FALSE);
  m_wndDlgBar.m_pFrame = this;
  m_wndDlgBar.m_pConnection = m_pConnection;
  return 0;
}

BOOL CMainFramDicomClient::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  CRect client;
  GetClientRect(&client);
  const int w = client.Width(), h = client.Height();
  if (!m_wndSplitter.CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
  if (!m_wndSplitter.CreateView(1, 0, RUNTIME_CLASS(CTraceView), CSize(0, 0), context)) return FALSE;
  // The nested splitter takes the child id of the outer splitter's pane (0, 0). The outer splitter
  // finds its panes by id, so with another id that pane would be missing at layout.
  if (!m_wndSplitter2.CreateStatic(&m_wndSplitter, 1, 2, WS_CHILD | WS_VISIBLE | WS_BORDER,
                                   static_cast<UINT>(m_wndSplitter.IdFromRowCol(0, 0))))
    return FALSE;
  if (!m_wndSplitter2.CreateView(0, 0, RUNTIME_CLASS(CTreeViewDicomClient), CSize(w / 2, 100), context) ||
      !m_wndSplitter2.CreateView(0, 1, RUNTIME_CLASS(CListViewDICOMClient), CSize(w / 2, 100), context))
    return FALSE;
  // The upper row gets three quarters of the height and the trace log the rest, each at least 50
  // high: a client height of 400 gives 300 and 100. These values replace the zero size the trace
  // view was created with.
  m_wndSplitter.SetRowInfo(0, 3 * h / 4, 50);
  m_wndSplitter.SetRowInfo(1, h / 4, 50);
  m_wndSplitter.RecalcLayout();
  m_pTraceView = dynamic_cast<CTraceView*>(m_wndSplitter.GetPane(1, 0));
  SetTitle(u"DICOM Client");
  SetWindowText(CString("DICOM Client"));
  return TRUE;
}

BOOL CMainFramDicomClient::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The quick-connect bar's buttons first, then the frame's routing. The menu's and toolbar's
  // "Connect..." does what the bar's button does.
  if (m_wndDlgBar.GetSafeHwnd() && nID == kConnectCommand) {
    // A non-null pHandlerInfo only asks who handles the command, so nothing is run for it. The
    // other codes, such as update requests, are claimed as well but change nothing.
    if (nCode == CN_COMMAND && !pHandlerInfo) m_wndDlgBar.onConnect();
    return TRUE;
  }
  // The handle test matters because commands can be routed here before OnCreate has made the bar.
  if (m_wndDlgBar.GetSafeHwnd() && m_wndDlgBar.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMainFramDicomClient::OnClose() {
  // The placement is read from the live window, so it is saved before the base class, which may
  // destroy it.
  saveWindowPlacement();
  CFrameWnd::OnClose();
}

void CMainFramDicomClient::restoreWindowPlacement(CREATESTRUCT& cs) {
  if (savesPosition()) afxui::restoreFramePlacement(CString(kPlacement), cs);
}

void CMainFramDicomClient::saveWindowPlacement() {
  if (savesPosition()) afxui::saveFramePlacement(CString(kPlacement), *this);
}
