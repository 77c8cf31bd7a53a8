// What the stepped kinds (motion, zoom) share: the most steps one stimulus may have, and the
// wait for a later step's time that a stopped run ends.
#pragma once

#include "stimulus/items/stimulus_general/StimPara.h"

#include "afx/Clock.h"

#include <algorithm>
#include <cstdint>

#include <unistd.h>

namespace visualsteps {

// A stimulus has at least one step; there is no upper limit.
inline int clampSteps(int steps) { return std::max(steps, 1); }

// Whether `steps` prepared full-screen frames of w x h (each a texture and its drawing copy)
// fit in half the machine's memory: more would end the program instead of failing the
// preparation (a damaged record can ask for millions).
inline bool framesFitMemory(int steps, int width, int height) {
  const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return true;
  const double need = 2.0 * 4.0 * double(std::max(width, 1)) * double(std::max(height, 1)) * double(steps);
  return need <= 0.5 * double(pages) * double(pageSize);
}

// A coordinate computed wider, held to what an int can take (damaged records can hold any value).
inline int toInt(double v) {
  if (!(v == v)) return 0;
  return int(std::clamp(v, -2147483648.0, 2147483647.0));
}
inline int addInt(int a, int b) { return toInt(double(a) + double(b)); }

// A drawing coordinate: far beyond any screen, yet leaving the drawing code room to add to it.
inline int coord(double v) {
  if (!(v == v)) return 0;
  return int(std::clamp(v, -16777216.0, 16777216.0));
}

// The box (x, y)-(x + w, y + h) in drawing coordinates.
struct Box {
  int left, top, right, bottom;
};
inline Box box(double x, double y, double w, double h) { return Box{coord(x), coord(y), coord(x + w), coord(y + h)}; }

// Sleeps until the deadline in slices of at most 1 ms, the last one precise: 1 then, 0 as soon
// as the run is stopped.
inline int waitUntilUs(uint64_t deadlineUs) {
  afx::Clock& clock = afx::clock();
  for (uint64_t now = clock.nowUs(); now < deadlineUs; now = clock.nowUs()) {
    if (CStimPara8Stim::getRTStop()) return 0;
    if (deadlineUs - now <= 1000) clock.preciseSleepUntilUs(deadlineUs);
    else clock.sleepUntilUs(now + 1000);
  }
  return CStimPara8Stim::getRTStop() ? 0 : 1;
}

}  // namespace visualsteps
