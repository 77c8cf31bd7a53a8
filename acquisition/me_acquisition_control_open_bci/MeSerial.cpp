// CMeSerial on the communications calls of platform/comm (termios underneath).
#include "MeSerial.h"

#include "comm/Comm.h"

CMeSerial::CMeSerial(const CStringW& portName) : m_strPortName(portName) {}

CMeSerial::~CMeSerial() { close_serial_port(); }

int CMeSerial::open_serial_port() {
  // Opening again first closes the earlier handle, which would otherwise be lost.
  if (m_hPort != nullptr) close_serial_port();
  HANDLE h = CreateFileW(m_strPortName.GetString(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // Neither failure value is stored, so a non-null m_hPort means an open port, which the other
  // methods test.
  if (h == INVALID_HANDLE_VALUE || h == nullptr) return -1;
  m_hPort = h;
  return 0;
}

int CMeSerial::set_serial_port_settings(int timeout) {
  if (m_hPort == nullptr) return -2;
  // The current settings are read first so that the fields not set below keep their values.
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(m_hPort, &dcb)) {
    close_serial_port();
    return -2;
  }
  dcb.BaudRate = CBR_115200;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  if (!SetCommState(m_hPort, &dcb)) {
    close_serial_port();
    return -3;
  }
  const DWORD t = timeout < 0 ? 0 : static_cast<DWORD>(timeout);
  // In order: read gap, read per byte, read constant, write per byte, write constant, in ms. With
  // t = 1000, reading 10 bytes may take 10 * 100 + 1000 = 2000 ms and writing 10 bytes 10 * 10 +
  // 50 = 150 ms.
  COMMTIMEOUTS timeouts{t, 100, t, 10, 50};
  if (!SetCommTimeouts(m_hPort, &timeouts)) {
    close_serial_port();
    return -4;
  }
  return 0;
}

int CMeSerial::read_from_serial_port(void* buf, int len) {
  if (m_hPort == nullptr || buf == nullptr || len <= 0) return 0;
  DWORD got = 0;
  if (!ReadFile(m_hPort, buf, static_cast<DWORD>(len), &got, nullptr)) return 0;
  return static_cast<int>(got);
}

int CMeSerial::send_to_serial_port(const void* data, int len) {
  if (m_hPort == nullptr || data == nullptr || len <= 0) return 0;
  DWORD put = 0;
  if (!WriteFile(m_hPort, data, static_cast<DWORD>(len), &put, nullptr)) return 0;
  return static_cast<int>(put);
}

int CMeSerial::close_serial_port() {
  if (m_hPort != nullptr) CloseHandle(m_hPort);
  m_hPort = nullptr;
  return 0;
}
