// COM port look-ups of USB devices by vendor and product ID, from the device enumerator (no
// port is opened).
#pragma once

#include "afx/Types.h"

class CUtility4UsbCom {
 public:
  CUtility4UsbCom() = default;
  CUtility4UsbCom(const CUtility4UsbCom&) = default;
  virtual ~CUtility4UsbCom() = default;
  CUtility4UsbCom& operator=(const CUtility4UsbCom&) { return *this; }

  // Writes the instance IDs of all present USB devices to standard output; returns 0.
  int findUsbVendorProductIDs();
  // The COM name ("COM7") of the last port whose USB device has exactly this vendor and
  // product ID (hexadecimal texts); `portName` holds at most 20 characters with the NUL and
  // keeps what the caller put there when no such port has a COM name. 1, or 0 when the
  // devices cannot be listed.
  int getComPort4VPid(char16_t* portName, const char* vendorId, const char* productId);
  // Looks up the two boards the system knows (2341:0042 and 0403:6015); returns 0.
  int getComPort();
};
