/*
 * Exercises the record's reads, writes and command exchanges over a fake converter, and once over
 * a pty. The fixture opens the record with 50 ms time-outs, and tests that read first let the far
 * end send and wait until the bytes are queued. Where the exact pauses matter, a SleepLog takes
 * the place of the clock for a scope and records each sleep without spending the time. Failure
 * cases use a second record that was never opened, which gives the same invalid-handle status on
 * demand.
 */
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc6ReadWrite.h"

#include "UsbComTestTree.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"
#include "afxui/Ui.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class UsbComReadWrite : public UsbComTree {
 protected:
  void SetUp() override {
    UsbComTree::SetUp();
    m_line = addFake("ttyUSB0", "1", "A600ABCD");
    ASSERT_EQ(m_record.openPro("A600ABCD", "", 0, -1), 1);
    // Success is 0 here, while openPro reports it as 1.
    ASSERT_EQ(m_record.seTimeOut(50, 50), 0);
  }
  // Sends bytes from the far end and waits until the converter has them all queued.
  void arrive(const std::string& bytes) {
    // Counting from what is already queued lets a test call this with unread bytes left over.
    const DWORD before = m_record.getNumBytes4read();
    m_line->peerSend(bytes);
    // Polls for at most 400 times 5 ms, about 2 s.
    for (int i = 0; i < 400 && m_record.getNumBytes4read() < before + bytes.size(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(m_record.getNumBytes4read(), before + bytes.size());
  }
  std::shared_ptr<comm::testing::FakeLineState> m_line;
  CUsbComBscqv m_record;
};

TEST_F(UsbComReadWrite, SteppedWaitsSleepTheRemainderFirstThenWholeSteps) {
  struct Case {
    DWORD step, timeout;
    std::vector<uint64_t> sleeps;
  };
  // The remainder of timeout divided by step is slept first, then the whole steps, of which there
  // is at least one. For 10/25 that is 5, then 10 twice. For 10/5 it is 5 and one step, 15 ms in
  // all and longer than the time-out. A step of 0 counts as 1, and a time-out of 0 still costs one
  // step.
  const Case cases[] = {
      {10, 25, {5, 10, 10}}, {10, 5, {5, 10}}, {10, 20, {10, 10}}, {0, 3, {1, 1, 1}}, {10, 0, {10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.step) + "/" + std::to_string(c.timeout));
    {
      // The log adds up over its lifetime, so each call under test gets a fresh one.
      SleepLog clock;
      afx::ScopedClock use(clock);
      unsigned char buffer[16];
      DWORD position = 0;
      EXPECT_EQ(m_record.readSynWait(buffer, position, sizeof buffer, c.step, c.timeout), 0u);
      EXPECT_EQ(clock.sleptMs(), c.sleeps);
    }
    {
      SleepLog clock;
      afx::ScopedClock use(clock);
      EXPECT_TRUE(m_record.readSynWaitAll2StrA(c.step, c.timeout).IsEmpty());
      EXPECT_EQ(clock.sleptMs(), c.sleeps);
    }
  }
}

TEST_F(UsbComReadWrite, SteppedWaitReturnsWhatArrivedAtOnce) {
  arrive("abc");
  SleepLog clock;
  afx::ScopedClock use(clock);
  unsigned char buffer[8] = {};
  // Starting at 2 makes the append visible: three bytes land at 2 to 4 and position ends at 5.
  DWORD position = 2;
  EXPECT_EQ(m_record.readSynWait(buffer, position, sizeof buffer, 10, 100), 3u);
  EXPECT_EQ(position, 5u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 2), 3), "abc");
  // Queued data is looked for before the first sleep, so nothing is logged.
  EXPECT_TRUE(clock.sleptMs().empty());
}

TEST_F(UsbComReadWrite, AppendingReadsStopAtTheCapacity) {
  arrive("0123456789AB");
  unsigned char buffer[64] = {};
  // Position equal to capacity leaves no room. The call returns 0 and takes nothing from the
  // queue, as the next read still starts at "0".
  DWORD position = 64;
  EXPECT_EQ(m_record.readSyn(buffer, position, 64), 0u);
  position = 60;
  EXPECT_EQ(m_record.readSyn(buffer, position, 64), 4u);
  EXPECT_EQ(position, 64u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 60), 4), "0123");
  // Bytes that did not fit stay queued: 12 less 4 is 8.
  EXPECT_EQ(m_record.getNumBytes4read(), 8u);
}

TEST_F(UsbComReadWrite, ReadsOfWhatIsQueued) {
  unsigned char buffer[4];
  DWORD got = 99;
  EXPECT_EQ(m_record.readExist(buffer, sizeof buffer, got), 0) << "nothing waiting";
  arrive("0123456789");
  // Ten bytes wait but the buffer holds four, so four are taken and the rest is left for the reads
  // below.
  EXPECT_EQ(m_record.readExist(buffer, sizeof buffer, got), 1);
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "0123");
  char text[16] = {};
  EXPECT_EQ(m_record.readC(text, 3), 3u);
  EXPECT_EQ(std::string(text, 3), "456");
  // Asked for 16 bytes, it comes back with the 3 that remain.
  EXPECT_EQ(m_record.readx(text, sizeof text), 3u);
  EXPECT_EQ(std::string(text, 3), "789");
  CUsbComBscqv closed;
  EXPECT_EQ(closed.readExist(buffer, sizeof buffer, got), 0);
  EXPECT_EQ(closed.readC(text, 3), 0u);
}

TEST_F(UsbComReadWrite, DrainJoinsChunksOfAFullBuffer) {
  std::string bytes;
  // 5000 bytes exceed the 4095 at which a command's answer is cut, so the drain must not share
  // that limit. The running alphabet shows chunks joined in the wrong order.
  for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>('A' + i % 26));
  arrive(bytes);
  const CStringA text = m_record.readSynAll2StrA();
  EXPECT_EQ(text.GetLength(), 5000);
  EXPECT_EQ(std::string(text.GetString(), static_cast<std::size_t>(text.GetLength())), bytes);
  EXPECT_EQ(m_record.getNumBytes4read(), 0u);
}

TEST_F(UsbComReadWrite, CommandBytesAndTheirRetry) {
  EXPECT_EQ(m_record.writeCmdUc1(0x55), 1);
  EXPECT_EQ(m_record.writeCmdUc1Wait(0xAA, 5), 1);
  EXPECT_EQ(takeSent(*m_line, 2), std::string("\x55\xAA"));

  CUsbComBscqv closed;
  SleepLog clock;
  afx::ScopedClock use(clock);
  EXPECT_EQ(closed.writeCmdUc1(1), -1);
  // Both retry calls end in 0, not the -1 of the plain call. A wait of 0 means no second try and
  // no sleep; a wait of 5 sleeps once.
  EXPECT_EQ(closed.writeCmdUc1Wait(1, 0), 0);
  EXPECT_TRUE(clock.sleptMs().empty());
  EXPECT_EQ(closed.writeCmdUc1Wait(1, 5), 0);
  EXPECT_EQ(clock.sleptMs(), std::vector<uint64_t>{5});
}

// A failed write shows its status text on the interface thread; a driver's own thread posts it
// there and goes on without waiting for the box.
TEST_F(UsbComReadWrite, AFailedWriteIsShownOrPostedByItsDriver) {
  ASSERT_TRUE(afxui::isUiThread());
  testsupport::MessageBoxRecorder boxes;
  CUsbComBscqv closed;
  // Starts at 7 so that the reset to 0 by the failed write can be seen.
  DWORD written = 7;
  EXPECT_EQ(closed.write("x", 1, written), 0);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(closed.writeSynWaitCmdC("abc", 3, 5), 0u);
  CStringA response("old");
  EXPECT_EQ(closed.sendCmdGetRsps("V", response, 0), 0);
  EXPECT_TRUE(response.IsEmpty());
  // Three failing calls, one box for each.
  EXPECT_EQ(boxes.texts(), std::vector<CString>(3, CString("FTID_INVALID_HANDLE")));

  boxes.clear();
  std::thread driver([&] {
    DWORD n = 7;
    EXPECT_EQ(closed.write("x", 1, n), 0);
    EXPECT_EQ(closed.sendCmdGetRsps("V", response, 0), 0);
  });
  driver.join();
  EXPECT_EQ(boxes.count(), 0u) << "the driver's thread did not wait for a box";
  EXPECT_EQ(closed.lastErrorText(), CString("FTID_INVALID_HANDLE"));
  // The posted boxes appear when this thread pumps its messages, which it has not done since the
  // driver started. Hence the count of 0 above and 2 here.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return boxes.count() == 2; }));
  EXPECT_EQ(boxes.texts(), std::vector<CString>(2, CString("FTID_INVALID_HANDLE")));
  EXPECT_TRUE(closed.m_strErrorLog.IsEmpty());
}

TEST_F(UsbComReadWrite, CommandExchanges) {
  std::string response = "old";
  // An empty command is refused, and the old answer is cleared all the same.
  EXPECT_EQ(m_record.sendCmdGetRspst("", response, 0), 0);
  EXPECT_TRUE(response.empty());

  // The far end answers while the exchange waits; the answer ends with the read time-out.
  std::string sent;
  // The exchange blocks the test thread, so the far end needs its own. It takes the command before
  // it answers.
  std::thread peer([&] {
    sent = takeSent(*m_line, 2);
    m_line->peerSend("V1.2\r\n");
  });
  EXPECT_EQ(m_record.sendCmdGetRspst("?V", response, 20), 6);
  // Joined before `sent` is read, because the peer thread writes that string.
  peer.join();
  EXPECT_EQ(response, "V1.2\r\n");
  EXPECT_EQ(sent, "?V");

  // A device that never pauses: the answer ends at 4095 bytes and both buffers are cleared.
  arrive(std::string(6000, 'z'));
  CStringA text;
  // Bytes queued before the command count as its answer. Of the 6000, 4095 are returned and the
  // other 1905 are thrown away, which leaves the queue empty.
  EXPECT_EQ(m_record.sendCmdGetRsps("S", text, 0), 4095);
  EXPECT_EQ(text.GetLength(), 4095);
  EXPECT_EQ(m_record.getNumBytes4read(), 0u);
}

TEST_F(UsbComReadWrite, WritesAndTheirShortWriteRetry) {
  DWORD written = 0;
  EXPECT_EQ(m_record.write("abcd", 4, written), 1);
  EXPECT_EQ(written, 4u);
  const unsigned char bytes[] = {1, 2, 3};
  EXPECT_EQ(m_record.writeSynWaitCmdB(bytes, 3, 5), 3u) << "a full first write is not repeated";
  // Four bytes and three: a repeated command would show as extra bytes here.
  EXPECT_EQ(takeSent(*m_line, 7), std::string("abcd\x01\x02\x03"));
}

}  // namespace

namespace {

// The same record on a pty converter: every byte value both ways, and the read time-out.
TEST_F(UsbComTree, EveryByteValueBothWaysOnAPty) {
  const int pty = addConverter(converter("ttyUSB4", "4", "PTY00001"));
  CUsbComBscqv r;
  ASSERT_EQ(r.openPro("PTY00001", "", 0, -1), 1);
  ASSERT_EQ(r.seTimeOut(50, 500), 0);
  std::string bytes;
  // The set includes NUL, CR, LF and the XON and XOFF characters, which a terminal line not in raw
  // mode could swallow or change.
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  DWORD written = 0;
  ASSERT_EQ(r.write(bytes.data(), 256, written), 1);
  EXPECT_EQ(written, 256u);
  EXPECT_EQ(peerRead(pty, 256), bytes);
  peerWrite(pty, bytes);
  unsigned char buffer[300] = {};
  DWORD position = 0;
  // The pty may deliver in pieces, so each read appends at position until all 256 bytes are there.
  for (int i = 0; i < 50 && position < 256; ++i) r.readSynWait(buffer, position, sizeof buffer, 10, 50);
  ASSERT_EQ(position, 256u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 256), bytes);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(r.reads(buffer, 10), 0u) << "nothing more comes";
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  // Slightly below the 50 ms set above, to allow for timer rounding; the upper limit is loose for
  // slow machines.
  EXPECT_GE(ms, 45);
  EXPECT_LT(ms, 2000);
}

}  // namespace
