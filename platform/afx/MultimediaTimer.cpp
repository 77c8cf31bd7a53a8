// The multimedia clock and Sleep on the clock in use (afx::clock()), so that tests can put a
// virtual clock under them.
#include "afx/MultimediaTimer.h"

#include "afx/Clock.h"

#include <thread>

DWORD timeGetTime() { return static_cast<DWORD>(afx::clock().nowMs()); }

void Sleep(DWORD ms) {
  // Sleep(0) gives up the rest of the time slice, as polling loops expect.
  if (ms == 0) std::this_thread::yield();
  else afx::clock().sleepForMs(ms);
}
