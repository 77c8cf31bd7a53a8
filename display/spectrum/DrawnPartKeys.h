// The keys that move the drawn part of the one-channel spectrum windows (sensor and virtual):
// the keypad digits 4, 6, 8, 2, or the arrow keys, step the first time point back and forward
// and the first band up and down.
#pragma once

#include "afx/Types.h"

namespace spctmkeys {

// True for one of the four move keys (arrows, or keypad digits without `arrows`).
bool isMoveKey(UINT key, bool arrows);
// The first time point and band after a move key: by timeStep and bandStep, held inside
// 0 .. times - 1 and 0 .. bands - 1 (0 when there are none). Steps and positions are held far
// inside the integer range first, so that no sum overflows. Another key changes nothing.
void stepDrawnPart(UINT key, bool arrows, INT64& time, INT64& band, INT64 timeStep, INT64 bandStep, INT64 times,
                   INT64 bands);

}  // namespace spctmkeys
