// The server sockets: listening, the accept worker that takes only the shield's connection, the
// reassembling receive of the stream, the direct connection to the shield, and the UDP server.
#include "acquisition/me_acquisition_control_open_bci/MeSocketServer.h"

#include "afx/Clock.h"
#include "afx/MessageBox.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

void closeSock(SOCKET& s) { mesock::closeSocket(s); }

// The exchange takes the descriptor out before closing it, so of two threads closing at once only
// one gets the real number and the other gets INVALID_SOCKET. A later load() no longer sees the
// old descriptor.
void closeSock(std::atomic<SOCKET>& s) {
  SOCKET fd = s.exchange(INVALID_SOCKET);
  mesock::closeSocket(fd);
}

int setInt(SOCKET s, int level, int name, int value) { return setsockopt(s, level, name, &value, sizeof value); }

// One read returns an eventfd's whole counter and resets it to zero; the next read fails with
// EAGAIN and ends the loop. This relies on the descriptor being non-blocking, as the TCP server
// creates it; on a blocking one the loop would hang.
void drainEvent(int fd) {
  uint64_t v;
  while (::read(fd, &v, sizeof v) > 0) {
  }
}

// An eventfd takes writes of exactly eight bytes and adds them to its counter. It then stays
// readable until drained, so a thread that starts waiting after the signal is woken too.
void signalEvent(int fd) {
  const uint64_t one = 1;
  if (fd >= 0) (void)!::write(fd, &one, sizeof one);
}

}  // namespace

// ---- CMeSocketServer

CMeSocketServer::CMeSocketServer() = default;

CMeSocketServer::~CMeSocketServer() { closeAllsocket(); }

// The generic address is copied as an IPv4 one, so the caller must have checked the family first,
// as bindListenAcceptSocket does. The text and host-order port are derived from that copy and
// match it.
int CMeSocketServer::setsockaddr2Server(sockaddr& addr) {
  std::memcpy(&m_addrServer, &addr, sizeof m_addrServer);
  char text[22] = {};
  mesock::dottedText(m_addrServer.sin_addr, text, sizeof text);
  std::snprintf(m_szIp, sizeof m_szIp, "%s", text);
  m_nPort = ntohs(m_addrServer.sin_port);
  return 1;
}

// Returns 0 only when there is no client socket. An option that cannot be set is printed with its
// errno, and the result is still 1.
int CMeSocketServer::setupSockAcceptClient() {
  const SOCKET s = m_sockClient.load();
  if (s == INVALID_SOCKET) return 0;
  m_nNoDelay = 1;
  auto line = [](bool ok, const char* name, const char* success, auto... values) {
    if (ok)
      std::printf(success, values...);
    else
      std::printf("getsockopt for %s failed with error: %u\n", name, static_cast<unsigned>(errno));
  };
  line(setInt(s, IPPROTO_TCP, TCP_NODELAY, m_nNoDelay) == 0, "TCP_NODELAY", "TCP_NODELAY Value: %ld\n",
       static_cast<long>(m_nNoDelay));
  // The milliseconds are split into seconds and microseconds: 2500 gives 2 s and 500000 us. The
  // same value serves both directions.
  const timeval tv{m_nTimeoutMs / 1000, (m_nTimeoutMs % 1000) * 1000};
  line(setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0, "SO_RCVTIMEO", "SO_RCVTIMEO Value: %ld\n",
       static_cast<long>(m_nTimeoutMs));
  line(setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv) == 0, "SO_SNDTIMEO", "SO_SNDTIMEO Value: %ld\n",
       static_cast<long>(m_nTimeoutMs));
  line(setInt(s, SOL_SOCKET, SO_RCVBUF, m_nRecvBufSize) == 0, "SO_RCVBUF", "SO_RCVBUF Value: %ld\n",
       static_cast<long>(m_nRecvBufSize));
  // MeLinger holds 16-bit words while setsockopt expects the system's struct of two ints, so the
  // values are converted rather than the record passed directly.
  const linger lg{m_linger.l_onoff, m_linger.l_linger};
  line(setsockopt(s, SOL_SOCKET, SO_LINGER, &lg, sizeof lg) == 0, "SO_LINGER", "SO_LINGER Value: %ld %d \n",
       static_cast<long>(m_linger.l_onoff), static_cast<int>(m_linger.l_linger));
  std::fflush(stdout);
  return 1;
}

// Each call stands to the left of "&& ok", so a failure on the listening socket does not keep the
// client socket from being shut down. A socket that is not open counts as success.
int CMeSocketServer::shutDownSend() {
  bool ok = true;
  if (m_sockListen != INVALID_SOCKET) ok = ::shutdown(m_sockListen, SHUT_WR) == 0 && ok;
  if (const SOCKET c = m_sockClient.load(); c != INVALID_SOCKET) ok = ::shutdown(c, SHUT_WR) == 0 && ok;
  return ok ? 1 : 0;
}

int CMeSocketServer::shutDownRecv() {
  bool ok = true;
  if (m_sockListen != INVALID_SOCKET) ok = ::shutdown(m_sockListen, SHUT_RD) == 0 && ok;
  if (const SOCKET c = m_sockClient.load(); c != INVALID_SOCKET) ok = ::shutdown(c, SHUT_RD) == 0 && ok;
  return ok ? 1 : 0;
}

// The acquire load pairs with the release store made after a connection is set up, so a thread
// that sees true also sees the socket and the peer address. The socket is tested as well because
// closeAllsocket closes it without clearing m_bConnected.
int CMeSocketServer::isReady4Stream() {
  return m_bConnected.load(std::memory_order_acquire) && m_sockClient.load() != INVALID_SOCKET ? 1 : 0;
}

int CMeSocketServer::closeAllsocket() {
  closeSock(m_sockListen);
  closeSock(m_sockClient);
  closeSock(m_sockFind);
  return 1;
}

// ---- CMeSocketServerTcp

CMeSocketServerTcp::CMeSocketServerTcp() {
  m_hints = addrinfo{};
  m_hints.ai_flags = AI_PASSIVE;
  m_hints.ai_family = AF_INET;
  m_hints.ai_socktype = SOCK_STREAM;
  m_hints.ai_protocol = IPPROTO_TCP;
  m_szIp[0] = 0;
  m_nPort = 0;
  // Non-blocking because drainEvent reads until the event is empty. If the creation fails the
  // value is -1, which signalEvent skips and waitReadable takes as no stop event.
  m_stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

CMeSocketServerTcp::~CMeSocketServerTcp() {
  // A real pause, whatever clock the server's waits follow: nothing advances it at destruction.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  closeListenClientSocks();
  closeFindSocket();
  m_queue.clear();
  // Closed last: closeListenClientSocks still signals and drains it, and the worker polls it until
  // it is joined there.
  if (m_stopFd >= 0) ::close(m_stopFd);
}

void CMeSocketServerTcp::closeFindSocket() { closeSock(m_sockFind); }

CStringA CMeSocketServerTcp::streamMessage() const {
  std::lock_guard lock(m_msgMutex);
  return m_strStreamMsg;
}

// The text is stored before the state, so a reader that sees the new state and then asks for the
// message does not get the one from before it.
void CMeSocketServerTcp::setStreamEnd(MeStreamState state, const char* text) {
  {
    std::lock_guard lock(m_msgMutex);
    m_strStreamMsg = text;
  }
  m_nStreamState.store(static_cast<int>(state));
}

// Draining has to follow the join: done earlier, it could swallow the signal before the worker saw
// it, and the join would wait on. Must not be called on the worker thread, which cannot join
// itself.
void CMeSocketServerTcp::stopWorker() {
  if (!m_thrAccept.joinable()) return;
  signalEvent(m_stopFd);
  m_thrAccept.join();
  drainEvent(m_stopFd);
}

// Returns 0 when listening, 1 when the user keeps the old socket, 2 without a socket, 3 when bind
// or listen fails and 4 when m_szIp is not dotted IPv4. The argument is ignored; address and port
// come from m_szIp and m_nPort.
int CMeSocketServerTcp::bindListen2Socket(int) {
  if (m_sockListen != INVALID_SOCKET) {
    if (AfxMessageBox("Close the old bind-listen socket?", MB_YESNO) != IDYES) return 1;
    // The worker polls its own copy of the descriptor, so it must be gone before the number is
    // closed and can be given to another file.
    stopWorker();
    closeSock(m_sockListen);
  }
  // Non-blocking, so that a peer gone between the worker's poll and its accept costs no wait.
  m_sockListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (m_sockListen == INVALID_SOCKET) return 2;
  in_addr a{};
  if (!mesock::parseDotted(m_szIp, a)) return 4;
  m_addrServer = sockaddr_in{};
  m_addrServer.sin_family = AF_INET;
  m_addrServer.sin_addr = a;
  m_addrServer.sin_port = htons(static_cast<uint16_t>(m_nPort));
  if (::bind(m_sockListen, reinterpret_cast<sockaddr*>(&m_addrServer), sizeof m_addrServer) != 0) return 3;
  // The port the system chose when none was asked for: the one the shield must be told.
  socklen_t len = sizeof m_addrServer;
  if (getsockname(m_sockListen, reinterpret_cast<sockaddr*>(&m_addrServer), &len) == 0)
    m_nPort = ntohs(m_addrServer.sin_port);
  getSockInfo(m_sockListen, "ServerTcpListen");
  checkSetSockOptCode(setInt(m_sockListen, IPPROTO_TCP, TCP_NODELAY, m_nNoDelay), u"TCP_NODELAY");
  mesock::setTimeouts(m_sockListen, 6000);
  // Set ahead of listen() because TCP settles its window scaling during the handshake; a larger
  // buffer set on the accepted socket comes too late for that.
  checkSetSockOptCode(setInt(m_sockListen, SOL_SOCKET, SO_RCVBUF, 262144), u"SO_RCVBUF");
  const linger lg{1, 1};
  checkSetSockOptCode(setsockopt(m_sockListen, SOL_SOCKET, SO_LINGER, &lg, sizeof lg), u"SO_LINGER");
  return ::listen(m_sockListen, 1) == 0 ? 0 : 3;
}

// Used for accepted connections and for the one made to the shield. Results go only to the
// option-check hook, so a refused option does not end the connection. Keep-alive lets the system
// notice a peer that vanished without closing.
int CMeSocketServerTcp::setClientOptions(SOCKET s) {
  checkSetSockOptCode(setInt(s, IPPROTO_TCP, TCP_NODELAY, 1), u"TCP_NODELAY");
  checkSetSockOptCode(setInt(s, SOL_SOCKET, SO_KEEPALIVE, 1), u"SO_KEEPALIVE");
  mesock::setTimeouts(s, 3000);
  checkSetSockOptCode(setInt(s, SOL_SOCKET, SO_RCVBUF, 262144), u"SO_RCVBUF");
  return 1;
}

// Drops the current connection, ends the previous worker and starts a new one; 0 means the worker
// runs, not that the shield is connected. Called on the worker itself it returns -1, since that
// thread cannot join itself.
int CMeSocketServerTcp::acceptClientThread() {
  if (m_thrAccept.joinable() && m_thrAccept.get_id() == std::this_thread::get_id()) return -1;
  if (m_sockClient.load() != INVALID_SOCKET || m_bConnected.load()) {
    closeSock(m_sockClient);
    m_bConnected.store(false);
  }
  // A worker that has already returned is still joinable, and assigning a new std::thread over a
  // joinable one terminates the process, so it is joined here in either case.
  stopWorker();
  // Held packets, scanner state and the peer-closed mark belong to the old connection; left in
  // place, they would mix old bytes into the new stream or make recv_old refuse to read it.
  m_queue.clear();
  m_scanner.reset();
  m_bPeerClosed = false;
  setStreamEnd(MeStreamState::idle, "");
  try {
    m_thrAccept = std::thread([this] { acceptClientWorker(); });
  } catch (const std::system_error&) {
    setStreamEnd(MeStreamState::failed, "The accept worker could not start.");
    return -1;
  }
  return 0;
}

// Takes at most one connection per run, then stays to refuse others until the stop event or an
// error ends it. It works on a copy of the listening descriptor, so whoever closes that socket
// must join this thread first.
void CMeSocketServerTcp::acceptClientWorker() {
  const SOCKET listenSock = m_sockListen;
  if (listenSock == INVALID_SOCKET) return;
  bool accepted = false;
  m_bAcceptWaiting.store(true);
  // Clears the flag on every way out of the function, including the early returns inside the loop.
  struct Waiting {
    std::atomic<bool>& flag;
    ~Waiting() { flag.store(false); }
  } waiting{m_bAcceptWaiting};
  for (;;) {
    // The worker waits for the shield until the listening socket is closed or the server is
    // stopped; once the shield is in it only turns other peers away.
    const int ready = mesock::waitReadable(listenSock, 1 << 30, m_stopFd);
    if (ready < 0) return;
    if (ready == 0) continue;
    sockaddr_in from{};
    socklen_t fl = sizeof from;
    const SOCKET c = ::accept4(listenSock, reinterpret_cast<sockaddr*>(&from), &fl, SOCK_CLOEXEC);
    if (c == INVALID_SOCKET) {
      // These errors concern a single attempt: the peer left before the accept, or a signal
      // interrupted it. The listening socket is still usable, so the wait resumes.
      if (errno == EAGAIN || errno == EINTR || errno == ECONNABORTED) continue;
      return;  // the listening socket is gone
    }
    char text[16] = {};
    mesock::dottedText(from.sin_addr, text, sizeof text);
    // The peer is compared as dotted text, so a host name in m_strShieldIp matches nobody, and an
    // empty one refuses every peer. Once the shield is in, even a second connection from its
    // address is turned away.
    if (accepted || m_strShieldIp.empty() || strcasecmp(text, m_strShieldIp.c_str()) != 0) {
      SOCKET refused = c;
      m_nRefusedPeers.fetch_add(1);
      closeSock(refused);
      continue;
    }
    SOCKET traced = c;
    getSockInfo(traced, "ServerTcpAccept");
    setClientOptions(c);
    // The address, socket and state are written before m_bConnected, whose release store publishes
    // them. Raising the flag earlier would let isReady4Stream report a connection whose data is
    // not yet in place.
    m_addrClient = from;
    m_sockClient.store(c);
    m_nStreamState.store(static_cast<int>(MeStreamState::connected));
    m_bConnected.store(true, std::memory_order_release);
    m_bAcceptWaiting.store(false);
    accepted = true;
  }
}

// Does the whole sequence in the calling thread: bind, listen, wait for one client, then stop
// listening. Returns 1 with a client; each failure goes through closeListenClientSocks, which
// closes what was opened and gives the start-up back, and returns 0.
int CMeSocketServerTcp::bindListenAcceptSocket(int protocol) {
  closeListenClientSocks();
  checkStartUpWsa();
  m_bOpStartup = true;
  addrinfo hints{};
  hints.ai_flags = AI_PASSIVE;
  hints.ai_family = AF_INET;
  hints.ai_socktype = protocol == 6 ? SOCK_STREAM : SOCK_DGRAM;
  hints.ai_protocol = protocol == 6 ? IPPROTO_TCP : IPPROTO_UDP;
  m_hints = hints;
  addrinfo* result = nullptr;
  if (getaddrinfo(nullptr, "27015", &m_hints, &result) != 0) {
    closeListenClientSocks();
    return 0;
  }
  // Tries the resolved addresses in order and keeps the first that binds; a socket that fails to
  // bind is closed before the next try.
  for (addrinfo* p = result; p && m_sockListen == INVALID_SOCKET; p = p->ai_next) {
    SOCKET s = ::socket(p->ai_family, p->ai_socktype | SOCK_CLOEXEC, p->ai_protocol);
    if (s == INVALID_SOCKET) continue;
    if (::bind(s, p->ai_addr, p->ai_addrlen) != 0) {
      closeSock(s);
      continue;
    }
    m_sockListen = s;
    if (p->ai_family == AF_INET) setsockaddr2Server(*p->ai_addr);
  }
  freeaddrinfo(result);
  if (m_sockListen == INVALID_SOCKET) {
    closeListenClientSocks();
    return 0;
  }
  m_nNoDelay = 1;
  setInt(m_sockListen, IPPROTO_TCP, TCP_NODELAY, m_nNoDelay);
  mesock::setTimeouts(m_sockListen, m_nTimeoutMs);
  setInt(m_sockListen, SOL_SOCKET, SO_RCVBUF, m_nRecvBufSize);
  const linger lg{m_linger.l_onoff, m_linger.l_linger};
  setsockopt(m_sockListen, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
  m_nBacklog = std::max(m_nBacklog, 1);
  // Anything but 1 means time-out, stop or error, and all three give up. The stop event lets
  // another thread end this wait.
  if (::listen(m_sockListen, m_nBacklog) != 0 || mesock::waitReadable(m_sockListen, m_nAcceptTimeoutMs, m_stopFd) != 1) {
    closeListenClientSocks();
    return 0;
  }
  sockaddr_in from{};
  socklen_t fl = sizeof from;
  const SOCKET c = ::accept4(m_sockListen, reinterpret_cast<sockaddr*>(&from), &fl, SOCK_CLOEXEC);
  if (c == INVALID_SOCKET) {
    closeListenClientSocks();
    return 0;
  }
  setClientOptions(c);
  m_addrClient = from;
  m_sockClient.store(c);
  m_bConnected.store(true, std::memory_order_release);
  closeSock(m_sockListen);
  return 1;
}

// Returns the byte count, 0 when the peer closed and -1 otherwise, with the reason left in the
// stream state and message. A null buffer or a length below 1 also gives 0, but leaves the state
// untouched.
int CMeSocketServerTcp::recv4AcceptCliient(void* buf, int len) {
  if (!buf || len <= 0) return 0;
  const SOCKET s = m_sockClient.load();
  if (s == INVALID_SOCKET) {
    setStreamEnd(MeStreamState::failed, "There is no stream connection to read from.");
    return -1;
  }
  const int ready = mesock::waitReadable(s, m_nTimeoutMs, m_stopFd);
  if (ready <= 0) {
    if (ready == 0)
      setStreamEnd(MeStreamState::timedOut, "No stream data arrived within the receive time-out.");
    else
      setStreamEnd(MeStreamState::stopped, "The stream connection was closed.");
    return -1;
  }
  // The accepted socket is a blocking one, so MSG_DONTWAIT keeps this read from hanging if the
  // data reported by the wait is no longer there.
  const ssize_t n = ::recv(s, buf, static_cast<size_t>(len), MSG_DONTWAIT);
  if (n == 0) setStreamEnd(MeStreamState::closedByPeer, "The shield closed the stream connection.");
  if (n < 0) setStreamEnd(MeStreamState::failed, "The stream connection failed.");
  return mesock::transferResult(n);
}

// In whole-block mode it delivers only complete packets, otherwise the bytes as they arrive.
// Returns the count, 0 when data came but does not yet fill the request, so call again, and -1 on
// end, failure or a request too small for one packet.
int CMeSocketServerTcp::recv_old(void* buf, int len) {
  if (!buf || len <= 0) return -1;
  // Rounds the request down to whole packets: if a packet has 33 bytes, a len of 100 becomes 99
  // and a len of 20 becomes 0, which is refused below.
  const size_t want = m_bWholeBlock ? (static_cast<size_t>(len) / openbci::kPacketSize) * openbci::kPacketSize
                                    : static_cast<size_t>(len);
  if (want == 0) return -1;
  auto* out = static_cast<uint8_t*>(buf);
  auto take = [&](size_t n) {
    std::copy_n(m_queue.begin(), n, out);
    m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(n));
    return static_cast<int>(n);
  };
  // Whole packets already held are handed out before the socket is read again, which also keeps
  // the queue bounded by one request and one read.
  if (m_bWholeBlock && m_queue.size() >= want) return take(want);
  if (m_bPeerClosed) return -1;
  uint8_t chunk[4096];
  // Small packet requests still read up to 2048 bytes, to save calls, and none reads more than the
  // chunk: a want of 200 asks for 2048, one of 5000 for 4096. The larger request therefore needs
  // several calls, with 0 returned in between.
  const size_t ask = m_bWholeBlock ? std::max<size_t>(want, 2048) : want;
  const int asked = static_cast<int>(std::min(sizeof chunk, ask));
  const int n = recv4AcceptCliient(chunk, asked);
  m_bLastReadFilled = n == asked;
  if (n <= 0) {
    // Remembered so that later calls do not read the ended connection again; acceptClientThread
    // clears it.
    if (n == 0) m_bPeerClosed = true;
    return -1;
  }
  // Here n is at most want, so take() cannot overrun the caller's buffer. Passing through the
  // queue keeps the order, as anything still held goes out first.
  if (!m_bWholeBlock) {
    m_queue.insert(m_queue.end(), chunk, chunk + n);
    return take(static_cast<size_t>(n));
  }
  m_scanner.feed(chunk, static_cast<size_t>(n),
                 [this](const uint8_t* packet) { m_queue.insert(m_queue.end(), packet, packet + openbci::kPacketSize); });
  return m_queue.size() >= want ? take(want) : 0;
}

// Returns false only when the stop event ends the pause. The wait is the smaller of the request
// and the clock's poll budget, so it can be shorter than asked; a budget of zero or less returns
// true without looking at the event.
bool CMeSocketServerTcp::pauseUnlessClosed(int64_t us) {
  afx::Clock& clk = afx::clock();
  const int64_t budget = std::min<int64_t>(us, clk.pollBudgetUs(clk.nowUs() + static_cast<uint64_t>(std::max<int64_t>(us, 0))));
  if (budget <= 0) return true;
  pollfd p{m_stopFd, POLLIN, 0};
  // Microseconds become seconds and nanoseconds: 2500000 gives 2 s and 500000000 ns. With no stop
  // event ppoll watches nothing and simply sleeps.
  const timespec ts{static_cast<time_t>(budget / 1000000), static_cast<long>(budget % 1000000) * 1000};
  return ::ppoll(&p, m_stopFd >= 0 ? 1 : 0, &ts, nullptr) <= 0;
}

void CMeSocketServerTcp::closeListenClientSocks() {
  const bool onWorker = m_thrAccept.joinable() && m_thrAccept.get_id() == std::this_thread::get_id();
  // The worker is stopped through its event and joined before its socket is closed, so that it
  // never touches a closed (or reused) descriptor.
  signalEvent(m_stopFd);  // ends the worker's and any reader's wait
  if (m_thrAccept.joinable() && !onWorker) m_thrAccept.join();
  closeSock(m_sockListen);
  if (m_sockClient.load() != INVALID_SOCKET) {
    closeSock(m_sockClient);
    m_bConnected.store(false);
    // Only a stream still marked connected becomes stopped, so an earlier reason such as a
    // time-out or a close by the peer stays readable.
    if (streamState() == MeStreamState::connected) setStreamEnd(MeStreamState::stopped, "The stream connection was closed.");
  }
  // Emptied only after the join; a signal left behind would stop the next worker or reader at
  // once.
  drainEvent(m_stopFd);
  // The flag makes one clean-up answer one start-up, however often this is called.
  if (m_bOpStartup) {
    m_bOpStartup = false;
    checkCleanUpWsa();
  }
}

// Here the server connects out to the shield instead of waiting for it. Returns 1 when connected
// or when the user keeps the existing connection, 0 when no connection was made.
int CMeSocketServerTcp::connectClientWorker() {
  if (!m_bOpStartup) {
    checkStartUpWsa();
    m_bOpStartup = true;
  }
  if (m_sockClient.load() != INVALID_SOCKET) {
    if (AfxMessageBox("Close found WiFi socket and find again?", MB_YESNO) != IDYES) return 1;
    closeSock(m_sockClient);
  }
  m_bConnected.store(false);
  bool resolved = false;
  const SOCKET found = connectShieldDefault(resolved, &m_aiFound);
  if (found == INVALID_SOCKET) return 0;  // no resolution, or nothing answered at the shield's address
  m_bShieldFound = 1;
  m_addrClient = m_addrShieldFound;
  setClientOptions(found);
  m_sockClient.store(found);
  m_nStreamState.store(static_cast<int>(MeStreamState::connected));
  m_bConnected.store(true, std::memory_order_release);
  return 1;
}

// The caller owns the returned socket. `resolved` separates an address that could not be parsed
// from one where nothing answered, as both return INVALID_SOCKET.
SOCKET CMeSocketServerTcp::connectShieldDefault(bool& resolved, addrinfo* found) {
  addrinfo hints{};
  // Numeric only, so no name lookup can delay the call; a host name in m_strShieldDefaultIp leaves
  // `resolved` false.
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* result = nullptr;
  const std::string service = std::to_string(m_nShieldHttpPort);
  resolved = getaddrinfo(m_strShieldDefaultIp.c_str(), service.c_str(), &hints, &result) == 0;
  if (!resolved) return INVALID_SOCKET;
  SOCKET connected = INVALID_SOCKET;
  for (addrinfo* p = result; p && connected == INVALID_SOCKET; p = p->ai_next) {
    SOCKET s = ::socket(p->ai_family, p->ai_socktype | SOCK_CLOEXEC, p->ai_protocol);
    if (s == INVALID_SOCKET) continue;
    if (!mesock::connectWithin(s, p->ai_addr, p->ai_addrlen, m_nTimeoutMs)) {
      closeSock(s);
      continue;
    }
    char text[16] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(p->ai_addr);
    mesock::dottedText(in->sin_addr, text, sizeof text);
    // A text comparison: the configured address must be written in the full dotted form that
    // dottedText produces, or the connection is dropped even though it succeeded.
    if (strcasecmp(text, m_strShieldDefaultIp.c_str()) != 0) {
      tracesockAdr(p->ai_addr, "FindWifiShieldTcp adrs:");
      closeSock(s);  // another address answered: not the shield
      continue;
    }
    if (found) {
      // The copy keeps the entry's values; its pointers would dangle once the list is freed.
      *found = *p;
      found->ai_addr = nullptr;
      found->ai_canonname = nullptr;
      found->ai_next = nullptr;
    }
    std::memcpy(&m_addrShieldFound, in, sizeof m_addrShieldFound);
    connected = s;
  }
  freeaddrinfo(result);
  return connected;
}

// ---- CMeSocketServerUdp

CMeSocketServerUdp::CMeSocketServerUdp(int port) { m_nPort = port; }

CMeSocketServerUdp::~CMeSocketServerUdp() { close(); }

// Returns 0 when bound, 2 without a socket and 3 when the bind fails. After a failure the start-up
// is still owed, and close() or the next call settles it.
int CMeSocketServerUdp::makeSocketBind2Hostserv() {
  close();
  checkStartUpWsa();
  m_bBindStartup = true;
  m_sockListen = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (m_sockListen == INVALID_SOCKET) return 2;
  m_addrServer = sockaddr_in{};
  m_addrServer.sin_family = AF_INET;
  m_addrServer.sin_addr.s_addr = htonl(INADDR_ANY);
  m_addrServer.sin_port = htons(static_cast<uint16_t>(m_nPort));
  if (::bind(m_sockListen, reinterpret_cast<sockaddr*>(&m_addrServer), sizeof m_addrServer) != 0) return 3;
  // Reads back what was bound: with port 0 the system chooses one, and m_nPort then holds it, so a
  // later call binds that same port again.
  socklen_t len = sizeof m_addrServer;
  getsockname(m_sockListen, reinterpret_cast<sockaddr*>(&m_addrServer), &len);
  mesock::dottedText(m_addrServer.sin_addr, m_szIp, sizeof m_szIp);
  m_nPort = ntohs(m_addrServer.sin_port);
  mesock::setTimeouts(m_sockListen, m_nUdpTimeoutMs);
  return 0;
}

// Receives one datagram and records its sender in m_addrClient. One longer than len is cut and the
// rest is lost; an empty one gives 0. The wait has no stop event and can last the full
// m_nUdpTimeoutMs.
int CMeSocketServerUdp::recvFromClient(char* buf, int len) {
  if (m_sockListen == INVALID_SOCKET || !buf || len <= 0) return -1;
  if (mesock::waitReadable(m_sockListen, m_nUdpTimeoutMs) != 1) return -1;
  socklen_t fl = sizeof m_addrClient;
  return mesock::transferResult(::recvfrom(m_sockListen, buf, static_cast<size_t>(len), MSG_DONTWAIT,
                                           reinterpret_cast<sockaddr*>(&m_addrClient), &fl));
}

void CMeSocketServerUdp::close() {
  closeSock(m_sockListen);
  if (m_bBindStartup) {
    m_bBindStartup = false;
    checkCleanUpWsa();
  }
}
