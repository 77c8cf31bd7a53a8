// The state behind the converter calls, shared by the D2XX, Win32-style and chip-ID forms:
// the device list and the open handles. Used only inside this library.
#pragma once

#include "devenum/DeviceEnum.h"
#include "ftd2xx/FtdiChip.h"
#include "ftd2xx/Ftd2xx.h"
#include "ftd2xx/TtyLink.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CEvent;

namespace ftd2xx {

struct ListEntry {
  devenum::TtyDevice tty;
  FT_DEVICE_LIST_INFO_NODE node{};
  ChipAddress address;
};

struct Device {
  ListEntry entry;
  TtyLink link;
  std::atomic<DWORD> readTimeout{0};
  std::atomic<DWORD> writeTimeout{0};
  std::atomic<bool> paused{false};

  std::mutex mutex;  // everything below
  DWORD baud = 9600;
  int wordLength = 8, stopBits = 1, parity = 0, flow = 0;
  UCHAR xon = 0x11, xoff = 0x13;
  int modemSet = 0;  // TIOCM_DTR/TIOCM_RTS raised by the caller
  LineCounts counts{};
  bool countsKnown = false;
  UCHAR bitMode = FT_BITMODE_RESET;
  // Event notification: a watcher thread sets `event` for the masked events.
  CEvent* event = nullptr;
  DWORD eventMask = 0;
  std::atomic<DWORD> pendingEvents{0};
  std::thread watcher;
  bool stopWatcher = false;
  std::condition_variable watcherCv;
  // Win32-style state.
  FTTIMEOUTS timeouts{};
  DWORD commMask = 0;
  uint64_t maskChanges = 0;
  DWORD lastError = 0;
  DWORD lastTransferred = 0;

  // Calls in progress on this handle, which FT_Close waits out before the tty is closed.
  std::mutex activeMutex;
  std::condition_variable activeCv;
  int active = 0;
};

// A call in progress on an open handle; empty for an invalid handle.
class DeviceUse {
 public:
  explicit DeviceUse(FT_HANDLE handle);
  ~DeviceUse();
  DeviceUse(const DeviceUse&) = delete;
  DeviceUse& operator=(const DeviceUse&) = delete;
  explicit operator bool() const { return static_cast<bool>(m_device); }
  Device* operator->() const { return m_device.get(); }
  Device& operator*() const { return *m_device; }

 private:
  std::shared_ptr<Device> m_device;
};

// The converters (ttys of the ftdi_sio driver) as last listed; `rebuild` lists them anew.
std::vector<ListEntry> deviceList(bool rebuild);
// The converter with exactly this serial number, description or location (FT_OPEN_BY_*).
FT_STATUS findEntry(const void* arg, DWORD kind, ListEntry& entry);
FT_STATUS openEntry(const ListEntry& entry, FT_HANDLE* handle);
// A handle value never given out before.
FT_HANDLE newHandle();
// The converter's tty node under the device root.
std::string nodePath(const ListEntry& entry);
FT_STATUS closeHandle(FT_HANDLE handle);
// Runs a chip call through libftdi1: the tty is let go for it and taken up again (found by its
// USB place, settings restored) afterwards. FT_NOT_SUPPORTED when the chip cannot be reached.
FT_STATUS withChip(Device& device, const std::function<int(FtdiChip&)>& call);
FT_STATUS withChip(const ChipAddress& address, const std::function<int(FtdiChip&)>& call);
FT_STATUS statusOf(int error);

}  // namespace ftd2xx
