// The Linux system files that stand in for the registry values and device set-up calls of the
// serial converters, and for the memory status: the device tree under sys/ and the process
// tables under proc/ of a root folder ("/" unless a test points it at a fake tree).
#pragma once

#include "afx/Types.h"

#include <string>
#include <vector>

namespace afx::sys {

// The folder holding sys/ and proc/; "/" by default.
void setSystemRoot(const std::string& root);
std::string systemRoot();

// USB serial converters of the FTDI family: the ports bound to the ftdi_sio driver
// (sys/bus/usb-serial/drivers/ftdi_sio/<port>), in name order. False when the driver folder
// cannot be read (no such converter driver loaded).
bool listFtdiDevices(std::vector<std::string>& ports);
// The converter's latency timer in milliseconds (its latency_timer file).
bool readFtdiLatency(const std::string& port, DWORD& milliseconds);
bool writeFtdiLatency(const std::string& port, DWORD milliseconds);

// A serial port present in the system (sys/class/tty/<name> with a device behind it).
struct SerialPort {
  std::string name;          // "ttyUSB0", "ttyS0"
  std::string friendlyName;  // "<product> (<name>)" when the USB device names its product, else the name
};
// The present serial ports in name order; false (with errno in `error`) when the tty class
// cannot be read.
bool listSerialPorts(std::vector<SerialPort>& ports, int& error);
// Restarts the port by unbinding its device from its driver and binding it again (the
// driver then reads its settings anew). 0, or the errno of the step that failed.
int restartSerialPort(const SerialPort& port);

// Available physical memory in bytes (MemAvailable of proc/meminfo); false when unreadable.
bool availablePhysicalMemory(ULONGLONG& bytes);

// What this process can still take, in bytes: the available physical memory, lowered to what
// the memory limit of the process's control group leaves (sys/fs/cgroup/memory.max minus
// memory.current, or memory/memory.limit_in_bytes minus memory/memory.usage_in_bytes); false
// when the available physical memory cannot be read.
bool availableMemory(ULONGLONG& bytes);

}  // namespace afx::sys

// afx::sys::availableMemory in mebibytes; 0 when it is unknown.
double AfxGetAvailableMemoryMB();
