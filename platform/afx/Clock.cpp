// The process clock on CLOCK_MONOTONIC and the tests' virtual clock.
#include "afx/Clock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <map>
#include <thread>

namespace afx {
namespace {

// Supplies time and waiting in microseconds through a replaceable Clock. The process clock maps
// onto CLOCK_MONOTONIC, while the virtual clock moves only when advanceUs or setUs is called.
// Virtual waiters register their condition variable in the shared State, recheck in short real
// slices and are notified by setUs. A test can call waitForSleepers before advancing, so that the
// waiters are already counted.
uint64_t monotonicUs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1'000'000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

void nanosleepUntilUs(uint64_t us) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(us / 1'000'000u);
  ts.tv_nsec = static_cast<long>((us % 1'000'000u) * 1000u);
  // The deadline is absolute, so restarting after a signal does not lengthen the sleep.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

class ProcessClock final : public Clock {
 public:
  uint64_t nowUs() const override { return monotonicUs(); }
  void sleepUntilUs(uint64_t deadlineUs) override {
    if (deadlineUs > monotonicUs()) nanosleepUntilUs(deadlineUs);
  }
  void preciseSleepUntilUs(uint64_t deadlineUs) override {
    constexpr uint64_t kSpinUs = 500;
    // Sleeps to 500 us before the deadline and spins through the rest, so a late wake-up within
    // that margin does no harm. A deadline of 10000 seen at 0 sleeps until 9500.
    if (deadlineUs > monotonicUs() + kSpinUs) nanosleepUntilUs(deadlineUs - kSpinUs);
    while (monotonicUs() < deadlineUs) {
    }
  }
  bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override {
    // The condition variable's steady clock is CLOCK_MONOTONIC too, so the deadline carries over.
    using namespace std::chrono;
    // UINT64_MAX means no deadline; converted to the steady clock's finer ticks it would overflow.
    if (deadlineUs == UINT64_MAX) {
      cv.wait(lock, ready);
      return true;
    }
    const steady_clock::time_point until{duration_cast<steady_clock::duration>(microseconds(deadlineUs))};
    return cv.wait_until(lock, until, ready);
  }
  int64_t pollBudgetUs(uint64_t deadlineUs) const override {
    // A negative budget stands for waiting without limit.
    if (deadlineUs == UINT64_MAX) return -1;
    const uint64_t now = monotonicUs();
    return deadlineUs > now ? static_cast<int64_t>(deadlineUs - now) : 0;
  }
};

ProcessClock g_processClock;
std::atomic<Clock*> g_clock{&g_processClock};

}  // namespace

Clock& processClock() { return g_processClock; }
Clock& clock() { return *g_clock.load(std::memory_order_acquire); }
// Null puts the process clock back. The pointer is only stored, so the caller must keep the clock
// alive while it is set.
void setClock(Clock* c) { g_clock.store(c ? c : &g_processClock, std::memory_order_release); }

// Virtual waiters block on their own condition variables in real-time slices and look at the
// virtual time after each; an advance notifies every registered one at once.
struct VirtualClock::State {
  std::atomic<uint64_t> now;
  // Guards waiters, listeners and nextId; now and sleeping are atomic and are read without it.
  mutable std::mutex registry;
  std::condition_variable sleepCv;  // for sleepUntilUs
  std::mutex sleepMutex;
  std::map<int, std::condition_variable*> waiters;
  std::map<int, std::function<void()>> listeners;
  int nextId = 1;
  std::atomic<int> sleeping{0};
  explicit State(uint64_t start) : now(start) {}
};

namespace {
// Bounds the delay when a notification falls between a waiter's check and its wait, since setUs
// does not hold the waiter's mutex.
constexpr auto kVirtualSlice = std::chrono::milliseconds(2);
}

VirtualClock::VirtualClock(uint64_t startUs) : m_state(new State(startUs)) {}
VirtualClock::~VirtualClock() { delete m_state; }

uint64_t VirtualClock::nowUs() const { return m_state->now.load(std::memory_order_acquire); }

void VirtualClock::sleepUntilUs(uint64_t deadlineUs) {
  std::unique_lock lock(m_state->sleepMutex);
  // The predicate is never true, so only the virtual deadline ends the sleep.
  waitUntil(lock, m_state->sleepCv, deadlineUs, [] { return false; });
}

bool VirtualClock::waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadlineUs,
                             const std::function<bool()>& ready) {
  // Readiness is tested before the deadline, so a condition already met gives true even when the
  // time has passed.
  if (ready()) return true;
  if (nowUs() >= deadlineUs) return false;
  int id;
  {
    std::lock_guard reg(m_state->registry);
    id = m_state->nextId++;
    m_state->waiters[id] = &cv;
  }
  m_state->sleeping.fetch_add(1);
  bool result = false;
  for (;;) {
    if (ready()) {
      result = true;
      break;
    }
    if (nowUs() >= deadlineUs) break;
    cv.wait_for(lock, kVirtualSlice);
  }
  m_state->sleeping.fetch_sub(1);
  // Removed under the registry lock, so setUs cannot notify this condition variable after the
  // caller gets control back and perhaps destroys it.
  std::lock_guard reg(m_state->registry);
  m_state->waiters.erase(id);
  return result;
}

int64_t VirtualClock::pollBudgetUs(uint64_t deadlineUs) const {
  if (deadlineUs != UINT64_MAX && nowUs() >= deadlineUs) return 0;
  // At most one slice (2000 us) even without a deadline, so a polling caller soon looks at the
  // virtual time again.
  return std::chrono::duration_cast<std::chrono::microseconds>(kVirtualSlice).count();
}

int VirtualClock::addListener(std::function<void()> onAdvance) {
  std::lock_guard reg(m_state->registry);
  const int id = m_state->nextId++;
  m_state->listeners[id] = std::move(onAdvance);
  return id;
}

void VirtualClock::removeListener(int id) {
  std::lock_guard reg(m_state->registry);
  m_state->listeners.erase(id);
}

void VirtualClock::advanceUs(uint64_t us) { setUs(nowUs() + us); }

void VirtualClock::setUs(uint64_t us) {
  std::lock_guard reg(m_state->registry);
  // Time never runs backwards: an earlier value leaves now unchanged, yet waiters and listeners
  // are still called.
  if (us > nowUs()) m_state->now.store(us, std::memory_order_release);
  for (auto& [id, cv] : m_state->waiters) cv->notify_all();
  // Listeners run with the registry locked, so they must not add or remove listeners, set the time
  // or start a virtual wait.
  for (auto& [id, f] : m_state->listeners) f();
}

int VirtualClock::sleepers() const { return m_state->sleeping.load(); }

bool VirtualClock::waitForSleepers(int n, int realTimeoutMs) const {
  // The timeout is in real time, because virtual time may be standing still meanwhile.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(realTimeoutMs);
  while (sleepers() < n) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

}  // namespace afx
