// The Fastrak pty peer.
#include "pdi/testing/FastrakPtyPeer.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace pdi::testing {

// Plays a Fastrak at the far end of a pty: a thread started here, if the pty opened, gathers
// incoming bytes, cuts them into commands in run() and answers them in handle(). Binary records
// come from recordSet(), sent once for 'P' or repeatedly while continuous output is on. The test's
// thread and the peer's thread share the stations, command log and output list under m_mutex,
// while the flags and the record counter are atomic.
FastrakPtyPeer::FastrakPtyPeer(int comNumber) : m_pty(comNumber) {
  if (m_pty.ok()) m_thread = std::thread([this] { run(); });
}

FastrakPtyPeer::~FastrakPtyPeer() {
  // The flag must be set before the join, or run() would not end. The thread is not joinable if
  // the pty failed to open.
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

void FastrakPtyPeer::setStation(int station, std::array<float, 3> position, std::array<float, 3> euler) {
  std::lock_guard lock(m_mutex);
  m_stations[station] = {position, euler};
}

std::vector<std::string> FastrakPtyPeer::commands() const {
  std::lock_guard lock(m_mutex);
  return m_commands;
}

std::vector<int> FastrakPtyPeer::outputList() const {
  std::lock_guard lock(m_mutex);
  return m_list;
}

// Builds one record per station: three header bytes, then the listed items. The list 2, 4, 1 gives
// 3 + 12 + 12 + 2 = 29 bytes.
std::string FastrakPtyPeer::recordSet() {
  std::lock_guard lock(m_mutex);
  std::string out;
  for (const auto& [station, values] : m_stations) {
    out.push_back(m_damaged ? 'x' : '0');
    out.push_back(char('0' + station));
    out.push_back(' ');
    for (int item : m_list) {
      // Stays null for items already written as text, so no floats follow them.
      const float* v = nullptr;
      float zeros[4] = {0, 0, 0, 0};
      switch (item) {
        case 1: out += "\r\n"; break;
        case 2: v = values.first.data(); break;
        case 4: v = values.second.data(); break;
        case 16: out += " 0"; break;
        default: v = zeros; break;
      }
      if (v) {
        const int n = item == 11 ? 4 : 3;
        out.append(reinterpret_cast<const char*>(v), size_t(n) * 4);
      }
    }
    ++m_records;
  }
  return out;
}

void FastrakPtyPeer::handle(const std::string& cmd) {
  {
    std::lock_guard lock(m_mutex);
    // Logged before the answer goes out, so a test that has seen the reply finds its command. The
    // block frees the mutex for recordSet(), which locks it again.
    m_commands.push_back(cmd);
  }
  switch (cmd[0]) {
    case 'S': m_pty.send(std::string("21S  3  0  0  Fastrak\r\n")); break;
    case 'l': {
      std::string states = "21l";
      std::lock_guard lock(m_mutex);
      for (int s = 1; s <= 4; ++s) states.push_back(m_stations.count(s) ? '1' : '0');
      states += "\r\n";
      m_pty.send(states);
      break;
    }
    case 'O': {
      std::vector<int> list;
      // Parsing starts after the first comma, which skips the station: "O1,2,4,1\r" gives 2, 4, 1.
      size_t p = cmd.find(',');
      while (p != std::string::npos) {
        list.push_back(std::atoi(cmd.c_str() + p + 1));
        p = cmd.find(',', p + 1);
      }
      // Lists for other stations are logged but not kept; station 1's list shapes the records of
      // all stations.
      if (cmd.size() > 1 && cmd[1] == '1') {
        std::lock_guard lock(m_mutex);
        m_list = list;
      }
      break;
    }
    case 'P': m_pty.send(recordSet()); break;
    case 'C': m_continuous = true; break;
    case 'c': m_continuous = false; break;
    default: break;
  }
}

void FastrakPtyPeer::run() {
  std::string pending;
  auto nextRecord = std::chrono::steady_clock::now();
  while (!m_stop) {
    pollfd f{m_pty.master(), POLLIN, 0};
    // The 2 ms limit lets the loop come back to check m_stop and the continuous output when no
    // bytes arrive.
    poll(&f, 1, 2);
    char buf[256];
    const ssize_t n = ::read(m_pty.master(), buf, sizeof buf);
    if (n > 0) pending.append(buf, size_t(n));
    // Commands: one letter, or a letter with arguments ending in CR.
    while (!pending.empty()) {
      const char c = pending[0];
      if (c == 'O' || c == 'l') {
        const size_t cr = pending.find('\r');
        // An unfinished command stays in pending until its CR arrives in a later read.
        if (cr == std::string::npos) break;
        handle(pending.substr(0, cr + 1));
        pending.erase(0, cr + 1);
      } else {
        // Other commands are split into single bytes, so "I2" is logged as "I" and then "2".
        handle(std::string(1, c));
        pending.erase(0, 1);
      }
    }
    if (m_continuous && std::chrono::steady_clock::now() >= nextRecord) {
      m_pty.send(recordSet());
      // Counted from after the send, so a delay does not cause a burst of records.
      nextRecord = std::chrono::steady_clock::now() + std::chrono::milliseconds(8);
    }
  }
}

}  // namespace pdi::testing
