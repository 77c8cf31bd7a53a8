// A trigger server on 127.0.0.1 for the tests: it accepts one connection at a time and sends
// trigger codes as little-endian int32, in segments of the size the test asks for.
#pragma once

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

class TrigServer {
 public:
  TrigServer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = 0;
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    ::listen(m_listen, 4);
    socklen_t len = sizeof(sa);
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&sa), &len);
    m_port = ntohs(sa.sin_port);
  }
  ~TrigServer() {
    closePeer();
    if (m_listen >= 0) ::close(m_listen);
  }
  TrigServer(const TrigServer&) = delete;
  TrigServer& operator=(const TrigServer&) = delete;

  int port() const { return m_port; }
  // A loopback port that was free a moment ago and now refuses connections.
  static int refusedPort() {
    TrigServer gone;
    return gone.port();
  }
  // Waits (real time, up to timeoutMs) for the client to connect.
  bool accept(int timeoutMs = 5000) {
    pollfd p{m_listen, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    closePeer();
    m_peer = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    return m_peer >= 0;
  }
  static std::vector<unsigned char> bytesOf(const std::vector<int32_t>& codes) {
    std::vector<unsigned char> b;
    for (int32_t c : codes) {
      const uint32_t v = static_cast<uint32_t>(c);
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    return b;
  }
  // Sends the bytes in segments of `segment` bytes, with a short pause between them so that
  // they arrive apart.
  bool send(const std::vector<unsigned char>& bytes, size_t segment = 4096, int pauseUs = 0) {
    for (size_t at = 0; at < bytes.size(); at += segment) {
      const size_t n = bytes.size() - at < segment ? bytes.size() - at : segment;
      if (::send(m_peer, bytes.data() + at, n, MSG_NOSIGNAL) != static_cast<ssize_t>(n)) return false;
      if (pauseUs) ::usleep(static_cast<useconds_t>(pauseUs));
    }
    return true;
  }
  bool sendCodes(const std::vector<int32_t>& codes, size_t segment = 4096, int pauseUs = 0) {
    return send(bytesOf(codes), segment, pauseUs);
  }
  void closePeer() {
    if (m_peer >= 0) ::close(m_peer);
    m_peer = -1;
  }

 private:
  int m_listen = -1;
  int m_peer = -1;
  int m_port = 0;
};
