// Slider (trackbar) notifications: what the user does to a CSliderCtrl reaches its parent as
// WM_HSCROLL (WM_VSCROLL for TBS_VERT) with the slider's window in lParam, handled through
// ON_WM_HSCROLL / ON_WM_VSCROLL. Unlike a scroll bar the slider moves its thumb itself: when a
// message comes the position (GetPos) is already the new one. Dragging the thumb sends
// TB_THUMBTRACK for each new position and, on release, TB_THUMBPOSITION and TB_ENDTRACK (the
// position in the high word of wParam for the two thumb codes); a click on the channel beside
// the thumb moves it a page (TB_PAGEUP toward the minimum, TB_PAGEDOWN toward the maximum,
// repeated while the button is held) and the release sends TB_ENDTRACK; the Left and Up keys
// send TB_LINEUP, Right and Down TB_LINEDOWN, Page Up and Page Down the page codes, Home TB_TOP
// and End TB_BOTTOM, each followed by TB_ENDTRACK when the key is released; the wheel moves the
// thumb as Qt's sliders do (TB_LINEUP or TB_LINEDOWN by the way it went, then TB_ENDTRACK). Nothing is sent when the position would not
// change, nor for a position the program sets (SetPos, SetRange). An upright slider has its
// minimum at the top.
#pragma once

#include "afxui/Controls.h"
#include "afxui/ScrollBar.h"

#include <vector>

// Slider codes (low word of wParam); the same values as the scroll codes.
inline constexpr UINT TB_LINEUP = 0, TB_LINEDOWN = 1, TB_PAGEUP = 2, TB_PAGEDOWN = 3, TB_THUMBPOSITION = 4,
                      TB_THUMBTRACK = 5, TB_TOP = 6, TB_BOTTOM = 7, TB_ENDTRACK = 8;

namespace afxui::input {
// The mouse on a slider of a window, with real Qt mouse events at the place where the thumb's
// centre is shown for position `pos` (with more positions than pixels, the place of the
// nearest one a pixel gives): the left button pressed there (on the thumb when `pos` is the
// position, else on the channel), moved there with the button held, or released there. False
// when the control is not a usable (existing, enabled) slider.
enum class SliderMouse { Press, Move, Release };
bool sliderMouse(CWnd& window, int id, SliderMouse what, int pos);
// Presses the thumb where it is, drags it through the places of the positions given and lets
// it go at the last one.
bool sliderDrag(CWnd& window, int id, const std::vector<int>& positions);
// Presses and releases the left button on the channel at the place of `pos`.
bool sliderClick(CWnd& window, int id, int pos);
// Turns the wheel over the slider by whole notches (positive: away from the user).
bool sliderWheel(CWnd& window, int id, int notches);
// The slider's tick marks: 0 none, 1 below (right of a vertical one), 2 above (left), 3 both
// sides; -1 when the control is no slider.
int sliderTicks(CWnd& window, int id);
}  // namespace afxui::input
