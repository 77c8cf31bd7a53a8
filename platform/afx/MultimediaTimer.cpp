// The multimedia clock and Sleep on the clock in use (afx::clock()), so that tests can put a
// virtual clock under them.
#include "afx/MultimediaTimer.h"

#include "afx/Clock.h"

DWORD timeGetTime() { return static_cast<DWORD>(afx::clock().nowMs()); }

void Sleep(DWORD ms) { afx::clock().sleepForMs(ms); }
