// CWinUsbDevice: the USB trigger device. It opens the port list's selected record by its path or
// by its interface GUID, finds the bulk pipes of interface 0 and writes each trigger value as 4
// little-endian bytes to the bulk OUT pipe with a deadline (archive "WIN_USB_STIM").
#pragma once

#include "afx/Archive.h"
#include "usb/UsbDevice.h"

#include <cstdint>
#include <memory>

class CStimUsbPort;
class CMeUsbPort;
class CWnd;

class CWinUsbDevice {
 public:
  static constexpr int kVersion = 20140821;
  static constexpr int kDevicePathUnits = 260;
  // How long one trigger write may take before it is given up (ms).
  static constexpr int kWriteTimeoutMs = 100;

  CWinUsbDevice();
  ~CWinUsbDevice();  // closes the device when it is open
  CWinUsbDevice(const CWinUsbDevice&) = delete;
  CWinUsbDevice& operator=(const CWinUsbDevice&) = delete;

  // 0 nothing opened; 1 device open, interface not claimed; 2 interface claimed.
  int openPort(int byGuid, int fallback);
  int openByPath();
  int openByGuid();
  // 1 when the device was open; 0 otherwise.
  int close();
  // 1 when the 4 bytes went to the device by the deadline; 0 when the device is closed, has no
  // bulk OUT pipe or the write failed or timed out (lastStatus says which).
  int writeTrig(int value);
  // count (at least 1) writes of value, the k-th at t0 + k * intervalMs; value steps by
  // stepValue after each when step is set; dialog->UpdateData(FALSE) after each write.
  int testTrigger(int& value, int count, bool step, int stepValue, int intervalMs, CWnd* dialog);
  int serialize(CArchive& ar);

  // Sets fields 1-9 (state, handles, speed and pipe ids) to zero.
  void clear();
  bool hasHandle() const { return m_hDevice != nullptr; }
  usb::Status lastStatus() const { return m_lastStatus; }

  int m_state = 0;
  std::unique_ptr<usb::Device> m_hDevice;  // the opened device (file handle and interface)
  bool m_hWinUsb = false;                  // the interface is claimed
  char16_t m_devicePath[kDevicePathUnits] = {};
  uint8_t m_deviceSpeed = 0;
  uint8_t m_lastPipeId = 0;
  uint8_t m_bulkInPipe = 0;
  uint8_t m_bulkOutPipe = 0;
  uint8_t m_interruptPipe = 0;
  usb::InterfaceInfo m_interfaceDescriptor;
  CStimUsbPort* m_pPortList = nullptr;  // not owned
  int m_pinMode = 0;
  int m_reserved[9] = {};
  int m_guidFirst = 1;

 private:
  CMeUsbPort* selectedRecord() const;
  int openLocated(const std::string& locator, bool reportShare);
  int initInterface();
  usb::Status m_lastStatus = usb::Status::ok;
};
