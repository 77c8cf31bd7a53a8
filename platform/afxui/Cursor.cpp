// Cursors: drawn resource cursors, SetCursor and WM_SETCURSOR from the pointer's Qt events.
#include "afxui/Cursor.h"

#include "afxui/detail/WindowImpl.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QVariant>

#include <map>
#include <memory>
#include <mutex>

using namespace afxui::detail;

struct HCURSOR__ {
  UINT id = 0;
  std::unique_ptr<QCursor> cursor;  // made on the user-interface thread when first shown
};

namespace {

const char* const kCursorProperty = "afxuiCursor";
const char* const kOwnCursorProperty = "afxuiOwnCursor";  // the widget's own, kept meanwhile

std::mutex& cursorMutex() {
  static std::mutex m;
  return m;
}

std::map<UINT, std::unique_ptr<HCURSOR__>>& cursorsById() {
  static std::map<UINT, std::unique_ptr<HCURSOR__>> map;
  return map;
}

HCURSOR g_current = nullptr;

// The window whose WM_SETCURSOR is being answered on this thread, and whether it got a cursor.
struct Asking {
  QPointer<QWidget> widget;
  bool answered = false;
};
thread_local Asking* t_asking = nullptr;

QCursor drawCursor(UINT id) {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  const uint32_t h = id * 2654435761u;
  const QColor colour(64 + (h >> 8) % 160, 64 + (h >> 16) % 160, 64 + (h >> 24) % 160);
  for (const auto& [pen, width] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
    p.setPen(QPen(pen, width));
    p.drawLine(16, 2, 16, 30);
    p.drawLine(2, 16, 30, 16);
  }
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(colour);
  p.drawRect(20, 20, 9, 9);
  p.end();
  return QCursor(QPixmap::fromImage(image), 16, 16);
}

const QCursor& qtCursor(HCURSOR cursor) {
  std::lock_guard<std::mutex> lock(cursorMutex());
  if (!cursor->cursor) cursor->cursor = std::make_unique<QCursor>(drawCursor(cursor->id));
  return *cursor->cursor;
}

// Shows a cursor chosen through WM_SETCURSOR over the widget, keeping a cursor of the widget's
// own (an edit's text cursor) to show again when the window no longer chooses one.
void showChosen(QWidget* w, HCURSOR cursor) {
  if (!w->property(kCursorProperty).isValid() && w->testAttribute(Qt::WA_SetCursor))
    w->setProperty(kOwnCursorProperty, QVariant::fromValue(w->cursor()));
  w->setCursor(qtCursor(cursor));
  w->setProperty(kCursorProperty, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(cursor)));
}

void showDefault(QWidget* w) {
  if (!w->property(kCursorProperty).isValid()) return;
  const QVariant own = w->property(kOwnCursorProperty);
  if (own.isValid())
    w->setCursor(own.value<QCursor>());
  else
    w->unsetCursor();
  w->setProperty(kCursorProperty, QVariant());
  w->setProperty(kOwnCursorProperty, QVariant());
}

// Asks the window of the widget which cursor to show over it, and shows it (or the default).
void askCursor(QWidget* widget) {
  WindowImpl* impl = implOfWidget(widget);
  if (!impl || impl->widget != widget) return;
  Asking asking{widget, false};
  Asking* outer = t_asking;
  t_asking = &asking;
  const HWND handle = impl->handle;
  deliver(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle), MAKELPARAM(HTCLIENT, 0x0200 /* WM_MOUSEMOVE */));
  t_asking = outer;
  if (asking.widget && !asking.answered) showDefault(asking.widget);
}

class CursorRouter : public QObject {
 public:
  explicit CursorRouter(QObject* parent) : QObject(parent) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
      if (auto* w = qobject_cast<QWidget*>(watched)) askCursor(w);
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void afxui::detail::installCursorRouting(QWidget* widget) {
  if (widget) widget->installEventFilter(new CursorRouter(widget));
}

namespace afxui {

HCURSOR loadCursor(UINT resourceId) {
  std::lock_guard<std::mutex> lock(cursorMutex());
  auto& map = cursorsById();
  auto it = map.find(resourceId);
  if (it == map.end()) {
    auto data = std::make_unique<HCURSOR__>();
    data->id = resourceId;
    it = map.emplace(resourceId, std::move(data)).first;
  }
  return it->second.get();
}

UINT cursorResourceId(HCURSOR cursor) {
  std::lock_guard<std::mutex> lock(cursorMutex());
  for (auto& e : cursorsById())
    if (e.second.get() == cursor) return e.first;
  return 0;
}

}  // namespace afxui

HCURSOR LoadCursor(HINSTANCE, LPCTSTR resource) {
  auto value = reinterpret_cast<uintptr_t>(resource);
  if (value == 0 || value > 0xFFFF) return nullptr;
  return afxui::loadCursor(static_cast<UINT>(value));
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = g_current;
  g_current = cursor;
  if (t_asking && t_asking->widget) {
    if (cursor)
      showChosen(t_asking->widget, cursor);
    else
      showDefault(t_asking->widget);
    t_asking->answered = true;
  }
  return previous;
}

HCURSOR GetCursor() { return g_current; }

BOOL CWnd::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  return static_cast<BOOL>(DefWindowProc(WM_SETCURSOR, reinterpret_cast<WPARAM>(window ? window->m_hWnd : nullptr),
                                         MAKELPARAM(hitTest, message)));
}

namespace afxui::input {
namespace {

QWidget* widgetOfControl(CWnd& window, int id) {
  WindowImpl* w = implOf(window.m_hWnd);
  if (!w) return nullptr;
  if (id == 0) return w->widget;
  for (WindowImpl* c : w->children)
    if (c->id == id) return c->widget;
  return nullptr;
}

}  // namespace

bool pointAt(CWnd& window, int id) {
  QWidget* w = widgetOfControl(window, id);
  if (!w) return false;
  const QPointF centre(w->width() / 2.0, w->height() / 2.0);
  QEnterEvent enter(centre, centre, w->mapToGlobal(centre));
  QCoreApplication::sendEvent(w, &enter);
  return true;
}

HCURSOR cursorOver(CWnd& window, int id) {
  QWidget* w = widgetOfControl(window, id);
  if (!w) return nullptr;
  const QVariant v = w->property(kCursorProperty);
  return v.isValid() ? reinterpret_cast<HCURSOR>(v.value<quintptr>()) : nullptr;
}

}  // namespace afxui::input
