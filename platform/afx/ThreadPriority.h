// Thread priorities the Win32 way, on the scheduler's niceness of the calling thread: each level
// above normal is 5 nice steps more urgent, each below 5 steps less (idle and time-critical at
// the ends). Raising a thread above the process needs the privilege to do so; without it the
// call fails and the thread runs on as it was, as a Linux program's would.
#pragma once

#include "afx/Types.h"

inline constexpr int THREAD_PRIORITY_IDLE = -15;
inline constexpr int THREAD_PRIORITY_LOWEST = -2;
inline constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
inline constexpr int THREAD_PRIORITY_NORMAL = 0;
inline constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
inline constexpr int THREAD_PRIORITY_HIGHEST = 2;
inline constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

namespace afx {

// Sets the calling thread's priority relative to the process; TRUE when the scheduler took it,
// FALSE (nothing changed) for a level it refuses, a raise without the privilege among them.
BOOL setCurrentThreadPriority(int priority);
// The calling thread's priority level, from its niceness relative to the process's.
int currentThreadPriority();

}  // namespace afx
