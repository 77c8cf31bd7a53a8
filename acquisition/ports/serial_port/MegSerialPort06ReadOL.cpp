// Overlapped reads and writes of the first serial-port family.
#include "acquisition/ports/serial_port/MegSerialPort06ReadOL.h"

#include "acquisition/ports/serial_port/MegSerialPortDetail.h"
#include "afx/File.h"
#include "afx/MultimediaTimer.h"
#include "afxui/CommonDialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using serial_port_detail::olPending;
using serial_port_detail::validHandle;

namespace {

int code() { return static_cast<int>(GetLastError()); }

// Bytes as text, one character each.
CString bytesText(const BYTE* data, DWORD n) {
  CString out;
  for (DWORD i = 0; i < n; ++i) out += static_cast<char16_t>(data[i]);
  return out;
}

constexpr DWORD kMinReadBuffer = 48;

}  // namespace

CMegSerialPort06ReadOL::CMegSerialPort06ReadOL() {
  m_dwReadWaitTime = 1000;
}

CMegSerialPort06ReadOL::~CMegSerialPort06ReadOL() {
  m_bReadStop = 0;
  closeDeleteReadOlp();
}

int CMegSerialPort06ReadOL::initBlockEvent(OVERLAPPED*& block, bool read) {
  if (!block) block = new OVERLAPPED{};
  CString text;
  if (block->hEvent) {
    if (ResetEvent(block->hEvent)) return 1;
    text = read ? CString::Formatted(u"%s Reset read event:%d \n", m_strPortName, code())
                : CString::Formatted(u"Reset write event err:%d \n", code());
  } else {
    std::memset(block, 0, sizeof *block);
    block->hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (block->hEvent) return 1;
    text = CString::Formatted(read ? u"Create read port OL event err:%d \n" : u"Create write ol evt err:%d \n", code());
  }
  m_strLastError.set(text);
  showMessage(text);
  return 0;
}

int CMegSerialPort06ReadOL::checkInitReadOlpEventHandle() { return initBlockEvent(m_pOlRead, true); }

void CMegSerialPort06ReadOL::cancelPendingRead() {
  if (m_pOlRead && validHandle(m_hCom) && olPending(m_pOlRead)) {
    CancelIoEx(m_hCom, m_pOlRead);
    DWORD n = 0;
    GetOverlappedResult(m_hCom, m_pOlRead, &n, TRUE);
  }
  m_bReadBusy = 0;
}

int CMegSerialPort06ReadOL::closeReadOlpEventHandle() {
  std::lock_guard<std::recursive_mutex> hold(m_readLock);
  if (!m_pOlRead || !m_pOlRead->hEvent) return 0;
  cancelPendingRead();
  const BOOL ok = CloseHandle(m_pOlRead->hEvent);
  m_pOlRead->hEvent = nullptr;
  if (ok) return 1;
  m_strLastError.set(GetErrorMessage(GetLastError()));
  return 0;
}

int CMegSerialPort06ReadOL::closeDeleteReadOlp() {
  std::lock_guard<std::recursive_mutex> hold(m_readLock);
  if (!m_pOlRead) return 0;
  cancelPendingRead();
  if (m_pOlRead->hEvent) {
    const BOOL ok = CloseHandle(m_pOlRead->hEvent);
    m_pOlRead->hEvent = nullptr;
    if (!ok) {
      m_strLastError.set(GetErrorMessage(GetLastError()));
      return 0;
    }
  }
  delete m_pOlRead;
  m_pOlRead = nullptr;
  return 1;
}

bool CMegSerialPort06ReadOL::readIdle() {
  if (!m_bReadBusy) return true;
  showMessage(CString("The port is reading, please stop first!"));
  return false;
}

int CMegSerialPort06ReadOL::startRead(DWORD n, DWORD& got) {
  got = 0;
  m_olReadBuf.assign(std::max(n, kMinReadBuffer) + 1, 0);
  m_bReadBusy = 1;
  if (ReadFile(m_hCom, m_olReadBuf.data(), n, &got, m_pOlRead)) {
    m_bReadBusy = 0;
    return 1;
  }
  if (GetLastError() == ERROR_IO_PENDING) return 2;
  m_bReadBusy = 0;
  return 0;
}

CString CMegSerialPort06ReadOL::readOL2string() {
  std::lock_guard<std::recursive_mutex> hold(m_readLock);
  if (!isOpenOlp()) {
    showMessage(CString("Please open port as overlapped (asynchronize) IO!"));
    return CString();
  }
  // A status of its own: the monitor's thread runs this while the owner may query the record's.
  COMSTAT status{};
  DWORD errors = 0;
  if (!readIdle() || !checkInitReadOlpEventHandle() || !ClearCommError(m_hCom, &errors, &status)) return CString();
  m_dwBytesToRead = status.cbInQue;
  if (!m_dwBytesToRead) return CString();
  m_dwBytesRead = 0;
  DWORD got = 0;
  const int started = startRead(m_dwBytesToRead, got);
  if (started == 2) got = waitReadOlpCheck2StopError(m_dwReadWaitTime);
  CString text;
  if (started && got) {
    m_dwBytesRead = got;
    // Received text is shown and saved as text of the ANSI code page (Windows-1252).
    text = CString(afx::cp1252ToUtf16(std::string_view(reinterpret_cast<const char*>(m_olReadBuf.data()), got)));
    m_strReceived.append(text);
  }
  if (!olPending(m_pOlRead) && !SetEvent(m_pOlRead->hEvent)) closeReadOlpEventHandle();
  return text;
}

int CMegSerialPort06ReadOL::readOL2File() {
  readOL2string();
  const CString text = m_strReceived.get();
  if (text.IsEmpty()) {
    showMessage(CString("No port data!"));
    return 0;
  }
  CFileDialog dlg(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  CString("Text Files(*.txt)|*.txt|All Files(*.*)|*.*||"));
  if (dlg.DoModal() != IDOK) return 0;
  CString name = dlg.GetPathName();
  if (name.Right(4) != CString(".txt")) name += ".txt";
  CFile file;
  if (!file.Open(name, CFile::modeCreate | CFile::modeReadWrite)) {
    showMessage(CString::Formatted(u"Open file:%s error", name));
    return 0;
  }
  try {
    std::vector<BYTE> bytes;
    for (char16_t c : text.str()) {
      bytes.push_back(static_cast<BYTE>(c & 0xFF));
      bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    file.Write(bytes.data(), bytes.size());
    file.Close();
  } catch (CException&) {
    showMessage(CString::Formatted(u"Read file:%s error", name));
    return 0;
  }
  return 1;
}

int CMegSerialPort06ReadOL::readOlpEeg(BYTE* data, UINT& len, UINT n) {
  std::lock_guard<std::recursive_mutex> hold(m_readLock);
  if (!isOpenOlp()) {
    showMessage(CString("Please open port as overlapped (asynchronize) IO!"));
    return 0;
  }
  if (!readIdle() || !checkInitReadOlpEventHandle()) return 0;
  m_dwBytesRead = 0;
  m_dwBytesToRead = 4096;
  std::fill(std::begin(m_rxBuf), std::end(m_rxBuf), 0);
  DWORD got = 0;
  int started = startRead(n, got);
  if (started == 2) started = waitReadOLTimedR(m_dwReadWaitTime, got) == 1 ? 1 : 0;
  if (started == 1 && data) std::memcpy(data + len, m_olReadBuf.data(), got);
  if (!olPending(m_pOlRead) && !SetEvent(m_pOlRead->hEvent)) closeReadOlpEventHandle();
  return started == 1 ? static_cast<int>(got) : 0;
}

int CMegSerialPort06ReadOL::readOlpEegWait(BYTE* data, DWORD& len, DWORD capacity, DWORD timeout) {
  std::lock_guard<std::recursive_mutex> hold(m_readLock);
  if (!isOpenOlp()) {
    showMessage(CString("Please open port as overlapped (asynchronize) IO!"));
    return 0;
  }
  if (!readIdle() || !checkInitReadOlpEventHandle()) return 0;
  if (len + 1 >= capacity) {
    len = 0;
    return 0;
  }
  m_dwReadWaitTime = timeout;
  m_dwBytesRead = 0;
  DWORD got = 0;
  int started = startRead(capacity - len, got);
  if (started == 0) m_strLastError.set(GetErrorMessage(GetLastError()));
  if (started == 2) started = waitReadOLTimedR(timeout, got) == 1 ? 1 : 0;
  if (started == 1) {
    if (data) std::memcpy(data + len, m_olReadBuf.data(), got);
    len += got;
  }
  if (!olPending(m_pOlRead) && !ResetEvent(m_pOlRead->hEvent)) {
    m_strLastError.set(GetErrorMessage(GetLastError()));
    closeReadOlpEventHandle();
  }
  return started == 1 ? static_cast<int>(got) : 0;
}

CStringA CMegSerialPort06ReadOL::readOlpWaitAll2StrA(DWORD timeout) {
  std::lock_guard<std::recursive_mutex> hold(m_readLock);
  if (!isOpenOlp()) {
    showMessage(CString("Please open port as overlapped (asynchronize) IO!"));
    return CStringA();
  }
  if (!readIdle() || !checkInitReadOlpEventHandle()) return CStringA();
  m_dwBytesRead = 0;
  m_dwBytesToRead = 4096;
  DWORD got = 0;
  int started = startRead(4096, got);
  if (started == 2) started = waitReadOLTimedR(timeout, got) == 1 ? 1 : 0;
  CStringA out;
  if (started == 1) out = CStringA(reinterpret_cast<const char*>(m_olReadBuf.data()));
  if (!olPending(m_pOlRead) && !SetEvent(m_pOlRead->hEvent)) closeReadOlpEventHandle();
  return out;
}

int CMegSerialPort06ReadOL::getCharsOL(char16_t* buf, DWORD n, DWORD& got) {
  std::lock_guard<std::recursive_mutex> hold(m_readLock);
  if (!isOpenOlp() || !readIdle()) return 0;
  if (!ClearCommError(m_hCom, &m_dwCommErrors, &m_comStat)) return 0;
  if (!checkInitReadOlpEventHandle()) return 0;
  const DWORD want = std::min(n, m_comStat.cbInQue);
  DWORD now = 0;
  int result = 1;
  const int started = startRead(want, now);
  if (started == 0) {
    result = -17;
  } else if (started == 2) {
    const DWORD w = WaitForSingleObject(m_pOlRead->hEvent, m_dwReadWaitTime);
    if (w == WAIT_TIMEOUT) {
      cancelPendingRead();
      result = -20;
    } else if (w != WAIT_OBJECT_0) {
      cancelPendingRead();
      result = -19;
    } else {
      DWORD moved = 0;
      if (!GetOverlappedResult(m_hCom, m_pOlRead, &moved, FALSE))
        result = -21;
      else
        now = std::max(now, moved);
    }
  }
  if (result == 1) {
    got = std::max(got, now);
    if (buf) std::memcpy(buf, m_olReadBuf.data(), now);
  }
  if (!ResetEvent(m_pOlRead->hEvent)) {
    m_strLastError.set(GetErrorMessage(GetLastError()));
    closeReadOlpEventHandle();
  }
  m_bReadBusy = 0;
  return result;
}

int CMegSerialPort06ReadOL::readPurgeOlp() {
  std::lock_guard<std::recursive_mutex> hold(m_readLock);
  if (!isOpenOlp() || m_bReadBusy || !m_pOlRead) return 0;
  ClearCommError(m_hCom, &m_dwCommErrors, &m_comStat);
  const DWORD count = std::min<DWORD>(m_comStat.cbInQue, 4096);
  if (!count) return 0;
  if (m_pOlRead->hEvent) CloseHandle(m_pOlRead->hEvent);
  std::memset(m_pOlRead, 0, sizeof *m_pOlRead);
  m_pOlRead->hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD got = 0;
  const int started = startRead(count, got);
  if (started == 0) return 0;
  if (started == 2) WaitForSingleObject(m_pOlRead->hEvent, m_dwReadWaitTime);
  PurgeComm(m_hCom, PURGE_RXCLEAR | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_TXABORT);
  cancelPendingRead();
  std::memcpy(m_rxBuf, m_olReadBuf.data(), std::min<size_t>(got, sizeof m_rxBuf));
  return started == 1 ? static_cast<int>(got) : 0;
}

int CMegSerialPort06ReadOL::readPurgeCleanOlp() {
  std::lock_guard<std::recursive_mutex> hold(m_readLock);
  if (!isOpenOlp() || !m_pOlRead || m_bReadBusy) return 0;
  DWORD got = 0;
  const int started = startRead(m_dwBytesToRead, got);
  if (started == 0) {
    m_dwBytesRead = 0;
    if (!clearReadErr()) return 0;
    purgeAll();
  } else if (started == 2) {
    if (!waitReadOlp2Stop(m_dwReadWaitTime, m_dwBytesRead)) return 0;
  }
  cancelPendingRead();
  BOOL closed = TRUE;
  if (m_pOlRead->hEvent) closed = CloseHandle(m_pOlRead->hEvent);
  delete m_pOlRead;
  m_pOlRead = nullptr;
  return closed ? 1 : 0;
}

int CMegSerialPort06ReadOL::waitEvtCharReadOlp() {
  std::lock_guard<std::recursive_mutex> hold(m_readLock);
  if (!isOpenOlp() || !getEvtMask(nullptr)) return 0;
  if (!(m_dwEvtMask & EV_RXCHAR)) {
    showMessage(CString("EV_RXCHAR has not been set \n"));
    return 0;
  }
  if (!readIdle() || !checkInitReadOlpEventHandle()) return 0;
  const uint64_t deadline = afx::clock().nowMs() + kLongestWaitMs;
  for (;;) {
    if (m_bReadStop.exchange(0)) return 0;
    DWORD events = 0;
    if (!WaitCommEvent(m_hCom, &events, m_pOlRead)) {
      if (GetLastError() != ERROR_IO_PENDING) {
        showMessage(CString::Formatted(u"Wait com evt err:%d \n", code()));
        return 0;
      }
      // Wait for the pending event in slices, so that a stop or the deadline ends it.
      DWORD moved = 0;
      while (!GetOverlappedResult(m_hCom, m_pOlRead, &moved, FALSE)) {
        if (GetLastError() != ERROR_IO_INCOMPLETE || m_bReadStop.exchange(0) || afx::clock().nowMs() >= deadline) {
          cancelPendingRead();
          return 0;
        }
        WaitForSingleObject(m_pOlRead->hEvent, 20);
      }
    }
    m_dwEvtReceived = events;
    if (events & EV_RXCHAR) return 1;
    traceComEvtWait();
    if (afx::clock().nowMs() >= deadline) return 0;
  }
}

int CMegSerialPort06ReadOL::stopOLReading() {
  m_bReadStop = 1;
  return 1;
}

// --- read waits ---

int CMegSerialPort06ReadOL::takeReadResult(DWORD& n) {
  if (GetOverlappedResult(m_hCom, m_pOlRead, &n, FALSE)) {
    m_dwBytesRead = n;
    m_bReadBusy = 0;
    return 1;
  }
  if (GetLastError() == ERROR_IO_INCOMPLETE) return 2;
  clearReadErr();
  m_bReadBusy = 0;
  return 0;
}

int CMegSerialPort06ReadOL::getReadOLInfo(DWORD& n) {
  n = 0;
  return m_pOlRead ? takeReadResult(n) : 0;
}

int CMegSerialPort06ReadOL::getReadOLInfo2End(DWORD& n) {
  if (!m_pOlRead || !m_bReadBusy) return 0;
  WaitForSingleObject(m_pOlRead->hEvent, kLongestWaitMs);
  if (olPending(m_pOlRead)) cancelPendingRead();
  const BOOL ok = GetOverlappedResult(m_hCom, m_pOlRead, &n, FALSE);
  m_bReadBusy = 0;
  if (ok) {
    m_dwBytesRead = n;
    return 1;
  }
  clearReadErr();
  return 0;
}

int CMegSerialPort06ReadOL::waitReadGetResultOL2End() {
  if (!m_pOlRead || !m_bReadBusy) return 0;
  if (WaitForSingleObject(m_pOlRead->hEvent, m_dwReadWaitTime) != WAIT_OBJECT_0) return 0;
  DWORD n = 0;
  if (!GetOverlappedResult(m_hCom, m_pOlRead, &n, FALSE)) {
    if (GetLastError() == ERROR_IO_INCOMPLETE) return 0;
    if (!clearReadErr()) return 0;
  }
  m_dwBytesRead = n;
  m_bReadBusy = 0;
  return 1;
}

int CMegSerialPort06ReadOL::waitReadOL2EndR(DWORD& n) {
  if (!m_pOlRead) return 0;
  if (WaitForSingleObject(m_pOlRead->hEvent, kLongestWaitMs) == WAIT_FAILED) return 0;
  if (olPending(m_pOlRead)) {
    cancelPendingRead();
    return 0;
  }
  m_bReadBusy = 0;
  if (GetOverlappedResult(m_hCom, m_pOlRead, &n, FALSE)) return 1;
  return clearReadErr() ? 1 : 0;
}

int CMegSerialPort06ReadOL::waitReadOLTime() {
  if (!m_pOlRead || !m_bReadBusy) return 0;
  return waitReadOLTimedR(m_dwReadWaitTime, m_dwBytesRead);
}

int CMegSerialPort06ReadOL::waitReadOLTimedR(DWORD ms, DWORD& n) {
  n = 0;
  if (!m_pOlRead) return 0;
  m_dwReadWaitTime = ms;
  m_bReadBusy = 1;
  const DWORD w = WaitForSingleObject(m_pOlRead->hEvent, ms);
  if (w == WAIT_TIMEOUT) return 3;
  if (w != WAIT_OBJECT_0) return -1;
  static const int kResult[] = {2, 1, 3};  // failed, done, still pending
  return kResult[takeReadResult(n)];
}

int CMegSerialPort06ReadOL::waitReadOlp2Stop(DWORD ms, DWORD& n) {
  if (!m_pOlRead) return 0;
  const uint64_t deadline = afx::clock().nowMs() + kLongestWaitMs;
  while (validHandle(m_hCom) && m_pOlRead->hEvent) {
    WaitForSingleObject(m_pOlRead->hEvent, ms ? ms : 1);
    DWORD got = 0;
    if (GetOverlappedResult(m_hCom, m_pOlRead, &got, FALSE)) {
      n = got;
      m_dwBytesRead = got;
      m_bReadBusy = 0;
      return 1;
    }
    if (GetLastError() != ERROR_IO_INCOMPLETE) break;
    if (m_bReadStop.exchange(0) || afx::clock().nowMs() >= deadline) break;
  }
  cancelPendingRead();
  clearReadErr();
  purgeAll();
  n = 0;
  return 0;
}

DWORD CMegSerialPort06ReadOL::waitReadOlpCheck2StopError(DWORD ms) {
  if (!m_pOlRead) return 0;
  m_bReadBusy = 1;
  m_dwReadWaitTime = ms;
  const uint64_t deadline = afx::clock().nowMs() + kLongestWaitMs;
  for (;;) {
    const DWORD w = WaitForSingleObject(m_pOlRead->hEvent, ms ? ms : 1);
    if (w == WAIT_OBJECT_0) {
      DWORD got = 0;
      if (GetOverlappedResult(m_hCom, m_pOlRead, &got, FALSE)) {
        m_dwBytesRead = got;
        m_strLastError.set(CString("waitTrig2SendEnd ok \n"));
        m_bReadBusy = 0;
        return got;
      }
      if (GetLastError() != ERROR_IO_INCOMPLETE) {
        m_strLastError.set(CString::Formatted(u"waitWriteResult2End results error:%d\n", code()));
        break;
      }
    } else if (w != WAIT_TIMEOUT) {
      m_strLastError.set(CString::Formatted(u"readWait2end failed: error:%d \n", code()));
      break;
    }
    if (m_bReadStop.exchange(0) || afx::clock().nowMs() >= deadline) break;
  }
  cancelPendingRead();
  return 0;
}

int CMegSerialPort06ReadOL::checkReadOLLoop() {
  if (!validHandle(m_hCom) || !m_bReadBusy.load()) return 0;
  std::lock_guard lock(m_readLock);
  return waitReadOlpCheck2StopError(m_dwReadWaitTime) > 0 ? 1 : 0;
}

int CMegSerialPort06ReadOL::testReadEndOlp() {
  if (!isOpen()) return 0;
  OVERLAPPED ol{};
  ol.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!ol.hEvent) {
    m_strLastError.set(GetErrorMessage(GetLastError()));
    return 0;
  }
  BYTE piece[61];
  DWORD offset = 0;
  bool pending = false;
  auto printFailure = [this] {
    const DWORD err = GetLastError();
    std::printf("GetOverlappedResult failed (%d): %s\n", static_cast<int>(err), GetErrorMessage(err).toUtf8().c_str());
  };
  const uint64_t deadline = afx::clock().nowMs() + kLongestWaitMs;
  for (;;) {
    DWORD got = 0;
    if (!pending) {
      ResetEvent(ol.hEvent);
      ol.Offset = offset;
      if (ReadFile(m_hCom, piece, sizeof piece, &got, &ol)) {
        std::printf("ReadFile operation completed\n");
        offset += got;
      } else if (GetLastError() == ERROR_IO_PENDING) {
        std::printf("\nReadFile operation is pending\n");
        pending = true;
      } else {
        printFailure();
        break;
      }
    } else if (GetOverlappedResult(m_hCom, &ol, &got, FALSE)) {
      std::printf("ReadFile operation completed\n");
      offset += got;
      pending = false;
    } else if (GetLastError() != ERROR_IO_INCOMPLETE) {
      printFailure();
      pending = false;
      break;
    }
    if (!pending && offset >= GetFileSize(m_hCom, nullptr)) break;
    if (afx::clock().nowMs() >= deadline) break;
    Sleep(500);
  }
  if (pending) {
    // The diagnostic's own buffer and event are released only after the read has ended.
    CancelIoEx(m_hCom, &ol);
    DWORD n = 0;
    GetOverlappedResult(m_hCom, &ol, &n, TRUE);
  }
  std::fflush(stdout);
  CloseHandle(ol.hEvent);
  return static_cast<int>(offset);
}

// --- writes ---

CMegSerialPort07WritOL::~CMegSerialPort07WritOL() { closeDeleteWriteOlp(); }

int CMegSerialPort07WritOL::checkInitWriteOlpEventHandle() { return initBlockEvent(m_pOlWrite, false); }

bool CMegSerialPort07WritOL::writeBlockFree() {
  if (!m_pOlWrite || !olPending(m_pOlWrite)) return true;
  WaitForSingleObject(m_pOlWrite->hEvent, m_dwWriteWaitTime);
  if (olPending(m_pOlWrite)) CancelIoEx(m_hCom, m_pOlWrite);
  DWORD n = 0;
  GetOverlappedResult(m_hCom, m_pOlWrite, &n, TRUE);
  return true;
}

int CMegSerialPort07WritOL::closeWriteOlpEventHandle() {
  if (!m_pOlWrite) return 0;
  if (!m_pOlWrite->hEvent) return 1;
  writeBlockFree();
  const BOOL ok = CloseHandle(m_pOlWrite->hEvent);
  m_pOlWrite->hEvent = nullptr;
  if (ok) return 1;
  m_strLastError.set(CString("Close send string handle error \n"));
  return 0;
}

int CMegSerialPort07WritOL::closeDeleteWriteOlp() {
  if (!m_pOlWrite) return 0;
  if (!m_pOlWrite->hEvent) return 1;
  if (!closeWriteOlpEventHandle()) return 0;
  delete m_pOlWrite;
  m_pOlWrite = nullptr;
  return 1;
}

DWORD CMegSerialPort07WritOL::writeOnBlock(const void* data, DWORD n, DWORD wait, bool alwaysLook) {
  if (!isOpenOlp() || !writeBlockFree() || !checkInitWriteOlpEventHandle()) return 0;
  m_olWriteBuf.assign(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + n);
  DWORD put = 0;
  if (!WriteFile(m_hCom, m_olWriteBuf.data(), n, &put, m_pOlWrite)) {
    put = 0;
    if (GetLastError() == ERROR_IO_PENDING && (wait || alwaysLook)) {
      if (wait) WaitForSingleObject(m_pOlWrite->hEvent, wait);
      if (!GetOverlappedResult(m_hCom, m_pOlWrite, &put, FALSE)) put = 0;
    }
  }
  if (!olPending(m_pOlWrite) && !SetEvent(m_pOlWrite->hEvent)) closeWriteOlpEventHandle();
  return put == n ? n : 0;
}

DWORD CMegSerialPort07WritOL::writeOlpCmdC(const char* data, DWORD n, DWORD wait) {
  return writeOnBlock(data, n, wait, false);
}

int CMegSerialPort07WritOL::writeOlpCmdUc1(BYTE b, DWORD wait) { return writeOnBlock(&b, 1, wait, false) == 1 ? 1 : 0; }

DWORD CMegSerialPort07WritOL::writeOlpCmdUca(BYTE* data, UINT n, DWORD wait) {
  return writeOnBlock(data, n, wait, true);
}

int CMegSerialPort07WritOL::writeOlpTchs(char16_t* buf, DWORD n) {
  if (!validHandle(m_hCom)) return 0;
  OVERLAPPED ov{};
  ov.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!ov.hEvent) return -14;
  int result = static_cast<int>(n);
  DWORD put = 0;
  if (WriteFile(m_hCom, buf, n, &put, &ov)) {
    if (put != n) result = -16;
  } else if (GetLastError() != ERROR_IO_PENDING) {
    result = -15;
  } else {
    const DWORD w = WaitForSingleObject(ov.hEvent, kLongestWaitMs);
    if (olPending(&ov)) CancelIoEx(m_hCom, &ov);
    if (w == WAIT_FAILED) {
      result = -19;
    } else if (w == WAIT_TIMEOUT) {
      result = -20;
    }
    // The block lives on this stack: its write has ended before it goes.
    const BOOL ok = GetOverlappedResult(m_hCom, &ov, &put, TRUE);
    if (result > 0 && !ok) result = -21;
    if (result > 0 && put != n) result = -16;
  }
  CloseHandle(ov.hEvent);
  return result;
}

int CMegSerialPort07WritOL::writeOlpTch(char16_t c) {
  const int r = writeOlpTchs(&c, 1);
  return r < 0 ? r : 1;
}

bool CMegSerialPort07WritOL::writerReady() {
  if (m_bWriteBusy) {
    showMessage(CString("The port is writing, please stop first!"));
    return false;
  }
  if (!isOpenOlp()) {
    showMessage(CString("Please open port first"));
    return false;
  }
  return true;
}

int CMegSerialPort07WritOL::writeOLString2Port() {
  if (!writerReady()) return 0;
  m_dwBytesToWrite = static_cast<DWORD>(m_strOutgoing.GetLength());
  if (!m_dwBytesToWrite) {
    showMessage(CString("No data for writing"));
    return 0;
  }
  m_dwBytesWritten = 0;
  if (!writeBlockFree() || !checkInitWriteOlpEventHandle()) return 0;
  // Text goes out one byte per character.
  m_olWriteBuf.resize(m_dwBytesToWrite);
  for (DWORD i = 0; i < m_dwBytesToWrite; ++i)
    m_olWriteBuf[i] = static_cast<BYTE>(m_strOutgoing[static_cast<int>(i)] & 0xFF);
  int result = 0;
  DWORD put = 0;
  if (WriteFile(m_hCom, m_olWriteBuf.data(), m_dwBytesToWrite, &put, m_pOlWrite)) {
    m_dwBytesWritten = put;
    result = 1;
  } else if (GetLastError() == ERROR_IO_PENDING) {
    result = waitWriteOL2EndStop(m_dwWriteWaitTime) == 0 ? 1 : 0;
  } else {
    m_strLastError.set(CString::Formatted(u"Send string to serial port failed without wait: %d \n", code()));
  }
  if (!olPending(m_pOlWrite) && !SetEvent(m_pOlWrite->hEvent)) closeWriteOlpEventHandle();
  return result;
}

int CMegSerialPort07WritOL::writeOLFile() {
  if (!writerReady()) return 0;
  m_strOutgoing.Empty();
  CFileDialog dlg(TRUE, CString(), CString(), OFN_FILEMUSTEXIST, CString("Text Files(*.txt)|*.txt|All Files(*.*)|*.*||"));
  if (dlg.DoModal() != IDOK) return 0;
  const CString name = dlg.GetPathName();
  CFile file;
  if (!file.Open(name, CFile::modeRead | CFile::shareDenyNone)) {
    showMessage(CString::Formatted(u"Open file:%s error", name));
    return 0;
  }
  try {
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    const size_t got = bytes.empty() ? 0 : file.Read(bytes.data(), bytes.size());
    m_strOutgoing = bytesText(bytes.data(), static_cast<DWORD>(got));
    file.Close();
  } catch (CException&) {
    showMessage(CString::Formatted(u"Read file:%s error", name));
    return 0;
  }
  writeOLString2Port();
  return 1;
}

// --- write waits ---

namespace {

// One completed-or-not look at a write block after waiting up to `ms` for its event.
enum class WriteEnd { done, failed, waitFailed, timedOut };

WriteEnd waitWrite(HANDLE h, OVERLAPPED* ov, DWORD ms, DWORD& put) {
  const DWORD w = WaitForSingleObject(ov->hEvent, ms);
  if (w == WAIT_FAILED) return WriteEnd::waitFailed;
  if (GetOverlappedResult(h, ov, &put, FALSE)) return WriteEnd::done;
  return GetLastError() == ERROR_IO_INCOMPLETE ? WriteEnd::timedOut : WriteEnd::failed;
}

}  // namespace

int CMegSerialPort07WritOL::waitWriteOL2End() { return waitWriteOL2EndStop(kLongestWaitMs); }

int CMegSerialPort07WritOL::waitWriteOL2EndStop(DWORD ms) {
  if (!m_pOlWrite) return 0;
  m_bWriteBusy = 1;
  m_bWriteDone = 0;
  const uint64_t deadline = afx::clock().nowMs() + kLongestWaitMs;
  int result = 1;
  for (;;) {
    DWORD put = 0;
    const WriteEnd end = waitWrite(m_hCom, m_pOlWrite, ms ? ms : 1, put);
    if (end == WriteEnd::done) {
      m_dwBytesWritten = put;
      m_strLastError.set(CString("waitTrig2SendEnd ok \n"));
      m_bWriteDone = 1;
      result = 0;
      break;
    }
    if (end == WriteEnd::failed) {
      m_strLastError.set(CString::Formatted(u"waitWriteResult2End results error:%d\n", code()));
      break;
    }
    if (end == WriteEnd::waitFailed || afx::clock().nowMs() >= deadline) {
      m_strLastError.set(CString::Formatted(u"writeWait2end failed: written size:%d error:%d \n",
                                            static_cast<int>(m_dwBytesWritten), code()));
      writeBlockFree();
      break;
    }
  }
  m_bWriteBusy = 0;
  return result;
}

int CMegSerialPort07WritOL::waitWriteOL2time(DWORD ms, DWORD& n) {
  if (!m_pOlWrite) return 0;
  m_bWriteBusy = 1;
  DWORD put = 0;
  const WriteEnd end = waitWrite(m_hCom, m_pOlWrite, ms, put);
  int result = 0;
  if (end == WriteEnd::done) {
    n = put;
    m_dwBytesWritten = put;
    m_bWriteDone = 1;
    m_strLastError.set(CString("waitTrig2SendEnd ok \n"));
    result = 1;
  } else if (end == WriteEnd::failed) {
    m_strLastError.set(CString::Formatted(u"waitWriteResult2End results error:%d\n", code()));
  } else if (end == WriteEnd::waitFailed) {
    m_strLastError.set(CString::Formatted(u"writeWait2end failed: written size:%d error:%d \n",
                                          static_cast<int>(m_dwBytesWritten), code()));
  }
  m_bWriteBusy = 0;
  return result;
}
