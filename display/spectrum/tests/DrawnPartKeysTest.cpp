// The move keys of the one-channel spectrum windows: which keys move, the steps held inside
// the spectrum (an empty one included), and steps far beyond the integer range.
#include "display/spectrum/DrawnPartKeys.h"

#include "afxui/Keyboard.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(DrawnPartKeys, ArrowsOrKeypadDigitsAreTheMoveKeys) {
  for (UINT k : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) {
    EXPECT_TRUE(spctmkeys::isMoveKey(k, true));
    EXPECT_FALSE(spctmkeys::isMoveKey(k, false));
  }
  for (UINT k : {VK_NUMPAD4, VK_NUMPAD6, VK_NUMPAD8, VK_NUMPAD2}) {
    EXPECT_TRUE(spctmkeys::isMoveKey(k, false));
    EXPECT_FALSE(spctmkeys::isMoveKey(k, true));
  }
  EXPECT_FALSE(spctmkeys::isMoveKey(VK_HOME, false));
}

TEST(DrawnPartKeys, StepsStayInsideTheSpectrum) {
  constexpr INT64 huge = std::numeric_limits<INT64>::max();
  const struct Case {
    UINT key;
    INT64 time, band, timeStep, bandStep, times, bands;
    INT64 timeAfter, bandAfter;
  } cases[] = {
      {VK_RIGHT, 10, 5, 40, 40, 100, 50, 50, 5},   // forward by the step
      {VK_RIGHT, 80, 5, 40, 40, 100, 50, 99, 5},   // forward to the last time point
      {VK_LEFT, 10, 5, 40, 40, 100, 50, 0, 5},     // back to the first
      {VK_UP, 10, 5, 40, 40, 100, 50, 10, 45},     // up by the step
      {VK_UP, 10, 30, 40, 40, 100, 50, 10, 49},    // up to the last band
      {VK_DOWN, 10, 30, 40, 40, 100, 50, 10, 0},   // down to the first
      {VK_RIGHT, 0, 0, 40, 40, 0, 0, 0, 0},        // an empty spectrum keeps index 0
      {VK_UP, 0, 0, 40, 40, 0, 0, 0, 0},
      {VK_RIGHT, huge, 0, huge, 1, 100, 50, 99, 0},  // no overflow
      {VK_LEFT, -huge, 0, huge, 1, 100, 50, 0, 0},
      {VK_HOME, 10, 5, 40, 40, 100, 50, 10, 5},    // not a move key
  };
  for (const Case& c : cases) {
    INT64 t = c.time, b = c.band;
    spctmkeys::stepDrawnPart(c.key, true, t, b, c.timeStep, c.bandStep, c.times, c.bands);
    EXPECT_EQ(t, c.timeAfter) << c.key << " " << c.time;
    EXPECT_EQ(b, c.bandAfter) << c.key << " " << c.band;
  }
  INT64 t = 10, b = 5;
  spctmkeys::stepDrawnPart(VK_NUMPAD6, false, t, b, 40, 40, 100, 50);
  EXPECT_EQ(t, 50);
}

}  // namespace
