#include "acquisition/ports/serial_port/FaceMegSerialPort.h"

#include "acquisition/ports/serial_port/MegSerialPortqv.h"
#include "acquisition/ports/serial_port/tests/SerialPortDiscoveryFixture.h"
#include "comm/testing/CommTestUtil.h"
#include "usb/testing/FakeUsbTransport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using serial_port_testing::DiscoveryTest;
using serial_port_testing::usbSerial;

namespace {

std::vector<CString> openedNames(const CFaceMegSerialPort& face) { return face.m_openedNames; }

}  // namespace

// ---- base layer: names, indices, current port ----

TEST(FaceMegSerialPort, DeviceNamesAndClampedIndices) {
  CFaceMegSerialPortqv face;
  EXPECT_EQ(face.m_deviceNames[0], CString("\\\\.\\COM1"));
  EXPECT_EQ(face.m_deviceNames[255], CString("\\\\.\\COM256"));
  const std::pair<int, const char*> names[] = {{300, "\\\\.\\COM256"}, {-5, "\\\\.\\COM1"}, {6, "\\\\.\\COM7"}};
  for (const auto& [index, name] : names) EXPECT_EQ(face.getSelectPortName(index), CString(name)) << index;

  // No port: the readers answer "none" and setCurrentSerialPort changes nothing.
  EXPECT_EQ(face.getCurrentSPNameID(), -1);
  EXPECT_EQ(face.getSerialPort4Id(-1, 1), nullptr);
  EXPECT_EQ(face.setCurrentSerialPort(2), 0);
  EXPECT_EQ(face.m_nCurrentIndex, 0);
}

TEST(FaceMegSerialPort, CurrentIndexIsPulledBackIntoThePorts) {
  comm::testing::TempSettings settings;  // a port object writes its profile entry when it goes
  CFaceMegSerialPortqv face;
  for (const char* name : {"COM1", "COM2", "COM3"}) ASSERT_EQ(face.acquireCom(name), 1);
  face.m_nCurrentIndex = 7;
  EXPECT_EQ(face.getCurrentSPNameID(), -1);
  EXPECT_EQ(face.m_nCurrentIndex, 2);
  EXPECT_EQ(face.getCurrentSPNameID(), 2);
  // "None" after a scan that opened nothing stays so until a port is chosen.
  face.m_nCurrentIndex = -1;
  EXPECT_EQ(face.getCurrentSPNameID(), -1);
  EXPECT_EQ(face.m_nCurrentIndex, -1);

  struct Case {
    int index, clamp;
    int expected;  // index into the array, -1 for null
  };
  face.m_nCurrentIndex = 1;
  const Case cases[] = {{-1, 0, 1}, {-1, 1, 1}, {5, 1, 2}, {5, 0, -1}, {-3, 1, 0}, {-3, 0, -1}, {0, 0, 0}};
  for (const Case& c : cases) {
    CMegSerialPortqv* expected = c.expected < 0 ? nullptr : face.m_arrPorts[c.expected];
    EXPECT_EQ(face.getSerialPort4Id(c.index, c.clamp), expected) << c.index << "," << c.clamp;
  }
  EXPECT_EQ(face.setCurrentSerialPort(9), 2);
  EXPECT_EQ(face.setCurrentSerialPort(-4), 0);
  EXPECT_EQ(face.findPort4Name("COM2"), face.m_arrPorts[1]);
  EXPECT_EQ(face.findPort4Name("com2"), nullptr);  // case-sensitive
}

// ---- reservation ----

TEST(FaceMegSerialPort, ReservationByName) {
  comm::testing::TempSettings settings;  // a port object writes its profile entry when it goes
  CFaceMegSerialPortqv face;
  EXPECT_EQ(face.isLocked("COM4"), 0);
  EXPECT_EQ(face.acquireCom("COM4"), 1);
  EXPECT_EQ(face.acquireCom("COM4"), 0);
  EXPECT_EQ(face.isLocked("COM4"), 1);
  // A reserved port is a port object that is not open.
  ASSERT_EQ(face.m_arrPorts.GetSize(), 1);
  EXPECT_FALSE(face.m_arrPorts[0]->isOpen());
  EXPECT_EQ(face.releaseCom("COM4"), 1);
  EXPECT_EQ(face.releaseCom("COM4"), 0);
  EXPECT_EQ(face.isLocked("COM4"), 0);
  EXPECT_EQ(face.acquireCom("COM4"), 1);
  // Names are reserved as they are spelt: another spelling is another name, and releasing it
  // leaves "COM4" reserved.
  for (const char* other : {"\\\\.\\COM4", "com4", "COM40"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(face.isLocked(other), 0);
    EXPECT_EQ(face.releaseCom(other), 0);
    EXPECT_EQ(face.acquireCom(other), 1);
    EXPECT_EQ(face.acquireCom(other), 0);
  }
  EXPECT_EQ(face.m_arrPorts.GetSize(), 4);
  EXPECT_EQ(face.releaseCom("com4"), 1);
  EXPECT_EQ(face.isLocked("COM4"), 1) << "a name keeps its owner when another spelling goes";
  EXPECT_EQ(face.findPort4Name("COM4"), face.m_arrPorts[0]);
}

// Threads racing for the same names: each name gets exactly one owner, and the array holds
// exactly the names reserved.
TEST(FaceMegSerialPort, ReservationUnderTwoThreads) {
  comm::testing::TempSettings settings;  // a port object writes its profile entry when it goes
  CFaceMegSerialPortqv face;
  constexpr int kNames = 20;
  std::atomic<int> won[2] = {0, 0};
  std::atomic<bool> go{false};
  auto racer = [&](int who) {
    while (!go.load()) std::this_thread::yield();
    for (int round = 0; round < 10; ++round) {
      for (int i = 0; i < kNames; ++i) {
        const CString name = CString::Formatted("COM%d", i + 1);
        if (face.acquireCom(name)) {
          ++won[who];
          EXPECT_EQ(face.isLocked(name), 1);
          if (round < 9) {
            EXPECT_EQ(face.releaseCom(name), 1);  // a released name is free again
          }
        }
      }
    }
  };
  std::thread a(racer, 0), b(racer, 1);
  go = true;
  a.join();
  b.join();
  // Whatever the interleaving, each name ends held once: the last round keeps what it won.
  std::vector<CString> held;
  for (CMegSerialPortqv* port : face.m_arrPorts) held.push_back(port->m_strPortName);
  std::sort(held.begin(), held.end());
  EXPECT_EQ(std::adjacent_find(held.begin(), held.end()), held.end());
  EXPECT_EQ(held.size(), static_cast<size_t>(kNames));
  EXPECT_GE(won[0] + won[1], kNames);
}

// ---- scans and opens on ptys ----

class FacePtyTest : public DiscoveryTest {
 protected:
  void SetUp() override {
    ports.push_back(std::make_unique<comm::testing::PtyPeer>(7));
    ports.push_back(std::make_unique<comm::testing::PtyPeer>(8));
    for (auto& p : ports) ASSERT_TRUE(p->ok());
    ASSERT_TRUE(comm::setComAlias(9, "/dev/ttyUSB9"));  // registered, not present
  }
  std::vector<std::unique_ptr<comm::testing::PtyPeer>> ports;
  testsupport::MessageBoxRecorder boxes;
};

// Two spellings of one device are two reservations; the second holder fails at its exclusive
// open, so the device still has one user.
TEST_F(FacePtyTest, TwoSpellingsOfOnePortReserveButOnlyOneOpens) {
  CFaceMegSerialPortqv face;
  ASSERT_EQ(face.acquireCom("COM7"), 1);
  ASSERT_EQ(face.acquireCom("\\\\.\\COM7"), 1);
  CMegSerialPortqv* first = face.findPort4Name("COM7");
  CMegSerialPortqv* second = face.findPort4Name("\\\\.\\COM7");
  ASSERT_TRUE(first && second && first != second);
  EXPECT_EQ(first->openSynRW(first->m_strPortName, 1), 1);
  EXPECT_EQ(second->openSynRW(second->m_strPortName, 1), 0);
  EXPECT_TRUE(first->isOpenSyn());
  EXPECT_FALSE(second->isOpenSyn());
  EXPECT_EQ(face.releaseCom("\\\\.\\COM7"), 1);
  EXPECT_EQ(face.releaseCom("COM7"), 1);
}

TEST_F(FacePtyTest, OpenAllPortsOpensThePresentOnes) {
  CFaceMegSerialPortqv face;
  EXPECT_EQ(face.openAllPorts(1), 2);
  EXPECT_EQ(face.m_nOpenMode, 1);
  EXPECT_EQ(face.m_nCurrentIndex, 1);
  EXPECT_EQ(face.m_openedIndices, (std::vector<UINT>{6, 7}));
  EXPECT_EQ(openedNames(face), (std::vector<CString>{"\\\\.\\COM7", "\\\\.\\COM8"}));
  for (CMegSerialPortqv* port : face.m_arrPorts) {
    EXPECT_TRUE(port->isOpen());
    EXPECT_TRUE(port->isOpenSyn());
  }
  // -1 keeps the stored mode; a scan closes what the last one opened first.
  EXPECT_EQ(face.openAllPorts(-1), 2);
  EXPECT_EQ(face.m_nOpenMode, 1);
  EXPECT_TRUE(face.m_arrPorts[0]->isOpenSyn());
  EXPECT_EQ(face.openAllPorts(0), 2);
  EXPECT_FALSE(face.m_arrPorts[0]->isOpenSyn());
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(DiscoveryTest, OpenAllPortsWithoutPorts) {
  CFaceMegSerialPortqv face;
  EXPECT_EQ(face.openAllPorts(-1), 0);
  EXPECT_EQ(face.m_nCurrentIndex, -1);
  EXPECT_EQ(face.getCurrentSPNameID(), -1);
  EXPECT_EQ(face.getSerialPort4Id(-1, 1), nullptr);
}

TEST_F(FacePtyTest, OpenByIndexAndByName) {
  CFaceMegSerialPortqv face;
  CMegSerialPortqv* seven = face.openSelectID(6, 0);
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(face.openSelectID(6, 1), seven);  // already there: returned as it is
  EXPECT_FALSE(seven->isOpenSyn());
  EXPECT_EQ(face.openSelectID(8, 0), nullptr);  // COM9: registered, no device
  EXPECT_EQ(face.m_arrPorts.GetSize(), 1);

  EXPECT_EQ(face.openSelectName("", 1), nullptr);
  CMegSerialPortqv* eight = face.openSelectName("COM8", 0);
  ASSERT_NE(eight, nullptr);
  EXPECT_FALSE(eight->isOpenSyn());
  // The same name in the other mode: the same object, reopened synchronously.
  EXPECT_EQ(face.openSelectName("COM8", 1), eight);
  EXPECT_TRUE(eight->isOpen());
  EXPECT_TRUE(eight->isOpenSyn());
  EXPECT_EQ(face.openSelectName("COM9", 1), nullptr);
  EXPECT_EQ(openedNames(face), (std::vector<CString>{"\\\\.\\COM7", "COM8"}));
  EXPECT_EQ(face.closeAllPorts(), 1);
  EXPECT_EQ(face.m_arrPorts.GetSize(), 0);
}

// The scans that only find ports look at them; nothing is opened.
TEST_F(FacePtyTest, FindingPortsOpensNone) {
  tree.addUsbSerial(usbSerial("ttyUSB0", "1", "A600ABCD"));
  serial_port_testing::OpenWatch watch;
  for (auto& p : ports) ASSERT_TRUE(watch.watch(p->slavePath()));
  ASSERT_TRUE(watch.watch(dir.path() + "/dev"));
  CFaceMegSerialPortqv face;
  EXPECT_EQ(face.findAllPortIdNames(), 2);
  EXPECT_EQ(face.m_nFoundCount, 2);
  EXPECT_EQ(face.m_openedIndices, (std::vector<UINT>{6, 7}));
  EXPECT_EQ(face.getAllPortConfig(), 2);
  EXPECT_EQ(face.findOpenAllRegistCom(0), 3);
  EXPECT_EQ(face.availableComs(), 1);
  face.getPortInfo();
  face.getComVidPidInfo();
  face.getUsbCom4VidPidI(0x0403, 0x6001);
  face.testMecomx(1);
  EXPECT_EQ(face.m_arrPorts.GetSize(), 0);
  EXPECT_EQ(watch.opens(), 0);
}

TEST_F(FacePtyTest, RegisteredPortsOpenedOnRequest) {
  CFaceMegSerialPortqv face;
  face.m_nCurrentIndex = -1;
  EXPECT_EQ(face.findOpenAllRegistCom(1), 3);  // the number registered, not the number opened
  ASSERT_EQ(face.m_arrPorts.GetSize(), 2);
  EXPECT_EQ(face.m_arrPorts[0]->m_strPortName, CString("COM7"));
  EXPECT_TRUE(face.m_arrPorts[0]->isOpen());
  EXPECT_TRUE(face.m_arrPorts[1]->isOpenSyn());
  EXPECT_EQ(face.m_openedIndices, (std::vector<UINT>{6, 7}));
  EXPECT_EQ(face.m_nCurrentIndex, 1);
  // The handle is the port's: its line works.
  ASSERT_TRUE(ports[0]->send("ok"));
  char buffer[2] = {};
  DWORD n = 0;
  comm::testing::setTimeouts(face.m_arrPorts[0]->m_hCom, 0, 0, 2000);
  EXPECT_TRUE(ReadFile(face.m_arrPorts[0]->m_hCom, buffer, 2, &n, nullptr));
  EXPECT_EQ(std::string(buffer, n), "ok");
}

TEST_F(DiscoveryTest, RegisteredPortsNone) {
  CFaceMegSerialPortqv face;
  EXPECT_EQ(face.findOpenAllRegistCom(0), -1);
  EXPECT_EQ(face.findOpenAllRegistCom(1), -1);
}

// ---- instance identifiers ----

TEST(FaceMegSerialPort, InstanceIdentifiers) {
  struct Case {
    const char* id;
    int vendor, product;
    bool hasVendor, hasProduct;
    const char* serial;
  };
  const Case cases[] = {
      {"USB\\VID_0403&PID_6001\\A600ABCD", 0x0403, 0x6001, true, true, "A600ABCD"},
      {"FTDIBUS\\VID_0403+PID_6001+A600ABCDA\\0000", 0x0403, 0x6001, true, true, "A600ABCDA"},
      {"USB\\VID_8087&PID_0A2B\\5&1D3A&0&14", 0x8087, 0x0a2b, true, true, ""},
      {"USB\\VID_2341&PID_8036&MI_00\\1&1.2&00", 0x2341, 0x8036, true, true, ""},
      {"usb\\vid_0403&pid_6001\\A1", 0, 0, false, false, ""},  // tags and prefix are upper case
      {"PCI\\VEN_8086&DEV_9D3D&SUBSYS_\\3&11583659&0&B3", 0x8086, 0x9d3d, true, true, ""},
      {"FTDIBUS\\VID_0403+PID_6001+A600", 0x0403, 0x6001, true, true, ""},  // no backslash after the serial
      {"PNP\\SERIAL8250\\TTYS0", 0, 0, false, false, ""},
      {"USB\\VID_04d8&PID_000a\\xyz", 0x04d8, 0x000a, true, true, "xyz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const CFaceUsbIdentity id = faceParseInstanceId(c.id);
    EXPECT_EQ(id.vendor, c.vendor);
    EXPECT_EQ(id.product, c.product);
    EXPECT_EQ(id.hasVendor, c.hasVendor);
    EXPECT_EQ(id.hasProduct, c.hasProduct);
    EXPECT_EQ(id.serial, CString(c.serial));
  }
  // Without a serial of its own, the interface asks its composite device; a hub above a
  // device without a serial is another device and gives none.
  EXPECT_EQ(faceSerialFromTree("USB\\VID_2341&PID_8036&MI_00\\1&1.2&00", {"USB\\VID_2341&PID_8036\\85036313"}),
            CString("85036313"));
  EXPECT_EQ(faceSerialFromTree("USB\\VID_0403&PID_6001\\1&1.2", {"USB\\VID_1D6B&PID_0002\\0000:00:14.0"}), CString());
  EXPECT_EQ(faceSerialFromTree("USB\\VID_0403&PID_6001\\A1", {"USB\\VID_0403&PID_6001\\B2"}), CString("A1"));
}

// ---- USB records and look-ups on fake trees ----

class FaceTreeTest : public DiscoveryTest {
 protected:
  void SetUp() override {
    tree.addUsbSerial(usbSerial("ttyUSB0", "1", "A600ABCD"));
    tree.addUsbSerial(usbSerial("ttyUSB1", "2", "B700EFGH"));
    devenum::testing::FakeUsbSerial ft232h = usbSerial("ttyUSB2", "3", "", 0x6014);
    tree.addUsbSerial(ft232h);  // no serial
    devenum::testing::FakeUsbSerial uno = usbSerial("ttyACM0", "4", "85036313", 0x0043);
    uno.driver = "cdc_acm";
    uno.vendorId = 0x2341;
    uno.manufacturer = "Arduino (www.arduino.cc)";
    tree.addUsbSerial(uno);
    // A composite board: its tty sits on interface 0, whose identifier carries no serial.
    devenum::testing::FakeUsbSerial leonardo = usbSerial("ttyACM1", "5", "HIDPC", 0x8036);
    leonardo.driver = "cdc_acm";
    leonardo.vendorId = 0x2341;
    leonardo.interfaceCount = 2;
    leonardo.manufacturer = "Arduino LLC";
    tree.addUsbSerial(leonardo);
    tree.addPlatformSerial("ttyS0");
    ASSERT_TRUE(comm::setComAlias(3, "/dev/ttyUSB0"));
    ASSERT_TRUE(comm::setComAlias(4, "/dev/ttyUSB1"));
    ASSERT_TRUE(comm::setComAlias(1, "/dev/ttyS0"));
  }
};

TEST_F(FaceTreeTest, UsbPortRecords) {
  CFaceMegSerialPortqv face;
  ASSERT_EQ(face.availableComs(), 1);
  struct Row {
    const char* name;
    const char* location;
    const char* manufacturer;
    const char* serial;
    int vendor, product;
    bool hasIds;
  };
  const Row rows[] = {
      {"/dev/ttyACM0", "/dev/ttyACM0", "Arduino (www.arduino.cc)", "85036313", 0x2341, 0x0043, true},
      {"/dev/ttyACM1", "/dev/ttyACM1", "Arduino LLC", "HIDPC", 0x2341, 0x8036, true},
      {"COM1", "\\\\.\\COM1", "(Standard port types)", "", 0, 0, false},
      {"COM3", "\\\\.\\COM3", "FTDI", "A600ABCD", 0x0403, 0x6001, true},
      {"COM4", "\\\\.\\COM4", "FTDI", "B700EFGH", 0x0403, 0x6001, true},
      {"/dev/ttyUSB2", "/dev/ttyUSB2", "FTDI", "", 0x0403, 0x6014, true},
  };
  ASSERT_EQ(face.m_usbPortInfos.size(), std::size(rows));
  ASSERT_EQ(face.m_usbPortNames.size(), std::size(rows));
  ASSERT_EQ(face.m_usbInstanceIds.size(), std::size(rows));
  ASSERT_EQ(face.m_usbDevices.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    const QSerialPortInfoPrivate& info = face.m_usbPortInfos[i];
    SCOPED_TRACE(r.name);
    EXPECT_EQ(info.portName, CString(r.name));
    EXPECT_EQ(face.m_usbPortNames[i], CString(r.name));
    EXPECT_EQ(info.secondText, CString(r.location));
    EXPECT_EQ(info.thirdText, CString("4d36e978-e325-11ce-bfc1-08002be10318"));
    EXPECT_EQ(info.manufacturer, CString(r.manufacturer));
    EXPECT_EQ(info.serialNumber, CString(r.serial));
    EXPECT_EQ(info.vendorIdentifier, r.vendor);
    EXPECT_EQ(info.productIdentifier, r.product);
    EXPECT_EQ(info.hasVendorIdentifier, r.hasIds);
    EXPECT_EQ(face.m_usbInstanceIds[i], CString(face.m_usbDevices[i].instanceId.c_str()));
  }

  // The second walk leaves the lists empty and gives the instance identifiers.
  const std::vector<QSerialPortInfoPrivate> infos = face.getComVidPidInfo();
  EXPECT_TRUE(face.m_usbPortInfos.empty() && face.m_usbPortNames.empty() && face.m_usbInstanceIds.empty() &&
              face.m_usbDevices.empty());
  ASSERT_EQ(infos.size(), std::size(rows));
  EXPECT_EQ(infos[3].secondText, CString("USB\\VID_0403&PID_6001\\A600ABCD"));
  EXPECT_EQ(infos[3].vendorIdentifier, 0);
  EXPECT_TRUE(infos[3].thirdText.IsEmpty() && infos[3].serialNumber.IsEmpty());
  EXPECT_EQ(infos[1].secondText, CString("USB\\VID_2341&PID_8036&MI_00\\1&5&00"));
}

// The COM port of exactly the device asked for, by hexadecimal identifiers (and serial).
TEST_F(FaceTreeTest, ComPortOfAUsbDevice) {
  CFaceMegSerialPortqv face;
  struct Case {
    const char16_t* vid;
    const char16_t* pid;
    const char16_t* serial;
    const char* port;
  };
  const Case cases[] = {
      {u"0403", u"6001", nullptr, "COM3"},        // two adapters fit: the first by name
      {u"0403", u"6001", u"B700EFGH", "COM4"},
      {u"0403", u"6001", u"NOSUCH", ""},
      {u"0403", u"6014", nullptr, "/dev/ttyUSB2"},
      {u"0x2341", u"0043", nullptr, "/dev/ttyACM0"},
      {u"2341", u"0042", nullptr, ""},             // another product of the same vendor
      {u"1027", u"24577", nullptr, ""},            // 0x0403 and 0x6001 as decimal: not these
      {u"xyz", u"6001", nullptr, ""},
      {nullptr, u"6001", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    char16_t dst[20] = {u'?', 0};
    EXPECT_EQ(face.getComPort(dst, c.vid, c.pid, c.serial), CString(c.port));
    if (*c.port) {
      EXPECT_EQ(CString(dst), CString(c.port));
    }
  }
  EXPECT_EQ(face.getUsbCom4VidPidI(0x0403, 0x6014), CString("/dev/ttyUSB2"));
  EXPECT_EQ(face.getUsbCom4VidPidI(0x2341, 0x0043), CString("/dev/ttyACM0"));
  EXPECT_EQ(face.getUsbCom4VidPidC(u"0403", u"6001"), CString("COM3"));
}

// A port that is found but does not open is not handed back as found.
TEST_F(FaceTreeTest, UnopenedPortIsNotFound) {
  testsupport::MessageBoxRecorder boxes;
  CFaceMegSerialPortqv face;
  EXPECT_EQ(face.findUsbCom4VidPidI(0x0403, 0x6001), nullptr);  // COM3's node is no tty
  EXPECT_EQ(face.m_arrPorts.GetSize(), 0);
  EXPECT_EQ(face.findUsbCom4VidPidI(0x1234, 0x5678), nullptr);
  EXPECT_EQ(face.findUsbCom4VidPidI0(0x0403, 0x6001), nullptr);
}

// Through the alias lookup, the first matching adapter's COM name leads to a pty that opens.
TEST_F(FaceTreeTest, UsbPortFoundAndOpened) {
  comm::testing::PtyPeer pty(7);
  ASSERT_TRUE(pty.ok());
  struct LookupGuard {
    ~LookupGuard() { devenum::setComAliasLookup(nullptr); }
  } guard;
  devenum::setComAliasLookup([](const devenum::TtyDevice& t) { return t.name == "ttyUSB0" ? std::string("COM7") : ""; });
  CFaceMegSerialPortqv face;
  CMegSerialPortqv* kept = face.findUsbCom4VidPidI(0x0403, 0x6001);
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->isOpen());
  EXPECT_EQ(kept->m_strPortName, CString("COM7"));
  ASSERT_EQ(face.m_arrPorts.GetSize(), 1);
  EXPECT_EQ(face.m_arrPorts[0], kept);
  face.closeAllPorts();
  std::unique_ptr<CMegSerialPortqv> own(face.findUsbCom4VidPidI0(0x0403, 0x6001));
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->isOpenSyn());
  EXPECT_EQ(face.m_arrPorts.GetSize(), 0);  // the caller's
}

TEST_F(FaceTreeTest, PortInfoPrefersTheUsbInterfaces) {
  CFaceMegSerialPortqv face;
  const CFacePortNameList usb = face.getPortInfo();
  const CFacePortNameList expected = {{3, u"USB Serial Port"}, {4, u"USB Serial Port"}};
  EXPECT_EQ(usb, expected);
  EXPECT_EQ(face.m_classPorts.size(), 3u);  // the boards have no COM name
  ASSERT_TRUE(comm::removeComAlias(3));
  ASSERT_TRUE(comm::removeComAlias(4));
  const CFacePortNameList others = {{1, u"Communications Port"}};
  EXPECT_EQ(face.getPortInfo(), others);
}

// ---- DCB text ----

TEST(FaceMegSerialPort, DcbText) {
  CFaceMegSerialPortqv face;
  EXPECT_EQ(face.getDbcInfo(nullptr), CString("No DCB!"));
  DCB dcb{};
  dcb.DCBlength = 28;
  dcb.BaudRate = 115200;
  dcb.fBinary = 1;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
  dcb.fDummy2 = 5;
  dcb.XonLim = 2048;
  dcb.XoffLim = 512;
  dcb.ByteSize = 8;
  dcb.Parity = EVENPARITY;
  dcb.StopBits = TWOSTOPBITS;
  dcb.XonChar = 0x11;
  dcb.XoffChar = static_cast<char>(0xF3);
  dcb.EvtChar = '\n';
  const CString expected =
      "DCB Size:dcb.DCBlength 28 \n"
      "dcb.BaudRate:115200 \n"
      "binary mode is enabled\n"
      "parity checking is :0 \n"
      "CTS (clear-to-send) signal is monitored for output flow control.0  \n"
      "DSR (data-set-ready) signal is monitored for output flow control:0 \n"
      "Enables the DTR line when the device is opened and leaves it on.\n"
      "fDsrSensitivity TRUE, the driver ignores any bytes received, unless the DSR modem input line is high:0\n"
      "Specifies whether transmission stops when the input buffer is full and the driver has transmitted the "
      "XoffChar character:0 \n"
      "Specifies whether XON/XOFF flow control is used during transmission:0 \n"
      "Specifies whether XON/XOFF flow control is used during reception:0 \n"
      "Specifies whether bytes received with parity errors are replaced with the character specified by the "
      "ErrorChar member:0 \n"
      "Specifies whether null bytes are discarded:0 \n"
      "Specifies the RTS (request-to-send) flow control:2 \n"
      "Specifies whether read and write operations are terminated if an error occurs:0 \n"
      "fDummy2 Reserved:5 \n"
      "wReserved Not used; must be set to zero:0 \n"
      "Specifies the minimum number of bytes allowed in the input buffer before the XON character is sent:2048 \n"
      "xOffLim Specifies the maximum number of bytes allowed in the input buffer before the XOFF character is "
      "sent:512 \n"
      "Specifies the number of bits in the bytes transmitted and received:8 \n"
      "Specifies the parity scheme to be used. This member can be one of the following values:2 \n"
      "StopBits :2\n"
      "XonChar :17 \n"
      "XoffChar :-13 \n"
      "ErrorChar :0 \n"
      "EofChar :0 \n "
      "EvtChar :10 \n "
      "wReserved1 :0 \n ";
  EXPECT_EQ(face.getDbcInfo(&dcb), expected);

  const char* dtrOn = "Enables the DTR line";
  const char* dtrShake = "Enables DTR handshaking.";
  const std::pair<DWORD, std::pair<bool, bool>> dtr[] = {{0, {false, false}}, {1, {true, false}},
                                                         {2, {false, true}},  {3, {true, true}}};
  for (const auto& [value, lines] : dtr) {
    dcb.fDtrControl = value;
    const CString text = face.getDbcInfo(&dcb);
    EXPECT_EQ(text.Find(dtrOn) >= 0, lines.first) << value;
    EXPECT_EQ(text.Find(dtrShake) >= 0, lines.second) << value;
  }
  dcb.fBinary = 0;
  EXPECT_GE(face.getDbcInfo(&dcb).Find("non-binary mode: Win32 API does not support nonbinary \n"), 0);
}

// ---- the manager dialog openers ----

TEST(FaceMegSerialPort, ManagerDialogOpenersGoThroughTheHooks) {
  comm::testing::TempSettings settings;  // a port object writes its profile entry when it goes
  CFaceMegSerialPortqv face;
  const FaceManagerDialogHooks library = setFaceManagerDialogHooks({});
  EXPECT_EQ(face.showDlgSerialPortManagerMC(nullptr), nullptr);  // no dialog library installed
  EXPECT_EQ(face.showDlgSerialPortManagerS(nullptr), nullptr);
  ASSERT_EQ(face.acquireCom("COM5"), 1);
  ASSERT_EQ(face.acquireCom("COM6"), 1);
  face.m_nCurrentIndex = 1;

  bool ok = true;
  CMegSerialPortqv* chosen = nullptr;
  int shown = 0, destroyed = 0;
  auto* fakeDialog = reinterpret_cast<CDialog*>(&shown);
  FaceManagerDialogHooks hooks;
  hooks.runModal = [&](CFaceMegSerialPortqv& f, bool& ended) {
    EXPECT_EQ(&f, &face);
    ended = ok;
    return chosen;
  };
  hooks.showModeless = [&](CFaceMegSerialPortqv&, CDialog* existing) {
    EXPECT_EQ(existing, shown ? fakeDialog : nullptr);
    ++shown;
    return fakeDialog;
  };
  hooks.destroy = [&](CDialog* d) {
    EXPECT_EQ(d, fakeDialog);
    ++destroyed;
  };
  setFaceManagerDialogHooks(hooks);
  {
    CFaceMegSerialPortqv other;
    EXPECT_EQ(other.showDlgSerialPortManagerS(nullptr), fakeDialog);
    EXPECT_EQ(other.showDlgSerialPortManagerS(nullptr), fakeDialog);
  }
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(destroyed, 1);  // with its facade
  EXPECT_EQ(face.showDlgSerialPortManagerMC(nullptr), face.m_arrPorts[1]);  // none chosen: the current one
  chosen = face.m_arrPorts[0];
  EXPECT_EQ(face.showDlgSerialPortManagerMC(nullptr), chosen);
  ok = false;
  EXPECT_EQ(face.showDlgSerialPortManagerMC(nullptr), nullptr);
  setFaceManagerDialogHooks(library);
}

// The probe opens the device a Windows device path names (by its identifiers) and reads the
// settings of its first interface: 0 when it can, -1 with a line on the standard output when
// the device has no interface, 0 when no present device matches.
TEST(FaceMegSerialPort, UsbProbeReadsTheFirstInterfaceOfTheNamedDevice) {
  usb::testing::FakeUsbTransport bus;
  bus.addDevice(usb::testing::makeTriggerDevice("1-2", 0x0403, 0x6001, "A600ABCD"));
  usb::testing::FakeDeviceSpec bare = usb::testing::makeTriggerDevice("1-3", 0x1234, 0x5678);
  bare.interfaces.clear();
  bus.addDevice(bare);
  usb::ScopedOpener use(bus);
  CFaceMegSerialPortqv face;
  HANDLE handle = INVALID_HANDLE_VALUE;
  EXPECT_EQ(face.usbVipPip(CString("\\\\?\\usb#vid_0403&pid_6001#A600ABCD#{a5dcbf10-6530-11d2-901f-00c04fb951ed}"),
                           &handle),
            0);
  EXPECT_EQ(bus.openCount(), 1);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(bus.openHandles(), 1) << "the device stays open behind the handle";
  EXPECT_TRUE(CloseHandle(handle));
  EXPECT_EQ(bus.openHandles(), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(face.usbVipPip(CString("\\\\?\\usb#vid_1234&pid_5678#5&1D3A&0&14#{a5dcbf10-6530-11d2-901f-00c04fb951ed}"), nullptr),
            -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("WinUsb_QueryInterfaceSettings: ", 0), 0u);
  EXPECT_EQ(face.usbVipPip(CString("\\\\?\\usb#vid_9999&pid_0001#Z#{a5dcbf10-6530-11d2-901f-00c04fb951ed}"), nullptr),
            0);
  EXPECT_EQ(face.usbVipPip(CString("/dev/ttyS0"), nullptr), 0);
  EXPECT_EQ(bus.openCount(), 2);
  EXPECT_EQ(bus.openHandles(), 0) << "without a place for the handle the probe closes what it opened";
  // A device without an interface still hands its handle over; a device not present gives none.
  handle = INVALID_HANDLE_VALUE;
  testing::internal::CaptureStdout();
  EXPECT_EQ(face.usbVipPip(CString("\\\\?\\usb#vid_1234&pid_5678#5&1D3A&0&14#{a5dcbf10-6530-11d2-901f-00c04fb951ed}"), &handle),
            -1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(bus.openHandles(), 1);
  EXPECT_TRUE(CloseHandle(handle));
  EXPECT_EQ(bus.openHandles(), 0);
  handle = INVALID_HANDLE_VALUE;
  EXPECT_EQ(face.usbVipPip(CString("\\\\?\\usb#vid_9999&pid_0001#Z#{a5dcbf10-6530-11d2-901f-00c04fb951ed}"), &handle), 0);
  EXPECT_EQ(handle, INVALID_HANDLE_VALUE);
}
