// The direct-register parallel trigger driver on a claimed kernel parport.
#include "acquisition/ports/parallel_port_trig/TrigParalPortInpoutDll.h"

#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afxui/Dialog.h"
#include "parport/Parport.h"

#include <unistd.h>

#include <cerrno>

// Sends trigger bytes through the data register of a kernel parport that this driver has claimed.
// loadInpoutDll has to succeed first: it stores the port in this link, and from then on
// claimedBase decides whether a trigger write or register read goes ahead. sendTrig chooses value
// or pin output, pulsed or plain, and the chosen method passes writeData to the inherited
// writePulse. Trains repeat sendTrig through runTrain. Port detection and the LPT report work from
// the kernel's port records and need no claim.
struct TrigParalPortInpoutLink {
  std::unique_ptr<parport::Port> port;
};

namespace {

const char* const kLoadFailed = "loading 64 InpOut Dll and Driver failed!?";

bool dialogVisible() {
  return CTrigParalPort::s_pDlgParPortSet != nullptr && CTrigParalPort::s_pDlgParPortSet->IsWindowVisible();
}

}  // namespace

// The link is created once and no method here replaces it, so the methods test m_link->port
// without testing m_link itself.
CTrigParalPortInpoutDll::CTrigParalPortInpoutDll() : m_link(std::make_unique<TrigParalPortInpoutLink>()) {}

CTrigParalPortInpoutDll::~CTrigParalPortInpoutDll() { freeInpoutDll(); }

// Answers two questions at once: whether a port is held and at which address. Callers take 0 as
// "no claim".
WORD CTrigParalPortInpoutDll::claimedBase() const {
  if (!m_link->port || !m_link->port->isClaimed()) return 0;
  return m_link->port->info().baseAddress;
}

int CTrigParalPortInpoutDll::loadInpoutDll() {
  // The old port is given up before the new one is sought, so a failed load leaves the driver with
  // no port even if one was open before.
  freeInpoutDll();
  m_n64BitDll = 1;
  // Only a port the kernel detected at the configured address is claimed; any other address
  // writes nothing.
  const WORD address = m_nByteAccess ? m_wByteAddress : m_wPortAddress;
  std::string error;
  m_link->port = parport::openPortAt(address, &error);
  // A port object that came back without its claim is dropped, so after a load the link holds
  // either a claimed port or nothing.
  if (!m_link->port || !m_link->port->isClaimed()) {
    m_link->port.reset();
    postDebugLine(CString::Formatted("load Inpout%s Dll:%d failed\n load dirver:none \n get outport %d : none",
                                     "64bit", 0, 0));
    AfxMessageBox(kLoadFailed);
    m_nDriverLoaded = 0;
    m_bPortOpen = 0;
    return 0;
  }
  m_nDriverLoaded = 1;
  m_bPortOpen = 1;
  postDebugLine(CString::Formatted("load driver:ok \n load Inpout%s Dll: Ok \n get Outport:%d ok\n", "64bit",
                                   static_cast<int>(address)));
  return 1;
}

int CTrigParalPortInpoutDll::freeInpoutDll() {
  int result = 1;
  if (m_link->port) {
    // A failed release still drops the port object and clears both flags; only the return value
    // and the debug line tell of it.
    if (m_link->port->isClaimed()) result = m_link->port->release();
    m_link->port.reset();
  }
  m_nDriverLoaded = 0;
  m_bPortOpen = 0;
  postDebugLine(result ? CString("Free Inpout  Lib: ok \n") : CString("Free Inpout Lib: failed? \n"));
  return result;
}

int CTrigParalPortInpoutDll::isDriverLoaded() {
  // Recomputed from the claim on each call, so a flag value loaded from an archive cannot outlive
  // the real state.
  m_nDriverLoaded = claimedBase() != 0 ? 1 : 0;
  return m_nDriverLoaded;
}

// For this driver a loaded driver and an open port are the same thing, the claim. The call also
// refreshes both flags, which is what serialize uses it for.
int CTrigParalPortInpoutDll::isPortOpen() {
  m_bPortOpen = 0;
  m_nDriverLoaded = claimedBase() != 0 ? 1 : 0;
  if (m_nDriverLoaded) m_bPortOpen = 1;
  return m_bPortOpen;
}

int CTrigParalPortInpoutDll::writeData(WORD address, int value) {
  const WORD base = claimedBase();
  // If the configured address changes after loading, writes return 0 until loadInpoutDll runs
  // again.
  if (base == 0 || address != base) return 0;
  // Only the low 8 bits reach the lines: 255 goes out as 255, 256 as 0 and 257 as 1.
  return m_link->port->writeData(static_cast<uint8_t>(value & 0xFF)) ? 1 : 0;
}

int CTrigParalPortInpoutDll::readTrig(short& value) {
  const WORD base = claimedBase();
  const WORD address = m_nByteAccess ? m_wByteAddress : m_wPortAddress;
  // On this and the next failure path the caller's value stays untouched. A result of 0 may also
  // be a genuine reading of 0.
  if (base == 0 || address != base) return 0;
  uint8_t data = 0;
  if (!m_link->port->readData(data)) return 0;
  value = static_cast<short>(data);
  return value;
}

int CTrigParalPortInpoutDll::readTrig(UINT& value) {
  short v = 0;
  const WORD base = claimedBase();
  const WORD address = m_nByteAccess ? m_wByteAddress : m_wPortAddress;
  if (base == 0 || address != base) return 0;
  // The short overload does the reading. If it fails, v is still 0, so here the caller's value
  // becomes 0 instead of staying as it was.
  readTrig(v);
  value = static_cast<UINT>(static_cast<int>(v));  // sign-extended
  return v;
}

// The divisor goes out low byte first, then high byte: 1193 (0x04A9) is sent as 0xA9, 0x04. The
// first refused write ends the sequence.
int CTrigParalPortInpoutDll::beep(int divisor) {
  // The speaker's timer ports take raw I/O, which the port layer allows only to root and on an
  // explicit opt-in; refused writes make the result 0.
  int ok = parport::rawOutb(0x43, 0xB6) && parport::rawOutb(0x42, static_cast<uint8_t>(divisor & 0xFF)) &&
           parport::rawOutb(0x42, static_cast<uint8_t>((divisor >> 8) & 0xFF));
  if (!ok) return 0;
  afx::clock().sleepForMs(10);
  uint8_t gate = 0;
  if (!parport::rawInb(0x61, gate)) return 0;
  // The gate byte was read first so that only its two low bits change. The tone goes on after the
  // return, until stopBeep clears them.
  return parport::rawOutb(0x61, static_cast<uint8_t>(gate | 0x03)) ? 1 : 0;
}

int CTrigParalPortInpoutDll::stopBeep() {
  uint8_t gate = 0;
  if (!parport::rawInb(0x61, gate)) return 0;
  return parport::rawOutb(0x61, static_cast<uint8_t>(gate & ~0x03)) ? 1 : 0;
}

// Register reads for the setup dialog, at m_wPortAddress on the claimed port only.

int CTrigParalPortInpoutDll02Config::readParPortData() {
  if (claimedBase() == 0 || m_wPortAddress != claimedBase()) return 0;
  uint8_t v = 0;
  return m_link->port->readData(v) ? v : 0;
}

int CTrigParalPortInpoutDll02Config::readParPortStatus() {
  if (claimedBase() == 0 || m_wPortAddress != claimedBase()) return 0;
  uint8_t v = 0;
  // The XOR flips bit 7 alone: a raw 0x80 is returned as 0x00.
  return m_link->port->readStatus(v) ? (v ^ 0x80) : 0;
}

int CTrigParalPortInpoutDll02Config::readParPortCtl() {
  if (claimedBase() == 0 || m_wPortAddress != claimedBase()) return 0;
  uint8_t v = 0;
  // 0x0B covers bits 0, 1 and 3, so a raw 0x0C is returned as 0x07.
  return m_link->port->readControl(v) ? (v ^ 0x0B) : 0;
}

int CTrigParalPortInpoutDll02Config::writeParPortData(int value) { return writeData(m_wPortAddress, value); }

int CTrigParalPortInpoutDll02Config::detectParPort(WORD base, CParallelPortSettingsqv& rec) {
  // The kernel's discovery already probed the chip; nothing is written to the port here (test
  // patterns on the data lines would reach a recording as spurious triggers).
  parport::PortInfo info;
  // Base 0 stands for "no port" and is turned away before the lookup. On this path the name and
  // path in rec keep their former contents.
  if (base == 0 || !parport::findPortByAddress(base, info)) {
    rec.m_wBaseAddress = 0;
    rec.m_nType = -1;
    rec.m_nEcpMode = -1;
    return 0;
  }
  rec.m_wBaseAddress = info.baseAddress;
  rec.m_nType = info.type;
  // The ECR's mode field needs a raw read of the ECR (the third register of the kernel's ECR
  // block); without the raw-I/O opt-in the mode stays unknown.
  rec.m_nEcpMode = -1;
  uint8_t ecr = 0;
  // A highAddress of 0 means there is no ECR block to read. With a block at 0x778 the ECR is read
  // at 0x77A.
  if (info.type == 3 && info.highAddress != 0 && parport::rawInb(static_cast<uint16_t>(info.highAddress + 2), ecr))
    rec.m_nEcpMode = ecpModeFromEcr(ecr);
  // The path comes from the kernel record's LPT number. m_sName is left to the caller, as
  // checkPortSettings shows.
  rec.m_sPath = CString::Formatted("\\\\.\\LPT%d", info.lpt);
  return 1;
}

int CTrigParalPortInpoutDll08Stim::sendTrig(int value) {
  // Status text is added only while the dialog is visible, so a long run without it does not make
  // m_sStatus grow.
  const bool visible = dialogVisible();
  if (!hasTPDcontrol()) {
    if (visible) m_sStatus += "Sending trigger (No TPD)... \n";
    return m_nTrigValue2PinMode == 1 ? sendTrigPin(value, false) : sendTrigValue(value, false);
  }
  if (visible) m_sStatus.AppendFormat("Sending trigger (pulse:%d)... \n", static_cast<int>(m_nTpdTime));
  return m_nTrigValue2PinMode == 1 ? sendTrigPin(value, true) : sendTrigValue(value, true);
}

int CTrigParalPortInpoutDll08Stim::sendTrigValue(int value, bool pulse) {
  const WORD address = m_nByteAccess ? m_wByteAddress : m_wPortAddress;
  int written = 0;
  // Cleared first, so that a send without a claimed port reports 0 and not the success of the
  // previous trigger.
  m_bTrigSent = 0;
  if (claimedBase() != 0) {
    // Recorded before the write, so a failed trigger is remembered too. It keeps 16 bits while the
    // port takes 8: 300 is stored as 300 but puts 44 on the lines.
    m_wLastTrig = static_cast<WORD>(value);
    // m_bTrigReset decides both zeros. With it set and a 20 ms hold the lines go 0, value, 20 ms,
    // 0; without it the value is written once and stays, and the hold time has no effect.
    written = writePulse(static_cast<DWORD>(value), m_bTrigReset != 0, m_bTrigReset != 0, pulse ? pulseHoldUs() : 0,
                         [&](DWORD v) { return writeData(address, static_cast<int>(v)); });
  }
  // Set from the result of the whole pulse, so a failed trailing 0 counts as a failed trigger.
  m_bTrigSent = written ? 1 : 0;
  // Skips the formatting when nobody would get the line. Passing pulse as visibleOnly means pulsed
  // sends report only to a visible dialog, plain ones also to a hidden one.
  if (!debugLineWanted(pulse)) return m_bTrigSent;
  const int shown = static_cast<int>(static_cast<short>(m_wByteAddress));
  if (!pulse) {
    if (m_nByteAccess)
      postDebugLine(CString::Formatted(written ? "Inpout send Trig (Raw):%d->0x%x ::Ok\n"
                                               : "Inpout send Trig (Raw):%d->0x%x ::failed\n",
                                       value, shown));
    else
      postDebugLine(CString::Formatted(written ? "Inpout send Trig  (Raw):%d->0x%x ::Ok\n"
                                               : "Inpout send Trig (Raw):%d->0x%x :: failed\n",
                                       value, shown));
  } else {
    const int t = static_cast<int>(m_nTpdTime);
    if (m_nByteAccess)
      postDebugLine(
          CString::Formatted(written ? "Inpout send Trig Result (polarity,Raw, pulse duration:%d):%d->0x%x ::Ok\n"
                                     : "Inpout send Trig (polarity,Raw, pulse duration:%d):%d->0x%x ::failed\n",
                             t, value, shown),
          true);
    else
      postDebugLine(CString::Formatted(written ? "Inpout send Trig Result  (Raw, pulse duration:%d):%d->0x%x ::Ok\n"
                                               : "Inpout send Trig (Raw, pulse duration:%d):%d->0x%x :: failed\n",
                                       t, value, shown),
                    true);
  }
  return m_bTrigSent;
}

int CTrigParalPortInpoutDll08Stim::sendTrigPin(int pin, bool pulse) {
  // The pin indexes a table of eight entries, so it is clamped and not refused: -3 fires pin 0 and
  // 12 fires pin 7.
  if (pin < 0) pin = 0;
  if (pin > 7) pin = 7;
  const WORD value = m_wPinTrig[pin];
  const WORD address = m_nByteAccess ? m_wByteAddress : m_wPortAddress;
  int written = 0;
  m_bTrigSent = 0;
  if (claimedBase() != 0) {
    m_wLastTrig = value;
    written = writePulse(value, m_bTrigReset != 0, m_bTrigReset != 0, pulse ? pulseHoldUs() : 0,
                         [&](DWORD v) { return writeData(address, static_cast<int>(v)); });
  }
  m_bTrigSent = written ? 1 : 0;
  if (!debugLineWanted(pulse)) return m_bTrigSent;
  const int shown = m_nByteAccess ? static_cast<int>(static_cast<short>(m_wByteAddress))
                                  : static_cast<int>(m_wPortAddress);
  if (!pulse)
    postDebugLine(CString::Formatted(written ? "Inpout send Trig pin:0x%x %d \n" : "Inpout send Trig pin:0x%x %d failed?!\n",
                                     shown, pin));
  else
    postDebugLine(CString::Formatted(written ? "Inpout send Trig pin (pulse):0x%x %d \n"
                                             : "Inpout send Trig pin (pulse):0x%x %d failed?!\n",
                                     shown, pin),
                  true);
  return m_bTrigSent;
}

int CTrigParalPortInpoutDll08Stim::testAllTrigger(int& value, int count, bool step, int stepSize, int ms,
                                                  CDialog* dialog) {
  // step is passed twice, the second time as the clamp flag, so a train of one fixed value is not
  // fitted to the trigger range. With value 1, stepSize 2 and count 3, all in range, it sends 1, 3
  // and 5.
  return runTrain(value, count, step, stepSize, ms, dialog, step, [this](int v) { return sendTrig(v); });
}

int CTrigParalPortInpoutDll09File::serialize(CArchive& ar) {
  // Version 20141112 is given as the second legacy form here, while the port-file driver reads the
  // same number as the first, so the tag and version together determine the layout.
  static const ArchiveForm form{"PARAL_PORT_INPOUTDLL", 20150329, {20141127, 20150122, 20150329}, 0, 20141112,
                                "CTrigParalPortInpoutDll09File:: wrong file format!"};
  if (ar.IsStoring()) return serializeDriver(ar, form);
  const int result = serializeDriver(ar, form);
  {
    // The stored flags say what was open when the file was written; the port stays as it is
    // until the next connect, and the flags tell the truth about it.
    isPortOpen();
  }
  return result;
}

CString CTrigParalPortInpoutDllqv::checkPortSettings() {
  CString text = "\n";
  int count = 0;
  for (int n = 0; n <= 8; ++n) {
    const CString path = CString::Formatted("\\\\.\\LPT%d", n);
    parport::PortInfo info;
    // 2 is the "No parallel port" code and stays in place when the lookup finds nothing. LPT0
    // skips the lookup and so always reports it.
    int error = 2;
    if (n >= 1 && parport::findPortByLpt(n, info)) {
      // access() tests the permissions without opening the device. EACCES becomes 5 so that the
      // report says "Access denied"; other errno values are printed as they are.
      error = ::access(info.devPath.c_str(), R_OK | W_OK) == 0 ? 0 : (errno == EACCES ? 5 : errno);
    }
    if (error == 0) {
      // The device's own base address, as the kernel found it.
      CParallelPortSettingsqv rec;
      if (detectParPort(info.baseAddress, rec)) {
        rec.m_sName = path;
        // Appends to a list shared by all drivers without emptying it, so a caller that wants a
        // fresh list must clear it beforehand.
        s_foundPortSets.Add(rec);
      }
      ++count;
      text.AppendFormat("Open parallel port:%s ok\n baseAddress:%x; Type:%d ECPMode:%d", path,
                        static_cast<int>(rec.m_wBaseAddress), rec.m_nType, rec.m_nEcpMode);
    } else {
      const char* why = error == 5 ? "Access denied \n" : error == 2 ? "No parallel port" : "";
      text.AppendFormat("Failed to open parallel port: %s, Error:%d (%s) \n", path, error, why);
    }
  }
  text.AppendFormat("\n Total opened ports:%d \n", count);
  return text;
}
