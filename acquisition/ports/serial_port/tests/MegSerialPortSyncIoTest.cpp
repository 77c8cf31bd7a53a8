// Synchronous reads and writes, the stepped wait, the command/response exchange and the device
// I/O that picks its path from the open mode.
#include "acquisition/ports/serial_port/MegSerialPortqv.h"
#include "acquisition/ports/serial_port/tests/SerialPortTestUtil.h"

using namespace serial_port_testing;

namespace {

// Exercises synchronous I/O against a peer that plays the device. The fixture opens the port in
// synchronous mode with short time-outs, and queue() makes sure bytes have arrived before a read
// is tested, so results do not depend on timing. Tests of waiting swap in a clock of their own and
// compare exact times. Tests on the plain PeerTest fixture open the port overlapped instead, to
// show that the synchronous calls fail there while the device path still works.
class SyncIo : public PeerTest {
 protected:
  void SetUp() override {
    PeerTest::SetUp();
    ASSERT_EQ(port.openSynRW(CString(peer.comName()), 1), 1);
    // Reads end after a 20 ms gap between bytes or 200 ms in total, writes after 1000 ms, so a
    // missing byte fails a test instead of hanging it.
    COMMTIMEOUTS t{20, 0, 200, 0, 1000};
    ASSERT_EQ(port.setSPComTimeOuts(&t), 1);
  }
  // Waits until the port reports the bytes, counting any left from before. A failed assertion here
  // leaves this helper, not the calling test.
  void queue(const std::string& bytes) {
    ASSERT_TRUE(peer.send(bytes));
    ASSERT_TRUE(eventually([&] { return port.getReadInQueSize() >= bytes.size(); }));
  }
  static std::string pattern(size_t n) {
    std::string s(n, '\0');
    // Values run from 1 to 251 and start over (i = 250 gives 251, i = 251 gives 1). There is no
    // zero byte, which would end a response early, and the odd period makes lost or shifted blocks
    // visible.
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(1 + i % 251);
    return s;
  }
  CMegSerialPortqv port;
};

}  // namespace

TEST(StepWait, TriesFollowTheSchedule) {
  struct Case {
    DWORD step, total;
    std::vector<uint64_t> at;  // ms after the start
  };
  // The first try comes at once, the second after the remainder of total by step, the rest a full
  // step apart, so the last falls exactly on the total: 100 % 30 = 10 gives 0, 10, 40, 70, 100. A
  // step of 0 counts as 1.
  const Case cases[] = {{30, 100, {0, 10, 40, 70, 100}},
                        {10, 25, {0, 5, 15, 25}},
                        {0, 3, {0, 1, 2, 3}},
                        {50, 0, {0, 50}},  // at least one period
                        {40, 40, {0, 40}}};
  for (const Case& c : cases) {
    JumpClock clock;
    afx::ScopedClock use(clock);
    const uint64_t t0 = clock.nowMs();
    std::vector<uint64_t> at;
    EXPECT_EQ(serialStepWait(c.step, c.total, [&] {
                at.push_back(clock.nowMs() - t0);
                return 0;
              }),
              0);
    EXPECT_EQ(at, c.at) << c.step << " " << c.total;
  }
  JumpClock clock;
  afx::ScopedClock use(clock);
  int tries = 0;
  // The first non-zero result ends the wait and is handed back, here the 7 of the third try.
  EXPECT_EQ(serialStepWait(10, 1000, [&] { return ++tries == 3 ? 7 : 0; }), 7);
  EXPECT_EQ(tries, 3);
}

TEST_F(SyncIo, QueuedBytesComeInReadsOfTheBuffer) {
  const std::string sent = pattern(5000);
  queue(sent);
  const CStringA got = port.readSynAll2StrA();
  ASSERT_EQ(got.GetLength(), 5000);
  EXPECT_EQ(std::string(got.GetString(), 5000), sent);
  EXPECT_EQ(port.getReadInQueSize(), 0u);
  EXPECT_TRUE(port.readSynAll2StrA().IsEmpty());  // nothing queued: no wait
  queue("\xfe\x80\x9fz");  // Windows-1252: 0x80 is the euro sign, 0x9F Y with diaeresis
  EXPECT_EQ(port.readSynAll2StrW(), CString(u"\u00fe\u20ac\u0178z"));
}

TEST_F(SyncIo, AppendingReadsStopAtTheCapacity) {
  queue("0123456789");
  BYTE data[16] = {};
  DWORD len = 15;
  // With 15 of 16 places used there is room for one byte, so '0' lands at index 15 and the other
  // nine stay queued for the read at offset 2.
  EXPECT_EQ(port.readSynEeg(data, len, 16), 1);
  EXPECT_EQ(len, 16u);
  EXPECT_EQ(data[15], '0');
  EXPECT_EQ(port.readSynEeg(data, len, 16), 0);  // full: nothing read
  len = 2;
  EXPECT_EQ(port.readSynEeg(data, len, 16), 9);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data) + 2, 9), "123456789");
  BYTE c = 0;
  queue("Q");
  EXPECT_EQ(port.readSynEeg1Char(c, 0), 1);
  EXPECT_EQ(c, 'Q');
  EXPECT_EQ(port.readSynEeg1Char(c, 0), 0);  // empty queue
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(SyncIo, CommandResponseKeeps4095BytesAndPurgesTheRest) {
  queue(pattern(5000));
  std::string response = "old";
  // The old text is replaced, not extended. Of the 5000 queued bytes 4095 are kept, and the
  // remaining 905 must not turn up in the next response.
  EXPECT_EQ(port.sendCmdGetRspst("ID?\r", response, 0), 4095);
  EXPECT_EQ(response, pattern(4095));
  EXPECT_EQ(port.getReadInQueSize(), 0u);  // the purge also drops output not yet taken
  // The first command may or may not have survived the purge. Taking it out here keeps it from
  // being mistaken for the second one below.
  peer.receive(4, 50);
  // The length is given because the text holds a zero byte, at which a plain literal would be cut.
  queue(std::string("ok\0tail", 7));
  EXPECT_EQ(port.sendCmdGetRspst("ID?\r", response, 0), 2);  // ends at the first zero byte
  EXPECT_EQ(response, "ok");
  EXPECT_EQ(peer.receive(4), "ID?\r");
  EXPECT_EQ(port.sendCmdGetRspst("", response, 0), 0);
}

TEST_F(SyncIo, WritesInPiecesReachThePeer) {
  char data[] = "0123456789";
  // Ten bytes in pieces of 3 go out as 3, 3, 3 and 1; the next call, with pieces of 4, needs 4, 4
  // and 2.
  EXPECT_EQ(port.writeSynData(data, 10, 3), 10u);
  EXPECT_EQ(peer.receive(10), "0123456789");
  DWORD count = 0;
  EXPECT_EQ(port.writeSynPro(data, 10, 4, count, 0), 1);
  EXPECT_EQ(count, 10u);
  EXPECT_EQ(peer.receive(10), "0123456789");
  EXPECT_EQ(port.writeSynCmdC("abc", 3), 3u);
  BYTE b = 0xFF;
  EXPECT_EQ(port.writeSynCmdUc1(b), 1);
  BYTE pair[] = {'f', 'g'};
  EXPECT_EQ(port.writeSynCmdUca(pair, 2), 1);
  EXPECT_EQ(port.writeSynCmdUca(pair, 0), 1) << "all of no bytes written";
  EXPECT_EQ(port.writeCmdC("de", 2, 0), 2u);  // the device path takes the synchronous side
  // The literal is split because the hex escape would otherwise swallow the "f" that follows.
  EXPECT_EQ(peer.receive(8), "abc\xff" "fgde");
  EXPECT_EQ(port.writeString2Port(), 0);
  EXPECT_EQ(port.writeFile(), 0);
}

TEST_F(SyncIo, WaitedReadsEndWithTheFirstBytesOrTheTime) {
  {
    // The inner block limits the substituted clock to the wait on an empty queue, which must use
    // up its whole 100 ms.
    JumpClock clock;
    afx::ScopedClock use(clock);
    const uint64_t t0 = clock.nowMs();
    EXPECT_EQ(port.getNumBytes4readWait(30, 100), 0u);
    EXPECT_EQ(clock.nowMs() - t0, 100u);
  }
  queue("xyz");
  EXPECT_EQ(port.getNumBytes4readWait(30, 100), 3u);
  // Waiting for the count consumed nothing, so the three bytes are still there to be read.
  EXPECT_EQ(std::string(port.readWaitAll2StrA(5, 50).GetString()), "xyz");
  BYTE data[8] = {};
  DWORD len = 0;
  queue("hi");
  EXPECT_EQ(port.readEegWait(data, len, 8, 5, 50), 2);
  EXPECT_EQ(len, 2u);
}

TEST_F(PeerTest, SynchronousOperationsRefuseAnOverlappedPort) {
  CMegSerialPortqv port;
  ASSERT_EQ(port.openOlpRW(CString(peer.comName())), 1);
  ASSERT_TRUE(peer.send("abc"));
  ASSERT_TRUE(eventually([&] { return port.getReadInQueSize() == 3; }));
  char buf[8];
  DWORD got = 0;
  BYTE data[8];
  DWORD len = 0;
  std::string response;
  EXPECT_EQ(port.readSyn(buf, 3, got, 0), 0);
  EXPECT_EQ(port.readSynEeg(data, len, 8), 0);
  EXPECT_TRUE(port.readSynAll2StrA().IsEmpty());
  EXPECT_EQ(port.writeSynCmdC("x", 1), 0u);
  // Writing no bytes succeeds on a synchronous port but gives 0 here: the open mode counts even
  // when there is nothing to send.
  EXPECT_EQ(port.writeSynCmdUca(data, 0), 0);
  EXPECT_EQ(port.writeSynData(buf, 1, 1), 0u);
  EXPECT_EQ(port.sendCmdGetRspst("x", response, 0), 0);
  // All three bytes are still queued, so the refused reads took nothing.
  EXPECT_EQ(port.getReadInQueSize(), 3u);
  // The device path takes the overlapped side.
  EXPECT_EQ(port.writeCmdC("ov", 2, 500), 2u);
  EXPECT_EQ(peer.receive(2), "ov");
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(SyncIo, CancelEndsABlockedReadFromAnotherThread) {
  COMMTIMEOUTS t{0, 0, 20000, 0, 1000};  // a read would wait 20 s for its bytes
  ASSERT_EQ(port.setSPComTimeOuts(&t), 1);
  std::atomic<bool> done{false};
  std::thread reader([&] {
    char buf[10];
    port.reads(buf, 10);
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The read must still be blocked at this point, or the cancel below would prove nothing.
  EXPECT_FALSE(done);
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(eventually([&] {
    port.cancelReadSyn();
    return done.load();
  }));
  // Far below the 20 s time-out, so the read cannot have ended by itself.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2000));
  reader.join();
}

TEST_F(SyncIo, EventReadCollectsChunksUpToTheCapacity) {
  queue("abcdefghij");
  char data[8] = {};
  // Chunks of 3 fill the 8 places as 3, 3 and 2. The "ij" left over is why the input is purged
  // before the empty case.
  EXPECT_EQ(port.readMaskEvtSyn(data, 8, 3), 8);
  EXPECT_EQ(std::string(data, 8), "abcdefgh");
  EXPECT_EQ(port.m_dwEvtMask, 0x1FFu);  // the record's mask is not the one applied for the read
  DWORD mask = 0;
  port.getEvtMask(&mask);
  EXPECT_EQ(mask, DWORD(EV_RXCHAR));
  port.purgeAll();
  // Nothing comes: the wait for the first byte ends with the read time-out.
  COMMTIMEOUTS t{MAXDWORD, 0, 30, 0, 1000};
  ASSERT_EQ(port.setSPComTimeOuts(&t), 1);
  EXPECT_EQ(port.readMaskEvtSyn(data, 8, 3), 0);
  EXPECT_EQ(port.getLastError().toUtf8(), "WaitCommEvent error! \n");
}

TEST_F(PeerTest, WaitedWritesRetryOnceAfterTheirWait) {
  CMegSerialPortqv port;
  ASSERT_EQ(port.openOlpRW(CString(peer.comName())), 1);  // synchronous writes fail here
  JumpClock clock;
  afx::ScopedClock use(clock);
  BYTE b = 1;
  struct Case {
    DWORD wait;
    uint64_t slept;
  };
  for (const Case& c : {Case{0, 0}, Case{30, 30}}) {
    uint64_t t0 = clock.nowMs();
    EXPECT_EQ(port.writeSynWaitCmdC("x", 1, c.wait), 0u);
    // The clock moves by exactly one wait, 30 and not 60, and not at all when the wait is 0.
    EXPECT_EQ(clock.nowMs() - t0, c.slept);
    t0 = clock.nowMs();
    EXPECT_EQ(port.writeSynWaitCmdUc1(b, c.wait), 0);
    EXPECT_EQ(clock.nowMs() - t0, c.slept);
    t0 = clock.nowMs();
    EXPECT_EQ(port.writeSynWaitCmdUca(&b, 1, c.wait), 0);
    EXPECT_EQ(clock.nowMs() - t0, c.slept);
  }
}
