// Serial-converter latency and port restart through the system's device tree.
#include "ui/system/RegistryWnds.h"

#include "afx/SystemDevices.h"

#include <chrono>
#include <thread>
#include <vector>

bool CRegistryWnds::writeLatencies(int latency) {
  std::vector<std::string> devices;
  if (!afx::sys::listFtdiDevices(devices)) return false;
  const DWORD wanted = static_cast<DWORD>(latency);
  bool changed = false;
  // The port text does not select the converters: every one gets the latency.
  for (const std::string& device : devices) {
    DWORD current = 0;
    if (!afx::sys::readFtdiLatency(device, current) || current == wanted) continue;
    if (afx::sys::writeFtdiLatency(device, wanted)) changed = true;
  }
  return changed;
}

int CRegistryWnds::set_ftdi_latency_in_registryx(int latency, CString port) {
  return writeLatencies(latency) ? restart_usb_devicex(port) : 0;
}

int CRegistryWnds::set_ftdi_latency_in_registry(int latency, std::string port) {
  return writeLatencies(latency) ? restart_usb_device(port) : 0;
}

int CRegistryWnds::restart_usb_devicex(CString text) { return restart_usb_device(text.toUtf8()); }

int CRegistryWnds::restart_usb_device(std::string text) {
  std::vector<afx::sys::SerialPort> ports;
  int error = 0;
  if (!afx::sys::listSerialPorts(ports, error)) return error;
  int result = 0;
  bool restarted = false;
  for (const afx::sys::SerialPort& port : ports) {
    if (port.friendlyName.find(text) == std::string::npos) continue;
    if (int e = afx::sys::restartSerialPort(port)) {
      result = e;
    } else {
      restarted = true;
    }
  }
  if (restarted) std::this_thread::sleep_for(std::chrono::milliseconds(restartSettleMs));
  return result;
}
