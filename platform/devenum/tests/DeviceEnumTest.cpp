/*
 * Runs the enumerator on fake device trees and checks the records, ID texts, look-ups, exact
 * matching and latency timer access it gives back. A tree is built with FakeSysfs in a temporary
 * folder, and an Enumerator is then pointed at the same folder, so the two share nothing but
 * files. Small helpers describe the usual FTDI converters, pick a record by name and take an
 * instance ID apart the way its readers do. The COM alias look-up is state outside that folder, so
 * the test that replaces it must also put it back.
 */
#include "devenum/DeviceEnum.h"

#include "comm/ComAlias.h"
#include "comm/testing/PtyPeer.h"
#include "devenum/testing/FakeSysfs.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <sys/inotify.h>
#include <unistd.h>

using devenum::Enumerator;
using devenum::TtyDevice;
using devenum::testing::FakeSysfs;
using devenum::testing::FakeUsbSerial;

namespace {

// The rest keeps the defaults: 0403:6001 on bus 1, device number 2, timer at 16 ms. Devices in one
// tree need different chains, or they land in the same device folder.
FakeUsbSerial ftdi(const std::string& tty, const std::string& chain, const std::string& serial) {
  FakeUsbSerial d;
  d.tty = tty;
  d.portChain = chain;
  d.serial = serial;
  return d;
}

// A dual-port FT2232 on port 3: ttyUSB1 on interface 0, ttyUSB2 on interface 1.
void addDualPort(FakeSysfs& tree) {
  FakeUsbSerial dual = ftdi("ttyUSB1", "3", "FT2232X");
  dual.productId = 0x6010;
  dual.interfaceCount = 2;
  tree.addUsbSerial(dual);
  // The same struct goes in twice, so the shared device attributes are rewritten with equal values
  // and only the tty and its interface are new.
  dual.tty = "ttyUSB2";
  dual.interfaceNumber = 1;
  tree.addUsbSerial(dual);
}

// The pointer leads into the caller's list and is good only while that list lives unchanged;
// nullptr means no such tty.
const TtyDevice* byName(const std::vector<TtyDevice>& list, const std::string& name) {
  for (const TtyDevice& t : list) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

// What the COM port look-ups read from an instance ID: the four characters after "VID_" and
// "PID_" as hexadecimal, and for a "USB\" ID the text after its last backslash unless an "&"
// follows that backslash.
struct ParsedId {
  // -1 stands for a missing tag, as in a "PNP\" ID, and cannot be mistaken for a 16-bit ID.
  int vendor = -1, product = -1;
  std::string serial;
};
ParsedId parseInstanceId(const std::string& id) {
  ParsedId p;
  // Both tags are four characters long, so at + 4 is the first digit: "VID_0403&" gives "0403",
  // read as 0x0403. Text that does not start with a hex digit would make std::stoi throw and fail
  // the test.
  auto hexAfter = [&](const char* tag) {
    const std::size_t at = id.find(tag);
    return at == std::string::npos ? -1 : std::stoi(id.substr(at + 4, 4), nullptr, 16);
  };
  p.vendor = hexAfter("VID_");
  p.product = hexAfter("PID_");
  // rfind with position 0 can only match at the start, so this is a prefix test.
  if (id.rfind("USB\\", 0) == 0) {
    const std::string tail = id.substr(id.rfind('\\') + 1);
    // An "&" anywhere in the tail means no serial: "A600ABCD" is taken, "1&6&4" leaves it empty.
    if (tail.find('&') == std::string::npos) p.serial = tail;
  }
  return p;
}

}  // namespace

// Every kind of tty the machine can show, and the record the enumerator makes of each.
TEST(DeviceEnum, RecordsAndTextsOfEveryKindOfTty) {
  testsupport::TempDir dir;
  FakeSysfs tree(dir.path());
  tree.addUsbSerial(ftdi("ttyUSB0", "1", "A600ABCD"));
  tree.addUsbSerial(ftdi("ttyUSB3", "6.4", ""));           // behind a hub, no serial
  tree.addUsbSerial(ftdi("ttyUSB4", "2", "AB&CD"));        // a serial the ID text cannot carry
  addDualPort(tree);
  FakeUsbSerial arduino;
  arduino.tty = "ttyACM0";
  arduino.driver = "cdc_acm";
  arduino.portChain = "5";
  arduino.vendorId = 0x2341;
  arduino.productId = 0x0043;
  arduino.bcdDevice = 0x0001;
  arduino.serial = "7543932303435";
  arduino.product = "Arduino Uno";
  arduino.manufacturer = "Arduino (www.arduino.cc)";
  arduino.interfaceCount = 2;
  arduino.latencyMs = -1;
  tree.addUsbSerial(arduino);
  tree.addPlatformSerial("ttyS0", true, "pnp");
  tree.addPlatformSerial("ttyS1", false, "platform");  // the 8250 driver's unused placeholder
  tree.addVirtualTty("tty0");
  tree.addVirtualTty("ptmx");

  std::vector<TtyDevice> list;
  // Starts at a value that success cannot leave behind, so the check for 0 proves that listTtys
  // sets it.
  int error = -1;
  ASSERT_TRUE(Enumerator(dir.path()).listTtys(list, error));
  EXPECT_EQ(error, 0);
  std::vector<std::string> names;
  for (const TtyDevice& t : list) names.push_back(t.name);
  // Natural name order, not the order of adding. The placeholder ttyS1 and the virtual tty0 and
  // ptmx must be missing.
  EXPECT_EQ(names, (std::vector<std::string>{"ttyACM0", "ttyS0", "ttyUSB0", "ttyUSB1", "ttyUSB2", "ttyUSB3", "ttyUSB4"}));

  struct Case {
    const char* name;
    const char* driver;
    const char* bus;
    const char* instanceId;
    const char* hardwareId;
    const char* parentId;
    const char* friendlyName;
    const char* manufacturer;
    int interfaceNumber;
  };
  // ttyUSB3 has no serial, so bus 1 and chain 6.4 give "1&6&4", and its parent is the hub at
  // "1&6". ttyUSB4 has a serial, but its "&" would read as the no-serial mark, so it too falls
  // back to bus and port. With two interfaces the ID gains an MI_ part and the device's own ID,
  // serial included, moves to the parent; the hardware ID stays without MI_.
  const Case cases[] = {
      {"ttyUSB0", "ftdi_sio", "usb-serial", "USB\\VID_0403&PID_6001\\A600ABCD", "USB\\VID_0403&PID_6001&REV_0600",
       "USB\\VID_1D6B&PID_0002\\1&0", "USB Serial Port (ttyUSB0)", "FTDI", 0},
      {"ttyUSB3", "ftdi_sio", "usb-serial", "USB\\VID_0403&PID_6001\\1&6&4", "USB\\VID_0403&PID_6001&REV_0600",
       "USB\\VID_05E3&PID_0608\\1&6", "USB Serial Port (ttyUSB3)", "FTDI", 0},
      {"ttyUSB4", "ftdi_sio", "usb-serial", "USB\\VID_0403&PID_6001\\1&2", "USB\\VID_0403&PID_6001&REV_0600",
       "USB\\VID_1D6B&PID_0002\\1&0", "USB Serial Port (ttyUSB4)", "FTDI", 0},
      {"ttyUSB1", "ftdi_sio", "usb-serial", "USB\\VID_0403&PID_6010&MI_00\\1&3&00", "USB\\VID_0403&PID_6010&REV_0600",
       "USB\\VID_0403&PID_6010\\FT2232X", "USB Serial Port (ttyUSB1)", "FTDI", 0},
      {"ttyUSB2", "ftdi_sio", "usb-serial", "USB\\VID_0403&PID_6010&MI_01\\1&3&01", "USB\\VID_0403&PID_6010&REV_0600",
       "USB\\VID_0403&PID_6010\\FT2232X", "USB Serial Port (ttyUSB2)", "FTDI", 1},
      {"ttyACM0", "cdc_acm", "usb", "USB\\VID_2341&PID_0043&MI_00\\1&5&00", "USB\\VID_2341&PID_0043&REV_0001",
       "USB\\VID_2341&PID_0043\\7543932303435", "USB Serial Device (ttyACM0)", "Arduino (www.arduino.cc)", 0},
      {"ttyS0", "serial", "pnp", "PNP\\SERIAL\\TTYS0", "PNP\\SERIAL", "", "Communications Port (ttyS0)",
       "(Standard port types)", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TtyDevice* t = byName(list, c.name);
    // A failed ASSERT leaves the whole test, so the dereferences after the loop are reached only
    // when each of these names was found.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->driver, c.driver);
    EXPECT_EQ(t->bus, c.bus);
    EXPECT_EQ(t->devNode, std::string("/dev/") + c.name);
    EXPECT_EQ(t->instanceId, c.instanceId);
    EXPECT_EQ(t->hardwareId, c.hardwareId);
    EXPECT_EQ(t->parentInstanceId, c.parentId);
    EXPECT_EQ(t->friendlyName, c.friendlyName);
    EXPECT_EQ(t->manufacturer, c.manufacturer);
    EXPECT_EQ(t->usb.interfaceNumber, c.interfaceNumber);
    EXPECT_TRUE(t->comName.empty());
  }

  const TtyDevice& hubbed = *byName(list, "ttyUSB3");
  EXPECT_EQ(hubbed.usb.busPath, "1-6.4");
  EXPECT_EQ(hubbed.usb.portPath, "6.4");
  EXPECT_EQ(hubbed.usb.busNumber, 1);
  // The converter's own number; the fake hub above it has 10.
  EXPECT_EQ(hubbed.usb.deviceNumber, 2);
  EXPECT_EQ(hubbed.usb.product, "FT232R USB UART");
  EXPECT_TRUE(hubbed.usb.serial.empty());
  // Without a serial the link name goes straight from the product to the interface.
  EXPECT_EQ(hubbed.byId, (std::vector<std::string>{"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART-if00-port0"}));
  EXPECT_EQ(hubbed.byPath, (std::vector<std::string>{"/dev/serial/by-path/pci-0000:00:14.0-usb-0:6.4:1.0-port0"}));
  const TtyDevice& acm = *byName(list, "ttyACM0");
  EXPECT_EQ(acm.usb.vendorId, 0x2341);
  EXPECT_EQ(acm.usb.bcdDevice, 0x0001);
  EXPECT_EQ(acm.usb.interfaceCount, 2);
  EXPECT_FALSE(byName(list, "ttyS0")->usb.present);
}

// The look-ups read vendor, product and serial back from the instance IDs; where an ID has no
// serial of its own (interface of a composite device) its parent's ID carries it.
TEST(DeviceEnum, InstanceIdsReadBackByTheLookUpRules) {
  testsupport::TempDir dir;
  FakeSysfs tree(dir.path());
  tree.addUsbSerial(ftdi("ttyUSB0", "1", "A600ABCD"));
  FakeUsbSerial dual = ftdi("ttyUSB1", "3", "FT2232X");
  dual.productId = 0x6010;
  // Only one tty is added, yet the ID must take the composite form: the device's interface count
  // decides, not the number of ttys found.
  dual.interfaceCount = 2;
  dual.interfaceNumber = 1;
  tree.addUsbSerial(dual);
  TtyDevice single, composite;
  Enumerator e(dir.path());
  ASSERT_TRUE(e.findTty("ttyUSB0", single));
  ASSERT_TRUE(e.findTty("ttyUSB1", composite));

  ParsedId p = parseInstanceId(single.instanceId);
  EXPECT_EQ(p.vendor, 0x0403);
  EXPECT_EQ(p.product, 0x6001);
  EXPECT_EQ(p.serial, "A600ABCD");
  p = parseInstanceId(composite.instanceId);
  EXPECT_EQ(p.product, 0x6010);
  // The tail is "1&3&01", so no serial may be read from it; the parent's ID on the next line
  // supplies it.
  EXPECT_EQ(p.serial, "");
  EXPECT_EQ(parseInstanceId(composite.parentInstanceId).serial, "FT2232X");
}

TEST(DeviceEnum, FindsTtysByNameNodeAndLinksOnly) {
  testsupport::TempDir dir;
  FakeSysfs tree(dir.path());
  tree.addUsbSerial(ftdi("ttyUSB0", "1", "A600ABCD"));
  Enumerator e(dir.path());
  TtyDevice t;
  for (const char* key : {"ttyUSB0", "/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A600ABCD-if00-port0",
                          "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0"}) {
    SCOPED_TRACE(key);
    // Cleared so that the name found for the previous key cannot satisfy the check.
    t = {};
    ASSERT_TRUE(e.findTty(key, t));
    EXPECT_EQ(t.name, "ttyUSB0");
  }
  // A prefix, a suffix, a cut-off node path, an empty key and an absent port: none may be taken
  // for ttyUSB0.
  for (const char* key : {"ttyUSB", "USB0", "/dev/ttyUSB", "", "ttyUSB1"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(e.findTty(key, t));
  }
  // The expected path is joined without the leading slash, because std::filesystem drops the left
  // side when the right one is absolute.
  EXPECT_EQ(e.rooted("/dev/ttyUSB0"), (std::filesystem::path(dir.path()) / "dev/ttyUSB0").string());
}

// Kernels from 6.5 on put serial-base port devices between a UART's tty and its device: the
// record is the same.
TEST(DeviceEnum, SerialCorePortDevicesAreSeenThrough) {
  testsupport::TempDir dir;
  FakeSysfs tree(dir.path());
  tree.addPlatformSerial("ttyS0", true, "pnp", true);
  // A placeholder has to be recognised through the extra levels as well, so only ttyS0 remains.
  tree.addPlatformSerial("ttyS1", false, "platform", true);
  const std::vector<TtyDevice> list = Enumerator(dir.path()).ttys();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].driver, "serial");
  EXPECT_EQ(list[0].bus, "pnp");
  EXPECT_EQ(list[0].instanceId, "PNP\\SERIAL\\TTYS0");
  // The UART's own folder, not the port device 00:00:0.0 that the tty's "device" link leads to.
  EXPECT_EQ(std::filesystem::path(list[0].sysPath).filename(), "00:00");
}

TEST(DeviceEnum, NamesSortNaturally) {
  testsupport::TempDir dir;
  FakeSysfs tree(dir.path());
  for (const char* name : {"ttyS10", "ttyS2", "ttyS0"}) tree.addPlatformSerial(name, true, "platform");
  int i = 0;
  // Names and ports run in opposite directions, ttyUSB10 on port 1 and ttyUSB0 on port 3, so
  // neither port order nor order of adding passes. Plain text order fails too, as it puts ttyUSB10
  // before ttyUSB2.
  for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyUSB0"}) tree.addUsbSerial(ftdi(name, std::to_string(++i), name));
  std::vector<std::string> names;
  for (const TtyDevice& t : Enumerator(dir.path()).ttys()) names.push_back(t.name);
  EXPECT_EQ(names, (std::vector<std::string>{"ttyS0", "ttyS2", "ttyS10", "ttyUSB0", "ttyUSB2", "ttyUSB10"}));
}

TEST(DeviceEnum, MissingTreeFailsWithItsError) {
  testsupport::TempDir dir;
  // Starts with one entry, so the empty list below proves that a failed listing clears what the
  // caller passed in.
  std::vector<TtyDevice> list(1);
  int error = 0;
  EXPECT_FALSE(Enumerator(dir.path() + "/none").listTtys(list, error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_TRUE(list.empty());
  // usbDevices has no error to return, so an unreadable tree looks the same as one without
  // devices.
  EXPECT_TRUE(Enumerator(dir.path() + "/none").usbDevices().empty());
}

// Vendor and product must both be equal, the serial too when one is given: never "the last
// USB port", never a prefix.
TEST(DeviceEnum, UsbMatchingIsExact) {
  testsupport::TempDir dir;
  FakeSysfs tree(dir.path());
  tree.addUsbSerial(ftdi("ttyUSB0", "1", "A600ABCD"));
  tree.addUsbSerial(ftdi("ttyUSB1", "2", "A600ABCE"));
  FakeUsbSerial x = ftdi("ttyUSB2", "3", "DQ0123");
  x.productId = 0x6015;
  tree.addUsbSerial(x);
  tree.addPlatformSerial("ttyS0");
  struct Case {
    devenum::UsbMatch match;
    std::vector<std::string> ttys;
  };
  // The refused rows are a serial cut by one character, one in lower case, a real serial with
  // another product's ID, and vendor and product swapped. In the last row ttyS0 is the trap: its
  // USB fields keep their zero defaults, so comparing numbers alone would match it.
  const Case cases[] = {
      {{0x0403, 0x6001, ""}, {"ttyUSB0", "ttyUSB1"}},
      {{0x0403, 0x6001, "A600ABCE"}, {"ttyUSB1"}},
      {{0x0403, 0x6001, "A600ABC"}, {}},
      {{0x0403, 0x6001, "a600abcd"}, {}},
      {{0x0403, 0x6015, ""}, {"ttyUSB2"}},
      {{0x0403, 0x6015, "A600ABCD"}, {}},
      {{0x6001, 0x0403, ""}, {}},
      {{0x0000, 0x0000, ""}, {}},  // a tty without USB never matches
  };
  Enumerator e(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.match.vendorId << ":" << c.match.productId << " " << c.match.serial);
    std::vector<std::string> found;
    for (const TtyDevice& t : e.findUsb(c.match)) found.push_back(t.name);
    EXPECT_EQ(found, c.ttys);
  }
}

TEST(DeviceEnum, UsbDevicesListDevicesWithTheirTtys) {
  testsupport::TempDir dir;
  FakeSysfs tree(dir.path());
  tree.addUsbSerial(ftdi("ttyUSB0", "1.2", "A600ABCD"));
  addDualPort(tree);
  std::vector<std::string> ids;
  std::vector<std::vector<std::string>> ttys;
  for (const devenum::UsbDevice& d : Enumerator(dir.path()).usbDevices()) {
    ids.push_back(d.instanceId);
    ttys.push_back(d.ttys);
  }
  // Bus, then the port chain by number: the root hub, 1-1, 1-1.2, 1-3 (never 1-1.2 after 1-3).
  EXPECT_EQ(ids, (std::vector<std::string>{"USB\\VID_1D6B&PID_0002\\1&0", "USB\\VID_05E3&PID_0608\\1&1",
                                           "USB\\VID_0403&PID_6001\\A600ABCD", "USB\\VID_0403&PID_6010\\FT2232X"}));
  // A tty counts only for the nearest USB device above it: ttyUSB0 lies in the folder tree of the
  // root hub and of hub 1-1, but both lists stay empty. The dual-port chip is one device with two
  // ttys.
  EXPECT_EQ(ttys, (std::vector<std::vector<std::string>>{{}, {}, {"ttyUSB0"}, {"ttyUSB1", "ttyUSB2"}}));
}

TEST(DeviceEnum, FriendlyNameCarriesTheComAlias) {
  testsupport::TempDir dir;
  FakeSysfs tree(dir.path());
  tree.addUsbSerial(ftdi("ttyUSB0", "1", "A600ABCD"));
  tree.addPlatformSerial("ttyS0");
  // The look-up sees the links and the node, so a record must have both filled in before its COM
  // name is asked for.
  devenum::setComAliasLookup([](const TtyDevice& t) {
    for (const std::string& link : t.byId) {
      if (link == "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A600ABCD-if00-port0") return std::string("COM7");
    }
    return t.devNode == "/dev/ttyS0" ? std::string("COM1") : std::string();
  });
  const std::vector<TtyDevice> list = Enumerator(dir.path()).ttys();
  // Restored before the first ASSERT, which would otherwise leave the test early and keep this
  // look-up for the tests that follow.
  devenum::setComAliasLookup(nullptr);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].comName, "COM1");
  EXPECT_EQ(list[0].friendlyName, "Communications Port (COM1)");
  EXPECT_EQ(list[1].comName, "COM7");
  EXPECT_EQ(list[1].friendlyName, "USB Serial Port (COM7)");
  // With the look-up gone the name falls back to the tty. Index 1 is ttyUSB0, because ttyS0 sorts
  // first.
  EXPECT_EQ(Enumerator(dir.path()).ttys()[1].friendlyName, "USB Serial Port (ttyUSB0)");
}

// The COM alias table names a port by its node or by one of its links.
TEST(DeviceEnum, ComNamesComeFromTheAliasTable) {
  comm::testing::TempSettings settings;
  testsupport::TempDir dir;
  FakeSysfs tree(dir.path());
  tree.addUsbSerial(ftdi("ttyUSB0", "1", "A600ABCD"));
  tree.addUsbSerial(ftdi("ttyUSB1", "2", "A600ABCE"));
  tree.addUsbSerial(ftdi("ttyUSB2", "3", "A600ABCF"));
  tree.addPlatformSerial("ttyS0");
  // Covers the three ways an alias can name a port: by-id link, node and by-path link. ttyUSB0
  // gets none, so its COM name stays empty.
  ASSERT_TRUE(comm::setComAlias(7, "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A600ABCE-if00-port0"));
  ASSERT_TRUE(comm::setComAlias(1, "/dev/ttyS0"));
  ASSERT_TRUE(comm::setComAlias(12, "/dev/serial/by-path/pci-0000:00:14.0-usb-0:3:1.0-port0"));
  ASSERT_TRUE(comm::setComAlias(3, "/dev/ttyUSB9"));  // not present
  std::vector<std::string> names;
  for (const TtyDevice& t : Enumerator(dir.path()).ttys()) names.push_back(t.name + "=" + t.comName + " " + t.friendlyName);
  EXPECT_EQ(names, (std::vector<std::string>{"ttyS0=COM1 Communications Port (COM1)", "ttyUSB0= USB Serial Port (ttyUSB0)",
                                             "ttyUSB1=COM7 USB Serial Port (COM7)", "ttyUSB2=COM12 USB Serial Port (COM12)"}));
  Enumerator e(dir.path());
  TtyDevice t;
  ASSERT_TRUE(e.findTty("COM7", t));
  EXPECT_EQ(t.name, "ttyUSB1");
  ASSERT_TRUE(e.findTty("\\\\.\\COM12", t));
  EXPECT_EQ(t.name, "ttyUSB2");
  EXPECT_FALSE(e.findTty("COM3", t));  // its device is not present
  EXPECT_FALSE(e.findTty("COM4", t));  // no alias
  int ms = 0;
  // After two failed look-ups t must still hold ttyUSB2, whose timer can be read; an emptied name
  // would give EINVAL here.
  EXPECT_EQ(e.readLatencyTimer(t.name, ms), 0);
}

// Listing must not open a single device node (an open raises DTR/RTS and resets boards).
TEST(DeviceEnum, ListingOpensNoDeviceNode) {
  testsupport::TempDir dir;
  FakeSysfs tree(dir.path());
  tree.addUsbSerial(ftdi("ttyUSB0", "1", "A600ABCD"));
  tree.addPlatformSerial("ttyS0");
  // Non-blocking, so that drain() ends when the queue is empty instead of waiting for an event.
  // The watches come after the tree is built, since writing the nodes opens them too.
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_GE(inotify_add_watch(fd, (dir.path() + "/dev").c_str(), IN_OPEN), 0);
  // A watch does not reach into subfolders, so this one needs its own.
  ASSERT_GE(inotify_add_watch(fd, (dir.path() + "/dev/serial/by-id").c_str(), IN_OPEN), 0);
  Enumerator e(dir.path());
  EXPECT_EQ(e.ttys().size(), 2u);
  // The root hub and the converter; ttyS0 has no USB device.
  EXPECT_EQ(e.usbDevices().size(), 2u);
  TtyDevice t;
  EXPECT_TRUE(e.findTty("ttyUSB0", t));
  auto drain = [fd] {
    alignas(inotify_event) char buffer[4096];
    std::vector<std::string> opened;
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
      for (char* p = buffer; p < buffer + n;) {
        auto* ev = reinterpret_cast<inotify_event*>(p);
        // An event for the watched folder itself carries no name. Reading by-id for its links is
        // therefore not counted, only the opening of an entry.
        if (ev->len) opened.push_back(ev->name);
        // Events vary in length: the fixed header is followed by len bytes of padded name.
        p += sizeof(inotify_event) + ev->len;
      }
    }
    return opened;
  };
  EXPECT_EQ(drain(), std::vector<std::string>{});
  // The watch itself sees an open.
  { std::ifstream node(dir.path() + "/dev/ttyUSB0"); }
  // Shows that the empty result above means no opens and not a dead watch. The first drain()
  // emptied the queue, so only this open is left.
  EXPECT_EQ(drain(), std::vector<std::string>{"ttyUSB0"});
  close(fd);
}

TEST(DeviceEnum, LatencyTimerOfExactlyThatPort) {
  testsupport::TempDir dir;
  FakeSysfs tree(dir.path());
  tree.addUsbSerial(ftdi("ttyUSB0", "1", "A600ABCD"));
  tree.addUsbSerial(ftdi("ttyUSB1", "2", "A600ABCE"));
  FakeUsbSerial locked = ftdi("ttyUSB2", "3", "LOCKED");
  locked.readOnlyLatency = true;
  tree.addUsbSerial(locked);
  FakeUsbSerial acm = ftdi("ttyACM0", "4", "ACM");
  acm.driver = "cdc_acm";
  tree.addUsbSerial(acm);
  tree.addPlatformSerial("ttyS0");
  Enumerator e(dir.path());

  int ms = 0;
  EXPECT_EQ(e.readLatencyTimer("ttyUSB1", ms), 0);
  EXPECT_EQ(ms, 16);
  EXPECT_EQ(e.writeLatencyTimer("ttyUSB1", 1), 0);
  EXPECT_EQ(e.readLatencyTimer("ttyUSB1", ms), 0);
  // A changed value makes sure that the write reached the file; the 16 read before is also the
  // default.
  EXPECT_EQ(ms, 1);
  EXPECT_EQ(e.readLatencyTimer("ttyUSB0", ms), 0);
  EXPECT_EQ(ms, 16) << "another converter's timer changed";

  struct Case {
    const char* tty;
    int ms;
    int writeError;
  };
  // Values outside 1 to 255 are refused before the port's timer changes, and 255 itself is
  // accepted. Ports without a timer and absent ports both give ENOENT, while an empty name or one
  // with a path in it gives EINVAL. ttyUSB2 expects EACCES for root as well, which is why the fake
  // tree treats root separately.
  const Case cases[] = {
      {"ttyUSB0", 0, EINVAL},   {"ttyUSB0", 256, EINVAL}, {"ttyUSB0", -1, EINVAL},
      {"ttyACM0", 2, ENOENT},   {"ttyS0", 2, ENOENT},     {"ttyUSB9", 2, ENOENT},
      {"../ttyUSB0", 2, EINVAL}, {"", 2, EINVAL},          {"ttyUSB2", 2, EACCES},
      {"ttyUSB0", 255, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tty << " " << c.ms);
    EXPECT_EQ(e.writeLatencyTimer(c.tty, c.ms), c.writeError);
  }
  EXPECT_EQ(e.readLatencyTimer("ttyACM0", ms), ENOENT);
  // As a path, ".." would lead out of sys/class/tty, so it has to be refused as a name.
  EXPECT_EQ(e.readLatencyTimer("..", ms), EINVAL);
  // A number with text after it is a bad value; a lenient parser would stop at the "m" and return
  // 16.
  std::ofstream(tree.latencyFile("ttyUSB1"), std::ios::trunc) << "16ms\n";
  // A value that no timer in this tree holds, to show that a failed read leaves the caller's
  // variable alone.
  ms = 7;
  EXPECT_EQ(e.readLatencyTimer("ttyUSB1", ms), EINVAL);
  EXPECT_EQ(ms, 7);
}
