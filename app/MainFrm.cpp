// The main frame: full-screen placement, the main toolbar, the status bar, and dropped files
// handed to the open dispatcher one by one.
#include "app/MainFrm.h"

#include "afxui/Drop.h"
#include "afxui/WndClass.h"
#include "app/SoravexApp.h"

namespace {

enum : UINT {
  ID_MOVE_SETUP = 157,
  ID_MOVE_BACKWARD = 118,
  ID_MOVE_STOP = 120,
  ID_MOVE_FORWARD = 117,
  ID_FILTER_STANDARD = 190,
  ID_MULTI_FILTER = 299,
  ID_CONTOUR_MAP_2D = 152,
  ID_MAGNETIC_MAP = 163,
  ID_SOURCE_WORKSPACE = 284,
  ID_MSI_3D_VIEWER = 308,
  ID_CLINICAL_NOTE = 33013,
};

const afxui::ToolBarTemplateRegistration registerMainTools({
    .id = IDR_MAINFRAME,
    .items = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_MOVE_SETUP, ID_MOVE_BACKWARD, ID_MOVE_STOP,
              ID_MOVE_FORWARD, ID_FILTER_STANDARD, ID_MULTI_FILTER, ID_CONTOUR_MAP_2D, ID_MAGNETIC_MAP,
              ID_SOURCE_WORKSPACE, 0, ID_MSI_3D_VIEWER, ID_CLINICAL_NOTE},
});

const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

}  // namespace

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
  ON_WM_CREATE()
  ON_WM_DROPFILES()
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CMDIFrameWnd::PreCreateWindow(cs)) return FALSE;
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  if (cx > 0 && cy > 0) {
    cs.cx = cx;
    cs.cy = cy;
  }
  cs.x = 1;
  cs.y = 1;
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT createStruct) {
  if (CMDIFrameWnd::OnCreate(createStruct) == -1) return -1;
  const DWORD barStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, barStyle) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME)) return -1;
  if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kIndicators, 4)) return -1;
  EnableDocking(CBRS_ALIGN_ANY);
  m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndToolBar);
  return 0;
}

void CMainFrame::OnDropFiles(HDROP drop) {
  SetActiveWindow();
  auto* app = dynamic_cast<CSoravexApp*>(AfxGetApp());
  const UINT count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
  for (UINT i = 0; app && i < count; ++i) {
    TCHAR path[MAX_PATH];
    DragQueryFile(drop, i, path, MAX_PATH);
    if (!app->openFileByExtension(CString(path))) break;
  }
  DragFinish(drop);
}
