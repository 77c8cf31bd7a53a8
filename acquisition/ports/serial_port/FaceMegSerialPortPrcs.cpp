// The facade's discovery layer and complete class: the USB port records from the device tree,
// the exact look-up of a USB adapter's COM port, the registered ports, the text of a DCB, and
// the enumeration and manager dialog of the complete class.
#include "FaceMegSerialPort.h"

#include "acquisition/ports/serial_port/MeComEnumser.h"
#include "acquisition/ports/serial_port/MegSerialPortqv.h"
#include "usb/UsbDevice.h"

#include <cstdio>
#include <cwctype>
#include <memory>
#include <optional>

namespace {

// The Ports set-up class, the class of every serial port record.
constexpr const char* kPortsClassGuidText = "4d36e978-e325-11ce-bfc1-08002be10318";

CString fromUtf8(const std::string& text) { return CString(text.c_str()); }

// The port name a tty is opened by: its COM alias, else its device node (which CreateFileW
// accepts as well).
CString portNameOf(const devenum::TtyDevice& tty) {
  return fromUtf8(tty.comName.empty() ? tty.devNode : tty.comName);
}

// The value of a hexadecimal digit, -1 for another character.
int hexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The four hexadecimal digits after the first `tag`; false without the tag.
bool hexAfter(const std::u16string& id, const char16_t* tag, int& value) {
  const size_t at = id.find(tag);
  if (at == std::u16string::npos) return false;
  value = 0;
  size_t i = at + 4;
  for (size_t k = 0; k < 4 && i < id.size() && hexDigit(id[i]) >= 0; ++k, ++i) value = value * 16 + hexDigit(id[i]);
  return true;
}

// A vendor or product identifier given as hexadecimal text ("0403", "0x0403"); false for
// anything else.
bool parseHexId(const char16_t* text, uint16_t& value) {
  if (!text) return false;
  std::u16string s(text);
  if (s.size() > 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) s = s.substr(2);
  if (s.empty() || s.size() > 4) return false;
  unsigned v = 0;
  for (char16_t c : s) {
    if (hexDigit(c) < 0) return false;
    v = v * 16 + unsigned(hexDigit(c));
  }
  value = static_cast<uint16_t>(v);
  return true;
}

}  // namespace

CFaceUsbIdentity faceParseInstanceId(const CString& instanceId) {
  CFaceUsbIdentity id;
  const std::u16string s = instanceId.toUtf16();
  id.hasVendor = hexAfter(s, u"VID_", id.vendor) || hexAfter(s, u"VEN_", id.vendor);
  if (!id.hasVendor) id.vendor = 0;
  id.hasProduct = hexAfter(s, u"PID_", id.product) || hexAfter(s, u"DEV_", id.product);
  if (!id.hasProduct) id.product = 0;
  if (s.rfind(u"USB\\", 0) == 0) {
    const size_t slash = s.rfind(u'\\');
    const std::u16string tail = s.substr(slash + 1);
    // A generated instance (bus and port chain joined by "&") is no serial number.
    if (tail.find(u'&') == std::u16string::npos) id.serial = CString(tail);
  } else if (s.rfind(u"FTDIBUS\\", 0) == 0) {
    const size_t plus = s.rfind(u'+');
    const size_t slash = plus == std::u16string::npos ? plus : s.find(u'\\', plus);
    if (slash != std::u16string::npos) id.serial = CString(s.substr(plus + 1, slash - plus - 1));
  }
  return id;
}

CString faceSerialFromTree(const CString& instanceId, const std::vector<CString>& parents) {
  const CFaceUsbIdentity own = faceParseInstanceId(instanceId);
  if (!own.serial.IsEmpty()) return own.serial;
  // Up the tree only through the same device (an interface's parent is its composite device):
  // a hub's serial number is not the serial number of the device below it.
  for (const CString& parent : parents) {
    const CFaceUsbIdentity up = faceParseInstanceId(parent);
    if (up.hasVendor != own.hasVendor || up.vendor != own.vendor || up.product != own.product) break;
    if (!up.serial.IsEmpty()) return up.serial;
  }
  return CString();
}

void CFaceMegSerialPort02Prcs::appendUsbPass(const std::vector<devenum::TtyDevice>& ttys) {
  for (const auto& tty : ttys) {
    const CString name = portNameOf(tty);
    if (name.IsEmpty() || name.Find(u"LPT") >= 0) continue;
    // One record per port, whichever pass lists it.
    if (std::find(m_usbPortNames.begin(), m_usbPortNames.end(), name) != m_usbPortNames.end()) continue;
    const CString instanceId = fromUtf8(tty.instanceId);
    QSerialPortInfoPrivate info;
    info.portName = name;
    info.secondText = name.Left(3) == "COM" ? CString("\\\\.\\") + name : name;
    info.thirdText = kPortsClassGuidText;
    info.manufacturer = fromUtf8(tty.manufacturer);
    const CFaceUsbIdentity id = faceParseInstanceId(instanceId);
    info.vendorIdentifier = id.vendor;
    info.productIdentifier = id.product;
    info.hasVendorIdentifier = id.hasVendor;
    info.hasProductIdentifier = id.hasProduct;
    info.serialNumber = faceSerialFromTree(instanceId, {fromUtf8(tty.parentInstanceId)});
    m_usbPortNames.push_back(name);
    m_usbInstanceIds.push_back(instanceId);
    m_usbDevices.push_back(tty);
    m_usbPortInfos.push_back(info);
  }
}

int CFaceMegSerialPort02Prcs::availableComs() {
  m_usbPortNames.clear();
  m_usbInstanceIds.clear();
  m_usbDevices.clear();
  m_usbPortInfos.clear();
  std::vector<devenum::TtyDevice> ttys;
  int error = 0;
  if (!devenum::Enumerator().listTtys(ttys, error)) return 0;
  // The Ports class holds every serial port; the COM port interfaces (the USB ones) add none
  // that it lacks, so their pass only guards against a port listed twice.
  appendUsbPass(ttys);
  std::vector<devenum::TtyDevice> usb;
  for (const auto& tty : ttys)
    if (tty.usb.present) usb.push_back(tty);
  appendUsbPass(usb);
  return 1;
}

std::vector<QSerialPortInfoPrivate> CFaceMegSerialPort02Prcs::getComVidPidInfo() {
  m_usbPortNames.clear();
  m_usbInstanceIds.clear();
  m_usbDevices.clear();
  m_usbPortInfos.clear();
  std::vector<QSerialPortInfoPrivate> infos;
  std::vector<devenum::TtyDevice> ttys;
  int error = 0;
  if (!devenum::Enumerator().listTtys(ttys, error)) return infos;
  for (const auto& tty : ttys) {
    const CString name = portNameOf(tty);
    if (name.IsEmpty() || name.Find(u"LPT") >= 0) continue;
    QSerialPortInfoPrivate info;
    info.portName = name;
    info.secondText = fromUtf8(tty.instanceId);
    info.manufacturer = fromUtf8(tty.manufacturer);
    infos.push_back(info);
  }
  return infos;
}

CMegSerialPortqv* CFaceMegSerialPort02Prcs::findUsbCom4VidPidI(unsigned short vendor, unsigned short product) {
  availableComs();
  for (const auto& info : m_usbPortInfos) {
    if (!info.hasVendorIdentifier || !info.hasProductIdentifier || info.vendorIdentifier != vendor ||
        info.productIdentifier != product)
      continue;
    auto* port = new CMegSerialPortqv(info.portName);
    // A port that did not open is no port found.
    if (!port->isOpen()) {
      delete port;
      return nullptr;
    }
    m_arrPorts.Add(port);
    return port;
  }
  return nullptr;
}

CMegSerialPortqv* CFaceMegSerialPort02Prcs::findUsbCom4VidPidI0(unsigned short vendor, unsigned short product) {
  const CString name = getUsbCom4VidPidI(vendor, product);
  if (name.IsEmpty()) return nullptr;
  auto* port = new CMegSerialPortqv();
  if (!port->openSynRW(name, 0)) {
    delete port;
    return nullptr;
  }
  return port;
}

CString CFaceMegSerialPort02Prcs::getComPort(char16_t* dst, const char16_t* vid, const char16_t* pid,
                                             const char16_t* serial) {
  devenum::UsbMatch match;
  if (!parseHexId(vid, match.vendorId) || !parseHexId(pid, match.productId)) return CString();
  if (serial) match.serial = CString(serial).toUtf8();
  // The ports of exactly this device, first in name order: never another USB adapter's port.
  const std::vector<devenum::TtyDevice> ttys = devenum::Enumerator().findUsb(match);
  if (ttys.empty()) return CString();
  const CString name = portNameOf(ttys.front());
  if (dst) {
    const std::u16string text = name.toUtf16();
    const size_t n = std::min<size_t>(text.size(), 19);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), dst);
    dst[n] = 0;
  }
  return name;
}

CString CFaceMegSerialPort02Prcs::getUsbCom4VidPidC(const char16_t* vid, const char16_t* pid) {
  char16_t buffer[20] = {};
  getComPort(buffer, vid, pid);
  return CString(buffer);
}

CString CFaceMegSerialPort02Prcs::getUsbCom4VidPidI(unsigned short vid, unsigned short pid) {
  // Identifiers are hexadecimal in the device tree, as in the hardware identifiers.
  const CString v = CString::Formatted("%04X", static_cast<unsigned>(vid));
  const CString p = CString::Formatted("%04X", static_cast<unsigned>(pid));
  return getComPort(nullptr, v.toUtf16().c_str(), p.toUtf16().c_str());
}

int CFaceMegSerialPort02Prcs::findOpenAllRegistCom(int open) {
  closeAllPorts();
  clearAllPortIdNames();
  ULONG numbers[256] = {};
  ULONG found = 0;
  const ULONG result = GetCommPorts(numbers, 256, &found);
  if (result == ERROR_FILE_NOT_FOUND) return -1;
  if (result == ERROR_MORE_DATA) return -2;
  if (result != ERROR_SUCCESS) return 0;
  if (!open) return static_cast<int>(found);
  for (ULONG i = 0; i < found && i < 256; ++i) {
    const ULONG n = numbers[i];
    if (n < 1 || n > static_cast<ULONG>(kFaceDeviceNameCount)) continue;
    HANDLE h = OpenCommPort(n, GENERIC_READ | GENERIC_WRITE, 0);
    if (h == INVALID_HANDLE_VALUE || h == nullptr) continue;
    auto* port = new CMegSerialPortqv();
    port->m_hCom = h;
    port->m_strPortName.Format("COM%d", static_cast<int>(n));
    port->m_dwDesiredAccess = GENERIC_READ | GENERIC_WRITE;
    port->m_dwFlagsAttributes = 0;
    port->accessFlag2ioMode();
    port->attributeFlag2synchMode();
    // Opened without FILE_FLAG_OVERLAPPED: a synchronous port.
    port->m_nSynchronous = 1;
    recordOpened(static_cast<int>(n) - 1, port);
    ++m_nCurrentIndex;
  }
  return static_cast<int>(found);
}

int CFaceMegSerialPort02Prcs::getAllComConfig() {
  for (const CString& name : m_deviceNames) {
    COMMCONFIG config{};
    DWORD size = sizeof(COMMCONFIG);
    GetDefaultCommConfigW(name.toUtf16().c_str(), &config, &size);
  }
  return 1;
}

int CFaceMegSerialPort02Prcs::enumeratDevices() { return 1; }

CString CFaceMegSerialPort02Prcs::getDbcInfo(const DCB* dcb) {
  if (!dcb) return CString("No DCB!");
  // The five characters show as signed numbers.
  auto ch = [](char c) { return static_cast<int>(static_cast<signed char>(c)); };
  const DCB& d = *dcb;
  const std::pair<const char*, int> head[] = {
      {"DCB Size:dcb.DCBlength %d \n", static_cast<int>(d.DCBlength)},
      {"dcb.BaudRate:%d \n", static_cast<int>(d.BaudRate)},
  };
  const std::pair<const char*, int> flow[] = {
      {"parity checking is :%d \n", d.fParity},
      {"CTS (clear-to-send) signal is monitored for output flow control.%d  \n", d.fOutxCtsFlow},
      {"DSR (data-set-ready) signal is monitored for output flow control:%d \n", d.fOutxDsrFlow},
  };
  const std::pair<const char*, int> rest[] = {
      {"fDsrSensitivity TRUE, the driver ignores any bytes received, unless the DSR modem input line is high:%d\n",
       d.fDsrSensitivity},
      {"Specifies whether transmission stops when the input buffer is full and the driver has transmitted the "
       "XoffChar character:%d \n",
       d.fTXContinueOnXoff},
      {"Specifies whether XON/XOFF flow control is used during transmission:%d \n", d.fOutX},
      {"Specifies whether XON/XOFF flow control is used during reception:%d \n", d.fInX},
      {"Specifies whether bytes received with parity errors are replaced with the character specified by the "
       "ErrorChar member:%d \n",
       d.fErrorChar},
      {"Specifies whether null bytes are discarded:%d \n", d.fNull},
      {"Specifies the RTS (request-to-send) flow control:%d \n", d.fRtsControl},
      {"Specifies whether read and write operations are terminated if an error occurs:%d \n", d.fAbortOnError},
      {"fDummy2 Reserved:%d \n", static_cast<int>(d.fDummy2)},
      {"wReserved Not used; must be set to zero:%d \n", d.wReserved},
      {"Specifies the minimum number of bytes allowed in the input buffer before the XON character is sent:%d \n",
       d.XonLim},
      {"xOffLim Specifies the maximum number of bytes allowed in the input buffer before the XOFF character is "
       "sent:%d \n",
       d.XoffLim},
      {"Specifies the number of bits in the bytes transmitted and received:%d \n", d.ByteSize},
      {"Specifies the parity scheme to be used. This member can be one of the following values:%d \n", d.Parity},
      {"StopBits :%d\n", d.StopBits},
      {"XonChar :%d \n", ch(d.XonChar)},
      {"XoffChar :%d \n", ch(d.XoffChar)},
      {"ErrorChar :%d \n", ch(d.ErrorChar)},
      {"EofChar :%d \n ", ch(d.EofChar)},
      {"EvtChar :%d \n ", ch(d.EvtChar)},
      {"wReserved1 :%d \n ", d.wReserved1},
  };
  CString s;
  for (const auto& [format, value] : head) s.AppendFormat(format, value);
  s += d.fBinary ? "binary mode is enabled\n" : "non-binary mode: Win32 API does not support nonbinary \n";
  for (const auto& [format, value] : flow) s.AppendFormat(format, value);
  if (d.fDtrControl & 1) s += "Enables the DTR line when the device is opened and leaves it on.\n";
  if (d.fDtrControl & 2)
    s += "Enables DTR handshaking. If handshaking is enabled, it is an error for the application to adjust the "
         "line by using the EscapeCommFunction function\n";
  for (const auto& [format, value] : rest) s.AppendFormat(format, value);
  return s;
}

int CFaceMegSerialPort02Prcs::usbVipPip(CString devicePath, HANDLE* device) {
  // The path only selects a present USB device by its identifiers (it is never opened as a
  // file). The opened device goes to `device` as a handle that CloseHandle closes; without
  // `device` it is closed when the probe ends, so nothing is left open that nobody can close.
  const std::optional<usb::Locator> where = usb::parseLocator(devicePath.toUtf8());
  if (!where) return 0;
  usb::Status status = usb::Status::ok;
  std::shared_ptr<usb::Device> dev = usb::opener().open(*where, status);
  if (!dev) return 0;
  if (device) *device = CommHandleOfObject(dev);
  usb::InterfaceInfo setting;
  const usb::Status queried = dev->interfaceInfo(0, setting);
  if (queried != usb::Status::ok) {
    char16_t text[257] = {};
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                   static_cast<DWORD>(usb::win32Error(queried)), 0, text, 256, nullptr);
    std::printf("WinUsb_QueryInterfaceSettings: %s\n", CString(text, static_cast<int>(n)).toUtf8().c_str());
    std::fflush(stdout);
    return -1;
  }
  return 0;
}

CFacePortNameList CFaceMegSerialPortqv::getPortInfo() {
  CMeComEnumser::UsingSetupAPI1(m_interfacePorts);
  CMeComEnumser::UsingSetupAPI2(m_classPorts);
  return m_interfacePorts.empty() ? m_classPorts : m_interfacePorts;
}

int CFaceMegSerialPortqv::testMecomx(int security) {
  (void)security;  // no COM security to set up here
  CMeComEnumser().traceComInfo();
  return 0;
}

CMegSerialPortqv* CFaceMegSerialPortqv::showDlgSerialPortManagerMC(CDialog* parent) {
  (void)parent;
  const auto& hooks = faceManagerDialogHooks();
  if (!hooks.runModal) return nullptr;
  bool ok = false;
  CMegSerialPortqv* selected = hooks.runModal(*this, ok);
  if (!ok) return nullptr;
  return selected ? selected : getSerialPort4Id(-1, 1);
}

CDialog* CFaceMegSerialPortqv::showDlgSerialPortManagerS(CDialog* parent) {
  (void)parent;
  const auto& hooks = faceManagerDialogHooks();
  if (!hooks.showModeless) return nullptr;
  m_pDlgManager = hooks.showModeless(*this, m_pDlgManager);
  return m_pDlgManager;
}
