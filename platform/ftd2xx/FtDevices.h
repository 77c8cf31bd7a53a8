// The state behind the converter calls, shared by the D2XX, Win32-style and chip-ID forms:
// the device list and the open handles. Used only inside this library.
#pragma once

#include "devenum/DeviceEnum.h"
#include "ftd2xx/FtdiChip.h"
#include "ftd2xx/Ftd2xx.h"
#include "comm/Comm.h"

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
  HANDLE port = INVALID_HANDLE_VALUE;  // the converter's tty, opened through the comm calls
  std::atomic<bool> paused{false};
  std::atomic<DWORD> lineErrors{0};  // CE_* taken by a status call, not yet reported

  std::mutex mutex;  // everything below
  UCHAR bitMode = FT_BITMODE_RESET;
  // Event notification: a watcher thread sets `event` for the masked events.
  CEvent* event = nullptr;
  DWORD eventMask = 0;
  std::atomic<DWORD> pendingEvents{0};
  std::thread watcher;
  bool stopWatcher = false;
  std::condition_variable watcherCv;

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
void copyText(char* out, std::size_t size, const std::string& text);
// The device tree's root that the calls list ("" for the system's).
std::string deviceRoot();
// A handle value never given out before.
FT_HANDLE newHandle();
// The converter's tty node under the device root.
std::string nodePath(const ListEntry& entry);
// The node with its links followed: the path the comm calls open.
std::string resolvedNode(const ListEntry& entry);
FT_STATUS closeHandle(FT_HANDLE handle);
// Runs a chip call through libftdi1: the tty is let go for it and taken up again (found by its
// USB place, settings restored) afterwards. FT_NOT_SUPPORTED when the chip cannot be reached.
FT_STATUS withChip(Device& device, const std::function<int(FtdiChip&)>& call);
FT_STATUS withChip(const ChipAddress& address, const std::function<int(FtdiChip&)>& call);
FT_STATUS statusOf(int error);
// Starts (a non-zero mask) or stops the event watcher of a handle.
void startWatcher(Device& device);
void stopWatcher(Device& device);

}  // namespace ftd2xx
