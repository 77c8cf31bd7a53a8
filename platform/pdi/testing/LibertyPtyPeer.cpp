// The Liberty pty peer.
#include "pdi/testing/LibertyPtyPeer.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace pdi::testing {

// Plays a Liberty or Patriot at the far end of a pty, with a thread that runs only if the pty
// opened. run() cuts the incoming bytes into commands, handle() logs them and acts on them, and
// frames() encodes the stored stations with the current output list. The two threads share
// stations, log and list under m_mutex; the on/off switches are atomic.
LibertyPtyPeer::LibertyPtyPeer(int comNumber, bool patriot) : m_pty(comNumber), m_patriot(patriot) {
  if (m_pty.ok()) m_thread = std::thread([this] { run(); });
}

LibertyPtyPeer::~LibertyPtyPeer() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

void LibertyPtyPeer::setStation(const StationValues& values) {
  std::lock_guard lock(m_mutex);
  m_stations[values.station] = values;
}

std::vector<std::string> LibertyPtyPeer::commands() const {
  std::lock_guard lock(m_mutex);
  return m_commands;
}

CPDImdat LibertyPtyPeer::outputList() const {
  std::lock_guard lock(m_mutex);
  return m_list;
}

// Sends one count for the whole set, and puts the junk byte before the first station's frame only.
std::string LibertyPtyPeer::frames() {
  std::lock_guard lock(m_mutex);
  std::vector<uint8_t> out;
  if (m_noise) out.push_back('#');
  ++m_count;
  for (auto& [station, v] : m_stations) {
    // Prefix and count are set on a copy, so the values given by the test stay as they were.
    StationValues s = v;
    s.prefix[0] = m_patriot ? 'P' : 'L';
    s.prefix[1] = m_patriot ? 'A' : 'Y';
    s.frameCount = m_count;
    appendLibertyFrame(out, m_list, s);
  }
  return std::string(out.begin(), out.end());
}

void LibertyPtyPeer::handle(const std::string& cmd) {
  {
    std::lock_guard lock(m_mutex);
    m_commands.push_back(cmd);
  }
  if (cmd == "P") {
    // Cleared before the reply, so no continuous set follows the requested one.
    m_continuous = false;
    m_pty.send(frames());
  } else if (cmd == "C\r") {
    m_continuous = true;
  } else if (cmd.rfind("O*", 0) == 0) {
    CPDImdat list;
    // A new CPDImdat already holds default items, which would otherwise precede the received ones.
    list.Empty();
    // "O*,9,8,2,4,1\r" gives 9, 8, 2, 4, 1.
    size_t p = cmd.find(',');
    while (p != std::string::npos) {
      list.Append(std::atoi(cmd.c_str() + p + 1));
      p = cmd.find(',', p + 1);
    }
    std::lock_guard lock(m_mutex);
    m_list = list;
  }
}

void LibertyPtyPeer::run() {
  std::string pending;
  auto next = std::chrono::steady_clock::now();
  while (!m_stop) {
    pollfd f{m_pty.master(), POLLIN, 0};
    poll(&f, 1, 2);
    char buf[256];
    const ssize_t n = ::read(m_pty.master(), buf, sizeof buf);
    if (n > 0) pending.append(buf, size_t(n));
    while (!pending.empty()) {
      const char c = pending[0];
      if (c == 'F' || c == 'U' || c == 'O' || c == 'C') {
        const size_t cr = pending.find('\r');
        // Until the CR arrives, whatever is queued behind this command waits too.
        if (cr == std::string::npos) break;
        handle(pending.substr(0, cr + 1));
        pending.erase(0, cr + 1);
      } else {
        if (c == 'P') handle("P");  // anything else (another family's probe) is ignored
        // Dropping one byte at a time lets a command that follows unknown bytes still be found.
        pending.erase(0, 1);
      }
    }
    if (m_continuous && std::chrono::steady_clock::now() >= next) {
      m_pty.send(frames());
      next = std::chrono::steady_clock::now() + std::chrono::milliseconds(5);
    }
  }
}

}  // namespace pdi::testing
