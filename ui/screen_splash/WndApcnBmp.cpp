// The splash window: placement, painting and the timer that ends the show.
#include "ui/screen_splash/WndApcnBmp.h"

#include "afx/MultimediaTimer.h"
#include "afxui/WndClass.h"

namespace {
constexpr UINT_PTR kTimer = 1;
constexpr UINT kTimerPeriodMs = 100;
}  // namespace

IMPLEMENT_DYNAMIC(CWndApcnBmpqv, CWnd)

BEGIN_MESSAGE_MAP(CWndApcnBmpqv, CWnd)
  ON_WM_PAINT()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CWndApcnBmpqv::CWndApcnBmpqv() = default;

CWndApcnBmpqv::~CWndApcnBmpqv() {
  delete m_pBitmap;
  m_pBitmap = nullptr;
  DestroyWindow();
}

CRect CWndApcnBmpqv::windowRectOf(CSize picture, CSize screen) {
  const int left = (screen.cx - picture.cx) / 2;
  const int top = (screen.cy - picture.cy) / 2;
  return CRect(left, top, left + picture.cx, top + picture.cy);
}

int CWndApcnBmpqv::setShowBm(CBitmap* picture, DWORD showTime) {
  if (picture != m_pBitmap) delete m_pBitmap;
  m_pBitmap = picture;
  const CSize size = picture ? picture->GetBitmapDimension() : CSize(0, 0);
  const CRect rect = windowRectOf(size, CSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
  // A second picture gets a window of its own size.
  if (m_hWnd) DestroyWindow();
  LPCTSTR windowClass = AfxRegisterWndClass(0);
  CreateEx(0, windowClass, u"spqv", WS_POPUP | WS_VISIBLE | WS_BORDER, rect.left, rect.top, rect.Width(),
           rect.Height(), nullptr, 0);
  m_nShowTime = showTime;
  m_nCounter = 0;
  UpdateWindow();
  SetForegroundWindow();
  m_nTimerId = SetTimer(kTimer, kTimerPeriodMs, nullptr);
  m_nStartTick = m_nLastTick = timeGetTime();
  return 1;
}

DWORD CWndApcnBmpqv::getShowTime() const {
  // Past the show time the unsigned difference would wrap round to a time left of 49 days.
  if (!m_pBitmap || m_nCounter >= m_nShowTime) return 0;
  return m_nShowTime - m_nCounter;
}

int CWndApcnBmpqv::setForeground() {
  if (m_nCounter >= m_nShowTime) {
    ShowWindow(SW_HIDE);
    return 0;
  }
  Invalidate(FALSE);
  SetForegroundWindow();
  return 1;
}

void CWndApcnBmpqv::OnPaint() {
  CPaintDC dc(this);
  if (!m_pBitmap) return;
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* old = memory.SelectObject(m_pBitmap);
  const CSize size = m_pBitmap->GetBitmapDimension();
  dc.BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
}

void CWndApcnBmpqv::OnTimer(UINT_PTR id) {
  if (id != kTimer) {
    CWnd::OnTimer(id);
    return;
  }
  // The counter follows the multimedia clock, so a late timer does not stretch the show.
  const DWORD now = timeGetTime();
  m_nCounter += now - m_nLastTick;
  m_nLastTick = now;
  if (m_nCounter >= m_nShowTime) {
    KillTimer(m_nTimerId);
    ShowWindow(SW_HIDE);
  }
}
