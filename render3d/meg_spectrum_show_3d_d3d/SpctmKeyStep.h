// The arrow-key step of a time-frequency selection in the spectrum-move mouse mode, shared by
// the spectral and the cross-channel 3D controls.
#pragma once

#include "afx/Types.h"
#include "afxui/Keyboard.h"

#include <algorithm>
#include <cstdint>

namespace spctmkeys {

// Left/right move the time index by timeStep, up/down the frequency index by freqStep, each
// kept inside a spectrum of timePoints x freqPoints. false for another key (nothing moves).
inline bool stepSelection(UINT key, int64_t& time, int64_t& freq, int64_t timeStep, int64_t freqStep,
                          int64_t timePoints, int64_t freqPoints) {
  switch (key) {
    case VK_LEFT: time = std::max<int64_t>(0, time - timeStep); return true;
    case VK_RIGHT: time = std::min<int64_t>(timePoints - 1, time + timeStep); return true;
    case VK_UP: freq = std::min<int64_t>(freqPoints - 1, freq + freqStep); return true;
    case VK_DOWN: freq = std::max<int64_t>(0, freq - freqStep); return true;
    default: return false;
  }
}

}  // namespace spctmkeys
