// The data-set writers of the second serial-port family.
#include "SerialPortqv5Write.h"

#include "SerialPortqvIo.h"
#include "afx/MessageBox.h"

#include <atomic>

using namespace serialqv;

namespace {

// The event thread of startComEvtThread is started once in the process: later calls, also
// after it ended, start nothing.
std::atomic<bool> g_eventThreadStarted{false};

HANDLE openPort(const CString& name, DWORD flags) {
  HANDLE h = CreateFileW(name.GetString(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    AfxMessageBox(CString::Formatted(CString("Open %s err: code:%d \n"), name, static_cast<int>(GetLastError())));
  return h;
}

}  // namespace

CSerialPortqv5Write::CSerialPortqv5Write() { m_olWriteDs = OVERLAPPED{}; }

CSerialPortqv5Write::~CSerialPortqv5Write() {
  stopEventThread();
  serialqv::closeBlockEvent(m_hCom.load(), m_olWriteDs);
  serialqv::closeBlockEvent(m_hCom.load(), m_olEvtDs);
}

void CSerialPortqv5Write::stopEventThread() {
  if (!m_evtThread.joinable()) return;
  m_evtStop = true;
  HANDLE h = m_hCom.load();
  if (h != INVALID_HANDLE_VALUE) CancelIoEx(h, &m_olEvtDs);
  m_evtThread.join();
}

DWORD CSerialPortqv5Write::setWriteData(const BYTE* data, DWORD n) {
  m_bytesToWriteDs = m_writeDataSet.setData(data, n);
  return m_bytesToWriteDs;
}

int CSerialPortqv5Write::purgeComWrite() {
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return 0;
  if (!PurgeComm(h, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT)) {
    AfxMessageBox(errText("Purge serial port read err:%d \n"));
    return 0;
  }
  // The purge ended any write on the block.
  if (HasOverlappedIoCompleted(&m_olWriteDs)) m_olWriteDs.Internal = 0;
  return 1;
}

int CSerialPortqv5Write::closeComWrite() {
  if (m_hCom.load() == INVALID_HANDLE_VALUE) return 1;
  // Stop and join the event thread before its port goes.
  stopEventThread();
  purgeComWrite();
  HANDLE h = m_hCom.exchange(INVALID_HANDLE_VALUE);
  if (!CloseHandle(h)) AfxMessageBox(errText("Close com err:%d\n"));
  return 1;
}

// ---- overlapped leaf

int CSerialPortqv5Write1OL::initWriteOLEvt() {
  serialqv::closeBlockEvent(m_hCom.load(), m_olWriteDs);
  if (!newBlockEvent(m_olWriteDs)) {
    AfxMessageBox(errText("Create write ol evt err:%d \n"));
    return 0;
  }
  return 1;
}

int CSerialPortqv5Write1OL::openComOL(const CString& name) {
  closeComWrite();
  HANDLE h = openPort(name, FILE_FLAG_OVERLAPPED);
  if (h == INVALID_HANDLE_VALUE) return 0;  // a port that did not open is not reported as open
  m_hCom = h;
  m_currentPortName = name;
  return 1;
}

int CSerialPortqv5Write1OL::openDefaultCom() { return openComOL(CString("COM2")); }

int CSerialPortqv5Write1OL::writeDataSet(bool waitResult) {
  if (!initWriteOLEvt()) return 0;
  HANDLE h = m_hCom.load();
  const DWORD n = m_bytesToWriteDs;
  DWORD put = 0;
  m_writeResult = 0;
  if (WriteFile(h, m_writeDataSet.getData(), n, &put, &m_olWriteDs)) {
    m_writeResult = 1;
  } else if (GetLastError() == ERROR_IO_PENDING) {
    // Bounded by what the line can take rather than waiting without end.
    const DWORD w = WaitForSingleObject(m_olWriteDs.hEvent, writeLimitMs(n));
    const BOOL done = w == WAIT_OBJECT_0 && GetOverlappedResult(h, &m_olWriteDs, &put, FALSE);
    if (done) {
      m_writeResult = 1;
    } else if (!waitResult) {
      if (w != WAIT_OBJECT_0 || GetLastError() == ERROR_IO_INCOMPLETE) AfxMessageBox("Writing is still pending\n");
      else AfxMessageBox(errText("waitWriteResult2End results error:%d\n"));
    }
  } else {
    AfxMessageBox(errText("Serial port write file err:%d\n"));
  }
  m_bytesWrittenDs = m_writeResult ? put : 0;
  serialqv::closeBlockEvent(h, m_olWriteDs);
  return static_cast<int>(m_writeResult);
}

int CSerialPortqv5Write1OL::writeDataSetOL() { return writeDataSet(false); }

int CSerialPortqv5Write1OL::writeDataSetOLWait() { return writeDataSet(true); }

int CSerialPortqv5Write1OL::sendString2Port(const CString& text) {
  // The text is sent (one byte per character): giving the last write's result without sending
  // would report a text never sent as sent. The write data set is lent for it and then holds
  // again what it held, so the next writeDataSet sends the caller's data.
  const std::vector<BYTE> bytes = lowBytes(text);
  if (bytes.empty()) return 0;
  const DWORD keptCount = m_bytesToWriteDs;
  const std::vector<BYTE> kept(m_writeDataSet.getData(), m_writeDataSet.getData() + keptCount);
  setWriteData(bytes.data(), static_cast<DWORD>(bytes.size()));
  const int result = writeDataSetOL();
  setWriteData(kept.data(), keptCount);
  return result;
}

int CSerialPortqv5Write1OL::startComEvtThread() {
  setSPEvtMask(0x1FF);
  if (!initWriteOLEvt()) return 0;
  if (m_evtThread.joinable() || g_eventThreadStarted.exchange(true)) return 1;
  m_evtStop = false;
  newBlockEvent(m_olEvtDs);
  m_evtThread = std::thread([this] {
    CHeldMessages held;
    eventLoop();
    for (const CString& t : held.TakeTexts()) appendEventText(t);
  });
  return 1;
}

int CSerialPortqv5Write1OL::eventLoop() {
  // Its own block: a wait must not share the block of a write in flight.
  while (!m_evtStop.load()) {
    HANDLE h = m_hCom.load();
    if (h == INVALID_HANDLE_VALUE) return 1;
    m_evtReceived = 0;
    if (WaitCommEvent(h, &m_evtReceived, &m_olEvtDs)) {
      m_receivedEvts = m_evtReceived;
      continue;
    }
    if (GetLastError() != ERROR_IO_PENDING) {
      if (m_evtStop.load()) return 1;
      AfxMessageBox(errText("Wait com evt err:%d \n"));
      return 0;
    }
    // Wait for the pending event (in slices, to see a stop) instead of issuing another at once.
    DWORD w = WAIT_TIMEOUT;
    while (!m_evtStop.load() && m_hCom.load() != INVALID_HANDLE_VALUE &&
           (w = WaitForSingleObject(m_olEvtDs.hEvent, 100)) == WAIT_TIMEOUT) {
    }
    DWORD n = 0;
    if (w == WAIT_OBJECT_0 && GetOverlappedResult(h, &m_olEvtDs, &n, FALSE)) m_receivedEvts = m_evtReceived;
    else cancelOverlapped(h, m_olEvtDs);
  }
  return 1;
}

// ---- synchronous leaf

int CSerialPortqv5Write1Syn::openComSynW(const CString& name) {
  closeComWrite();
  HANDLE h = openPort(name, FILE_ATTRIBUTE_NORMAL);
  if (h == INVALID_HANDLE_VALUE) return 0;
  m_hCom = h;
  m_currentPortName = name;
  return 1;
}

int CSerialPortqv5Write1Syn::writeDataSetSyn() {
  m_writeResult = 0;
  return writeDataSetSyn2();
}

int CSerialPortqv5Write1Syn::writeDataSetSyn2() {
  if (m_hCom.load() == INVALID_HANDLE_VALUE) openComSynW(CString("COM2"));
  HANDLE h = m_hCom.load();
  if (h == INVALID_HANDLE_VALUE) return 0;
  DWORD put = 0;
  if (!WriteFile(h, m_writeDataSet.getData(), m_bytesToWriteDs, &put, nullptr)) {
    AfxMessageBox(errText("Serial port write file err:%d\n"));
    return 0;
  }
  m_bytesWrittenDs = put;
  m_writeResult = 1;
  return 1;
}
