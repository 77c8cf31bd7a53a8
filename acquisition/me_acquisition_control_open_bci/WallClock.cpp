// wallClockSeconds on the system's real-time clock.
#include "WallClock.h"

#include <ctime>

double wallClockSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
