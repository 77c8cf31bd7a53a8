// CView on a plain widget inside its frame: creation with the document of the context,
// painting through OnDraw, keys and mouse as window messages, and command routing to the
// document.
#include "afxui/View.h"

#include "afxui/DC.h"
#include "afxui/DocTemplate.h"
#include "afxui/Document.h"
#include "afxui/Frame.h"
#include "afxui/Keyboard.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "afxui/detail/FrameImpl.h"
#include "afxui/detail/WindowImpl.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QResizeEvent>

#include <algorithm>

using namespace afxui::detail;

namespace {

// The view's window: keys that PreTranslateMessage left reach the view as WM_KEYDOWN,
// WM_CHAR and WM_KEYUP; focus, right clicks and size changes as their messages.
class ViewWidget : public QWidget {
 public:
  explicit ViewWidget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
  }
  // Filled in by CView::Create once the window implementation exists. The key, focus and
  // context-menu handlers look it up before delivering, so events outside the window's life do not
  // reach the view.
  HWND handle = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* e) override { key(e, true); }
  void keyReleaseEvent(QKeyEvent* e) override { key(e, false); }
  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    if (implOf(handle)) deliver(handle, WM_SETFOCUS, 0, 0);
  }
  void focusOutEvent(QFocusEvent* e) override {
    QWidget::focusOutEvent(e);
    if (implOf(handle)) deliver(handle, WM_KILLFOCUS, 0, 0);
  }
  void contextMenuEvent(QContextMenuEvent* e) override {
    if (!implOf(handle)) return;
    // A menu asked for from the keyboard has no mouse position; Windows marks that with -1 for
    // both coordinates, and handlers choose a place themselves.
    const QPoint p = e->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : e->globalPos();
    deliver(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), MAKELPARAM(p.x(), p.y()));
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    sendSizeIfChanged(implOf(handle));
  }

 private:
  // Turns one Qt key event into a key message and, for a press, the characters it types. A key
  // without a virtual-key code is ignored, so Qt offers it to the parent widget.
  void key(QKeyEvent* e, bool press) {
    const UINT vk = virtualKeyOfQtKey(e->key());
    if (!vk || !implOf(handle)) {
      e->ignore();
      return;
    }
    const bool alt = e->modifiers() & Qt::AltModifier;
    // The low 16 bits hold the repeat count, at least 1; bit 29 says that Alt is down, and bits 30
    // and 31 mark a release. Pressing Alt+F once gives 0x20000001, and releasing a key without Alt
    // gives 0xC0000001.
    LPARAM flags = std::max(1, e->count()) & 0xFFFF;
    if (alt) flags |= 1 << 29;
    if (!press) flags |= static_cast<LPARAM>(3u << 30);
    const UINT message = press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    deliver(handle, message, vk, flags);
    if (press && !alt) {
      // 0x7F is the text Qt gives for Delete, a key that types no character in Windows. The handle
      // is tested for each character because the handler of the message before may have destroyed
      // the view.
      for (QChar c : e->text())
        if (c.unicode() != 0x7F && implOf(handle)) deliver(handle, WM_CHAR, c.unicode(), flags);
    }
    e->accept();
  }
};

}  // namespace

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CView::~CView() {
  // The frame and the document hold plain pointers to the view, so both must drop it here.
  // Clearing m_pViewActive keeps the frame from using a deleted view.
  if (CFrameWnd* frame = m_pFrame) {
    frame->m_views.erase(std::remove(frame->m_views.begin(), frame->m_views.end(), this), frame->m_views.end());
    if (frame->m_pViewActive == this) frame->m_pViewActive = nullptr;
  }
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::Create(LPCTSTR, LPCTSTR, DWORD style, const RECT& requested, CWnd* parent, UINT id,
                   CCreateContext* context) {
  // A view that already has a window cannot be created again.
  if (m_hWnd || !parent) return FALSE;
  CREATESTRUCT cs;
  cs.lpCreateParams = context;
  cs.hwndParent = parent->m_hWnd;
  cs.style = static_cast<LONG>(style);
  cs.x = requested.left;
  cs.y = requested.top;
  cs.cx = requested.right - requested.left;
  cs.cy = requested.bottom - requested.top;
  // PreCreateWindow may change the style, position and size, so these are read back from cs and
  // the arguments are not used after this.
  if (!PreCreateWindow(cs)) return FALSE;
  style = static_cast<DWORD>(cs.style);
  const RECT rect{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
  auto* frame = dynamic_cast<CFrameWnd*>(parent);
  // In a frame with a layout the view sits in the layout's body; with another parent it goes
  // directly on that window's widget.
  QWidget* host = frame && frame->frameLayout() ? frame->frameLayout()->body.data() : widgetOf(parent->m_hWnd);
  if (!host) return FALSE;
  installKeyRouting();
  auto* widget = new ViewWidget(host);
  WindowImpl* impl = createWindowImpl(widget);
  widget->handle = impl->handle;
  impl->id = static_cast<int>(id);
  // WS_VISIBLE is left out while the window is being made; the widget is shown in the last step,
  // when the view is linked to its frame and document.
  impl->style = style & ~WS_VISIBLE;
  impl->permanent = this;
  m_hWnd = impl->handle;
  // Kept in a local because a WM_CREATE handler may destroy the window; IsWindow then tells what
  // is left.
  const HWND handle = m_hWnd;
  releaseWhenDestroyed(widget, handle);
  widget->setGeometry(rect.left, rect.top, std::max(0, static_cast<int>(rect.right - rect.left)),
                      std::max(0, static_cast<int>(rect.bottom - rect.top)));
  afxui::routeMouseMessages(this, false);
  // WM_CREATE leads to OnCreate, which finds the context through cs and joins the document. A
  // result of -1 makes the creation fail.
  if (callWindowProc(this, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || !IsWindow(handle)) {
    // The caller keeps the object; only the window goes.
    if (IsWindow(handle)) {
      // The view may have joined the document before a derived handler refused, so it leaves it
      // again. m_keepObject stops PostNcDestroy from deleting the object that the caller still
      // holds.
      if (m_pDocument) m_pDocument->RemoveView(this);
      m_keepObject = true;
      CWnd::DestroyWindow();
      m_keepObject = false;
    }
    m_hWnd = nullptr;
    return FALSE;
  }
  impl->initialised = true;
  impl->lastSize = widget->size();
  if (frame) {
    // The view is listed only after it was made successfully, and m_pFrame is set together with
    // the entry because the destructor uses it to take the entry out again.
    frame->m_views.push_back(this);
    m_pFrame = frame;
  }
  widget->setVisible((style & WS_VISIBLE) != 0);
  return TRUE;
}

void CView::PostNcDestroy() {
  // A view that failed to be made stays with its maker, which deletes it.
  if (!m_keepObject) delete this;
}

// A derived OnCreate has to call this one, or the view does not join its document. Without a
// context or a document the view is still created.
int CView::OnCreate(LPCREATESTRUCT createStruct) {
  auto* context = createStruct ? static_cast<CCreateContext*>(createStruct->lpCreateParams) : nullptr;
  if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnPaint() {
  CPaintDC dc(this);
  // The device context is prepared before drawing, so an override that sets the mapping or origin
  // affects OnDraw.
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

// A null sender differs from this view, so the default OnUpdate repaints it.
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView* sender, LPARAM, CObject*) {
  // The view that made the change is left out: a view that passes itself as sender has to repaint
  // itself.
  if (sender != this) Invalidate(TRUE);
}

void CView::OnActivateView(BOOL activate, CView* activatedView, CView*) {
  if (activate && activatedView == this) {
    // A hidden view does not ask for the focus, and a deactivation does nothing here.
    if (QWidget* w = widgetOf(m_hWnd); w && w->isVisible()) SetFocus();
  }
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The view's own message map is tried first; the document sees a command only if the view did
  // not handle it.
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
