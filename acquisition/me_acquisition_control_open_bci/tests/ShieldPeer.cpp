/*
 * Plays the shield with two threads: the server thread takes one HTTP request at a time, and a
 * streamer thread writes packets to the connection made back to the client. reply() carries out a
 * request before its answer is sent, so "/tcp" stores the target and connects, and "/stream/start"
 * launches streamLoop. m_mutex guards the records, target and stream descriptor, while
 * m_streamerMutex guards the streamer thread object and is taken first. The streamer locks m_mutex
 * to finish, so it must not be joined with m_mutex held. DiscoveryPeer answers UDP searches on a
 * thread of its own.
 */
#include "ShieldPeer.h"

#include "afx/Clock.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <stdexcept>

namespace shieldtest {

namespace {

// Limits the search for the end of the head; it does not limit the body.
constexpr size_t kHeadMax = 64 * 1024;

bool sendAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a SIGPIPE
    // that would end the test process.
    const ssize_t k = ::send(fd, data, n, MSG_NOSIGNAL);
    if (k <= 0) return false;
    data += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

// The request's head and body; false when the client went away first.
bool readRequest(int fd, std::string& text, size_t& headEnd) {
  char buf[4096];
  size_t bodyLen = 0;
  headEnd = std::string::npos;
  for (;;) {
    // Tested before reading, because the body may have arrived with the head. Without a
    // Content-Length, bodyLen stays 0 and the head alone completes the request.
    if (headEnd != std::string::npos && text.size() >= headEnd + bodyLen) return true;
    if (!readable(fd, 3000)) return false;
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    // A client that closes after its head is still answered, with whatever part of the body came;
    // a 3 second silence in the wait above gives false instead.
    if (n <= 0) return headEnd != std::string::npos;
    text.append(buf, static_cast<size_t>(n));
    if (headEnd == std::string::npos) {
      const size_t at = text.find("\r\n\r\n");
      if (at == std::string::npos) {
        if (text.size() > kHeadMax) return false;
        continue;
      }
      headEnd = at + 4;
      std::string head = text.substr(0, headEnd);
      // Header names may come in any case, so the search runs on a lower-case copy and `text`
      // keeps the bytes as received.
      std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
      const size_t cl = head.find("\r\ncontent-length:");
      // 17 is the length of "\r\ncontent-length:", 2 + 15; strtoul skips the blanks before the
      // number.
      if (cl != std::string::npos) bodyLen = std::strtoul(head.c_str() + cl + 17, nullptr, 10);
    }
  }
}

std::string okReply(const std::string& body, const std::string& type) {
  return "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

void streamPacket(uint64_t i, uint8_t out[33]) {
  out[0] = 0xA0;
  out[1] = static_cast<uint8_t>(i & 0xFF);
  // i + 1 keeps x from starting at 0 for the first packet; zero would stay zero through the shifts
  // and multiplications below.
  uint64_t x = (i + 1) * 0x9E3779B97F4A7C15ull;
  for (int b = 2; b < 32; ++b) {
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    // Takes the top byte, which the multiplication has mixed from all the lower bits.
    out[b] = static_cast<uint8_t>(x >> 56);
  }
  out[32] = 0xC0;
}

ShieldPeer::ShieldPeer() {
  m_httpPort = m_listener.port();
  m_server = std::thread([this] { serveLoop(); });
}

ShieldPeer::~ShieldPeer() {
  m_quit = true;
  // The server goes first: while it runs, a request could still open a stream connection or start
  // a streamer after closeStream had finished.
  if (m_server.joinable()) m_server.join();
  closeStream();
}

void ShieldPeer::setTcpReplyStatus(std::vector<int> statuses) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_tcpStatuses = std::move(statuses);
}

void ShieldPeer::setFaults(const StreamFaults& faults) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_faults = faults;
}

std::vector<std::string> ShieldPeer::requests() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

std::vector<std::string> ShieldPeer::requestLines() const {
  std::vector<std::string> lines;
  for (const std::string& r : requests()) lines.push_back(r.substr(0, r.find("\r\n")));
  return lines;
}

TcpTarget ShieldPeer::tcpTarget() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_target;
}

std::vector<std::string> ShieldPeer::commands() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_commands;
}

bool ShieldPeer::waitStreamEnd(int timeoutMs) {
  std::unique_lock<std::mutex> lock(m_mutex);
  // m_streamEnded starts false and is cleared at each "/stream/start", so before the first start
  // this runs to its time-out.
  return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_streamEnded; });
}

bool ShieldPeer::waitConnected(int timeoutMs) {
  std::unique_lock<std::mutex> lock(m_mutex);
  return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_streamFd >= 0; });
}

void ShieldPeer::serveLoop() {
  while (!m_quit.load()) {
    // The 50 ms limit is how often an idle server looks at m_quit, and so bounds the destructor's
    // wait for it.
    const int fd = m_listener.acceptOne(50);
    if (fd < 0) continue;
    serveOne(fd);
    ::close(fd);
  }
}

void ShieldPeer::serveOne(int fd) {
  std::string text;
  size_t headEnd = 0;
  if (!readRequest(fd, text, headEnd)) {
    // A request that broke off is recorded too, but gets no reply.
    if (!text.empty()) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_requests.push_back(text);
    }
    return;
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back(text);
  }
  // For "GET /board HTTP/1.1" the spaces are at 3 and 10, so the path is the 6 characters from 4,
  // "/board". With no second space the path is empty and ends as a 404.
  const size_t sp1 = text.find(' ');
  const size_t sp2 = sp1 == std::string::npos ? sp1 : text.find(' ', sp1 + 1);
  const std::string method = text.substr(0, sp1);
  const std::string path = sp2 == std::string::npos ? std::string() : text.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string out = reply(method, path, text.substr(headEnd));
  if (m_replyMode == ReplyMode::split) {
    for (char c : out) {
      if (!sendAll(fd, &c, 1)) break;
    }
  } else {
    sendAll(fd, out.data(), out.size());
  }
  ::shutdown(fd, SHUT_WR);
  // Let the client read to the end before the socket goes.
  readable(fd, 500);
}

// Works in two steps: the request takes effect first, then the reply mode picks the answer. A mode
// such as notFound or silent therefore changes what the client reads, while the command is still
// recorded and the stream still connected.
std::string ShieldPeer::reply(const std::string& method, const std::string& path, const std::string& body) {
  int status = 200;
  if (method == "POST" && path == "/command") {
    try {
      const auto j = nlohmann::json::parse(body);
      std::lock_guard<std::mutex> lock(m_mutex);
      // A missing or non-text "command" throws and becomes status 400 with nothing recorded.
      m_commands.push_back(j.at("command").get<std::string>());
    } catch (const std::exception&) {
      status = 400;
    }
  } else if (method == "POST" && path == "/tcp") {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      // Each "/tcp" request uses up one queued status, even if its body proves bad and turns it
      // into 400. With {503} queued, the first request gets 503 and the next 200.
      if (!m_tcpStatuses.empty()) {
        status = m_tcpStatuses.front();
        m_tcpStatuses.erase(m_tcpStatuses.begin());
      }
    }
    TcpTarget t;
    try {
      const auto j = nlohmann::json::parse(body);
      t.ip = j.at("ip").get<std::string>();
      const auto& port = j.at("port");
      // Accepts both "port": 3000 and "port": "3000" and notes which came, so a test can check the
      // form the client sent.
      t.portIsText = port.is_string();
      t.port = t.portIsText ? std::stoi(port.get<std::string>()) : port.get<int>();
      t.delimiter = j.at("delimiter").get<bool>();
      t.latency = j.at("latency").get<int>();
      t.output = j.at("output").get<std::string>();
      t.received = true;
    } catch (const std::exception&) {
      status = 400;
    }
    // A refused request leaves the former target and its connection as they were.
    if (status == 200) {
      {
        // This lock must end before closeStream, which takes m_mutex itself and joins a streamer
        // that needs it too.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_target = t;
      }
      // A new target replaces the old connection, as the shield does.
      closeStream();
      if (m_connectOnTcp) connectBack();
    }
  } else if (method == "GET" && path == "/stream/start") {
    // Does nothing when "/tcp" has already connected.
    connectBack();
    std::lock_guard<std::mutex> threadLock(m_streamerMutex);
    // The order matters: the flag ends the old streamer, the join waits for it, and only then is
    // the flag cleared. Clearing it earlier could let the old loop run on.
    m_stopStream = true;
    if (m_streamer.joinable()) m_streamer.join();
    m_stopStream = false;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      // Cleared after the old streamer, which sets it on leaving, and before the new one starts,
      // so waitStreamEnd does not report the previous stream's end.
      m_streamEnded = false;
    }
    m_streamer = std::thread([this] { streamLoop(); });
  } else if (method == "GET" && path == "/stream/stop") {
    // Ends the packets but leaves the connection open, so a later start can use it again.
    stopStreamThread();
  } else if (!(method == "GET" && (path == "/" || path == "/board"))) {
    status = 404;
  }

  switch (m_replyMode) {
    case ReplyMode::notFound:
      return "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nNot found";
    case ReplyMode::noBlankLine:
      return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nX-Filler: " + std::string(3000, 'x');
    case ReplyMode::noSpace:
      return "HTTP/1.1200OK\r\nContent-Length: 2\r\n\r\nOK";
    case ReplyMode::huge:
      // Without a Content-Length the client learns the end of the 10,485,760 byte body from the
      // close.
      return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n" + std::string(10u << 20, 'z');
    case ReplyMode::silent:
      return std::string();
    default:
      break;
  }
  if (status == 404) return "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nNot found";
  if (status != 200)
    return "HTTP/1.1 " + std::to_string(status) + " Refused\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  if (path == "/") return okReply("<html><body><h1>OpenBCI_WIFI</h1></body></html>", "text/html");
  if (path == "/board")
    return okReply("{\"board_connected\":true,\"board_type\":\"cyton\",\"gains\":[24,24,24,24,24,24,24,24],"
                   "\"num_channels\":8}",
                   "application/json");
  if (path == "/tcp") return okReply("{\"connected\":true}", "application/json");
  if (path == "/command") {
    std::lock_guard<std::mutex> lock(m_mutex);
    return okReply(m_commandReply, "text/plain");
  }
  return okReply("OK", "text/plain");
}

void ShieldPeer::connectBack() {
  TcpTarget t;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // An open connection is kept, and before the first accepted "/tcp" there is nowhere to
    // connect.
    if (m_streamFd >= 0 || !m_target.received) return;
    t = m_target;
  }
  sockaddr_in to{};
  try {
    to = loopbackAddress(t.ip.c_str(), t.port);
  } catch (const std::logic_error&) {
    return;  // never off this host
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return;
  }
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  std::lock_guard<std::mutex> lock(m_mutex);
  // Published only once connected, as waitConnected takes a descriptor of 0 or more to mean the
  // stream is up. The connect itself runs without the lock, so tests can read the records
  // meanwhile.
  m_streamFd = fd;
  m_connections++;
  m_cv.notify_all();
}

void ShieldPeer::streamLoop() {
  StreamFaults f;
  int fd;
  bool delimiter;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Copies the settings once, so a later setFaults affects the next stream only. The descriptor
    // copy stays valid because closeStream joins this thread before closing it.
    f = m_faults;
    fd = m_streamFd;
    delimiter = m_target.delimiter;
  }
  std::mt19937 rng(f.seed);
  // The distribution needs its lower bound not above its upper one, so minSegment must not exceed
  // maxSegment. With both 0 the range is 1..1 and goes unused.
  std::uniform_int_distribution<int> seg(std::max(f.minSegment, 1), std::max(f.maxSegment, 1));
  std::uniform_int_distribution<int> garbageLen(1, 40);
  std::uniform_int_distribution<int> garbageByte(0, 0x9F);  // never a header byte
  const uint64_t startUs = afx::clock().nowUs();
  std::string batch;
  int64_t inBatch = 0;
  bool ok = fd >= 0;
  auto flush = [&] {
    size_t at = 0;
    while (ok && at < batch.size()) {
      const size_t n = f.maxSegment > 0 ? std::min(batch.size() - at, static_cast<size_t>(seg(rng))) : batch.size() - at;
      ok = sendAll(fd, batch.data() + at, n);
      at += n;
    }
    // Counts a batch only when all of it was sent; a batch cut off by a lost connection adds
    // nothing, even if some of its packets went out.
    if (ok) m_written += inBatch;
    batch.clear();
    inBatch = 0;
  };
  int64_t sent = 0;
  const double rateHz = m_rateHz.load();
  const int64_t limit = m_packetLimit.load();
  // The limit counts sample numbers, skipped ones included: limit 10 with gapEvery 5 skips i = 4
  // and 9 and sends 8 packets. closeAfter counts sent packets instead.
  for (int64_t i = 0; ok && i < limit && !m_stopStream.load(); ++i) {
    if (f.closeAfter >= 0 && sent >= f.closeAfter) break;
    // Each due time is worked out from the start, so delays do not add up: at 250 Hz packet 5 is
    // due 20,000 us after startUs.
    if (rateHz > 0.0) afx::clock().sleepUntilUs(startUs + static_cast<uint64_t>(static_cast<double>(i) * 1e6 / rateHz));
    // A skipped packet still uses up its number and time slot, so the reader sees the counter
    // jump.
    if (f.gapEvery > 0 && (i + 1) % f.gapEvery == 0) continue;
    uint8_t p[33];
    streamPacket(static_cast<uint64_t>(i), p);
    // i counts from 0, so badFooterEvery 3 spoils i = 2, 5, 8 and so on.
    if (f.badFooterEvery > 0 && (i + 1) % f.badFooterEvery == 0) p[32] = 0x55;
    batch.append(reinterpret_cast<const char*>(p), sizeof p);
    if (delimiter || f.crlf) batch.append("\r\n");
    if (f.garbageEvery > 0 && (i + 1) % f.garbageEvery == 0) {
      const int n = garbageLen(rng);
      for (int k = 0; k < n; ++k) batch.push_back(static_cast<char>(garbageByte(rng)));
    }
    ++inBatch;
    ++sent;
    // A paced stream sends each packet when it is due; an unpaced one gathers 64 packets to save
    // system calls.
    if (rateHz > 0.0 || inBatch >= 64) flush();
  }
  // Sends the last partial batch, which has to go out before a closeAfter fault shuts the
  // connection.
  flush();
  if (f.closeAfter >= 0 && sent >= f.closeAfter) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_streamFd >= 0) {
      ::shutdown(m_streamFd, SHUT_RDWR);
      ::close(m_streamFd);
      // Lets a following "/stream/start" connect again to the same target.
      m_streamFd = -1;
    }
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  // Reached however the loop ended, also when there was no connection at all, so waiting tests are
  // woken in each case.
  m_streamEnded = true;
  m_cv.notify_all();
}

void ShieldPeer::stopStreamThread() {
  std::lock_guard<std::mutex> threadLock(m_streamerMutex);
  // The loop looks at the flag once per packet, so a paced streamer may first sleep until its next
  // packet is due.
  m_stopStream = true;
  if (m_streamer.joinable()) m_streamer.join();
}

void ShieldPeer::closeStream() {
  // Must come before the close: the streamer writes to its own copy of the descriptor, whose
  // number the system may give to another socket once it is closed.
  stopStreamThread();
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_streamFd >= 0) {
    ::shutdown(m_streamFd, SHUT_RDWR);
    ::close(m_streamFd);
    m_streamFd = -1;
  }
}

DiscoveryPeer::DiscoveryPeer(Kind kind) : m_kind(kind) {
  // Bound before the thread starts, so port() is valid after construction and early datagrams wait
  // in the socket.
  m_fd = udpSocket(m_port);
  m_thread = std::thread([this] { loop(); });
}

DiscoveryPeer::~DiscoveryPeer() {
  m_quit = true;
  // The loop uses m_fd, so it has to end before the socket closes; its 50 ms wait bounds the
  // delay.
  if (m_thread.joinable()) m_thread.join();
  closeFd(m_fd);
}

std::vector<std::string> DiscoveryPeer::searches() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_searches;
}

std::string DiscoveryPeer::shieldReply() {
  return "HTTP/1.1 200 OK\r\nST: urn:schemas-upnp-org:device:Basic:1\r\n"
         "USN: uuid:38323636-4558-4dda-9188-cda0e645c92a::urn:schemas-upnp-org:device:Basic:1\r\n"
         "LOCATION: http://127.0.0.1:80/description.xml\r\n\r\n";
}

// Carries the same ST line as shieldReply, so a client has to tell the two apart by USN, LOCATION
// or SERVER.
std::string DiscoveryPeer::routerReply() {
  return "HTTP/1.1 200 OK\r\nST: urn:schemas-upnp-org:device:Basic:1\r\n"
         "USN: uuid:2f402f80-da50-11e1-9b23-001788255acc::urn:schemas-upnp-org:device:Basic:1\r\n"
         "LOCATION: http://127.0.0.9:80/description.xml\r\nSERVER: Linux/3.14 UPnP/1.0 IpBridge/1.26\r\n\r\n";
}

void DiscoveryPeer::loop() {
  while (!m_quit.load()) {
    if (!readable(m_fd, 50)) continue;
    char buf[2048];
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t n = ::recvfrom(m_fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
    if (n < 0) continue;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      // Recorded before the kind is looked at, so a silent peer still shows what it was asked.
      m_searches.emplace_back(buf, static_cast<size_t>(n));
    }
    if (m_kind == Kind::silent) continue;
    try {
      // The reply goes to whatever address the datagram came from, so that address passes the same
      // guard as the others; a sender outside 127.x gets no answer.
      requireLoopback(from);
    } catch (const std::logic_error&) {
      continue;
    }
    const std::string r = m_kind == Kind::shield ? shieldReply() : routerReply();
    ::sendto(m_fd, r.data(), r.size(), 0, reinterpret_cast<const sockaddr*>(&from), len);
  }
}

}  // namespace shieldtest
