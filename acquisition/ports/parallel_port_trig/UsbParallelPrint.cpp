// The USB-to-parallel printer trigger driver: 4-byte trigger writes into a detected printer node.
#include "acquisition/ports/parallel_port_trig/UsbParallelPrint.h"

#include "afx/Archive.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afxui/Dialog.h"
#include "parport/DeviceFile.h"
#include "parport/Parport.h"

#include <cstdlib>
#include <string>

namespace {

// Longest one 4-byte trigger write may take before the printer counts as stalled.
constexpr uint64_t kWriteTimeoutUs = 200'000;

const char* const kWrongFormat = "CUsbParallelPrint09File:: wrong file format!";

// The detected printer node a name stands for: "lpN", or a node path the port layer resolves.
bool findPrinter(const CString& name, parport::PrinterInfo& out) {
  const std::string text = name.toUtf8();
  if (text.empty()) return false;
  const std::vector<parport::PrinterInfo> printers = parport::detectPrinters();
  if (text.size() > 2 && text.size() <= 6 && text.compare(0, 2, "lp") == 0 &&
      text.find_first_not_of("0123456789", 2) == std::string::npos) {
    const int index = std::atoi(text.c_str() + 2);
    for (const parport::PrinterInfo& p : printers)
      if (p.index == index) {
        out = p;
        return true;
      }
    return false;
  }
  const parport::PathTarget target = parport::resolvePath(text);
  if (target.kind != parport::PathTarget::Printer) return false;
  out = target.printer;
  return true;
}

}  // namespace

struct UsbParallelPrintLink {
  parport::DeviceFile file;
};

CUsbParallelPrint::CUsbParallelPrint() : m_link(std::make_unique<UsbParallelPrintLink>()) {}

CUsbParallelPrint::~CUsbParallelPrint() { closePrinter(); }

bool CUsbParallelPrint::hasPrinterHandle() const { return m_link->file.isOpen(); }

int CUsbParallelPrint::openPrinter(bool useName) {
  closePrinter();
  parport::PrinterInfo printer;
  bool found = false;
  if (useName) {
    found = findPrinter(m_sPrinterName, printer);
  } else {
    // Without a name: the stored printer when it is attached, else the first one attached.
    found = findPrinter(m_sPrinterName, printer);
    if (!found) {
      const std::vector<parport::PrinterInfo> printers = parport::detectPrinters();
      if (!printers.empty()) {
        printer = printers.front();
        found = true;
      }
    }
  }
  if (!found || !m_link->file.open(printer.devPath, false)) {
    closePrinter();
    return 0;
  }
  m_bPortOpen = 1;
  m_nDriverLoaded = 1;
  return 1;
}

int CUsbParallelPrint::closePrinter() {
  m_bPortOpen = 0;
  m_nDriverLoaded = 0;
  m_bDocRunning = false;
  if (!m_link->file.isOpen()) return 0;
  m_link->file.close();
  return 1;
}

int CUsbParallelPrint::startTrigDoc() {
  // A raw printer node takes the bytes as they come: the run of triggers needs no document.
  m_bDocRunning = hasPrinterHandle();
  return 1;
}

int CUsbParallelPrint::endTrigDoc() {
  m_bDocRunning = false;
  return 1;
}

int CUsbParallelPrint::isPortOpen() { return hasPrinterHandle() ? m_bPortOpen : 0; }

int CUsbParallelPrint::isDriverLoaded() { return hasPrinterHandle() ? m_nDriverLoaded : 0; }

CUsbParallelPrint03MonitPort::CUsbParallelPrint03MonitPort() = default;
CUsbParallelPrint03MonitPort::~CUsbParallelPrint03MonitPort() = default;

int CUsbParallelPrint08Stim::writeTrig(UINT value) {
  if (!hasPrinterHandle()) return 0;
  const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                  static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  if (m_link->file.write(bytes, 4, kWriteTimeoutUs) == 4) return 1;
  endTrigDoc();
  return 0;
}

int CUsbParallelPrint08Stim::sendTrigValue(UINT value) {
  if (!hasPrinterHandle()) return 0;
  return writeTrig(value);
}

int CUsbParallelPrint08Stim::sendTrigPin(int pin) {
  if (!hasPrinterHandle()) return 0;
  if (pin < 0) pin = 0;
  if (pin > 7) pin = 7;
  const DWORD value = m_dwPinTrig[pin];
  // The reset's own result is not looked at: the value goes out after it whatever it gave.
  if (m_bTrigReset) writeTrig(0);
  return writeTrig(value);
}

int CUsbParallelPrint08Stim::sendTrig(UINT value) {
  int written = 0;
  if (hasPrinterHandle())
    written = m_nTrigValue2PinMode == 1 ? sendTrigPin(static_cast<int>(value)) : sendTrigValue(value);
  // The result of the real write, like the other drivers.
  m_bTrigSent = written ? 1 : 0;
  return m_bTrigSent;
}

int CUsbParallelPrint08Stim::testAllTrigger(int& value, int count, bool increment, int step, UINT interval,
                                            CWnd* view) {
  if (count < 1) count = 1;
  if (value < 0) value = 0;
  afx::Clock& clock = afx::clock();
  // An absolute schedule: trigger k goes out at t0 + k * interval, so a slow send or refresh
  // does not push the later ones back.
  const uint64_t t0 = clock.nowUs();
  for (int k = 0; k < count; ++k) {
    if (k > 0) clock.preciseSleepUntilUs(t0 + static_cast<uint64_t>(k) * interval * 1000);
    sendTrig(static_cast<UINT>(value));
    if (increment) value += step;
    if (view) view->UpdateData(FALSE);
  }
  clock.preciseSleepUntilUs(t0 + static_cast<uint64_t>(count) * interval * 1000);
  return 1;
}

int CUsbParallelPrint09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("USB_LPT_PRINT") << static_cast<DWORD>(20141127);
    return serialize20141127(ar);
  }
  // An archive error goes to the caller.
  CString tag;
  DWORD version = 0;
  ar >> tag >> version;
  if (tag != CString("USB_LPT_PRINT") || (version != 20141118 && version != 20141127)) {
    AfxMessageBox(kWrongFormat);
    return 0;
  }
  return version == 20141118 ? serialize20141118(ar) : serialize20141127(ar);
}

int CUsbParallelPrint09File::serialize20141118(CArchive& ar) {
  // Read only: the printer name, then the legacy settings; the port table stays as it is.
  CString name;
  ar >> name;
  if (!loadLegacyL1(ar)) return 0;
  m_sPrinterName = name;
  return 1;
}

int CUsbParallelPrint09File::loadTail(CArchive& ar) {
  CString name;
  int count = 0;
  ar >> name >> count;
  // Each stored text takes at least one byte: a count beyond the bytes left ends the archive.
  if (count > 0) ar.RequireHold(count, 1);
  CStringArray names;
  for (int i = 0; i < count; ++i) {
    CString s;
    ar >> s;
    names.Add(s);
  }
  int index = 0;
  ar >> index;
  m_sPrinterName = name;
  m_saPrinterNames.RemoveAll();
  for (INT_PTR i = 0; i < names.GetSize(); ++i) m_saPrinterNames.Add(names[i]);
  m_nPrinterIndex = index;
  return 1;
}

int CUsbParallelPrint09File::serialize20141127(CArchive& ar) {
  if (ar.IsStoring()) {
    if (!serializeBody(ar, 20141127)) return 0;
    ar << m_sPrinterName << static_cast<int>(m_saPrinterNames.GetSize());
    for (INT_PTR i = 0; i < m_saPrinterNames.GetSize(); ++i) ar << m_saPrinterNames[i];
    ar << m_nPrinterIndex;
    return 1;
  }
  // The whole archive goes into a scratch driver first, so that a damaged one leaves this driver
  // unchanged; the settings then come over through their own stored form.
  CUsbParallelPrintqv scratch;
  if (!scratch.serializeBody(ar, 20141127) || !scratch.loadTail(ar)) return 0;
  CMemFile bytes;
  {
    CArchive out(&bytes, CArchive::store);
    if (!scratch.serializeBody(out, 20141127)) return 0;
    out.Close();
  }
  CMemFile copy(bytes.Detach());
  CArchive in(&copy, CArchive::load);
  if (!serializeBody(in, 20141127)) return 0;
  // Settings only: whatever the stored flags say, the printer opens on connect.
  if (!hasPrinterHandle()) {
    m_bPortOpen = 0;
    m_nDriverLoaded = 0;
  }
  m_sPrinterName = scratch.m_sPrinterName;
  m_saPrinterNames.RemoveAll();
  for (INT_PTR i = 0; i < scratch.m_saPrinterNames.GetSize(); ++i) m_saPrinterNames.Add(scratch.m_saPrinterNames[i]);
  m_nPrinterIndex = scratch.m_nPrinterIndex;
  return 1;
}
