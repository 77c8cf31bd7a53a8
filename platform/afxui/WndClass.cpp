// Top-level windows without a template (CWnd::CreateEx) and the primary screen's size.
#include "afxui/WndClass.h"

#include "afxui/detail/WindowImpl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

using afxui::detail::WindowImpl;

namespace {

class PlainWindow : public QWidget {
 public:
  explicit PlainWindow(Qt::WindowFlags flags) : QWidget(nullptr, flags) {}
  HWND handle = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (afxui::detail::implOf(handle)) afxui::detail::deliver(handle, WM_CLOSE, 0, 0);
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    afxui::detail::sendSizeIfChanged(afxui::detail::implOf(handle));
  }
};

}  // namespace

LPCTSTR AfxRegisterWndClass(UINT, HCURSOR, HBRUSH, HICON) { return u"AfxWnd"; }

int GetSystemMetrics(int index) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  QScreen* screen = app ? QGuiApplication::primaryScreen() : nullptr;
  if (!screen) return 0;
  switch (index) {
    case SM_CXSCREEN: return screen->geometry().width();
    case SM_CYSCREEN: return screen->geometry().height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return qobject_cast<QApplication*>(app) ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 15;
    case SM_CXICON:
    case SM_CYICON: return 32;
    default: return 0;
  }
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR, LPCTSTR windowName, DWORD style, int x, int y, int width, int height,
                    HWND parent, UINT_PTR id) {
  if (m_hWnd || !qobject_cast<QApplication*>(QCoreApplication::instance())) return FALSE;
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
  if (style & WS_CAPTION) {
    flags |= Qt::WindowTitleHint;
  } else {
    flags |= Qt::FramelessWindowHint;
  }
  if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  if (exStyle & WS_EX_TOOLWINDOW) flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
  // Keys reach PreTranslateMessage as they do in dialogs.
  afxui::detail::installKeyRouting();
  auto* widget = new PlainWindow(flags);
  if (parent) {
    if (QWidget* owner = afxui::detail::widgetOf(parent)) widget->setParent(owner, widget->windowFlags());
  }
  WindowImpl* impl = afxui::detail::createWindowImpl(widget);
  widget->handle = impl->handle;
  impl->topLevel = true;
  impl->id = static_cast<int>(id);
  impl->style = style & ~WS_VISIBLE;
  impl->exStyle = exStyle;
  impl->permanent = this;
  m_hWnd = impl->handle;
  widget->setWindowTitle(windowName ? QString::fromUtf16(windowName) : QString());
  widget->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
  const HWND handle = m_hWnd;
  afxui::detail::releaseWhenDestroyed(widget, handle);
  impl->initialised = true;
  impl->lastSize = widget->size();
  if (style & WS_VISIBLE) ShowWindow(SW_SHOW);
  return TRUE;
}
