// The synchronous reader branch of the second serial-port family.
#include "SerialPortqv6ReadSyn.h"

#include "SerialPortqvIo.h"
#include "afx/MessageBox.h"

#include <algorithm>
#include <chrono>

using serialqv::errText;

CSerialPortqv6ReadSyn::~CSerialPortqv6ReadSyn() { stopSP(); }

int CSerialPortqv6ReadSyn::stopSP() {
  if (!m_readerThread.joinable()) return 1;
  m_readerStop = true;
  // The thread may be blocked in a synchronous wait or read: cancel until it has left (a
  // cancel made just before it blocks again would otherwise be missed).
  while (!m_readerDone.load()) {
    HANDLE h = m_hCom.load();
    if (h != INVALID_HANDLE_VALUE) CancelIoEx(h, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  m_readerThread.join();
  return 1;
}

int CSerialPortqv6ReadSyn::openComSyn(const CString& name) {
  stopSP();
  closeComDefORW();
  HANDLE h = CreateFileW(name.GetString(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  m_hCom = h;
  if (h != INVALID_HANDLE_VALUE) {
    m_currentPortName = name;
    m_readStopRequest = 0;
  }
  return h != INVALID_HANDLE_VALUE ? 1 : 0;
}

int CSerialPortqv6ReadSyn::startSP(const CString& name) {
  // No reader thread on a port that did not open.
  if (!openComSyn(name)) return 0;
  setDCB(nullptr);
  setSPBuff(0, 0);
  setSPEvtMask(0x1FF);
  purgeComRead();
  m_readerStop = false;
  m_readerDone = false;
  m_readerThread = std::thread([this] {
    // Above normal where the system allows the raise; without the privilege it runs as it was.
    afx::setCurrentThreadPriority(THREAD_PRIORITY_ABOVE_NORMAL);
    m_readerPriority = afx::currentThreadPriority();
    // Message boxes cannot be shown from here: their texts go to the event text.
    CHeldMessages held;
    catchSPDataLoopSyn();
    for (const CString& t : held.TakeTexts()) appendEventText(t);
    m_readerDone = true;
  });
  return 1;
}

int CSerialPortqv6ReadSyn::catchSPDataLoopSyn() {
  while (isSerialPortOpening() && !m_readerStop.load()) {
    const int got = waitComCharSyn();
    if (got == 1) {
      if (!readSPsyn()) break;
    } else if (m_waitFailed) {
      // A wait that failed (or cannot be made) would fail again at once.
      break;
    }
  }
  return 1;
}

int CSerialPortqv6ReadSyn::waitComCharSyn() {
  m_waitFailed = true;
  DWORD mask = 0;
  if (!getEvtMask(&mask)) return 0;
  if (!(mask & EV_RXCHAR)) {
    AfxMessageBox("EV_RXCHAR has not been set \n");
    return 0;
  }
  DWORD events = 0;
  if (!WaitCommEvent(m_hCom.load(), &events, nullptr)) {
    if (!m_readerStop.load()) AfxMessageBox(errText("Wait com evt err:%d \n"));
    return 0;
  }
  m_waitFailed = false;
  m_receivedEvts = events;
  return (events & EV_RXCHAR) ? 1 : 0;
}

DWORD CSerialPortqv6ReadSyn::readQueuedSyn(DWORD size, bool& failed) {
  m_readBuff.assign(size, 0);
  DWORD got = 0;
  failed = !ReadFile(m_hCom.load(), m_readBuff.data(), size, &got, nullptr);
  return failed ? 0 : got;
}

int CSerialPortqv6ReadSyn::readSPsyn() {
  if (!isSerialPortOpening()) return 0;
  if (m_readBusy.load()) return 1;
  const DWORD n = getReadInQueSize();
  if (n == 0) return 1;
  int booked = 0;
  {
    std::lock_guard lock(m_textMutex);
    booked = m_readDataSet.bookBuff(n);
  }
  if (!booked) {
    closeComRead();
    return 0;
  }
  m_readBusy = 1;
  m_bytesToRead = n;
  bool failed = false;
  const DWORD got = readQueuedSyn(n, failed);
  m_bytesRead = got;
  if (failed && !clearReadErr()) {
    m_readBusy = 0;
    return 0;
  }
  if (got) {
    std::lock_guard lock(m_textMutex);
    m_readDataSet.putData(m_readBuff.data(), got);
  }
  m_readBusy = 0;
  return 1;
}

int CSerialPortqv6ReadSyn::readSPsynA(BYTE* buffer, DWORD& received, DWORD max) {
  received = 0;
  if (!isSerialPortOpening() || m_readBusy.load()) return 0;
  const DWORD n = std::min(getReadInQueSize(), max);
  if (n == 0) return 0;
  m_readBusy = 1;
  bool failed = false;
  received = readQueuedSyn(n, failed);
  std::copy_n(m_readBuff.data(), received, buffer);
  if (failed && !clearReadErr()) {
    m_readBusy = 0;
    return 0;
  }
  m_readBusy = 0;
  return 1;
}

// ---- Polhemus records

int CSerialPortqv6ReadSyn1Ph::initReadSP(const CString& name) {
  if (!openComSyn(name)) return 0;
  setDCB(nullptr);
  setSPBuff(0, 0);
  setSPEvtMask(0x1FF);
  setTimeOuts2ReceivedChars();
  purgeComRead();
  return 1;
}

int CSerialPortqv6ReadSyn1Ph::setTimeOuts2ReceivedChars() {
  if (!getComTimeOut(nullptr)) return 0;
  m_commTimeOuts.ReadIntervalTimeout = MAXDWORD;
  m_commTimeOuts.ReadTotalTimeoutMultiplier = 0;
  m_commTimeOuts.ReadTotalTimeoutConstant = 0;
  return 1;
}

int CSerialPortqv6ReadSyn1Ph::setTimeOutForPHs() {
  if (!getComTimeOut(nullptr)) return 0;
  m_commTimeOuts.ReadIntervalTimeout = 0;
  m_commTimeOuts.ReadTotalTimeoutConstant = 8;
  return 1;
}

int CSerialPortqv6ReadSyn1Ph::readRecord(CString& text, DWORD& received, DWORD size) {
  received = 0;
  if (!isSerialPortOpening() || m_readBusy.load()) return 0;
  // A whole record must be queued: reading it then never waits for a missing byte.
  if (getReadInQueSize() < size) return 0;
  m_readBusy = 1;
  bool failed = false;
  received = readQueuedSyn(size, failed);
  text = serialqv::bytesToText(m_readBuff.data(), received);
  int result = 1;
  if (failed) {
    purgeComRead();
    if (!clearReadErr()) result = 0;
  }
  m_readBusy = 0;
  return result;
}

int CSerialPortqv6ReadSyn1Ph::readSPsynRhR1(CString& text, DWORD& received) {
  return readRecord(text, received, kRecordBytes);
}

int CSerialPortqv6ReadSyn1Ph::readSPsynRhR2(CString& text, DWORD& received) {
  return readRecord(text, received, 2 * kRecordBytes);
}
