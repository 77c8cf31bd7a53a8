/*
 * Runs the trigger server on real loopback sockets, facing either the acquisition client on a
 * thread of its own or a plain socket where a test must close, stall or inspect bytes. The server
 * accepts on its own thread, so a connect that has returned does not yet mean there is a client:
 * tests wait for isClientConnected before sending, or sendTrig may still return 0. Socket tests
 * let the system choose the port, while the dialog test types fixed ones. Servers load their
 * settings from the profile when constructed, so the dialog test, which stores new ones, puts the
 * defaults back.
 */
#include "outside/wifi_net_for_computer_connect/StimWinsockServer.h"

#include "outside/wifi_net_for_computer_connect/AcqWinsockClient.h"
#include "outside/wifi_net_for_computer_connect/DlgStimServer.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <climits>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

#include "fixtures/StimServerFixture.inc"

// The length is taken from the array type, so zero bytes inside a table do not end it early.
template <size_t N>
std::vector<BYTE> bytesOf(const unsigned char (&table)[N]) {
  return std::vector<BYTE>(table, table + N);
}

// Waits (real time) until `done` holds or the time is up; its last answer.
template <class F>
bool waitFor(F done, int timeoutMs = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    // Asked once more after the time is up, so that a condition that came true during the last
    // sleep still counts.
    if (std::chrono::steady_clock::now() > end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A plain TCP client on the loopback port; -1 when it cannot connect.
int connectRaw(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0) {
    ::close(s);
    return -1;
  }
  return s;
}

// Reads exactly n bytes within the time (real); what came.
std::vector<unsigned char> readRaw(int s, size_t n, int timeoutMs = 2000) {
  std::vector<unsigned char> got;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (got.size() < n && std::chrono::steady_clock::now() < end) {
    pollfd p{s, POLLIN, 0};
    // Short waits of 10 ms bring the loop back to its own deadline even when nothing arrives.
    if (::poll(&p, 1, 10) <= 0) continue;
    unsigned char b[64];
    // Never takes more than is still missing, so the bytes of a following code stay in the socket
    // for the next call.
    const ssize_t r = ::recv(s, b, std::min(sizeof b, n - got.size()), 0);
    // End of stream or an error ends the read early; the caller sees it as a result shorter than
    // n.
    if (r <= 0) break;
    got.insert(got.end(), b, b + r);
  }
  return got;
}

// A server listening on a loopback port the system chose.
void listenOnFreePort(CStimWinsockServerqv& server) {
  // Port 0 stays in the settings, and getServerPort keeps returning 0. Clients have to be given
  // getListenPort, which holds the port read back after the bind.
  ASSERT_EQ(server.setServer(CString("127.0.0.1"), 0), 1);
  ASSERT_EQ(server.openNetPipe(), 1);
  ASSERT_GT(server.getListenPort(), 0);
}

// The acquisition's client receiving on a thread of its own until it has `count` codes or the
// test stops it.
struct Receiver {
  // The thread starts in the initialiser list and uses the other members at once, so it has to
  // remain the last member declared.
  Receiver(int port, size_t count) : thread([this, port, count] {
      client.setServer(CString("127.0.0.1"), port);
      // Also sets how soon the loop notices stop, which it looks at only between two receives.
      client.setReceiveTimeoutMs(50);
      int code = 0;
      while (!stop.load() && codes.size() < count)
        if (client.receiveTrigIntegerV(code)) codes.push_back(code);
      done.store(true);
    }) {}
  ~Receiver() { join(); }
  void join() {
    if (!thread.joinable()) return;
    // When codes are missing after five seconds the loop is told to stop, so a lost trigger shows
    // up as a failed comparison in the test and not as a join that never returns.
    if (!waitFor([this] { return done.load(); })) stop.store(true);
    thread.join();
  }

  CAcqWinsockClientqv client;
  // Written by the receiving thread without a lock: read it only after join.
  std::vector<int> codes;
  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  std::thread thread;
};

TEST(StimWinsockServer, TriggersReachTheAcquisitionClientExactlyAndInOrder) {
  CStimWinsockServerqv server;
  listenOnFreePort(server);
  // 255 and 256 lie on either side of the first byte's limit, and INT_MIN, -5 and 0 check that the
  // cast to unsigned and the shifts in sendTrig keep every bit.
  const std::vector<int> sent = {1, 5, 255, 256, -5, INT_MAX, INT_MIN, 0};
  Receiver receiver(server.getListenPort(), sent.size());
  ASSERT_TRUE(waitFor([&] { return server.isClientConnected(); }));
  for (int v : sent) EXPECT_EQ(server.sendTrig(v), 1) << v;
  receiver.join();
  EXPECT_EQ(receiver.codes, sent);
}

TEST(StimWinsockServer, SendReportsFailureWithoutAClientOrAfterItClosed) {
  CStimWinsockServerqv server;
  EXPECT_EQ(server.sendTrig(3), 0);  // not listening
  listenOnFreePort(server);
  EXPECT_EQ(server.sendTrig(3), 0);  // listening, nobody connected

  // A plain client that closes its end: the next trigger must not count as sent, although the
  // kernel would still take the bytes of a first write after the peer's end of stream.
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(server.getListenPort()));
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)), 0);
  ASSERT_TRUE(waitFor([&] { return server.isClientConnected(); }));
  EXPECT_EQ(server.sendTrig(4), 1);
  ::close(s);
  // Returns 0 whichever thread notices first: either the accepting thread has already dropped the
  // peer, or sendTrig's own poll sees the hang-up and marks it dead before writing anything.
  EXPECT_EQ(server.sendTrig(5), 0);
  EXPECT_TRUE(waitFor([&] { return !server.isClientConnected(); }));
  EXPECT_EQ(server.sendTrig(6), 0);
  EXPECT_EQ(server.isNetPilpeOpen(), 1);  // still listening for the next client
}

TEST(StimWinsockServer, AClientThatConnectsAgainGetsTheNextCodesOnACodeBoundary) {
  CStimWinsockServerqv server;
  listenOnFreePort(server);
  {
    Receiver first(server.getListenPort(), 2);
    ASSERT_TRUE(waitFor([&] { return server.isClientConnected(); }));
    EXPECT_EQ(server.sendTrig(11), 1);
    EXPECT_EQ(server.sendTrig(12), 1);
    first.join();
    EXPECT_EQ(first.codes, (std::vector<int>{11, 12}));
  }
  // Needed before the second receiver starts: otherwise the next wait could be satisfied by the
  // old connection, and 13 would be sent to a client that has gone.
  ASSERT_TRUE(waitFor([&] { return !server.isClientConnected(); }));
  Receiver second(server.getListenPort(), 2);
  ASSERT_TRUE(waitFor([&] { return server.isClientConnected(); }));
  EXPECT_EQ(server.sendTrig(13), 1);
  EXPECT_EQ(server.sendTrig(-14), 1);
  second.join();
  EXPECT_EQ(second.codes, (std::vector<int>{13, -14}));
}

TEST(StimWinsockServer, ANewClientTakesOverFromTheOneBeforeIt) {
  CStimWinsockServerqv server;
  listenOnFreePort(server);
  const int first = connectRaw(server.getListenPort());
  ASSERT_GE(first, 0);
  ASSERT_TRUE(waitFor([&] { return server.isClientConnected(); }));
  EXPECT_EQ(server.sendTrig(0x01020304), 1);
  // The lowest byte goes first, so 0x01020304 arrives as 04 03 02 01. Reading it here also empties
  // the socket, so that the later recv returning 0 can only mean end of stream.
  EXPECT_EQ(readRaw(first, 4), (std::vector<unsigned char>{0x04, 0x03, 0x02, 0x01}));
  const int second = connectRaw(server.getListenPort());
  ASSERT_GE(second, 0);
  // The first one's connection ends once the second is taken.
  unsigned char b = 0;
  // The second connect can return before the server has accepted it. The end of the first
  // connection is the signal to wait for: the server drops the old peer and stores the new one
  // under a single hold of the peer lock, so a sendTrig after this point goes to the second
  // client.
  pollfd p{first, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 2000), 1);
  EXPECT_EQ(::recv(first, &b, 1, 0), 0);
  EXPECT_EQ(server.sendTrig(-2), 1);
  // -2 is 0xfffffffe, hence fe first and then three ff.
  EXPECT_EQ(readRaw(second, 4), (std::vector<unsigned char>{0xfe, 0xff, 0xff, 0xff}));
  ::close(first);
  ::close(second);
}

TEST(StimWinsockServer, AClientThatStopsReadingIsDroppedWithinTheDeadlineNotWaitedFor) {
  CStimWinsockServerqv server;
  listenOnFreePort(server);
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  // A small receive buffer, set before connecting, fills sooner. This client never reads, so once
  // the server's send buffer is full as well, send reports EAGAIN and sendTrig starts waiting for
  // its deadline.
  const int small = 2048;
  ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(server.getListenPort()));
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)), 0);
  ASSERT_TRUE(waitFor([&] { return server.isClientConnected(); }));
  const auto start = std::chrono::steady_clock::now();
  long sent = 0;
  while (server.sendTrig(1) == 1 && sent < 5'000'000) ++sent;
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The limit only ends the loop if no send ever fails. Staying below it proves that a sendTrig
  // returned 0.
  EXPECT_LT(sent, 5'000'000);
  EXPECT_LT(seconds, 20.0);
  // The failed send marked the peer unusable, so this call returns before writing. Had two bytes
  // of the last code gone out, writing on would have made the client read every later code two
  // bytes off.
  EXPECT_EQ(server.sendTrig(2), 0);  // dropped, not retried into a shifted stream
  EXPECT_TRUE(waitFor([&] { return !server.isClientConnected(); }));
  ::close(s);
}

TEST(StimWinsockServer, ListenStateNameAndSettings) {
  CStimWinsockServerqv server;
  // Holds only while the profile has no other values stored for the first slot, since the
  // constructor loads them.
  EXPECT_EQ(server.getServerName(), CString("127.0.0.1:5110"));
  EXPECT_EQ(server.isNetPilpeOpen(), 0);
  EXPECT_EQ(server.getListenPort(), 0);

  struct Case {
    const char* address;
    int port;
    int result;
  };
  // Both ends of the port range, one step beyond each, and an empty address. Port 0 is valid here,
  // although the set-up dialog refuses it.
  const Case cases[] = {{"127.0.0.1", 0, 1}, {"0.0.0.0", 65535, 1}, {"127.0.0.1", -1, 0},
                        {"127.0.0.1", 65536, 0}, {"", 5110, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    SCOPED_TRACE(c.port);
    CStimWinsockServerqv s;
    EXPECT_EQ(s.setServer(CString(c.address), c.port), c.result);
    // A refused call leaves the port the constructor loaded, even when only the address was at
    // fault.
    EXPECT_EQ(s.getServerPort(), c.result ? c.port : 5110);
  }

  listenOnFreePort(server);
  EXPECT_EQ(server.isNetPilpeOpen(), 1);
  // Returns 1 before looking at the settings, so the existing socket and its port are kept.
  EXPECT_EQ(server.openNetPipe(), 1);  // already listening
  // A second server cannot bind the same port.
  CStimWinsockServerqv other;
  other.setServer(CString("127.0.0.1"), server.getListenPort());
  // SO_REUSEADDR does not help here: Linux still refuses to bind a port on which another socket is
  // listening at the same address.
  EXPECT_EQ(other.openNetPipe(), 0);
  EXPECT_EQ(other.isNetPilpeOpen(), 0);
  EXPECT_EQ(server.closeNetPipe(), 1);
  EXPECT_EQ(server.isNetPilpeOpen(), 0);
  EXPECT_EQ(server.getListenPort(), 0);
  EXPECT_EQ(server.closeNetPipe(), 1);
}

TEST(StimWinsockServer, ArchiveBytesRoundTripAndRefusals) {
  CStimWinsockServerqv server;
  ASSERT_EQ(server.setServer(CString("192.168.1.20"), 6001), 1);
  int result = 0;
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return server.serialize(ar); }, &result),
            bytesOf(kServerLan));
  EXPECT_EQ(result, 1);

  CStimWinsockServerqv loaded;
  EXPECT_EQ(testsupport::loadWith(bytesOf(kServerLan), [&](CArchive& ar) { return loaded.serialize(ar); }), 1);
  EXPECT_EQ(loaded.getServerName(), CString("192.168.1.20:6001"));
  EXPECT_EQ(loaded.isNetPilpeOpen(), 0);  // loading opens nothing
  // Loaded over the settings of the previous record, to show that address and port are both
  // replaced.
  EXPECT_EQ(testsupport::loadWith(bytesOf(kServerDefault), [&](CArchive& ar) { return loaded.serialize(ar); }), 1);
  EXPECT_EQ(loaded.getServerName(), CString("127.0.0.1:5110"));

  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
  };
  std::vector<Case> refused = {{"wrong tag", bytesOf(kServerWrongTag)},
                               {"wrong version", bytesOf(kServerWrongVersion)},
                               {"port outside 0-65535", bytesOf(kServerBadPort)},
                               {"address too long", bytesOf(kServerLongAddress)}};
  const std::vector<BYTE> lan = bytesOf(kServerLan);
  // Cuts the record at each length from 0 to one byte short of complete, so the end falls once at
  // every position within the tag, version, address and port.
  for (size_t n = 0; n < lan.size(); ++n) refused.push_back({"truncated", testsupport::Bytes(lan).cut(n).b});
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    SCOPED_TRACE(c.bytes.size());
    CStimWinsockServerqv s;
    // Values that differ from the defaults and from the stored record, so a load that changed only
    // the address or only the port would show in the name.
    s.setServer(CString("10.0.0.1"), 7);
    EXPECT_EQ(testsupport::loadWith(c.bytes, [&](CArchive& ar) { return s.serialize(ar); }), 0);
    EXPECT_EQ(s.getServerName(), CString("10.0.0.1:7"));
  }
}

TEST(StimWinsockServer, SetupDialogListensClosesAndKeepsTheSettingsOnOk) {
  testsupport::MessageBoxRecorder boxes;
  CStimWinsockServerqv server;
  CString listening, closed, refusedPort;
  testsupport::DialogScript script;
  script.then([&](CDialog& dlg) {
    EXPECT_EQ(testsupport::textOf(dlg, CDlgStimServer::kIdAddress), CString("127.0.0.1"));
    EXPECT_EQ(testsupport::textOf(dlg, CDlgStimServer::kIdPort), CString("5110"));
    EXPECT_EQ(testsupport::textOf(dlg, CDlgStimServer::kIdState), CString("Closed"));
    testsupport::typeInto(dlg, CDlgStimServer::kIdPort, CString("70000"));
    // 70000 and then 0 are each refused with a message box, which gives the count of two checked
    // below. The state text is taken after each attempt and must read Closed both times.
    testsupport::clickButton(dlg, CDlgStimServer::kIdListen);  // refused by the data exchange
    refusedPort = testsupport::textOf(dlg, CDlgStimServer::kIdState);
    testsupport::typeInto(dlg, CDlgStimServer::kIdPort, CString("0"));
    testsupport::clickButton(dlg, CDlgStimServer::kIdListen);
    refusedPort += CString("|") + testsupport::textOf(dlg, CDlgStimServer::kIdState);
    testsupport::typeInto(dlg, CDlgStimServer::kIdPort, CString("5199"));
    testsupport::clickButton(dlg, CDlgStimServer::kIdListen);
    listening = testsupport::textOf(dlg, CDlgStimServer::kIdState);
    testsupport::clickButton(dlg, CDlgStimServer::kIdClose);
    closed = testsupport::textOf(dlg, CDlgStimServer::kIdState);
    // Listening again before OK, to show that closing the dialog leaves the server open.
    testsupport::clickButton(dlg, CDlgStimServer::kIdListen);
    testsupport::clickButton(dlg, IDOK);
  });
  EXPECT_EQ(server.showDlgStimServer(nullptr), IDOK);
  EXPECT_EQ(script.captions().at(0), CString("Trigger Server Setting"));
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(), CString("Please enter an integer between 1 and 65535."));
  EXPECT_EQ(refusedPort, CString("Closed|Closed"));
  EXPECT_EQ(listening, CString("Listening on 127.0.0.1:5199, no client"));
  EXPECT_EQ(closed, CString("Closed"));
  EXPECT_EQ(server.isNetPilpeOpen(), 1);
  EXPECT_EQ(server.getServerName(), CString("127.0.0.1:5199"));
  {
    CStimWinsockServerqv later;  // the settings went to the profile
    EXPECT_EQ(later.getServerName(), CString("127.0.0.1:5199"));
  }

  // The state follows the client while the dialog is open.
  CString withClient;
  testsupport::DialogScript cancel;
  cancel.then([&](CDialog& dlg) {
    Receiver receiver(server.getListenPort(), 1);
    EXPECT_TRUE(waitFor([&] { return server.isClientConnected(); }));
    // The timer message is sent by hand, so the state text is brought up to date now and the test
    // does not depend on when the timer fires.
    dlg.SendMessage(WM_TIMER, CDlgStimServer::kStateTimer, 0);
    withClient = testsupport::textOf(dlg, CDlgStimServer::kIdState);
    EXPECT_EQ(server.sendTrig(9), 1);
    receiver.join();
    // Typed but then cancelled: the server must keep 5199 in its settings.
    testsupport::typeInto(dlg, CDlgStimServer::kIdPort, CString("5200"));
    testsupport::clickButton(dlg, IDCANCEL);
  });
  EXPECT_EQ(server.showDlgStimServer(nullptr), IDCANCEL);
  EXPECT_EQ(withClient, CString("Listening on 127.0.0.1:5199, client connected"));
  EXPECT_EQ(server.getServerName(), CString("127.0.0.1:5199"));

  // OK with another port moves the listening server there.
  testsupport::DialogScript move;
  move.then([&](CDialog& dlg) {
    testsupport::typeInto(dlg, CDlgStimServer::kIdPort, CString("5201"));
    testsupport::clickButton(dlg, IDOK);
  });
  EXPECT_EQ(server.showDlgStimServer(nullptr), IDOK);
  EXPECT_EQ(server.isNetPilpeOpen(), 1);
  // Reads the port really bound, not the setting, so it proves that the listening socket itself
  // has moved from 5199.
  EXPECT_EQ(server.getListenPort(), 5201);
  EXPECT_EQ(server.getServerName(), CString("127.0.0.1:5201"));

  // Back to the defaults for the other tests of this process.
  server.closeNetPipe();
  server.setServer(CString("127.0.0.1"), 5110);
  server.manageSettings(1);
}

}  // namespace
