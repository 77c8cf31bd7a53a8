// Read and write set objects of the second serial-port family.
#include "SerialPortReadWriteSetqv.h"

#include "afx/Clock.h"
#include "SerialPortqvIo.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"
#include "SerialLogqv.h"

#include <algorithm>

using namespace serialqv;

namespace {

SerialPortSetDialogOpener g_dialogOpener = nullptr;

}  // namespace

void setSerialPortSetDialogOpener(SerialPortSetDialogOpener opener) { g_dialogOpener = opener; }

// ---- reader

int CSerialPortReadqv::getReadInQueSize() {
  if (!m_port) return 0;
  COMSTAT stat{};
  m_port->getComStat(&stat, nullptr);
  m_inQueue = static_cast<int>(stat.cbInQue);
  return 1;
}

CSerialPortReadqv1OverLap::CSerialPortReadqv1OverLap() { m_ol = OVERLAPPED{}; }

CSerialPortReadqv1OverLap::~CSerialPortReadqv1OverLap() { closeEvt(); }

void CSerialPortReadqv1OverLap::closeEvt() { closeBlockEvent(m_lastHandle, m_ol); }

int CSerialPortReadqv1OverLap::initReadOLevt() {
  closeEvt();
  return newBlockEvent(m_ol) ? 1 : 0;
}

int CSerialPortReadqv1OverLap::readSerialPortOL(CString& text, DWORD& received, DWORD count, DWORD ms,
                                                DWORD limitMs) {
  received = 0;
  if (m_reading.load() || !m_port || !m_port->isSerialPortOpening()) return 0;
  if (!initReadOLevt()) return 0;
  HANDLE h = m_port->getComHandleForSet();
  m_lastHandle = h;
  m_reading = 1;
  m_buff.assign(count, 0);
  DWORD got = 0;
  int result = 0;
  if (ReadFile(h, m_buff.data(), count, &got, &m_ol)) {
    received = got;
    result = 1;
  } else if (GetLastError() == ERROR_IO_PENDING) {
    result = waitReadOLTimedR(ms, received, limitMs);
  } else {
    // The device failed: the port is closed, and the caller learns that nothing was read.
    received = 0;
    m_port->closeComDefORW();
  }
  text.Empty();
  for (DWORD i = 0; result && i < received; ++i) text += static_cast<char16_t>(m_buff[i]);
  m_reading = 0;
  return result;
}

int CSerialPortReadqv1OverLap::readSerialPortOLall(CString& text, DWORD& received) {
  received = 0;
  getReadInQueSize();
  if (m_inQueue <= 0) return 0;
  return readSerialPortOL(text, received, static_cast<DWORD>(m_inQueue), kReadAllSliceMs);
}

int CSerialPortReadqv1OverLap::waitReadOLTimedR(DWORD ms, DWORD& received, DWORD limitMs) {
  received = 0;
  const uint64_t deadline =
      limitMs == INFINITE ? UINT64_MAX : afx::clock().nowUs() + uint64_t(limitMs) * 1000;
  while (m_reading.load()) {
    if (!m_port || !m_port->isSerialPortOpening() || m_port->isStopRequested()) break;
    const uint64_t now = afx::clock().nowUs();
    if (now >= deadline) break;
    const DWORD slice = static_cast<DWORD>(std::min<uint64_t>(std::max<DWORD>(ms, 1), (deadline - now + 999) / 1000));
    const DWORD w = WaitForSingleObject(m_ol.hEvent, slice);
    if (w == WAIT_TIMEOUT) continue;
    DWORD n = 0;
    if (w == WAIT_OBJECT_0 && GetOverlappedResult(m_lastHandle, &m_ol, &n, FALSE)) {
      m_reading = 0;
      received = n;
      return 1;
    }
    // A failed read leaves its event signalled: waiting on would spin.
    break;
  }
  cancelOverlapped(m_lastHandle, m_ol);
  m_reading = 0;
  if (m_port) m_port->closeComDefORW();
  received = 0;
  return 0;
}

// ---- writer

CSerialPortWriteqv::~CSerialPortWriteqv() { closeEvt(); }

void CSerialPortWriteqv::closeEvt() { closeBlockEvent(m_lastHandle, m_ol); }

CSerialPortWriteqv1OL::~CSerialPortWriteqv1OL() {
  stopWaitOWriteEvt();
  closeBlockEvent(m_lastHandle, m_olEvt);
}

int CSerialPortWriteqv1OL::initOWriteEvt() {
  closeEvt();
  if (!newBlockEvent(m_ol)) {
    AfxMessageBox(errText("Create write ol evt err:%d \n"));
    return 0;
  }
  return 1;
}

int CSerialPortWriteqv1OL::writeBytes(const CString& text) {
  m_buff = lowBytes(text);
  HANDLE h = m_port->getComHandleForSet();
  m_lastHandle = h;
  DWORD put = 0;
  if (WriteFile(h, m_buff.data(), static_cast<DWORD>(m_buff.size()), &put, &m_ol)) {
    m_bytesWritten = put;
    m_writeResult = 1;
    return 1;
  }
  if (GetLastError() == ERROR_IO_PENDING) return waitWriteR2End();
  AfxMessageBox(errText("Serial port write file err:%d\n"));
  m_writeResult = 0;
  return 0;
}

int CSerialPortWriteqv1OL::sendCommand2SP(const CString& text) {
  // An empty text gives 0, not the last send's result: a trigger that was never sent would read as sent.
  m_writeResult = 0;
  if (!m_port) return 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (!initOWriteEvt()) return 0;
    if (!writeBytes(CString(text[i]))) break;
  }
  return static_cast<int>(m_writeResult);
}

int CSerialPortWriteqv1OL::write2serialPort(const CString& text) {
  m_writeResult = 0;
  if (!m_port) return 0;
  if (!initOWriteEvt()) return 0;
  writeBytes(text);
  closeEvt();
  return static_cast<int>(m_writeResult);
}

int CSerialPortWriteqv1OL::waitWriteR2End(DWORD limitMs) {
  const DWORD w = WaitForSingleObject(m_ol.hEvent, limitMs);
  DWORD n = 0;
  if (w == WAIT_OBJECT_0 && GetOverlappedResult(m_lastHandle, &m_ol, &n, FALSE)) {
    m_bytesWritten = n;
    m_writeResult = 1;
    return 1;
  }
  if (w != WAIT_OBJECT_0 || GetLastError() == ERROR_IO_INCOMPLETE) {
    // Not done in time: the write is ended before the block is used again.
    cancelOverlapped(m_lastHandle, m_ol);
    AfxMessageBox("Writing is still pending\n");
  } else {
    AfxMessageBox(errText("waitWriteResult2End results error:%d\n"));
  }
  m_writeResult = 0;
  return 0;
}

int CSerialPortWriteqv1OL::flushSPbuff() {
  if (!m_port || !m_port->isSerialPortOpening()) return 0;
  if (!FlushFileBuffers(m_port->getComHandleForSet())) {
    AfxMessageBox("Flush serial port buffer error");
    return 0;
  }
  return 1;
}

int CSerialPortWriteqv1OL::startWaitOWriteEvt() {
  if (!m_port) return 0;
  m_port->setSPEvtMask(0x1FF);
  if (m_evtThread.joinable()) return 1;
  m_evtStop = false;
  m_evtThread = std::thread([this] { waitOWriteEvt(); });
  return 1;
}

int CSerialPortWriteqv1OL::stopWaitOWriteEvt() {
  m_evtStop = true;
  if (m_evtThread.joinable()) {
    // Wake a wait in progress (the block's address only: the thread owns its fields); a wait
    // issued just after this sees the stop within its 100 ms slice.
    if (m_port && m_port->isSerialPortOpening()) CancelIoEx(m_port->getComHandleForSet(), &m_olEvt);
    m_evtThread.join();
  }
  return 1;
}

int CSerialPortWriteqv1OL::waitOWriteEvt() {
  CHeldMessages held;
  auto keepTexts = [&] {
    for (const CString& t : held.TakeTexts())
      if (m_port) m_port->appendEventText(t);
  };
  closeBlockEvent(m_lastHandle, m_olEvt);
  if (!newBlockEvent(m_olEvt)) return 0;
  int result = 1;
  while (!m_evtStop.load() && m_port && m_port->isSerialPortOpening()) {
    HANDLE h = m_port->getComHandleForSet();
    m_lastHandle = h;
    m_evtReceived = 0;
    if (WaitCommEvent(h, &m_evtReceived, &m_olEvt)) {
      m_port->setReceivedEvents(m_evtReceived);
      break;
    }
    if (GetLastError() != ERROR_IO_PENDING) {
      AfxMessageBox(errText("Wait com evt err:%d \n"));
      result = 0;
      break;
    }
    // Wait for the pending event instead of issuing a new wait at once.
    DWORD w = WAIT_TIMEOUT;
    while (!m_evtStop.load() && m_port->isSerialPortOpening() && (w = WaitForSingleObject(m_olEvt.hEvent, 100)) == WAIT_TIMEOUT) {
    }
    DWORD n = 0;
    if (w == WAIT_OBJECT_0 && GetOverlappedResult(h, &m_olEvt, &n, FALSE)) {
      m_port->setReceivedEvents(m_evtReceived);
      break;
    }
    cancelOverlapped(h, m_olEvt);
  }
  closeBlockEvent(m_lastHandle, m_olEvt);
  keepTexts();
  return result;
}

// ---- the set

CSerialPortReadWriteSetqv::CSerialPortReadWriteSetqv() {
  m_reader.setPort(&m_port);
  m_writer.setPort(&m_port);
}

CSerialPortReadWriteSetqv::~CSerialPortReadWriteSetqv() {
  // The writer's event thread uses the port, which is destroyed first.
  m_writer.stopWaitOWriteEvt();
}

namespace {
int showDialog(SerialPortSetDialog which, CSerialPortqv5PortEvents& port) {
  return g_dialogOpener && g_dialogOpener(which, port) == IDOK ? 1 : 0;
}
}  // namespace

int CSerialPortReadWriteSetqv::showSPcomstatInfoDlg() { return showDialog(SerialPortSetDialog::ComState, m_port); }
int CSerialPortReadWriteSetqv::showSPdcbSetDlg() { return showDialog(SerialPortSetDialog::DcbSetup, m_port); }
int CSerialPortReadWriteSetqv::showSPevtmaskDlg() { return showDialog(SerialPortSetDialog::EvtMask, m_port); }
int CSerialPortReadWriteSetqv::showSPevtwaitDlg() { return showDialog(SerialPortSetDialog::EvtWaitLog, m_port); }
int CSerialPortReadWriteSetqv::showSPtimeSetDlg() { return showDialog(SerialPortSetDialog::TimeoutSet, m_port); }

int CSerialPortReadWriteSetqv1Trig::sendTrigger(const CString& text) {
  return m_writer.sendCommand2SP(text) == 1 ? 1 : 0;
}

int CSerialPortReadWriteSetqv1Trig::testTrigger(const CString& text) {
  for (int i = 0; i < 10; ++i) {
    if (m_writer.sendCommand2SP(text) != 1) {
      AfxMessageBox("Error in open serial port");
      return 0;
    }
    m_writer.flushSPbuff();
  }
  return 1;
}

int CSerialPortReadWriteSetqv1Trig::testTrigger(const CString& text, int count, int log) {
  if (count <= 0) count = 10;
  CSerialLogqv serialLog;
  serialLog.setFileName("TriggerTest.txt");
  serialLog.recordDate();
  for (int i = 0; i < count; ++i) {
    if (m_writer.sendCommand2SP(text) != 1) return 0;
    m_writer.flushSPbuff();
    if (log) {
      serialLog.addTime(static_cast<int>(timeGetTime()));
      serialLog.addInfo(text);
    }
  }
  serialLog.saveLog();
  AfxMessageBox(CString::Formatted(CString("Test trigger :%d  error:%d"), count, 0));
  return 1;
}
