// What a server sees of the login: with TLS required nothing is sent before TLS is agreed, so a
// server without TLS never receives the user or the password; plain FTP is used only when chosen.
#include "outside/ftp/FtpTransfer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A one-connection FTP server on the loopback that offers no TLS and refuses every login. It
// keeps the commands it received.
class RefusingServer {
 public:
  RefusingServer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(m_listen, 1) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      return;
    }
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { serve(); });
  }
  ~RefusingServer() {
    if (m_thread.joinable()) m_thread.join();
    if (m_listen >= 0) ::close(m_listen);
  }
  int port() const { return m_port; }
  // The commands received, after the server is done.
  std::vector<std::string> commands() {
    if (m_thread.joinable()) m_thread.join();
    return m_commands;
  }

 private:
  void serve() {
    pollfd p{m_listen, POLLIN, 0};
    if (::poll(&p, 1, 10000) != 1) return;
    const int c = ::accept(m_listen, nullptr, nullptr);
    if (c < 0) return;
    auto say = [c](const char* line) { (void)::send(c, line, std::strlen(line), MSG_NOSIGNAL); };
    say("220 test server\r\n");
    std::string buffer;
    char chunk[512];
    for (;;) {
      pollfd q{c, POLLIN, 0};
      if (::poll(&q, 1, 10000) != 1) break;
      const ssize_t n = ::recv(c, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      buffer.append(chunk, static_cast<size_t>(n));
      for (auto end = buffer.find("\r\n"); end != std::string::npos; end = buffer.find("\r\n")) {
        const std::string line = buffer.substr(0, end);
        buffer.erase(0, end + 2);
        m_commands.push_back(line);
        if (line.rfind("USER", 0) == 0) {
          say("331 password please\r\n");
        } else if (line.rfind("PASS", 0) == 0) {
          say("530 login refused\r\n");
        } else if (line.rfind("QUIT", 0) == 0) {
          say("221 bye\r\n");
        } else {
          say("502 not here\r\n");
        }
      }
    }
    ::close(c);
  }

  int m_listen = -1;
  int m_port = 0;
  std::thread m_thread;
  std::vector<std::string> m_commands;
};

bool anyStartsWith(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const auto& l : lines) {
    if (l.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

}  // namespace

TEST(FtpTls, CredentialsTravelOnlyOverTlsUnlessPlainFtpIsChosen) {
  for (const bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "plain FTP" : "TLS required");
    RefusingServer server;
    ASSERT_GT(server.port(), 0);
    ftp::Site site;
    site.server = "127.0.0.1";
    site.port = server.port();
    site.user = "me";
    site.password = "pw-Secret-9";
    site.plainFtp = plain;
    std::vector<std::string> names;
    const ftp::Result r = ftp::listFolder(site, names);
    const auto commands = server.commands();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.error.find("pw-Secret-9"), std::string::npos);
    EXPECT_TRUE(names.empty());
    if (plain) {
      EXPECT_TRUE(anyStartsWith(commands, "PASS pw-Secret-9"));
      EXPECT_FALSE(anyStartsWith(commands, "AUTH"));
    } else {
      EXPECT_TRUE(anyStartsWith(commands, "AUTH"));
      EXPECT_FALSE(anyStartsWith(commands, "USER"));
      EXPECT_FALSE(anyStartsWith(commands, "PASS"));
    }
  }
}
