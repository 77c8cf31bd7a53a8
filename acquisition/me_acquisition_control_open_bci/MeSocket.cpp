// The socket base, the TCP and UDP clients and the message self test over POSIX sockets. There
// is no library start-up here; the start-up count is kept so that every start is matched by
// one clean-up exactly as the callers expect.
#include "acquisition/me_acquisition_control_open_bci/MeSocket.h"

#include "afx/Clock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Starts not yet matched by a clean-up, over the whole process; each CMeSocket also counts its own
// in m_nWsaStartups. Atomic, as objects on different threads change it.
std::atomic<int> g_startups{0};

// Debug traces of the layer: written to stderr only when SORAVEX_SOCKET_TRACE is set.
void trace(const char* format, ...) {
  // The environment is read once, at the first trace; setting the variable later has no effect.
  static const bool on = std::getenv("SORAVEX_SOCKET_TRACE") != nullptr;
  if (!on) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

// A refused option is only traced, so the caller carries on with the system's default.
void setIntOption(int fd, int level, int name, int value, const char16_t* label) {
  CMeSocket::checkSetSockOptCode(setsockopt(fd, level, name, &value, sizeof value), label);
}

}  // namespace

namespace mesock {

// Returns 1 when there is something to read, or a hang-up or error that the next receive will
// report; 0 when the deadline passes; -1 for a bad descriptor, a failed poll or activity on
// stopFd. A negative stopFd means there is none.
int waitReadable(int fd, int timeoutMs, int stopFd) {
  if (fd < 0) return -1;
  afx::Clock& clk = afx::clock();
  const uint64_t deadline = clk.nowUs() + static_cast<uint64_t>(timeoutMs > 0 ? timeoutMs : 0) * 1000;
  for (;;) {
    pollfd p[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    const int64_t budget = clk.pollBudgetUs(deadline);
    // Rounded up to whole milliseconds: 1500 us gives 2 ms. Rounding down would turn the last part
    // of a millisecond into a zero wait and spin. A negative budget waits without a limit.
    const int n = ::poll(p, stopFd >= 0 ? 2 : 1, budget < 0 ? -1 : static_cast<int>((budget + 999) / 1000));
    if (n < 0 && errno != EINTR) return -1;
    if (n > 0) {
      // The stop descriptor is tested first, so a stop wins even when data is waiting.
      if (stopFd >= 0 && p[1].revents) return -1;
      if (p[0].revents & POLLNVAL) return -1;
      if (p[0].revents) return 1;
    }
    // Reached after an empty slice or an interrupted poll. As the clock is checked after polling,
    // a zero time-out still looks at the socket once.
    if (clk.nowUs() >= deadline) return 0;
  }
}

bool dottedText(const in_addr& a, char* out, size_t outSize) {
  return out && inet_ntop(AF_INET, &a, out, static_cast<socklen_t>(outSize)) != nullptr;
}

// Only four decimal parts are accepted: host names and short forms such as "127.1" give false.
bool parseDotted(const char* text, in_addr& out) { return text && inet_pton(AF_INET, text, &out) == 1; }

int startupsOutstanding() { return g_startups.load(); }

void noteStartup() { g_startups.fetch_add(1); }

void noteCleanup() {
  int n = g_startups.load();
  // The count never drops below 0 here. If two threads clean up a count of 1, one stores 0; the
  // other's exchange fails, reloads n as 0 and ends the loop.
  while (n > 0 && !g_startups.compare_exchange_weak(n, n - 1)) {
  }
}

void setTimeouts(SOCKET fd, int ms) {
  timeval tv{ms / 1000, (ms % 1000) * 1000};
  CMeSocket::checkSetSockOptCode(setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv), u"SO_RCVTIMEO");
  CMeSocket::checkSetSockOptCode(setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv), u"SO_SNDTIMEO");
}

// Takes the caller's variable by reference and invalidates it, so a second call does nothing and
// the descriptor number, which the system may reuse, is not closed twice.
void closeSocket(SOCKET& s) {
  if (s == INVALID_SOCKET) return;
  ::shutdown(s, SHUT_RDWR);  // wakes another thread waiting on it
  ::close(s);
  s = INVALID_SOCKET;
}

bool connectWithin(SOCKET fd, const sockaddr* addr, socklen_t len, int timeoutMs) {
  const int flags = fcntl(fd, F_GETFL, 0);
  // A blocking connect() would wait as long as the system likes; in non-blocking mode the wait
  // below ends at the deadline of the clock in use.
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  bool ok = ::connect(fd, addr, len) == 0;
  // EINPROGRESS means the connection is still under way; another error fails at once without
  // waiting.
  if (!ok && errno == EINPROGRESS) {
    afx::Clock& clk = afx::clock();
    const uint64_t deadline = clk.nowUs() + static_cast<uint64_t>(timeoutMs > 0 ? timeoutMs : 0) * 1000;
    for (;;) {
      pollfd p{fd, POLLOUT, 0};
      const int64_t budget = clk.pollBudgetUs(deadline);
      const int n = ::poll(&p, 1, budget < 0 ? -1 : static_cast<int>((budget + 999) / 1000));
      if (n > 0) {
        int err = 0;
        socklen_t el = sizeof err;
        // A refused connection also makes the socket writable, so only SO_ERROR tells success from
        // failure.
        ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &el) == 0 && err == 0;
        if (!ok) errno = err;
        break;
      }
      if (n < 0 && errno != EINTR) break;
      if (clk.nowUs() >= deadline) {
        errno = ETIMEDOUT;
        break;
      }
    }
  }
  // The earlier mode comes back on success and failure alike, as later sends rely on a blocking
  // socket with a send time-out.
  fcntl(fd, F_SETFL, flags);
  return ok;
}


}  // namespace mesock

// ---- CMeSocket

CMeSocket::CMeSocket() { checkStartUpWsa(); }

CMeSocket::~CMeSocket() {
  // The constructor's start-up; operations owe theirs through their own close.
  if (m_nWsaStartups > 0) {
    // Derived destructors run first, so a TCP or UDP client has already given back its own start
    // through close(): the object's count goes from 2 to 1 there and to 0 here.
    --m_nWsaStartups;
    g_startups.fetch_sub(1);
  }
}

int CMeSocket::checkStartUpWsa() {
  ++m_nWsaStartups;
  g_startups.fetch_add(1);
  return 1;
}

int CMeSocket::checkCleanUpWsa() {
  // A clean-up without a start of this object changes nothing, so it cannot use up a start that
  // belongs to another object.
  if (m_nWsaStartups > 0) {
    --m_nWsaStartups;
    g_startups.fetch_sub(1);
  }
  return 1;
}

int CMeSocket::checkSetSockOptCode(int code, CStringW optionName) {
  // Returns 1 for success and 0 for failure, the reverse of setsockopt's own convention. The trace
  // reads errno, so this has to follow the setsockopt call directly.
  if (code == 0) return 1;
  trace("setsockopt %s failed: %s\n", CStringA(optionName).GetString(), std::strerror(errno));
  return 0;
}

int CMeSocket::getSockInfo(SOCKET& sock, CStringA label) {
  sockaddr_in local{}, peer{};
  socklen_t ll = sizeof local, pl = sizeof peer;
  if (sock != INVALID_SOCKET) {
    if (getsockname(sock, reinterpret_cast<sockaddr*>(&local), &ll) == 0)
      tracesockAdr(reinterpret_cast<sockaddr*>(&local), label + " local");
    // An unconnected socket has no peer: getpeername fails and that trace is left out, while the
    // result is still 1.
    if (getpeername(sock, reinterpret_cast<sockaddr*>(&peer), &pl) == 0)
      tracesockAdr(reinterpret_cast<sockaddr*>(&peer), label + " peer");
  }
  return 1;
}

int CMeSocket::tracesockAdr(sockaddr* addr, CStringA label) {
  if (!addr) return 0;
  // The address is read as IPv4 without a look at its family, so callers have to pass a
  // sockaddr_in.
  const auto* in = reinterpret_cast<const sockaddr_in*>(addr);
  char text[16] = {};
  mesock::dottedText(in->sin_addr, text, sizeof text);
  trace("%s %s:%d\n", label.GetString(), text, ntohs(in->sin_port));
  return 1;
}

namespace {
// The addresses findIpAdrs4NodeName has handed out, one copy per distinct address: callers keep
// the pointers, so the copies live as long as the process, while each resolver list is freed at
// once (a list kept per call grew without bound). A deque keeps its elements where they are.
std::mutex g_nodeAddressesMutex;
std::deque<sockaddr_in> g_nodeAddresses4;
std::deque<sockaddr_in6> g_nodeAddresses6;

// The caller holds g_nodeAddressesMutex and has checked that `found` has at least sizeof(Address)
// bytes. An address seen before returns the pointer handed out then.
template <class Address>
Address* keptAddress(std::deque<Address>& kept, const sockaddr* found) {
  Address a{};
  std::memcpy(&a, found, sizeof a);
  for (Address& k : kept)
    if (std::memcmp(&k, &a, sizeof a) == 0) return &k;
  kept.push_back(a);
  return &kept.back();
}
}  // namespace

// Returns 4 with addr4 set, 6 with addr6 set, 1 when the resolver gave neither kind, or 0 for a
// null host or a failed lookup. The first usable entry decides, so at most one pointer is set. The
// caller must not free it.
int CMeSocket::findIpAdrs4NodeName(const char* host, sockaddr_in*& addr4, sockaddr_in6*& addr6) {
  addr4 = nullptr;
  addr6 = nullptr;
  if (!host) return 0;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &result) != 0) return 0;
  int found = 1;
  {
    // Locked only after getaddrinfo has returned, so a slow name lookup does not hold up other
    // threads.
    std::lock_guard<std::mutex> lock(g_nodeAddressesMutex);
    for (addrinfo* p = result; p; p = p->ai_next) {
      if (p->ai_family == AF_INET && p->ai_addr && p->ai_addrlen >= sizeof(sockaddr_in)) {
        addr4 = keptAddress(g_nodeAddresses4, p->ai_addr);
        found = 4;
        break;
      }
      if (p->ai_family == AF_INET6 && p->ai_addr && p->ai_addrlen >= sizeof(sockaddr_in6)) {
        addr6 = keptAddress(g_nodeAddresses6, p->ai_addr);
        found = 6;
        break;
      }
    }
  }
  freeaddrinfo(result);
  return found;
}

int CMeSocket::getHost4adress(CStringA name) {
  const std::string text(name.GetString());
  addrinfo hints{};
  // Limits the list to IPv4, the one kind tracesockAdr can read. No socket type is given, so an
  // address may be listed once for each type.
  hints.ai_family = AF_INET;
  addrinfo* result = nullptr;
  in_addr a{};
  // Text that starts with a letter is taken for a name. A dotted address is first looked up in
  // reverse, and NI_NAMEREQD makes that fail when no name exists instead of giving the digits
  // back.
  if (!text.empty() && !std::isalpha(static_cast<unsigned char>(text[0])) && mesock::parseDotted(text.c_str(), a)) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr = a;
    char host[NI_MAXHOST] = {};
    if (getnameinfo(reinterpret_cast<sockaddr*>(&sa), sizeof sa, host, sizeof host, nullptr, 0, NI_NAMEREQD) == 0)
      trace("host of %s: %s\n", text.c_str(), host);
  }
  if (getaddrinfo(text.c_str(), nullptr, &hints, &result) == 0) {
    for (addrinfo* p = result; p; p = p->ai_next) tracesockAdr(p->ai_addr, "address");
    freeaddrinfo(result);
  }
  return 1;
}

int CMeSocket::getServiByName(CStringA host) {
  getHost4adress(host);
  for (const char* s : {"http", "ftp", "ssh", "telnet", "imap4", "smtp", "gopher", "finger", "pop3", "tftp", "mysql"}) {
    // A null protocol matches whichever the services database lists; names it does not know are
    // skipped. The port comes in network byte order, hence ntohs.
    if (const servent* e = getservbyname(s, nullptr)) trace("service %s: %d/%s\n", s, ntohs(e->s_port), e->s_proto);
  }
  return 1;
}

int CMeSocket::getServiByPort(CStringA host) {
  getHost4adress(host);
  for (int port : {23, 80, 25, 21, 53, 69, 110, 143, 70, 7, 13}) {
    if (const servent* e = getservbyport(htons(static_cast<uint16_t>(port)), nullptr))
      trace("port %d: %s\n", port, e->s_name);
  }
  return 1;
}

// ---- CMeSocketClient

CMeSocketClient::CMeSocketClient() = default;
CMeSocketClient::~CMeSocketClient() = default;

void CMeSocketClient::setPeer(const char* address, int port) {
  // An address that is null or does not fit with its NUL leaves m_szIp as it was; the port is
  // taken in either case.
  if (address && std::strlen(address) < sizeof m_szIp) std::strcpy(m_szIp, address);
  m_nPort = port;
}

bool CMeSocketClient::buildPeerAddress() {
  in_addr a{};
  // Parsed into a local first, so text that is not a dotted address leaves m_addrPeer unchanged.
  if (!mesock::parseDotted(m_szIp, a)) return false;
  m_addrPeer = sockaddr_in{};
  m_addrPeer.sin_family = AF_INET;
  m_addrPeer.sin_addr = a;
  m_addrPeer.sin_port = htons(static_cast<uint16_t>(m_nPort));
  return true;
}

namespace {
// The local address of a UDP socket connected to peer (nothing is sent); 0 or the failed step.
int localAddressTowards(const sockaddr_in& peer, sockaddr_in& local) {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 2;
  socklen_t len = sizeof local;
  // Connecting a datagram socket makes the kernel choose the route and with it the source address,
  // which getsockname then reads. Without a route the result is 3.
  const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0 &&
                  getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) == 0;
  ::close(fd);
  return ok ? 0 : 3;
}
}  // namespace

int CMeSocketClient::get_local_ip_addr(char* ip, int port, char* out) {
  // Failures below set rc instead of returning, so this start is always matched by the decrement
  // at the end.
  g_startups.fetch_add(1);
  sockaddr_in peer{}, local{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(static_cast<uint16_t>(port));
  int rc = mesock::parseDotted(ip, peer.sin_addr) ? localAddressTowards(peer, local) : 4;
  if (rc == 0) {
    char text[16] = {};
    if (!mesock::dottedText(local.sin_addr, text, sizeof text) || !out)
      rc = 4;
    else
      std::memcpy(out, text, sizeof text);
  }
  g_startups.fetch_sub(1);
  return rc;
}

sockaddr_in* CMeSocketClient::getIpAdrsLocal(char* ip, int port) {
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(static_cast<uint16_t>(port));
  if (!mesock::parseDotted(ip, peer.sin_addr)) return nullptr;
  checkStartUpWsa();
  sockaddr_in* found = getIpAdrsLocal(peer);
  checkCleanUpWsa();
  return found;
}

sockaddr_in* CMeSocketClient::getIpAdrsLocal(sockaddr_in& peer) {
  sockaddr_in local{};
  if (localAddressTowards(peer, local) != 0) return nullptr;
  // The caller owns the new address and has to delete it; null means that no local address was
  // found.
  return new sockaddr_in(local);
}

int CMeSocketClient::adrs2IpStrPort(sockaddr_in& addr, char*& text, int& port) {
  // inet_ntoa returns a buffer of the C library that a later call overwrites: copy the text, do
  // not free it.
  text = inet_ntoa(addr.sin_addr);
  port = ntohs(addr.sin_port);
  return 1;
}

int CMeSocketClient::setPort2Adrs(sockaddr* addr, unsigned short port) {
  if (!addr) return 0;
  // The port is stored without htons, in the byte order the caller gives it.
  reinterpret_cast<sockaddr_in*>(addr)->sin_port = port;
  return 1;
}

int CMeSocketClient::shutdownSend() {
  if (m_sock == INVALID_SOCKET) return 1;
  // Only the sending half is shut, so the peer sees the end of the data while replies can still be
  // received. Having no socket counts as success.
  if (::shutdown(m_sock, SHUT_WR) == 0) return 1;
  std::printf("shutdown socket client send failed with error: %d\n", errno);
  return 0;
}

int CMeSocketClient::isReady4Stream() { return m_sock != INVALID_SOCKET ? 1 : 0; }

// ---- CMeSocketClientMsg

CMeSocketClientMsg::CMeSocketClientMsg() = default;
CMeSocketClientMsg::~CMeSocketClientMsg() = default;

int CMeSocketClientMsg::InitOverlap(WSAOVERLAPPED* ov) {
  if (!ov) return 0;
  // The structure has to be initialised already: an hEvent of zero or more is taken as a
  // descriptor it owns and is closed before the new one is made.
  if (ov->hEvent >= 0) ::close(ov->hEvent);
  *ov = WSAOVERLAPPED{};
  ov->hEvent = eventfd(0, EFD_CLOEXEC);
  return 1;
}

int CMeSocketClientMsg::sockaddrToString(sockaddr* addr, unsigned long len, char* text, unsigned long textLen) {
  if (!addr || !text || textLen == 0) return 0;
  char host[NI_MAXHOST] = {}, serv[NI_MAXSERV] = {};
  if (getnameinfo(addr, static_cast<socklen_t>(len), host, sizeof host, serv, sizeof serv,
                  NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return 0;
  const bool v6 = addr->sa_family == AF_INET6;
  const int n = std::snprintf(text, textLen, v6 ? "[%s]:%s" : "%s:%s", host, serv);
  // snprintf returns the length the whole text needs, so a result that was cut gives 0.
  return n > 0 && static_cast<unsigned long>(n) < textLen ? 1 : 0;
}

int CMeSocketClientMsg::traceSockAddr(sockaddr* addr, unsigned long len) {
  char text[260];
  const int ok = sockaddrToString(addr, len, text, sizeof text);
  if (ok) trace("%s\n", text);
  return ok;
}

int CMeSocketClientMsg::wsaSendMsg() { return selfTest(false); }
int CMeSocketClientMsg::wsaRecvMsg() { return selfTest(true); }

namespace {
// One datagram with its sender and the local address it arrived at; the count or -1.
int receiveMessage(int fd, int timeoutMs, msghdr& msg, char* localIp) {
  if (mesock::waitReadable(fd, timeoutMs) != 1) return -1;
  // MSG_DONTWAIT keeps the time-out valid: a datagram reported by poll may be dropped before it is
  // read, and a blocking call would then wait on.
  const ssize_t n = ::recvmsg(fd, &msg, MSG_DONTWAIT);
  if (n < 0) return -1;
  for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
    // This control message arrives because selfTest switched IP_PKTINFO on. It holds the address
    // the datagram was sent to; localIp needs 16 bytes.
    if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
      in_pktinfo info{};
      std::memcpy(&info, CMSG_DATA(c), sizeof info);
      mesock::dottedText(info.ipi_addr, localIp, 16);
    }
  }
  return static_cast<int>(n);
}
}  // namespace

// One socket plays both ends: it sends a request to itself, receives it, returns it to the sender
// address received and receives it again. The flag only chooses which count is printed.
int CMeSocketClientMsg::selfTest(bool countAfterEcho) {
  // -1 stays in a count whose step was not reached or failed.
  m_nLastRecvBytes = m_nLastEchoBytes = -1;
  m_szLastLocalIp[0] = 0;
  checkStartUpWsa();
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  std::vector<char> data(100, 0);
  WSAOVERLAPPED ov;
  bool ok = fd >= 0;
  sockaddr_in self{};
  if (ok) {
    self.sin_family = AF_INET;
    self.sin_addr.s_addr = htonl(INADDR_ANY);
    self.sin_port = htons(static_cast<uint16_t>(m_nSelfTestPort));
    socklen_t len = sizeof self;
    const int on = 1;
    // With port 0 the system picks a free one; getsockname reads it back into `self` so that the
    // request can be sent there.
    ok = ::bind(fd, reinterpret_cast<sockaddr*>(&self), sizeof self) == 0 &&
         getsockname(fd, reinterpret_cast<sockaddr*>(&self), &len) == 0 &&
         setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) == 0;
  }
  sockaddr_storage name{};
  // The control headers are read in place, so the buffer needs the alignment of cmsghdr.
  alignas(cmsghdr) char control[128] = {};
  iovec iov{data.data(), data.size()};
  msghdr msg{};
  InitOverlap(&ov);
  if (ok) {
    // The first datagram goes to the loop-back address at the bound port.
    static const char request[] = "GET / HTTP/1.1\r\n\r\n";
    sockaddr_in to = self;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The terminating NUL is not sent: the request is 18 bytes, the count expected back.
    ok = ::sendto(fd, request, sizeof request - 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
         static_cast<ssize_t>(sizeof request - 1);
    msg.msg_name = &name;
    msg.msg_namelen = sizeof name;
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    if (ok) m_nLastRecvBytes = receiveMessage(fd, m_nTimeoutMs, msg, m_szLastLocalIp);
    ok = ok && m_nLastRecvBytes >= 0;
    if (ok && !countAfterEcho) std::printf("WSARecvMsg %d bytes\n", m_nLastRecvBytes);
  }
  // Both forms send the message back and receive it again; they differ in the count written.
  if (ok) {
    // Back to its sender (this socket), then received again.
    iov.iov_len = static_cast<size_t>(m_nLastRecvBytes);
    // A fresh header for the echo, without the control data received; `name` still holds the
    // sender, as recvmsg stored it.
    msghdr back{};
    back.msg_name = &name;
    back.msg_namelen = msg.msg_namelen;
    back.msg_iov = &iov;
    back.msg_iovlen = 1;
    ok = ::sendmsg(fd, &back, 0) == m_nLastRecvBytes;
    if (ok) {
      // The echo cut iov_len to 18, and the first receive overwrote the two lengths below. All are
      // set back to full size, or the second receive would have less room.
      iov.iov_len = data.size();
      msg.msg_namelen = sizeof name;
      msg.msg_controllen = sizeof control;
      char local[16] = {};
      m_nLastEchoBytes = receiveMessage(fd, m_nTimeoutMs, msg, local);
      ok = m_nLastEchoBytes >= 0;
    }
    if (ok && countAfterEcho) std::printf("WSARecvMsg %d bytes\n", m_nLastEchoBytes);
  }
  std::fflush(stdout);
  // Failed steps clear `ok` instead of returning, so each outcome passes here and releases the
  // socket, the event and the start.
  if (fd >= 0) ::close(fd);
  if (ov.hEvent >= 0) ::close(ov.hEvent);
  checkCleanUpWsa();
  return ok ? 1 : 0;
}

// ---- CMeSocketClientTcp

CMeSocketClientTcp::CMeSocketClientTcp() = default;
CMeSocketClientTcp::CMeSocketClientTcp(const char* address, int port) { setPeer(address, port); }

CMeSocketClientTcp::~CMeSocketClientTcp() { close(); }

int CMeSocketClientTcp::makeSocketConnect2Devc() {
  close();  // a socket still open would be lost with its start-up
  checkStartUpWsa();
  // Records that this connect owes one clean-up, so that calling close() twice gives it back once.
  m_bConnectStartup = true;
  m_sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Results: 0 connected, 2 no socket, 4 address not dotted, 3 connect failed or timed out. After
  // a failure the start, and the socket if there is one, are held until close().
  if (m_sock == INVALID_SOCKET) return 2;
  // The send time-out bounds the blocking send in send2devc; connecting and receiving have their
  // own waits on the clock in use.
  mesock::setTimeouts(m_sock, m_nTimeoutMs);
  setIntOption(m_sock, IPPROTO_TCP, TCP_NODELAY, 1, u"TCP_NODELAY");
  setIntOption(m_sock, SOL_SOCKET, SO_KEEPALIVE, 1, u"SO_KEEPALIVE");
  if (!buildPeerAddress()) return 4;
  if (!mesock::connectWithin(m_sock, reinterpret_cast<sockaddr*>(&m_addrPeer), sizeof m_addrPeer, m_nTimeoutMs)) return 3;
  return 0;
}

int CMeSocketClientTcp::send2devc(const char* data, int len) {
  if (m_sock == INVALID_SOCKET || !data || len < 0) return -1;
  // MSG_NOSIGNAL turns a connection closed by the peer into an error; otherwise SIGPIPE could end
  // the process. A stream may accept fewer than len bytes.
  return mesock::transferResult(::send(m_sock, data, static_cast<size_t>(len), MSG_NOSIGNAL));
}

int CMeSocketClientTcp::recv(void* buf, int len) {
  if (m_sock == INVALID_SOCKET || !buf || len <= 0) return -1;
  // A time-out and a failed wait both give -1, so the caller cannot tell them apart.
  if (mesock::waitReadable(m_sock, m_nTimeoutMs) != 1) return -1;
  return mesock::transferResult(::recv(m_sock, buf, static_cast<size_t>(len), MSG_DONTWAIT));
}

void CMeSocketClientTcp::close() {
  mesock::closeSocket(m_sock);
  // Tested apart from the socket, as a start is owed even when socket() failed.
  if (m_bConnectStartup) {
    m_bConnectStartup = false;
    checkCleanUpWsa();
  }
}

// ---- CMeSocketClientUdp

CMeSocketClientUdp::CMeSocketClientUdp() = default;
CMeSocketClientUdp::CMeSocketClientUdp(const char* address, int port) { setPeer(address, port); }

CMeSocketClientUdp::~CMeSocketClientUdp() { close(); }

int CMeSocketClientUdp::makeSocket() {
  close();
  checkStartUpWsa();
  // Set before the socket is made, so close() returns the start even after code 2.
  m_bSocketStartup = true;
  m_sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (m_sock == INVALID_SOCKET) return 2;
  mesock::setTimeouts(m_sock, m_nUdpTimeoutMs);
  return 0;
}

namespace {
int bindTo(SOCKET s, const char* text, int port, sockaddr_in& addr) {
  in_addr a{};
  // Returns 4 when the text is not a dotted address, with `addr` untouched, 3 when bind is refused
  // and 0 when bound.
  if (!mesock::parseDotted(text, a)) return 4;
  addr = sockaddr_in{};
  addr.sin_family = AF_INET;
  addr.sin_addr = a;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  return ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 ? 0 : 3;
}
}  // namespace

int CMeSocketClientUdp::makeSocketBind2Host() {
  const int rc = makeSocket();
  if (rc != 0) return rc;
  // Here m_szIp and m_nPort, the values given to setPeer, serve as the local address; bind2Host
  // uses the separate host fields on a socket that already exists.
  return bindTo(m_sock, m_szIp, m_nPort, m_addrHost);
}

int CMeSocketClientUdp::bind2Host() {
  if (m_sock == INVALID_SOCKET) return 2;
  return bindTo(m_sock, m_szHostIp, static_cast<uint16_t>(m_nHostPort), m_addrHost);
}

int CMeSocketClientUdp::send2devc(const char* data, int len) {
  if (m_sock == INVALID_SOCKET || !data || len < 0) return -1;
  // Port 0 marks a peer address not built yet, so it is built from m_szIp and m_nPort at the first
  // use.
  if (m_addrPeer.sin_port == 0 && !buildPeerAddress()) return -1;
  return mesock::transferResult(::sendto(m_sock, data, static_cast<size_t>(len), MSG_NOSIGNAL,
                                         reinterpret_cast<sockaddr*>(&m_addrPeer), sizeof m_addrPeer));
}

int CMeSocketClientUdp::recv4devc(void* buf, int len) {
  if (m_sock == INVALID_SOCKET || !buf || len <= 0) return -1;
  if (m_addrPeer.sin_port == 0 && !buildPeerAddress()) return -1;
  if (mesock::waitReadable(m_sock, m_nUdpTimeoutMs) != 1) return -1;
  sockaddr_in from{};
  socklen_t fl = sizeof from;
  const ssize_t n =
      ::recvfrom(m_sock, buf, static_cast<size_t>(len), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fl);
  if (n < 0) return -1;
  // The sender becomes the new peer, so the next send2devc answers whoever wrote last. A failed
  // receive leaves the peer as it was.
  m_addrPeer = from;
  return static_cast<int>(n);
}

void CMeSocketClientUdp::close() {
  mesock::closeSocket(m_sock);
  if (m_bSocketStartup) {
    m_bSocketStartup = false;
    checkCleanUpWsa();
  }
}
