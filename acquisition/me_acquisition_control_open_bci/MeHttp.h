// The minimal HTTP client of the Wi-Fi shield: POST with a body, GET without, a reply split into
// status, reason, content type and body, and a log text the board copies into its error log.
#pragma once

#include "afx/Socket.h"
#include "afx/String.h"

#include <cstdint>
#include <string>

struct addrinfo;

// One transaction: the link, send and receive states, the reply's status, reason and body,
// the connection, the request and the whole reply.
struct httpSRdataRsp {
  int nLinkState = 0;    // 0 reset, 2 connection confirmed, 3 reported without testing
  int nSendState = 0;    // 4 sending, 5 sent, 6 send failed
  int nRecvState = 0;    // 7 receiving, 8 a complete 2xx reply received, 9 no (good) reply
  int nStatusCode = 0;
  std::string strReason;
  int64_t nBodyLength = 0;
  std::string strBody;
  SOCKET sock = INVALID_SOCKET;
  int nConnectPending = 0;  // 1 while a non-blocking connect has not been confirmed
  int nBytesSent = 0;
  std::string strRequest;      // request line and headers
  std::string strRequestBody;
  int64_t nRequestBodyLength = 0;
  std::string strContentType;  // value of the reply's Content-Type header
  int64_t nRecvLength = 0;
  std::string strRecv;         // the whole reply text (at most CMeHttp::kMaxReplyBytes)

  httpSRdataRsp() = default;
  httpSRdataRsp(const httpSRdataRsp&) = delete;
  httpSRdataRsp& operator=(const httpSRdataRsp&) = delete;
  ~httpSRdataRsp() { reset(); }
  // Every number 0, every text empty, no socket; the socket is not closed. Returns 1.
  int reset();
};

// The parts of a URL, "?" kept with the query.
struct MeUrl {
  std::string query;
  std::string path;
  std::string protocol;
  std::string host;
  std::string port;
};

class CMeHttp {
 public:
  // A reply is read up to this many bytes; a longer one is cut there and counts as failed.
  static constexpr int64_t kMaxReplyBytes = 1 << 20;

  // Starts the socket library once (start count 1); the destructor cleans it up once.
  CMeHttp();
  virtual ~CMeHttp();
  CMeHttp(const CMeHttp&) = delete;
  CMeHttp& operator=(const CMeHttp&) = delete;

  httpSRdataRsp m_rspGet;
  httpSRdataRsp m_rspPost;
  int m_nWsaStartCount = 0;
  int m_nTimeOut = 300;       // ms: added to each receive attempt of the shield GET
  int m_nPollInterval = 300;  // ms between attempts
  int m_nAttemptCount = 10;
  CString m_strLog;

  int checkStartUpWsa();
  int checkCleanUpWsa();
  // Sends a GET on the GET record (its socket stays in the record for http_release); null.
  httpSRdataRsp* http_get(std::string host, std::string service, std::string path);
  // The POST record, or null when no connection could be made (refused at once or while the
  // request waited). Receive state 8 only for a complete 2xx reply.
  httpSRdataRsp* http_post(std::string host, std::string service, std::string path, std::string body);
  void http_release(httpSRdataRsp* rsp);
  int traceAddInfo(addrinfo* info);
  // Splits a reply into the record; returns the body length.
  int parseRecvData2Rspn(std::string& text, httpSRdataRsp* rsp);

 protected:
  SOCKET http_internal_connect(std::string host, std::string service);
  int httpCheckConct(httpSRdataRsp* rsp);
  httpSRdataRsp* http_processSend(httpSRdataRsp* rsp);
  httpSRdataRsp* http_processRecv(httpSRdataRsp* rsp);

  // Reads a reply into `text` until it is complete (peer closed, or the head's Content-Length
  // reached), the cap is hit or `deadlineUs` passes; `chunk` bytes per read. True when the
  // reply is complete.
  bool receiveReply(SOCKET s, std::string& text, int chunk, uint64_t deadlineUs);
  // Now plus the attempt count times (poll interval + `extraPerAttemptMs`): the end of one
  // send, receive or connect phase. Shield GETs add the time-out to each receive attempt.
  uint64_t phaseDeadlineUs(int extraPerAttemptMs = 0) const;
  // Sends all of `data` before the phase deadline; the bytes sent.
  // `socketError` receives the error that ended the sending (0: the deadline or success).
  int64_t sendWithAttempts(SOCKET s, const std::string& data, int* socketError = nullptr);

 private:
  MeUrl parseUrl(const std::string& url);
  // Sends the POST head and body on `s` and reads the reply into the POST record; false when
  // the connection under way failed.
  bool exchangePost(SOCKET s, const std::string& host, const std::string& service, const std::string& path,
                    const std::string& body);
  httpSRdataRsp* http_postx(std::string host, std::string service, std::string path, std::string body);

  friend class CMeHttpTestAccess;
};

class CMeHttpqv : public CMeHttp {
 public:
  CMeHttpqv() = default;
  ~CMeHttpqv() override = default;
  // GET `path` from host:port: a new record owned by the caller (reset and delete it), or null
  // when no connection could be made. The reply is parsed into the record.
  httpSRdataRsp* getMeCmdRsp(std::string host, int port, std::string path);

 private:
  httpSRdataRsp* getMeCmdRsp1(std::string host, int port, std::string path);

  friend class CMeHttpTestAccess;
};
