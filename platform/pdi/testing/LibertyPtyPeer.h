// A Liberty (or Patriot) on a pty for the tests: COM<n> is aliased to the pty's slave and a
// thread answers 'F1' (binary), 'U1', 'O*' (output list), 'P' (one frame per station, also
// ending continuous output) and 'C' (continuous output) with the stations' values.
#pragma once

#include "comm/testing/PtyPeer.h"
#include "pdi/PdiLink.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pdi::testing {

class LibertyPtyPeer {
 public:
  explicit LibertyPtyPeer(int comNumber = 8, bool patriot = false);
  ~LibertyPtyPeer();
  LibertyPtyPeer(const LibertyPtyPeer&) = delete;
  LibertyPtyPeer& operator=(const LibertyPtyPeer&) = delete;

  bool ok() const { return m_pty.ok(); }
  void setStation(const StationValues& values);
  std::vector<std::string> commands() const;
  CPDImdat outputList() const;
  // While set, a byte of junk goes out before every frame set.
  void setNoise(bool on) { m_noise = on; }

 private:
  void run();
  void handle(const std::string& cmd);
  std::string frames();

  comm::testing::PtyPeer m_pty;
  bool m_patriot;
  mutable std::mutex m_mutex;
  std::map<int, StationValues> m_stations;
  std::vector<std::string> m_commands;
  CPDImdat m_list;
  uint32_t m_count = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_continuous{false};
  std::atomic<bool> m_noise{false};
  std::thread m_thread;
};

}  // namespace pdi::testing
