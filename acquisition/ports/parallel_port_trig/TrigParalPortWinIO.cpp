// Register-write trigger driver on the detected parallel port at the current address.
#include "acquisition/ports/parallel_port_trig/TrigParalPortWinIO.h"

#include "parport/PortFile.h"

#include <algorithm>

CTrigParalPortWinIO::CTrigParalPortWinIO() {
  // Construction claims nothing: the port is claimed when the driver is loaded (Connect), so
  // creating a driver or loading settings never takes a port.
}

CTrigParalPortWinIO::~CTrigParalPortWinIO() { m_nDriverLoaded = 0; }

int CTrigParalPortWinIO::loadWinIoDriver() {
  if (m_nDriverLoaded > 0) shutdownWinIoDriver();
  auto file = std::make_unique<parport::PortFile>();
  // Only a port that detection found at this base address is claimed; any other address is
  // refused by the layer, so no typed address reaches port I/O.
  const int ok = file->openAddress(m_wPortAddress);
  if (ok) m_hPortFile = std::move(file);
  m_nDriverLoaded = ok;
  m_bPortOpen = static_cast<BYTE>(m_nDriverLoaded);
  postDebugLine(CString(ok ? "\n Load WinIO Driver: ok\n" : "\n Load WinIO Driver: failed?\n"));
  return m_nDriverLoaded;
}

int CTrigParalPortWinIO::shutdownWinIoDriver() {
  m_hPortFile.reset();
  m_nDriverLoaded = 0;
  m_bPortOpen = 0;
  postDebugLine(CString("\n Shutdown WinIO: ok\n"));
  return 1;
}

int CTrigParalPortWinIO::readTrig(DWORD& v) {
  v = 0;
  if (m_nDriverLoaded < 1 || !m_hPortFile || !m_hPortFile->port()) return 0;
  uint8_t b = 0;
  const int ok = m_hPortFile->port()->readData(b);
  if (ok) v = b;
  m_sStatus = CString(ok ? "Reading succeeded.\n" : "Reading failed.\n");
  return ok;
}

int CTrigParalPortWinIO::writeDataByte(DWORD v) {
  if (!m_hPortFile || !m_hPortFile->port()) return 0;
  // Whatever the trigger size, only the data register is written: wider port writes would
  // also reach the control and EPP registers behind it.
  return m_hPortFile->port()->writeData(static_cast<uint8_t>(v & 0xFF));
}

int CTrigParalPortWinIO::sendTrigPin(int pin) {
  if (m_nDriverLoaded < 1) return 0;
  pin = std::clamp(pin, 0, 7);
  return writePulse(m_dwPinTrig[pin], true, true, pulseHoldUs(), [this](DWORD x) { return writeDataByte(x); });
}

int CTrigParalPortWinIO::sendTrigValue(int v) {
  return writePulse(static_cast<DWORD>(v), true, true, pulseHoldUs(), [this](DWORD x) { return writeDataByte(x); });
}

DWORD CTrigParalPortWinIO02Config::readParPortData() {
  uint8_t b = 0;
  if (!m_hPortFile || !m_hPortFile->port() || !m_hPortFile->port()->readData(b)) return 0;
  return b;
}

DWORD CTrigParalPortWinIO02Config::readParPortStatus() {
  uint8_t b = 0;
  if (!m_hPortFile || !m_hPortFile->port() || !m_hPortFile->port()->readStatus(b)) return 0;
  return static_cast<DWORD>(b) ^ 0x80u;
}

DWORD CTrigParalPortWinIO02Config::readParPortCtl() {
  uint8_t b = 0;
  if (!m_hPortFile || !m_hPortFile->port() || !m_hPortFile->port()->readControl(b)) return 0;
  return static_cast<DWORD>(b) ^ 0x0Bu;
}

int CTrigParalPortWinIO02Config::writeParPortData(int v) { return writeDataByte(static_cast<DWORD>(v)); }

int CTrigParalPortWinIO08Stim::sendTrig(int v) {
  if (m_nDriverLoaded < 1) return 0;
  if (m_nTrigValue2PinMode == 1)
    sendTrigPin(v);
  else
    sendTrigValue(v);
  return m_bTrigSent;
}

int CTrigParalPortWinIO08Stim::testAllTrigger(int& v, int count, bool step, int stepSize, int ms, CDialog* dialog) {
  return runTrain(v, count, step, stepSize, ms, dialog, false, [this](int x) { return sendTrig(x); });
}

int CTrigParalPortWinIO9File::serialize(CArchive& ar) {
  static const ArchiveForm form{"PARAL_PORT_WINIO", 20141127, {20141127}, 20061002, 0,
                                "CTrigParalPortWinIO9File:: wrong file format!"};
  return serializeDriver(ar, form);
}

CTrigParalPortWinIOqv::CTrigParalPortWinIOqv() = default;
CTrigParalPortWinIOqv::~CTrigParalPortWinIOqv() = default;
