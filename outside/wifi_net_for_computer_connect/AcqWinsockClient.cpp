// The trigger client over a TCP connection to the stimulus computer. Every wait has a deadline
// on afx::clock() and ends early when wake() signals the eventfd.
#include "outside/wifi_net_for_computer_connect/AcqWinsockClient.h"

#include "afx/Clock.h"
#include "afx/ProfileSettings.h"
#include "afx/Socket.h"
#include "outside/wifi_net_for_computer_connect/DlgAcqClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr const char* kDefaultAddress = "127.0.0.1";
constexpr int kDefaultPort = 5110;
constexpr int kDefaultTimeoutMs = 200;

// Time left until the deadline as a poll() time-out, rounded up: 1500 us gives 2 ms. Rounding down
// would turn the last part of a millisecond into 0 and make the waiting loops spin. A negative
// budget becomes -1, on which poll() waits with no time limit.
int pollMs(uint64_t deadlineUs) {
  const int64_t budget = afx::clock().pollBudgetUs(deadlineUs);
  if (budget < 0) return -1;
  return static_cast<int>((budget + 999) / 1000);
}
}  // namespace

CAcqWinsockClientqv::CAcqWinsockClientqv()
    : m_sServerAddress(kDefaultAddress), m_nServerPort(kDefaultPort), m_nTimeoutMs(kDefaultTimeoutMs) {
  // If this fails, m_wakeFd stays -1 and each use checks for it: receives still work, but wake()
  // can no longer end them early.
  m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  manageSettings(0);
}

CAcqWinsockClientqv::~CAcqWinsockClientqv() {
  // m_socket has no lock, so the receiving thread must have ended before the client is destroyed.
  if (m_socket >= 0) ::close(m_socket);
  if (m_wakeFd >= 0) ::close(m_wakeFd);
}

int CAcqWinsockClientqv::showDlgAcqClient(CWnd* parent) {
  CDlgAcqClient dlg(parent);
  {
    // The lock ends before DoModal(): the receiving thread takes it to read the settings and would
    // otherwise stand still while the dialog is open.
    std::lock_guard<std::mutex> lock(m_settingsLock);
    dlg.m_sAddress = m_sServerAddress;
    dlg.m_nPort = m_nServerPort;
    dlg.m_nTimeoutMs = m_nTimeoutMs;
  }
  const INT_PTR result = dlg.DoModal();
  if (result != IDOK) return IDCANCEL;
  CString address = dlg.m_sAddress;
  address.Trim();
  setServer(address, dlg.m_nPort);
  setReceiveTimeoutMs(dlg.m_nTimeoutMs);
  manageSettings(1);
  // Comes after the setters, so that the receive that sees the request reconnects with the new
  // values.
  disconnect();
  return IDOK;
}

void CAcqWinsockClientqv::wake() {
  if (m_wakeFd < 0) return;
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(m_wakeFd, &one, sizeof(one));
}

void CAcqWinsockClientqv::drainWake() {
  if (m_wakeFd < 0) return;
  // One read takes the whole count and resets it to 0, so several wakes before it end just one
  // wait. The descriptor is non-blocking: with nothing to read the call returns at once.
  uint64_t value = 0;
  [[maybe_unused]] ssize_t n = ::read(m_wakeFd, &value, sizeof(value));
}

bool CAcqWinsockClientqv::waitWake(uint64_t deadlineUs) {
  afx::Clock& clock = afx::clock();
  while (clock.nowUs() < deadlineUs) {
    pollfd p{m_wakeFd, POLLIN, 0};
    const int r = ::poll(&p, m_wakeFd >= 0 ? 1 : 0, pollMs(deadlineUs));
    if (r > 0 && (p.revents & POLLIN)) {
      drainWake();
      return true;
    }
    if (r < 0 && errno != EINTR) return false;
  }
  return false;
}

int CAcqWinsockClientqv::disconnect() {
  // The socket belongs to the receiving thread: it closes it at its next receive.
  m_bDropRequested.store(true);
  return 1;
}

// Follows the receiving thread, so it can stay true after disconnect() until the next receive.
bool CAcqWinsockClientqv::isConnected() const { return m_bConnected.load(); }

int CAcqWinsockClientqv::connectWithin(uint64_t deadlineUs) {
  uint32_t address = 0;
  const CString host = getServerAddress();
  const int port = getServerPort();
  if (port <= 0 || port > 65535 || !afx::net::resolveIPv4(host.toUtf8(), address)) return 0;
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s < 0) return 0;
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  sa.sin_addr.s_addr = address;
  if (::connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0) {
    if (errno != EINPROGRESS) {
      ::close(s);
      return 0;
    }
    afx::Clock& clock = afx::clock();
    bool connected = false;
    while (clock.nowUs() < deadlineUs) {
      pollfd p[2] = {{s, POLLOUT, 0}, {m_wakeFd, POLLIN, 0}};
      const int r = ::poll(p, m_wakeFd >= 0 ? 2 : 1, pollMs(deadlineUs));
      if (r < 0 && errno != EINTR) break;
      // The signal is left unread here: waitWake() in the caller then finds it, drains it and ends
      // the receive.
      if (r > 0 && (p[1].revents & POLLIN)) break;  // woken: give up this attempt
      if (r > 0 && (p[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
        // A refused connection also makes the socket ready, so SO_ERROR decides: 0 means
        // connected.
        int error = 0;
        socklen_t len = sizeof(error);
        connected = ::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
        break;
      }
    }
    if (!connected) {
      ::close(s);
      return 0;
    }
  }
  const int one = 1;
  ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
  m_socket = s;
  m_nPartial = 0;
  m_bConnected.store(true);
  return 1;
}

int CAcqWinsockClientqv::receiveTrigIntegerV(int& code) {
  // exchange() takes the request once, even when no socket is open, so an old request cannot drop
  // the connection made next.
  if (m_bDropRequested.exchange(false) && m_socket >= 0) {
    ::close(m_socket);
    m_socket = -1;
    m_nPartial = 0;
    m_bConnected.store(false);
  }
  afx::Clock& clock = afx::clock();
  // One deadline covers connecting and receiving: of 200 ms, a connect that takes 150 leaves 50
  // for the code.
  const uint64_t deadline = clock.nowUs() + static_cast<uint64_t>(getReceiveTimeoutMs()) * 1000;
  if (m_socket < 0 && !connectWithin(deadline)) {
    // No server (yet): spend the rest of the wait, so that a caller's loop does not spin.
    waitWake(deadline);
    return 0;
  }
  for (;;) {
    pollfd p[2] = {{m_socket, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
    const int r = ::poll(p, m_wakeFd >= 0 ? 2 : 1, pollMs(deadline));
    if (r < 0 && errno != EINTR) return 0;
    if (r > 0 && (p[1].revents & POLLIN)) {
      drainWake();
      return 0;
    }
    if (r > 0 && (p[0].revents & (POLLIN | POLLERR | POLLHUP))) {
      // Asks only for the missing bytes: with 3 held it reads 1, so the next code stays in the
      // socket and m_partial cannot overflow.
      const ssize_t n = ::recv(m_socket, m_partial + m_nPartial, static_cast<size_t>(4 - m_nPartial), 0);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR && errno != EWOULDBLOCK)) {
        // The server closed the connection: the next receive connects again.
        ::close(m_socket);
        m_socket = -1;
        m_nPartial = 0;
        m_bConnected.store(false);
        return 0;
      }
      if (n > 0) m_nPartial += static_cast<int>(n);
      if (m_nPartial == 4) {
        // Built by shifts, so the host's byte order does not matter: 01 02 00 00 gives 1 + 512 =
        // 513, and FF four times gives -1.
        const uint32_t v = static_cast<uint32_t>(m_partial[0]) | (static_cast<uint32_t>(m_partial[1]) << 8) |
                           (static_cast<uint32_t>(m_partial[2]) << 16) | (static_cast<uint32_t>(m_partial[3]) << 24);
        code = static_cast<int>(static_cast<int32_t>(v));
        m_nPartial = 0;
        return 1;
      }
      continue;
    }
    // Bytes already held stay in m_partial, and the next call goes on from them.
    if (clock.nowUs() >= deadline) return 0;
  }
}

int CAcqWinsockClientqv::setServer(const CString& address, int port) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  m_sServerAddress = address;
  m_nServerPort = port;
  return 1;
}

CString CAcqWinsockClientqv::getServerAddress() const {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  return m_sServerAddress;
}

int CAcqWinsockClientqv::getServerPort() const {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  return m_nServerPort;
}

void CAcqWinsockClientqv::setReceiveTimeoutMs(int ms) {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  // At least 1: a negative value would wrap to a huge number when the receive casts it to unsigned
  // for its deadline.
  m_nTimeoutMs = ms < 1 ? 1 : ms;
}

int CAcqWinsockClientqv::getReceiveTimeoutMs() const {
  std::lock_guard<std::mutex> lock(m_settingsLock);
  return m_nTimeoutMs;
}

// The getters and setters lock for themselves; holding m_settingsLock here would deadlock, as
// std::mutex is not recursive.
int CAcqWinsockClientqv::manageSettings(int save) {
  const CString section(kSection);
  if (save) {
    CString port, timeout;
    port.Format("%d", getServerPort());
    timeout.Format("%d", getReceiveTimeoutMs());
    afx::profile::setString(section, CString(kKeyAddress), getServerAddress());
    afx::profile::setString(section, CString(kKeyPort), port);
    afx::profile::setString(section, CString(kKeyTimeout), timeout);
    return 1;
  }
  const CString address = afx::profile::getString(section, CString(kKeyAddress), CString(kDefaultAddress));
  const int port = afx::profile::getInt(section, CString(kKeyPort), kDefaultPort);
  const int timeout = afx::profile::getInt(section, CString(kKeyTimeout), kDefaultTimeoutMs);
  setServer(address, port);
  // Loading goes through the setter, so a stored time-out of 0 becomes 1.
  setReceiveTimeoutMs(timeout);
  return 1;
}
