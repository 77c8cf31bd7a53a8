/*
 * Tests the D2XX calls and the chip ID library on a made-up device tree: listing, opening, data
 * transfer, line settings, latency timer, notifications and chip access. The fixture adds four
 * converters on ptys, and the tests play the far end of each line by its index. Chip calls go to a
 * recording fake that can be told to fail. What a pty cannot show, such as parity, modem lines and
 * line errors, is tested on a fake comm line in the last test. Handles are closed inside each
 * test, before the fixture takes the tree down.
 */
#include "ftd2xx/Ftd2xx.h"

#include "FtTestTree.h"
#include "comm/Comm.h"
#include "comm/CommLine.h"
#include "comm/testing/FakeLine.h"
#include "afx/Event.h"
#include "ftd2xx/FtChipId.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Zero, carriage return, XON (0x11) and XOFF (0x13) are among these, so a line that is not fully
// raw would lose or change some of them.
std::string allBytes() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  return bytes;
}

// The order of adding fixes the index of each pty pair: 0 and 1 are the single converters, 2 and 3
// the two interfaces of the dual one.
class Ftd2xx : public FtTree {
 protected:
  void SetUp() override {
    FtTree::SetUp();
    addConverter(converter("ttyUSB0", "1", "A600ABCD"));
    addConverter(converter("ttyUSB1", "2.3", "A600ABCE"));
    devenum::testing::FakeUsbSerial dual = converter("ttyUSB2", "4", "FT4XYZ");
    dual.productId = 0x6010;
    dual.bcdDevice = 0x0700;
    dual.product = "Dual RS232-HS";
    dual.interfaceCount = 2;
    addConverter(dual);
    // The same description serves for the second interface: serial and port chain stay equal, so
    // the two differ by tty and interface number.
    dual.tty = "ttyUSB3";
    dual.interfaceNumber = 1;
    addConverter(dual);
    // Not converters of this driver: left out of the list.
    devenum::testing::FakeUsbSerial acm = converter("ttyACM0", "5", "ACM1");
    acm.driver = "cdc_acm";
    m_tree->addUsbSerial(acm);
    m_tree->addPlatformSerial("ttyS0");
  }

  // The cast is there because FT_OpenEx takes its argument as a plain void pointer. On a failed
  // open the check here records the failure and the test goes on, so callers assert the handle
  // themselves.
  FT_HANDLE openSerial(const char* serial) {
    FT_HANDLE h = nullptr;
    EXPECT_EQ(FT_OpenEx(const_cast<char*>(serial), FT_OPEN_BY_SERIAL_NUMBER, &h), FT_OK) << serial;
    return h;
  }
};

TEST_F(Ftd2xx, ListsTheDriversConvertersWithTheirInformation) {
  DWORD count = 0;
  ASSERT_EQ(FT_CreateDeviceInfoList(&count), FT_OK);
  // Six devices are in the tree; the cdc_acm one and the platform port must not be counted.
  ASSERT_EQ(count, 4u);
  FT_DEVICE_LIST_INFO_NODE nodes[4];
  ASSERT_EQ(FT_GetDeviceInfoList(nodes, &count), FT_OK);
  struct Case {
    DWORD flags, type, id, loc;
    const char* serial;
    const char* description;
  };
  // The ID is the vendor in the high word and the product in the low one: 0x0403 and 0x6010 give
  // 0x04036010. The location reads as hex digits, a 1 followed by the port chain: chain 2.3 gives
  // 0x123. The dual device adds a digit for the interface, so chain 4 gives 0x141 and 0x142, and
  // its serial and description gain the letter A or B.
  const Case cases[] = {
      {0, FT_DEVICE_232R, 0x04036001, 0x11, "A600ABCD", "FT232R USB UART"},
      {0, FT_DEVICE_232R, 0x04036001, 0x123, "A600ABCE", "FT232R USB UART"},
      {FT_FLAGS_HISPEED, FT_DEVICE_2232H, 0x04036010, 0x141, "FT4XYZA", "Dual RS232-HS A"},
      {FT_FLAGS_HISPEED, FT_DEVICE_2232H, 0x04036010, 0x142, "FT4XYZB", "Dual RS232-HS B"},
  };
  for (DWORD i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    EXPECT_EQ(nodes[i].Flags, c.flags);
    EXPECT_EQ(nodes[i].Type, c.type);
    EXPECT_EQ(nodes[i].ID, c.id);
    EXPECT_EQ(nodes[i].LocId, c.loc);
    EXPECT_STREQ(nodes[i].SerialNumber, c.serial);
    EXPECT_STREQ(nodes[i].Description, c.description);
    // The handle field is null as long as the device is not open.
    EXPECT_EQ(nodes[i].ftHandle, nullptr);

    char serial[16] = {}, description[64] = {};
    DWORD loc = 0;
    // With FT_LIST_BY_INDEX the first argument is the index itself, cast to a pointer, and not the
    // address of one.
    EXPECT_EQ(FT_ListDevices(reinterpret_cast<void*>(uintptr_t{i}), serial, FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER), FT_OK);
    EXPECT_STREQ(serial, c.serial);
    EXPECT_EQ(FT_ListDevices(reinterpret_cast<void*>(uintptr_t{i}), description, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION), FT_OK);
    EXPECT_STREQ(description, c.description);
    EXPECT_EQ(FT_ListDevices(reinterpret_cast<void*>(uintptr_t{i}), &loc, FT_LIST_BY_INDEX | FT_OPEN_BY_LOCATION), FT_OK);
    EXPECT_EQ(loc, c.loc);
    // The starting values differ from the expected ones, so a field that the call leaves alone
    // fails its check; the handle starts as 1 and must become null.
    DWORD flags = 9, type = 9, id = 0, locId = 0;
    char s2[16], d2[64];
    FT_HANDLE h = reinterpret_cast<FT_HANDLE>(1);
    ASSERT_EQ(FT_GetDeviceInfoDetail(i, &flags, &type, &id, &locId, s2, d2, &h), FT_OK);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(locId, c.loc);
    EXPECT_STREQ(s2, c.serial);
    EXPECT_EQ(h, nullptr);
  }
  DWORD n = 0;
  // Here the first argument is a real address, the one that receives the count.
  EXPECT_EQ(FT_ListDevices(&n, nullptr, FT_LIST_NUMBER_ONLY), FT_OK);
  EXPECT_EQ(n, 4u);
  char serial[16];
  // Four devices have the indexes 0 to 3, so 4 is the first one past the end.
  EXPECT_EQ(FT_ListDevices(reinterpret_cast<void*>(uintptr_t{4}), serial, FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER),
            FT_DEVICE_NOT_FOUND);
  EXPECT_EQ(FT_GetDeviceInfoDetail(4, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), FT_DEVICE_NOT_FOUND);

  // The count going in is the room of the array: never written past.
  FT_DEVICE_LIST_INFO_NODE two[3];
  // The third node is a guard: the call is told of two, and the pattern must still stand at the
  // start of the third afterwards.
  std::memset(&two[2], 0x5A, sizeof two[2]);
  DWORD room = 2;
  ASSERT_EQ(FT_GetDeviceInfoList(two, &room), FT_OK);
  EXPECT_EQ(room, 2u);
  EXPECT_EQ(reinterpret_cast<unsigned char*>(&two[2])[0], 0x5A);
}

// Whole values only (never an empty text, a prefix or another kind's value).
TEST_F(Ftd2xx, OpensOnlyOnAnExactValue) {
  struct Case {
    const char* label;
    void* arg;
    DWORD kind;
    FT_STATUS status;
    const char* serial;  // of the device opened
  };
  // Arrays and not literals, because the argument is a pointer to non-const data.
  char full[] = "A600ABCE", prefix[] = "A600ABC", empty[] = "", lower[] = "a600abce", desc[] = "Dual RS232-HS B",
       descPrefix[] = "Dual RS232-HS";
  // A bad request and a missing device are told apart: an empty or null text and two kinds at once
  // are invalid parameters, while a well-formed value that fits nothing is not found. Letter case
  // counts as a difference, and 0x14 is a prefix of 0x141 that must not match.
  const Case cases[] = {
      {"serial", full, FT_OPEN_BY_SERIAL_NUMBER, FT_OK, "A600ABCE"},
      {"serial prefix", prefix, FT_OPEN_BY_SERIAL_NUMBER, FT_DEVICE_NOT_FOUND, nullptr},
      {"serial other case", lower, FT_OPEN_BY_SERIAL_NUMBER, FT_DEVICE_NOT_FOUND, nullptr},
      {"empty serial", empty, FT_OPEN_BY_SERIAL_NUMBER, FT_INVALID_PARAMETER, nullptr},
      {"no serial", nullptr, FT_OPEN_BY_SERIAL_NUMBER, FT_INVALID_PARAMETER, nullptr},
      {"description", desc, FT_OPEN_BY_DESCRIPTION, FT_OK, "FT4XYZB"},
      {"description prefix", descPrefix, FT_OPEN_BY_DESCRIPTION, FT_DEVICE_NOT_FOUND, nullptr},
      {"empty description", empty, FT_OPEN_BY_DESCRIPTION, FT_INVALID_PARAMETER, nullptr},
      {"location", reinterpret_cast<void*>(uintptr_t{0x141}), FT_OPEN_BY_LOCATION, FT_OK, "FT4XYZA"},
      {"location of nothing", reinterpret_cast<void*>(uintptr_t{0x14}), FT_OPEN_BY_LOCATION, FT_DEVICE_NOT_FOUND, nullptr},
      {"serial as description", full, FT_OPEN_BY_DESCRIPTION, FT_DEVICE_NOT_FOUND, nullptr},
      {"two kinds at once", full, FT_OPEN_BY_SERIAL_NUMBER | FT_OPEN_BY_DESCRIPTION, FT_INVALID_PARAMETER, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Starts as a non-null value, so the null expected after a failure proves that the call
    // cleared it.
    FT_HANDLE h = reinterpret_cast<FT_HANDLE>(1);
    ASSERT_EQ(FT_OpenEx(c.arg, c.kind, &h), c.status);
    if (c.status != FT_OK) {
      EXPECT_EQ(h, nullptr);
      continue;
    }
    char serial[16] = {};
    // Asks the opened handle for its serial, which shows that the right device was opened and not
    // merely some device. The other outputs are null because they are not wanted.
    EXPECT_EQ(FT_GetDeviceInfo(h, nullptr, nullptr, serial, nullptr, nullptr), FT_OK);
    EXPECT_STREQ(serial, c.serial);
    EXPECT_EQ(FT_Close(h), FT_OK);
  }
}

TEST_F(Ftd2xx, AnOpenDeviceIsMarkedAndCannotBeOpenedTwice) {
  FT_HANDLE h = openSerial("A600ABCD");
  ASSERT_NE(h, nullptr);
  FT_HANDLE again = nullptr;
  // Index 0 is the same converter that is already open by its serial number.
  EXPECT_EQ(FT_Open(0, &again), FT_DEVICE_NOT_OPENED);
  DWORD count = 0;
  // The list is built anew, so that the flags show the state after the open.
  ASSERT_EQ(FT_CreateDeviceInfoList(&count), FT_OK);
  FT_DEVICE_LIST_INFO_NODE nodes[4];
  ASSERT_EQ(FT_GetDeviceInfoList(nodes, &count), FT_OK);
  EXPECT_EQ(nodes[0].Flags & FT_FLAGS_OPENED, FT_FLAGS_OPENED);
  EXPECT_EQ(nodes[0].ftHandle, h);
  EXPECT_EQ(nodes[1].Flags & FT_FLAGS_OPENED, 0u);
  EXPECT_STREQ(ftd2xx::devicePath(h), "/dev/ttyUSB0");

  EXPECT_EQ(FT_Close(h), FT_OK);
  // A closed handle stays invalid, even after another open.
  FT_HANDLE other = nullptr;
  ASSERT_EQ(FT_Open(0, &other), FT_OK);
  // Opening the same device again must give another handle value; otherwise the stale handle would
  // work on the new opening.
  EXPECT_NE(other, h);
  DWORD n = 0;
  char byte = 0;
  EXPECT_EQ(FT_Read(h, &byte, 1, &n), FT_INVALID_HANDLE);
  EXPECT_EQ(FT_Close(h), FT_INVALID_HANDLE);
  EXPECT_STREQ(ftd2xx::devicePath(h), "");
  EXPECT_EQ(FT_Close(other), FT_OK);
  EXPECT_EQ(FT_Close(nullptr), FT_INVALID_HANDLE);
}

TEST_F(Ftd2xx, ReadsAndWritesEveryByteValue) {
  FT_HANDLE h = openSerial("A600ABCD");
  ASSERT_NE(h, nullptr);
  // One second each way, so that lost bytes end the test with a short count instead of hanging it.
  ASSERT_EQ(FT_SetTimeouts(h, 1000, 1000), FT_OK);
  const std::string bytes = allBytes();
  DWORD written = 0;
  ASSERT_EQ(FT_Write(h, bytes.data(), 256, &written), FT_OK);
  EXPECT_EQ(written, 256u);
  EXPECT_EQ(peerRead(0, 256), bytes);

  peerWrite(0, bytes);
  DWORD queued = 0;
  // Looks up to 100 times, 2 ms apart, since the bytes may reach the queue in several pieces. The
  // read below then finds all 256 waiting.
  for (int i = 0; i < 100 && queued < 256; ++i) {
    ASSERT_EQ(FT_GetQueueStatus(h, &queued), FT_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(queued, 256u);
  std::string back(256, '\0');
  DWORD got = 0;
  ASSERT_EQ(FT_Read(h, back.data(), 256, &got), FT_OK);
  EXPECT_EQ(got, 256u);
  EXPECT_EQ(back, bytes);
  EXPECT_EQ(FT_Close(h), FT_OK);
}

TEST_F(Ftd2xx, ReadEndsAtItsTimeOutWithWhatCame) {
  FT_HANDLE h = openSerial("A600ABCD");
  ASSERT_NE(h, nullptr);
  // Reads get 120 ms and writes no limit. Five of the ten bytes asked for are sent, so the read
  // has to run to its limit and then return those five as a success.
  ASSERT_EQ(FT_SetTimeouts(h, 120, 0), FT_OK);
  peerWrite(0, "12345");
  char buffer[10];
  DWORD got = 0;
  const Clock::time_point start = Clock::now();
  ASSERT_EQ(FT_Read(h, buffer, 10, &got), FT_OK);
  const long long ms = msSince(start);
  EXPECT_EQ(got, 5u);
  EXPECT_EQ(std::string(buffer, got), "12345");
  // Five milliseconds under the limit are allowed for rounding in the clocks.
  EXPECT_GE(ms, 115);
  EXPECT_LT(ms, 2000);
  EXPECT_EQ(FT_Close(h), FT_OK);
}

// A read without a time limit ends when another thread purges or closes.
TEST_F(Ftd2xx, PurgeAndCloseEndAReadWithoutTimeLimit) {
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "close" : "purge");
    FT_HANDLE h = openSerial("A600ABCD");
    ASSERT_NE(h, nullptr);
    // Tells that the reader thread is running. The 50 ms after it give FT_Read time to get into
    // its wait, which is the state being tested.
    std::promise<void> started;
    auto reader = std::async(std::launch::async, [&] {
      char buffer[4];
      // Not 0 at the start, so that the 0 expected below shows the call wrote the count.
      DWORD got = 99;
      started.set_value();
      const FT_STATUS s = FT_Read(h, buffer, 4, &got);
      return std::make_pair(s, got);
    });
    started.get_future().wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const Clock::time_point start = Clock::now();
    ASSERT_EQ(close ? FT_Close(h) : FT_Purge(h, FT_PURGE_RX), FT_OK);
    // Five seconds bound the wait for the reader, while the stricter 200 ms check on the next line
    // is the real requirement.
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_LT(msSince(start), 200);
    const auto [status, got] = reader.get();
    // A read cut short is no error for its caller: it reports success with the bytes it has, here
    // none.
    EXPECT_EQ(status, FT_OK);
    EXPECT_EQ(got, 0u);
    if (!close) {
      EXPECT_EQ(FT_Close(h), FT_OK);
    }
  }
}

TEST_F(Ftd2xx, LineSettingsAreCheckedAndTheirFailuresReported) {
  FT_HANDLE h = openSerial("A600ABCD");
  FT_HANDLE hs = openSerial("FT4XYZA");
  ASSERT_NE(h, nullptr);
  ASSERT_NE(hs, nullptr);
  struct Baud {
    FT_HANDLE handle;
    DWORD baud;
    FT_STATUS status;
  };
  // The limits depend on the chip: the single converter takes 183 to 3000000 and refuses 110 and
  // 3000001, while the high-speed one takes 12000000. Zero is refused as well.
  const Baud bauds[] = {{h, 110, FT_INVALID_BAUD_RATE}, {h, 183, FT_OK},     {h, 9600, FT_OK},
                        {h, 115200, FT_OK},            {h, 921600, FT_OK},  {h, 3000000, FT_OK},
                        {h, 3000001, FT_INVALID_BAUD_RATE}, {hs, 12000000, FT_OK}, {h, 0, FT_INVALID_BAUD_RATE}};
  for (const Baud& b : bauds) {
    SCOPED_TRACE(b.baud);
    EXPECT_EQ(FT_SetBaudRate(b.handle, b.baud), b.status);
  }
  EXPECT_EQ(FT_SetDataCharacteristics(h, FT_BITS_8, FT_STOP_BITS_1, FT_PARITY_NONE), FT_OK);
  // Six data bits, a plain 1 as the stop bit code and parity 5 are refused as parameters; the I/O
  // error further down is for valid settings that the line did not keep.
  EXPECT_EQ(FT_SetDataCharacteristics(h, 6, FT_STOP_BITS_1, FT_PARITY_NONE), FT_INVALID_PARAMETER);
  EXPECT_EQ(FT_SetDataCharacteristics(h, FT_BITS_8, 1, FT_PARITY_NONE), FT_INVALID_PARAMETER);
  EXPECT_EQ(FT_SetDataCharacteristics(h, FT_BITS_8, FT_STOP_BITS_1, 5), FT_INVALID_PARAMETER);
  // A pty keeps 8 bits without parity: the settings it does not take are a failure, not success.
  EXPECT_EQ(FT_SetDataCharacteristics(h, FT_BITS_7, FT_STOP_BITS_1, FT_PARITY_EVEN), FT_IO_ERROR);
  // The later attempts with 3000001 and 0 must not have touched the line. The 12000000 went to the
  // other converter, which has a pty of its own.
  EXPECT_EQ(ptySpeed(master(0)), 3000000u);  // the last rate that the line took
  EXPECT_EQ(FT_SetFlowControl(h, FT_FLOW_NONE, 0x11, 0x13), FT_OK);
  EXPECT_EQ(FT_SetFlowControl(h, FT_FLOW_XON_XOFF, 0x11, 0x13), FT_OK);
  // A known mode that is not offered and a value that is no mode get different answers.
  EXPECT_EQ(FT_SetFlowControl(h, FT_FLOW_DTR_DSR, 0, 0), FT_NOT_SUPPORTED);
  EXPECT_EQ(FT_SetFlowControl(h, 0x0800, 0, 0), FT_INVALID_PARAMETER);
  // A pty has no modem lines: the port layer takes line changes without effect, reads none.
  DWORD modem = 99;
  EXPECT_EQ(FT_SetDtr(h), FT_OK);
  EXPECT_EQ(FT_GetModemStatus(h, &modem), FT_OK);
  EXPECT_EQ(modem, 0u);
  EXPECT_EQ(FT_Purge(h, FT_PURGE_RX | FT_PURGE_TX), FT_OK);
  // This bit is neither the receive nor the transmit one.
  EXPECT_EQ(FT_Purge(h, 4), FT_INVALID_PARAMETER);
  EXPECT_EQ(FT_SetUSBParameters(h, 4096, 4096), FT_NOT_SUPPORTED);
  EXPECT_EQ(FT_ResetPort(h), FT_NOT_SUPPORTED);
  EXPECT_EQ(FT_Close(h), FT_OK);
  EXPECT_EQ(FT_Close(hs), FT_OK);
}

TEST_F(Ftd2xx, LatencyTimerOfTheConvertersOwnPort) {
  FT_HANDLE h = openSerial("A600ABCE");
  ASSERT_NE(h, nullptr);
  UCHAR ms = 0;
  ASSERT_EQ(FT_GetLatencyTimer(h, &ms), FT_OK);
  // 16 is what the fake tree starts with, the same value that the other converter must still have
  // below.
  EXPECT_EQ(ms, 16);
  ASSERT_EQ(FT_SetLatencyTimer(h, 1), FT_OK);
  ASSERT_EQ(FT_GetLatencyTimer(h, &ms), FT_OK);
  EXPECT_EQ(ms, 1);
  std::string other;
  // Reads the other converter's file directly, so a timer written to the wrong port is caught even
  // if the library reads its own value back correctly.
  std::ifstream(m_tree->latencyFile("ttyUSB0")) >> other;
  EXPECT_EQ(other, "16");
  EXPECT_EQ(FT_SetLatencyTimer(h, 0), FT_INVALID_PARAMETER);
  EXPECT_EQ(FT_Close(h), FT_OK);
  EXPECT_EQ(FT_GetLatencyTimer(h, &ms), FT_INVALID_HANDLE);
}

TEST_F(FtTree, LatencyTimerThatCannotBeWrittenOrIsMissing) {
  devenum::testing::FakeUsbSerial locked = converter("ttyUSB5", "1", "LOCKED");
  locked.readOnlyLatency = true;
  addConverter(locked);
  devenum::testing::FakeUsbSerial none = converter("ttyUSB6", "2", "NOTIMER");
  // Stands for a converter without a latency timer.
  none.latencyMs = -1;
  addConverter(none);
  FT_HANDLE l = nullptr, n = nullptr;
  char lockedSerial[] = "LOCKED", noTimerSerial[] = "NOTIMER";
  ASSERT_EQ(FT_OpenEx(lockedSerial, FT_OPEN_BY_SERIAL_NUMBER, &l), FT_OK);
  ASSERT_EQ(FT_OpenEx(noTimerSerial, FT_OPEN_BY_SERIAL_NUMBER, &n), FT_OK);
  UCHAR ms = 0;
  // A timer that exists but refuses the write is an I/O error, while a missing one is not
  // supported, for setting and reading alike.
  EXPECT_EQ(FT_SetLatencyTimer(l, 2), FT_IO_ERROR);
  EXPECT_EQ(FT_SetLatencyTimer(n, 2), FT_NOT_SUPPORTED);
  EXPECT_EQ(FT_GetLatencyTimer(n, &ms), FT_NOT_SUPPORTED);
  EXPECT_EQ(FT_Close(l), FT_OK);
  EXPECT_EQ(FT_Close(n), FT_OK);
}

TEST_F(Ftd2xx, ComPortNumberFromTheAliasTable) {
  struct Case {
    const char* alias;
    LONG number;
  };
  // The whole alias has to be COM and a number. A missing number, trailing characters or another
  // prefix give -1, with the call itself still succeeding.
  const Case cases[] = {{"COM7", 7}, {"COM255", 255}, {"", -1}, {"COM", -1}, {"COMX", -1}, {"COM7:", -1}, {"LPT1", -1}};
  FT_HANDLE h = openSerial("A600ABCD");
  ASSERT_NE(h, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alias);
    const std::string alias = c.alias;
    // The lookup stays installed after this pass of the loop, so it holds its own copy of the
    // alias. Any other device gets COM9, which would expose a lookup made for the wrong tty.
    devenum::setComAliasLookup([alias](const devenum::TtyDevice& t) {
      return t.devNode == "/dev/ttyUSB0" ? alias : std::string("COM9");
    });
    LONG number = 12345;
    ASSERT_EQ(FT_GetComPortNumber(h, &number), FT_OK);
    EXPECT_EQ(number, c.number);
  }
  EXPECT_EQ(FT_Close(h), FT_OK);
}

TEST_F(Ftd2xx, EventNotificationSignalsArrivingBytesAndStopsWithTheHandle) {
  FT_HANDLE h = openSerial("A600ABCD");
  ASSERT_NE(h, nullptr);
  // Auto-reset and not signalled at first. The 30 ms check makes sure that asking for notification
  // does not signal it by itself.
  CEvent event(FALSE, FALSE);
  ASSERT_EQ(FT_SetEventNotification(h, FT_EVENT_RXCHAR, &event), FT_OK);
  EXPECT_FALSE(event.Lock(30));
  peerWrite(0, "x");
  EXPECT_TRUE(event.Lock(2000));
  DWORD rx = 0, tx = 0, events = 0;
  ASSERT_EQ(FT_GetStatus(h, &rx, &tx, &events), FT_OK);
  // The notification only looks at the line: the byte is still queued for a read.
  EXPECT_EQ(rx, 1u);
  EXPECT_EQ(events & FT_EVENT_RXCHAR, FT_EVENT_RXCHAR);
  // A null event and an event bit that the library does not know are both refused.
  EXPECT_EQ(FT_SetEventNotification(h, FT_EVENT_RXCHAR, nullptr), FT_INVALID_PARAMETER);
  EXPECT_EQ(FT_SetEventNotification(h, 8, &event), FT_INVALID_PARAMETER);
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(FT_Close(h), FT_OK);
  // Closing must stop the notification promptly and not wait for another byte to come.
  EXPECT_LT(msSince(start), 200);
}

TEST_F(Ftd2xx, CyclePortResetsThroughTheUsbNode) {
  FT_HANDLE h = openSerial("A600ABCD");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(FT_CyclePort(h), FT_NOT_SUPPORTED);  // no usbfs node
  // The directory and file names are the USB bus and device numbers, written with three digits:
  // bus 1, device 2.
  std::filesystem::create_directories(m_dir.path() + "/dev/bus/usb/001");
  std::ofstream(m_dir.path() + "/dev/bus/usb/001/002") << "";
  EXPECT_EQ(FT_CyclePort(h), FT_IO_ERROR);  // a plain file refuses the reset
  EXPECT_EQ(FT_Close(h), FT_OK);
  EXPECT_EQ(FT_CyclePort(h), FT_INVALID_HANDLE);
}

// Needs no device tree, as both functions depend on their argument alone.
TEST(Ftd2xxTypes, LibftdiChipTypesMapByName) {
  struct Case {
    ftd2xx::ChipType type;
    DWORD d2xx;
    const char* name;
  };
  const Case cases[] = {
      {ftd2xx::ChipType::AM, FT_DEVICE_AM, "AM"},         {ftd2xx::ChipType::BM, FT_DEVICE_BM, "BM"},
      {ftd2xx::ChipType::C2232, FT_DEVICE_2232C, "2232C"}, {ftd2xx::ChipType::R, FT_DEVICE_232R, "R"},
      {ftd2xx::ChipType::H2232, FT_DEVICE_2232H, "2232H"}, {ftd2xx::ChipType::H4232, FT_DEVICE_4232H, "4232H"},
      {ftd2xx::ChipType::H232, FT_DEVICE_232H, "232H"},    {ftd2xx::ChipType::X230, FT_DEVICE_X_SERIES, "230X"},
      {ftd2xx::ChipType::Unknown, FT_DEVICE_UNKNOWN, "unknown"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ftd2xx::d2xxType(c.type), c.d2xx) << c.name;
    EXPECT_STREQ(ftd2xx::chipTypeName(c.type), c.name);
  }
  // The numbers differ: libftdi1's AM is 0, the device list's AM is 1.
  EXPECT_EQ(FT_DEVICE_AM, 1u);
  EXPECT_EQ(FT_DEVICE_BM, 0u);
}

// Chip calls go to the chip at the converter's USB place; the tty is taken up again afterwards.
TEST_F(Ftd2xx, ChipCallsReachTheChipAndKeepTheHandleWorking) {
  // The second interface of the dual converter: its far end is pty 3, and its chip address must
  // name interface 1.
  FT_HANDLE h = openSerial("FT4XYZB");
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(FT_SetBaudRate(h, 115200), FT_OK);
  ASSERT_EQ(FT_SetBitMode(h, 0xF0, FT_BITMODE_ASYNC_BITBANG), FT_OK);
  ASSERT_EQ(m_chip->log->opened.size(), 1u);
  // A reference into the log. It is used before the next chip call, which adds an entry and may
  // move the earlier ones.
  const ftd2xx::ChipAddress& a = m_chip->log->opened[0];
  EXPECT_EQ(a.bus, 1);
  EXPECT_EQ(a.deviceNumber, 2);
  EXPECT_EQ(a.interfaceNumber, 1);
  EXPECT_EQ(a.vendorId, 0x0403);
  EXPECT_EQ(a.productId, 0x6010);
  // Exactly one call, with the mask and the mode in this order.
  EXPECT_EQ(m_chip->log->bitModes, (std::vector<std::pair<int, int>>{{0xF0, 0x01}}));
  UCHAR pins = 0;
  EXPECT_EQ(FT_GetBitMode(h, &pins), FT_OK);
  EXPECT_EQ(pins, 0xA5);
  WORD word = 0;
  EXPECT_EQ(FT_ReadEE(h, 3, &word), FT_OK);
  // The fake answers 0x4000 plus the offset, so this also shows that offset 3 arrived unchanged.
  EXPECT_EQ(word, 0x4003);
  DWORD chipId = 0;
  EXPECT_EQ(FTID_GetChipIDFromHandle(h, &chipId), FTID_SUCCESS);
  EXPECT_EQ(chipId, 0x8E3C61D2u);

  // Still reads and writes, at the speed set before.
  ASSERT_EQ(FT_SetTimeouts(h, 1000, 1000), FT_OK);
  DWORD n = 0;
  ASSERT_EQ(FT_Write(h, "ok", 2, &n), FT_OK);
  EXPECT_EQ(peerRead(3, 2), "ok");
  // The tty was taken up again at the speed set before (the pair shares its settings).
  EXPECT_EQ(ptySpeed(master(3)), 115200u);

  // Any negative code would do. The chip opens but each call on it fails, and each library call
  // reports that with a status of its own.
  m_chip->result = -4;
  EXPECT_EQ(FT_SetBitMode(h, 0xFF, FT_BITMODE_RESET), FT_IO_ERROR);
  EXPECT_EQ(FT_ReadEE(h, 0, &word), FT_EEPROM_READ_FAILED);
  EXPECT_EQ(FTID_GetChipIDFromHandle(h, &chipId), FTID_IO_ERROR);
  // Now the open itself fails, which is reported differently from a failing call: not supported
  // instead of an I/O error.
  m_chip->reachable = false;
  EXPECT_EQ(FT_SetBitMode(h, 0xFF, FT_BITMODE_RESET), FT_NOT_SUPPORTED);
  // The tty must come back after failed chip calls too, or this write would have no line to go to.
  ASSERT_EQ(FT_Write(h, "on", 2, &n), FT_OK);
  EXPECT_EQ(peerRead(3, 2), "on");
  EXPECT_EQ(FT_Close(h), FT_OK);
}

TEST_F(Ftd2xx, ChipIdLibraryByIndex) {
  DWORD count = 0;
  ASSERT_EQ(FTID_GetNumDevices(&count), FTID_SUCCESS);
  EXPECT_EQ(count, 4u);
  char serial[16], description[64];
  DWORD loc = 0, chipId = 0;
  ASSERT_EQ(FTID_GetDeviceSerialNumber(1, serial, 16), FTID_SUCCESS);
  EXPECT_STREQ(serial, "A600ABCE");
  ASSERT_EQ(FTID_GetDeviceDescription(2, description, 64), FTID_SUCCESS);
  EXPECT_STREQ(description, "Dual RS232-HS A");
  ASSERT_EQ(FTID_GetDeviceLocationID(1, &loc), FTID_SUCCESS);
  EXPECT_EQ(loc, 0x123u);
  ASSERT_EQ(FTID_GetDeviceChipID(1, &chipId), FTID_SUCCESS);
  EXPECT_EQ(chipId, 0x8E3C61D2u);
  // Serial, description and location were answered without touching the chip; just the chip ID
  // needed an open.
  ASSERT_EQ(m_chip->log->opened.size(), 1u);
  EXPECT_EQ(m_chip->log->opened[0].serial, "A600ABCE");

  struct Case {
    const char* label;
    FTID_STATUS got, expected;
  };
  // The calls run while this table is being filled, with the chip still reachable and answering.
  // The 4-byte buffer is too small for the eight characters of the serial and its end, and 77 is
  // not a handle that an open returned.
  const Case cases[] = {
      {"index past the list", FTID_GetDeviceChipID(4, &chipId), FTID_DEVICE_NOT_FOUND},
      {"null chip ID", FTID_GetDeviceChipID(0, nullptr), FTID_PASSED_NULL_POINTER},
      {"null buffer", FTID_GetDeviceSerialNumber(0, nullptr, 16), FTID_PASSED_NULL_POINTER},
      {"small buffer", FTID_GetDeviceSerialNumber(0, serial, 4), FTID_BUFFER_SIZE_TOO_SMALL},
      {"invalid handle", FTID_GetChipIDFromHandle(reinterpret_cast<FT_HANDLE>(77), &chipId), FTID_INVALID_HANDLE},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.label;
  m_chip->reachable = false;
  EXPECT_EQ(FTID_GetDeviceChipID(0, &chipId), FTID_DEVICE_NOT_OPENED);
  // Made reachable again so that the next failure comes from the read of the ID and not from the
  // open.
  m_chip->reachable = true;
  m_chip->result = -3;
  EXPECT_EQ(FTID_GetDeviceChipID(0, &chipId), FTID_IO_ERROR);

  char text[256];
  ASSERT_EQ(FTID_GetErrorCodeString("EN", FTID_IO_ERROR, text, 256), FTID_SUCCESS);
  EXPECT_STREQ(text, "FTID_IO_ERROR");
  EXPECT_EQ(FTID_GetErrorCodeString("DE", FTID_IO_ERROR, text, 256), FTID_INVALID_LANGUAGE_CODE);
  EXPECT_EQ(FTID_GetErrorCodeString("EN", 999, text, 256), FTID_INVALID_STATUS_CODE);
  ASSERT_EQ(FTID_GetDllVersion(text, 100), FTID_SUCCESS);
  // Checks the start of the text alone, because the rest depends on the libftdi1 in use.
  EXPECT_EQ(std::string(text).rfind("libftdi1 1.", 0), 0u) << text;
}

// Data bits, parity, modem lines, breaks and line errors, which a pty cannot show, on a fake
// line under the converter's node.
TEST_F(FtTree, LineSettingsModemLinesAndErrorsOnAFakeLine) {
  devenum::testing::FakeUsbSerial d = converter("ttyUSB7", "1", "FAKE1");
  // Added to the tree directly and not through addConverter, which would put a pty under the node.
  m_tree->addUsbSerial(d);
  m_tree->addDevNode("ttyUSB7", "/dev/ttyFAKE7-ftd2xx");  // served by the fake line, no file
  auto line = std::make_shared<comm::testing::FakeLineState>();
  // The fake line has to be installed before the open, which looks for it under this name.
  comm::testing::FakeLineInstall install("/dev/ttyFAKE7-ftd2xx", line);
  FT_HANDLE h = nullptr;
  char serial[] = "FAKE1";
  ASSERT_EQ(FT_OpenEx(serial, FT_OPEN_BY_SERIAL_NUMBER, &h), FT_OK);

  ASSERT_EQ(FT_SetDataCharacteristics(h, FT_BITS_7, FT_STOP_BITS_2, FT_PARITY_EVEN), FT_OK);
  comm::LineSettings s = line->settings();
  EXPECT_EQ(s.dataBits, 7);
  EXPECT_EQ(s.parity, EVENPARITY);
  EXPECT_EQ(s.stopBits, TWOSTOPBITS);
  ASSERT_EQ(FT_SetFlowControl(h, FT_FLOW_RTS_CTS, 0, 0), FT_OK);
  EXPECT_TRUE(line->settings().rtsCts);
  ASSERT_EQ(FT_SetFlowControl(h, FT_FLOW_XON_XOFF, 0x11, 0x13), FT_OK);
  // Changing the mode must also switch the earlier one off.
  EXPECT_FALSE(line->settings().rtsCts);
  EXPECT_TRUE(line->settings().xonXoffOut);
  ASSERT_EQ(FT_SetFlowControl(h, FT_FLOW_NONE, 0, 0), FT_OK);
  // The line now refuses higher rates. The failed change to 230400 must be reported and leave
  // 115200 in force.
  line->refuseBaudAbove(115200);
  EXPECT_EQ(FT_SetBaudRate(h, 115200), FT_OK);
  EXPECT_EQ(FT_SetBaudRate(h, 230400), FT_INVALID_BAUD_RATE);
  EXPECT_EQ(line->settings().baud, 115200u);

  struct Lines {
    FT_STATUS (*call)(FT_HANDLE);
    int outputs;
  };
  // An open raises both, as a tty open does.
  EXPECT_EQ(line->outputs() & (comm::kLineDtr | comm::kLineRts), comm::kLineDtr | comm::kLineRts);
  // Each row builds on the one before, so the order matters: from both lines raised, DTR drops,
  // then RTS, then each is raised again. A call that touched the other line would show in the
  // mask.
  const Lines lines[] = {{FT_ClrDtr, comm::kLineRts}, {FT_ClrRts, 0}, {FT_SetDtr, comm::kLineDtr},
                         {FT_SetRts, comm::kLineDtr | comm::kLineRts}};
  for (const Lines& l : lines) {
    ASSERT_EQ(l.call(h), FT_OK);
    EXPECT_EQ(line->outputs() & (comm::kLineDtr | comm::kLineRts), l.outputs);
  }
  ASSERT_EQ(FT_SetBreakOn(h), FT_OK);
  EXPECT_TRUE(line->breakOn());
  ASSERT_EQ(FT_SetBreakOff(h), FT_OK);
  EXPECT_FALSE(line->breakOn());

  DWORD status = 0;
  line->setInputs(comm::kLineCts | comm::kLineDcd);
  ASSERT_EQ(FT_GetModemStatus(h, &status), FT_OK);
  EXPECT_EQ(status, FT_MODEM_STATUS_CTS | FT_MODEM_STATUS_DCD);
  line->injectFrameError();
  line->injectParityError();
  // The library needs a moment to pick up the injected errors.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // A status call in between keeps the errors for the modem status.
  DWORD rx = 0, tx = 0, events = 0;
  ASSERT_EQ(FT_GetStatus(h, &rx, &tx, &events), FT_OK);
  ASSERT_EQ(FT_GetModemStatus(h, &status), FT_OK);
  // The line errors sit in the second byte of the status, above the modem lines, and are compared
  // apart from them.
  EXPECT_EQ(status & 0xFF00, FT_LINE_STATUS_FE | FT_LINE_STATUS_PE);
  ASSERT_EQ(FT_GetModemStatus(h, &status), FT_OK);
  EXPECT_EQ(status & 0xFF00, 0u) << "reported once";
  line->injectBreak();
  line->injectOverrun();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(FT_GetModemStatus(h, &status), FT_OK);
  // Again just the new errors: the frame and parity errors reported before must not come back.
  EXPECT_EQ(status & 0xFF00, FT_LINE_STATUS_BI | FT_LINE_STATUS_OE);

  CEvent event(FALSE, FALSE);
  ASSERT_EQ(FT_SetEventNotification(h, FT_EVENT_MODEM_STATUS, &event), FT_OK);
  // Gives the notification time to start watching, so that the change of lines below comes after
  // it.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // Raises DSR and drops CTS and DCD, which were set before, so the state really changes.
  line->setInputs(comm::kLineDsr);
  EXPECT_TRUE(event.Lock(2000));
  EXPECT_EQ(FT_Close(h), FT_OK);
}

}  // namespace
