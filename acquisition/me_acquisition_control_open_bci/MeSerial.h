// The EEG board's serial port: opened by name, 115200 baud 8N1 with read and write time-outs.
#pragma once

#include "afx/String.h"

class CMeSerial {
 public:
  CMeSerial() = default;
  explicit CMeSerial(const CStringW& portName);
  ~CMeSerial();
  CMeSerial(const CMeSerial&) = delete;
  CMeSerial& operator=(const CMeSerial&) = delete;

  // 0, or -1 when the device cannot be opened (the port stays closed).
  int open_serial_port();
  // 0, or -2 (settings not read), -3 (settings refused), -4 (time-outs refused); on failure the
  // port is closed.
  int set_serial_port_settings(int timeout);
  // Bytes read (0 on failure or when nothing came within the time-outs).
  int read_from_serial_port(void* buf, int len);
  // Bytes written, 0 on failure.
  int send_to_serial_port(const void* data, int len);
  int close_serial_port();
  bool is_port_open() const { return m_hPort != nullptr; }
  CStringW get_port_name() const { return m_strPortName; }

  CStringW m_strPortName;
  void* m_hPort = nullptr;
};
