// Parallel trigger driver base: port table, pin table, pulses and trains on the process clock,
// the debug channel into the setup dialog, the device file and the shared archive bodies.
#include "acquisition/ports/parallel_port_trig/TrigParalPort.h"

#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afxui/Dialog.h"
#include "parport/Parport.h"
#include "parport/PortFile.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>

namespace {

constexpr const char* kSettingsTag = "PARAL_PORT_SETTINGS";
constexpr DWORD kSettingsVersion = 20141114;
constexpr const char* kSettingsRefusal = "CParallelPortSettingsqv:: wrong file format!";
// Debug lines waiting for the dialog; bounded, so a dialog that stopped pumping cannot make the
// queue grow without end (the oldest lines go first).
constexpr size_t kMaxQueuedDebugLines = 1000;

std::mutex& debugMutex() {
  static std::mutex m;
  return m;
}
// Whether a dialog is set for debug lines, readable without the lock: a trigger sent with none
// set pays one load.
std::atomic<bool> g_debugDialogSet{false};
std::deque<CString>& debugQueue() {
  static std::deque<CString> q;
  return q;
}

CString lptPath(int n) { return CString::Formatted(CString("\\\\.\\LPT%d"), n); }

}  // namespace

// ---- CParallelPortSettingsqv ----

CParallelPortSettingsqv::CParallelPortSettingsqv()
    : m_nType(-1), m_nEcpMode(-1), m_wBaseAddress(0), m_sName("LPT?"), m_sPath("\\\\.LPT?") {}

CParallelPortSettingsqv::~CParallelPortSettingsqv() = default;

CParallelPortSettingsqv::CParallelPortSettingsqv(const CParallelPortSettingsqv& o) = default;

CParallelPortSettingsqv& CParallelPortSettingsqv::operator=(const CParallelPortSettingsqv& o) {
  if (this != &o) {
    m_nType = o.m_nType;
    m_nEcpMode = o.m_nEcpMode;
    m_wBaseAddress = o.m_wBaseAddress;
    m_sName = o.m_sName;
    m_sPath = o.m_sPath;
  }
  return *this;
}

int CParallelPortSettingsqv::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kSettingsTag) << kSettingsVersion;
    ar << m_nType << m_nEcpMode << m_wBaseAddress << m_sName << m_sPath;
    return 1;
  }
  // An archive error goes to the caller.
  CString tag;
  ar >> tag;
  if (tag != CString(kSettingsTag)) {
    AfxMessageBox(CString(kSettingsRefusal));
    return 0;
  }
  DWORD version = 0;
  ar >> version;
  if (version != kSettingsVersion) {
    AfxMessageBox(CString(kSettingsRefusal));
    return 0;
  }
  CParallelPortSettingsqv r;
  ar >> r.m_nType >> r.m_nEcpMode >> r.m_wBaseAddress >> r.m_sName >> r.m_sPath;
  *this = r;
  return 1;
}

int ecpModeFromEcr(BYTE ecr) {
  static const int codes[8] = {0, 1, 2, 3, 4, -1, 5, 6};
  return codes[(ecr >> 5) & 7];
}

// ---- CTrigParalPort ----

CArray<CParallelPortSettingsqv, const CParallelPortSettingsqv&> CTrigParalPort::s_foundPortSets;
CDialog* CTrigParalPort::s_pDlgParPortSet = nullptr;
CString CTrigParalPort::s_sParPortDegubInfo("None");

CTrigParalPort::CTrigParalPort()
    : m_nPinTableReady(0),
      m_byCarried1(2),
      m_nDriverLoaded(0),
      m_bPortOpen(0),
      m_sStatus("Trigger Status"),
      m_bTrigSent(0),
      m_bTrigReset(1),
      m_nTpdMode(0),
      m_nTpdTime(2),
      m_nTpdCount(3),
      m_nTrigValue2PinMode(0),
      m_dwCarried(1000),
      m_nCurPort(-1),
      m_wPortAddress(0x378),
      m_wByteAddress(0x378),
      m_sPortPath(lptPath(1)),
      m_byTrigSize(2),
      m_byCarried2(4),
      m_nPin(1),
      m_nTestTrig(1),
      m_wLastTrig(1),
      m_nTrigRangeLimit(1),
      m_nByteAccess(0),
      m_n64BitDll(0),
      m_dwFileFlags(0),
      m_dwFileAccess(kGenericRead | kGenericWrite) {
  for (int i = 0; i < 8; ++i) {
    m_dwPinTrig[i] = 1u << i;
    m_wPinTrig[i] = static_cast<WORD>(1u << i);
  }
  resetPortNameAddress();
}

CTrigParalPort::~CTrigParalPort() = default;

int CTrigParalPort::resetPortNameAddress() {
  cleanParPortStd();
  for (int n = 1; n <= 9; ++n) {
    auto r = std::make_unique<CParallelPortSettingsqv>();
    r->m_sName.Format(CString("LPT%d"), n);
    r->m_sPath = lptPath(n);
    r->m_wBaseAddress = n == 2 ? 0x278 : n == 3 ? 0xDC98 : 0x378;
    m_portSets.push_back(std::move(r));
  }
  m_nCurPort = 0;
  m_wPortAddress = 0x378;
  m_wByteAddress = 0x378;
  m_sPortPath = lptPath(1);
  return 1;
}

int CTrigParalPort::cleanParPortStd() {
  m_portSets.clear();
  m_nCurPort = -1;
  return 1;
}

WORD CTrigParalPort::setParallelPortAddress(WORD a) {
  const WORD old = m_wPortAddress;
  m_wPortAddress = a;
  return old;
}

CString CTrigParalPort::getParallelPortName() {
  const int n = getPortCount();
  if (n == 0) return CString("No Port");
  m_nCurPort = std::clamp(m_nCurPort, 0, n - 1);
  for (int i = 0; i < n; ++i) {
    if (m_portSets[i] && m_portSets[i]->m_wBaseAddress == m_wPortAddress) {
      m_nCurPort = i;
      return m_portSets[i]->m_sName;
    }
  }
  return CString("Not Found!?");
}

const CParallelPortSettingsqv* CTrigParalPort::getPortSet(int id) const {
  if (id < 0 || id >= getPortCount()) return nullptr;
  return m_portSets[id].get();
}

WORD CTrigParalPort::getPortAddrs4id(int id) const {
  const int n = getPortCount();
  if (n == 0) return 0;
  const CParallelPortSettingsqv* r = getPortSet(std::clamp(id, 0, n - 1));
  return r ? r->m_wBaseAddress : 0;
}

CString CTrigParalPort::getPortName4id(int id) const {
  const int n = getPortCount();
  if (n == 0) return CString("Unknown");
  const CParallelPortSettingsqv* r = getPortSet(std::clamp(id, 0, n - 1));
  return r ? r->m_sName : CString("Unknown");
}

CString CTrigParalPort::getPortPath4id(int id) const {
  const int n = getPortCount();
  if (n == 0) return CString("Unknown");
  const CParallelPortSettingsqv* r = getPortSet(std::clamp(id, 0, n - 1));
  return r ? r->m_sPath : CString("Unknown");
}

DWORD CTrigParalPort::setParallelPort4id(int id) {
  const CParallelPortSettingsqv* r = getPortSet(id);
  if (!r) return 0xFFFFFFFFu;
  m_wPortAddress = r->m_wBaseAddress;
  m_wByteAddress = r->m_wBaseAddress;
  m_sPortPath = r->m_sPath;
  return r->m_wBaseAddress;
}

int CTrigParalPort::setNewPPort(int id, WORD address, CString path) {
  if (id < 0) {
    AfxMessageBox(CString("Port ID must be >= 0!?"));
    return 0;
  }
  const int n = getPortCount();
  if (id >= n - 1) {
    std::unique_ptr<CParallelPortSettingsqv> r(new (std::nothrow) CParallelPortSettingsqv);
    if (!r) {
      AfxMessageBox(CString("Creating new Parport Error!?"));
      return 0;
    }
    r->m_wBaseAddress = address;
    r->m_sPath = path;
    m_portSets.push_back(std::move(r));
    m_nCurPort = getPortCount() - 1;
  } else {
    if (m_portSets[id]) {
      m_portSets[id]->m_wBaseAddress = address;
      m_portSets[id]->m_sPath = path;
    }
    m_nCurPort = id;
  }
  m_wPortAddress = address;
  m_wByteAddress = address;
  m_sPortPath = path;
  return 1;
}

int CTrigParalPort::getCurrentPPNameID() {
  const int n = getPortCount();
  if (n == 0) return -1;
  m_nCurPort = std::clamp(m_nCurPort, 0, n - 1);
  for (int i = 0; i < n; ++i)
    if (m_portSets[i] && m_portSets[i]->m_sPath == m_sPortPath) return i;
  return 0;
}

WORD CTrigParalPort::setTrigSize(WORD n) {
  if (n == 1 || n == 2 || n == 4) {
    m_byTrigSize = static_cast<BYTE>(n);
  } else {
    m_byTrigSize = 4;
    AfxMessageBox(CString(" Trigger value should be 1, 2 or 4 Bytes!?"));
  }
  return m_byTrigSize;
}

int CTrigParalPort::checkTrigRange(int& v, int force) {
  if (!m_nTrigRangeLimit && !force) return v;
  if (m_nTrigValue2PinMode == 1) {
    if (v >= 8) v = 7;
  } else if (v >= 255) {
    v = 254;
  }
  if (v < 0) v = 0;
  return v;
}

int CTrigParalPort::setTrigValue2PinMode(int m) {
  m_nTrigValue2PinMode = m == 1 ? 1 : 0;
  return 1;
}

int CTrigParalPort::hasTPDcontrol() const {
  if (m_nTpdMode == 0) return m_nTpdTime >= 1 ? 1 : 0;
  if (m_nTpdMode == 1) return m_nTpdCount >= 1 ? 1 : 0;
  return 0;
}

int CTrigParalPort::setDlg4Debug(CDialog* d) {
  std::lock_guard<std::mutex> lock(debugMutex());
  s_pDlgParPortSet = d;
  g_debugDialogSet.store(d != nullptr, std::memory_order_release);
  if (!d) debugQueue().clear();
  return 1;
}

CString CTrigParalPort::getDebugInfo() {
  std::lock_guard<std::mutex> lock(debugMutex());
  return s_sParPortDegubInfo;
}

CString CTrigParalPort::takeDebugInfo() {
  std::lock_guard<std::mutex> lock(debugMutex());
  if (debugQueue().empty()) return CString();
  CString s = debugQueue().front();
  debugQueue().pop_front();
  return s;
}

bool CTrigParalPort::debugLineWanted(bool visibleOnly) {
  if (!g_debugDialogSet.load(std::memory_order_acquire)) return false;
  CDialog* dlg;
  {
    std::lock_guard<std::mutex> lock(debugMutex());
    dlg = s_pDlgParPortSet;
  }
  return dlg && (!visibleOnly || dlg->IsWindowVisible());
}

void CTrigParalPort::postDebugLine(const CString& text, bool visibleOnly) {
  CDialog* dlg;
  {
    std::lock_guard<std::mutex> lock(debugMutex());
    dlg = s_pDlgParPortSet;
  }
  if (!dlg) return;
  if (visibleOnly && !dlg->IsWindowVisible()) return;
  {
    std::lock_guard<std::mutex> lock(debugMutex());
    s_sParPortDegubInfo = text;
    if (debugQueue().size() >= kMaxQueuedDebugLines) debugQueue().pop_front();
    debugQueue().push_back(text);
  }
  // Posted, not sent: a driver on another thread never waits for the dialog's thread.
  dlg->PostMessage(kDebugMessage, 0, 0);
}

// ---- CTrigParalPort01Settings ----

CTrigParalPort01Settings::CTrigParalPort01Settings() = default;
CTrigParalPort01Settings::~CTrigParalPort01Settings() = default;

int CTrigParalPort01Settings::openParPortFile() {
  closeParPortFile();
  struct Attempt {
    DWORD access, flags;
  };
  const Attempt attempts[3] = {{kGenericRead | kGenericWrite, m_dwFileFlags},
                               {kGenericRead | kGenericWrite, kFileFlagOverlapped},
                               {kGenericWrite, kFileAttributeNormal}};
  auto file = std::make_unique<parport::PortFile>();
  bool opened = false;
  for (const Attempt& a : attempts) {
    m_dwFileAccess = a.access;
    m_dwFileFlags = a.flags;
    if (file->open(m_sPortPath.toUtf8(), (a.access & kGenericRead) != 0)) {
      opened = true;
      break;
    }
  }
  if (!opened) {
    AfxMessageBox(CString("Couldn't open handle to parallel port"));
    return 0;
  }
  m_hPortFile = std::move(file);
  m_nDriverLoaded = 1;
  m_bPortOpen = 1;
  postDebugLine(CString::Formatted(CString("\n Open Parport File: %s read:%d write:%d flags:0x%X\n"), m_sPortPath,
                                   (m_dwFileAccess & kGenericRead) ? 1 : 0, (m_dwFileAccess & kGenericWrite) ? 1 : 0,
                                   m_dwFileFlags));
  return 1;
}

int CTrigParalPort01Settings::closeParPortFile() {
  int result = 0;
  if (m_hPortFile) {
    m_hPortFile->close();
    result = 1;
  }
  m_hPortFile.reset();
  m_nDriverLoaded = 0;
  m_bPortOpen = 0;
  postDebugLine(CString(result ? "\n Close Parport File: ok\n" : "\n Close Parport File: failed?\n"));
  return result;
}

int CTrigParalPort01Settings::setParPortOverlapped(int on) {
  m_dwFileFlags = on ? kFileFlagOverlapped : 0;
  return 1;
}

int CTrigParalPort01Settings::isParPortOverlapped() const { return (m_dwFileFlags >> 30) & 1; }

int CTrigParalPort01Settings::setParPortRead(int on) {
  m_dwFileAccess = on ? (kGenericRead | kGenericWrite) : kGenericWrite;
  return 1;
}

int CTrigParalPort01Settings::isParPortRead() const { return (m_dwFileAccess >> 31) & 1; }

CString CTrigParalPort01Settings::getSpoolerPorts() {
  m_sPortList = CString("\nAvialable Ports on this computer:\n");
  for (const parport::PortInfo& p : parport::detectPorts())
    m_sPortList.AppendFormat(CString("%s \n"), CString(("LPT" + std::to_string(p.lpt) + ":").c_str()));
  for (const parport::PrinterInfo& p : parport::detectPrinters())
    m_sPortList.AppendFormat(CString("%s \n"), CString(p.devPath.c_str()));
  return m_sPortList;
}

CString CTrigParalPort01Settings::probeLptPorts() {
  CString result("\n");
  for (int n = 1; n <= 8; ++n) {
    const CString path = lptPath(n);
    CString line;
    parport::PortInfo info;
    int code = 2;
    if (parport::findPortByLpt(n, info)) {
      // Opened only, never claimed: claiming would restore the port's control state.
      std::string error;
      if (parport::openPortUnclaimed(info, &error)) {
        code = 0;
      } else {
        code = (error.find("denied") != std::string::npos || error.find("busy") != std::string::npos) ? 5 : 31;
      }
    }
    if (code == 0) {
      line.Format(CString("Open parallel port:%s sucessful\n"), path);
    } else {
      const char* text = code == 5 ? "Access denied. Opened by other app?!" : code == 31 ? "General failure"
                                                                                         : "No parallel port";
      line.Format(CString("Failed to open parallel port: %s, Error:%d (%s) \n"), path, code, CString(text));
    }
    // The probe's lines go into the debug text whether or not the setup dialog is open.
    {
      std::lock_guard<std::mutex> lock(debugMutex());
      s_sParPortDegubInfo = line;
    }
    postDebugLine(line);
    result += line;
  }
  return result;
}

uint64_t CTrigParalPort01Settings::pulseHoldUs() const {
  return m_nTpdMode == 0 ? static_cast<uint64_t>(m_nTpdTime) * 1000 : 0;
}

int CTrigParalPort01Settings::writePulse(DWORD v, bool leadZero, bool trailZero, uint64_t holdUs,
                                         const std::function<int(DWORD)>& write) {
  afx::Clock& clock = afx::clock();
  // A failed write ends the pulse with 0: going on and answering with the last write's result
  // would report a pulse whose value never reached the port as sent.
  if (leadZero) {
    m_bTrigSent = write(0) ? 1 : 0;
    if (!m_bTrigSent) return 0;
  }
  m_bTrigSent = write(v) ? 1 : 0;
  if (!m_bTrigSent) return 0;
  const uint64_t tValue = clock.nowUs();
  if (trailZero) {
    if (holdUs > 0) clock.preciseSleepUntilUs(tValue + holdUs);
    m_bTrigSent = write(0) ? 1 : 0;
  }
  return m_bTrigSent;
}

int CTrigParalPort01Settings::runTrain(int& v, int count, bool step, int stepSize, int ms, CDialog* dialog,
                                       bool clamp, const std::function<int(int)>& send) {
  if (v < 0) v = 0;
  const int reps = std::max(count, 1);
  const uint64_t periodUs = static_cast<uint64_t>(std::max(ms, 0)) * 1000;
  afx::Clock& clock = afx::clock();
  const uint64_t t0 = clock.nowUs();
  for (int k = 0; k < reps; ++k) {
    // Each start is due at t0 + k*T whatever the previous sends and refreshes took.
    if (k > 0) clock.preciseSleepUntilUs(t0 + static_cast<uint64_t>(k) * periodUs);
    if (step && clamp) checkTrigRange(v, 1);
    send(v);
    if (step) v += stepSize;
    if (dialog) dialog->UpdateData(FALSE);
  }
  clock.preciseSleepUntilUs(t0 + static_cast<uint64_t>(reps) * periodUs);
  return 1;
}

// ---- archive bodies ----

namespace {

// The archived fields of a driver, loaded apart and put in place only when the whole body was
// read, so that a cut or bad body leaves the driver as it was.
struct Body {
  int pinTableReady;
  BYTE carried1;
  int driverLoaded;
  BYTE portOpen;
  CString status;
  BYTE trigSent, trigReset;
  int tpdMode;
  DWORD tpdTime;
  int tpdCount;
  int value2PinMode;
  DWORD carriedWord;
  std::vector<std::unique_ptr<CParallelPortSettingsqv>> ports;
  int curPort;
  WORD portAddress, byteAddress;
  CString portPath;
  BYTE trigSize, carried2;
  int pin;
  DWORD dwPin[8];
  WORD wPin[8];
  int testTrig;
  WORD lastTrig;
  int rangeLimit, byteAccess, bit64Dll;
  CString portList;
  DWORD fileFlags, fileAccess;
  ParPortOverlapped ov;
};

}  // namespace

int CTrigParalPort01Settings::serializeBody(CArchive& ar, DWORD version) {
  const bool v0122 = version == 20150122;
  const bool v0329 = version == 20150329;
  if (ar.IsStoring()) {
    ar << static_cast<DWORD>(m_nPinTableReady) << m_byCarried1 << m_nDriverLoaded << m_bPortOpen << m_sStatus
       << m_bTrigSent << m_bTrigReset;
    if (v0122) ar << m_nTpdTime;
    if (v0329) ar << m_nTpdMode << m_nTpdTime << m_nTpdCount;
    ar << m_nTrigValue2PinMode << m_dwCarried;
    ar << static_cast<int>(m_portSets.size());
    for (const auto& r : m_portSets) {
      ar << static_cast<int>(r ? 1 : 0);
      if (r) r->serialize(ar);
    }
    ar << m_nCurPort << m_wPortAddress << m_wByteAddress << m_sPortPath << m_byTrigSize << m_byCarried2 << m_nPin;
    for (int i = 0; i < 8; ++i) ar << m_dwPinTrig[i] << m_wPinTrig[i];
    ar << m_nTestTrig << m_wLastTrig << m_nTrigRangeLimit << m_nByteAccess << m_n64BitDll << m_sPortList
       << m_dwFileFlags << m_dwFileAccess;
    ar << m_ovPortFile.Internal << m_ovPortFile.InternalHigh << m_ovPortFile.Offset << m_ovPortFile.OffsetHigh;
    return 1;
  }
  Body b;
  b.tpdMode = m_nTpdMode;
  b.tpdTime = m_nTpdTime;
  b.tpdCount = m_nTpdCount;
  DWORD ready = 0;
  ar >> ready >> b.carried1 >> b.driverLoaded >> b.portOpen >> b.status >> b.trigSent >> b.trigReset;
  b.pinTableReady = static_cast<int>(ready);
  if (v0122) ar >> b.tpdTime;
  if (v0329) ar >> b.tpdMode >> b.tpdTime >> b.tpdCount;
  ar >> b.value2PinMode >> b.carriedWord;
  int n = 0;
  ar >> n;
  // Each slot takes at least its 4-byte present flag: a count beyond the data ends the archive.
  if (n > 0) ar.RequireHold(n, 4);
  for (int i = 0; i < n; ++i) {
    int present = 0;
    ar >> present;
    if (present == 0) continue;
    auto r = std::make_unique<CParallelPortSettingsqv>();
    if (!r->serialize(ar)) return 0;
    b.ports.push_back(std::move(r));
  }
  ar >> b.curPort >> b.portAddress >> b.byteAddress >> b.portPath >> b.trigSize >> b.carried2 >> b.pin;
  for (int i = 0; i < 8; ++i) ar >> b.dwPin[i] >> b.wPin[i];
  ar >> b.testTrig >> b.lastTrig >> b.rangeLimit >> b.byteAccess >> b.bit64Dll >> b.portList >> b.fileFlags >>
      b.fileAccess;
  ar >> b.ov.Internal >> b.ov.InternalHigh >> b.ov.Offset >> b.ov.OffsetHigh;

  // The whole body is in: put it in place. The stored driver-loaded and port-open flags say how
  // the driver was when saved; loading reads settings only, so the live flags stay as they are
  // and the port opens when the user connects.
  m_nPinTableReady = b.pinTableReady;
  m_byCarried1 = b.carried1;
  m_sStatus = b.status;
  m_bTrigSent = b.trigSent ? 1 : 0;
  m_bTrigReset = b.trigReset ? 1 : 0;
  m_nTpdMode = b.tpdMode;
  m_nTpdTime = b.tpdTime;
  m_nTpdCount = b.tpdCount;
  m_nTrigValue2PinMode = b.value2PinMode;
  m_dwCarried = b.carriedWord;
  m_portSets = std::move(b.ports);
  m_nCurPort = b.curPort;
  m_wPortAddress = b.portAddress;
  m_wByteAddress = b.byteAddress;
  m_sPortPath = b.portPath;
  m_byTrigSize = b.trigSize;
  m_byCarried2 = b.carried2;
  m_nPin = b.pin;
  std::copy(b.dwPin, b.dwPin + 8, m_dwPinTrig);
  std::copy(b.wPin, b.wPin + 8, m_wPinTrig);
  m_nTestTrig = b.testTrig;
  m_wLastTrig = b.lastTrig;
  m_nTrigRangeLimit = b.rangeLimit;
  m_nByteAccess = b.byteAccess;
  m_n64BitDll = b.bit64Dll;
  m_sPortList = b.portList;
  m_dwFileFlags = b.fileFlags;
  m_dwFileAccess = b.fileAccess;
  m_ovPortFile = b.ov;
  return 1;
}

namespace {

// The head the two legacy forms share, up to and including the trigger size.
struct LegacyHead {
  int pinTableReady;
  BYTE carried1;
  CString status;
  BYTE trigReset, trigSent;
  int value2PinMode;
  BYTE carried2, trigSize;
};

void readLegacyHead(CArchive& ar, LegacyHead& h) {
  DWORD ready = 0;
  ar >> ready >> h.carried1 >> h.status >> h.trigReset >> h.trigSent >> h.value2PinMode;
  h.pinTableReady = static_cast<int>(ready);
  CString s;
  WORD w = 0;
  DWORD d = 0;
  for (int i = 0; i < 4; ++i) ar >> s >> w;
  ar >> s >> d >> h.carried2 >> h.trigSize;
}

void skipDwords(CArchive& ar, int n) {
  DWORD d = 0;
  for (int i = 0; i < n; ++i) ar >> d;
}

// What both legacy forms keep of their head and test fields.
void applyLegacyHead(CTrigParalPort01Settings& s, const LegacyHead& h, int testTrig, int pin) {
  s.m_nPinTableReady = h.pinTableReady;
  s.m_byCarried1 = h.carried1;
  s.m_sStatus = h.status;
  s.m_bTrigReset = h.trigReset ? 1 : 0;
  s.m_bTrigSent = h.trigSent ? 1 : 0;
  s.m_nTrigValue2PinMode = h.value2PinMode;
  s.m_byCarried2 = h.carried2;
  s.m_byTrigSize = h.trigSize;
  s.m_nTestTrig = testTrig;
  s.m_nPin = pin;
}

}  // namespace

int CTrigParalPort01Settings::loadLegacyL1(CArchive& ar) {
  LegacyHead h;
  readLegacyHead(ar, h);
  skipDwords(ar, 9);
  int testTrig = 0, pin = 0;
  BYTE portOpen = 0;
  ar >> testTrig >> pin >> portOpen;
  applyLegacyHead(*this, h, testTrig, pin);
  // The stored port-open flag is read and not applied, as for the current bodies.
  return 1;
}

int CTrigParalPort01Settings::loadLegacyL2(CArchive& ar) {
  LegacyHead h;
  readLegacyHead(ar, h);
  BYTE portOpen = 0;
  ar >> portOpen;
  skipDwords(ar, 9);
  int testTrig = 0, pin = 0;
  ar >> testTrig >> pin;
  WORD w = 0;
  for (int i = 0; i < 9; ++i) ar >> w;
  WORD lastTrig = 0, byteAddress = 0;
  ar >> lastTrig >> byteAddress;
  applyLegacyHead(*this, h, testTrig, pin);
  m_wLastTrig = lastTrig;
  m_wByteAddress = byteAddress;
  return 1;
}

int CTrigParalPort01Settings::serializeDriver(CArchive& ar, const ArchiveForm& form) {
  if (ar.IsStoring()) {
    ar << CString(form.tag) << form.writeVersion;
    return serializeBody(ar, form.writeVersion);
  }
  // An archive error goes to the caller.
  CString tag;
  ar >> tag;
  if (tag != CString(form.tag)) {
    AfxMessageBox(CString(form.refusal));
    return 0;
  }
  DWORD version = 0;
  ar >> version;
  if (std::find(form.bodyVersions.begin(), form.bodyVersions.end(), version) != form.bodyVersions.end())
    return serializeBody(ar, version);
  if (form.legacyL1 != 0 && version == form.legacyL1) return loadLegacyL1(ar);
  if (form.legacyL2 != 0 && version == form.legacyL2) return loadLegacyL2(ar);
  AfxMessageBox(CString(form.refusal));
  return 0;
}

// ---- CTrigParalPort02Basic ----

CTrigParalPort02Basic::CTrigParalPort02Basic() { initParportPinTrig(); }
CTrigParalPort02Basic::~CTrigParalPort02Basic() = default;

int CTrigParalPort02Basic::initParportPinTrig() {
  for (int i = 0; i < 8; ++i) {
    m_dwPinTrig[i] = 1u << i;
    m_wPinTrig[i] = static_cast<WORD>(1u << i);
    postDebugLine(CString::Formatted(CString("Pin:%d -> Trig:%d \n"), i, static_cast<int>(m_dwPinTrig[i])));
  }
  m_nPinTableReady = 1;
  return 1;
}

DWORD CTrigParalPort02Basic::nPin2dwTrig(int pin) const { return m_dwPinTrig[std::clamp(pin, 0, 7)]; }

int CTrigParalPort02Basic::dwTrig2nPin(DWORD v) const {
  if (v == 0) return 0;
  if (v == 1) return 1;
  for (int n = 2; n <= 23; ++n)
    if ((1u << n) >= v) return n;
  return 0;
}

int CTrigParalPort02Basic::decimal2Binary(DWORD v, char* out) const {
  int high = 0;
  for (int i = 0; i < 32; ++i) {
    const bool set = (v >> i) & 1u;
    out[i] = set ? '1' : '0';
    if (set) high = i;
  }
  return high;
}

int CTrigParalPort02Basic::decimal2hex(DWORD v, char* out) const {
  static const char digits[] = "0123456789ABCDEF";
  int high = 0;
  for (int i = 0; i < 8; ++i) {
    const unsigned nib = (v >> (4 * i)) & 0xFu;
    out[i] = digits[nib];
    if (nib) high = i;
  }
  return high;
}

BOOL CTrigParalPort02Basic::RunningOnNT() { return TRUE; }
BOOL CTrigParalPort02Basic::bIsWindowsXPorLater() { return TRUE; }
