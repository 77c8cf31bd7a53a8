// Pieces of the paradigm run checks: a virtual time line that moves only when a thread sleeps,
// a flip clock that keeps every flip, and the two trigger receivers (a pty peer and the
// acquisition's network client) stamping arrivals on the monotonic clock.
#pragma once

#include "afx/Clock.h"
#include "comm/testing/PtyPeer.h"
#include "outside/wifi_net_for_computer_connect/AcqWinsockClient.h"
#include "outside/wifi_net_for_computer_connect/StimWinsockServer.h"
#include "stimulus/d3d/StimFlipClock.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace seqtest {

// Virtual time for a run: a sleep moves the time to its deadline at once (the run takes no real
// time and every wake-up is exactly on time), while a wait for an event (a write completing, a
// socket answering) is waited for in real time and costs no virtual time. Only when the event
// does not come within a real second, or by the time the virtual deadline has passed, does the
// wait end as a time-out. Keeps which threads moved the time.
class SleepJumpClock final : public afx::Clock {
 public:
  explicit SleepJumpClock(uint64_t startUs) : m_now(startUs) {}
  uint64_t nowUs() const override { return m_now.load(); }
  void sleepUntilUs(uint64_t deadlineUs) override { jump(deadlineUs); }
  void preciseSleepUntilUs(uint64_t deadlineUs) override { jump(deadlineUs); }
  bool waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override {
    if (ready()) return true;
    if (deadlineUs == UINT64_MAX) {
      cv.wait(lock, ready);
      return true;
    }
    const auto realEnd = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!ready()) {
      if (nowUs() >= deadlineUs || std::chrono::steady_clock::now() >= realEnd) {
        ++m_timeouts;
        return ready();
      }
      cv.wait_for(lock, std::chrono::milliseconds(1));
    }
    return true;
  }
  // A poll waits in real time for what is left of the virtual deadline, at most 20 ms a time.
  int64_t pollBudgetUs(uint64_t deadlineUs) const override {
    if (deadlineUs == UINT64_MAX) return -1;
    const uint64_t now = nowUs();
    return deadlineUs > now ? static_cast<int64_t>(std::min<uint64_t>(deadlineUs - now, 20'000)) : 0;
  }

  // The threads other than `other` whose sleeps moved the time.
  size_t movingThreads(std::thread::id other = {}) const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_movers.size() - m_movers.count(other);
  }
  int timeouts() const { return m_timeouts.load(); }

 private:
  void jump(uint64_t deadlineUs) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (deadlineUs <= m_now.load()) return;
    m_movers.insert(std::this_thread::get_id());
    m_now.store(deadlineUs);
  }
  std::atomic<uint64_t> m_now;
  std::atomic<int> m_timeouts{0};
  mutable std::mutex m_lock;
  std::set<std::thread::id> m_movers;
};

// The presenter's flip clock: a virtual vertical blank whose flips are all kept with the thread
// that presented; `onFlip` (when set) runs on the presenting thread with the flip time while
// the frame is on screen.
class RecordingVBlank final : public CStimFlipClock {
 public:
  explicit RecordingVBlank(unsigned rateHz = 60) : m_vblank(rateHz) {}
  uint64_t waitFlip(unsigned syncInterval) override {
    const uint64_t flip = m_vblank.waitFlip(syncInterval);
    {
      std::lock_guard<std::mutex> lock(m_lock);
      m_flips.push_back({flip, std::this_thread::get_id()});
    }
    if (onFlip) onFlip(flip);
    return flip;
  }
  // The flips presented by threads other than `other` (the window's own sign frames left out).
  std::vector<uint64_t> flips(std::thread::id other = {}) const {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<uint64_t> out;
    for (const auto& [at, thread] : m_flips)
      if (thread != other) out.push_back(at);
    return out;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_flips.clear();
  }
  const CVirtualVBlank& grid() const { return m_vblank; }
  std::function<void(uint64_t)> onFlip;

 private:
  CVirtualVBlank m_vblank;
  mutable std::mutex m_lock;
  std::vector<std::pair<uint64_t, std::thread::id>> m_flips;
};

// One trigger as a receiver saw it: its value and its arrival on the monotonic clock.
struct Arrival {
  int value;
  uint64_t atUs;
};

inline uint64_t monotonicUs() { return afx::processClock().nowUs(); }

// Reads what the serial trigger port writes to its pty, one byte per trigger, on a thread of
// its own.
class PtyArrivals {
 public:
  explicit PtyArrivals(comm::testing::PtyPeer& peer) : m_fd(peer.master()) {
    m_thread = std::thread([this] {
      while (!m_stop.load()) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 5) <= 0 || !(p.revents & POLLIN)) continue;
        unsigned char bytes[256];
        const ssize_t n = ::read(m_fd, bytes, sizeof bytes);
        const uint64_t at = monotonicUs();
        if (n <= 0) continue;
        std::lock_guard<std::mutex> lock(m_lock);
        for (ssize_t i = 0; i < n; ++i) m_arrivals.push_back({bytes[i], at});
      }
    });
  }
  ~PtyArrivals() {
    m_stop.store(true);
    if (m_thread.joinable()) m_thread.join();
  }
  PtyArrivals(const PtyArrivals&) = delete;
  PtyArrivals& operator=(const PtyArrivals&) = delete;
  std::vector<Arrival> arrivals() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_arrivals;
  }
  // Waits (real time) until n triggers came; what came.
  std::vector<Arrival> wait(size_t n, int timeoutMs = 5000) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (arrivals().size() < n && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return arrivals();
  }

 private:
  int m_fd;
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_lock;
  std::vector<Arrival> m_arrivals;
  std::thread m_thread;
};

// The acquisition's network trigger client connected to the server on 127.0.0.1, receiving on
// a thread of its own.
class NetArrivals {
 public:
  explicit NetArrivals(CStimWinsockServerqv& server) {
    server.setServer(CString("127.0.0.1"), 0);
    if (server.openNetPipe() != 1) return;
    m_client.setServer(CString("127.0.0.1"), server.getListenPort());
    m_client.setReceiveTimeoutMs(20);
    m_thread = std::thread([this] {
      int code = 0;
      while (!m_stop.load())
        if (m_client.receiveTrigIntegerV(code)) {
          const uint64_t at = monotonicUs();
          std::lock_guard<std::mutex> lock(m_lock);
          m_arrivals.push_back({code, at});
        }
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server.isClientConnected() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_ok = server.isClientConnected();
  }
  ~NetArrivals() {
    m_stop.store(true);
    m_client.wake();
    if (m_thread.joinable()) m_thread.join();
  }
  NetArrivals(const NetArrivals&) = delete;
  NetArrivals& operator=(const NetArrivals&) = delete;
  bool ok() const { return m_ok; }
  std::vector<Arrival> arrivals() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_arrivals;
  }
  std::vector<Arrival> wait(size_t n, int timeoutMs = 5000) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (arrivals().size() < n && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return arrivals();
  }

 private:
  CAcqWinsockClientqv m_client;
  bool m_ok = false;
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_lock;
  std::vector<Arrival> m_arrivals;
  std::thread m_thread;
};

// The p-th percentile (0-100, nearest rank) of the values; 0 for none.
inline int64_t percentile(std::vector<int64_t> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t rank = static_cast<size_t>(p / 100.0 * double(v.size()) + 0.999999);
  rank = std::clamp<size_t>(rank, 1, v.size());
  return v[rank - 1];
}

}  // namespace seqtest
