// A Fastrak on a pty for the tests: COM<n> is aliased to the pty's slave, and a thread answers
// the RS-232 commands the serial link sends ('S' status, 'l' station state, 'O' output list,
// 'P' one binary record per active station, 'C'/'c' continuous output) with the stations'
// values set by the test.
#pragma once

#include "comm/testing/PtyPeer.h"

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pdi::testing {

class FastrakPtyPeer {
 public:
  explicit FastrakPtyPeer(int comNumber = 7);
  ~FastrakPtyPeer();
  FastrakPtyPeer(const FastrakPtyPeer&) = delete;
  FastrakPtyPeer& operator=(const FastrakPtyPeer&) = delete;

  bool ok() const { return m_pty.ok(); }
  int comNumber() const { return m_pty.comNumber(); }
  void setStation(int station, std::array<float, 3> position, std::array<float, 3> euler);
  // Every command byte string received so far, in order ("P", "O1,2,4,1\r", ...).
  std::vector<std::string> commands() const;
  // The output list last set for station 1.
  std::vector<int> outputList() const;
  // Records written since the start.
  int records() const { return m_records.load(); }
  // While set, records go out with a damaged first byte.
  void setDamaged(bool on) { m_damaged = on; }

 private:
  void run();
  void handle(const std::string& cmd);
  std::string recordSet();

  comm::testing::PtyPeer m_pty;
  mutable std::mutex m_mutex;
  std::map<int, std::pair<std::array<float, 3>, std::array<float, 3>>> m_stations;
  std::vector<std::string> m_commands;
  std::vector<int> m_list{2, 4, 1};
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_continuous{false};
  std::atomic<bool> m_damaged{false};
  std::atomic<int> m_records{0};
  std::thread m_thread;
};

}  // namespace pdi::testing
