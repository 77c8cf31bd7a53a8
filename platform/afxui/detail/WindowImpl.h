// Private to the afxui sources (never included by the system's code): the Qt side of window
// handles, shared by the window, dialog and control implementations.
#pragma once

#include "afxui/DialogTemplate.h"
#include "afxui/Wnd.h"

#include "afx/Exception.h"

#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class QDialog;

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CMenu;
class QMenuBar;
class QTimer;
class CFont;
struct HCURSOR__;
struct HIMAGELIST__;

namespace afxui::detail {

struct BitmapData;

inline QString toQ(const CString& s) { return QString::fromUtf16(s.GetString(), s.GetLength()); }
inline CString fromQ(const QString& s) {
  return CString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int>(s.size()));
}

// What the layer knows about one window besides its widget.
struct WindowImpl {
  HWND handle = nullptr;
  QPointer<QWidget> widget;
  bool topLevel = false;             // a dialog
  Control kind = Control::Text;      // for controls
  int id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  WindowImpl* parent = nullptr;      // the dialog of a control
  std::vector<WindowImpl*> children; // controls in template order
  CWnd* permanent = nullptr;         // the bound MFC object
  std::unique_ptr<CWnd> temporary;   // wrapper handed out by FromHandle when none is bound
  int quiet = 0;                     // > 0 while the layer itself changes the control
  DWORD eventMask = 0;               // rich edits: the notices asked for (ENM_CHANGE)
  int radioGroup = -1;
  bool initialised = false;          // WM_SIZE is delivered from then on
  bool destroying = false;           // DestroyWindow has begun (WM_DESTROY sent)
  QSize lastSize;
  std::map<UINT_PTR, QTimer*> timers;
  HICON icons[2] = {nullptr, nullptr};
  DialogBaseUnits baseUnits;
  int focusId = 0;                   // last control given the focus through the layer
  // List controls.
  DWORD listExStyle = 0;
  HIMAGELIST__* imageLists[3] = {nullptr, nullptr, nullptr};
  int columns = 0;
  int selectionMark = -1;
  // SetRedraw(FALSE) on a list: its viewport and header hold their repaints, the scroll position
  // then, and whether rows came or went meanwhile (the layout is then made once, on release).
  bool listRedrawHeld = false, listViewportHeld = false, listHeaderHeld = false, listLayoutPending = false;
  bool listScrolledWhileHeld = false;
  int listHeldScroll[2] = {0, 0};
  // Up-down controls: the range (lower, upper) and the position.
  int spinLower = 100;
  int spinUpper = 0;
  int spinPos = 0;
  // Number fields: the value the data exchange last showed and the text it showed it with, so
  // that a field left as shown gives that value back whole (DataExchange.cpp).
  bool numberShown = false;
  double shownNumber = 0;
  CString shownNumberText;
  // Scroll bars: range, page and position as the program set them, and the thumb while it is
  // dragged.
  int scrollMin = 0;
  int scrollMax = 0;
  UINT scrollPage = 0;
  int scrollPos = 0;
  int scrollTrack = 0;
  bool scrollTracking = false;
  // Icon and bitmap buttons.
  HICON buttonIcon = nullptr;
  CSize buttonBitmapSize{0, 0};
  // The font object GetFont hands out, made from the widget's font.
  std::shared_ptr<CFont> font;
  // Mouse: whether the window takes mouse messages, its own cursor (null: the arrow), the
  // cursor it shows now and whether that one was chosen through SetCursor rather than being
  // the window's own.
  bool routesMouse = false;
  HCURSOR__* classCursor = nullptr;
  HCURSOR__* shownCursor = nullptr;
  bool cursorChosen = false;
  // Painting (DC.cpp): the client area as the window's DCs last painted it.
  std::shared_ptr<BitmapData> surface;
  bool needsPaint = true;     // invalidated since the last WM_PAINT
  bool surfaceShown = false;  // a client DC drew on the surface: show it at the next paint
  // Top-level windows with a menu bar: the bar, the menu it shows (GetMenu), the menu a dialog
  // loaded from its template (a frame keeps its own), and the widget of a dialog's client area
  // below the bar, which holds the controls. Without it the window's widget is the client area.
  QPointer<QMenuBar> menuBar;
  CMenu* menu = nullptr;
  std::shared_ptr<CMenu> ownMenu;
  QPointer<QWidget> client;
};

// The property that keeps the caption of a button showing a bitmap in place of its text.
inline constexpr const char* kHiddenCaption = "afxuiHiddenCaption";

// Item roles of list controls and boxes.
constexpr int kItemDataRole = Qt::UserRole;
constexpr int kItemStateRole = Qt::UserRole + 1;
constexpr int kItemImageRole = Qt::UserRole + 2;

// Suppresses the notifications of a control while the layer changes it.
struct Quiet {
  explicit Quiet(WindowImpl* w) : impl(w) { if (impl) ++impl->quiet; }
  ~Quiet() { if (impl) --impl->quiet; }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;
  WindowImpl* impl;
};

// Registry of live windows (handles are never reused).
WindowImpl* createWindowImpl(QWidget* widget);
WindowImpl* implOf(HWND handle);
WindowImpl* implOfWidget(const QWidget* widget);  // the widget or its nearest registered parent
QWidget* widgetOf(HWND handle);
template <class W>
W* widgetAs(HWND handle) {
  return qobject_cast<W*>(widgetOf(handle));
}
// Unbinds every MFC object, stops the timers and forgets the window and its controls; the
// widget itself is deleted by the caller (or is already gone).
void releaseWindow(WindowImpl* impl);
// Releases the window of `handle` when Qt deletes its widget (with its parent window, or by the
// layer): the widget is gone by then, so the release forgets it without touching it.
void releaseWhenDestroyed(QWidget* widget, HWND handle);

// Work from another thread for the user-interface thread (CrossThread.cpp): what the calling
// thread did before happens before the work, and a waiting call returns after the work ran (or
// was dropped because the application ended), ordered so that race detectors see it. Both give
// false without an application.
// ensureUiQueue makes the queue this uses, on the user-interface thread (with the first window).
bool postToUiThread(std::function<void()> work);
bool runOnUiThreadAndWait(std::function<void()> work);
void ensureUiQueue();

// Delivers a message to the window's object on the UI thread (0 when the window is gone).
LRESULT deliver(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the object's WindowProc; an exception that leaves its handler is reported as below and the
// message's result is 0 (-1 for WM_CREATE: the window is not made).
LRESULT callWindowProc(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
// Shows the text of an exception that left the handler of `message` to `window`, as the
// framework does.
void reportHandlerException(const CException& e, UINT message, HWND window);
// Inside a catch block: reports the exception being handled when it is a CException, an
// allocation failure (as CMemoryException) or an index out of range (as CInvalidArgException);
// any other exception goes on to the caller.
void reportCaughtException(UINT message, HWND window);
// The window whose control notifications are locked out while its data exchange runs (null:
// none); OnCommand and OnNotify drop a control's notification to it.
HWND& lockedOutNotifyWindow();
// WM_COMMAND with the control's id and code to its dialog, unless the control is quiet.
void notifyCommand(WindowImpl* control, UINT code);
// WM_NOTIFY with a payload whose header is filled here.
LRESULT notifyParent(WindowImpl* control, NMHDR* header, UINT code);
// WM_SIZE with the widget's client size when it changed since the last one.
void sendSizeIfChanged(WindowImpl* impl);
// The widget of a window's client area (below the menu bar of a window that has one).
QWidget* clientWidgetOf(WindowImpl* impl);
// Places the menu bar and the client area of a window with a menu bar over its whole widget.
void layoutClientArea(WindowImpl* impl);
// Menu bars (Menu.cpp): shows the menu on the window's bar (null: an empty bar); its commands go
// to the window as WM_COMMAND. Each pop-up is filled from the menu when it opens, after a frame
// window's update handlers ran (OnInitMenuPopup), so the user meets the menu's current items,
// check marks and grey states.
void showMenuOnBar(WindowImpl* impl, QMenuBar* bar, CMenu* menu);

// Cursors (Cursor.cpp): shows a cursor chosen through SetCursor over the window, or the window's
// own cursor; WM_SETCURSOR to the window under the mouse (noted as the window SetCursor shows a
// cursor over) for the mouse message that follows it; the filter that asks a window that does
// not route its mouse messages (a dialog, a control) whenever the mouse comes over it or moves.
void showCursor(WindowImpl* impl, HCURSOR__* cursor);
void showClassCursor(WindowImpl* impl);
void askCursor(HWND handle, UINT mouseMessage);
void installCursorRouting(QWidget* widget);

// Icons and image lists.
QPixmap iconPixmap(HICON icon, int size);
// An icon of a picture that is no resource (kept for the process).
HICON iconFromPixmap(const QPixmap& pixmap);
QPixmap imageListPixmap(HIMAGELIST__* list, int index);
// The object of a window that is alive (the bound one or a temporary wrapper).
CWnd* wrapperOf(WindowImpl* impl);

// List controls: recomputes the selected/focused state of every row and, when notify is set,
// sends LVN_ITEMCHANGED for each row whose state changed.
void syncListStates(WindowImpl* list, bool notify);
// Keys: installs (once per application) the filter that offers every key event of a dialog
// to PreTranslateMessage; the Qt key of a virtual-key code and back (0 for keys not mapped).
void installKeyRouting();
int qtKeyOfVirtualKey(UINT virtualKey);
UINT virtualKeyOfQtKey(int qtKey);

// Painting: delivers the widget's paint events as WM_PAINT to a bound object (every window gets
// it when registered); CWnd::DefWindowProc notes that WM_PAINT found no handler.
void installPaintHook(QWidget* widget);
void noteDefaultPaint(HWND handle);

// Windows with controls (Dialog.cpp): sets a template's font and dialog base units on a
// window and gives the template's size in pixels; builds the template's controls in the
// window (in template order, with their groups and notifications); makes one control in code
// at a pixel rectangle of its window (visible only with WS_VISIBLE).
QSize applyTemplateFont(WindowImpl* impl, const DialogTemplate& tmpl);
void addTemplateControls(WindowImpl* impl, const DialogTemplate& tmpl);
WindowImpl* createChildControl(WindowImpl* parent, Control kind, const CString& text, DWORD style, const RECT& rect, int id);

// Scroll bars (ScrollBar.cpp): the user's clicks and drags as WM_HSCROLL / WM_VSCROLL.
void connectScrollBar(WindowImpl* bar);
// Sliders (Slider.cpp): the widget, which sends the user's moves as WM_HSCROLL / WM_VSCROLL.
QWidget* makeSlider(DWORD style, QWidget* parent);
// Link controls (Link.cpp): the widget, its text with markup, and NM_CLICK for its links.
QWidget* makeLink(const QString& markup, QWidget* parent);
void setLinkText(WindowImpl* link, const CString& markup);
CString linkText(const WindowImpl* link);
void connectLink(WindowImpl* link);
// IP address controls (IPAddress.cpp): the widget of four fields, EN_CHANGE for typing, and the
// dotted text of the fields.
QWidget* makeAddressControl(QWidget* parent);
void connectAddressControl(WindowImpl* impl);
CString addressText(const WindowImpl* impl);
void setAddressText(WindowImpl* impl, const CString& text);

// Owner-drawn list boxes (ListBoxOwnerDraw.cpp): paints and sizes the box's entries through
// WM_DRAWITEM and WM_MEASUREITEM to its parent.
void installListOwnerDraw(WindowImpl* list);

// Radio buttons: the buttons of the same group as the one given, in template order.
std::vector<WindowImpl*> radioGroupOf(WindowImpl* radio);

// Up-down controls: what one arrow does (UDN_DELTAPOS, then the new position).
void spinArrow(WindowImpl* spin, bool up);
// The focus notification of a control (EN_, CBN_ or LBN_SETFOCUS / KILLFOCUS).
void notifyFocus(WindowImpl* control, bool in);

// Runs the loop of one of Qt's own modal windows (message box, file dialog) as Windows runs a
// modal window: it takes the keyboard while it shows, and the window that had the keyboard
// before gets it back when it closes (without a window manager X11 would leave the keyboard on
// the root window). Returns what the loop returned.
int execTakingKeyboard(QDialog& dialog);

}  // namespace afxui::detail
