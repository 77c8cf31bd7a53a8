// Frame export over POSIX sockets.
#include "pdi/PdiExport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cctype>
#include <cstring>

namespace pdi {

// Blocks passed to send go to TCP clients, Unix-socket clients and one UDP address on the caller's
// own thread; no background thread accepts or writes. Each start function stores its descriptor
// only after the set-up has succeeded, so -1 means that export is off. One mutex guards
// descriptors, client lists and addresses: start, stop, send and tcpPort take it, and the private
// helpers rely on it being held.
Exporter::~Exporter() { stopAll(); }

bool Exporter::startTcp(const std::string& address, uint16_t port) {
  std::lock_guard lock(m_mutex);
  if (m_tcp.fd >= 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  if (inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1) return false;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const int one = 1;
  // Without this, bind can fail on a restart while connections of the previous run are still in
  // TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 8) != 0) {
    close(fd);
    return false;
  }
  m_tcp.fd = fd;
  return true;
}

uint16_t Exporter::tcpPort() const {
  std::lock_guard lock(m_mutex);
  if (m_tcp.fd < 0) return 0;
  sockaddr_in a{};
  socklen_t n = sizeof a;
  if (getsockname(m_tcp.fd, reinterpret_cast<sockaddr*>(&a), &n) != 0) return 0;
  return ntohs(a.sin_port);
}

bool Exporter::startUdp(const std::string& address, uint16_t port) {
  std::lock_guard lock(m_mutex);
  if (m_udp >= 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  if (inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1) return false;
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  m_udp = fd;
  // The socket stays unconnected, so the destination is kept as the raw bytes of the sockaddr_in
  // and handed to sendto for each block.
  m_udpAddress.assign(reinterpret_cast<uint8_t*>(&a), reinterpret_cast<uint8_t*>(&a) + sizeof a);
  return true;
}

std::string Exporter::pipePath(const std::string& name) {
  // "/run/a.sock" is returned as it is, while "//./pipe/A" also begins with a slash and has to go
  // on to the name conversion.
  if (!name.empty() && name[0] == '/' && name.rfind("//", 0) != 0) return name;
  // The last part of the Windows pipe name, kept to safe characters.
  std::string leaf;
  const size_t cut = name.find_last_of("/\\");
  for (char c : cut == std::string::npos ? name : name.substr(cut + 1))
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') leaf.push_back(c);
  // The leading-dot test also keeps "." and ".." from being used, as these name folders.
  if (leaf.empty() || leaf[0] == '.') leaf = "PDIPnOPipe";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string folder = runtime && *runtime ? runtime : "/tmp";
  return folder + "/" + leaf;
}

bool Exporter::startPipe(const std::string& name) {
  std::lock_guard lock(m_mutex);
  if (m_pipe.fd >= 0) return false;
  const std::string path = pipePath(name);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // The terminating null must fit too, hence >= and the size() + 1 in the copy.
  if (path.size() >= sizeof a.sun_path) return false;
  std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // bind fails on a path that already exists, such as a socket file left by a process that ended
  // without stop.
  unlink(path.c_str());
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 8) != 0) {
    close(fd);
    return false;
  }
  m_pipe.fd = fd;
  m_pipePath = path;
  return true;
}

void Exporter::closeListener(Listener& l) {
  for (int c : l.clients) close(c);
  l.clients.clear();
  if (l.fd >= 0) close(l.fd);
  l.fd = -1;
}

bool Exporter::stop(Kind kind) {
  std::lock_guard lock(m_mutex);
  switch (kind) {
    case tcp:
      if (m_tcp.fd < 0) return false;
      closeListener(m_tcp);
      return true;
    case pipe:
      if (m_pipe.fd < 0) return false;
      closeListener(m_pipe);
      // Closing a Unix socket leaves its name in the file system.
      unlink(m_pipePath.c_str());
      return true;
    case udp:
      if (m_udp < 0) return false;
      close(m_udp);
      m_udp = -1;
      return true;
  }
  return false;
}

// Takes no lock itself: stop locks for each kind, and the mutex is not recursive.
void Exporter::stopAll() {
  stop(tcp);
  stop(udp);
  stop(pipe);
}

void Exporter::acceptAll(Listener& l) {
  for (;;) {
    // The listener is non-blocking, so an empty queue gives -1 and ends the loop. Accepted sockets
    // do not inherit that flag on Linux and need it passed here, or one slow client would stall
    // send.
    const int c = accept4(l.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (c < 0) return;
    l.clients.push_back(c);
  }
}

void Exporter::sendAll(Listener& l, const uint8_t* data, size_t size) {
  if (l.fd < 0) return;
  acceptAll(l);
  for (size_t i = 0; i < l.clients.size();) {
    const ssize_t n = ::send(l.clients[i], data, size, MSG_NOSIGNAL);
    // A short write would leave the client's stream in mid-block, so it is closed like a failed
    // one. MSG_NOSIGNAL turns a vanished peer into an error instead of a SIGPIPE.
    if (n != static_cast<ssize_t>(size)) {
      close(l.clients[i]);
      l.clients.erase(l.clients.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
}

void Exporter::send(const uint8_t* data, size_t size) {
  std::lock_guard lock(m_mutex);
  sendAll(m_tcp, data, size);
  sendAll(m_pipe, data, size);
  if (m_udp >= 0)
    sendto(m_udp, data, size, 0, reinterpret_cast<const sockaddr*>(m_udpAddress.data()),
           static_cast<socklen_t>(m_udpAddress.size()));
}

}  // namespace pdi
