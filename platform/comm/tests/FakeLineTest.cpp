// What a pty cannot show, on the fake line: data bits, parity and stop bits, DTR and RTS,
// modem-line events, breaks and line errors.
#include "comm/testing/FakeLine.h"

#include "afx/Clock.h"

#include "comm/ComAlias.h"
#include "comm/testing/CommTestUtil.h"
#include "comm/testing/PtyPeer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace comm::testing;

namespace {

// Drives a port whose device is a FakeLineState in memory, so that a test can set modem lines,
// inject errors, hold back output and inspect the settings that arrived. COM5 is mapped to the
// path under which the fake is installed, and the fixture opens it for overlapped use. Most event
// tests set a mask and then go through one helper that starts a wait, triggers the cause and
// returns the events. As with the pty fixture, a test that closes the port resets the handle.
class FakePort : public ::testing::Test {
 protected:
  void SetUp() override {
    // The alias must name the same path as the installed fake, or the open below would look for a
    // real device.
    ASSERT_TRUE(comm::setComAlias(5, "/dev/fake-line-5"));
    h = openCom(u"COM5", FILE_FLAG_OVERLAPPED);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
    ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  void TearDown() override {
    CloseHandle(ev);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  // Starts an event wait and returns the events once it completes (real-time limit 2 s).
  DWORD waitEventsAfter(const std::function<void()>& cause) {
    OVERLAPPED ov{};
    ov.hEvent = ev;
    ResetEvent(ev);
    DWORD events = 0;
    // If an event is already waiting, the call returns TRUE at once and cause is never run.
    // Callers must therefore have no earlier event from their mask outstanding.
    if (!WaitCommEvent(h, &events, &ov)) {
      EXPECT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
      cause();
      EXPECT_EQ(WaitForSingleObject(ev, 2000), DWORD(WAIT_OBJECT_0));
      DWORD n = 0;
      EXPECT_TRUE(GetOverlappedResult(h, &ov, &n, FALSE));
    }
    return events;
  }
  DCB state() {
    DCB d{};
    EXPECT_TRUE(GetCommState(h, &d));
    return d;
  }

  TempSettings settings;
  // Declared before install, which is initialised from it; members are set up in the order they
  // are declared.
  std::shared_ptr<FakeLineState> line = std::make_shared<FakeLineState>();
  FakeLineInstall install{"/dev/fake-line-5", line};
  HANDLE h = INVALID_HANDLE_VALUE;
  HANDLE ev = nullptr;
};

}  // namespace

TEST_F(FakePort, LineSettingsReachTheLineAndReadBack) {
  struct Case {
    BYTE bits, parity, stop;
  };
  // The combinations respect the rule tested further down: 1.5 stop bits go with 5 data bits, and
  // 2 stop bits with more than 5.
  const Case cases[] = {{7, EVENPARITY, ONESTOPBIT}, {8, ODDPARITY, TWOSTOPBITS}, {5, MARKPARITY, ONE5STOPBITS},
                        {6, SPACEPARITY, ONESTOPBIT}, {8, NOPARITY, ONESTOPBIT}};
  for (const Case& c : cases) {
    DCB d = state();
    d.BaudRate = 19200;
    d.ByteSize = c.bits;
    d.Parity = c.parity;
    d.StopBits = c.stop;
    // Parity checking is a switch apart from the parity kind, and it has to reach the line as
    // parityCheck.
    d.fParity = c.parity != NOPARITY;
    ASSERT_TRUE(SetCommState(h, &d)) << int(c.bits) << int(c.parity) << int(c.stop);
    // Looks at what the device received; the state read back below is what the port reports. Both
    // have to agree with the request.
    const comm::LineSettings s = line->settings();
    EXPECT_EQ(s.dataBits, c.bits);
    EXPECT_EQ(s.parity, c.parity);
    EXPECT_EQ(s.stopBits, c.stop);
    EXPECT_EQ(s.parityCheck, c.parity != NOPARITY);
    const DCB back = state();
    EXPECT_EQ(back.ByteSize, c.bits);
    EXPECT_EQ(back.Parity, c.parity);
    EXPECT_EQ(back.StopBits, c.stop);
  }
}

TEST_F(FakePort, ImpossibleSettingsAreRefusedAndTheLineKeepsItsOwn) {
  // The starting point of the cases, with 9600 baud and the 8 data bits that make 1.5 stop bits
  // impossible.
  DCB good = state();
  good.BaudRate = 9600;
  ASSERT_TRUE(SetCommState(h, &good));
  struct Case {
    const char* what;
    void (*change)(DCB&);
  };
  const Case cases[] = {
      {"4 data bits", [](DCB& d) { d.ByteSize = 4; }},
      {"9 data bits", [](DCB& d) { d.ByteSize = 9; }},
      {"parity 5", [](DCB& d) { d.Parity = 5; }},
      {"stop bits 3", [](DCB& d) { d.StopBits = 3; }},
      {"1.5 stop bits with 8 data bits", [](DCB& d) { d.StopBits = ONE5STOPBITS; }},
      {"2 stop bits with 5 data bits", [](DCB& d) { d.ByteSize = 5, d.StopBits = TWOSTOPBITS; }},
      {"baud 0", [](DCB& d) { d.BaudRate = 0; }},
      {"RTS toggle", [](DCB& d) { d.fRtsControl = RTS_CONTROL_TOGGLE; }},
      {"XON equal to XOFF", [](DCB& d) { d.fOutX = 1, d.XonChar = d.XoffChar = 0x11; }},
      {"baud the device refuses", [](DCB& d) { d.BaudRate = 230400; }},
  };
  // 230400 is a valid rate in itself; with this limit it is the device that refuses it, and the
  // caller gets the same error as for a malformed DCB.
  line->refuseBaudAbove(115200);
  for (const Case& c : cases) {
    // A fresh copy for each case, so that exactly one thing is wrong at a time.
    DCB d = good;
    c.change(d);
    SetLastError(0);
    EXPECT_FALSE(SetCommState(h, &d)) << c.what;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << c.what;
    // A refused DCB must not be applied in part: the line still has the rate and data bits of the
    // good one.
    EXPECT_EQ(line->settings().baud, 9600u) << c.what;
    EXPECT_EQ(line->settings().dataBits, 8) << c.what;
  }
}

TEST_F(FakePort, DtrAndRtsFollowTheEscapesAndTheDcb) {
  // Opening raises both, as on Windows.
  EXPECT_EQ(line->outputs(), comm::kLineDtr | comm::kLineRts);
  struct Step {
    DWORD function;
    int outputs;
  };
  // The steps build on each other: from both lines up, CLRDTR leaves RTS, CLRRTS leaves nothing,
  // SETDTR and SETRTS bring them back one by one, and CLRDTR leaves RTS again.
  const Step steps[] = {{CLRDTR, comm::kLineRts}, {CLRRTS, 0}, {SETDTR, comm::kLineDtr},
                        {SETRTS, comm::kLineDtr | comm::kLineRts}, {CLRDTR, comm::kLineRts}};
  for (const Step& s : steps) {
    ASSERT_TRUE(EscapeCommFunction(h, s.function));
    EXPECT_EQ(line->outputs(), s.outputs) << s.function;
  }
  DCB d = state();
  d.fDtrControl = DTR_CONTROL_ENABLE;
  d.fRtsControl = RTS_CONTROL_DISABLE;
  ASSERT_TRUE(SetCommState(h, &d));
  // RTS alone was up before, so this one call has raised DTR and dropped RTS.
  EXPECT_EQ(line->outputs(), comm::kLineDtr);
  d.fRtsControl = RTS_CONTROL_HANDSHAKE;
  ASSERT_TRUE(SetCommState(h, &d));
  EXPECT_TRUE(line->settings().rtsCts);
  ASSERT_TRUE(SetCommBreak(h));
  EXPECT_TRUE(line->breakOn());
  ASSERT_TRUE(ClearCommBreak(h));
  EXPECT_FALSE(line->breakOn());
}

TEST_F(FakePort, ModemLinesGiveStatusAndEvents) {
  ASSERT_TRUE(SetCommMask(h, EV_CTS | EV_DSR | EV_RLSD | EV_RING));
  struct Step {
    int inputs;
    DWORD events;
    DWORD status;
  };
  // Events come from the difference to the step before, the status from the present level. In the
  // third step CTS falls and DCD rises while DSR stays, giving EV_CTS and EV_RLSD. In the last one
  // RING falls too, but only its rise is an event.
  const Step steps[] = {
      {comm::kLineCts, EV_CTS, MS_CTS_ON},
      {comm::kLineCts | comm::kLineDsr, EV_DSR, MS_CTS_ON | MS_DSR_ON},
      {comm::kLineDsr | comm::kLineDcd, EV_CTS | EV_RLSD, MS_DSR_ON | MS_RLSD_ON},
      {comm::kLineDsr | comm::kLineDcd | comm::kLineRing, EV_RING, MS_DSR_ON | MS_RLSD_ON | MS_RING_ON},
      {0, EV_DSR | EV_RLSD, 0},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(waitEventsAfter([&] { line->setInputs(s.inputs); }), s.events) << s.inputs;
    DWORD status = 0xFF;
    ASSERT_TRUE(GetCommModemStatus(h, &status));
    EXPECT_EQ(status, s.status) << s.inputs;
  }
}

TEST_F(FakePort, BreaksAndLineErrorsAreEventsAndClearedErrors) {
  ASSERT_TRUE(SetCommMask(h, EV_BREAK | EV_ERR | EV_RXCHAR));
  struct Case {
    const char* what;
    void (FakeLineState::*inject)();
    DWORD events;
    DWORD errors;
  };
  // A break has an event of its own, whereas the three line errors share EV_ERR and can be told
  // apart only by the error bits.
  const Case cases[] = {
      {"break", &FakeLineState::injectBreak, EV_BREAK, CE_BREAK},
      {"frame", &FakeLineState::injectFrameError, EV_ERR, CE_FRAME},
      {"parity", &FakeLineState::injectParityError, EV_ERR, CE_RXPARITY},
      {"overrun", &FakeLineState::injectOverrun, EV_ERR, CE_OVERRUN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(waitEventsAfter([&] { (line.get()->*c.inject)(); }), c.events) << c.what;
    DWORD errors = 0;
    COMSTAT st{};
    ASSERT_TRUE(ClearCommError(h, &errors, &st));
    EXPECT_EQ(errors, c.errors) << c.what;
    // Reading the errors also clears them, so a second call finds none.
    ASSERT_TRUE(ClearCommError(h, &errors, &st));
    EXPECT_EQ(errors, 0u) << c.what;
  }
  // Errors gather until they are cleared.
  line->injectFrameError();
  line->injectParityError();
  DWORD errors = 0;
  ClearCommError(h, &errors, nullptr);
  EXPECT_EQ(errors, DWORD(CE_FRAME | CE_RXPARITY));
}

TEST_F(FakePort, AbortOnErrorFailsTransfersUntilTheErrorIsCleared) {
  DCB d = state();
  d.fAbortOnError = 1;
  ASSERT_TRUE(SetCommState(h, &d));
  // Reads return at once, so a failure below comes from the pending error and not from a time-out.
  setTimeouts(h, MAXDWORD, 0, 0);
  line->injectOverrun();
  DWORD errors = 0;
  COMSTAT st{};
  // Seen by the next look at the line.
  GetCommModemStatus(h, &errors);
  char b[4];
  DWORD n = 0;
  OVERLAPPED ov{};
  EXPECT_FALSE(ReadFile(h, b, 4, &n, &ov));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_OPERATION_ABORTED));
  // This call reports the overrun and also lifts the block on transfers; the next read succeeds
  // because of it.
  ASSERT_TRUE(ClearCommError(h, &errors, &st));
  EXPECT_EQ(errors, DWORD(CE_OVERRUN));
  line->peerSend("ok");
  OVERLAPPED ov2{};
  // The read takes only what is already queued, so the two bytes need time to reach the port
  // first.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(ReadFile(h, b, 4, &n, &ov2));
  EXPECT_EQ(std::string(b, n), "ok");
}

TEST_F(FakePort, TransmitEmptyComesWhenTheLastByteHasLeft) {
  ASSERT_TRUE(SetCommMask(h, EV_TXEMPTY));
  // The write below still completes, but its three bytes stay in the output queue. This separates
  // the end of a write from EV_TXEMPTY, which must wait for the release.
  line->holdOutput(true);
  OVERLAPPED wov{};
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "abc", 3, &n, &wov));
  COMSTAT st{};
  ClearCommError(h, nullptr, &st);
  EXPECT_EQ(st.cbOutQue, 3u);
  EXPECT_EQ(waitEventsAfter([&] {
              std::this_thread::sleep_for(std::chrono::milliseconds(20));
              line->holdOutput(false);
            }),
            DWORD(EV_TXEMPTY));
  EXPECT_EQ(line->peerTake(), "abc");
}

TEST_F(FakePort, TheLineIsExclusiveAndClosingReleasesIt) {
  EXPECT_TRUE(line->opened());
  EXPECT_EQ(openCom(u"COM5"), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(CloseHandle(h));
  h = INVALID_HANDLE_VALUE;
  // The line is free by the time CloseHandle returns, without any waiting.
  EXPECT_FALSE(line->opened());
}

TEST_F(FakePort, EightyPercentOfTheRingIsAnEvent) {
  ASSERT_TRUE(SetupComm(h, 100, 100));
  ASSERT_TRUE(SetCommMask(h, EV_RX80FULL));
  // One byte short of the mark: 80 percent of a ring of 100 is 80.
  line->peerSend(std::string(79, 'a'));
  // Lets the 79 bytes come in first, so that the single byte sent during the wait is the one that
  // reaches the mark.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(waitEventsAfter([&] { line->peerSend("b"); }), DWORD(EV_RX80FULL));
  // The ring stops at its size; the rest waits in the line and still counts as queued.
  line->peerSend(std::string(50, 'c'));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  COMSTAT st{};
  ClearCommError(h, nullptr, &st);
  // 79 + 1 + 50 = 130: the ring holds at most 100 of them and the line keeps the rest.
  EXPECT_EQ(st.cbInQue, 130u);
  EXPECT_EQ(GetFileSize(h, nullptr), 130u);
}

TEST_F(FakePort, FlushingIsBoundedWhenOutputDoesNotDrain) {
  // The fixture opened its port on the real clock, so the port is closed and opened again once the
  // virtual clock is in place.
  CloseHandle(h);
  afx::VirtualClock vc;
  afx::ScopedClock use(vc);
  h = openCom(u"COM5", FILE_FLAG_OVERLAPPED);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  line->holdOutput(true);
  OVERLAPPED wov{};
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "abc", 3, &n, &wov));
  std::atomic<int> result{-1};
  DWORD error = 0;
  std::thread flusher([&] {
    result = FlushFileBuffers(h);
    error = GetLastError();
  });
  // The clock may move only after the flush has begun to wait on it; an earlier advance would pass
  // before its deadline was set.
  ASSERT_TRUE(vc.waitForSleepers(1));
  vc.advanceMs(100);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Still at its starting value of -1, so the flush has not given up after 100 ms.
  EXPECT_EQ(result, -1);
  // Virtual time is now 2100 ms on, and the flush must have ended with a time-out although nothing
  // has drained.
  vc.advanceMs(2000);
  flusher.join();
  EXPECT_EQ(result, FALSE);
  EXPECT_EQ(error, DWORD(ERROR_SEM_TIMEOUT));
  line->holdOutput(false);
  EXPECT_TRUE(FlushFileBuffers(h));
  // Closed here because the clock is a local object that ends before TearDown runs.
  CloseHandle(h);
  h = INVALID_HANDLE_VALUE;
}

// A tty does not say when its lines change: they are polled while an event wait needs them,
// and a line that went up and down between two looks shows in its counter.
TEST_F(FakePort, PolledLinesGiveEventsToo) {
  line->pollOnly(5000);
  ASSERT_TRUE(SetCommMask(h, EV_CTS | EV_BREAK));
  // The line is back at its old level by the end, so comparing levels alone could miss the pulse.
  EXPECT_EQ(waitEventsAfter([&] {
              line->setInputs(comm::kLineCts);
              line->setInputs(0);
            }),
            DWORD(EV_CTS));
  // When a look fell between the rise and the fall, the first wait ended at the rise and the fall
  // is this wait's own change, told before or with the break.
  DWORD events = waitEventsAfter([&] { line->injectBreak(); });
  if (events == DWORD(EV_CTS)) events = waitEventsAfter([] {});
  // EV_CTS is masked out, since it may or may not come along with the break.
  EXPECT_EQ(events & ~DWORD(EV_CTS), DWORD(EV_BREAK));
  DWORD errors = 0;
  ClearCommError(h, &errors, nullptr);
  EXPECT_EQ(errors, DWORD(CE_BREAK));
}

TEST_F(FakePort, TransmitEmptyOnAPolledLine) {
  line->pollOnly(5000);
  ASSERT_TRUE(SetCommMask(h, EV_TXEMPTY));
  line->holdOutput(true);
  OVERLAPPED wov{};
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "xyz", 3, &n, &wov));
  // A polled line does not announce that its output has drained, so the wait itself has to notice
  // the empty queue.
  EXPECT_EQ(waitEventsAfter([&] { line->holdOutput(false); }), DWORD(EV_TXEMPTY));
  EXPECT_EQ(line->peerTake(), "xyz");
}
