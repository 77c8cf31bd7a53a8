// Mouse cursors: the system's standard shapes (IDC_ARROW, IDC_WAIT, ...), the program's cursor
// resources by number (pictures the program registers, like bitmap resources), SetCursor, and the wait cursor of command targets and of the application.
//
// A window that routes mouse messages (views, windows made with CreateEx, dialogs that ask for
// it) gets WM_SETCURSOR before each mouse message that is not captured; dialogs and their
// controls get it whenever the mouse comes over them or moves on them. A control's default
// handling asks its parent first. A handler that calls SetCursor and returns TRUE keeps its
// cursor, otherwise the window's own cursor is shown:
//
//   BOOL CMyView::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
//     if (mode == 2) { ::SetCursor(AfxGetApp()->LoadCursor(IDC_MOVE_X)); return TRUE; }
//     return CView::OnSetCursor(window, hitTest, message);
//   }
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afxui/Wnd.h"

#include <vector>

struct HCURSOR__;
typedef HCURSOR__* HCURSOR;

// Standard cursors (LoadCursor with a null instance, CWinApp::LoadStandardCursor).
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_APPSTARTING MAKEINTRESOURCE(32650)

inline constexpr UINT HTCLIENT = 1;

// A standard cursor (null instance) or a cursor resource of the program (any other instance,
// as AfxGetResourceHandle gives it); null for a resource that was not registered. The same id
// gives the same handle every time; cursors are never freed.
HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR resource);
BOOL DestroyCursor(HCURSOR cursor);
// Shows the cursor over the window that has the mouse (the capture window, else the one the
// last mouse message went to); null hides it. The previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The mouse position in screen coordinates. FALSE for a null point.
BOOL GetCursorPos(LPPOINT point);

// ON_WM_SETCURSOR(): afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
// message is the mouse message that follows (WM_MOUSEMOVE, WM_LBUTTONDOWN...).
namespace afxui::mm {
template <class T, class C>
MessageMapEntry setCursor(BOOL (C::*fn)(CWnd*, UINT, UINT)) {
  return {WM_SETCURSOR, 0, 0, 0, [fn](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {
            return (static_cast<T*>(t)->*fn)(CWnd::FromHandle(reinterpret_cast<HWND>(w)), LOWORD(l), HIWORD(l));
          }};
}
}  // namespace afxui::mm
#define ON_WM_SETCURSOR() ::afxui::mm::setCursor<ThisClass>(&ThisClass::OnSetCursor),

namespace afxui {

// A cursor resource drawn as rows of characters: 'X' black, 'o' white, anything else
// transparent; the hot spot is the point of the picture that the mouse position names.
struct CursorPicture {
  std::vector<const char*> rows;
  CPoint hotSpot;
};
// Registers the picture of a cursor resource for the life of the program; false when the id
// is taken (the first registration stays).
bool registerCursorResource(UINT id, const CursorPicture& picture);
class CursorResourceRegistration {
 public:
  CursorResourceRegistration(UINT id, const CursorPicture& picture) { registerCursorResource(id, picture); }
};

// The resource number or standard id a cursor was loaded with (0 for null).
UINT cursorId(HCURSOR cursor);
inline UINT cursorResourceId(HCURSOR cursor) { return cursorId(cursor); }
// The cursor a window shows now (its own cursor until SetCursor gave it another).
HCURSOR cursorOf(const CWnd& window);
// Whether a wait cursor (CWaitCursor, BeginWaitCursor) is shown now.
bool waitCursorShown();
// The counted wait cursor behind CWaitCursor, BeginWaitCursor and CWinApp::DoWaitCursor; only
// the user-interface thread shows one, other threads' calls do nothing.
void beginWaitCursor();
void endWaitCursor();

}  // namespace afxui

namespace afxui::input {
// The mouse comes over a control of the window (id 0: the window itself), as when the pointer
// enters it (WM_SETCURSOR); false when there is no such control.
bool pointAt(CWnd& window, int id);
// The cursor chosen through SetCursor over a control of the window (id 0: the window itself);
// null while it shows its own cursor.
HCURSOR cursorOver(CWnd& window, int id);
}  // namespace afxui::input
