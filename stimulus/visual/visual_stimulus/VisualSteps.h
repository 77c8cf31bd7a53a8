// What the stepped kinds (motion, zoom) share: the most steps one stimulus may have, and the
// wait for a later step's time that a stopped run ends.
#pragma once

#include "stimulus/items/stimulus_general/StimPara.h"

#include "afx/Clock.h"

#include <algorithm>
#include <cstdint>

namespace visualsteps {

// Each step is a prepared full-screen frame: a damaged record must not ask for millions.
inline constexpr int kMaxSteps = 500;

inline int clampSteps(int steps) { return std::clamp(steps, 1, kMaxSteps); }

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
