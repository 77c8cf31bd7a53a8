// The converter's virtual COM port as a port of the serial-port library: made, opened, closed
// and destroyed here, the one place that knows that library's port class.
#pragma once

#include "afx/String.h"

class CMegSerialPortqv;

namespace usbcom {

// A new port object.
CMegSerialPortqv* newVcpPort();
// Opens quietly for plain synchronous access; 1 on success.
int openVcpPort(CMegSerialPortqv& port, const CString& name);
void closeVcpPort(CMegSerialPortqv& port);

}  // namespace usbcom
