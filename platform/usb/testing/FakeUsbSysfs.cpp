// Fake USB trees in sysfs layout for the tree reader and the viewer above it.
#include "usb/testing/FakeUsbSysfs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace usb::testing {

namespace {

// Writes a directory tree that imitates sysfs, with real folders under sys/devices and relative
// links to them under sys/bus/usb/devices, so that a reader can be pointed at devicesRoot()
// instead of the real system. Calls go from the top down: a root hub lies inside its controller's
// folder, and a device or port can be added only when its hub can be found through its link.
// Attributes are written as text with a trailing newline, while the descriptors file gets the raw
// bytes that descriptorBytes() builds from the same device data.
void writeText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text << "\n";
}

// The mask keeps the result at four digits, so it fits the buffer: 0x1D6B gives "1d6b". No "0x" is
// added, as USB id attributes have none; addController() puts it in front for the PCI ones.
std::string hex4(unsigned v) {
  char b[8];
  std::snprintf(b, sizeof b, "%04x", v & 0xFFFF);
  return b;
}

std::string hex2(unsigned v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02x", v & 0xFF);
  return b;
}

// Creates the driver's folder when needed and links to it relatively, so the tree can be moved as
// a whole. The device folder must already exist to hold the link. An empty driver name makes no
// link, which stands for an unbound device.
void linkDriver(const fs::path& sysRoot, const fs::path& folder, const std::string& bus, const std::string& driver) {
  if (driver.empty()) return;
  const fs::path drv = sysRoot / "bus" / bus / "drivers" / driver;
  fs::create_directories(drv);
  std::error_code ec;
  fs::create_symlink(fs::relative(drv, folder), folder / "driver", ec);
}

// The folder of a kernel name, found through its link.
fs::path folderOf(const fs::path& devicesRoot, const std::string& name) {
  std::error_code ec;
  fs::path real = fs::canonical(devicesRoot / name, ec);
  if (ec) throw std::runtime_error("fake usb: no device " + name);
  return real;
}

}  // namespace

FakeUsbSysfs::FakeUsbSysfs(std::string root) : m_root(std::move(root)) {
  fs::create_directories(fs::path(m_root) / "sys/devices");
  fs::create_directories(devicesRoot());
}

std::string FakeUsbSysfs::devicesRoot() const { return (fs::path(m_root) / "sys/bus/usb/devices").string(); }

// Returns the real folder. Root hubs find it again by the same pciName, so that name has to match
// in addRootHub().
std::string FakeUsbSysfs::addController(const FakeHostController& c) {
  const fs::path folder = fs::path(m_root) / "sys/devices/pci0000:00" / c.pciName;
  fs::create_directories(folder);
  writeText(folder / "vendor", "0x" + hex4(c.vendorId));
  writeText(folder / "device", "0x" + hex4(c.deviceId));
  writeText(folder / "subsystem_vendor", "0x" + hex4(c.subsystemVendor));
  writeText(folder / "subsystem_device", "0x" + hex4(c.subsystemDevice));
  writeText(folder / "revision", "0x" + hex2(c.revision));
  linkDriver(fs::path(m_root) / "sys", folder, "pci", c.driver);
  return folder.string();
}

// The speed text picks the matching ids and descriptor values: "480" gives product 0x0002 and USB
// 2.00, "12" gives 0x0001 and 1.10, and any other text is treated as super speed with 0x0003 and
// 3.00.
std::string FakeUsbSysfs::addRootHub(const std::string& pciName, int bus, int ports, const std::string& speed,
                                     const std::string& product, const std::string& version) {
  FakeUsbDevice hub;
  hub.bus = bus;
  hub.vendorId = 0x1D6B;
  hub.productId = speed == "480" ? 0x0002 : (speed == "12" ? 0x0001 : 0x0003);
  hub.bcdDevice = 0x0601;
  hub.bcdUsb = speed == "480" ? 0x0200 : (speed == "12" ? 0x0110 : 0x0300);
  hub.manufacturer = "Linux 6.1.0 xhci-hcd";
  hub.product = product;
  hub.serial = pciName;
  hub.speed = speed;
  hub.version = version;
  hub.maxChild = ports;
  hub.bmAttributes = 0xE0;
  hub.deviceClass = 9;
  hub.deviceProtocol = speed == "480" ? 1 : (speed == "12" ? 0 : 3);
  hub.maxPacketSize0 = speed == "480" || speed == "12" ? 64 : 9;
  hub.interfaceClass = 9;
  hub.interfaceDriver = "hub";
  hub.endpoints = {FakeEndpoint{0x81, 0x03, 4, 12}};

  const std::string name = "usb" + std::to_string(bus);
  const fs::path folder = fs::path(m_root) / "sys/devices/pci0000:00" / pciName / name;
  fs::create_directories(folder);
  // Written as a device, then linked.
  const fs::path link = fs::path(devicesRoot()) / name;
  std::error_code ec;
  // The link is relative to the folder that holds it. Following it leads back under the
  // controller's folder, which is how a reader tells which controller the hub hangs from.
  fs::create_symlink(fs::relative(folder, link.parent_path()), link, ec);
  writeText(folder / "busnum", std::to_string(bus));
  writeText(folder / "devnum", "1");
  writeText(folder / "speed", speed);
  writeText(folder / "version", version);
  writeText(folder / "idVendor", hex4(hub.vendorId));
  writeText(folder / "idProduct", hex4(hub.productId));
  writeText(folder / "bcdDevice", hex4(hub.bcdDevice));
  writeText(folder / "manufacturer", hub.manufacturer);
  writeText(folder / "product", hub.product);
  writeText(folder / "serial", hub.serial);
  writeText(folder / "maxchild", std::to_string(ports));
  writeText(folder / "bConfigurationValue", "1");
  writeText(folder / "bmAttributes", hex2(hub.bmAttributes));
  linkDriver(fs::path(m_root) / "sys", folder, "usb", "usb");
  // The interface of a root hub is named after the bus with port 0, so "usb1" holds "1-0:1.0" and
  // not "usb1:1.0". Port folders go inside it.
  const fs::path intf = folder / (std::to_string(bus) + "-0:1.0");
  fs::create_directories(intf);
  linkDriver(fs::path(m_root) / "sys", intf, "usb", "hub");
  const std::vector<uint8_t> bytes = descriptorBytes(hub);
  std::ofstream(folder / "descriptors", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return folder.string();
}

// The parent's name comes from cutting the last port off the chain: on bus 1, "2.3" goes under
// "1-2", and "2", having no dot, under "usb1". Throws when that parent has not been added.
std::string FakeUsbSysfs::addDevice(const FakeUsbDevice& d) {
  const std::string name = std::to_string(d.bus) + "-" + d.portChain;
  const size_t dot = d.portChain.rfind('.');
  const std::string parent =
      dot == std::string::npos ? "usb" + std::to_string(d.bus) : std::to_string(d.bus) + "-" + d.portChain.substr(0, dot);
  const fs::path folder = folderOf(devicesRoot(), parent) / name;
  fs::create_directories(folder);
  const fs::path link = fs::path(devicesRoot()) / name;
  std::error_code ec;
  fs::create_symlink(fs::relative(folder, link.parent_path()), link, ec);

  // Starts at 2 because root hubs take 1. The counter is static, so it is shared by the fake trees
  // of one process and runs on from one to the next; tests can't count on a fixed device number.
  static int nextDevnum = 2;
  writeText(folder / "busnum", std::to_string(d.bus));
  writeText(folder / "devnum", std::to_string(nextDevnum++));
  writeText(folder / "speed", d.speed);
  writeText(folder / "version", d.version);
  writeText(folder / "idVendor", hex4(d.vendorId));
  writeText(folder / "idProduct", hex4(d.productId));
  writeText(folder / "bcdDevice", hex4(d.bcdDevice));
  // Absent texts get no file at all, as with a real device that has no such string.
  if (!d.manufacturer.empty()) writeText(folder / "manufacturer", d.manufacturer);
  if (!d.product.empty()) writeText(folder / "product", d.product);
  if (!d.serial.empty()) writeText(folder / "serial", d.serial);
  writeText(folder / "maxchild", std::to_string(d.maxChild));
  // The kernel leaves the attribute empty on an unconfigured device.
  writeText(folder / "bConfigurationValue", d.configurationValue > 0 ? std::to_string(d.configurationValue) : "");
  writeText(folder / "bmAttributes", hex2(d.bmAttributes));
  linkDriver(fs::path(m_root) / "sys", folder, "usb", "usb");
  fs::create_directories(folder / "power");
  writeText(folder / "power/runtime_status", "active");
  // An unconfigured device has no interfaces, so neither the folder nor its link is made.
  if (d.configurationValue > 0) {
    const std::string intfName = name + ":" + std::to_string(d.configurationValue) + ".0";
    const fs::path intf = folder / intfName;
    fs::create_directories(intf);
    linkDriver(fs::path(m_root) / "sys", intf, "usb", d.interfaceDriver);
    // Interfaces are listed beside the devices on the real bus too, so a reader has to tell
    // "1-2:1.0" from a device name.
    fs::create_symlink(fs::relative(intf, link.parent_path()), fs::path(devicesRoot()) / intfName, ec);
  }
  const std::vector<uint8_t> bytes = descriptorBytes(d);
  std::ofstream(folder / "descriptors", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return folder.string();
}

namespace {
// Works for both kinds of hub: port 2 of "usb1" is in "1-0:1.0/usb1-port2", port 1 of "1-3" in
// "1-3:1.0/1-3-port1". The hub must exist, or folderOf() throws.
fs::path portFolder(const fs::path& devicesRoot, const std::string& hub, int port) {
  const bool root = hub.compare(0, 3, "usb") == 0;
  const std::string intf = (root ? hub.substr(3) + "-0" : hub) + ":1.0";
  return folderOf(devicesRoot, hub) / intf / (hub + "-port" + std::to_string(port));
}
}  // namespace

// The peer's port folder is created when missing, so the link has a target, but it gets no connect
// type and no link back. A pair that points both ways takes a second call with the hubs swapped.
void FakeUsbSysfs::setPort(const std::string& hubName, int port, const std::string& connectType,
                           const std::string& peerHubName, int peerPort) {
  const fs::path folder = portFolder(devicesRoot(), hubName, port);
  fs::create_directories(folder);
  writeText(folder / "connect_type", connectType);
  if (!peerHubName.empty()) {
    const fs::path peer = portFolder(devicesRoot(), peerHubName, peerPort);
    fs::create_directories(peer);
    std::error_code ec;
    fs::create_symlink(fs::relative(peer, folder), folder / "peer", ec);
  }
}

// Replaces the generated descriptors of an existing device with the given bytes unchanged, so a
// test can supply truncated or malformed data.
void FakeUsbSysfs::writeDescriptors(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream(folderOf(devicesRoot(), name) / "descriptors", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Lays out one device, one configuration and one interface descriptor, then the endpoints, in the
// order a parser needs to attach each to the one before. The string indexes are nonzero only for
// texts that are set.
std::vector<uint8_t> FakeUsbSysfs::descriptorBytes(const FakeUsbDevice& d) {
  auto lo = [](unsigned v) { return static_cast<uint8_t>(v & 0xFF); };
  auto hi = [](unsigned v) { return static_cast<uint8_t>(v >> 8 & 0xFF); };
  std::vector<uint8_t> b{18,
                         1,
                         lo(d.bcdUsb),
                         hi(d.bcdUsb),
                         d.deviceClass,
                         d.deviceSubClass,
                         d.deviceProtocol,
                         d.maxPacketSize0,
                         lo(d.vendorId),
                         hi(d.vendorId),
                         lo(d.productId),
                         hi(d.productId),
                         lo(d.bcdDevice),
                         hi(d.bcdDevice),
                         static_cast<uint8_t>(d.manufacturer.empty() ? 0 : 1),
                         static_cast<uint8_t>(d.product.empty() ? 0 : 2),
                         static_cast<uint8_t>(d.serial.empty() ? 0 : 3),
                         d.numConfigurations};
  // The total covers the configuration, its interface and the endpoints, not the 18 device bytes:
  // with one endpoint it is 9 + 9 + 7 = 25, stored low byte first as 25, 0.
  const unsigned total = 9 + 9 + 7 * static_cast<unsigned>(d.endpoints.size());
  const std::vector<uint8_t> config{9, 2, lo(total), hi(total), 1, 1, 0, d.bmAttributes, 50};
  b.insert(b.end(), config.begin(), config.end());
  const std::vector<uint8_t> intf{9, 4, 0, 0, static_cast<uint8_t>(d.endpoints.size()), d.interfaceClass, 0, 0, 0};
  b.insert(b.end(), intf.begin(), intf.end());
  for (const FakeEndpoint& e : d.endpoints) {
    const std::vector<uint8_t> ep{7, 5, e.address, e.attributes, lo(e.maxPacketSize), hi(e.maxPacketSize), e.interval};
    b.insert(b.end(), ep.begin(), ep.end());
  }
  return b;
}

}  // namespace usb::testing
