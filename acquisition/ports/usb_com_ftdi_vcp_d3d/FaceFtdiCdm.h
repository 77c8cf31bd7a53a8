// The facade through which the acquisition drivers find, open, configure and close FTDI
// converters: the device list, four bus searches, batch operations and the manager dialog.
#pragma once

#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FtdiDeviceList.h"

class CDlgUsbComManager;
class CFaceFtdiCdmqv;
class CWnd;

class CFaceFtdiCdm {
 public:
  CFaceFtdiCdm();
  CFaceFtdiCdm(const CFaceFtdiCdm&) = delete;
  CFaceFtdiCdm& operator=(const CFaceFtdiCdm&) = delete;
  virtual ~CFaceFtdiCdm();

  int cleanListDvc();
  int check4findDvcs(int cleanWithoutAsking);
  int findAllDvcGetInfoArray(int open, int cleanWithoutAsking);
  int findAllDvcListSnDsLc4Idx(int open, int cleanWithoutAsking);
  int findAllDvcGetSnDsLcCp4Idx(int open, int cleanWithoutAsking);
  int findAllDvcGetDetails4Idx(int open, int cleanWithoutAsking);
  // Lists the converters and names their COM ports without opening any of them; the open
  // argument is accepted for the callers and not acted on (open the records you use).
  int findOpenAllDvcPortAllInfo(int open);
  int openPortIdx();
  int openAllPorts();
  int closeAllPorts();
  // The listed record with exactly the identity asked (serial number if given, else
  // description, else location, else index), or a new record opened with it, or null.
  CUsbComBscqv* openPro(const char* serialNumber, const char* description, DWORD locationId, int deviceIndex);
  int isOpen(int portIdx = -1) const { return m_devices.isOpen(portIdx); }
  CUsbComBscqv* getUsbCom(int portIdx = -1) const { return m_devices.getUsbCom(portIdx); }
  // The record as a shared handle: it outlives a later search or cleaning of the list.
  UsbComRecord holdUsbCom(int portIdx = -1) const { return m_devices.holdUsbCom(portIdx); }
  int purgeRT2clearBuf(int portIdx, int all) { return m_devices.purgeRT2clearBuf(portIdx, all); }
  CString getPortName(int portIdx = -1) const;
  int getPortIdCurrent() const { return m_devices.m_nCurrentPort; }
  int setCurrentPortID(int portIdx);
  int getMakeComNames();
  int getChipID4Port();
  int getDvcInfoVidPid() { return getChipID4Port(); }
  int hasDvcInfo() const;
  CString traceLastError() const { return m_devices.traceLastError(m_devices.m_ftStatus); }
  FT_STATUS checkStatus(FT_STATUS& status) const { return status; }
  CString traceComInfo() { return m_devices.traceComInfo(m_dwFlagsNibble); }
  int size() const { return m_devices.size(); }
  DWORD deviceCount() const { return m_devices.m_dwDeviceCount; }

  CFtdiDeviceList m_devices;
  DWORD m_dwFlagsNibble = 0;
  char m_szChipIdVersion[100] = {};
  CString m_strSpare;
  CDlgUsbComManager* m_pDlgManager = nullptr;

 protected:
  // The shared part of the searches, after check4findDvcs: the count, then fill(i, record)
  // for each device on the record at the next list position (made when missing); a fill that
  // returns false leaves the device out.
  template <class Fill>
  int search(FT_STATUS countStatus, DWORD count, Fill fill);
};

class CFaceFtdiCdm02Set : public CFaceFtdiCdm {
 public:
  ~CFaceFtdiCdm02Set() override = default;
  int config4Qzfm(int portIdx, int all) { return m_devices.config4Qzfm(portIdx, all); }
  int config4OpenBci(int portIdx, int all) { return m_devices.config4OpenBci(portIdx, all); }
  // 1 when every selected open device took every setting, else 0.
  int setConfig(int portIdx, int all);
  int traceComErr(int portIdx, int all) { return m_devices.traceComErr(portIdx, all); }
  int resetDevices(int portIdx, int all) { return m_devices.resetDevices(portIdx, all); }
  int resetPorts(int portIdx, int all) { return m_devices.resetPorts(portIdx, all); }
  int cyclePorts(int portIdx, int all, int reopen) { return m_devices.cyclePorts(portIdx, all, reopen); }
  CString getTraceComInfo() { return m_devices.getTraceComInfo(); }
  int creatDvcTraceInfo() { return m_devices.creatDvcTraceInfo(); }
};

class CFaceFtdiCdm03Rw : public CFaceFtdiCdm02Set {
 public:
  ~CFaceFtdiCdm03Rw() override = default;
  int writeCmdUc1(UCHAR command, DWORD waitMs, int portIdx, int all) {
    return m_devices.writeCmdUc1(command, waitMs, portIdx, all);
  }
  DWORD readWait(void* buffer, DWORD& position, DWORD capacity, DWORD stepMs, DWORD timeoutMs, int portIdx, int all) {
    return m_devices.readWait(buffer, position, capacity, stepMs, timeoutMs, portIdx, all);
  }
};

class CFaceFtdiCdm09File : public CFaceFtdiCdm03Rw {
 public:
  ~CFaceFtdiCdm09File() override = default;
};

// The manager dialog is built by the dialog layer, which installs these functions; without
// them the openers show nothing and return null.
struct UsbComManagerDialogCalls {
  CDlgUsbComManager* (*showModeless)(CFaceFtdiCdmqv& face, CDlgUsbComManager* existing) = nullptr;
  CUsbComBscqv* (*runModal)(CFaceFtdiCdmqv& face) = nullptr;
  void (*destroy)(CDlgUsbComManager* dialog) = nullptr;
};
void setUsbComManagerDialogCalls(const UsbComManagerDialogCalls& calls);

class CFaceFtdiCdmqv : public CFaceFtdiCdm09File {
 public:
  ~CFaceFtdiCdmqv() override;
  CDlgUsbComManager* showDlgUsbComManagerStd(CDlgUsbComManager* dialog = nullptr, CWnd* parent = nullptr);
  CUsbComBscqv* showDlgUsbComManagerModal(CDlgUsbComManager* dialog = nullptr);
};
