/*
 * Wraps the serial-port library's port class behind free functions and a deleter, so callers get
 * by with a forward declaration; the deleter is defined here because delete needs the complete
 * type.
 */
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComVcp.h"

#include "acquisition/ports/serial_port/MegSerialPortqv.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc.h"

namespace usbcom {

CMegSerialPortqv* newVcpPort() { return new CMegSerialPortqv(); }

int openVcpPort(CMegSerialPortqv& port, const CString& name) {
  // Plain synchronous access, no message box on failure.
  return port.openRW(name, 1, 1) == 1 ? 1 : 0;
}

void closeVcpPort(CMegSerialPortqv& port) { port.closeCom(0); }

}  // namespace usbcom

void UsbComVcpDeleter::operator()(CMegSerialPortqv* port) const { delete port; }
