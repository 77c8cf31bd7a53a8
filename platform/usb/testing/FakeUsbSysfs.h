// Builds fake USB trees in a test's folder as the kernel lays them out: PCI host controllers,
// root hubs, hubs and devices in sys/devices with their links in sys/bus/usb/devices, and the
// binary descriptors files (also damaged ones).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace usb::testing {

struct FakeHostController {
  std::string pciName = "0000:00:14.0";
  std::string driver = "xhci_hcd";
  uint16_t vendorId = 0x8086;
  uint16_t deviceId = 0xA36D;
  uint16_t subsystemVendor = 0x1028;
  uint16_t subsystemDevice = 0x0870;
  uint8_t revision = 0x10;
};

struct FakeEndpoint {
  uint8_t address = 0x81;
  uint8_t attributes = 0x03;
  uint16_t maxPacketSize = 8;
  uint8_t interval = 10;
};

// A root hub, an external hub (maxChild > 0) or a function.
struct FakeUsbDevice {
  int bus = 1;
  std::string portChain;           // "2", "1.3"; empty for the root hub
  uint16_t vendorId = 0x046D;
  uint16_t productId = 0xC077;
  uint16_t bcdDevice = 0x7200;
  uint16_t bcdUsb = 0x0200;
  std::string manufacturer = "Logitech";
  std::string product = "USB Optical Mouse";  // empty: no product attribute
  std::string serial;              // empty: no serial attribute
  std::string speed = "1.5";
  std::string version = " 2.00";
  int maxChild = 0;
  int configurationValue = 1;      // 0: unconfigured
  uint8_t bmAttributes = 0xA0;
  uint8_t deviceClass = 0;
  uint8_t deviceSubClass = 0;
  uint8_t deviceProtocol = 0;
  uint8_t maxPacketSize0 = 8;
  uint8_t numConfigurations = 1;
  uint8_t interfaceClass = 3;
  std::string interfaceDriver = "usbhid";
  std::vector<FakeEndpoint> endpoints{FakeEndpoint{}};
};

class FakeUsbSysfs {
 public:
  // Makes sys/devices and sys/bus/usb/devices under `root`.
  explicit FakeUsbSysfs(std::string root);

  // The folder a tree reader is given (sys/bus/usb/devices).
  std::string devicesRoot() const;

  // A PCI host controller; its folder.
  std::string addController(const FakeHostController& controller);
  // A root hub usb<bus> under the controller (by PCI name), with `ports` ports.
  std::string addRootHub(const std::string& pciName, int bus, int ports, const std::string& speed = "480",
                         const std::string& product = "xHCI Host Controller", const std::string& version = " 2.00");
  // A hub or device under its parent hub's folder; its folder.
  std::string addDevice(const FakeUsbDevice& device);

  // The folder of a hub's port (hub "usb1" or "1-3") with its connect_type and, when given, the
  // peer link to the companion port.
  void setPort(const std::string& hubName, int port, const std::string& connectType,
               const std::string& peerHubName = {}, int peerPort = 0);

  // Replaces a device's descriptors file (kernel name "1-2") with these bytes.
  void writeDescriptors(const std::string& name, const std::vector<uint8_t>& bytes);
  // The descriptors file the kernel would write for the device.
  static std::vector<uint8_t> descriptorBytes(const FakeUsbDevice& device);

 private:
  std::string m_root;
};

}  // namespace usb::testing
