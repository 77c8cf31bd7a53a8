// The list of converter records that the facade and the plain manager keep, and the batch
// operations both offer: one implementation for the two classes.
#pragma once

#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"

#include <memory>
#include <vector>

// Records are shared handles: a driver that holds one (holdUsbCom) keeps it alive when the
// list is cleaned or searched again.
using UsbComRecord = std::shared_ptr<CUsbComBscqv>;

// What the library's lists report about the device at an index, into a record; each returns
// the status of its last call. A handle the list shows is never copied: it belongs to whoever
// opened it, and a record closes the handle it holds.
FT_STATUS fillFromListDevices(DWORD index, CUsbComBscqv& record);
FT_STATUS fillFromChipIdLibrary(DWORD index, CUsbComBscqv& record);
FT_STATUS fillFromDetail(DWORD index, CUsbComBscqv& record);
void fillFromNode(const FT_DEVICE_LIST_INFO_NODE& node, CUsbComBscqv& record);

class CFtdiDeviceList {
 public:
  std::vector<UsbComRecord> m_list;
  int m_nCurrentPort = -1;
  DWORD m_dwDeviceCount = 0;
  FT_STATUS m_ftStatus = FT_OK;

  int size() const { return static_cast<int>(m_list.size()); }
  // The record at a position, null outside the list.
  CUsbComBscqv* at(int index) const;
  // The index clamped into the list (-1 = current, which itself clamps; negative: first).
  int clamp(int index) const;
  // The positions a batch operation covers: all, or the one given (none when outside).
  std::vector<int> selection(int portIdx, int all, bool clampFirst) const;
  void clean();

  int isOpen(int portIdx) const;
  CUsbComBscqv* getUsbCom(int portIdx) const;
  UsbComRecord holdUsbCom(int portIdx) const;
  int purgeRT2clearBuf(int portIdx, int all);
  int config4Qzfm(int portIdx, int all);
  int config4OpenBci(int portIdx, int all);
  // Sends the line settings (no time-outs) to every selected open device. Sets allOk false
  // when any setting failed or no selected device was open; returns the last status.
  FT_STATUS setConfig(int portIdx, int all, bool& allOk);
  int traceComErr(int portIdx, int all);
  int resetDevices(int portIdx, int all);
  int resetPorts(int portIdx, int all);
  int cyclePorts(int portIdx, int all, int reopen);
  int creatDvcTraceInfo();
  int writeCmdUc1(UCHAR command, DWORD waitMs, int portIdx, int all);
  DWORD readWait(void* buffer, DWORD& position, DWORD capacity, DWORD stepMs, DWORD timeoutMs, int portIdx, int all);
  CString traceComInfo(DWORD& flagsNibble);
  CString getTraceComInfo();
  CString traceLastError(FT_STATUS status) const;
};
