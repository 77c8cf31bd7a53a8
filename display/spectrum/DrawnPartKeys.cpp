// The move keys of the one-channel spectrum windows.
#include "display/spectrum/DrawnPartKeys.h"

#include "afxui/Keyboard.h"

#include <algorithm>

namespace {

// Turns a key press into a new first time point or band, using one of two key sets chosen by a
// flag. The key test and the step both look their keys up through moveKeys, so they agree on the
// set.
struct MoveKeys {
  UINT back, forward, up, down;
};

MoveKeys moveKeys(bool arrows) {
  if (arrows) return {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
  return {VK_NUMPAD4, VK_NUMPAD6, VK_NUMPAD8, VK_NUMPAD2};
}

// The sum or difference of two held values stays within 2^51 either way, well inside 64 bits.
INT64 held(INT64 v) { return std::clamp<INT64>(v, -(INT64(1) << 50), INT64(1) << 50); }

}  // namespace

bool spctmkeys::isMoveKey(UINT key, bool arrows) {
  const MoveKeys k = moveKeys(arrows);
  return key == k.back || key == k.forward || key == k.up || key == k.down;
}

void spctmkeys::stepDrawnPart(UINT key, bool arrows, INT64& time, INT64& band, INT64 timeStep, INT64 bandStep,
                              INT64 times, INT64 bands) {
  const MoveKeys k = moveKeys(arrows);
  if (key == k.back) time = std::max<INT64>(held(time) - held(timeStep), 0);
  // The max with 0 comes last because times of 0 makes the upper limit -1. With times 100, time 95
  // and timeStep 10, the sum 105 becomes 99.
  if (key == k.forward) time = std::max<INT64>(std::min<INT64>(held(time) + held(timeStep), times - 1), 0);
  if (key == k.up) band = std::max<INT64>(std::min<INT64>(held(band) + held(bandStep), bands - 1), 0);
  if (key == k.down) band = std::max<INT64>(held(band) - held(bandStep), 0);
}
