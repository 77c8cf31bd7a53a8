// Memory status through the system's memory table.
#include "ui/system/SMemeory.h"

#include "afx/SystemDevices.h"

double CSMemeory::getAvailableMemoryMB() {
  ULONGLONG bytes = 0;
  if (!afx::sys::availablePhysicalMemory(bytes)) return 0.0;
  return static_cast<double>(bytes) / 1048576.0;
}

int CSMemeory::traceSystemMemory() {
  ULONGLONG bytes = 0;
  afx::sys::availablePhysicalMemory(bytes);
  return 1;
}
