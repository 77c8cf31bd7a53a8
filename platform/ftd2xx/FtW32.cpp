// The Win32-style converter calls on the comm calls: the converter's tty opened as a port.
#include "ftd2xx/FtW32.h"

#include "ftd2xx/FtDevices.h"

#include <map>
#include <mutex>

namespace {

// Guards g_ports. It is held for map lookups and edits, not during port I/O, so a read that blocks
// on one handle does not hold up calls on another.
std::mutex g_mutex;
// Maps the handles given out by FT_W32_CreateFile to their ports. An entry exists from a
// successful open until FT_W32_CloseHandle removes it.
std::map<FT_HANDLE, HANDLE> g_ports;

// The comm port behind a handle; INVALID_HANDLE_VALUE (and the last error set) for none.
HANDLE portOf(FT_HANDLE handle) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_ports.find(handle);
  if (it != g_ports.end()) return it->second;
  // Set here so that a wrapper can pass the invalid port straight on while the caller still finds
  // a reason in the last error.
  SetLastError(ERROR_INVALID_HANDLE);
  return INVALID_HANDLE_VALUE;
}

// Widens byte by byte without decoding, which suits ASCII paths such as "/dev/ttyUSB0".
std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::string narrow(LPCWSTR name) {
  std::string text;
  // A null name gives an empty text. Units from 0x80 up become '?', so a name holding one is
  // looked up with '?' in that place.
  for (; name && *name; ++name) text.push_back(*name < 0x80 ? static_cast<char>(*name) : '?');
  return text;
}

}  // namespace

FT_HANDLE FT_W32_CreateFile(LPCWSTR name, DWORD access, DWORD, void*, DWORD creation, DWORD attributesAndFlags, void*) {
  // The open kind shares the word with the file flags: 0x40000001 splits into kind 1 (serial
  // number) and flag 0x40000000 for CreateFileW.
  const DWORD kind = attributesAndFlags & 7u;
  ftd2xx::ListEntry entry;
  std::string text;
  const void* arg = name;
  // For a location, the pointer is itself the number and must not be dereferenced, so it skips
  // narrow(). Otherwise arg points into text, which has to outlive the findEntry call.
  if (kind != FT_OPEN_BY_LOCATION) {
    text = narrow(name);
    arg = text.c_str();
  }
  if (ftd2xx::findEntry(arg, kind, entry) != FT_OK) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FT_INVALID_HANDLE_VALUE;
  }
  const std::u16string path = wide(ftd2xx::resolvedNode(entry));
  // The port is opened with share mode 0 whatever the caller asked for, and a creation value of 0
  // counts as OPEN_EXISTING.
  const HANDLE port = CreateFileW(path.c_str(), access, 0, nullptr, creation ? creation : OPEN_EXISTING,
                                  attributesAndFlags & ~7u, nullptr);
  if (port == INVALID_HANDLE_VALUE) return FT_INVALID_HANDLE_VALUE;
  const FT_HANDLE handle = ftd2xx::newHandle();
  std::lock_guard<std::mutex> lock(g_mutex);
  g_ports[handle] = port;
  return handle;
}

// The entry leaves the map under the lock and the port is closed after it, so of two competing
// closes one gets the port and the other ERROR_INVALID_HANDLE.
BOOL FT_W32_CloseHandle(FT_HANDLE handle) {
  HANDLE port;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_ports.find(handle);
    if (it == g_ports.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    port = it->second;
    g_ports.erase(it);
  }
  return CloseHandle(port);
}

BOOL FT_W32_ReadFile(FT_HANDLE handle, void* buffer, DWORD count, DWORD* returned, LPOVERLAPPED overlapped) {
  return ReadFile(portOf(handle), buffer, count, returned, overlapped);
}

BOOL FT_W32_WriteFile(FT_HANDLE handle, const void* buffer, DWORD count, DWORD* written, LPOVERLAPPED overlapped) {
  return WriteFile(portOf(handle), buffer, count, written, overlapped);
}

BOOL FT_W32_GetOverlappedResult(FT_HANDLE handle, LPOVERLAPPED overlapped, DWORD* transferred, BOOL wait) {
  return GetOverlappedResult(portOf(handle), overlapped, transferred, wait);
}

BOOL FT_W32_ClearCommBreak(FT_HANDLE handle) { return ClearCommBreak(portOf(handle)); }
BOOL FT_W32_SetCommBreak(FT_HANDLE handle) { return SetCommBreak(portOf(handle)); }

BOOL FT_W32_ClearCommError(FT_HANDLE handle, DWORD* errors, FTCOMSTAT* status) {
  return ClearCommError(portOf(handle), errors, status);
}

BOOL FT_W32_EscapeCommFunction(FT_HANDLE handle, DWORD code) { return EscapeCommFunction(portOf(handle), code); }
BOOL FT_W32_GetCommModemStatus(FT_HANDLE handle, DWORD* status) { return GetCommModemStatus(portOf(handle), status); }
BOOL FT_W32_GetCommMask(FT_HANDLE handle, DWORD* mask) { return GetCommMask(portOf(handle), mask); }
BOOL FT_W32_SetCommMask(FT_HANDLE handle, DWORD mask) { return SetCommMask(portOf(handle), mask); }

BOOL FT_W32_GetCommState(FT_HANDLE handle, FTDCB* dcb) { return GetCommState(portOf(handle), dcb); }
BOOL FT_W32_SetCommState(FT_HANDLE handle, FTDCB* dcb) { return SetCommState(portOf(handle), dcb); }
BOOL FT_W32_GetCommTimeouts(FT_HANDLE handle, FTTIMEOUTS* timeouts) { return GetCommTimeouts(portOf(handle), timeouts); }
BOOL FT_W32_SetCommTimeouts(FT_HANDLE handle, FTTIMEOUTS* timeouts) { return SetCommTimeouts(portOf(handle), timeouts); }

DWORD FT_W32_GetLastError(FT_HANDLE handle) {
  // A successful lookup leaves the last error alone, so the value returned below is still that of
  // the preceding comm call.
  if (portOf(handle) == INVALID_HANDLE_VALUE) return ERROR_INVALID_HANDLE;
  return GetLastError();
}

BOOL FT_W32_PurgeComm(FT_HANDLE handle, DWORD flags) { return PurgeComm(portOf(handle), flags); }

BOOL FT_W32_WaitCommEvent(FT_HANDLE handle, DWORD* mask, LPOVERLAPPED overlapped) {
  return WaitCommEvent(portOf(handle), mask, overlapped);
}

BOOL FT_W32_SetupComm(FT_HANDLE handle, DWORD readBufferSize, DWORD writeBufferSize) {
  return SetupComm(portOf(handle), readBufferSize, writeBufferSize);
}
