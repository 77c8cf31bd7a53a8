/*
 * Steps a virtual clock by hand, so that the stopwatch's readings can be checked exactly on both
 * sides of its interval.
 */
#include "outside/common_tool/DadodavozTimerx.h"

#include "afx/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(DadodavozTimerx, MeasuresFromTheLastStartOnTheClockInUse) {
  afx::VirtualClock clock;
  afx::ScopedClock use(clock);
  CDadodavozTimerx t;
  EXPECT_FALSE(t.isStarted());
  EXPECT_EQ(t.getElapsedMs(), 0u);
  t.setInterval(8);
  EXPECT_EQ(t.isIntervalPassed(), 0);  // not started
  EXPECT_EQ(t.start(), 1);
  // One microsecond short of the 8 ms interval; the division to milliseconds cuts 7999 down to 7.
  clock.advanceUs(7999);
  EXPECT_EQ(t.getElapsedUs(), 7999u);
  EXPECT_EQ(t.getElapsedMs(), 7u);
  EXPECT_EQ(t.isIntervalPassed(), 0);
  clock.advanceUs(1);
  EXPECT_EQ(t.isIntervalPassed(), 1);
  t.start();
  EXPECT_EQ(t.getElapsedUs(), 0u);
  EXPECT_EQ(t.isIntervalPassed(), 0);
  t.setInterval(-5);
  EXPECT_EQ(t.getInterval(), 0);
  EXPECT_EQ(t.isIntervalPassed(), 1);
}

}  // namespace
