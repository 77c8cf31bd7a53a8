// Serial triggers: the bytes of each method on a pty peer, DTR/RTS pulses and their width on the
// fake line and the virtual clock, pulse series on an absolute schedule, number reads with a
// time-out, the self-test and the standard opens.
#include "acquisition/ports/serial_port/SerialPortqv5trigger.h"

#include "SerialPortqvTestUtil.h"
#include "afx/Clock.h"
#include "comm/ComAlias.h"
#include "comm/CommLine.h"
#include "comm/testing/FakeLine.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

using namespace serialtest;
using comm::testing::PtyPeer;

namespace {

class TriggerOnPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer.ok());
    ASSERT_EQ(port.openComORW(comName(7)), 1);
    COMMTIMEOUTS none{0, 0, 0, 0, 0};
    ASSERT_EQ(port.setSPComTimeOuts(&none), 1);
  }
  PtyPeer peer{7};
  CSerialPortqv6trigx port;
};

class TriggerOnFakeLine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(comm::setComAlias(5, "/dev/fake-trigger-5"));
  }
  comm::testing::TempSettings settings;
  std::shared_ptr<comm::testing::FakeLineState> line = std::make_shared<comm::testing::FakeLineState>();
  comm::testing::FakeLineInstall install{"/dev/fake-trigger-5", line};
};

}  // namespace

TEST_F(TriggerOnPeer, EachMethodSendsItsBytes) {
  struct Case {
    int method, value;
    std::string bytes;
  } cases[] = {
      {CSerialPortqv6trigx::kMethodNumber, 300, "\x2C"},
      {CSerialPortqv6trigx::kMethodPin, 255, "\xFF"},
      {CSerialPortqv6trigx::kMethodNumber, 0, std::string(1, '\0')},
      {CSerialPortqv6trigx::kMethodSerialData, 12, "12"},
      {CSerialPortqv6trigx::kMethodSerialData, -7, "-7"},
      {CSerialPortqv6trigx::kMethodPulse, 0, "0"},
      {CSerialPortqv6trigx::kMethodPulse, 25, "25"},
      {7, 65, "A"},  // any other method: one byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << c.method << " value " << c.value);
    port.setTrigMethod(c.method);
    EXPECT_EQ(port.sendTrig2SPP(c.value), 1);
    EXPECT_EQ(peer.receive(c.bytes.size() + 1, 100), c.bytes);  // nothing more: no terminator
  }
  EXPECT_EQ(port.getLastDDQVInfo(), CString("Send trigger ok"));
}

TEST(SerialPortqv5trigger, APulseWhoseLineCallFailsReportsTheFailure) {
  comm::testing::TempSettings settings;
  CSerialPortqv6trigx port;
  // A handle that is no port: every line call fails, so the pulse must not claim success.
  HANDLE notAPort = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_EQ(port.setSerialPortHandle(notAPort), 1);
  EXPECT_EQ(port.sendPulse2SP(1), 0);
  EXPECT_EQ(port.sendPulse2SP(2), 0);
  EXPECT_EQ(port.sendPulse2SP(9), 0);
  EXPECT_EQ(port.closeComDefORW(), 1);  // closes the event
}

TEST(SerialPortqv5trigger, ClosedPortsAndSettings) {
  comm::testing::TempSettings settings;
  MessageRecorder boxes;
  CSerialPortqv6trigx port;
  EXPECT_EQ(port.getLastDDQVInfo(), CString("init CSerialPortqv5trigger \n"));
  EXPECT_EQ(port.sendPulse2SP(1), 0);
  EXPECT_EQ(port.sendPulse2SP(5), 0);
  EXPECT_EQ(port.readTriggerNumber(10), -1);
  EXPECT_EQ(port.getTriggerNumber(0), 0);
  EXPECT_EQ(port.initTrigSerialStdSend(), -1);
  EXPECT_EQ(port.writeTriggerNumber(3), 0);
  EXPECT_EQ(port.sendByte2SPPin(3), 0);
  EXPECT_EQ(port.getTriggerNumberX(0), 0);
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(port.setTrigSendTime(0), 1);
  EXPECT_EQ(port.getTrigSendTime(), 10u);
  EXPECT_EQ(boxes.last(), "Sending trigger to other system may need more than 10 ms");
  EXPECT_EQ(port.setTrigSendTime(35), 1);
  EXPECT_EQ(port.getTrigSendTime(), 35u);
  EXPECT_EQ(port.getPulseWidth(), CSerialPortqv5trigger::kDefaultPulseWidthMs);
  for (DWORD bad : {0u, 1001u}) EXPECT_EQ(port.setPulseWidth(bad), 0);
  EXPECT_EQ(port.setPulseWidth(1000), 1);
  EXPECT_EQ(port.getPulseWidth(), 1000u);
  // The diagnosis entry runs the library's diagnosis dialog; Cancel gives 0 and keeps the settings.
  testsupport::DialogScript script;
  script.then([](CDialog&) {});
  EXPECT_EQ(port.showSpTrigDiag(), 0);
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Serial triggering diagnosis dialog")});
}

TEST_F(TriggerOnFakeLine, DtrAndRtsPulsesHoldTheirWidthOnTheVirtualClock) {
  struct Case {
    int value;
    int lineBit;
  } cases[] = {{1, comm::kLineDtr}, {2, comm::kLineRts}};
  afx::VirtualClock clock;
  afx::ScopedClock use(clock);
  CSerialPortqv6trigx port;
  ASSERT_EQ(port.openComORW(comName(5)), 1);
  ASSERT_EQ(port.setPulseWidth(7), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const int callsBefore = line->setModemCalls();
    const int sleepersBefore = clock.sleepers();
    const uint64_t t0 = clock.nowUs();
    auto pulse = std::async(std::launch::async, [&] { return port.sendPulse2SP(c.value); });
    ASSERT_TRUE(clock.waitForSleepers(sleepersBefore + 1));
    EXPECT_TRUE(line->outputs() & c.lineBit);  // high while held
    clock.advanceMs(6);
    EXPECT_EQ(pulse.wait_for(std::chrono::milliseconds(30)), std::future_status::timeout);
    EXPECT_TRUE(line->outputs() & c.lineBit);
    clock.advanceMs(1);
    ASSERT_EQ(pulse.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    EXPECT_EQ(pulse.get(), 1);
    EXPECT_FALSE(line->outputs() & c.lineBit);  // reset after the width
    EXPECT_EQ(clock.nowUs() - t0, 7000u);
    EXPECT_EQ(line->setModemCalls() - callsBefore, 3);  // low, high, low
  }
}

// Every send, the last one too, is followed by the interval counted from it; a failed send (a
// closed port) is shown and waited for like the others, and does not end the series.
TEST_F(TriggerOnFakeLine, APulseSeriesWaitsTheIntervalAfterEverySend) {
  afx::VirtualClock clock;
  afx::ScopedClock use(clock);
  struct Case {
    bool open;
    int result;
    const char* line;
  } cases[] = {{true, 4, "3579"}, {false, 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    CSerialPortqv6trigx port;
    if (c.open) ASSERT_EQ(port.openComORW(comName(5)), 1);
    std::mutex mutex;
    std::vector<uint64_t> at;
    std::vector<int> values;
    const uint64_t t0 = clock.nowUs();
    auto series = std::async(std::launch::async, [&] {
      return port.sendPulseSeries(3, 2, 4, 10, [&](int, int value) {
        std::lock_guard lock(mutex);
        at.push_back(clock.nowUs() - t0);
        values.push_back(value);
      });
    });
    auto sent = [&] {
      std::lock_guard lock(mutex);
      return at.size();
    };
    for (size_t k = 0; k < 4; ++k) {
      ASSERT_TRUE(eventually([&] { return sent() == k + 1; }));
      ASSERT_TRUE(clock.waitForSleepers(1));
      // Not over before the interval after the send has passed.
      EXPECT_EQ(series.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout) << k;
      clock.advanceMs(10);
    }
    ASSERT_EQ(series.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    EXPECT_EQ(series.get(), c.result);
    EXPECT_EQ(at, (std::vector<uint64_t>{0, 10000, 20000, 30000}));
    EXPECT_EQ(values, (std::vector<int>{3, 5, 7, 9}));
    EXPECT_EQ(line->peerTake(), c.line);
  }
}

TEST_F(TriggerOnPeer, NumbersFromTheOtherSystem) {
  // Four bytes little-endian.
  ASSERT_TRUE(peer.send(std::string("\x78\x56\x34\x12", 4)));
  EXPECT_EQ(port.readTriggerNumber(1000), 0x12345678);
  // Only what came before the time-out counts; nothing gives 0. Real clock: generous bounds.
  struct Case {
    std::string bytes;
    int value;
  } cases[] = {{std::string("\x34\x12", 2), 0x1234}, {"", 0}};
  for (const Case& c : cases) {
    if (!c.bytes.empty()) {
      ASSERT_TRUE(peer.send(c.bytes));
    }
    const auto t0 = Clk::now();
    EXPECT_EQ(port.readTriggerNumber(150), c.value);
    EXPECT_GE(msSince(t0), 140.0);
    EXPECT_LT(msSince(t0), 1500.0);
  }
  // Queued decimal text; text that is no number counts ten per byte.
  ASSERT_TRUE(peer.send("123"));
  ASSERT_TRUE(eventually([&] { return port.getReadInQueSize() == 3; }));
  EXPECT_EQ(port.getTriggerNumber(0), 123);
  ASSERT_TRUE(peer.send("abc"));
  ASSERT_TRUE(eventually([&] { return port.getReadInQueSize() == 3; }));
  EXPECT_EQ(port.getTriggerNumber(0), 30);
  EXPECT_EQ(port.getTriggerNumber(0), 0);  // nothing queued
}

TEST_F(TriggerOnPeer, TheSelfTestSendsZeroToNinetyNine) {
  MessageRecorder boxes;
  port.setTrigMethod(CSerialPortqv6trigx::kMethodSerialData);
  EXPECT_EQ(port.testTrig2Pin(), 1);
  std::string expected;
  for (int i = 0; i < 100; ++i) expected += std::to_string(i);
  EXPECT_EQ(peer.receive(expected.size(), 2000), expected);
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Port:COM7 test 0 /100 trigger ok \n"});

  boxes.clear();
  ASSERT_EQ(port.closeComDefORW(), 1);
  EXPECT_EQ(port.testTrig2Pin(), 0);
  EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Errors in triggering!, Please check serial port connection!!",
                                                     "Port:COM7 test 100 /100 trigger error \n"}));
}

TEST(SerialPortqv5trigger, TheStandardOpenTriesCom1ToCom4AndSetsTheAddress) {
  PtyPeer peer(2);
  ASSERT_TRUE(peer.ok());
  MessageRecorder boxes;
  CSerialPortqv6trigx port;
  ASSERT_EQ(port.getComPortName(), CString("COM1"));
  ASSERT_EQ(port.openTrigSerialPortStd(), 1);
  EXPECT_EQ(port.getComPortName(), CString("COM2"));
  EXPECT_EQ(port.m_portAddress, 0xE8);
  EXPECT_EQ(boxes.texts().size(), 2u);  // COM1 as the current name, then COM1 in the list
  ASSERT_EQ(port.initTrigSerialStdSend(), 1);
  DCB d{};
  ASSERT_EQ(port.getDCB(&d), 1);
  EXPECT_EQ(d.BaudRate, 9600u);
  EXPECT_EQ(d.ByteSize, 8);
  EXPECT_EQ(d.fRtsControl, 0u);
  DWORD mask = 0;
  ASSERT_EQ(port.getEvtMask(&mask), 1);
  EXPECT_EQ(mask, DWORD(EV_RXCHAR | EV_TXEMPTY));
}

TEST(SerialPortqv5trigger, ANumberReadEndsExactlyAtItsTimeOutOnTheVirtualClock) {
  PtyPeer peer(7);
  ASSERT_TRUE(peer.ok());
  afx::VirtualClock clock;
  afx::ScopedClock use(clock);
  CSerialPortqv6trigx port;
  ASSERT_EQ(port.openComORW(comName(7)), 1);
  COMMTIMEOUTS none{0, 0, 0, 0, 0};  // the line itself would wait for four bytes without end
  ASSERT_EQ(port.setSPComTimeOuts(&none), 1);
  ASSERT_TRUE(peer.send(std::string("\x2A", 1)));
  ASSERT_TRUE(eventually([&] { return port.getReadInQueSize() == 1; }));
  const int sleepersBefore = clock.sleepers();
  const uint64_t t0 = clock.nowUs();
  auto reading = std::async(std::launch::async, [&] { return port.readTriggerNumber(250); });
  ASSERT_TRUE(clock.waitForSleepers(sleepersBefore + 1));
  clock.advanceMs(249);
  EXPECT_EQ(reading.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  clock.advanceMs(1);
  ASSERT_EQ(reading.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  EXPECT_EQ(reading.get(), 0x2A);  // the one byte that came
  EXPECT_EQ(clock.nowUs() - t0, 250000u);
}
