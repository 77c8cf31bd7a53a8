// The full-screen shooting window.
#include "ui/screen_shot/ScreenCaptureWin.h"

#include "afxui/DC.h"
#include "afxui/MouseInput.h"
#include "afxui/ScreenGrab.h"
#include "afxui/WndClass.h"
#include "ui/screen_shot/BmpFileImage.h"

#include <cstdlib>

// Covers the primary screen with a still picture of itself and cuts the area the user drags out of
// that picture. startShot returns once the window is up; the rest runs from mouse messages: the
// press stores m_start, moves redraw the outline, and the release stores m_end, hides the window,
// cuts the region and builds the file image from it. The pictures and the file image stay in the
// object until releaseImages, so its owner can read them or take them out afterwards.
IMPLEMENT_DYNAMIC(CScreenCaptureWin, CWnd)

BEGIN_MESSAGE_MAP(CScreenCaptureWin, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CScreenCaptureWin::CScreenCaptureWin() = default;

CScreenCaptureWin::~CScreenCaptureWin() {
  // Runs before the window goes: with m_pFrozen null, OnPaint and onMouseMove draw nothing.
  releaseImages();
  DestroyWindow();
}

void CScreenCaptureWin::releaseImages() {
  if (m_pFrozen) m_pFrozen->DeleteObject();
  delete m_pFrozen;
  m_pFrozen = nullptr;
  if (m_pRegion) m_pRegion->DeleteObject();
  delete m_pRegion;
  m_pRegion = nullptr;
  GlobalFree(m_hFileImage);
  m_hFileImage = nullptr;
  freeBitmapInfo(m_pInfoHeader);
}

BOOL CScreenCaptureWin::startShot(int saveFlag) {
  m_saveFlag = saveFlag;
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  // Only the primary screen is frozen, covered and shot.
  auto* frozen = new CBitmap;
  // Copied before the window exists, which would otherwise cover the screen. On failure an earlier
  // frozen picture stays.
  if (!afxui::grabScreen(CRect(0, 0, width, height), *frozen)) {
    delete frozen;
    return FALSE;
  }
  delete m_pFrozen;
  m_pFrozen = frozen;
  const CSize size = frozen->GetBitmapDimension();
  m_width = size.cx;
  m_height = size.cy;
  LPCTSTR className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
  // The window is visible from its creation, so the picture and its size, which OnPaint uses, are
  // set before this.
  if (!CreateEx(0, className, CString("Screen Capture Window").GetString(), WS_POPUP | WS_VISIBLE, 0, 0, width,
                height, nullptr, 0))
    return FALSE;
  afxui::routeMouseMessages(this, true);
  UpdateWindow();
  return TRUE;
}

void CScreenCaptureWin::OnPaint() {
  CPaintDC dc(this);
  if (!m_pFrozen) return;
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* old = memory.SelectObject(m_pFrozen);
  dc.BitBlt(0, 0, m_width, m_height, &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
}

LRESULT CScreenCaptureWin::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: onLButtonDown(pointFromLParam(lParam)); return 0;
    case WM_MOUSEMOVE: onMouseMove(pointFromLParam(lParam)); return 0;
    case WM_LBUTTONUP: onLButtonUp(pointFromLParam(lParam)); return 0;
    default: return CWnd::WindowProc(message, wParam, lParam);
  }
}

BOOL CScreenCaptureWin::PreTranslateMessage(MSG* pMsg) {
  // X abandons the shot.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == 'X' || pMsg->wParam == 'x')) {
    // The window is hidden, not destroyed, and no region or file image is made.
    ShowWindow(SW_HIDE);
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

void CScreenCaptureWin::onLButtonDown(CPoint point) {
  m_start = point;
  m_dragging = 1;
}

void CScreenCaptureWin::onMouseMove(CPoint point) {
  if (!m_dragging || !m_pFrozen) return;
  CClientDC dc(this);
  // The frozen picture back over the previous frame, then the new one.
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* old = memory.SelectObject(m_pFrozen);
  dc.BitBlt(0, 0, m_width, m_height, &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
  CPen pen(PS_DASH, 1, static_cast<COLORREF>(0xFFFFFFFF));
  CPen* oldPen = dc.SelectObject(&pen);
  dc.MoveTo(m_start.x, m_start.y);
  dc.LineTo(point.x, m_start.y);
  dc.LineTo(point.x, point.y);
  dc.LineTo(m_start.x, point.y);
  dc.LineTo(m_start.x, m_start.y);
  dc.SelectObject(oldPen);
}

void CScreenCaptureWin::onLButtonUp(CPoint point) {
  if (!m_dragging) return;
  m_end = point;
  m_dragging = 0;
  // Hidden first, so that the window does not lie over the save dialog.
  ShowWindow(SW_HIDE);
  if (!cutRegion()) return;
  bitmapToFileImage(m_pRegion, m_fileHeader, m_pInfoHeader, m_hFileImage);
  if (m_saveFlag == 1)
    saveFileImageAsBmp(m_fileHeader, m_hFileImage);
  else
    copyFileImageToClipboard(this, m_hFileImage);
}

int CScreenCaptureWin::cutRegion() {
  if (!m_pFrozen) return 0;
  // The outline itself is left out: a drag from (10,10) to (20,15) gives 9 x 4 pixels starting at
  // (11,11).
  const int width = std::abs(m_end.x - m_start.x - 1);
  const int height = std::abs(m_end.y - m_start.y - 1);
  const int left = (m_start.x < m_end.x ? m_start.x : m_end.x) + 1;
  const int top = (m_start.y < m_end.y ? m_start.y : m_end.y) + 1;
  auto* region = new CBitmap;
  if (!region->CreateCompatibleBitmap(nullptr, width, height)) {
    delete region;
    return 0;
  }
  // The old region goes only once the new bitmap exists, so a failed creation keeps it.
  if (m_pRegion) m_pRegion->DeleteObject();
  delete m_pRegion;
  m_pRegion = region;
  // From the frozen picture, not from the live screen.
  CDC source;
  CDC target;
  source.CreateCompatibleDC(nullptr);
  target.CreateCompatibleDC(nullptr);
  CBitmap* oldSource = source.SelectObject(m_pFrozen);
  CBitmap* oldTarget = target.SelectObject(region);
  const BOOL copied = target.BitBlt(0, 0, width, height, &source, left, top, SRCCOPY);
  // Both bitmaps are selected out before the device contexts end; the region is read by
  // bitmapToFileImage next.
  target.SelectObject(oldTarget);
  source.SelectObject(oldSource);
  return copied ? 1 : 0;
}
