// The simulated tracker and its link.
#include "pdi/SimTracker.h"

#include <chrono>

namespace pdi {

// Answers tracker calls from memory: a SimLink shares ownership of a SimTracker and reads or
// changes its settings, stations and counters under the tracker's one mutex. The tracker's own
// setters play the part of the hardware by moving stations, adding presses or breaking the link,
// and the last two wake a link waiting in nextFrame. Both read paths end in SimTracker::frame,
// which appends one Liberty frame per station in the current data list. ScopedSimTracker offers
// such links to discovery through a registered provider.
class SimLink : public TrackerLink {
 public:
  explicit SimLink(std::shared_ptr<SimTracker> t) : m_t(std::move(t)) {}
  // The type and connection are set in the constructor and not changed afterwards, so these
  // getters take no lock.
  ePiTrackerType trackerType() const override { return m_t->m_type; }
  ePiCommType commType() const override { return m_t->m_comm; }
  CString description() const override { return CString("Simulated tracker"); }

  bool setDataList(const CPDImdat& list) override {
    std::lock_guard lock(m_t->m_mutex);
    m_t->m_list = list;
    return true;
  }
  bool stationMap(DWORD& map) override {
    std::lock_guard lock(m_t->m_mutex);
    if (m_t->m_broken) return false;
    map = 0;
    // Station 1 is bit 0, so stations 1 and 2 give 0x3. The range test keeps the shift within the
    // 32 bits of the map; a station outside it still gets frames.
    for (const auto& s : m_t->m_stations)
      if (s.first >= 1 && s.first <= 32) map |= DWORD(1) << (s.first - 1);
    return true;
  }
  bool setStylusMode(int station, int mode) override {
    std::lock_guard lock(m_t->m_mutex);
    if (station < 0)
      for (int s = 1; s <= 16; ++s) m_t->m_stylusModes[s] = mode;
    else
      m_t->m_stylusModes[station] = mode;
    return true;
  }
  // A negative station is spread over stations 1 to 4, so settings are stored under real station
  // numbers. 'R' and 'b' come before the empty test because they act without values.
  bool setValues(char command, int station, const std::vector<float>& v) override {
    std::lock_guard lock(m_t->m_mutex);
    if (command == 'R') {  // reset alignment
      // Erasing the 'A' entry makes values() fall back to its default alignment.
      for (int s = 1; s <= 4; ++s)
        if (station < 0 || s == station) m_t->m_settings.erase({'A', s});
      return true;
    }
    if (command == 'b') {  // clear boresight
      for (int s = 1; s <= 4; ++s)
        if (station < 0 || s == station) m_t->m_settings[{'G', s}] = {0, 0, 0};
      return true;
    }
    // Nothing is stored here, so an earlier value for the same command stays readable.
    if (v.empty()) return true;  // other controls: accepted
    if (station < 0)
      for (int s = 1; s <= 4; ++s) m_t->m_settings[{command, s}] = v;
    else
      m_t->m_settings[{command, station}] = v;
    return true;
  }
  bool values(char command, int station, std::vector<float>& out) override {
    std::lock_guard lock(m_t->m_mutex);
    auto it = m_t->m_settings.find({command, station});
    if (it != m_t->m_settings.end()) {
      out = it->second;
      return true;
    }
    // Defaults: identity alignment (origin, +x, +y points), zero elsewhere.
    static const std::map<char, std::vector<float>> kDefaults = {
        {'A', {0, 0, 0, 200, 0, 0, 0, 200, 0}}, {'G', {0, 0, 0}}, {'H', {1, 0, 0}}, {'I', {0}}, {'N', {0, 0, 0}},
        {'r', {0, 0, 0}}, {'v', {0, 1, 1, 0}}, {'x', {0, 1, 1, 0}}, {'y', {0}}};
    // A command with neither a stored value nor a default fails and leaves out untouched.
    auto d = kDefaults.find(command);
    if (d == kDefaults.end()) return false;
    out = d->second;
    return true;
  }
  bool setLabel(const std::string& label) override {
    std::lock_guard lock(m_t->m_mutex);
    m_t->m_label = label;
    return true;
  }
  bool label(std::string& out) override {
    std::lock_guard lock(m_t->m_mutex);
    out = m_t->m_label;
    return true;
  }
  // Clears the stored settings and the label; the stations, data list and stylus modes stay.
  bool resetConfig() override {
    std::lock_guard lock(m_t->m_mutex);
    m_t->m_settings.clear();
    m_t->m_label.clear();
    return true;
  }
  bool saveConfig() override { return true; }
  int frameRate() override {
    std::lock_guard lock(m_t->m_mutex);
    // Whole frames per second: 4 ms gives 250, and a period above 1000 ms gives 0. setPeriodMs
    // keeps the divisor at 1 or more.
    return 1000 / m_t->m_periodMs;
  }
  void resetFrameCount() override {
    std::lock_guard lock(m_t->m_mutex);
    m_t->m_frameCount = 0;
  }
  void resetTimeStamp() override {
    std::lock_guard lock(m_t->m_mutex);
    m_t->m_timeMs = 0;
  }
  bool readFrame(std::vector<uint8_t>& out, ePiErrCode& error) override {
    out.clear();
    // frame() locks the mutex itself, and std::mutex is not recursive, so no lock may be held
    // here.
    if (!m_t->frame(out)) {
      error = PI_LINK_ERR_LOST;
      return false;
    }
    return true;
  }
  bool startOutput(bool stylus) override {
    std::lock_guard lock(m_t->m_mutex);
    m_stylus = stylus;
    // Presses made before the start are dropped, and setting m_next to now makes the first
    // continuous frame due at once.
    m_t->m_presses = 0;
    m_next = std::chrono::steady_clock::now();
    return !m_t->m_broken;
  }
  bool stopOutput() override { return true; }
  bool nextFrame(std::vector<uint8_t>& out, int timeoutMs, ePiErrCode& error) override {
    out.clear();
    // One fixed deadline keeps early wake-ups from lengthening the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    {
      // The inner block releases the lock before frame() takes it again below.
      std::unique_lock lock(m_t->m_mutex);
      if (m_t->m_broken) {
        error = PI_LINK_ERR_LOST;
        return false;
      }
      if (m_stylus) {
        if (!m_t->m_cv.wait_until(lock, until, [&] { return m_t->m_presses > 0 || m_t->m_broken; })) {
          error = PI_LINK_ERR_TIMEOUT;
          return false;
        }
        if (m_t->m_broken) {
          error = PI_LINK_ERR_LOST;
          return false;
        }
        // One call uses up one press, so two quick presses give two frame sets.
        --m_t->m_presses;
      } else {
        // The next frame is due after the deadline: with 50 ms to go and a 20 ms timeout, wait out
        // the 20 ms unless the link breaks. m_next stays, so a later call still delivers that
        // frame.
        if (m_next > until) {
          m_t->m_cv.wait_until(lock, until, [&] { return m_t->m_broken; });
          error = m_t->m_broken ? PI_LINK_ERR_LOST : PI_LINK_ERR_TIMEOUT;
          return false;
        }
        // The result is not needed: either the frame is due, or the link broke and frame() reports
        // it.
        m_t->m_cv.wait_until(lock, m_next, [&] { return m_t->m_broken; });
        // Stepping from the due time rather than from now keeps the average rate; a caller that
        // falls behind gets the overdue frames without waiting.
        m_next += std::chrono::milliseconds(m_t->m_periodMs);
      }
    }
    if (!m_t->frame(out)) {
      error = PI_LINK_ERR_LOST;
      return false;
    }
    return true;
  }

 private:
  std::shared_ptr<SimTracker> m_t;
  bool m_stylus = false;
  std::chrono::steady_clock::time_point m_next;
};

SimTracker::SimTracker(ePiTrackerType type, ePiCommType comm) : m_type(type), m_comm(comm) {}

void SimTracker::setStation(int station, const float position[3], const float euler[3]) {
  std::lock_guard lock(m_mutex);
  StationValues& v = m_stations[station];
  v.station = station;
  for (int i = 0; i < 3; ++i) {
    v.position[i] = position[i];
    v.euler[i] = euler[i];
  }
}

void SimTracker::removeStation(int station) {
  std::lock_guard lock(m_mutex);
  m_stations.erase(station);
}

// The press is counted under the lock and announced after it, so a woken link need not wait for
// this thread to let go of the mutex.
void SimTracker::pressStylus() {
  {
    std::lock_guard lock(m_mutex);
    ++m_presses;
  }
  m_cv.notify_all();
}

void SimTracker::setPeriodMs(int ms) {
  std::lock_guard lock(m_mutex);
  m_periodMs = ms < 1 ? 1 : ms;
}

// The notification ends a wait in nextFrame before its timeout. Passing false lets reads succeed
// again.
void SimTracker::setBroken(bool broken) {
  {
    std::lock_guard lock(m_mutex);
    m_broken = broken;
  }
  m_cv.notify_all();
}

CPDImdat SimTracker::dataList() const {
  std::lock_guard lock(m_mutex);
  return m_list;
}

int SimTracker::stylusMode(int station) const {
  std::lock_guard lock(m_mutex);
  auto it = m_stylusModes.find(station);
  return it == m_stylusModes.end() ? PI_STYMODE_MOUSE : it->second;
}

int SimTracker::frames() const {
  std::lock_guard lock(m_mutex);
  return m_frames;
}

// Callers must not hold m_mutex. The counters move once per call, so the stations of one set share
// a count and a time, and the time advances by the period rather than by the clock. A broken link
// changes no counter; with no stations the call succeeds and appends nothing.
bool SimTracker::frame(std::vector<uint8_t>& out) {
  std::lock_guard lock(m_mutex);
  if (m_broken) return false;
  ++m_frameCount;
  m_timeMs += uint32_t(m_periodMs);
  ++m_frames;
  for (auto& s : m_stations) {
    s.second.frameCount = m_frameCount;
    s.second.timeStamp = m_timeMs;
    appendLibertyFrame(out, m_list, s.second);
  }
  return true;
}

// shared_from_this needs a tracker already owned by a shared_ptr; otherwise it throws
// std::bad_weak_ptr.
std::unique_ptr<TrackerLink> SimTracker::makeLink() { return std::make_unique<SimLink>(shared_from_this()); }

ScopedSimTracker::ScopedSimTracker(std::shared_ptr<SimTracker> tracker) : m_tracker(std::move(tracker)) {
  // The provider holds a weak pointer, so the registration itself does not keep the tracker alive;
  // once the tracker is gone it yields no link.
  std::weak_ptr<SimTracker> weak = m_tracker;
  m_id = addLinkProvider([weak](const CPDIser&) -> std::unique_ptr<TrackerLink> {
    auto t = weak.lock();
    return t ? t->makeLink() : nullptr;
  });
}

ScopedSimTracker::~ScopedSimTracker() { removeLinkProvider(m_id); }

}  // namespace pdi
