// Mouse messages of the windows that take them (views, windows made with CWnd::CreateEx,
// dialogs that ask for them): the left button and moves reach the window's WindowProc as
// WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP and WM_LBUTTONDBLCLK (the second press of a
// double click, after the first press and release) with the client point in lParam (x in the
// low word, y in the high word, as MAKELPARAM packs them) and MK_LBUTTON, MK_SHIFT, MK_CONTROL
// in wParam. As on Windows, while a window holds the capture (CWnd::SetCapture) it gets every
// mouse message; otherwise a press or double click goes to the window it is on, and a move or
// release to the window under the mouse, also when the button went down in another one (a
// drag from one view into another). Each mouse message outside a capture comes after
// WM_SETCURSOR (Cursor.h). Tests press, move and release the mouse through the same Qt events
// the real mouse sends.
#pragma once

#include "afx/Geometry.h"
#include "afxui/Wnd.h"

inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;

inline LPARAM makePointLParam(int x, int y) {
  return static_cast<LPARAM>((static_cast<DWORD>(static_cast<WORD>(y)) << 16) | static_cast<WORD>(x));
}
inline CPoint pointFromLParam(LPARAM lParam) {
  return CPoint(static_cast<short>(lParam & 0xFFFF), static_cast<short>((lParam >> 16) & 0xFFFF));
}

// ON_WM_LBUTTONDOWN(), ON_WM_LBUTTONUP(), ON_WM_MOUSEMOVE(), ON_WM_LBUTTONDBLCLK():
// afx_msg void OnLButtonDown(UINT flags, CPoint point) and the like; CWnd's do nothing.
namespace afxui::mm {
template <class T, class C>
MessageMapEntry mouse(UINT msg, void (C::*fn)(UINT, CPoint)) {
  return {msg, 0, 0, 0, [fn](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {
            (static_cast<T*>(t)->*fn)(static_cast<UINT>(w), pointFromLParam(l));
            return 0;
          }};
}
}  // namespace afxui::mm
#define ON_WM_LBUTTONDOWN() ::afxui::mm::mouse<ThisClass>(WM_LBUTTONDOWN, &ThisClass::OnLButtonDown),
#define ON_WM_LBUTTONUP() ::afxui::mm::mouse<ThisClass>(WM_LBUTTONUP, &ThisClass::OnLButtonUp),
#define ON_WM_MOUSEMOVE() ::afxui::mm::mouse<ThisClass>(WM_MOUSEMOVE, &ThisClass::OnMouseMove),
#define ON_WM_LBUTTONDBLCLK() ::afxui::mm::mouse<ThisClass>(WM_LBUTTONDBLCLK, &ThisClass::OnLButtonDblClk),

// The wheel: WM_MOUSEWHEEL goes to the window that holds the capture, else to the window that
// routes mouse messages, with the key flags in the low word of wParam, the signed delta (one
// notch is WHEEL_DELTA, forward positive) in the high word, and the screen point in lParam.
// ON_WM_MOUSEWHEEL(): afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint).
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr int WHEEL_DELTA = 120;
namespace afxui::mm {
template <class T, class C>
MessageMapEntry mouseWheel(BOOL (C::*fn)(UINT, short, CPoint)) {
  return {WM_MOUSEWHEEL, 0, 0, 0, [fn](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT {
            return (static_cast<T*>(t)->*fn)(LOWORD(w), static_cast<short>(HIWORD(w)), pointFromLParam(l));
          }};
}
}  // namespace afxui::mm
#define ON_WM_MOUSEWHEEL() ::afxui::mm::mouseWheel<ThisClass>(&ThisClass::OnMouseWheel),

namespace afxui {
// Starts delivering the mouse messages of the window (and makes the cross its own cursor when
// crossCursor is true); FALSE when the window does not exist.
BOOL routeMouseMessages(CWnd* window, bool crossCursor);
}  // namespace afxui

namespace afxui::input {
// The left button pressed, the mouse moved (button held), the button released at a client
// point; false when the window does not exist.
bool mouseDown(CWnd& window, CPoint point);
bool mouseMove(CWnd& window, CPoint point);
bool mouseUp(CWnd& window, CPoint point);
// The mouse moved without a button over the window.
bool mouseHover(CWnd& window, CPoint point);
// With the button held since it went down in `pressed`, the mouse moved or was released over
// a client point of `over`: Qt gives these events to `pressed`, as the real mouse does.
bool dragMove(CWnd& pressed, CWnd& over, CPoint point);
bool dragRelease(CWnd& pressed, CWnd& over, CPoint point);
// The second press of a double click (the first press and release are not sent).
bool mouseDoubleClick(CWnd& window, CPoint point);
// A press with the Shift key held.
bool mouseDownShift(CWnd& window, CPoint point);
// The wheel turned by delta (WHEEL_DELTA per notch, forward positive) over a client point.
bool mouseWheel(CWnd& window, CPoint point, int delta);
// A right click at a client point: the context-menu event of the real click, given to the
// widget under the point, which passes it on to its parents as the real one does.
bool rightClick(CWnd& window, CPoint point);
}  // namespace afxui::input
