// The Bluetooth facade's serial read: the set port, read in passes of 100 ms, its bytes dropped.
#include "FaceBluetooth.h"

#include "afx/MultimediaTimer.h"
#include "comm/Comm.h"

int CFaceBluetooth::openPort() {
  m_lastBytesRead = 0;
  if (m_portName.IsEmpty()) return 0;
  // Only a serial line opens: a COM name through the alias table or a tty under /dev.
  HANDLE h = CreateFileW(m_portName.GetString(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE || h == nullptr) return 0;
  // A read returns what has arrived within 100 ms.
  COMMTIMEOUTS timeouts{MAXDWORD, 0, 100, 0, 0};
  for (int pass = 0; pass < m_readPasses; ++pass) {
    char buffer[1024] = {};
    Sleep(100);
    SetCommTimeouts(h, &timeouts);
    DWORD filled = 0;
    while (filled < sizeof buffer) {
      DWORD got = 0;
      if (!ReadFile(h, buffer + filled, static_cast<DWORD>(sizeof buffer) - filled, &got, nullptr) || got == 0) break;
      filled += got;
    }
    m_lastBytesRead += filled;
  }
  CloseHandle(h);
  return 0;
}
