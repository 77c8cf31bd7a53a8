// Loop-back helpers for the Wi-Fi board's socket tests: a guard that refuses any destination
// off this host, peers that connect from a chosen 127.x address or listen on 127.0.0.1, and
// stream packets written in random pieces.
#pragma once

#include "afx/Clock.h"

#include <netinet/in.h>

#include <cstdint>
#include <atomic>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace shieldtest {

// Throws std::logic_error (failing the test) for a destination outside 127.0.0.0/8.
void requireLoopback(const sockaddr_in& to);
sockaddr_in loopbackAddress(const char* ip, int port);

// A TCP connection from `fromIp` (a 127.x address) to 127.0.0.1:port; -1 when refused.
int connectFrom(const char* fromIp, int port);
// A UDP socket bound to 127.0.0.1 at a port the system picks; its port in `port`.
int udpSocket(int& port);
// Waits (real time) until fd is readable; false after timeoutMs.
bool readable(int fd, int timeoutMs);
// True when the peer of fd has closed (end of stream or reset) within timeoutMs.
bool peerClosed(int fd, int timeoutMs);
void closeFd(int& fd);

// A TCP listener on 127.0.0.1 at a port the system picks.
class Listener {
 public:
  Listener();
  ~Listener();
  int port() const { return m_port; }
  // The next connection within timeoutMs (real time); -1 when none came.
  int acceptOne(int timeoutMs);

 private:
  int m_fd = -1;
  int m_port = 0;
};

// A one-connection web server on 127.0.0.1: it records the request, then sends each reply
// piece with a pause before it, and keeps the connection open until it is destroyed.
class HttpPeer {
 public:
  HttpPeer(std::vector<std::string> pieces, int pauseMs);
  ~HttpPeer();
  int port() const { return m_listener.port(); }
  // The bytes of the request received so far, and how many connections were made.
  std::string request();
  int connections() const { return m_connections.load(); }

 private:
  Listener m_listener;
  std::vector<std::string> m_pieces;
  int m_pauseMs;
  std::mutex m_mutex;
  std::string m_request;
  std::atomic<int> m_connections{0};
  int m_stopFd = -1;
  std::thread m_thread;
};

// A stream packet: header, sample number, 30 bytes derived from the number, footer.
std::vector<uint8_t> packet(uint8_t number, uint8_t footer = 0xC0);
// Writes all bytes in pieces of 1..maxPiece bytes (random), each piece one send.
void writeInPieces(int fd, const uint8_t* data, size_t n, std::mt19937& rng, int maxPiece);

// Runs `call` on a thread and checks on the virtual clock that it still blocks after ms - 1
// milliseconds and returns once ms have passed.
void expectBlocksForExactly(afx::VirtualClock& clock, uint64_t ms, const std::function<void()>& call);

}  // namespace shieldtest
