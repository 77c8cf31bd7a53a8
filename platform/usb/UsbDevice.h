// USB devices for trigger output: a device found by its port path (bus-port.port...) or by
// VID:PID (+ serial), its interface claimed, bulk OUT writes with a deadline on afx::clock().
// The real opener works on libusb-1.0; tests put a fake one in its place (usb_testing).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A device interface GUID, laid out as Windows keeps it (16 bytes, the first three fields in
// the host's little-endian order), so that stored records keep their bytes.
struct GUID {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  uint8_t Data4[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  friend bool operator==(const GUID&, const GUID&) = default;
};
static_assert(sizeof(GUID) == 16, "GUID is stored as 16 bytes");

namespace usb {

// Outcome of an operation of this layer.
enum class Status {
  ok,
  notFound,     // no present device matches
  access,       // the process may not open the device
  busy,         // another process or driver holds the device or interface
  timeout,      // the deadline passed before the transfer completed
  stall,        // the endpoint answered with a stall
  noDevice,     // the device was unplugged
  invalid,      // a malformed locator or argument
  notOpen,      // the device is closed
  io,           // any other transfer or system error
};
const char* statusName(Status s);

// The Win32 error number that the trigger device's messages report for a status (2 not found,
// 5 access denied, 32 sharing violation, 121 time-out, 1167 device not connected, 31 else).
int win32Error(Status s);

// What identifies a present device.
struct DeviceInfo {
  int bus = 0;
  std::string portPath;  // "1-2.3": bus, then the port numbers from the root hub down
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  std::string serial;    // empty when the device has none
  int speed = 0;         // libusb's speed code: 1 low, 2 full, 3 high, 4 super, 0 unknown
};

// Endpoint transfer types, as the descriptor's bmAttributes bits 0-1 give them.
enum class EndpointType : uint8_t { control = 0, isochronous = 1, bulk = 2, interrupt = 3 };

struct EndpointInfo {
  uint8_t address = 0;  // bit 7 set: IN
  EndpointType type = EndpointType::bulk;
  uint16_t maxPacketSize = 0;
};

// Alternate setting 0 of one interface, with the 9 bytes of its descriptor.
struct InterfaceInfo {
  uint8_t bLength = 9;
  uint8_t bDescriptorType = 4;
  uint8_t bInterfaceNumber = 0;
  uint8_t bAlternateSetting = 0;
  uint8_t bNumEndpoints = 0;
  uint8_t bInterfaceClass = 0;
  uint8_t bInterfaceSubClass = 0;
  uint8_t bInterfaceProtocol = 0;
  uint8_t iInterface = 0;
  std::vector<EndpointInfo> endpoints;
};

// A parsed device locator: a Linux port path, or VID:PID with an optional serial.
struct Locator {
  enum Kind { portPath, ids } kind = portPath;
  std::string path;  // kind portPath
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  std::string serial;  // kind ids; empty matches any
};
// Accepts "B-P[.P...]" (bus and port numbers, as sysfs names devices), "VVVV:PPPP[:serial]"
// (hexadecimal identifiers) and a Windows device-interface path holding "vid_VVVV&pid_PPPP"
// (the serial taken from the segment after it). Anything else gives nothing: a locator only
// selects among the enumerated devices, it is never used as a file name.
std::optional<Locator> parseLocator(const std::string& text);
bool isValidPortPath(const std::string& text);

// One opened device. Closing (or destruction) releases a claimed interface.
class Device {
 public:
  virtual ~Device() = default;
  virtual DeviceInfo info() const = 0;
  // Alternate setting 0 of the interface at this index of the active configuration.
  virtual Status interfaceInfo(int interfaceIndex, InterfaceInfo& out) = 0;
  virtual Status claimInterface(int interfaceNumber) = 0;
  virtual Status releaseInterface(int interfaceNumber) = 0;
  // Writes length bytes to a bulk OUT endpoint, returning by the deadline (microseconds on
  // afx::clock()); transferred gets what the device took.
  virtual Status bulkOut(uint8_t endpoint, const uint8_t* data, int length, uint64_t deadlineUs,
                         int& transferred) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
};

// Finds and opens present devices.
class Opener {
 public:
  virtual ~Opener() = default;
  virtual std::vector<DeviceInfo> devices() = 0;
  // The first present device that matches; status says why none was opened.
  virtual std::unique_ptr<Device> open(const Locator& where, Status& status) = 0;
};

// The opener in use: libusb-1.0 unless a test has set another (nullptr: libusb again). Set it
// before the threads that use it start; it must outlive its use.
Opener& opener();
void setOpener(Opener* o);
// The libusb-1.0 opener (a context of its own, made on first use).
Opener& libusbOpener();

class ScopedOpener {
 public:
  explicit ScopedOpener(Opener& o) { setOpener(&o); }
  ~ScopedOpener() { setOpener(nullptr); }
  ScopedOpener(const ScopedOpener&) = delete;
  ScopedOpener& operator=(const ScopedOpener&) = delete;
};

// The device that stands for a device interface GUID: Linux has no interface GUIDs, so the
// profile maps each one to a VID:PID (+ serial) in section "USB_GUID_DEVICES", the key being
// the GUID as "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" (lower case), the value "VVVV:PPPP[:serial]".
std::string guidKey(const GUID& guid);
std::optional<Locator> guidDevice(const GUID& guid);
bool setGuidDevice(const GUID& guid, const std::string& idsText);

}  // namespace usb
