#include "acquisition/ports/usb_com_ftdi_vcp_d3d/SerialPortFtd.h"

#include "acquisition/ports/usb_com_ftdi_vcp_d3d/SteppedWait.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc.h"
#include "afx/Clock.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

constexpr DWORD kOverlappedFlag = 0x40000000u;

std::mutex g_slotMutex;
CSerialPortFtd::ComErrorSlot g_clearSlot;
CSerialPortFtd::ComErrorSlot g_traceSlot;

// Runs `wait` (a plain comm-event wait) and ends it after `ms` by setting the comm mask again,
// which ends a wait in progress: a line that never changes cannot hold the caller for ever.
BOOL boundedPlainWait(FT_HANDLE handle, DWORD ms, DWORD& mask) {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(m);
    if (afx::clock().waitUntil(lock, cv, afx::clock().nowUs() + uint64_t{ms} * 1000, [&] { return done; })) return;
    DWORD current = 0;
    if (FT_W32_GetCommMask(handle, &current)) FT_W32_SetCommMask(handle, current);
  });
  const BOOL ok = FT_W32_WaitCommEvent(handle, &mask, nullptr);
  {
    std::lock_guard<std::mutex> lock(m);
    done = true;
  }
  cv.notify_all();
  watchdog.join();
  return ok;
}

}  // namespace

void UsbComWcpDeleter::operator()(CSerialPortFtdqv* port) const { delete port; }

CSerialPortFtd::CSerialPortFtd(const CSerialPortFtd& other) { *this = other; }

CSerialPortFtd& CSerialPortFtd::operator=(const CSerialPortFtd& other) {
  if (this == &other) return *this;
  m_dwDeviceIndex = other.m_dwDeviceIndex;
  m_strSerialNumber = other.m_strSerialNumber;
  m_strDescription = other.m_strDescription;
  m_dwAccess = other.m_dwAccess;
  m_dwFlags = other.m_dwFlags;
  m_dwSpare = other.m_dwSpare;
  m_ftDcb = other.m_ftDcb;
  m_ftTimeouts = other.m_ftTimeouts;
  m_ftComStat = other.m_ftComStat;
  m_dwErrors = other.m_dwErrors;
  return *this;  // the handle stays with its owner
}

CSerialPortFtd::~CSerialPortFtd() {
  if (m_hFtCom) FT_W32_CloseHandle(m_hFtCom);
}

int CSerialPortFtd::createBySerialThenDescription(int overlapped) {
  // Exactly the converter named: by serial number when one is given, else by description.
  // After a failed open by serial number the description is not tried, since another
  // converter may carry the same one.
  const bool bySerial = !m_strSerialNumber.IsEmpty();
  if (!bySerial && m_strDescription.IsEmpty()) return 0;
  const DWORD kind = bySerial ? FT_OPEN_BY_SERIAL_NUMBER : FT_OPEN_BY_DESCRIPTION;
  m_dwFlags = overlapped ? (kOverlappedFlag | DWORD{FILE_ATTRIBUTE_NORMAL} | kind) : kind;
  const CString& name = bySerial ? m_strSerialNumber : m_strDescription;
  FT_HANDLE h = FT_W32_CreateFile(name.GetString(), m_dwAccess, 0, nullptr, OPEN_EXISTING, m_dwFlags, nullptr);
  m_hFtCom = h == FT_INVALID_HANDLE_VALUE ? nullptr : h;
  return m_hFtCom ? 1 : 0;
}

int CSerialPortFtd::openRW(const CString& serialNumber, const CString& description, int overlapped, int) {
  if (m_hFtCom) close();
  m_strSerialNumber = serialNumber;
  m_strDescription = description;
  m_dwAccess = GENERIC_READ | GENERIC_WRITE;
  return createBySerialThenDescription(overlapped);
}

int CSerialPortFtd::openFtCom(int read, int write, int overlapped) {
  if (m_hFtCom) close();
  m_dwAccess = (read ? DWORD{GENERIC_READ} : 0u) | (write ? DWORD{GENERIC_WRITE} : 0u);
  m_dwDeviceIndex = 0;
  return createBySerialThenDescription(overlapped);
}

int CSerialPortFtd::close() {
  if (!m_hFtCom) return 0;
  const BOOL ok = FT_W32_CloseHandle(m_hFtCom);
  if (!ok) {
    // The communication status of the port whose close failed, as traceComStatusError keeps it.
    FT_W32_ClearCommError(m_hFtCom, &m_dwErrors, &m_ftComStat);
    storeSlot(g_traceSlot, m_dwErrors, m_ftComStat);
  }
  m_hFtCom = nullptr;
  return ok ? 1 : 0;
}

int CSerialPortFtd::isOpen() const { return m_hFtCom ? 1 : 0; }

void CSerialPortFtd::storeSlot(ComErrorSlot& slot, DWORD errors, const FTCOMSTAT& status) {
  std::lock_guard<std::mutex> lock(g_slotMutex);
  slot.errors = errors;
  slot.status = status;
}

CSerialPortFtd::ComErrorSlot CSerialPortFtd::latestClearError() {
  std::lock_guard<std::mutex> lock(g_slotMutex);
  return g_clearSlot;
}

CSerialPortFtd::ComErrorSlot CSerialPortFtd::latestTraceError() {
  std::lock_guard<std::mutex> lock(g_slotMutex);
  return g_traceSlot;
}

int CSerialPortFtd2InfSet::setComBreak() { return FT_W32_SetCommBreak(m_hFtCom) ? 1 : 0; }
int CSerialPortFtd2InfSet::clearComBreak() { return FT_W32_ClearCommBreak(m_hFtCom) ? 1 : 0; }
int CSerialPortFtd2InfSet::purgeFtCom(DWORD flags) { return FT_W32_PurgeComm(m_hFtCom, flags) ? 1 : 0; }
int CSerialPortFtd2InfSet::purgeFtComCleanAbort() {
  return purgeFtCom(PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
}

int CSerialPortFtd2InfSet::clearFtComError() {
  if (!FT_W32_ClearCommError(m_hFtCom, &m_dwErrors, &m_ftComStat)) return 0;
  storeSlot(g_clearSlot, m_dwErrors, m_ftComStat);
  return 1;
}

int CSerialPortFtd2InfSet::traceComStatusError() {
  if (!m_hFtCom) return 0;
  FT_W32_ClearCommError(m_hFtCom, &m_dwErrors, &m_ftComStat);
  storeSlot(g_traceSlot, m_dwErrors, m_ftComStat);
  return 1;
}

DWORD CSerialPortFtd2InfSet::getModemStat() {
  DWORD status = 0;
  return FT_W32_GetCommModemStatus(m_hFtCom, &status) ? status : 0;
}

int CSerialPortFtd2InfSet::clearDtr2SetRTS() {
  if (!FT_W32_EscapeCommFunction(m_hFtCom, 6)) return 0;
  return FT_W32_EscapeCommFunction(m_hFtCom, 3) ? 1 : 0;
}

FTDCB CSerialPortFtd2InfSet::getFtDcb() {
  FTDCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!FT_W32_GetCommState(m_hFtCom, &dcb)) dcb = FTDCB{};
  return dcb;
}

int CSerialPortFtd2InfSet::setFtDcb(FTDCB dcb) { return FT_W32_SetCommState(m_hFtCom, &dcb) ? 1 : 0; }

FTTIMEOUTS CSerialPortFtd2InfSet::getFtTimeOut() {
  FTTIMEOUTS t{};
  if (!FT_W32_GetCommTimeouts(m_hFtCom, &t)) t = FTTIMEOUTS{};
  return t;
}

int CSerialPortFtd2InfSet::setFtTimeOut(FTTIMEOUTS) {
  FTTIMEOUTS t{};
  t.ReadTotalTimeoutConstant = 100;
  t.WriteTotalTimeoutConstant = 200;
  m_ftTimeouts = t;
  return FT_W32_SetCommTimeouts(m_hFtCom, &t) ? 1 : 0;
}

DWORD CSerialPortFtd2InfSet::getComMask() {
  DWORD mask = 0;
  return FT_W32_GetCommMask(m_hFtCom, &mask) ? mask : 0;
}

int CSerialPortFtd2InfSet::setComMask(DWORD mask) { return FT_W32_SetCommMask(m_hFtCom, mask) ? 1 : 0; }

BOOL CSerialPortFtd6ReadWrite::eventWait(DWORD& mask, bool overlapped) {
  mask = 0;
  if (!m_hFtCom) return FALSE;
  // An overlapped record on a handle made without overlapped access waits as a plain call.
  if (!overlapped || !overlappedAccess()) return boundedPlainWait(m_hFtCom, kEventWaitMs, mask);
  OVERLAPPED ov{};
  ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  BOOL ok = FT_W32_WaitCommEvent(m_hFtCom, &mask, &ov);
  if (!ok && FT_W32_GetLastError(m_hFtCom) == ERROR_IO_PENDING) {
    // The record must not go out of scope while the wait is in flight: wait a bounded time,
    // then end it by setting the mask again and collect it.
    if (WaitForSingleObject(ov.hEvent, kEventWaitMs) != WAIT_OBJECT_0) setComMask(getComMask());
    DWORD transferred = 0;
    ok = FT_W32_GetOverlappedResult(m_hFtCom, &ov, &transferred, TRUE);
  }
  CloseHandle(ov.hEvent);
  return ok;
}

int CSerialPortFtd6ReadWrite::waitComEvt() {
  DWORD mask = 0;
  eventWait(mask, overlappedAccess());
  return 0;
}

namespace {

// A read or a write on the handle, overlapped when it was created so. A pending transfer is
// collected within the event wait bound, else aborted and then collected.
DWORD transfer(FT_HANDLE h, bool overlapped, bool reading, void* buffer, DWORD count, DWORD boundMs) {
  DWORD done = 0;
  if (!overlapped) {
    const BOOL ok = reading ? FT_W32_ReadFile(h, buffer, count, &done, nullptr)
                            : FT_W32_WriteFile(h, buffer, count, &done, nullptr);
    return ok ? done : 0;
  }
  OVERLAPPED ov{};
  ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  BOOL ok = reading ? FT_W32_ReadFile(h, buffer, count, &done, &ov) : FT_W32_WriteFile(h, buffer, count, &done, &ov);
  if (!ok && FT_W32_GetLastError(h) == ERROR_IO_PENDING) {
    if (WaitForSingleObject(ov.hEvent, boundMs) != WAIT_OBJECT_0) {
      FT_W32_PurgeComm(h, reading ? PURGE_RXABORT : PURGE_TXABORT);
    }
    ok = FT_W32_GetOverlappedResult(h, &ov, &done, TRUE);
  }
  CloseHandle(ov.hEvent);
  return ok ? done : 0;
}

}  // namespace

DWORD CSerialPortFtd6ReadWrite::readFtCom(void* buffer, DWORD count, DWORD& bytesRead) {
  bytesRead = m_hFtCom ? transfer(m_hFtCom, overlappedAccess(), true, buffer, count, kEventWaitMs) : 0;
  return bytesRead;
}

int CSerialPortFtd6ReadWrite::writFtCom(const void* buffer, DWORD count, DWORD& bytesWritten) {
  bytesWritten =
      m_hFtCom ? transfer(m_hFtCom, overlappedAccess(), false, const_cast<void*>(buffer), count, kEventWaitMs) : 0;
  if (!m_hFtCom) return 0;
  getModemStat();
  FT_W32_EscapeCommFunction(m_hFtCom, 3);
  FTDCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (FT_W32_GetCommState(m_hFtCom, &dcb)) {
    dcb.BaudRate = 921600;
    FT_W32_SetCommState(m_hFtCom, &dcb);
  }
  FT_W32_GetCommState(m_hFtCom, &dcb);
  setFtTimeOut(m_ftTimeouts);
  getFtTimeOut();
  setComBreak();
  clearComBreak();
  getComMask();
  setComMask(EV_CTS | EV_DSR);
  DWORD mask = 0;
  eventWait(mask, false);
  eventWait(mask, true);
  return 0;
}

int CSerialPortFtd6ReadWrite::writeCmdUc1(UCHAR command) {
  if (!m_hFtCom) return -1;
  return transfer(m_hFtCom, overlappedAccess(), false, &command, 1, kEventWaitMs) == 1 ? 1 : 0;
}

int CSerialPortFtd6ReadWrite::writeWaitCmdUc1(UCHAR command, DWORD waitMs) {
  if (writeCmdUc1(command) == 1) return 1;
  if (waitMs == 0) return 0;
  afx::clock().sleepForMs(waitMs);
  return writeCmdUc1(command) == 1 ? 1 : 0;
}

DWORD CSerialPortFtd6ReadWrite::readSyn(void* buffer, DWORD& position, DWORD capacity) {
  if (!m_hFtCom || !buffer || position >= capacity) return 0;
  if (!FT_W32_ClearCommError(m_hFtCom, &m_dwErrors, &m_ftComStat) || m_ftComStat.cbInQue == 0) return 0;
  const DWORD n = std::min(m_ftComStat.cbInQue, capacity - position);
  const DWORD got =
      transfer(m_hFtCom, overlappedAccess(), true, static_cast<unsigned char*>(buffer) + position, n, kEventWaitMs);
  position += got;
  return got;
}

DWORD CSerialPortFtd6ReadWrite::readSynWait(void* buffer, DWORD& position, DWORD capacity, DWORD stepMs,
                                            DWORD timeoutMs) {
  if (!m_hFtCom) return 0;
  DWORD got = 0;
  usbcom::steppedWait(stepMs, timeoutMs, [&] { return (got = readSyn(buffer, position, capacity)) != 0; });
  return got;
}

int CSerialPortFtdqv::config4Qzfm() {
  if (!m_hFtCom) return 0;
  m_ftDcb.DCBlength = sizeof m_ftDcb;
  m_ftDcb.fBinary = 1;
  m_ftDcb.fParity = 0;
  m_ftDcb.BaudRate = 115200;
  m_ftDcb.ByteSize = 8;
  m_ftDcb.StopBits = 0;
  m_ftDcb.XonChar = 0x11;
  m_ftDcb.XoffChar = 0x13;
  m_dwSpare = 0;
  return 1;
}

int CSerialPortFtdqv::setConfig() {
  if (!m_hFtCom) return 0;
  return FT_W32_SetCommState(m_hFtCom, &m_ftDcb) ? 1 : 0;
}
