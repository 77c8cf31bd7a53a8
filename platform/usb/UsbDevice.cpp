// The USB device layer: locators, the GUID setting and the libusb-1.0 opener.
#include "usb/UsbDevice.h"

#include "afx/Clock.h"
#include "afx/ProfileSettings.h"
#include "afx/String.h"

#include <libusb.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace usb {

// The switch has no default, so a compiler can warn when a new enumerator lacks a name; only a
// value outside the enum reaches the "?".
const char* statusName(Status s) {
  switch (s) {
    case Status::ok: return "ok";
    case Status::notFound: return "not found";
    case Status::access: return "access denied";
    case Status::busy: return "busy";
    case Status::timeout: return "timed out";
    case Status::stall: return "stalled";
    case Status::noDevice: return "no device";
    case Status::invalid: return "invalid";
    case Status::notOpen: return "not open";
    case Status::io: return "I/O error";
  }
  return "?";
}

int win32Error(Status s) {
  switch (s) {
    case Status::ok: return 0;
    case Status::notFound: return 2;
    case Status::access: return 5;
    case Status::busy: return 32;
    case Status::timeout: return 121;
    case Status::noDevice: return 1167;
    case Status::invalid: return 87;
    case Status::notOpen: return 6;
    // Status::stall and Status::io have no case of their own and both end here.
    default: return 31;
  }
}

namespace {

// Reads decimal digits from pos and leaves pos on the first character after them. On failure out
// is untouched, but pos may already have moved.
bool parseNumber(const std::string& s, size_t& pos, int& out, int maxValue) {
  size_t start = pos;
  long v = 0;
  while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
    v = v * 10 + (s[pos] - '0');
    // Checked after each digit, so v can't overflow however long the digit run is: with a limit of
    // 255 it reaches 2559 at most before the refusal.
    if (v > maxValue) return false;
    ++pos;
  }
  if (pos == start) return false;
  out = static_cast<int>(v);
  return true;
}

// Takes exactly four hex digits in either case, without a prefix: "0403" gives 0x0403, while "403"
// is refused.
bool parseHex4(const std::string& s, uint16_t& out) {
  if (s.size() != 4) return false;
  unsigned v = 0;
  for (char c : s) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    v = v * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
  }
  out = static_cast<uint16_t>(v);
  return true;
}

// The lower bound 0x21 also refuses spaces. An empty string passes, so callers test for that
// themselves.
bool printableSerial(const std::string& s) {
  if (s.size() > 126) return false;
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e) return false;
  return true;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// For "1-2.3" the bus parse stops at '-', then the loop reads 2, steps over the dot, reads 3 and
// ends at the end of the text. "1-2." fails because no digit follows the last dot.
bool isValidPortPath(const std::string& text) {
  // Bus 1-255, then 1 to 7 port numbers 1-255 joined by dots (USB allows 7 tiers).
  size_t pos = 0;
  int n = 0;
  if (!parseNumber(text, pos, n, 255) || n < 1) return false;
  if (pos >= text.size() || text[pos] != '-') return false;
  ++pos;
  int ports = 0;
  for (;;) {
    if (!parseNumber(text, pos, n, 255) || n < 1) return false;
    if (++ports > 7) return false;
    if (pos == text.size()) return true;
    if (text[pos] != '.') return false;
    ++pos;
  }
}

// The forms are tried in order, and a port path can't be mistaken for another form since it holds
// only digits, '-' and '.'.
std::optional<Locator> parseLocator(const std::string& text) {
  if (isValidPortPath(text)) {
    Locator l;
    l.kind = Locator::portPath;
    l.path = text;
    return l;
  }
  // "VVVV:PPPP[:serial]"
  if (text.size() >= 9 && text[4] == ':') {
    Locator l;
    l.kind = Locator::ids;
    if (parseHex4(text.substr(0, 4), l.vendorId) && parseHex4(text.substr(5, 4), l.productId)) {
      if (text.size() == 9) return l;
      // A second colon must be followed by a serial: "0403:6001:" is refused rather than read as
      // "any serial".
      if (text[9] == ':' && text.size() > 10 && printableSerial(text.substr(10))) {
        l.serial = text.substr(10);
        return l;
      }
    }
    // A colon at index 4 commits the text to this form, so a malformed one isn't tried as a
    // Windows path.
    return std::nullopt;
  }
  // A Windows device-interface path: ...usb#vid_0403&pid_6001#SERIAL#{guid}
  std::string low = lower(text);
  // The search runs on the lower-cased copy, which has the same length as text, so offsets found
  // here hold in both. The serial is cut from text itself to keep its case.
  size_t v = low.find("vid_");
  // The 17 characters are "vid_" (4), four digits, "&pid_" (5) and four digits. The length test
  // comes first so that the compare and both substr calls stay within the string.
  if (v != std::string::npos && v + 17 <= low.size() && low.compare(v + 8, 5, "&pid_") == 0) {
    Locator l;
    l.kind = Locator::ids;
    if (!parseHex4(low.substr(v + 4, 4), l.vendorId) || !parseHex4(low.substr(v + 13, 4), l.productId))
      return std::nullopt;
    size_t after = v + 17;
    // An interface number (&mi_xx) may follow; the serial is the next '#' segment.
    size_t hash = text.find('#', after);
    // Without a usable serial segment the locator is still returned, with an empty serial that
    // matches any device of these ids.
    if (hash != std::string::npos) {
      size_t end = text.find('#', hash + 1);
      std::string serial = text.substr(hash + 1, end == std::string::npos ? std::string::npos : end - hash - 1);
      // Windows makes up instance ids with '&' for devices without a serial.
      if (!serial.empty() && serial.find('&') == std::string::npos && printableSerial(serial)) l.serial = serial;
    }
    return l;
  }
  return std::nullopt;
}

// The first two bytes of Data4 form the fourth group and the other six the last one. The text is
// 36 characters plus the terminator, which fits buf. Stored settings are looked up by this exact
// spelling, so changing the format would orphan them.
std::string guidKey(const GUID& g) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return buf;
}

static const char* kGuidSection = "USB_GUID_DEVICES";

// The stored text is parsed again on each call. A missing or empty value, a malformed one and a
// port path all give nothing, because a GUID may stand only for vendor and product ids.
std::optional<Locator> guidDevice(const GUID& guid) {
  CString value = afx::profile::getString(CString(kGuidSection), CString(guidKey(guid).c_str()));
  if (value.IsEmpty()) return std::nullopt;
  auto l = parseLocator(value.toUtf8());
  if (!l || l->kind != Locator::ids) return std::nullopt;
  return l;
}

// Applies the same test as guidDevice before storing, so a text that guidDevice would refuse never
// replaces a good entry. The text is stored as given, not in a normalised form.
bool setGuidDevice(const GUID& guid, const std::string& idsText) {
  auto l = parseLocator(idsText);
  if (!l || l->kind != Locator::ids) return false;
  return afx::profile::setString(CString(kGuidSection), CString(guidKey(guid).c_str()), CString(idsText.c_str()));
}

// ---- libusb ----

namespace {

Status fromLibusb(int r) {
  switch (r) {
    case LIBUSB_SUCCESS: return Status::ok;
    case LIBUSB_ERROR_TIMEOUT: return Status::timeout;
    case LIBUSB_ERROR_PIPE: return Status::stall;
    case LIBUSB_ERROR_NO_DEVICE: return Status::noDevice;
    case LIBUSB_ERROR_ACCESS: return Status::access;
    case LIBUSB_ERROR_BUSY: return Status::busy;
    case LIBUSB_ERROR_NOT_FOUND: return Status::notFound;
    case LIBUSB_ERROR_INVALID_PARAM: return Status::invalid;
    default: return Status::io;
  }
}

// The serial number as sysfs gives it, without opening the device.
std::string sysfsSerial(const std::string& portPath) {
  // The path comes from describe(), which builds it from bus and port numbers; text from a locator
  // never gets here.
  std::ifstream in("/sys/bus/usb/devices/" + portPath + "/serial");
  if (!in) return {};
  char buf[128] = {};
  in.read(buf, sizeof buf - 1);
  // The file is normally shorter than the buffer, so read() ends in a failed state; gcount() still
  // tells how many bytes arrived. The loop below strips the line end that sysfs appends, which
  // would otherwise defeat the comparison in matches().
  std::string s(buf, static_cast<size_t>(in.gcount()));
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

DeviceInfo describe(libusb_device* dev) {
  DeviceInfo d;
  d.bus = libusb_get_bus_number(dev);
  uint8_t ports[8];
  int n = libusb_get_port_numbers(dev, ports, 8);
  // A root hub has no port numbers (n is 0) and an error gives a negative n. Both leave portPath
  // empty, so no serial is looked up and no port path locator can match. Bus 1 with ports 2 and 3
  // gives "1-2.3".
  if (n > 0) {
    d.portPath = std::to_string(d.bus) + "-";
    for (int i = 0; i < n; ++i) d.portPath += (i ? "." : "") + std::to_string(ports[i]);
  }
  libusb_device_descriptor desc{};
  if (libusb_get_device_descriptor(dev, &desc) == 0) {
    d.vendorId = desc.idVendor;
    d.productId = desc.idProduct;
  }
  d.speed = libusb_get_device_speed(dev);
  if (!d.portPath.empty()) d.serial = sysfsSerial(d.portPath);
  return d;
}

// An empty serial in the locator matches any device, but a requested serial must be equal, so a
// device whose serial couldn't be read doesn't match it.
bool matches(const DeviceInfo& d, const Locator& l) {
  if (l.kind == Locator::portPath) return !d.portPath.empty() && d.portPath == l.path;
  return d.vendorId == l.vendorId && d.productId == l.productId && (l.serial.empty() || d.serial == l.serial);
}

// Owns the libusb handle. A null m_h means closed: operations then answer notOpen, while info()
// still works from its own copy. Nothing here locks, so callers must not close the device while
// another thread is using it.
class LibusbDevice final : public Device {
 public:
  LibusbDevice(libusb_device_handle* h, DeviceInfo info) : m_h(h), m_info(std::move(info)) {}
  ~LibusbDevice() override { close(); }

  DeviceInfo info() const override { return m_info; }

  Status interfaceInfo(int interfaceIndex, InterfaceInfo& out) override {
    if (!m_h) return Status::notOpen;
    libusb_config_descriptor* cfg = nullptr;
    int r = libusb_get_active_config_descriptor(libusb_get_device(m_h), &cfg);
    if (r != 0) return fromLibusb(r);
    Status s = Status::notFound;
    // The index is a position in the configuration's array, which may differ from
    // bInterfaceNumber, the number that claimInterface() takes. An index out of range leaves out
    // untouched and gives notFound.
    if (interfaceIndex >= 0 && interfaceIndex < cfg->bNumInterfaces && cfg->interface[interfaceIndex].num_altsetting > 0) {
      const libusb_interface_descriptor& a = cfg->interface[interfaceIndex].altsetting[0];
      out = InterfaceInfo{};
      out.bLength = a.bLength;
      out.bDescriptorType = a.bDescriptorType;
      out.bInterfaceNumber = a.bInterfaceNumber;
      out.bAlternateSetting = a.bAlternateSetting;
      out.bNumEndpoints = a.bNumEndpoints;
      out.bInterfaceClass = a.bInterfaceClass;
      out.bInterfaceSubClass = a.bInterfaceSubClass;
      out.bInterfaceProtocol = a.bInterfaceProtocol;
      out.iInterface = a.iInterface;
      for (int i = 0; i < a.bNumEndpoints; ++i) {
        EndpointInfo e;
        e.address = a.endpoint[i].bEndpointAddress;
        e.type = static_cast<EndpointType>(a.endpoint[i].bmAttributes & 3);
        e.maxPacketSize = a.endpoint[i].wMaxPacketSize;
        out.endpoints.push_back(e);
      }
      s = Status::ok;
    }
    // libusb allocated the descriptor, so both outcomes above must pass through here; the
    // endpoints were copied into out and don't point into it.
    libusb_free_config_descriptor(cfg);
    return s;
  }

  Status claimInterface(int number) override {
    if (!m_h) return Status::notOpen;
    // Lets libusb detach a kernel driver on claiming and attach it again on release. The result is
    // ignored: where this isn't supported, the claim itself reports whether the interface is held.
    libusb_set_auto_detach_kernel_driver(m_h, 1);
    int r = libusb_claim_interface(m_h, number);
    if (r == 0) m_claimed.push_back(number);
    return fromLibusb(r);
  }

  Status releaseInterface(int number) override {
    if (!m_h) return Status::notOpen;
    // Forgotten even if the release below fails, so close() won't try it again.
    std::erase(m_claimed, number);
    return fromLibusb(libusb_release_interface(m_h, number));
  }

  Status bulkOut(uint8_t endpoint, const uint8_t* data, int length, uint64_t deadlineUs, int& transferred) override {
    transferred = 0;
    if (!m_h) return Status::notOpen;
    // Bit 7 of the address marks an IN endpoint, on which this call would read into the caller's
    // const data.
    if (endpoint & 0x80 || length < 0) return Status::invalid;
    uint64_t now = afx::clock().nowUs();
    if (now >= deadlineUs) return Status::timeout;
    // libusb takes a relative time-out in ms, 0 meaning none: at least 1.
    uint64_t ms = (deadlineUs - now + 999) / 1000;
    // Rounding up turns 1 us left into 1 ms and 2500 us into 3 ms. The cap means that one call
    // waits 60 s at most, even when the deadline is further off.
    unsigned timeout = static_cast<unsigned>(ms > 60000 ? 60000 : ms);
    int r = libusb_bulk_transfer(m_h, endpoint, const_cast<uint8_t*>(data), length, &transferred, timeout);
    // A short transfer counts as an error even when libusb reports success; transferred still
    // holds the number of bytes taken.
    if (r == 0 && transferred < length) return Status::io;
    return fromLibusb(r);
  }

  // Interfaces are released while the handle is still valid. Clearing m_h makes a second call do
  // nothing, as when the destructor follows an explicit close().
  void close() override {
    if (!m_h) return;
    for (int n : m_claimed) libusb_release_interface(m_h, n);
    m_claimed.clear();
    libusb_close(m_h);
    m_h = nullptr;
  }

  bool isOpen() const override { return m_h != nullptr; }

 private:
  libusb_device_handle* m_h;
  DeviceInfo m_info;
  std::vector<int> m_claimed;
};

class LibusbOpener final : public Opener {
 public:
  // libusb expects its devices to be closed before the context goes, so each Device from open()
  // must be destroyed or closed before this opener.
  ~LibusbOpener() override {
    if (m_ctx) libusb_exit(m_ctx);
  }

  std::vector<DeviceInfo> devices() override {
    std::vector<DeviceInfo> out;
    libusb_context* ctx = context();
    if (!ctx) return out;
    libusb_device** list = nullptr;
    ssize_t n = libusb_get_device_list(ctx, &list);
    // On an error n is negative and the loop doesn't run. describe() copies plain values, so the
    // results outlive the list.
    for (ssize_t i = 0; i < n; ++i) out.push_back(describe(list[i]));
    if (list) libusb_free_device_list(list, 1);
    return out;
  }

  std::unique_ptr<Device> open(const Locator& where, Status& status) override {
    status = Status::notFound;
    libusb_context* ctx = context();
    if (!ctx) {
      status = Status::io;
      return nullptr;
    }
    libusb_device** list = nullptr;
    ssize_t n = libusb_get_device_list(ctx, &list);
    std::unique_ptr<Device> result;
    for (ssize_t i = 0; i < n && !result; ++i) {
      DeviceInfo d = describe(list[i]);
      if (!matches(d, where)) continue;
      libusb_device_handle* h = nullptr;
      int r = libusb_open(list[i], &h);
      if (r == 0) {
        result = std::make_unique<LibusbDevice>(h, d);
        status = Status::ok;
      } else {
        // The search goes on after a failed open: if the first match is busy and a second one
        // opens, the result is ok. If all matches fail, status keeps the last error.
        status = fromLibusb(r);
      }
    }
    // Drops the list's references to the devices; an opened handle holds its own, so the result
    // stays valid.
    if (list) libusb_free_device_list(list, 1);
    return result;
  }

 private:
  // The lock makes concurrent first calls initialise libusb once. A failure is remembered, so
  // later calls return null without trying again.
  libusb_context* context() {
    std::lock_guard lock(m_mutex);
    if (!m_ctx && !m_failed) {
      if (libusb_init(&m_ctx) != 0) {
        m_ctx = nullptr;
        m_failed = true;
      }
    }
    return m_ctx;
  }

  std::mutex m_mutex;
  libusb_context* m_ctx = nullptr;
  bool m_failed = false;
};

// Not owned; null selects the libusb opener.
std::atomic<Opener*> g_opener{nullptr};

}  // namespace

Opener& libusbOpener() {
  static LibusbOpener real;
  return real;
}

Opener& opener() {
  Opener* o = g_opener.load();
  return o ? *o : libusbOpener();
}

void setOpener(Opener* o) { g_opener.store(o); }

}  // namespace usb
