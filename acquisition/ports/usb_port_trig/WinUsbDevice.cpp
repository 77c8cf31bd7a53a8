// The USB trigger device: opening the selected port record, the pipe query, trigger writes with
// a deadline, the test series and the archive.
#include "acquisition/ports/usb_port_trig/WinUsbDevice.h"

#include "acquisition/ports/usb_port_trig/MeUsbPort.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afxui/Wnd.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const kDeviceTag = "WIN_USB_STIM";

void reportOpenError(usb::Status s, bool explain) {
  int code = usb::win32Error(s);
  CString text;
  text.Format("Open winUSB port error:%d !?", code);
  AfxMessageBox(text, MB_OK);
  if (!explain) return;
  if (code == 32) AfxMessageBox("Sharing violation!", MB_OK);
  if (code == 2) AfxMessageBox("Device does not exist!", MB_OK);
}

// The name of a failed interface claim, as the messages have always named them.
CString claimErrorName(usb::Status s) {
  switch (s) {
    case usb::Status::notOpen: return CString("ERROR_INVALID_HANDLE");
    case usb::Status::noDevice: return CString("ERROR_BAD_DEVICE ");
    default: {
      CString t;
      t.Format("Unknown %d", usb::win32Error(s));
      return t;
    }
  }
}

}  // namespace

CWinUsbDevice::CWinUsbDevice() = default;

CWinUsbDevice::~CWinUsbDevice() {
  // The device is this object's alone: it is not left open behind it.
  if (m_hDevice) m_hDevice->close();
}

void CWinUsbDevice::clear() {
  m_state = 0;
  m_hWinUsb = false;
  m_hDevice.reset();
  std::memset(m_devicePath, 0, sizeof m_devicePath);
  m_deviceSpeed = 0;
  m_lastPipeId = 0;
  m_bulkInPipe = 0;
  m_bulkOutPipe = 0;
  m_interruptPipe = 0;
}

CMeUsbPort* CWinUsbDevice::selectedRecord() const {
  if (!m_pPortList) return nullptr;
  return m_pPortList->selectedPort();
}

int CWinUsbDevice::openPort(int byGuid, int fallback) {
  if (!selectedRecord()) return 0;
  int r = byGuid ? openByGuid() : openByPath();
  if (r == 0 && fallback) r = byGuid ? openByPath() : openByGuid();
  if (r != 2) return r;

  m_deviceSpeed = static_cast<uint8_t>(m_hDevice->info().speed);
  m_interfaceDescriptor = usb::InterfaceInfo{};
  bool ok = m_hDevice->interfaceInfo(0, m_interfaceDescriptor) == usb::Status::ok;
  if (ok) {
    const int n = m_interfaceDescriptor.bNumEndpoints;
    if (n == 0) return 2;
    for (int i = 0; i < n && ok; ++i) {
      if (i >= static_cast<int>(m_interfaceDescriptor.endpoints.size())) {
        ok = false;
        break;
      }
      const usb::EndpointInfo& e = m_interfaceDescriptor.endpoints[static_cast<size_t>(i)];
      m_lastPipeId = e.address;
      if (e.type == usb::EndpointType::bulk) {
        if (e.address & 0x80)
          m_bulkInPipe = e.address;
        else
          m_bulkOutPipe = e.address;
      } else if (e.type == usb::EndpointType::interrupt) {
        m_interruptPipe = e.address;
      } else {
        ok = false;
      }
    }
  }
  if (!ok) AfxMessageBox("Initializing WinUSB port error!", MB_OK);
  return 2;
}

int CWinUsbDevice::openLocated(const std::string& locator, bool explain) {
  auto where = usb::parseLocator(locator);
  usb::Status s = usb::Status::notFound;
  std::unique_ptr<usb::Device> dev;
  if (where) dev = usb::opener().open(*where, s);
  m_lastStatus = s;
  if (!dev) {
    m_hDevice.reset();
    reportOpenError(s, explain);
    return 0;
  }
  m_hDevice = std::move(dev);
  m_state = 1;
  m_hWinUsb = false;
  usb::InterfaceInfo first;
  s = m_hDevice->interfaceInfo(0, first);
  if (s == usb::Status::ok) s = m_hDevice->claimInterface(first.bInterfaceNumber);
  m_lastStatus = s;
  if (s != usb::Status::ok) {
    CString text;
    text.Format("WinUsb Initialization error:%s!", claimErrorName(s));
    AfxMessageBox(text, MB_OK);
    return 1;
  }
  m_hWinUsb = true;
  m_state = 2;
  return 2;
}

int CWinUsbDevice::openByPath() {
  close();
  CMeUsbPort* rec = selectedRecord();
  if (!rec) return 0;
  return openLocated(rec->openPath().toUtf8(), true);
}

int CWinUsbDevice::openByGuid() {
  close();
  CMeUsbPort* rec = selectedRecord();
  if (!rec) return 0;
  // The interface GUID stands for the VID:PID (+ serial) that the settings give it; the first
  // present device with those identifiers is the one.
  std::string path;
  if (auto ids = usb::guidDevice(rec->m_portGuid)) {
    for (const usb::DeviceInfo& d : usb::opener().devices()) {
      if (d.vendorId == ids->vendorId && d.productId == ids->productId &&
          (ids->serial.empty() || d.serial == ids->serial) && !d.portPath.empty()) {
        path = d.portPath;
        break;
      }
    }
  }
  if (path.empty() || path.size() >= kDevicePathUnits) {
    m_lastStatus = usb::Status::notFound;
    AfxMessageBox("Get Device Path from GUID error !", MB_OK);
    return 0;
  }
  rec->m_portPath = CString(path.c_str());
  rec->m_pPathOverride.reset();
  return openLocated(path, false);
}

int CWinUsbDevice::close() {
  if (m_state != 0) {
    if (m_hDevice) m_hDevice->close();
    clear();
    return 1;
  }
  if (m_hDevice || m_hWinUsb) {
    if (AfxMessageBox("WinUBS device handles not NUL (ERROR?), Close it?", MB_YESNO) == IDYES) {
      if (m_hDevice) m_hDevice->close();
      clear();
    }
  }
  return 0;
}

int CWinUsbDevice::writeTrig(int value) {
  const uint32_t v = static_cast<uint32_t>(value);
  const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                            static_cast<uint8_t>(v >> 24)};
  // The write's own outcome is the result: 1 on a closed device or a failed write would report
  // a trigger that never left as sent.
  if (!m_hDevice || !m_hDevice->isOpen()) {
    m_lastStatus = usb::Status::notOpen;
    return 0;
  }
  uint8_t endpoint = m_bulkOutPipe;
  if (m_state != 2 || !m_hWinUsb || endpoint == 0) {
    // Without a claimed interface and a queried pipe: the first bulk OUT endpoint of
    // interface 0, if it has one.
    usb::InterfaceInfo info;
    endpoint = 0;
    if (m_hDevice->interfaceInfo(0, info) == usb::Status::ok)
      for (const usb::EndpointInfo& e : info.endpoints)
        if (e.type == usb::EndpointType::bulk && !(e.address & 0x80)) {
          endpoint = e.address;
          break;
        }
    if (endpoint == 0) {
      m_lastStatus = usb::Status::notFound;
      return 0;
    }
  }
  int transferred = 0;
  const uint64_t deadline = afx::clock().nowUs() + static_cast<uint64_t>(kWriteTimeoutMs) * 1000;
  m_lastStatus = m_hDevice->bulkOut(endpoint, bytes, 4, deadline, transferred);
  return m_lastStatus == usb::Status::ok && transferred == 4 ? 1 : 0;
}

int CWinUsbDevice::testTrigger(int& value, int count, bool step, int stepValue, int intervalMs, CWnd* dialog) {
  const int n = count >= 1 ? count : 1;
  const uint64_t periodUs = static_cast<uint64_t>(intervalMs > 0 ? intervalMs : 0) * 1000;
  afx::Clock& c = afx::clock();
  // Each write on its own slot t0 + k * T, so that the refresh of a dialog does not push the
  // later writes back.
  const uint64_t t0 = c.nowUs();
  for (int k = 0; k < n; ++k) {
    if (k > 0) c.preciseSleepUntilUs(t0 + static_cast<uint64_t>(k) * periodUs);
    writeTrig(value);
    if (step) value += stepValue;
    if (dialog) dialog->UpdateData(FALSE);
  }
  c.preciseSleepUntilUs(t0 + static_cast<uint64_t>(n) * periodUs);
  return 1;
}

int CWinUsbDevice::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kDeviceTag) << static_cast<int>(kVersion) << m_state;
    ar.WriteArray(m_devicePath, kDevicePathUnits);
    ar << m_pinMode;
    ar.WriteArray(m_reserved, 9);
    return 1;
  }
  // An archive error goes to the caller.
  CString tag;
  ar >> tag;
  int version = 0;
  if (tag == CString(kDeviceTag)) ar >> version;
  if (tag != CString(kDeviceTag) || version != kVersion) {
    AfxMessageBox("CWinUsbDevice9File:: wrong file format!", MB_OK);
    return 0;
  }
  int state = 0, pinMode = 0;
  char16_t path[kDevicePathUnits];
  int reserved[9];
  ar >> state;
  ar.ReadArray(path, kDevicePathUnits);
  ar >> pinMode;
  ar.ReadArray(reserved, 9);
  // Handles are not stored: a device that was open is closed before it takes the stored state.
  if (m_hDevice) {
    m_hDevice->close();
    clear();
  }
  m_state = state;
  std::memcpy(m_devicePath, path, sizeof path);
  m_pinMode = pinMode;
  std::memcpy(m_reserved, reserved, sizeof reserved);
  return 1;
}
