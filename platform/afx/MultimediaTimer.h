// The multimedia clock of Win32: milliseconds on a steady clock, wrapping at 2^32.
#pragma once

#include "afx/Types.h"

DWORD timeGetTime();
