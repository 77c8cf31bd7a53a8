// Window placement and activation: the normal rectangle and show state of a window, and the
// active top-level window.
#include "afxui/Wnd.h"

#include "afxui/detail/WindowImpl.h"

#include <QApplication>

using namespace afxui::detail;

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl || !impl->widget || !placement) return FALSE;
  QWidget* w = impl->widget;
  placement->flags = 0;
  if (w->isHidden()) placement->showCmd = SW_HIDE;
  else if (w->isMinimized()) placement->showCmd = SW_SHOWMINIMIZED;
  else if (w->isMaximized()) placement->showCmd = SW_SHOWMAXIMIZED;
  else placement->showCmd = SW_SHOWNORMAL;
  // The geometry of a child is in its parent's client area; of a window, on the screen.
  QRect r = w->isWindow() && (w->isMinimized() || w->isMaximized()) ? w->normalGeometry() : w->geometry();
  // Qt may have no normal geometry for the window yet; the present one then stands in for it.
  if (r.isNull()) r = w->geometry();
  // The right and bottom edges are exclusive in a RECT, while QRect::right() is x + width - 1: x
  // 10 and width 100 must give 110, not 109.
  placement->rcNormalPosition = RECT{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl || !impl->widget || !placement) return FALSE;
  QWidget* w = impl->widget;
  const RECT& r = placement->rcNormalPosition;
  // Restored first, so that the rectangle set next applies to the normal state and not to a
  // maximized or minimized window.
  if (w->isWindow() && (w->isMaximized() || w->isMinimized())) w->showNormal();
  MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
  // Moving can send WM_SIZE, whose handler may destroy the window; there is then no show state
  // left to set.
  if (!implOf(m_hWnd)) return TRUE;
  switch (placement->showCmd) {
    case SW_HIDE: ShowWindow(SW_HIDE); break;
    case SW_SHOWMINIMIZED:
    case SW_SHOWMAXIMIZED: ShowWindow(static_cast<int>(placement->showCmd)); break;
    default: ShowWindow(SW_SHOW); break;
  }
  return TRUE;
}

CWnd* CWnd::SetActiveWindow() {
  // Read before the activation below, which changes the answer.
  CWnd* previous = GetActiveWindow();
  QWidget* w = widgetOf(m_hWnd);
  if (!w) return previous;
  QWidget* top = w->window();
  top->raise();
  top->activateWindow();
  return previous;
}

CWnd* CWnd::GetActiveWindow() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  QWidget* active = app ? QApplication::activeWindow() : nullptr;
  // Null without a QApplication, when another program is active, or when no window with a handle
  // is found from the active widget upwards.
  return active ? wrapperOf(implOfWidget(active)) : nullptr;
}
