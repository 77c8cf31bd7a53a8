// The D2XX converter calls on the comm calls: line settings as DCB changes, D2XX time-outs as
// comm time-outs, line errors from ClearCommError; latency through sysfs.
#include "ftd2xx/Ftd2xx.h"

#include "ftd2xx/FtDevices.h"

#include "afx/Event.h"

#include <libftdi1/ftdi.h>

#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <sys/utsname.h>
#include <unistd.h>

using ftd2xx::DeviceUse;
using ftd2xx::ListEntry;

// Asks for the list with true, as FT_Rescan does, whereas FT_GetDeviceInfoList and
// FT_GetDeviceInfoDetail pass false. A caller takes the count here, sizes its array by it and then
// fetches the nodes.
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
  // Bounded by both sizes: room for 4 with 2 devices fills 2 nodes, and room for 1 with 2 devices
  // fills 1 and still returns FT_OK.
  for (std::size_t i = 0; i < n; ++i) nodes[i] = list[i].node;
  *count = static_cast<DWORD>(n);
  return FT_OK;
}

// Each output is optional and skipped when null. The two texts are copied as whole arrays, so the
// caller's buffers need 16 and 64 bytes even for short names.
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

// The meaning of arg1 depends on the flags: a DWORD pointer for the count, or the index itself
// cast to a pointer. The count request is tested first. FT_LIST_ALL without either of the other
// two list flags ends in FT_INVALID_PARAMETER.
FT_STATUS FT_ListDevices(void* arg1, void* arg2, DWORD flags) {
  const std::vector<ListEntry> list = ftd2xx::deviceList(true);
  if (flags & FT_LIST_NUMBER_ONLY) {
    if (!arg1) return FT_INVALID_PARAMETER;
    *static_cast<DWORD*>(arg1) = static_cast<DWORD>(list.size());
    return FT_OK;
  }
  if (!(flags & FT_LIST_BY_INDEX) || !arg2) return FT_INVALID_PARAMETER;
  // A null arg1 is valid here: it is index 0.
  const uintptr_t index = reinterpret_cast<uintptr_t>(arg1);
  if (index >= list.size()) return FT_DEVICE_NOT_FOUND;
  const FT_DEVICE_LIST_INFO_NODE& n = list[index].node;
  // The low three bits select the field, so 0x40000001 gives the serial number of the indexed
  // device. A kind of 0 or a mix of kinds such as 3 falls to the default.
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

// The output is cleared before the lookup, so an index out of range leaves a null handle and not
// an old one. The index refers to the list as fetched by this call.
FT_STATUS FT_Open(int index, FT_HANDLE* handle) {
  if (!handle) return FT_INVALID_PARAMETER;
  *handle = nullptr;
  const std::vector<ListEntry> list = ftd2xx::deviceList(true);
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return FT_DEVICE_NOT_FOUND;
  return ftd2xx::openEntry(list[index], handle);
}

// The argument is passed on untouched, since findEntry reads it by kind: a text for a serial
// number or description, a value for a location.
FT_STATUS FT_OpenEx(void* arg, DWORD kind, FT_HANDLE* handle) {
  if (!handle) return FT_INVALID_PARAMETER;
  *handle = nullptr;
  ListEntry entry;
  const FT_STATUS s = ftd2xx::findEntry(arg, kind, entry);
  return s == FT_OK ? ftd2xx::openEntry(entry, handle) : s;
}

FT_STATUS FT_Close(FT_HANDLE handle) { return ftd2xx::closeHandle(handle); }

namespace {

// Changes the port's DCB and reads it back; FT_IO_ERROR when the line did not take the change.
FT_STATUS changeState(ftd2xx::Device& d, const std::function<void(DCB&)>& change,
                      const std::function<bool(const DCB&)>& took) {
  // Held over the whole read, change and write: two threads setting baud rate and flow control at
  // once would otherwise each write back the other's old value.
  std::lock_guard<std::mutex> lock(d.mutex);
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(d.port, &dcb)) return FT_IO_ERROR;
  change(dcb);
  if (!SetCommState(d.port, &dcb)) return FT_IO_ERROR;
  // A successful set call is not taken as proof, because a tty driver may apply part of a request.
  // The state is read into a fresh DCB, and the caller's check compares the fields it cares about.
  DCB back{};
  back.DCBlength = sizeof back;
  if (!GetCommState(d.port, &back)) return FT_IO_ERROR;
  return took(back) ? FT_OK : FT_IO_ERROR;
}

// Common path of the DTR, RTS and break calls: they act on the line directly and do not go through
// changeState.
FT_STATUS escape(FT_HANDLE handle, DWORD function) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  return EscapeCommFunction(d->port, function) ? FT_OK : FT_IO_ERROR;
}

}  // namespace

FT_STATUS FT_Read(FT_HANDLE handle, void* buffer, DWORD count, DWORD* returned) {
  // Zeroed before any check, so the caller sees 0 bytes on error returns as well. The handle is
  // tested ahead of the pointers: a bad handle with a null buffer gives FT_INVALID_HANDLE.
  if (returned) *returned = 0;
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (!buffer || !returned) return FT_INVALID_PARAMETER;
  // After FT_StopInTask a read returns at once with FT_OK and 0 bytes, without waiting for the
  // time-out.
  if (d->paused.load() || count == 0) return FT_OK;
  // A read that times out is also no error: asking for 100 bytes and getting 40 gives FT_OK with
  // 40, so callers must compare the returned count with what they asked for.
  DWORD got = 0;
  // A purge or a close that ends the read gives what came until then.
  if (!ReadFile(d->port, buffer, count, &got, nullptr) && GetLastError() != ERROR_OPERATION_ABORTED) return FT_IO_ERROR;
  *returned = got;
  return FT_OK;
}

// Follows FT_Read but does not look at the paused flag, so writing goes on while input is stopped.
// A write ended by a purge reports the bytes that had gone out by then.
FT_STATUS FT_Write(FT_HANDLE handle, const void* buffer, DWORD count, DWORD* written) {
  if (written) *written = 0;
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (!buffer || !written) return FT_INVALID_PARAMETER;
  DWORD put = 0;
  if (!WriteFile(d->port, buffer, count, &put, nullptr) && GetLastError() != ERROR_OPERATION_ABORTED) return FT_IO_ERROR;
  *written = put;
  return FT_OK;
}

// The abort flags end transfers in progress and the clear flags drop what is queued, in both
// directions. Line settings, time-outs and bit mode are not touched here.
FT_STATUS FT_ResetDevice(FT_HANDLE handle) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  return PurgeComm(d->port, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR) ? FT_OK : FT_IO_ERROR;
}

// The handle is still checked, so callers can tell a closed handle from a call that has no
// counterpart here.
FT_STATUS FT_ResetPort(FT_HANDLE handle) {
  DeviceUse d(handle);
  return d ? FT_NOT_SUPPORTED : FT_INVALID_HANDLE;
}

FT_STATUS FT_CyclePort(FT_HANDLE handle) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  char node[32];
  // usbfs names its nodes with three padded digits: bus 1, device 5 is /dev/bus/usb/001/005.
  std::snprintf(node, sizeof node, "/dev/bus/usb/%03d/%03d", d->entry.address.bus, d->entry.address.deviceNumber);
  const std::string path = devenum::Enumerator(ftd2xx::deviceRoot()).rooted(node);
  // The usbfs reset needs a descriptor open for writing. Failing to open it, for lack of
  // permission for example, gives FT_NOT_SUPPORTED, while FT_IO_ERROR means that the reset itself
  // failed.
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
  // 3000000 / 16384 is about 183.1, hence the lower limit, which is applied to both groups of
  // chips. A rate of 12000000 passes for a 232H and is refused for a 232R.
  if (baud < 183 || baud > (highSpeed ? 12000000u : 3000000u)) return FT_INVALID_BAUD_RATE;
  // The rate read back must match exactly, so a rate that the driver rounded counts as refused.
  const FT_STATUS s = changeState(
      *d, [&](DCB& dcb) { dcb.BaudRate = baud; }, [&](const DCB& dcb) { return dcb.BaudRate == baud; });
  // Every failure of the change, a failed port call included, is reported as a bad baud rate.
  return s == FT_OK ? FT_OK : FT_INVALID_BAUD_RATE;
}

FT_STATUS FT_SetDataCharacteristics(FT_HANDLE handle, UCHAR wordLength, UCHAR stopBits, UCHAR parity) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  // Refuses 5 and 6 data bits and the stop-bit code 1, which in a DCB means one and a half. Parity
  // codes run from 0 to 4 without a gap, so one upper bound is enough.
  if ((wordLength != FT_BITS_7 && wordLength != FT_BITS_8) ||
      (stopBits != FT_STOP_BITS_1 && stopBits != FT_STOP_BITS_2) || parity > FT_PARITY_SPACE) {
    return FT_INVALID_PARAMETER;
  }
  // The D2XX codes of stop bits and parity are the DCB's.
  return changeState(
      *d,
      [&](DCB& dcb) {
        dcb.ByteSize = wordLength;
        dcb.StopBits = stopBits;
        dcb.Parity = parity;
        // Parity checking is switched along with the parity kind, so that the two DCB fields do
        // not contradict each other.
        dcb.fParity = parity != FT_PARITY_NONE;
      },
      [&](const DCB& dcb) { return dcb.ByteSize == wordLength && dcb.StopBits == stopBits && dcb.Parity == parity; });
}

// One mode is in force at a time: setting it also switches the others off, and FT_FLOW_NONE clears
// both. The mode must be one exact value, so RTS/CTS combined with XON/XOFF (0x0500) is refused.
FT_STATUS FT_SetFlowControl(FT_HANDLE handle, USHORT mode, UCHAR xon, UCHAR xoff) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (mode == FT_FLOW_DTR_DSR) return FT_NOT_SUPPORTED;  // a tty has no DTR/DSR handshake
  if (mode != FT_FLOW_NONE && mode != FT_FLOW_RTS_CTS && mode != FT_FLOW_XON_XOFF) return FT_INVALID_PARAMETER;
  const bool rtsCts = mode == FT_FLOW_RTS_CTS, xonXoff = mode == FT_FLOW_XON_XOFF;
  return changeState(
      *d,
      [&](DCB& dcb) {
        dcb.fOutxCtsFlow = rtsCts;
        if (rtsCts) dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
        // When RTS/CTS is left, the line goes from handshake to plainly asserted. An RTS setting
        // other than handshake stays as it was.
        if (!rtsCts && dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) dcb.fRtsControl = RTS_CONTROL_ENABLE;
        dcb.fOutX = dcb.fInX = xonXoff;
        // The two characters are stored in every mode, but the check below compares the handshake
        // flags alone.
        dcb.XonChar = static_cast<char>(xon);
        dcb.XoffChar = static_cast<char>(xoff);
      },
      [&](const DCB& dcb) { return static_cast<bool>(dcb.fOutxCtsFlow) == rtsCts && static_cast<bool>(dcb.fOutX) == xonXoff; });
}

FT_STATUS FT_SetDtr(FT_HANDLE handle) { return escape(handle, SETDTR); }
FT_STATUS FT_ClrDtr(FT_HANDLE handle) { return escape(handle, CLRDTR); }
FT_STATUS FT_SetRts(FT_HANDLE handle) { return escape(handle, SETRTS); }
FT_STATUS FT_ClrRts(FT_HANDLE handle) { return escape(handle, CLRRTS); }
FT_STATUS FT_SetBreakOn(FT_HANDLE handle) { return escape(handle, SETBREAK); }
FT_STATUS FT_SetBreakOff(FT_HANDLE handle) { return escape(handle, CLRBREAK); }

// Combines the current modem lines with errors collected since they were last reported. With CTS
// on and a framing error the word is 0x10 | 0x0800 = 0x0810.
FT_STATUS FT_GetModemStatus(FT_HANDLE handle, DWORD* status) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (!status) return FT_INVALID_PARAMETER;
  DWORD lines = 0;
  if (!GetCommModemStatus(d->port, &lines)) return FT_IO_ERROR;
  // The modem lines (MS_* are the D2XX bits), then the line errors since the last question.
  DWORD word = lines & 0xF0;
  // Stays 0 if ClearCommError fails. The modem lines are then still returned, together with any
  // errors kept earlier.
  DWORD errors = 0;
  ClearCommError(d->port, &errors, nullptr);
  // ClearCommError resets what it reports, so errors already fetched by FT_GetStatus are found
  // only in lineErrors. The exchange empties that store in one step: an error is reported once,
  // and one added at the same moment is not lost.
  errors |= d->lineErrors.exchange(0);
  {
    // An overrun in the chip and an overflow of the receive queue share one D2XX bit.
    if (errors & (CE_OVERRUN | CE_RXOVER)) word |= FT_LINE_STATUS_OE;
    if (errors & CE_RXPARITY) word |= FT_LINE_STATUS_PE;
    if (errors & CE_FRAME) word |= FT_LINE_STATUS_FE;
    if (errors & CE_BREAK) word |= FT_LINE_STATUS_BI;
  }
  *status = word;
  return FT_OK;
}

// Mask 1 becomes PURGE_RXABORT | PURGE_RXCLEAR, so a pending read ends as well as the queue being
// emptied. A mask of 0 succeeds without touching the port, and unknown bits are refused.
FT_STATUS FT_Purge(FT_HANDLE handle, DWORD mask) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (mask & ~(FT_PURGE_RX | FT_PURGE_TX)) return FT_INVALID_PARAMETER;
  DWORD flags = 0;
  if (mask & FT_PURGE_RX) flags |= PURGE_RXABORT | PURGE_RXCLEAR;
  if (mask & FT_PURGE_TX) flags |= PURGE_TXABORT | PURGE_TXCLEAR;
  return !flags || PurgeComm(d->port, flags) ? FT_OK : FT_IO_ERROR;
}

// Both limits go into the constant parts and the per-byte parts stay 0, so they do not grow with
// the length: with readMs 500 a read of 1 byte and one of 1000 bytes both end after 500 ms at the
// latest.
FT_STATUS FT_SetTimeouts(FT_HANDLE handle, DWORD readMs, DWORD writeMs) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  // A D2XX read waits for all its bytes up to its time-out (0: without a time limit).
  COMMTIMEOUTS t{0, 0, readMs, 0, writeMs};
  return SetCommTimeouts(d->port, &t) ? FT_OK : FT_IO_ERROR;
}

FT_STATUS FT_GetQueueStatus(FT_HANDLE handle, DWORD* receiveCount) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (!receiveCount) return FT_INVALID_PARAMETER;
  // The port's file size is used as the number of bytes waiting to be read; 0xFFFFFFFF is the
  // failure value of GetFileSize and not a count.
  const DWORD n = GetFileSize(d->port, nullptr);
  if (n == 0xFFFFFFFFu) return FT_IO_ERROR;
  *receiveCount = n;
  return FT_OK;
}

// Replaces the whole registration. A mask of 0 with a null event is accepted and leaves no event
// registered; any other mask needs an event.
FT_STATUS FT_SetEventNotification(FT_HANDLE handle, DWORD mask, FT_EVENT_HANDLE event) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (mask & ~(FT_EVENT_RXCHAR | FT_EVENT_MODEM_STATUS | FT_EVENT_LINE_STATUS)) return FT_INVALID_PARAMETER;
  if (mask && !event) return FT_INVALID_PARAMETER;
  // Stopped before the fields change and started again after, so the watcher does not meet a new
  // event with an old mask. Both calls are made without holding the mutex.
  ftd2xx::stopWatcher(*d);
  {
    std::lock_guard<std::mutex> lock(d->mutex);
    // The void pointer is cast without a check, so it must really come from a CEvent pointer. It
    // is kept after the call, and the event must therefore outlive its registration.
    d->event = static_cast<CEvent*>(event);
    d->eventMask = mask;
    // Drops events gathered under the old mask, which FT_GetStatus would otherwise report for the
    // new one.
    d->pendingEvents = 0;
  }
  ftd2xx::startWatcher(*d);
  return FT_OK;
}

// Reading the status consumes the pending events: they are swapped for 0, and a second call
// reports only newer ones. The queue counts are a snapshot and consume nothing.
FT_STATUS FT_GetStatus(FT_HANDLE handle, DWORD* receiveCount, DWORD* transmitCount, DWORD* events) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (!receiveCount || !transmitCount || !events) return FT_INVALID_PARAMETER;
  DWORD errors = 0;
  COMSTAT stat{};
  if (!ClearCommError(d->port, &errors, &stat)) return FT_IO_ERROR;
  // Bits are added and not stored over the old ones: a parity error seen in one call and a framing
  // error in the next both remain for the modem status.
  d->lineErrors.fetch_or(errors);  // kept for FT_GetModemStatus
  *receiveCount = stat.cbInQue;
  *transmitCount = stat.cbOutQue;
  *events = d->pendingEvents.exchange(0);
  return FT_OK;
}

FT_STATUS FT_SetLatencyTimer(FT_HANDLE handle, UCHAR milliseconds) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  const int e = devenum::Enumerator(ftd2xx::deviceRoot()).writeLatencyTimer(d->entry.tty.name, milliseconds);
  // ENOENT means that the port has no latency attribute, which is a missing feature and not a
  // failed transfer.
  if (e == ENOENT) return FT_NOT_SUPPORTED;
  return ftd2xx::statusOf(e);
}

FT_STATUS FT_GetLatencyTimer(FT_HANDLE handle, UCHAR* milliseconds) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  if (!milliseconds) return FT_INVALID_PARAMETER;
  int ms = 0;
  // Read into a local, so the caller's value changes only on success.
  const int e = devenum::Enumerator(ftd2xx::deviceRoot()).readLatencyTimer(d->entry.tty.name, ms);
  if (e == ENOENT) return FT_NOT_SUPPORTED;
  if (e) return FT_IO_ERROR;
  *milliseconds = static_cast<UCHAR>(ms);
  return FT_OK;
}

// The mode is recorded after the chip has accepted it, so a failed call leaves the previous
// bitMode in place. The mutex is taken for that assignment alone, once withChip has returned.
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
  // The result is a pin pattern and not one of the FT_BITMODE_* values given to FT_SetBitMode. It
  // is left unwritten on failure.
  if (s == FT_OK) *mode = pins;
  return s;
}

FT_STATUS FT_SetUSBParameters(FT_HANDLE handle, DWORD, DWORD) {
  DeviceUse d(handle);
  return d ? FT_NOT_SUPPORTED : FT_INVALID_HANDLE;  // the kernel driver sizes its own transfers
}

// Answers from the list node kept with the open handle, without asking the converter again. As in
// FT_GetDeviceInfoDetail, null outputs are skipped and the text buffers need 16 and 64 bytes.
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
  // Set before the purge: a read that starts just after the abort then sees the flag. In the other
  // order it could slip in between and wait out its time-out.
  d->paused = true;
  PurgeComm(d->port, PURGE_RXABORT);  // ends a read in progress; the bytes stay queued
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
  // Parsing stops at the first part that does not fit, so "6.8.0-45-generic" gives 6, 8, 0 and the
  // version 0x00060800. Numbers that are not found, or a failed uname, stay 0.
  if (uname(&u) == 0) std::sscanf(u.release, "%u.%u.%u", &major, &minor, &patch);
  *version = ((major & 0xFF) << 16) | ((minor & 0xFF) << 8) | (patch & 0xFF);
  return FT_OK;
}

// Packed like the driver version: 1.5.0 becomes 0x00010500.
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
  // Accepts "COM" with one to three digits: "COM12" gives 12, while "COM", "COMA" and "COM1234"
  // leave -1. Having no number is still FT_OK.
  if (com.size() > 3 && (com.compare(0, 3, "COM") == 0) &&
      com.find_first_not_of("0123456789", 3) == std::string::npos && com.size() <= 6) {
    *number = std::atoi(com.c_str() + 3);
  }
  return FT_OK;
}

FT_STATUS FT_ReadEE(FT_HANDLE handle, DWORD wordOffset, WORD* value) {
  DeviceUse d(handle);
  if (!d) return FT_INVALID_HANDLE;
  // The offset counts 16-bit words and not bytes, and the bound keeps it well within the int it is
  // cast to.
  if (!value || wordOffset > 0xFFFF) return FT_INVALID_PARAMETER;
  WORD v = 0;
  const FT_STATUS s = ftd2xx::withChip(
      *d, [&](ftd2xx::FtdiChip& chip) { return chip.readEepromWord(static_cast<int>(wordOffset), v); });
  if (s == FT_OK) *value = v;
  // Only an I/O error is renamed to the EEPROM code; others, such as FT_NOT_SUPPORTED, pass
  // through so that the caller can tell them apart.
  return s == FT_IO_ERROR ? FT_EEPROM_READ_FAILED : s;
}
