// Mouse events of plain windows turned into window messages.
#include "afxui/MouseInput.h"

#include "afxui/detail/WindowImpl.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace afxui {
namespace {

// Lives as a child of the widget, so it goes with the window.
class MouseRouter : public QObject {
 public:
  MouseRouter(QWidget* widget, HWND handle) : QObject(widget), m_handle(handle) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    UINT message = 0;
    switch (event->type()) {
      case QEvent::MouseButtonPress: message = WM_LBUTTONDOWN; break;
      case QEvent::MouseMove: message = WM_MOUSEMOVE; break;
      case QEvent::MouseButtonRelease: message = WM_LBUTTONUP; break;
      default: return QObject::eventFilter(watched, event);
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (message != WM_MOUSEMOVE && mouse->button() != Qt::LeftButton) return QObject::eventFilter(watched, event);
    // Points are in the client area, which lies below a menu bar.
    QPoint at = mouse->position().toPoint();
    if (detail::WindowImpl* impl = detail::implOf(m_handle); impl && impl->client) at -= impl->client->pos();
    WPARAM buttons = (mouse->buttons() & Qt::LeftButton) ? MK_LBUTTON : 0;
    if (mouse->modifiers() & Qt::ShiftModifier) buttons |= MK_SHIFT;
    if (mouse->modifiers() & Qt::ControlModifier) buttons |= MK_CONTROL;
    detail::deliver(m_handle, message, buttons, makePointLParam(at.x(), at.y()));
    return true;
  }

 private:
  HWND m_handle;
};

bool sendMouse(CWnd& window, QEvent::Type type, CPoint point, Qt::MouseButtons buttons) {
  // The point is in the client area (below a menu bar); the widget there passes the event on.
  QWidget* widget = detail::clientWidgetOf(detail::implOf(window.GetSafeHwnd()));
  if (!widget) return false;
  const QPointF local(point.x, point.y);
  QMouseEvent event(type, local, widget->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
  return true;
}

}  // namespace

BOOL routeMouseMessages(CWnd* window, bool crossCursor) {
  QWidget* widget = window ? detail::widgetOf(window->GetSafeHwnd()) : nullptr;
  if (!widget) return FALSE;
  widget->installEventFilter(new MouseRouter(widget, window->GetSafeHwnd()));
  widget->setMouseTracking(true);
  if (crossCursor) widget->setCursor(Qt::CrossCursor);
  return TRUE;
}

}  // namespace afxui

namespace afxui::input {

bool mouseDown(CWnd& window, CPoint point) {
  return sendMouse(window, QEvent::MouseButtonPress, point, Qt::LeftButton);
}
bool mouseMove(CWnd& window, CPoint point) { return sendMouse(window, QEvent::MouseMove, point, Qt::LeftButton); }
bool mouseUp(CWnd& window, CPoint point) {
  return sendMouse(window, QEvent::MouseButtonRelease, point, Qt::NoButton);
}

}  // namespace afxui::input
