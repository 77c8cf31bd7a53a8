// The multimedia clock of Win32: milliseconds on a steady clock, wrapping at 2^32; and Sleep.
#pragma once

#include "afx/Types.h"

DWORD timeGetTime();

// Waits at least ms milliseconds on the calling thread.
void Sleep(DWORD ms);
