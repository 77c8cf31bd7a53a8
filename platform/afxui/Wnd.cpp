// CCmdTarget and CWnd on Qt widgets: the handle registry, message delivery across threads,
// window state and geometry, timers and icons.
#include "afxui/Wnd.h"

#include "afxui/MouseInput.h"

#include "afxui/BitmapResource.h"
#include "afxui/CmdUI.h"
#include "afxui/DC.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "afxui/IPAddress.h"
#include "afxui/Link.h"
#include "afxui/RichEdit.h"
#include "afxui/ScrollBar.h"
#include "afxui/detail/FrameImpl.h"
#include "afxui/detail/WindowImpl.h"

#include "afx/MessageBox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace afxui::detail {
namespace {

// The widget property that leads from a Qt widget back to its handle: createWindowImpl sets it,
// implOfWidget reads it and releaseWindow clears it.
const char* const kHandleProperty = "afxuiHandle";

// Owner of the window records, by handle value. The mutex guards the map and not the records:
// implOf returns a plain pointer after unlocking, and that pointer holds until releaseWindow
// erases the entry.
struct Registry {
  std::mutex mutex;
  std::unordered_map<uintptr_t, std::unique_ptr<WindowImpl>> windows;
  // Counted up before use, so the first window gets 0x10001. A number is not given out again, so a
  // handle kept after its window is gone finds nothing instead of a later window.
  uintptr_t next = 0x10000;
  // Windows still open when the process ends go with it. They are freed outside the map, so
  // that the look-ups their wrappers make meanwhile find nothing instead of a map half freed.
  ~Registry() {
    std::unordered_map<uintptr_t, std::unique_ptr<WindowImpl>> remaining;
    {
      std::lock_guard<std::mutex> lock(mutex);
      // The swap ends the need for the lock before the records are freed: a wrapper's destructor
      // calls implOf, which takes this same non-recursive mutex.
      remaining.swap(windows);
    }
  }
};

Registry& registry() {
  static Registry r;
  return r;
}

// Temporary wrappers of released windows; freed when events are next processed, since one of
// them may be running the call that destroyed its window.
std::vector<std::unique_ptr<CWnd>>& retiredWrappers() {
  static std::vector<std::unique_ptr<CWnd>> v;
  return v;
}

// The last window given the focus through SetFocus. GetFocus falls back on it when Qt names no
// focused widget that belongs to a window here.
HWND g_lastFocus = nullptr;
HWND g_capture = nullptr;  // the window that holds the mouse (SetCapture)

bool onUiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object there is no event loop to queue to, so the calling thread counts
  // as the right one and messages are delivered directly.
  return !app || QThread::currentThread() == app->thread();
}

// Picks the wrapper's class from the kind of control, because callers cast the result:
// CheckDlgButton, for one, treats what GetDlgItem returns as a CButton. A new kind of control
// without a case here comes out as CStatic.
std::unique_ptr<CWnd> makeWrapper(const WindowImpl& impl) {
  if (impl.topLevel) return std::make_unique<CWnd>();
  using afxui::Control;
  switch (impl.kind) {
    case Control::PushButton:
    case Control::DefPushButton:
    case Control::CheckBox:
    case Control::RadioButton:
    case Control::GroupBox: return std::make_unique<CButton>();
    case Control::Edit: return std::make_unique<CEdit>();
    case Control::DropDown:
    case Control::DropDownList: return std::make_unique<CComboBox>();
    case Control::ListBox: return std::make_unique<CListBox>();
    case Control::ListView: return std::make_unique<CListCtrl>();
    case Control::Slider: return std::make_unique<CSliderCtrl>();
    case Control::Progress: return std::make_unique<CProgressCtrl>();
    case Control::RichEdit: return std::make_unique<CRichEditCtrl>();
    case Control::Spin: return std::make_unique<CSpinButtonCtrl>();
    case Control::ScrollBar: return std::make_unique<CScrollBar>();
    case Control::Link: return std::make_unique<CLinkCtrl>();
    case Control::IPAddress: return std::make_unique<CIPAddressCtrl>();
    default: return std::make_unique<CStatic>();
  }
}

}  // namespace

// The registry owns the record; the caller gets a plain pointer to fill in. The record is entered
// before the widget carries its handle, so a look-up through the widget finds it from the start.
WindowImpl* createWindowImpl(QWidget* widget) {
  ensureUiQueue();
  auto impl = std::make_unique<WindowImpl>();
  WindowImpl* raw = impl.get();
  Registry& r = registry();
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    uintptr_t value = ++r.next;
    raw->handle = reinterpret_cast<HWND>(value);
    r.windows.emplace(value, std::move(impl));
  }
  raw->widget = widget;
  installPaintHook(widget);
  widget->setProperty(kHandleProperty, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(raw->handle)));
  return raw;
}

// The test for whether a window still exists. Null, unknown and released handles give null, which
// is why code that may have run a handler looks its handle up again instead of keeping the
// pointer.
WindowImpl* implOf(HWND handle) {
  if (!handle) return nullptr;
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.windows.find(reinterpret_cast<uintptr_t>(handle));
  return it == r.windows.end() ? nullptr : it->second.get();
}

WindowImpl* implOfWidget(const QWidget* widget) {
  // Climbs to the nearest widget that carries a handle, so an inner part of a control, such as the
  // line edit of a combo box, resolves to the control. The climb ends at the first handle found,
  // even when its window is already released.
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    QVariant v = w->property(kHandleProperty);
    if (v.isValid()) return implOf(reinterpret_cast<HWND>(v.value<quintptr>()));
  }
  return nullptr;
}

QWidget* widgetOf(HWND handle) {
  WindowImpl* impl = implOf(handle);
  return impl ? impl->widget.data() : nullptr;
}

// Takes a window and its descendants out of the registry and cuts the links to them. It sends no
// messages and does not delete the widget. The record is freed at the end, so impl must not be
// used after the call.
void releaseWindow(WindowImpl* impl) {
  if (!impl) return;
  // Releasing a child leaves its parent's list as it is, so the loop can run over the list, which
  // is emptied afterwards. A caller that releases one child alone has to unlink it first, as
  // DestroyWindow does.
  for (WindowImpl* child : impl->children) releaseWindow(child);
  impl->children.clear();
  for (auto& t : impl->timers) {
    t.second->stop();
    // Deleted later and not at once, since this may be running inside the timeout of the very
    // timer.
    t.second->deleteLater();
  }
  impl->timers.clear();
  // A permanent object belongs to the program: it loses its handle but is not deleted here.
  if (impl->permanent) impl->permanent->m_hWnd = nullptr;
  if (impl->temporary) {
    impl->temporary->m_hWnd = nullptr;
    retiredWrappers().push_back(std::move(impl->temporary));
  }
  if (impl->widget) impl->widget->setProperty(kHandleProperty, QVariant());
  if (g_lastFocus == impl->handle) g_lastFocus = nullptr;
  if (g_capture == impl->handle) g_capture = nullptr;
  Registry& r = registry();
  // Declared outside the locked block, so that the record is freed after the mutex is released.
  std::unique_ptr<WindowImpl> owned;
  {
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.windows.find(reinterpret_cast<uintptr_t>(impl->handle));
    if (it != r.windows.end()) {
      owned = std::move(it->second);
      r.windows.erase(it);
    }
  }
}

// For widgets that Qt deletes by itself, for example along with their parent. The handle is
// captured instead of the record: when DestroyWindow has already released the window, the look-up
// finds nothing and the signal has no effect.
void releaseWhenDestroyed(QWidget* widget, HWND handle) {
  QObject::connect(widget, &QObject::destroyed, [handle] {
    if (WindowImpl* gone = implOf(handle)) {
      // The widget is being torn down when the signal comes, so releaseWindow must not set a
      // property on it.
      gone->widget = nullptr;
      releaseWindow(gone);
    }
  });
}

void freeRetiredWrappers() { retiredWrappers().clear(); }

// The program's own object comes first; otherwise a temporary wrapper is made on the first request
// and returned again on later ones. The temporary one lasts only as long as its window and a
// little beyond, so its address is not for keeping.
CWnd* wrapperOf(WindowImpl* impl) {
  if (!impl) return nullptr;
  if (impl->permanent) return impl->permanent;
  if (!impl->temporary) {
    impl->temporary = makeWrapper(*impl);
    // Set directly, because Attach would enter the wrapper as the window's permanent object.
    impl->temporary->m_hWnd = impl->handle;
  }
  return impl->temporary.get();
}

LRESULT deliver(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  // Any message but a repaint may change what the bars should show (idle work follows).
  if (message != WM_PAINT) noteActivity();
  // The handle is resolved on arrival: a timer tick or a posted message whose window is gone by
  // now ends here with 0.
  CWnd* wnd = wrapperOf(implOf(handle));
  return wnd ? callWindowProc(wnd, message, wParam, lParam) : 0;
}

namespace {
// The windows whose failed paint is being reported.
std::set<HWND>& reportingPaintFailure() {
  static std::set<HWND> windows;
  return windows;
}
}  // namespace

// The window whose control notifications are held back: OnCommand and OnNotify swallow them while
// their own handle stands here. It is handed out by reference so that the caller can set it and
// put it back; each thread has its own, null at first.
HWND& lockedOutNotifyWindow() {
  thread_local HWND window = nullptr;
  return window;
}

void reportHandlerException(const CException& e, UINT message, HWND window) {
  // A window that fails to paint is repainted under the box and fails again: one box at a time
  // for that window, while another window's failing paint still gets its own.
  const bool paint = message == WM_PAINT;
  // A failed insertion means that a box for this window's painting is already up, so this failure
  // is dropped.
  if (paint && !reportingPaintFailure().insert(window).second) return;
  struct Reset {
    bool on;
    HWND window;
    // Runs on the way out even when the message box throws. Other messages entered nothing and
    // must erase nothing: a command failing while a paint box is up would otherwise remove that
    // box's entry.
    ~Reset() { if (on) reportingPaintFailure().erase(window); }
  } reset{paint, window};
  const UINT icon = dynamic_cast<const CMemoryException*>(&e) ? MB_ICONEXCLAMATION : MB_ICONSTOP;
  AfxMessageBox(e.GetErrorMessage(), MB_OK | icon);
}

// To be called from inside a catch block, since the bare throw raises the current exception again;
// with none active it would end the program. Two standard exceptions are shown as their framework
// counterparts, and types not named here pass on to the caller.
void reportCaughtException(UINT message, HWND window) {
  try {
    throw;
  } catch (const CException& e) {
    reportHandlerException(e, message, window);
  } catch (const std::bad_alloc&) {
    reportHandlerException(CMemoryException(), message, window);
  } catch (const std::out_of_range&) {
    reportHandlerException(CInvalidArgException(), message, window);
  }
}

LRESULT callWindowProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Copied first, because the handler may close the window or delete the object before it throws.
  const HWND window = wnd->m_hWnd;
  try {
    return wnd->WindowProc(message, wParam, lParam);
  } catch (...) {
    reportCaughtException(message, window);  // anything else goes on
  }
  // Reached after a reported exception. For WM_CREATE -1 means that the creation failed; other
  // messages get the neutral 0.
  return message == WM_CREATE ? -1 : 0;
}

// Sends a control's WM_COMMAND to its parent, unless the control is marked quiet, as SetWindowText
// does around some changes. Control 1001 with code 0x0300 gives wParam 0x030003E9; the control's
// handle in lParam tells OnCommand that this is no menu command.
void notifyCommand(WindowImpl* control, UINT code) {
  if (!control || control->quiet || !control->parent) return;
  deliver(control->parent->handle, WM_COMMAND, MAKEWPARAM(control->id, code), reinterpret_cast<LPARAM>(control->handle));
}

// The caller may pass a larger structure that begins with NMHDR: its address travels in lParam,
// and the delivery is over before this returns. Unlike notifyCommand it does not look at the quiet
// mark. Without a parent the answer is 0.
LRESULT notifyParent(WindowImpl* control, NMHDR* header, UINT code) {
  if (!control || !control->parent) return 0;
  header->hwndFrom = control->handle;
  header->idFrom = static_cast<UINT_PTR>(control->id);
  header->code = code;
  return deliver(control->parent->handle, WM_NOTIFY, static_cast<WPARAM>(control->id), reinterpret_cast<LPARAM>(header));
}

QWidget* clientWidgetOf(WindowImpl* impl) {
  if (!impl) return nullptr;
  // A window without a separate client widget is its own client area.
  return impl->client ? impl->client.data() : impl->widget.data();
}

void layoutClientArea(WindowImpl* impl) {
  if (!impl || !impl->widget || !impl->client) return;
  const int width = impl->widget->width(), height = impl->widget->height();
  const int bar = impl->menuBar ? impl->menuBar->sizeHint().height() : 0;
  if (impl->menuBar) impl->menuBar->setGeometry(0, 0, width, bar);
  // The menu bar takes its height from the top and the client gets the rest: 800 by 600 with a bar
  // of 24 gives a client of 800 by 576 at (0, 24). A window lower than its bar gets height 0 and
  // not a negative one.
  impl->client->setGeometry(0, bar, width, std::max(0, height - bar));
}

// Sends WM_SIZE when the client area has a new size; a mere move sends nothing, and neither does a
// window not yet initialised. The layout comes first, since the size compared and sent is the one
// it produces.
void sendSizeIfChanged(WindowImpl* impl) {
  if (!impl || !impl->widget || !impl->initialised) return;
  layoutClientArea(impl);
  QSize s = clientWidgetOf(impl)->size();
  if (s == impl->lastSize) return;
  // Stored before the message goes out, so a handler that leads back here with an unchanged size
  // does not start another round. After the delivery impl is not touched, as the handler may have
  // closed the window.
  impl->lastSize = s;
  UINT kind = impl->widget->isMinimized() ? SIZE_MINIMIZED : impl->widget->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
  deliver(impl->handle, WM_SIZE, kind, MAKELPARAM(s.width(), s.height()));
}

}  // namespace afxui::detail

using namespace afxui::detail;

namespace afxui {
void freeRetiredWindowWrappers() { freeRetiredWrappers(); }
}  // namespace afxui

// ---- CCmdTarget -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const afxui::MessageMap* CCmdTarget::GetThisMessageMap() {
  // The end of the chain: its null base stops the walk from a derived class's map upwards.
  static const afxui::MessageMap map(nullptr, {});
  return &map;
}

const afxui::MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Searches the maps from the object's own class up to its bases; the first matching entry wins,
// which is how a derived class replaces a handler. The return value says whether an entry was
// found; the handler's own answer goes to result, which may be null.
bool CCmdTarget::dispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  UINT code = 0, id = 0;
  if (message == WM_COMMAND) {
    code = HIWORD(wParam);
    id = LOWORD(wParam);
  } else if (message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_NOTIFY) {
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr) return false;
    code = hdr->code;
    id = static_cast<UINT>(hdr->idFrom);
  }
  for (const afxui::MessageMap* map = GetMessageMap(); map; map = map->base) {
    for (const afxui::MessageMapEntry& e : map->entries) {
      if (e.message != message) continue;
      if (message == WM_COMMAND || message == WM_NOTIFY || message == WM_REFLECT_BASE + WM_NOTIFY) {
        // Control ids are 16-bit in WM_COMMAND; compare them that way (IDC_STATIC is 0xFFFF).
        UINT first = message == WM_COMMAND ? (e.firstId & 0xFFFF) : e.firstId;
        UINT last = message == WM_COMMAND ? (e.lastId & 0xFFFF) : e.lastId;
        if (e.code != code || id < first || id > last) continue;
      }
      // The handler may delete this object, so nothing of it is read after the call.
      LRESULT r = e.call(this, wParam, lParam);
      if (result) *result = r;
      return true;
    }
  }
  return false;
}

namespace {
UINT g_currentCommand = 0;

// The command being handled, for the length of its handler.
struct CurrentCommand {
  // The former id comes back when the handler ends, by an exception too. If the handler of command
  // 0xE101 runs command 0xE100, it sees 0xE101 again afterwards.
  explicit CurrentCommand(UINT id) : previous(g_currentCommand) { g_currentCommand = id; }
  ~CurrentCommand() { g_currentCommand = previous; }
  CurrentCommand(const CurrentCommand&) = delete;
  CurrentCommand& operator=(const CurrentCommand&) = delete;
  UINT previous;
};
}  // namespace

// 0 while no command handler is running.
UINT afxui::currentCommandId() { return g_currentCommand; }

// One search with three uses: with pHandlerInfo it only names the target and runs nothing, with
// CN_UPDATE_COMMAND_UI it lets a handler set the state of the command's item, and otherwise it
// runs the command. FALSE tells the caller to try another target.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  const UINT code = static_cast<UINT>(nCode);
  const UINT id = nID & 0xFFFF;
  for (const afxui::MessageMap* map = GetMessageMap(); map; map = map->base) {
    for (const afxui::MessageMapEntry& e : map->entries) {
      // Control ids are 16-bit in WM_COMMAND; compare them that way (IDC_STATIC is 0xFFFF).
      if (e.message != WM_COMMAND || e.code != code || id < (e.firstId & 0xFFFF) || id > (e.lastId & 0xFFFF)) continue;
      if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        return TRUE;
      }
      if (nCode == CN_UPDATE_COMMAND_UI) {
        auto* ui = static_cast<CCmdUI*>(pExtra);
        if (!ui) return FALSE;
        // Cleared before the call so that what it holds afterwards is the handler's own doing: a
        // handler that sets it declines, and this target then reports FALSE.
        ui->m_bContinueRouting = FALSE;
        e.call(this, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(ui));
        const BOOL handled = !ui->m_bContinueRouting;
        // Cleared again, so the next target asked with the same object does not start with a
        // leftover request.
        ui->m_bContinueRouting = FALSE;
        return handled;
      }
      LRESULT r = 0;
      {
        // The inner block puts the former command id back before the search goes on to another
        // entry.
        CurrentCommand current(id);
        r = e.call(this, MAKEWPARAM(id, code & 0xFFFF), 0);
      }
      // Such an entry may refuse a command by returning 0; the search then continues with the
      // later entries and the base classes.
      if (e.mayDecline && !r) continue;
      return TRUE;
    }
  }
  return FALSE;
}

namespace {

// Asks only whether a command is enabled now (nothing is drawn).
class EnabledQuery : public CCmdUI {
 public:
  void Enable(BOOL on) override {
    enabled = on != FALSE;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int) override {}
  void SetText(LPCTSTR) override {}
  // Starts as true, so a command for which no update handler is found counts as enabled and runs.
  bool enabled = true;
};

}  // namespace

// ---- CWnd: objects and handles --------------------------------------------------------------

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

const afxui::MessageMap* CWnd::GetThisMessageMap() {
  static const afxui::MessageMap map(CCmdTarget::GetThisMessageMap(), {});
  return &map;
}

const afxui::MessageMap* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd::CWnd() = default;

// A top-level window goes with its permanent object. A child window stays, since it belongs to its
// parent, and gets a temporary wrapper when next asked for. A temporary wrapper just drops its
// handle.
CWnd::~CWnd() {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl) return;
  if (impl->permanent == this) {
    if (impl->topLevel) {
      // Derived parts of the object are gone at this point, so WM_DESTROY reaches CWnd's own map
      // and functions. A class that needs its OnDestroy or PostNcDestroy has to destroy the window
      // earlier.
      DestroyWindow();
    } else {
      impl->permanent = nullptr;
    }
  }
  m_hWnd = nullptr;
}

CWnd* CWnd::FromHandle(HWND hWnd) { return wrapperOf(implOf(hWnd)); }

// Makes no temporary wrapper: null means that the program has no object of its own for the window.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  WindowImpl* impl = implOf(hWnd);
  return impl ? impl->permanent : nullptr;
}

// Makes this object the window's permanent one, so messages reach its WindowProc from now on.
// Refused when this object already has a window or another object holds that window; take either
// off with Detach first.
BOOL CWnd::Attach(HWND hWnd) {
  WindowImpl* impl = implOf(hWnd);
  if (!impl || m_hWnd) return FALSE;
  if (impl->permanent && impl->permanent != this) return FALSE;
  impl->permanent = this;
  m_hWnd = hWnd;
  return TRUE;
}

// The window lives on without the object; its messages then go to a temporary wrapper.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  WindowImpl* impl = implOf(h);
  if (impl && impl->permanent == this) impl->permanent = nullptr;
  m_hWnd = nullptr;
  return h;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  CWnd* item = parent->GetDlgItem(static_cast<int>(id));
  // Of the item found, usually a temporary wrapper, just the handle is used: Attach puts this
  // object in front of it for later messages.
  return item ? Attach(item->m_hWnd) : FALSE;
}

BOOL IsWindow(HWND hWnd) { return implOf(hWnd) != nullptr; }

CWnd* CWnd::GetDlgItem(int id) const {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl) return nullptr;
  // Direct children are searched and not theirs; with a repeated id the first in the list is
  // returned.
  for (WindowImpl* child : impl->children)
    if (child->id == id) return wrapperOf(child);
  return nullptr;
}

CWnd* CWnd::ChildWindowFromPoint(POINT point) const {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl || !impl->widget) return nullptr;
  const QPoint p(point.x, point.y);
  if (!impl->widget->rect().contains(p)) return nullptr;
  // Children are tried in list order and hidden ones are not skipped. A point inside the window
  // but on no child gives the window itself, one outside gives null.
  for (WindowImpl* child : impl->children)
    if (child->widget && child->widget->geometry().contains(p)) return wrapperOf(child);
  return const_cast<CWnd*>(this);
}

int CWnd::GetDlgCtrlID() const {
  WindowImpl* impl = implOf(m_hWnd);
  return impl ? impl->id : 0;
}

CWnd* CWnd::GetParent() const {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl) return nullptr;
  if (impl->parent) return wrapperOf(impl->parent);
  // Without a parent record the Qt parent is asked, climbing to the nearest widget that has a
  // handle.
  if (impl->widget && impl->widget->parentWidget()) return wrapperOf(implOfWidget(impl->widget->parentWidget()));
  return nullptr;
}

void CWnd::SetDlgItemText(int id, const CString& text) {
  if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, CString& text) const {
  // Emptied first, so a missing control gives an empty text and length 0.
  text.Empty();
  if (CWnd* item = GetDlgItem(id)) item->GetWindowText(text);
  return text.GetLength();
}

CString CWnd::GetDlgItemText(int id) const {
  CString s;
  GetDlgItemText(id, s);
  return s;
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
  CString s;
  // The same bits read two ways: 4294967295 is written as -1 when signed.
  if (isSigned) s.Format("%d", static_cast<int>(value));
  else s.Format("%u", value);
  SetDlgItemText(id, s);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  // Set to FALSE before anything can fail. The returned 0 may be a real value, so a caller that
  // must tell the two apart has to pass translated.
  if (translated) *translated = FALSE;
  CWnd* item = GetDlgItem(id);
  if (!item) return 0;
  CString s;
  item->GetWindowText(s);
  if (isSigned) {
    long long v = 0;
    // Parsed in 64 bits and then checked against the range: 3000000000 fails here, though the
    // unsigned branch accepts it. A valid -5 is returned as 4294967291, to be cast back to int.
    if (!afx::parseInt64(s, v) || v < INT32_MIN || v > INT32_MAX) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(static_cast<int>(v));
  }
  unsigned long long v = 0;
  if (!afx::parseUInt64(s, v) || v > UINT32_MAX) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(v);
}

void CWnd::CheckDlgButton(int id, UINT check) {
  // The cast relies on the id naming a button, for which makeWrapper supplies a CButton.
  if (CWnd* item = GetDlgItem(id)) static_cast<CButton*>(item)->SetCheck(static_cast<int>(check));
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  CWnd* item = GetDlgItem(id);
  return item ? static_cast<UINT>(static_cast<CButton*>(item)->GetCheck()) : 0;
}

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl) return;
  for (WindowImpl* child : impl->children) {
    if (child->id < firstId || child->id > lastId) continue;
    // Children whose ids lie in the range are treated as buttons, so no other control may have an
    // id there. With 1001 to 1003 and checkId 1002, the outer two are cleared; a checkId outside
    // the range clears the whole group.
    static_cast<CButton*>(wrapperOf(child))->SetCheck(child->id == checkId ? BST_CHECKED : BST_UNCHECKED);
  }
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl) return 0;
  for (WindowImpl* child : impl->children) {
    if (child->id < firstId || child->id > lastId) continue;
    if (static_cast<CButton*>(wrapperOf(child))->GetCheck() == BST_CHECKED) return child->id;
  }
  // 0 also stands for a group with no button checked.
  return 0;
}

// ---- CWnd: text -----------------------------------------------------------------------------

void CWnd::SetWindowText(const CString& text) {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl || !impl->widget) return;
  QWidget* w = impl->widget;
  QString q = toQ(text);
  // Links and address fields are asked for by kind before the widget casts below, as their text
  // goes through functions of their own.
  if (impl->kind == afxui::Control::Link && !impl->topLevel) {
    setLinkText(impl, text);
  } else if (impl->kind == afxui::Control::IPAddress && !impl->topLevel) {
    setAddressText(impl, text);
  } else if (impl->topLevel) {
    w->setWindowTitle(q);
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->setText(q);  // EN_CHANGE, as WM_SETTEXT gives on a single-line edit
    // As after WM_SETTEXT, the caret stands at the start, so that a text longer than the field
    // shows its beginning (a number its leading digits).
    edit->setCursorPosition(0);
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
    Quiet quiet(impl);  // multi-line edits send no EN_CHANGE for WM_SETTEXT
    // Qt separates lines by a single newline, Win32 texts by CR and LF. GetWindowText turns them
    // back, so "a\r\nb" comes out as it went in.
    plain->setPlainText(q.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    Quiet quiet(impl);
    // A drop-down list without an edit field keeps its selection: the text is ignored.
    if (combo->isEditable()) combo->lineEdit()->setText(q);
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    // A button showing a bitmap keeps its caption without showing it.
    if (button->property(kHiddenCaption).isValid()) button->setProperty(kHiddenCaption, q);
    else button->setText(q);
  } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
    group->setTitle(q);
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(q);
  } else {
    // A widget with no text of its own carries it as a property, which GetWindowText reads under
    // the same name.
    w->setProperty("afxuiText", q);
  }
}

void CWnd::GetWindowText(CString& text) const {
  text.Empty();
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl || !impl->widget) return;
  QWidget* w = impl->widget;
  QString q;
  if (impl->kind == afxui::Control::Link && !impl->topLevel) {
    text = linkText(impl);
    return;
  }
  if (impl->kind == afxui::Control::IPAddress && !impl->topLevel) {
    text = addressText(impl);
    return;
  }
  if (impl->topLevel) q = w->windowTitle();
  else if (auto* edit = qobject_cast<QLineEdit*>(w)) q = edit->text();
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) q = plain->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  else if (auto* combo = qobject_cast<QComboBox*>(w)) q = combo->isEditable() ? combo->lineEdit()->text() : combo->currentText();
  else if (auto* button = qobject_cast<QAbstractButton*>(w))
    q = button->property(kHiddenCaption).isValid() ? button->property(kHiddenCaption).toString() : button->text();
  else if (auto* group = qobject_cast<QGroupBox*>(w)) q = group->title();
  else if (auto* label = qobject_cast<QLabel*>(w)) q = label->text();
  else q = w->property("afxuiText").toString();
  text = fromQ(q);
}

int CWnd::GetWindowText(LPTSTR buffer, int maxCount) const {
  if (!buffer || maxCount <= 0) return 0;
  CString s;
  GetWindowText(s);
  // One place is kept for the terminator: "Hello!" with maxCount 5 gives "Hell" and the return
  // value 4.
  int n = std::min(s.GetLength(), maxCount - 1);
  for (int i = 0; i < n; ++i) buffer[i] = s[i];
  buffer[n] = 0;
  return n;
}

int CWnd::GetWindowTextLength() const {
  CString s;
  GetWindowText(s);
  // Counted in the converted text, so a line break of a multi-line edit adds two characters, in
  // agreement with GetWindowText.
  return s.GetLength();
}

// ---- CWnd: state and geometry ---------------------------------------------------------------

BOOL CWnd::EnableWindow(BOOL enable) {
  QWidget* w = widgetOf(m_hWnd);
  if (!w) return FALSE;
  // This attribute marks a widget disabled by itself. isEnabled() would also be false under a
  // disabled parent, while in Win32 each window has its own flag. The function returns the state
  // before the change, TRUE meaning disabled.
  BOOL wasDisabled = w->testAttribute(Qt::WA_ForceDisabled) ? TRUE : FALSE;
  w->setEnabled(enable != FALSE);
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
  QWidget* w = widgetOf(m_hWnd);
  return w && !w->testAttribute(Qt::WA_ForceDisabled);
}

BOOL CWnd::ShowWindow(int cmdShow) {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl || !impl->widget) return FALSE;
  QWidget* w = impl->widget;
  // isHidden() asks about the window's own state: a child not yet on the screen because its parent
  // is hidden still counts as shown.
  BOOL wasVisible = w->isHidden() ? FALSE : TRUE;
  switch (cmdShow) {
    case SW_HIDE: w->hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: w->showMinimized(); break;
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    case SW_RESTORE: w->showNormal(); break;
    default: w->show(); break;
  }
  BOOL nowVisible = w->isHidden() ? FALSE : TRUE;
  // Sent when the state really changes; showing a window that is already shown gives no message.
  if (impl->topLevel && nowVisible != wasVisible && implOf(m_hWnd)) SendMessage(WM_SHOWWINDOW, nowVisible, 0);
  if (impl->topLevel && implOf(m_hWnd)) sendSizeIfChanged(impl);
  return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
  QWidget* w = widgetOf(m_hWnd);
  // True only when the ancestors are shown as well, unlike the state that ShowWindow returns.
  return w && w->isVisible();
}

BOOL CWnd::IsIconic() const {
  QWidget* w = widgetOf(m_hWnd);
  return w && w->isMinimized();
}

BOOL CWnd::IsZoomed() const {
  QWidget* w = widgetOf(m_hWnd);
  return w && w->isMaximized();
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL) {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl || !impl->widget) return;
  QWidget* w = impl->widget;
  // A combo box's height in Win32 includes its drop-down list; the closed box keeps its own.
  if (qobject_cast<QComboBox*>(w)) height = w->height();
  // A negative width or height, as an inverted rectangle gives, becomes 0.
  w->setGeometry(x, y, std::max(0, width), std::max(0, height));
  if (impl->topLevel) sendSizeIfChanged(impl);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  if (rect) MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

// The window to be placed behind has no effect here. SWP_NOMOVE and SWP_NOSIZE keep that half of
// the present geometry and ignore its arguments. Showing comes after the move, so that the window
// appears in its new place.
BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags) {
  QWidget* w = widgetOf(m_hWnd);
  if (!w) return FALSE;
  QRect g = w->geometry();
  if (!(flags & SWP_NOMOVE)) g.moveTo(x, y);
  if (!(flags & SWP_NOSIZE)) g.setSize(QSize(std::max(0, cx), std::max(0, cy)));
  MoveWindow(g.x(), g.y(), g.width(), g.height());
  if (flags & SWP_SHOWWINDOW) ShowWindow(SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
  return TRUE;
}

void CWnd::GetClientRect(LPRECT rect) const {
  if (!rect) return;
  // Measured on the client widget, so the menu bar is not included. Without a window the rectangle
  // stays all zero.
  QWidget* w = clientWidgetOf(implOf(m_hWnd));
  *rect = RECT{};
  if (w) {
    rect->right = w->width();
    rect->bottom = w->height();
  }
}

void CWnd::GetWindowRect(LPRECT rect) const {
  if (!rect) return;
  *rect = RECT{};
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl || !impl->widget) return;
  QWidget* w = impl->widget;
  // A top-level window is measured with its title bar and borders; a child is taken at its place
  // on the screen.
  QRect g = impl->topLevel ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
  *rect = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CWnd::ScreenToClient(LPPOINT point) const {
  QWidget* w = clientWidgetOf(implOf(m_hWnd));
  if (!w || !point) return;
  // Relative to the client widget, below the menu bar: with the window's inside at (200, 100) and
  // a bar of 24, screen point (210, 130) becomes (10, 6).
  QPoint p = w->mapFromGlobal(QPoint(point->x, point->y));
  point->x = p.x();
  point->y = p.y();
}

void CWnd::ScreenToClient(LPRECT rect) const {
  if (!rect) return;
  POINT tl{rect->left, rect->top}, br{rect->right, rect->bottom};
  ScreenToClient(&tl);
  ScreenToClient(&br);
  *rect = RECT{tl.x, tl.y, br.x, br.y};
}

void CWnd::ClientToScreen(LPPOINT point) const {
  QWidget* w = clientWidgetOf(implOf(m_hWnd));
  if (!w || !point) return;
  QPoint p = w->mapToGlobal(QPoint(point->x, point->y));
  point->x = p.x();
  point->y = p.y();
}

void CWnd::ClientToScreen(LPRECT rect) const {
  if (!rect) return;
  POINT tl{rect->left, rect->top}, br{rect->right, rect->bottom};
  ClientToScreen(&tl);
  ClientToScreen(&br);
  *rect = RECT{tl.x, tl.y, br.x, br.y};
}

namespace {

// Marks the window's area for repainting. As in Win32 this may be asked from any thread: off the
// user-interface thread the request is queued to it and looks the window up again there, so a
// window destroyed in between is simply skipped.
void invalidateHandle(HWND handle, const RECT* rect) {
  const bool whole = rect == nullptr;
  // The rectangle is copied here because the request may run later on another thread, when the
  // caller's RECT is gone.
  const QRect area = whole ? QRect() : QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  auto update = [handle, whole, area] {
    WindowImpl* impl = implOf(handle);
    QWidget* w = impl ? impl->widget.data() : nullptr;
    if (!w) return;
    impl->needsPaint = true;
    if (whole) w->update();
    else w->update(area);
  };
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) update();
  else postToUiThread(update);
}

}  // namespace

void CWnd::Invalidate(BOOL) { invalidateHandle(m_hWnd, nullptr); }

void CWnd::InvalidateRect(LPCRECT rect, BOOL) { invalidateHandle(m_hWnd, rect); }

void CWnd::UpdateWindow() {
  QWidget* w = widgetOf(m_hWnd);
  // repaint() paints before it returns, whereas the updates asked for by Invalidate wait for the
  // event loop.
  if (w && w->isVisible()) w->repaint();
}

CWnd* CWnd::SetFocus() {
  CWnd* previous = GetFocus();
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl || !impl->widget) return previous;
  impl->widget->setFocus(Qt::OtherFocusReason);
  // Noted even when Qt does not give the focus yet, as in a window that is not active; GetFocus
  // can still answer with this window.
  g_lastFocus = m_hWnd;
  // The parent remembers which of its controls had the focus, by id.
  if (impl->parent) impl->parent->focusId = impl->id;
  return previous;
}

CWnd* CWnd::GetFocus() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    if (QWidget* f = app->focusWidget()) {
      // The focused widget may be an inner part of a control; the climb in implOfWidget finds the
      // control itself.
      if (WindowImpl* impl = implOfWidget(f)) return wrapperOf(impl);
    }
  }
  return wrapperOf(implOf(g_lastFocus));
}

BOOL CWnd::SetForegroundWindow() {
  QWidget* w = widgetOf(m_hWnd);
  if (!w) return FALSE;
  w->raise();
  w->activateWindow();
  return TRUE;
}

void CWnd::BringWindowToTop() {
  if (QWidget* w = widgetOf(m_hWnd)) w->raise();
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  QWidget* w = widgetOf(m_hWnd);
  if (!w) return;
  // The owner given comes first, then the Qt parent; with neither, the free area of the primary
  // screen is used.
  QWidget* owner = alternateOwner ? widgetOf(alternateOwner->m_hWnd) : w->parentWidget();
  QRect area;
  if (owner) area = QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
  else if (QScreen* s = QGuiApplication::primaryScreen()) area = s->availableGeometry();
  // For a screen area of 1000 by 800 at (0, 0), QRect::center() is (499, 399), so a window of 200
  // by 100 goes to (399, 349).
  if (area.isValid()) w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl) return nullptr;
  // Slot 0 holds the big icon and slot 1 the small one. The window icon is built anew from both,
  // so setting one keeps the other.
  HICON& slot = impl->icons[bigIcon ? 0 : 1];
  HICON previous = slot;
  slot = icon;
  if (impl->widget) {
    QIcon q;
    for (HICON h : impl->icons)
      if (h) q.addPixmap(iconPixmap(h, h == impl->icons[0] ? 32 : 16));
    impl->widget->setWindowIcon(q);
  }
  return previous;
}

HICON CWnd::GetIcon(BOOL bigIcon) const {
  WindowImpl* impl = implOf(m_hWnd);
  return impl ? impl->icons[bigIcon ? 0 : 1] : nullptr;
}

DWORD CWnd::GetStyle() const {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl || !impl->widget) return 0;
  // The two state bits are taken from the widget, because ShowWindow and EnableWindow change the
  // widget without touching the stored style.
  DWORD s = impl->style & ~(WS_VISIBLE | WS_DISABLED);
  if (!impl->widget->isHidden()) s |= WS_VISIBLE;
  if (impl->widget->testAttribute(Qt::WA_ForceDisabled)) s |= WS_DISABLED;
  return s;
}

DWORD CWnd::GetExStyle() const {
  WindowImpl* impl = implOf(m_hWnd);
  return impl ? impl->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl || !impl->widget) return FALSE;
  DWORD before = GetStyle();
  // Removal comes first, so a bit named in both arguments ends up set.
  DWORD after = (before & ~remove) | add;
  impl->style = after;
  // The exclusive-or picks out what changed, so a window whose visibility stays the same is not
  // shown or hidden again.
  if ((after ^ before) & WS_VISIBLE) impl->widget->setVisible(after & WS_VISIBLE);
  if ((after ^ before) & WS_DISABLED) impl->widget->setEnabled(!(after & WS_DISABLED));
  // The read-only state of an edit follows the resulting style as a whole, not just the bits
  // changed.
  if (auto* edit = qobject_cast<QLineEdit*>(impl->widget.data())) edit->setReadOnly(after & ES_READONLY);
  if (auto* plain = qobject_cast<QPlainTextEdit*>(impl->widget.data())) plain->setReadOnly(after & ES_READONLY);
  if (impl->kind == afxui::Control::ListView && !impl->topLevel) {
    auto* view = qobject_cast<QAbstractItemView*>(impl->widget.data());
    if (view) view->setSelectionMode((after & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
  }
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl) return FALSE;
  impl->exStyle = (impl->exStyle & ~remove) | add;
  return TRUE;
}

namespace {

// WM_DESTROY to each child window of `parent` that has an object, each before its own children,
// as Windows sends it to the children of a window being destroyed after the window itself; the
// objects of the children that are still there, innermost first, are noted for their
// PostNcDestroy once the windows are gone.
void destroyChildren(HWND parent, std::vector<CWnd*>& objects) {
  WindowImpl* impl = implOf(parent);
  if (!impl) return;
  // Handles are copied out, because a WM_DESTROY handler may close siblings and so change the
  // list; each one is looked up again before use.
  std::vector<HWND> children;
  for (WindowImpl* c : impl->children) children.push_back(c->handle);
  for (HWND child : children) {
    WindowImpl* c = implOf(child);
    if (!c || c->destroying) continue;
    // Set before the message, so that a DestroyWindow call from the child's handler returns FALSE
    // instead of starting over.
    c->destroying = true;
    if (CWnd* object = c->permanent) callWindowProc(object, WM_DESTROY, 0, 0);
    destroyChildren(child, objects);
    if (WindowImpl* still = implOf(child); still && still->permanent) objects.push_back(still->permanent);
  }
}

}  // namespace

// WM_DESTROY goes to this window and then down through its children while their records still
// exist. Next the records are released and the widget is put away, and PostNcDestroy comes last,
// for the children before this object.
BOOL CWnd::DestroyWindow() {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl || impl->destroying) return FALSE;
  impl->destroying = true;
  // Kept apart from the object, which a handler may detach or delete.
  HWND handle = m_hWnd;
  callWindowProc(this, WM_DESTROY, 0, 0);
  std::vector<CWnd*> children;
  destroyChildren(handle, children);
  impl = implOf(handle);
  // A handler made the window go away by another route. This object may be gone with it, so no
  // member is touched and its own PostNcDestroy is not called.
  if (!impl) {
    for (CWnd* child : children) child->PostNcDestroy();
    return TRUE;
  }
  // releaseWindow frees the record that names the widget, so the widget is remembered here; the
  // QPointer turns null if Qt deletes it meanwhile.
  QPointer<QWidget> widget = impl->widget;
  if (impl->parent) {
    auto& siblings = impl->parent->children;
    // The record is about to be freed; left in the parent's list it would be a dangling pointer.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), impl), siblings.end());
  }
  releaseWindow(impl);
  if (widget) {
    // Hidden now, deleted once control returns to the event loop: the call may come from a
    // signal of one of the widget's own children.
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
  }
  for (CWnd* child : children) child->PostNcDestroy();
  // Has to be the last use of this object, since an override may delete it.
  PostNcDestroy();
  return TRUE;
}

// ---- CWnd: messages -------------------------------------------------------------------------

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Commands and notifications pass through their virtual functions, where a class can intercept
  // or route them; other messages go straight to the message maps. What nobody handles gets the
  // default treatment.
  LRESULT result = 0;
  if (message == WM_COMMAND) {
    if (OnCommand(wParam, lParam)) return 0;
  } else if (message == WM_NOTIFY) {
    if (OnNotify(wParam, lParam, &result)) return result;
  } else if (dispatchMessage(message, wParam, lParam, &result)) {
    return result;
  }
  return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

CWnd* CWnd::SetCapture() {
  CWnd* previous = GetCapture();
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl || !impl->widget) return previous;
  // The former holder's grab is given up before the new one begins. A window that captures twice
  // keeps the grab it has.
  if (QWidget* old = widgetOf(g_capture); old && old != impl->widget) old->releaseMouse();
  g_capture = m_hWnd;
  // Qt grabs the mouse only for a visible window; the capture holds either way.
  if (impl->widget->isVisible()) impl->widget->grabMouse();
  return previous;
}

CWnd* CWnd::GetCapture() { return wrapperOf(implOf(g_capture)); }

// Gives TRUE even when no window held the mouse.
BOOL ReleaseCapture() {
  if (QWidget* w = widgetOf(g_capture)) w->releaseMouse();
  g_capture = nullptr;
  return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Offers a message to the target window and then to its parents, up to and including hWndStop; the
// first TRUE ends the walk. With a null stop it goes on to the outermost window.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  if (!pMsg) return FALSE;
  for (HWND h = pMsg->hwnd; h;) {
    if (CWnd* w = FromHandlePermanent(h); w && w->PreTranslateMessage(pMsg)) return TRUE;
    if (h == hWndStop) break;
    // The parent as it is now: the handler may have closed windows (a gone one ends the walk).
    WindowImpl* impl = implOf(h);
    if (!impl) break;
    WindowImpl* parent = impl->parent;
    // A window without a parent record is followed through its Qt parent, so the walk can pass
    // from a top-level window to the one it hangs under.
    if (!parent && impl->widget && impl->widget->parentWidget()) parent = implOfWidget(impl->widget->parentWidget());
    h = parent ? parent->handle : nullptr;
  }
  return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  int code = HIWORD(wParam);
  if (lParam == 0) {
    // A menu or accelerator command: not run when it has become disabled.
    if (id == 0) return FALSE;
    // The command's update handler is run just before the command itself, so a state that changed
    // since the bars were last refreshed still counts.
    EnabledQuery query;
    query.m_nID = id;
    OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &query, nullptr);
    // TRUE although nothing ran: the command is used up and is not offered elsewhere.
    if (!query.enabled) return TRUE;
    // An accelerator arrives with 1 in the high word and a menu choice with 0; both run as the
    // same command.
    code = CN_COMMAND;
  } else if (m_hWnd && lockedOutNotifyWindow() == m_hWnd) {
    return TRUE;  // a control's notification during this window's data exchange
  }
  return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (m_hWnd && lockedOutNotifyWindow() == m_hWnd) return TRUE;  // during this window's data exchange
  // The control's own object sees its notification first (ON_NOTIFY_REFLECT).
  const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && hdr->hwndFrom && hdr->hwndFrom != m_hWnd) {
    CWnd* control = FromHandlePermanent(hdr->hwndFrom);
    // When the control's own object has a handler, the parent's map is not asked. The test above
    // keeps a window from reflecting a notification to itself.
    if (control && control != this && control->dispatchMessage(WM_REFLECT_BASE + WM_NOTIFY, wParam, lParam, result))
      return TRUE;
  }
  return dispatchMessage(WM_NOTIFY, wParam, lParam, result);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The object may be deleted by this call; for WM_CLOSE the tests below look at no member, and
  // the function ends with 0.
  if (message == WM_CLOSE) DestroyWindow();
  if (message == WM_PAINT) noteDefaultPaint(m_hWnd);
  // A child window asks its parent first which cursor to show; without an answer the window
  // under the mouse shows its own cursor.
  if (message == WM_SETCURSOR) {
    WindowImpl* impl = implOf(m_hWnd);
    if (impl && impl->parent)
      if (const LRESULT answered = deliver(impl->parent->handle, WM_SETCURSOR, wParam, lParam)) return answered;
    // wParam names the window under the mouse. A parent asked on behalf of its child finds another
    // handle there, so it leaves the cursor alone and answers 0.
    if (reinterpret_cast<HWND>(wParam) == m_hWnd) showClassCursor(implOf(m_hWnd));
  }
  if (message == WM_DRAWITEM || message == WM_MEASUREITEM) return reflectOwnerDraw(message, wParam, lParam);
  // A wheel turn that a child window did not handle goes up to its parent.
  if (message == WM_MOUSEWHEEL) {
    QWidget* widget = widgetOf(m_hWnd);
    CWnd* parent = widget && !widget->isWindow() ? GetParent() : nullptr;
    // Each parent in turn may handle the turn or pass it on in the same way; the climb ends at a
    // top-level window.
    if (parent && parent->GetSafeHwnd()) return parent->SendMessage(message, wParam, lParam);
  }
  return 0;
}

void CWnd::OnKeyDown(UINT, UINT, UINT) {}
void CWnd::OnKeyUp(UINT, UINT, UINT) {}
void CWnd::OnChar(UINT, UINT, UINT) {}
void CWnd::OnSetFocus(CWnd*) {}
void CWnd::OnKillFocus(CWnd*) {}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {}

void CWnd::OnSize(UINT, int, int) {}
// An override that does not call this keeps the window open, which is how closing is refused.
void CWnd::OnClose() { DefWindowProc(WM_CLOSE, 0, 0); }
void CWnd::OnDestroy() {}
void CWnd::OnTimer(UINT_PTR) {}
void CWnd::OnShowWindow(BOOL, UINT) {}
void CWnd::OnPaint() { DefWindowProc(WM_PAINT, 0, 0); }

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (onUiThread()) return deliver(hWnd, message, wParam, lParam);
  LRESULT result = 0;
  // The calling thread waits for the handler, so the captures by reference stay valid. It must not
  // hold a lock that the handler needs, or both threads stand still.
  runOnUiThreadAndWait([&] { result = deliver(hWnd, message, wParam, lParam); });
  return result;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || !IsWindow(hWnd)) return FALSE;
  // Queued even when called on the user-interface thread, so the handler runs after the caller has
  // returned. Whatever lParam points to must live until then.
  return postToUiThread([hWnd, message, wParam, lParam] { deliver(hWnd, message, wParam, lParam); });
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void*) {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl || !impl->widget) return 0;
  // One timer for each id: setting the same id again restarts the existing timer with the new
  // period and adds no second one.
  QTimer*& timer = impl->timers[id];
  if (!timer) {
    timer = new QTimer(impl->widget);
    // Window timers pace live displays (a 16 or 60 ms trace refresh): a coarse timer may fire
    // up to 5 % late, which adds to the sample-to-screen latency.
    timer->setTimerType(Qt::PreciseTimer);
    // The handle is captured instead of the object, which may be deleted or replaced while the
    // timer runs.
    HWND handle = m_hWnd;
    QObject::connect(timer, &QTimer::timeout, [handle, id] { deliver(handle, WM_TIMER, id, 0); });
  }
  // As on Windows, a period below the shortest (USER_TIMER_MINIMUM, 10 ms) runs at that period.
  timer->start(static_cast<int>(std::max<UINT>(elapseMs, 10)));
  // 0 is the sign of failure, so id 0 is reported as 1.
  return id ? id : 1;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
  WindowImpl* impl = implOf(m_hWnd);
  if (!impl) return FALSE;
  auto it = impl->timers.find(id);
  if (it == impl->timers.end()) return FALSE;
  it->second->stop();
  // Deleted later, because a timer is often ended from its own OnTimer.
  it->second->deleteLater();
  impl->timers.erase(it);
  return TRUE;
}

int CWnd::MessageBox(const CString& text, const CString& caption, UINT type) {
  return MessageBoxW(GetSafeHwnd(), text, caption, type);
}

// ---- Icons ----------------------------------------------------------------------------------

namespace {

// An HICON is the address of one of these. The containers hold them by pointer and do not remove
// them, so a handle stays valid while the program runs. A null pixmap means that the icon still
// has to be drawn.
struct IconData {
  UINT id;
  QPixmap pixmap;
};

std::mutex& iconMutex() {
  static std::mutex m;
  return m;
}
std::unordered_map<UINT, std::unique_ptr<IconData>>& iconsById() {
  static std::unordered_map<UINT, std::unique_ptr<IconData>> m;
  return m;
}

// Registered icon pictures (under the icon lock).
std::unordered_map<UINT, std::function<void(CDC&)>>& iconPictures() {
  static std::unordered_map<UINT, std::function<void(CDC&)>> m;
  return m;
}

// Runs a registered drawing function on a 32 by 32 bitmap and copies the result into a pixmap; a
// null pixmap reports failure. The white ground laid first makes the picture opaque.
QPixmap pictureOf(const std::function<void(CDC&)>& draw) {
  constexpr int kSize = 32;
  CBitmap bitmap;
  if (!bitmap.CreateBitmap(kSize, kSize, 1, 32, nullptr)) return QPixmap();
  {
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) return QPixmap();
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, kSize, kSize, RGB(255, 255, 255));
    draw(dc);
    // The former bitmap goes back in before the DC ends, so the picture is no longer selected when
    // its bits are read.
    dc.SelectObject(old);
  }
  std::vector<BYTE> bits(static_cast<size_t>(kSize) * kSize * 4);
  bitmap.GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
  QImage image(kSize, kSize, QImage::Format_RGB32);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Four bytes a pixel, row after row, in the order blue, green, red: pixel (1, 1) starts at
      // (1 * 32 + 1) * 4 = 132.
      const BYTE* p = &bits[(static_cast<size_t>(y) * kSize + x) * 4];
      image.setPixel(x, y, qRgb(p[2], p[1], p[0]));
    }
  return QPixmap::fromImage(image);
}

// Called with the icon lock held.
QPixmap drawIcon(UINT id) {
  // The registered function runs under the icon lock, which is not recursive: it must not load or
  // register icons, or the thread would wait for itself. If its bitmap fails, the placeholder
  // below is drawn instead.
  if (auto it = iconPictures().find(id); it != iconPictures().end()) {
    QPixmap picture = pictureOf(it->second);
    if (!picture.isNull()) return picture;
  }
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  uint32_t h = id * 2654435761u;
  // The product wraps at 32 bits and spreads neighbouring ids over different colours, the same for
  // an id each time. The parts lie between 64 and 223: id 1 gives h = 0x9E3779B1 and the colour
  // (153, 87, 222).
  QColor colour(64 + (h >> 8) % 160, 64 + (h >> 16) % 160, 64 + (h >> 24) % 160);
  p.setPen(QPen(colour.darker(160), 2));
  p.setBrush(colour);
  p.drawRoundedRect(QRectF(2, 2, 28, 28), 5, 5);
  p.setPen(Qt::white);
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(11);
  f.setBold(true);
  p.setFont(f);
  // The last three digits fit the square: 32771 shows 771.
  p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString::number(id % 1000));
  p.end();
  return QPixmap::fromImage(image);
}

}  // namespace

namespace afxui {

// The same id gives the same handle each time.
HICON loadIcon(UINT resourceId) {
  std::lock_guard<std::mutex> lock(iconMutex());
  auto& map = iconsById();
  auto it = map.find(resourceId);
  if (it == map.end()) {
    auto data = std::make_unique<IconData>();
    data->id = resourceId;
    // Pixmaps belong to the user-interface thread. Loaded from another thread, the icon gets its
    // handle now and its picture when iconPixmap first needs it.
    if (onUiThread()) data->pixmap = drawIcon(resourceId);
    it = map.emplace(resourceId, std::move(data)).first;
  }
  return reinterpret_cast<HICON>(it->second.get());
}

bool registerIconPicture(UINT id, std::function<void(CDC& dc)> draw) {
  if (!draw) return false;
  std::lock_guard<std::mutex> lock(iconMutex());
  // The first registration of an id stays in force; a second one returns false and changes
  // nothing.
  if (!iconPictures().emplace(id, std::move(draw)).second) return false;
  // An icon loaded before holds its placeholder: it is drawn again when next shown.
  if (auto it = iconsById().find(id); it != iconsById().end()) it->second->pixmap = QPixmap();
  return true;
}

BOOL iconBitmap(HICON icon, CBitmap& bitmap) {
  if (!icon || !onUiThread()) return FALSE;
  const QImage image = detail::iconPixmap(icon, 32).toImage().convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return FALSE;
  std::vector<BYTE> bits(static_cast<size_t>(image.width()) * image.height() * 4);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      BYTE* p = &bits[(static_cast<size_t>(y) * image.width() + x) * 4];
      p[0] = BYTE(qBlue(c)), p[1] = BYTE(qGreen(c)), p[2] = BYTE(qRed(c)), p[3] = 0;
    }
  // The caller's bitmap is given up only once the picture is known to exist, so the failures above
  // leave it as it was.
  bitmap.DeleteObject();
  return bitmap.CreateBitmap(image.width(), image.height(), 1, 32, bits.data());
}

UINT iconResourceId(HICON icon) {
  std::lock_guard<std::mutex> lock(iconMutex());
  // Compares addresses without reading the icon, so an unknown handle does no harm. Icons made by
  // iconFromPixmap are not in this map and give 0.
  for (auto& e : iconsById())
    if (reinterpret_cast<HICON>(e.second.get()) == icon) return e.first;
  return 0;
}

}  // namespace afxui

HICON afxui::detail::iconFromPixmap(const QPixmap& pixmap) {
  // An empty picture is refused, because iconPixmap would take it for an icon not yet drawn and
  // draw a placeholder for id 0.
  if (pixmap.isNull()) return nullptr;
  static std::vector<std::unique_ptr<IconData>> pictures;
  std::lock_guard<std::mutex> lock(iconMutex());
  auto data = std::make_unique<IconData>();
  data->id = 0;
  data->pixmap = pixmap;
  // Kept until the program ends, and a new handle is made even for the same picture, so callers
  // should make such an icon once and hold on to it.
  pictures.push_back(std::move(data));
  return reinterpret_cast<HICON>(pictures.back().get());
}

QPixmap afxui::detail::iconPixmap(HICON icon, int size) {
  if (!icon) return QPixmap();
  // The handle is read as an address without a look-up, so it must come from loadIcon or
  // iconFromPixmap.
  auto* data = reinterpret_cast<IconData*>(icon);
  {
    std::lock_guard<std::mutex> lock(iconMutex());
    if (data->pixmap.isNull()) data->pixmap = drawIcon(data->id);
  }
  // Scaled to a square whatever the picture's proportions; the stored pixmap keeps its own size
  // for later calls.
  return data->pixmap.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A fixed value that is not null and points to nothing; LoadIcon ignores it.
HINSTANCE AfxGetResourceHandle() { return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(1)); }
HINSTANCE AfxGetInstanceHandle() { return AfxGetResourceHandle(); }

HICON LoadIcon(HINSTANCE, LPCTSTR resource) {
  auto value = reinterpret_cast<uintptr_t>(resource);
  // A resource number travels in the pointer itself, as MAKEINTRESOURCE makes it, and fits in 16
  // bits. A greater value is a real string address.
  if (value == 0 || value > 0xFFFF) return nullptr;  // named icons are not available
  return afxui::loadIcon(static_cast<UINT>(value));
}

// Nothing is freed, since loadIcon hands one shared icon to everyone who asks for the id.
BOOL DestroyIcon(HICON icon) { return icon ? TRUE : FALSE; }
