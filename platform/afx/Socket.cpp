// POSIX implementation of the stream-socket steps, errno mapped to WinSock's numbers.
#include "afx/Socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Holds WinSock numbers, apart from the code that GetLastError returns. Success does not reset it,
// so it tells something only after a failure.
thread_local int t_lastError = 0;

int winsockError(int e) {
  switch (e) {
    case EINTR: return WSAEINTR;
    case EBADF: return WSAEBADF;
    case EACCES: return WSAEACCES;
    case EINVAL: return WSAEINVAL;
    case EMFILE: return WSAEMFILE;
    case EAGAIN: return WSAEWOULDBLOCK;
    case ENOTSOCK: return WSAENOTSOCK;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET: case EPIPE: return WSAECONNRESET;
    case ENOTCONN: return WSAENOTCONN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    // An errno without an entry above goes through as it is, so callers can also meet a plain
    // POSIX number.
    default: return e;
  }
}

// Must directly follow the failing call, before another call can change errno.
void setFromErrno() { t_lastError = winsockError(errno); }

}  // namespace

int WSAGetLastError() { return t_lastError; }
void WSASetLastError(int error) { t_lastError = error; }

namespace afx::net {

SOCKET openStream() {
  // SOCK_CLOEXEC keeps programs started through exec from inheriting the descriptor.
  SOCKET s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (s < 0) {
    setFromErrno();
    return INVALID_SOCKET;
  }
  return s;
}

// Tries the dotted form first, which needs no name lookup. On failure address keeps its value and
// no last error is set; CSocket::Connect sets one.
bool resolveIPv4(const std::string& host, uint32_t& address) {
  in_addr a{};
  if (::inet_pton(AF_INET, host.c_str(), &a) == 1) {
    address = a.s_addr;
    return true;
  }
  if (host.empty()) return false;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  // The AF_INET hint makes this cast valid. The address is copied out before freeaddrinfo releases
  // the list.
  address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  ::freeaddrinfo(found);
  return true;
}

bool connectTo(SOCKET s, uint32_t address, int port) {
  // Checked before the cast to 16 bits, which would turn 65616 into port 80.
  if (port < 0 || port > 65535) {
    t_lastError = WSAEINVAL;
    return false;
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = address;
  int r;
  do {
    r = ::connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  } while (r < 0 && errno == EINTR);
  if (r < 0) {
    setFromErrno();
    return false;
  }
  return true;
}

int pollReadable(SOCKET s) {
  pollfd p{s, POLLIN, 0};
  int r = ::poll(&p, 1, 0);
  if (r < 0) {
    setFromErrno();
    return -1;
  }
  // poll reports a descriptor that is not open through POLLNVAL and a positive result, not through
  // errno.
  if (r > 0 && (p.revents & POLLNVAL)) {
    t_lastError = WSAENOTSOCK;
    return -1;
  }
  // Hang-up and error events arrive without being asked for and also count as readable; the
  // receive that follows tells which it was.
  return r > 0 ? 1 : 0;
}

int receive(SOCKET s, char* buffer, int length) {
  ssize_t r;
  do {
    // A negative length becomes 0, as the cast would make it a huge count. Asking for 0 bytes
    // returns 0, which looks like a closed stream.
    r = ::recv(s, buffer, static_cast<size_t>(length > 0 ? length : 0), 0);
  } while (r < 0 && errno == EINTR);
  if (r < 0) {
    setFromErrno();
    return -1;
  }
  return static_cast<int>(r);
}

bool sendAll(SOCKET s, const char* data, size_t length) {
  while (length > 0) {
    // MSG_NOSIGNAL makes a write to a closed connection fail with EPIPE, reported as
    // WSAECONNRESET, instead of raising SIGPIPE, which ends the process by default.
    ssize_t r = ::send(s, data, length, MSG_NOSIGNAL);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      setFromErrno();
      return false;
    }
    // send may take only a part: with 10 bytes left and 4 taken, the next round sends 6 from data
    // + 4.
    data += r;
    length -= static_cast<size_t>(r);
  }
  return true;
}

void closeSocket(SOCKET s) {
  if (s >= 0) ::close(s);
}

std::string localHostName(size_t maxLength) {
  std::vector<char> name(maxLength + 1, '\0');
  if (maxLength == 0 || ::gethostname(name.data(), maxLength) != 0) return std::string();
  // A name that was cut short may come back without its terminator, so the last byte is forced to
  // zero.
  name[maxLength - 1] = '\0';
  return std::string(name.data());
}

ULONGLONG tickCount() {
  using namespace std::chrono;
  // Counts from the steady clock's own starting point, so only differences between two calls mean
  // something.
  return static_cast<ULONGLONG>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void sleepMs(unsigned milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace afx::net

CSocket::~CSocket() { Close(); }

BOOL CSocket::Create(UINT port) {
  // One object holds one socket: a second Create fails and leaves the open one alone.
  if (m_socket != INVALID_SOCKET) return FALSE;
  m_socket = afx::net::openStream();
  if (m_socket == INVALID_SOCKET) return FALSE;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(static_cast<uint16_t>(port));
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    // Recorded before Close, which may change errno.
    setFromErrno();
    Close();
    return FALSE;
  }
  return TRUE;
}

BOOL CSocket::Connect(const CString& host, UINT port) {
  uint32_t address = 0;
  if (m_socket == INVALID_SOCKET) {
    t_lastError = WSAENOTSOCK;
    return FALSE;
  }
  if (!afx::net::resolveIPv4(host.toUtf8(), address)) {
    t_lastError = WSAEINVAL;
    return FALSE;
  }
  return afx::net::connectTo(m_socket, address, static_cast<int>(port)) ? TRUE : FALSE;
}

int CSocket::Send(const void* data, int length) {
  if (m_socket == INVALID_SOCKET || length < 0) {
    t_lastError = WSAENOTSOCK;
    return SOCKET_ERROR;
  }
  // Gives the full length or an error, never a partial count; after an error some bytes may
  // already have been sent.
  return afx::net::sendAll(m_socket, static_cast<const char*>(data), static_cast<size_t>(length)) ? length
                                                                                                    : SOCKET_ERROR;
}

int CSocket::Receive(void* buffer, int length) {
  if (m_socket == INVALID_SOCKET) {
    t_lastError = WSAENOTSOCK;
    return SOCKET_ERROR;
  }
  int r = afx::net::receive(m_socket, static_cast<char*>(buffer), length);
  return r < 0 ? SOCKET_ERROR : r;
}

// Resetting m_socket makes a second Close, such as the destructor's, do nothing; otherwise it
// could close a descriptor number that has since been reused.
void CSocket::Close() {
  afx::net::closeSocket(m_socket);
  m_socket = INVALID_SOCKET;
}
