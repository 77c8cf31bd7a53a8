// CMeHttp and CMeHttpqv over POSIX sockets. Sockets are non-blocking; every wait is a poll()
// bounded by a deadline on the clock in use (attempt count × poll interval per phase).
#include "MeHttp.h"

#include "MeHttpWait.h"
#include "MeSocket.h"

#include "afx/Clock.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void closeSock(SOCKET s) {
  if (s != INVALID_SOCKET) ::close(s);
}

bool setNonBlocking(SOCKET s) {
  const int flags = ::fcntl(s, F_GETFL, 0);
  return flags >= 0 && ::fcntl(s, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool iequalsPrefix(const std::string& text, size_t at, const char* prefix) {
  for (size_t i = 0; prefix[i] != 0; ++i) {
    if (at + i >= text.size()) return false;
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

// The value of header `name` (without the colon) in the head `text[0, headEnd)`, or npos as
// position when absent; the value runs to the line end, leading blanks skipped.
bool headerValue(const std::string& text, size_t headEnd, const char* name, std::string& value) {
  const size_t nameLen = std::char_traits<char>::length(name);
  size_t line = text.find("\r\n");
  while (line != std::string::npos && line + 2 < headEnd) {
    const size_t start = line + 2;
    if (iequalsPrefix(text, start, name) && start + nameLen < text.size() && text[start + nameLen] == ':') {
      size_t v = start + nameLen + 1;
      while (v < text.size() && (text[v] == ' ' || text[v] == '\t')) ++v;
      const size_t end = std::min(text.find("\r\n", v), headEnd);
      value = text.substr(v, end == std::string::npos ? std::string::npos : end - v);
      return true;
    }
    line = text.find("\r\n", start);
  }
  return false;
}

// Where a reply's head ends and how long its body is, found as the bytes come in (each byte
// looked at once for the blank line).
struct ReplyProgress {
  size_t headEnd = std::string::npos;
  size_t scanned = 0;
  bool lengthGiven = false;
  unsigned long long length = 0;

  // True once the head has ended and the body has the length the head states.
  bool complete(const std::string& text) {
    if (headEnd == std::string::npos) {
      const size_t from = scanned < 3 ? 0 : scanned - 3;
      const size_t blank = text.find("\r\n\r\n", from);
      scanned = text.size();
      if (blank == std::string::npos) return false;
      headEnd = blank + 4;
      std::string value;
      if (headerValue(text, headEnd, "Content-Length", value)) {
        char* end = nullptr;
        length = std::strtoull(value.c_str(), &end, 10);
        lengthGiven = end != value.c_str();
      }
    }
    return lengthGiven && text.size() - headEnd >= length;
  }
  // A reply ended by the peer's close is whole when its head gave no length.
  bool wholeAtClose() const { return headEnd != std::string::npos && !lengthGiven; }
};

}  // namespace

int httpSRdataRsp::reset() {
  nLinkState = nSendState = nRecvState = nStatusCode = 0;
  strReason.clear();
  nBodyLength = 0;
  strBody.clear();
  sock = INVALID_SOCKET;
  nConnectPending = nBytesSent = 0;
  strRequest.clear();
  strRequestBody.clear();
  nRequestBodyLength = 0;
  strContentType.clear();
  nRecvLength = 0;
  strRecv.clear();
  return 1;
}

CMeHttp::CMeHttp() { checkStartUpWsa(); }

CMeHttp::~CMeHttp() {
  checkCleanUpWsa();
  http_release(&m_rspGet);
  http_release(&m_rspPost);
}

// POSIX sockets need no start-up; the count and the process's balance are kept as on WinSock.
int CMeHttp::checkStartUpWsa() {
  mesock::noteStartup();
  return ++m_nWsaStartCount;
}

int CMeHttp::checkCleanUpWsa() {
  mesock::noteCleanup();
  --m_nWsaStartCount;
  return 1;
}

uint64_t CMeHttp::phaseDeadlineUs(int extraPerAttemptMs) const {
  const uint64_t perAttemptMs = static_cast<uint64_t>(std::max(m_nPollInterval, 0) + std::max(extraPerAttemptMs, 0));
  return afx::clock().nowUs() + static_cast<uint64_t>(std::max(m_nAttemptCount, 1)) * perAttemptMs * 1000u;
}

int CMeHttp::traceAddInfo(addrinfo* info) { return info == nullptr ? 0 : 1; }

SOCKET CMeHttp::http_internal_connect(std::string host, std::string service) {
  addrinfo hints{};
  hints.ai_flags = AI_PASSIVE;
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) return INVALID_SOCKET;
  SOCKET s = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
  if (s < 0) {
    ::freeaddrinfo(found);
    return INVALID_SOCKET;
  }
  m_strLog += setNonBlocking(s) ? "non-blocking mode is enabled \n" : "blocking is enabled \n";
  const int r = ::connect(s, found->ai_addr, found->ai_addrlen);
  const int error = r == 0 ? 0 : errno;
  ::freeaddrinfo(found);
  if (r == 0 || error == EINPROGRESS || error == EWOULDBLOCK) return s;
  m_strLog.AppendFormat("connect to server error:%d \n", error);
  closeSock(s);
  return INVALID_SOCKET;
}

int64_t CMeHttp::sendWithAttempts(SOCKET s, const std::string& data, int* socketError) {
  const uint64_t deadline = phaseDeadlineUs();
  size_t sent = 0;
  int error = 0;
  while (sent < data.size()) {
    const ssize_t n = ::send(s, data.data() + sent, data.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    // A connect still under way reports ENOTCONN or EAGAIN until it completes.
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOTCONN && errno != EINTR) {
      error = errno;
      break;
    }
    if (!waitSocketUntil(s, POLLOUT, deadline)) break;
    socklen_t len = sizeof error;
    if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error != 0) break;
    error = 0;
  }
  if (socketError != nullptr) *socketError = error;
  return static_cast<int64_t>(sent);
}

bool CMeHttp::receiveReply(SOCKET s, std::string& text, int chunk, uint64_t deadline) {
  std::string buffer(static_cast<size_t>(std::max(chunk, 1)), '\0');
  ReplyProgress progress;
  for (;;) {
    if (static_cast<int64_t>(text.size()) >= kMaxReplyBytes) {
      m_strLog.AppendFormat("reply longer than %lld bytes: cut \n", static_cast<long long>(kMaxReplyBytes));
      return false;
    }
    const size_t room = std::min(buffer.size(), static_cast<size_t>(kMaxReplyBytes) - text.size());
    const ssize_t n = ::recv(s, buffer.data(), room, MSG_DONTWAIT);
    if (n > 0) {
      text.append(buffer.data(), static_cast<size_t>(n));
      if (progress.complete(text)) return true;
      continue;
    }
    // The peer's close (or reset) ends a reply whose head gives no length.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ENOTCONN))
      return progress.wholeAtClose();
    if (!waitSocketUntil(s, POLLIN, deadline)) return false;
  }
}

int CMeHttp::parseRecvData2Rspn(std::string& text, httpSRdataRsp* rsp) {
  if (rsp == nullptr) return 0;
  rsp->nRecvLength = static_cast<int64_t>(text.size());
  rsp->strRecv = text;
  const size_t blank = text.find("\r\n\r\n");
  const size_t headLen = blank == std::string::npos ? 0 : blank + 4;
  const size_t headEnd = blank == std::string::npos ? text.size() : blank + 4;

  // Status line: "HTTP/x.y code[ reason]"; a missing space or line end leaves the part empty.
  const size_t lineEnd = std::min(text.find("\r\n"), text.size());
  rsp->nStatusCode = 0;
  rsp->strReason.clear();
  if (text.compare(0, 5, "HTTP/") == 0) {
    const size_t sp1 = text.find(' ');
    if (sp1 != std::string::npos && sp1 < lineEnd) {
      const size_t codeEnd = std::min(text.find(' ', sp1 + 1), lineEnd);
      const std::string code = text.substr(sp1 + 1, std::min<size_t>(codeEnd - sp1 - 1, 15));
      if (code.size() == 3 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        rsp->nStatusCode = std::atoi(code.c_str());
      if (codeEnd < lineEnd) rsp->strReason = text.substr(codeEnd + 1, lineEnd - codeEnd - 1);
    }
  }
  rsp->strContentType.clear();
  headerValue(text, headEnd, "Content-Type", rsp->strContentType);
  // Only a whole head with a 2xx status is a good reply.
  rsp->nRecvState = headLen > 0 && rsp->nStatusCode >= 200 && rsp->nStatusCode < 300 ? 8 : 9;
  rsp->nBodyLength = rsp->nRecvLength - static_cast<int64_t>(headLen);
  rsp->strBody = text.substr(headLen);
  return static_cast<int>(rsp->nBodyLength);
}

bool CMeHttp::exchangePost(SOCKET s, const std::string& host, const std::string& service, const std::string& path,
                           const std::string& body) {
  m_rspPost.strRequest = "POST " + path + " HTTP/1.0\r\nHost: " + host + ":" + service +
                         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  m_rspPost.strRequestBody = body;
  m_rspPost.nRequestBodyLength = static_cast<int64_t>(body.size());
  m_rspPost.nSendState = 4;
  int error = 0;
  const int64_t sent = sendWithAttempts(s, m_rspPost.strRequest + body, &error);
  m_rspPost.nBytesSent = static_cast<int>(sent);
  if (sent == 0 && error != 0) {
    // The connect under way was refused or failed: no connection was made.
    m_strLog.AppendFormat("connect to server error:%d \n", error);
    return false;
  }
  if (sent != static_cast<int64_t>(m_rspPost.strRequest.size() + body.size())) {
    m_rspPost.nSendState = 6;
    m_rspPost.nRecvState = 9;
    return true;
  }
  m_rspPost.nSendState = 5;
  m_rspPost.nRecvState = 7;
  std::string reply;
  const bool complete = receiveReply(s, reply, 1024, phaseDeadlineUs());
  if (!reply.empty()) parseRecvData2Rspn(reply, &m_rspPost);
  if (!complete) m_rspPost.nRecvState = 9;
  m_strLog += CString(reply);
  return true;
}

httpSRdataRsp* CMeHttp::http_post(std::string host, std::string service, std::string path, std::string body) {
  const SOCKET s = http_internal_connect(host, service);
  if (s == INVALID_SOCKET) return nullptr;
  // Every field describes this exchange only.
  http_release(&m_rspPost);
  const bool connected = exchangePost(s, host, service, path, body);
  closeSock(s);
  return connected ? &m_rspPost : nullptr;
}

httpSRdataRsp* CMeHttp::http_postx(std::string host, std::string service, std::string path, std::string body) {
  http_release(&m_rspPost);
  const SOCKET s = http_internal_connect(host, service);
  if (s == INVALID_SOCKET) return nullptr;
  // The socket stays in the record until http_release.
  m_rspPost.sock = s;
  m_rspPost.nConnectPending = 1;
  if (exchangePost(s, host, service, path, body)) return &m_rspPost;
  http_release(&m_rspPost);
  return nullptr;
}

httpSRdataRsp* CMeHttp::http_get(std::string host, std::string service, std::string path) {
  http_release(&m_rspGet);
  const SOCKET s = http_internal_connect(host, service);
  if (s == INVALID_SOCKET) return nullptr;
  m_rspGet.sock = s;
  m_rspGet.nConnectPending = 1;
  m_rspGet.strRequest = "GET " + path + " HTTP/1.0\r\nHost: " + host + ":" + service + "\r\n\r\n";
  // Steps until the request has gone or failed, at most the attempt count.
  for (int step = 0; step < std::max(m_nAttemptCount, 1); ++step) {
    http_processSend(&m_rspGet);
    if (m_rspGet.nSendState == 5 || m_rspGet.nSendState == 6) break;
    afx::clock().sleepForMs(static_cast<uint64_t>(std::max(m_nPollInterval, 0)));
  }
  return nullptr;
}

int CMeHttp::httpCheckConct(httpSRdataRsp* rsp) {
  checkStartUpWsa();
  if (rsp == nullptr) return 0;
  if (rsp->nLinkState == 3) return 3;
  if (rsp->nConnectPending == 0) return 1;
  if (rsp->sock == INVALID_SOCKET) return 0;
  pollfd p{rsp->sock, POLLIN | POLLOUT, 0};
  if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLOUT)) != 0) {
    int pending = 0;
    socklen_t len = sizeof pending;
    if (::getsockopt(rsp->sock, SOL_SOCKET, SO_ERROR, &pending, &len) == 0 && pending == 0) {
      rsp->nConnectPending = 0;
      rsp->nLinkState = 2;
    }
  }
  return rsp->nConnectPending == 0 ? 1 : 0;
}

httpSRdataRsp* CMeHttp::http_processSend(httpSRdataRsp* rsp) {
  checkStartUpWsa();
  if (rsp == nullptr) return nullptr;
  if (rsp->nSendState == 6 || httpCheckConct(rsp) == 0 || rsp->nBytesSent != 0) return rsp;
  rsp->nSendState = 4;
  int error = 0;
  const int64_t head = sendWithAttempts(rsp->sock, rsp->strRequest, &error);
  if (head != static_cast<int64_t>(rsp->strRequest.size())) {
    m_strLog.AppendFormat("Send socket %s error:%d \n", rsp->strRequest, error);
    rsp->nSendState = 6;
    rsp->nBytesSent = static_cast<int>(head);
    return rsp;
  }
  rsp->nSendState = 5;
  int64_t total = head;
  if (!rsp->strRequestBody.empty()) {
    const int64_t body = sendWithAttempts(rsp->sock, rsp->strRequestBody, &error);
    total += body;
    if (body != static_cast<int64_t>(rsp->strRequestBody.size())) {
      m_strLog.AppendFormat("Send socket %s error:%d \n", rsp->strRequestBody, error);
      rsp->nSendState = 6;
    }
  }
  rsp->nBytesSent = static_cast<int>(total);
  return rsp;
}

httpSRdataRsp* CMeHttp::http_processRecv(httpSRdataRsp* rsp) {
  if (rsp == nullptr) return nullptr;
  checkStartUpWsa();
  if (rsp->nRecvState == 9 || httpCheckConct(rsp) == 0) return rsp;
  std::string reply;
  const bool complete = receiveReply(rsp->sock, reply, 4096, phaseDeadlineUs());
  if (reply.empty()) {
    rsp->nRecvState = 9;
    return nullptr;
  }
  parseRecvData2Rspn(reply, rsp);
  if (!complete) rsp->nRecvState = 9;
  return rsp;
}

void CMeHttp::http_release(httpSRdataRsp* rsp) {
  if (rsp == nullptr) return;
  closeSock(rsp->sock);
  rsp->reset();
}

MeUrl CMeHttp::parseUrl(const std::string& url) {
  MeUrl parts;
  if (url.empty()) return parts;
  const size_t query = std::min(url.find('?'), url.size());
  size_t hostStart = 0;
  const size_t colon = url.find("://");
  if (colon != std::string::npos && colon < query && colon + 3 < url.size()) {
    parts.protocol = url.substr(0, colon);
    hostStart = colon + 3;
  }
  const size_t path = std::min(url.find('/', hostStart), query);
  const size_t hostEnd = std::min(url.find(':', hostStart), path);
  parts.host = url.substr(hostStart, hostEnd - hostStart);
  if (hostEnd < path) parts.port = url.substr(hostEnd + 1, path - hostEnd - 1);
  parts.path = url.substr(path, query - path);
  parts.query = url.substr(query);
  return parts;
}

namespace {

// A connected non-blocking TCP socket to host:port within the deadline, else INVALID_SOCKET.
SOCKET connectWithin(const std::string& host, int port, uint64_t deadlineUs) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return INVALID_SOCKET;
  SOCKET result = INVALID_SOCKET;
  for (addrinfo* a = found; a != nullptr && result == INVALID_SOCKET; a = a->ai_next) {
    SOCKET s = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (s < 0) continue;
    if (!setNonBlocking(s)) {
      closeSock(s);
      continue;
    }
    int r = ::connect(s, a->ai_addr, a->ai_addrlen);
    if (r != 0 && errno == EINPROGRESS && waitSocketUntil(s, POLLOUT, deadlineUs)) {
      int pending = 0;
      socklen_t len = sizeof pending;
      r = ::getsockopt(s, SOL_SOCKET, SO_ERROR, &pending, &len) == 0 && pending == 0 ? 0 : -1;
    }
    if (r == 0)
      result = s;
    else
      closeSock(s);
  }
  ::freeaddrinfo(found);
  return result;
}

}  // namespace

httpSRdataRsp* CMeHttpqv::getMeCmdRsp(std::string host, int port, std::string path) {
  checkStartUpWsa();
  const uint64_t deadline = phaseDeadlineUs();
  const SOCKET s = connectWithin(host, port, deadline);
  if (s == INVALID_SOCKET) return nullptr;
  auto* rsp = new httpSRdataRsp;
  rsp->strRequest = "GET " + path + " HTTP/1.1\r\nHost: " + host + ":" + std::to_string(port) + "\r\n\r\n";
  rsp->nSendState = 4;
  rsp->nBytesSent = static_cast<int>(sendWithAttempts(s, rsp->strRequest));
  std::string reply;
  bool complete = false;
  if (rsp->nBytesSent == static_cast<int>(rsp->strRequest.size())) {
    rsp->nSendState = 5;
    rsp->nRecvState = 7;
    complete = receiveReply(s, reply, 1999, phaseDeadlineUs(m_nTimeOut));
  } else {
    rsp->nSendState = 6;
  }
  if (!reply.empty()) parseRecvData2Rspn(reply, rsp);
  if (!complete) rsp->nRecvState = 9;
  // The connection ends here; the record keeps no handle to it.
  closeSock(s);
  rsp->sock = INVALID_SOCKET;
  return rsp;
}

httpSRdataRsp* CMeHttpqv::getMeCmdRsp1(std::string host, int port, std::string path) {
  (void)path;  // always the root
  checkStartUpWsa();
  const uint64_t deadline = phaseDeadlineUs();
  const SOCKET s = connectWithin(host, port, deadline);
  if (s == INVALID_SOCKET) return nullptr;
  const std::string request = "GET / HTTP/1.1\r\n\r\n";
  if (sendWithAttempts(s, request) != static_cast<int64_t>(request.size())) {
    closeSock(s);
    return nullptr;
  }
  auto* rsp = new httpSRdataRsp;
  rsp->nBytesSent = static_cast<int>(request.size());
  rsp->strRequest = request;
  std::string reply;
  receiveReply(s, reply, 65536, phaseDeadlineUs());
  rsp->strRecv = reply;
  rsp->nRecvLength = static_cast<int64_t>(reply.size());
  closeSock(s);
  return rsp;
}
