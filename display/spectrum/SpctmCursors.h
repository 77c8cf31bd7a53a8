// The cursors of the spectrum windows' mouse modes: selecting or picking, moving the picture,
// moving the wave, and switching a sensor's view.
#pragma once

#include "afx/Types.h"

namespace spctmcursor {

inline constexpr UINT kSelect = 2136, kMove = 2050, kMoveWave = 2103, kSwitchView = 2151;
// Shows one of them over the window that has the mouse (for the windows' WM_SETCURSOR).
void show(UINT cursor);

}  // namespace spctmcursor
