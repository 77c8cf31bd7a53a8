// The monitor toolbar: its template, the five tiling layouts and dragging by the handle.
#include "ui/window_manage/DlgWndDesignToolbar.h"

#include "afxui/MouseInput.h"

namespace {

afxui::DialogTemplate toolbarTemplate() {
  // Popup without caption, always on top, hidden until the facade shows it.
  return {
      .id = IDD_WND_DESIGN_TOOLBAR,
      .caption = "",
      .cx = 28,
      .cy = 179,
      .fontName = "MS Shell Dlg",
      .fontSize = 8,
      .style = WS_POPUP,
      .controls =
          {
              // The handle lets the mouse through to the toolbar, which drags itself by it.
              {IDC_WND_DESIGN_HANDLE, afxui::Control::CenteredText, "0 Windows", 2, 0, 26, 19,
               SS_CENTER | WS_BORDER},
              {IDC_WND_DESIGN_ONE, afxui::Control::PushButton, "One Windows", 0, 20, 28, 21, BS_ICON},
              {IDC_WND_DESIGN_TWO, afxui::Control::PushButton, "Two Windows", 0, 42, 28, 21, BS_ICON},
              {IDC_WND_DESIGN_TWO_STACKED, afxui::Control::PushButton, "Two Windows Horizontal", 0, 64, 28, 21,
               BS_ICON},
              {IDC_WND_DESIGN_THREE, afxui::Control::PushButton, "Three Windows", 0, 86, 28, 21, BS_ICON},
              {IDC_WND_DESIGN_FOUR, afxui::Control::PushButton, "Four  Windows", 0, 108, 28, 21, BS_ICON},
              {IDC_WND_DESIGN_HIDE, afxui::Control::PushButton, "Four  Windows", 0, 130, 28, 21, BS_ICON},
              {IDC_WND_DESIGN_EXIT, afxui::Control::PushButton, "Exit", 0, 152, 28, 21},
          },
      .exStyle = WS_EX_TOPMOST,
  };
}

// The drag state is shared by all toolbars: only one is dragged at a time.
struct DragState {
  // Null means that no drag is running.
  CDlgWndDesignToolbar* toolbar = nullptr;
  // The rectangle at the start of the drag. Later moves take only its width and height, so
  // dragging can't change the size of the toolbar.
  CRect rect;
  // Distance from the toolbar's top left corner to the cursor at the press, kept constant during
  // the drag.
  CSize grip;
} g_drag;

}  // namespace

// The client rectangle starts at (0, 0), so mapping it to the screen gives position and size in
// one step. A 300 x 200 client area at screen point (50, 70) gives (50, 70)-(350, 270).
CRect placedWindowRect(const CWnd& wnd) {
  CRect r;
  wnd.GetClientRect(&r);
  wnd.ClientToScreen(&r);
  return r;
}

IMPLEMENT_DYNAMIC(CDlgWndDesignToolbar, CDialog)

BEGIN_MESSAGE_MAP(CDlgWndDesignToolbar, CDialog)
  ON_BN_CLICKED(IDC_WND_DESIGN_ONE, &CDlgWndDesignToolbar::OnOne)
  ON_BN_CLICKED(IDC_WND_DESIGN_TWO, &CDlgWndDesignToolbar::OnTwo)
  ON_BN_CLICKED(IDC_WND_DESIGN_TWO_STACKED, &CDlgWndDesignToolbar::OnTwoStacked)
  ON_BN_CLICKED(IDC_WND_DESIGN_THREE, &CDlgWndDesignToolbar::OnThree)
  ON_BN_CLICKED(IDC_WND_DESIGN_FOUR, &CDlgWndDesignToolbar::OnFour)
  ON_BN_CLICKED(IDC_WND_DESIGN_HIDE, &CDlgWndDesignToolbar::OnHideAll)
  ON_BN_CLICKED(IDC_WND_DESIGN_EXIT, &CDlgWndDesignToolbar::OnExit)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

// The template travels with the object: its id is a small one that other dialogs may use too.
CDlgWndDesignToolbar::CDlgWndDesignToolbar(CWnd* parent) : CDialog(toolbarTemplate(), parent) {}

CDlgWndDesignToolbar::~CDlgWndDesignToolbar() {
  // Without this, isDragging would stay true after a toolbar is deleted in mid-drag, and g_drag
  // would keep a dangling pointer.
  if (g_drag.toolbar == this) g_drag.toolbar = nullptr;
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgWndDesignToolbar::createToolbar() { return Create(IDD, nullptr); }

void CDlgWndDesignToolbar::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_WND_DESIGN_ONE, m_btnOne);
  DDX_Control(pDX, IDC_WND_DESIGN_TWO, m_btnTwo);
  DDX_Control(pDX, IDC_WND_DESIGN_TWO_STACKED, m_btnTwoStacked);
  DDX_Control(pDX, IDC_WND_DESIGN_THREE, m_btnThree);
  DDX_Control(pDX, IDC_WND_DESIGN_FOUR, m_btnFour);
  DDX_Control(pDX, IDC_WND_DESIGN_HIDE, m_btnHide);
  DDX_Control(pDX, IDC_WND_DESIGN_HANDLE, m_staticHandle);
  // Carries m_strText to the handle on UpdateData(FALSE). Setting the member alone does not change
  // what is shown.
  DDX_Text(pDX, IDC_WND_DESIGN_HANDLE, m_strText);
}

BOOL CDlgWndDesignToolbar::OnInitDialog() {
  // The base call runs the data exchange that attaches the button members to their windows. The
  // icons below need those windows, so it has to come first.
  CDialog::OnInitDialog();
  m_btnOne.SetIcon(afxui::loadIcon(IDI_WND_DESIGN_ONE));
  m_btnTwo.SetIcon(afxui::loadIcon(IDI_WND_DESIGN_TWO));
  m_btnTwoStacked.SetIcon(afxui::loadIcon(IDI_WND_DESIGN_TWO_STACKED));
  m_btnThree.SetIcon(afxui::loadIcon(IDI_WND_DESIGN_THREE));
  m_btnFour.SetIcon(afxui::loadIcon(IDI_WND_DESIGN_FOUR));
  m_btnHide.SetIcon(afxui::loadIcon(IDI_WND_DESIGN_HIDE));
  return TRUE;
}

void CDlgWndDesignToolbar::OnLButtonDown(UINT, CPoint point) {
  if (!m_staticHandle.GetSafeHwnd()) return;
  CRect handle;
  m_staticHandle.GetWindowRect(&handle);
  // The handle's rectangle comes in screen coordinates but the mouse point in client ones, so one
  // has to be converted before the hit test.
  ScreenToClient(&handle);
  if (!handle.PtInRect(point)) return;
  // The drag works in screen coordinates because the client origin moves along with the toolbar.
  ClientToScreen(&point);
  beginDrag(point);
  // Capture keeps the moves and the release coming here even when the cursor runs ahead of this
  // small window.
  SetCapture();
}

void CDlgWndDesignToolbar::OnMouseMove(UINT, CPoint point) {
  if (CWnd::GetCapture() != this) return;
  ClientToScreen(&point);
  dragTo(point);
}

void CDlgWndDesignToolbar::OnLButtonUp(UINT, CPoint) {
  if (CWnd::GetCapture() == this) ReleaseCapture();
  // Called even if the capture has already gone elsewhere, so that the drag state does not outlive
  // the button press.
  endDrag();
}

// Gives null both for an index past the end and for a null entry, so callers need a single test.
// The index must not be negative.
CWnd* CDlgWndDesignToolbar::window(INT_PTR i) const {
  return i < m_wndList.GetSize() ? static_cast<CWnd*>(m_wndList[i]) : nullptr;
}

void CDlgWndDesignToolbar::hideAll() {
  for (INT_PTR i = 0; i < m_wndList.GetSize(); ++i) {
    if (CWnd* w = window(i)) w->ShowWindow(SW_HIDE);
  }
}

void CDlgWndDesignToolbar::place(const int (*rects)[4], int count) {
  hideAll();
  for (int i = 0; i < count; ++i) {
    // All needed windows are checked before the first is shown, so a layout is never half applied.
    // Returning here also skips OnOK, which leaves the toolbar open.
    if (!window(i)) return;
  }
  for (int i = 0; i < count; ++i) {
    CWnd* w = window(i);
    w->ShowWindow(SW_SHOW);
    w->MoveWindow(rects[i][0], rects[i][1], rects[i][2], rects[i][3], TRUE);
  }
  // For a modeless dialog the standard OnOK hides the window without destroying it, so the same
  // toolbar can be shown again later.
  OnOK();
}

void CDlgWndDesignToolbar::layoutOne() {
  const RECT& a = m_monitorInfo.rcWork;
  const int r[1][4] = {{a.left, a.top, a.right - a.left, a.bottom - a.top}};
  place(r, 1);
}

void CDlgWndDesignToolbar::layoutTwo() {
  const RECT& a = m_monitorInfo.rcWork;
  // The half is cut to whole pixels. On a work area 1367 wide, w is 683, the second window starts
  // at left + 683 and one column at the right stays uncovered.
  const int w = static_cast<int>((a.right - a.left) * 0.5), h = a.bottom - a.top;
  const int r[2][4] = {{a.left, a.top, w, h}, {a.left + w, a.top, w, h}};
  place(r, 2);
}

void CDlgWndDesignToolbar::layoutTwoStacked() {
  const RECT& a = m_monitorInfo.rcWork;
  const int w = a.right - a.left, h = static_cast<int>((a.bottom - a.top) * 0.5);
  const int r[2][4] = {{a.left, a.top, w, h}, {a.left, a.top + h, w, h}};
  place(r, 2);
}

void CDlgWndDesignToolbar::layoutThree() {
  const RECT& a = m_monitorInfo.rcWork;
  // Integer division: 1000 wide gives columns of 333 at offsets 0, 333 and 666, with one pixel
  // left over at the right.
  const int w = (a.right - a.left) / 3, h = a.bottom - a.top;
  const int r[3][4] = {{a.left, a.top, w, h}, {a.left + w, a.top, w, h}, {a.left + 2 * w, a.top, w, h}};
  place(r, 3);
}

void CDlgWndDesignToolbar::layoutFour() {
  const RECT& a = m_monitorInfo.rcWork;
  const int w = static_cast<int>((a.right - a.left) * 0.5), h = static_cast<int>((a.bottom - a.top) * 0.5);
  // The list order fills the quarters top left, top right, bottom left, bottom right.
  const int r[4][4] = {{a.left, a.top, w, h}, {a.left + w, a.top, w, h}, {a.left, a.top + h, w, h},
                       {a.left + w, a.top + h, w, h}};
  place(r, 4);
}

void CDlgWndDesignToolbar::OnHideAll() {
  hideAll();
  OnOK();
}

void CDlgWndDesignToolbar::enableButtonsByCount() {
  // Counts entries without looking at them, so a null entry counts as a window here, although
  // place would stop at it.
  const INT_PTR n = m_wndList.GetSize();
  m_btnOne.EnableWindow(n >= 1);
  m_btnTwo.EnableWindow(n >= 2);
  m_btnTwoStacked.EnableWindow(n >= 2);
  m_btnThree.EnableWindow(n >= 3);
  m_btnFour.EnableWindow(n >= 4);
}

void CDlgWndDesignToolbar::beginDrag(CPoint cursor) {
  g_drag.rect = placedWindowRect(*this);
  // With the toolbar at (100, 50) and a press at (110, 58) the grip is (10, 8). A move to (210,
  // 108) then puts the corner at (200, 100).
  g_drag.grip = cursor - g_drag.rect.TopLeft();
  g_drag.toolbar = this;
}

void CDlgWndDesignToolbar::dragTo(CPoint cursor) {
  if (g_drag.toolbar != this) return;
  const CPoint topLeft = cursor - g_drag.grip;
  // The position is worked out afresh from the cursor and the fixed grip, not by adding up steps,
  // so skipped mouse moves cause no drift.
  MoveWindow(topLeft.x, topLeft.y, g_drag.rect.Width(), g_drag.rect.Height(), TRUE);
}

void CDlgWndDesignToolbar::endDrag() {
  // Only the toolbar that owns the drag may end it; a release on another one leaves the state
  // alone.
  if (g_drag.toolbar == this) g_drag.toolbar = nullptr;
}

bool CDlgWndDesignToolbar::isDragging() { return g_drag.toolbar != nullptr; }
