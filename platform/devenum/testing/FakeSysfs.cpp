// Fake device trees laid out as the kernel's sysfs: devices under sys/devices, class and bus
// links to them (relative, so that the tree can be moved), dev nodes and serial links.
#include "devenum/testing/FakeSysfs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace devenum::testing {
namespace {

// Parent folders come first because an output stream does not create them. The text gets the
// newline that sysfs attributes end with, so a reader must strip it. A file that cannot be opened
// throws here instead of leaving a gap in the tree.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::trunc);
  out << text << '\n';
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// A relative link at `link` to `target`, replacing an older one.
void link(const fs::path& target, const fs::path& link) {
  // fs::create_symlink fails on a taken name, so the old link goes first; the error code swallows
  // the usual case that there is none. For dev/ttyUSB0 linked from dev/serial/by-id the stored
  // text is "../../ttyUSB0".
  fs::create_directories(link.parent_path());
  std::error_code ec;
  fs::remove(link, ec);
  fs::create_symlink(fs::relative(target, link.parent_path()), link);
}

// Four lower-case hex digits without a prefix, as sysfs prints the IDs: 0x0403 gives "0403".
std::string hex4(uint16_t v) {
  char t[8];
  std::snprintf(t, sizeof t, "%04x", v);
  return t;
}

std::string underscored(std::string text) {
  for (char& c : text) {
    if (c == ' ') c = '_';
  }
  return text;
}

}  // namespace

// The folders exist even before a device is added, so an empty tree lists as no devices and not as
// an unreadable sys/class/tty.
FakeSysfs::FakeSysfs(std::string root) : m_root(std::move(root)) {
  const fs::path r(m_root);
  for (const char* dir : {"sys/class/tty", "sys/bus/usb/devices", "sys/bus/usb/drivers", "sys/bus/usb-serial/drivers",
                          "sys/bus/pnp/drivers", "sys/bus/platform/drivers", "sys/devices/virtual/tty",
                          "dev/serial/by-id", "dev/serial/by-path", "proc"}) {
    fs::create_directories(r / dir);
  }
}

std::string FakeSysfs::addUsbSerial(const FakeUsbSerial& d) {
  const fs::path r(m_root);
  const fs::path controller = r / "sys/devices/pci0000:00/0000:00:14.0";
  const std::string busName = std::to_string(d.bus);
  fs::path dir = controller / ("usb" + busName);
  // idVendor marks a folder as already filled: the root hub is written for the first device on a
  // bus and reused by later ones.
  if (!fs::exists(dir / "idVendor")) {
    write(dir / "idVendor", "1d6b");
    write(dir / "idProduct", "0002");
    write(dir / "bcdDevice", "0601");
    write(dir / "busnum", busName);
    write(dir / "devnum", "1");
    write(dir / "bNumInterfaces", " 1");
    write(dir / "product", "xHCI Host Controller");
    link(dir, r / "sys/bus/usb/devices" / ("usb" + busName));
  }
  // Hubs for every port of the chain but the last.
  std::string chain;
  std::size_t start = 0;
  int hubNumber = 10;
  // Each pass goes one port deeper. For "6.4" on bus 1 the first pass finds the dot, enters
  // usb1/1-6 and fills it as a hub; the second finds no dot, enters 1-6/1-6.4 and leaves that
  // folder for the device itself. The prefix runs from the start of the chain each time; `start`
  // only moves the search past the last dot.
  while (true) {
    const std::size_t dot = d.portChain.find('.', start);
    chain = d.portChain.substr(0, dot);
    dir /= busName + "-" + chain;
    if (dot == std::string::npos) break;
    if (!fs::exists(dir / "idVendor")) {
      write(dir / "idVendor", "05e3");
      write(dir / "idProduct", "0608");
      write(dir / "bcdDevice", "6060");
      write(dir / "busnum", busName);
      write(dir / "devnum", std::to_string(hubNumber));
      write(dir / "bNumInterfaces", " 1");
      write(dir / "product", "USB2.0 Hub");
      link(dir, r / "sys/bus/usb/devices" / (busName + "-" + chain));
    }
    // Counts hubs that already exist too, so a hub's number follows from its depth: 10, then 11.
    ++hubNumber;
    start = dot + 1;
  }
  const std::string deviceName = busName + "-" + chain;
  // Written on each call, unlike the hubs. Two calls for the two ports of one chip must therefore
  // agree on these values, or the last one wins.
  write(dir / "idVendor", hex4(d.vendorId));
  write(dir / "idProduct", hex4(d.productId));
  write(dir / "bcdDevice", hex4(d.bcdDevice));
  write(dir / "busnum", busName);
  write(dir / "devnum", std::to_string(d.deviceNumber));
  write(dir / "devpath", d.portChain);
  write(dir / "bNumInterfaces", " " + std::to_string(d.interfaceCount));
  // An empty text leaves no attribute file at all, which is how sysfs shows a device that reports
  // none.
  if (!d.serial.empty()) write(dir / "serial", d.serial);
  if (!d.product.empty()) write(dir / "product", d.product);
  if (!d.manufacturer.empty()) write(dir / "manufacturer", d.manufacturer);
  link(dir, r / "sys/bus/usb/devices" / deviceName);

  // The attribute is two hex digits while the folder name is decimal: interface 10 gives "0a" here
  // and ":1.10" below.
  char iface[8];
  std::snprintf(iface, sizeof iface, "%02x", d.interfaceNumber);
  const std::string interfaceName = deviceName + ":1." + std::to_string(d.interfaceNumber);
  const fs::path interfaceDir = dir / interfaceName;
  write(interfaceDir / "bInterfaceNumber", iface);
  link(r / "sys/bus/usb", interfaceDir / "subsystem");
  link(r / "sys/bus/usb/drivers" / d.driver, interfaceDir / "driver");
  // Interfaces stand beside devices in this folder, so a walk over USB devices has to tell
  // "1-3:1.0" from "1-3".
  link(interfaceDir, r / "sys/bus/usb/devices" / interfaceName);

  fs::path ttyDevice = interfaceDir;
  if (d.driver != "cdc_acm") {
    // A usb-serial driver puts a port device between the interface and the tty.
    ttyDevice = interfaceDir / d.tty;
    fs::create_directories(ttyDevice);
    link(r / "sys/bus/usb-serial", ttyDevice / "subsystem");
    link(r / "sys/bus/usb-serial/drivers" / d.driver, ttyDevice / "driver");
    link(ttyDevice, r / "sys/bus/usb-serial/drivers" / d.driver / d.tty);
    write(ttyDevice / "port_number", "0");
    if (d.latencyMs >= 0) {
      const fs::path latency = ttyDevice / "latency_timer";
      // Clearing the write bits does not stop root, hence the link to a real read-only attribute.
      // Reading through it gives that file's text and not latencyMs, so only the refused write can
      // be tested this way.
      if (d.readOnlyLatency && ::geteuid() == 0) {
        // Root writes any plain file: a read-only attribute of the real sysfs refuses it.
        fs::create_symlink("/sys/devices/system/cpu/online", latency);
      } else {
        write(latency, std::to_string(d.latencyMs));
        if (d.readOnlyLatency) ::chmod(latency.c_str(), 0444);
      }
    }
  }
  const fs::path ttyDir = ttyDevice / "tty" / d.tty;
  write(ttyDir / "dev", "188:0");
  link(ttyDevice, ttyDir / "device");
  link(ttyDir, r / "sys/class/tty" / d.tty);
  // Comes before the serial links because fs::relative resolves symlinks: the node must be a plain
  // file while they are made. A test can point the node at a pty afterwards, and the links still
  // lead to it.
  addDevNode(d.tty);
  if (d.byIdLink) {
    // Gives "usb-FTDI_FT232R_USB_UART_A600ABCD-if00-port0" for the defaults. Without serials two
    // equal converters get the same name, and the later one takes over the link.
    std::string id = "usb-" + underscored(d.manufacturer) + "_" + underscored(d.product);
    if (!d.serial.empty()) id += "_" + d.serial;
    id += std::string("-if") + iface + (d.driver == "cdc_acm" ? "" : "-port0");
    link(r / "dev" / d.tty, r / "dev/serial/by-id" / id);
    std::string path = "pci-0000:00:14.0-usb-0:" + d.portChain + ":1." + std::to_string(d.interfaceNumber);
    if (d.driver != "cdc_acm") path += "-port0";
    link(r / "dev" / d.tty, r / "dev/serial/by-path" / path);
  }
  return ttyDevice.string();
}

std::string FakeSysfs::addPlatformSerial(const std::string& tty, bool present, const std::string& bus,
                                         bool serialBase) {
  const fs::path r(m_root);
  const std::string driver = bus == "pnp" ? "serial" : "serial8250";
  // Only the last character of the name picks the pnp folder: ttyS3 gives 00:03, and ttyS10 shares
  // 00:00 with ttyS0. On the platform bus the ports share one folder.
  const fs::path device = bus == "pnp" ? r / "sys/devices/pnp0" / ("00:0" + tty.substr(tty.size() - 1))
                                       : r / "sys/devices/platform/serial8250";
  fs::create_directories(device);
  fs::create_directories(r / "sys/bus" / bus / "drivers" / driver);
  link(r / "sys/bus" / bus, device / "subsystem");
  link(r / "sys/bus" / bus / "drivers" / driver, device / "driver");
  fs::path ttyDevice = device;
  if (serialBase) {
    fs::create_directories(r / "sys/bus/serial-base/drivers/ctrl");
    fs::create_directories(r / "sys/bus/serial-base/drivers/port");
    // Taken before the loop because ttyDevice grows in it: 00:00 becomes 00:00/00:00:0 and then
    // 00:00/00:00:0/00:00:0.0.
    const std::string base = device.filename().string();
    for (const char* level : {"ctrl", "port"}) {
      ttyDevice /= base + (std::string(level) == "ctrl" ? ":0" : ":0.0");
      fs::create_directories(ttyDevice);
      link(r / "sys/bus/serial-base", ttyDevice / "subsystem");
      link(r / "sys/bus/serial-base/drivers" / level, ttyDevice / "driver");
    }
  }
  const fs::path ttyDir = ttyDevice / "tty" / tty;
  // The type is all that tells a placeholder from a real port; links and node are the same for
  // both.
  write(ttyDir / "type", present ? "4" : "0");
  write(ttyDir / "dev", "4:64");
  link(ttyDevice, ttyDir / "device");
  link(ttyDir, r / "sys/class/tty" / tty);
  addDevNode(tty);
  // The hardware device's folder, even when serialBase puts the tty two levels below it.
  return device.string();
}

// Makes no "device" link, which is what sets a virtual tty apart, and no dev node.
void FakeSysfs::addVirtualTty(const std::string& tty) {
  const fs::path r(m_root);
  const fs::path dir = r / "sys/devices/virtual/tty" / tty;
  write(dir / "dev", "4:1");
  link(dir, r / "sys/class/tty" / tty);
}

void FakeSysfs::addDevNode(const std::string& tty, const std::string& target) {
  const fs::path node = fs::path(m_root) / "dev" / tty;
  std::error_code ec;
  // Removes a link itself, not what it points to. Without this, write() would follow an old link
  // and send its newline into the pty.
  fs::remove(node, ec);
  if (target.empty()) {
    write(node, "");
  } else {
    fs::create_symlink(target, node);
  }
}

// Follows the class link and then the "device" link to the real folder. The attribute itself need
// not exist, so the path is also given for a port without a timer.
std::string FakeSysfs::latencyFile(const std::string& tty) const {
  std::error_code ec;
  const fs::path device = fs::canonical(fs::path(m_root) / "sys/class/tty" / tty / "device", ec);
  return (device / "latency_timer").string();
}

}  // namespace devenum::testing
