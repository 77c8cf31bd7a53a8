// Frame windows on Qt: the top-level frame with its menu bar and body, MDI child frames as
// MDI sub-windows, command routing, menus and their update handlers, accelerators, the layout
// of the control bars, and the idle updates of every frame.
#include "afxui/Frame.h"
#include "afxui/ResourceModule.h"

#include "afxui/CmdUI.h"
#include "afxui/ControlBar.h"
#include "afxui/DocTemplate.h"
#include "afxui/Document.h"
#include "afxui/Drop.h"
#include "afxui/Menu.h"
#include "afxui/StringTable.h"
#include "afxui/Ui.h"
#include "afxui/View.h"
#include "afxui/WinApp.h"
#include "afxui/detail/FrameImpl.h"
#include "afxui/detail/WindowImpl.h"
#include "afx/LastError.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

using namespace afxui::detail;

namespace {

// Win32 codes that a failed frame creation leaves in the last error.
constexpr DWORD kErrorInvalidParameter = 87;
// Left by LoadFrame when PreCreateWindow refuses the window.
constexpr DWORD kErrorCancelled = 1223;
// Stands for two failures in LoadFrame: createFrameWindow returned false, or creation was refused
// by a handler that set no code itself.
constexpr DWORD kErrorInvalidWindowHandle = 1400;
constexpr DWORD kErrorCannotFindWndClass = 1407;

// The list does not own the frames. LoadFrame adds a frame before its WM_CREATE is handled and
// CFrameWnd::DestroyWindow takes it out, so a creation handler already finds its own frame here.
std::vector<CFrameWnd*>& frames() {
  static std::vector<CFrameWnd*> v;
  return v;
}

// The child frames the MDI frame is routing a command through now (innermost last): they
// leave the application to the MDI frame, which asks it after itself.
std::vector<const CFrameWnd*>& mdiRouting() {
  // A stack, because a command handler can route another command before the first one returns.
  // CMDIFrameWnd::OnCmdMsg pushes and pops around the call, and CFrameWnd::OnCmdMsg compares
  // itself with the top entry.
  static std::vector<const CFrameWnd*> v;
  return v;
}

// Null when the handle has no permanent window or that window is not a frame, so callers test the
// result.
CFrameWnd* frameOfHandle(HWND handle) { return dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(handle)); }

// The body of a frame: its bars and client, laid out again whenever it changes size.
class BodyWidget : public QWidget {
 public:
  // Keeps the handle and not the frame's pointer: a resize looks the frame up afresh and does
  // nothing when none is found.
  BodyWidget(QWidget* parent, HWND frame) : QWidget(parent), m_frame(frame) {}

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (CFrameWnd* f = frameOfHandle(m_frame)) f->RecalcLayout();
  }

 private:
  HWND m_frame;
};

// A top-level frame: the close box sends WM_CLOSE, resizing WM_SIZE.
class FrameWidget : public QWidget {
 public:
  FrameWidget() : QWidget(nullptr, Qt::Window) {}
  // Filled in by createFrameWindow once the window is registered. Until then it is null, and
  // closeEvent delivers nothing when no window is found for it.
  HWND handle = nullptr;

 protected:
  // Ignoring the event keeps the widget open while the frame decides. WM_CLOSE reaches OnClose,
  // which may ask about unsaved changes and refuse; accepting the event here would hide the window
  // whatever the answer.
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (implOf(handle)) deliver(handle, WM_CLOSE, 0, 0);
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    sendSizeIfChanged(implOf(handle));
  }
  void showEvent(QShowEvent* e) override {
    QWidget::showEvent(e);
    // Windows activates a frame that is shown; on X11 nothing does unless a window manager
    // steps in, and the keyboard (accelerators such as Ctrl+O) would stay with the root window.
    QWidget* modal = QApplication::activeModalWidget();
    // A spontaneous show comes from the window system, not from the program, and needs no
    // activation. A frame shown while another window is modal must not take the keyboard from it.
    if (!e->spontaneous() && (!modal || modal == this)) activateWindow();
  }
};

// An MDI child frame.
class ChildFrameWidget : public QMdiSubWindow {
 public:
  ChildFrameWidget() : QMdiSubWindow(nullptr) {}
  HWND handle = nullptr;

 protected:
  // Like a top-level frame, the child stays open until its WM_CLOSE handler destroys it, so a
  // refused save leaves it in place.
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (implOf(handle)) deliver(handle, WM_CLOSE, 0, 0);
  }
  void resizeEvent(QResizeEvent* e) override {
    QMdiSubWindow::resizeEvent(e);
    sendSizeIfChanged(implOf(handle));
  }
};

// Registers a frame's widget as its window.
WindowImpl* registerFrameWidget(CFrameWnd* frame, QWidget* widget, const CREATESTRUCT& cs) {
  // Ties the three together: the window record points to the frame and the frame holds the handle.
  // It has to run before a BodyWidget is made, since that needs the handle.
  WindowImpl* impl = createWindowImpl(widget);
  impl->topLevel = true;
  // The window is not on screen yet, so the style must not claim it is. LoadFrame shows it at the
  // end if WS_VISIBLE was asked for.
  impl->style = static_cast<DWORD>(cs.style) & ~WS_VISIBLE;
  impl->exStyle = cs.dwExStyle;
  impl->permanent = frame;
  frame->m_hWnd = impl->handle;
  releaseWhenDestroyed(widget, impl->handle);
  return impl;
}

// The bar's side when it is not docked: its alignment.
bool alignedBottom(const CControlBar* bar) {
  // A dock side other than 0 decides alone and the style is not looked at. Without one, a style
  // holding both the top and the bottom bit counts as top, right counts as bottom, and left or no
  // side counts as top.
  return bar->m_dockSide ? (bar->m_dockSide == AFX_IDW_DOCKBAR_BOTTOM || bar->m_dockSide == AFX_IDW_DOCKBAR_RIGHT)
                         : (bar->GetBarStyle() & (CBRS_ALIGN_BOTTOM | CBRS_ALIGN_RIGHT)) != 0 &&
                               !(bar->GetBarStyle() & CBRS_ALIGN_TOP);
}

// A key of this frame's own windows (not of a dialog it owns, whose keys are its own).
bool keyOfFrame(const CFrameWnd* frame, const MSG* msg) {
  // window() gives the top-level widget, so a control deep inside the frame matches while a dialog
  // owned by the frame, being a window itself, does not. The answer is false when either widget is
  // missing.
  if (!msg || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return false;
  QWidget* target = widgetOf(msg->hwnd);
  QWidget* own = widgetOf(frame->GetSafeHwnd());
  return target && own && target->window() == own->window();
}

// Tests isHidden and not isVisible, so a bar that was shown inside a frame not yet on screen
// counts as shown and gets its place before the frame appears.
bool barShown(const CControlBar* bar) {
  QWidget* w = widgetOf(bar->GetSafeHwnd());
  return w && !w->isHidden();
}

// 0 means the indicator belongs to no key; OnUpdateKeyIndicator then leaves it disabled.
int keyOfIndicator(UINT indicator) {
  switch (indicator) {
    case ID_INDICATOR_CAPS: return VK_CAPITAL;
    case ID_INDICATOR_NUM: return 0x90;   // VK_NUMLOCK
    case ID_INDICATOR_SCRL: return 0x91;  // VK_SCROLL
    default: return 0;
  }
}

class IdleHook : public QObject {
 public:
  using QObject::QObject;
  // Notes that something happened and lets the event go on to its receiver. The update itself
  // waits until the event loop is about to sleep, so a burst of keys or clicks costs one pass and
  // not one per event.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::FocusIn: noteActivity(); break;
      default: break;
    }
    return QObject::eventFilter(watched, event);
  }
};

// Set by noteActivity and cleared by runIdle before it starts working, so activity noted during a
// pass leads to another pass.
bool g_activity = false;
// Stops runIdle from entering itself. An update handler may open a message box, whose own event
// loop also comes to the point of sleeping and would start a second pass inside the first.
bool g_inIdle = false;

}  // namespace

// ---- Idle work and the frames alive ----------------------------------------------------------

namespace afxui::detail {

// This is the list itself, not a copy. A caller whose loop can create or destroy frames must copy
// it first, as idleUpdateFrames does.
const std::vector<CFrameWnd*>& liveFrames() { return frames(); }

// Compares addresses and does not look into the frame, so it can be asked about a pointer whose
// frame has already been deleted.
bool isLiveFrame(const CFrameWnd* frame) {
  return std::find(frames().begin(), frames().end(), frame) != frames().end();
}

void noteActivity() { g_activity = true; }

void idleUpdateFrames() {
  // A copy, because an update can run handlers that open or close frames, and changing the list
  // would invalidate the loop's iterators.
  const std::vector<CFrameWnd*> all = frames();
  for (CFrameWnd* f : all) {
    // MDI children are updated by their MDI frame; a frame gone meanwhile is skipped.
    if (!isLiveFrame(f) || dynamic_cast<CMDIChildWnd*>(f)) continue;
    f->OnIdleUpdateCmdUI();
  }
}

void runIdle() {
  // Widgets may be touched on the user-interface thread alone, so a call from another thread is
  // dropped.
  if (g_inIdle || !afxui::isUiThread()) return;
  g_inIdle = true;
  g_activity = false;
  // With an application object its OnIdle takes over the pass; without one the frames are updated
  // directly.
  if (CWinApp* app = AfxGetApp()) app->OnIdle(0);
  else idleUpdateFrames();
  g_inIdle = false;
}

void installIdleHook() {
  static bool installed = false;
  QCoreApplication* app = QCoreApplication::instance();
  // The flag is set once an application exists, so a call made too early does no harm and a later
  // one still installs the hook. LoadFrame calls this for each frame and relies on the second call
  // doing nothing.
  if (installed || !app) return;
  installed = true;
  // A filter on the application object sees the events of the widgets before they do. The
  // application is its parent and deletes it.
  app->installEventFilter(new IdleHook(app));
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance(app->thread())) {
    // aboutToBlock is sent when the event queue is empty and the loop is about to wait. Passing
    // app as the context ends the connection when the application goes.
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, app, [] {
      if (g_activity) runIdle();
    });
  }
}

// Starts at the window itself and keeps the last frame found on the way up, so anything inside an
// MDI child yields the MDI frame. Null when there is no frame on the way.
CFrameWnd* topLevelFrameOf(CWnd* window) {
  CFrameWnd* top = nullptr;
  for (CWnd* w = window; w; w = w->GetParent()) {
    if (auto* f = dynamic_cast<CFrameWnd*>(w)) top = f;
  }
  return top;
}

}  // namespace afxui::detail

// Starts above this window and stops at the nearest frame: a view in an MDI child gets the child
// frame, and a frame does not get itself.
CFrameWnd* CWnd::GetParentFrame() const {
  for (CWnd* w = GetParent(); w; w = w->GetParent())
    if (auto* f = dynamic_cast<CFrameWnd*>(w)) return f;
  return nullptr;
}

// Unlike GetParentFrame it counts this window too, so a frame without a frame above it returns
// itself.
CFrameWnd* CWnd::GetTopLevelFrame() const {
  CFrameWnd* top = dynamic_cast<CFrameWnd*>(const_cast<CWnd*>(this));
  for (CWnd* w = GetParent(); w; w = w->GetParent())
    if (auto* f = dynamic_cast<CFrameWnd*>(w)) top = f;
  return top;
}

// ---- CFrameWnd ------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(0, 0, 0, 0);

// The bar commands use ON_COMMAND_EX because such a handler receives the command id and can return
// FALSE to let the command travel on, as OnBarCheck does when the frame has no such bar.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_SIZE()
  ON_WM_DROPFILES()
  ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
  ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
  ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
  ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CFrameWnd::OnBarCheck)
  ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &CFrameWnd::OnUpdateKeyIndicator)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &CFrameWnd::OnUpdateKeyIndicator)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
  // Must be set before the window goes: PostNcDestroy would otherwise delete the object while it
  // is already being destroyed.
  m_inDestructor = true;
  if (m_hWnd) CFrameWnd::DestroyWindow();
}

// An override may change the creation data. FALSE makes LoadFrame fail before any window has been
// made.
BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

bool CFrameWnd::createFrameWindow(CREATESTRUCT& cs, CWnd* parent) {
  auto* widget = new FrameWidget;
  if (parent) {
    // The flags are passed along because setParent without them would clear Qt::Window and embed
    // the frame in its owner as a plain child.
    if (QWidget* owner = widgetOf(parent->m_hWnd)) widget->setParent(owner, widget->windowFlags());
  }
  m_layout = std::make_unique<Layout>();
  auto* column = new QVBoxLayout(widget);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  m_layout->menuBar = new QMenuBar(widget);
  // Keeps the menu inside the window on desktops that would move it to a global menu bar; the
  // layout counts on it being the first row.
  m_layout->menuBar->setNativeMenuBar(false);
  column->addWidget(m_layout->menuBar);
  WindowImpl* impl = registerFrameWidget(this, widget, cs);
  // The handle goes to the widget as soon as it is known, so that a close or resize event from
  // here on finds its window.
  widget->handle = impl->handle;
  m_layout->body = new BodyWidget(widget, impl->handle);
  // The stretch of 1 gives the body the height the menu bar leaves over.
  column->addWidget(m_layout->body, 1);
  widget->setWindowTitle(toQ(CString(cs.lpszName ? cs.lpszName : u"")));
  // Width and height fall back separately: cx 800 with cy 0 gives 800 by 768.
  const int cx = cs.cx > 0 ? cs.cx : 1024, cy = cs.cy > 0 ? cs.cy : 768;
  widget->setGeometry(cs.x, cs.y, cx, cy);
  return true;
}

// Menu and accelerators are loaded first, then the window is built, WM_CREATE runs the creation
// handlers, and layout and showing come last. On FALSE the object still belongs to the caller,
// even when a window had been made and was destroyed again.
BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  // Failures leave a Win32 code in the thread's last error, for callers that report it.
  if (m_hWnd) return SetLastError(kErrorInvalidParameter), FALSE;
  // The cast also fails for a plain QCoreApplication, under which no widget can be created.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return SetLastError(kErrorCannotFindWndClass), FALSE;
  m_nIDHelp = resourceId;
  // The title and snapping bits are meant for the frame, not for the window, so they are kept here
  // and removed from the style in the creation data below.
  m_dwFrameStyle = style & (FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS);
  const CString strings = afxui::loadString(resourceId);
  // The first line of the string resource is the frame's title: "Editor\nDoc" gives "Editor". A
  // string without a line break is used whole, and an empty title is replaced by the application's
  // name.
  const int cut = strings.Find(u'\n');
  m_strTitle = cut >= 0 ? strings.Left(cut) : strings;
  if (m_strTitle.IsEmpty()) {
    if (CWinApp* app = AfxGetApp()) m_strTitle = app->m_pszAppName;
  }
  CREATESTRUCT cs;
  cs.style = static_cast<LONG>(style & ~(FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS));
  // Points into the buffer of m_strTitle, so that string must not change until creation has
  // finished.
  cs.lpszName = m_strTitle.GetString();
  cs.lpCreateParams = context;
  cs.hwndParent = parent ? parent->m_hWnd : nullptr;
  if (!PreCreateWindow(cs)) return SetLastError(kErrorCancelled), FALSE;
  // An MDI child has no menu bar of its own, and CMDIChildWnd::LoadFrame has already chosen its
  // accelerators, which must not be overwritten here.
  if (!dynamic_cast<CMDIChildWnd*>(this)) {
    auto menu = std::make_unique<CMenu>();
    if (menu->loadMenuOf(resourceId, afxui::moduleOfObject(this))) m_menuDefault = std::move(menu);
    m_hAccelTable = afxui::loadAccelerators(resourceId);
  }
  installKeyRouting();
  afxui::detail::installIdleHook();
  if (!createFrameWindow(cs, parent)) return SetLastError(kErrorInvalidWindowHandle), FALSE;
  // Kept apart because a creation handler may destroy the window; the saved handle still tells
  // afterwards whether it exists.
  const HWND handle = m_hWnd;
  frames().push_back(this);
  if (m_layout && m_layout->menuBar) setShownMenu(m_menuDefault.get());
  // Cleared so that a code found after a failed WM_CREATE is known to come from the handler.
  SetLastError(0);
  // Runs synchronously: OnCreate, OnCreateClient and CreateView have finished, and the client or
  // first view exists, when this returns.
  const LRESULT created = callWindowProc(this, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
  if (created == -1 || !IsWindow(handle)) {
    // A creation handler that set no code of its own leaves the code of a failed window creation.
    if (GetLastError() == 0) SetLastError(kErrorInvalidWindowHandle);
    // The caller keeps the object (and deletes it): the window alone goes.
    if (IsWindow(handle)) {
      // Borrows the destructor's flag so that PostNcDestroy does not delete the object. It is put
      // back because the caller may still use or delete the frame.
      m_inDestructor = true;
      DestroyWindow();
      m_inDestructor = false;
    }
    return FALSE;
  }
  if (WindowImpl* impl = implOf(handle)) {
    impl->initialised = true;
    if (impl->widget) impl->lastSize = impl->widget->size();
  }
  RecalcLayout();
  SetMessageText(AFX_IDS_IDLEMESSAGE);
  if (style & WS_VISIBLE) ShowWindow(SW_SHOW);
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT createStruct) {
  auto* context = createStruct ? static_cast<CCreateContext*>(createStruct->lpCreateParams) : nullptr;
  // The -1 tells LoadFrame that creation failed, and it then destroys the window.
  return OnCreateClient(createStruct, context) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  // A context without a view class is no failure: the frame simply starts without a view.
  if (context && context->m_pNewViewClass) return CreateView(context) != nullptr;
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  if (!context || !context->m_pNewViewClass) return nullptr;
  CObject* object = context->m_pNewViewClass->CreateObject();
  // The class is known at run time only, so the new object may turn out not to be a view; it is
  // then deleted and creation fails. Deleting null, when nothing was created, does nothing.
  auto* view = dynamic_cast<CView*>(object);
  if (!view) {
    delete object;
    return nullptr;
  }
  // The empty rectangle is enough, since RecalcLayout gives the view its real place once LoadFrame
  // has finished creating the frame.
  if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, id, context)) {
    delete view;
    return nullptr;
  }
  return view;
}

void CFrameWnd::PostNcDestroy() {
  // Outside its destructor the frame deletes itself along with its window, so a frame closed this
  // way must have been made with new and must not be used afterwards.
  if (!m_inDestructor) delete this;
}

BOOL CFrameWnd::DestroyWindow() {
  // Destroying the last view can make its document close, and OnCloseDocument calls DestroyWindow
  // on this frame again. m_destroying turns that inner call away.
  if (!m_hWnd || m_destroying) return FALSE;
  m_destroying = true;
  // Works on a copy and checks each view against the current list, because destroying one view may
  // remove others. The bars below are handled the same way.
  const std::vector<CView*> views = m_views;
  for (CView* v : views)
    if (std::find(m_views.begin(), m_views.end(), v) != m_views.end()) v->DestroyWindow();
  m_views.clear();
  m_pViewActive = nullptr;
  const std::vector<CControlBar*> bars = m_bars;
  for (CControlBar* b : bars)
    if (std::find(m_bars.begin(), m_bars.end(), b) != m_bars.end()) b->DestroyWindow();
  m_bars.clear();
  frames().erase(std::remove(frames().begin(), frames().end(), this), frames().end());
  // The application is told while the frame object is still whole; after the base call it may be
  // gone.
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) app->mainWindowGone(this);
  // Reset before the base call and not after it, as the object may no longer exist by then.
  m_destroying = false;
  return CWnd::DestroyWindow();  // may delete this
}

// With notify FALSE the view is merely recorded. A null view is allowed and leaves the frame
// without an active view.
void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
  CView* old = m_pViewActive;
  if (view == old) return;
  // Stored before anyone is told, so a handler that asks for the active view gets the new one.
  m_pViewActive = view;
  if (!notify) return;
  // The old view may have left the frame in the meantime, so it is told only if it is still
  // listed.
  if (old && std::find(m_views.begin(), m_views.end(), old) != m_views.end()) old->OnActivateView(FALSE, view, old);
  if (view) {
    view->OnActivateView(TRUE, view, old);
    view->SetFocus();
  }
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* v = GetActiveView();
  return v ? v->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int cmdShow) {
  ShowWindow(cmdShow == -1 ? SW_SHOW : cmdShow);
  BringWindowToTop();
}

// Makes a view active without notice, gives the views their first update, and then shows the frame
// and sends the activation. In this order a view prepares its content before it hears that it is
// active.
void CFrameWnd::InitialUpdateFrame(CDocument* document, BOOL makeVisible) {
  CView* first = nullptr;
  for (CView* v : m_views) {
    if (v->GetDlgCtrlID() == static_cast<int>(AFX_IDW_PANE_FIRST)) first = v;
  }
  if (!first && !m_views.empty()) first = m_views.front();
  // A view that was made active earlier, for instance during creation, keeps its place.
  if (!GetActiveView() && first) SetActiveView(first, FALSE);
  if (makeVisible) {
    const HWND handle = m_hWnd;
    const std::vector<CView*> views = m_views;
    for (CView* v : views) {
      // OnInitialUpdate may close the frame and so delete this object. The handle is a local copy
      // and is tested before any member is read again.
      if (!IsWindow(handle)) return;
      if (std::find(m_views.begin(), m_views.end(), v) != m_views.end()) v->OnInitialUpdate();
    }
    if (!IsWindow(handle)) return;
    ActivateFrame();
    if (CView* v = GetActiveView()) v->OnActivateView(TRUE, v, v);
  }
  (void)document;
  OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  if (!(m_dwFrameStyle & FWS_ADDTOTITLE)) return;
  CString title = m_strTitle;
  CDocument* doc = addToTitle ? GetActiveDocument() : nullptr;
  if (doc && !doc->GetTitle().IsEmpty()) {
    // For a frame "Editor" and a document "notes.txt" the prefix style gives "notes.txt - Editor",
    // otherwise "Editor - notes.txt".
    title = (m_dwFrameStyle & FWS_PREFIXTITLE) ? doc->GetTitle() + CString(" - ") + m_strTitle
                                                : m_strTitle + CString(" - ") + doc->GetTitle();
  }
  CString current;
  GetWindowText(current);
  // Idle passes come here again and again, so the window text is set only when it differs.
  if (current != title) SetWindowText(title);
}

// Asks first and destroys afterwards. The main frame closes all documents; another frame closes
// its document when it is the last one showing it, and otherwise just itself.
void CFrameWnd::OnClose() {
  const HWND handle = m_hWnd;
  CDocument* doc = GetActiveDocument();
  // CanCloseFrame says yes without asking when another frame still shows the document.
  if (doc && !doc->CanCloseFrame(this)) return;
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    // With an active document the user has been asked just above; without one nobody has, so the
    // application asks for all documents.
    if (!doc && !app->SaveAllModified()) return;
    app->CloseAllDocuments(FALSE);
    if (!IsWindow(handle)) return;  // closing the documents closed this frame
    // CloseAllDocuments may have deleted the document, so the pointer must not be used below.
    doc = nullptr;
  }
  if (doc && doc->m_bAutoDelete) {
    bool otherFrame = false;
    POSITION pos = doc->GetFirstViewPosition();
    while (pos) {
      CView* v = doc->GetNextView(pos);
      if (v->GetParentFrame() != this) otherFrame = true;
    }
    if (!otherFrame) {
      // Destroys this frame as well and may delete it, so nothing may follow but the return.
      doc->OnCloseDocument();  // closes this frame too
      return;
    }
    // OnCloseDocument calls PreCloseFrame itself; here the document stays open in another frame,
    // so it has to be told separately.
    doc->PreCloseFrame(this);
  }
  if (IsWindow(handle)) DestroyWindow();
}

void CFrameWnd::OnSize(UINT, int, int) { RecalcLayout(); }

void CFrameWnd::OnDropFiles(HDROP drop) {
  SetForegroundWindow();
  const UINT count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
  CWinApp* app = AfxGetApp();
  for (UINT i = 0; i < count && app; ++i) {
    CString path;
    // Asks for the length first and sizes the buffer to fit, so a path longer than MAX_PATH is not
    // cut. A path of 5 characters needs a buffer of 6 with its terminator.
    const UINT length = DragQueryFile(drop, i, nullptr, 0);
    std::u16string buffer(length + 1, u'\0');
    DragQueryFile(drop, i, buffer.data(), length + 1);
    app->OpenDocumentFile(CString(buffer.c_str()));
  }
  // Runs even without an application, when the loop is skipped. The drop filter finishes the
  // handle once more later, which does nothing because the handle is no longer listed as live.
  DragFinish(drop);
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
  // A text in lParam wins over the id in wParam. An id of 0 brings back the idle message.
  if (lParam) SetMessageText(reinterpret_cast<LPCTSTR>(lParam));
  else SetMessageText(static_cast<UINT>(wParam));
  return 0;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The active view comes first, then this frame, then the application, so the most specific
  // handler wins.
  if (CView* v = GetActiveView(); v && v->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // Without this stop the application would be asked ahead of the MDI frame, and a second time
  // when the MDI frame went on to ask it.
  if (!mdiRouting().empty() && mdiRouting().back() == this) return FALSE;
  if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return FALSE;
}

HACCEL CFrameWnd::GetDefaultAccelerator() {
  // The table of the active document's template goes before the frame's own, so the keys follow
  // the kind of document being edited.
  if (CDocument* doc = GetActiveDocument()) {
    if (auto* t = dynamic_cast<CMultiDocTemplate*>(doc->GetDocTemplate()); t && t->m_hAccelTable) return t->m_hAccelTable;
  }
  return m_hAccelTable;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // A key typed in a dialog owned by the frame stops here, so it cannot trigger one of the frame's
  // commands.
  if (!keyOfFrame(this, pMsg)) return FALSE;
  HACCEL accel = GetDefaultAccelerator();
  return accel && TranslateAccelerator(m_hWnd, accel, pMsg);
}

void CFrameWnd::setShownMenu(CMenu* menu) {
  // Remembered so that the MDI frame can tell whether switching children needs another menu at
  // all.
  m_shownMenu = menu;
  if (m_layout && m_layout->menuBar) showMenuOnBar(implOf(m_hWnd), m_layout->menuBar, menu);
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
  if (!popup || sysMenu) return;
  afxui::updateMenuCommands(popup, this, m_bAutoMenuEnable);
}

void CFrameWnd::GetMessageString(UINT id, CString& message) const { message = afxui::promptOf(id); }

CWnd* CFrameWnd::GetMessageBar() {
  // Uses the outermost frame, so a message set by an MDI child appears in the status bar of the
  // main window.
  CFrameWnd* top = GetTopLevelFrame();
  return top ? top->GetControlBar(AFX_IDW_STATUS_BAR) : nullptr;
}

void CFrameWnd::SetMessageText(LPCTSTR text) {
  // Null clears the first pane. A frame without a status bar ignores the text.
  if (auto* bar = dynamic_cast<CStatusBar*>(GetMessageBar())) bar->SetPaneText(0, text ? text : u"");
}

void CFrameWnd::SetMessageText(UINT id) {
  CString message;
  GetMessageString(id == 0 ? AFX_IDS_IDLEMESSAGE : id, message);
  SetMessageText(message.GetString());
}

void CFrameWnd::addControlBar(CControlBar* bar) {
  // The order in which bars are added is the order in which RecalcLayout places the undocked ones:
  // an earlier bar lies nearer the edge. Adding a bar twice changes nothing.
  if (std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end()) m_bars.push_back(bar);
}

// The rows hold the same pointers as m_bars, so the bar must leave both or the next layout would
// use a bar that is gone. Rows left empty are dropped.
void CFrameWnd::removeControlBar(CControlBar* bar) {
  m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), bar), m_bars.end());
  if (!m_layout) return;
  for (auto* rows : {&m_layout->topRows, &m_layout->bottomRows}) {
    for (auto& row : *rows) row.bars.erase(std::remove(row.bars.begin(), row.bars.end(), bar), row.bars.end());
    rows->erase(std::remove_if(rows->begin(), rows->end(), [](const Layout::Row& r) { return r.bars.empty(); }),
                rows->end());
  }
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const {
  for (CControlBar* b : m_bars)
    if (static_cast<UINT>(b->GetDlgCtrlID()) == id) return b;
  return nullptr;
}

void CFrameWnd::EnableDocking(DWORD dockStyle) {
  // Sides add up over several calls. While none is set, DockControlBar takes any side as allowed.
  if (m_layout) m_layout->dockSides |= dockStyle & CBRS_ALIGN_ANY;
}

// Takes the bar out of its old row before placing it, so the same call docks and moves. The bar
// must already belong to the frame, and rect is in screen coordinates.
void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, LPCRECT rect) {
  if (!bar || !m_layout || std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end()) return;
  UINT side = dockBarId;
  if (side == 0) {
    // Intersects what the bar and the frame allow. A bar limited to the bottom goes there; one
    // limited to the left, or sharing no side with the frame, goes to the top.
    const DWORD allowed = bar->m_dwDockStyle & (m_layout->dockSides ? m_layout->dockSides : CBRS_ALIGN_ANY);
    side = (allowed & CBRS_ALIGN_TOP) || !(allowed & (CBRS_ALIGN_BOTTOM | CBRS_ALIGN_RIGHT)) ? AFX_IDW_DOCKBAR_TOP
                                                                                               : AFX_IDW_DOCKBAR_BOTTOM;
  }
  // The other sides dock in rows along the top and bottom edges.
  if (side == AFX_IDW_DOCKBAR_LEFT) side = AFX_IDW_DOCKBAR_TOP;
  if (side == AFX_IDW_DOCKBAR_RIGHT) side = AFX_IDW_DOCKBAR_BOTTOM;
  for (auto* rows : {&m_layout->topRows, &m_layout->bottomRows}) {
    for (auto& row : *rows) row.bars.erase(std::remove(row.bars.begin(), row.bars.end(), bar), row.bars.end());
  }
  std::vector<Layout::Row>& rows = side == AFX_IDW_DOCKBAR_BOTTOM ? m_layout->bottomRows : m_layout->topRows;
  RecalcLayout();  // the rows' places now, without the bar
  bool placed = false;
  if (rect && m_layout->body) {
    const QPoint at = m_layout->body->mapFromGlobal(QPoint(rect->left, rect->top));
    for (auto& row : rows) {
      if (row.bars.empty()) continue;
      QWidget* first = widgetOf(row.bars.front()->GetSafeHwnd());
      if (!first) continue;
      const QRect g = first->geometry();
      // The first bar stands for its whole row: top 30 and height 28 take y from 30 to 57. A
      // height of 0 is treated as 1 so that the row can still be hit.
      if (at.y() < g.top() || at.y() >= g.top() + std::max(1, g.height())) continue;
      auto pos = row.bars.begin();
      while (pos != row.bars.end()) {
        QWidget* w = widgetOf((*pos)->GetSafeHwnd());
        // Stops at the first bar that starts to the right of the point: with bars at 0 and 200, x
        // 150 puts the new one between them.
        if (w && w->geometry().left() > at.x()) break;
        ++pos;
      }
      row.bars.insert(pos, bar);
      placed = true;
      break;
    }
  }
  // Without a rectangle, or when it hits no row, the bar starts a row of its own, the innermost on
  // its side.
  if (!placed) rows.push_back(Layout::Row{{bar}});
  rows.erase(std::remove_if(rows.begin(), rows.end(), [](const Layout::Row& r) { return r.bars.empty(); }), rows.end());
  // Must be set before the layout: with a side of 0 the bar would be laid out both in its row and
  // among the undocked bars.
  bar->m_dockSide = static_cast<int>(side);
  RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL) {
  if (!bar || !bar->GetSafeHwnd()) return;
  // Shows the bar without activating it, so the keyboard stays where the user was working.
  bar->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
  RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL) {
  if (!m_layout || !m_layout->body) return;
  QWidget* body = m_layout->body;
  // The area starts as the whole body and shrinks with each bar placed, so the order below decides
  // which bar lies outermost. What remains goes to the client.
  QRect area = body->rect();
  auto heightOf = [](CControlBar* bar) { return std::max(0, static_cast<int>(bar->CalcFixedLayout(TRUE, TRUE).cy)); };
  auto place = [](CControlBar* bar, const QRect& r) {
    if (QWidget* w = widgetOf(bar->GetSafeHwnd())) {
      w->setGeometry(r);
      if (WindowImpl* impl = implOf(bar->GetSafeHwnd())) sendSizeIfChanged(impl);
    }
  };
  auto layRow = [&](const Layout::Row& row, bool bottom) {
    int h = 0;
    for (CControlBar* b : row.bars)
      if (barShown(b)) h = std::max(h, heightOf(b));
    // A row whose bars are all hidden takes no space.
    if (h == 0) return;
    // QRect's bottom is the last pixel inside, hence the + 1. For an area 100 high starting at 0,
    // bottom is 99; a row of 20 starts at 80 and leaves bottom at 79.
    const int y = bottom ? area.bottom() + 1 - h : area.top();
    int x = area.left();
    for (CControlBar* b : row.bars) {
      if (!barShown(b)) continue;
      // A bar is cut to the width still free in its row, down to 0 when the bars before it fill
      // the row.
      const int w = std::min(static_cast<int>(b->CalcFixedLayout(FALSE, TRUE).cx), std::max(0, area.right() + 1 - x));
      place(b, QRect(x, y, w, heightOf(b)));
      x += w;
    }
    if (bottom) area.setBottom(area.bottom() - h);
    else area.setTop(area.top() + h);
  };
  // Bottom edge: bars that are not docked (the status bar first), then docked rows upwards.
  for (CControlBar* b : m_bars) {
    // Docked bars are skipped here because their rows place them.
    if (b->m_dockSide || !alignedBottom(b) || !barShown(b)) continue;
    const int h = heightOf(b);
    place(b, QRect(area.left(), area.bottom() + 1 - h, area.width(), h));
    area.setBottom(area.bottom() - h);
  }
  for (const Layout::Row& row : m_layout->bottomRows) layRow(row, true);
  // Top edge: docked rows downwards, then the bars that are not docked.
  for (const Layout::Row& row : m_layout->topRows) layRow(row, false);
  for (CControlBar* b : m_bars) {
    if (b->m_dockSide || alignedBottom(b) || !barShown(b)) continue;
    const int h = heightOf(b);
    place(b, QRect(area.left(), area.top(), area.width(), h));
    area.setTop(area.top() + h);
  }
  // Bars can need more height than a small window has; the client then gets none instead of a
  // negative height.
  if (area.height() < 0) area.setHeight(0);
  if (m_layout->mdi) m_layout->mdi->setGeometry(area);
  if (m_layout->pane) {
    m_layout->pane->setGeometry(area);
    if (WindowImpl* impl = implOfWidget(m_layout->pane)) sendSizeIfChanged(impl);
  }
  for (CView* v : m_views) {
    if (QWidget* w = widgetOf(v->GetSafeHwnd())) {
      w->setGeometry(area);
      if (WindowImpl* impl = implOf(v->GetSafeHwnd())) sendSizeIfChanged(impl);
    }
  }
}

void CFrameWnd::OnIdleUpdateCmdUI() {
  const HWND handle = m_hWnd;
  const std::vector<CControlBar*> bars = m_bars;
  // Updating a bar runs command handlers, which may remove bars or close the frame. Hence the
  // copied list, and the handle tested before any member is read.
  for (CControlBar* b : bars) {
    if (!IsWindow(handle)) return;
    if (std::find(m_bars.begin(), m_bars.end(), b) == m_bars.end() || !b->GetSafeHwnd()) continue;
    CWnd* owner = b->GetOwner();
    auto* target = dynamic_cast<CFrameWnd*>(owner);
    // A bar owned by another frame is updated through that frame; with any other owner, or none,
    // this frame answers.
    if (!target) target = this;
    b->OnUpdateCmdUI(target, TRUE);
  }
  if (IsWindow(handle)) OnUpdateFrameTitle(TRUE);
}

BOOL CFrameWnd::OnBarCheck(UINT id) {
  CControlBar* bar = GetControlBar(id);
  if (!bar) return FALSE;
  // Toggles: a shown bar is hidden and a hidden one shown. Returning FALSE for an unknown bar,
  // just above, lets another command target try.
  ShowControlBar(bar, !barShown(bar), FALSE);
  return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* cmdUI) {
  if (CControlBar* bar = GetControlBar(cmdUI->m_nID)) {
    cmdUI->SetCheck(barShown(bar) ? 1 : 0);
    return;
  }
  // The bar may belong to a frame further along the route, so the item is left undecided here.
  cmdUI->ContinueRouting();
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* cmdUI) {
  const int key = keyOfIndicator(cmdUI->m_nID);
  // The low bit of GetKeyState is the toggle state, so the indicator lights while the lock is on,
  // not while the key is held down.
  cmdUI->Enable(key && (GetKeyState(key) & 1));
}

// ---- CMDIFrameWnd ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;

// The children are destroyed here, while the MDI frame's list and layout still exist, because each
// one calls childGone on its way out.
CMDIFrameWnd::~CMDIFrameWnd() {
  const std::vector<CMDIChildWnd*> children = m_children;
  for (CMDIChildWnd* c : children)
    if (std::find(m_children.begin(), m_children.end(), c) != m_children.end()) c->DestroyWindow();
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*) {
  if (!m_layout || !m_layout->body) return FALSE;
  // The MDI area takes the place of a view as the frame's client; the views live in the child
  // frames.
  auto* area = new QMdiArea(m_layout->body);
  area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  m_layout->mdi = area;
  const HWND handle = m_hWnd;
  QObject::connect(area, &QMdiArea::subWindowActivated, area, [handle](QMdiSubWindow* sub) {
    // A child the user activated; Qt's own deactivation (sub null) changes nothing.
    auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(handle));
    if (!frame || !sub) return;
    WindowImpl* impl = implOfWidget(sub);
    auto* child = impl ? dynamic_cast<CMDIChildWnd*>(impl->permanent) : nullptr;
    // MDIActivate makes Qt send this signal again. By then the child is already first in the list,
    // so the test ends the circle.
    if (child && child != frame->MDIGetActive()) frame->MDIActivate(child);
  });
  area->show();
  return TRUE;
}

// The children are kept in order of use with the active one in front, so there is an active child
// whenever the list is not empty.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
  CMDIChildWnd* active = m_children.empty() ? nullptr : m_children.front();
  if (maximized) *maximized = active && active->IsZoomed();
  return active;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::childFrames() const { return m_children; }

void CMDIFrameWnd::childCreated(CMDIChildWnd* child) {
  // Not active yet: it goes after the active one until it is activated.
  if (std::find(m_children.begin(), m_children.end(), child) != m_children.end()) return;
  // With A and B open and A active, a new C gives A, C, B.
  if (m_children.empty()) m_children.push_back(child);
  else m_children.insert(m_children.begin() + 1, child);
  if (m_children.front() == child) {
    updateMenuForActiveChild();
    OnUpdateFrameTitle(TRUE);
  }
}

void CMDIFrameWnd::childGone(CMDIChildWnd* child) {
  // Must be read before the child is erased, because the front of the list changes then.
  const bool wasActive = MDIGetActive() == child;
  m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
  if (wasActive && !m_children.empty()) {
    CMDIChildWnd* next = m_children.front();
    m_children.erase(m_children.begin());
    m_children.insert(m_children.begin(), next);
    if (m_layout && m_layout->mdi)
      if (auto* sub = qobject_cast<QMdiSubWindow*>(widgetOf(next->GetSafeHwnd()))) m_layout->mdi->setActiveSubWindow(sub);
    // The old view is given as null, since its frame is on its way out.
    if (CView* v = next->GetActiveView()) v->OnActivateView(TRUE, v, nullptr);
  }
  updateMenuForActiveChild();
  OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::MDIActivate(CWnd* window) {
  auto* child = dynamic_cast<CMDIChildWnd*>(window);
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (!child || it == m_children.end()) return;
  CMDIChildWnd* old = MDIGetActive();
  m_children.erase(it);
  // The list changes before Qt is told, so the signal that follows finds the child already active.
  m_children.insert(m_children.begin(), child);
  if (m_layout && m_layout->mdi)
    if (auto* sub = qobject_cast<QMdiSubWindow*>(widgetOf(child->GetSafeHwnd()))) m_layout->mdi->setActiveSubWindow(sub);
  // Activating the child that is already active sends its view nothing but still refreshes the
  // menu and the title.
  if (old != child) {
    CView* oldView = old ? old->GetActiveView() : nullptr;
    CView* newView = child->GetActiveView();
    if (oldView) oldView->OnActivateView(FALSE, newView, oldView);
    if (newView) newView->OnActivateView(TRUE, newView, oldView);
  }
  updateMenuForActiveChild();
  OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::MDINext() {
  // Takes the child used longest ago, so repeated calls visit them all: A, B, C becomes C, A, B
  // and then B, C, A.
  if (m_children.size() > 1) MDIActivate(m_children.back());
}

void CMDIFrameWnd::MDIPrev() {
  // Returns to the child used just before the active one: A, B, C becomes B, A, C.
  if (m_children.size() > 1) MDIActivate(m_children[1]);
}

void CMDIFrameWnd::MDICascade() {
  if (m_layout && m_layout->mdi) m_layout->mdi->cascadeSubWindows();
}

void CMDIFrameWnd::MDITile() {
  if (m_layout && m_layout->mdi) m_layout->mdi->tileSubWindows();
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* child = MDIGetActive();
  return child ? static_cast<CFrameWnd*>(child) : this;
}

void CMDIFrameWnd::updateMenuForActiveChild() {
  CMDIChildWnd* child = MDIGetActive();
  // Without a child, or when its template has no menu, the frame's own menu is shown.
  CMenu* menu = child && child->documentMenu() ? child->documentMenu() : m_menuDefault.get();
  if (menu != m_shownMenu) setShownMenu(menu);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CMDIChildWnd* child = MDIGetActive()) {
    // Marks the child so that its CFrameWnd::OnCmdMsg leaves out the application. The base call
    // below then tries this frame and asks the application last.
    mdiRouting().push_back(child);
    const BOOL handled = child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    mdiRouting().pop_back();
    if (handled) return TRUE;
  }
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  // Calls CWnd's version and skips CFrameWnd's, which would try this frame's accelerators before
  // the active child had its turn.
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (!keyOfFrame(this, pMsg)) return FALSE;
  if (CMDIChildWnd* child = MDIGetActive(); child && child->PreTranslateMessage(pMsg)) return TRUE;
  return m_hAccelTable && TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  if (!(m_dwFrameStyle & FWS_ADDTOTITLE)) return;
  CString title = m_strTitle;
  CMDIChildWnd* child = MDIGetActive();
  CDocument* doc = child ? child->GetActiveDocument() : nullptr;
  if (child && child->IsZoomed()) {
    // As Windows' MDI frame shows a maximised child: its caption in brackets after the frame's.
    CString caption;
    child->GetWindowText(caption);
    // A maximised child named "notes.txt:2" in a frame "Editor" gives "Editor - [notes.txt:2]".
    // The caption is used because it carries the frame number, which the document's title lacks.
    if (!caption.IsEmpty()) title = m_strTitle + CString(" - [") + caption + CString("]");
  } else if (addToTitle && doc && !doc->GetTitle().IsEmpty()) {
    title = (m_dwFrameStyle & FWS_PREFIXTITLE) ? doc->GetTitle() + CString(" - ") + m_strTitle
                                                : m_strTitle + CString(" - ") + doc->GetTitle();
  }
  CString current;
  GetWindowText(current);
  if (current != title) SetWindowText(title);
}

void CMDIFrameWnd::OnIdleUpdateCmdUI() {
  const HWND handle = m_hWnd;
  CFrameWnd::OnIdleUpdateCmdUI();
  const std::vector<CMDIChildWnd*> children = m_children;
  for (CMDIChildWnd* c : children) {
    if (!IsWindow(handle)) return;
    // The base update or an earlier child may have closed this one, so each is looked up again
    // before it is used.
    if (std::find(m_children.begin(), m_children.end(), c) != m_children.end()) c->OnIdleUpdateCmdUI();
  }
}

// ---- CMDIChildWnd ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;

CMDIChildWnd::~CMDIChildWnd() {
  m_inDestructor = true;
  // Has to happen here: the base destructor would run CFrameWnd::DestroyWindow, which does not
  // take the child out of the MDI frame's list.
  if (m_hWnd) CMDIChildWnd::DestroyWindow();
}

BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  // Without a parent the application's main window is used. Loading fails when that is no MDI
  // frame or its client area has not been created yet.
  auto* mdiFrame = dynamic_cast<CMDIFrameWnd*>(parent ? parent : AfxGetMainWnd());
  if (!mdiFrame || !mdiFrame->frameLayout() || !mdiFrame->frameLayout()->mdi) return FALSE;
  // Set before the base call, because that calls createFrameWindow, which needs the MDI frame.
  m_pMDIFrame = mdiFrame;
  m_templateMenuId = resourceId;
  if (context && context->m_pNewDocTemplate) {
    // The template's table is used where there is one, so it need not be loaded again for each
    // child.
    if (auto* t = dynamic_cast<CMultiDocTemplate*>(context->m_pNewDocTemplate)) m_hAccelTable = t->m_hAccelTable;
  }
  if (!m_hAccelTable) m_hAccelTable = afxui::loadAccelerators(resourceId);
  if (!CFrameWnd::LoadFrame(resourceId, style, mdiFrame, context)) {
    m_pMDIFrame = nullptr;
    return FALSE;
  }
  return TRUE;
}

bool CMDIChildWnd::createFrameWindow(CREATESTRUCT& cs, CWnd*) {
  if (!m_pMDIFrame || !m_pMDIFrame->frameLayout() || !m_pMDIFrame->frameLayout()->mdi) return false;
  auto* sub = new ChildFrameWidget;
  // The widget must outlast a Qt close, since the frame's DestroyWindow decides when it goes.
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  m_layout = std::make_unique<Layout>();
  WindowImpl* impl = registerFrameWidget(this, sub, cs);
  sub->handle = impl->handle;
  auto* body = new BodyWidget(nullptr, impl->handle);
  m_layout->body = body;
  sub->setWidget(body);
  m_pMDIFrame->frameLayout()->mdi->addSubWindow(sub);
  sub->setWindowTitle(toQ(CString(cs.lpszName ? cs.lpszName : u"")));
  // A child maximised or restored changes the frame's title (its caption in brackets or not).
  const HWND frameHandle = m_pMDIFrame->m_hWnd;
  // Captures the handle and not the pointer, so a state change that arrives late finds no frame
  // instead of a deleted one.
  QObject::connect(sub, &QMdiSubWindow::windowStateChanged, sub, [frameHandle] {
    if (auto* frame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(frameHandle)))
      frame->OnUpdateFrameTitle(TRUE);
  });
  const int cx = cs.cx > 0 ? cs.cx : 480, cy = cs.cy > 0 ? cs.cy : 360;
  sub->resize(cx, cy);
  // Stays hidden while its views are created; LoadFrame or ActivateFrame shows it later.
  sub->hide();
  // Joins the list before WM_CREATE is handled. It has no view yet, so as the first child it
  // brings up the frame's default menu until a later activation.
  m_pMDIFrame->childCreated(this);
  return true;
}

CMenu* CMDIChildWnd::documentMenu() const {
  CView* v = GetActiveView();
  CDocument* doc = v ? v->GetDocument() : nullptr;
  if (auto* t = doc ? dynamic_cast<CMultiDocTemplate*>(doc->GetDocTemplate()) : nullptr) return t->sharedMenu();
  // Null sends the caller back to the MDI frame's default menu.
  return nullptr;
}

void CMDIChildWnd::MDIActivate() {
  if (m_pMDIFrame) m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIMaximize() {
  if (QWidget* w = widgetOf(m_hWnd)) w->showMaximized();
}

void CMDIChildWnd::MDIRestore() {
  if (QWidget* w = widgetOf(m_hWnd)) w->showNormal();
}

// Replaces the base version because a child is shown inside the MDI area. Any command other than
// maximise or hide just shows it, and activation goes through the MDI frame, which reorders its
// list.
void CMDIChildWnd::ActivateFrame(int cmdShow) {
  if (QWidget* w = widgetOf(m_hWnd)) {
    if (cmdShow == SW_SHOWMAXIMIZED) w->showMaximized();
    else if (cmdShow == SW_HIDE) w->hide();
    else w->show();
  }
  MDIActivate();
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (!m_pMDIFrame || !keyOfFrame(m_pMDIFrame, pMsg)) return FALSE;
  // Accelerators of a child work in its MDI frame, which routes the command back here.
  HACCEL accel = GetDefaultAccelerator();
  return accel && TranslateAccelerator(m_pMDIFrame->m_hWnd, accel, pMsg);
}

HACCEL CMDIChildWnd::GetDefaultAccelerator() {
  if (CDocument* doc = GetActiveDocument()) {
    if (auto* t = dynamic_cast<CMultiDocTemplate*>(doc->GetDocTemplate()); t && t->m_hAccelTable) return t->m_hAccelTable;
  }
  return m_hAccelTable;
}

BOOL CMDIChildWnd::DestroyWindow() {
  if (!m_hWnd || m_destroying) return FALSE;
  CMDIFrameWnd* mdiFrame = m_pMDIFrame;
  // Cleared first, so that title updates during the teardown no longer reach the MDI frame through
  // this child.
  m_pMDIFrame = nullptr;
  // As in Windows' MDI, the children stay maximised when the maximised active one goes.
  const bool zoomed = mdiFrame && mdiFrame->MDIGetActive() == this && IsZoomed();
  if (mdiFrame) {
    // Takes the widget out of the MDI area without deleting it; the base call below ends the
    // window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(widgetOf(m_hWnd)); sub && mdiFrame->frameLayout() &&
                                                                       mdiFrame->frameLayout()->mdi)
      mdiFrame->frameLayout()->mdi->removeSubWindow(sub);
  }
  // The next child becomes active before this one's views and document go.
  if (mdiFrame) {
    mdiFrame->childGone(this);
    // zoomed was read before the child left the list, when it could still be compared with the
    // active one.
    if (CMDIChildWnd* next = zoomed ? mdiFrame->MDIGetActive() : nullptr) next->MDIMaximize();
  }
  return CFrameWnd::DestroyWindow();  // may delete this
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  CDocument* doc = GetActiveDocument();
  CString title = m_strTitle;
  if (addToTitle && doc) {
    title = doc->GetTitle();
    // A document shown in several frames numbers them: "a.meg:1", "a.meg:2".
    std::vector<CFrameWnd*> docFrames;
    POSITION pos = doc->GetFirstViewPosition();
    while (pos) {
      CFrameWnd* f = doc->GetNextView(pos)->GetParentFrame();
      if (f && std::find(docFrames.begin(), docFrames.end(), f) == docFrames.end()) docFrames.push_back(f);
    }
    if (docFrames.size() > 1) {
      // Counts frames in the order of the document's views: the second frame has index 1 and shows
      // ":2". Frames renumber themselves on their next title update, for instance in an idle pass.
      const auto n = std::find(docFrames.begin(), docFrames.end(), this) - docFrames.begin() + 1;
      title.AppendFormat(":%d", static_cast<int>(n));
    }
  }
  CString current;
  GetWindowText(current);
  if (current != title) SetWindowText(title);
  // The MDI frame's title includes the active child's caption or document, so it has to follow a
  // change here.
  if (m_pMDIFrame && m_pMDIFrame->MDIGetActive() == this) m_pMDIFrame->OnUpdateFrameTitle(TRUE);
}
