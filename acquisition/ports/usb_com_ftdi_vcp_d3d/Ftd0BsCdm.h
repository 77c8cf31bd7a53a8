// The plain FTDI device manager: the same device list and bus searches as the facade, without
// questions to the user or dialogs, each search starting from an empty list.
#pragma once

#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FtdiDeviceList.h"

class CFtd0BsCdm {
 public:
  CFtd0BsCdm();
  CFtd0BsCdm(const CFtd0BsCdm&) = delete;
  CFtd0BsCdm& operator=(const CFtd0BsCdm&) = delete;
  virtual ~CFtd0BsCdm() = default;

  int cleanListDvc();
  int findAllDvcGetInfoArray(int open);
  int findAllDvcListSnDsLc4Idx(int open);
  int findAllDvcGetSnDsLcCp4Idx(int open);
  int findAllDvcGetDetails4Idx(int open);
  int getMakeComNames();
  int getChipID4Port();
  int openAllPorts();
  int closeAllPorts();
  CString traceLastError(FT_STATUS& status) const { return m_devices.traceLastError(status); }
  FT_STATUS checkStatus(FT_STATUS& status) const { return status; }
  int isOpen(int portIdx = -1) const { return m_devices.isOpen(portIdx); }
  CUsbComBscqv* getUsbCom(int portIdx = -1) const { return m_devices.getUsbCom(portIdx); }
  UsbComRecord holdUsbCom(int portIdx = -1) const { return m_devices.holdUsbCom(portIdx); }
  int clearBuf(int portIdx, int all) { return m_devices.purgeRT2clearBuf(portIdx, all); }
  int size() const { return m_devices.size(); }

  CFtdiDeviceList m_devices;
  DWORD m_dwAllPorts = 0;
  DWORD m_dwOpenAll = 0;
  char m_szChipIdVersion[100] = {};
  CString m_strSpare;
};

class CFtd0BsCdmqv : public CFtd0BsCdm {
 public:
  int config4Qzfm(int portIdx, int all) { return m_devices.config4Qzfm(portIdx, all); }
  int traceComErr(int portIdx, int all) { return m_devices.traceComErr(portIdx, all); }
  int resetDevice(int portIdx, int all) { return m_devices.resetDevices(portIdx, all); }
  int creatDvcTraceInfo() { return m_devices.creatDvcTraceInfo(); }
  int writeCmdUc1(UCHAR command, DWORD waitMs, int portIdx, int all) {
    return m_devices.writeCmdUc1(command, waitMs, portIdx, all);
  }
  DWORD readWait(void* buffer, DWORD& position, DWORD capacity, DWORD stepMs, DWORD timeoutMs, int portIdx, int all) {
    return m_devices.readWait(buffer, position, capacity, stepMs, timeoutMs, portIdx, all);
  }
  // As the facade's, but returns the last status.
  int setConfig(int portIdx, int all);
  CString traceComInfo();
  CString getTraceComInfo() { return m_devices.getTraceComInfo(); }
};
