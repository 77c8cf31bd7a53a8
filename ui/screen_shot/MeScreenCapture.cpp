// Captures into an image and the "Main Screen Capturer" dialog.
#include "ui/screen_shot/MeScreenCapture.h"

#include "afxui/DC.h"
#include "afxui/MouseInput.h"
#include "afxui/WinApp.h"
#include "afxui/ScreenGrab.h"
#include "afxui/WndClass.h"

#include <chrono>
#include <thread>

// Copies parts of the live screen into a CImage, and runs the dialog whose buttons choose the
// part. CaptureScreen and CaptureWindow only work out a rectangle in screen coordinates;
// CaptureRect does the copying. Each button handler hides the main window, waits, captures and
// shows the main window again, except that for a selected area the hiding and waiting happen when
// the selection window opens. The dialog keeps one image that later captures overwrite, until
// takeCapture hands it to the caller.
int CMeScreenCapture::CaptureRect(CRect& rect) {
  Destroy();
  auto* bitmap = new CBitmap;
  const BOOL copied = afxui::grabScreen(rect, *bitmap);
  // After a failed copy the image still gets a bitmap of the requested size, so the result is the
  // only sign of failure.
  if (!copied) bitmap->CreateCompatibleBitmap(nullptr, rect.Width(), rect.Height());
  Attach(bitmap);
  return copied ? 1 : 0;
}

int CMeScreenCapture::CaptureScreen() {
  CRect screen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  return CaptureRect(screen);
}

int CMeScreenCapture::CaptureWindow(HWND window) {
  // Returns before CaptureRect, so a handle that is no window leaves the earlier picture in place.
  if (!IsWindow(window)) return 0;
  CRect rect;
  CWnd::FromHandle(window)->GetWindowRect(&rect);
  return CaptureRect(rect);
}

namespace {
// Lets windows just hidden leave the screen before it is copied.
void waitMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The program's main window leaves the screen for a capture and comes back after it.
void showMainWindow(bool show) {
  CWnd* main = AfxGetMainWnd();
  if (main && main->GetSafeHwnd()) main->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
}  // namespace

static const afxui::DialogTemplateRegistration registerScreenSelection({
    .id = CDlgScreenSelection::IDD,
    .caption = "",
    .cx = 283,
    .cy = 169,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP,
    .controls = {}});

IMPLEMENT_DYNAMIC(CDlgScreenSelection, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgScreenSelection, CDialogEx)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CDlgScreenSelection::CDlgScreenSelection(CWnd* parent) : CDialogEx(IDD, parent), m_rect(0, 0, 0, 0) {}

BOOL CDlgScreenSelection::OnInitDialog() {
  CDialogEx::OnInitDialog();
  showMainWindow(false);
  // The main window has to be off the screen before grabScreen runs, or it would be part of the
  // picture shown behind the selection.
  waitMs(333);
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  // A window here always paints its background, so the screen behind it stays visible only as
  // the picture of it taken before the window covers it.
  afxui::grabScreen(CRect(0, 0, width, height), m_screen);
  ModifyStyleEx(0, WS_EX_TOPMOST);
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_SHOWWINDOW);
  afxui::routeMouseMessages(this, true);
  return TRUE;
}

void CDlgScreenSelection::paintScreen(CDC& dc) {
  if (!m_screen.GetSafeHandle()) return;
  const CSize size = m_screen.GetBitmapDimension();
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* old = memory.SelectObject(&m_screen);
  dc.BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
  // The bitmap is selected out again because GDI lets it be in only one device context at a time,
  // and the next paint selects it anew.
  memory.SelectObject(old);
}

void CDlgScreenSelection::OnPaint() {
  CPaintDC dc(this);
  paintScreen(dc);
}

LRESULT CDlgScreenSelection::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      m_anchor = pointFromLParam(lParam);
      m_tracking = true;
      return 0;
    case WM_MOUSEMOVE: {
      if (!m_tracking) return 0;
      // The rubber band: a dotted outline from the anchor to the mouse.
      const CPoint at = pointFromLParam(lParam);
      CClientDC dc(this);
      paintScreen(dc);  // the previous band goes
      CPen pen(PS_DOT, 1, RGB(0, 0, 0));
      CPen* old = dc.SelectObject(&pen);
      dc.MoveTo(m_anchor.x, m_anchor.y);
      dc.LineTo(at.x, m_anchor.y);
      dc.LineTo(at.x, at.y);
      dc.LineTo(m_anchor.x, at.y);
      dc.LineTo(m_anchor.x, m_anchor.y);
      // The pen is declared after dc and so destroyed first; it must be selected out before that.
      dc.SelectObject(old);
      return 0;
    }
    case WM_LBUTTONUP: {
      if (!m_tracking) return 0;
      m_tracking = false;
      const CPoint at = pointFromLParam(lParam);
      // A drag may run up or to the left: from (50,40) to (10,90) NormalizeRect gives left 10, top
      // 40, right 50, bottom 90, while m_point keeps (50,40).
      m_rect = CRect(m_anchor.x, m_anchor.y, at.x, at.y);
      m_rect.NormalizeRect();
      m_point = m_anchor;
      EndDialog(IDOK);
      return 0;
    }
    default: return CDialogEx::WindowProc(message, wParam, lParam);
  }
}

static const afxui::DialogTemplateRegistration registerMainScreenCapturer({
    .id = CDlgMeScreenCapture::IDD,
    .caption = "Main Screen Capturer",
    .cx = 208,
    .cy = 169,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .controls = {
        {5010, afxui::Control::PushButton, "Entire Screen", 7, 141, 45, 21},
        {5011, afxui::Control::PushButton, "Top Window", 59, 141, 45, 21},
        {5012, afxui::Control::PushButton, "Selected Area", 108, 141, 45, 21},
        {IDOK, afxui::Control::DefPushButton, "OK", 155, 141, 45, 21},
        {5013, afxui::Control::Text, "", 7, 7, 193, 125, SS_SUNKEN},
    }});

IMPLEMENT_DYNAMIC(CDlgMeScreenCapture, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMeScreenCapture, CDialogEx)
  ON_BN_CLICKED(5010, &CDlgMeScreenCapture::OnEntireScreen)
  ON_BN_CLICKED(5011, &CDlgMeScreenCapture::OnTopWindow)
  ON_BN_CLICKED(5012, &CDlgMeScreenCapture::OnSelectedArea)
END_MESSAGE_MAP()

CDlgMeScreenCapture::CDlgMeScreenCapture(CWnd* parent) : CDialogEx(IDD, parent) {}

CDlgMeScreenCapture::~CDlgMeScreenCapture() { delete m_pCapture; }

// Clearing the member keeps the destructor from deleting the image the caller now owns.
CMeScreenCaptureqv* CDlgMeScreenCapture::takeCapture() {
  CMeScreenCaptureqv* capture = m_pCapture;
  m_pCapture = nullptr;
  return capture;
}

CMeScreenCaptureqv& CDlgMeScreenCapture::ensureCapture() {
  if (!m_pCapture) m_pCapture = new CMeScreenCaptureqv;
  return *m_pCapture;
}

void CDlgMeScreenCapture::OnEntireScreen() {
  CMeScreenCaptureqv& capture = ensureCapture();
  showMainWindow(false);
  waitMs(333);
  capture.CaptureScreen();
  showMainWindow(true);
}

void CDlgMeScreenCapture::OnTopWindow() {
  CMeScreenCaptureqv& capture = ensureCapture();
  showMainWindow(false);
  waitMs(111);
  // Asked for only after the main window is hidden and the wait is over, as hiding it can change
  // which window is in front.
  capture.CaptureWindow(afxui::foregroundWindow());
  showMainWindow(true);
}

void CDlgMeScreenCapture::OnSelectedArea() {
  CMeScreenCaptureqv& capture = ensureCapture();
  CDlgScreenSelection selection;  // hides the main window when it opens
  selection.DoModal();
  // The selection window lies at 0,0 of the screen, so its client coordinates serve as screen
  // coordinates. It has closed by now, and the copy is made from the live screen, not from the
  // picture it showed.
  capture.CaptureRect(selection.m_rect);
  showMainWindow(true);
}
