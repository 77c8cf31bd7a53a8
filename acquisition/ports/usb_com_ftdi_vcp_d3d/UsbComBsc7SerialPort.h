// Last layers of the converter record: the hand-over of the converter to a COM-port object
// (the serial-port library's port on its virtual COM port, or the Win32-style port object),
// and the complete record with its ready-made line configurations.
#pragma once

#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc6ReadWrite.h"

class CUsbComBsc7SerialPort : public CUsbComBsc6ReadWrite {
 public:
  CUsbComBsc7SerialPort() = default;
  CUsbComBsc7SerialPort(const CUsbComBsc7SerialPort&) = default;
  CUsbComBsc7SerialPort& operator=(const CUsbComBsc7SerialPort&) = default;
  ~CUsbComBsc7SerialPort() override = default;

  int usb2Vcp();
  int usb2Wcp();
};

class CUsbComBscqv : public CUsbComBsc7SerialPort {
 public:
  CUsbComBscqv() = default;
  CUsbComBscqv(const CUsbComBscqv&) = default;
  CUsbComBscqv& operator=(const CUsbComBscqv&) = default;
  ~CUsbComBscqv() override = default;

  int config4Qzfm();
  int config4OpenBci();
  // 0 with no device open; 1 when every setting took, 0 when any failed (all are tried).
  int setConfig();
};
