// Frame export of a tracker device: a listening TCP socket whose clients get every block, UDP
// datagrams to one address, and the pipe as a listening Unix socket.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace pdi {

class Exporter {
 public:
  enum Kind { tcp = 0, udp = 1, pipe = 2 };
  Exporter() = default;
  ~Exporter();
  Exporter(const Exporter&) = delete;
  Exporter& operator=(const Exporter&) = delete;

  // Numeric IPv4 addresses only (no name look-up); false when the socket cannot be made, or
  // when that export already runs.
  bool startTcp(const std::string& address, uint16_t port);
  bool startUdp(const std::string& address, uint16_t port);
  // A Windows pipe name ("//./pipe/NAME", "\\.\pipe\NAME") becomes a socket NAME in the
  // runtime folder; an absolute path is used as it is.
  bool startPipe(const std::string& name);
  // False when that export was not running.
  bool stop(Kind kind);
  void stopAll();
  // Sends a block to every export (listening sockets accept waiting clients first; a client
  // that cannot take the block is dropped).
  void send(const uint8_t* data, size_t size);
  // The bound port of the TCP export (for tests that listen on port 0).
  uint16_t tcpPort() const;
  static std::string pipePath(const std::string& name);

 private:
  struct Listener {
    int fd = -1;
    std::vector<int> clients;
  };
  void closeListener(Listener& l);
  void acceptAll(Listener& l);
  void sendAll(Listener& l, const uint8_t* data, size_t size);

  mutable std::mutex m_mutex;
  Listener m_tcp, m_pipe;
  std::string m_pipePath;
  int m_udp = -1;
  std::vector<uint8_t> m_udpAddress;
};

}  // namespace pdi
