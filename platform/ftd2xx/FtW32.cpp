// The Win32-style converter calls: comm semantics (time-outs, events, errors) over the tty.
#include "ftd2xx/FtW32.h"

#include "ftd2xx/FtDevices.h"

#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include <termios.h>
#include <sys/ioctl.h>

using ftd2xx::Device;
using ftd2xx::DeviceUse;

namespace {

enum : DWORD {
  kErrorInvalidHandle = 6,
  kErrorGenFailure = 31,
  kErrorNotSupported = 50,
  kErrorInvalidParameter = 87,
  kErrorIoIncomplete = 996,
  kErrorIoPending = 997,
  kMaxDword = 0xFFFFFFFFu,
  // Comm events and errors as the Win32 comm calls number them.
  kEvRxChar = 0x0001,
  kEvTxEmpty = 0x0004,
  kEvCts = 0x0008,
  kEvDsr = 0x0010,
  kEvRlsd = 0x0020,
  kEvBreak = 0x0040,
  kEvErr = 0x0080,
  kEvRing = 0x0100,
  kCeOverrun = 0x0002,
  kCeRxParity = 0x0004,
  kCeFrame = 0x0008,
  kCeBreak = 0x0010,
};

using Clock = std::chrono::steady_clock;

BOOL fail(Device& d, DWORD error) {
  d.lastError = error;
  return FALSE;
}

// Whole milliseconds to the deadline, rounded up: 0 only once it has passed.
int msLeft(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 0x7FFFFFFF));
}

// A comm event wait: the state when it began and what has happened since.
struct EventCheck {
  DWORD rxAtStart = 0;
  int linesAtStart = 0;
  bool linesKnown = false;
  ftd2xx::LineCounts countsAtStart{};
  bool countsKnown = false;
};

int modemOf(int lines) { return lines & (TIOCM_CTS | TIOCM_DSR | TIOCM_CD | TIOCM_RI); }

EventCheck startCheck(Device& d) {
  EventCheck c;
  DWORD tx = 0;
  d.link.queued(c.rxAtStart, tx);
  int lines = 0;
  c.linesKnown = d.link.modemLines(lines) == 0;
  c.linesAtStart = modemOf(lines);
  c.countsKnown = d.link.lineCounts(c.countsAtStart) == 0;
  return c;
}

DWORD eventsSince(Device& d, const EventCheck& c, DWORD mask) {
  DWORD fired = 0;
  DWORD rx = 0, tx = 0;
  if (d.link.queued(rx, tx) == 0) {
    if ((mask & kEvRxChar) && rx > c.rxAtStart) fired |= kEvRxChar;
    if ((mask & kEvTxEmpty) && tx == 0) fired |= kEvTxEmpty;
  }
  int lines = 0;
  if (c.linesKnown && d.link.modemLines(lines) == 0) {
    const int changed = modemOf(lines) ^ c.linesAtStart;
    if ((mask & kEvCts) && (changed & TIOCM_CTS)) fired |= kEvCts;
    if ((mask & kEvDsr) && (changed & TIOCM_DSR)) fired |= kEvDsr;
    if ((mask & kEvRlsd) && (changed & TIOCM_CD)) fired |= kEvRlsd;
    if ((mask & kEvRing) && (changed & TIOCM_RI)) fired |= kEvRing;
  }
  ftd2xx::LineCounts now;
  if (c.countsKnown && d.link.lineCounts(now) == 0) {
    if ((mask & kEvBreak) && now.brk != c.countsAtStart.brk) fired |= kEvBreak;
    if ((mask & kEvErr) && (now.frame != c.countsAtStart.frame || now.parity != c.countsAtStart.parity ||
                            now.overrun != c.countsAtStart.overrun)) {
      fired |= kEvErr;
    }
  }
  return fired;
}

// Whether the line can report any of the masked events at all (a pty has no modem lines).
bool canReport(Device& d, DWORD mask, const EventCheck& c) {
  if (mask & (kEvRxChar | kEvTxEmpty)) return true;
  if ((mask & (kEvCts | kEvDsr | kEvRlsd | kEvRing)) && c.linesKnown) return true;
  return (mask & (kEvBreak | kEvErr)) && c.countsKnown;
}

// Pending overlapped event waits, one per handle.
struct PendingWait {
  EventCheck check;
  DWORD* mask = nullptr;
  uint64_t maskChanges = 0;
};
std::mutex g_waitMutex;
std::map<FT_HANDLE, PendingWait> g_waits;

// Waits for an event until one fires or the mask changes (SetCommMask, a close); 5 ms slices.
bool waitEvent(Device& d, const EventCheck& c, uint64_t maskChanges, DWORD& fired) {
  while (true) {
    DWORD mask;
    {
      std::lock_guard<std::mutex> lock(d.mutex);
      if (d.maskChanges != maskChanges) return false;
      mask = d.commMask;
    }
    fired = eventsSince(d, c, mask);
    if (fired) return true;
    if (!d.link.isOpen()) return false;
    d.link.waitReadable(5);
    // waitReadable returns at once while bytes sit in the queue: sleep the slice then.
    DWORD rx = 0, tx = 0;
    if (d.link.queued(rx, tx) == 0 && rx > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string narrow(LPCWSTR name) {
  std::string text;
  for (; name && *name; ++name) text.push_back(*name < 0x80 ? static_cast<char>(*name) : '?');
  return text;
}

}  // namespace

FT_HANDLE FT_W32_CreateFile(LPCWSTR name, DWORD, DWORD, void*, DWORD, DWORD attributesAndFlags, void*) {
  const DWORD kind = attributesAndFlags & 7u;
  FT_HANDLE handle = nullptr;
  FT_STATUS s;
  if (kind == FT_OPEN_BY_LOCATION) {
    s = FT_OpenEx(const_cast<void*>(static_cast<const void*>(name)), kind, &handle);
  } else {
    std::string text = narrow(name);
    s = FT_OpenEx(text.data(), kind, &handle);
  }
  return s == FT_OK ? handle : FT_INVALID_HANDLE_VALUE;
}

BOOL FT_W32_CloseHandle(FT_HANDLE handle) {
  {
    std::lock_guard<std::mutex> lock(g_waitMutex);
    g_waits.erase(handle);
  }
  {
    DeviceUse d(handle);
    if (d) {
      std::lock_guard<std::mutex> lock(d->mutex);
      ++d->maskChanges;  // ends a plain event wait in progress
    }
  }
  return FT_Close(handle) == FT_OK;
}

BOOL FT_W32_ReadFile(FT_HANDLE handle, void* buffer, DWORD count, DWORD* returned, _OVERLAPPED*) {
  if (returned) *returned = 0;
  DeviceUse d(handle);
  if (!d) return FALSE;
  if (!buffer || !returned) return fail(*d, kErrorInvalidParameter);
  FTTIMEOUTS t;
  {
    std::lock_guard<std::mutex> lock(d->mutex);
    t = d->timeouts;
  }
  auto* out = static_cast<unsigned char*>(buffer);
  DWORD got = 0;
  // MAXDWORD, 0, 0: what is there now, at once.
  const bool immediate = t.ReadIntervalTimeout == kMaxDword && t.ReadTotalTimeoutMultiplier == 0 &&
                         t.ReadTotalTimeoutConstant == 0;
  const unsigned long long total =
      static_cast<unsigned long long>(t.ReadTotalTimeoutMultiplier) * count + t.ReadTotalTimeoutConstant;
  const bool totalLimited = total != 0;
  const Clock::time_point totalDeadline = Clock::now() + std::chrono::milliseconds(totalLimited ? total : 0);
  const bool intervalLimited = t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != kMaxDword;
  Clock::time_point intervalDeadline{};
  while (got < count) {
    const long n = d->link.readAvailable(out + got, count - got);
    if (n < 0) {
      *returned = got;
      d->lastTransferred = got;
      return got ? TRUE : fail(*d, kErrorGenFailure);
    }
    if (n > 0) {
      got += static_cast<DWORD>(n);
      if (intervalLimited) intervalDeadline = Clock::now() + std::chrono::milliseconds(t.ReadIntervalTimeout);
      continue;
    }
    if (immediate) break;
    int wait = -1;
    if (totalLimited) wait = msLeft(totalDeadline);
    if (intervalLimited && got > 0) {
      const int left = msLeft(intervalDeadline);
      wait = wait < 0 ? left : std::min(wait, left);
    }
    if (wait == 0 || (wait < 0 && (totalLimited || (intervalLimited && got > 0)))) break;
    // No limit at all: wait for the whole count, but a purge or a close ends it.
    if (!d->link.waitReadable(wait < 0 ? 0 : static_cast<DWORD>(wait))) {
      if (wait < 0) break;
    }
  }
  *returned = got;
  d->lastTransferred = got;
  return TRUE;
}

BOOL FT_W32_WriteFile(FT_HANDLE handle, const void* buffer, DWORD count, DWORD* written, _OVERLAPPED*) {
  if (written) *written = 0;
  DeviceUse d(handle);
  if (!d) return FALSE;
  if (!buffer || !written) return fail(*d, kErrorInvalidParameter);
  FTTIMEOUTS t;
  {
    std::lock_guard<std::mutex> lock(d->mutex);
    t = d->timeouts;
  }
  const unsigned long long total =
      static_cast<unsigned long long>(t.WriteTotalTimeoutMultiplier) * count + t.WriteTotalTimeoutConstant;
  const long n = d->link.write(buffer, count, static_cast<DWORD>(std::min<unsigned long long>(total, kMaxDword - 1)));
  if (n < 0) return fail(*d, kErrorGenFailure);
  *written = static_cast<DWORD>(n);
  d->lastTransferred = *written;
  return TRUE;
}

BOOL FT_W32_GetOverlappedResult(FT_HANDLE handle, _OVERLAPPED*, DWORD* transferred, BOOL wait) {
  DeviceUse d(handle);
  if (!d) return FALSE;
  if (!transferred) return fail(*d, kErrorInvalidParameter);
  PendingWait pending;
  bool hasPending = false;
  {
    std::lock_guard<std::mutex> lock(g_waitMutex);
    auto it = g_waits.find(handle);
    if (it != g_waits.end()) {
      pending = it->second;
      hasPending = true;
    }
  }
  if (!hasPending) {
    *transferred = d->lastTransferred;
    return TRUE;
  }
  DWORD mask;
  {
    std::lock_guard<std::mutex> lock(d->mutex);
    mask = d->commMask;
  }
  DWORD fired = eventsSince(*d, pending.check, mask);
  if (!fired && wait && !waitEvent(*d, pending.check, pending.maskChanges, fired)) fired = 0;
  if (!fired) {
    std::lock_guard<std::mutex> lock(d->mutex);
    if (d->maskChanges == pending.maskChanges) return fail(*d, kErrorIoIncomplete);
  }
  {
    std::lock_guard<std::mutex> lock(g_waitMutex);
    g_waits.erase(handle);
  }
  if (pending.mask) *pending.mask = fired;
  *transferred = 0;
  return TRUE;
}

BOOL FT_W32_ClearCommBreak(FT_HANDLE handle) { return FT_SetBreakOff(handle) == FT_OK; }
BOOL FT_W32_SetCommBreak(FT_HANDLE handle) { return FT_SetBreakOn(handle) == FT_OK; }

BOOL FT_W32_ClearCommError(FT_HANDLE handle, DWORD* errors, FTCOMSTAT* status) {
  DeviceUse d(handle);
  if (!d) return FALSE;
  DWORD rx = 0, tx = 0;
  if (d->link.queued(rx, tx) != 0) return fail(*d, kErrorGenFailure);
  DWORD e = 0;
  ftd2xx::LineCounts now;
  {
    std::lock_guard<std::mutex> lock(d->mutex);
    if (d->link.lineCounts(now) == 0) {
      if (d->countsKnown) {
        if (now.overrun != d->counts.overrun || now.bufferOverrun != d->counts.bufferOverrun) e |= kCeOverrun;
        if (now.parity != d->counts.parity) e |= kCeRxParity;
        if (now.frame != d->counts.frame) e |= kCeFrame;
        if (now.brk != d->counts.brk) e |= kCeBreak;
      }
      d->counts = now;
      d->countsKnown = true;
    }
  }
  if (errors) *errors = e;
  if (status) {
    std::memset(status, 0, sizeof *status);
    status->cbInQue = rx;
    status->cbOutQue = tx;
  }
  return TRUE;
}

BOOL FT_W32_EscapeCommFunction(FT_HANDLE handle, DWORD code) {
  switch (code) {
    case 3: return FT_SetRts(handle) == FT_OK;
    case 4: return FT_ClrRts(handle) == FT_OK;
    case 5: return FT_SetDtr(handle) == FT_OK;
    case 6: return FT_ClrDtr(handle) == FT_OK;
    case 8: return FT_SetBreakOn(handle) == FT_OK;
    case 9: return FT_SetBreakOff(handle) == FT_OK;
    default: {
      DeviceUse d(handle);
      return d ? fail(*d, kErrorInvalidParameter) : FALSE;
    }
  }
}

BOOL FT_W32_GetCommModemStatus(FT_HANDLE handle, DWORD* status) {
  DWORD word = 0;
  if (!status || FT_GetModemStatus(handle, &word) != FT_OK) return FALSE;
  *status = word & 0xF0;  // MS_CTS_ON, MS_DSR_ON, MS_RING_ON, MS_RLSD_ON
  return TRUE;
}

BOOL FT_W32_GetCommMask(FT_HANDLE handle, DWORD* mask) {
  DeviceUse d(handle);
  if (!d || !mask) return FALSE;
  std::lock_guard<std::mutex> lock(d->mutex);
  *mask = d->commMask;
  return TRUE;
}

BOOL FT_W32_SetCommMask(FT_HANDLE handle, DWORD mask) {
  DeviceUse d(handle);
  if (!d) return FALSE;
  {
    std::lock_guard<std::mutex> lock(d->mutex);
    d->commMask = mask;
    ++d->maskChanges;  // a wait in progress returns, as on Win32
  }
  d->link.cancel();
  return TRUE;
}

BOOL FT_W32_GetCommState(FT_HANDLE handle, FTDCB* dcb) {
  DeviceUse d(handle);
  if (!d || !dcb) return FALSE;
  DWORD baud = 0;
  int word = 8, stops = 1, parity = 0;
  if (d->link.baud(baud) != 0 || d->link.framing(word, stops, parity) != 0) return fail(*d, kErrorGenFailure);
  std::lock_guard<std::mutex> lock(d->mutex);
  std::memset(dcb, 0, sizeof *dcb);
  dcb->DCBlength = sizeof(FTDCB);
  dcb->BaudRate = baud;
  dcb->fBinary = 1;
  dcb->fParity = parity != 0;
  dcb->fOutxCtsFlow = d->flow == 1;
  dcb->fDtrControl = (d->modemSet & TIOCM_DTR) ? 1 : 0;
  dcb->fRtsControl = d->flow == 1 ? 2 : ((d->modemSet & TIOCM_RTS) ? 1 : 0);
  dcb->fOutX = d->flow == 2;
  dcb->fInX = d->flow == 2;
  dcb->XonLim = 2048;
  dcb->XoffLim = 512;
  dcb->ByteSize = static_cast<BYTE>(word);
  dcb->Parity = static_cast<BYTE>(parity);
  dcb->StopBits = stops == 2 ? 2 : 0;
  dcb->XonChar = static_cast<char>(d->xon);
  dcb->XoffChar = static_cast<char>(d->xoff);
  return TRUE;
}

BOOL FT_W32_SetCommState(FT_HANDLE handle, FTDCB* dcb) {
  DeviceUse d(handle);
  if (!d) return FALSE;
  if (!dcb || dcb->StopBits == 1 || dcb->StopBits > 2) return fail(*d, kErrorInvalidParameter);
  const UCHAR stop = dcb->StopBits == 2 ? FT_STOP_BITS_2 : FT_STOP_BITS_1;
  const USHORT flow = (dcb->fOutxCtsFlow || dcb->fRtsControl == 2) ? FT_FLOW_RTS_CTS
                      : (dcb->fOutX || dcb->fInX)                  ? FT_FLOW_XON_XOFF
                                                                   : FT_FLOW_NONE;
  bool ok = FT_SetBaudRate(handle, dcb->BaudRate) == FT_OK;
  ok = FT_SetDataCharacteristics(handle, dcb->ByteSize, stop, dcb->Parity) == FT_OK && ok;
  ok = FT_SetFlowControl(handle, flow, static_cast<UCHAR>(dcb->XonChar), static_cast<UCHAR>(dcb->XoffChar)) == FT_OK &&
       ok;
  if (dcb->fDtrControl == 1) ok = FT_SetDtr(handle) == FT_OK && ok;
  if (dcb->fDtrControl == 0) ok = FT_ClrDtr(handle) == FT_OK && ok;
  if (dcb->fRtsControl == 1) ok = FT_SetRts(handle) == FT_OK && ok;
  if (dcb->fRtsControl == 0) ok = FT_ClrRts(handle) == FT_OK && ok;
  return ok ? TRUE : fail(*d, kErrorGenFailure);
}

BOOL FT_W32_GetCommTimeouts(FT_HANDLE handle, FTTIMEOUTS* timeouts) {
  DeviceUse d(handle);
  if (!d || !timeouts) return FALSE;
  std::lock_guard<std::mutex> lock(d->mutex);
  *timeouts = d->timeouts;
  return TRUE;
}

BOOL FT_W32_SetCommTimeouts(FT_HANDLE handle, FTTIMEOUTS* timeouts) {
  DeviceUse d(handle);
  if (!d) return FALSE;
  if (!timeouts) return fail(*d, kErrorInvalidParameter);
  std::lock_guard<std::mutex> lock(d->mutex);
  d->timeouts = *timeouts;
  return TRUE;
}

DWORD FT_W32_GetLastError(FT_HANDLE handle) {
  DeviceUse d(handle);
  return d ? d->lastError : kErrorInvalidHandle;
}

BOOL FT_W32_PurgeComm(FT_HANDLE handle, DWORD flags) {
  DeviceUse d(handle);
  if (!d) return FALSE;
  if (flags & ~0xFu) return fail(*d, kErrorInvalidParameter);
  // PURGE_TXABORT 1, PURGE_RXABORT 2, PURGE_TXCLEAR 4, PURGE_RXCLEAR 8: aborts end the waits.
  if (d->link.purge(flags & 8u, flags & 4u) != 0) return fail(*d, kErrorGenFailure);
  return TRUE;
}

BOOL FT_W32_WaitCommEvent(FT_HANDLE handle, DWORD* mask, _OVERLAPPED* overlapped) {
  DeviceUse d(handle);
  if (!d) return FALSE;
  if (!mask) return fail(*d, kErrorInvalidParameter);
  *mask = 0;
  DWORD wanted;
  uint64_t changes;
  {
    std::lock_guard<std::mutex> lock(d->mutex);
    wanted = d->commMask;
    changes = d->maskChanges;
  }
  const EventCheck check = startCheck(*d);
  // A wait that nothing could ever end is refused instead of blocking for good.
  if (wanted == 0) return fail(*d, kErrorInvalidParameter);
  if (!canReport(*d, wanted, check)) return fail(*d, kErrorNotSupported);
  if (overlapped) {
    DWORD fired = eventsSince(*d, check, wanted);
    if (fired) {
      *mask = fired;
      return TRUE;
    }
    std::lock_guard<std::mutex> lock(g_waitMutex);
    g_waits[handle] = PendingWait{check, mask, changes};
    return fail(*d, kErrorIoPending);
  }
  DWORD fired = 0;
  waitEvent(*d, check, changes, fired);
  *mask = fired;
  return TRUE;
}

BOOL FT_W32_SetupComm(FT_HANDLE handle, DWORD, DWORD) {
  DeviceUse d(handle);
  return d ? TRUE : FALSE;  // the kernel sizes the tty's buffers
}
