// The converter calls on the kernel's USB-serial driver: the list from the device enumerator,
// handles over the tty, the latency timer through sysfs, chip calls through libftdi1.
#include "ftd2xx/Ftd2xx.h"

#include "afx/Event.h"
#include "ftd2xx/FtDevices.h"

#include <libftdi1/ftdi.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <sys/utsname.h>
#include <termios.h>
#include <unistd.h>

namespace ftd2xx {
namespace {

std::mutex g_mutex;  // the list, the handles, the root
std::string g_root;
std::vector<ListEntry> g_list;
bool g_listed = false;
std::map<FT_HANDLE, std::shared_ptr<Device>> g_open;
uintptr_t g_nextHandle = 0x1000;  // handles are never reused, so a stale one stays invalid

DWORD typeOf(const devenum::UsbAttributes& usb) {
  switch (usb.bcdDevice & 0xFF00) {
    case 0x0200: return usb.serial.empty() ? FT_DEVICE_BM : FT_DEVICE_AM;
    case 0x0400: return FT_DEVICE_BM;
    case 0x0500: return FT_DEVICE_2232C;
    case 0x0600: return FT_DEVICE_232R;
    case 0x0700: return FT_DEVICE_2232H;
    case 0x0800: return FT_DEVICE_4232H;
    case 0x0900: return FT_DEVICE_232H;
    case 0x1000: return FT_DEVICE_X_SERIES;
    default: return FT_DEVICE_UNKNOWN;
  }
}

void copyText(char* out, std::size_t size, const std::string& text) {
  std::memset(out, 0, size);
  std::memcpy(out, text.data(), std::min(text.size(), size - 1));
}

ListEntry entryOf(const devenum::TtyDevice& tty) {
  ListEntry e;
  e.tty = tty;
  const devenum::UsbAttributes& usb = tty.usb;
  const bool multi = usb.interfaceCount > 1 && usb.interfaceNumber >= 0;
  const std::string letter = multi ? std::string(1, static_cast<char>('A' + usb.interfaceNumber)) : std::string();
  e.node.Type = typeOf(usb);
  e.node.ID = (static_cast<DWORD>(usb.vendorId) << 16) | usb.productId;
  DWORD loc = static_cast<DWORD>(usb.busNumber);
  for (std::size_t start = 0; start < usb.portPath.size();) {
    std::size_t dot = usb.portPath.find('.', start);
    if (dot == std::string::npos) dot = usb.portPath.size();
    loc = (loc << 4) | (static_cast<DWORD>(std::atoi(usb.portPath.substr(start, dot - start).c_str())) & 0xF);
    start = dot + 1;
  }
  if (multi) loc = (loc << 4) | static_cast<DWORD>(usb.interfaceNumber + 1);
  e.node.LocId = loc;
  copyText(e.node.SerialNumber, sizeof e.node.SerialNumber, usb.serial.empty() ? std::string() : usb.serial + letter);
  copyText(e.node.Description, sizeof e.node.Description, multi ? usb.product + " " + letter : usb.product);
  if (e.node.Type == FT_DEVICE_2232H || e.node.Type == FT_DEVICE_4232H || e.node.Type == FT_DEVICE_232H) {
    e.node.Flags |= FT_FLAGS_HISPEED;
  }
  e.address.bus = usb.busNumber;
  e.address.deviceNumber = usb.deviceNumber;
  e.address.interfaceNumber = std::max(usb.interfaceNumber, 0);
  e.address.vendorId = usb.vendorId;
  e.address.productId = usb.productId;
  e.address.serial = usb.serial;
  return e;
}

// With g_mutex held: the open flag and handle of each entry.
void markOpen(std::vector<ListEntry>& list) {
  for (ListEntry& e : list) {
    e.node.Flags &= ~FT_FLAGS_OPENED;
    e.node.ftHandle = nullptr;
    for (const auto& [handle, device] : g_open) {
      if (device->entry.tty.name == e.tty.name) {
        e.node.Flags |= FT_FLAGS_OPENED;
        e.node.ftHandle = handle;
      }
    }
  }
}

std::vector<ListEntry> listNow(const std::string& root) {
  std::vector<ListEntry> list;
  for (const devenum::TtyDevice& tty : devenum::Enumerator(root).ttys()) {
    if (tty.driver == "ftdi_sio" && tty.usb.present) list.push_back(entryOf(tty));
  }
  return list;
}

std::string rootNow() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_root;
}

// Reapplies the handle's line settings after its tty was opened again.
void restoreSettings(Device& d) {
  d.link.setBaud(d.baud);
  d.link.setFraming(d.wordLength, d.stopBits, d.parity);
  d.link.setFlow(d.flow, d.xon, d.xoff);
  if (d.modemSet) d.link.setModemLines(d.modemSet, 0);
}

void watch(Device* d) {
  DWORD lastRx = 0;
  int lastLines = -1;
  std::unique_lock<std::mutex> lock(d->mutex);
  while (!d->stopWatcher) {
    d->watcherCv.wait_for(lock, std::chrono::milliseconds(5));
    if (d->stopWatcher) break;
    DWORD fired = 0;
    DWORD rx = 0, tx = 0;
    if ((d->eventMask & FT_EVENT_RXCHAR) && d->link.queued(rx, tx) == 0) {
      if (rx > lastRx) fired |= FT_EVENT_RXCHAR;
      lastRx = rx;
    }
    int lines = 0;
    if ((d->eventMask & FT_EVENT_MODEM_STATUS) && d->link.modemLines(lines) == 0) {
      const int modem = lines & (TIOCM_CTS | TIOCM_DSR | TIOCM_RI | TIOCM_CD);
      if (lastLines >= 0 && modem != lastLines) fired |= FT_EVENT_MODEM_STATUS;
      lastLines = modem;
    }
    if (fired) {
      d->pendingEvents.fetch_or(fired);
      if (d->event) d->event->SetEvent();
    }
  }
}

void stopWatcher(Device& d) {
  std::thread t;
  {
    std::lock_guard<std::mutex> lock(d.mutex);
    d.stopWatcher = true;
    t = std::move(d.watcher);
  }
  d.watcherCv.notify_all();
  if (t.joinable()) t.join();
  std::lock_guard<std::mutex> lock(d.mutex);
  d.stopWatcher = false;
}

}  // namespace

FT_STATUS statusOf(int error) {
  switch (error) {
    case 0: return FT_OK;
    case ENOENT:
    case ENODEV:
    case ENXIO: return FT_DEVICE_NOT_FOUND;
    case EINVAL: return FT_INVALID_PARAMETER;
    default: return FT_IO_ERROR;
  }
}

DeviceUse::DeviceUse(FT_HANDLE handle) {
  // Counted while the handle is still listed: a close that took it out waits for this call.
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_open.find(handle);
  if (it == g_open.end()) return;
  m_device = it->second;
  std::lock_guard<std::mutex> active(m_device->activeMutex);
  ++m_device->active;
}

DeviceUse::~DeviceUse() {
  if (!m_device) return;
  {
    std::lock_guard<std::mutex> lock(m_device->activeMutex);
    --m_device->active;
  }
  m_device->activeCv.notify_all();
}

std::vector<ListEntry> deviceList(bool rebuild) {
  const std::string root = rootNow();
  std::vector<ListEntry> fresh;
  if (rebuild || !g_listed) fresh = listNow(root);
  std::lock_guard<std::mutex> lock(g_mutex);
  if (rebuild || !g_listed) {
    g_list = std::move(fresh);
    g_listed = true;
  }
  markOpen(g_list);
  return g_list;
}

FT_STATUS openEntry(const ListEntry& entry, FT_HANDLE* handle) {
  if (!handle) return FT_INVALID_PARAMETER;
  *handle = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const auto& [h, device] : g_open) {
      if (device->entry.tty.name == entry.tty.name) return FT_DEVICE_NOT_OPENED;
    }
  }
  auto device = std::make_shared<Device>();
  device->entry = entry;
  const int e = device->link.open(nodePath(entry));
  if (e == ENOENT) return FT_DEVICE_NOT_FOUND;
  if (e) return FT_DEVICE_NOT_OPENED;
  const FT_HANDLE h = newHandle();
  std::lock_guard<std::mutex> lock(g_mutex);
  device->entry.node.ftHandle = h;
  device->entry.node.Flags |= FT_FLAGS_OPENED;
  g_open[h] = device;
  *handle = h;
  return FT_OK;
}

FT_STATUS closeHandle(FT_HANDLE handle) {
  std::shared_ptr<Device> device;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_open.find(handle);
    if (it == g_open.end()) return FT_INVALID_HANDLE;
    device = it->second;
    g_open.erase(it);
  }
  // Stop, wake, wait for the calls in progress, then close.
  stopWatcher(*device);
  device->link.cancel();
  std::unique_lock<std::mutex> lock(device->activeMutex);
  device->activeCv.wait(lock, [&] {
    if (device->active > 0) device->link.cancel();
    return device->active == 0;
  });
  device->link.close();
  return FT_OK;
}

FT_STATUS withChip(const ChipAddress& address, const std::function<int(FtdiChip&)>& call) {
  std::shared_ptr<FtdiChipOpener> opener = chipOpener();
  std::unique_ptr<FtdiChip> chip = opener ? opener->open(address) : nullptr;
  if (!chip) return FT_NOT_SUPPORTED;
  return call(*chip) == 0 ? FT_OK : FT_IO_ERROR;
}

FT_STATUS withChip(Device& d, const std::function<int(FtdiChip&)>& call) {
  std::lock_guard<std::mutex> lock(d.mutex);
  d.link.close();
  const FT_STATUS status = withChip(d.entry.address, call);
  // The driver takes the chip up again once libftdi1 lets it go; the tty may come back under
  // another name: it is found by its USB place.
  const std::string root = rootNow();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (true) {
    for (const devenum::TtyDevice& tty : devenum::Enumerator(root).ttys()) {
      if (tty.usb.present && tty.usb.busPath == d.entry.tty.usb.busPath &&
          tty.usb.interfaceNumber == d.entry.tty.usb.interfaceNumber &&
          d.link.open(devenum::Enumerator(root).rooted(tty.devNode)) == 0) {
        d.entry.tty = tty;
        restoreSettings(d);
        return status;
      }
    }
    if (std::chrono::steady_clock::now() >= deadline) return FT_IO_ERROR;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

FT_STATUS findEntry(const void* arg, DWORD kind, ListEntry& entry) {
  if (kind != FT_OPEN_BY_SERIAL_NUMBER && kind != FT_OPEN_BY_DESCRIPTION && kind != FT_OPEN_BY_LOCATION) {
    return FT_INVALID_PARAMETER;
  }
  if (kind != FT_OPEN_BY_LOCATION && (!arg || !*static_cast<const char*>(arg))) return FT_INVALID_PARAMETER;
  for (const ListEntry& e : deviceList(true)) {
    // Whole values only: an empty text or a prefix never opens a device.
    const char* text = static_cast<const char*>(arg);
    const bool hit = kind == FT_OPEN_BY_LOCATION ? e.node.LocId == static_cast<DWORD>(reinterpret_cast<uintptr_t>(arg))
                     : kind == FT_OPEN_BY_SERIAL_NUMBER ? e.node.SerialNumber[0] && std::strcmp(e.node.SerialNumber, text) == 0
                                                        : e.node.Description[0] && std::strcmp(e.node.Description, text) == 0;
    if (hit) {
      entry = e;
      return FT_OK;
    }
  }
  return FT_DEVICE_NOT_FOUND;
}

FT_HANDLE newHandle() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return reinterpret_cast<FT_HANDLE>(g_nextHandle++);
}

std::string nodePath(const ListEntry& entry) {
  return devenum::Enumerator(rootNow()).rooted(entry.tty.devNode);
}

void setDeviceRoot(const char* root) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_root = root ? root : "";
  g_listed = false;
  g_list.clear();
}

const char* devicePath(FT_HANDLE handle) {
  DeviceUse d(handle);
  if (!d) return "";
  thread_local std::string path;
  path = d->entry.tty.devNode;
  return path.c_str();
}

}  // namespace ftd2xx

using ftd2xx::DeviceUse;
using ftd2xx::ListEntry;

FT_STATUS FT_CreateDeviceInfoList(DWORD* count) {
  if (!count) return FT_INVALID_PARAMETER;
  *count = static_cast<DWORD>(ftd2xx::deviceList(true).size());
  return FT_OK;
}

FT_STATUS FT_GetDeviceInfoList(FT_DEVICE_LIST_INFO_NODE* nodes, DWORD* count) {
  if (!nodes || !count) return FT_INVALID_PARAMETER;
  const std::vector<ListEntry> list = ftd2xx::deviceList(false);
  // The count comes in as the room of the array and goes out as the number filled.
  const std::size_t n = std::min<std::size_t>(*count, list.size());
  for (std::size_t i = 0; i < n; ++i) nodes[i] = list[i].node;
  *count = static_cast<DWORD>(n);
  return FT_OK;
}

FT_STATUS FT_GetDeviceInfoDetail(DWORD index, DWORD* flags, DWORD* type, DWORD* id, DWORD* locId, void* serialNumber,
                                 void* description, FT_HANDLE* handle) {
  const std::vector<ListEntry> list = ftd2xx::deviceList(false);
  if (index >= list.size()) return FT_DEVICE_NOT_FOUND;
  const FT_DEVICE_LIST_INFO_NODE& n = list[index].node;
  if (flags) *flags = n.Flags;
  if (type) *type = n.Type;
  if (id) *id = n.ID;
  if (locId) *locId = n.LocId;
  if (serialNumber) std::memcpy(serialNumber, n.SerialNumber, sizeof n.SerialNumber);
  if (description) std::memcpy(description, n.Description, sizeof n.Description);
  if (handle) *handle = n.ftHandle;
  return FT_OK;
}

FT_STATUS FT_ListDevices(void* arg1, void* arg2, DWORD flags) {
  const std::vector<ListEntry> list = ftd2xx::deviceList(true);
  if (flags & FT_LIST_NUMBER_ONLY) {
    if (!arg1) return FT_INVALID_PARAMETER;
    *static_cast<DWORD*>(arg1) = static_cast<DWORD>(list.size());
    return FT_OK;
  }
  if (!(flags & FT_LIST_BY_INDEX) || !arg2) return FT_INVALID_PARAMETER;
  const uintptr_t index = reinterpret_cast<uintptr_t>(arg1);
  if (index >= list.size()) return FT_DEVICE_NOT_FOUND;
  const FT_DEVICE_LIST_INFO_NODE& n = list[index].node;
  switch (flags & 7u) {
    case FT_OPEN_BY_SERIAL_NUMBER: ftd2xx::copyText(static_cast<char*>(arg2), 16, n.SerialNumber); return FT_OK;
    case FT_OPEN_BY_DESCRIPTION: ftd2xx::copyText(static_cast<char*>(arg2), 64, n.Description); return FT_OK;
    case FT_OPEN_BY_LOCATION: *static_cast<DWORD*>(arg2) = n.LocId; return FT_OK;
    default: return FT_INVALID_PARAMETER;
  }
}

FT_STATUS FT_Rescan() {
  ftd2xx::deviceList(true);
  return FT_OK;
}

FT_STATUS FT_Reload(WORD, WORD) { return FT_NOT_SUPPORTED; }

FT_STATUS FT_Open(int index, FT_HANDLE* handle) {
  if (!handle) return FT_INVALID_PARAMETER;
  *handle = nullptr;
  const std::vector<ListEntry> list = ftd2xx::deviceList(true);
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return FT_DEVICE_NOT_FOUND;
  return ftd2xx::openEntry(list[index], handle);
}

FT_STATUS FT_OpenEx(void* arg, DWORD kind, FT_HANDLE* handle) {
  if (!handle) return FT_INVALID_PARAMETER;
  *handle = nullptr;
  ListEntry entry;
  const FT_STATUS s = ftd2xx::findEntry(arg, kind, entry);
  return s == FT_OK ? ftd2xx::openEntry(entry, handle) : s;
}

FT_STATUS FT_Close(FT_HANDLE handle) { return ftd2xx::closeHandle(handle); }

FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, DWORD count, DWORD* returned) {
  if (returned) *returned = 0;
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (!buffer || !returned) return FT_INVALID_PARAMETER;
  if (d->paused.load() || count == 0) return FT_OK;
  const long n = d->link.read(buffer, count, d->readTimeout.load());
  if (n < 0) return FT_IO_ERROR;
  *returned = static_cast<DWORD>(n);
  return FT_OK;
}

FT_STATUS FT_Write(FT_HANDLE handle, const void* buffer, DWORD count, DWORD* written) {
  if (written) *written = 0;
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (!buffer || !written) return FT_INVALID_PARAMETER;
  const long n = d->link.write(buffer, count, d->writeTimeout.load());
  if (n < 0) return FT_IO_ERROR;
  *written = static_cast<DWORD>(n);
  return FT_OK;
}

FT_STATUS FT_ResetDevice(FT_HANDLE handle) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  return d->link.purge(true, true) == 0 ? FT_OK : FT_IO_ERROR;
}

FT_STATUS FT_ResetPort(FT_HANDLE handle) {
  DeviceUse d(handle);
  return d ? FT_NOT_SUPPORTED : FT_INVALID_HANDLE;
}

FT_STATUS FT_CyclePort(FT_HANDLE handle) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  char node[32];
  std::snprintf(node, sizeof node, "/dev/bus/usb/%03d/%03d", d->entry.address.bus, d->entry.address.deviceNumber);
  const std::string path = devenum::Enumerator(ftd2xx::rootNow()).rooted(node);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return FT_NOT_SUPPORTED;
  // The device leaves the bus and comes back: the handle must be closed and opened again.
  const int r = ioctl(fd, USBDEVFS_RESET, 0);
  ::close(fd);
  return r == 0 ? FT_OK : FT_IO_ERROR;
}

FT_STATUS FT_SetBaudRate(FT_HANDLE handle, DWORD baud) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  // The chips divide 3 MHz (12 MHz for the high-speed ones) by at most 16384.
  const DWORD type = d->entry.node.Type;
  const bool highSpeed = type == FT_DEVICE_2232H || type == FT_DEVICE_4232H || type == FT_DEVICE_232H;
  if (baud < 183 || baud > (highSpeed ? 12000000u : 3000000u)) return FT_INVALID_BAUD_RATE;
  std::lock_guard<std::mutex> lock(d->mutex);
  const int e = d->link.setBaud(baud);
  if (e == EINVAL) return FT_INVALID_BAUD_RATE;
  if (e) return FT_IO_ERROR;
  d->baud = baud;
  return FT_OK;
}

FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, UCHAR wordLength, UCHAR stopBits, UCHAR parity) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if ((wordLength != FT_BITS_7 && wordLength != FT_BITS_8) ||
      (stopBits != FT_STOP_BITS_1 && stopBits != FT_STOP_BITS_2) || parity > FT_PARITY_SPACE) {
    return FT_INVALID_PARAMETER;
  }
  const int stops = stopBits == FT_STOP_BITS_2 ? 2 : 1;
  std::lock_guard<std::mutex> lock(d->mutex);
  if (d->link.setFraming(wordLength, stops, parity) != 0) return FT_IO_ERROR;
  d->wordLength = wordLength;
  d->stopBits = stops;
  d->parity = parity;
  return FT_OK;
}

FT_STATUS FT_SetFlowControl(FT_HANDLE handle, USHORT mode, UCHAR xon, UCHAR xoff) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  int flow = 0;
  switch (mode) {
    case FT_FLOW_NONE: flow = 0; break;
    case FT_FLOW_RTS_CTS: flow = 1; break;
    case FT_FLOW_XON_XOFF: flow = 2; break;
    case FT_FLOW_DTR_DSR: return FT_NOT_SUPPORTED;  // a tty has no DTR/DSR handshake
    default: return FT_INVALID_PARAMETER;
  }
  std::lock_guard<std::mutex> lock(d->mutex);
  if (d->link.setFlow(flow, xon, xoff) != 0) return FT_IO_ERROR;
  d->flow = flow;
  d->xon = xon;
  d->xoff = xoff;
  return FT_OK;
}

namespace {
FT_STATUS modemLine(FT_HANDLE handle, int line, bool on) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  std::lock_guard<std::mutex> lock(d->mutex);
  if (d->link.setModemLines(on ? line : 0, on ? 0 : line) != 0) return FT_IO_ERROR;
  d->modemSet = on ? (d->modemSet | line) : (d->modemSet & ~line);
  return FT_OK;
}
}  // namespace

FT_STATUS FT_SetDtr(FT_HANDLE handle) { return modemLine(handle, TIOCM_DTR, true); }
FT_STATUS FT_ClrDtr(FT_HANDLE handle) { return modemLine(handle, TIOCM_DTR, false); }
FT_STATUS FT_SetRts(FT_HANDLE handle) { return modemLine(handle, TIOCM_RTS, true); }
FT_STATUS FT_ClrRts(FT_HANDLE handle) { return modemLine(handle, TIOCM_RTS, false); }

FT_STATUS FT_SetBreakOn(FT_HANDLE handle) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  return d->link.setBreak(true) == 0 ? FT_OK : FT_IO_ERROR;
}

FT_STATUS FT_SetBreakOff(FT_HANDLE handle) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  return d->link.setBreak(false) == 0 ? FT_OK : FT_IO_ERROR;
}

FT_STATUS FT_GetModemStatus(FT_HANDLE handle, DWORD* status) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (!status) return FT_INVALID_PARAMETER;
  int lines = 0;
  if (d->link.modemLines(lines) != 0) return FT_IO_ERROR;
  DWORD word = 0;
  if (lines & TIOCM_CTS) word |= FT_MODEM_STATUS_CTS;
  if (lines & TIOCM_DSR) word |= FT_MODEM_STATUS_DSR;
  if (lines & TIOCM_RI) word |= FT_MODEM_STATUS_RI;
  if (lines & TIOCM_CD) word |= FT_MODEM_STATUS_DCD;
  // Line errors since the last question, from the driver's counters.
  ftd2xx::LineCounts now;
  std::lock_guard<std::mutex> lock(d->mutex);
  if (d->link.lineCounts(now) == 0) {
    if (d->countsKnown) {
      if (now.overrun != d->counts.overrun || now.bufferOverrun != d->counts.bufferOverrun) word |= FT_LINE_STATUS_OE;
      if (now.parity != d->counts.parity) word |= FT_LINE_STATUS_PE;
      if (now.frame != d->counts.frame) word |= FT_LINE_STATUS_FE;
      if (now.brk != d->counts.brk) word |= FT_LINE_STATUS_BI;
    }
    d->counts = now;
    d->countsKnown = true;
  }
  *status = word;
  return FT_OK;
}

FT_STATUS FT_Purge(FT_HANDLE handle, DWORD mask) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (mask & ~(FT_PURGE_RX | FT_PURGE_TX)) return FT_INVALID_PARAMETER;
  return d->link.purge(mask & FT_PURGE_RX, mask & FT_PURGE_TX) == 0 ? FT_OK : FT_IO_ERROR;
}

FT_STATUS FT_SetTimeouts(FT_HANDLE handle, DWORD readMs, DWORD writeMs) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  d->readTimeout = readMs;
  d->writeTimeout = writeMs;
  return FT_OK;
}

FT_STATUS FT_GetQueueStatus(FT_HANDLE handle, DWORD* receiveCount) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (!receiveCount) return FT_INVALID_PARAMETER;
  DWORD tx = 0;
  return d->link.queued(*receiveCount, tx) == 0 ? FT_OK : FT_IO_ERROR;
}

FT_STATUS FT_SetEventNotification(FT_HANDLE handle, DWORD mask, FT_EVENT_HANDLE event) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (mask & ~(FT_EVENT_RXCHAR | FT_EVENT_MODEM_STATUS | FT_EVENT_LINE_STATUS)) return FT_INVALID_PARAMETER;
  if (mask && !event) return FT_INVALID_PARAMETER;
  ftd2xx::stopWatcher(*d);
  std::lock_guard<std::mutex> lock(d->mutex);
  d->event = static_cast<CEvent*>(event);
  d->eventMask = mask;
  d->pendingEvents = 0;
  if (mask & (FT_EVENT_RXCHAR | FT_EVENT_MODEM_STATUS)) d->watcher = std::thread(ftd2xx::watch, &*d);
  return FT_OK;
}

FT_STATUS FT_GetStatus(FT_HANDLE handle, DWORD* receiveCount, DWORD* transmitCount, DWORD* events) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (!receiveCount || !transmitCount || !events) return FT_INVALID_PARAMETER;
  if (d->link.queued(*receiveCount, *transmitCount) != 0) return FT_IO_ERROR;
  *events = d->pendingEvents.exchange(0);
  return FT_OK;
}

FT_STATUS FT_SetLatencyTimer(FT_HANDLE handle, UCHAR milliseconds) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  const int e = devenum::Enumerator(ftd2xx::rootNow()).writeLatencyTimer(d->entry.tty.name, milliseconds);
  if (e == ENOENT) return FT_NOT_SUPPORTED;
  return ftd2xx::statusOf(e);
}

FT_STATUS FT_GetLatencyTimer(FT_HANDLE handle, UCHAR* milliseconds) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (!milliseconds) return FT_INVALID_PARAMETER;
  int ms = 0;
  const int e = devenum::Enumerator(ftd2xx::rootNow()).readLatencyTimer(d->entry.tty.name, ms);
  if (e == ENOENT) return FT_NOT_SUPPORTED;
  if (e) return FT_IO_ERROR;
  *milliseconds = static_cast<UCHAR>(ms);
  return FT_OK;
}

FT_STATUS FT_SetBitMode(FT_HANDLE handle, UCHAR mask, UCHAR mode) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  const FT_STATUS s = ftd2xx::withChip(*d, [&](ftd2xx::FtdiChip& chip) { return chip.setBitMode(mask, mode); });
  if (s == FT_OK) {
    std::lock_guard<std::mutex> lock(d->mutex);
    d->bitMode = mode;
  }
  return s;
}

FT_STATUS FT_GetBitMode(FT_HANDLE handle, UCHAR* mode) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (!mode) return FT_INVALID_PARAMETER;
  // The pins' levels now, as the chip reports them.
  UCHAR pins = 0;
  const FT_STATUS s = ftd2xx::withChip(*d, [&](ftd2xx::FtdiChip& chip) { return chip.readPins(pins); });
  if (s == FT_OK) *mode = pins;
  return s;
}

FT_STATUS FT_SetUSBParameters(FT_HANDLE handle, DWORD, DWORD) {
  DeviceUse d(handle);
  return d ? FT_NOT_SUPPORTED : FT_INVALID_HANDLE;  // the kernel driver sizes its own transfers
}

FT_STATUS FT_GetDeviceInfo(FT_HANDLE handle, DWORD* type, DWORD* id, char* serialNumber, char* description, void*) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  const FT_DEVICE_LIST_INFO_NODE& n = d->entry.node;
  if (type) *type = n.Type;
  if (id) *id = n.ID;
  if (serialNumber) std::memcpy(serialNumber, n.SerialNumber, sizeof n.SerialNumber);
  if (description) std::memcpy(description, n.Description, sizeof n.Description);
  return FT_OK;
}

FT_STATUS FT_StopInTask(FT_HANDLE handle) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  d->paused = true;
  d->link.cancel();
  return FT_OK;
}

FT_STATUS FT_RestartInTask(FT_HANDLE handle) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  d->paused = false;
  return FT_OK;
}

FT_STATUS FT_SetResetPipeRetryCount(FT_HANDLE handle, DWORD) {
  DeviceUse d(handle);
  return d ? FT_OK : FT_INVALID_HANDLE;  // the kernel driver retries on its own
}

FT_STATUS FT_GetDriverVersion(FT_HANDLE handle, DWORD* version) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (!version) return FT_INVALID_PARAMETER;
  // The kernel's release, 0x00MMmmpp.
  utsname u{};
  unsigned major = 0, minor = 0, patch = 0;
  if (uname(&u) == 0) std::sscanf(u.release, "%u.%u.%u", &major, &minor, &patch);
  *version = ((major & 0xFF) << 16) | ((minor & 0xFF) << 8) | (patch & 0xFF);
  return FT_OK;
}

FT_STATUS FT_GetLibraryVersion(DWORD* version) {
  if (!version) return FT_INVALID_PARAMETER;
  const ftdi_version_info v = ftdi_get_library_version();
  *version = ((v.major & 0xFF) << 16) | ((v.minor & 0xFF) << 8) | (v.micro & 0xFF);
  return FT_OK;
}

FT_STATUS FT_GetComPortNumber(FT_HANDLE handle, LONG* number) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (!number) return FT_INVALID_PARAMETER;
  const std::string com = devenum::comAliasOf(d->entry.tty);
  *number = -1;
  if (com.size() > 3 && (com.compare(0, 3, "COM") == 0) &&
      com.find_first_not_of("0123456789", 3) == std::string::npos && com.size() <= 6) {
    *number = std::atoi(com.c_str() + 3);
  }
  return FT_OK;
}

FT_STATUS FT_ReadEE(FT_HANDLE handle, DWORD wordOffset, WORD* value) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (!value || wordOffset > 0xFFFF) return FT_INVALID_PARAMETER;
  WORD v = 0;
  const FT_STATUS s = ftd2xx::withChip(
      *d, [&](ftd2xx::FtdiChip& chip) { return chip.readEepromWord(static_cast<int>(wordOffset), v); });
  if (s == FT_OK) *value = v;
  return s == FT_IO_ERROR ? FT_EEPROM_READ_FAILED : s;
}
