// CMeMultiCastClient and CMeMultiCastServer over POSIX UDP sockets; the receive time-out runs
// on the clock in use.
#include "MeMultiCast.h"

#include "MeHttpWait.h"

#include "afx/Clock.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Copies `group` when it fits with its terminating NUL; else the field stays empty.
template <size_t N>
void copyGroup(char (&field)[N], const char* group) {
  // An N-byte field takes at most N - 1 characters, 31 for the client's 32. An empty field fails
  // inet_pton later, so init() ends with 4 unless an earlier step has failed.
  field[0] = 0;
  if (group != nullptr && std::strlen(group) < N) std::strcpy(field, group);
}

void setTimeOuts(SOCKET s, int ms) {
  // Splits milliseconds into seconds and microseconds: 5000 gives {5, 0}, 1500 gives {1, 500000}.
  const timeval tv{ms / 1000, (ms % 1000) * 1000};
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

SOCKET openUdp() {
  const SOCKET s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  if (s < 0) return INVALID_SOCKET;
  // Address reuse has to be set before bind(); it lets several receivers on one computer share the
  // group's port.
  const int one = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  setTimeOuts(s, 5000);
  return s;
}

}  // namespace

CMeMultiCastClient::CMeMultiCastClient(const char* group, int port)
    : m_szGroup{}, m_nPort(port), m_sock(INVALID_SOCKET), m_addr{} {
  copyGroup(m_szGroup, group);
}

CMeMultiCastClient::~CMeMultiCastClient() { close(); }

int CMeMultiCastClient::init() {
  // A repeated init() would otherwise overwrite m_sock and lose the open descriptor.
  close();
  m_addr = sockaddr_in{};
  m_addr.sin_family = AF_INET;
  m_addr.sin_port = htons(static_cast<uint16_t>(m_nPort));
  m_addr.sin_addr.s_addr = htonl(INADDR_ANY);
  m_sock = openUdp();
  if (m_sock == INVALID_SOCKET) return 2;
  // The codes 3, 4 and 5 leave the socket in m_sock; close(), the next init() or the destructor
  // releases it.
  if (::bind(m_sock, reinterpret_cast<const sockaddr*>(&m_addr), sizeof m_addr) != 0) return 3;
  ip_mreq request{};
  if (::inet_pton(AF_INET, m_szGroup, &request.imr_multiaddr) != 1) return 4;
  request.imr_interface.s_addr = htonl(INADDR_ANY);
  if (::setsockopt(m_sock, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request) != 0) return 5;
  return 0;
}

int CMeMultiCastClient::recv(void* buf, int len) {
  if (m_sock == INVALID_SOCKET || buf == nullptr || len < 0) return -1;
  // A time-out of zero or less puts the deadline at now, so the wait polls once and returns.
  const uint64_t deadline =
      afx::clock().nowUs() + static_cast<uint64_t>(m_nRecvTimeOutMs > 0 ? m_nRecvTimeOutMs : 0) * 1000u;
  if (!waitSocketUntil(m_sock, POLLIN, deadline)) return -1;
  // The receive overwrites m_addr with the sender's address; init() rebuilds it before it binds
  // again.
  socklen_t fromLen = sizeof m_addr;
  // MSG_TRUNC gives the datagram's real length: one longer than the buffer is refused rather
  // than passed on cut.
  const ssize_t n = ::recvfrom(m_sock, buf, static_cast<size_t>(len), MSG_DONTWAIT | MSG_TRUNC,
                               reinterpret_cast<sockaddr*>(&m_addr), &fromLen);
  // With len 10, a 24-byte datagram gives n = 24 and is refused, though already taken from the
  // queue. An empty datagram returns 0, which is not an error.
  if (n < 0 || n > len) return -1;
  return static_cast<int>(n);
}

void CMeMultiCastClient::close() {
  if (m_sock != INVALID_SOCKET) ::close(m_sock);
  // The invalid value makes a second close() do nothing and recv() return -1.
  m_sock = INVALID_SOCKET;
}

CMeMultiCastServer::CMeMultiCastServer(const char* group, int port)
    : m_szGroup{}, m_nPort(port), m_addrGroup{}, m_sock(INVALID_SOCKET) {
  copyGroup(m_szGroup, group);
}

CMeMultiCastServer::~CMeMultiCastServer() { close(); }

int CMeMultiCastServer::init() {
  close();
  m_addrGroup = sockaddr_in{};
  m_addrGroup.sin_family = AF_INET;
  m_addrGroup.sin_port = htons(static_cast<uint16_t>(m_nPort));
  // The group is parsed before a socket exists, so code 4 leaves nothing open.
  if (::inet_pton(AF_INET, m_szGroup, &m_addrGroup.sin_addr) != 1) return 4;
  m_sock = openUdp();
  if (m_sock == INVALID_SOCKET) return 2;
  // Sample rows stay on this computer unless the caller asks for more.
  const unsigned char ttl = static_cast<unsigned char>(m_nTtl < 0 ? 0 : m_nTtl > 255 ? 255 : m_nTtl);
  ::setsockopt(m_sock, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
  return 0;
}

int CMeMultiCastServer::send(void* data, int len) {
  if (m_sock == INVALID_SOCKET || data == nullptr || len < 0) return -1;
  const ssize_t n = ::sendto(m_sock, data, static_cast<size_t>(len), MSG_NOSIGNAL,
                             reinterpret_cast<const sockaddr*>(&m_addrGroup), sizeof m_addrGroup);
  return n < 0 ? -1 : static_cast<int>(n);
}

void CMeMultiCastServer::close() {
  if (m_sock != INVALID_SOCKET) ::close(m_sock);
  m_sock = INVALID_SOCKET;
}
