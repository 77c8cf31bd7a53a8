// Overlapped reads and writes: pending reads completed by the peer, refused while pending,
// aborted by a purge, ended by destruction; the writers.
#include "acquisition/ports/serial_port/MegSerialPortqv.h"
#include "acquisition/ports/serial_port/tests/SerialPortTestUtil.h"

#include <chrono>
#include <memory>
#include <thread>

using namespace serial_port_testing;

namespace {

class Overlapped : public PeerTest {
 protected:
  void SetUp() override {
    PeerTest::SetUp();
    ASSERT_EQ(port->openOlpRW(CString(peer.comName())), 1);
    port->m_dwReadWaitTime = 20;
  }
  // A read of 10 bytes that stays pending (nothing has come).
  void startPendingRead() {
    UINT len = 0;
    ASSERT_EQ(port->readOlpEeg(caller, len, 10), 0);
    ASSERT_EQ(port->m_bReadBusy.load(), 1u);
  }
  std::unique_ptr<CMegSerialPortqv> port = std::make_unique<CMegSerialPortqv>();
  BYTE caller[16] = {};
};

}  // namespace

TEST_F(Overlapped, PendingReadIsCompletedByThePeer) {
  startPendingRead();
  // A second read is refused while the first is in flight.
  UINT len = 0;
  EXPECT_EQ(port->readOlpEeg(caller, len, 10), 0);
  EXPECT_TRUE(port->readOL2string().IsEmpty());
  ASSERT_EQ(boxes.texts.size(), 2u);
  EXPECT_EQ(boxes.texts[0], "The port is reading, please stop first!");
  DWORD n = 0;
  EXPECT_EQ(port->getReadOLInfo(n), 2);  // still incomplete
  ASSERT_TRUE(peer.send("0123456789"));
  EXPECT_EQ(port->getReadOLInfo2End(n), 1);
  EXPECT_EQ(n, 10u);
  EXPECT_EQ(port->m_bReadBusy.load(), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(port->olReadData().data()), 10), "0123456789");
  // The caller's buffer of the call that returned is not written afterwards.
  EXPECT_EQ(caller[0], 0);
  // Now reads start again and complete at once with what is queued.
  ASSERT_TRUE(peer.send("abc"));
  ASSERT_TRUE(eventually([&] { return port->getReadInQueSize() == 3; }));
  EXPECT_EQ(port->readOL2string(), CString("abc"));
  EXPECT_EQ(port->m_strReceived.take(), CString("abc"));
}

TEST_F(Overlapped, PurgeAbortsAPendingRead) {
  startPendingRead();
  EXPECT_EQ(port->purgeRead(), 1);
  DWORD n = 0;
  int r = 2;
  ASSERT_TRUE(eventually([&] { return (r = port->getReadOLInfo(n)) != 2; }));
  EXPECT_EQ(r, 0);
  EXPECT_EQ(port->m_bReadBusy.load(), 0u);
  ASSERT_TRUE(peer.send("after"));
  ASSERT_TRUE(eventually([&] { return port->getReadInQueSize() == 5; }));
  UINT len = 0;
  EXPECT_EQ(port->readOlpEeg(caller, len, 5), 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(caller), 5), "after");
}

// The read loop waits for the read in flight: completed by the peer it gives 1 with the count;
// without a read in flight it gives 0 at once.
TEST_F(Overlapped, ReadLoopWaitsForTheReadInFlight) {
  EXPECT_EQ(port->checkReadOLLoop(), 0);
  startPendingRead();
  std::thread sender([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    peer.send("0123456789");
  });
  EXPECT_EQ(port->checkReadOLLoop(), 1);
  sender.join();
  EXPECT_EQ(port->m_dwBytesRead, 10u);
  EXPECT_EQ(port->m_bReadBusy.load(), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(port->olReadData().data()), 10), "0123456789");
}

// The end-of-read diagnostic reads 61-byte pieces until what it read reaches what is still
// queued: at once with the bytes there, or after a pending piece that the peer completes.
TEST_F(Overlapped, EndOfReadDiagnosticReadsPiecesUntilTheQueueIsReached) {
  ASSERT_EQ(port->setTimeOuts2MiniDelay(), 1);
  ASSERT_TRUE(peer.send("0123456789"));
  ASSERT_TRUE(eventually([&] { return port->getReadInQueSize() == 10; }));
  testing::internal::CaptureStdout();
  EXPECT_EQ(port->testReadEndOlp(), 10);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ReadFile operation completed\n");

  COMMTIMEOUTS wait{0, 0, 0, 0, 0};  // a read waits for all its bytes
  ASSERT_EQ(port->setSPComTimeOuts(&wait), 1);
  std::thread sender([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    peer.send(std::string(61, 'x'));
  });
  testing::internal::CaptureStdout();
  EXPECT_EQ(port->testReadEndOlp(), 61);
  sender.join();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nReadFile operation is pending\nReadFile operation completed\n");

  CMegSerialPortqv closed;
  EXPECT_EQ(closed.testReadEndOlp(), 0);
}

TEST_F(Overlapped, DestructionEndsAPendingReadAtOnce) {
  startPendingRead();
  const auto t0 = std::chrono::steady_clock::now();
  port.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(200));
}

TEST_F(Overlapped, WaitedReadsAppendAndStopAtTheCapacity) {
  BYTE data[8] = {};
  DWORD len = 7;
  EXPECT_EQ(port->readOlpEegWait(data, len, 8, 50), 0);  // len = capacity - 1: nothing read
  EXPECT_EQ(len, 0u);
  EXPECT_EQ(port->m_bReadBusy.load(), 0u);  // the next read is not refused
  ASSERT_TRUE(peer.send("abcdefgh"));
  ASSERT_TRUE(eventually([&] { return port->getReadInQueSize() == 8; }));
  len = 3;
  EXPECT_EQ(port->readOlpEegWait(data, len, 8, 500), 5);
  EXPECT_EQ(len, 8u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data) + 3, 5), "abcde");
  char16_t wide[8] = {};
  DWORD got = 0;
  ASSERT_TRUE(eventually([&] { return port->getReadInQueSize() == 3; }));
  EXPECT_EQ(port->getCharsOL(wide, 8, got), 1);
  EXPECT_EQ(got, 3u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(wide), 3), "fgh");
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(Overlapped, WritersSendBytesAndSayWhatIsMissing) {
  EXPECT_EQ(port->writeOLString2Port(), 0);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "No data for writing");
  port->m_strOutgoing = CString(u"hello \u00e9");
  EXPECT_EQ(port->writeOLString2Port(), 1);
  EXPECT_EQ(peer.receive(7), "hello \xe9");  // one byte per character
  EXPECT_EQ(port->writeOlpCmdC("cmd", 3, 500), 3u);
  BYTE bytes[] = {0, 1, 255};
  EXPECT_EQ(port->writeOlpCmdUca(bytes, 3, 500), 3u);
  EXPECT_EQ(port->writeOlpCmdUc1(0x7F, 500), 1);
  char16_t text[] = u"AB";
  EXPECT_EQ(port->writeOlpTchs(text, 4), 4);
  EXPECT_EQ(port->writeOlpTch(u'Z'), 1);
  EXPECT_EQ(peer.receive(12), std::string("cmd\0\1\xff\x7f" "A\0B\0Z", 12));
  EXPECT_EQ(boxes.texts.size(), 1u);
}

TEST_F(PeerTest, OverlappedOperationsRefuseASynchronousPort) {
  CMegSerialPortqv port;
  ASSERT_EQ(port.openSynRW(CString(peer.comName()), 1), 1);
  EXPECT_TRUE(port.readOL2string().IsEmpty());
  port.m_strOutgoing = "x";
  EXPECT_EQ(port.writeOLString2Port(), 0);
  ASSERT_EQ(boxes.texts.size(), 2u);
  EXPECT_EQ(boxes.texts[0], "Please open port as overlapped (asynchronize) IO!");
  EXPECT_EQ(boxes.texts[1], "Please open port first");
  EXPECT_EQ(port.writeOlpCmdC("x", 1, 10), 0u);
}

TEST_F(Overlapped, EventCharacterWaitEndsWithAByteOrAStop) {
  ASSERT_EQ(port->setSPEvtMask(EV_TXEMPTY), 1);
  EXPECT_EQ(port->waitEvtCharReadOlp(), 0);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "EV_RXCHAR has not been set \n");
  ASSERT_EQ(port->setSPEvtMask(EV_RXCHAR), 1);
  std::thread sender([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    peer.send("!");
  });
  EXPECT_EQ(port->waitEvtCharReadOlp(), 1);
  sender.join();
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    port->stopOLReading();
  });
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(port->waitEvtCharReadOlp(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1000));
  stopper.join();
  EXPECT_EQ(port->m_bReadStop.load(), 0u);  // the stop was taken by the wait it ended
}

TEST_F(Overlapped, PurgingReadsEmptyTheInput) {
  ASSERT_TRUE(peer.send("queued bytes"));
  ASSERT_TRUE(eventually([&] { return port->getReadInQueSize() == 12; }));
  EXPECT_EQ(port->readPurgeOlp(), 0);  // no read block yet
  ASSERT_EQ(port->checkInitReadOlpEventHandle(), 1);
  EXPECT_EQ(port->readPurgeOlp(), 12);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(port->m_rxBuf), 12), "queued bytes");
  EXPECT_EQ(port->getReadInQueSize(), 0u);
  port->m_dwBytesToRead = 4;
  ASSERT_TRUE(peer.send("more"));
  ASSERT_TRUE(eventually([&] { return port->getReadInQueSize() == 4; }));
  EXPECT_EQ(port->readPurgeCleanOlp(), 1);
  EXPECT_EQ(port->m_pOlRead, nullptr);  // the block is released
}
