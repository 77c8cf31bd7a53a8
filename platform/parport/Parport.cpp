// Discovery of the kernel's parallel ports and printer nodes, the ppdev port, the opener in use
// and raw port I/O behind its two gates.
#include "parport/Parport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <mutex>
#include <sstream>
#include <sys/io.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parport {

namespace {

// Guards the settings below. Functions copy a setting out under this lock and call it only after
// unlocking, so a callback may itself use roots() or a setter. The mutex is not recursive, and
// calling back with it held would deadlock.
std::mutex g_mutex;
Roots g_roots;
bool g_rootsSet = false;
Opener g_opener;
bool g_rawOptIn = false;
// When empty, an effective user id of 0 counts as root.
std::function<bool()> g_isRoot;
RawPortAccess g_rawAccess;  // empty: ioperm, inb and outb

// Reads a small text file whole; false when it cannot be read. Sysfs-like files are short, so
// the read stops at 4 KiB whatever the file claims.
bool readSmallFile(const std::string& path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  char buf[4096];
  // A file shorter than the buffer leaves the stream in a failed state, so success is judged by
  // the open alone and gcount() gives the length. An empty file yields true and an empty string.
  f.read(buf, sizeof buf);
  out.assign(buf, static_cast<size_t>(f.gcount()));
  return true;
}

std::string trim(const std::string& s) {
  // The kept part is [b, e). Text made only of whitespace ends with b == e and gives an empty
  // string. The casts matter because isspace is undefined for negative char values.
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// One unsigned number, decimal or 0x-hex, in the 16-bit range.
bool parseAddress(const std::string& word, uint16_t& out) {
  // Ten characters are enough for "0xFFFFFFFF". Base 0 lets the prefix choose the notation, so
  // "888" and "0x378" both give 888. "65536" fails the range test and "378h" fails because parsing
  // stops at the h. `out` is written only on success.
  if (word.empty() || word.size() > 10) return false;
  errno = 0;
  char* end = nullptr;
  unsigned long v = std::strtoul(word.c_str(), &end, 0);
  if (errno != 0 || end == word.c_str() || *end != '\0' || v > 0xFFFF) return false;
  out = static_cast<uint16_t>(v);
  return true;
}

// Follows symbolic links, so the type reported is the target's. `isFifoOrChar` is left alone when
// the path does not exist.
bool exists(const std::string& path, bool& isFifoOrChar) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  isFifoOrChar = S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode);
  return true;
}

// "parportN" / "lpN" -> N; -1 otherwise.
int indexAfter(const std::string& name, const std::string& prefix) {
  // At least one digit must follow the prefix: "lp" gives -1, "lp0" gives 0 and "lp1x" gives -1.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
  int n = 0;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    n = n * 10 + (name[i] - '0');
    // Checked after each digit, so n cannot overflow however long the name is.
    if (n > 9999) return -1;
  }
  return n;
}

// A directory that cannot be opened gives an empty list, so detection then finds nothing instead
// of failing. The "." and ".." entries are included; indexAfter() rejects them in the callers.
std::vector<std::string> listDir(const std::string& dir) {
  std::vector<std::string> out;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return out;
  while (dirent* e = ::readdir(d)) out.emplace_back(e->d_name);
  ::closedir(d);
  return out;
}

std::string errnoText(const char* what, int err) {
  return std::string(what) + ": " + std::strerror(err);
}

// Owns the descriptor and closes it. Register access and the data direction need a successful
// claim() first and are refused without touching the device otherwise; getModes() works unclaimed.
class PpdevPort final : public Port {
 public:
  PpdevPort(PortInfo info, int fd) : m_info(std::move(info)), m_fd(fd) {}
  ~PpdevPort() override {
    // Must come before the close, because PPRELEASE goes through the same descriptor.
    release();
    ::close(m_fd);
  }
  const PortInfo& info() const override { return m_info; }
  int claim() override {
    // A repeated claim succeeds without asking the driver again.
    if (m_claimed) return 1;
    // PPEXCL must come before PPCLAIM to take effect.
    if (::ioctl(m_fd, PPEXCL) != 0) return fail("PPEXCL");
    if (::ioctl(m_fd, PPCLAIM) != 0) return fail("PPCLAIM");
    m_claimed = true;
    return 1;
  }
  int release() override {
    if (!m_claimed) return 1;
    // Cleared before the ioctl, so the object counts as unclaimed even when PPRELEASE fails, and a
    // second release() does not try again.
    m_claimed = false;
    return ::ioctl(m_fd, PPRELEASE) == 0 ? 1 : fail("PPRELEASE");
  }
  bool isClaimed() const override { return m_claimed; }
  int writeData(uint8_t v) override { return put(PPWDATA, v, "PPWDATA"); }
  int readData(uint8_t& v) override { return get(PPRDATA, v, "PPRDATA"); }
  int readStatus(uint8_t& v) override { return get(PPRSTATUS, v, "PPRSTATUS"); }
  int readControl(uint8_t& v) override { return get(PPRCONTROL, v, "PPRCONTROL"); }
  int writeControl(uint8_t v) override { return put(PPWCONTROL, v, "PPWCONTROL"); }
  int setDataDir(bool input) override {
    if (!m_claimed) return notClaimed();
    // PPDATADIR takes a pointer to int, where nonzero turns the data lines into inputs.
    int dir = input ? 1 : 0;
    return ::ioctl(m_fd, PPDATADIR, &dir) == 0 ? 1 : fail("PPDATADIR");
  }
  int getModes(uint32_t& modes) override {
    unsigned int m = 0;
    if (::ioctl(m_fd, PPGETMODES, &m) != 0) return fail("PPGETMODES");
    modes = m;
    return 1;
  }
  std::string lastError() const override { return m_error; }

 private:
  // Has to be called straight after the failed ioctl, while errno still belongs to it. The 0 it
  // returns is the failure result that callers pass on.
  int fail(const char* what) {
    m_error = errnoText(what, errno) + " (" + m_info.devPath + ")";
    return 0;
  }
  int notClaimed() {
    m_error = "port " + m_info.devPath + " is not claimed";
    return 0;
  }
  int put(unsigned long req, uint8_t v, const char* what) {
    if (!m_claimed) return notClaimed();
    unsigned char b = v;
    return ::ioctl(m_fd, req, &b) == 0 ? 1 : fail(what);
  }
  // `v` changes only on success; a failed read leaves the caller's value as it was.
  int get(unsigned long req, uint8_t& v, const char* what) {
    if (!m_claimed) return notClaimed();
    unsigned char b = 0;
    if (::ioctl(m_fd, req, &b) != 0) return fail(what);
    v = b;
    return 1;
  }

  PortInfo m_info;
  int m_fd;
  bool m_claimed = false;
  std::string m_error;
};

// Runs detection again on each call, so the answer follows the ports present now. The timer ports
// at the end are accepted even when no port is detected.
bool addressInDetectedBlock(uint16_t a) {
  for (const PortInfo& p : detectPorts()) {
    // With base 0x378 this admits 0x378 to 0x37F. The subtraction is done in int, so without the
    // >= test a lower address would give a negative difference and pass. The zero test in the next
    // line likewise keeps a port without a high block from admitting addresses 0 to 2.
    if (p.baseAddress != 0 && a >= p.baseAddress && a - p.baseAddress < 8) return true;
    if (p.highAddress != 0 && a >= p.highAddress && a - p.highAddress < 3) return true;
  }
  return a == 0x42 || a == 0x43 || a == 0x61;
}

}  // namespace

Roots roots() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_rootsSet ? g_roots : Roots{};
}

// Copies the roots, so the caller's object need not outlive the call.
void setRoots(const Roots* r) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_rootsSet = r != nullptr;
  g_roots = r ? *r : Roots{};
}

// "PCSPP,TRISTATE,EPP\n" gives 1 | 2 | 4 = 7; trimming each word removes the newline that would
// spoil the last match. Matching is by whole word and case-sensitive, and empty text gives 0.
uint32_t parseModes(const std::string& text) {
  static const std::pair<const char*, uint32_t> words[] = {
      {"PCSPP", kModePcspp}, {"TRISTATE", kModeTristate}, {"EPP", kModeEpp}, {"ECP", kModeEcp},
      {"COMPAT", kModeCompat}, {"DMA", kModeDma}, {"SAFEINT", kModeSafeInt}};
  uint32_t bits = 0;
  std::string word;
  std::istringstream in(text);
  while (std::getline(in, word, ',')) {
    word = trim(word);
    for (const auto& w : words)
      if (word == w.first) bits |= w.second;
  }
  return bits;
}

// The order decides the result, since a port usually reports several modes: 7 (PCSPP, TRISTATE,
// EPP) stops at EPP and gives 2.
int typeFromModes(uint32_t modes) {
  if (modes & kModeEcp) return 3;
  if (modes & kModeEpp) return 2;
  if (modes & kModeTristate) return 1;
  if (modes & kModePcspp) return 0;
  return -1;
}

// Nothing is cached: each call walks the tree again under the roots in force at its start.
std::vector<PortInfo> detectPorts() {
  const Roots r = roots();
  const std::string base = r.proc + "/sys/dev/parport";
  std::vector<PortInfo> out;
  for (const std::string& name : listDir(base)) {
    const int n = indexAfter(name, "parport");
    if (n < 0) continue;
    PortInfo p;
    p.index = n;
    p.lpt = n + 1;
    p.devPath = r.dev + "/parport" + std::to_string(n);
    // Filled by exists() but not consulted here: a node of any file type counts, unlike in
    // detectPrinters().
    bool special = false;
    if (!exists(p.devPath, special)) continue;
    std::string text;
    if (!readSmallFile(base + "/" + name + "/base-addr", text)) continue;
    std::istringstream words(text);
    std::string first, second;
    // The file holds one or two numbers: "888 1912" gives base 0x378 and high 0x778. A missing
    // word stays empty; parseAddress() rejects an empty first one, which drops the entry.
    words >> first >> second;
    if (!parseAddress(first, p.baseAddress) || p.baseAddress == 0) continue;
    // An unreadable second number costs only the high block; the port itself is still listed.
    if (!second.empty() && !parseAddress(second, p.highAddress)) p.highAddress = 0;
    // Without a modes file the port is still listed, with modes 0 and type -1.
    if (readSmallFile(base + "/" + name + "/modes", text)) p.modesText = trim(text);
    p.modes = parseModes(p.modesText);
    p.type = typeFromModes(p.modes);
    out.push_back(std::move(p));
  }
  // readdir() promises no order. Sorting by number rather than name puts parport10 after parport2.
  std::sort(out.begin(), out.end(), [](const PortInfo& a, const PortInfo& b) { return a.index < b.index; });
  return out;
}

std::vector<PrinterInfo> detectPrinters() {
  const Roots r = roots();
  const std::string dir = r.dev + "/usb";
  std::vector<PrinterInfo> out;
  for (const std::string& name : listDir(dir)) {
    const int n = indexAfter(name, "lp");
    if (n < 0) continue;
    const std::string path = dir + "/" + name;
    bool special = false;
    // A regular file or directory named like a printer node is skipped, so a later open cannot
    // land on it.
    if (!exists(path, special) || !special) continue;
    out.push_back({n, path});
  }
  std::sort(out.begin(), out.end(), [](const PrinterInfo& a, const PrinterInfo& b) { return a.index < b.index; });
  return out;
}

// `out` is written only when a port matches. Moving from `p` is fine because the list is a
// temporary that lives just for this loop.
bool findPortByLpt(int lpt, PortInfo& out) {
  for (PortInfo& p : detectPorts())
    if (p.lpt == lpt) {
      out = std::move(p);
      return true;
    }
  return false;
}

// If two ports report the same base, the one with the lower index wins, as the list is sorted.
// Address 0 matches nothing, because detection drops such entries.
bool findPortByAddress(uint16_t baseAddress, PortInfo& out) {
  for (PortInfo& p : detectPorts())
    if (p.baseAddress == baseAddress) {
      out = std::move(p);
      return true;
    }
  return false;
}

// Tries the LPT names first, then parport paths, then printer paths. Once a form fits, it settles
// the answer, and the kind stays None if that number was not detected. The typed text supplies
// only a number; the path opened later comes from detection.
PathTarget resolvePath(const std::string& path) {
  PathTarget t;
  std::string s = trim(path);
  // "\\.\LPTn", "LPTn", "LPTn:" (any case).
  std::string upper = s;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.rfind("\\\\.\\", 0) == 0) upper = upper.substr(4);
  if (!upper.empty() && upper.back() == ':') upper.pop_back();
  const int lpt = indexAfter(upper, "LPT");
  // LPT numbers start at 1, so "LPT0" does not count as a port name.
  if (lpt >= 1) {
    if (findPortByLpt(lpt, t.port)) t.kind = PathTarget::Port;
    return t;
  }
  const Roots r = roots();
  // Compares `s`, not `upper`, so device paths stay case-sensitive. With the dev root at /tmp/t,
  // both "/tmp/t/parport0" and "/dev/parport0" give 0, and both then lead to the node detected
  // under /tmp/t. Returns -1 when neither root fits.
  auto under = [&](const std::string& prefix, const std::string& stem) -> int {
    for (const std::string& root : {r.dev, std::string("/dev")}) {
      const std::string p = root + prefix;
      if (s.compare(0, p.size(), p) == 0) return indexAfter(s.substr(p.size()), stem);
    }
    return -1;
  };
  const int pp = under("/", "parport");
  if (pp >= 0) {
    // The kernel counts from 0 and LPT names from 1, so parport0 is looked up as LPT1.
    if (findPortByLpt(pp + 1, t.port)) t.kind = PathTarget::Port;
    return t;
  }
  const int lp = under("/usb/", "lp");
  if (lp >= 0) {
    for (PrinterInfo& p : detectPrinters())
      if (p.index == lp) {
        t.kind = PathTarget::Printer;
        t.printer = std::move(p);
      }
  }
  return t;
}

const char* registerName(Register r) {
  switch (r) {
    case Register::Data: return "data";
    case Register::Status: return "status";
    case Register::Control: return "control";
    case Register::DataDir: return "datadir";
    case Register::Modes: return "modes";
    case Register::Ecr: return "ecr";
    case Register::EppAddr: return "epp-addr";
    case Register::EppData: return "epp-data";
  }
  // Reached only by a value outside the enumerators, since each of them has its own case.
  return "?";
}

Opener ppdevOpener() {
  return [](const PortInfo& info, std::string& error) -> std::unique_ptr<Port> {
    // O_CLOEXEC keeps the descriptor out of programs this process starts. From here on the
    // PpdevPort made below owns it.
    const int fd = ::open(info.devPath.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
      error = errnoText(("open " + info.devPath).c_str(), errno);
      return nullptr;
    }
    return std::make_unique<PpdevPort>(info, fd);
  };
}

// Affects later opens only; ports already handed out keep working as they are.
void setOpener(Opener opener) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_opener = std::move(opener);
}

std::unique_ptr<Port> openPortUnclaimed(const PortInfo& info, std::string* error) {
  Opener opener;
  {
    // Only the copy is made under the lock, so the opener itself can run for long or use this
    // module's settings.
    std::lock_guard<std::mutex> lock(g_mutex);
    opener = g_opener;
  }
  if (!opener) opener = ppdevOpener();
  std::string err;
  std::unique_ptr<Port> port = opener(info, err);
  // `error` may be null and is touched only on failure. An opener that gave no reason gets a
  // general message, so the caller does not see an empty one.
  if (!port && error) *error = err.empty() ? "cannot open " + info.devPath : err;
  return port;
}

std::unique_ptr<Port> openPortInfo(const PortInfo& info, std::string* error) {
  std::unique_ptr<Port> port = openPortUnclaimed(info, error);
  if (!port) return nullptr;
  if (!port->claim()) {
    // The text must be taken before returning, because the return destroys the port that holds it.
    if (error) *error = port->lastError();
    return nullptr;
  }
  return port;
}

std::unique_ptr<Port> openPort(int lpt, std::string* error) {
  PortInfo info;
  if (!findPortByLpt(lpt, info)) {
    if (error) *error = "LPT" + std::to_string(lpt) + " was not detected";
    return nullptr;
  }
  return openPortInfo(info, error);
}

std::unique_ptr<Port> openPortAt(uint16_t baseAddress, std::string* error) {
  PortInfo info;
  if (!findPortByAddress(baseAddress, info)) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "no detected parallel port at 0x%X", baseAddress);
    if (error) *error = buf;
    return nullptr;
  }
  return openPortInfo(info, error);
}

void setRawPortIoOptIn(bool on) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_rawOptIn = on;
}

bool rawPortIoOptIn() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_rawOptIn;
}

void setRootCheck(std::function<bool()> isRoot) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_isRoot = std::move(isRoot);
}

// The gates run in order: opt-in, root, address. The device tree is therefore read only after the
// first two have passed. With a port at 0x378, 0x37A passes the last gate and 0x380 does not.
std::string rawPortIoRefusal(uint16_t address) {
  std::function<bool()> isRoot;
  bool optIn;
  {
    // The lock must end with this block: the address check below runs detection, which calls
    // roots() and takes the same mutex.
    std::lock_guard<std::mutex> lock(g_mutex);
    isRoot = g_isRoot;
    optIn = g_rawOptIn;
  }
  if (!optIn) return "raw port I/O is off (it needs the explicit opt-in setting)";
  const bool root = isRoot ? isRoot() : ::geteuid() == 0;
  if (!root) return "raw port I/O needs root";
  if (!addressInDetectedBlock(address)) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "raw port I/O refused at 0x%X: not a detected port's register", address);
    return buf;
  }
  return {};
}

// The functions are copied; null clears both.
void setRawPortAccess(const RawPortAccess* access) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_rawAccess = access ? *access : RawPortAccess{};
}

namespace {
RawPortAccess rawAccessInUse() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_rawAccess;
}

// The common gate of rawOutb() and rawInb(), passed anew on each access, so turning the opt-in off
// takes effect with the next call.
int rawAccess(uint16_t address, std::string* error) {
  const std::string refusal = rawPortIoRefusal(address);
  if (!refusal.empty()) {
    if (error) *error = refusal;
    return 0;
  }
  if (const RawPortAccess access = rawAccessInUse(); access.in || access.out) return 1;
  // Asks for one single port, the one about to be used. Linux grants this per thread, so the
  // access must follow on the same thread, as it does in both callers.
  if (::ioperm(address, 1, 1) != 0) {
    if (error) *error = errnoText("ioperm", errno);
    return 0;
  }
  return 1;
}
}  // namespace

int rawOutb(uint16_t address, uint8_t value, std::string* error) {
  if (!rawAccess(address, error)) return 0;
  if (const RawPortAccess access = rawAccessInUse(); access.out) return access.out(address, value);
#if defined(__x86_64__) || defined(__i386__)
  // The C library's outb takes the value first and the port second, the reverse of this function's
  // own order.
  outb(value, address);
  return 1;
#else
  (void)value;
  if (error) *error = "raw port I/O does not exist on this processor";
  return 0;
#endif
}

int rawInb(uint16_t address, uint8_t& value, std::string* error) {
  if (!rawAccess(address, error)) return 0;
  if (const RawPortAccess access = rawAccessInUse(); access.in) return access.in(address, value);
#if defined(__x86_64__) || defined(__i386__)
  // Runs in user mode only because rawAccess() obtained the permission for this address just
  // before.
  value = inb(address);
  return 1;
#else
  if (error) *error = "raw port I/O does not exist on this processor";
  return 0;
#endif
}

}  // namespace parport
