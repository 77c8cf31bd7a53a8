// Cursors of the system's resources, SetCursor, and the WM_SETCURSOR message that asks a window,
// whenever the mouse comes over it or moves on it, which cursor to show there: a control's
// default handling asks its dialog; a window that answers FALSE shows its default cursor.
//
//   BEGIN_MESSAGE_MAP(CMyDialog, CDialogEx)
//     ON_WM_SETCURSOR()
//   END_MESSAGE_MAP()
//   BOOL CMyDialog::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
//     if (picking) {
//       ::SetCursor(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(3101)));
//       return TRUE;
//     }
//     return CDialogEx::OnSetCursor(window, hitTest, message);
//   }
//
// Cursors of the resources are drawn by the layer (a cross with a small square of a colour made
// from the id), since the original images are not available.
#pragma once

#include "afxui/MessageMap.h"
#include "afxui/Wnd.h"

struct HCURSOR__;
typedef HCURSOR__* HCURSOR;

// The hit-test code of WM_SETCURSOR (low word of lParam) over a window's client area.
inline constexpr UINT HTCLIENT = 1;

// A cursor of the system's resources (a MAKEINTRESOURCE id); null for a named resource.
HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR resource);
// Shows the cursor over the window whose WM_SETCURSOR is being answered; the one set before.
HCURSOR SetCursor(HCURSOR cursor);
// The cursor set last.
HCURSOR GetCursor();

namespace afxui {
HCURSOR loadCursor(UINT resourceId);
// The id a cursor was loaded with (0 for an unknown handle); lets tests check cursors.
UINT cursorResourceId(HCURSOR cursor);
}  // namespace afxui

// ON_WM_SETCURSOR(): afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message); window
// is the one under the mouse, message the mouse message that caused the question.
namespace afxui::mm {
template <class T, class C>
MessageMapEntry setCursor(BOOL (C::*fn)(CWnd*, UINT, UINT)) {
  return {WM_SETCURSOR, 0, 0, 0, [fn](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {
            return (static_cast<T*>(t)->*fn)(CWnd::FromHandle(reinterpret_cast<HWND>(w)), LOWORD(l), HIWORD(l));
          }};
}
}  // namespace afxui::mm
#define ON_WM_SETCURSOR() ::afxui::mm::setCursor<ThisClass>(&ThisClass::OnSetCursor),

namespace afxui::input {
// The mouse comes over a control of the window (id 0: the window itself), as when the pointer
// enters it (WM_SETCURSOR); false when there is no such control.
bool pointAt(CWnd& window, int id);
// The cursor shown over a control of the window (id 0: the window itself); null for the
// window's default cursor.
HCURSOR cursorOver(CWnd& window, int id);
}  // namespace afxui::input
