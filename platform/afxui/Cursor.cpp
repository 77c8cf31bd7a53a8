// Cursors on QCursor: standard shapes, registered pictures, the cursor shown over each window
// and the counted wait cursor.
#include "afxui/Cursor.h"

#include "afxui/Ui.h"
#include "afxui/WinApp.h"
#include "afxui/detail/WindowImpl.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QVariant>

#include <map>
#include <memory>
#include <mutex>
#include <string>

// An HCURSOR is a plain pointer to one of these. The maps in Cursors own them and nothing here
// erases an entry, so a handle stays valid once handed out.
struct HCURSOR__ {
  UINT id = 0;
  Qt::CursorShape shape = Qt::ArrowCursor;  // Qt::BitmapCursor for a picture
  std::vector<std::string> rows;  // a picture's rows
  CPoint hotSpot;
};

namespace {

// The mutex guards both maps. The unique_ptr keeps each cursor at a fixed address while the maps
// grow.
struct Cursors {
  std::mutex mutex;
  std::map<UINT, std::unique_ptr<HCURSOR__>> standard;
  std::map<UINT, std::unique_ptr<HCURSOR__>> resources;
};

// Built on first call, so registerCursorResource also works from another file's static
// initialiser.
Cursors& cursors() {
  static Cursors c;
  return c;
}

// Changed by SetCursor alone: a class cursor shown by showClassCursor does not appear here.
HCURSOR g_current = nullptr;
// The window askCursor last asked. It may be gone by now, so cursorWindow looks it up again before
// using it.
HWND g_mouseWindow = nullptr;
int g_waitCount = 0;

// Qt::BitmapCursor doubles as the "no such id" answer, which LoadCursor turns into null.
Qt::CursorShape shapeOfStandard(UINT id) {
  switch (id) {
    case 32512: return Qt::ArrowCursor;
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    case 32516: return Qt::UpArrowCursor;
    case 32642: return Qt::SizeFDiagCursor;
    case 32643: return Qt::SizeBDiagCursor;
    case 32644: return Qt::SizeHorCursor;
    case 32645: return Qt::SizeVerCursor;
    case 32646: return Qt::SizeAllCursor;
    case 32648: return Qt::ForbiddenCursor;
    case 32649: return Qt::PointingHandCursor;
    case 32650: return Qt::BusyCursor;
    default: return Qt::BitmapCursor;  // not a standard cursor
  }
}

// A null cursor hides the pointer. A picture is as wide as its longest row, and whatever is
// neither 'X' (black) nor 'o' (white) stays transparent: rows "X" and "Xo" give a 2 by 2 image
// with a clear top right pixel.
QCursor qcursorOf(HCURSOR cursor) {
  if (!cursor) return QCursor(Qt::BlankCursor);
  if (cursor->shape != Qt::BitmapCursor) return QCursor(cursor->shape);
  int width = 0;
  for (const std::string& row : cursor->rows) width = std::max(width, static_cast<int>(row.size()));
  const int height = static_cast<int>(cursor->rows.size());
  // At least 1 by 1, because a QImage with a zero side is a null image that cannot be painted or
  // filled.
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < height; ++y) {
    const std::string& row = cursor->rows[static_cast<size_t>(y)];
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      if (row[static_cast<size_t>(x)] == 'X') image.setPixel(x, y, qRgba(0, 0, 0, 255));
      if (row[static_cast<size_t>(x)] == 'o') image.setPixel(x, y, qRgba(255, 255, 255, 255));
    }
  }
  return QCursor(QPixmap::fromImage(image), cursor->hotSpot.x, cursor->hotSpot.y);
}

bool onUi() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && afxui::isUiThread(); }

// A widget's own Qt cursor (an edit's text cursor), kept while the window shows another one.
const char* const kOwnCursorProperty = "afxuiOwnCursor";

// The widget's own cursor must be saved before the first setCursor overwrites it. The property
// test protects that saved value later, when a null cursor has left shownCursor empty again.
// `chosen` tells a cursor set by SetCursor from a class cursor or the arrow fallback.
void applyCursor(afxui::detail::WindowImpl* impl, HCURSOR cursor, bool chosen) {
  QWidget* w = impl->widget;
  if (!impl->shownCursor && w->testAttribute(Qt::WA_SetCursor) && !w->property(kOwnCursorProperty).isValid())
    w->setProperty(kOwnCursorProperty, QVariant::fromValue(w->cursor()));
  impl->shownCursor = cursor;
  impl->cursorChosen = chosen;
  w->setCursor(qcursorOf(cursor));
}

// Asks a dialog or control that does not route its mouse messages which cursor to show when
// the mouse comes over it or moves on it.
class CursorRouter : public QObject {
 public:
  explicit CursorRouter(QObject* parent) : QObject(parent) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool enter = event->type() == QEvent::Enter;
    if (enter || event->type() == QEvent::MouseMove) {
      auto* w = qobject_cast<QWidget*>(watched);
      afxui::detail::WindowImpl* impl = w ? afxui::detail::implOfWidget(w) : nullptr;
      // A window that routes its own mouse messages is asked here only on entry, others on each
      // move too. During a capture nobody is asked.
      if (impl && impl->widget == w && (enter || !impl->routesMouse) && !CWnd::GetCapture())
        afxui::detail::askCursor(impl->handle, 0x0200 /* WM_MOUSEMOVE */);
    }
    return QObject::eventFilter(watched, event);
  }
};

// The capturing window comes first, wherever the mouse is.
HWND cursorWindow() {
  if (CWnd* capture = CWnd::GetCapture()) return capture->GetSafeHwnd();
  return afxui::detail::implOf(g_mouseWindow) ? g_mouseWindow : nullptr;
}

}  // namespace

// Handles are shared: loading an id twice returns the same pointer. A null instance selects the
// standard shapes, made on demand; any other finds only what registerCursorResource added before.
HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR resource) {
  const auto id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(resource));
  if (id == 0 || id > 0xFFFF) return nullptr;
  Cursors& c = cursors();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (!instance) {
    const Qt::CursorShape shape = shapeOfStandard(id);
    if (shape == Qt::BitmapCursor) return nullptr;
    std::unique_ptr<HCURSOR__>& slot = c.standard[id];
    if (!slot) {
      slot = std::make_unique<HCURSOR__>();
      slot->id = id;
      slot->shape = shape;
    }
    return slot.get();
  }
  auto it = c.resources.find(id);
  return it == c.resources.end() ? nullptr : it->second.get();
}

// Cursors are shared and owned by the maps, so nothing is freed and the handle remains usable.
BOOL DestroyCursor(HCURSOR) { return TRUE; }

// Off the user-interface thread the handle is only recorded and no widget is touched.
HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = g_current;
  g_current = cursor;
  if (onUi()) afxui::detail::showCursor(afxui::detail::implOf(cursorWindow()), cursor);
  return previous;
}

HCURSOR GetCursor() { return g_current; }

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  const QPoint p = QCursor::pos();
  point->x = p.x();
  point->y = p.y();
  return TRUE;
}

namespace afxui {

bool registerCursorResource(UINT id, const CursorPicture& picture) {
  if (id == 0 || id > 0xFFFF) return false;
  Cursors& c = cursors();
  std::lock_guard<std::mutex> lock(c.mutex);
  std::unique_ptr<HCURSOR__>& slot = c.resources[id];
  // The first registration wins, since handles to it may already be in use.
  if (slot) return false;
  slot = std::make_unique<HCURSOR__>();
  slot->id = id;
  slot->shape = Qt::BitmapCursor;
  slot->hotSpot = picture.hotSpot;
  // A null row becomes an empty one, so the rows below keep their height.
  for (const char* row : picture.rows) slot->rows.emplace_back(row ? row : "");
  return true;
}

UINT cursorId(HCURSOR cursor) { return cursor ? cursor->id : 0; }

HCURSOR cursorOf(const CWnd& window) {
  detail::WindowImpl* impl = detail::implOf(window.GetSafeHwnd());
  if (!impl) return nullptr;
  return impl->shownCursor ? impl->shownCursor : (impl->classCursor ? impl->classCursor : LoadCursor(nullptr, IDC_ARROW));
}

bool waitCursorShown() { return g_waitCount > 0; }

// Calls nest: two begins and two ends take the count 0, 1, 2, 1, 0, and Qt's override cursor is
// set only at the first step and restored only at the last.
void beginWaitCursor() {
  if (!onUi()) return;
  if (g_waitCount++ == 0) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

// A surplus end is ignored, so the count never drops below zero.
void endWaitCursor() {
  if (!onUi() || g_waitCount == 0) return;
  if (--g_waitCount == 0) QGuiApplication::restoreOverrideCursor();
}

namespace detail {

void showCursor(WindowImpl* impl, HCURSOR cursor) {
  if (impl && impl->widget) applyCursor(impl, cursor, true);
}

// Undoes a chosen cursor: back to the class cursor or arrow where the window has a class cursor or
// routes its mouse, otherwise to the widget's saved Qt cursor, or the arrow if none was saved.
void showClassCursor(WindowImpl* impl) {
  if (!impl || !impl->widget) return;
  if (impl->classCursor || impl->routesMouse) {
    applyCursor(impl, impl->classCursor ? impl->classCursor : LoadCursor(nullptr, IDC_ARROW), false);
    return;
  }
  if (!impl->shownCursor) return;  // a control that never showed another cursor keeps its own
  const QVariant own = impl->widget->property(kOwnCursorProperty);
  if (own.isValid()) {
    impl->widget->setCursor(own.value<QCursor>());
    impl->shownCursor = nullptr;
    impl->cursorChosen = false;
  } else {
    applyCursor(impl, LoadCursor(nullptr, IDC_ARROW), false);
  }
}

void askCursor(HWND handle, UINT mouseMessage) {
  // Recorded before the message goes out, because a WM_SETCURSOR handler that calls SetCursor
  // finds its target through this.
  g_mouseWindow = handle;
  deliver(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle), MAKELPARAM(HTCLIENT, mouseMessage));
}

// The widget owns the filter and deletes it. Install once per widget: a second filter would ask
// twice for each event.
void installCursorRouting(QWidget* widget) {
  if (widget) widget->installEventFilter(new CursorRouter(widget));
}

}  // namespace detail
}  // namespace afxui

void CCmdTarget::BeginWaitCursor() { afxui::beginWaitCursor(); }
void CCmdTarget::EndWaitCursor() { afxui::endWaitCursor(); }
// Puts the wait shape back on the current override without changing the count.
void CCmdTarget::RestoreWaitCursor() {
  if (afxui::waitCursorShown() && onUi()) QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
}

// Only the sign counts: 5 adds one level, just as 1 does.
void CWinApp::DoWaitCursor(int code) {
  if (code > 0) afxui::beginWaitCursor();
  else if (code < 0) afxui::endWaitCursor();
  else RestoreWaitCursor();
}

// The leading :: is needed, or the name would find these members instead of the global function.
HCURSOR CWinApp::LoadCursor(UINT id) const { return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)); }
HCURSOR CWinApp::LoadCursor(LPCTSTR resource) const { return ::LoadCursor(AfxGetResourceHandle(), resource); }
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR id) const { return ::LoadCursor(nullptr, id); }
HICON CWinApp::LoadIcon(UINT id) const { return afxui::loadIcon(id); }

namespace afxui::input {
namespace {

// Id 0 means the window itself; otherwise the first direct child with that id.
QWidget* widgetOfControl(CWnd& window, int id) {
  detail::WindowImpl* w = detail::implOf(window.GetSafeHwnd());
  if (!w) return nullptr;
  if (id == 0) return w->widget;
  for (detail::WindowImpl* c : w->children)
    if (c->id == id) return c->widget;
  return nullptr;
}

}  // namespace

// Sends an enter event to the widget's centre without moving the real pointer. It is handled
// before the call returns, so cursorOver can be read straight afterwards.
bool pointAt(CWnd& window, int id) {
  QWidget* w = widgetOfControl(window, id);
  if (!w) return false;
  const QPointF centre(w->width() / 2.0, w->height() / 2.0);
  QEnterEvent enter(centre, centre, w->mapToGlobal(centre));
  QCoreApplication::sendEvent(w, &enter);
  return true;
}

// Null also when the window shows just its class cursor or the fallback arrow, as only a chosen
// cursor is reported.
HCURSOR cursorOver(CWnd& window, int id) {
  QWidget* w = widgetOfControl(window, id);
  detail::WindowImpl* impl = w ? detail::implOfWidget(w) : nullptr;
  return impl && impl->widget == w && impl->cursorChosen ? impl->shownCursor : nullptr;
}

}  // namespace afxui::input
