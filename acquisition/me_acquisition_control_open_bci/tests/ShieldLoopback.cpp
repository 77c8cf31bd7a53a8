/*
 * Builds the socket tests on plain POSIX calls, with each address made by loopbackAddress and so
 * checked by requireLoopback before a socket uses it. Servers bind port 0 and read the chosen port
 * back with getsockname, so no port number is fixed. HttpPeer runs its thread over a Listener and
 * is stopped through an eventfd; expectBlocksForExactly mixes real sleeps with a virtual clock.
 */
#include "ShieldLoopback.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

namespace shieldtest {

void requireLoopback(const sockaddr_in& to) {
  if (to.sin_family != AF_INET || (ntohl(to.sin_addr.s_addr) >> 24) != 127)
    throw std::logic_error("a test tried to reach an address off this host");
}

sockaddr_in loopbackAddress(const char* ip, int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  // Text that is not an IPv4 address leaves sin_addr at zero, whose top byte is 0, so the guard on
  // the next line throws for it too.
  inet_pton(AF_INET, ip, &a.sin_addr);
  requireLoopback(a);
  return a;
}

int connectFrom(const char* fromIp, int port) {
  const sockaddr_in from = loopbackAddress(fromIp, 0);
  const sockaddr_in to = loopbackAddress("127.0.0.1", port);
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Binding before connecting fixes the source address the server sees; port 0 in `from` leaves
  // the source port to the system.
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 ||
      ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int udpSocket(int& port) {
  sockaddr_in a = loopbackAddress("127.0.0.1", 0);
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  socklen_t len = sizeof a;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    throw std::runtime_error("no UDP socket on 127.0.0.1");
  port = ntohs(a.sin_port);
  return fd;
}

bool readable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  // End of stream and socket errors also make poll return 1, which peerClosed relies on. A failed
  // poll gives -1 and counts as not readable.
  return ::poll(&p, 1, timeoutMs) == 1;
}

bool peerClosed(int fd, int timeoutMs) {
  if (!readable(fd, timeoutMs)) return false;
  char c;
  // Reads one byte for real: if the peer sent data, that byte is lost and the answer is false. 0
  // means end of stream, -1 a reset.
  return ::recv(fd, &c, 1, MSG_DONTWAIT) <= 0;
}

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  // The -1 makes a second call on the same variable do nothing.
  fd = -1;
}

Listener::Listener() {
  sockaddr_in a = loopbackAddress("127.0.0.1", 0);
  m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  socklen_t len = sizeof a;
  if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_fd, 8) != 0 ||
      getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    throw std::runtime_error("no listener on 127.0.0.1");
  m_port = ntohs(a.sin_port);
}

Listener::~Listener() { closeFd(m_fd); }

int Listener::acceptOne(int timeoutMs) {
  if (!readable(m_fd, timeoutMs)) return -1;
  return ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
}

HttpPeer::HttpPeer(std::vector<std::string> pieces, int pauseMs) : m_pieces(std::move(pieces)), m_pauseMs(pauseMs) {
  // Written once by the destructor and not read by the thread, so it stays readable and each later
  // poll on it returns at once.
  m_stopFd = eventfd(0, EFD_CLOEXEC);
  m_thread = std::thread([this] {
    pollfd w[2] = {{-1, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
    int c = -1;
    // Wait for the one connection, or the end of the test.
    for (;;) {
      c = m_listener.acceptOne(20);
      if (c >= 0) break;
      if (::poll(&w[1], 1, 0) == 1) return;
    }
    ++m_connections;
    char buf[512];
    if (readable(c, 5000)) {
      const ssize_t n = ::recv(c, buf, sizeof buf, 0);
      std::lock_guard lock(m_mutex);
      if (n > 0) m_request.assign(buf, static_cast<size_t>(n));
    }
    w[0].fd = -1;
    for (const std::string& piece : m_pieces) {
      // The poll is also the pause: it gives 0 after m_pauseMs and 1 as soon as the destructor
      // signals, which drops the remaining pieces.
      if (::poll(&w[1], 1, m_pauseMs) == 1) break;
      ::send(c, piece.data(), piece.size(), MSG_NOSIGNAL);
    }
    ::poll(&w[1], 1, 10000);
    ::close(c);
  });
}

HttpPeer::~HttpPeer() {
  const uint64_t one = 1;
  (void)!::write(m_stopFd, &one, sizeof one);
  // The thread polls m_stopFd, so it must end before the descriptor is closed.
  m_thread.join();
  ::close(m_stopFd);
}

std::string HttpPeer::request() {
  std::lock_guard lock(m_mutex);
  return m_request;
}

std::vector<uint8_t> packet(uint8_t number, uint8_t footer) {
  std::vector<uint8_t> p(33);
  p[0] = 0xA0;
  p[1] = number;
  // Wraps modulo 256: number 3 gives 3 * 7 + 2 * 13 = 47 at index 2.
  for (int i = 2; i < 32; ++i) p[i] = static_cast<uint8_t>(number * 7 + i * 13);
  p[32] = footer;
  return p;
}

void writeInPieces(int fd, const uint8_t* data, size_t n, std::mt19937& rng, int maxPiece) {
  std::uniform_int_distribution<int> size(1, maxPiece);
  size_t at = 0;
  while (at < n) {
    const size_t k = std::min(n - at, static_cast<size_t>(size(rng)));
    const ssize_t sent = ::send(fd, data + at, k, MSG_NOSIGNAL);
    if (sent <= 0) throw std::runtime_error("the stream peer could not write");
    // A send may take fewer than k bytes; the next piece starts after what really went out.
    at += static_cast<size_t>(sent);
  }
}

void expectBlocksForExactly(afx::VirtualClock& clock, uint64_t ms, const std::function<void()>& call) {
  std::atomic<bool> started{false}, done{false};
  std::thread t([&] {
    started = true;
    call();
    done = true;
  });
  while (!started) std::this_thread::yield();
  // If the clock moved before the call began to wait, its deadline would be counted from the later
  // time and the join below could hang.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // into its wait
  // ms must be at least 1, since ms - 1 is unsigned and would wrap.
  clock.advanceMs(ms - 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(done.load()) << "returned before its time-out";
  clock.advanceMs(1);
  t.join();
}

}  // namespace shieldtest
