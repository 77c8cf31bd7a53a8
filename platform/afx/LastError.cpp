// One last-error code per thread, shared by every platform layer that reports Win32 codes.
#include "afx/LastError.h"

namespace {
thread_local DWORD t_lastError = 0;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }
