// Synchronous reads and writes of the first serial-port family.
#include "acquisition/ports/serial_port/MegSerialPort03ReadSync.h"

#include "acquisition/ports/serial_port/MegSerialPortDetail.h"
#include "afx/Clock.h"
#include "afx/String.h"

#include <algorithm>

using serial_port_detail::sleepMs;

// The tries fall at 0, then after the remainder, then at whole steps, so the last one lands on the
// total. With step 100 and total 250 they come at 0, 50, 150 and 250 ms. A total of 0 still gives
// a second try after one step.
int serialStepWait(DWORD step, DWORD total, const std::function<int()>& attempt) {
  int result = attempt();
  if (result > 0) return result;
  // A step of 0 becomes 1, since the remainder below would otherwise divide by zero.
  const DWORD period = step ? step : 1;
  DWORD elapsed = total % period;
  if (elapsed) {
    sleepMs(elapsed);
    result = attempt();
    if (result > 0) return result;
  }
  do {
    sleepMs(period);
    result = attempt();
    if (result > 0) return result;
    elapsed += period;
  } while (elapsed < total);
  return result;
}

CMegSerialPort03ReadSync::CMegSerialPort03ReadSync() {
  m_bEvtMonitRunning = 0;
  m_bReadBusy = 0;
  m_strLogPending.clear();
  m_strReceived.clear();
  m_dwBytesRead = 0;
  m_dwBytesToRead = 0;
}

int CMegSerialPort03ReadSync::readSyn(void* buf, DWORD n, DWORD& got, int quiet) {
  got = 0;
  return readSynChar(static_cast<char*>(buf), n, got, quiet);
}

// A return of 1 means only that the read succeeded, so the caller takes the number of bytes from
// got. On an early return got is left untouched, which is why readSyn zeroes it first.
int CMegSerialPort03ReadSync::readSynChar(char* buf, DWORD n, DWORD& got, int quiet) {
  if (!isOpenSyn() || n == 0) return 0;
  // An empty queue returns at once instead of letting ReadFile wait for a first byte.
  if (!getReadInQueSize()) return 0;
  if (!ReadFile(m_hCom, buf, n, &got, nullptr)) {
    if (!quiet) showMessage(CString("Read serial port failed!"));
    return 0;
  }
  return 1;
}

int CMegSerialPort03ReadSync::readSyn1Char(char& c, int quiet) {
  DWORD got = 0;
  return readSyn(&c, 1, got, quiet);
}

int CMegSerialPort03ReadSync::readSynEeg1Char(BYTE& c, int quiet) {
  if (!isOpen() || !getReadInQueSize()) return 0;
  DWORD got = 0;
  if (!ReadFile(m_hCom, &c, 1, &got, nullptr)) {
    if (!quiet) showMessage(CString("Read serial port 1 char failed!"));
    return 0;
  }
  // The result is the byte count, so a read that succeeds without delivering a byte gives 0 and c
  // must not be used.
  return static_cast<int>(got);
}

// Appends to data: len is the fill level on entry and grows by what was read, so repeated calls
// gather one block. A full buffer is refused up front, which also keeps capacity - len from
// wrapping below zero.
int CMegSerialPort03ReadSync::readSynEeg(BYTE* data, DWORD& len, UINT capacity) {
  if (!isOpenSyn() || !data || len >= capacity) return 0;
  const DWORD queued = getReadInQueSize();
  if (!queued) return 0;
  // Asks for what is queued, cut to the free space. With capacity 100 and len 90, 5 queued bytes
  // are all read, but of 30 only 10 are and the rest stay in the queue.
  const DWORD want = queued + len < capacity ? queued : capacity - len;
  DWORD got = 0;
  if (!ReadFile(m_hCom, data + len, want, &got, nullptr)) {
    m_strLastError.set(GetErrorMessage(GetLastError()));
    return 0;
  }
  len += got;
  return static_cast<int>(got);
}

// Ends with the first try that appends bytes, not when the buffer is full. Each 0 from readSynEeg
// keeps the wait going, whether the queue is empty, the read failed or no room is left.
int CMegSerialPort03ReadSync::readSynEegWait(BYTE* data, DWORD& len, DWORD capacity, DWORD step, DWORD total) {
  return serialStepWait(step, total, [&] { return readSynEeg(data, len, capacity); });
}

CStringA CMegSerialPort03ReadSync::readSynAll2StrA() {
  CStringA out;
  if (!isOpenSyn()) return out;
  for (;;) {
    const DWORD queued = getReadInQueSize();
    if (!queued) break;
    std::fill(std::begin(m_rxBuf), std::end(m_rxBuf), 0);
    DWORD got = 0;
    // A queue larger than m_rxBuf is emptied over several rounds, and bytes that arrive meanwhile
    // are picked up by the next queue check.
    if (!ReadFile(m_hCom, m_rxBuf, std::min<DWORD>(queued, sizeof m_rxBuf), &got, nullptr)) {
      m_strLastError.append(CString("Read error! \n"));
      break;
    }
    if (!got) break;
    out += CStringA(reinterpret_cast<const char*>(m_rxBuf), static_cast<int>(got));
  }
  return out;
}

CString CMegSerialPort03ReadSync::readSynAll2StrW() {
  // Each read asks for what is queued only, so that no call waits for bytes that may never come.
  // The bytes are text of the ANSI code page (Windows-1252), as the devices send it.
  const CStringA bytes = readSynAll2StrA();
  // The length is passed along so that a zero byte in the data does not cut the text short.
  const std::u16string wide =
      afx::cp1252ToUtf16(std::string_view(bytes.GetString(), static_cast<size_t>(bytes.GetLength())));
  return CString(wide);
}

CStringA CMegSerialPort03ReadSync::readSynWaitAll2StrA(DWORD step, DWORD total) {
  CStringA out;
  if (!isOpenSyn()) return out;
  // The first non-empty result ends the wait, so bytes that arrive later are left for the next
  // call.
  serialStepWait(step, total, [&] {
    out = readSynAll2StrA();
    return out.IsEmpty() ? 0 : 1;
  });
  return out;
}

DWORD CMegSerialPort03ReadSync::reads(void* buf, DWORD n) {
  DWORD got = 0;
  // A 0 stands both for a failed read and for one that brought no bytes.
  return ReadFile(m_hCom, buf, n, &got, nullptr) ? got : 0;
}

int CMegSerialPort03ReadSync::testSynReadEnd() {
  if (!isOpen()) return 0;
  BYTE drop[1024];
  DWORD got = 0;
  ReadFile(m_hCom, drop, sizeof drop, &got, nullptr);
  return 1;
}

// Polls the queue for a first byte, then reads in chunks until the buffer is full, a read brings
// nothing or a read fails. Bytes read before a failure still count in the result. The port's event
// mask stays at EV_RXCHAR afterwards.
int CMegSerialPort03ReadSync::readMaskEvtSyn(char* data, DWORD capacity, DWORD chunk) {
  if (!isOpen() || !data) return 0;
  if (!SetCommMask(m_hCom, EV_RXCHAR)) {
    m_strLastError.append(CString("SetcommMask EV_RXCHAR failed \n"));
    return 0;
  }
  // The wait for the first byte is bounded by the read time-out instead of waiting for ever.
  const DWORD limit = m_timeOuts.ReadTotalTimeoutConstant ? m_timeOuts.ReadTotalTimeoutConstant : 1000;
  if (serialStepWait(1, limit, [this] { return static_cast<int>(getReadInQueSize()); }) <= 0) {
    m_strLastError.append(CString("WaitCommEvent error! \n"));
    return 0;
  }
  if (!chunk) chunk = capacity;
  DWORD total = 0;
  while (total < capacity) {
    DWORD got = 0;
    // The last chunk shrinks to the space left: capacity 10 and chunk 4 ask for 4, 4 and 2 bytes.
    if (!ReadFile(m_hCom, data + total, std::min(chunk, capacity - total), &got, nullptr)) {
      m_strLastError.append(CString("Read error! \n"));
      break;
    }
    if (!got) break;
    total += got;
  }
  return static_cast<int>(total);
}

int CMegSerialPort03ReadSync::cancelReadSyn() {
  if (!isOpenSyn()) return 0;
  // A null OVERLAPPED cancels all pending requests on the handle, writes included, so
  // canceldWriteSyn can simply forward here.
  const BOOL r = CancelIoEx(m_hCom, nullptr);
  if (!r) m_strLastError.set(GetErrorMessage(GetLastError()));
  return r;
}

// --- writes ---

CMegSerialPort04WritSync::CMegSerialPort04WritSync() {
  m_bWriteBusy = 0;
  m_bWriteDone = 0;
  m_strOutgoing.Empty();
  m_dwBytesWritten = 0;
  m_dwBytesToWrite = 0;
  m_dwWriteWaitTime = 100;
}

namespace {

// One synchronous write of n bytes on an open port: true when all of them went out. A failed
// write keeps its error text.
bool writeWhole(CMegSerialPort04WritSync& port, const void* data, DWORD n) {
  if (!port.isOpenSyn()) return false;
  DWORD put = 0;
  if (!WriteFile(port.m_hCom, data, n, &put, nullptr)) {
    port.m_strLastError.set(port.GetErrorMessage(GetLastError()));
    return false;
  }
  // A short write also counts as failure, but leaves no error text because WriteFile itself
  // succeeded.
  return put == n;
}

}  // namespace

DWORD CMegSerialPort04WritSync::writeSynCmdC(const char* data, DWORD n) { return writeWhole(*this, data, n) ? n : 0; }

int CMegSerialPort04WritSync::writeSynCmdUc1(BYTE b) {
  return writeSynCmdC(reinterpret_cast<const char*>(&b), 1) == 1 ? 1 : 0;
}

int CMegSerialPort04WritSync::writeSynCmdUca(BYTE* data, UINT n) {
  // Not through writeSynCmdC, whose 0 would not tell a failed write from all of 0 bytes.
  return writeWhole(*this, data, n) ? 1 : 0;
}

// Makes at most one retry, and none when wait is 0. The retry sends the command from its first
// byte again.
DWORD CMegSerialPort04WritSync::writeSynWaitCmdC(const char* data, DWORD n, DWORD wait) {
  DWORD r = writeSynCmdC(data, n);
  if (r == 0 && wait) {
    sleepMs(wait);
    r = writeSynCmdC(data, n);
  }
  return r;
}

int CMegSerialPort04WritSync::writeSynWaitCmdUc1(BYTE b, DWORD wait) {
  int r = writeSynCmdUc1(b);
  if (r <= 0 && wait) {
    sleepMs(wait);
    r = writeSynCmdUc1(b);
  }
  return r;
}

int CMegSerialPort04WritSync::writeSynWaitCmdUca(BYTE* data, UINT n, DWORD wait) {
  int r = writeSynCmdUca(data, n);
  if (r <= 0 && wait) {
    sleepMs(wait);
    r = writeSynCmdUca(data, n);
  }
  return r;
}

// Returns 1 once WriteFile succeeds, even if fewer than n bytes went out, so the caller compares
// written with n.
int CMegSerialPort04WritSync::writeSynStd(void* buf, DWORD n, DWORD& written, int quiet) {
  if (!isOpenSyn() || n == 0) return 0;
  if (!WriteFile(m_hCom, buf, n, &written, nullptr)) {
    if (!quiet)
      showMessage(CString("Write serial port failed!"));
    else
      m_strLastError.set(GetErrorMessage(GetLastError()));
    return 0;
  }
  return 1;
}

// Returns the bytes actually sent, so a result below total means the transfer stopped early.
DWORD CMegSerialPort04WritSync::writeSynData(char* data, DWORD total, DWORD chunk) {
  if (!isOpenSyn() || !data) return 0;
  if (!chunk) chunk = total;
  DWORD sent = 0;
  int zeroWrites = 0;
  while (sent < total) {
    DWORD put = 0;
    if (!WriteFile(m_hCom, data + sent, std::min(chunk, total - sent), &put, nullptr)) {
      m_strLastError.append(CString("Write file error  \n"));
      break;
    }
    if (!put) {
      m_strLastError.append(CString("send 0 char \n"));
      // With kZeroWriteRetries at 3, the fourth zero write in a row ends the transfer.
      if (++zeroWrites > kZeroWriteRetries) break;
      continue;
    }
    // Any progress resets the count, so only consecutive zero writes add up.
    zeroWrites = 0;
    sent += put;
  }
  return sent;
}

// Stricter than writeSynData: the first zero write ends it. On failure count still holds what went
// out before.
int CMegSerialPort04WritSync::writeSynPro(void* data, DWORD total, DWORD chunk, DWORD& count, int quiet) {
  count = 0;
  if (!isOpenSyn() || !data) return 0;
  if (!chunk) chunk = total;
  const char* bytes = static_cast<const char*>(data);
  while (count < total) {
    DWORD put = 0;
    if (!WriteFile(m_hCom, bytes + count, std::min(chunk, total - count), &put, nullptr)) {
      if (!quiet) showMessage(CString("Write error!"));
      return 0;
    }
    if (!put) {
      if (!quiet) showMessage(CString("Write 0 byte?!"));
      return 0;
    }
    count += put;
  }
  return 1;
}

int CMegSerialPort04WritSync::sendCmdGetRspst(std::string cmd, std::string& response, DWORD wait) {
  response.clear();
  if (cmd.empty() || !isOpenSyn()) return 0;
  DWORD put = 0;
  if (!WriteFile(m_hCom, cmd.data(), static_cast<DWORD>(cmd.size()), &put, nullptr) || put != cmd.size()) {
    m_strLastError.set(GetErrorMessage(GetLastError()));
    return 0;
  }
  sleepMs(wait);
  char buf[4096];
  DWORD stored = 0;
  for (;;) {
    DWORD got = 0;
    // Reads byte by byte until a read brings nothing, so the port's read time-outs decide when the
    // response is over.
    if (!ReadFile(m_hCom, buf + stored, 1, &got, nullptr) || got == 0) break;
    // Stops at 4095 bytes to keep the last place in buf for the terminating zero, and purges the
    // port so the surplus does not turn up in the next response.
    if (++stored == 4095) {
      purgeAll();
      break;
    }
  }
  buf[stored] = 0;
  // The response is taken as zero-terminated text, so it and the returned length end at the first
  // zero byte received.
  response.assign(buf);
  return static_cast<int>(response.size());
}

int CMegSerialPort04WritSync::canceldWriteSyn() { return cancelReadSyn(); }
