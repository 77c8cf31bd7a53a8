// The record of the first serial-port family and its three lowest layers.
#include "acquisition/ports/serial_port/MegSerialPort.h"

#include "acquisition/ports/serial_port/MegSerialPortDetail.h"
#include "acquisition/ports/serial_port/SerialDcbDefaults.h"
#include "afx/MessageBox.h"
#include "afx/ProfileSettings.h"
#include "devenum/DeviceEnum.h"

#include <cstring>

using serial_port_detail::olPending;
using serial_port_detail::validHandle;

// The defaults go in first, and the stored name then replaces the port name if it has 4 or 5
// characters. "COM1" (4) and "COM12" (5) are taken; a name of another length leaves the
// device-path name that initSerialPort has set.
CMegSerialPort::CMegSerialPort() {
  initSerialPort();
  const CString stored = afx::profile::getString(kSerialPortProfileSection, kSerialPortProfileEntry, "COM1");
  if (stored.GetLength() == 4 || stored.GetLength() == 5) m_strPortName = stored;
}

CMegSerialPort::~CMegSerialPort() {
  // The blocks go before the port is closed: releaseBlock needs a valid handle to cancel an
  // operation in flight and to wait for its end.
  cleanOverlpEvtReadWrite(1, 1, 1);
  // The stored name is written only when it changes: a write syncs the settings file.
  if (afx::profile::getString(kSerialPortProfileSection, kSerialPortProfileEntry) != m_strPortName)
    afx::profile::setString(kSerialPortProfileSection, kSerialPortProfileEntry, m_strPortName);
  closeCom(0);
}

// Sets fields of the record and calls nothing on the port. The handle is overwritten without being
// closed, so no port may be open when this runs.
int CMegSerialPort::initSerialPort() {
  m_hCom = INVALID_HANDLE_VALUE;
  m_strPortName.Format(u"\\\\.\\COM%u", 1u);
  m_dcb = serial_dcb::portDefault();
  // In ms: read interval, read per byte, read constant, write per byte, write constant. A read of
  // 10 bytes may thus last 10 * 500 + 5000 = 10000 ms and a write of 10 bytes 10 * 500 + 2000 =
  // 7000 ms. The port gets these values when setSPComTimeOuts applies them.
  m_timeOuts = COMMTIMEOUTS{1000, 500, 5000, 500, 2000};
  m_dwEvtMask = 0x1FF;
  m_dwEvtReceived = 0;
  m_dwCommErrors = 0;
  m_dwModemStatus = 0;
  m_dwInQueSize = 8192;
  m_dwOutQueSize = 1024;
  return 1;
}

void CMegSerialPort::dropHandle() {
  // The workers stop before the handle closes; a thread still waiting on it would otherwise go on
  // with a dead handle, or with one the system has since given to something else.
  if (m_stopWorkers) m_stopWorkers();
  CloseHandle(m_hCom);
  m_hCom = INVALID_HANDLE_VALUE;
}

// Returns 1 when there is nothing to close, so repeated calls do no harm. When closing fails the
// handle is kept, which lets the caller try again and makes closeBeforeOpen refuse the next open.
int CMegSerialPort::closeCom(int showError) {
  if (!validHandle(m_hCom)) return 1;
  if (m_stopWorkers) m_stopWorkers();
  if (CloseHandle(m_hCom)) {
    m_hCom = INVALID_HANDLE_VALUE;
    return 1;
  }
  const CString text = CString::Formatted(u"Close com err:%d\n", static_cast<int>(GetLastError()));
  m_strLastError.append(text);
  if (showError) showMessage(text);
  return 0;
}

// The common path of the purges. m_dwPurgeLast changes after a success alone, so it names the last
// purge the port accepted. Without a valid handle the result is 0 and no message appears.
int CMegSerialPort::purgeWith(DWORD flags, bool show) {
  if (!validHandle(m_hCom)) return 0;
  if (PurgeComm(m_hCom, flags)) {
    m_dwPurgeLast = flags;
    return 1;
  }
  if (show) showMessage(CString::Formatted(u"Purge serial port read err:%d \n", static_cast<int>(GetLastError())));
  return 0;
}

// Abort and clear are different things: the abort flags end reads or writes in progress and leave
// the buffered bytes, while the clear flags drop the buffered bytes and leave the operations
// running. purgeRead, purgeWrite and purgeAll do both.
int CMegSerialPort::abortRead() { return purgeWith(PURGE_RXABORT, false); }
int CMegSerialPort::abortWrite() { return purgeWith(PURGE_TXABORT, false); }
int CMegSerialPort::clearBufRead() { return purgeWith(PURGE_RXCLEAR, false); }
int CMegSerialPort::clearBufWrite() { return purgeWith(PURGE_TXCLEAR, false); }

int CMegSerialPort::clearBuf() {
  const int r = purgeWith(PURGE_RXCLEAR | PURGE_TXCLEAR, false);
  // The handle is tested again because without one no system call was made, and the last error
  // would belong to something else.
  if (!r && validHandle(m_hCom)) m_strLastError.set(GetErrorMessage(GetLastError()));
  return r;
}

int CMegSerialPort::purgeRead() { return purgeWith(PURGE_RXCLEAR | PURGE_RXABORT, true); }
int CMegSerialPort::purgeWrite() { return purgeWith(PURGE_TXCLEAR | PURGE_TXABORT, true); }
int CMegSerialPort::purgeAll() {
  return purgeWith(PURGE_RXCLEAR | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_TXABORT, true);
}
int CMegSerialPort::purgeComDefORW() { return purgeWith(m_dwPurgeDefault, true); }

// Waits until the output has been sent and then purges the send side. The order matters: purging
// first would throw away the bytes this call is meant to send.
int CMegSerialPort::flushSend() {
  if (!validHandle(m_hCom)) return 0;
  if (!FlushFileBuffers(m_hCom)) {
    showMessage(CString::Formatted(u"Flush port buffers error:%d \n", static_cast<int>(GetLastError())));
    return 0;
  }
  return purgeWith(PURGE_TXCLEAR | PURGE_TXABORT, true);
}

int CMegSerialPort::flushSyn() {
  if (!validHandle(m_hCom)) return 0;
  if (FlushFileBuffers(m_hCom)) return 1;
  showMessage(CString::Formatted(u"Flush port buffers error:%d \n", static_cast<int>(GetLastError())));
  return 0;
}

// Starts a break that lasts until resume ends it. The codes are shared with serialBreak: -3 no
// port, -11 the break could not be set, -12 it could not be ended.
int CMegSerialPort::suspend() {
  if (!validHandle(m_hCom)) return -3;
  return SetCommBreak(m_hCom) ? 1 : -11;
}

int CMegSerialPort::resume() {
  if (!validHandle(m_hCom)) return -3;
  return ClearCommBreak(m_hCom) ? 1 : -12;
}

int CMegSerialPort::serialBreak() {
  if (!validHandle(m_hCom)) return -3;
  if (!SetCommBreak(m_hCom)) return -11;
  // The caller is blocked for this time. A receiver sees a break when the line is held longer than
  // one character frame: at 9600 baud 10 bits last about 1 ms, well within the default of 10 ms,
  // but at 300 baud they last about 33 ms and need a larger value.
  serial_port_detail::sleepMs(m_dwResetWaitTime);
  return ClearCommBreak(m_hCom) ? 1 : -12;
}

int CMegSerialPort::clearReadErr() {
  return ClearCommError(m_hCom, &m_dwCommErrors, &m_comStat) ? 1 : 0;
}

// A result of 0 stands for an empty queue and for a failed call alike. The query also resets the
// port's error flags, so what it found remains in m_dwCommErrors until the next query overwrites
// it.
DWORD CMegSerialPort::getReadInQueSize() {
  if (!ClearCommError(m_hCom, &m_dwCommErrors, &m_comStat)) return 0;
  return m_comStat.cbInQue;
}

// Derives the mode from the access flags: read and write give 3, read alone 1, write alone 2. With
// neither the mode is 0 and so is the result, on which the open methods give up.
int CMegSerialPort::accessFlag2ioMode() {
  const bool rd = (m_dwDesiredAccess & GENERIC_READ) != 0;
  const bool wr = (m_dwDesiredAccess & GENERIC_WRITE) != 0;
  m_nIoMode = rd && wr ? 3 : rd ? 1 : wr ? 2 : 0;
  return m_nIoMode ? 1 : 0;
}

int CMegSerialPort::attributeFlag2synchMode() {
  m_nSynchMode = (m_dwFlagsAttributes & FILE_FLAG_OVERLAPPED) ? 2 : 1;
  m_nSynchronous = 0;
  return 1;
}

void CMegSerialPort::releaseBlock(OVERLAPPED*& block) {
  if (!block) return;
  if (validHandle(m_hCom) && olPending(block)) {
    // The cancel is merely a request. The wait (TRUE) returns once the operation has ended; until
    // then the system may still write to the block, so freeing it earlier would corrupt memory.
    // The event is closed after the wait because the wait can depend on it.
    CancelIoEx(m_hCom, block);
    DWORD n = 0;
    GetOverlappedResult(m_hCom, block, &n, TRUE);
  }
  if (block->hEvent) CloseHandle(block->hEvent);
  delete block;
  block = nullptr;
}

int CMegSerialPort::cleanOverlpEvtReadWrite(int event, int write, int read) {
  if (event) releaseBlock(m_pOlEvent);
  if (write) releaseBlock(m_pOlWrite);
  if (read) releaseBlock(m_pOlRead);
  return 1;
}

CString CMegSerialPort::GetErrorMessage(DWORD code) {
  char16_t buf[257] = {};
  // No insert arguments are passed, so inserts must be ignored; a message containing %1 would
  // otherwise read arguments that do not exist. On failure n is 0 and the text is empty.
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                 MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buf, 256, nullptr);
  return CString(buf, static_cast<int>(n));
}

// Reads the calling thread's last error, so it belongs straight after the failed call. With code 0
// the result is empty and m_strLastError keeps its text.
CString CMegSerialPort::getLastErrorAsString(int) {
  const DWORD code = GetLastError();
  if (code == 0) return CString();
  CString text = GetErrorMessage(code);
  if (text.GetLength() > 260) text = text.Left(260);
  m_strLastError.set(text);
  return text;
}

CString CMegSerialPort::getLastError() { return m_strLastError.get(); }

int CMegSerialPort::getErrorMsg(const char16_t* what, int show) {
  // The code is read before any formatting, which could change the last error.
  const DWORD code = GetLastError();
  const CString text = CString::Formatted(u"%s failed with error %d: %s", CString(what), static_cast<int>(code),
                                          GetErrorMessage(code));
  if (show) {
    showMessage(text, CString(u"Error"));
  } else {
    m_strLastError.append(text);
  }
  return 1;
}

// A nonzero useLast replaces `code` with the thread's last error. A code outside the four cases
// gives the general text, and m_strLastError is overwritten either way.
CString CMegSerialPort::getErrorMsg4OpenPort(DWORD code, int useLast) {
  if (useLast) code = GetLastError();
  const char* text = "Open serial port: unknown error or failure\n";
  switch (code) {
    case ERROR_ACCESS_DENIED: text = "Open serial port: Access denied"; break;
    case ERROR_GEN_FAILURE: text = "Open serial port: general failure"; break;
    case ERROR_SHARING_VIOLATION: text = "Open serial port: Sharing violation"; break;
    case ERROR_SEM_TIMEOUT: text = "Open serial port: Sem timeout"; break;
    default: break;
  }
  m_strLastError.set(CString(text));
  return CString(text);
}

void CMegSerialPort::showMessage(const CString& text, const CString& caption) {
  // While no worker is registered m_workerThread holds the empty thread id, which equals that of
  // no running thread, so the box is shown directly.
  if (std::this_thread::get_id() == m_workerThread.load()) {
    m_postedMessages.post(text);
  } else {
    MessageBoxW(nullptr, text, caption, MB_OK);
  }
}

// --- creation layer ---

int CMegSerialPort00New::buildCommDcb(int baud) {
  COMMCONFIG config{};
  DWORD size = sizeof config;
  config.dwSize = size;
  // The present settings are read first so that members the definition text does not touch keep
  // the port's values. If the read fails, the zeroed structure is the starting point.
  GetCommConfig(m_hCom, &config, &size);
  const CString definition = CString::Formatted(u"baud=%d parity=N data=8 stop=1", baud);
  if (!BuildCommDCBW(definition.GetString(), &config.dcb)) return 0;
  return SetCommState(m_hCom, &config.dcb) ? 1 : 0;
}

// Returns the number of ports, -1 when there are none, -2 when more than 256 exist and 0 for
// another failure. With `open` nonzero the first port that opens stays in m_hCom, while the port
// name and the mode fields keep their values.
int CMegSerialPort00New::findOpenPorts(int open) {
  ULONG numbers[256] = {};
  ULONG found = 0;
  const ULONG r = GetCommPorts(numbers, 256, &found);
  if (r != ERROR_SUCCESS) {
    if (r == ERROR_FILE_NOT_FOUND) return -1;
    if (r == ERROR_MORE_DATA) return -2;
    return 0;
  }
  if (open) {
    m_dwDesiredAccess = GENERIC_READ | GENERIC_WRITE;
    m_dwFlagsAttributes = 0;
    m_hCom = INVALID_HANDLE_VALUE;
    // `found` is checked against the array size as well, so the loop stays inside `numbers`
    // whatever count was reported.
    for (ULONG i = 0; i < found && i < 256; ++i) {
      HANDLE h = OpenCommPort(numbers[i], m_dwDesiredAccess, m_dwFlagsAttributes);
      if (validHandle(h)) {
        m_hCom = h;
        break;
      }
    }
  }
  return static_cast<int>(found);
}

int CMegSerialPort00New::setFtdiLatency2Registry(int latency) {
  // Only the converter under this port gets the latency (every converter of the machine got it,
  // changing other devices' timing); the kernel applies it at once, so no port is restarted.
  devenum::Enumerator devices;
  devenum::TtyDevice tty;
  if (!devices.findTty(m_strPortName.toUtf8(), tty)) return ERROR_FILE_NOT_FOUND;
  int current = 0;
  // A chip that already holds the value is not written to, so this succeeds even for a user
  // without the right to set it.
  if (devices.readLatencyTimer(tty.name, current) == 0 && current == latency) return 0;
  return devices.writeLatencyTimer(tty.name, latency);
}

int CMegSerialPort00New::transmitCommChar(char c) {
  if (m_hCom == nullptr) return 1;
  if (TransmitCommChar(m_hCom, c)) return 1;
  m_strLastError.set(GetErrorMessage(GetLastError()));
  return 0;
}

// --- open layer ---

bool CMegSerialPort00open::isOpenOlp() const {
  // Mode and flag must agree. A port opened by findOpenPorts has flags 0 and is not counted as
  // overlapped, even if m_nSynchMode still holds 2 from an earlier open.
  return isOpen() && m_nSynchMode == 2 && (m_dwFlagsAttributes & FILE_FLAG_OVERLAPPED) != 0;
}

bool CMegSerialPort00open::isOpenSyn() const { return isOpen() && m_nSynchMode == 1; }

bool CMegSerialPort00open::closeBeforeOpen(bool showCloseError) {
  if (!isOpen()) return true;
  if (closeCom(showCloseError ? 1 : 0)) return true;
  showMessage(CString("Can't close opening port"));
  return false;
}

HANDLE CMegSerialPort00open::createPort(const CString& name, DWORD flags) {
  // Share mode 0 asks for the port exclusively. This is why the open methods close their own
  // handle first: reopening the same port would otherwise collide with it.
  return CreateFileW(name.GetString(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, flags, nullptr);
}

int CMegSerialPort00open::setOpened(HANDLE h, DWORD flags, int synchMode) {
  m_hCom = h;
  m_dwDesiredAccess = GENERIC_READ | GENERIC_WRITE;
  m_nIoMode = 3;
  m_dwFlagsAttributes = flags;
  m_nSynchMode = synchMode;
  m_nSynchronous = synchMode == 1 ? 1 : 0;
  return 1;
}

int CMegSerialPort00open::openFailed(const CString& text, bool show) {
  if (show) showMessage(text);
  m_hCom = INVALID_HANDLE_VALUE;
  return 0;
}

CString CMegSerialPort00open::openCodeText(const CString& name) {
  return CString::Formatted(u"Open %s err: code:%d \n", name, static_cast<int>(GetLastError()));
}

// `sync` is 0 for overlapped, -1 to repeat the mode in m_nSynchronous, and another value for
// synchronous. After openOlp that field is 0, so -1 opens overlapped again. The name is stored
// before the attempt and stays after a failure.
int CMegSerialPort00open::openRW(CString name, int sync, int quiet) {
  if (!closeBeforeOpen(true)) return 0;
  if (sync == -1) {
    sync = m_nSynchronous;
  } else {
    m_nSynchronous = sync != 0 ? 1 : 0;
  }
  m_strPortName = name;
  const DWORD flags = sync ? FILE_ATTRIBUTE_NORMAL : (FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL);
  HANDLE h = createPort(name, flags);
  if (!validHandle(h)) {
    const CString text = CString("Open ") + name + CString(" error:") + GetErrorMessage(GetLastError());
    m_strLastError.set(text);
    return openFailed(text, !quiet);
  }
  return setOpened(h, flags, sync ? 1 : 2);
}

int CMegSerialPort00open::openOlpRW(CString name, int) {
  if (!closeBeforeOpen(false)) return 0;
  const DWORD flags = FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL;
  HANDLE h = createPort(name, flags);
  if (!validHandle(h)) return openFailed(openCodeText(name), true);
  // Stored after the success, so a failed attempt leaves the former port name in place, unlike
  // openRW and openSynRW.
  m_strPortName = name;
  return setOpened(h, flags, 2);
}

int CMegSerialPort00open::openSynRW(CString name, int quiet) {
  if (!closeBeforeOpen(true)) return 0;
  m_strPortName = name;
  if (!accessFlag2ioMode()) return 0;
  HANDLE h = createPort(name, 0);
  if (!validHandle(h)) {
    const CString text = GetErrorMessage(GetLastError());
    m_strLastError.set(text);
    return openFailed(text, !quiet);
  }
  return setOpened(h, 0, 1);
}

int CMegSerialPort00open::openSync() {
  if (!closeBeforeOpen(true)) return 0;
  if (!accessFlag2ioMode()) return 0;
  attributeFlag2synchMode();
  HANDLE h = createPort(m_strPortName, FILE_ATTRIBUTE_NORMAL);
  if (!validHandle(h)) return openFailed(openCodeText(m_strPortName), true);
  return setOpened(h, FILE_ATTRIBUTE_NORMAL, 1);
}

int CMegSerialPort00open::openOlp() {
  if (!closeBeforeOpen(true)) return 0;
  const DWORD flags = FILE_FLAG_OVERLAPPED | FILE_ATTRIBUTE_NORMAL;
  HANDLE h = createPort(m_strPortName, flags);
  if (!validHandle(h)) {
    const CString reason = GetErrorMessage(GetLastError());
    return openFailed(CString::Formatted(u"Open %s \n %s\n", m_strPortName, reason), true);
  }
  return setOpened(h, flags, 2);
}

// Opens with the access and flags held in the record, where createPort uses fixed read/write
// access. With the record's initial values the two helper calls give m_nIoMode 3 and m_nSynchMode
// 2.
int CMegSerialPort00open::open4settings() {
  if (!closeBeforeOpen(false)) return 0;
  if (!accessFlag2ioMode()) return 0;
  attributeFlag2synchMode();
  HANDLE h = CreateFileW(m_strPortName.GetString(), m_dwDesiredAccess, 0, nullptr, OPEN_EXISTING, m_dwFlagsAttributes,
                         nullptr);
  if (!validHandle(h)) return openFailed(openCodeText(m_strPortName), true);
  m_hCom = h;
  return 1;
}

int CMegSerialPort00open::breadDownCom() {
  if (isOpen()) {
    // Purging and lowering DTR need the handle, so they come before dropHandle. Their results are
    // not looked at: the port is closed even if they fail.
    PurgeComm(m_hCom, PURGE_RXCLEAR | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_TXABORT);
    EscapeCommFunction(m_hCom, CLRDTR);
    dropHandle();
  }
  return 1;
}
