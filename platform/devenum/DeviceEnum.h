// The machine's serial devices read from the kernel's device tree (sys/class/tty, the USB
// devices above each tty, dev/serial/by-id and by-path) under a root folder that tests point
// at a fake tree. Listing reads attribute files only: no device is ever opened, so listing
// never raises DTR/RTS on a port.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace devenum {

// The USB device a tty hangs off, as its sysfs attributes give it.
struct UsbAttributes {
  bool present = false;       // false for a tty without a USB ancestor
  uint16_t vendorId = 0;      // idVendor
  uint16_t productId = 0;     // idProduct
  uint16_t bcdDevice = 0;     // bcdDevice (release number)
  std::string serial;         // serial (empty when the device reports none)
  std::string product;        // product
  std::string manufacturer;   // manufacturer
  int busNumber = 0;          // busnum
  int deviceNumber = 0;       // devnum
  std::string busPath;        // the device's sysfs name, "1-1.2"
  std::string portPath;       // the port chain without the bus, "1.2"
  int interfaceNumber = -1;   // bInterfaceNumber of the interface the tty sits on, -1 if unknown
  int interfaceCount = 0;     // bNumInterfaces of the active configuration
  std::string sysPath;        // the device's folder (real path under the root)
};

// One tty device with a hardware device behind it.
struct TtyDevice {
  std::string name;           // "ttyUSB0", "ttyACM0", "ttyS0"
  std::string devNode;        // "/dev/ttyUSB0": the node's system path (not prefixed by the root)
  std::string driver;         // driver of the tty's device: "ftdi_sio", "cdc_acm", "serial8250"
  std::string bus;            // subsystem of the tty's device: "usb-serial", "usb", "pnp", "platform"
  std::string sysPath;        // the tty's device folder (real path under the root)
  UsbAttributes usb;
  std::vector<std::string> byId;    // "/dev/serial/by-id/..." links that lead to the node
  std::vector<std::string> byPath;  // "/dev/serial/by-path/..." links that lead to the node
  std::string instanceId;     // "USB\VID_0403&PID_6001\A600ABCD"; non-USB: "PNP\SERIAL8250\TTYS0"
  std::string hardwareId;     // "USB\VID_0403&PID_6001&REV_0600"; non-USB: the instance ID's first two parts
  std::string parentInstanceId;  // the USB hub or bus above the device ("" when none)
  std::string description;    // "USB Serial Port", "USB Serial Device", "Communications Port"
  std::string manufacturer;   // USB manufacturer, "(Standard port types)" for a non-USB port
  std::string comName;        // "COM7" when the COM alias table names this port, else ""
  std::string friendlyName;   // description + " (COM7)", or + " (ttyUSB0)" without an alias
};

// A present USB device (not an interface), for the look-ups that walk every USB device.
struct UsbDevice {
  UsbAttributes usb;
  std::string instanceId;
  std::string hardwareId;
  std::vector<std::string> ttys;  // names of the ttys below it, in name order
};

// Exact USB identity for the look-ups: vendor and product must be equal; an empty serial
// matches any serial, a given one must be equal (case-sensitive, as the device reports it).
struct UsbMatch {
  uint16_t vendorId = 0;
  uint16_t productId = 0;
  std::string serial;
};

class Enumerator {
 public:
  // `root` is the folder holding sys/, dev/ and proc/; empty takes afx::sys::systemRoot().
  explicit Enumerator(std::string root = {});

  const std::string& root() const { return m_root; }
  // The path under the root of a system path: "/dev/ttyUSB0" -> "<root>/dev/ttyUSB0".
  std::string rooted(const std::string& systemPath) const;

  // The ttys with a hardware device behind them, in natural name order (ttyS2 before ttyS10).
  // Virtual consoles, ptys and the unused placeholder ports of the 8250 driver are left out.
  // False, with errno in `error`, when sys/class/tty cannot be read.
  bool listTtys(std::vector<TtyDevice>& ttys, int& error) const;
  std::vector<TtyDevice> ttys() const;
  // One tty by name ("ttyUSB0"), node ("/dev/ttyUSB0"), by-id/by-path link or COM name that the
  // COM alias table knows ("COM7", "\\.\COM7"); false if absent.
  bool findTty(const std::string& nameOrPath, TtyDevice& tty) const;
  // The present USB devices in bus path order (hubs included, interfaces not).
  std::vector<UsbDevice> usbDevices() const;

  // The ttys on USB devices with exactly this identity (F10: never "the last USB port").
  std::vector<TtyDevice> findUsb(const UsbMatch& match) const;

  // The latency timer of the USB-serial converter behind exactly this tty (its
  // latency_timer attribute), in milliseconds. 0, or the errno: ENOENT when the port has no
  // latency timer (not an FTDI converter), EINVAL for a bad name or value.
  int readLatencyTimer(const std::string& ttyName, int& milliseconds) const;
  // Writes it (1 to 255 ms); 0 or errno (EACCES/EPERM without the right to write it).
  int writeLatencyTimer(const std::string& ttyName, int milliseconds) const;

 private:
  std::string m_root;
};

// True when the tty's USB device has exactly this identity.
bool matches(const TtyDevice& tty, const UsbMatch& match);
bool matches(const UsbAttributes& usb, const UsbMatch& match);

// The instance-ID texts the device look-ups parse: "USB\VID_0403&PID_6001\A600ABCD" for a
// device with a serial; without one, "USB\VID_0403&PID_6001\<bus>&<port chain with & for
// dots>" (an "&" after the last backslash marks it as no serial). The interface of a
// composite device (more than one interface) has "USB\VID_2341&PID_8036&MI_00\<bus>&<port
// chain>&00": no serial of its own, the device's ID as its parent.
std::string usbInstanceId(const UsbAttributes& usb);
std::string usbInterfaceInstanceId(const UsbAttributes& usb);
// "USB\VID_0403&PID_6001&REV_0600".
std::string usbHardwareId(const UsbAttributes& usb);

// The COM name ("COM7") that the COM alias table gives this tty (by its node or one of its
// by-id/by-path links), or "".
std::string comAliasOf(const TtyDevice& tty);
// A look-up that comAliasOf asks in place of the COM alias table (null restores the table).
using ComAliasLookup = std::function<std::string(const TtyDevice& tty)>;
void setComAliasLookup(ComAliasLookup lookup);

}  // namespace devenum
