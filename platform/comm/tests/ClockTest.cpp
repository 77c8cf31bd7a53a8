// The process clock and the virtual clock that tests put in its place, with timeGetTime and
// Sleep on top.
#include "afx/Clock.h"

#include "afx/MultimediaTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(VirtualClock, TimeGetTimeAndSleepFollowIt) {
  afx::VirtualClock vc(5'000'000);
  afx::ScopedClock use(vc);
  EXPECT_EQ(timeGetTime(), 5000u);
  std::atomic<bool> woke{false};
  std::thread sleeper([&] {
    Sleep(50);
    woke = true;
  });
  ASSERT_TRUE(vc.waitForSleepers(1));
  vc.advanceMs(49);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(woke);
  vc.advanceMs(1);
  sleeper.join();
  EXPECT_TRUE(woke);
  EXPECT_EQ(timeGetTime(), 5050u);
  EXPECT_EQ(vc.sleepers(), 0);
}

TEST(VirtualClock, WaitsEndAtTheirDeadlineOrWhenReady) {
  afx::VirtualClock vc;
  std::mutex m;
  std::condition_variable cv;
  bool ready = false;
  std::atomic<int> result{-1};
  const uint64_t deadline = vc.nowUs() + 1000;
  std::thread waiter([&] {
    std::unique_lock lock(m);
    result = vc.waitUntil(lock, cv, deadline, [&] { return ready; }) ? 1 : 0;
  });
  ASSERT_TRUE(vc.waitForSleepers(1));
  vc.advanceUs(999);
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(result, -1);
  vc.advanceUs(1);
  waiter.join();
  EXPECT_EQ(result, 0);
  // Made ready before the deadline.
  std::thread waiter2([&] {
    std::unique_lock lock(m);
    result = vc.waitUntil(lock, cv, UINT64_MAX, [&] { return ready; }) ? 1 : 0;
  });
  ASSERT_TRUE(vc.waitForSleepers(1));
  {
    std::lock_guard lock(m);
    ready = true;
  }
  cv.notify_all();
  waiter2.join();
  EXPECT_EQ(result, 1);
  // The listeners hear every advance and nothing after their removal.
  int heard = 0;
  const int id = vc.addListener([&] { ++heard; });
  vc.advanceUs(5);
  vc.setUs(vc.nowUs() - 1);  // never backwards, but still told
  EXPECT_EQ(heard, 2);
  vc.removeListener(id);
  vc.advanceUs(5);
  EXPECT_EQ(heard, 2);
}

TEST(ProcessClock, SleepsNeverEndEarlyAndPreciseOnesEndClose) {
  afx::Clock& c = afx::processClock();
  EXPECT_EQ(&afx::clock(), &c);
  for (int i = 0; i < 5; ++i) {
    const uint64_t deadline = c.nowUs() + 3000;
    c.sleepUntilUs(deadline);
    EXPECT_GE(c.nowUs(), deadline);
  }
  uint64_t best = UINT64_MAX;
  for (int i = 0; i < 5; ++i) {
    const uint64_t deadline = c.nowUs() + 2000;
    c.preciseSleepUntilUs(deadline);
    const uint64_t now = c.nowUs();
    ASSERT_GE(now, deadline);
    best = std::min(best, now - deadline);
  }
  // Generous: a loaded machine may be late, but not on every one of five.
  EXPECT_LT(best, 2000u);
  EXPECT_EQ(c.pollBudgetUs(UINT64_MAX), -1);
  EXPECT_EQ(c.pollBudgetUs(0), 0);
  const DWORD t0 = timeGetTime();
  Sleep(5);
  EXPECT_GE(timeGetTime() - t0, 5u);
}
