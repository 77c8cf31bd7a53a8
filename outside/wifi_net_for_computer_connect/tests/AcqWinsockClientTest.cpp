/*
 * Checks the receiving end of the trigger link against a scripted server on loopback: which codes
 * come out, when a receive gives up, and which settings outlive the dialog. A receive blocks, so a
 * test that has to act meanwhile puts either the receive or the server's side on a second thread.
 * One test installs a virtual clock to hit the deadline to the millisecond; the others use real
 * time with wide upper limits. The dialog test writes the profile that new clients load, and
 * therefore stores the defaults again at its end.
 */
#include "outside/wifi_net_for_computer_connect/AcqWinsockClient.h"

#include "afx/Clock.h"
#include "outside/wifi_net_for_computer_connect/DlgAcqClient.h"

#include "TrigServer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using SteadyMs = std::chrono::milliseconds;

int64_t elapsedMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<SteadyMs>(std::chrono::steady_clock::now() - since).count();
}

// A receive on a thread of its own; result is -1 until it has returned.
struct AsyncReceive {
  // The thread keeps a reference to the client, so declare this object after the client: it is
  // then destroyed first, and its destructor joins while the client still exists.
  explicit AsyncReceive(CAcqWinsockClientqv& client)
      : thread([this, &client] {
          int code = 0;
          result = client.receiveTrigIntegerV(code);
        }) {}
  ~AsyncReceive() { join(); }
  void join() {
    if (thread.joinable()) thread.join();
  }
  // Must stay declared before the thread. Members are initialised in this order, so -1 is in place
  // before the thread can store its answer; the other way round it could overwrite a finished
  // result.
  std::atomic<int> result{-1};
  std::thread thread;
};

void pointAt(CAcqWinsockClientqv& client, int port, int timeoutMs) {
  client.setServer(CString("127.0.0.1"), port);
  client.setReceiveTimeoutMs(timeoutMs);
}

// Receives until a code comes or `tries` receives have passed.
int receiveOne(CAcqWinsockClientqv& client, int& code, int tries = 50) {
  // A receive that returns 0 counts as one try, whatever the reason. With the 100 ms time-out its
  // callers set, 50 empty receives give up after about five seconds.
  for (int i = 0; i < tries; ++i)
    if (client.receiveTrigIntegerV(code)) return 1;
  return 0;
}

TEST(AcqWinsockClient, CodesArriveInOrderWhateverTheSegmentation) {
  // Sign, byte order and both ends of the range: -5 travels as fb ff ff ff and 256 as 00 01 00 00.
  // The closing 0 shows that a code of zero still counts as received, because the return value
  // tells, not the code.
  const std::vector<int32_t> codes = {1, -5, 0x7fffffff, 256, static_cast<int32_t>(0x80000000), 0};
  // The six codes make 24 bytes. Pieces of 1 cut every code, pieces of 3 run across code
  // boundaries (the second holds the last byte of code one and two bytes of code two), 4 fits
  // exactly, and 4096 has room for all of them.
  for (size_t segment : {size_t{1}, size_t{3}, size_t{4}, size_t{4096}}) {
    SCOPED_TRACE(segment);
    TrigServer server;
    CAcqWinsockClientqv client;
    pointAt(client, server.port(), 100);
    std::thread peer([&] {
      ASSERT_TRUE(server.accept());
      server.sendCodes(codes, segment, segment < 4 ? 500 : 0);
    });
    std::vector<int32_t> got;
    int code = 0;
    while (got.size() < codes.size() && receiveOne(client, code)) got.push_back(code);
    peer.join();
    EXPECT_EQ(got, codes);
    EXPECT_TRUE(client.isConnected());
  }
}

TEST(AcqWinsockClient, ReceiveEndsAtTheTimeOutOnTheVirtualClock) {
  TrigServer server;
  CAcqWinsockClientqv client;
  pointAt(client, server.port(), 300);
  afx::VirtualClock clock;
  // Installed before the receive starts, so that the receive takes its deadline from this clock.
  // From here on time passes only through advanceMs.
  afx::ScopedClock use(clock);
  const uint64_t start = clock.nowUs();
  AsyncReceive receive(client);
  ASSERT_TRUE(server.accept());
  // Nothing is sent: the receive waits until virtual time reaches its deadline.
  std::this_thread::sleep_for(SteadyMs(50));
  EXPECT_EQ(receive.result.load(), -1);
  // 299 of the 300 ms: the receive must still be waiting. The single millisecond added below
  // reaches the deadline exactly.
  clock.advanceMs(299);
  std::this_thread::sleep_for(SteadyMs(50));
  EXPECT_EQ(receive.result.load(), -1);
  clock.advanceMs(1);
  receive.join();
  EXPECT_EQ(receive.result.load(), 0);
  EXPECT_EQ(clock.nowUs() - start, 300000u);
}

TEST(AcqWinsockClient, WithoutAServerEachReceiveSpendsItsTimeOutInsteadOfSpinning) {
  CAcqWinsockClientqv client;
  pointAt(client, TrigServer::refusedPort(), 80);
  const auto start = std::chrono::steady_clock::now();
  int code = 0;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(client.receiveTrigIntegerV(code), 0);
  const int64_t ms = elapsedMs(start);
  // Three time-outs of 80 ms make 240 ms, less 5 ms of tolerance. Receives that returned as soon
  // as the connection was refused would stay far below this.
  EXPECT_GE(ms, 3 * 80 - 5);
  EXPECT_LT(ms, 5000);
  EXPECT_FALSE(client.isConnected());
}

TEST(AcqWinsockClient, WakeReleasesAReceiveAtOnce) {
  TrigServer server;
  CAcqWinsockClientqv client;
  // The time-out of 30 s is well above the 5 s allowed at the end, so a receive that merely ran
  // out of time cannot pass for one that was woken.
  pointAt(client, server.port(), 30000);
  const auto start = std::chrono::steady_clock::now();
  AsyncReceive receive(client);
  ASSERT_TRUE(server.accept());
  std::this_thread::sleep_for(SteadyMs(50));
  client.wake();
  receive.join();
  EXPECT_EQ(receive.result.load(), 0);
  EXPECT_LT(elapsedMs(start), 5000);
}

TEST(AcqWinsockClient, AClosedConnectionIsMadeAgainAndAPartialCodeDropped) {
  TrigServer server;
  CAcqWinsockClientqv client;
  pointAt(client, server.port(), 100);
  std::thread peer([&] {
    ASSERT_TRUE(server.accept());
    server.sendCodes({7});
    // If these two bytes were kept, the next code would be put together from 01 02 09 00 and read
    // as 590337 instead of 9.
    server.send({0x01, 0x02});  // half a code, then the server goes away
    std::this_thread::sleep_for(SteadyMs(100));
    server.closePeer();
    ASSERT_TRUE(server.accept());
    server.sendCodes({9});
  });
  int code = 0;
  ASSERT_EQ(receiveOne(client, code), 1);
  EXPECT_EQ(code, 7);
  // Receives that come back empty while the connection is lost and made again are absorbed by the
  // tries of receiveOne.
  ASSERT_EQ(receiveOne(client, code), 1);
  EXPECT_EQ(code, 9);
  peer.join();
}

TEST(AcqWinsockClient, SettingsDialogKeepsAndStoresTheValues) {
  CAcqWinsockClientqv client;
  testsupport::MessageBoxRecorder boxes;
  testsupport::DialogScript script;
  script.then([](CDialog& dlg) {
    EXPECT_EQ(testsupport::textOf(dlg, CDlgAcqClient::kIdAddress), CString("127.0.0.1"));
    testsupport::typeInto(dlg, CDlgAcqClient::kIdPort, CString("0"));
    testsupport::clickButton(dlg, IDOK);  // refused: the dialog stays open
    // The blanks are typed on purpose: the address is expected back without them.
    testsupport::typeInto(dlg, CDlgAcqClient::kIdAddress, CString(" 127.0.0.2 "));
    testsupport::typeInto(dlg, CDlgAcqClient::kIdPort, CString("6123"));
    testsupport::typeInto(dlg, CDlgAcqClient::kIdTimeout, CString("250"));
    testsupport::clickButton(dlg, IDOK);
  });
  EXPECT_EQ(client.showDlgAcqClient(nullptr), IDOK);
  EXPECT_EQ(script.captions().at(0), CString("Trigger Client Setting"));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Please enter an integer between 1 and 65535."));
  EXPECT_EQ(client.getServerAddress(), CString("127.0.0.2"));
  EXPECT_EQ(client.getServerPort(), 6123);
  EXPECT_EQ(client.getReceiveTimeoutMs(), 250);
  CAcqWinsockClientqv later;  // loads what was stored
  EXPECT_EQ(later.getServerAddress(), CString("127.0.0.2"));
  EXPECT_EQ(later.getServerPort(), 6123);
  EXPECT_EQ(later.getReceiveTimeoutMs(), 250);

  testsupport::DialogScript cancel;
  cancel.then([](CDialog& dlg) {
    testsupport::typeInto(dlg, CDlgAcqClient::kIdPort, CString("7000"));
    testsupport::clickButton(dlg, IDCANCEL);
  });
  EXPECT_EQ(later.showDlgAcqClient(nullptr), IDCANCEL);
  EXPECT_EQ(later.getServerPort(), 6123);
  // Back to the defaults for the other tests of this process.
  later.setServer(CString("127.0.0.1"), 5110);
  later.setReceiveTimeoutMs(200);
  later.manageSettings(1);
}

}  // namespace
