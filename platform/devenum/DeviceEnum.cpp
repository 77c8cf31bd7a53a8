// sysfs walker for the serial devices: attribute files and links only, never a device open.
#include "devenum/DeviceEnum.h"

#include "afx/SystemDevices.h"
#include "comm/ComAlias.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace devenum {
namespace {

// Guards g_aliasLookup, which comAliasOf reads and setComAliasLookup replaces, possibly from
// different threads.
std::mutex g_aliasMutex;
// While this is empty, comAliasOf searches the COM alias table instead.
ComAliasLookup g_aliasLookup;

// False if the file cannot be opened or reading it fails. An empty file is a success with an empty
// line.
bool readLine(const fs::path& file, std::string& line) {
  std::ifstream in(file);
  if (!in) return false;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
  // Tests bad() and not fail(), because getline also sets the fail bit on an empty file.
  return !in.bad();
}

// A missing attribute and an empty one look the same here; callers that must tell them apart use
// readLine.
std::string readText(const fs::path& file) {
  std::string line;
  return readLine(file, line) ? line : std::string();
}

// A whole decimal or hexadecimal attribute; false for an empty, partial or too large text.
bool parseNumber(const std::string& text, int base, unsigned long max, unsigned long& value) {
  if (text.empty()) return false;
  std::size_t used = 0;
  try {
    // stoul stops at the first character it cannot use and reports how far it got. It throws on
    // text without a number or out of range.
    value = std::stoul(text, &used, base);
  } catch (...) {
    return false;
  }
  // "12ms" fails because only 2 of its 4 characters were used, and "-1" because it wraps to a huge
  // value above max. The value may have been written even so, so use it only after true.
  return used == text.size() && value <= max;
}

uint16_t hexAttribute(const fs::path& dir, const char* name) {
  unsigned long v = 0;
  return parseNumber(readText(dir / name), 16, 0xFFFF, v) ? static_cast<uint16_t>(v) : 0;
}

// The limit passed to parseNumber is the largest 32-bit int, so the cast cannot overflow.
int decimalAttribute(const fs::path& dir, const char* name, int fallback) {
  unsigned long v = 0;
  return parseNumber(readText(dir / name), 10, 0x7FFFFFFF, v) ? static_cast<int>(v) : fallback;
}

// Reads the link without following it, so the target need not exist: "../../bus/usb" gives "usb".
// Anything that is not a link gives an empty string.
std::string linkName(const fs::path& link) {
  std::error_code ec;
  fs::path target = fs::read_symlink(link, ec);
  return ec ? std::string() : target.filename().string();
}

std::string upper(std::string text) {
  // toupper is undefined for negative values, hence the cast to unsigned char first.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string hex4(uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

// "ttyS2" before "ttyS10": names compared by their text, then by their trailing number.
bool naturalLess(const std::string& a, const std::string& b) {
  // Returns where the trailing digits start, or the full length if there are none.
  auto split = [](const std::string& s) {
    std::size_t i = s.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
    return i;
  };
  const std::size_t ia = split(a), ib = split(b);
  const int head = a.compare(0, ia, b, 0, ib);
  if (head != 0) return head < 0;
  const std::string na = a.substr(ia), nb = b.substr(ib);
  // With equal heads the shorter digit run is the smaller number, so "2" comes before "10".
  // Comparing lengths avoids a conversion that long digit runs could overflow.
  if (na.size() != nb.size()) return na.size() < nb.size();
  return na < nb;
}

// "1.12.3" -> {1, 12, 3}; the root hub's empty chain sorts first.
std::vector<int> portNumbers(const std::string& chain) {
  std::vector<int> numbers;
  for (std::size_t start = 0; start < chain.size();) {
    std::size_t dot = chain.find('.', start);
    if (dot == std::string::npos) dot = chain.size();
    unsigned long v = 0;
    // A part that is not a number counts as 0, so the later parts keep their places.
    numbers.push_back(parseNumber(chain.substr(start, dot - start), 10, 0xFFFF, v) ? static_cast<int>(v) : 0);
    start = dot + 1;
  }
  return numbers;
}

// The name becomes one folder in a sysfs path. A slash would lead elsewhere, and a leading slash
// would make the path join drop everything before it.
bool safeName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The USB device folder at or above `dir`, with the interface folder just below it on the way.
bool readUsb(const fs::path& start, const fs::path& stop, UsbAttributes& usb) {
  fs::path interfaceDir;
  // Climbs from start towards stop, so both should be resolved paths for the comparison to work.
  // From ".../1-2/1-2:1.0/ttyUSB0" it passes the interface 1-2:1.0 and ends at the device 1-2.
  for (fs::path dir = start; !dir.empty() && dir != stop && dir != dir.root_path(); dir = dir.parent_path()) {
    std::error_code ec;
    // Has to come before the idVendor test, as the interface folder lies below the device and is
    // met first.
    if (fs::exists(dir / "bInterfaceNumber", ec)) interfaceDir = dir;
    if (!fs::exists(dir / "idVendor", ec)) continue;
    usb.present = true;
    usb.vendorId = hexAttribute(dir, "idVendor");
    usb.productId = hexAttribute(dir, "idProduct");
    usb.bcdDevice = hexAttribute(dir, "bcdDevice");
    usb.serial = readText(dir / "serial");
    usb.product = readText(dir / "product");
    usb.manufacturer = readText(dir / "manufacturer");
    usb.busNumber = decimalAttribute(dir, "busnum", 0);
    usb.deviceNumber = decimalAttribute(dir, "devnum", 0);
    usb.busPath = dir.filename().string();
    // "1-1.2" gives the port chain "1.2". A root hub such as "usb1" has no dash and gets an empty
    // chain.
    const std::size_t dash = usb.busPath.find('-');
    usb.portPath = dash == std::string::npos ? std::string() : usb.busPath.substr(dash + 1);
    usb.interfaceCount = decimalAttribute(dir, "bNumInterfaces", 0);
    // Left untouched when the walk starts at the device folder itself, as it does for hubs and in
    // usbDevices.
    if (!interfaceDir.empty()) usb.interfaceNumber = static_cast<int>(hexAttribute(interfaceDir, "bInterfaceNumber"));
    usb.sysPath = dir.string();
    return true;
  }
  return false;
}

// Matches links by the last part of their target. The results carry the system folder's name
// instead of the folder actually read, so they hold no root prefix. A missing folder gives an
// empty list.
std::vector<std::string> linksTo(const fs::path& folder, const std::string& systemFolder, const std::string& tty) {
  std::vector<std::string> links;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (linkName(it->path()) == tty) links.push_back(systemFolder + it->path().filename().string());
  }
  std::sort(links.begin(), links.end());
  return links;
}

// Derives the Windows-style texts from the fields already read. The names, links, driver, bus and
// USB data must be filled in first, since comAliasOf gets the whole record.
void describe(TtyDevice& tty) {
  if (tty.usb.present) {
    // A device with several interfaces gets one ID per interface; otherwise its ports would share
    // the same ID.
    const bool composite = tty.usb.interfaceCount > 1 && tty.usb.interfaceNumber >= 0;
    tty.instanceId = composite ? usbInterfaceInstanceId(tty.usb) : usbInstanceId(tty.usb);
    tty.hardwareId = usbHardwareId(tty.usb);
    tty.description = tty.driver == "cdc_acm" ? "USB Serial Device" : "USB Serial Port";
    tty.manufacturer = tty.usb.manufacturer;
  } else {
    const std::string bus = upper(tty.bus.empty() ? std::string("TTY") : tty.bus);
    const std::string driver = upper(tty.driver.empty() ? std::string("SERIAL") : tty.driver);
    tty.hardwareId = bus + "\\" + driver;
    // Bus "pnp", driver "serial" and name "ttyS0" give "PNP\SERIAL\TTYS0".
    tty.instanceId = tty.hardwareId + "\\" + upper(tty.name);
    tty.description = "Communications Port";
    tty.manufacturer = "(Standard port types)";
  }
  tty.comName = comAliasOf(tty);
  // Needs comName from the line above. Without an alias the tty name stands in, as in "USB Serial
  // Port (ttyUSB0)".
  tty.friendlyName = tty.description + " (" + (tty.comName.empty() ? tty.name : tty.comName) + ")";
}

}  // namespace

Enumerator::Enumerator(std::string root) : m_root(root.empty() ? afx::sys::systemRoot() : std::move(root)) {}

std::string Enumerator::rooted(const std::string& systemPath) const {
  // relative_path drops the leading slash; joining an absolute path would discard m_root. With
  // root "/r", "/dev/ttyS0" becomes "/r/dev/ttyS0".
  return (fs::path(m_root) / fs::path(systemPath).relative_path()).string();
}

bool Enumerator::listTtys(std::vector<TtyDevice>& ttys, int& error) const {
  ttys.clear();
  error = 0;
  const fs::path classDir = fs::path(m_root) / "sys/class/tty";
  std::error_code ec;
  fs::directory_iterator it(classDir, ec);
  if (ec) {
    error = ec.value();
    return false;
  }
  // Resolved because the device paths below are canonical, and the upward walks stop by comparing
  // against this path.
  const fs::path sysRoot = fs::weakly_canonical(fs::path(m_root) / "sys", ec);
  const fs::path byId = fs::path(m_root) / "dev/serial/by-id";
  const fs::path byPath = fs::path(m_root) / "dev/serial/by-path";
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::path entry = it->path();
    // A separate code, so that one entry's failure is not taken for a failure of the directory
    // walk.
    std::error_code e2;
    // Virtual consoles and ptys have no device behind them.
    const fs::path device = fs::canonical(entry / "device", e2);
    if (e2) continue;
    TtyDevice tty;
    tty.name = entry.filename().string();
    // The serial core's unused placeholders (the 8250 driver keeps ttyS0-ttyS31) say type 0.
    std::string type;
    // Only an explicit 0 drops the entry. A tty without a type attribute is kept.
    if (readLine(entry / "type", type) && type == "0") continue;
    tty.devNode = "/dev/" + tty.name;
    // Newer kernels put the serial core's port and controller devices (bus serial-base)
    // between a UART's tty and its device: the record names the device.
    fs::path owner = device;
    // Each pass climbs one folder, so the port and then the controller are passed. Without such
    // devices the loop does not run and owner stays the device.
    while (linkName(owner / "subsystem") == "serial-base" && owner.has_parent_path() && owner != sysRoot) {
      owner = owner.parent_path();
    }
    tty.sysPath = owner.string();
    tty.driver = linkName(owner / "driver");
    tty.bus = linkName(owner / "subsystem");
    readUsb(device, sysRoot, tty.usb);
    tty.byId = linksTo(byId, "/dev/serial/by-id/", tty.name);
    tty.byPath = linksTo(byPath, "/dev/serial/by-path/", tty.name);
    if (tty.usb.present) {
      const fs::path hub = fs::path(tty.usb.sysPath).parent_path();
      UsbAttributes parent;
      // The hub folder is tested first because readUsb would otherwise climb on and report a more
      // distant device as the parent.
      if (fs::exists(hub / "idVendor", e2) && readUsb(hub, sysRoot, parent)) tty.parentInstanceId = usbInstanceId(parent);
      // For an interface the parent is the USB device itself, so this must come after the hub and
      // replace it. The condition matches the one in describe.
      if (tty.usb.interfaceCount > 1 && tty.usb.interfaceNumber >= 0) tty.parentInstanceId = usbInstanceId(tty.usb);
    }
    describe(tty);
    ttys.push_back(std::move(tty));
  }
  std::sort(ttys.begin(), ttys.end(), [](const TtyDevice& a, const TtyDevice& b) { return naturalLess(a.name, b.name); });
  return true;
}

// Drops the error, so an unreadable class folder looks like a system without ttys.
std::vector<TtyDevice> Enumerator::ttys() const {
  std::vector<TtyDevice> list;
  int error = 0;
  listTtys(list, error);
  return list;
}

bool Enumerator::findTty(const std::string& nameOrPath, TtyDevice& tty) const {
  // "COM7" and "\\.\COM7" stand for the path that the COM alias table gives them.
  const int com = comm::comNumberOf(CString(nameOrPath.c_str()));
  // A result of 0 means the text is not a COM name and is searched for as it stands. A COM number
  // without a path leaves the key empty.
  const std::string key = com ? comm::comAliasPath(com) : nameOrPath;
  if (key.empty()) return false;
  for (TtyDevice& t : ttys()) {
    // Accepts the bare name, the /dev node or either kind of stable link. The tty argument is left
    // alone if nothing matches.
    const bool hit = t.name == key || t.devNode == key || std::find(t.byId.begin(), t.byId.end(), key) != t.byId.end() ||
                     std::find(t.byPath.begin(), t.byPath.end(), key) != t.byPath.end();
    if (hit) {
      tty = std::move(t);
      return true;
    }
  }
  return false;
}

std::vector<UsbDevice> Enumerator::usbDevices() const {
  std::vector<UsbDevice> devices;
  std::error_code ec;
  const fs::path sysRoot = fs::weakly_canonical(fs::path(m_root) / "sys", ec);
  for (fs::directory_iterator it(fs::path(m_root) / "sys/bus/usb/devices", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.find(':') != std::string::npos) continue;  // an interface, not a device
    std::error_code e2;
    // The entries are links. Resolving them gives the same path that readUsb stores for a tty,
    // which the comparison of sysPath below relies on.
    const fs::path dir = fs::canonical(it->path(), e2);
    UsbDevice device;
    // Tests idVendor in this very folder, since readUsb would otherwise climb to the parent and
    // list that one twice.
    if (e2 || !fs::exists(dir / "idVendor", e2) || !readUsb(dir, sysRoot, device.usb)) continue;
    device.instanceId = usbInstanceId(device.usb);
    device.hardwareId = usbHardwareId(device.usb);
    devices.push_back(std::move(device));
  }
  // Read once for all devices, as each call walks the whole tty class again.
  const std::vector<TtyDevice> list = ttys();
  for (UsbDevice& device : devices) {
    for (const TtyDevice& tty : list) {
      if (tty.usb.present && tty.usb.sysPath == device.usb.sysPath) device.ttys.push_back(tty.name);
    }
  }
  // Orders by bus, then by port numbers as integers: 1-2 comes before 1-10, and a hub at 1-1
  // before the device 1-1.4 behind it.
  std::sort(devices.begin(), devices.end(), [](const UsbDevice& a, const UsbDevice& b) {
    return std::make_pair(a.usb.busNumber, portNumbers(a.usb.portPath)) <
           std::make_pair(b.usb.busNumber, portNumbers(b.usb.portPath));
  });
  return devices;
}

std::vector<TtyDevice> Enumerator::findUsb(const UsbMatch& match) const {
  std::vector<TtyDevice> found;
  for (TtyDevice& tty : ttys()) {
    if (matches(tty, match)) found.push_back(std::move(tty));
  }
  return found;
}

// Returns 0 or an errno value, and sets milliseconds only on success.
int Enumerator::readLatencyTimer(const std::string& ttyName, int& milliseconds) const {
  if (!safeName(ttyName)) return EINVAL;
  std::error_code ec;
  const fs::path device = fs::canonical(fs::path(m_root) / "sys/class/tty" / ttyName / "device", ec);
  if (ec) return ENOENT;
  std::string text;
  // An attribute that exists but cannot be read is EIO; one that is not there is ENOENT.
  if (!readLine(device / "latency_timer", text)) return fs::exists(device / "latency_timer", ec) ? EIO : ENOENT;
  unsigned long value = 0;
  if (!parseNumber(text, 10, 255, value)) return EINVAL;
  milliseconds = static_cast<int>(value);
  return 0;
}

int Enumerator::writeLatencyTimer(const std::string& ttyName, int milliseconds) const {
  if (!safeName(ttyName) || milliseconds < 1 || milliseconds > 255) return EINVAL;
  std::error_code ec;
  const fs::path device = fs::canonical(fs::path(m_root) / "sys/class/tty" / ttyName / "device", ec);
  if (ec) return ENOENT;
  // Never created: a port without the attribute is not an FTDI converter.
  const int fd = ::open((device / "latency_timer").c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const std::string text = std::to_string(milliseconds) + "\n";
  // The value goes out in a single write, because a sysfs attribute takes each write as a complete
  // value.
  const ssize_t n = ::write(fd, text.data(), text.size());
  // errno is saved before close, which may change it. A short write counts as EIO.
  const int error = n < 0 ? errno : (static_cast<std::size_t>(n) == text.size() ? 0 : EIO);
  ::close(fd);
  return error;
}

// An empty serial in the match accepts any serial; vendor and product must always be equal.
bool matches(const UsbAttributes& usb, const UsbMatch& match) {
  return usb.present && usb.vendorId == match.vendorId && usb.productId == match.productId &&
         (match.serial.empty() || usb.serial == match.serial);
}

bool matches(const TtyDevice& tty, const UsbMatch& match) { return matches(tty.usb, match); }

std::string usbHardwareId(const UsbAttributes& usb) {
  return "USB\\VID_" + hex4(usb.vendorId) + "&PID_" + hex4(usb.productId) + "&REV_" + hex4(usb.bcdDevice);
}

namespace {
// "<bus>&<port chain with & for dots>": the position-based tail of a device without a serial.
std::string positionTail(const UsbAttributes& usb) {
  // A root hub has no port chain and gets "0". Bus 1 with chain "1.2" gives "1&1&2".
  std::string chain = usb.portPath.empty() ? std::string("0") : usb.portPath;
  std::replace(chain.begin(), chain.end(), '.', '&');
  return std::to_string(usb.busNumber) + "&" + chain;
}

// A serial that the instance-ID text can carry: no separators of that text in it.
bool plainSerial(const std::string& serial) {
  return !serial.empty() && serial.find_first_of("\\&") == std::string::npos;
}
}  // namespace

std::string usbInstanceId(const UsbAttributes& usb) {
  const std::string head = "USB\\VID_" + hex4(usb.vendorId) + "&PID_" + hex4(usb.productId) + "\\";
  // With a usable serial the ID follows the device from port to port; without one it depends on
  // where the device is plugged in.
  return head + (plainSerial(usb.serial) ? usb.serial : positionTail(usb));
}

std::string usbInterfaceInstanceId(const UsbAttributes& usb) {
  char mi[8];
  // A negative number becomes 0 and the mask keeps two hex digits, so the text fits the buffer.
  std::snprintf(mi, sizeof mi, "%02X", static_cast<unsigned>(std::max(usb.interfaceNumber, 0)) & 0xFF);
  // Uses the position even if there is a serial. Interface 1 at bus 1, chain "1.2" ends in
  // "&MI_01\1&1&2&01".
  return "USB\\VID_" + hex4(usb.vendorId) + "&PID_" + hex4(usb.productId) + "&MI_" + mi + "\\" + positionTail(usb) +
         "&" + mi;
}

std::string comAliasOf(const TtyDevice& tty) {
  ComAliasLookup lookup;
  {
    std::lock_guard<std::mutex> lock(g_aliasMutex);
    // Copied under the lock and called after it is released, so a lookup may itself call
    // setComAliasLookup without a deadlock.
    lookup = g_aliasLookup;
  }
  // An installed lookup has the last word: even an empty answer does not fall back to the table.
  if (lookup) return lookup(tty);
  // The alias names the node or one of its stable links.
  int number = comm::comNumberForPath(tty.devNode);
  // The first number found wins, in the order node, by-id links, by-path links.
  for (const std::string& link : tty.byId) number = number ? number : comm::comNumberForPath(link);
  for (const std::string& link : tty.byPath) number = number ? number : comm::comNumberForPath(link);
  return number ? "COM" + std::to_string(number) : std::string();
}

// Passing an empty function brings back the alias table. A call already under way finishes with
// the copy it took.
void setComAliasLookup(ComAliasLookup lookup) {
  std::lock_guard<std::mutex> lock(g_aliasMutex);
  g_aliasLookup = std::move(lookup);
}

}  // namespace devenum
