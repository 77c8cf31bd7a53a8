// The communication-event monitor: every byte value arrives in the received text, one thread per
// port, prompt stops, the pending log limit.
#include "acquisition/ports/serial_port/MegSerialPortqv.h"
#include "acquisition/ports/serial_port/tests/SerialPortTestUtil.h"

#include <chrono>
#include <memory>

using namespace serial_port_testing;

namespace {

class Monitor : public PeerTest {
 protected:
  void SetUp() override {
    PeerTest::SetUp();
    ASSERT_EQ(port->openOlpRW(CString(peer.comName())), 1);
    ASSERT_EQ(port->setEvtMaskDefault(), 1);
  }
  std::unique_ptr<CMegSerialPortqv> port = std::make_unique<CMegSerialPortqv>();
};

}  // namespace

TEST_F(Monitor, PassesEveryByteValueExactly) {
  EXPECT_EQ(port->monitPortEvtBegin(), 0);  // no event block yet
  EXPECT_FALSE(port->isMonitorThreadRunning());
  ASSERT_EQ(port->createOlEvt(), 1);
  ASSERT_EQ(port->monitPortEvtBegin(), 1);
  EXPECT_EQ(port->monitPortEvtBegin(), 0);  // one thread per port
  std::string all(256, '\0');
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  ASSERT_TRUE(peer.send(all));
  CString received;
  ASSERT_TRUE(eventually([&] {
    received += port->m_strReceived.take();
    return received.GetLength() >= 256;
  }));
  ASSERT_EQ(received.GetLength(), 256);
  // Text of the ANSI code page: Windows-1252 differs from the byte values only in 0x80-0x9F.
  for (int i = 0; i < 256; ++i)
    if (i < 0x80 || i >= 0xA0) ASSERT_EQ(received[i], static_cast<char16_t>(i)) << i;
  EXPECT_EQ(received[0x80], u'\u20ac');
  EXPECT_EQ(received[0x8A], u'\u0160');
  EXPECT_EQ(received[0x9F], u'\u0178');
  EXPECT_EQ(received[0x81], u'\u0081');  // undefined codes stay as they are
  EXPECT_TRUE(port->m_postedMessages.take().empty());
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(Monitor, StopsWithinOneSliceAndRestarts) {
  ASSERT_EQ(port->createOlEvt(), 1);
  port->m_dwEvtWaitTime = 100;
  ASSERT_EQ(port->monitPortEvtBegin(), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(150));  // idle: the thread waits in slices
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(port->monitPortEvtEnd(), 1);
  EXPECT_FALSE(port->isMonitorThreadRunning());
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100 + 150));
  ASSERT_EQ(port->monitPortEvtBegin(), 1);  // a stopped monitor starts again
  ASSERT_TRUE(peer.send("again"));
  ASSERT_TRUE(eventually([&] { return port->m_strReceived.length() == 5; }));
  // Destruction with the monitor running ends it, then releases the blocks.
  t0 = std::chrono::steady_clock::now();
  port.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1000));
}

TEST_F(Monitor, WaitsAndLogLimitOutsideTheThread) {
  ASSERT_EQ(port->createOlEvt(), 1);
  DWORD events = 7;
  EXPECT_EQ(port->waitCommEvtX(&events), 0);  // not running
  EXPECT_EQ(events, 0u);
  port->m_bEvtMonitRunning = 1;
  port->m_bEvtWaitPending = 1;
  EXPECT_EQ(port->waitCommEvtX(&events), 0);  // a wait is pending already
  port->m_bEvtWaitPending = 0;
  ASSERT_TRUE(peer.send("k"));
  EXPECT_EQ(port->waitCommEvtX(&events), 1);
  EXPECT_TRUE(events & EV_RXCHAR);
  port->m_strLogPending.set(CString(u'x', 1024));
  EXPECT_EQ(port->checkPortEvt(), 1);
  EXPECT_EQ(port->m_strLogPending.length(), 1024);
  port->m_strLogPending.append("y");
  EXPECT_EQ(port->checkPortEvt(), 1);
  EXPECT_EQ(port->m_strLogPending.length(), 0);
  port->m_bEvtMonitRunning = 0;
  EXPECT_EQ(port->checkPortEvt(), 0);
  EXPECT_EQ(port->closeDeleteOlEvt(), 1);
  EXPECT_EQ(port->closeDeleteOlEvt(), 0);
}

TEST(MonitorClosed, ClosedPortStartsNoThread) {
  comm::testing::TempSettings settings;
  MessageRecorder boxes;
  CMegSerialPortqv port;
  port.createOlEvt();
  EXPECT_EQ(port.monitPortEvtBegin(), 0);
  EXPECT_FALSE(port.isMonitorThreadRunning());
  port.m_bEvtMonitRunning = 1;
  DWORD events = 0;
  EXPECT_EQ(port.waitCommEvtX(&events), 0);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "Waiting for NULL communication event");
  port.m_bEvtMonitRunning = 0;
}

TEST_F(Monitor, MessagesOfTheMonitorThreadArePostedNotShown) {
  ASSERT_EQ(port->createOlEvt(), 1);
  port->m_dwReadWaitTime = 10;
  UINT len = 0;
  BYTE data[8];
  ASSERT_EQ(port->readOlpEeg(data, len, 8), 0);  // the owner's read stays pending
  ASSERT_EQ(port->m_bReadBusy.load(), 1u);
  ASSERT_EQ(port->monitPortEvtBegin(), 1);
  ASSERT_TRUE(peer.send("x"));
  std::vector<CString> posted;
  ASSERT_TRUE(eventually([&] {
    for (CString& t : port->m_postedMessages.take()) posted.push_back(t);
    return !posted.empty();
  }));
  EXPECT_EQ(posted[0], CString("The port is reading, please stop first!"));
  EXPECT_TRUE(boxes.texts.empty());  // nothing was shown from the monitor's thread
  port->monitPortEvtEnd();
}

TEST_F(Monitor, ClosingThePortStopsTheMonitorFirst) {
  ASSERT_EQ(port->createOlEvt(), 1);
  ASSERT_EQ(port->monitPortEvtBegin(), 1);
  ASSERT_TRUE(peer.send("12"));
  ASSERT_TRUE(eventually([&] { return port->m_strReceived.length() == 2; }));
  COMSTAT st{};
  EXPECT_EQ(port->getComStat(&st, nullptr), 1);  // the owner's queries run beside the monitor
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(port->closeCom(1), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(250));
  EXPECT_FALSE(port->isMonitorThreadRunning());
  EXPECT_EQ(port->m_bEvtMonitRunning.load(), 0u);
  EXPECT_TRUE(port->m_postedMessages.take().empty());
  EXPECT_TRUE(boxes.texts.empty());
}
