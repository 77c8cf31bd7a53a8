#include "afx/ThreadPriority.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <thread>

namespace {

// Runs f on a thread of its own, so that the test's own thread keeps its priority.
template <class F>
void onThread(F f) {
  std::thread t(f);
  t.join();
}

TEST(ThreadPriority, LoweringIsTakenAndReadBack) {
  onThread([] {
    EXPECT_EQ(afx::currentThreadPriority(), THREAD_PRIORITY_NORMAL);
    ASSERT_EQ(afx::setCurrentThreadPriority(THREAD_PRIORITY_BELOW_NORMAL), TRUE);
    EXPECT_EQ(afx::currentThreadPriority(), THREAD_PRIORITY_BELOW_NORMAL);
    ASSERT_EQ(afx::setCurrentThreadPriority(THREAD_PRIORITY_LOWEST), TRUE);
    EXPECT_EQ(afx::currentThreadPriority(), THREAD_PRIORITY_LOWEST);
    ASSERT_EQ(afx::setCurrentThreadPriority(THREAD_PRIORITY_IDLE), TRUE);
    EXPECT_EQ(afx::currentThreadPriority(), THREAD_PRIORITY_IDLE);
  });
}

// The process's first thread, whose niceness the process's is, reads back the levels it sets, and a
// second lowering does not compound the first. A child process is used: its only thread is its first.
TEST(ThreadPriority, TheFirstThreadReadsBackItsOwnLevels) {
  EXPECT_EXIT(
      {
        errno = 0;
        const int before = ::getpriority(PRIO_PROCESS, 0);
        const bool ok = afx::setCurrentThreadPriority(THREAD_PRIORITY_BELOW_NORMAL) &&
                        afx::currentThreadPriority() == THREAD_PRIORITY_BELOW_NORMAL &&
                        afx::setCurrentThreadPriority(THREAD_PRIORITY_LOWEST) &&
                        afx::currentThreadPriority() == THREAD_PRIORITY_LOWEST &&
                        ::getpriority(PRIO_PROCESS, 0) == std::min(before + 10, 19);
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ThreadPriority, ARaiseIsTakenOrRefusedWithoutChange) {
  onThread([] {
    const BOOL raised = afx::setCurrentThreadPriority(THREAD_PRIORITY_ABOVE_NORMAL);
    // Taken with the privilege to raise, refused without it: either way the level read back says so.
    EXPECT_EQ(afx::currentThreadPriority(), raised ? THREAD_PRIORITY_ABOVE_NORMAL : THREAD_PRIORITY_NORMAL);
  });
  onThread([] {
    EXPECT_EQ(afx::setCurrentThreadPriority(7), FALSE) << "no such level";
    EXPECT_EQ(afx::currentThreadPriority(), THREAD_PRIORITY_NORMAL);
  });
}

}  // namespace
