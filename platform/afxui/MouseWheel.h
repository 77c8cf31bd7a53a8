// The mouse wheel: over a window that takes mouse messages (MouseInput.h) it reaches the
// window's top-level window as WM_MOUSEWHEEL, with the delta (120 a notch, positive away from
// the user) in the high word of wParam, the MK_ flags in the low word and the screen point in
// lParam. Tests turn the wheel through the same Qt event the real wheel sends.
#pragma once

#include "afx/Geometry.h"
#include "afxui/Wnd.h"

inline constexpr UINT WM_MOUSEWHEEL = 0x020A;

namespace afxui::input {
// The wheel turned by delta over a client point of the window; false when it does not exist.
bool mouseWheel(CWnd& window, CPoint point, int delta);
}  // namespace afxui::input
