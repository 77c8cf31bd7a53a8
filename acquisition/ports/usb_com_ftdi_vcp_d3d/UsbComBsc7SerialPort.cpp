#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"

#include "acquisition/ports/usb_com_ftdi_vcp_d3d/SerialPortFtd.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComVcp.h"
#include "comm/Comm.h"

#include <cstring>

int CUsbComBsc7SerialPort::usb2Vcp() {
  if (!m_ftHandle) return 0;
  LONG number = -1;
  m_ftStatus = FT_GetComPortNumber(m_ftHandle, &number);
  if (!FT_SUCCESS(m_ftStatus)) return 0;
  closeDvc();  // the converter is now free for its virtual COM port
  if (number < 0 || number >= 257) return 0;
  if (m_pVcpPort) {
    usbcom::closeVcpPort(*m_pVcpPort);
  } else {
    m_pVcpPort.reset(usbcom::newVcpPort());
  }
  if (!m_pVcpPort) return 0;
  // The device form first, then the plain name, then the device form once more.
  CString name;
  name.Format("\\\\.\\COM%u", static_cast<unsigned>(number));
  if (usbcom::openVcpPort(*m_pVcpPort, name)) return 1;
  name.Format("COM%d", static_cast<int>(number));
  if (usbcom::openVcpPort(*m_pVcpPort, name)) return 1;
  name.Format("\\\\.\\COM%d", static_cast<int>(number));
  return usbcom::openVcpPort(*m_pVcpPort, name);
}

int CUsbComBsc7SerialPort::usb2Wcp() {
  closeDvc();
  if (m_pW32Port) {
    if (m_pW32Port->isOpen() && !m_pW32Port->close()) m_pW32Port->traceComStatusError();
  } else {
    m_pW32Port.reset(new CSerialPortFtdqv());
  }
  CSerialPortFtdqv& port = *m_pW32Port;
  port.m_dwDeviceIndex = static_cast<DWORD>(m_nDeviceIndex);
  const auto index = reinterpret_cast<void*>(static_cast<intptr_t>(m_nDeviceIndex));
  char text[64] = {};
  m_ftStatus = FT_ListDevices(index, text, FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER);
  text[sizeof text - 1] = 0;
  port.m_strSerialNumber = CString(text);
  const DWORD access = GENERIC_READ | GENERIC_WRITE;
  auto create = [&](LPCWSTR name, DWORD kind) {
    port.m_hFtCom = FT_W32_CreateFile(name, access, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | kind, nullptr);
    if (port.m_hFtCom == FT_INVALID_HANDLE_VALUE) port.m_hFtCom = nullptr;
    port.m_dwAccess = access;
    port.m_dwFlags = FILE_ATTRIBUTE_NORMAL | kind;
    return port.m_hFtCom != nullptr;
  };
  // Exactly the converter at the index: by its serial number when it has one, else by its
  // description, else by its location; a text another converter shares is not tried after a
  // failed open by serial number.
  if (text[0]) return create(port.m_strSerialNumber.GetString(), FT_OPEN_BY_SERIAL_NUMBER) ? 1 : 0;
  std::memset(text, 0, sizeof text);
  m_ftStatus = FT_ListDevices(index, text, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION);
  text[sizeof text - 1] = 0;
  port.m_strDescription = CString(text);
  if (text[0]) return create(port.m_strDescription.GetString(), FT_OPEN_BY_DESCRIPTION) ? 1 : 0;
  DWORD location = 0;
  m_ftStatus = FT_ListDevices(index, &location, FT_LIST_BY_INDEX | FT_OPEN_BY_LOCATION);
  if (!FT_SUCCESS(m_ftStatus) || location == 0) return 0;
  return create(reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(location)), FT_OPEN_BY_LOCATION) ? 1 : 0;
}

int CUsbComBscqv::config4Qzfm() {
  setLine115200N81();
  return 1;
}

int CUsbComBscqv::config4OpenBci() {
  config4Qzfm();
  m_dwReadTimeout = 1000;
  m_dwWriteTimeout = 1000;
  return 1;
}

int CUsbComBscqv::setConfig() {
  // Every step runs; the result says whether all took (a constant 1 reports a refused setting as applied).
  if (!m_ftHandle) return 0;
  m_dwInUse = 1;
  const bool lineOk = setupS() == FT_OK;
  m_ftStatus = FT_SetTimeouts(m_ftHandle, m_dwReadTimeout, m_dwWriteTimeout);
  return lineOk && FT_SUCCESS(m_ftStatus) ? 1 : 0;
}
