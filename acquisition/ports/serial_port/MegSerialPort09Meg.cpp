// Line presets for EEG boards and the device I/O that takes the path of the open mode.
#include "acquisition/ports/serial_port/MegSerialPort09Meg.h"

#include "acquisition/ports/serial_port/MegSerialPortDetail.h"

#include <cstring>

// Fits an open port to an EEG board and sends each read or write down the synchronous or the
// overlapped path, chosen by m_nSynchronous. Both presets read the driver's current DCB, change
// only rate and frame, and write it back, so the port must be open first. When a step fails here,
// the error text is set and the handle dropped, while setupCom4OpenBci returns 0 and keeps the
// handle.
int CMegSerialPort08Eeg::setupCom4Eeg(DWORD baud) {
  if (!isOpen()) return 0;
  std::memset(&m_dcb, 0, sizeof m_dcb);
  m_dcb.DCBlength = 28;
  bool ok = GetCommState(m_hCom, &m_dcb);
  if (ok) {
    m_dcb.fParity = 0;
    m_dcb.BaudRate = baud;
    m_dcb.ByteSize = 8;
    m_dcb.Parity = NOPARITY;
    m_dcb.StopBits = ONESTOPBIT;
    ok = SetCommState(m_hCom, &m_dcb) && SetupComm(m_hCom, 1024, 8192) && SetCommMask(m_hCom, 0);
  }
  if (ok) return 1;
  m_strLastError.set(
      CString::Formatted(u"The Port %s is not available. Please select another Com-Port.", m_strPortName));
  dropHandle();
  return 0;
}

int CMegSerialPort08Eeg::setupCom4OpenBci() {
  if (!isOpen()) return 0;
  std::memset(&m_dcb, 0, sizeof m_dcb);
  m_dcb.DCBlength = 28;
  // m_dcb was cleared just before, so after a failed read it no longer holds the earlier settings.
  if (!GetCommState(m_hCom, &m_dcb)) return 0;
  m_dcb.fParity = 0;
  m_dcb.BaudRate = 115200;
  m_dcb.ByteSize = 8;
  m_dcb.Parity = NOPARITY;
  m_dcb.StopBits = ONESTOPBIT;
  return SetCommState(m_hCom, &m_dcb) ? 1 : 0;
}

int CMegSerialPort09Meg::readEegWait(BYTE* data, DWORD& len, DWORD capacity, DWORD step, DWORD total) {
  // step matters only on the synchronous path; the overlapped read takes the total time alone.
  if (m_nSynchronous) return readSynEegWait(data, len, capacity, step, total);
  return readOlpEegWait(data, len, capacity, total);
}

CStringA CMegSerialPort09Meg::readWaitAll2StrA(DWORD step, DWORD total) {
  if (m_nSynchronous) return readSynWaitAll2StrA(step, total);
  return readOlpWaitAll2StrA(total);
}

DWORD CMegSerialPort09Meg::writeCmdC(const char* data, DWORD n, DWORD wait) {
  return m_nSynchronous ? writeSynWaitCmdC(data, n, wait) : writeOlpCmdC(data, n, wait);
}

int CMegSerialPort09Meg::writeCmdUc1(BYTE b, DWORD wait) {
  return m_nSynchronous ? writeSynWaitCmdUc1(b, wait) : writeOlpCmdUc1(b, wait);
}

DWORD CMegSerialPort09Meg::writeCmdUca(BYTE* data, UINT n, DWORD wait) {
  if (m_nSynchronous) return static_cast<DWORD>(writeSynWaitCmdUca(data, n, wait));
  return writeOlpCmdUca(data, n, wait);
}

int CMegSerialPort09Meg::writeFile() { return m_nSynchronous ? 0 : writeOLFile(); }

int CMegSerialPort09Meg::writeString2Port() { return m_nSynchronous ? 0 : writeOLString2Port(); }

DWORD CMegSerialPort09Meg::getNumBytes4read() {
  // A closed port and an empty queue both give 0, so the caller needs isOpen() to tell them apart.
  if (!isOpen()) return 0;
  return getReadInQueSize();
}

DWORD CMegSerialPort09Meg::getNumBytes4readWait(DWORD step, DWORD total) {
  const int n = serialStepWait(step, total, [this] { return static_cast<int>(getNumBytes4read()); });
  // A negative result is turned into 0 before the cast; -1 would otherwise become 4294967295
  // bytes.
  return n > 0 ? static_cast<DWORD>(n) : 0;
}

int CMegSerialPort09Meg::wait4Read(DWORD ms) {
  if (!isOpen()) return 0;
  // Sleeps the full time without looking at the input, so 1 means the port was open, not that data
  // came.
  serial_port_detail::sleepMs(ms);
  return 1;
}

DWORD CMegSerialPort09Meg::wait4Write(DWORD ms) {
  if (!isOpen()) return 0;
  serial_port_detail::sleepMs(ms);
  return ms;
}

int CMegSerialPort09Meg::unGetChar(char) { return 1; }
