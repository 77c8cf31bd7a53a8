// The localhost mail server of the client tests.
#include "ui/mail/tests/FakeMailServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace mailtest {
namespace {

// Nothing in a test should take this long; the server gives up rather than hang the suite.
constexpr int kSessionMs = 15000;

int listenOnLocalhost(int& port) {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 1) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    if (s >= 0) ::close(s);
    return -1;
  }
  port = ntohs(a.sin_port);
  return s;
}

}  // namespace

FakeMailServer::FakeMailServer(std::string greeting, std::vector<Step> script, bool hangUp)
    : m_greeting(std::move(greeting)), m_script(std::move(script)), m_hangUp(hangUp) {
  m_listen = listenOnLocalhost(m_port);
  m_thread = std::thread([this] { run(); });
}

FakeMailServer::~FakeMailServer() {
  if (m_thread.joinable()) m_thread.join();
  if (m_listen >= 0) ::close(m_listen);
}

std::string FakeMailServer::received() {
  if (m_thread.joinable()) m_thread.join();
  return m_received;
}

int FakeMailServer::closedPort() {
  int port = 0;
  int s = listenOnLocalhost(port);
  if (s >= 0) ::close(s);
  return port;
}

void FakeMailServer::run() {
  if (m_listen < 0) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSessionMs);
  auto remainingMs = [&] {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
  };
  pollfd p{m_listen, POLLIN, 0};
  if (::poll(&p, 1, remainingMs()) <= 0) return;
  int c = ::accept(m_listen, nullptr, nullptr);
  if (c < 0) return;
  m_accepted = true;
  auto sendText = [c](const std::string& s) { if (!s.empty()) ::send(c, s.data(), s.size(), MSG_NOSIGNAL); };
  // Reads more bytes; false at the end of the stream or the deadline.
  auto readMore = [&] {
    pollfd q{c, POLLIN, 0};
    if (::poll(&q, 1, remainingMs()) <= 0) return false;
    char buffer[4096];
    ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    m_received.append(buffer, static_cast<size_t>(n));
    return true;
  };
  sendText(m_greeting);
  size_t consumed = 0;
  bool open = true;
  for (const Step& step : m_script) {
    size_t at;
    while ((at = m_received.find(step.until, consumed)) == std::string::npos) {
      if (!(open = readMore())) break;
    }
    if (!open) break;
    consumed = at + step.until.size();
    sendText(step.reply);
  }
  while (open && !m_hangUp && readMore()) {
  }
  ::close(c);
}

}  // namespace mailtest
