// The serial port facade: one owned array of COM port objects with a current port, scans that
// find and open the machine's COM ports, reservation of ports by name, the look-up of USB
// serial adapters by vendor, product and serial number, and the text of a DCB.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "comm/Comm.h"
#include "devenum/DeviceEnum.h"

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CMegSerialPortqv;
class CDialog;

inline constexpr int kFaceDeviceNameCount = 256;

// One USB port record of the discovery layer.
struct QSerialPortInfoPrivate {
  CString portName;      // "COM3"
  CString secondText;    // "\\.\COM3" (availableComs) or the device instance identifier
  CString thirdText;     // the Ports class GUID text (availableComs), else empty
  CString manufacturer;
  CString serialNumber;
  int vendorIdentifier = 0;
  int productIdentifier = 0;
  bool hasVendorIdentifier = false;
  bool hasProductIdentifier = false;
};

// Vendor, product and serial number read from a device instance identifier
// ("USB\VID_0403&PID_6001\A600ABCD", "FTDIBUS\VID_0403+PID_6001+A600ABCDA\0000").
struct CFaceUsbIdentity {
  int vendor = 0;
  int product = 0;
  bool hasVendor = false;
  bool hasProduct = false;
  CString serial;  // empty when the identifier names none
};
CFaceUsbIdentity faceParseInstanceId(const CString& instanceId);
// The serial number of a device: its own identifier's, else the first one found going up
// through `parents` (the identifiers of the parent, its parent, ...).
CString faceSerialFromTree(const CString& instanceId, const std::vector<CString>& parents);

typedef std::vector<std::pair<UINT, std::u16string>> CFacePortNameList;

class CFaceMegSerialPortqv;

// Builds and shows the serial port manager dialog on a facade: the dialog library installs
// them. `runModal` runs it modally in connect mode and gives the port it selected (null when it
// did not end with IDOK or selected none); `showModeless` shows the dialog in exit mode, made
// on first use (`existing` null), and returns it; `destroy` ends the modeless one.
struct FaceManagerDialogHooks {
  std::function<CMegSerialPortqv*(CFaceMegSerialPortqv& face, bool& ok)> runModal;
  std::function<CDialog*(CFaceMegSerialPortqv& face, CDialog* existing)> showModeless;
  std::function<void(CDialog* dialog)> destroy;
};
// Installs the hooks (empty ones: the openers return null); returns the old ones.
FaceManagerDialogHooks setFaceManagerDialogHooks(FaceManagerDialogHooks hooks);
const FaceManagerDialogHooks& faceManagerDialogHooks();

class CFaceMegSerialPort {
 public:
  CFaceMegSerialPort();
  ~CFaceMegSerialPort();
  CFaceMegSerialPort(const CFaceMegSerialPort&) = delete;
  CFaceMegSerialPort& operator=(const CFaceMegSerialPort&) = delete;

  // Opens every COM port the system lists; the count. `mode` -1 keeps the stored open mode.
  int openAllPorts(int mode);
  CMegSerialPortqv* openSelectID(int index, int mode);
  CMegSerialPortqv* openSelectName(CString name, int mode);
  int closeAllPorts();
  int clearAllPortIdNames();
  // Records the present COM ports without opening any; the number recorded.
  int findAllPortIdNames();
  CMegSerialPortqv* findPort4Name(CString name);
  int getAllPortConfig();
  int getCurrentSPNameID();
  CString getSelectPortName(int index);
  CMegSerialPortqv* getSerialPort4Id(int index, int clamp);
  int setCurrentSerialPort(int index);
  // Reservation by name: one owner per name, under the reservation lock.
  int acquireCom(CString name);
  int isLocked(CString name);
  int releaseCom(CString name);
  int lockList();
  int unlockList();

  // The record.
  CString m_deviceNames[kFaceDeviceNameCount];
  int m_nFoundCount = 0;
  CArray<CMegSerialPortqv*, CMegSerialPortqv*> m_arrPorts;
  int m_nCurrentIndex = 0;
  int m_nOpenMode = 0;
  std::vector<UINT> m_openedIndices;
  std::vector<CString> m_openedNames;
  std::vector<COMMCONFIG> m_defaultConfigs;
  std::vector<CString> m_usbPortNames;
  std::vector<CString> m_usbInstanceIds;
  std::vector<devenum::TtyDevice> m_usbDevices;  // the device record of each USB port name
  std::vector<QSerialPortInfoPrivate> m_usbPortInfos;
  CFacePortNameList m_interfacePorts;
  CFacePortNameList m_classPorts;
  std::mutex m_reserveLock;
  std::mutex m_listLock;
  CDialog* m_pDlgManager = nullptr;  // the modeless manager dialog, owned

 protected:
  // The port objects' count, as int.
  int count() const { return static_cast<int>(m_arrPorts.GetSize()); }
  void recordOpened(int index, CMegSerialPortqv* port);
  // Whether a port of the array has this name, or is the same COM port under another spelling
  // (the caller holds the reservation lock).
  bool holdsName(const CString& name) const;
};

class CFaceMegSerialPort02Prcs : public CFaceMegSerialPort {
 public:
  int availableComs();
  std::vector<QSerialPortInfoPrivate> getComVidPidInfo();
  // The first port of a USB device with exactly this vendor and product, opened synchronously
  // and kept in the array; null when none matches or the open fails.
  CMegSerialPortqv* findUsbCom4VidPidI(unsigned short vendor, unsigned short product);
  // As above, but the port belongs to the caller and is not kept in the array.
  CMegSerialPortqv* findUsbCom4VidPidI0(unsigned short vendor, unsigned short product);
  // The COM name of the present USB device whose identifiers are the hexadecimal texts `vid`
  // and `pid` (and whose serial is `serial` when one is given); "" when none or more than one
  // device fits.
  CString getComPort(char16_t* dst, const char16_t* vid, const char16_t* pid, const char16_t* serial = nullptr);
  CString getUsbCom4VidPidC(const char16_t* vid, const char16_t* pid);
  CString getUsbCom4VidPidI(unsigned short vid, unsigned short pid);
  // The registered COM ports: their number, -1 when there are none, -2 when the table is too
  // small; with `open` nonzero they are opened and kept in the array.
  int findOpenAllRegistCom(int open);
  int getAllComConfig();
  int enumeratDevices();
  CString getDbcInfo(const DCB* dcb);
  // A probe of the USB device that a device path names: opens it and reads the interface
  // settings of its first interface (alternate setting 0); -1 when those cannot be read
  // (after a line on the standard output), else 0. Nothing read is handed back.
  int usbVipPip(CString devicePath, HANDLE* device);

 private:
  // Appends the ports of one pass (USB ttys, then the others) to the four USB lists.
  void appendUsbPass(const std::vector<devenum::TtyDevice>& ttys);
};

class CFaceMegSerialPort09File : public CFaceMegSerialPort02Prcs {
 public:
  CFaceMegSerialPort09File() = default;
  ~CFaceMegSerialPort09File() = default;
};

class CFaceMegSerialPortqv : public CFaceMegSerialPort09File {
 public:
  CFaceMegSerialPortqv() = default;
  ~CFaceMegSerialPortqv() = default;

  // The (number, friendly name) list of the USB port interfaces, else of every port.
  CFacePortNameList getPortInfo();
  // Runs the ten enumeration methods once; 0.
  int testMecomx(int security);
  // The manager dialog, modal in connect mode: the port it selected, or null.
  CMegSerialPortqv* showDlgSerialPortManagerMC(CDialog* parent);
  // The modeless manager dialog in exit mode, created on first use and kept.
  CDialog* showDlgSerialPortManagerS(CDialog* parent);
};
