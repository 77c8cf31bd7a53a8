// The mouse-mode cursors of the cross-channel spectrum windows (resource numbers): picking a
// channel or a time-frequency point, dragging the window, picking the main channel and moving
// the pair's wave. Their pictures are drawn in SpctmCCCursors.cpp.
#pragma once

#include "afx/Types.h"

namespace spctmcxccursor {
inline constexpr UINT kPick = 3434, kMove = 3363, kPickMain = 3435, kMoveWave = 2134;
// Shows one of them over the window that has the mouse (for the windows' WM_SETCURSOR).
void show(UINT cursor);
}  // namespace spctmcxccursor
