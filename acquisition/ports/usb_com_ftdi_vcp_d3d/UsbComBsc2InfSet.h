// Second layer of the converter record: line and USB settings applied to the open device,
// buffer purges, queue counts, COM name, chip ID, device type and versions.
#pragma once

#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc.h"

class CUsbComBsc2InfSet : public CUsbComBsc {
 public:
  CUsbComBsc2InfSet() = default;
  CUsbComBsc2InfSet(const CUsbComBsc2InfSet&) = default;
  CUsbComBsc2InfSet& operator=(const CUsbComBsc2InfSet&) = default;
  ~CUsbComBsc2InfSet() override = default;

  int seTimeOut(DWORD readMs, DWORD writeMs);
  // Applies the block: baud, (byte size, stop bits, parity), flow, DTR and RTS raised. The
  // block's parity field is sent, not its parity-check flag. Returns the last status.
  int setupP(const FTDCB& dcb, USHORT flowControl);
  int setupS();
  int setBaudRate(DWORD baud);
  int getModemStatus(FT_HANDLE& handle);
  int getDrivLibVers(DWORD& driverVersion, DWORD& libraryVersion);
  // Names the COM port of an open device from the library, of a closed one from the device
  // tree (a closed converter is not opened for it).
  int getComIdMakeName();
  int getChipID();
  int setEvent();
  int waitEvent();
  int purgeRT2clearBuf();
  int purgeW2clearBuf();
  int setLatency(UCHAR milliseconds);
  UCHAR getLatency(FT_HANDLE& handle);
  UCHAR getBitMode(FT_HANDLE& handle);
  int setBitMode(UCHAR mask, UCHAR mode);
  int setUsbParameters(DWORD inTransferSize);
  DWORD getNumBytes4read();
  int getDvcInfo();
  // Repeat the receive-task call until it succeeds, at most the reset-pipe retry count + 1
  // times; 1 when it succeeded, 0 when it kept failing or no device is open.
  int stopInTask();
  int restartInTask();

  // The texts of the device types and chip-ID statuses.
  static CString deviceTypeText(DWORD type);
  static CString chipIdStatusText(DWORD status, DWORD chipId);

 protected:
  // Repeats the call on the handle until it succeeds, at most retries + 1 times.
  int repeatTaskCall(FT_STATUS (*call)(FT_HANDLE), DWORD retries);
};
