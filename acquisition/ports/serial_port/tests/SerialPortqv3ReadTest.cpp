// Overlapped reads and writes, the event monitor and the stoppable reads of the second port
// family, on pty peers and a relay of two ports.
#include "acquisition/ports/serial_port/SerialPortqv3Read.h"

#include "SerialPortqvTestUtil.h"
#include "afx/Clock.h"
#include "afx/File.h"
#include "afxui/CommonDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace serialtest;
using comm::testing::PtyPeer;
using comm::testing::PtyRelay;

namespace {

// Exposes the protected waits and a way to leave a read in flight.
class StoppablePort : public CSerialPortqv6ReadOL {
 public:
  using CSerialPortqv6ReadOL::waitReadOLTimedR;
  void setBytesToRead(DWORD n) { m_bytesToRead = n; }
  void setNoTimeOuts() {
    COMMTIMEOUTS t{0, 0, 0, 0, 0};
    setSPComTimeOuts(&t);
  }
  // Starts a read of `n` bytes on the read block and leaves it pending.
  bool startPendingRead(DWORD n) {
    if (!readEventHandleOpen()) return false;
    m_readBuff.assign(n, 0);
    DWORD got = 0;
    if (ReadFile(m_hCom.load(), m_readBuff.data(), n, &got, &m_olRead)) return false;
    if (GetLastError() != ERROR_IO_PENDING) return false;
    m_readBusy = 1;
    return true;
  }
  std::string dataSetBytes() {
    std::string s(getReadDataSet().getFillCount(), '\0');
    s.resize(takeReadData(reinterpret_cast<BYTE*>(s.data()), static_cast<DWORD>(s.size())));
    return s;
  }
};

class PortOnPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer.ok());
    ASSERT_EQ(port.openComORW(comName(7)), 1);
  }
  PtyPeer peer{7};
  StoppablePort port;
};

}  // namespace

TEST_F(PortOnPeer, ReadingWhatIsQueuedKeepsEveryByteValue) {
  // Nothing queued: 0, the received text unchanged.
  EXPECT_EQ(port.readPort2string(), 0);
  EXPECT_TRUE(port.getReceivedText().IsEmpty());
  ASSERT_TRUE(peer.send(allBytes()));
  ASSERT_TRUE(eventually([&] { return port.getReadInQueSize() == 256; }));
  ASSERT_EQ(port.readPort2string(), 1);
  ASSERT_TRUE(peer.send("xyz"));
  ASSERT_TRUE(eventually([&] { return port.getReadInQueSize() == 3; }));
  ASSERT_EQ(port.readPort2string(), 1);
  EXPECT_EQ(bytesOf(port.getReceivedText()), allBytes() + "xyz");
  EXPECT_EQ(port.getReceivedText()[255], char16_t(255));
  EXPECT_EQ(bytesOf(port.takeReceivedText()), allBytes() + "xyz");
  EXPECT_TRUE(port.getReceivedText().IsEmpty());
}

TEST_F(PortOnPeer, WritingSendsTheLowByteOfEachCharacter) {
  CString text = textOf(allBytes());
  text += char16_t(0x141);  // sent as 0x41
  port.setTextToWrite(text);
  ASSERT_EQ(port.writeString2Port(), 1) << port.getLastError().toUtf8();
  EXPECT_EQ(peer.receive(257), allBytes() + "A");
  const char16_t chars[] = {u'o', u'k', char16_t(0x1FF)};
  EXPECT_EQ(port.putChars(chars, 3), 3);
  EXPECT_EQ(port.putChar(u'!'), 1);
  EXPECT_EQ(peer.receive(4), std::string("ok\xFF!"));
}

TEST_F(PortOnPeer, CharactersComeOneByOneFromTheBuffer) {
  ASSERT_TRUE(peer.send("ab"));
  ASSERT_TRUE(eventually([&] { return port.getReadInQueSize() == 2; }));
  EXPECT_EQ(port.charsAvailable(), 2);
  EXPECT_EQ(port.getChar(), 'a');
  EXPECT_EQ(port.getChar(), 'b');
  EXPECT_EQ(port.getChar(), -6);  // nothing more queued
  char16_t buff[8];
  ASSERT_TRUE(peer.send("\x80\x01"));
  ASSERT_TRUE(eventually([&] { return port.getReadInQueSize() == 2; }));
  EXPECT_EQ(port.getChars(buff, 1), 1);
  EXPECT_EQ(buff[0], char16_t(0x80));
  EXPECT_EQ(port.getChars(buff, 8), 1);
  EXPECT_EQ(buff[0], char16_t(1));
}

TEST(SerialPortqv3Read, RefusalsOnClosedPortsAndEmptyTexts) {
  comm::testing::TempSettings settings;
  MessageRecorder boxes;
  CSerialPortqv5PortEvents port;
  char16_t buff[4];
  struct Case {
    const char* what;
    int got;
    int expected;
    const char* message;
  };
  const Case cases[] = {
      {"readPort2string", port.readPort2string(), 0, "Please open port first"},
      {"writeString2Port", port.writeString2Port(), 0, "Please open port first"},
      {"getChar", port.getChar(), -6, nullptr},
      {"getChars", port.getChars(buff, 4), -3, nullptr},
      {"putChars", port.putChars(buff, 1), -3, nullptr},
      {"putChar", port.putChar(u'a'), -3, nullptr},
      {"readEventHandleOpen", port.readEventHandleOpen(), 0, nullptr},
      {"checkPortEvt", port.checkPortEvt(), 0, nullptr},
  };
  // The texts were recorded in the order of the calls.
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.expected) << c.what;
    if (c.message) expected.push_back(c.message);
  }
  EXPECT_EQ(boxes.texts(), expected);
}

TEST_F(PortOnPeer, AnEmptyTextToWriteIsRefused) {
  MessageRecorder boxes;
  EXPECT_EQ(port.writeString2Port(), 0);
  EXPECT_EQ(boxes.last(), "No data for writing");
}

TEST_F(PortOnPeer, FilesAreSavedAndSentAsEightBitText) {
  MessageRecorder boxes;
  char folder[] = "/tmp/sp2fileXXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string chosen = std::string(folder) + "/log.TXT";
  auto previous = afxui::setFileDialogHandler([&](FileDialogRequest& r, CString& path) {
    EXPECT_EQ(r.filter, CString("Text Files(*.txt)|*.txt|All Files(*.*)|*.*||"));
    path = CString(chosen.c_str());
    return IDOK;
  });
  // Nothing read yet: the read fails first.
  EXPECT_EQ(port.readPort2File(), 0);
  EXPECT_EQ(boxes.last(), "Read port error!");
  ASSERT_TRUE(peer.send(std::string("A\xE9\x00Z", 4)));
  ASSERT_TRUE(eventually([&] { return port.getReadInQueSize() == 4; }));
  ASSERT_EQ(port.readPort2File(), 1);
  // The ending is compared case-sensitively, so ".txt" is appended to ".TXT".
  std::ifstream saved(chosen + ".txt", std::ios::binary);
  ASSERT_TRUE(saved.good());
  std::stringstream content;
  content << saved.rdbuf();
  EXPECT_EQ(content.str(), std::string("A\xE9\x00Z", 4));

  // Sending a file stops at its first zero byte.
  {
    std::ofstream f(chosen, std::ios::binary);
    f << std::string("hi\xF0\x00tail", 7);
  }
  ASSERT_EQ(port.writeFile(), 1);
  EXPECT_EQ(peer.receive(3, 500), std::string("hi\xF0"));
  EXPECT_EQ(peer.receive(1, 100), "");
  afxui::setFileDialogHandler(previous);
  std::remove((chosen + ".txt").c_str());
  std::remove(chosen.c_str());
  rmdir(folder);
}

TEST_F(PortOnPeer, TheMonitorCollectsEveryByteAndStopsWithinASlice) {
  ASSERT_EQ(port.setSPEvtMask(0x1FF), 1);
  EXPECT_EQ(port.monitPortEvtBegin(), 1);
  EXPECT_EQ(port.monitPortEvtBegin(), 0);  // already running
  std::string sent;
  for (int round = 0; round < 4; ++round) {
    ASSERT_TRUE(peer.send(allBytes()));
    sent += allBytes();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(eventually([&] { return port.getReceivedText().GetLength() >= 1024; })) << port.getReceivedText().GetLength();
  EXPECT_EQ(bytesOf(port.getReceivedText()), sent);
  // Switched off while it waits: it leaves its wait and is joined well within one slice.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto t0 = Clk::now();
  EXPECT_EQ(port.monitPortEvtEnd(), 1);
  EXPECT_LT(msSince(t0), 100.0 + 50.0);
  EXPECT_FALSE(port.isMonitorRunning());
  EXPECT_EQ(port.monitPortEvtJoin(), 1);
  // It can run again.
  port.clearReceivedText();
  EXPECT_EQ(port.monitPortEvtBegin(), 1);
  ASSERT_TRUE(peer.send("again"));
  ASSERT_TRUE(eventually([&] { return port.getReceivedText() == CString("again"); }));
}

TEST(SerialPortqv5PortEvents, TheMonitorOnAClosedPortNeitherSpinsNorShowsBoxes) {
  comm::testing::TempSettings settings;
  MessageRecorder boxes;
  CSerialPortqv5PortEvents port;
  EXPECT_EQ(port.monitPortEvtBegin(), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_EQ(port.monitPortEvtEnd(), 1);
  // At most one refusal per slice went to the event text, none to a message box.
  EXPECT_TRUE(boxes.texts().empty());
  const CString events = port.getEventText();
  EXPECT_GE(events.Find(CString("Waiting for NULL communication event")), 0);
  EXPECT_LE(events.GetLength(), 5 * CString("Waiting for NULL communication event").GetLength());
}

TEST(SerialPortqv5PortEvents, TwoPortsTalkThroughTheRelay) {
  PtyRelay relay(7, 8);
  ASSERT_TRUE(relay.ok());
  CSerialPortqv5PortEvents a, b;
  ASSERT_EQ(a.openComORW(comName(7)), 1);
  ASSERT_EQ(b.openComORW(comName(8)), 1);
  ASSERT_EQ(a.setSPEvtMask(EV_RXCHAR), 1);
  ASSERT_EQ(b.setSPEvtMask(EV_RXCHAR), 1);
  ASSERT_EQ(b.monitPortEvtBegin(), 1);
  ASSERT_EQ(a.monitPortEvtBegin(), 1);
  a.setTextToWrite(textOf(allBytes()));
  ASSERT_EQ(a.writeString2Port(), 1);
  b.setTextToWrite(CString("pong"));
  ASSERT_EQ(b.writeString2Port(), 1);
  ASSERT_TRUE(eventually([&] { return b.getReceivedText().GetLength() == 256; }));
  ASSERT_TRUE(eventually([&] { return a.getReceivedText() == CString("pong"); }));
  EXPECT_EQ(bytesOf(b.getReceivedText()), allBytes());
  // Destruction with the monitors running stops and joins them first.
}

TEST_F(PortOnPeer, APendingTimedReadIsCompletedByThePeer) {
  port.setNoTimeOuts();
  port.setBytesToRead(6);
  std::atomic<int> result{-1};
  std::thread reader([&] { result = port.readSerialPortDefault(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(result.load(), -1);  // still waiting for the bytes
  EXPECT_EQ(port.readSerialPortDefault(), 0);  // a second read is refused while one is busy
  ASSERT_TRUE(peer.send("sensor"));
  reader.join();
  EXPECT_EQ(result.load(), 1);
  EXPECT_EQ(port.dataSetBytes(), "sensor");
}

TEST_F(PortOnPeer, TheMonitorAndTimedReadsTakeTurnsOnTheReadBlock) {
  // Short reads that end 20 ms after they start, or 5 ms after the last byte, whatever came.
  COMMTIMEOUTS t{5, 0, 20, 0, 0};
  ASSERT_EQ(port.setSPComTimeOuts(&t), 1);
  ASSERT_EQ(port.setSPEvtMask(EV_RXCHAR), 1);
  ASSERT_EQ(port.monitPortEvtBegin(), 1);
  std::atomic<bool> done{false};
  // The owner's timed reads into the data set, beside the monitor that reads into the text.
  std::thread reader([&] {
    while (!done.load()) {
      port.setBytesToRead(4);
      if (!port.readSerialPortDefault()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  const std::string sent = allBytes() + allBytes() + allBytes();
  for (size_t i = 0; i < sent.size(); i += 8) {
    ASSERT_TRUE(peer.send(sent.substr(i, 8)));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  auto arrived = [&] {
    return static_cast<size_t>(port.getReceivedText().GetLength()) + port.getReadDataSet().getFillCount();
  };
  const bool all = eventually([&] { return arrived() >= sent.size(); });
  done = true;
  reader.join();
  port.monitPortEvtEnd();
  ASSERT_TRUE(all) << arrived();
  // Every byte reached one of the two exactly once: none lost, doubled or overwritten.
  std::string got = bytesOf(port.getReceivedText()) + port.dataSetBytes();
  std::sort(got.begin(), got.end());
  std::string want = sent;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

TEST_F(PortOnPeer, AStopFromAnotherThreadEndsTheReadAndStaysUntilReset) {
  port.setNoTimeOuts();
  port.setBytesToRead(10);
  std::atomic<int> result{-1};
  std::atomic<double> tookMs{0};
  std::thread reader([&] {
    const auto t0 = Clk::now();
    result = port.readSerialPortDefault();
    tookMs = msSince(t0);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto t0 = Clk::now();
  EXPECT_EQ(port.stopCurrentReading(), 1);
  reader.join();
  EXPECT_EQ(result.load(), 0);
  // Woken at once rather than at the end of its 16 ms slice (generous bound on a loaded box).
  EXPECT_LT(msSince(t0), 160.0);
  // The stop was not cleared by the waiting reader: a read started now ends at once.
  EXPECT_TRUE(port.isStopRequested());
  EXPECT_EQ(port.readSerialPortDefault(), 0);
  // Once its owner resets it, reads work again.
  port.resetStopReading();
  ASSERT_TRUE(peer.send("0123456789"));
  EXPECT_EQ(port.readSerialPortDefault(), 1);
  EXPECT_EQ(port.dataSetBytes(), "0123456789");
}

TEST_F(PortOnPeer, AStopRequestedBeforeTheWaitIsNotLost) {
  port.setNoTimeOuts();
  ASSERT_TRUE(port.startPendingRead(4));
  port.stopCurrentReading();
  DWORD count = 99;
  const auto t0 = Clk::now();
  EXPECT_EQ(port.waitReadOLTimedR(160, count), 0);
  EXPECT_EQ(count, 0u);
  EXPECT_LT(msSince(t0), 100.0);
}

TEST_F(PortOnPeer, TimedResultQueriesFollowTheRead) {
  port.setNoTimeOuts();
  EXPECT_EQ(port.getReadOLInfo(), 0);  // no read busy
  ASSERT_TRUE(port.startPendingRead(3));
  EXPECT_EQ(port.getReadOLInfo(), 2);     // still incomplete
  EXPECT_EQ(port.getReadOLTimedR(), 3);   // a slice passed without data
  ASSERT_TRUE(peer.send("abc"));
  EXPECT_EQ(port.waitReadOL2EndR(2000), 1);
  EXPECT_EQ(port.getReadOLInfo(), 0);     // the read is no longer busy
  ASSERT_TRUE(port.startPendingRead(3));
  port.stopCurrentReading();
  EXPECT_EQ(port.waitReadOL2EndR(2000), 0);  // a stop ends the wait and the read
  EXPECT_EQ(port.getReadOLInfo(), 0);
}

TEST_F(PortOnPeer, WaitingForAReceivedCharacter) {
  MessageRecorder boxes;
  ASSERT_EQ(port.setSPEvtMask(EV_TXEMPTY), 1);
  EXPECT_EQ(port.waitComCharOL(100), 0);
  EXPECT_EQ(boxes.last(), "EV_RXCHAR has not been set \n");
  ASSERT_EQ(port.setSPEvtMask(EV_RXCHAR), 1);
  std::thread sender([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    peer.send("k");
  });
  EXPECT_EQ(port.waitComCharOL(3000), 1);
  sender.join();
  // No character within the limit: 0, not a wait without end.
  port.purgeComRead();
  const auto t0 = Clk::now();
  EXPECT_EQ(port.waitComCharOL(120), 0);
  EXPECT_GE(msSince(t0), 100.0);
  EXPECT_LT(msSince(t0), 1000.0);
}

TEST(SerialPortqv6ReadOL, DestructionWithAReadPendingIsQuick) {
  PtyPeer peer(7);
  ASSERT_TRUE(peer.ok());
  auto* port = new StoppablePort;
  ASSERT_EQ(port->openComORW(comName(7)), 1);
  port->setNoTimeOuts();
  ASSERT_TRUE(port->startPendingRead(100));
  ASSERT_EQ(port->monitPortEvtBegin(), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto t0 = Clk::now();
  delete port;
  EXPECT_LT(msSince(t0), 200.0);
  // The device was released.
  CSerialPortqv1Info again;
  EXPECT_EQ(again.openComORW(comName(7)), 1);
}

TEST(SerialPortqv6ReadOL, AWaitLimitEndsExactlyOnTheVirtualClock) {
  PtyPeer peer(7);
  ASSERT_TRUE(peer.ok());
  afx::VirtualClock vc;
  afx::ScopedClock use(vc);
  StoppablePort port;
  ASSERT_EQ(port.openComORW(comName(7)), 1);
  ASSERT_EQ(port.setSPEvtMask(EV_RXCHAR), 1);
  const uint64_t t0 = vc.nowUs();
  const int before = vc.sleepers();
  std::atomic<int> result{-1};
  std::atomic<uint64_t> endedUs{0};
  // 350 ms in slices of 160 ms: 160, 160, then the 30 ms left.
  std::thread waiter([&] {
    result = port.waitComCharOL(350);
    endedUs = vc.nowUs();
  });
  ASSERT_TRUE(vc.waitForSleepers(before + 1));
  // One millisecond before the limit it still waits (through two whole slices)...
  vc.advanceMs(349);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(vc.waitForSleepers(before + 1));
  EXPECT_EQ(result.load(), -1);
  // ...and at the limit it ends.
  vc.advanceMs(1);
  waiter.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_EQ(endedUs.load() - t0, 350'000u);
}
