// The network trigger server over POSIX sockets. The accepting thread owns the client socket's
// life (it accepts, notices a client that went away and closes it); sendTrig writes on the
// caller's thread under the peer lock, with a deadline on afx::clock().
#include "outside/wifi_net_for_computer_connect/StimWinsockServer.h"

#include "afx/Archive.h"
#include "afx/Clock.h"
#include "afx/ProfileSettings.h"
#include "afx/Socket.h"
#include "afxui/Dialog.h"
#include "outside/wifi_net_for_computer_connect/DlgStimServer.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
// A trigger is four bytes on loopback or a LAN: far below this unless the client stopped
// reading and its receive window is full.
constexpr uint64_t kSendDeadlineUs = 50'000;

int pollMs(uint64_t deadlineUs) {
  const int64_t budget = afx::clock().pollBudgetUs(deadlineUs);
  if (budget < 0) return -1;
  return static_cast<int>((budget + 999) / 1000);
}
}  // namespace

struct CStimWinSockBsc::Impl {
  mutable std::mutex settingsLock;
  CString address{kDefaultAddress};
  int port = kDefaultPort;
  std::atomic<int> slot{0};

  std::mutex openLock;  // openNetPipe / closeNetPipe
  int listenFd = -1;
  int stopFd = -1;
  std::atomic<int> boundPort{0};
  std::thread acceptor;
  std::atomic<bool> listening{false};

  // The client: the socket is closed by the accepting thread (or by closeNetPipe after it
  // ended); a failed send only marks it unusable and shuts it down, which wakes that thread.
  std::mutex peerLock;
  int peer = -1;
  bool peerUsable = false;
  std::atomic<bool> clientConnected{false};

  void dropPeerLocked() {
    if (peer >= 0) {
      ::shutdown(peer, SHUT_RDWR);
      ::close(peer);
    }
    peer = -1;
    peerUsable = false;
    clientConnected.store(false);
  }
  void markPeerDeadLocked() {
    if (peer >= 0 && peerUsable) ::shutdown(peer, SHUT_RDWR);
    peerUsable = false;
    clientConnected.store(false);
  }

  void acceptLoop() {
    for (;;) {
      int peerFd = -1;
      {
        std::lock_guard<std::mutex> lock(peerLock);
        peerFd = peer;
      }
      pollfd p[3] = {{stopFd, POLLIN, 0}, {listenFd, POLLIN, 0}, {peerFd, POLLIN | POLLRDHUP, 0}};
      const int r = ::poll(p, peerFd >= 0 ? 3 : 2, -1);
      if (r < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (p[0].revents) return;
      if (peerFd >= 0 && p[2].revents) {
        std::lock_guard<std::mutex> lock(peerLock);
        if (peer == peerFd) {
          bool gone = (p[2].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0 || !peerUsable;
          if (!gone) {
            // The client sends nothing in this protocol: whatever comes is read and dropped.
            char scratch[256];
            const ssize_t n = ::recv(peer, scratch, sizeof(scratch), MSG_DONTWAIT);
            gone = n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
          }
          if (gone) dropPeerLocked();
        }
      }
      if (p[1].revents & POLLIN) {
        const int s = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (s >= 0) {
          const int one = 1;
          ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
          std::lock_guard<std::mutex> lock(peerLock);
          // A new client replaces the old one: the acquisition connects again after it
          // dropped its connection, and only one receives the triggers.
          dropPeerLocked();
          peer = s;
          peerUsable = true;
          clientConnected.store(true);
        }
      }
    }
  }
};

CStimWinSockBsc::CStimWinSockBsc() : m_impl(std::make_unique<Impl>()) { manageSettings(0); }

CStimWinSockBsc::~CStimWinSockBsc() { closeNetPipe(); }

int CStimWinSockBsc::openNetPipe() {
  Impl& d = *m_impl;
  std::lock_guard<std::mutex> lock(d.openLock);
  if (d.listening.load()) return 1;
  uint32_t address = 0;
  const CString host = getServerAddress();
  const int port = getServerPort();
  if (port < 0 || port > 65535 || !afx::net::resolveIPv4(host.toUtf8(), address)) return 0;
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s < 0) return 0;
  const int one = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  sa.sin_addr.s_addr = address;
  socklen_t len = sizeof(sa);
  if (::bind(s, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0 || ::listen(s, 4) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
    ::close(s);
    return 0;
  }
  const int stop = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (stop < 0) {
    ::close(s);
    return 0;
  }
  d.listenFd = s;
  d.stopFd = stop;
  d.boundPort.store(ntohs(sa.sin_port));
  try {
    d.acceptor = std::thread([&d] { d.acceptLoop(); });
  } catch (...) {
    ::close(s);
    ::close(stop);
    d.listenFd = d.stopFd = -1;
    d.boundPort.store(0);
    return 0;
  }
  d.listening.store(true);
  return 1;
}

int CStimWinSockBsc::closeNetPipe() {
  Impl& d = *m_impl;
  std::lock_guard<std::mutex> lock(d.openLock);
  if (!d.listening.load()) return 1;
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(d.stopFd, &one, sizeof(one));
  if (d.acceptor.joinable()) d.acceptor.join();
  {
    std::lock_guard<std::mutex> peerLock(d.peerLock);
    d.dropPeerLocked();
  }
  ::close(d.listenFd);
  ::close(d.stopFd);
  d.listenFd = d.stopFd = -1;
  d.boundPort.store(0);
  d.listening.store(false);
  return 1;
}

int CStimWinSockBsc::isNetPilpeOpen() const { return m_impl->listening.load() ? 1 : 0; }

bool CStimWinSockBsc::isClientConnected() const { return m_impl->clientConnected.load(); }

CString CStimWinSockBsc::getServerName() const {
  CString name;
  name.Format("%s:%d", getServerAddress(), getServerPort());
  return name;
}

int CStimWinSockBsc::getListenPort() const { return m_impl->boundPort.load(); }

int CStimWinSockBsc::setServer(const CString& address, int port) {
  if (port < 0 || port > 65535 || address.IsEmpty()) return 0;
  std::lock_guard<std::mutex> lock(m_impl->settingsLock);
  m_impl->address = address;
  m_impl->port = port;
  return 1;
}

CString CStimWinSockBsc::getServerAddress() const {
  std::lock_guard<std::mutex> lock(m_impl->settingsLock);
  return m_impl->address;
}

int CStimWinSockBsc::getServerPort() const {
  std::lock_guard<std::mutex> lock(m_impl->settingsLock);
  return m_impl->port;
}

int CStimWinSockBsc::setSettingsSlot(int slot) {
  if (slot < 0 || slot > kMaxSlot) return 0;
  m_impl->slot.store(slot);
  return 1;
}

int CStimWinSockBsc::getSettingsSlot() const { return m_impl->slot.load(); }

int CStimWinSockBsc::loadSettingsSlot(int slot) {
  if (!setSettingsSlot(slot)) return 0;
  return manageSettings(0);
}

int CStimWinSockBsc::manageSettings(int save) {
  const int slot = getSettingsSlot();
  CString section(kSection);
  if (slot > 0) section.AppendFormat("%d", slot + 1);
  if (save) {
    CString port;
    port.Format("%d", getServerPort());
    afx::profile::setString(section, CString(kKeyAddress), getServerAddress());
    afx::profile::setString(section, CString(kKeyPort), port);
    return 1;
  }
  CString address = afx::profile::getString(section, CString(kKeyAddress), CString(kDefaultAddress));
  address.Trim();
  const int port = afx::profile::getInt(section, CString(kKeyPort), kDefaultPort + slot);
  // A damaged profile value leaves the setting as it was.
  setServer(address.GetLength() <= CStimWinsockServer09File::kMaxAddressLength ? address : CString(), port);
  return 1;
}

CStimWinsockServer::CStimWinsockServer() = default;
CStimWinsockServer::~CStimWinsockServer() = default;

int CStimWinsockServer::sendTrig(int value) {
  Impl& d = *m_impl;
  std::lock_guard<std::mutex> lock(d.peerLock);
  if (d.peer < 0 || !d.peerUsable) return 0;
  // A client that closed its end would still have the next write accepted by the kernel:
  // look for its end of stream first.
  pollfd probe{d.peer, POLLRDHUP, 0};
  if (::poll(&probe, 1, 0) > 0 && (probe.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL))) {
    d.markPeerDeadLocked();
    return 0;
  }
  const uint32_t v = static_cast<uint32_t>(value);
  const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                  static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  afx::Clock& clock = afx::clock();
  const uint64_t deadline = clock.nowUs() + kSendDeadlineUs;
  size_t sent = 0;
  for (;;) {
    const ssize_t n = ::send(d.peer, bytes + sent, sizeof(bytes) - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      if (sent == sizeof(bytes)) return 1;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && clock.nowUs() < deadline) {
      pollfd p{d.peer, POLLOUT, 0};
      const int r = ::poll(&p, 1, pollMs(deadline));
      if (r >= 0 || errno == EINTR) continue;
    }
    // Failed or out of time; a code cut off here would shift every later code by its bytes
    // left, so the client is dropped (it connects again and starts on a code boundary).
    d.markPeerDeadLocked();
    return 0;
  }
}

CStimWinsockServer09File::CStimWinsockServer09File() = default;
CStimWinsockServer09File::~CStimWinsockServer09File() = default;

int CStimWinsockServer09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kArchiveTag) << static_cast<int>(kArchiveVersion) << getServerAddress()
       << static_cast<int>(getServerPort());
    return 1;
  }
  CString tag, address;
  int version = 0, port = 0;
  try {
    ar >> tag;
    if (tag != CString(kArchiveTag)) return 0;
    ar >> version;
    if (version != kArchiveVersion) return 0;
    ar >> address >> port;
  } catch (CArchiveException&) {
    return 0;
  }
  if (address.GetLength() > kMaxAddressLength) return 0;
  return setServer(address, port);
}

CStimWinsockServerqv::CStimWinsockServerqv() = default;
CStimWinsockServerqv::~CStimWinsockServerqv() = default;

int CStimWinsockServerqv::showDlgStimServer(CWnd* parent) {
  CDlgStimServer dlg(*this, parent);
  if (dlg.DoModal() != IDOK) return IDCANCEL;
  manageSettings(1);
  return IDOK;
}
