// The stream server's constructors and the probe that asks the shield's web server whether a
// shield answers at the shield's own address.
#include "acquisition/me_acquisition_control_open_bci/MeSocketServerTcpqv.h"

#include "afx/Clock.h"
#include "afx/MessageBox.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

CMeSocketServerTcpqv::CMeSocketServerTcpqv() = default;

CMeSocketServerTcpqv::CMeSocketServerTcpqv(const char* address, int port) { setAddress(address, port); }

CMeSocketServerTcpqv::CMeSocketServerTcpqv(const char* address, int port, bool wholeBlock) {
  setAddress(address, port);
  m_bWholeBlock = wholeBlock;
}

CMeSocketServerTcpqv::~CMeSocketServerTcpqv() = default;

// Stores the address and port for a later bind and opens no socket. A null address becomes empty
// text, and text longer than 79 characters is cut to fit m_szIp with its terminator.
void CMeSocketServerTcpqv::setAddress(const char* address, int port) {
  std::snprintf(m_szIp, sizeof m_szIp, "%s", address ? address : "");
  m_nPort = port;
  m_bConnected.store(false);
}

// Unlike setAddress, this leaves m_bConnected as it stands, so new settings do not hide a client
// that is already accepted.
int CMeSocketServerTcpqv::setLocalIpPortRcv(const char* address, int port, bool wholeBlock) {
  std::snprintf(m_szIp, sizeof m_szIp, "%s", address ? address : "");
  m_bWholeBlock = wholeBlock;
  m_nPort = port;
  return 1;
}

int CMeSocketServerTcpqv::findWifiShieldHttp() {
  // The probe's start-up is cleaned up when it returns, whichever way.
  checkStartUpWsa();
  struct CleanUp {
    CMeSocket* s;
    ~CleanUp() { s->checkCleanUpWsa(); }
  } cleanUp{this};

  // With an answer other than Yes the earlier socket stays open and 1 is returned without a new
  // request; the earlier probe's results stay too.
  if (m_sockFind != INVALID_SOCKET) {
    if (AfxMessageBox("Close found WiFi socket and find again?", MB_YESNO) != IDYES) return 1;
    mesock::closeSocket(m_sockFind);
  }
  m_sockFind = INVALID_SOCKET;
  bool resolved = false;
  m_sockFind = connectShieldDefault(resolved, nullptr);
  if (!resolved) return 0;
  if (m_sockFind != INVALID_SOCKET) m_bShieldFound = 1;
  // No entry answered although the text resolved, so one direct connection to the dotted address
  // is tried, bounded by m_nTimeoutMs.
  if (m_sockFind == INVALID_SOCKET) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(m_nShieldHttpPort));
    if (!mesock::parseDotted(m_strShieldDefaultIp.c_str(), to.sin_addr)) return 0;
    m_sockFind = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (m_sockFind == INVALID_SOCKET) return 0;
    if (!mesock::connectWithin(m_sockFind, reinterpret_cast<sockaddr*>(&to), sizeof to, m_nTimeoutMs)) {
      mesock::closeSocket(m_sockFind);
      return 0;
    }
    m_bShieldFound = 1;
  }
  // Splits milliseconds into seconds and microseconds: 2500 gives 2 s and 500000 us.
  const timeval tv{m_nTimeoutMs / 1000, (m_nTimeoutMs % 1000) * 1000};
  setsockopt(m_sockFind, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(m_sockFind, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);

  static const char request[] = "GET / HTTP/1.1\r\n\r\n";
  // The length leaves out the literal's terminating zero. MSG_NOSIGNAL makes a closed peer an
  // error return instead of a SIGPIPE that would end the process.
  if (::send(m_sockFind, request, sizeof request - 1, MSG_NOSIGNAL) < 0) return 1;
  char reply[2000];
  // At most 30 rounds, each waiting up to m_nTimeoutMs for data. A round that received text goes
  // on at once; the pause below follows rounds in which nothing came.
  for (int i = 0; i < 30; ++i) {
    const int ready = mesock::waitReadable(m_sockFind, m_nTimeoutMs);
    const ssize_t n = ready == 1 ? ::recv(m_sockFind, reply, sizeof reply, MSG_DONTWAIT) : -1;
    if (n > 0) {
      // A full read has n = 2000, so index n - 1 = 1999 is still inside the buffer.
      reply[n - 1] = 0;  // the terminator goes over the last byte received
      if (std::strstr(reply, "OpenBCI_WIFI")) {
        m_strFoundIp = m_strShieldDefaultIp;
        break;
      }
      // Keeps the latest reply without the marker; a further one replaces it.
      m_strInfo = CStringW(CStringA(reply));
      continue;
    }
    if (ready == 1 && n <= 0) break;  // the shield closed the connection, or it failed
    afx::clock().sleepForMs(static_cast<uint64_t>(m_nProbePauseMs));
  }
  return 1;
}
