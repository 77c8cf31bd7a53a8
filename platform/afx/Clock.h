// The process's clock for deadlines and sleeps: the steady clock of the system, or a virtual
// clock that a test sets in its place and advances by hand.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace afx {

class Clock {
 public:
  virtual ~Clock() = default;
  // Microseconds on a monotonic time line (CLOCK_MONOTONIC for the process clock).
  virtual uint64_t nowUs() const = 0;
  uint64_t nowMs() const { return nowUs() / 1000; }
  // Returns at the deadline or later; no busy wait.
  virtual void sleepUntilUs(uint64_t deadlineUs) = 0;
  // Returns at the deadline with little overshoot: sleeps to half a millisecond before it,
  // then spins (trigger pulses and trains).
  virtual void preciseSleepUntilUs(uint64_t deadlineUs) = 0;
  // Waits on `cv` (with `lock` held on its mutex) until `ready()` or the deadline; returns
  // ready(). Whoever makes ready() true notifies `cv`.
  virtual bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadlineUs,
                         const std::function<bool()>& ready) = 0;
  // How long a poll() on file descriptors may block, at most, for a deadline on this clock
  // (microseconds, -1 without end when the deadline is UINT64_MAX): the real time left for the
  // process clock, a short slice for a virtual clock (whose time does not pass by itself).
  virtual int64_t pollBudgetUs(uint64_t deadlineUs) const = 0;
  // Called after every change of a virtual clock's time (the process clock never calls it),
  // so that threads blocked in poll() can be woken. Returns an id for removeListener.
  virtual int addListener(std::function<void()> onAdvance) { (void)onAdvance; return 0; }
  // After it returns, the listener is not running and will not be called again.
  virtual void removeListener(int id) { (void)id; }

  void sleepForUs(uint64_t us) { sleepUntilUs(nowUs() + us); }
  void sleepForMs(uint64_t ms) { sleepUntilUs(nowUs() + ms * 1000); }
};

// The clock in use: the process clock unless a test has set another.
Clock& clock();
// Sets the clock in use (nullptr: the process clock again). Set it before starting the threads
// that use it; it must outlive them.
void setClock(Clock* clock);
Clock& processClock();

// Time that passes only when the test says: sleepers and waiters wake when it reaches their
// deadline.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(uint64_t startUs = 1'000'000);
  ~VirtualClock() override;

  uint64_t nowUs() const override;
  void sleepUntilUs(uint64_t deadlineUs) override;
  void preciseSleepUntilUs(uint64_t deadlineUs) override { sleepUntilUs(deadlineUs); }
  bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override;
  int64_t pollBudgetUs(uint64_t deadlineUs) const override;
  int addListener(std::function<void()> onAdvance) override;
  void removeListener(int id) override;

  void advanceUs(uint64_t us);
  void advanceMs(uint64_t ms) { advanceUs(ms * 1000); }
  // Moves the time forward to `us` (never back).
  void setUs(uint64_t us);
  // Threads now blocked in sleepUntilUs or waitUntil with a deadline.
  int sleepers() const;
  // Waits (on the real clock, up to `realTimeoutMs`) until at least `n` threads sleep.
  bool waitForSleepers(int n, int realTimeoutMs = 5000) const;

 private:
  struct State;
  State* m_state;
};

// Puts a clock in use for a scope (tests).
class ScopedClock {
 public:
  explicit ScopedClock(Clock& c) { setClock(&c); }
  ~ScopedClock() { setClock(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

}  // namespace afx
