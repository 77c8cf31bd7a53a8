// The stepping of the waiting reads of the converter record and its Win32-style port.
#pragma once

#include "afx/Clock.h"
#include "afx/Types.h"

#include <algorithm>

namespace usbcom {

// A first try; then a sleep of the remainder of time-out / step and a try; then whole steps
// (at least one) until a try succeeds or the slept time reaches the time-out. Sleeps go
// through the afx clock: time-out 25 with step 10 sleeps 5, 10, 10.
template <class Attempt>
bool steppedWait(DWORD stepMs, DWORD timeoutMs, Attempt attempt) {
  stepMs = std::max<DWORD>(stepMs, 1);
  if (attempt()) return true;
  DWORD elapsed = 0;
  if (const DWORD remainder = timeoutMs % stepMs) {
    afx::clock().sleepForMs(remainder);
    if (attempt()) return true;
    elapsed = remainder;
  }
  do {
    afx::clock().sleepForMs(stepMs);
    elapsed += stepMs;
    if (attempt()) return true;
  } while (elapsed < timeoutMs);
  return false;
}

}  // namespace usbcom
