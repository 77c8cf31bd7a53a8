// The simulated tracker: an in-process tracker of any type whose stations hold positions and
// angles set by the caller, with continuous output at a set period and stylus presses on
// request. Registering it (ScopedSimTracker) makes discovery find it first.
#pragma once

#include "pdi/PdiLink.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace pdi {

class SimTracker : public std::enable_shared_from_this<SimTracker> {
 public:
  explicit SimTracker(ePiTrackerType type = PI_TRK_LIBERTY, ePiCommType comm = PI_CNX_USB);

  // Station values; stations with values are the active ones (bit n−1 of the map).
  void setStation(int station, const float position[3], const float euler[3]);
  void removeStation(int station);
  // One stylus press: a frame of every active station while stylus output runs.
  void pressStylus();
  // Period of continuous output frames, in milliseconds (at least 1).
  void setPeriodMs(int ms);
  // Makes the next reads fail as a lost link.
  void setBroken(bool broken);
  // What the device last set.
  CPDImdat dataList() const;
  int stylusMode(int station) const;
  int frames() const;

  std::unique_ptr<TrackerLink> makeLink();

 private:
  friend class SimLink;
  bool frame(std::vector<uint8_t>& out);

  mutable std::mutex m_mutex;
  std::condition_variable m_cv;
  ePiTrackerType m_type;
  ePiCommType m_comm;
  std::map<int, StationValues> m_stations;
  std::map<int, int> m_stylusModes;
  std::map<std::pair<char, int>, std::vector<float>> m_settings;
  std::string m_label;
  CPDImdat m_list;
  int m_periodMs = 4;
  int m_presses = 0;
  bool m_broken = false;
  uint32_t m_frameCount = 0;
  uint32_t m_timeMs = 0;
  int m_frames = 0;
};

// Registers a simulated tracker with discovery while the object lives.
class ScopedSimTracker {
 public:
  explicit ScopedSimTracker(std::shared_ptr<SimTracker> tracker);
  ~ScopedSimTracker();
  ScopedSimTracker(const ScopedSimTracker&) = delete;
  ScopedSimTracker& operator=(const ScopedSimTracker&) = delete;
  SimTracker& tracker() { return *m_tracker; }

 private:
  std::shared_ptr<SimTracker> m_tracker;
  int m_id;
};

}  // namespace pdi
