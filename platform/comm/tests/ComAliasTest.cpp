// COM names and the alias table; the system's error texts; DCB strings; port lists.
#include "comm/ComAlias.h"

#include "afx/ProfileSettings.h"
#include "comm/Comm.h"
#include "comm/testing/PtyPeer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

using namespace comm::testing;

// Exercises the COM-name parser, the alias table, the system's error texts, DCB strings and events
// through their public calls. The two tests that touch the table create a TempSettings first, so
// that lookups, listings and the INI file work on this test's own entries. In the port-list test a
// PtyPeer adds an entry of its own, which the listing and the default configuration then find. The
// other tests are tables of input and expected result, or a single sequence on two events.
TEST(ComAlias, NamesGiveTheirNumbers) {
  struct Case {
    const char* name;
    int number;
  };
  const Case cases[] = {{"COM7", 7},       {"com12", 12},    {"\\\\.\\COM3", 3}, {"\\\\.\\com255", 255},
                        {"COM256", 0},     {"COM0", 0},      {"COM007", 0},      {"COM", 0},
                        {"COM1x", 0},      {"LPT1", 0},      {"\\\\.\\", 0},     {"", 0},
                        {"/dev/ttyS0", 0}, {"COM1:", 0}};
  for (const Case& c : cases) EXPECT_EQ(comm::comNumberOf(CString(c.name)), c.number) << c.name;
}

TEST(ComAlias, TheTableIsKeptInTheSettingsFile) {
  TempSettings settings;
  EXPECT_TRUE(comm::comAliases().empty());
  ASSERT_TRUE(comm::setComAlias(7, "/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0"));
  ASSERT_TRUE(comm::setComAlias(3, "/dev/ttyUSB0"));
  ASSERT_TRUE(comm::setComAlias(7, "/dev/ttyUSB1"));  // replaced
  // The refused calls cover a number below and above 1 to 255, a path that is not absolute and an
  // empty path. None may leave an entry, which the comparison with the expected table checks.
  EXPECT_FALSE(comm::setComAlias(0, "/dev/ttyS0"));
  EXPECT_FALSE(comm::setComAlias(256, "/dev/ttyS0"));
  EXPECT_FALSE(comm::setComAlias(4, "ttyS0"));
  EXPECT_FALSE(comm::setComAlias(4, ""));
  // Ordered by number although 7 was set first, and with one entry for 7, as the second call
  // replaced its path.
  const std::vector<std::pair<int, std::string>> expected = {{3, "/dev/ttyUSB0"}, {7, "/dev/ttyUSB1"}};
  EXPECT_EQ(comm::comAliases(), expected);
  EXPECT_EQ(comm::comNumberForPath("/dev/ttyUSB1"), 7);
  EXPECT_EQ(comm::comNumberForPath("/dev/ttyUSB9"), 0);
  // A COM name goes through the table: the prefix is dropped and 3 gives /dev/ttyUSB0, while 4 has
  // no entry and gives an empty string. An absolute path passes through unchanged without needing
  // an entry; a relative one gives an empty string.
  EXPECT_EQ(comm::resolveComName(CString("\\\\.\\COM3")), "/dev/ttyUSB0");
  EXPECT_EQ(comm::resolveComName(CString("COM4")), "");
  EXPECT_EQ(comm::resolveComName(CString("/dev/ttyACM0")), "/dev/ttyACM0");
  EXPECT_EQ(comm::resolveComName(CString("relative/tty")), "");
  // In the INI file, where another run of the program finds it.
  std::ifstream in(settings.folder() + "/settings.ini");
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function instead of a string.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("COM3=/dev/ttyUSB0"), std::string::npos) << text;
  EXPECT_TRUE(comm::removeComAlias(3));
  // The second removal finds no entry and says so by returning false; the entry for 7 is left
  // alone.
  EXPECT_FALSE(comm::removeComAlias(3));
  EXPECT_EQ(comm::comAliasPath(3), "");
  EXPECT_EQ(comm::comAliases().size(), 1u);
}

TEST(ComAlias, PortListsComeFromTheTable) {
  TempSettings settings;
  ULONG numbers[4] = {};
  // Starts at 99 so that the 0 expected below can only come from the call, which writes the count
  // even when it fails.
  ULONG found = 99;
  EXPECT_EQ(GetCommPorts(numbers, 4, &found), ULONG(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(found, 0u);
  PtyPeer peer(7, false);  // in this test's settings file
  ASSERT_TRUE(comm::setComAlias(2, "/dev/ttyS31"));
  EXPECT_EQ(comm::comAliasPath(7), peer.slavePath());
  // Room for one number but two ports known: the call fails with ERROR_MORE_DATA, and found holds
  // 2, the size a second call needs.
  EXPECT_EQ(GetCommPorts(numbers, 1, &found), ULONG(ERROR_MORE_DATA));
  EXPECT_EQ(found, 2u);
  ASSERT_EQ(GetCommPorts(numbers, 4, &found), ULONG(ERROR_SUCCESS));
  // Ascending by number, although 7 was registered before 2.
  EXPECT_EQ(numbers[0], 2u);
  EXPECT_EQ(numbers[1], 7u);
  // The default configuration needs the device present, not opened.
  COMMCONFIG cfg{};
  DWORD size = sizeof cfg;
  ASSERT_TRUE(GetDefaultCommConfigW(u"COM7", &cfg, &size));
  EXPECT_EQ(cfg.dcb.BaudRate, 9600u);
  EXPECT_EQ(cfg.dcb.ByteSize, 8);
  // No alias exists for 9, so there is no device to describe.
  EXPECT_FALSE(GetDefaultCommConfigW(u"COM9", &cfg, &size));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  HANDLE h = OpenCommPort(7, GENERIC_READ | GENERIC_WRITE, 0);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  comm::removeComAlias(2);
}

TEST(CommErrors, SystemTextsForTheCodesPortsGive) {
  struct Case {
    DWORD code;
    const char* text;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
      {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
      {ERROR_INVALID_HANDLE, "The handle is invalid.\r\n"},
      {ERROR_INVALID_PARAMETER, "The parameter is incorrect.\r\n"},
      {ERROR_OPERATION_ABORTED,
       "The I/O operation has been aborted because of either a thread exit or an application request.\r\n"},
      {ERROR_IO_INCOMPLETE, "Overlapped I/O event is not in a signaled state.\r\n"},
      {ERROR_IO_PENDING, "Overlapped I/O operation is in progress.\r\n"},
  };
  for (const Case& c : cases) {
    char16_t buf[256];
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, c.code,
                                   MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buf, 256, nullptr);
    EXPECT_EQ(CString(buf).toUtf8(), c.text) << c.code;
    // The count leaves out the terminating zero. The texts are plain ASCII, so UTF-16 units and
    // bytes agree: "Access is denied." with its line end gives 19.
    EXPECT_EQ(n, std::strlen(c.text));
  }
  char16_t small[8];
  // The text needs 19 characters and a terminator, so a buffer of 8 fails with 0 instead of
  // receiving a cut text.
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, small, 8, nullptr), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  char16_t buf[64];
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 123456, 0, buf, 64, nullptr), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MR_MID_NOT_FOUND));
}

TEST(CommDcbText, DefinitionsFillTheDcb) {
  struct Case {
    const char* text;
    BOOL ok;
    DWORD baud;
    BYTE parity, bits, stop;
  };
  // Two forms are accepted, keywords and the short comma list, either with a port name and colon
  // in front. Parity letters may be in either case, and the short form's 96 stands for 9600. An
  // unknown keyword is refused like a bad value.
  const Case cases[] = {
      {"baud=9600 parity=N data=8 stop=1", TRUE, 9600, NOPARITY, 8, ONESTOPBIT},
      {"baud=1200 parity=E data=7 stop=2", TRUE, 1200, EVENPARITY, 7, TWOSTOPBITS},
      {"baud=250000 parity=o data=5 stop=1.5", TRUE, 250000, ODDPARITY, 5, ONE5STOPBITS},
      {"COM1: baud=19200 parity=M data=8 stop=1", TRUE, 19200, MARKPARITY, 8, ONESTOPBIT},
      {"9600,n,8,1", TRUE, 9600, NOPARITY, 8, ONESTOPBIT},
      {"96,e,7,2", TRUE, 9600, EVENPARITY, 7, TWOSTOPBITS},
      {"COM2:115200,s,8,1", TRUE, 115200, SPACEPARITY, 8, ONESTOPBIT},
      {"baud=x", FALSE, 0, 0, 0, 0},
      {"baud=9600 parity=Q", FALSE, 0, 0, 0, 0},
      {"baud=9600 data=9", FALSE, 0, 0, 0, 0},
      {"baud=9600 stop=3", FALSE, 0, 0, 0, 0},
      {"baud=9600 colour=red", FALSE, 0, 0, 0, 0},
      {"9600,n,4,1", FALSE, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    DCB d{};
    // A marker: a refused text has to leave it at 1, even where a valid baud=9600 comes before the
    // faulty word, so nothing is stored until the whole text has been accepted.
    d.BaudRate = 1;
    const std::string s = c.text;
    const std::u16string w(s.begin(), s.end());
    EXPECT_EQ(BuildCommDCBW(w.c_str(), &d), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_EQ(d.BaudRate, 1u) << c.text;  // untouched
      continue;
    }
    EXPECT_EQ(d.BaudRate, c.baud) << c.text;
    EXPECT_EQ(d.Parity, c.parity) << c.text;
    EXPECT_EQ(d.ByteSize, c.bits) << c.text;
    EXPECT_EQ(d.StopBits, c.stop) << c.text;
    // The DCB started zeroed, so this bit was set by the call.
    EXPECT_EQ(d.fBinary, 1u);
    EXPECT_EQ(d.fOutxCtsFlow, 0u);
  }
}

TEST(CommEvents, EventsSignalResetAndTimeOut) {
  // The second argument selects manual reset, the third the initial state: this event starts
  // unsignaled and stays signaled once set, while the next one starts signaled and releases a
  // single wait.
  HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE automatic = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(manual, 0), DWORD(WAIT_TIMEOUT));
  EXPECT_EQ(WaitForSingleObject(automatic, 0), DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(automatic, 0), DWORD(WAIT_TIMEOUT));  // reset by the wait
  SetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(manual, 0), DWORD(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(manual, 0), DWORD(WAIT_OBJECT_0));
  ResetEvent(manual);
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SetEvent(manual);
  });
  // The 5000 ms are only a limit; the wait ends when the other thread sets the event after about
  // 20 ms.
  EXPECT_EQ(WaitForSingleObject(manual, 5000), DWORD(WAIT_OBJECT_0));
  // Joined before the handle is closed, since the thread uses it.
  setter.join();
  EXPECT_TRUE(CloseHandle(manual));
  EXPECT_EQ(WaitForSingleObject(manual, 0), DWORD(WAIT_FAILED));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  CloseHandle(automatic);
}
