// Mouse messages of a window made with CWnd::CreateEx: the left button and moves reach the
// window's WindowProc as WM_LBUTTONDOWN, WM_MOUSEMOVE and WM_LBUTTONUP with the client point in
// lParam (x in the low word, y in the high word, as MAKELPARAM packs them) and in wParam
// MK_LBUTTON while the left button is down, MK_SHIFT and MK_CONTROL while those keys are held.
// Tests press, move and release the mouse through the same Qt events the real mouse sends.
#pragma once

#include "afx/Geometry.h"
#include "afxui/Wnd.h"

inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;

inline LPARAM makePointLParam(int x, int y) {
  return static_cast<LPARAM>((static_cast<DWORD>(static_cast<WORD>(y)) << 16) | static_cast<WORD>(x));
}
inline CPoint pointFromLParam(LPARAM lParam) {
  return CPoint(static_cast<short>(lParam & 0xFFFF), static_cast<short>((lParam >> 16) & 0xFFFF));
}

namespace afxui {
// Starts delivering the mouse messages of the window (and shows the cross cursor over it when
// crossCursor is true); FALSE when the window does not exist.
BOOL routeMouseMessages(CWnd* window, bool crossCursor);
}  // namespace afxui

namespace afxui::input {
// The left button pressed, the mouse moved (button held), the button released at a client
// point; false when the window does not exist.
bool mouseDown(CWnd& window, CPoint point);
bool mouseMove(CWnd& window, CPoint point);
bool mouseUp(CWnd& window, CPoint point);
}  // namespace afxui::input
