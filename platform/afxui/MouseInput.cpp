// Mouse events of the windows that take them turned into window messages, with the capture and
// the window under the mouse deciding where they go.
#include "afxui/MouseInput.h"

#include "afxui/Cursor.h"
#include "afxui/detail/WindowImpl.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace afxui {
namespace {

using detail::WindowImpl;

// The window under a screen point that takes mouse messages, or null. The button went down in
// `self`, and the press brought its top-level window to the front: where that window lies,
// the point is on it (or on one of its children), whatever other windows it overlaps.
HWND routedWindowAt(const QPoint& global, HWND self) {
  QWidget* found = nullptr;
  if (QWidget* own = detail::widgetOf(self)) {
    QWidget* top = own->window();
    const QPoint local = top->mapFromGlobal(global);
    if (top->rect().contains(local)) found = top->childAt(local) ? top->childAt(local) : top;
  }
  if (!found && qobject_cast<QApplication*>(QCoreApplication::instance())) found = QApplication::widgetAt(global);
  for (WindowImpl* impl = detail::implOfWidget(found); impl;) {
    if (impl->routesMouse) return impl->handle;
    QWidget* w = impl->widget ? impl->widget->parentWidget() : nullptr;
    impl = w ? detail::implOfWidget(w) : nullptr;
  }
  // A window that is not on the screen (or not found there) still has its own rectangle.
  QWidget* own = detail::widgetOf(self);
  if (own && own->rect().contains(own->mapFromGlobal(global))) return self;
  return nullptr;
}

WPARAM keyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM flags = (buttons & Qt::LeftButton) ? MK_LBUTTON : 0;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

// Lives as a child of the widget, so it goes with the window.
class MouseRouter : public QObject {
 public:
  MouseRouter(QWidget* widget, HWND handle) : QObject(widget), m_handle(handle) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Wheel) return wheel(static_cast<QWheelEvent*>(event));
    UINT message = 0;
    switch (event->type()) {
      case QEvent::MouseButtonPress: message = WM_LBUTTONDOWN; break;
      case QEvent::MouseMove: message = WM_MOUSEMOVE; break;
      case QEvent::MouseButtonRelease: message = WM_LBUTTONUP; break;
      case QEvent::MouseButtonDblClick: message = WM_LBUTTONDBLCLK; break;
      default: return QObject::eventFilter(watched, event);
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (message != WM_MOUSEMOVE && mouse->button() != Qt::LeftButton) return QObject::eventFilter(watched, event);
    const QPoint global = mouse->globalPosition().toPoint();
    CWnd* capture = CWnd::GetCapture();
    HWND target = m_handle;
    // Qt keeps giving a pressed widget the events until the release; Windows gives them to
    // the window under the mouse unless one holds the capture.
    const bool grabbed = message == WM_LBUTTONUP || (mouse->buttons() & Qt::LeftButton);
    if (capture) target = capture->GetSafeHwnd();
    else if (message != WM_LBUTTONDOWN && message != WM_LBUTTONDBLCLK && grabbed) target = routedWindowAt(global, m_handle);
    // Points are in the client area, which lies below a dialog's menu bar.
    QWidget* targetWidget = detail::clientWidgetOf(detail::implOf(target));
    if (!targetWidget) return true;
    const QPoint at = targetWidget->mapFromGlobal(global);
    const WPARAM flags = keyFlags(mouse->buttons(), mouse->modifiers());
    if (!capture) {
      detail::askCursor(target, message);
      if (!detail::implOf(target)) return true;
    }
    detail::deliver(target, message, flags, makePointLParam(at.x(), at.y()));
    return true;
  }

 private:
  bool wheel(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0) return false;
    CWnd* capture = CWnd::GetCapture();
    const HWND target = capture ? capture->GetSafeHwnd() : m_handle;
    const QPoint global = event->globalPosition().toPoint();
    const WPARAM keys = keyFlags(event->buttons(), event->modifiers());
    const WPARAM w = (static_cast<WPARAM>(static_cast<WORD>(static_cast<short>(delta))) << 16) | (keys & 0xFFFF);
    detail::deliver(target, WM_MOUSEWHEEL, w, makePointLParam(global.x(), global.y()));
    return true;
  }

  HWND m_handle;
};

bool sendMouse(QWidget* widget, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  if (!widget) return false;
  const QPointF p(local);
  QMouseEvent event(type, p, widget->mapToGlobal(p), button, buttons, modifiers);
  QCoreApplication::sendEvent(widget, &event);
  return true;
}

// The point is in the client area (below a menu bar); the widget there passes the event on.
bool sendMouse(CWnd& window, QEvent::Type type, CPoint point, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return sendMouse(detail::clientWidgetOf(detail::implOf(window.GetSafeHwnd())), type, QPoint(point.x, point.y),
                   type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
}

// A client point of `over` as a point of `pressed`'s widget.
bool sendDrag(CWnd& pressed, CWnd& over, CPoint point, QEvent::Type type) {
  QWidget* from = detail::clientWidgetOf(detail::implOf(pressed.GetSafeHwnd()));
  QWidget* to = detail::clientWidgetOf(detail::implOf(over.GetSafeHwnd()));
  if (!from || !to) return false;
  const QPoint local = from->mapFromGlobal(to->mapToGlobal(QPoint(point.x, point.y)));
  return type == QEvent::MouseMove ? sendMouse(from, type, local, Qt::NoButton, Qt::LeftButton)
                                   : sendMouse(from, type, local, Qt::LeftButton, Qt::NoButton);
}

}  // namespace

BOOL routeMouseMessages(CWnd* window, bool crossCursor) {
  WindowImpl* impl = window ? detail::implOf(window->GetSafeHwnd()) : nullptr;
  QWidget* widget = impl ? impl->widget.data() : nullptr;
  if (!widget) return FALSE;
  if (!impl->routesMouse) widget->installEventFilter(new MouseRouter(widget, window->GetSafeHwnd()));
  impl->routesMouse = true;
  widget->setMouseTracking(true);
  if (crossCursor) impl->classCursor = LoadCursor(nullptr, IDC_CROSS);
  detail::showClassCursor(impl);
  return TRUE;
}

}  // namespace afxui

void CWnd::OnLButtonDown(UINT, CPoint) {}
void CWnd::OnLButtonUp(UINT, CPoint) {}
void CWnd::OnMouseMove(UINT, CPoint) {}

BOOL CWnd::OnSetCursor(CWnd*, UINT hitTest, UINT message) {
  return static_cast<BOOL>(DefWindowProc(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(hitTest, message)));
}

namespace afxui::input {

bool mouseDown(CWnd& window, CPoint point) { return sendMouse(window, QEvent::MouseButtonPress, point, Qt::LeftButton); }
bool mouseMove(CWnd& window, CPoint point) { return sendMouse(window, QEvent::MouseMove, point, Qt::LeftButton); }
bool mouseUp(CWnd& window, CPoint point) { return sendMouse(window, QEvent::MouseButtonRelease, point, Qt::NoButton); }
bool mouseHover(CWnd& window, CPoint point) { return sendMouse(window, QEvent::MouseMove, point, Qt::NoButton); }
bool dragMove(CWnd& pressed, CWnd& over, CPoint point) { return sendDrag(pressed, over, point, QEvent::MouseMove); }
bool dragRelease(CWnd& pressed, CWnd& over, CPoint point) {
  return sendDrag(pressed, over, point, QEvent::MouseButtonRelease);
}
bool mouseDoubleClick(CWnd& window, CPoint point) {
  return sendMouse(window, QEvent::MouseButtonDblClick, point, Qt::LeftButton);
}
bool mouseWheel(CWnd& window, CPoint point, int delta) {
  // A wheel event made by the program does not go up to the parents as the real one does:
  // it goes to the window's own widget, below whose menu bar the client area lies.
  WindowImpl* impl = detail::implOf(window.GetSafeHwnd());
  QWidget* client = detail::clientWidgetOf(impl);
  QWidget* widget = impl ? impl->widget.data() : nullptr;
  if (!client || !widget) return false;
  const QPointF global(client->mapToGlobal(QPoint(point.x, point.y)));
  QWheelEvent event(widget->mapFromGlobal(global), global, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(widget, &event);
  return true;
}
bool mouseDownShift(CWnd& window, CPoint point) {
  return sendMouse(window, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::ShiftModifier);
}
bool rightClick(CWnd& window, CPoint point) {
  QWidget* client = detail::clientWidgetOf(detail::implOf(window.GetSafeHwnd()));
  if (!client) return false;
  const QPoint at(point.x, point.y);
  QWidget* target = client->childAt(at);
  if (!target) target = client;
  QContextMenuEvent event(QContextMenuEvent::Mouse, target->mapFrom(client, at), client->mapToGlobal(at));
  QApplication::sendEvent(target, &event);
  return true;
}

}  // namespace afxui::input
