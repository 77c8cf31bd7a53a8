#include "acquisition/me_acquisition_control_open_bci/MeHttp.h"
#include "acquisition/me_acquisition_control_open_bci/MeSocket.h"

#include "HttpTestPeer.h"
#include "afx/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

// Reaches the client's private operations (loopback destinations only).
class CMeHttpTestAccess {
 public:
  static MeUrl parseUrl(CMeHttp& c, const std::string& url) { return c.parseUrl(url); }
  static httpSRdataRsp* postx(CMeHttp& c, const std::string& host, const std::string& port, const std::string& path,
                              const std::string& body) {
    return httptest::isLoopback(host) ? c.http_postx(host, port, path, body) : nullptr;
  }
  static httpSRdataRsp* getRoot(CMeHttpqv& c, const std::string& host, int port) {
    return httptest::isLoopback(host) ? c.getMeCmdRsp1(host, port, "/") : nullptr;
  }
};

namespace {

using httptest::HttpTestPeer;
using httptest::Reply;

const std::string kHost = "127.0.0.1";

// Every request of these tests passes here: nothing but loopback is ever contacted.
bool allowed(const std::string& host) {
  if (httptest::isLoopback(host)) return true;
  ADD_FAILURE() << "refused non-loopback destination " << host;
  return false;
}

httpSRdataRsp* post(CMeHttp& c, const std::string& host, const std::string& port, const std::string& path,
                    const std::string& body) {
  return allowed(host) ? c.http_post(host, port, path, body) : nullptr;
}

std::unique_ptr<httpSRdataRsp> get(CMeHttpqv& c, const std::string& host, int port, const std::string& path) {
  return std::unique_ptr<httpSRdataRsp>(allowed(host) ? c.getMeCmdRsp(host, port, path) : nullptr);
}

// A client whose waits are short on the real clock.
struct FastClient : CMeHttpqv {
  FastClient() {
    m_nPollInterval = 20;
    m_nAttemptCount = 10;
  }
};

// Reaches the send and receive steps.
struct ProbeClient : FastClient {
  using CMeHttp::http_processRecv;
  using CMeHttp::http_processSend;
};

Reply okJson(const std::string& body) {
  return Reply{{"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\n\r\n" + body}};
}

}  // namespace

TEST(MeHttpParse, ReplyIsSplitIntoStatusReasonTypeAndBody) {
  struct Case {
    const char* name;
    std::string text;
    int status;
    std::string reason, type, body;
    int recvState;
  } cases[] = {
      {"ok json", "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n{}", 200, "OK", "application/json", "{}", 8},
      {"not found", "HTTP/1.1 404 Not Found\r\n\r\nnope", 404, "Not Found", "", "nope", 9},
      {"server error", "HTTP/1.0 500 Internal Server Error\r\n\r\n", 500, "Internal Server Error", "", "", 9},
      {"redirect", "HTTP/1.0 302 Found\r\n\r\n", 302, "Found", "", "", 9},
      {"informational", "HTTP/1.1 199 X\r\n\r\n", 199, "X", "", "", 9},
      {"edge of 2xx", "HTTP/1.1 299 Odd\r\n\r\nb", 299, "Odd", "", "b", 8},
      {"no content", "HTTP/1.1 204 No Content\r\n\r\n", 204, "No Content", "", "", 8},
      {"no space after status", "HTTP/1.1 200\r\n\r\nx", 200, "", "", "x", 8},
      {"no spaces", "HTTP/1.1\r\n\r\n", 0, "", "", "", 9},
      {"no blank line", "HTTP/1.1 200 OK\r\nContent-Type: text/plain", 200, "OK", "text/plain",
       "HTTP/1.1 200 OK\r\nContent-Type: text/plain", 9},
      {"status line only, no line end", "HTTP/1.1 200 OK", 200, "OK", "", "HTTP/1.1 200 OK", 9},
      {"long status", "HTTP/1.1 2000000000000000000000 Big\r\n\r\n", 0, "Big", "", "", 9},
      {"letters as status", "HTTP/1.1 2x0 Hm\r\n\r\n", 0, "Hm", "", "", 9},
      {"not http", "hello", 0, "", "", "hello", 9},
      {"empty", "", 0, "", "", "", 9},
      {"type in the body only", "HTTP/1.1 200 OK\r\n\r\nContent-Type: a/b\r\n", 200, "OK", "", "Content-Type: a/b\r\n", 8},
      {"header name in other case", "HTTP/1.1 200 OK\r\ncontent-type:text/html\r\n\r\n", 200, "OK", "text/html", "", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMeHttp client;
    httpSRdataRsp rsp;
    std::string text = c.text;
    const int bodyLength = client.parseRecvData2Rspn(text, &rsp);
    EXPECT_EQ(rsp.nStatusCode, c.status);
    EXPECT_EQ(rsp.strReason, c.reason);
    EXPECT_EQ(rsp.strContentType, c.type);
    EXPECT_EQ(rsp.strBody, c.body);
    EXPECT_EQ(rsp.nBodyLength, int64_t(c.body.size()));
    EXPECT_EQ(bodyLength, int(c.body.size()));
    EXPECT_EQ(rsp.nRecvState, c.recvState);
    EXPECT_EQ(rsp.nRecvLength, int64_t(c.text.size()));
    EXPECT_EQ(rsp.strRecv, c.text);
  }
}

TEST(MeHttpParse, UrlParts) {
  struct Case {
    std::string url, protocol, host, port, path, query;
  } cases[] = {
      {"scheme://node:8080/a/b?x=1", "scheme", "node", "8080", "/a/b", "?x=1"},
      {"", "", "", "", "", ""},
      {"node/a", "", "node", "", "/a", ""},
      {"node:81?q", "", "node", "81", "", "?q"},
      {"http://192.168.4.1/board", "http", "192.168.4.1", "", "/board", ""},
      {"x://", "", "x", "", "//", ""},  // nothing after "://": no protocol
  };
  CMeHttp client;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const MeUrl u = CMeHttpTestAccess::parseUrl(client, c.url);
    EXPECT_EQ(u.protocol, c.protocol);
    EXPECT_EQ(u.host, c.host);
    EXPECT_EQ(u.port, c.port);
    EXPECT_EQ(u.path, c.path);
    EXPECT_EQ(u.query, c.query);
  }
}

TEST(MeHttpParse, RecordResetAndRelease) {
  CMeHttp client;
  client.http_release(nullptr);
  httpSRdataRsp rsp;
  EXPECT_EQ(rsp.sock, INVALID_SOCKET);
  rsp.nStatusCode = 404;
  rsp.strBody = "x";
  rsp.nRecvLength = 9;
  EXPECT_EQ(rsp.reset(), 1);
  EXPECT_EQ(rsp.nStatusCode, 0);
  EXPECT_TRUE(rsp.strBody.empty());
  EXPECT_EQ(rsp.nRecvLength, 0);
  EXPECT_EQ(client.traceAddInfo(nullptr), 0);
}

// A client of either class starts the socket library once when it is made and cleans it up once
// when it goes; each start-up and clean-up between moves its count and the process's balance.
TEST(MeHttpParse, EachClientStartsTheSocketLibraryOnceAndCleansItUpOnce) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<CMeHttp>()> make;
  };
  const Case cases[] = {
      {"the base client", [] { return std::make_unique<CMeHttp>(); }},
      {"the complete client", [] { return std::unique_ptr<CMeHttp>(new CMeHttpqv); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = mesock::startupsOutstanding();
    std::unique_ptr<CMeHttp> client = c.make();
    EXPECT_EQ(client->m_nWsaStartCount, 1);
    EXPECT_EQ(mesock::startupsOutstanding(), before + 1);
    EXPECT_EQ(client->checkStartUpWsa(), 2);
    EXPECT_EQ(mesock::startupsOutstanding(), before + 2);
    EXPECT_EQ(client->checkCleanUpWsa(), 1);
    EXPECT_EQ(client->m_nWsaStartCount, 1);
    EXPECT_EQ(mesock::startupsOutstanding(), before + 1);
    client.reset();
    EXPECT_EQ(mesock::startupsOutstanding(), before);
  }
}

TEST(MeHttpPost, RequestBytesAndGoodReply) {
  HttpTestPeer peer;
  peer.setReply(okJson("{\"ok\":1}"));
  FastClient client;
  const std::string body = "{\n\t\"command\" : \"~4\"\n}";
  httpSRdataRsp* rsp = post(client, kHost, peer.portText(), "/command", body);
  ASSERT_NE(rsp, nullptr);
  ASSERT_TRUE(peer.waitRequests(1));
  EXPECT_EQ(peer.requests()[0], "POST /command HTTP/1.0\r\nHost: 127.0.0.1:" + peer.portText() +
                                    "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_EQ(rsp->nSendState, 5);
  EXPECT_EQ(rsp->nRecvState, 8);
  EXPECT_EQ(rsp->nStatusCode, 200);
  EXPECT_EQ(rsp->strContentType, "application/json");
  EXPECT_EQ(rsp->strBody, "{\"ok\":1}");
  EXPECT_EQ(rsp->nBytesSent, int(peer.requests()[0].size()));
  EXPECT_NE(client.m_strLog.Find("non-blocking mode is enabled \n"), -1);
  EXPECT_NE(client.m_strLog.Find("{\"ok\":1}"), -1);
}

// Only a whole 2xx reply counts; every other outcome leaves receive state 9 with the record.
TEST(MeHttpPost, FaultRepliesAreFailures) {
  struct Case {
    const char* name;
    Reply reply;
    int status;
    std::string body;
    int recvState;
  } cases[] = {
      {"404", Reply{{"HTTP/1.0 404 Not Found\r\n\r\n"}}, 404, "", 9},
      {"500", Reply{{"HTTP/1.0 500 Oops\r\nContent-Length: 2\r\n\r\nno"}}, 500, "no", 9},
      {"split in pieces, length given", Reply{{"HTT", "P/1.0 200 OK\r\nContent-Le", "ngth: 5\r\n\r\nhel", "lo"}, 30, 0, false},
       200, "hello", 8},
      {"split, ended by close", Reply{{"HTTP/1.0 200 OK\r\n", "\r\n", "ab", "c"}, 30}, 200, "abc", 8},
      {"no blank line", Reply{{"HTTP/1.0 200 OK\r\nServer: x"}}, 200, "HTTP/1.0 200 OK\r\nServer: x", 9},
      {"body shorter than its length", Reply{{"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabc"}}, 200, "abc", 9},
      {"closed without a reply", Reply{}, 0, "", 9},
      {"no space after the status", Reply{{"HTTP/1.0 200\r\n\r\n{}"}}, 200, "{}", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpTestPeer peer;
    peer.setReply(c.reply);
    FastClient client;
    httpSRdataRsp* rsp = post(client, kHost, peer.portText(), "/tcp", "{}");
    ASSERT_NE(rsp, nullptr);
    EXPECT_EQ(rsp->nStatusCode, c.status);
    EXPECT_EQ(rsp->strBody, c.body);
    EXPECT_EQ(rsp->nRecvState, c.recvState);
  }
}

// A reply far larger than any answer of the shield is cut at the cap: bounded memory, a
// failure, no crash.
TEST(MeHttpPost, HugeReplyIsCutAndFails) {
  for (const char* head : {"HTTP/1.0 200 OK\r\n\r\n", "HTTP/1.0 200 OK\r\nServer: no end of head"}) {
    SCOPED_TRACE(head);
    HttpTestPeer peer;
    Reply r{{head}};
    r.floodBytes = 10u << 20;
    peer.setReply(r);
    FastClient client;
    httpSRdataRsp* rsp = post(client, kHost, peer.portText(), "/command", "{}");
    ASSERT_NE(rsp, nullptr);
    EXPECT_EQ(rsp->nRecvLength, CMeHttp::kMaxReplyBytes);
    EXPECT_EQ(rsp->nRecvState, 9);

    auto got = get(client, kHost, peer.port(), "/board");
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->nRecvLength, CMeHttp::kMaxReplyBytes);
    EXPECT_EQ(got->nRecvState, 9);
  }
}

TEST(MeHttpPost, NothingListeningGivesNullAndLogsTheError) {
  FastClient client;
  EXPECT_EQ(post(client, kHost, std::to_string(httptest::closedLoopbackPort()), "/command", "{}"), nullptr);
  EXPECT_NE(client.m_strLog.Find("connect to server error:111 \n"), -1) << client.m_strLog.toUtf8();
}

// Runs `request` on a virtual clock and checks that it ends exactly when one phase has run out:
// still running 1 ms before `phaseMs`, done at `phaseMs`. `inPhase` waits (real time) until
// the exchange has reached the phase that runs out.
static httpSRdataRsp* endingAfterOnePhase(uint64_t phaseMs, const std::function<httpSRdataRsp*()>& request,
                                          const std::function<void()>& inPhase) {
  afx::VirtualClock clock;
  afx::ScopedClock use(clock);
  const uint64_t start = clock.nowUs();
  std::atomic<bool> begun{false}, done{false};
  httpSRdataRsp* rsp = nullptr;
  std::thread t([&] {
    begun = true;
    rsp = request();
    done = true;
  });
  while (!begun) std::this_thread::yield();
  inPhase();
  clock.setUs(start + (phaseMs - 1) * 1000);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(done);
  clock.setUs(start + phaseMs * 1000);
  t.join();
  return rsp;
}

// A POST's phase: attempt count × poll interval (10 × 300 ms).
static httpSRdataRsp* postEndingAfterOnePhase(CMeHttp& client, const std::string& port,
                                              const std::function<void()>& inPhase) {
  return endingAfterOnePhase(3000, [&] { return post(client, kHost, port, "/command", "{}"); }, inPhase);
}

// A peer that reads the request and never answers: the reply counts as missing.
TEST(MeHttpPost, SilentPeerEndsAtTheReceiveDeadline) {
  HttpTestPeer peer;
  Reply r;
  r.silent = true;
  peer.setReply(r);
  CMeHttp client;
  httpSRdataRsp* rsp = postEndingAfterOnePhase(client, peer.portText(), [&] { ASSERT_TRUE(peer.waitRequests(1)); });
  ASSERT_NE(rsp, nullptr);
  EXPECT_EQ(rsp->nSendState, 5);
  EXPECT_EQ(rsp->nRecvState, 9);
  EXPECT_TRUE(rsp->strRecv.empty());
}

// A connect that stays under way (the peer's accept queue is full): the send phase ends at
// its deadline, the request counts as not sent and nothing is read.
TEST(MeHttpPost, ConnectThatNeverCompletesFailsTheSend) {
  HttpTestPeer peer(0, false);
  // Fill the one-place accept queue of the peer that never accepts.
  const SOCKET filler = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(peer.port()));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  CMeHttp client;
  httpSRdataRsp* rsp = postEndingAfterOnePhase(client, peer.portText(),
                                               [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
  ::close(filler);
  ASSERT_NE(rsp, nullptr);
  EXPECT_EQ(rsp->nSendState, 6);
  EXPECT_EQ(rsp->nRecvState, 9);
  EXPECT_EQ(rsp->nBytesSent, 0);
}

TEST(MeHttpPost, EachPostDescribesOnlyItsOwnExchange) {
  HttpTestPeer peer;
  peer.setReply(okJson("{}"));
  FastClient client;
  ASSERT_NE(post(client, kHost, peer.portText(), "/command", "{}"), nullptr);
  EXPECT_EQ(client.m_rspPost.strContentType, "application/json");
  peer.setReply(Reply{{"HTTP/1.0 404 Not Found\r\n\r\n"}});
  httpSRdataRsp* rsp = post(client, kHost, peer.portText(), "/command", "{}");
  ASSERT_NE(rsp, nullptr);
  EXPECT_EQ(rsp->strContentType, "");
  EXPECT_EQ(rsp->nStatusCode, 404);
}

TEST(MeHttpPost, VariantKeepsTheSocketUntilRelease) {
  HttpTestPeer peer;
  peer.setReply(okJson("{}"));
  FastClient client;
  httpSRdataRsp* rsp = CMeHttpTestAccess::postx(client, kHost, peer.portText(), "/tcp", "{\"a\":1}");
  ASSERT_NE(rsp, nullptr);
  EXPECT_EQ(rsp->nRecvState, 8);
  EXPECT_EQ(rsp->strRequestBody, "{\"a\":1}");
  EXPECT_EQ(rsp->nRequestBodyLength, 7);
  ASSERT_NE(rsp->sock, INVALID_SOCKET);
  const SOCKET s = rsp->sock;
  client.http_release(rsp);
  EXPECT_EQ(rsp->sock, INVALID_SOCKET);
  EXPECT_EQ(rsp->nRecvState, 0);
  EXPECT_EQ(::fcntl(s, F_GETFD), -1);  // closed
}

TEST(MeHttpGet, ShieldGetRequestBytesAndReplyOverSeveralReads) {
  HttpTestPeer peer;
  const std::string body(5000, 'b');  // more than one 1,999-byte read
  peer.setReply(Reply{{"HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + body.substr(0, 1500), body.substr(1500)}, 20, 0,
                      false});
  FastClient client;
  auto rsp = get(client, kHost, peer.port(), "/board");
  ASSERT_NE(rsp, nullptr);
  ASSERT_TRUE(peer.waitRequests(1));
  EXPECT_EQ(peer.requests()[0], "GET /board HTTP/1.1\r\nHost: 127.0.0.1:" + peer.portText() + "\r\n\r\n");
  EXPECT_EQ(rsp->strRequest, peer.requests()[0]);
  EXPECT_EQ(rsp->nBytesSent, int(peer.requests()[0].size()));
  EXPECT_EQ(rsp->nRecvState, 8);
  EXPECT_EQ(rsp->strBody, body);
  EXPECT_EQ(rsp->sock, INVALID_SOCKET);  // closed by the call; nothing for the caller to close
  rsp->reset();
}

TEST(MeHttpGet, ShieldGetFailures) {
  FastClient client;
  EXPECT_EQ(get(client, kHost, httptest::closedLoopbackPort(), "/stream/start"), nullptr);
  HttpTestPeer peer;
  peer.setReply(Reply{{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"}});
  auto rsp = get(client, kHost, peer.port(), "/stream/start");
  ASSERT_NE(rsp, nullptr);
  EXPECT_EQ(rsp->nStatusCode, 404);
  EXPECT_EQ(rsp->nRecvState, 9);
}

// The shield GET's receive phase adds the time-out to each attempt: 10 × (300 + 300) ms.
TEST(MeHttpGet, SilentShieldEndsAtTheReceiveDeadline) {
  HttpTestPeer peer;
  Reply r;
  r.silent = true;
  peer.setReply(r);
  CMeHttpqv client;
  std::unique_ptr<httpSRdataRsp> rsp(endingAfterOnePhase(
      6000, [&] { return get(client, kHost, peer.port(), "/board").release(); },
      [&] { ASSERT_TRUE(peer.waitRequests(1)); }));
  ASSERT_NE(rsp, nullptr);
  EXPECT_EQ(rsp->nSendState, 5);
  EXPECT_EQ(rsp->nRecvState, 9);
  EXPECT_EQ(rsp->sock, INVALID_SOCKET);
}

TEST(MeHttpGet, BaseGetSendsOnceAndReceiveStepReadsTheReply) {
  HttpTestPeer peer;
  peer.setReply(Reply{{"HTTP/1.0 200 OK\r\n\r\nstarted"}});
  ProbeClient client;
  ASSERT_TRUE(allowed(kHost));
  EXPECT_EQ(client.http_get(kHost, peer.portText(), "/stream/start"), nullptr);
  ASSERT_TRUE(peer.waitRequests(1));
  EXPECT_EQ(peer.requests()[0], "GET /stream/start HTTP/1.0\r\nHost: 127.0.0.1:" + peer.portText() + "\r\n\r\n");
  EXPECT_EQ(client.m_rspGet.nSendState, 5);
  EXPECT_EQ(client.m_rspGet.nLinkState, 2);
  EXPECT_EQ(client.m_rspGet.nBytesSent, int(peer.requests()[0].size()));

  client.http_processSend(&client.m_rspGet);  // already sent: nothing more goes out
  httpSRdataRsp* rsp = client.http_processRecv(&client.m_rspGet);
  ASSERT_NE(rsp, nullptr);
  EXPECT_EQ(rsp->nRecvState, 8);
  EXPECT_EQ(rsp->strBody, "started");
  EXPECT_EQ(peer.requests().size(), 1u);
  client.http_release(&client.m_rspGet);
  EXPECT_EQ(client.m_rspGet.sock, INVALID_SOCKET);
}

TEST(MeHttpGet, PlainRootGetReadsUntilClose) {
  HttpTestPeer peer;
  peer.setReply(Reply{{"HTTP/1.1 200 OK\r\n\r\n<html>OpenBCI_WIFI", "</html>"}, 20});
  FastClient client;
  std::unique_ptr<httpSRdataRsp> rsp(CMeHttpTestAccess::getRoot(client, kHost, peer.port()));
  ASSERT_NE(rsp, nullptr);
  ASSERT_TRUE(peer.waitRequests(1));
  EXPECT_EQ(peer.requests()[0], "GET / HTTP/1.1\r\n\r\n");
  EXPECT_EQ(rsp->strRecv, "HTTP/1.1 200 OK\r\n\r\n<html>OpenBCI_WIFI</html>");
  EXPECT_EQ(rsp->nRecvLength, int64_t(rsp->strRecv.size()));
  EXPECT_EQ(CMeHttpTestAccess::getRoot(client, kHost, httptest::closedLoopbackPort()), nullptr);
}
