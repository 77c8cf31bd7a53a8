// The facade's base layer: the owned port array, the scans, names and indices, the current
// port and the reservation of ports by name.
#include "FaceMegSerialPort.h"

#include "acquisition/ports/serial_port/MeComEnumser.h"
#include "acquisition/ports/serial_port/MegSerialPortqv.h"
#include "comm/ComAlias.h"

#include <algorithm>
#include <utility>

namespace {

FaceManagerDialogHooks& managerHooks() {
  static FaceManagerDialogHooks hooks;
  return hooks;
}

int clampInt(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

FaceManagerDialogHooks setFaceManagerDialogHooks(FaceManagerDialogHooks hooks) {
  return std::exchange(managerHooks(), std::move(hooks));
}

const FaceManagerDialogHooks& faceManagerDialogHooks() { return managerHooks(); }

CFaceMegSerialPort::CFaceMegSerialPort() {
  for (int i = 0; i < kFaceDeviceNameCount; ++i) m_deviceNames[i].Format("\\\\.\\COM%u", static_cast<UINT>(i + 1));
}

CFaceMegSerialPort::~CFaceMegSerialPort() {
  closeAllPorts();
  if (m_pDlgManager && managerHooks().destroy) managerHooks().destroy(m_pDlgManager);
  m_pDlgManager = nullptr;
}

void CFaceMegSerialPort::recordOpened(int index, CMegSerialPortqv* port) {
  m_arrPorts.Add(port);
  m_openedNames.push_back(m_deviceNames[index]);
  m_openedIndices.push_back(static_cast<UINT>(index));
}

int CFaceMegSerialPort::openAllPorts(int mode) {
  if (mode != -1) m_nOpenMode = mode;
  closeAllPorts();
  clearAllPortIdNames();
  m_nCurrentIndex = -1;
  // Only the ports the system lists are opened: trying every name would open devices that are
  // not serial ports at all.
  std::vector<UINT> present;
  CMeComEnumser::UsingCreateFile(present);
  for (UINT n : present) {
    if (n < 1 || n > static_cast<UINT>(kFaceDeviceNameCount)) continue;
    const int i = static_cast<int>(n) - 1;
    auto* port = new CMegSerialPortqv();
    if (port->openRW(m_deviceNames[i], m_nOpenMode, 1)) {
      recordOpened(i, port);
      ++m_nCurrentIndex;
    } else {
      delete port;
    }
  }
  return count();
}

CMegSerialPortqv* CFaceMegSerialPort::openSelectID(int index, int mode) {
  index = clampInt(index, 0, kFaceDeviceNameCount - 1);
  if (CMegSerialPortqv* open = findPort4Name(m_deviceNames[index])) return open;
  auto* port = new CMegSerialPortqv();
  if (!port->openRW(m_deviceNames[index], mode, 1)) {
    delete port;
    return nullptr;
  }
  recordOpened(index, port);
  return port;
}

CMegSerialPortqv* CFaceMegSerialPort::openSelectName(CString name, int mode) {
  if (name.IsEmpty()) return nullptr;
  if (CMegSerialPortqv* port = findPort4Name(name)) {
    if ((port->m_nSynchronous != 0) != (mode != 0)) {
      port->closeCom(0);
      port->openRW(name, mode, 1);
    }
    return port;
  }
  auto* port = new CMegSerialPortqv();
  if (!port->openRW(name, mode, 1)) {
    delete port;
    return nullptr;
  }
  m_openedNames.push_back(name);
  m_arrPorts.Add(port);
  return port;
}

int CFaceMegSerialPort::closeAllPorts() {
  for (CMegSerialPortqv* port : m_arrPorts) {
    port->closeCom(0);
    delete port;
  }
  m_arrPorts.RemoveAll();
  return 1;
}

int CFaceMegSerialPort::clearAllPortIdNames() {
  m_openedIndices.clear();
  m_openedNames.clear();
  return 1;
}

int CFaceMegSerialPort::findAllPortIdNames() {
  clearAllPortIdNames();
  closeAllPorts();
  m_nFoundCount = 0;
  // The present ports are looked at, never opened: an open raises DTR and RTS.
  std::vector<UINT> present;
  CMeComEnumser::UsingCreateFile(present);
  for (UINT n : present) {
    if (n < 1 || n > static_cast<UINT>(kFaceDeviceNameCount)) continue;
    ++m_nFoundCount;
    m_openedIndices.push_back(n - 1);
    m_openedNames.push_back(m_deviceNames[n - 1]);
  }
  return static_cast<int>(m_openedNames.size());
}

CMegSerialPortqv* CFaceMegSerialPort::findPort4Name(CString name) {
  for (CMegSerialPortqv* port : m_arrPorts)
    if (port->m_strPortName == name) return port;
  return nullptr;
}

int CFaceMegSerialPort::getAllPortConfig() {
  m_defaultConfigs.clear();
  for (UINT n = 1; n <= 255; ++n) {
    COMMCONFIG config{};
    DWORD size = sizeof(COMMCONFIG);
    if (GetDefaultCommConfigW(CString::Formatted("COM%u", n).toUtf16().c_str(), &config, &size))
      m_defaultConfigs.push_back(config);
  }
  return static_cast<int>(m_defaultConfigs.size());
}

int CFaceMegSerialPort::getCurrentSPNameID() {
  const int n = count();
  if (n <= 0) return -1;
  if (m_nCurrentIndex < n) return m_nCurrentIndex;
  // An index past the ports is pulled back to the last one; this call still answers "none".
  m_nCurrentIndex = n - 1;
  return -1;
}

CString CFaceMegSerialPort::getSelectPortName(int index) {
  return m_deviceNames[clampInt(index, 0, kFaceDeviceNameCount - 1)];
}

CMegSerialPortqv* CFaceMegSerialPort::getSerialPort4Id(int index, int clamp) {
  const int n = count();
  if (n <= 0) return nullptr;
  if (index == -1) index = m_nCurrentIndex;
  if (clamp)
    index = clampInt(index, 0, n - 1);
  else if (index < 0 || index >= n)
    return nullptr;
  return m_arrPorts[index];
}

int CFaceMegSerialPort::setCurrentSerialPort(int index) {
  const int n = count();
  if (n <= 0) return 0;
  m_nCurrentIndex = clampInt(index, 0, n - 1);
  return m_nCurrentIndex;
}

namespace {
// Names are reserved as they are spelt: "COM4" and "com4" are two names; a second holder of one
// device fails at its exclusive open of the port.
bool sameComPort(const CString& held, const CString& name) { return held == name; }
}  // namespace

bool CFaceMegSerialPort::holdsName(const CString& name) const {
  for (CMegSerialPortqv* port : m_arrPorts)
    if (sameComPort(port->m_strPortName, name)) return true;
  return false;
}

int CFaceMegSerialPort::acquireCom(CString name) {
  // The test and the append under one hold of the lock: two threads asking for the same name
  // get one owner.
  std::lock_guard<std::mutex> hold(m_reserveLock);
  if (holdsName(name)) return 0;
  auto* port = new CMegSerialPortqv();
  port->m_strPortName = name;
  m_arrPorts.Add(port);
  return 1;
}

int CFaceMegSerialPort::isLocked(CString name) {
  std::lock_guard<std::mutex> hold(m_reserveLock);
  return holdsName(name) ? 1 : 0;
}

int CFaceMegSerialPort::releaseCom(CString name) {
  CMegSerialPortqv* released = nullptr;
  {
    std::lock_guard<std::mutex> hold(m_reserveLock);
    for (INT_PTR i = 0; i < m_arrPorts.GetSize(); ++i) {
      if (sameComPort(m_arrPorts[i]->m_strPortName, name)) {
        released = m_arrPorts[i];
        m_arrPorts.RemoveAt(i);
        break;
      }
    }
  }
  // Its own destruction closes the port (outside the lock: closing joins the port's threads).
  delete released;
  return released ? 1 : 0;
}

int CFaceMegSerialPort::lockList() {
  m_listLock.lock();
  return 1;
}

int CFaceMegSerialPort::unlockList() {
  m_listLock.unlock();
  return 1;
}
