// The parallel trigger facade: operations passed to the driver of the current mode.
#include "acquisition/ports/parallel_port_trig/ParallelPortTrigFace.h"

#include "acquisition/ports/parallel_port_trig/DlgParallelPortTrigSetup.h"
#include "acquisition/ports/parallel_port_trig/TrigParalPortInpoutDll.h"
#include "acquisition/ports/parallel_port_trig/TrigParalPortMe.h"
#include "acquisition/ports/parallel_port_trig/TrigParalPortWinIO.h"
#include "acquisition/ports/parallel_port_trig/UsbParallelPrint.h"
#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afxui/Dialog.h"

#include <new>

CParallelPortTrigFace::CParallelPortTrigFace() = default;

CParallelPortTrigFace::~CParallelPortTrigFace() { cleanPorts(0); }

int CParallelPortTrigFace::cleanPorts(int keepPrinter) {
  m_pInpout.reset();
  m_pPortFile.reset();
  m_pWinIo.reset();
  if (!keepPrinter) m_pUsbPrint.reset();
  return 1;
}

int CParallelPortTrigFace::createDriver(int mode) {
  try {
    switch (mode) {
      case kModeWinIo:
        if (!m_pWinIo) m_pWinIo = std::make_unique<CTrigParalPortWinIOqv>();
        return 1;
      case kModeInpout:
        if (!m_pInpout) m_pInpout = std::make_unique<CTrigParalPortInpoutDllqv>();
        return 1;
      case kModePortFile:
        if (!m_pPortFile) m_pPortFile = std::make_unique<CTrigParalPortMeqv>();
        return 1;
      case kModePrinter:
        if (!m_pUsbPrint) m_pUsbPrint = std::make_unique<CUsbParallelPrintqv>();
        return 1;
      default:
        return 0;
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

CTrigParalPort02Basic* CParallelPortTrigFace::getTrigParalPort02Basic() {
  switch (m_nMode) {
    case kModeWinIo: return m_pWinIo.get();
    case kModeInpout: return m_pInpout.get();
    case kModePortFile: return m_pPortFile.get();
    case kModePrinter: return m_pUsbPrint.get();
    default: return nullptr;
  }
}

int CParallelPortTrigFace::selectParalPortMode(int mode) {
  if (mode == -1) mode = m_nMode;
  closePort();
  if (mode < kModeWinIo || mode > kModePrinter) {
    AfxMessageBox("Unknow Paral port Mode!?");
    return 0;
  }
  if (!createDriver(mode)) return 0;
  m_nMode = mode;
  return 1;
}

int CParallelPortTrigFace::initPPTrig() {
  closePort();
  if (m_nMode < kModeWinIo || m_nMode > kModePrinter) return 0;
  if (!createDriver(m_nMode)) return 0;
  switch (m_nMode) {
    case kModeWinIo: return m_pWinIo->loadWinIoDriver();
    case kModeInpout: return m_pInpout->loadInpoutDll();
    case kModePortFile: return m_pPortFile->openParPortFile();
    default: return m_pUsbPrint->openPrinter(false);
  }
}

int CParallelPortTrigFace::closePort() {
  switch (m_nMode) {
    case kModeWinIo: return m_pWinIo ? m_pWinIo->shutdownWinIoDriver() : 0;
    case kModeInpout: return m_pInpout ? m_pInpout->freeInpoutDll() : 0;
    case kModePortFile: return m_pPortFile ? m_pPortFile->closeParPortFile() : 0;
    case kModePrinter: return m_pUsbPrint ? m_pUsbPrint->closePrinter() : 0;
    default: return 0;
  }
}

int CParallelPortTrigFace::isPortOpen() {
  CTrigParalPort02Basic* d = getTrigParalPort02Basic();
  return d ? d->isPortOpen() : 0;
}

int CParallelPortTrigFace::readTrig(UINT& value) {
  switch (m_nMode) {
    case kModeWinIo: return m_pWinIo ? m_pWinIo->readTrig(value) : 0;
    case kModeInpout: return m_pInpout ? m_pInpout->readTrig(value) : 0;
    case kModePortFile: return m_pPortFile ? m_pPortFile->readTrig(value) : 0;
    case kModePrinter:
      if (!m_pUsbPrint) return 0;
      if (m_psPortInfo) *m_psPortInfo += "\n No Input information from Print-port (USB To Parallel) \n";
      value = 1;
      return 0;
    default: return 0;
  }
}

CString CParallelPortTrigFace::getPortInfo() {
  static const char* const kModeLines[] = {"WinIO\n", "IOPD\n", "FILIO\n", "PRTIO\n"};
  CString text;
  if (m_nMode >= kModeWinIo && m_nMode <= kModePrinter)
    text = kModeLines[m_nMode];
  else
    text.Format("Unknown mode:%d\n", m_nMode);
  if (m_pWinIo) {
    text += "WinIO created \n";
    if (m_pWinIo->isDriverLoaded()) text += "WinIO driver loaded \n";
    if (m_pWinIo->isPortOpen()) text += "WinIO port opened \n";
  }
  if (m_pInpout) {
    text += "Inpout created \n";
    if (m_pInpout->isDriverLoaded()) text += "Inpout driver loaded \n";
    if (m_pInpout->isPortOpen()) text += "Inpout port opened \n";
  }
  if (m_pPortFile) {
    text += "ParFile created \n";
    if (m_pPortFile->isPortOpen()) text += "ParFile opened \n";
  }
  if (m_pUsbPrint) {
    text += "PrnPort created \n";
    if (m_pUsbPrint->isPortOpen()) text += "PrnPort opened \n";
  }
  return text;
}

CString CParallelPortTrigFace::getPortStatus() {
  CTrigParalPort02Basic* d = getTrigParalPort02Basic();
  return d ? d->m_sStatus : CString("*");
}

int CParallelPortTrigFace::cleanPortStatus() {
  if (m_nMode < kModeWinIo || m_nMode > kModePrinter) return 0;
  if (CTrigParalPort02Basic* d = getTrigParalPort02Basic()) d->m_sStatus.Empty();
  return 1;
}

int CParallelPortTrigFace::getTrigValue2PinMode() {
  CTrigParalPort02Basic* d = getTrigParalPort02Basic();
  return d ? d->getTrigValue2PinMode() : 0;
}

int CParallelPortTrigFace::setTrigValue2PinMode(int mode) {
  CTrigParalPort02Basic* d = getTrigParalPort02Basic();
  return d ? d->setTrigValue2PinMode(mode) : 0;
}

int CParallelPortTrigFace::resetPortNameAddress() {
  CTrigParalPort02Basic* d = getTrigParalPort02Basic();
  return d ? d->resetPortNameAddress() : 0;
}

UINT CParallelPortTrigFace::getParPorAddresCrnt(int id) {
  CTrigParalPort02Basic* d = getTrigParalPort02Basic();
  if (!d) return 0;
  d->m_wPortAddress = d->getPortAddrs4id(id);
  return d->m_wPortAddress;
}

UINT CParallelPortTrigFace::setParPortAddressCrnt(UINT address) {
  CTrigParalPort02Basic* d = getTrigParalPort02Basic();
  if (!d) return address;
  d->m_wPortAddress = static_cast<WORD>(address);
  return d->m_wPortAddress;
}

int CParallelPortTrigFace::writePortControl(int) { return 0; }

UINT CParallelPortTrigFace02setting::dwTrig2nPin(UINT value) {
  CTrigParalPort02Basic* d = getTrigParalPort02Basic();
  return d ? static_cast<UINT>(d->dwTrig2nPin(value)) : 0;
}

UINT CParallelPortTrigFace02setting::nPin2dwTrig(int pin) {
  CTrigParalPort02Basic* d = getTrigParalPort02Basic();
  return d ? d->nPin2dwTrig(pin) : 0;
}

WORD CParallelPortTrigFace02setting::getParallelPortAddress() {
  CTrigParalPort02Basic* d = getTrigParalPort02Basic();
  return d ? d->m_wPortAddress : 0;
}

WORD CParallelPortTrigFace02setting::setParallelPortAddress(WORD address) {
  CTrigParalPort02Basic* d = getTrigParalPort02Basic();
  return d ? d->setParallelPortAddress(address) : 0;
}

CString CParallelPortTrigFace02setting::getParallelPortName() {
  CTrigParalPort02Basic* d = getTrigParalPort02Basic();
  return d ? d->getParallelPortName() : CString("Unknown Mode?!");
}

UINT CParallelPortTrigFace02setting::setParallelPort(int id) {
  CTrigParalPort02Basic* d = getTrigParalPort02Basic();
  return d ? d->setParallelPort4id(id) : 0;
}

CString CParallelPortTrigFace02setting::getPortSetting() {
  if (m_nMode == kModeInpout && m_pInpout) return m_pInpout->checkPortSettings();
  if (m_nMode == kModeWinIo || m_nMode == kModePortFile || m_nMode == kModePrinter)
    if (CTrigParalPort02Basic* d = getTrigParalPort02Basic()) return d->probeLptPorts();
  return "Wrong ParPort Mode \n";
}

int CParallelPortTrigFace02setting::readParPortData() {
  if (m_nMode == kModeWinIo && m_pWinIo) return static_cast<int>(m_pWinIo->readParPortData());
  if (m_nMode == kModeInpout && m_pInpout) return m_pInpout->readParPortData();
  return 0;
}

int CParallelPortTrigFace02setting::readParPortStatus() {
  if (m_nMode == kModeWinIo && m_pWinIo) return static_cast<int>(m_pWinIo->readParPortStatus());
  if (m_nMode == kModeInpout && m_pInpout) return m_pInpout->readParPortStatus();
  return 0;
}

int CParallelPortTrigFace02setting::readParPortCtl() {
  if (m_nMode == kModeWinIo && m_pWinIo) return static_cast<int>(m_pWinIo->readParPortCtl());
  if (m_nMode == kModeInpout && m_pInpout) return m_pInpout->readParPortCtl();
  return 0;
}

int CParallelPortTrigFace02setting::writePortData(int value) {
  // The result of the real write (0 when the port took nothing).
  if (m_nMode == kModeWinIo && m_pWinIo) return m_pWinIo->writeParPortData(value) ? 1 : 0;
  if (m_nMode == kModeInpout && m_pInpout) return m_pInpout->writeParPortData(value) ? 1 : 0;
  return 0;
}

int CParallelPortTrigFace02setting::testPorts(CString printer, int value, int count, bool step, int stepSize,
                                              int ms) {
  (void)printer;  // the printer driver's own stored name is used
  if (!createDriver(kModePrinter)) return 0;
  if (!m_pUsbPrint->openPrinter(true)) return 0;
  m_pUsbPrint->startTrigDoc();
  m_pUsbPrint->testAllTrigger(value, count, step, stepSize, ms < 0 ? 0u : static_cast<UINT>(ms), nullptr);
  m_pUsbPrint->endTrigDoc();
  m_pUsbPrint->closePrinter();
  return 1;
}

int CParallelPortTrigFace08Stim::sendTrig(int value) {
  switch (m_nMode) {
    case kModeWinIo: return m_pWinIo ? m_pWinIo->sendTrig(value) : 0;
    case kModeInpout: return m_pInpout ? m_pInpout->sendTrig(value) : 0;
    case kModePortFile: return m_pPortFile ? m_pPortFile->sendTrig(value) : 0;
    case kModePrinter: return m_pUsbPrint ? m_pUsbPrint->sendTrig(static_cast<UINT>(value)) : 0;
    default: return 0;
  }
}

int CParallelPortTrigFace08Stim::sendTrig2PPPin(int pin) {
  CTrigParalPort02Basic* d = getTrigParalPort02Basic();
  if (!d) return 0;
  // A pin send is a send in pin mode.
  const int mode = d->getTrigValue2PinMode();
  d->setTrigValue2PinMode(1);
  const int result = sendTrig(pin);
  d->setTrigValue2PinMode(mode);
  return result;
}

int CParallelPortTrigFace08Stim::testAllTrigger(int& value, int count, bool step, int stepSize, int ms,
                                                CDialog* dialog) {
  switch (m_nMode) {
    case kModeWinIo: return m_pWinIo ? m_pWinIo->testAllTrigger(value, count, step, stepSize, ms, dialog) : 0;
    case kModeInpout: return m_pInpout ? m_pInpout->testAllTrigger(value, count, step, stepSize, ms, dialog) : 0;
    case kModePortFile:
      return m_pPortFile ? m_pPortFile->testAllTrigger(value, count, step, stepSize, ms, dialog) : 0;
    case kModePrinter:
      return m_pUsbPrint ? m_pUsbPrint->testAllTrigger(value, count, step, stepSize,
                                                       ms < 0 ? 0u : static_cast<UINT>(ms),
                                                       dialog)
                         : 0;
    default: return 0;
  }
}

int CParallelPortTrigFace9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("PARAL_PORT_TRIG_FACE") << static_cast<DWORD>(20141114) << m_nMode;
    ar << static_cast<int>(m_pInpout ? 1 : 0);
    if (m_pInpout && !m_pInpout->serialize(ar)) return 0;
    ar << static_cast<int>(m_pPortFile ? 1 : 0);
    if (m_pPortFile && !m_pPortFile->serialize(ar)) return 0;
    ar << static_cast<int>(m_pWinIo ? 1 : 0);
    if (m_pWinIo && !m_pWinIo->serialize(ar)) return 0;
    ar << static_cast<int>(m_pUsbPrint ? 1 : 0);
    if (m_pUsbPrint && !m_pUsbPrint->serialize(ar)) return 0;
    return 1;
  }
  // An archive error goes to the caller; nothing is taken over from a cut archive.
  CString tag;
  DWORD version = 0;
  ar >> tag >> version;
  if (tag != CString("PARAL_PORT_TRIG_FACE") || (version != 20061002 && version != 20141114)) {
    AfxMessageBox("CParallelPortTrigFace9File:: wrong file format!");
    return 0;
  }
  if (version == 20061002) {
    // Only the register-write driver's settings, into the driver there is; the mode stays.
    // A damaged nested archive is a failed load (and a driver made for it goes again).
    const bool made = !m_pWinIo;
    if (!createDriver(kModeWinIo)) return 0;
    try {
      if (m_pWinIo->serialize(ar)) return 1;
    } catch (...) {
      if (made) m_pWinIo.reset();
      throw;
    }
    if (made) m_pWinIo.reset();
    return 0;
  }
  // The drivers are made and filled in a scratch facade and take the place of this one's only
  // when the whole archive loaded: a damaged file leaves the facade as it was. Settings only:
  // no port is opened (initPPTrig does that).
  CParallelPortTrigFace9File scratch;
  if (!scratch.loadBody20141114(ar)) return 0;
  closePort();
  m_nMode = scratch.m_nMode;
  m_pWinIo.swap(scratch.m_pWinIo);
  m_pInpout.swap(scratch.m_pInpout);
  m_pPortFile.swap(scratch.m_pPortFile);
  m_pUsbPrint.swap(scratch.m_pUsbPrint);
  return 1;
}

int CParallelPortTrigFace9File::loadBody20141114(CArchive& ar) {
  int mode = 0;
  ar >> mode;
  m_nMode = mode;
  int present = 0;
  ar >> present;
  if (present && (!createDriver(kModeInpout) || !m_pInpout->serialize(ar))) return 0;
  ar >> present;
  if (present && (!createDriver(kModePortFile) || !m_pPortFile->serialize(ar))) return 0;
  ar >> present;
  if (present && (!createDriver(kModeWinIo) || !m_pWinIo->serialize(ar))) return 0;
  ar >> present;
  if (present && (!createDriver(kModePrinter) || !m_pUsbPrint->serialize(ar))) return 0;
  return 1;
}

int CParallelPortTrigFaceqv::setupParallelPortTrig() {
  CDlgParallelPortTrigSetup dialog;
  dialog.m_pFace = this;
  CTrigParalPort::setDlg4Debug(&dialog);
  m_psPortInfo = &dialog.m_sPortInfo;
  const INT_PTR result = dialog.DoModal();
  CTrigParalPort::setDlg4Debug(nullptr);
  m_psPortInfo = nullptr;
  return result == IDOK ? 1 : 0;
}
