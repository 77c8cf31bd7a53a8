#include "acquisition/ports/usb_com_ftdi_vcp_d3d/FtdiDeviceList.h"

#include "afx/Clock.h"
#include "ftd2xx/FtChipId.h"

#include <algorithm>
#include <cstring>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

std::string formatA(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatA(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

const char* listTypeName(DWORD type) {
  switch (type) {
    case FT_DEVICE_BM: return "  FT_DEVICE_BM  \n";
    case FT_DEVICE_AM: return "  FT_DEVICE_AM  \n";
    case FT_DEVICE_100AX: return "  FT_DEVICE_100AX  \n";
    case FT_DEVICE_2232C: return "  FT_DEVICE_2232C  \n";
    case FT_DEVICE_232R: return "  FT_DEVICE_232R  \n";
    default: return "  FT_DEVICE_UNKNOWN  \n";
  }
}

// The COM port name without the device prefix "\\.\".
std::string comNameText(const CString& name) {
  CString text = name;
  text.Replace(CString("\\\\.\\"), CString(""));
  return CStringA(text).GetString();
}

}  // namespace

void fillFromNode(const FT_DEVICE_LIST_INFO_NODE& node, CUsbComBscqv& r) {
  FT_HANDLE own = r.m_ftHandle;
  r.setDvcListInfoNode(node);
  r.m_ftHandle = own;
}

FT_STATUS fillFromListDevices(DWORD index, CUsbComBscqv& r) {
  void* arg = reinterpret_cast<void*>(static_cast<uintptr_t>(index));
  char text[64] = {};
  FT_ListDevices(arg, text, FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER);
  std::memcpy(r.m_szSerialNumber, text, sizeof r.m_szSerialNumber - 1);
  r.m_szSerialNumber[sizeof r.m_szSerialNumber - 1] = 0;
  std::memset(text, 0, sizeof text);
  FT_ListDevices(arg, text, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION);
  std::memcpy(r.m_szDescription, text, sizeof r.m_szDescription - 1);
  r.m_szDescription[sizeof r.m_szDescription - 1] = 0;
  return FT_ListDevices(arg, &r.m_dwLocationID, FT_LIST_BY_INDEX | FT_OPEN_BY_LOCATION);
}

FT_STATUS fillFromChipIdLibrary(DWORD index, CUsbComBscqv& r) {
  FTID_GetDeviceSerialNumber(index, r.m_szSerialNumber, sizeof r.m_szSerialNumber);
  r.m_szSerialNumber[sizeof r.m_szSerialNumber - 1] = 0;
  FTID_GetDeviceDescription(index, r.m_szDescription, sizeof r.m_szDescription);
  r.m_szDescription[sizeof r.m_szDescription - 1] = 0;
  FTID_GetDeviceLocationID(index, &r.m_dwLocationID);
  return FTID_GetDeviceChipID(index, &r.m_dwChipID);
}

FT_STATUS fillFromDetail(DWORD index, CUsbComBscqv& r) {
  FT_DEVICE_LIST_INFO_NODE node{};
  const FT_STATUS s = FT_GetDeviceInfoDetail(index, &node.Flags, &node.Type, &node.ID, &node.LocId, node.SerialNumber,
                                             node.Description, &node.ftHandle);
  if (FT_SUCCESS(s)) fillFromNode(node, r);
  return s;
}

CUsbComBscqv* CFtdiDeviceList::at(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  return m_list[static_cast<std::size_t>(index)].get();
}

int CFtdiDeviceList::clamp(int index) const {
  if (m_list.empty()) return -1;
  if (index == -1) index = m_nCurrentPort;
  return std::clamp(index, 0, size() - 1);
}

std::vector<int> CFtdiDeviceList::selection(int portIdx, int all, bool clampFirst) const {
  std::vector<int> covered;
  if (m_list.empty()) return covered;
  if (all) {
    for (int i = 0; i < size(); ++i) covered.push_back(i);
  } else if (clampFirst) {
    covered.push_back(std::clamp(portIdx, 0, size() - 1));
  } else if (portIdx >= 0 && portIdx < size()) {
    covered.push_back(portIdx);
  }
  return covered;
}

void CFtdiDeviceList::clean() {
  m_list.clear();
  m_nCurrentPort = -1;
}

int CFtdiDeviceList::isOpen(int portIdx) const {
  if (portIdx == -1) portIdx = m_nCurrentPort;
  CUsbComBscqv* r = at(portIdx);
  return r && r->m_ftHandle ? 1 : 0;
}

CUsbComBscqv* CFtdiDeviceList::getUsbCom(int portIdx) const { return at(clamp(portIdx)); }

UsbComRecord CFtdiDeviceList::holdUsbCom(int portIdx) const {
  const int i = clamp(portIdx);
  return i < 0 ? nullptr : m_list[static_cast<std::size_t>(i)];
}

int CFtdiDeviceList::purgeRT2clearBuf(int portIdx, int all) {
  const std::vector<int> covered = selection(portIdx, all, true);
  for (int i : covered) at(i)->purgeRT2clearBuf();
  return static_cast<int>(covered.size()) + 1;
}

int CFtdiDeviceList::config4Qzfm(int portIdx, int all) {
  const std::vector<int> covered = selection(portIdx, all, false);
  for (int i : covered) at(i)->config4Qzfm();
  return static_cast<int>(covered.size()) + 1;
}

int CFtdiDeviceList::config4OpenBci(int portIdx, int all) {
  const std::vector<int> covered = selection(portIdx, all, false);
  for (int i : covered) at(i)->config4OpenBci();
  return static_cast<int>(covered.size()) + 1;
}

FT_STATUS CFtdiDeviceList::setConfig(int portIdx, int all, bool& allOk) {
  FT_STATUS first = FT_OK;
  bool any = false;
  auto note = [&](FT_STATUS s) {
    m_ftStatus = s;
    if (FT_SUCCESS(first)) first = s;
  };
  for (int i : selection(portIdx, all, false)) {
    CUsbComBscqv* r = at(i);
    if (!r->m_ftHandle) continue;
    any = true;
    FT_HANDLE h = r->m_ftHandle;
    note(FT_SetBaudRate(h, r->m_dwBaudRate));
    note(FT_SetDataCharacteristics(h, r->m_ucWordLength, r->m_ucStopBits, r->m_ucParity));
    note(FT_SetFlowControl(h, r->m_usFlowControl, r->m_ucXon, r->m_ucXoff));
    note(FT_SetDtr(h));
    note(FT_SetRts(h));
  }
  allOk = any && FT_SUCCESS(first);
  if (!any) return FT_DEVICE_NOT_OPENED;
  return first;
}

int CFtdiDeviceList::traceComErr(int portIdx, int all) {
  return static_cast<int>(selection(portIdx, all, true).size()) + 1;
}

int CFtdiDeviceList::resetDevices(int portIdx, int all) {
  const std::vector<int> covered = selection(portIdx, all, true);
  for (int i : covered) at(i)->resetDevice();
  return static_cast<int>(covered.size()) + 1;
}

int CFtdiDeviceList::resetPorts(int portIdx, int all) {
  const std::vector<int> covered = selection(portIdx, all, true);
  for (int i : covered) at(i)->resetPort();
  return static_cast<int>(covered.size()) + 1;
}

int CFtdiDeviceList::cyclePorts(int portIdx, int all, int reopen) {
  const std::vector<int> covered = selection(portIdx, all, true);
  for (int i : covered) {
    if (at(i)->m_ftHandle) at(i)->cyclePort(reopen);
  }
  return static_cast<int>(covered.size()) + 1;
}

int CFtdiDeviceList::creatDvcTraceInfo() {
  DWORD count = 0;
  m_ftStatus = FT_CreateDeviceInfoList(&count);
  if (FT_SUCCESS(m_ftStatus) && count > 0) {
    std::vector<FT_DEVICE_LIST_INFO_NODE> nodes(count);
    m_ftStatus = FT_GetDeviceInfoList(nodes.data(), &count);
  }
  return 0;
}

int CFtdiDeviceList::writeCmdUc1(UCHAR command, DWORD waitMs, int portIdx, int all) {
  const std::vector<int> covered = selection(portIdx, all, false);
  for (int i : covered) {
    CUsbComBscqv* r = at(i);
    DWORD written = 0;
    if (r->m_ftHandle) {
      r->m_ftStatus = FT_Write(r->m_ftHandle, &command, 1, &written);
      if (FT_SUCCESS(r->m_ftStatus)) continue;
    }
    if (waitMs != 0) {
      afx::clock().sleepForMs(waitMs);
      if (r->m_ftHandle) r->m_ftStatus = FT_Write(r->m_ftHandle, &command, 1, &written);
    }
  }
  return static_cast<int>(covered.size()) + 1;
}

DWORD CFtdiDeviceList::readWait(void* buffer, DWORD& position, DWORD capacity, DWORD stepMs, DWORD timeoutMs,
                                int portIdx, int all) {
  DWORD sum = 0;
  for (int i : selection(portIdx, all, false)) sum += at(i)->readSynWait(buffer, position, capacity, stepMs, timeoutMs);
  return sum;
}

CString CFtdiDeviceList::traceComInfo(DWORD& flagsNibble) {
  if (m_list.empty()) return CString();
  DWORD count = 0;
  m_ftStatus = FTID_GetNumDevices(&count);
  std::string text;
  for (int i = 0; i < size(); ++i) {
    const CUsbComBscqv& r = *at(i);
    text += formatA("\n Dev %d:\n", i);
    text += formatA("  Flags=0x%x\n", r.m_dwListFlags);
    text += formatA("  Type=0x%x\n", r.m_dwListType);
    text += formatA("  ChipID=0x%08lX\n", static_cast<unsigned long>(r.m_dwChipID));
    text += formatA("  DeviceID=0x%08lX\n", static_cast<unsigned long>(r.m_dwDeviceID));
    text += formatA("  LocId=0x%08lX\n", static_cast<unsigned long>(r.m_dwLocationID));
    text += formatA("  SerialNumber=%s\n", r.m_szSerialNumber);
    text += formatA("  Description=%s\n", r.m_szDescription);
    text += formatA("  ftHandle=0x%x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(r.m_ftHandle)));
    text += formatA("  ComName=%s\n", comNameText(r.m_strComPort).c_str());
    flagsNibble = r.m_dwListFlags & 0xF;
    text += listTypeName(r.m_dwListType);
  }
  return CString(text.c_str());
}

CString CFtdiDeviceList::getTraceComInfo() {
  std::string text;
  for (int i = 0; i < size(); ++i) {
    CUsbComBscqv& r = *at(i);
    m_ftStatus = FT_GetDeviceInfo(r.m_ftHandle, &r.m_dwInfoType, &r.m_dwDeviceID, r.m_szSerialNumber, r.m_szDescription,
                                  nullptr);
    r.m_szSerialNumber[sizeof r.m_szSerialNumber - 1] = 0;
    r.m_szDescription[sizeof r.m_szDescription - 1] = 0;
    text += formatA("Dev %d:\n", i);
    if (!FT_SUCCESS(m_ftStatus)) {
      text += formatA("Get Device Information error:%d \n", i);
      continue;
    }
    text += formatA("  Flags=0x%x\n", r.m_dwListFlags);
    text += formatA("  Type=0x%x\n", r.m_dwListType);
    text += formatA("  ftDvc=0x%x\n", r.m_dwInfoType);
    text += formatA("  ID=0x%x\n", r.m_dwChipID);
    text += formatA("  LocId=0x%x\n", r.m_dwLocationID);
    text += formatA("  SerialNumber=%s\n", r.m_szSerialNumber);
    text += formatA("  Description=%s\n", r.m_szDescription);
    text += formatA("  ftHandle=0x%x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(r.m_ftHandle)));
    text += CStringA(CUsbComBsc2InfSet::deviceTypeText(r.m_dwInfoType)).GetString();
  }
  return CString(text.c_str());
}

CString CFtdiDeviceList::traceLastError(FT_STATUS status) const {
  char text[256] = {};
  FTID_GetErrorCodeString("EN", status, text, sizeof text);
  return CString(text);
}
