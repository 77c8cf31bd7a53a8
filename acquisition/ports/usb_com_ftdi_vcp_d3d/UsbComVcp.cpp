#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComVcp.h"

#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc.h"

// The serial-port library's port class comes with that library's first family; until it is
// built, no virtual COM port object can be made and the hand-over reports failure.
#if __has_include("acquisition/ports/serial_port/MegSerialPortqv.h")
#include "acquisition/ports/serial_port/MegSerialPortqv.h"
#define USBCOM_HAS_VCP_PORT 1
#endif

namespace usbcom {

#ifdef USBCOM_HAS_VCP_PORT
CMegSerialPortqv* newVcpPort() { return new CMegSerialPortqv(); }
int openVcpPort(CMegSerialPortqv& port, const CString& name) {
  port.m_strPortName = name;
  return port.openRW(name, 1, 1) == 1 ? 1 : 0;
}
void closeVcpPort(CMegSerialPortqv& port) { port.closeCom(0); }
#else
CMegSerialPortqv* newVcpPort() { return nullptr; }
int openVcpPort(CMegSerialPortqv&, const CString&) { return 0; }
void closeVcpPort(CMegSerialPortqv&) {}
#endif

}  // namespace usbcom

void UsbComVcpDeleter::operator()(CMegSerialPortqv* port) const {
#ifdef USBCOM_HAS_VCP_PORT
  delete port;
#else
  (void)port;  // never made without the port class
#endif
}
