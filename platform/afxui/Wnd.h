// CCmdTarget and CWnd: MFC's window wrapper on top of the layer's Qt widgets, with window
// handles, messages (SendMessage/PostMessage, also from worker threads), key pre-translation
// and timers.
#pragma once

#include "afx/Geometry.h"
#include "afx/Object.h"
#include "afx/String.h"
#include "afxui/Keyboard.h"
#include "afxui/MessageMap.h"

class CDC;
class CDataExchange;
class CFont;
class CFrameWnd;
class CMenu;
class CScrollBar;

struct HICON__;
typedef HICON__* HICON;
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;
typedef POINT* LPPOINT;

// Window styles (the bits that the dialog templates and the windows use).
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_SIZEBOX = 0x00040000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;

inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// Where a window lies when it is neither minimised nor maximised, and its show state. The
// rectangle is in the parent's client coordinates for a child window, on the screen for a
// top-level one.
struct WINDOWPLACEMENT {
  UINT length = sizeof(WINDOWPLACEMENT);
  UINT flags = 0;
  UINT showCmd = 0;
  POINT ptMinPosition{};
  POINT ptMaxPosition{};
  RECT rcNormalPosition{};
};

// SetWindowPos flags.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;

// Button check states.
inline constexpr int BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2;

// What WM_CREATE carries (OnCreate's argument); lpCreateParams is the CCreateContext of a
// frame or view made by a document template.
struct HMENU__;
typedef HMENU__* HMENU;
struct tagCREATESTRUCT {
  LPVOID lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  HMENU hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0, cx = 0, y = 0, x = 0;
  LONG style = 0;
  LPCTSTR lpszName = nullptr;
  LPCTSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};
typedef tagCREATESTRUCT CREATESTRUCT;
typedef tagCREATESTRUCT* LPCREATESTRUCT;

// Owner drawing (WM_DRAWITEM, WM_MEASUREITEM): the kind of control, what changed and the entry's
// state.
struct HDC__;
typedef HDC__* HDC;
inline constexpr UINT ODT_MENU = 1, ODT_LISTBOX = 2, ODT_COMBOBOX = 3, ODT_BUTTON = 4;
inline constexpr UINT ODA_DRAWENTIRE = 0x0001, ODA_SELECT = 0x0002, ODA_FOCUS = 0x0004;
inline constexpr UINT ODS_SELECTED = 0x0001, ODS_GRAYED = 0x0002, ODS_DISABLED = 0x0004, ODS_CHECKED = 0x0008,
                      ODS_FOCUS = 0x0010;

// What the owner of an owner-drawn control gets to paint one entry: hDC paints the control's
// client area (CDC::FromHandle gives its object), rcItem is the entry in client coordinates.
struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HWND hwndItem = nullptr;
  HDC hDC = nullptr;
  RECT rcItem{};
  ULONG_PTR itemData = 0;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

// What the owner answers for an entry's size: itemHeight comes filled with the default height.
struct MEASUREITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  UINT itemHeight = 0;
  ULONG_PTR itemData = 0;
};
typedef MEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;

// Command codes of OnCmdMsg besides the control notifications: a menu, accelerator or toolbar
// command, and the question of an update handler (pExtra is then the CCmdUI).
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;

// Filled by OnCmdMsg when it is only asked whether a handler exists.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget = nullptr;
};

// CCmdTarget: the owner of a message map.
class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget() = default;
  ~CCmdTarget() override = default;

  // Runs the handler of a command (id and code) from this object's map chain; TRUE when one
  // took it. Routing classes (frames, views, documents) override it to offer the command to
  // other objects in MFC's order. With pHandlerInfo only says whether a handler exists, and
  // calls nothing.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  // The application's wait cursor, counted: shown from the first Begin to the last End
  // (Cursor.h); Restore shows it again after something else changed the cursor.
  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

 protected:
  static const ::afxui::MessageMap* GetThisMessageMap();
  virtual const ::afxui::MessageMap* GetMessageMap() const;
  // Runs the first matching entry of the map chain; false when none matches.
  bool dispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
};

// A window. m_hWnd is null until the window exists (a dialog after Create/DoModal, a control
// after DDX_Control or GetDlgItem); calls on a window that does not exist do nothing and
// return 0/FALSE/empty, as the system's code relies on cheap validity checks.
class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)
 public:
  CWnd();
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return GetSafeHwnd(); }
  // The permanent wrapper of a handle, else a temporary one owned by the window (null when dead).
  static CWnd* FromHandle(HWND hWnd);
  static CWnd* FromHandlePermanent(HWND hWnd);
  // Binds this object to an existing window (a control of a dialog); FALSE when it is bound already.
  BOOL Attach(HWND hWnd);
  HWND Detach();
  BOOL SubclassWindow(HWND hWnd) { return Attach(hWnd); }
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow() { return Detach(); }

  // Children.
  CWnd* GetDlgItem(int id) const;
  // The immediate child whose rectangle holds the point (client coordinates; hidden and
  // disabled children count, as Windows does), this window when none does, null outside it.
  CWnd* ChildWindowFromPoint(POINT point) const;
  int GetDlgCtrlID() const;
  CWnd* GetParent() const;
  void SetDlgItemText(int id, const CString& text);
  int GetDlgItemText(int id, CString& text) const;
  CString GetDlgItemText(int id) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int firstId, int lastId, int checkId);
  int GetCheckedRadioButton(int firstId, int lastId) const;

  // Text. Multi-line edits give line ends as "\r\n", as on Windows.
  void SetWindowText(const CString& text);
  void GetWindowText(CString& text) const;
  int GetWindowText(LPTSTR buffer, int maxCount) const;
  int GetWindowTextLength() const;

  // State and geometry. Rectangles of children are in the parent's client coordinates for
  // MoveWindow and in screen coordinates for GetWindowRect, as in Win32.
  BOOL EnableWindow(BOOL enable = TRUE);  // returns nonzero when the window was disabled
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int cmdShow);           // returns nonzero when the window was visible
  BOOL IsWindowVisible() const;           // the window and all its parents are shown
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  // showCmd is SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED, SW_HIDE for a hidden window.
  // Setting moves the window to the normal rectangle and gives it the show state.
  BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
  void GetClientRect(LPRECT rect) const;
  void GetWindowRect(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  // Both may be called from any thread; off the user-interface thread the repaint is queued.
  // A DC of the client area for drawing or measuring outside OnPaint, until ReleaseDC (1 for a
  // DC this gave out, else 0). It starts with the system font, as in Win32: select GetFont()
  // to measure the window's own text.
  CDC* GetDC();
  int ReleaseDC(CDC* dc);
  // The font the window shows its text in (owned by the window); SetFont changes it.
  CFont* GetFont() const;
  void SetFont(CFont* font, BOOL redraw = TRUE);

  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  void UpdateWindow();
  void RedrawWindow() { Invalidate(); UpdateWindow(); }
  CWnd* SetFocus();
  static CWnd* GetFocus();
  BOOL SetForegroundWindow();
  // Makes the window (or the top-level window it lies in) the active one; the one that was.
  CWnd* SetActiveWindow();
  static CWnd* GetActiveWindow();
  void BringWindowToTop();
  void CenterWindow(CWnd* alternateOwner = nullptr);
  HICON SetIcon(HICON icon, BOOL bigIcon);
  HICON GetIcon(BOOL bigIcon) const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  // Style bits are kept; those with a visible effect (WS_VISIBLE, WS_DISABLED, read-only edits,
  // single selection of lists) are applied.
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
  virtual BOOL DestroyWindow();
  // A top-level window without controls (see afxui/WndClass.h): the class name is not used,
  // WS_VISIBLE shows it, WS_CAPTION gives it a title bar, WS_EX_TOPMOST keeps it on top; the
  // rectangle is in screen pixels. FALSE when this object has a window already.
  BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int width,
                int height, HWND parent, UINT_PTR id);

  // Messages. SendMessage from a worker thread waits until the UI thread has run the handler
  // (so the UI thread must not wait for that worker meanwhile); PostMessage queues it for the
  // UI thread. Both give 0/FALSE when the window no longer exists.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void* unusedCallback = nullptr);
  BOOL KillTimer(UINT_PTR id);
  int MessageBox(const CString& text, const CString& caption = CString(), UINT type = MB_OK);

  // The frame the window sits in (its nearest frame parent) and the top-level frame; null when
  // there is none (Frame.h).
  CFrameWnd* GetParentFrame() const;
  CFrameWnd* GetTopLevelFrame() const;
  // Files and folders dropped on the window arrive as WM_DROPFILES (Drop.h).
  void DragAcceptFiles(BOOL accept = TRUE);

  // Data exchange: UpdateData(TRUE) reads the controls into the members, FALSE writes them;
  // FALSE when a field does not validate (the message is shown and the focus is on the field).
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  // The menu the window's menu bar shows (a frame's, or a dialog's whose template names one),
  // null without one.
  CMenu* GetMenu() const;

  // Entry point of every message: the message map, then DefWindowProc. A class that handles
  // messages before its map overrides this and calls the base for the rest.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Before a frame or view makes its window: the style and rectangle may be changed.
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);

  // The window that gets the mouse messages while the button is held (a drag), or null.
  CWnd* SetCapture();
  static CWnd* GetCapture();

  // Key messages (WM_KEYDOWN, WM_CHAR, WM_KEYUP...) are offered here before the focused control
  // sees them: first to the control's own bound object, then to its dialog and the dialog's
  // parents, until one returns TRUE, which swallows the key. pMsg->hwnd is the focused control.
  // The default offers it to nobody else and returns FALSE.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Offers the message to the bound objects from pMsg->hwnd up through its parents, stopping
  // after hWndStop (null: the top); TRUE when one of them took it.
  static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

 protected:
  virtual void DoDataExchange(CDataExchange* pDX);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // WM_COMMAND: a command without a control (menu, accelerator) runs only when its update
  // handler does not disable it; then OnCmdMsg.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Called after the window is gone (WM_NCDESTROY in MFC).
  virtual void PostNcDestroy() {}
  // WM_DRAWITEM / WM_MEASUREITEM to the object of the control they name; TRUE when it took them.
  BOOL reflectOwnerDraw(UINT message, WPARAM wParam, LPARAM lParam);
  // A message the window's parent reflects to it (WM_DRAWITEM, WM_MEASUREITEM of its entries);
  // TRUE when the window took it. The default takes none.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  // Default handlers that ON_WM_... entries of derived classes may call as the base behaviour.
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnShowWindow(BOOL show, UINT status);
  // The window's own painting (what it shows without a WM_PAINT handler).
  afx_msg void OnPaint();
  // Mouse (MouseInput.h), keys, focus and activation: nothing is done. OnSetCursor asks the
  // parent of a child window first; without its answer it shows the window's own cursor and
  // returns FALSE (Cursor.h).
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
  afx_msg void OnKeyUp(UINT key, UINT repeatCount, UINT flags);
  afx_msg void OnChar(UINT key, UINT repeatCount, UINT flags);
  afx_msg void OnSetFocus(CWnd* oldWindow);
  afx_msg void OnKillFocus(CWnd* newWindow);
  afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  // The entries of an owner-drawn control: reflected to the control's own object
  // (OnChildNotify), which draws or measures them. Also what a window without ON_WM_DRAWITEM
  // or ON_WM_MEASUREITEM does.
  afx_msg void OnDrawItem(int idCtl, LPDRAWITEMSTRUCT drawItem);
  afx_msg void OnMeasureItem(int idCtl, LPMEASUREITEMSTRUCT measureItem);

  static const ::afxui::MessageMap* GetThisMessageMap();
  const ::afxui::MessageMap* GetMessageMap() const override;

 private:
  friend class CDialog;
};

// Window-handle functions of Win32.
BOOL IsWindow(HWND hWnd);
BOOL ReleaseCapture();
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Icons. Icons of the system's resources are drawn by the layer (a small square of a colour
// made from the id, with the id's last digits), so that every icon id shows a distinct picture.
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPCTSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
HINSTANCE AfxGetResourceHandle();
HINSTANCE AfxGetInstanceHandle();
HICON LoadIcon(HINSTANCE instance, LPCTSTR resource);  // a MAKEINTRESOURCE id
BOOL DestroyIcon(HICON icon);

namespace afxui {
HICON loadIcon(UINT resourceId);
// The id an icon was loaded with (0 for an unknown handle); lets tests check window icons.
UINT iconResourceId(HICON icon);
}  // namespace afxui
