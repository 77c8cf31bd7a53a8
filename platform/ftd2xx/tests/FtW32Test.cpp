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

constexpr DWORD kMaxDword = 0xFFFFFFFFu;
constexpr DWORD kEvRxChar = 0x0001, kEvCts = 0x0008, kEvDsr = 0x0010;

class FtW32 : public FtTree {
 protected:
  void SetUp() override {
    FtTree::SetUp();
    addConverter(converter("ttyUSB0", "1", "A600ABCD"));
    m_handle = FT_W32_CreateFile(u"A600ABCD", 0xC0000000u, 0, nullptr, 3, 0x81, nullptr);
    ASSERT_NE(m_handle, FT_INVALID_HANDLE_VALUE);
  }
  void TearDown() override {
    if (m_handle != FT_INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(FT_W32_CloseHandle(m_handle));
    }
    FtTree::TearDown();
  }
  void setTimeouts(DWORD interval, DWORD multiplier, DWORD constant) {
    FTTIMEOUTS t{interval, multiplier, constant, 0, 0};
    ASSERT_TRUE(FT_W32_SetCommTimeouts(m_handle, &t));
  }
  FT_HANDLE m_handle = FT_INVALID_HANDLE_VALUE;
};

TEST_F(FtTree, W32CreateOpensBySerialDescriptionOrLocationOnly) {
  addConverter(converter("ttyUSB0", "1.2", "A600ABCD"));
  struct Case {
    const char16_t* name;
    DWORD flags;
    bool opens;
  };
  const Case cases[] = {
      {u"A600ABCD", 0x40000081u, true},  {u"A600ABC", 0x81, false}, {u"", 0x81, false},
      {u"FT232R USB UART", 0x82, true},  {u"FT232R", 0x82, false},  {u"A600ABCD", 0x82, false},
      {reinterpret_cast<const char16_t*>(uintptr_t{0x112}), 0x84, true},
      {reinterpret_cast<const char16_t*>(uintptr_t{0x111}), 0x84, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    FT_HANDLE h = FT_W32_CreateFile(c.name, 0xC0000000u, 0, nullptr, 3, c.flags, nullptr);
    EXPECT_EQ(h != FT_INVALID_HANDLE_VALUE, c.opens);
    if (h != FT_INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(FT_W32_CloseHandle(h));
    }
  }
  EXPECT_FALSE(FT_W32_CloseHandle(FT_INVALID_HANDLE_VALUE));
  EXPECT_EQ(FT_W32_GetLastError(FT_INVALID_HANDLE_VALUE), 6u);
}

// The time-outs of the comm calls: (MAXDWORD, 0, 0) returns at once, a total of k * n + c ends
// the read, an interval ends it that long after the last byte.
TEST_F(FtW32, ReadTimeOuts) {
  struct Case {
    const char* label;
    DWORD interval, multiplier, constant;
    const char* sent;
    DWORD asked, got;
    long long minMs, maxMs;
  };
  const Case cases[] = {
      {"immediate, nothing there", kMaxDword, 0, 0, "", 10, 0, 0, 50},
      {"immediate, bytes there", kMaxDword, 0, 0, "abc", 10, 3, 0, 50},
      {"total 10 * 8 + 40", 0, 8, 40, "", 10, 0, 120, 1500},
      {"total, count reached first", 0, 100, 1000, "0123456789", 10, 10, 0, 500},
      {"interval 16 after the last byte", 16, 0, 0, "xy", 10, 2, 16, 800},
      {"interval within a total", 16, 0, 2000, "xyz", 10, 3, 16, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(FT_W32_PurgeComm(m_handle, 0xF));
    setTimeouts(c.interval, c.multiplier, c.constant);
    const std::string sent = c.sent;
    if (!sent.empty()) {
      peerWrite(0, sent);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    char buffer[16] = {};
    DWORD got = 99;
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(FT_W32_ReadFile(m_handle, buffer, c.asked, &got, nullptr));
    const long long ms = msSince(start);
    EXPECT_EQ(got, c.got);
    EXPECT_EQ(std::string(buffer, got), sent.substr(0, got));
    EXPECT_GE(ms, c.minMs);
    EXPECT_LE(ms, c.maxMs);
  }
}

TEST_F(FtW32, PurgeEndsAReadWithoutTimeOuts) {
  setTimeouts(0, 0, 0);
  auto reader = std::async(std::launch::async, [&] {
    char buffer[4];
    DWORD got = 99;
    FT_W32_ReadFile(m_handle, buffer, 4, &got, nullptr);
    return got;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  peerWrite(0, "a");
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  ASSERT_TRUE(FT_W32_PurgeComm(m_handle, 0x2 | 0x8));
  ASSERT_EQ(reader.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(reader.get(), 1u);
}

TEST_F(FtW32, WriteAndStateRoundTrip) {
  DWORD n = 0;
  ASSERT_TRUE(FT_W32_WriteFile(m_handle, "hello", 5, &n, nullptr));
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(peerRead(0, 5), "hello");
  FTDCB dcb{};
  ASSERT_TRUE(FT_W32_GetCommState(m_handle, &dcb));
  EXPECT_EQ(dcb.DCBlength, sizeof(FTDCB));
  EXPECT_EQ(dcb.BaudRate, 9600u);
  EXPECT_EQ(dcb.ByteSize, 8);
  EXPECT_EQ(dcb.StopBits, 0);
  dcb.BaudRate = 921600;
  dcb.fDtrControl = 2;  // handshake: left to the driver, nothing to set on the lines
  dcb.fRtsControl = 3;
  ASSERT_TRUE(FT_W32_SetCommState(m_handle, &dcb));
  FTDCB back{};
  ASSERT_TRUE(FT_W32_GetCommState(m_handle, &back));
  EXPECT_EQ(back.BaudRate, 921600u);
  dcb.StopBits = 1;  // one and a half
  EXPECT_FALSE(FT_W32_SetCommState(m_handle, &dcb));
  EXPECT_EQ(FT_W32_GetLastError(m_handle), 87u);
  dcb.StopBits = 0;
  dcb.fDtrControl = 1;  // a pty has no DTR: a failure, not success
  EXPECT_FALSE(FT_W32_SetCommState(m_handle, &dcb));
  FTTIMEOUTS t{1, 2, 3, 4, 5}, t2{};
  ASSERT_TRUE(FT_W32_SetCommTimeouts(m_handle, &t));
  ASSERT_TRUE(FT_W32_GetCommTimeouts(m_handle, &t2));
  EXPECT_EQ(t2.ReadTotalTimeoutConstant, 3u);
  EXPECT_EQ(t2.WriteTotalTimeoutConstant, 5u);

  peerWrite(0, "1234");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  DWORD errors = 99;
  FTCOMSTAT stat{};
  ASSERT_TRUE(FT_W32_ClearCommError(m_handle, &errors, &stat));
  EXPECT_EQ(errors, 0u);
  EXPECT_EQ(stat.cbInQue, 4u);
  EXPECT_FALSE(FT_W32_EscapeCommFunction(m_handle, 5));  // SETDTR on a pty
  EXPECT_FALSE(FT_W32_EscapeCommFunction(m_handle, 77));
}

TEST_F(FtW32, OverlappedEventWaitIsPendingUntilBytesCome) {
  ASSERT_TRUE(FT_W32_SetCommMask(m_handle, kEvRxChar));
  DWORD mask = 0;
  ASSERT_TRUE(FT_W32_GetCommMask(m_handle, &mask));
  EXPECT_EQ(mask, kEvRxChar);
  _OVERLAPPED* overlapped = reinterpret_cast<_OVERLAPPED*>(&mask);  // only passed through
  DWORD events = 99;
  ASSERT_FALSE(FT_W32_WaitCommEvent(m_handle, &events, overlapped));
  EXPECT_EQ(FT_W32_GetLastError(m_handle), 997u);
  DWORD n = 0;
  EXPECT_FALSE(FT_W32_GetOverlappedResult(m_handle, overlapped, &n, FALSE));
  EXPECT_EQ(FT_W32_GetLastError(m_handle), 996u);
  peerWrite(0, "z");
  ASSERT_TRUE(FT_W32_GetOverlappedResult(m_handle, overlapped, &n, TRUE));
  EXPECT_EQ(events, kEvRxChar);
}

TEST_F(FtW32, EventWaitsThatNothingCouldEndAreRefusedAndMaskChangesEndWaits) {
  DWORD events = 99;
  EXPECT_FALSE(FT_W32_WaitCommEvent(m_handle, &events, nullptr));  // no mask
  EXPECT_EQ(FT_W32_GetLastError(m_handle), 87u);
  ASSERT_TRUE(FT_W32_SetCommMask(m_handle, kEvCts | kEvDsr));
  EXPECT_FALSE(FT_W32_WaitCommEvent(m_handle, &events, nullptr));  // a pty has no modem lines
  EXPECT_EQ(FT_W32_GetLastError(m_handle), 50u);

  ASSERT_TRUE(FT_W32_SetCommMask(m_handle, kEvRxChar));
  auto waiter = std::async(std::launch::async, [&] {
    DWORD fired = 99;
    const BOOL ok = FT_W32_WaitCommEvent(m_handle, &fired, nullptr);
    return std::make_pair(ok, fired);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const Clock::time_point start = Clock::now();
  ASSERT_TRUE(FT_W32_SetCommMask(m_handle, kEvRxChar));
  ASSERT_EQ(waiter.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_LT(msSince(start), 200);
  const auto [ok, fired] = waiter.get();
  EXPECT_TRUE(ok);
  EXPECT_EQ(fired, 0u);
}

}  // namespace
