// Parallel ports of this machine through the kernel's ppdev driver: discovery from /proc and
// /dev (nothing is written while detecting), the port interface with its registers as the
// hardware shows them, the injectable opener, and raw port I/O behind root and an opt-in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace parport {

// Where discovery looks: "<proc>/sys/dev/parport/parportN/{base-addr,modes}", "<dev>/parportN",
// "<dev>/usb/lpN". Tests point both at a fake tree.
struct Roots {
  std::string proc = "/proc";
  std::string dev = "/dev";
};
Roots roots();
// nullptr: the system's roots again.
void setRoots(const Roots* r);

// Mode bits as the kernel reports them (PARPORT_MODE_* of linux/parport.h, PPGETMODES).
enum ModeBits : uint32_t {
  kModePcspp = 1u << 0,
  kModeTristate = 1u << 1,
  kModeEpp = 1u << 2,
  kModeEcp = 1u << 3,
  kModeCompat = 1u << 4,
  kModeDma = 1u << 5,
  kModeSafeInt = 1u << 6,
};

// Port type codes of the trigger drivers: -1 not found, 0 SPP, 1 PS/2, 2 EPP, 3 ECP.
int typeFromModes(uint32_t modes);
// Parses the "modes" file text ("PCSPP,TRISTATE,EPP"); unknown words are ignored.
uint32_t parseModes(const std::string& text);

struct PortInfo {
  int lpt = 0;               // LPTn: n = kernel index + 1
  int index = -1;            // N of parportN
  std::string devPath;       // "<dev>/parportN"
  uint16_t baseAddress = 0;  // first number of base-addr (data register)
  uint16_t highAddress = 0;  // second number of base-addr (ECR block), 0 when none
  std::string modesText;     // the modes file as read (trimmed)
  uint32_t modes = 0;        // parsed mode bits
  int type = -1;             // typeFromModes(modes)
};

struct PrinterInfo {
  int index = -1;       // N of lpN
  std::string devPath;  // "<dev>/usb/lpN"
};

// Ports the kernel knows, sorted by index; reads only. Entries whose base-addr cannot be
// parsed, or without their device node, are left out.
std::vector<PortInfo> detectPorts();
// Printer nodes "<dev>/usb/lpN" that exist (character devices, or FIFOs in test trees).
std::vector<PrinterInfo> detectPrinters();
// The detected port LPTn / with this base address; false when none.
bool findPortByLpt(int lpt, PortInfo& out);
bool findPortByAddress(uint16_t baseAddress, PortInfo& out);

// What a device path names, if it names something detected: "\\.\LPTn", "LPTn", "LPTn:",
// "<dev>/parportN" or "/dev/parportN" name a port; "<dev>/usb/lpN" or "/dev/usb/lpN" a printer
// node. Anything else is None: typed paths never reach a device that was not detected.
struct PathTarget {
  enum Kind { None, Port, Printer } kind = None;
  PortInfo port;
  PrinterInfo printer;
};
PathTarget resolvePath(const std::string& path);

// The registers a port access touches (also the fake model's log).
enum class Register : uint8_t { Data, Status, Control, DataDir, Modes, Ecr, EppAddr, EppData };
const char* registerName(Register r);

// One claimed parallel port. Register values are raw: the status register's bit 7 (BUSY) and
// the control register's bits 0, 1, 3 read and write inverted against the pins, as on the
// hardware. Operations return 1 on success, 0 on failure (lastError() says why).
class Port {
 public:
  virtual ~Port() = default;
  virtual const PortInfo& info() const = 0;
  // PPEXCL then PPCLAIM: no other ppdev user or kernel driver shares the port while claimed.
  virtual int claim() = 0;
  virtual int release() = 0;
  virtual bool isClaimed() const = 0;
  virtual int writeData(uint8_t v) = 0;
  virtual int readData(uint8_t& v) = 0;
  virtual int readStatus(uint8_t& v) = 0;
  virtual int readControl(uint8_t& v) = 0;
  virtual int writeControl(uint8_t v) = 0;
  // true: data lines as inputs (reverse), false: outputs.
  virtual int setDataDir(bool input) = 0;
  virtual int getModes(uint32_t& modes) = 0;
  virtual std::string lastError() const = 0;
};

// Makes the port object for a detected port (not yet claimed); null with `error` set on failure.
using Opener = std::function<std::unique_ptr<Port>(const PortInfo& info, std::string& error)>;
// The ppdev opener (open "<devPath>" read-write, close-on-exec).
Opener ppdevOpener();
// Sets the opener in use (an empty function: ppdev again). Tests install the fake's.
void setOpener(Opener opener);

// Opens a detected port through the opener in use and claims it. LPT number or base address
// must be one that detection found; anything else is refused with a message in `error`.
std::unique_ptr<Port> openPort(int lpt, std::string* error = nullptr);
std::unique_ptr<Port> openPortAt(uint16_t baseAddress, std::string* error = nullptr);
std::unique_ptr<Port> openPortInfo(const PortInfo& info, std::string* error = nullptr);
// Opens without claiming (no register is touched): whether the device can be opened at all.
std::unique_ptr<Port> openPortUnclaimed(const PortInfo& info, std::string* error = nullptr);

// Raw inb/outb through ioperm. Refused unless the opt-in is on and the process runs as root,
// and only for addresses inside a detected port's register blocks (base..base+7,
// high..high+2) or the PC speaker's timer ports (0x42, 0x43, 0x61).
void setRawPortIoOptIn(bool on);
bool rawPortIoOptIn();
// Whether the process counts as root (replaceable so tests see both answers).
void setRootCheck(std::function<bool()> isRoot);
int rawOutb(uint16_t address, uint8_t value, std::string* error = nullptr);
int rawInb(uint16_t address, uint8_t& value, std::string* error = nullptr);
// The text of the refusal when raw I/O is not allowed for `address`, empty when it is.
std::string rawPortIoRefusal(uint16_t address);
// What an allowed raw access does, replaceable so tests can stand in for the hardware (the
// refusals above still apply); null or empty functions: ioperm, inb and outb again.
struct RawPortAccess {
  std::function<int(uint16_t address, uint8_t& value)> in;
  std::function<int(uint16_t address, uint8_t value)> out;
};
void setRawPortAccess(const RawPortAccess* access);

}  // namespace parport
