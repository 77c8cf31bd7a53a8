#include "acquisition/ports/usb_com_ftdi_vcp_d3d/Ftd0BsCdm.h"

#include "ftd2xx/FtChipId.h"

#include <cstring>

CFtd0BsCdm::CFtd0BsCdm() { FTID_GetDllVersion(m_szChipIdVersion, sizeof m_szChipIdVersion); }

int CFtd0BsCdm::cleanListDvc() {
  m_devices.clean();  // the device count stays
  return 1;
}

int CFtd0BsCdm::findAllDvcGetInfoArray(int open) {
  cleanListDvc();
  DWORD count = 0;
  m_devices.m_ftStatus = FT_CreateDeviceInfoList(&count);
  if (!FT_SUCCESS(m_devices.m_ftStatus)) return 0;
  if (count == 0) return -1;
  std::vector<FT_DEVICE_LIST_INFO_NODE> nodes(count);
  m_devices.m_ftStatus = FT_GetDeviceInfoList(nodes.data(), &count);
  if (!FT_SUCCESS(m_devices.m_ftStatus)) return 0;
  cleanListDvc();
  for (DWORD i = 0; i < count && i < nodes.size(); ++i) {
    auto r = std::make_shared<CUsbComBscqv>();
    fillFromNode(nodes[i], *r);
    r->m_dwListed = 1;
    r->m_nDeviceIndex = static_cast<int>(i);
    if (open) {
      r->m_ftStatus = FT_Open(static_cast<int>(i), &r->m_ftHandle);
      if (!FT_SUCCESS(r->m_ftStatus)) r->m_ftHandle = nullptr;
    }
    m_devices.m_list.push_back(r);
  }
  return m_devices.size();
}

int CFtd0BsCdm::findAllDvcListSnDsLc4Idx(int open) {
  cleanListDvc();
  DWORD count = 0;
  m_devices.m_ftStatus = FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY);
  if (!FT_SUCCESS(m_devices.m_ftStatus)) return -1;
  for (DWORD i = 0; i < count; ++i) {
    auto r = std::make_shared<CUsbComBscqv>();
    r->m_dwListed = fillFromListDevices(i, *r);
    r->m_nDeviceIndex = static_cast<int>(i);
    if (open) r->openSnDsLc();
    m_devices.m_list.push_back(r);
  }
  return m_devices.size();
}

int CFtd0BsCdm::findAllDvcGetSnDsLcCp4Idx(int open) {
  cleanListDvc();
  DWORD count = 0;
  m_devices.m_ftStatus = FTID_GetNumDevices(&count);
  if (FT_SUCCESS(m_devices.m_ftStatus) && count > 0) {
    for (DWORD i = 0; i < count; ++i) {
      auto r = std::make_shared<CUsbComBscqv>();
      r->m_dwListed = fillFromChipIdLibrary(i, *r);
      r->m_nDeviceIndex = static_cast<int>(i);
      if (open) r->openSnDsLc();
      m_devices.m_list.push_back(r);
    }
    m_devices.m_dwDeviceCount = count;
  }
  m_dwAllPorts = 0;
  return m_devices.size();
}

int CFtd0BsCdm::findAllDvcGetDetails4Idx(int open) {
  cleanListDvc();
  DWORD count = 0;
  m_devices.m_ftStatus = FT_CreateDeviceInfoList(&count);
  if (!FT_SUCCESS(m_devices.m_ftStatus) || count == 0) return 0;
  for (DWORD i = 0; i < count; ++i) {
    auto r = std::make_shared<CUsbComBscqv>();
    m_devices.m_ftStatus = fillFromDetail(i, *r);
    if (!FT_SUCCESS(m_devices.m_ftStatus)) continue;
    r->m_dwListed = 1;
    r->m_nDeviceIndex = static_cast<int>(i);
    if (open) r->openSnDsLc();
    m_devices.m_list.push_back(r);
  }
  return static_cast<int>(count);
}

int CFtd0BsCdm::getMakeComNames() {
  int named = 0;
  for (const UsbComRecord& r : m_devices.m_list) {
    if (!r->m_ftHandle) continue;
    LONG number = -1;
    m_devices.m_ftStatus = FT_GetComPortNumber(r->m_ftHandle, &number);
    if (!FT_SUCCESS(m_devices.m_ftStatus) || number == -1) continue;
    r->m_nComPort = static_cast<int>(number);
    r->m_strComPort.Format("\\\\.\\COM%u", static_cast<unsigned>(number));
    ++named;
  }
  return named;
}

int CFtd0BsCdm::getChipID4Port() {
  if (m_devices.m_list.empty()) return 0;
  DWORD count = 0;
  m_devices.m_ftStatus = FTID_GetNumDevices(&count);
  if (!FT_SUCCESS(m_devices.m_ftStatus) || count != static_cast<DWORD>(m_devices.size())) return 0;
  for (int i = 0; i < m_devices.size(); ++i) {
    CUsbComBscqv& r = *m_devices.at(i);
    const bool wasOpen = r.m_ftHandle != nullptr;
    if (wasOpen) {
      FT_Close(r.m_ftHandle);
      r.m_ftHandle = nullptr;
    }
    r.m_ftStatus = FTID_GetDeviceChipID(static_cast<DWORD>(i), &r.m_dwChipID);
    if (wasOpen && !FT_SUCCESS(FT_Open(i, &r.m_ftHandle))) r.m_ftHandle = nullptr;
  }
  return m_devices.size();
}

int CFtd0BsCdm::openAllPorts() {
  if (m_dwAllPorts) {
    for (const UsbComRecord& r : m_devices.m_list) {
      if (r->m_dwListType == FT_DEVICE_232R) r->openSnDsLc();
    }
  }
  m_dwOpenAll = 0;
  return 0;
}

int CFtd0BsCdm::closeAllPorts() {
  if (m_dwAllPorts) {
    for (const UsbComRecord& r : m_devices.m_list) r->closeDvc();
  }
  return 0;
}

int CFtd0BsCdmqv::setConfig(int portIdx, int all) {
  bool allOk = false;
  return static_cast<int>(m_devices.setConfig(portIdx, all, allOk));
}

CString CFtd0BsCdmqv::traceComInfo() {
  DWORD flags = 0;
  return m_devices.traceComInfo(flags);
}
