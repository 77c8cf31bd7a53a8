// The record of one FTDI USB-serial converter reached through the bridge-chip calls: what the
// device lists report, the line settings the later layers apply, the open handle, the last
// status; opens by index or by exact identity, close, reset and cycle.
#pragma once

#include "afx/String.h"
#include "ftd2xx/Ftd2xx.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/Utility4UsbCom.h"

#include <memory>

class CEvent;
class CMegSerialPortqv;
class CSerialPortFtdqv;

// Owned port objects of the converter's other access paths, destroyed where their types are
// complete.
struct UsbComVcpDeleter {
  void operator()(CMegSerialPortqv* port) const;
};
struct UsbComWcpDeleter {
  void operator()(CSerialPortFtdqv* port) const;
};

class CUsbComBsc {
 public:
  CUsbComBsc();
  // Copies every field but the handle, the event and the two port objects: a copy is closed
  // and owns nothing, so that one device is never closed twice.
  CUsbComBsc(const CUsbComBsc& other);
  CUsbComBsc& operator=(const CUsbComBsc& other);
  virtual ~CUsbComBsc();

  int initParam();
  // With a device open asks "The port is opened, close it?": Yes closes (1), No keeps it (0).
  int check4open();
  int setDvcListInfoNode(const FT_DEVICE_LIST_INFO_NODE& node);
  int openIdx();
  // Opens by the record's identity, exactly: the serial number when it has one, else the
  // description, else the location; an empty identity is refused without a library call.
  int openSnDsLc();
  int openIdxSnDsLc();
  int openPro(const char* serialNumber, const char* description, DWORD locationId, int deviceIndex);
  // The status of the close (0 = closed); the stored status when nothing was open.
  int closeDvc();
  int resetDevice();
  int resetPort();
  int cyclePort(int reopen);
  int rescan();
  int reLoad(WORD vendorId, WORD productId);
  int reTryPipe(DWORD count);
  // The library's text of the last status, kept as the record's last error text; shown in a
  // message box when `show` is non-zero.
  int traceFtdError(int show);
  int isOpen();
  int isOpenSyn() { return isOpen(); }
  int dvcID2VidPid(DWORD deviceId);
  int hasSnDscLoc() const;

  // The library's text of the last failure that traceFtdError fetched.
  const CString& lastErrorText() const { return m_strLastError; }

 protected:
  FT_HANDLE openLin(const FT_DEVICE_LIST_INFO_NODE& node, int kind);
  // Line settings 115200 baud, 8 data bits, one stop bit, no parity, no flow control.
  void setLine115200N81();
  // openSnDsLc when the record has an identity, else openIdx.
  int openExact();
  // Exact open by one kind (FT_OPEN_BY_*); an empty value is refused.
  int openByKind(DWORD kind);
  void sleepMs(DWORD ms) const;

 public:
  FT_HANDLE m_ftHandle = nullptr;
  DWORD m_dwInfoType = 0;
  DWORD m_dwListType = 0;
  DWORD m_dwListFlags = 0;
  DWORD m_dwDeviceID = 0;
  DWORD m_dwChipID = 0;
  DWORD m_dwLocationID = 0;
  char m_szSerialNumber[16] = {};
  char m_szDescription[64] = {};
  int m_nDeviceIndex = -1;
  DWORD m_dwVendorID = 0;
  DWORD m_dwProductID = 0;
  DWORD m_dwListed = 0;
  DWORD m_dwInUse = 0;
  DWORD m_dwBaudRate = 115200;
  UCHAR m_ucWordLength = FT_BITS_8;
  UCHAR m_ucStopBits = FT_STOP_BITS_1;
  UCHAR m_ucParity = FT_PARITY_NONE;
  USHORT m_usFlowControl = FT_FLOW_NONE;
  UCHAR m_ucXon = 0;
  UCHAR m_ucXoff = 0;
  DWORD m_dwReadTimeout = 1000;
  DWORD m_dwWriteTimeout = 1000;
  CString m_strSpare;
  int m_nSpare = -1;
  DWORD m_dwResetPipeRetry = 50;
  std::unique_ptr<CEvent> m_hEvent;
  DWORD m_dwEventMask = 0;
  DWORD m_dwEventWait = 0;
  unsigned char m_readBuffer[4096] = {};
  CString m_strErrorLog;
  CString m_strChipID;
  FT_STATUS m_ftStatus = FT_OK;
  CString m_strDeviceType;
  CString m_strChipIdVersion;
  DWORD m_dwSpare = 0;
  int m_nComPort = 0;
  CString m_strComPort;
  std::unique_ptr<CMegSerialPortqv, UsbComVcpDeleter> m_pVcpPort;
  std::unique_ptr<CSerialPortFtdqv, UsbComWcpDeleter> m_pW32Port;
  CUtility4UsbCom m_utility;
  int m_nListRow = -1;

 private:
  CString m_strLastError;
};
