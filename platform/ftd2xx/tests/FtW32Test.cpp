/*
 * Tests the Win32-style FT_W32 calls against a converter on a pty, with the test writing and
 * reading at the far end. The fixture opens the converter by its serial number for overlapped use,
 * and most tests work on that one handle. Calls that take an OVERLAPPED may finish at once or stay
 * pending; the tests start them, then collect the result with FT_W32_GetOverlappedResult. Time
 * limits are checked with a steady clock, with wide upper bounds so that a slow machine does not
 * fail them.
 */
#include "ftd2xx/FtW32.h"

#include "FtTestTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class FtW32 : public FtTree {
 protected:
  void SetUp() override {
    // The base part has to run first: adding a converter needs the device tree it creates.
    FtTree::SetUp();
    addConverter(converter("ttyUSB0", "1", "A600ABCD"));
    m_handle = FT_W32_CreateFile(u"A600ABCD", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL | FT_OPEN_BY_SERIAL_NUMBER, nullptr);
    ASSERT_NE(m_handle, FT_INVALID_HANDLE_VALUE);
  }
  void TearDown() override {
    // The handle is closed before the base part closes the pty masters and resets the hooks. After
    // a failed open there is nothing to close.
    if (m_handle != FT_INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(FT_W32_CloseHandle(m_handle));
    }
    FtTree::TearDown();
  }
  void setTimeouts(DWORD interval, DWORD multiplier, DWORD constant) {
    // The two write values stay 0, so this sets limits for reads only.
    FTTIMEOUTS t{interval, multiplier, constant, 0, 0};
    ASSERT_TRUE(FT_W32_SetCommTimeouts(m_handle, &t));
  }
  FT_HANDLE m_handle = FT_INVALID_HANDLE_VALUE;
};

// Uses the bare tree and not the FtW32 fixture, whose open handle would hold the converter and
// make the opens here fail.
TEST_F(FtTree, W32CreateOpensBySerialDescriptionOrLocationOnly) {
  addConverter(converter("ttyUSB0", "1.2", "A600ABCD"));
  struct Case {
    const char16_t* name;
    DWORD flags;
    bool opens;
  };
  // One converter, three ways to name it. Its full serial, full description or location opens it;
  // a prefix, an empty name or a serial given as a description does not. The location travels as
  // the pointer's value, not as text: 0x112 belongs to port chain 1.2, and 0x111 to nothing.
  const Case cases[] = {
      {u"A600ABCD", 0x40000081u, true},  {u"A600ABCD", 0x81, true},   {u"A600ABC", 0x81, false},
      {u"", 0x81, false},                {u"FT232R USB UART", 0x82, true}, {u"FT232R", 0x82, false},
      {u"A600ABCD", 0x82, false},
      {reinterpret_cast<const char16_t*>(uintptr_t{0x112}), 0x84, true},
      {reinterpret_cast<const char16_t*>(uintptr_t{0x111}), 0x84, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    FT_HANDLE h = FT_W32_CreateFile(c.name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, c.flags, nullptr);
    EXPECT_EQ(h != FT_INVALID_HANDLE_VALUE, c.opens);
    if (h != FT_INVALID_HANDLE_VALUE) {
      // Its handle serves the Win32-style calls only.
      DWORD queued = 0;
      // The handle is valid, yet a D2XX call refuses it, so the two families of calls do not share
      // handles.
      EXPECT_EQ(FT_GetQueueStatus(h, &queued), FT_INVALID_HANDLE);
      EXPECT_TRUE(FT_W32_CloseHandle(h));
    }
  }
  EXPECT_FALSE(FT_W32_CloseHandle(FT_INVALID_HANDLE_VALUE));
  // The failed close leaves its error where a query with the invalid handle finds it.
  EXPECT_EQ(FT_W32_GetLastError(FT_INVALID_HANDLE_VALUE), ERROR_INVALID_HANDLE);
}

TEST_F(FtW32, TheTtyIsHeldExclusively) {
  FT_HANDLE d2xx = nullptr;
  char serial[] = "A600ABCD";
  // The fixture already holds the converter, so a second open fails through either family of
  // calls, D2XX or Win32-style.
  EXPECT_EQ(FT_OpenEx(serial, FT_OPEN_BY_SERIAL_NUMBER, &d2xx), FT_DEVICE_NOT_OPENED);
  EXPECT_EQ(FT_W32_CreateFile(u"A600ABCD", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0x81, nullptr),
            FT_INVALID_HANDLE_VALUE);
}

// The comm time-outs: (MAXDWORD, 0, 0) returns at once, a total of k * n + c ends the read, an
// interval ends it that long after the last byte.
TEST_F(FtW32, ReadTimeOuts) {
  struct Case {
    const char* label;
    DWORD interval, multiplier, constant;
    const char* sent;
    DWORD asked, got;
    long long minMs, maxMs;
  };
  // The smallest time comes from the settings: 10 bytes at 8 ms plus 40 gives 120 ms when nothing
  // arrives. In the fourth case the total would be 10 * 100 + 1000 = 2000 ms, but ten bytes are
  // waiting, so the read must end within 500.
  const Case cases[] = {
      {"immediate, nothing there", MAXDWORD, 0, 0, "", 10, 0, 0, 50},
      {"immediate, bytes there", MAXDWORD, 0, 0, "abc", 10, 3, 0, 50},
      {"total 10 * 8 + 40", 0, 8, 40, "", 10, 0, 120, 1500},
      {"total, count reached first", 0, 100, 1000, "0123456789", 10, 10, 0, 500},
      {"interval 16 after the last byte", 16, 0, 0, "xy", 10, 2, 16, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Throws away what an earlier case left in the queues, so that each case counts its own bytes
    // alone.
    ASSERT_TRUE(FT_W32_PurgeComm(m_handle, PURGE_RXCLEAR | PURGE_TXCLEAR));
    setTimeouts(c.interval, c.multiplier, c.constant);
    const std::string sent = c.sent;
    if (!sent.empty()) {
      peerWrite(0, sent);
      // Gives the bytes time to reach the tty. The immediate case does not wait for them and would
      // otherwise count fewer than 3.
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    char buffer[16] = {};
    DWORD got = 99;
    OVERLAPPED ov{};
    ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const Clock::time_point start = Clock::now();
    // Finishing at once and staying pending are both right; the pending result is collected by
    // waiting. Buffer, count and OVERLAPPED have to stay in place until then.
    if (!FT_W32_ReadFile(m_handle, buffer, c.asked, &got, &ov)) {
      ASSERT_EQ(FT_W32_GetLastError(m_handle), ERROR_IO_PENDING);
      ASSERT_TRUE(FT_W32_GetOverlappedResult(m_handle, &ov, &got, TRUE));
    }
    const long long ms = msSince(start);
    CloseHandle(ov.hEvent);
    EXPECT_EQ(got, c.got);
    EXPECT_EQ(std::string(buffer, got), sent.substr(0, got));
    EXPECT_GE(ms, c.minMs);
    EXPECT_LE(ms, c.maxMs);
  }
}

TEST_F(FtW32, PendingReadCompletedByThePeerOrAbortedByAPurge) {
  // With all the time-outs 0 a read has no limit, so with no bytes there it must stay pending.
  setTimeouts(0, 0, 0);
  char buffer[4] = {};
  DWORD got = 0;
  OVERLAPPED ov{};
  ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_FALSE(FT_W32_ReadFile(m_handle, buffer, 4, &got, &ov));
  ASSERT_EQ(FT_W32_GetLastError(m_handle), ERROR_IO_PENDING);
  // Asking without waiting must report the read as incomplete and leave it running, as the four
  // bytes collected below show.
  EXPECT_FALSE(FT_W32_GetOverlappedResult(m_handle, &ov, &got, FALSE));
  EXPECT_EQ(FT_W32_GetLastError(m_handle), ERROR_IO_INCOMPLETE);
  peerWrite(0, "wxyz");
  ASSERT_TRUE(FT_W32_GetOverlappedResult(m_handle, &ov, &got, TRUE));
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string(buffer, 4), "wxyz");

  // The event is manual-reset and the finished read signalled it. It is cleared before the same
  // OVERLAPPED is used again.
  ResetEvent(ov.hEvent);
  ASSERT_FALSE(FT_W32_ReadFile(m_handle, buffer, 4, &got, &ov));
  ASSERT_EQ(FT_W32_GetLastError(m_handle), ERROR_IO_PENDING);
  const Clock::time_point start = Clock::now();
  ASSERT_TRUE(FT_W32_PurgeComm(m_handle, PURGE_RXABORT | PURGE_RXCLEAR));
  // The wait returns because the purge ended the read: it fails with the aborted error, not with a
  // short success, and within 200 ms.
  EXPECT_FALSE(FT_W32_GetOverlappedResult(m_handle, &ov, &got, TRUE));
  EXPECT_EQ(FT_W32_GetLastError(m_handle), ERROR_OPERATION_ABORTED);
  EXPECT_LT(msSince(start), 200);
  CloseHandle(ov.hEvent);
}

TEST_F(FtW32, WriteStateAndErrors) {
  DWORD n = 0;
  OVERLAPPED ov{};
  ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!FT_W32_WriteFile(m_handle, "hello", 5, &n, &ov)) {
    ASSERT_EQ(FT_W32_GetLastError(m_handle), ERROR_IO_PENDING);
    ASSERT_TRUE(FT_W32_GetOverlappedResult(m_handle, &ov, &n, TRUE));
  }
  CloseHandle(ov.hEvent);
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(peerRead(0, 5), "hello");
  FTDCB dcb{};
  ASSERT_TRUE(FT_W32_GetCommState(m_handle, &dcb));
  EXPECT_EQ(dcb.DCBlength, sizeof(FTDCB));
  // The fields not set here keep the values just read, so the change touches the rate and the
  // framing alone.
  dcb.BaudRate = 921600;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  ASSERT_TRUE(FT_W32_SetCommState(m_handle, &dcb));
  FTDCB back{};
  ASSERT_TRUE(FT_W32_GetCommState(m_handle, &back));
  EXPECT_EQ(back.BaudRate, 921600u);
  // Five different numbers, so a field stored in the wrong place would show: 3 must come back as
  // the read constant and 5 as the write constant.
  FTTIMEOUTS t{1, 2, 3, 4, 5}, t2{};
  ASSERT_TRUE(FT_W32_SetCommTimeouts(m_handle, &t));
  ASSERT_TRUE(FT_W32_GetCommTimeouts(m_handle, &t2));
  EXPECT_EQ(t2.ReadTotalTimeoutConstant, 3u);
  EXPECT_EQ(t2.WriteTotalTimeoutConstant, 5u);
  EXPECT_FALSE(FT_W32_GetCommState(m_handle, nullptr));

  peerWrite(0, "1234");
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // Starts at 99 so that the 0 expected below proves the call wrote it.
  DWORD errors = 99;
  FTCOMSTAT stat{};
  ASSERT_TRUE(FT_W32_ClearCommError(m_handle, &errors, &stat));
  EXPECT_EQ(errors, 0u);
  EXPECT_EQ(stat.cbInQue, 4u);
  DWORD mask = 0;
  ASSERT_TRUE(FT_W32_SetCommMask(m_handle, EV_RXCHAR | EV_TXEMPTY));
  ASSERT_TRUE(FT_W32_GetCommMask(m_handle, &mask));
  EXPECT_EQ(mask, static_cast<DWORD>(EV_RXCHAR | EV_TXEMPTY));
}

TEST_F(FtW32, OverlappedEventWaitEndsWhenBytesCome) {
  // The mask comes before the wait, because it says which events can end it.
  ASSERT_TRUE(FT_W32_SetCommMask(m_handle, EV_RXCHAR));
  OVERLAPPED ov{};
  ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD events = 0, n = 0;
  if (!FT_W32_WaitCommEvent(m_handle, &events, &ov)) {
    ASSERT_EQ(FT_W32_GetLastError(m_handle), ERROR_IO_PENDING);
    // Sent while the wait is pending, so it is the arriving byte that signals the event.
    peerWrite(0, "z");
    ASSERT_EQ(WaitForSingleObject(ov.hEvent, 2000), WAIT_OBJECT_0);
    // No waiting is asked for here: once the event is signalled, the result has to be ready.
    ASSERT_TRUE(FT_W32_GetOverlappedResult(m_handle, &ov, &n, FALSE));
  }
  EXPECT_EQ(events & EV_RXCHAR, static_cast<DWORD>(EV_RXCHAR));
  CloseHandle(ov.hEvent);
}

}  // namespace
