#include "acquisition/ports/serial_port/MeComEnumser.h"

#include "acquisition/ports/serial_port/tests/SerialPortDiscoveryFixture.h"
#include "afx/Clock.h"
#include "comm/testing/CommTestUtil.h"
#include "devenum/DeviceEnum.h"

#include <gtest/gtest.h>

using serial_port_testing::DiscoveryTest;
using serial_port_testing::usbSerial;

namespace {

struct Enumser : CMeComEnumser {
  using CMeComEnumser::comNumberOfName;
  using CMeComEnumser::IsNumeric;
};

}  // namespace

TEST(MeComEnumser, NumericTextsAndComNames) {
  struct Case {
    const char* text;
    bool colon;
    bool numeric;
    UINT com;  // the number of "COM" + text
  };
  const Case cases[] = {
      {"", true, false, 0},      {"12", false, true, 12},  {"12:", true, true, 12}, {"12:", false, false, 0},
      {"X", true, false, 0},     {"3a", false, false, 0},  {"255", false, true, 255}, {":", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Enumser::IsNumeric(c.text, c.colon), c.numeric);
    EXPECT_EQ(Enumser::IsNumeric(CString(c.text).toUtf16().c_str(), c.colon), c.numeric);
    EXPECT_EQ(Enumser::comNumberOfName(u"COM" + CString(c.text).toUtf16(), c.colon), c.com);
  }
  // Any case of "COM"; the bare prefix and other device names are no ports.
  EXPECT_EQ(Enumser::comNumberOfName(u"com12", false), 12u);
  EXPECT_EQ(Enumser::comNumberOfName(u"COM", true), 0u);
  EXPECT_EQ(Enumser::comNumberOfName(u"LPT1:", true), 0u);
  EXPECT_EQ(Enumser::comNumberOfName(u"COMX", false), 0u);
}

// Each method reads its own source: the pty behind COM7 is the only real device node, the
// fake tree's nodes are plain files (ttyS47, unlike ttyS0, exists on no machine); COM9 is
// registered but gone.
TEST_F(DiscoveryTest, TheReportListsWhatEachMethodSees) {
  tree.addUsbSerial(usbSerial("ttyUSB0", "1", "A600ABCD"));
  tree.addPlatformSerial("ttyS47");
  tree.addVirtualTty("tty1");
  devenum::testing::FakeUsbSerial acm = usbSerial("ttyACM0", "2", "8503", 0x0043);
  acm.driver = "cdc_acm";
  acm.vendorId = 0x2341;
  tree.addUsbSerial(acm);  // no COM name: no method gives it a number
  comm::testing::PtyPeer pty(7);
  ASSERT_TRUE(pty.ok());
  ASSERT_TRUE(comm::setComAlias(3, "/dev/ttyUSB0"));
  ASSERT_TRUE(comm::setComAlias(1, "/dev/ttyS47"));
  ASSERT_TRUE(comm::setComAlias(9, "/dev/ttyUSB9"));

  afx::VirtualClock clock;
  afx::ScopedClock inUse(clock);
  const CString expected =
      "CreateFile method reports\n"
      "COM7\n"
      " Time taken: 0 ms\n"
      "QueryDosDevice method reports\n"
      "COM1\n"
      "COM3\n"
      " Time taken: 0 ms\n"
      "GetDefaultCommConfig method reports\n"
      "COM7\n"
      " Time taken: 0 ms\n"
      "Device Manager (SetupAPI - GUID_DEVINTERFACE_COMPORT) reports\n"
      "COM3 <USB Serial Port>\n"
      " Time taken: 0 ms\n"
      "Device Manager (SetupAPI - Ports Device information set) reports\n"
      "COM1 <Communications Port>\n"
      "COM3 <USB Serial Port>\n"
      " Time taken: 0 ms\n"
      "EnumPorts method reports\n"
      "COM3 <usb-FTDI_FT232R_USB_UART_A600ABCD-if00-port0>\n"
      " Time taken: 0 ms\n"
      "WMI method reports\n"
      "COM1 <Communications Port (COM1)>\n"
      "COM3 <USB Serial Port (COM3)>\n"
      " Time taken: 0 ms\n"
      "ComDB method reports\n"
      "COM1\n"
      "COM3\n"
      "COM7\n"
      "COM9\n"
      " Time taken: 0 ms\n"
      "Registry method reports\n"
      "COM3\n"
      " Time taken: 0 ms\n"
      "UsingGetCommPorts method reports\n"
      "COM1\n"
      "COM3\n"
      "COM7\n"
      "COM9\n"
      " Time taken: 0 ms\n";
  EXPECT_EQ(CMeComEnumser().getComInfo(), expected);
}

// The serial-port class's instances: a device ID of "COM" and digits (a colon allowed) gives the
// number, the friendly name the name; other IDs give no port.
TEST_F(DiscoveryTest, WmiListsTheTtysByTheirDeviceIds) {
  struct Case {
    const char* tty;
    const char* deviceId;
    UINT number;  // 0: not listed
  } cases[] = {{"ttyS40", "COM5:", 5}, {"ttyS41", "com8", 8}, {"ttyS42", "COMX", 0},
               {"ttyS43", "COM", 0},   {"ttyS44", "LPT1", 0}, {"ttyS45", "", 0}};
  for (const Case& c : cases) tree.addPlatformSerial(c.tty);
  devenum::setComAliasLookup([&](const devenum::TtyDevice& tty) {
    for (const Case& c : cases)
      if (tty.name == c.tty) return std::string(c.deviceId);
    return std::string();
  });
  CMeComPortNames ports = {{99, u"stale"}};
  const HRESULT hr = CMeComEnumser::UsingWMI(ports);
  devenum::setComAliasLookup(nullptr);
  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(ports, (CMeComPortNames{{5, u"Communications Port (COM5:)"}, {8, u"Communications Port (com8)"}}));
}

TEST_F(DiscoveryTest, WithoutPortsOnlyHeadingsAndTimes) {
  afx::VirtualClock clock;
  afx::ScopedClock inUse(clock);
  const CString report = CMeComEnumser().getComInfo();
  const char* headings[] = {"CreateFile method reports\n",
                            "QueryDosDevice method reports\n",
                            "GetDefaultCommConfig method reports\n",
                            "Device Manager (SetupAPI - GUID_DEVINTERFACE_COMPORT) reports\n",
                            "Device Manager (SetupAPI - Ports Device information set) reports\n",
                            "EnumPorts method reports\n",
                            "WMI method reports\n",
                            "ComDB method reports\n",
                            "Registry method reports\n",
                            "UsingGetCommPorts method reports\n"};
  CString expected;
  for (const char* heading : headings) {
    expected += heading;
    expected += " Time taken: 0 ms\n";
  }
  EXPECT_EQ(report, expected);
}

// A device tree that cannot be read fails the methods that walk it, with their failure lines;
// the others still run.
TEST(MeComEnumser, AnUnreadableTreeFailsOnlyTheTreeMethods) {
  testsupport::TempDir dir;
  comm::testing::TempSettings settings;
  afx::sys::setSystemRoot(dir.path() + "/missing");
  afx::VirtualClock clock;
  afx::ScopedClock inUse(clock);
  const CString report = CMeComEnumser().getComInfo();
  afx::sys::setSystemRoot("/");
  for (const char* line : {"CEnumerateSerial::UsingQueryDosDevice failed, Error:3\n",
                           "CEnumerateSerial::UsingSetupAPI1 failed, Error:2\n",
                           "CEnumerateSerial::UsingSetupAPI2 failed, Error:2\n",
                           "CEnumerateSerial::UsingEnumPorts failed, Error:2\n",
                           "CEnumerateSerial::UsingWMI failed, Error:80070002\n",
                           "CEnumerateSerial::UsingRegistry failed, Error:2\n"})
    EXPECT_GE(report.Find(CString(line)), 0) << line;
  EXPECT_LT(report.Find(CString("UsingComDB failed")), 0);
  EXPECT_TRUE(report.toUtf8().ends_with("UsingGetCommPorts method reports\n Time taken: 0 ms\n"));
}

// No method opens a port (an open raises DTR and RTS), not even one that another program holds.
TEST_F(DiscoveryTest, NoMethodOpensAPort) {
  tree.addUsbSerial(usbSerial("ttyUSB0", "1", "A600ABCD"));
  comm::testing::PtyPeer pty(7);
  ASSERT_TRUE(pty.ok());
  ASSERT_TRUE(comm::setComAlias(3, "/dev/ttyUSB0"));
  serial_port_testing::OpenWatch watch;
  ASSERT_TRUE(watch.watch(dir.path() + "/dev"));
  ASSERT_TRUE(watch.watch(pty.slavePath()));
  CMeComEnumser().getComInfo();
  EXPECT_EQ(watch.opens(), 0);

  // Held open by someone else, COM7 is still listed.
  HANDLE held = comm::testing::openCom(pty.comName());
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_GE(watch.opens(), 1);  // the watch sees a real open
  std::vector<UINT> ports;
  EXPECT_TRUE(CMeComEnumser::UsingCreateFile(ports));
  EXPECT_EQ(ports, std::vector<UINT>{7});
  CloseHandle(held);
}
