// Key and mouse routing: an application event filter that offers the key events and the left
// button's mouse events of the layer's windows to PreTranslateMessage as MSGs, the virtual-key
// table and the state of the modifier keys.
#include "afxui/Keyboard.h"

#include "afxui/MouseInput.h"
#include "afxui/Wnd.h"
#include "afxui/detail/WindowImpl.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

#include <chrono>

using namespace afxui::detail;

namespace {

struct KeyPair {
  UINT vk;
  int qt;
};

// Keys other than letters, digits and F1..F12 (computed); the first pair of a code wins when
// going from the code to Qt.
const KeyPair kKeys[] = {
    {VK_BACK, Qt::Key_Backspace}, {VK_TAB, Qt::Key_Tab},       {VK_TAB, Qt::Key_Backtab},
    {VK_RETURN, Qt::Key_Return},  {VK_RETURN, Qt::Key_Enter},  {VK_SHIFT, Qt::Key_Shift},
    {VK_CONTROL, Qt::Key_Control}, {VK_MENU, Qt::Key_Alt},     {VK_PAUSE, Qt::Key_Pause},
    {VK_CAPITAL, Qt::Key_CapsLock}, {VK_ESCAPE, Qt::Key_Escape}, {VK_SPACE, Qt::Key_Space},
    {VK_PRIOR, Qt::Key_PageUp},   {VK_NEXT, Qt::Key_PageDown}, {VK_END, Qt::Key_End},
    {VK_HOME, Qt::Key_Home},      {VK_LEFT, Qt::Key_Left},     {VK_UP, Qt::Key_Up},
    {VK_RIGHT, Qt::Key_Right},    {VK_DOWN, Qt::Key_Down},     {VK_INSERT, Qt::Key_Insert},
    {VK_DELETE, Qt::Key_Delete},
};

// The modifiers of the key message being offered (innermost first when a handler runs a
// nested event loop); null outside one.
const Qt::KeyboardModifiers* g_messageModifiers = nullptr;
// The modifiers of the last key or mouse event of the application, once there was one.
bool g_haveInputModifiers = false;
Qt::KeyboardModifiers g_inputModifiers;

struct MessageModifiers {
  explicit MessageModifiers(const Qt::KeyboardModifiers* m) : previous(g_messageModifiers) { g_messageModifiers = m; }
  ~MessageModifiers() { g_messageModifiers = previous; }
  MessageModifiers(const MessageModifiers&) = delete;
  MessageModifiers& operator=(const MessageModifiers&) = delete;
  const Qt::KeyboardModifiers* previous;
};

SHORT stateOf(int virtualKey, Qt::KeyboardModifiers m) {
  Qt::KeyboardModifier bit;
  switch (virtualKey) {
    case VK_SHIFT: bit = Qt::ShiftModifier; break;
    case VK_CONTROL: bit = Qt::ControlModifier; break;
    case VK_MENU: bit = Qt::AltModifier; break;
    default: return 0;
  }
  return (m & bit) ? static_cast<SHORT>(0x8000) : static_cast<SHORT>(0);
}

DWORD nowMs() {
  using namespace std::chrono;
  return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

MSG makeMessage(HWND hwnd, UINT message, WPARAM wParam, DWORD flags, const QKeyEvent& e) {
  MSG msg;
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = static_cast<LPARAM>(flags);
  msg.time = e.timestamp() ? static_cast<DWORD>(e.timestamp()) : nowMs();
  QPoint p = QCursor::pos();
  msg.pt.x = p.x();
  msg.pt.y = p.y();
  return msg;
}

// Offers one key event to PreTranslateMessage of the window that has the focus and its parents:
// the key message, then (for a press that was not taken, without Alt) WM_CHAR for each
// character the key types. True when the key is swallowed.
bool offerKey(HWND hwnd, const QKeyEvent& e) {
  UINT vk = virtualKeyOfQtKey(e.key());
  if ((e.modifiers() & Qt::KeypadModifier) && e.key() >= Qt::Key_0 && e.key() <= Qt::Key_9)
    vk = VK_NUMPAD0 + static_cast<UINT>(e.key() - Qt::Key_0);
  if (!vk) return false;
  const Qt::KeyboardModifiers modifiers = e.modifiers();
  MessageModifiers scope(&modifiers);
  const bool press = e.type() == QEvent::KeyPress;
  const bool alt = modifiers & Qt::AltModifier;
  DWORD flags = static_cast<DWORD>(std::max(1, e.count())) & 0xFFFF;
  if (alt) flags |= 1u << 29;
  if (!press) flags |= 3u << 30;
  else if (e.isAutoRepeat()) flags |= 1u << 30;
  const UINT message = press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
  MSG msg = makeMessage(hwnd, message, vk, flags, e);
  if (CWnd::WalkPreTranslateTree(nullptr, &msg)) return true;
  if (!IsWindow(hwnd)) return true;  // the handler closed the window: the key has no one to go to
  if (!press || alt) return false;
  for (QChar c : e.text()) {
    if (c.unicode() == 0x7F) continue;  // Delete types no character
    MSG ch = makeMessage(hwnd, WM_CHAR, c.unicode(), flags, e);
    // A taken character swallows the whole key press: Qt has one event for both.
    if (CWnd::WalkPreTranslateTree(nullptr, &ch)) return true;
    if (!IsWindow(hwnd)) return true;
  }
  return false;
}

// The registered window a widget belongs to, looking no further than its own top-level window
// (a message box or a pop-up list over a dialog is not the dialog).
WindowImpl* windowOfWithin(QWidget* w) {
  for (; w; w = w->parentWidget()) {
    if (WindowImpl* impl = implOfWidget(w); impl && impl->widget == w) return impl;
    if (w->isWindow()) break;
  }
  return nullptr;
}

// The mouse event last offered: Qt hands an event that a widget leaves on to its parents as
// copies, and a Windows message loop offers each mouse message once.
struct OfferedMouse {
  QPointer<QWidget> widget;
  QEvent::Type type = QEvent::None;
  QPointF global;
  quint64 timestamp = 0;
  Qt::MouseButtons buttons;
};
OfferedMouse g_offeredMouse;

// Offers a left-button press, release or double click, or a move, to PreTranslateMessage of the
// window it is on (of the window holding the capture while one does) and its parents, as the
// message loop offers the mouse messages it dispatches: the point in the window's client area in
// lParam, on the screen in pt. True when the message is swallowed.
bool offerMouse(QWidget* w, const QMouseEvent& e) {
  UINT message = 0;
  switch (e.type()) {
    case QEvent::MouseButtonPress: message = WM_LBUTTONDOWN; break;
    case QEvent::MouseButtonRelease: message = WM_LBUTTONUP; break;
    case QEvent::MouseButtonDblClick: message = WM_LBUTTONDBLCLK; break;
    case QEvent::MouseMove: message = WM_MOUSEMOVE; break;
    default: return false;
  }
  if (message != WM_MOUSEMOVE && e.button() != Qt::LeftButton) return false;
  const QPointF global = e.globalPosition();
  const OfferedMouse& last = g_offeredMouse;
  if (last.widget && w->isAncestorOf(last.widget) && last.type == e.type() && last.global == global &&
      last.timestamp == e.timestamp() && last.buttons == e.buttons()) {
    g_offeredMouse.widget = w;  // the same event on its way up
    return false;
  }
  g_offeredMouse = {w, e.type(), global, e.timestamp(), e.buttons()};
  HWND hwnd = nullptr;
  if (CWnd* capture = CWnd::GetCapture()) hwnd = capture->GetSafeHwnd();
  else if (WindowImpl* impl = windowOfWithin(w)) hwnd = impl->handle;
  QWidget* client = hwnd ? clientWidgetOf(implOf(hwnd)) : nullptr;
  if (!client) return false;
  const QPoint at = client->mapFromGlobal(global.toPoint());
  WPARAM flags = (e.buttons() & Qt::LeftButton) ? MK_LBUTTON : 0;
  if (e.modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (e.modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
  MSG msg;
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = flags;
  msg.lParam = makePointLParam(at.x(), at.y());
  msg.time = e.timestamp() ? static_cast<DWORD>(e.timestamp()) : nowMs();
  msg.pt.x = global.toPoint().x();
  msg.pt.y = global.toPoint().y();
  const Qt::KeyboardModifiers modifiers = e.modifiers();
  MessageModifiers scope(&modifiers);
  return CWnd::WalkPreTranslateTree(nullptr, &msg);
}

class KeyRouter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
      g_inputModifiers = static_cast<QMouseEvent*>(event)->modifiers();
      g_haveInputModifiers = true;
    }
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick ||
        type == QEvent::MouseMove)
      return watched->isWidgetType() && offerMouse(static_cast<QWidget*>(watched), *static_cast<QMouseEvent*>(event));
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    // The state after the key (a modifier key's own event says what it changes).
    g_inputModifiers = static_cast<QKeyEvent*>(event)->modifiers();
    g_haveInputModifiers = true;
    if (!watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    // Qt hands an unaccepted key on to the parents of the focused widget: offer it only once,
    // when it reaches the focused widget (the window itself when nothing has the focus).
    QWidget* window = w->window();
    QWidget* focused = window->focusWidget();
    if (w != (focused ? focused : window)) return false;
    WindowImpl* impl = windowOfWithin(w);
    if (!impl) return false;
    return offerKey(impl->handle, *static_cast<QKeyEvent*>(event));
  }
};

}  // namespace

namespace afxui::detail {

void installKeyRouting() {
  static QPointer<KeyRouter> router;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || (router && router->parent() == app)) return;
  router = new KeyRouter(app);
  app->installEventFilter(router);
}

int qtKeyOfVirtualKey(UINT vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return static_cast<int>(vk);  // Qt uses ASCII too
  if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
  for (const KeyPair& k : kKeys)
    if (k.vk == vk) return k.qt;
  return 0;
}

UINT virtualKeyOfQtKey(int key) {
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return static_cast<UINT>(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
  for (const KeyPair& k : kKeys)
    if (k.qt == key) return k.vk;
  return 0;
}

}  // namespace afxui::detail

bool afxui::input::pressKeyInActiveWindow(UINT virtualKey) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  QPointer<QWindow> window = QGuiApplication::focusWindow();
  const int key = qtKeyOfVirtualKey(virtualKey);
  if (!window || !key) return false;
  // The text the key types without modifiers, as the keyboard gives it.
  QString text;
  if (virtualKey >= 'A' && virtualKey <= 'Z') text = QChar(static_cast<char16_t>(virtualKey - 'A' + 'a'));
  else if ((virtualKey >= '0' && virtualKey <= '9') || virtualKey == VK_SPACE) text = QChar(static_cast<char16_t>(virtualKey));
  else if (virtualKey == VK_RETURN) text = QStringLiteral("\r");
  else if (virtualKey == VK_ESCAPE) text = QStringLiteral("\x1b");
  else if (virtualKey == VK_TAB) text = QStringLiteral("\t");
  else if (virtualKey == VK_BACK) text = QStringLiteral("\b");
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    if (!window) break;
    QKeyEvent e(type, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(window, &e);
  }
  return true;
}

SHORT GetKeyState(int virtualKey) {
  if (g_messageModifiers) return stateOf(virtualKey, *g_messageModifiers);
  if (g_haveInputModifiers) return stateOf(virtualKey, g_inputModifiers);
  if (!QCoreApplication::instance()) return 0;
  return stateOf(virtualKey, QGuiApplication::keyboardModifiers());
}

SHORT GetAsyncKeyState(int virtualKey) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
  return stateOf(virtualKey, QGuiApplication::queryKeyboardModifiers());
}
