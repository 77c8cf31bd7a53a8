// Copies of the primary screen's pixels. The grab can be replaced (tests hand a known picture
// instead of what the screen shows).
#pragma once

#include "afx/Geometry.h"
#include "afxui/Gdi.h"
#include "afxui/Wnd.h"

#include <functional>

namespace afxui {
// Fills the bitmap with the rectangle of the primary screen (screen pixels), made the
// rectangle's size; parts outside the screen are black. FALSE when there is no screen to copy
// from or the rectangle is empty (the bitmap is then left as it was).
using ScreenGrabber = std::function<BOOL(const CRect& rect, CBitmap& bitmap)>;
BOOL grabScreen(const CRect& rect, CBitmap& bitmap);
// Installs a grabber in place of the screen's; an empty one restores the screen. Returns the
// previous one.
ScreenGrabber setScreenGrabber(ScreenGrabber grabber);
// The active top-level window of the program (GetForegroundWindow), null when none is active.
HWND foregroundWindow();
}  // namespace afxui
