// The machine's USB tree as the kernel shows it in sysfs: host controllers, their root hubs, the
// hubs' ports and the devices on them, with the attributes and the binary descriptors of each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace usb {

// Bus speeds in the order the viewer's texts use (0 low ... 3 super); -1 when the kernel gives
// a speed this code does not know.
enum UsbSpeed : int { kSpeedUnknown = -1, kSpeedLow = 0, kSpeedFull = 1, kSpeedHigh = 2, kSpeedSuper = 3 };

// The speed of a sysfs `speed` text in Mbit/s ("1.5", "12", "480", "5000", "10000", "20000").
UsbSpeed speedFromSysfs(const std::string& text);

struct UsbDeviceDescriptor {
  uint8_t bLength = 0;
  uint8_t bDescriptorType = 0;
  uint16_t bcdUSB = 0;
  uint8_t bDeviceClass = 0;
  uint8_t bDeviceSubClass = 0;
  uint8_t bDeviceProtocol = 0;
  uint8_t bMaxPacketSize0 = 0;
  uint16_t idVendor = 0;
  uint16_t idProduct = 0;
  uint16_t bcdDevice = 0;
  uint8_t iManufacturer = 0;
  uint8_t iProduct = 0;
  uint8_t iSerialNumber = 0;
  uint8_t bNumConfigurations = 0;
};

struct UsbEndpointDescriptor {
  uint8_t bLength = 0;
  uint8_t bDescriptorType = 0;
  uint8_t bEndpointAddress = 0;
  uint8_t bmAttributes = 0;
  uint16_t wMaxPacketSize = 0;
  uint8_t bInterval = 0;
  // Only in the 9-byte audio form.
  uint8_t bRefresh = 0;
  uint8_t bSynchAddress = 0;
};

struct UsbInterfaceDescriptor {
  uint8_t bLength = 0;
  uint8_t bInterfaceNumber = 0;
  uint8_t bAlternateSetting = 0;
  uint8_t bNumEndpoints = 0;
  uint8_t bInterfaceClass = 0;
  uint8_t bInterfaceSubClass = 0;
  uint8_t bInterfaceProtocol = 0;
  uint8_t iInterface = 0;
  std::vector<UsbEndpointDescriptor> endpoints;
};

struct UsbConfigDescriptor {
  uint8_t bLength = 0;
  uint16_t wTotalLength = 0;
  uint8_t bNumInterfaces = 0;
  uint8_t bConfigurationValue = 0;
  uint8_t iConfiguration = 0;
  uint8_t bmAttributes = 0;
  uint8_t bMaxPower = 0;
  std::vector<UsbInterfaceDescriptor> interfaces;
};

// What a `descriptors` file holds: the device descriptor, then every configuration with its
// interface and endpoint descriptors (class-specific descriptors are stepped over).
struct UsbDescriptorSet {
  bool hasDevice = false;
  UsbDeviceDescriptor device;
  std::vector<UsbConfigDescriptor> configs;
  // A descriptor ran past the end of the data or had a length below 2; what came before it stays.
  bool damaged = false;
};

// Parses `size` bytes; never reads past them, whatever the lengths inside say.
UsbDescriptorSet parseUsbDescriptors(const uint8_t* data, size_t size);

// The most a hub can have (the kernel's USB_MAXCHILDREN) and the deepest port chain.
inline constexpr int kMaxHubPorts = 31;
inline constexpr int kMaxPortChain = 7;

// A hub's port as its sysfs folder ("usb1-port2", "1-3-port1") describes it.
struct UsbSysfsPort {
  bool present = false;     // the kernel made a folder for the port
  std::string connectType;  // "hotplug", "hardwired", "not used" or "unknown"
  std::string peerHub;      // the companion port's hub ("usb2"), empty without a peer
  int peerPort = 0;
};

// One USB device: a root hub ("usb1"), an external hub or a function ("1-2.3").
struct UsbSysfsDevice {
  std::string name;                // kernel name
  std::string folder;              // its folder as found under the root
  int busNumber = 0;
  int deviceNumber = 0;
  std::vector<int> portChain;      // ports from the root hub down; empty for a root hub
  std::string speedText;           // the `speed` attribute as written
  UsbSpeed speed = kSpeedUnknown;
  std::string version;             // the `version` attribute ("2.00")
  uint16_t idVendor = 0;
  uint16_t idProduct = 0;
  uint16_t bcdDevice = 0;
  std::string manufacturer;
  std::string product;
  std::string serial;
  int maxChild = 0;                // ports of a hub, 0 for a function
  int configurationValue = 0;      // bConfigurationValue, 0 when unconfigured
  bool selfPowered = false;        // bmAttributes bit 6 of `bmAttributes`
  bool wakeupEnabled = false;      // power/wakeup is "enabled"
  std::string driver;              // the device's driver ("usb")
  std::vector<std::string> interfaceDrivers;  // one per interface of the active configuration
  UsbDescriptorSet descriptors;
  // A hub's ports, index n - 1 for port n; null for an empty port.
  std::vector<std::unique_ptr<UsbSysfsDevice>> ports;
  // The same ports' own folders.
  std::vector<UsbSysfsPort> portInfo;

  int portNumber() const { return portChain.empty() ? 0 : portChain.back(); }
  bool isHub() const { return maxChild > 0; }
  bool isRootHub() const { return portChain.empty(); }
};

// A host controller with the root hubs it drives (an xHCI controller has one for USB 2 and one
// for USB 3).
struct UsbHostController {
  std::string name;        // the controller's device name ("0000:00:14.0" on PCI)
  std::string folder;      // its folder
  std::string driver;      // "xhci_hcd", "ehci-pci", ...
  std::string description; // the first root hub's product text ("xHCI Host Controller")
  bool hasPciIds = false;
  uint32_t vendorId = 0;
  uint32_t deviceId = 0;
  uint32_t subsystemId = 0;   // subsystem device << 16 | subsystem vendor, as Windows gives it
  uint32_t revision = 0;
  bool busDeviceFunctionValid = false;
  uint32_t busNumber = 0;
  uint16_t deviceNumber = 0;
  uint16_t functionNumber = 0;
  std::vector<std::unique_ptr<UsbSysfsDevice>> rootHubs;
};

class UsbSysfsTree {
 public:
  static constexpr const char* kDefaultRoot = "/sys/bus/usb/devices";

  explicit UsbSysfsTree(std::string devicesRoot = kDefaultRoot);
  ~UsbSysfsTree();
  UsbSysfsTree(const UsbSysfsTree&) = delete;
  UsbSysfsTree& operator=(const UsbSysfsTree&) = delete;

  const std::string& root() const { return m_root; }

  // Reads the tree again; the number of host controllers (0 without a USB bus or root folder).
  int read();

  const std::vector<std::unique_ptr<UsbHostController>>& controllers() const { return m_controllers; }
  int deviceCount() const;  // devices below the root hubs (external hubs included)
  int hubCount() const;     // external hubs

 private:
  std::string m_root;
  std::vector<std::unique_ptr<UsbHostController>> m_controllers;
};

// Reads one attribute file (at most 4 KiB, trailing newline removed); empty when missing.
std::string readSysfsText(const std::string& file);

}  // namespace usb
