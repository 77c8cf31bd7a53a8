#include "afx/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr int kNicePerLevel = 5;

pid_t threadId() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// The process's niceness: that of its first thread, which the others start from. It is taken
// once: read at each call, the first thread's own changes would move it, so that on that
// thread a second lowering compounds the first and every level reads back as normal.
int processNice() {
  static const int base = [] {
    errno = 0;
    const int n = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
    return errno ? 0 : n;
  }();
  return base;
}

int niceOfLevel(int priority, int base) {
  if (priority <= THREAD_PRIORITY_IDLE) return 19;
  if (priority >= THREAD_PRIORITY_TIME_CRITICAL) return -20;
  return std::clamp(base - priority * kNicePerLevel, -20, 19);
}

}  // namespace

namespace afx {

BOOL setCurrentThreadPriority(int priority) {
  const bool known = priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL ||
                     (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST);
  if (!known) return FALSE;
  return ::setpriority(PRIO_PROCESS, static_cast<id_t>(threadId()), niceOfLevel(priority, processNice())) == 0
             ? TRUE
             : FALSE;
}

int currentThreadPriority() {
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(threadId()));
  if (errno) return THREAD_PRIORITY_NORMAL;
  const int base = processNice();
  if (nice == 19 && base < 19 - 2 * kNicePerLevel) return THREAD_PRIORITY_IDLE;
  if (nice == -20 && base > -20 + 2 * kNicePerLevel) return THREAD_PRIORITY_TIME_CRITICAL;
  return (base - nice) / kNicePerLevel;
}

}  // namespace afx
