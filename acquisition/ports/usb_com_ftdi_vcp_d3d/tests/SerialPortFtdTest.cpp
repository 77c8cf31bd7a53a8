/*
 * Runs the Win32-style FTDI port against fake serial lines and checks both ends of the connection.
 * The fixture creates two converters and keeps the state object of each line, so a test can drive
 * the port on one side and inspect the line or play the peer on the other. A port has to be opened
 * before settings or bytes reach a line. The test of bounded waits swaps in a virtual clock, and a
 * helper runs the blocking call on a second thread while the test thread moves that clock.
 */
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/SerialPortFtd.h"

#include "UsbComTestTree.h"
#include "afx/Clock.h"
#include "comm/Comm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

class SerialPortFtd : public UsbComTree {
 protected:
  void SetUp() override {
    UsbComTree::SetUp();
    m_line = addFake("ttyUSB0", "1", "A600ABCD", "Board One");
    m_other = addFake("ttyUSB1", "2", "A600ABCE", "Board Two");
  }
  std::shared_ptr<comm::testing::FakeLineState> m_line, m_other;
};

TEST_F(SerialPortFtd, OpensByTheSerialNumberOnlyWhenOneIsGiven) {
  CSerialPortFtdqv port;
  // Before any open the answer is -1, whereas writeWaitCmdUc1 gives 0 in the same state.
  EXPECT_EQ(port.writeCmdUc1(1), -1);
  struct Case {
    const char16_t* serial;
    const char16_t* description;
    int overlapped;
    int result;
    DWORD flags;
    bool first, second;
  };
  // The low part of the flags tells which identity was used: 1 for a serial number, 2 for a
  // description. Overlapped opening adds 0x40000080 to either. The second row pairs one board's
  // serial number with the other's description, so it shows that the serial number wins.
  const Case cases[] = {
      {u"A600ABCD", u"", 0, 1, 0x01, true, false},
      {u"A600ABCE", u"Board One", 1, 1, 0x40000081, false, true},
      {u"", u"Board Two", 0, 1, 0x02, false, true},
      {u"", u"Board Two", 1, 1, 0x40000082, false, true},
      // A serial number that is not there does not fall back to a description.
      {u"GONE", u"Board One", 0, 0, 0x01, false, false},
      {u"", u"", 0, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CStringA(CString(c.serial)).GetString());
    EXPECT_EQ(port.openRW(CString(c.serial), CString(c.description), c.overlapped, 0), c.result);
    EXPECT_EQ(port.isOpen(), c.result);
    if (c.result) {
      EXPECT_EQ(port.m_dwFlags, c.flags);
    }
    EXPECT_EQ(m_line->opened(), c.first);
    EXPECT_EQ(m_other->opened(), c.second);
    // One port object serves all rows, so it is closed after each of them. A line left open would
    // spoil the next row's checks.
    port.close();
  }
}

TEST_F(SerialPortFtd, FixedTimeOutsStateAndAppendingReads) {
  CSerialPortFtdqv port;
  ASSERT_EQ(port.openRW(CString("A600ABCD"), CString(), 0, 0), 1);
  // Each value asked for differs from the one expected back, so a value taken over from the caller
  // would show.
  FTTIMEOUTS asked{1, 2, 3, 4, 5};
  EXPECT_EQ(port.setFtTimeOut(asked), 1);
  const FTTIMEOUTS t = port.getFtTimeOut();
  EXPECT_EQ(t.ReadIntervalTimeout, 0u);
  EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 0u);
  EXPECT_EQ(t.ReadTotalTimeoutConstant, 100u);
  EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 0u);
  EXPECT_EQ(t.WriteTotalTimeoutConstant, 200u);

  EXPECT_EQ(port.config4Qzfm(), 1);
  EXPECT_EQ(port.setConfig(), 1);
  EXPECT_EQ(m_line->settings().baud, 115200u);
  EXPECT_EQ(port.getFtDcb().BaudRate, 115200u);

  m_line->peerSend("0123456789AB");
  unsigned char buffer[64] = {};
  // With position 60 and a capacity of 64 there is room for 4 of the 12 bytes sent, so the read
  // stops at "0123".
  DWORD position = 60, got = 0;
  // The sent bytes may not be queued yet, so an empty read is repeated, at most 100 times.
  for (int i = 0; i < 100 && got == 0; ++i) {
    got = port.readSynWait(buffer, position, 64, 5, 10);
  }
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(position, 64u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 60), 4), "0123");
  EXPECT_EQ(port.clearFtComError(), 1);
  EXPECT_EQ(CSerialPortFtd::latestClearError().status.cbInQue, port.m_ftComStat.cbInQue);

  // Opened again from the stored serial number, write-only.
  EXPECT_EQ(port.close(), 1);
  EXPECT_EQ(port.openFtCom(0, 1, 0), 1);
  EXPECT_EQ(port.m_dwAccess, static_cast<DWORD>(GENERIC_WRITE));
  EXPECT_TRUE(m_line->opened());
}

// Runs `op` on a thread and moves the virtual clock on in 50 ms steps whenever a thread sleeps
// on it, so that its bounded waits end without real waiting. Gives the virtual milliseconds `op`
// took, or -1 when it has not ended after 10 s of real time (a wait without bound).
long long virtualMsOf(afx::VirtualClock& vc, const std::function<void()>& op) {
  const uint64_t t0 = vc.nowUs();
  // Atomic because the worker thread sets it while this thread polls it.
  std::atomic<bool> done{false};
  std::thread t([&] {
    op();
    done = true;
  });
  const auto guard = Clock::now() + std::chrono::seconds(10);
  while (!done.load() && Clock::now() < guard) {
    // Virtual time moves only while somebody sleeps on it, so work between waits costs none. The
    // steps can overshoot a deadline: a wait of 120 ms ends at 150 ms or later. Callers therefore
    // compare with a lower bound, not an exact value.
    if (vc.sleepers() > 0)
      vc.advanceMs(50);
    else
      std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (!done.load()) {
    t.detach();
    return -1;
  }
  t.join();
  return static_cast<long long>((vc.nowUs() - t0) / 1000);
}

TEST_F(SerialPortFtd, EventWaitsAndTheWriteExerciseEndWithinTheirBound) {
  for (int overlapped : {0, 1}) {
    SCOPED_TRACE(overlapped);
    // Clock and scope are declared before the port, so the port is destroyed first, while the
    // virtual clock is still in place.
    afx::VirtualClock vc;
    afx::ScopedClock useClock{vc};
    CSerialPortFtdqv port;
    ASSERT_EQ(port.openRW(CString("A600ABCD"), CString(), overlapped, 0), 1);
    ASSERT_EQ(port.setComMask(EV_CTS | EV_DSR), 1);
    // A line whose CTS and DSR never change: the wait ends at its bound, not before.
    long long ms = virtualMsOf(vc, [&] { EXPECT_EQ(port.waitComEvt(), 0); });
    ASSERT_NE(ms, -1) << "the event wait has no bound";
    EXPECT_GE(ms, static_cast<long long>(CSerialPortFtd::kEventWaitMs));
    DWORD written = 0;
    // The result is not a measure of the write: it is 0 although all four bytes are counted and
    // reach the peer.
    ms = virtualMsOf(vc, [&] { EXPECT_EQ(port.writFtCom("ping", 4, written), 0); });
    ASSERT_NE(ms, -1) << "the write exercise has no bound";
    EXPECT_EQ(written, 4u);
    EXPECT_GE(ms, 2 * static_cast<long long>(CSerialPortFtd::kEventWaitMs)) << "two bounded event waits";
    EXPECT_EQ(takeSent(*m_line, 4), "ping");
    EXPECT_EQ(m_line->settings().baud, 921600u);
    // The mask set before the exercise must still be in force after it.
    EXPECT_EQ(port.getComMask(), static_cast<DWORD>(EV_CTS | EV_DSR));
    EXPECT_EQ(port.close(), 1);
    EXPECT_EQ(port.isOpen(), 0);
  }
}

TEST_F(SerialPortFtd, ModemLinesAndTheirRetry) {
  CSerialPortFtdqv port;
  // A wait of 0 turns the retry off.
  EXPECT_EQ(port.writeWaitCmdUc1(7, 0), 0) << "no handle, no retry";
  ASSERT_EQ(port.openRW(CString("A600ABCD"), CString(), 0, 0), 1);
  EXPECT_EQ(port.clearDtr2SetRTS(), 1);
  // The outputs are masked to DTR and RTS, so equality with RTS alone also proves that DTR is low.
  EXPECT_EQ(m_line->outputs() & (comm::kLineDtr | comm::kLineRts), comm::kLineRts);
  m_line->setInputs(comm::kLineCts);
  EXPECT_EQ(port.getModemStat() & 0x10u, 0x10u);  // MS_CTS_ON
  EXPECT_EQ(port.setComBreak(), 1);
  EXPECT_TRUE(m_line->breakOn());
  EXPECT_EQ(port.clearComBreak(), 1);
  EXPECT_EQ(port.writeWaitCmdUc1(7, 5), 1);
  EXPECT_EQ(takeSent(*m_line, 1), "\x07");
  EXPECT_EQ(port.purgeFtComCleanAbort(), 1);
}

}  // namespace
