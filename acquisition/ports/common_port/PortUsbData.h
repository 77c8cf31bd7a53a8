// CPortUsbData ... CPortUsbDataqv: a value record for one USB port (display name, device path,
// interface GUID, vendor and product identifiers) with its texts and archive "COMMON_USB_PORT".
#pragma once

#include "afx/Archive.h"
#include "afx/String.h"
#include "usb/UsbDevice.h"

#include <cstdint>

class CPortUsbDataqv;

class CPortUsbData {
 public:
  CPortUsbData() = default;

  // "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x" of the GUID, "0" for null.
  static CString guid2Cstring(const GUID* guid);
  // Reads the braced registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; 1, or the message
  // "CString to GUID failed?" and 0 (the GUID then unchanged).
  static int string2Guid(const CString& text, GUID& guid);
  static int string2Guidp(const char16_t* text, GUID& guid);

  CString getUsbPortInfo() const;
  int reset();
  // 1 when the 16 bytes are zero; a null pointer tests the record's own GUID.
  int isPortGuidEmpty(const GUID* guid = nullptr) const;

  CString m_portName;
  CString m_portPath;
  GUID m_portGuid{};
  uint16_t m_vendorId = 0;
  uint16_t m_productId = 0;
};

class CPortUsbData09File : public CPortUsbData {
 public:
  static constexpr int kVersion = 20141116;
  // 1 on success, 0 on a refused load (fields unchanged).
  int serialize(CArchive& ar);

 private:
  int load(CArchive& ar);
};

class CPortUsbDataqv : public CPortUsbData09File {
 public:
  CPortUsbDataqv() = default;
  CPortUsbDataqv(const CPortUsbDataqv&) = default;
  CPortUsbDataqv& operator=(const CPortUsbDataqv&) = default;
  ~CPortUsbDataqv() = default;
  // 1 when any of name, path, GUID and the two identifiers differ; 0 when all are equal.
  int isDifferent(const CPortUsbDataqv& other) const;
};
