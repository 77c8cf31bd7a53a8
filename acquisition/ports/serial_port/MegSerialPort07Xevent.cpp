// The communication-event monitor of the first serial-port family.
#include "acquisition/ports/serial_port/MegSerialPort07Xevent.h"

#include "acquisition/ports/serial_port/MegSerialPortDetail.h"

#include <cstring>

using serial_port_detail::olPending;
using serial_port_detail::validHandle;

CMegSerialPort07Xevent::CMegSerialPort07Xevent() {
  m_bReadBusy = 0;
  m_dwBytesRead = 0;
  m_dwBytesToRead = 0;
  m_hStopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  m_stopWorkers = [this] { monitPortEvtEnd(); };
}

CMegSerialPort07Xevent::~CMegSerialPort07Xevent() {
  m_stopWorkers = nullptr;  // the lower layers close the port after this layer is gone
  monitPortEvtEnd();
  closeDeleteOlEvt();
  if (m_hStopEvent) CloseHandle(m_hStopEvent);
}

int CMegSerialPort07Xevent::createOlEvt() {
  if (!m_pOlEvent) m_pOlEvent = new OVERLAPPED{};
  return 1;
}

int CMegSerialPort07Xevent::monitPortEvtBegin() {
  if (m_bEvtMonitRunning || !m_pOlEvent) return 0;
  // A monitor runs only on a port open for overlapped I/O (on a closed port every wait would
  // fail at once).
  if (!isOpenOlp()) return 0;
  if (m_monitor.joinable()) m_monitor.join();
  m_bEvtMonitRunning = 1;
  m_bEvtWaitPending = 0;
  ResetEvent(m_hStopEvent);
  m_monitor = std::thread([this] { monitPortEvtThread(); });
  return 1;
}

int CMegSerialPort07Xevent::monitPortEvtEnd() {
  m_bEvtMonitRunning = 0;
  SetEvent(m_hStopEvent);
  if (m_pOlEvent && validHandle(m_hCom) && olPending(m_pOlEvent)) CancelIoEx(m_hCom, m_pOlEvent);
  if (m_monitor.joinable() && m_monitor.get_id() != std::this_thread::get_id()) m_monitor.join();
  return 1;
}

void CMegSerialPort07Xevent::cancelPendingEvtWait() {
  if (m_pOlEvent && validHandle(m_hCom) && olPending(m_pOlEvent)) {
    CancelIoEx(m_hCom, m_pOlEvent);
    DWORD n = 0;
    GetOverlappedResult(m_hCom, m_pOlEvent, &n, TRUE);
  }
}

int CMegSerialPort07Xevent::waitCommEvtX(DWORD* events) {
  if (events) *events = 0;
  if (!isOpen()) {
    showMessage(CString("Waiting for NULL communication event"));
    return 0;
  }
  if (!m_bEvtMonitRunning || m_bEvtWaitPending || !m_pOlEvent) return 0;
  if (!m_pOlEvent->hEvent) {
    m_pOlEvent->hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_pOlEvent->hEvent) {
      showMessage(CString("Error in: create waiting port event "));
      return 0;
    }
  }
  cancelPendingEvtWait();  // the block is never reused while a wait is in flight on it
  // The status word is read by a stop on another thread (olPending): written as it reads it.
  __atomic_store_n(&m_pOlEvent->Internal, 0, __ATOMIC_RELEASE);
  m_pOlEvent->InternalHigh = 0;
  m_pOlEvent->Offset = 0;
  m_pOlEvent->OffsetHigh = 0;
  m_dwEvtReceived = 0;
  m_evtWaitResult = 0;
  if (!WaitCommEvent(m_hCom, &m_evtWaitResult, m_pOlEvent)) {
    if (GetLastError() != ERROR_IO_PENDING) {
      SetEvent(m_pOlEvent->hEvent);
      return 0;
    }
    m_bEvtWaitPending = 1;
    const int done = waitCommEvtHandleSignal(m_dwEvtWaitTime);
    m_bEvtWaitPending = 0;
    if (!done) {
      cancelPendingEvtWait();
      SetEvent(m_pOlEvent->hEvent);
      return 0;
    }
  }
  m_dwEvtReceived = m_evtWaitResult;
  SetEvent(m_pOlEvent->hEvent);
  if (events) *events = m_evtWaitResult;
  return 1;
}

int CMegSerialPort07Xevent::waitCommEvtHandleSignal(DWORD ms) {
  while (m_bEvtMonitRunning) {
    const DWORD w = WaitForSingleObject(m_pOlEvent->hEvent, ms);
    if (w == WAIT_OBJECT_0) {
      DWORD n = 0;
      if (GetOverlappedResult(m_hCom, m_pOlEvent, &n, FALSE)) {
        m_strLastError.set(CString("Wait event ok \n"));
        return 1;
      }
      if (GetLastError() == ERROR_IO_INCOMPLETE) {
        m_strLastError.set(CString("Wait event is still pending"));
      } else {
        m_strLastError.set(
            CString::Formatted(u"waitWriteResult2End results error:%d\n", static_cast<int>(GetLastError())));
      }
      return 0;
    }
    if (w != WAIT_TIMEOUT) {
      // A wait that fails now fails again: give up instead of spinning.
      m_strLastError.set(CString("Wait Event failed \n"));
      return 0;
    }
  }
  return 0;
}

int CMegSerialPort07Xevent::checkPortEvt() {
  if (!isOpen() || !m_bEvtMonitRunning) return 0;
  m_strLogPending.clearIfLonger(kLogPendingLimit);
  return 1;
}

int CMegSerialPort07Xevent::closeDeleteOlEvt() {
  if (!m_pOlEvent) return 0;
  monitPortEvtEnd();
  cancelPendingEvtWait();
  if (m_pOlEvent->hEvent) CloseHandle(m_pOlEvent->hEvent);
  delete m_pOlEvent;
  m_pOlEvent = nullptr;
  return 1;
}

void CMegSerialPort07Xevent::monitPortEvtThread() {
  m_workerThread = std::this_thread::get_id();
  while (m_bEvtMonitRunning) {
    if (!isOpen()) {
      showMessage(CString("Waiting for NULL communication event"));
      break;
    }
    if (waitCommEvtX(nullptr)) {
      if (m_dwEvtReceived)
        readOL2string();
      else
        checkPortEvt();
    } else if (m_bEvtMonitRunning) {
      // Pause one slice after a failed wait (a stop ends the pause at once).
      WaitForSingleObject(m_hStopEvent, m_dwEvtWaitTime ? m_dwEvtWaitTime : 1);
    }
  }
  m_workerThread = std::thread::id();
}
