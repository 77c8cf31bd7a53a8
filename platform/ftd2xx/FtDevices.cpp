// The converters' list and open handles: the list from the device enumerator, each handle the
// converter's tty opened through the comm calls, chip calls through libftdi1.
#include "ftd2xx/FtDevices.h"

#include "afx/Event.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>

namespace ftd2xx {
namespace {

std::mutex g_mutex;  // the list, the handles, the root
std::string g_root;
std::vector<ListEntry> g_list;
// Cleared by setDeviceRoot, so that the next deviceList enumerates even when it is not asked to
// rebuild.
bool g_listed = false;
// Shared ownership lets a Device outlive its removal from this map while a DeviceUse or a close
// still holds it.
std::map<FT_HANDLE, std::shared_ptr<Device>> g_open;
uintptr_t g_nextHandle = 0x1000;  // handles are never reused, so a stale one stays invalid

DWORD typeOf(const devenum::UsbAttributes& usb) {
  // Only the high byte selects the type, so 0x0600 and 0x0601 are both an FT_DEVICE_232R.
  switch (usb.bcdDevice & 0xFF00) {
    // This value alone does not settle the type; the missing serial number tells a BM from an AM.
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

ListEntry entryOf(const devenum::TtyDevice& tty) {
  ListEntry e;
  e.tty = tty;
  const devenum::UsbAttributes& usb = tty.usb;
  // A port letter and a location digit are added only for a chip with several interfaces whose own
  // number is known: interface 0 becomes "A", interface 1 "B".
  const bool multi = usb.interfaceCount > 1 && usb.interfaceNumber >= 0;
  const std::string letter = multi ? std::string(1, static_cast<char>('A' + usb.interfaceNumber)) : std::string();
  e.node.Type = typeOf(usb);
  e.node.ID = (static_cast<DWORD>(usb.vendorId) << 16) | usb.productId;
  // The location packs the bus and then each port of the path, four bits apiece. Bus 1 with path
  // "1.4" goes 0x1, 0x11, 0x114, and interface 0 of a multi-port chip makes it 0x1141. Port
  // numbers keep only their low four bits.
  DWORD loc = static_cast<DWORD>(usb.busNumber);
  for (std::size_t start = 0; start < usb.portPath.size();) {
    std::size_t dot = usb.portPath.find('.', start);
    if (dot == std::string::npos) dot = usb.portPath.size();
    loc = (loc << 4) | (static_cast<DWORD>(std::atoi(usb.portPath.substr(start, dot - start).c_str())) & 0xF);
    start = dot + 1;
  }
  if (multi) loc = (loc << 4) | static_cast<DWORD>(usb.interfaceNumber + 1);
  e.node.LocId = loc;
  // An empty serial number stays empty rather than becoming a bare letter, so findEntry can never
  // match such a device by serial number.
  copyText(e.node.SerialNumber, sizeof e.node.SerialNumber, usb.serial.empty() ? std::string() : usb.serial + letter);
  copyText(e.node.Description, sizeof e.node.Description, multi ? usb.product + " " + letter : usb.product);
  if (e.node.Type == FT_DEVICE_2232H || e.node.Type == FT_DEVICE_4232H || e.node.Type == FT_DEVICE_232H) {
    e.node.Flags |= FT_FLAGS_HISPEED;
  }
  e.address.bus = usb.busNumber;
  e.address.deviceNumber = usb.deviceNumber;
  // An unknown interface number is negative and is addressed as interface 0.
  e.address.interfaceNumber = std::max(usb.interfaceNumber, 0);
  e.address.vendorId = usb.vendorId;
  e.address.productId = usb.productId;
  e.address.serial = usb.serial;
  return e;
}

// With g_mutex held: the open flag and handle of each entry.
void markOpen(std::vector<ListEntry>& list) {
  for (ListEntry& e : list) {
    // The list is kept between calls, so marks from an earlier call are wiped first; otherwise a
    // closed converter would still be shown as open.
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
    // Other serial adapters have ttys too; only those bound to the ftdi_sio driver and backed by a
    // USB device are listed.
    if (tty.driver == "ftdi_sio" && tty.usb.present) list.push_back(entryOf(tty));
  }
  return list;
}

std::string rootNow() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_root;
}

// Body of the watcher thread. It holds d->mutex except while waiting, and polls about every 5 ms,
// since nothing here signals new bytes or line changes. Notifying watcherCv ends the wait early.
void watch(Device* d) {
  DWORD lastRx = 0, lastLines = 0;
  bool linesKnown = false;
  std::unique_lock<std::mutex> lock(d->mutex);
  while (!d->stopWatcher) {
    d->watcherCv.wait_for(lock, std::chrono::milliseconds(5));
    if (d->stopWatcher) break;
    DWORD fired = 0;
    if (d->eventMask & FT_EVENT_RXCHAR) {
      const DWORD rx = GetFileSize(d->port, nullptr);
      // 0xFFFFFFFF is the failure value, not a count; the last good count is kept.
      if (rx != 0xFFFFFFFFu) {
        // Fires on growth only: 3 waiting bytes followed by 5 fire, 5 followed by 5 do not. As
        // lastRx starts at 0, bytes already waiting when the thread starts fire on the first poll.
        if (rx > lastRx) fired |= FT_EVENT_RXCHAR;
        lastRx = rx;
      }
    }
    DWORD lines = 0;
    if ((d->eventMask & FT_EVENT_MODEM_STATUS) && GetCommModemStatus(d->port, &lines)) {
      // The first reading only sets the baseline, so starting the watcher does not by itself
      // report a line change.
      if (linesKnown && lines != lastLines) fired |= FT_EVENT_MODEM_STATUS;
      lastLines = lines;
      linesKnown = true;
    }
    if (fired) {
      // Bits are added to those not yet collected, so an earlier event is not lost when another
      // one fires.
      d->pendingEvents.fetch_or(fired);
      if (d->event) d->event->SetEvent();
    }
  }
}

// The converter's tty as a comm port: the node itself (a test tree's node leads elsewhere).
HANDLE openPort(const ListEntry& entry, DWORD& error) {
  const std::string text = resolvedNode(entry);
  const std::u16string path(text.begin(), text.end());
  const HANDLE port = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  error = port == INVALID_HANDLE_VALUE ? GetLastError() : 0;
  return port;
}

}  // namespace

// Any earlier watcher must have been stopped first: assigning to a std::thread that is still
// joinable terminates the program. A mask with neither polled event starts no thread.
void startWatcher(Device& d) {
  std::lock_guard<std::mutex> lock(d.mutex);
  if (d.eventMask & (FT_EVENT_RXCHAR | FT_EVENT_MODEM_STATUS)) d.watcher = std::thread(watch, &d);
}

void stopWatcher(Device& d) {
  std::thread t;
  {
    std::lock_guard<std::mutex> lock(d.mutex);
    d.stopWatcher = true;
    // The thread is moved out so that it can be joined without the mutex. The watcher needs that
    // mutex to return from its wait, so joining while holding it would deadlock.
    t = std::move(d.watcher);
  }
  d.watcherCv.notify_all();
  if (t.joinable()) t.join();
  std::lock_guard<std::mutex> lock(d.mutex);
  // Lowered again once the thread has ended, or the next watcher would quit at once.
  d.stopWatcher = false;
}

// The zero fill and the size - 1 limit keep the result terminated: "ABCDE" into 4 bytes gives
// "ABC". The size must be at least 1, because size - 1 wraps around at 0.
void copyText(char* out, std::size_t size, const std::string& text) {
  std::memset(out, 0, size);
  std::memcpy(out, text.data(), std::min(text.size(), size - 1));
}

std::string deviceRoot() { return rootNow(); }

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
  // Locks are nested in this order, g_mutex and then activeMutex; closeHandle lets go of the first
  // before taking the second.
  std::lock_guard<std::mutex> active(m_device->activeMutex);
  ++m_device->active;
}

DeviceUse::~DeviceUse() {
  if (!m_device) return;
  {
    std::lock_guard<std::mutex> lock(m_device->activeMutex);
    --m_device->active;
  }
  // Wakes a closeHandle that is waiting for the count to reach 0. The Device still exists here
  // because m_device is released only after this body.
  m_device->activeCv.notify_all();
}

std::vector<ListEntry> deviceList(bool rebuild) {
  // Read before the lock below, because rootNow takes g_mutex itself and a std::mutex must not be
  // locked twice by one thread.
  const std::string root = rootNow();
  std::vector<ListEntry> fresh;
  if (rebuild || !g_listed) fresh = listNow(root);
  std::lock_guard<std::mutex> lock(g_mutex);
  if (rebuild || !g_listed) {
    g_list = std::move(fresh);
    g_listed = true;
  }
  // The marks are renewed on a kept list too, as handles may have been opened or closed since it
  // was built.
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
  DWORD error = 0;
  device->port = openPort(entry, error);
  if (device->port == INVALID_HANDLE_VALUE) return error == ERROR_FILE_NOT_FOUND ? FT_DEVICE_NOT_FOUND : FT_DEVICE_NOT_OPENED;
  // The state a converter opens in: 9600 8N1, no flow control, no time-outs.
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  COMMTIMEOUTS none{};
  // The present settings are read first, so that the fields not set below keep their values.
  if (!GetCommState(device->port, &dcb)) {
    CloseHandle(device->port);
    return FT_DEVICE_NOT_OPENED;
  }
  dcb.BaudRate = 9600;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fParity = 0;
  dcb.fOutxCtsFlow = dcb.fOutxDsrFlow = dcb.fOutX = dcb.fInX = 0;
  // RTS is no longer driven by flow control but simply held on; other RTS modes are left alone.
  if (dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) dcb.fRtsControl = RTS_CONTROL_ENABLE;
  SetCommState(device->port, &dcb);
  SetCommTimeouts(device->port, &none);
  // Must come before the lock on the next line, since newHandle locks g_mutex too.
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
    // Removed before the wait, so no new DeviceUse can find the handle and the count of calls can
    // only fall.
    g_open.erase(it);
  }
  // Stop, wake, wait for the calls in progress, then close.
  stopWatcher(*device);
  std::unique_lock<std::mutex> lock(device->activeMutex);
  while (device->active > 0) {
    // Aborts reads and writes that are blocked on the port. It is repeated every 10 ms at the
    // latest, because a counted call may start its transfer after an earlier purge.
    PurgeComm(device->port, PURGE_RXABORT | PURGE_TXABORT);
    device->activeCv.wait_for(lock, std::chrono::milliseconds(10));
  }
  CloseHandle(device->port);
  device->port = INVALID_HANDLE_VALUE;
  return FT_OK;
}

FT_STATUS withChip(const ChipAddress& address, const std::function<int(FtdiChip&)>& call) {
  std::shared_ptr<FtdiChipOpener> opener = chipOpener();
  // The chip object lives only for this function, so the chip is let go on return, before the
  // caller looks for the tty again.
  std::unique_ptr<FtdiChip> chip = opener ? opener->open(address) : nullptr;
  if (!chip) return FT_NOT_SUPPORTED;
  return call(*chip) == 0 ? FT_OK : FT_IO_ERROR;
}

FT_STATUS withChip(Device& d, const std::function<int(FtdiChip&)>& call) {
  // Held for the whole exchange, up to the 3-second wait, so the watcher cannot poll the port
  // while it is closed.
  std::lock_guard<std::mutex> lock(d.mutex);
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  COMMTIMEOUTS timeouts{};
  // Settings are put back only if both reads succeed; otherwise the reopened port keeps what it
  // comes up with.
  const bool kept = GetCommState(d.port, &dcb) && GetCommTimeouts(d.port, &timeouts);
  CloseHandle(d.port);
  d.port = INVALID_HANDLE_VALUE;
  const FT_STATUS status = withChip(d.entry.address, call);
  // The driver takes the chip up again once libftdi1 lets it go; the tty may come back under
  // another name: it is found by its USB place, and gets its settings back.
  const std::string root = rootNow();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (true) {
    for (const ListEntry& e : listNow(root)) {
      if (e.tty.usb.busPath != d.entry.tty.usb.busPath || e.tty.usb.interfaceNumber != d.entry.tty.usb.interfaceNumber) {
        continue;
      }
      DWORD error = 0;
      d.port = openPort(e, error);
      // The node may be listed before it can be opened, so a failed open is tried again on a later
      // round.
      if (d.port == INVALID_HANDLE_VALUE) continue;
      // The new name has to be stored, because markOpen and openEntry recognise an open converter
      // by its tty name.
      d.entry.tty = e.tty;
      if (kept) {
        SetCommState(d.port, &dcb);
        SetCommTimeouts(d.port, &timeouts);
      }
      return status;
    }
    // On a time-out the outcome of the chip call is dropped and the port stays
    // INVALID_HANDLE_VALUE, though the handle remains listed until it is closed.
    if (std::chrono::steady_clock::now() >= deadline) return FT_IO_ERROR;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

FT_STATUS findEntry(const void* arg, DWORD kind, ListEntry& entry) {
  if (kind != FT_OPEN_BY_SERIAL_NUMBER && kind != FT_OPEN_BY_DESCRIPTION && kind != FT_OPEN_BY_LOCATION) {
    return FT_INVALID_PARAMETER;
  }
  // For a location the argument is the number itself carried in the pointer, so null simply means
  // location 0 and is let through.
  if (kind != FT_OPEN_BY_LOCATION && (!arg || !*static_cast<const char*>(arg))) return FT_INVALID_PARAMETER;
  for (const ListEntry& e : deviceList(true)) {
    // Whole values only: an empty text or a prefix never opens a device.
    const char* text = static_cast<const char*>(arg);
    const bool hit = kind == FT_OPEN_BY_LOCATION ? e.node.LocId == static_cast<DWORD>(reinterpret_cast<uintptr_t>(arg))
                     : kind == FT_OPEN_BY_SERIAL_NUMBER ? e.node.SerialNumber[0] && std::strcmp(e.node.SerialNumber, text) == 0
                                                        : e.node.Description[0] && std::strcmp(e.node.Description, text) == 0;
    // The first match in list order wins when two converters share a value.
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

std::string resolvedNode(const ListEntry& entry) {
  // Links followed as they read (their end need not exist: a test's fake line has no file).
  std::filesystem::path path = nodePath(entry);
  // The limit of 8 links ends the walk if links form a circle.
  for (int i = 0; i < 8; ++i) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) break;
    const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    if (ec) break;
    // A relative target counts from the link's own directory: /dev/ttyUSB0 leading to ../pts/3
    // becomes /pts/3.
    path = target.is_absolute() ? target : (path.parent_path() / target).lexically_normal();
  }
  return path.string();
}

std::string nodePath(const ListEntry& entry) {
  return devenum::Enumerator(rootNow()).rooted(entry.tty.devNode);
}

// A null root stands for "". Handles that are already open stay open; only the list is dropped.
void setDeviceRoot(const char* root) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_root = root ? root : "";
  g_listed = false;
  g_list.clear();
}

const char* devicePath(FT_HANDLE handle) {
  DeviceUse d(handle);
  if (!d) return "";
  // The text belongs to the calling thread and holds until that thread's next successful call
  // here, so it remains readable after the handle is closed.
  thread_local std::string path;
  path = d->entry.tty.devNode;
  return path.c_str();
}

}  // namespace ftd2xx

