#include "acquisition/me_acquisition_control_open_bci/WallClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// Seconds since 1970 UTC on the system clock, with the fraction of a second.
TEST(WallClock, SecondsSinceTheEpochWithFraction) {
  using namespace std::chrono;
  const double before = duration<double>(system_clock::now().time_since_epoch()).count();
  const double t0 = wallClockSeconds();
  const double after = duration<double>(system_clock::now().time_since_epoch()).count();
  EXPECT_GE(t0, before - 1e-3);
  EXPECT_LE(t0, after + 1e-3);
  std::this_thread::sleep_for(milliseconds(200));
  const double dt = wallClockSeconds() - t0;
  EXPECT_GT(dt, 0.19);
  EXPECT_LT(dt, 5.0);  // a loaded machine may oversleep, never by this much
}
