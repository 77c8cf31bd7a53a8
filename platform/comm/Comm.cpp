// The communications calls: a table of handles (ports and events), last-error codes, the
// system's error texts, DCB strings and the COM names of the alias table.
#include "comm/Comm.h"

#include "afx/Clock.h"
#include "afx/String.h"
#include "comm/ComAlias.h"
#include "comm/CommPort.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>

// Provides Win32-style serial port and event calls on top of a table that maps handle numbers to
// shared objects. CreateFileW turns a name into a device path, opens the line and stores a port;
// the port calls then look up the handle and forward to that port. A lookup copies the shared
// pointer under the table lock and the work runs after the lock is released, so a long read does
// not block other handles and a CloseHandle meanwhile cannot free the port in use. Failures are
// mostly told through the last-error code, while GetCommPorts returns its code directly.
static_assert(sizeof(DCB) == 28, "DCB keeps the Win32 layout");
static_assert(sizeof(COMMCONFIG) == 52, "COMMCONFIG keeps the Win32 layout");
static_assert(sizeof(COMMPROP) == 64, "COMMPROP keeps the Win32 layout");

namespace {

// Has a mutex of its own, so that waiting on one event holds up neither the table nor other
// events. The mutex guards signalled; manual is set before the handle is given out and does not
// change afterwards.
struct EventObject {
  std::mutex mutex;
  std::condition_variable cv;
  bool signalled = false;
  bool manual = false;
};

// The functions that add entries fill exactly one of the three pointers, and that one decides
// which calls accept the handle. An entry with all three null stands for an unknown handle.
struct Entry {
  std::shared_ptr<comm::CommPort> port;
  std::shared_ptr<EventObject> event;
  std::shared_ptr<void> object;  // CommHandleOfObject
};

// Guards both the map and the counter. It is held only to find, add or remove an entry, not while
// a port or event is working.
std::mutex g_tableMutex;
std::unordered_map<uintptr_t, Entry> g_table;
// Raised before use, so the first handle is 0x10010. The counter only grows, so a closed handle's
// number is not handed out again soon and a stale handle fails instead of reaching another port.
uintptr_t g_nextHandle = 0x10000;

HANDLE addEntry(Entry e) {
  std::lock_guard lock(g_tableMutex);
  g_nextHandle += 0x10;
  g_table.emplace(g_nextHandle, std::move(e));
  return reinterpret_cast<HANDLE>(g_nextHandle);
}

// Returns a copy, which keeps the object alive after the lock is gone even if another thread
// closes the handle. It sets no error; portOf and eventOf do that.
Entry findEntry(HANDLE h) {
  std::lock_guard lock(g_tableMutex);
  auto it = g_table.find(reinterpret_cast<uintptr_t>(h));
  return it == g_table.end() ? Entry{} : it->second;
}

// Fails for an unknown handle and equally for one that belongs to an event or a plain object,
// since their port pointer is null.
std::shared_ptr<comm::CommPort> portOf(HANDLE h) {
  auto p = findEntry(h).port;
  if (!p) SetLastError(ERROR_INVALID_HANDLE);
  return p;
}

std::shared_ptr<EventObject> eventOf(HANDLE h) {
  auto e = findEntry(h).event;
  if (!e) SetLastError(ERROR_INVALID_HANDLE);
  return e;
}

// Calls `method` of the port behind `h`; FALSE with ERROR_INVALID_HANDLE when there is none.
template <typename... Params, typename... Args>
BOOL onPort(HANDLE h, BOOL (comm::CommPort::*method)(Params...), Args&&... args) {
  // The local pointer owns the port until the method returns. Params come from the method's
  // signature and Args from the call, so a value such as false is converted to BOOL only when
  // passed on.
  auto p = portOf(h);
  return p ? ((*p).*method)(std::forward<Args>(args)...) : FALSE;
}

// A path that exists but is no terminal (ENOTTY) is reported as not found, like a missing one. A
// port in use gives access denied, which is what Win32 callers expect for a COM port that is
// already open.
DWORD errorOfErrno(int e) {
  switch (e) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ENOTTY:
    case ENOTDIR: return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EBUSY:
    case EWOULDBLOCK: return ERROR_ACCESS_DENIED;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_GEN_FAILURE;
  }
}

struct ErrorText {
  DWORD code;
  const char* text;
};
// Each text must end in "\r\n" and be plain ASCII: FormatMessageW cuts exactly two characters off
// and widens the rest byte by byte.
const ErrorText kErrorTexts[] = {
    {ERROR_SUCCESS, "The operation completed successfully.\r\n"},
    {ERROR_INVALID_FUNCTION, "Incorrect function.\r\n"},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified.\r\n"},
    {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
    {ERROR_INVALID_HANDLE, "The handle is invalid.\r\n"},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command.\r\n"},
    {ERROR_INVALID_DATA, "The data is invalid.\r\n"},
    {ERROR_OUTOFMEMORY, "Not enough memory resources are available to complete this operation.\r\n"},
    {ERROR_WRITE_FAULT, "The system cannot write to the specified device.\r\n"},
    {ERROR_READ_FAULT, "The system cannot read from the specified device.\r\n"},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning.\r\n"},
    {ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process.\r\n"},
    {ERROR_NOT_SUPPORTED, "The request is not supported.\r\n"},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect.\r\n"},
    {ERROR_SEM_TIMEOUT, "The semaphore timeout period has expired.\r\n"},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small.\r\n"},
    {ERROR_BUSY, "The requested resource is in use.\r\n"},
    {ERROR_MORE_DATA, "More data is available.\r\n"},
    {WAIT_TIMEOUT, "The wait operation timed out.\r\n"},
    {ERROR_NO_MORE_ITEMS, "No more data is available.\r\n"},
    {ERROR_OPERATION_ABORTED,
     "The I/O operation has been aborted because of either a thread exit or an application request.\r\n"},
    {ERROR_IO_INCOMPLETE, "Overlapped I/O event is not in a signaled state.\r\n"},
    {ERROR_IO_PENDING, "Overlapped I/O operation is in progress.\r\n"},
    {ERROR_COUNTER_TIMEOUT, "A serial I/O operation completed because the timeout period expired.\r\n"},
    {ERROR_DEVICE_NOT_CONNECTED, "The device is not connected.\r\n"},
    {ERROR_NOT_FOUND, "Element not found.\r\n"},
    {ERROR_BAD_DEVICE, "The specified device name is invalid.\r\n"},
};

// 9600 baud, 8 data bits, no parity and one stop bit; the last two come from the zeroed structure,
// where 0 means NOPARITY and ONESTOPBIT. The flow control flags stay off although the XON and XOFF
// characters are filled in.
DCB defaultDcb() {
  DCB d{};
  d.DCBlength = sizeof(DCB);
  d.BaudRate = CBR_9600;
  d.fBinary = 1;
  d.fDtrControl = DTR_CONTROL_ENABLE;
  d.fRtsControl = RTS_CONTROL_ENABLE;
  d.XonLim = 2048;
  d.XoffLim = 512;
  d.ByteSize = 8;
  d.XonChar = 0x11;
  d.XoffChar = 0x13;
  return d;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

bool parseUnsigned(const std::string& s, DWORD& v) {
  // Nine digits make at most 999999999, which fits a DWORD, so the loop needs no overflow check.
  // On a bad character v keeps the digits read so far, so callers must look at the result first.
  if (s.empty() || s.size() > 9) return false;
  v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<DWORD>(c - '0');
  }
  return true;
}

bool parityOf(const std::string& p, BYTE& out) {
  // The position in this string is the parity value itself: n is 0 (NOPARITY), o 1, e 2, m 3, s 4.
  // Changing the order changes the meaning.
  static const char kLetters[] = "noems";
  if (p.size() != 1) return false;
  const char* at = std::strchr(kLetters, p[0]);
  // strchr also finds the terminating zero when asked for a zero character; the second test keeps
  // that from becoming parity 5.
  if (!at || !*at) return false;
  out = static_cast<BYTE>(at - kLetters);
  return true;
}

// The constants are not the numbers in the text: "1" gives ONESTOPBIT, which is 0, and "2" gives
// TWOSTOPBITS, which is 2. On failure out is left alone.
bool stopOf(const std::string& s, BYTE& out) {
  if (s == "1") out = ONESTOPBIT;
  else if (s == "1.5") out = ONE5STOPBITS;
  else if (s == "2") out = TWOSTOPBITS;
  else return false;
  return true;
}

bool onOff(const std::string& v, bool& out) {
  if (v == "on") out = true;
  else if (v == "off") out = false;
  else return false;
  return true;
}

}  // namespace

const char* commErrorText(DWORD code) {
  for (const auto& e : kErrorTexts)
    if (e.code == code) return e.text;
  // An empty string, not null, so that callers can build a std::string from it and test for empty.
  return "";
}

DWORD FormatMessageW(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPWSTR buffer, DWORD size, void*) {
  // Only system texts into the caller's own buffer are supported. With the allocate flag the
  // buffer argument would really be the address of a pointer, so writing text there would
  // overwrite it.
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) || !buffer || size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string text = commErrorText(messageId);
  if (text.empty()) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  // A nonzero width ends the text without its line break.
  if (flags & FORMAT_MESSAGE_MAX_WIDTH_MASK) text.resize(text.size() - 2);
  const std::u16string w(text.begin(), text.end());
  // size counts characters including the final zero, the returned length does not: "Access is
  // denied." with its line break has 19 characters, needs a size of 20 and returns 19. Nothing is
  // written when it does not fit.
  if (w.size() + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, w.c_str(), (w.size() + 1) * sizeof(char16_t));
  return static_cast<DWORD>(w.size());
}

HANDLE CreateFileW(LPCWSTR name, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD creation, DWORD flags, HANDLE) {
  if (!name) return SetLastError(ERROR_INVALID_PARAMETER), INVALID_HANDLE_VALUE;
  // A serial port cannot be created or truncated, so only opening an existing one is accepted.
  if (creation != OPEN_EXISTING) return SetLastError(ERROR_INVALID_PARAMETER), INVALID_HANDLE_VALUE;
  const CString n(name);
  const std::string path = comm::resolveComName(n);
  // Covers a COM name without an alias as well as a path outside /dev.
  if (path.empty()) return SetLastError(ERROR_FILE_NOT_FOUND), INVALID_HANDLE_VALUE;
  std::unique_ptr<comm::Line> line;
  // openLine gives 0 on success and otherwise an errno value, which is translated for the caller.
  if (const int e = comm::openLine(path, line)) return SetLastError(errorOfErrno(e)), INVALID_HANDLE_VALUE;
  Entry entry;
  // Whether the port works overlapped is fixed here for its lifetime. It keeps the name as the
  // caller gave it, not the resolved path.
  entry.port = std::make_shared<comm::CommPort>(std::move(line), (flags & FILE_FLAG_OVERLAPPED) != 0, n.toUtf8());
  SetLastError(ERROR_SUCCESS);
  return addEntry(std::move(entry));
}

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa, DWORD creation, DWORD flags,
                   HANDLE templ) {
  if (!name) return SetLastError(ERROR_INVALID_PARAMETER), INVALID_HANDLE_VALUE;
  const CString wide(name);
  return CreateFileW(wide.GetString(), access, share, sa, creation, flags, templ);
}

// Gives an object of another kind a handle in the same table. The table shares ownership until
// CloseHandle; port and event calls refuse such a handle.
HANDLE CommHandleOfObject(std::shared_ptr<void> object) {
  if (!object) return INVALID_HANDLE_VALUE;
  Entry entry;
  entry.object = std::move(object);
  return addEntry(std::move(entry));
}

BOOL CloseHandle(HANDLE h) {
  // Declared outside the locked block so that whatever the entry owns is closed and destroyed
  // after the table lock is released.
  Entry e;
  {
    std::lock_guard lock(g_tableMutex);
    auto it = g_table.find(reinterpret_cast<uintptr_t>(h));
    if (it == g_table.end()) return SetLastError(ERROR_INVALID_HANDLE), FALSE;
    e = std::move(it->second);
    g_table.erase(it);
  }
  // Dropping the entry may not destroy the port, because a call in another thread can still hold
  // it, so it is closed explicitly.
  if (e.port) e.port->close();
  return TRUE;
}

BOOL ReadFile(HANDLE h, LPVOID buffer, DWORD n, LPDWORD got, LPOVERLAPPED ov) {
  return onPort(h, &comm::CommPort::read, buffer, n, got, ov);
}

BOOL WriteFile(HANDLE h, LPCVOID buffer, DWORD n, LPDWORD put, LPOVERLAPPED ov) {
  return onPort(h, &comm::CommPort::write, buffer, n, put, ov);
}

BOOL GetOverlappedResult(HANDLE h, LPOVERLAPPED ov, LPDWORD n, BOOL wait) {
  return onPort(h, &comm::CommPort::overlappedResult, ov, n, wait);
}

BOOL CancelIo(HANDLE h) {
  auto p = portOf(h);
  if (!p) return FALSE;
  // Nothing of the caller's in flight is no failure for CancelIo.
  if (!p->cancel(nullptr, true) && GetLastError() == ERROR_NOT_FOUND) SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL CancelIoEx(HANDLE h, LPOVERLAPPED ov) {
  // Unlike CancelIo, this passes the port's result on, so finding nothing to cancel is reported as
  // a failure.
  return onPort(h, &comm::CommPort::cancel, ov, false);
}

BOOL FlushFileBuffers(HANDLE h) {
  return onPort(h, &comm::CommPort::flush);
}

// For a port the size is the number of bytes queued. The high half is cleared even when the handle
// is bad, and 0xFFFFFFFF marks the failure.
DWORD GetFileSize(HANDLE h, LPDWORD high) {
  if (high) *high = 0;
  auto p = portOf(h);
  return p ? p->queuedBytes() : 0xFFFFFFFFu;
}

BOOL GetCommState(HANDLE h, LPDCB dcb) {
  return onPort(h, &comm::CommPort::getState, dcb);
}

BOOL SetCommState(HANDLE h, LPDCB dcb) {
  return onPort(h, &comm::CommPort::setState, dcb);
}

// Accepts "9600,n,8,1" and "baud=9600 parity=n data=8 stop=1", in any case. Rate, parity, data
// bits and stop bits that the text leaves out keep the values the caller had in the DCB.
BOOL BuildCommDCBA(LPCSTR definition, LPDCB dcb) {
  if (!definition || !dcb) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  // All changes go to this copy, which is stored only at the end, so a text that fails halfway
  // leaves the caller's DCB as it was.
  DCB d = *dcb;
  d.DCBlength = sizeof(DCB);
  d.fBinary = 1;
  // Handshaking starts from off and both lines from enabled, whatever the DCB held, so only what
  // the text names turns flow control on.
  d.fOutX = d.fInX = 0;
  d.fOutxCtsFlow = d.fOutxDsrFlow = 0;
  d.fDtrControl = DTR_CONTROL_ENABLE;
  d.fRtsControl = RTS_CONTROL_ENABLE;
  std::string text = lower(definition);
  // An optional "comN:" prefix.
  if (text.rfind("com", 0) == 0) {
    // "com3:9600,n,8,1" becomes "9600,n,8,1". Without a colon the text stays whole and fails
    // below, since "com3" is neither a rate nor a key with a value.
    const auto colon = text.find(':');
    if (colon != std::string::npos) text = text.substr(colon + 1);
  }
  auto fail = [] { return SetLastError(ERROR_INVALID_PARAMETER), FALSE; };
  // A single '=' anywhere selects the newer form; the two cannot be mixed.
  if (text.find('=') == std::string::npos) {
    // Old form: baud,parity,data,stop
    std::stringstream in(text);
    std::string part[4];
    int count = 0;
    // The count is tested first, so part[4] is never touched when the text has more commas.
    while (count < 4 && std::getline(in, part[count], ',')) {
      // For a field of spaces only, find_first_not_of gives npos and everything is erased; in the
      // next line npos + 1 wraps to 0, which is valid for the empty string.
      part[count].erase(0, part[count].find_first_not_of(' '));
      part[count].erase(part[count].find_last_not_of(' ') + 1);
      ++count;
    }
    DWORD baud = 0, bits = 8;
    // The rate is the only part that must be there. 11 and 15 are exceptions to the rule of
    // hundreds: they mean 110 and 150, not 1100 and 1500.
    if (count < 1 || !parseUnsigned(part[0], baud)) return fail();
    // Two-digit rates of the old form stand for their hundreds ("96" = 9600).
    d.BaudRate = baud == 11 ? 110 : baud == 15 ? 150 : (baud < 100 ? baud * 100 : baud);
    // An empty field is skipped, not refused: "9600,,8" sets rate and data bits and keeps the
    // parity.
    if (count > 1 && !part[1].empty() && !parityOf(part[1], d.Parity)) return fail();
    if (count > 2 && !part[2].empty()) {
      if (!parseUnsigned(part[2], bits) || bits < 5 || bits > 8) return fail();
      d.ByteSize = static_cast<BYTE>(bits);
    }
    if (count > 3 && !part[3].empty() && !stopOf(part[3], d.StopBits)) return fail();
  } else {
    std::stringstream in(text);
    std::string item;
    // Items are split at white space, so "baud = 9600" fails: its first item is "baud", without an
    // '='.
    while (in >> item) {
      const auto eq = item.find('=');
      if (eq == std::string::npos) return fail();
      const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
      DWORD v = 0;
      bool on = false;
      if (key == "baud") {
        if (!parseUnsigned(value, v) || v == 0) return fail();
        d.BaudRate = v;
      } else if (key == "parity") {
        if (!parityOf(value, d.Parity)) return fail();
      } else if (key == "data") {
        if (!parseUnsigned(value, v) || v < 5 || v > 8) return fail();
        d.ByteSize = static_cast<BYTE>(v);
      } else if (key == "stop") {
        if (!stopOf(value, d.StopBits)) return fail();
      } else if (key == "xon") {
        if (!onOff(value, on)) return fail();
        // One key switches XON/XOFF for both directions.
        d.fOutX = d.fInX = on;
      } else if (key == "odsr") {
        if (!onOff(value, on)) return fail();
        d.fOutxDsrFlow = on;
      } else if (key == "octs") {
        if (!onOff(value, on)) return fail();
        d.fOutxCtsFlow = on;
      } else if (key == "idsr") {
        if (!onOff(value, on)) return fail();
        d.fDsrSensitivity = on;
      } else if (key == "dtr") {
        if (value == "hs") d.fDtrControl = DTR_CONTROL_HANDSHAKE;
        else if (onOff(value, on)) d.fDtrControl = on ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
        else return fail();
      } else if (key == "rts") {
        if (value == "hs") d.fRtsControl = RTS_CONTROL_HANDSHAKE;
        else if (value == "tg") d.fRtsControl = RTS_CONTROL_TOGGLE;
        else if (onOff(value, on)) d.fRtsControl = on ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
        else return fail();
      } else if (key == "to") {
        // A DCB has no field for time-outs, so the value is checked for on or off and then
        // dropped.
        if (!onOff(value, on)) return fail();
      } else {
        return fail();
      }
    }
  }
  *dcb = d;
  return TRUE;
}

BOOL BuildCommDCBW(LPCWSTR definition, LPDCB dcb) {
  if (!definition) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  // Only the definition needs a check before this conversion; a null dcb is refused by
  // BuildCommDCBA.
  const std::string narrow = CString(definition).toUtf8();
  return BuildCommDCBA(narrow.c_str(), dcb);
}

BOOL GetCommTimeouts(HANDLE h, LPCOMMTIMEOUTS t) {
  return onPort(h, &comm::CommPort::getTimeouts, t);
}

BOOL SetCommTimeouts(HANDLE h, LPCOMMTIMEOUTS t) {
  return onPort(h, &comm::CommPort::setTimeouts, t);
}

BOOL SetupComm(HANDLE h, DWORD in, DWORD out) {
  return onPort(h, &comm::CommPort::setup, in, out);
}

BOOL SetCommMask(HANDLE h, DWORD mask) {
  return onPort(h, &comm::CommPort::setMask, mask);
}

BOOL GetCommMask(HANDLE h, LPDWORD mask) {
  return onPort(h, &comm::CommPort::getMask, mask);
}

BOOL WaitCommEvent(HANDLE h, LPDWORD events, LPOVERLAPPED ov) {
  return onPort(h, &comm::CommPort::waitEvent, events, ov);
}

BOOL ClearCommError(HANDLE h, LPDWORD errors, LPCOMSTAT stat) {
  return onPort(h, &comm::CommPort::clearError, errors, stat);
}

BOOL PurgeComm(HANDLE h, DWORD flags) {
  return onPort(h, &comm::CommPort::purge, flags);
}

BOOL EscapeCommFunction(HANDLE h, DWORD function) {
  return onPort(h, &comm::CommPort::escape, function);
}

BOOL SetCommBreak(HANDLE h) { return EscapeCommFunction(h, SETBREAK); }
BOOL ClearCommBreak(HANDLE h) { return EscapeCommFunction(h, CLRBREAK); }

BOOL GetCommModemStatus(HANDLE h, LPDWORD status) {
  return onPort(h, &comm::CommPort::modemStatus, status);
}

BOOL TransmitCommChar(HANDLE h, char c) {
  auto p = portOf(h);
  if (!p) return FALSE;
  DWORD n = 0;
  // The write can succeed without sending the byte, for example when a time-out ends it, so the
  // count must be 1 as well.
  return p->write(&c, 1, &n, nullptr) && n == 1 ? TRUE : FALSE;
}

BOOL GetCommProperties(HANDLE h, LPCOMMPROP prop) {
  return onPort(h, &comm::CommPort::properties, prop);
}

BOOL GetCommConfig(HANDLE h, LPCOMMCONFIG config, LPDWORD size) {
  auto p = portOf(h);
  if (!p) return FALSE;
  if (!size) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  // Callers may ask for the size first: a null config or too small a size stores the needed 52
  // bytes in size and fails with ERROR_INSUFFICIENT_BUFFER.
  if (!config || *size < sizeof(COMMCONFIG)) {
    *size = sizeof(COMMCONFIG);
    return SetLastError(ERROR_INSUFFICIENT_BUFFER), FALSE;
  }
  std::memset(config, 0, sizeof(COMMCONFIG));
  config->dwSize = sizeof(COMMCONFIG);
  config->wVersion = 1;
  config->dwProviderSubType = PST_RS232;
  *size = sizeof(COMMCONFIG);
  // The header fields are filled by now, but the result is that of reading the port's state, so
  // config counts only when this returns TRUE.
  return p->getState(&config->dcb);
}

BOOL GetDefaultCommConfigW(LPCWSTR name, LPCOMMCONFIG config, LPDWORD size) {
  if (!name || !size) return SetLastError(ERROR_INVALID_PARAMETER), FALSE;
  // A name that is not a COM name gives number 0, for which comAliasPath returns "", so it ends as
  // not found below.
  const std::string path = comm::comAliasPath(comm::comNumberOf(CString(name)));
  struct stat st {};
  // Known and present, looked at without opening (opening would raise DTR and RTS).
  if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
    return SetLastError(ERROR_FILE_NOT_FOUND), FALSE;
  if (!config || *size < sizeof(COMMCONFIG)) {
    *size = sizeof(COMMCONFIG);
    return SetLastError(ERROR_INSUFFICIENT_BUFFER), FALSE;
  }
  std::memset(config, 0, sizeof(COMMCONFIG));
  config->dwSize = sizeof(COMMCONFIG);
  config->wVersion = 1;
  // Fixed defaults, not the port's present settings, because the port is not opened here.
  config->dcb = defaultDcb();
  config->dwProviderSubType = PST_RS232;
  *size = sizeof(COMMCONFIG);
  return TRUE;
}

// Lists the aliases, whether or not their devices are plugged in. With two aliases and room for
// one, found becomes 2, no number is written and ERROR_MORE_DATA is returned, so the caller can
// retry with a larger array.
ULONG GetCommPorts(PULONG numbers, ULONG count, PULONG found) {
  const auto aliases = comm::comAliases();
  if (found) *found = static_cast<ULONG>(aliases.size());
  if (aliases.empty()) return ERROR_FILE_NOT_FOUND;
  if (!numbers || count < aliases.size()) return ERROR_MORE_DATA;
  for (size_t i = 0; i < aliases.size(); ++i) numbers[i] = static_cast<ULONG>(aliases[i].first);
  return ERROR_SUCCESS;
}

HANDLE OpenCommPort(ULONG number, DWORD access, DWORD flags) {
  // Goes through the same name parsing as CreateFile, so 0 or 256 is no COM name and fails with
  // ERROR_FILE_NOT_FOUND.
  const std::string name = "\\\\.\\COM" + std::to_string(number);
  return CreateFileA(name.c_str(), access, 0, nullptr, OPEN_EXISTING, flags, nullptr);
}

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR) {
  Entry e;
  e.event = std::make_shared<EventObject>();
  // No lock is needed yet: other threads can reach the event only once addEntry has given it a
  // handle.
  e.event->manual = manualReset != FALSE;
  e.event->signalled = initialState != FALSE;
  return addEntry(std::move(e));
}

BOOL SetEvent(HANDLE h) {
  auto e = eventOf(h);
  if (!e) return FALSE;
  std::lock_guard lock(e->mutex);
  e->signalled = true;
  // Wakes all waiters for both kinds of event. With an auto-reset event the first to get the mutex
  // clears the flag and the others go on waiting. Without a waiter the flag stays set for the next
  // wait.
  e->cv.notify_all();
  return TRUE;
}

BOOL ResetEvent(HANDLE h) {
  auto e = eventOf(h);
  if (!e) return FALSE;
  std::lock_guard lock(e->mutex);
  e->signalled = false;
  return TRUE;
}

// Waits on events only; a port handle gives WAIT_FAILED with ERROR_INVALID_HANDLE.
DWORD WaitForSingleObject(HANDLE h, DWORD timeoutMs) {
  auto e = eventOf(h);
  if (!e) return WAIT_FAILED;
  afx::Clock& clk = afx::clock();
  std::unique_lock lock(e->mutex);
  // Widened before multiplying, because 5000000 ms is 5000000000 us, more than 32 bits hold.
  // INFINITE becomes the largest deadline there is.
  const uint64_t deadline = timeoutMs == INFINITE ? UINT64_MAX : clk.nowUs() + uint64_t(timeoutMs) * 1000;
  if (!clk.waitUntil(lock, e->cv, deadline, [&] { return e->signalled; })) return WAIT_TIMEOUT;
  // Cleared under the same lock under which it was seen set, so one SetEvent lets only one wait
  // through on an auto-reset event.
  if (!e->manual) e->signalled = false;
  return WAIT_OBJECT_0;
}
