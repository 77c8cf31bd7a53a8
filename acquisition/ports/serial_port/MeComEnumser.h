// The machine's COM ports listed in ten independent ways, and a report of all ten. On this
// system every way reads the device tree, the /dev folder or the COM alias table: none of them
// opens a port (opening raises DTR and RTS, which resets some boards and fires trigger boxes).
#pragma once

#include "afx/HResult.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <string>
#include <utility>
#include <vector>

// A port number n (COMn) with its friendly name.
typedef std::pair<UINT, std::u16string> CMeComPortName;
typedef std::vector<CMeComPortName> CMeComPortNames;

class CMeComEnumser {
 public:
  CMeComEnumser() = default;
  ~CMeComEnumser() = default;
  CMeComEnumser(const CMeComEnumser&) = default;
  CMeComEnumser& operator=(const CMeComEnumser&) = default;

  // Each empties its list first and returns true on success; a failure leaves its code for
  // GetLastError.
  // COM names of the alias table whose device is present (looked at, not opened).
  static bool UsingCreateFile(std::vector<UINT>& ports);
  // COM names that stand for nodes of the /dev folder.
  static bool UsingQueryDosDevice(std::vector<UINT>& ports);
  // COM names with a default configuration.
  static bool UsingGetDefaultCommConfig(std::vector<UINT>& ports);
  // Ttys on a USB device (the COM port interfaces of their drivers).
  static bool UsingSetupAPI1(CMeComPortNames& ports);
  // Every tty with a hardware device (the Ports class), USB or not.
  static bool UsingSetupAPI2(CMeComPortNames& ports);
  // Ttys that /dev/serial/by-id names, with the link's name.
  static bool UsingEnumPorts(CMeComPortNames& ports);
  // Every tty with a COM name, with its friendly name (the serial-port class's instances); S_OK,
  // or the failure as an HRESULT of the system error when the device tree cannot be read.
  static HRESULT UsingWMI(CMeComPortNames& ports);
  // Every number the COM alias table claims, present or not.
  static bool UsingComDB(std::vector<UINT>& ports);
  // COM names ("COM3") of the ttys that /dev/serial/by-path names.
  static bool UsingRegistry(std::vector<std::u16string>& ports);
  // The numbers GetCommPorts gives.
  static bool UsingGetCommPorts(std::vector<UINT>& ports);

  // The ten methods' report: per method its heading, one line per port or its failure line,
  // and the milliseconds it took.
  CString getComInfo();
  // The same report on the standard output; 1.
  int testCom1();
  // Runs the ten methods and drops their results; 1.
  int traceComInfo();

 protected:
  // False for an empty text; true when every character is a decimal digit (or a colon, when
  // `colon` is true).
  static bool IsNumeric(const char* text, bool colon);
  static bool IsNumeric(const char16_t* text, bool colon);
  // The number of "COMn" (any case, more than 3 characters, n numeric as IsNumeric says), or 0.
  static UINT comNumberOfName(const std::u16string& name, bool colon);
  // The ttys with a COM number and a description; `usbOnly` keeps those on a USB device.
  static bool QueryUsingSetupAPI(bool usbOnly, CMeComPortNames& ports);
};
