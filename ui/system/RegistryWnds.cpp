// Serial-converter latency and port restart through the system's device tree.
#include "ui/system/RegistryWnds.h"

#include "afx/Clock.h"
#include "afx/SystemDevices.h"
#include "afxui/Ui.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

// The port the text names: its name ("ttyUSB1"), its device path ("/dev/ttyUSB1") or its whole
// friendly name. A part of a name names nothing, so "ttyUSB1" never reaches ttyUSB12.
bool namesPort(const std::string& text, const std::string& name, const std::string& friendlyName) {
  return !text.empty() && (text == name || text == "/dev/" + name || text == friendlyName);
}

// Waits `ms` on the clock in use. On the user-interface thread its events keep running
// meanwhile, so the windows do not freeze while the restarted ports settle.
void settle(unsigned ms) {
  afx::Clock& clock = afx::clock();
  const uint64_t deadline = clock.nowUs() + uint64_t(ms) * 1000;
  if (!afxui::isUiThread()) {
    clock.sleepUntilUs(deadline);
    return;
  }
  constexpr uint64_t kSliceUs = 20'000;
  for (uint64_t now = clock.nowUs(); now < deadline; now = clock.nowUs()) {
    afxui::processEvents();
    clock.sleepUntilUs(std::min(deadline, now + kSliceUs));
  }
}

}  // namespace

int CRegistryWnds::writeLatencies(int latency, const std::string& port, bool& changed) {
  changed = false;
  std::vector<std::string> devices;
  if (!afx::sys::listFtdiDevices(devices)) return 0;
  std::vector<afx::sys::SerialPort> ports;
  int error = 0;
  afx::sys::listSerialPorts(ports, error);  // only for friendly names; a converter is also named by its name
  const DWORD wanted = static_cast<DWORD>(latency);
  int result = 0;
  // The error of a failed read or write (errno, or EIO when the call set none).
  auto failure = [] { return errno != 0 ? errno : EIO; };
  // Only the converter the port text names gets the latency: the others' timing stays theirs.
  for (const std::string& device : devices) {
    std::string friendlyName;
    for (const afx::sys::SerialPort& p : ports) {
      if (p.name == device) friendlyName = p.friendlyName;
    }
    if (!namesPort(port, device, friendlyName)) continue;
    // The named converter keeps its old latency when it cannot be read or written: the caller
    // gets the error instead of a success.
    DWORD current = 0;
    errno = 0;
    if (!afx::sys::readFtdiLatency(device, current)) {
      result = failure();
      continue;
    }
    if (current == wanted) continue;
    errno = 0;
    if (afx::sys::writeFtdiLatency(device, wanted)) changed = true;
    else result = failure();
  }
  return result;
}

int CRegistryWnds::set_ftdi_latency_in_registryx(int latency, CString port) {
  return set_ftdi_latency_in_registry(latency, port.toUtf8());
}

int CRegistryWnds::set_ftdi_latency_in_registry(int latency, std::string port) {
  bool changed = false;
  const int error = writeLatencies(latency, port, changed);
  const int restarted = changed ? restart_usb_device(port) : 0;
  return restarted != 0 ? restarted : error;
}

int CRegistryWnds::restart_usb_devicex(CString text) { return restart_usb_device(text.toUtf8()); }

int CRegistryWnds::restart_usb_device(std::string text) {
  std::vector<afx::sys::SerialPort> ports;
  int error = 0;
  if (!afx::sys::listSerialPorts(ports, error)) return error;
  int result = 0;
  bool restarted = false;
  for (const afx::sys::SerialPort& port : ports) {
    if (!namesPort(text, port.name, port.friendlyName)) continue;
    if (int e = afx::sys::restartSerialPort(port)) {
      result = e;
    } else {
      restarted = true;
    }
  }
  if (restarted) settle(restartSettleMs);
  return result;
}
