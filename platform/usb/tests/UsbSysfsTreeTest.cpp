// The USB tree read from fake sysfs trees: controllers with their root hubs, hubs and ports,
// attributes, and descriptors parsing that never reads past the data.
#include "usb/UsbSysfsTree.h"

#include "testsupport/TestSupport.h"
#include "usb/testing/FakeUsbSysfs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using usb::UsbSysfsTree;
using usb::testing::FakeHostController;
using usb::testing::FakeUsbDevice;
using usb::testing::FakeUsbSysfs;

namespace {

// Without maxChild this is the default low-speed mouse under another name and port. With it, the
// device becomes a high-speed hub, and the fields that must agree with that change together.
FakeUsbDevice device(const std::string& chain, const std::string& product, int maxChild = 0) {
  FakeUsbDevice d;
  d.portChain = chain;
  d.product = product;
  d.maxChild = maxChild;
  if (maxChild > 0) {
    // 9 is the USB class code for hubs.
    d.deviceClass = 9;
    d.speed = "480";
    d.maxPacketSize0 = 64;
    d.interfaceDriver = "hub";
  }
  return d;
}

// Replaces an attribute that the fake has already written, ending in a newline as sysfs texts do.
// The folder must exist, since ofstream creates none and a failed open would go unnoticed here.
void writeAttr(const std::string& folder, const std::string& name, const std::string& text) {
  std::ofstream(folder + "/" + name, std::ios::trunc) << text << "\n";
}

}  // namespace

// Only exact texts count: "4999" is unknown and not rounded to a neighbour, and the range
// "53.3-480" is not cut to one of its ends. Everything listed from 5000 up falls into the one
// super-speed value.
TEST(UsbSysfsTree, SpeedTextsMapToTheFourBusSpeeds) {
  const struct {
    const char* text;
    usb::UsbSpeed speed;
  } cases[] = {{"1.5", usb::kSpeedLow},     {"12", usb::kSpeedFull},    {"480", usb::kSpeedHigh},
               {"5000", usb::kSpeedSuper},  {"10000", usb::kSpeedSuper}, {"20000", usb::kSpeedSuper},
               {"", usb::kSpeedUnknown},    {"53.3-480", usb::kSpeedUnknown}, {"4999", usb::kSpeedUnknown}};
  for (const auto& c : cases) EXPECT_EQ(usb::speedFromSysfs(c.text), c.speed) << c.text;
}

TEST(UsbSysfsTree, ControllerRootHubPortsAndDevicesWithTheirAttributes) {
  testsupport::TempDir dir;
  FakeUsbSysfs fake(dir.path());
  // Parents come first: the controller, its root hub, then the devices, with hub "3" before "3.1",
  // because each folder is made inside that of its parent.
  fake.addController(FakeHostController{});
  fake.addRootHub("0000:00:14.0", 1, 4);
  FakeUsbDevice mouse = device("2", "USB Optical Mouse");
  mouse.serial = "M123";
  fake.addDevice(mouse);
  fake.addDevice(device("3", "USB2.0 Hub", 4));
  FakeUsbDevice key = device("3.1", "Keyboard");
  key.vendorId = 0x413C;
  key.productId = 0x2113;
  key.speed = "12";
  fake.addDevice(key);

  UsbSysfsTree tree(fake.devicesRoot());
  // read() returns the number of controllers, not of devices.
  ASSERT_EQ(tree.read(), 1);
  const usb::UsbHostController& c = *tree.controllers()[0];
  EXPECT_EQ(c.name, "0000:00:14.0");
  EXPECT_EQ(c.driver, "xhci_hcd");
  // This text is the product given to the root hub; the PCI function itself was given no such
  // name.
  EXPECT_EQ(c.description, "xHCI Host Controller");
  EXPECT_TRUE(c.hasPciIds);
  EXPECT_EQ(c.vendorId, 0x8086u);
  EXPECT_EQ(c.deviceId, 0xA36Du);
  // The subsystem device is the high half and the vendor the low half: 0x0870 and 0x1028 give
  // 0x08701028.
  EXPECT_EQ(c.subsystemId, 0x08701028u);
  EXPECT_EQ(c.revision, 0x10u);
  EXPECT_TRUE(c.busDeviceFunctionValid);
  EXPECT_EQ(c.busNumber, 0u);
  // The parts of the PCI name are hexadecimal, so the "14" in "0000:00:14.0" is 0x14, decimal 20.
  EXPECT_EQ(c.deviceNumber, 0x14);
  EXPECT_EQ(c.functionNumber, 0);

  ASSERT_EQ(c.rootHubs.size(), 1u);
  const usb::UsbSysfsDevice& root = *c.rootHubs[0];
  EXPECT_TRUE(root.isRootHub());
  EXPECT_EQ(root.maxChild, 4);
  // There is one slot per port whether or not it is in use, and port n is at index n - 1. The
  // mouse on port 2 is therefore ports[1], and the free ports 1 and 4 are null.
  ASSERT_EQ(root.ports.size(), 4u);
  EXPECT_FALSE(root.ports[0]);
  EXPECT_FALSE(root.ports[3]);
  ASSERT_TRUE(root.ports[1]);
  const usb::UsbSysfsDevice& m = *root.ports[1];
  EXPECT_EQ(m.name, "1-2");
  EXPECT_EQ(m.portNumber(), 2);
  EXPECT_EQ(m.speed, usb::kSpeedLow);
  // The fake writes " 2.00" with a leading space; the reader trims it.
  EXPECT_EQ(m.version, "2.00");
  EXPECT_EQ(m.idVendor, 0x046D);
  EXPECT_EQ(m.idProduct, 0xC077);
  EXPECT_EQ(m.bcdDevice, 0x7200);
  EXPECT_EQ(m.manufacturer, "Logitech");
  EXPECT_EQ(m.product, "USB Optical Mouse");
  EXPECT_EQ(m.serial, "M123");
  EXPECT_EQ(m.configurationValue, 1);
  // The driver of the device as a whole, as opposed to those bound to its interfaces on the next
  // line.
  EXPECT_EQ(m.driver, "usb");
  EXPECT_EQ(m.interfaceDrivers, std::vector<std::string>{"usbhid"});
  ASSERT_TRUE(m.descriptors.hasDevice);
  EXPECT_FALSE(m.descriptors.damaged);
  EXPECT_EQ(m.descriptors.device.idVendor, 0x046D);
  ASSERT_EQ(m.descriptors.configs.size(), 1u);
  ASSERT_EQ(m.descriptors.configs[0].interfaces.size(), 1u);
  ASSERT_EQ(m.descriptors.configs[0].interfaces[0].endpoints.size(), 1u);
  EXPECT_EQ(m.descriptors.configs[0].interfaces[0].endpoints[0].bEndpointAddress, 0x81);

  ASSERT_TRUE(root.ports[2]);
  const usb::UsbSysfsDevice& hub = *root.ports[2];
  EXPECT_TRUE(hub.isHub());
  ASSERT_EQ(hub.ports.size(), 4u);
  ASSERT_TRUE(hub.ports[0]);
  EXPECT_EQ(hub.ports[0]->name, "1-3.1");
  // The chain holds the port numbers from the root hub outwards: port 3 of the root hub, then port
  // 1 of the hub there.
  EXPECT_EQ(hub.ports[0]->portChain, (std::vector<int>{3, 1}));
  EXPECT_EQ(hub.ports[0]->idVendor, 0x413C);
  // Mouse, hub and keyboard. The root hub is left out of this count and of the hub count below.
  EXPECT_EQ(tree.deviceCount(), 3);
  EXPECT_EQ(tree.hubCount(), 1);
}

TEST(UsbSysfsTree, TwoRootHubsOfOneControllerStayTogetherAndControllersFollowBusOrder) {
  testsupport::TempDir dir;
  FakeUsbSysfs fake(dir.path());
  FakeHostController ehci;
  ehci.pciName = "0000:00:1a.0";
  ehci.driver = "ehci-pci";
  ehci.deviceId = 0x1E2D;
  fake.addController(FakeHostController{});
  fake.addController(ehci);
  fake.addRootHub("0000:00:14.0", 1, 2, "480");
  // Same PCI name as bus 1, as an xHCI controller has one root hub for USB 2 and another for USB
  // 3. The two must end up under one controller.
  fake.addRootHub("0000:00:14.0", 2, 2, "5000", "xHCI Host Controller", " 3.00");
  fake.addRootHub("0000:00:1a.0", 3, 2, "480", "EHCI Host Controller");

  UsbSysfsTree tree(fake.devicesRoot());
  // Three root hubs but two controllers; the one with bus 1 comes before the one with bus 3.
  ASSERT_EQ(tree.read(), 2);
  ASSERT_EQ(tree.controllers()[0]->rootHubs.size(), 2u);
  EXPECT_EQ(tree.controllers()[0]->rootHubs[0]->name, "usb1");
  EXPECT_EQ(tree.controllers()[0]->rootHubs[1]->name, "usb2");
  EXPECT_EQ(tree.controllers()[0]->rootHubs[1]->speed, usb::kSpeedSuper);
  EXPECT_EQ(tree.controllers()[1]->name, "0000:00:1a.0");
  EXPECT_EQ(tree.controllers()[1]->description, "EHCI Host Controller");
  EXPECT_EQ(tree.controllers()[1]->busDeviceFunctionValid, true);
  EXPECT_EQ(tree.controllers()[1]->deviceNumber, 0x1A);
}

TEST(UsbSysfsTree, DevicesThatDoNotFitTheTreeAreLeftOutAndBadNumbersReadAsNone) {
  testsupport::TempDir dir;
  FakeUsbSysfs fake(dir.path());
  fake.addController(FakeHostController{});
  const std::string root = fake.addRootHub("0000:00:14.0", 1, 2);
  fake.addDevice(device("1", "Hub with a broken port count", 4));
  const std::string hubFolder = root + "/1-1";
  // A proper device at this point. It drops out of the tree only because the port count of its hub
  // is spoiled below.
  fake.addDevice(device("1.4", "On port four"));
  fake.addDevice(device("2", "Second"));
  // Port 2 exists; port count text garbage on the inner hub; a name outside the root hub's ports.
  writeAttr(hubFolder, "maxchild", "abc");
  // These three folders have no place in the tree: port 7 on a root hub with two ports, a bus 9
  // without a root hub, and a name that ends in a dot.
  std::filesystem::create_directories(fake.devicesRoot() + "/1-7");
  std::filesystem::create_directories(fake.devicesRoot() + "/9-1");
  std::filesystem::create_directories(fake.devicesRoot() + "/1-2.3.");
  writeAttr(root + "/1-2", "idVendor", "0x1234567");

  UsbSysfsTree tree(fake.devicesRoot());
  ASSERT_EQ(tree.read(), 1);
  const usb::UsbSysfsDevice& r = *tree.controllers()[0]->rootHubs[0];
  ASSERT_TRUE(r.ports[0]);
  // An unreadable port count is taken as 0, so the hub itself stays while everything behind it
  // goes.
  EXPECT_EQ(r.ports[0]->maxChild, 0);
  EXPECT_TRUE(r.ports[0]->ports.empty());
  ASSERT_TRUE(r.ports[1]);
  // 0x1234567 does not fit in 16 bits. It reads as 0 and is not cut down to 0x4567, which would
  // look like a real id.
  EXPECT_EQ(r.ports[1]->idVendor, 0);
  // Only 1-1 and 1-2 are left. With no ports, 1-1 no longer counts as a hub either.
  EXPECT_EQ(tree.deviceCount(), 2);
  EXPECT_EQ(tree.hubCount(), 0);

  // A missing folder gives an empty tree, not an error.
  UsbSysfsTree none(dir.path() + "/no/such/folder");
  EXPECT_EQ(none.read(), 0);
  EXPECT_EQ(none.deviceCount(), 0);
}

TEST(UsbSysfsTree, EveryTruncationOfTheDescriptorsIsParsedWithinItsBytes) {
  FakeUsbDevice d;
  // An interrupt IN endpoint of 8 bytes and a bulk OUT endpoint of 64, so the order and the size
  // of the parsed endpoints can be told apart.
  d.endpoints = {{0x81, 0x03, 8, 10}, {0x02, 0x02, 64, 0}};
  std::vector<uint8_t> bytes = FakeUsbSysfs::descriptorBytes(d);
  // A class-specific descriptor (HID) between the interface and its endpoints is stepped over.
  const std::vector<uint8_t> hid{9, 0x21, 0x11, 0x01, 0, 1, 0x22, 0x34, 0};
  // Offset 36 is the end of the device (18), configuration (9) and interface (9) descriptors.
  bytes.insert(bytes.begin() + 36, hid.begin(), hid.end());
  // Descriptor boundaries: after the device, config, interface, HID and two endpoints.
  const std::vector<size_t> ends{18, 27, 36, 45, 52, 59};
  // Guards the table of boundaries: 18 + 9 + 9 + 9 + 7 + 7 = 59. If the fake wrote another layout,
  // the expectations in the loop would be meaningless.
  ASSERT_EQ(bytes.size(), 59u);

  const usb::UsbDescriptorSet full = usb::parseUsbDescriptors(bytes.data(), bytes.size());
  ASSERT_FALSE(full.damaged);
  ASSERT_EQ(full.configs.size(), 1u);
  ASSERT_EQ(full.configs[0].interfaces[0].endpoints.size(), 2u);
  EXPECT_EQ(full.configs[0].interfaces[0].endpoints[1].wMaxPacketSize, 64);

  for (size_t n = 0; n < bytes.size(); ++n) {
    // A copy of exactly n bytes, so that a read past them is a heap overflow under ASan.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    const usb::UsbDescriptorSet s = usb::parseUsbDescriptors(cut.data(), cut.size());
    // Data that stops between two descriptors is short but not damaged, and so is empty data. A
    // cut at 45 ends just after the HID descriptor and passes; a cut at 40 falls inside it and
    // counts as damage.
    const bool atBoundary = n == 0 || std::find(ends.begin(), ends.end(), n) != ends.end();
    EXPECT_EQ(s.damaged, !atBoundary) << n;
    EXPECT_EQ(s.hasDevice, n >= 18) << n;
    size_t endpoints = s.configs.empty() || s.configs[0].interfaces.empty() ? 0 : s.configs[0].interfaces[0].endpoints.size();
    // The first endpoint ends at 45 + 7 = 52, so a cut at 51 must give none, not a partly filled
    // one.
    EXPECT_EQ(endpoints, n >= 59 ? 2u : n >= 52 ? 1u : 0u) << n;
  }
}

TEST(UsbSysfsTree, DescriptorLengthsThatLieEndTheWalk) {
  // Each tail follows a valid device descriptor. A length of 0 would never move the walk forward,
  // 1 does not even cover the type byte, and 255 runs past the 9 bytes there are; all three end
  // the walk. The 4-byte configuration is too short to use but lies within the data, so it is
  // stepped over and the full one behind it is found.
  const struct {
    const char* what;
    std::vector<uint8_t> tail;
    size_t configs;
  } cases[] = {
      {"zero length", {0, 2, 9, 0}, 0},
      {"length one", {1, 2}, 0},
      {"length past the end", {255, 2, 32, 0, 1, 1, 0, 0x80, 50}, 0},
      {"short configuration skipped", {4, 2, 9, 0, 9, 2, 18, 0, 1, 1, 0, 0x80, 50}, 1},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes(18, 0);
    // Length 18 and type 1 make the zeroed block a device descriptor.
    bytes[0] = 18;
    bytes[1] = 1;
    bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
    const usb::UsbDescriptorSet s = usb::parseUsbDescriptors(bytes.data(), bytes.size());
    EXPECT_EQ(s.configs.size(), c.configs) << c.what;
    // Damage means that the walk had to stop early; skipping a short descriptor does not count.
    EXPECT_EQ(s.damaged, c.configs == 0) << c.what;
  }
}

TEST(UsbSysfsTree, ADamagedDescriptorsFileInTheTreeKeepsTheDeviceWithWhatCouldBeRead) {
  testsupport::TempDir dir;
  FakeUsbSysfs fake(dir.path());
  fake.addController(FakeHostController{});
  fake.addRootHub("0000:00:14.0", 1, 1);
  fake.addDevice(device("1", "Mouse"));
  std::vector<uint8_t> bytes = FakeUsbSysfs::descriptorBytes(device("1", "Mouse"));
  // 30 = 18 + 9 + 3: the device and configuration descriptors are whole, and the interface
  // descriptor stops after 3 of its 9 bytes. Hence one configuration without interfaces below.
  bytes.resize(30);
  fake.writeDescriptors("1-1", bytes);

  UsbSysfsTree tree(fake.devicesRoot());
  ASSERT_EQ(tree.read(), 1);
  const usb::UsbSysfsDevice& m = *tree.controllers()[0]->rootHubs[0]->ports[0];
  EXPECT_EQ(m.product, "Mouse");
  EXPECT_TRUE(m.descriptors.hasDevice);
  EXPECT_TRUE(m.descriptors.damaged);
  ASSERT_EQ(m.descriptors.configs.size(), 1u);
  EXPECT_TRUE(m.descriptors.configs[0].interfaces.empty());
}

TEST(UsbSysfsTree, PortFoldersGiveConnectTypeAndTheCompanionPort) {
  testsupport::TempDir dir;
  FakeUsbSysfs fake(dir.path());
  fake.addController(FakeHostController{});
  fake.addRootHub("0000:00:14.0", 1, 2, "480");
  fake.addRootHub("0000:00:14.0", 2, 2, "5000", "xHCI Host Controller", " 3.00");
  fake.setPort("usb1", 1, "hotplug", "usb2", 1);
  fake.setPort("usb1", 2, "hardwired");
  fake.addDevice(device("1", "Hub", 2));
  // Only port 2 of this hub gets a folder, so port 1 can show what a port without one looks like.
  fake.setPort("1-1", 2, "not used");

  UsbSysfsTree tree(fake.devicesRoot());
  ASSERT_EQ(tree.read(), 1);
  const usb::UsbSysfsDevice& usb1 = *tree.controllers()[0]->rootHubs[0];
  // Indexed like ports, with port n at n - 1, and filled whether or not a device is plugged in.
  ASSERT_EQ(usb1.portInfo.size(), 2u);
  EXPECT_TRUE(usb1.portInfo[0].present);
  EXPECT_EQ(usb1.portInfo[0].connectType, "hotplug");
  EXPECT_EQ(usb1.portInfo[0].peerHub, "usb2");
  EXPECT_EQ(usb1.portInfo[0].peerPort, 1);
  EXPECT_EQ(usb1.portInfo[1].connectType, "hardwired");
  EXPECT_TRUE(usb1.portInfo[1].peerHub.empty());
  // The peer's folder was made by the link; it has no connect_type of its own.
  const usb::UsbSysfsDevice& usb2 = *tree.controllers()[0]->rootHubs[1];
  EXPECT_TRUE(usb2.portInfo[0].present);
  // Nothing linked to port 2 of usb2, so it has no folder and is reported as not present, though
  // its slot exists.
  EXPECT_FALSE(usb2.portInfo[1].present);
  const usb::UsbSysfsDevice& hub = *usb1.ports[0];
  EXPECT_FALSE(hub.portInfo[0].present);
  EXPECT_EQ(hub.portInfo[1].connectType, "not used");
}

TEST(UsbSysfsTree, HostileAttributeFilesAreReadWithinTheirCaps) {
  testsupport::TempDir dir;
  FakeUsbSysfs fake(dir.path());
  fake.addController(FakeHostController{});
  const std::string root = fake.addRootHub("0000:00:14.0", 1, 3);
  fake.addDevice(device("1", "Big"));
  fake.addDevice(device("2", "Folder"));
  fake.addDevice(device("3", "Ports"));
  // A megabyte of descriptor bytes that all claim 255 bytes, a descriptors "file" that is a
  // folder, a product text of 100 kB and a port count far above what a hub can have.
  fake.writeDescriptors("1-1", std::vector<uint8_t>(1 << 20, 0xFF));
  // The file has to go first, as a folder cannot be created under a name that is in use.
  std::filesystem::remove(root + "/1-2/descriptors");
  std::filesystem::create_directories(root + "/1-2/descriptors");
  writeAttr(root + "/1-1", "product", std::string(100000, 'p'));
  writeAttr(root + "/1-3", "maxchild", "1000000");

  UsbSysfsTree tree(fake.devicesRoot());
  ASSERT_EQ(tree.read(), 1);
  const auto& ports = tree.controllers()[0]->rootHubs[0]->ports;
  ASSERT_TRUE(ports[0] && ports[1] && ports[2]);
  // There were enough bytes for a device descriptor, so one is reported, but nothing in the 0xFF
  // filling is taken for a configuration.
  EXPECT_TRUE(ports[0]->descriptors.hasDevice);
  EXPECT_TRUE(ports[0]->descriptors.damaged);
  EXPECT_TRUE(ports[0]->descriptors.configs.empty());
  // The text is cut at 4096 characters and kept, not dropped.
  EXPECT_EQ(ports[0]->product.size(), 4096u);
  // Descriptors that cannot be read cost the device only those; its other attributes are still
  // there.
  EXPECT_FALSE(ports[1]->descriptors.hasDevice);
  EXPECT_EQ(ports[1]->product, "Folder");
  // An absurd port count is refused as a whole and not lowered to some maximum, so no port slots
  // are made for it.
  EXPECT_EQ(ports[2]->maxChild, 0);
  EXPECT_TRUE(ports[2]->ports.empty());
}
