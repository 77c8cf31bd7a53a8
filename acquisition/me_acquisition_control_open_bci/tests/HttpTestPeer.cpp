// The loopback web server of the HTTP client's tests.
#include "HttpTestPeer.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace httptest {

bool isLoopback(const std::string& host) {
  in_addr a{};
  return ::inet_pton(AF_INET, host.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

namespace {

sockaddr_in loopbackAddress(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Reads a request: the head up to its blank line and the body its Content-Length gives.
std::string readRequest(int fd) {
  std::string text;
  char buf[4096];
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    const size_t blank = text.find("\r\n\r\n");
    if (blank != std::string::npos) {
      size_t want = 0;
      const size_t cl = text.find("Content-Length: ");
      if (cl != std::string::npos && cl < blank) want = std::strtoul(text.c_str() + cl + 16, nullptr, 10);
      if (text.size() >= blank + 4 + want) return text;
    }
    pollfd p{fd, POLLIN, 0};
    if (std::chrono::steady_clock::now() > end || ::poll(&p, 1, 100) < 0) return text;
    if (p.revents == 0) continue;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return text;
    text.append(buf, static_cast<size_t>(n));
  }
}

bool sendAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    const ssize_t k = ::send(fd, data, n, MSG_NOSIGNAL);
    if (k <= 0) return false;
    data += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

}  // namespace

HttpTestPeer::HttpTestPeer(int backlog, bool accepting) : m_accepting(accepting) {
  m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = loopbackAddress(0);
  socklen_t len = sizeof a;
  if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listen, backlog) != 0 ||
      ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    return;
  m_port = ntohs(a.sin_port);
  if (m_accepting) m_thread = std::thread([this] { run(); });
}

HttpTestPeer::~HttpTestPeer() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  for (int fd : m_held) ::close(fd);
  if (m_listen >= 0) ::close(m_listen);
}

void HttpTestPeer::setReply(Reply reply) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_reply = std::move(reply);
}

std::vector<std::string> HttpTestPeer::requests() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

bool HttpTestPeer::waitRequests(size_t n, int timeoutMs) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    if (requests().size() >= n) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

void HttpTestPeer::run() {
  while (!m_stop) {
    pollfd p{m_listen, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) serve(fd);
  }
}

void HttpTestPeer::serve(int fd) {
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  std::string request = readRequest(fd);
  Reply reply;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back(std::move(request));
    reply = m_reply;
  }
  if (!reply.silent) {
    bool ok = true;
    for (size_t i = 0; i < reply.segments.size() && ok; ++i) {
      if (i > 0 && reply.gapMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.gapMs));
      ok = sendAll(fd, reply.segments[i].data(), reply.segments[i].size());
    }
    const std::string filler(64 * 1024, 'x');
    for (size_t sent = 0; ok && sent < reply.floodBytes; sent += filler.size())
      ok = sendAll(fd, filler.data(), std::min(filler.size(), reply.floodBytes - sent));
  }
  if (reply.close && !reply.silent)
    ::close(fd);
  else
    m_held.push_back(fd);
}

int closedLoopbackPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = loopbackAddress(0);
  socklen_t len = sizeof a;
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

}  // namespace httptest
