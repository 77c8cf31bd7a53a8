// CMeUsbPort, one candidate USB port named at controller, hub and port level, and CStimUsbPort,
// the list of them that the USB trigger device chooses from (archives "ME_USB_PORT",
// "STIM_USB_PORT").
#pragma once

#include "afx/Archive.h"
#include "afx/Collections.h"
#include "afx/String.h"
#include "usb/UsbDevice.h"

#include <memory>

class CComboBox;

class CMeUsbPort {
 public:
  static constexpr int kVersion = 20140821;

  CMeUsbPort() = default;
  CMeUsbPort(const CMeUsbPort&) = delete;
  CMeUsbPort& operator=(const CMeUsbPort&) = delete;

  // Copies fields 1-9; the override becomes a copy of the source's, or an empty text.
  void copyFrom(const CMeUsbPort& source);
  CString getPortInfo() const;
  // The path that opening by path uses: the override when it holds text, else m_portPath.
  CString openPath() const;
  // 1 on success, 0 on a refused block.
  int serialize(CArchive& ar);

  CString m_controllerName;
  CString m_controllerPath;
  GUID m_controllerGuid{};
  CString m_hubName;
  CString m_hubPath;
  GUID m_hubGuid{};
  CString m_portName;
  CString m_portPath;
  GUID m_portGuid{};
  std::unique_ptr<CString> m_pPathOverride;

 private:
  int loadFields(CArchive& ar);
};

// The GUID as "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x".
CString formatUsbGuid(const GUID& guid);

class CStimUsbPort : public CPtrArray {
 public:
  static constexpr int kVersion = 20140821;

  CStimUsbPort() = default;
  ~CStimUsbPort();
  CStimUsbPort(const CStimUsbPort&) = delete;
  CStimUsbPort& operator=(const CStimUsbPort&) = delete;

  CMeUsbPort* port(INT_PTR index) const;  // null outside the list
  CMeUsbPort* selectedPort() const { return port(m_selected); }

  int removeAllPorts();
  int resetTemplate(const char16_t* controllerPath, const GUID* controllerGuid);
  int deleteTemplate();
  CMeUsbPort* addPort(const char16_t* portPath, const GUID* portGuid);
  int selectPort(int index, CString* pathOut, CString* guidTextOut);
  void fillPortCombo(CComboBox& combo, CString* pathOut, CString* guidTextOut);
  // Removes every later record that repeats an earlier one in all compared fields; the count
  // that remains.
  int removeDuplicatedPorts();
  int serialize(CArchive& ar);

  int m_selected = 0;
  CMeUsbPort* m_pTemplate = nullptr;
};
