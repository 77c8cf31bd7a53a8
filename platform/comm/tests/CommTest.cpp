// Serial ports on a pty peer and a relay of two ptys: opening, settings, data, time-outs,
// overlapped operations, purges, cancellation and closing.
#include "comm/Comm.h"

#include "afx/Clock.h"
#include "comm/ComAlias.h"
#include "comm/testing/CommTestUtil.h"
#include "comm/testing/PtyPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace comm::testing;
using Clk = std::chrono::steady_clock;

namespace {

// Runs the serial API against pseudo-terminals: a test opens COM7 through the PtyPort fixture and
// plays the device at the other end with its peer, while the relay test joins two ports.
// Synchronous tests pass no block; overlapped ones keep an OVERLAPPED in place until the operation
// has completed and find the result through the shared event or the block itself. Elapsed times
// are measured on the steady clock, except that the exact deadlines are driven by a virtual clock.
// A test that closes the port itself resets the handle, because the fixture closes whatever handle
// it still holds.
double msSince(Clk::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clk::now() - t0).count();
}

// Holds one port and the device end it talks to. TearDown runs before the members are destroyed,
// so the port is closed while its peer still exists. The peer registers itself as COM7, which lets
// tests use that name directly.
class PtyPort : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(peer.ok()); }
  void TearDown() override {
    // A test that has closed h must set it to INVALID_HANDLE_VALUE, or the same handle would be
    // closed a second time here.
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    CloseHandle(ev);
  }
  // A block with the fixture's manual-reset event.
  OVERLAPPED block() {
    OVERLAPPED o{};
    o.hEvent = ev;
    return o;
  }
  // Without flags the port is synchronous and reads take no block; with FILE_FLAG_OVERLAPPED a
  // read that passes a block may stay pending.
  void open(DWORD flags = 0) {
    h = openCom(peer.comName(), flags);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << GetLastError();
  }
  // A time-out counts as success with fewer bytes, so the string is cut to what arrived and may be
  // empty. With no time-outs set, the call blocks until n bytes are there.
  std::string readSome(DWORD n) {
    std::string out(n, '\0');
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(h, out.data(), n, &got, nullptr)) << GetLastError();
    out.resize(got);
    return out;
  }
  PtyPeer peer{7};
  HANDLE h = INVALID_HANDLE_VALUE;
  HANDLE ev = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

}  // namespace

TEST_F(PtyPort, OpensExclusivelyAndRefusesWhatIsNoTty) {
  open();
  // The port is still held by h, so a second open is refused as access denied and not as a missing
  // file.
  EXPECT_EQ(openCom(peer.comName()), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(CloseHandle(h));
  // Closing gives the device back at once.
  h = openCom(u"COM7");
  EXPECT_NE(h, INVALID_HANDLE_VALUE);

  struct Case {
    const char16_t* name;
    const char* aliasTo;  // nullptr: no alias
    DWORD error;
  };
  const std::string file = TempSettings().folder() + "/plain.txt";
  std::ofstream(file) << "x";
  const Case cases[] = {
      {u"COM9", nullptr, ERROR_FILE_NOT_FOUND},
      {u"COM10", "/dev/null", ERROR_FILE_NOT_FOUND},
      {u"COM11", file.c_str(), ERROR_FILE_NOT_FOUND},
      {u"COM12", "/dev/no-such-tty", ERROR_FILE_NOT_FOUND},
      {u"LPT1", nullptr, ERROR_FILE_NOT_FOUND},
  };
  // A name without an alias, a device that is no terminal, a plain file and a missing path all end
  // in the same error, so a caller cannot tell them apart by the code.
  for (const Case& c : cases) {
    if (c.aliasTo) {
      ASSERT_TRUE(comm::setComAlias(comm::comNumberOf(CString(c.name)), c.aliasTo));
    }
    EXPECT_EQ(openCom(c.name), INVALID_HANDLE_VALUE) << CString(c.name).toUtf8();
    EXPECT_EQ(GetLastError(), c.error) << CString(c.name).toUtf8();
  }
  // COM7 is held by h at this point, yet the error is not ERROR_ACCESS_DENIED: the arguments are
  // judged before the device is claimed.
  EXPECT_EQ(CreateFileW(u"COM7", GENERIC_READ, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(PtyPort, CallsOnAClosedOrUnknownHandleFail) {
  open();
  // Keeps the old value, so that a handle that was once valid is tried as well as two that never
  // were.
  HANDLE stale = h;
  ASSERT_TRUE(CloseHandle(h));
  h = INVALID_HANDLE_VALUE;
  DWORD n = 0;
  DCB dcb{};
  char b = 0;
  for (HANDLE x : {stale, INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr)}) {
    // Cleared on each round, so an error left by the round before cannot satisfy the check.
    SetLastError(0);
    EXPECT_FALSE(ReadFile(x, &b, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(GetCommState(x, &dcb));
    EXPECT_FALSE(CloseHandle(x));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  }
}

TEST_F(PtyPort, BaudRatesRoundTripAndThePtyRefusesParity) {
  open();
  // Besides the usual rates the list has 250000, for which termios has no constant. Reading back
  // must give the exact number, not the nearest standard rate.
  for (DWORD baud : {110u, 134u, 300u, 1200u, 9600u, 19200u, 38400u, 57600u, 115200u, 230400u, 250000u, 460800u,
                     921600u}) {
    DCB dcb{};
    // Starts from the current state so that only the rate changes and the other fields keep values
    // the line accepts.
    ASSERT_TRUE(GetCommState(h, &dcb));
    dcb.BaudRate = baud;
    EXPECT_TRUE(SetCommState(h, &dcb)) << baud << " error " << GetLastError();
    DCB back{};
    ASSERT_TRUE(GetCommState(h, &back));
    EXPECT_EQ(back.BaudRate, baud);
    EXPECT_EQ(back.ByteSize, 8);
    EXPECT_EQ(back.Parity, NOPARITY);
  }
  // A pty carries 8 bits without parity only: 7E1 does not hold and is refused, and the line
  // keeps what it had.
  DCB dcb{};
  GetCommState(h, &dcb);
  dcb.ByteSize = 7;
  dcb.Parity = EVENPARITY;
  EXPECT_FALSE(SetCommState(h, &dcb));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  DCB back{};
  GetCommState(h, &back);
  EXPECT_EQ(back.ByteSize, 8);
  EXPECT_EQ(back.Parity, NOPARITY);
  // The last rate of the loop: the refused call changed nothing, not even the fields that were
  // valid.
  EXPECT_EQ(back.BaudRate, 921600u);
}

TEST_F(PtyPort, EveryByteValuePassesBothWays) {
  open();
  // The values include zero, carriage return, line feed, Ctrl-C and XON/XOFF, which a terminal
  // outside raw mode would translate, swallow or act on.
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, all.data(), 256, &n, nullptr));
  EXPECT_EQ(n, 256u);
  EXPECT_EQ(peer.receive(256), all);
  ASSERT_TRUE(peer.send(all));
  // The read ends as soon as all 256 bytes are there; the 2000 ms only keep a lost byte from
  // blocking the test for good.
  setTimeouts(h, 0, 0, 2000);
  EXPECT_EQ(readSome(256), all);
}

TEST_F(PtyPort, AQueueLargerThanTheRingIsReadInTwoParts) {
  open();
  ASSERT_TRUE(SetupComm(h, 4096, 4096));
  std::string data;
  // As 7 is odd, the pattern passes through all 256 values before it repeats, so a lost or doubled
  // byte shifts what follows and shows in the comparison.
  for (int i = 0; i < 5000; ++i) data += static_cast<char>((i * 7) & 0xFF);
  ASSERT_TRUE(peer.send(data));
  COMSTAT st{};
  DWORD errors = 0;
  const auto t0 = Clk::now();
  // The queue count covers the ring and what still waits behind it, so it can reach 5000 with a
  // ring of 4096. Polling is needed because the bytes arrive some time after the send.
  do {
    ASSERT_TRUE(ClearCommError(h, &errors, &st));
  } while (st.cbInQue < 5000 && msSince(t0) < 2000);
  EXPECT_EQ(st.cbInQue, 5000u);
  EXPECT_EQ(errors, 0u);
  setTimeouts(h, MAXDWORD, 0, 0);
  const std::string first = readSome(std::min<DWORD>(st.cbInQue, 4096));
  EXPECT_EQ(first.size(), 4096u);
  ClearCommError(h, &errors, &st);
  // 5000 - 4096 = 904 bytes are left, still counted after the first read has emptied a full ring's
  // worth.
  EXPECT_EQ(st.cbInQue, 904u);
  const std::string second = readSome(std::min<DWORD>(st.cbInQue, 4096));
  EXPECT_EQ(second.size(), 904u);
  EXPECT_EQ(first + second, data);
}

TEST_F(PtyPort, ImmediateReadsReturnWhatIsThere) {
  open();
  // An interval of MAXDWORD with both totals 0 means: return at once with what is queued. An empty
  // queue is then a successful read of 0 bytes.
  setTimeouts(h, MAXDWORD, 0, 0);
  const auto t0 = Clk::now();
  EXPECT_EQ(readSome(10), "");
  EXPECT_LT(msSince(t0), 50);
  ASSERT_TRUE(peer.send("abc"));
  std::string got;
  while (got.size() < 3 && msSince(t0) < 2000) got += readSome(10);
  EXPECT_EQ(got, "abc");
}

// Real time: each time-out ends in [T, T + 20 ms]; the best of three runs is held to the upper
// bound, as a loaded machine may stall any single one.
TEST_F(PtyPort, TimeOutsEndOnTimeOnTheRealClock) {
  open();
  struct Case {
    const char* what;
    COMMTIMEOUTS t;
    DWORD n;
    const char* sent;  // sent at the start
    double expectMs;
    size_t expectBytes;
  };
  // The times follow from the fields in order: interval, multiplier, constant. The second case
  // gives 5 * 6 + 20 = 50 ms; the third has no total, so only the 16 ms of silence after "abc" end
  // it.
  const Case cases[] = {
      {"total constant", {0, 0, 50, 0, 0}, 10, "", 50, 0},
      {"total k*n + c", {0, 5, 20, 0, 0}, 6, "", 50, 0},
      {"interval after the last byte", {16, 0, 0, 0, 0}, 10, "abc", 16, 3},
      {"first byte or constant", {MAXDWORD, MAXDWORD, 40, 0, 0}, 10, "", 40, 0},
  };
  for (const Case& c : cases) {
    COMMTIMEOUTS t = c.t;
    ASSERT_TRUE(SetCommTimeouts(h, &t));
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
      // Drops anything left from the run before, which would otherwise be counted in this one.
      PurgeComm(h, PURGE_RXCLEAR);
      std::string buf(c.n, '\0');
      DWORD got = 0;
      // Taken before the send: the interval starts at the last byte, which comes later, so the
      // measured time can only be longer than 16 ms and the lower bound holds.
      const auto t0 = Clk::now();
      if (*c.sent) {
        ASSERT_TRUE(peer.send(c.sent));
      }
      ASSERT_TRUE(ReadFile(h, buf.data(), c.n, &got, nullptr));
      const double ms = msSince(t0);
      EXPECT_EQ(got, c.expectBytes) << c.what;
      // The lower bound applies to every run, as a busy machine can make a read late but never
      // early.
      EXPECT_GE(ms, c.expectMs - 0.05) << c.what;
      best = std::min(best, ms);
    }
    EXPECT_LE(best, c.expectMs + 20) << c.what;
  }
}

TEST_F(PtyPort, FirstByteOrConstantEndsAtTheFirstBytes) {
  open();
  // With interval and multiplier both MAXDWORD the read ends at the first bytes, or after the
  // constant if none come.
  setTimeouts(h, MAXDWORD, MAXDWORD, 5000);
  std::thread sender([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    peer.send("xy");
  });
  const auto t0 = Clk::now();
  const std::string got = readSome(10);
  sender.join();
  EXPECT_FALSE(got.empty());
  // The read may end after "x" alone, so any non-empty beginning of "xy" is accepted.
  EXPECT_EQ(std::string("xy").substr(0, got.size()), got);
  // Well under the constant of 5000 ms, so it was the bytes that ended the read.
  EXPECT_LT(msSince(t0), 2000);
}

// Virtual time: the read ends exactly at its deadline, not a microsecond before.
TEST_F(PtyPort, TimeOutsAreExactOnTheVirtualClock) {
  afx::VirtualClock vc;
  // The clock is put in place before the port is opened, since the port's waits have to run on it.
  afx::ScopedClock use(vc);
  open(FILE_FLAG_OVERLAPPED);
  struct Case {
    const char* what;
    COMMTIMEOUTS t;
    DWORD n;
    const char* sent;
    uint64_t deadlineUs;  // from the start of the read, or from the last byte when bytes are sent
    DWORD expectBytes;
  };
  // Deadlines are in microseconds, time-outs in milliseconds: 10 * 5 gives 50'000, and 10 * 4 + 50
  // gives 90'000. In the last case the 16 ms interval ends the read long before the total of 1000
  // ms.
  const Case cases[] = {
      {"constant", {0, 0, 100, 0, 0}, 1, "", 100'000, 0},
      {"multiplier only", {0, 10, 0, 0, 0}, 5, "", 50'000, 0},
      {"k*n + c", {0, 10, 50, 0, 0}, 4, "", 90'000, 0},
      {"first byte or constant", {MAXDWORD, MAXDWORD, 200, 0, 0}, 8, "", 200'000, 0},
      {"interval 16 ms after the last byte", {16, 0, 0, 0, 0}, 10, "abc", 16'000, 3},
      {"interval inside a longer total", {16, 0, 1000, 0, 0}, 10, "ab", 16'000, 2},
  };
  for (const Case& c : cases) {
    COMMTIMEOUTS t = c.t;
    ASSERT_TRUE(SetCommTimeouts(h, &t));
    std::string buf(c.n, '\0');
    OVERLAPPED ov = block();
    DWORD got = 0;
    ASSERT_FALSE(ReadFile(h, buf.data(), c.n, &got, &ov)) << c.what;
    ASSERT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING)) << c.what;
    if (*c.sent) {
      ASSERT_TRUE(peer.send(c.sent));
      // Until the bytes have reached the read (its byte count rises); the clock stands still.
      const auto t0 = Clk::now();
      DWORD n = 0;
      // An incomplete operation already reports its byte count, which is how arrival is seen here.
      // The interval runs from the last byte, so moving the clock before the bytes are in would
      // shift the deadline.
      while (n < std::strlen(c.sent) && msSince(t0) < 2000) {
        GetOverlappedResult(h, &ov, &n, FALSE);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      ASSERT_EQ(n, std::strlen(c.sent)) << c.what;
    }
    // Stops one microsecond short. The real sleep after it gives a read that ends too early the
    // time to show.
    vc.advanceUs(c.deadlineUs - 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(completed(ov)) << c.what;
    // No line here resets ev between cases, so from the second case on this also checks that
    // starting a read resets the event of its block.
    EXPECT_EQ(WaitForSingleObject(ev, 0), DWORD(WAIT_TIMEOUT)) << c.what;
    vc.advanceUs(1);
    ASSERT_TRUE(waitCompleted(ov)) << c.what;
    EXPECT_EQ(WaitForSingleObject(ev, 0), DWORD(WAIT_OBJECT_0)) << c.what;
    ASSERT_TRUE(GetOverlappedResult(h, &ov, &got, TRUE)) << c.what;
    EXPECT_EQ(got, c.expectBytes) << c.what;
    EXPECT_EQ(buf.substr(0, got), std::string(c.sent)) << c.what;
  }
  // The port goes before the clock it waits on.
  CloseHandle(h);
  h = INVALID_HANDLE_VALUE;
}

TEST_F(PtyPort, APendingReadIsCompletedByThePeerAndItsBlockIsNotReused) {
  open(FILE_FLAG_OVERLAPPED);
  OVERLAPPED ov = block();
  char buf[5] = {};
  DWORD got = 99;
  ASSERT_FALSE(ReadFile(h, buf, 5, &got, &ov));
  ASSERT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
  EXPECT_FALSE(GetOverlappedResult(h, &ov, &got, FALSE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_IO_INCOMPLETE));
  // The block is in flight: a second operation on it is refused and the first one goes on.
  char other[5];
  EXPECT_FALSE(ReadFile(h, other, 5, &got, &ov));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BUSY));
  DWORD events = 0;
  // A mask is set first because a wait without one is refused with ERROR_INVALID_PARAMETER, which
  // would hide the check for the busy block.
  SetCommMask(h, EV_RXCHAR);
  EXPECT_FALSE(WaitCommEvent(h, &events, &ov));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BUSY));
  ASSERT_TRUE(peer.send("12345"));
  // The read asked for 5 bytes and has no time-out, so it completes when the fifth arrives.
  EXPECT_EQ(WaitForSingleObject(ev, 2000), DWORD(WAIT_OBJECT_0));
  ASSERT_TRUE(GetOverlappedResult(h, &ov, &got, FALSE));
  EXPECT_EQ(got, 5u);
  EXPECT_EQ(std::string(buf, 5), "12345");
  // Done: the block may start the next read.
  ResetEvent(ev);
  EXPECT_FALSE(ReadFile(h, buf, 5, &got, &ov));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
  EXPECT_TRUE(CancelIoEx(h, &ov));
  // Waits for completion, since a successful cancel request need not mean that the operation has
  // already ended.
  EXPECT_FALSE(GetOverlappedResult(h, &ov, &got, TRUE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_OPERATION_ABORTED));
  // The read has ended, so there is nothing left to cancel for this block.
  EXPECT_FALSE(CancelIoEx(h, &ov));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_FOUND));
}

TEST_F(PtyPort, PurgeAbortsPendingReadsAndClearsTheInput) {
  open(FILE_FLAG_OVERLAPPED);
  OVERLAPPED ov = block();
  char buf[8];
  DWORD got = 0;
  ASSERT_FALSE(ReadFile(h, buf, 8, &got, &ov));
  // The two flags do separate jobs: one ends the pending read, the other drops queued input.
  ASSERT_TRUE(PurgeComm(h, PURGE_RXABORT | PURGE_RXCLEAR));
  EXPECT_EQ(WaitForSingleObject(ev, 1000), DWORD(WAIT_OBJECT_0));
  EXPECT_FALSE(GetOverlappedResult(h, &ov, &got, FALSE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_OPERATION_ABORTED));
  // Bytes queued before a clear are gone; later ones arrive.
  ASSERT_TRUE(peer.send("old"));
  COMSTAT st{};
  const auto t0 = Clk::now();
  // Waits until all three bytes of "old" are queued; any that arrived after the purge would end up
  // in front of "new".
  do ClearCommError(h, nullptr, &st);
  while (st.cbInQue < 3 && msSince(t0) < 2000);
  ASSERT_TRUE(PurgeComm(h, PURGE_RXCLEAR));
  ClearCommError(h, nullptr, &st);
  EXPECT_EQ(st.cbInQue, 0u);
  ASSERT_TRUE(peer.send("new"));
  setTimeouts(h, 0, 0, 2000);
  OVERLAPPED ov2{};
  ov2.hEvent = ev;
  // An overlapped read may finish at once or stay pending, and both count as success here.
  if (!ReadFile(h, buf, 3, &got, &ov2)) {
    ASSERT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
    ASSERT_TRUE(GetOverlappedResult(h, &ov2, &got, TRUE));
  }
  EXPECT_EQ(std::string(buf, got), "new");
  // This bit is none of the four purge flags, so the call is refused.
  EXPECT_FALSE(PurgeComm(h, 0x100));
}

TEST_F(PtyPort, ClosingWithReadsPendingReturnsQuicklyAndEndsThem) {
  open(FILE_FLAG_OVERLAPPED);
  OVERLAPPED ov = block();
  char buf[8];
  DWORD got = 0;
  ASSERT_FALSE(ReadFile(h, buf, 8, &got, &ov));
  // A synchronous read without time-outs blocked on another thread.
  std::atomic<bool> done{false};
  DWORD syncError = 0;
  BOOL syncOk = TRUE;
  std::thread blocked([&] {
    char b[4];
    DWORD n = 0;
    syncOk = ReadFile(h, b, 4, &n, nullptr);
    // The last error belongs to the thread, so it has to be saved here and not after the join.
    syncError = GetLastError();
    done = true;
  });
  // Gives the other thread time to enter its read, so that the close normally meets both kinds of
  // read.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto t0 = Clk::now();
  ASSERT_TRUE(CloseHandle(h));
  EXPECT_LT(msSince(t0), 200);
  h = INVALID_HANDLE_VALUE;
  // The join comes before syncOk and syncError are looked at, as they are plain variables written
  // by that thread.
  blocked.join();
  EXPECT_TRUE(done);
  EXPECT_FALSE(syncOk);
  // Aborted, or refused as closed when it had not started yet.
  EXPECT_TRUE(syncError == ERROR_OPERATION_ABORTED || syncError == ERROR_INVALID_HANDLE) << syncError;
  EXPECT_EQ(WaitForSingleObject(ev, 0), DWORD(WAIT_OBJECT_0));
  // The handle is gone, so GetOverlappedResult cannot be asked; the final status is read from the
  // block itself, with acquire order because another thread may have stored it.
  EXPECT_EQ(__atomic_load_n(&ov.Internal, __ATOMIC_ACQUIRE), ULONG_PTR(ERROR_OPERATION_ABORTED));
}

TEST_F(PtyPort, EventWaitsSeeReceivedAndFlagCharacters) {
  open(FILE_FLAG_OVERLAPPED);
  DCB dcb{};
  GetCommState(h, &dcb);
  // EV_RXFLAG is raised by this character, so "ab\n" produces both kinds of event.
  dcb.EvtChar = '\n';
  ASSERT_TRUE(SetCommState(h, &dcb));
  ASSERT_TRUE(SetCommMask(h, EV_RXCHAR | EV_RXFLAG));
  DWORD mask = 0;
  GetCommMask(h, &mask);
  EXPECT_EQ(mask, DWORD(EV_RXCHAR | EV_RXFLAG));
  OVERLAPPED ov = block();
  DWORD events = 0;
  ASSERT_FALSE(WaitCommEvent(h, &events, &ov));
  ASSERT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
  // One wait at a time.
  DWORD e2 = 0;
  OVERLAPPED ov2{};
  // ov2 is a fresh block, so this refusal concerns the second wait on the port; reusing a block in
  // flight gives ERROR_BUSY instead.
  EXPECT_FALSE(WaitCommEvent(h, &e2, &ov2));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  ASSERT_TRUE(peer.send("ab\n"));
  ASSERT_EQ(WaitForSingleObject(ev, 2000), DWORD(WAIT_OBJECT_0));
  DWORD n = 0;
  ASSERT_TRUE(GetOverlappedResult(h, &ov, &n, FALSE));
  // The bytes may arrive in two pieces; then the flag comes with the next wait.
  if (!(events & EV_RXFLAG)) {
    ResetEvent(ev);
    // The wait may complete at once or later; in either case e2 is filled by the time this line is
    // done, and its events are added to those of the first wait.
    ASSERT_TRUE(WaitCommEvent(h, &e2, &ov) || GetOverlappedResult(h, &ov, &n, TRUE));
    events |= e2;
  }
  EXPECT_EQ(events, DWORD(EV_RXCHAR | EV_RXFLAG));
  // A new mask ends a wait in progress with no events.
  ResetEvent(ev);
  PurgeComm(h, PURGE_RXCLEAR);
  // A marker, so that the 0 expected below must have been written by the completing wait.
  events = 0xFFFF;
  ASSERT_FALSE(WaitCommEvent(h, &events, &ov));
  ASSERT_TRUE(SetCommMask(h, EV_RXCHAR));
  ASSERT_EQ(WaitForSingleObject(ev, 1000), DWORD(WAIT_OBJECT_0));
  EXPECT_TRUE(GetOverlappedResult(h, &ov, &n, FALSE));
  EXPECT_EQ(events, 0u);
  // No mask: nothing to wait for.
  SetCommMask(h, 0);
  EXPECT_FALSE(WaitCommEvent(h, &events, &ov));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(PtyPort, OverlappedWritesCompleteAndReachThePeer) {
  open(FILE_FLAG_OVERLAPPED);
  OVERLAPPED ov = block();
  DWORD n = 0;
  const std::string text = "trigger";
  // Immediate completion and ERROR_IO_PENDING are both accepted; the waiting call below covers
  // either.
  if (!WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, &ov)) {
    ASSERT_EQ(GetLastError(), DWORD(ERROR_IO_PENDING));
  }
  ASSERT_TRUE(GetOverlappedResult(h, &ov, &n, TRUE));
  EXPECT_EQ(n, text.size());
  // The event is signaled even if the write had finished before WriteFile returned.
  EXPECT_EQ(WaitForSingleObject(ev, 0), DWORD(WAIT_OBJECT_0));
  EXPECT_TRUE(FlushFileBuffers(h));
  EXPECT_EQ(peer.receive(text.size()), text);
  EXPECT_TRUE(TransmitCommChar(h, 'Z'));
  EXPECT_EQ(peer.receive(1), "Z");
}

TEST_F(PtyPort, PropertiesReportTheQueues) {
  open();
  ASSERT_TRUE(SetupComm(h, 8192, 1024));
  COMMPROP p{};
  ASSERT_TRUE(GetCommProperties(h, &p));
  EXPECT_EQ(p.wPacketLength, sizeof(COMMPROP));
  EXPECT_EQ(p.dwServiceMask, DWORD(SP_SERIALCOMM));
  EXPECT_EQ(p.dwCurrentRxQueue, 8192u);
  EXPECT_EQ(p.dwCurrentTxQueue, 1024u);
  // BAUD_USER announces that rates outside the fixed list can be set, as the round trip of 250000
  // needs.
  EXPECT_TRUE(p.dwSettableBaud & BAUD_USER);
  EXPECT_EQ(p.wSettableData, WORD(DATABITS_5 | DATABITS_6 | DATABITS_7 | DATABITS_8));
  // Zero keeps the sizes; a size that would be a huge allocation is refused.
  EXPECT_TRUE(SetupComm(h, 0, 0));
  EXPECT_FALSE(SetupComm(h, 0xFFFFFFFFu, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  ASSERT_TRUE(GetCommProperties(h, &p));
  EXPECT_EQ(p.dwCurrentRxQueue, 8192u);
  EXPECT_EQ(p.dwCurrentTxQueue, 1024u);
  COMMCONFIG cfg{};
  // Too small on purpose: the call fails but stores the size it needs, which the second call then
  // passes back. By the Win32 layout that is 4 + 2 + 2 + 28 + 4 + 4 + 4 + 2 = 50 bytes, padded to
  // 52.
  DWORD size = 10;
  EXPECT_FALSE(GetCommConfig(h, &cfg, &size));
  EXPECT_EQ(size, 52u);
  ASSERT_TRUE(GetCommConfig(h, &cfg, &size));
  EXPECT_EQ(cfg.dcb.ByteSize, 8);
  // A pty has no modem lines: requests for them succeed without effect, the status is 0.
  EXPECT_TRUE(EscapeCommFunction(h, SETDTR));
  EXPECT_TRUE(EscapeCommFunction(h, CLRRTS));
  DWORD status = 1;
  EXPECT_TRUE(GetCommModemStatus(h, &status));
  EXPECT_EQ(status, 0u);
  // Only known functions are accepted without effect; an unknown number is refused even on a pty.
  EXPECT_FALSE(EscapeCommFunction(h, 77));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(PtyRelayPorts, TwoPortsTalkBothWays) {
  PtyRelay relay(7, 8);
  ASSERT_TRUE(relay.ok());
  // One port is synchronous and the other overlapped, so the relay is tried with both ways of
  // calling.
  HANDLE a = openCom(relay.comNameA());
  HANDLE b = openCom(relay.comNameB(), FILE_FLAG_OVERLAPPED);
  ASSERT_NE(a, INVALID_HANDLE_VALUE);
  ASSERT_NE(b, INVALID_HANDLE_VALUE);
  setTimeouts(a, 0, 0, 2000);
  setTimeouts(b, 0, 0, 2000);
  std::string all;
  // Counts down from 255 to 0, so all byte values cross the relay.
  for (int i = 0; i < 256; ++i) all += static_cast<char>(255 - i);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(a, all.data(), 256, &n, nullptr));
  std::string got(256, '\0');
  OVERLAPPED ov{};
  if (!ReadFile(b, got.data(), 256, &n, &ov)) {
    ASSERT_TRUE(GetOverlappedResult(b, &ov, &n, TRUE));
  }
  EXPECT_EQ(n, 256u);
  EXPECT_EQ(got, all);
  OVERLAPPED wov{};
  if (!WriteFile(b, "pong", 4, &n, &wov)) {
    ASSERT_TRUE(GetOverlappedResult(b, &wov, &n, TRUE));
  }
  char back[4];
  ASSERT_TRUE(ReadFile(a, back, 4, &n, nullptr));
  EXPECT_EQ(std::string(back, n), "pong");
  // The relay counts a write after it returned, so the reader may see the bytes first.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (relay.carried() < 260u && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // 256 bytes from a to b and 4 back make 260.
  EXPECT_EQ(relay.carried(), 260u);
  CloseHandle(a);
  CloseHandle(b);
}

TEST_F(PtyPort, WritesEndAtTheirTotalTimeOutWhenTheLineDoesNotTakeThem) {
  open();
  // Nobody reads the master: the pty fills up and the write ends at k*n + c with what went.
  COMMTIMEOUTS t{0, 0, 0, 0, 100};
  ASSERT_TRUE(SetCommTimeouts(h, &t));
  // 1048576 bytes, more than the pty takes while nobody reads.
  std::string big(1 << 20, 'x');
  DWORD n = 0;
  const auto t0 = Clk::now();
  // A write that runs into its time-out still returns TRUE; the short count is the only sign that
  // part of the data did not go.
  EXPECT_TRUE(WriteFile(h, big.data(), static_cast<DWORD>(big.size()), &n, nullptr));
  const double ms = msSince(t0);
  EXPECT_GT(n, 0u);
  EXPECT_LT(n, big.size());
  EXPECT_GE(ms, 99.9);
  EXPECT_LT(ms, 2000);
  COMSTAT st{};
  ClearCommError(h, nullptr, &st);
  EXPECT_EQ(st.cbOutQue, 0u);  // the kernel's queue of a pty is the master's input
  PurgeComm(h, PURGE_TXABORT | PURGE_TXCLEAR);
}

TEST_F(PtyPort, SynchronousEventWaitsAndCancelByTheCallingThread) {
  open();
  ASSERT_TRUE(SetCommMask(h, EV_RXCHAR));
  DWORD events = 0;
  std::thread sender([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    peer.send("q");
  });
  EXPECT_TRUE(WaitCommEvent(h, &events, nullptr));
  sender.join();
  EXPECT_EQ(events, DWORD(EV_RXCHAR));
  // For a port the file size is the number of bytes queued for reading. The wait only reported "q"
  // and did not take it out.
  EXPECT_EQ(GetFileSize(h, nullptr), 1u);
  CloseHandle(h);
  open(FILE_FLAG_OVERLAPPED);
  OVERLAPPED ov{};
  char b[2];
  DWORD n = 0;
  ASSERT_FALSE(ReadFile(h, b, 2, &n, &ov));
  // Another thread's CancelIo leaves it; this thread's ends it.
  std::thread other([&] { EXPECT_TRUE(CancelIo(h)); });
  other.join();
  EXPECT_FALSE(completed(ov));
  EXPECT_TRUE(CancelIo(h));
  EXPECT_FALSE(GetOverlappedResult(h, &ov, &n, TRUE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_OPERATION_ABORTED));
}

TEST_F(PtyPort, ALineThatGoesAwayFailsItsOperations) {
  open(FILE_FLAG_OVERLAPPED);
  OVERLAPPED ov{};
  char b[4];
  DWORD n = 0;
  ASSERT_FALSE(ReadFile(h, b, 4, &n, &ov));
  peer.hangUp();
  // This block has no event, so completion is watched on the block itself.
  ASSERT_TRUE(waitCompleted(ov));
  EXPECT_FALSE(GetOverlappedResult(h, &ov, &n, FALSE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_DEVICE_NOT_CONNECTED));
  OVERLAPPED ov2{};
  // Once the line is gone, new reads and writes fail at once with the same error instead of
  // staying pending.
  EXPECT_FALSE(ReadFile(h, b, 4, &n, &ov2));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_DEVICE_NOT_CONNECTED));
  EXPECT_FALSE(WriteFile(h, b, 4, &n, &ov2));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_DEVICE_NOT_CONNECTED));
  const auto t0 = Clk::now();
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_LT(msSince(t0), 200);
  h = INVALID_HANDLE_VALUE;
}
