// Bluetooth LE access: the GATT walk of one device, chosen by its address, that subscribes to
// its notifiable characteristics and reads its readable ones (CBlueToothLe, CBlueToothLeqv),
// and the BLE UART link class (CBleUartOpenBci, CBleUartOpenBciqv).
#pragma once

#include "afx/String.h"

#include <string>

// What the last walk did.
struct BleWalkResult {
  int characteristics = 0;  // of the first service
  int subscribed = 0;       // StartNotify calls that succeeded
  int read = 0;             // ReadValue calls that succeeded
  int notifications = 0;    // value changes received while listening
};

class CBlueToothLe {
 public:
  CBlueToothLe();
  virtual ~CBlueToothLe();
  CBlueToothLe(const CBlueToothLe&) = default;
  CBlueToothLe& operator=(const CBlueToothLe&) = default;

  // Finds the device by its address and lets it go again; 0.
  int getBle2();
  // The walk, reading every readable characteristic: 0 on success, 1 when the device was not
  // found or a call failed.
  int getBtDvcInfo();

  // The device: its Bluetooth address ("AA:BB:CC:DD:EE:FF"); nothing is opened without one.
  void setDeviceAddress(const CString& address) { m_deviceAddress = address; }
  const CString& getDeviceAddress() const { return m_deviceAddress; }
  // The bus that carries BlueZ: "" for the system bus, else a D-Bus address.
  void setBusAddress(const std::string& address) { m_busAddress = address; }
  // The bound of every single call, and how long the subscriptions stay before they stop.
  void setCallTimeoutMs(int ms) { m_callTimeoutMs = ms > 0 ? ms : 1; }
  void setListenMs(int ms) { m_listenMs = ms > 0 ? ms : 0; }
  int getListenMs() const { return m_listenMs; }

  const BleWalkResult& getLastWalk() const { return m_lastWalk; }
  const CString& getLastError() const { return m_lastError; }

 protected:
  // readNotifiable false: a characteristic that is both readable and notifiable is not read.
  // 0 on success, 1 on a failure.
  int walkGatt(bool readNotifiable);

 private:
  CString m_deviceAddress;
  std::string m_busAddress;
  int m_callTimeoutMs;
  int m_listenMs;
  BleWalkResult m_lastWalk;
  CString m_lastError;
};

class CBlueToothLeqv : public CBlueToothLe {
 public:
  CBlueToothLeqv() = default;
  ~CBlueToothLeqv() override = default;
  CBlueToothLeqv(const CBlueToothLeqv&) = default;
  CBlueToothLeqv& operator=(const CBlueToothLeqv&) = default;

  // The walk, reading only the readable characteristics that are not notifiable; 0.
  int linkBle();
};

// The BLE UART link: no members and no operations of its own.
class CBleUartOpenBci {
 public:
  CBleUartOpenBci() = default;
  virtual ~CBleUartOpenBci() = default;
  CBleUartOpenBci(const CBleUartOpenBci&) = default;
  CBleUartOpenBci& operator=(const CBleUartOpenBci&) = default;
};

class CBleUartOpenBciqv : public CBleUartOpenBci {
 public:
  CBleUartOpenBciqv() = default;
  ~CBleUartOpenBciqv() override = default;
  CBleUartOpenBciqv(const CBleUartOpenBciqv&) = default;
  CBleUartOpenBciqv& operator=(const CBleUartOpenBciqv&) = default;
};
