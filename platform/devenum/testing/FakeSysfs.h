// Builds fake device trees (sys/, dev/) in a test's folder, laid out as the kernel lays them
// out, for the enumerator and the libraries above it: USB-serial converters, CDC ACM boards,
// on-board 8250 ports, ptys and virtual consoles, by-id/by-path links, latency timers.
#pragma once

#include <cstdint>
#include <string>

namespace devenum::testing {

// A USB device with one serial interface.
struct FakeUsbSerial {
  std::string tty = "ttyUSB0";
  std::string driver = "ftdi_sio";  // "ftdi_sio" (usb-serial bus) or "cdc_acm" (tty on the interface)
  int bus = 1;
  std::string portChain = "1";      // "1.2": hub port 1, then port 2
  int deviceNumber = 2;
  uint16_t vendorId = 0x0403;
  uint16_t productId = 0x6001;
  uint16_t bcdDevice = 0x0600;
  std::string serial = "A600ABCD";  // empty: no serial attribute
  std::string product = "FT232R USB UART";
  std::string manufacturer = "FTDI";
  int interfaceNumber = 0;
  int interfaceCount = 1;
  int latencyMs = 16;               // < 0: no latency_timer attribute
  bool readOnlyLatency = false;     // latency_timer without write permission
  bool byIdLink = true;             // dev/serial/by-id and by-path links
};

class FakeSysfs {
 public:
  // Makes sys/class/tty, sys/bus/usb/devices, dev/serial/{by-id,by-path} under `root`.
  explicit FakeSysfs(std::string root);

  const std::string& root() const { return m_root; }

  // Adds the USB device (reused when another tty already made it, for composite devices and
  // dual-port chips), its interface and its tty with dev node and links. Returns the tty's
  // device folder.
  std::string addUsbSerial(const FakeUsbSerial& device);
  // An on-board 8250 UART (ttyS<n>); `present` false makes the driver's placeholder (type 0).
  // `serialBase` puts the serial core's controller and port devices (bus serial-base) between
  // the tty and its device, as kernels from 6.5 on do.
  std::string addPlatformSerial(const std::string& tty, bool present = true, const std::string& bus = "pnp",
                                bool serialBase = false);
  // A tty without a hardware device (pts, console, virtual terminal).
  void addVirtualTty(const std::string& tty);
  // A dev/ node for a tty (a plain file here; `target` lets a test point it at a pty).
  void addDevNode(const std::string& tty, const std::string& target = {});

  // The path of a device's attribute file under the root.
  std::string latencyFile(const std::string& tty) const;

 private:
  std::string m_root;
};

}  // namespace devenum::testing
