// The calling thread's last error code, as the Win32 GetLastError and SetLastError keep it.
#pragma once

#include "afx/Types.h"

DWORD GetLastError();
void SetLastError(DWORD code);
