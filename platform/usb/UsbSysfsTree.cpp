// Reading the USB tree from sysfs: every attribute and descriptor file is read with a size cap,
// every number parsed with a range check, and devices that do not fit the tree are left out.
#include "usb/UsbSysfsTree.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace usb {

namespace {

// Builds a tree of controllers, root hubs and devices out of the flat list of kernel names under
// one folder. UsbSysfsTree::read() scans that folder once, turns each fitting entry into a
// UsbSysfsDevice through readDevice(), and only then links devices to their hubs by name. Parents
// are placed before children, because a device can be attached only to a hub that is already in
// the tree. Root hubs are grouped last, by the folder they hang from, which becomes their
// controller. Missing or malformed attributes turn into empty strings or fallback numbers instead
// of errors.
constexpr size_t kMaxTextBytes = 4096;
// More than any real device's descriptors (the kernel caps a configuration at 64 KiB too).
constexpr size_t kMaxDescriptorBytes = 65536;
// Bounds each directory scan; entries past this count are not looked at.
constexpr size_t kMaxEntries = 4096;

// The buffer is sized to the cap first and then cut to what was really read, since the size sysfs
// reports for a file need not match its content. A longer file is cut off at the cap without
// notice, and a file that can't be opened gives an empty vector.
std::vector<uint8_t> readBytes(const std::string& file, size_t cap) {
  std::vector<uint8_t> out;
  std::ifstream in(file, std::ios::binary);
  if (!in) return out;
  out.resize(cap);
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(cap));
  out.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
  return out;
}

// A decimal or hexadecimal number of the whole (trimmed) text; false when it is not one.
bool parseNumber(const std::string& text, int base, long long& value) {
  size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return false;
  size_t e = text.find_last_not_of(" \t");
  const char* first = text.data() + b;
  const char* last = text.data() + e + 1;
  // std::from_chars takes no "0x" prefix, so it is skipped here: "0x8086" is parsed as "8086". A
  // bare "0x" keeps its prefix and then fails, because parsing stops at the 'x'.
  if (base == 16 && last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) first += 2;
  auto [p, ec] = std::from_chars(first, last, value, base);
  // Both tests are needed: the error code catches overflow and text without digits, the end
  // pointer catches trailing characters such as the 'a' in "12a".
  return ec == std::errc() && p == last;
}

// A missing file, text that is no number and a value outside lo..hi all give the fallback, so a
// caller that must tell them from a real 0 passes a fallback outside the range. The bounds passed
// also have to fit an int, because the result is narrowed.
int readInt(const std::string& folder, const char* name, int base, long long lo, long long hi, int fallback) {
  long long v = 0;
  if (!parseNumber(readSysfsText(folder + "/" + name), base, v) || v < lo || v > hi) return fallback;
  return static_cast<int>(v);
}

// Takes the last part of the link's stored target without following it:
// "../../bus/usb/drivers/usb" gives "usb". A missing link, as on a device without a driver, gives
// an empty string.
std::string linkName(const std::string& path) {
  std::error_code ec;
  fs::path target = fs::read_symlink(path, ec);
  return ec ? std::string() : target.filename().string();
}

// "usb3" → 3; -1 for anything else.
int rootHubBus(const std::string& name) {
  if (name.size() < 4 || name.compare(0, 3, "usb") != 0) return -1;
  long long v = 0;
  if (!parseNumber(name.substr(3), 10, v) || v < 1 || v > 255 || name[3] == ' ') return -1;
  return static_cast<int>(v);
}

// "1-2.3" → bus 1, chain {2, 3}; false for interfaces ("1-2:1.0") and other names.
bool parseDeviceName(const std::string& name, int& bus, std::vector<int>& chain) {
  if (name.find(':') != std::string::npos) return false;
  size_t dash = name.find('-');
  if (dash == std::string::npos || dash == 0) return false;
  long long v = 0;
  if (!parseNumber(name.substr(0, dash), 10, v) || v < 1 || v > 255) return false;
  bus = static_cast<int>(v);
  chain.clear();
  size_t start = dash + 1;
  while (true) {
    size_t dot = name.find('.', start);
    std::string part = name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // parseNumber() tolerates surrounding blanks, so the digits-only test comes first to keep a
    // name like "1-2. 3" out. It also rejects the empty part left by "1-2." or "1-2..3".
    if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) return false;
    if (!parseNumber(part, 10, v) || v < 1 || v > kMaxHubPorts) return false;
    chain.push_back(static_cast<int>(v));
    if (static_cast<int>(chain.size()) > kMaxPortChain) return false;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return true;
}

// Drops the last port of the chain to name the hub above. On bus 1, {2, 3, 4} gives "1-2.3", {2,
// 3} gives "1-2", and {2} gives "usb1", because a device directly on the root hub has no shorter
// dashed name.
std::string parentName(int bus, const std::vector<int>& chain) {
  if (chain.size() <= 1) return "usb" + std::to_string(bus);
  std::string s = std::to_string(bus) + "-" + std::to_string(chain[0]);
  for (size_t i = 1; i + 1 < chain.size(); ++i) s += "." + std::to_string(chain[i]);
  return s;
}

// Fills in what the device's own folder tells. portChain and the devices in ports are left for
// read(), which knows the name's chain and the other devices.
std::unique_ptr<UsbSysfsDevice> readDevice(const std::string& folder, const std::string& name) {
  auto d = std::make_unique<UsbSysfsDevice>();
  d->name = name;
  d->folder = folder;
  d->busNumber = readInt(folder, "busnum", 10, 0, 255, 0);
  d->deviceNumber = readInt(folder, "devnum", 10, 0, 255, 0);
  d->speedText = readSysfsText(folder + "/speed");
  d->speed = speedFromSysfs(d->speedText);
  d->version = readSysfsText(folder + "/version");
  // The kernel pads the version on the left, so " 2.00" becomes "2.00"; text of blanks alone
  // becomes empty.
  const size_t v0 = d->version.find_first_not_of(' ');
  d->version = v0 == std::string::npos ? std::string() : d->version.substr(v0);
  d->idVendor = static_cast<uint16_t>(readInt(folder, "idVendor", 16, 0, 0xFFFF, 0));
  d->idProduct = static_cast<uint16_t>(readInt(folder, "idProduct", 16, 0, 0xFFFF, 0));
  d->bcdDevice = static_cast<uint16_t>(readInt(folder, "bcdDevice", 16, 0, 0xFFFF, 0));
  d->manufacturer = readSysfsText(folder + "/manufacturer");
  d->product = readSysfsText(folder + "/product");
  d->serial = readSysfsText(folder + "/serial");
  d->maxChild = readInt(folder, "maxchild", 10, 0, kMaxHubPorts, 0);
  d->configurationValue = readInt(folder, "bConfigurationValue", 10, 0, 255, 0);
  // Bit 6 is the self-powered flag: 0xE0 & 0x40 is nonzero, so such a hub counts as self-powered,
  // while 0x80 does not.
  d->selfPowered = (readInt(folder, "bmAttributes", 16, 0, 0xFF, 0) & 0x40) != 0;
  d->wakeupEnabled = readSysfsText(folder + "/power/wakeup") == "enabled";
  d->driver = linkName(folder + "/driver");
  const std::vector<uint8_t> raw = readBytes(folder + "/descriptors", kMaxDescriptorBytes);
  d->descriptors = parseUsbDescriptors(raw.data(), raw.size());

  // Interfaces of the active configuration are the sub-folders "<name>:<config>.<interface>".
  std::map<int, std::string> interfaces;
  std::error_code ec;
  size_t seen = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end && seen < kMaxEntries; it.increment(ec), ++seen) {
    const std::string sub = it->path().filename().string();
    // The colon belongs to the prefix: in the folder of "1-2", it lets "1-2:1.0" through but not
    // the child device "1-2.3".
    if (sub.compare(0, name.size() + 1, name + ":") != 0) continue;
    size_t dot = sub.rfind('.');
    long long n = 0;
    if (dot == std::string::npos || !parseNumber(sub.substr(dot + 1), 10, n) || n < 0 || n > 255) continue;
    interfaces[static_cast<int>(n)] = linkName(it->path().string() + "/driver");
  }
  for (auto& [n, drv] : interfaces) d->interfaceDrivers.push_back(drv);
  // Both vectors get their full size now, so port n is always found at index n - 1. read() checks
  // ports.size() before it attaches a child, and readInt() has already held maxChild to
  // 0..kMaxHubPorts.
  d->ports.resize(static_cast<size_t>(d->maxChild));
  d->portInfo.resize(static_cast<size_t>(d->maxChild));
  if (d->maxChild > 0) {
    // Ports hang from the hub interface: usb1/1-0:1.0/usb1-port2, 1-3/1-3:1.0/1-3-port2.
    const int bus = rootHubBus(name);
    // "usb1" gives "1-0:1.0" and "1-3" gives "1-3:1.0". An unconfigured hub has value 0, for which
    // configuration 1 is tried.
    const std::string hubInterface =
        (bus > 0 ? std::to_string(bus) + "-0" : name) + ":" + std::to_string(std::max(1, d->configurationValue)) + ".0";
    for (int n = 1; n <= d->maxChild; ++n) {
      const std::string portFolder = folder + "/" + hubInterface + "/" + name + "-port" + std::to_string(n);
      std::error_code pEc;
      // A port without a folder keeps its default entry, with present false, so the indexes of the
      // later ports don't shift.
      if (!fs::is_directory(portFolder, pEc)) continue;
      UsbSysfsPort& port = d->portInfo[static_cast<size_t>(n - 1)];
      port.present = true;
      port.connectType = readSysfsText(portFolder + "/connect_type");
      const std::string peer = linkName(portFolder + "/peer");
      // Splits the companion's name at its last "-port": "usb2-port1" has it at 4, so the hub is
      // "usb2" and the number starts at 9. Without a peer link the text is empty and nothing is
      // found.
      const size_t at = peer.rfind("-port");
      long long peerPort = 0;
      if (at != std::string::npos && at > 0 && parseNumber(peer.substr(at + 5), 10, peerPort) && peerPort >= 1 &&
          peerPort <= kMaxHubPorts) {
        port.peerHub = peer.substr(0, at);
        port.peerPort = static_cast<int>(peerPort);
      }
    }
  }
  return d;
}

void readController(UsbHostController& c, const fs::path& folder) {
  c.folder = folder.string();
  c.name = folder.filename().string();
  c.driver = linkName(c.folder + "/driver");
  // The fallback -1 lies outside the range, so a missing id differs from an id of 0. Both must be
  // there before the controller counts as having PCI ids.
  const int vendor = readInt(c.folder, "vendor", 16, 0, 0xFFFF, -1);
  const int device = readInt(c.folder, "device", 16, 0, 0xFFFF, -1);
  if (vendor >= 0 && device >= 0) {
    c.hasPciIds = true;
    c.vendorId = static_cast<uint32_t>(vendor);
    c.deviceId = static_cast<uint32_t>(device);
    const uint32_t subVendor = static_cast<uint32_t>(readInt(c.folder, "subsystem_vendor", 16, 0, 0xFFFF, 0));
    const uint32_t subDevice = static_cast<uint32_t>(readInt(c.folder, "subsystem_device", 16, 0, 0xFFFF, 0));
    // Subsystem device 0x7270 with vendor 0x8086 becomes 0x72708086.
    c.subsystemId = subDevice << 16 | subVendor;
    c.revision = static_cast<uint32_t>(readInt(c.folder, "revision", 16, 0, 0xFF, 0));
  }
  unsigned domain = 0, bus = 0, dev = 0, fn = 0;
  char tail = 0;
  // The extra %c catches trailing text: a clean "0000:00:14.0" converts exactly four fields,
  // anything after the function makes it five. The fields are hexadecimal, so this name gives
  // device 20, function 0. Names of other forms, such as platform devices, leave the location
  // invalid.
  if (std::sscanf(c.name.c_str(), "%x:%x:%x.%x%c", &domain, &bus, &dev, &fn, &tail) == 4 && bus <= 0xFF &&
      dev <= 0x1F && fn <= 7) {
    c.busDeviceFunctionValid = true;
    c.busNumber = bus;
    c.deviceNumber = static_cast<uint16_t>(dev);
    c.functionNumber = static_cast<uint16_t>(fn);
  }
}

}  // namespace

UsbSpeed speedFromSysfs(const std::string& text) {
  if (text == "1.5") return kSpeedLow;
  if (text == "12") return kSpeedFull;
  if (text == "480") return kSpeedHigh;
  long long v = 0;
  // Anything from 5000 Mbit/s up maps to the one super-speed value, so "5000" and "20000" give the
  // same result.
  if (parseNumber(text, 10, v) && v >= 5000 && v <= 1000000) return kSpeedSuper;
  return kSpeedUnknown;
}

// The data is a flat run of descriptors whose nesting follows from order alone: an interface
// belongs to the last configuration seen, an endpoint to the last interface of that configuration.
// Empty input gives an empty set that is not marked damaged.
UsbDescriptorSet parseUsbDescriptors(const uint8_t* data, size_t size) {
  UsbDescriptorSet set;
  if (data == nullptr || size == 0) return set;
  // USB fields are little-endian: the bytes 6B 1D read as 0x1D6B.
  auto u16 = [data](size_t at) { return static_cast<uint16_t>(data[at] | data[at + 1] << 8); };
  // The kernel writes the 18 bytes of the device descriptor first, whatever its bLength says.
  if (size < 18) {
    set.damaged = true;
    return set;
  }
  UsbDeviceDescriptor& d = set.device;
  d.bLength = data[0];
  d.bDescriptorType = data[1];
  d.bcdUSB = u16(2);
  d.bDeviceClass = data[4];
  d.bDeviceSubClass = data[5];
  d.bDeviceProtocol = data[6];
  d.bMaxPacketSize0 = data[7];
  d.idVendor = u16(8);
  d.idProduct = u16(10);
  d.bcdDevice = u16(12);
  d.iManufacturer = data[14];
  d.iProduct = data[15];
  d.iSerialNumber = data[16];
  d.bNumConfigurations = data[17];
  set.hasDevice = true;

  size_t at = 18;
  while (at < size) {
    if (size - at < 2) {
      set.damaged = true;
      break;
    }
    const size_t len = data[at];
    const uint8_t type = data[at + 1];
    // A length of 0 would keep the loop on the same spot for ever, and one beyond the remaining
    // bytes would let the field reads below run past the buffer. Either ends the parse, with the
    // earlier descriptors kept.
    if (len < 2 || len > size - at) {
      set.damaged = true;
      break;
    }
    const uint8_t* p = data + at;
    // The minimum length covers the highest index read, p[8]. A shorter descriptor is stepped over
    // like an unknown type, without setting damaged.
    if (type == 2 && len >= 9) {
      UsbConfigDescriptor c;
      c.bLength = p[0];
      c.wTotalLength = static_cast<uint16_t>(p[2] | p[3] << 8);
      c.bNumInterfaces = p[4];
      c.bConfigurationValue = p[5];
      c.iConfiguration = p[6];
      c.bmAttributes = p[7];
      c.bMaxPower = p[8];
      set.configs.push_back(std::move(c));
    } else if (type == 4 && len >= 9 && !set.configs.empty()) {
      UsbInterfaceDescriptor i;
      i.bLength = p[0];
      i.bInterfaceNumber = p[2];
      i.bAlternateSetting = p[3];
      i.bNumEndpoints = p[4];
      i.bInterfaceClass = p[5];
      i.bInterfaceSubClass = p[6];
      i.bInterfaceProtocol = p[7];
      i.iInterface = p[8];
      set.configs.back().interfaces.push_back(std::move(i));
    } else if (type == 5 && len >= 7 && !set.configs.empty() && !set.configs.back().interfaces.empty()) {
      UsbEndpointDescriptor e;
      e.bLength = p[0];
      e.bDescriptorType = p[1];
      e.bEndpointAddress = p[2];
      e.bmAttributes = p[3];
      e.wMaxPacketSize = static_cast<uint16_t>(p[4] | p[5] << 8);
      e.bInterval = p[6];
      if (len >= 9) {
        e.bRefresh = p[7];
        e.bSynchAddress = p[8];
      }
      set.configs.back().interfaces.back().endpoints.push_back(e);
    }
    // Moves by the stated length, not by the size of the fields read, so longer forms and unknown
    // types are skipped correctly.
    at += len;
  }
  return set;
}

std::string readSysfsText(const std::string& file) {
  std::vector<uint8_t> raw = readBytes(file, kMaxTextBytes);
  std::string s(raw.begin(), raw.end());
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == '\0')) s.pop_back();
  return s;
}

UsbSysfsTree::UsbSysfsTree(std::string devicesRoot) : m_root(std::move(devicesRoot)) {}
UsbSysfsTree::~UsbSysfsTree() = default;

// Drops the previous result first, so pointers and references into the old controllers are invalid
// after this call. A root that can't be opened ends the scan at once and gives 0.
int UsbSysfsTree::read() {
  m_controllers.clear();
  std::map<int, std::unique_ptr<UsbSysfsDevice>> rootHubs;     // by bus
  std::map<int, fs::path> controllerOf;                        // bus → controller folder
  std::vector<std::unique_ptr<UsbSysfsDevice>> devices;

  std::error_code ec;
  size_t seen = 0;
  for (fs::directory_iterator it(m_root, ec), end; !ec && it != end && seen < kMaxEntries; it.increment(ec), ++seen) {
    const std::string name = it->path().filename().string();
    const std::string folder = it->path().string();
    std::error_code dirEc;
    if (!fs::is_directory(it->path(), dirEc)) continue;
    int bus = rootHubBus(name);
    if (bus > 0) {
      std::error_code cEc;
      // Entries on the USB bus are links, so the link is resolved to reach the real folder, whose
      // parent is the controller's.
      fs::path real = fs::canonical(it->path(), cEc);
      controllerOf[bus] = cEc ? it->path().parent_path() : real.parent_path();
      rootHubs[bus] = readDevice(folder, name);
      continue;
    }
    std::vector<int> chain;
    if (!parseDeviceName(name, bus, chain)) continue;
    auto d = readDevice(folder, name);
    d->portChain = std::move(chain);
    if (d->busNumber == 0) d->busNumber = bus;
    devices.push_back(std::move(d));
  }

  // Parents before children: place devices in order of their chain length.
  std::stable_sort(devices.begin(), devices.end(),
                   [](const auto& a, const auto& b) { return a->portChain.size() < b->portChain.size(); });
  std::map<std::string, UsbSysfsDevice*> byName;
  for (auto& [bus, hub] : rootHubs) {
    if (hub->busNumber == 0) hub->busNumber = bus;
    byName[hub->name] = hub.get();
  }
  for (auto& d : devices) {
    int bus = 0;
    std::vector<int> chain;
    // The result needs no check: only names that parsed before were put into devices.
    parseDeviceName(d->name, bus, chain);
    auto parent = byName.find(parentName(bus, chain));
    if (parent == byName.end()) continue;  // its hub is not in the tree
    const int port = chain.back();
    // A device whose port number exceeds its hub's port count, or whose port is taken, is left
    // out. As it never enters byName, the devices below it are left out too.
    if (port > static_cast<int>(parent->second->ports.size()) || parent->second->ports[port - 1]) continue;
    // The address is taken before the move empties d; the device itself stays where it is on the
    // heap, so the pointer in byName remains valid.
    UsbSysfsDevice* raw = d.get();
    parent->second->ports[port - 1] = std::move(d);
    byName[raw->name] = raw;
  }

  // Root hubs grouped by the controller folder they hang from, controllers in bus order.
  std::map<std::string, UsbHostController*> byFolder;
  for (auto& [bus, hub] : rootHubs) {
    const fs::path folder = controllerOf[bus];
    // A reference into the map, so the assignment below also records the new controller for later
    // root hubs of the same folder, such as the USB 2 and USB 3 hubs of one xHCI controller.
    UsbHostController*& c = byFolder[folder.string()];
    if (c == nullptr) {
      m_controllers.push_back(std::make_unique<UsbHostController>());
      c = m_controllers.back().get();
      readController(*c, folder);
      c->description = hub->product;
    }
    c->rootHubs.push_back(std::move(hub));
  }
  return static_cast<int>(m_controllers.size());
}

namespace {
// Adds to the counters without resetting them, so callers can sum over several root hubs. The hub
// passed in is not counted itself.
void countBelow(const UsbSysfsDevice& hub, int& devices, int& hubs) {
  for (const auto& p : hub.ports) {
    if (!p) continue;
    ++devices;
    if (p->isHub()) {
      ++hubs;
      countBelow(*p, devices, hubs);
    }
  }
}
}  // namespace

int UsbSysfsTree::deviceCount() const {
  int devices = 0, hubs = 0;
  for (const auto& c : m_controllers)
    for (const auto& h : c->rootHubs) countBelow(*h, devices, hubs);
  return devices;
}

int UsbSysfsTree::hubCount() const {
  int devices = 0, hubs = 0;
  for (const auto& c : m_controllers)
    for (const auto& h : c->rootHubs) countBelow(*h, devices, hubs);
  return hubs;
}

}  // namespace usb
