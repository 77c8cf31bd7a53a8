// The Bluetooth facade: one BLE access object and one BLE UART link, and a serial port that is
// read for a while and whose bytes are dropped.
#pragma once

#include "BlueToothLe.h"

#include "afx/String.h"

class CFaceBluetooth {
 public:
  CFaceBluetooth() = default;
  virtual ~CFaceBluetooth() = default;
  CFaceBluetooth(const CFaceBluetooth&) = default;
  CFaceBluetooth& operator=(const CFaceBluetooth&) = default;

  int getBlueToothInfo() { return 1; }
  // Reads the set port in passes of 100 ms and drops what arrives; 0. Without a port set, or
  // when the port is not a serial line, nothing is opened.
  int openPort();

  // "COMn" (through the COM alias table) or a tty device path.
  void setPortName(const CString& name) { m_portName = name; }
  const CString& getPortName() const { return m_portName; }
  void setReadPasses(int passes) { m_readPasses = passes > 0 ? passes : 0; }
  // Bytes that the last openPort received (and dropped).
  long long getLastBytesRead() const { return m_lastBytesRead; }

  CBlueToothLeqv m_blueToothLe;
  CBleUartOpenBciqv m_bleUart;

 private:
  CString m_portName;
  int m_readPasses = 100;
  long long m_lastBytesRead = 0;
};

class CFaceBluetoothqv : public CFaceBluetooth {
 public:
  CFaceBluetoothqv() = default;
  ~CFaceBluetoothqv() override = default;
  CFaceBluetoothqv(const CFaceBluetoothqv&) = default;
  CFaceBluetoothqv& operator=(const CFaceBluetoothqv&) = default;
};
