// A clock for schedule tests: time passes only by sleeping, each sleep moving the time to its
// deadline at once, so that the times of pulses, trains and time-outs can be read off exactly
// and a test never waits on the real clock.
#pragma once

#include "afx/Clock.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace testsupport {

class JumpClock final : public afx::Clock {
 public:
  explicit JumpClock(uint64_t startUs = 1'000'000) : m_now(startUs) {}

  uint64_t nowUs() const override { return m_now.load(); }
  void sleepUntilUs(uint64_t deadlineUs) override {
    uint64_t now = m_now.load();
    while (deadlineUs > now && !m_now.compare_exchange_weak(now, deadlineUs)) {
    }
  }
  // The deadlines of precise sleeps are kept in order (read them once the sleepers are done).
  void preciseSleepUntilUs(uint64_t deadlineUs) override {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      preciseDeadlines.push_back(deadlineUs);
    }
    sleepUntilUs(deadlineUs);
  }
  bool waitUntil(std::unique_lock<std::mutex>&, std::condition_variable&, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override {
    if (ready()) return true;
    sleepUntilUs(deadlineUs);
    return ready();
  }
  int64_t pollBudgetUs(uint64_t) const override { return 1000; }

  std::vector<uint64_t> preciseDeadlines;

 private:
  std::atomic<uint64_t> m_now;
  std::mutex m_mutex;
};

}  // namespace testsupport
