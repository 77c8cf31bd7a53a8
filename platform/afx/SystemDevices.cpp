// sysfs and procfs readers and writers for the serial converters and the memory status.
#include "afx/SystemDevices.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace fs = std::filesystem;

namespace afx::sys {
namespace {

std::mutex g_mutex;
std::string g_root = "/";

fs::path rooted(const char* relative) { return fs::path(systemRoot()) / relative; }

bool readFirstLine(const fs::path& file, std::string& line) {
  std::ifstream in(file);
  if (!in) return false;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return !in.bad();
}

// Writes the text and a line end to an existing attribute file, as `echo` does; 0 or errno.
int writeAttribute(const fs::path& file, const std::string& text) {
  errno = 0;
  std::ofstream out(file, std::ios::out | std::ios::in);  // never creates the file
  if (!out) return errno ? errno : EIO;
  out << text << '\n';
  out.flush();
  if (!out) return errno ? errno : EIO;
  return 0;
}

}  // namespace

void setSystemRoot(const std::string& root) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_root = root.empty() ? "/" : root;
}

std::string systemRoot() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_root;
}

bool listFtdiDevices(std::vector<std::string>& ports) {
  ports.clear();
  std::error_code ec;
  fs::directory_iterator it(rooted("sys/bus/usb-serial/drivers/ftdi_sio"), ec);
  if (ec) return false;
  for (const fs::directory_entry& e : it) {
    std::string name = e.path().filename().string();
    // The driver folder also holds bind, unbind, module...: the ports are the tty entries.
    if (name.rfind("tty", 0) == 0) ports.push_back(name);
  }
  std::sort(ports.begin(), ports.end());
  return true;
}

static fs::path latencyFile(const std::string& port) {
  return rooted("sys/bus/usb-serial/drivers/ftdi_sio") / port / "latency_timer";
}

bool readFtdiLatency(const std::string& port, DWORD& milliseconds) {
  std::string line;
  if (port.find('/') != std::string::npos || !readFirstLine(latencyFile(port), line)) return false;
  std::istringstream in(line);
  unsigned long value = 0;
  if (!(in >> value) || value > 0xFFFFFFFFul) return false;
  milliseconds = static_cast<DWORD>(value);
  return true;
}

bool writeFtdiLatency(const std::string& port, DWORD milliseconds) {
  if (port.find('/') != std::string::npos) return false;
  return writeAttribute(latencyFile(port), std::to_string(milliseconds)) == 0;
}

bool listSerialPorts(std::vector<SerialPort>& ports, int& error) {
  ports.clear();
  error = 0;
  std::error_code ec;
  fs::directory_iterator it(rooted("sys/class/tty"), ec);
  if (ec) {
    error = ec.value();
    return false;
  }
  for (const fs::directory_entry& e : it) {
    // Virtual terminals and pseudo terminals have no device behind them.
    fs::path device = e.path() / "device";
    if (!fs::exists(device, ec)) continue;
    SerialPort port;
    port.name = e.path().filename().string();
    std::string product;
    fs::path real = fs::canonical(device, ec);
    if (!ec && readFirstLine(real.parent_path().parent_path() / "product", product) && !product.empty()) {
      port.friendlyName = product + " (" + port.name + ")";
    } else {
      port.friendlyName = port.name;
    }
    ports.push_back(port);
  }
  std::sort(ports.begin(), ports.end(), [](const SerialPort& a, const SerialPort& b) { return a.name < b.name; });
  return true;
}

int restartSerialPort(const SerialPort& port) {
  if (port.name.empty() || port.name.find('/') != std::string::npos) return EINVAL;
  std::error_code ec;
  const fs::path device = fs::canonical(rooted("sys/class/tty") / port.name / "device", ec);
  if (ec) return ec.value();
  const fs::path driver = fs::canonical(device / "driver", ec);
  if (ec) return ec.value();
  const std::string id = device.filename().string();
  if (int e = writeAttribute(driver / "unbind", id)) return e;
  return writeAttribute(driver / "bind", id);
}

bool availablePhysicalMemory(ULONGLONG& bytes) {
  std::ifstream in(rooted("proc/meminfo"));
  std::string line;
  while (in && std::getline(in, line)) {
    if (line.rfind("MemAvailable:", 0) != 0) continue;
    std::istringstream fields(line.substr(13));
    unsigned long long kilobytes = 0;
    std::string unit;
    if (!(fields >> kilobytes >> unit) || unit != "kB" || kilobytes > ~0ull / 1024) return false;
    bytes = kilobytes * 1024;
    return true;
  }
  return false;
}

namespace {

bool readNumber(const fs::path& file, ULONGLONG& value) {
  std::string line;
  if (!readFirstLine(file, line) || line.empty()) return false;
  std::istringstream in(line);
  unsigned long long v = 0;
  if (!(in >> v)) return false;  // "max" and the like: no limit
  value = v;
  return true;
}

}  // namespace

bool availableMemory(ULONGLONG& bytes) {
  if (!availablePhysicalMemory(bytes)) return false;
  const struct {
    const char* limit;
    const char* usage;
  } groups[] = {{"sys/fs/cgroup/memory.max", "sys/fs/cgroup/memory.current"},
                {"sys/fs/cgroup/memory/memory.limit_in_bytes", "sys/fs/cgroup/memory/memory.usage_in_bytes"}};
  for (const auto& g : groups) {
    ULONGLONG limit = 0, usage = 0;
    if (!readNumber(rooted(g.limit), limit) || !readNumber(rooted(g.usage), usage)) continue;
    bytes = std::min(bytes, limit > usage ? limit - usage : 0);
  }
  return true;
}

}  // namespace afx::sys

double AfxGetAvailableMemoryMB() {
  ULONGLONG bytes = 0;
  if (!afx::sys::availableMemory(bytes)) return 0.0;
  return static_cast<double>(bytes) / 1048576.0;
}
