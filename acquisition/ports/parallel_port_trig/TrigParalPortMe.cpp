// Port-file trigger driver: data-byte writes to the device of the current port path.
#include "acquisition/ports/parallel_port_trig/TrigParalPortMe.h"

#include "parport/PortFile.h"

#include <algorithm>

CTrigParalPortMe::CTrigParalPortMe() = default;

CTrigParalPortMe::~CTrigParalPortMe() {
  if (m_hPortFile) closeParPortFile();
}

int CTrigParalPortMe::isPortOpen() { return m_hPortFile ? m_bPortOpen : 0; }

int CTrigParalPortMe::isDriverLoaded() { return m_hPortFile ? m_nDriverLoaded : 0; }

namespace {
// One byte onto the data lines: a trigger is the data byte, so a printer node gets one byte per
// level instead of a 4-byte word whose last byte would be what stays on the lines.
std::function<int(DWORD)> byteWriter(parport::PortFile& f) {
  return [&f](DWORD x) { return f.writeByte(static_cast<uint8_t>(x & 0xFF), CTrigParalPortMe::kWriteTimeoutUs); };
}
}  // namespace

int CTrigParalPortMe::writeTrigPin(int pin) {
  if (!m_hPortFile) return 0;
  pin = std::clamp(pin, 0, 7);
  return writePulse(m_dwPinTrig[pin], true, true, pulseHoldUs(), byteWriter(*m_hPortFile));
}

int CTrigParalPortMe::writeTrigValue(int v) {
  if (!m_hPortFile) return 0;
  const bool reset = m_bTrigReset != 0;
  const int r = writePulse(static_cast<DWORD>(v), true, reset, pulseHoldUs(), byteWriter(*m_hPortFile));
  if (!r || !reset) return r;
  return m_hPortFile->flush();
}

int CTrigParalPortMe06Set::readTrig(DWORD& v) {
  if (!m_hPortFile) return 0;
  uint8_t b = 0;
  const int ok = m_hPortFile->readByte(b, kWriteTimeoutUs);
  if (ok) v = b;
  return ok;
}

int CTrigParalPortMe08Stim::sendTrig(int v) {
  if (!m_hPortFile) return 0;
  const int r = m_nTrigValue2PinMode == 1 ? writeTrigPin(v) : writeTrigValue(v);
  m_bTrigSent = r ? 1 : 0;
  return m_bTrigSent;
}

int CTrigParalPortMe08Stim::testAllTrigger(int& v, int count, bool step, int stepSize, int ms, CDialog* dialog) {
  return runTrain(v, count, step, stepSize, ms, dialog, true, [this](int x) { return sendTrig(x); });
}

int CTrigParalPortMe09File::serialize(CArchive& ar) {
  static const ArchiveForm form{"PARAL_PORT_ME", 20141127, {20141127}, 20141112, 0,
                                "CTrigParalPortMe09File:: wrong file format!"};
  return serializeDriver(ar, form);
}

CTrigParalPortMeqv::CTrigParalPortMeqv() = default;
CTrigParalPortMeqv::~CTrigParalPortMeqv() = default;
