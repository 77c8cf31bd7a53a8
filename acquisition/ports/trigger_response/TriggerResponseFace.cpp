// The trigger/response facade: device slots, the profile's presence keys, sending a package over
// its routes, the "TRIG_RESP_FACE" archive and the setup entries.
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"

#include "acquisition/ports/parallel_port_trig/ParallelPortTrigFace.h"
#include "acquisition/ports/serial_port/SerialPortqv5trigger.h"
#include "acquisition/ports/trigger_response/DlgInputRouteTrigKeypad.h"
#include "acquisition/ports/trigger_response/DlgSetupTrigPackage.h"
#include "acquisition/ports/trigger_response/InputRouteTrigPackage.h"
#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "acquisition/ports/trigger_response/TriggerPackage.h"
#include "acquisition/ports/usb_port_trig/UsbPortTrigFace.h"
#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afxui/WinApp.h"
#include "outside/wifi_net_for_computer_connect/StimWinsockServer.h"

#include <new>

namespace {

// The profile keys in the order they are read and written: network pipes, parallel, serial and
// USB ports, slots 1-3 each.
const char16_t* const kNetKeys[3] = {u"TRIGGER_NET_PIPE1", u"TRIGGER_NET_PIPE2", u"TRIGGER_NET_PIPE3"};
const char16_t* const kParallelKeys[3] = {u"TRIGGER_PORT_PP1", u"TRIGGER_PORT_PP2", u"TRIGGER_PORT_PP3"};
const char16_t* const kSerialKeys[3] = {u"TRIGGER_PORT_SP1", u"TRIGGER_PORT_SP2", u"TRIGGER_PORT_SP3"};
const char16_t* const kUsbKeys[3] = {u"TRIGGER_PORT_USB1", u"TRIGGER_PORT_USB2", u"TRIGGER_PORT_USB3"};

const char* const kWrongFormat = "CTriggerResponseFace9File:: wrong file format!";
const char* const kNoMemory = "Is memory enough?!";

// A new device object, or null when it cannot be made.
template <class T>
std::unique_ptr<T> create() {
  try {
    return std::make_unique<T>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool inTable(int index) { return index >= 0 && index < CTriggerResponseFace::kSlots; }

// A new network pipe server for slot `index` with that slot's settings from the profile (its own
// address and port, so that two pipes never share one); null when it cannot be made.
std::unique_ptr<CStimWinsockServerqv> createNetPipe(int index) {
  std::unique_ptr<CStimWinsockServerqv> server = create<CStimWinsockServerqv>();
  if (server) server->loadSettingsSlot(index);
  return server;
}

template <class T>
using Slots = std::unique_ptr<T>[CTriggerResponseFace::kSlots];

// The device in `slot`, made by `make` when the slot is empty; null (after `failure`, when one
// is named) when it cannot be made.
template <class T, class Make>
T* filled(std::unique_ptr<T>& slot, Make make, const char* failure = nullptr) {
  if (!slot) {
    slot = make();
    if (!slot) {
      if (failure) AfxMessageBox(CString(failure));
      return nullptr;
    }
  }
  return slot.get();
}

// A new parallel port facade on port `index`; with `chooseMode` its mode's driver is chosen
// first.
std::unique_ptr<CParallelPortTrigFaceqv> createParallelPort(int index, bool chooseMode) {
  std::unique_ptr<CParallelPortTrigFaceqv> port = create<CParallelPortTrigFaceqv>();
  if (port) {
    if (chooseMode) port->selectParalPortMode(-1);
    port->setParallelPort(index);
  }
  return port;
}

template <class T>
T* slotAt(const Slots<T>& slots, int index) {
  return inTable(index) ? slots[index].get() : nullptr;
}

template <class T>
int putSlot(Slots<T>& slots, int index, std::unique_ptr<T> device) {
  if (!inTable(index)) return 0;
  slots[index] = std::move(device);
  return 1;
}

// One family's routes 1-3: the number of them whose device reported success.
template <class T, class Send>
int sendFamily(const Slots<T>& slots, const CTriggerPackageqv& pkg, int firstRoute, Send send) {
  int sent = 0;
  for (int i = 0; i < CTriggerResponseFace::kRoutedSlots; ++i) {
    if (pkg.m_routeEnable[firstRoute + i] && slots[i])
      sent += send(*slots[i], pkg.m_routeValue[firstRoute + i]) > 0 ? 1 : 0;
  }
  return sent;
}

// One family's presence keys: read (devices made by `make` for the set keys of empty slots)
// or written.
template <class T, class Make>
void loadPresence(CWinApp& app, const char16_t* section, const char16_t* const (&keys)[3], Slots<T>& slots, Make make) {
  for (int i = 0; i < CTriggerResponseFace::kRoutedSlots; ++i)
    if (app.GetProfileInt(section, keys[i], 0) && !slots[i]) slots[i] = make(i);
}

template <class T>
void writePresence(CWinApp& app, const char16_t* section, const char16_t* const (&keys)[3], const Slots<T>& slots) {
  for (int i = 0; i < CTriggerResponseFace::kRoutedSlots; ++i) app.WriteProfileInt(section, keys[i], slots[i] ? 1 : 0);
}

// True when one of the slots holds a network pipe.
bool anyNetPipe(const std::unique_ptr<CStimWinsockServerqv> (&slots)[CTriggerResponseFace::kSlots]) {
  for (const auto& s : slots)
    if (s) return true;
  return false;
}

// The route pieces of getTriggerPackageInfo, in sending order.
struct RoutePiece {
  int route;
  const char* found;
  const char* missing;
};
const RoutePiece kPieces[12] = {
    {kTrigRouteNT1, "Nt1->%d;", "Nt1-?%d;"},     {kTrigRouteNT2, "Nt2->%d;", "Nt2-?%d;"},
    {kTrigRouteNT3, "Nt3->%d;", "Nt3-?%d;"},     {kTrigRoutePP1, "PP1->%d;", "PP1-?%d;"},
    {kTrigRoutePP2, "PP2->%d;", "PP2-?%d;"},     {kTrigRoutePP3, "PP3->%d;", "PP3-?%d;"},
    {kTrigRouteSP1, "SP1->%d;", "SP1-?%d;"},     {kTrigRouteSP2, "SP2->%d;", "SP2-?%d;"},
    {kTrigRouteSP3, "SP3->%d;", "SP3-?%d;"},     {kTrigRouteUSB1, "USB1->%d;", "USB1-?%d;"},
    {kTrigRouteUSB2, "USB2->%d;", "USB2-?%d;"}, {kTrigRouteUSB3, "USB3->%d;", "USB3-?%d;"},
};

}  // namespace

CTriggerResponseFace::CTriggerResponseFace() { _01manageProfile(true); }

CTriggerResponseFace::~CTriggerResponseFace() {
  // The keypad routes send through the facade they were set up on: once it is gone they send
  // nothing, instead of through a destroyed object.
  if (CInputRouteTrigPackage::s_pTriggerResponseFace == this) CInputRouteTrigPackage::s_pTriggerResponseFace = nullptr;
  _01manageProfile(false);
  cleanTrigPackage();
}

int CTriggerResponseFace::cleanTrigPackage() {
  for (int i = 0; i < kSlots; ++i) {
    m_pNetPipe[i].reset();
    m_pParallelPort[i].reset();
    m_pSerialPort[i].reset();
    m_pUsbPort[i].reset();
  }
  return 1;
}

int CTriggerResponseFace::addReference() { return ++m_nReference; }

int CTriggerResponseFace::removeReference() { return --m_nReference; }

int CTriggerResponseFace::initNetTrig() {
  return filled(m_pNetPipe[0], [] { return createNetPipe(0); }, "Initializing network WiFi pipe error!") ? 1 : 0;
}

int CTriggerResponseFace::initPPTrig() {
  // A filled slot keeps its device as it is: its port may be one the user chose.
  if (m_pParallelPort[0]) return 1;
  CParallelPortTrigFaceqv* port =
      filled(m_pParallelPort[0], create<CParallelPortTrigFaceqv>, "Initializing parallel port error!");
  if (!port) return 0;
  port->initPPTrig();
  return static_cast<int>(port->setParallelPort(0));
}

CString CTriggerResponseFace::getTriggerPackageInfo(CTriggerPackageqv* pkg) {
  if (!pkg) return CString("Non");
  if (!pkg->m_sendTrig) return CString("No sending");
  CString info;
  for (int i = 0; i < 12; ++i) {
    const RoutePiece& piece = kPieces[i];
    if (!pkg->m_routeEnable[piece.route]) continue;
    const int family = i / kRoutedSlots, slot = i % kRoutedSlots;
    const bool present = (family == 0 && m_pNetPipe[slot]) || (family == 1 && m_pParallelPort[slot]) ||
                         (family == 2 && m_pSerialPort[slot]) || (family == 3 && m_pUsbPort[slot]);
    CString part;
    part.Format(present ? piece.found : piece.missing, pkg->m_routeValue[piece.route]);
    info += part;
  }
  return info;
}

int CTriggerResponseFace::sendTrigger(CTriggerPackageqv* pkg) {
  // The result is the number of routes whose device reported success: a route that was skipped
  // (no device) or whose send failed adds nothing, so 0 means that no output went out and a
  // caller can compare the result with the routes it enabled. The devices' own results are
  // not summed, as their scales differ and a failure code would cancel a success.
  if (!pkg || !pkg->m_sendTrig) return 0;
  int sent = sendFamily(m_pNetPipe, *pkg, kTrigRouteNT1, [](auto& d, int v) { return d.sendTrig(v); });
  sent += sendFamily(m_pParallelPort, *pkg, kTrigRoutePP1, [](auto& d, int v) { return d.sendTrig(v); });
  sent += sendFamily(m_pSerialPort, *pkg, kTrigRouteSP1, [](auto& d, int v) { return d.sendTrig2SPP(v); });
  sent += sendFamily(m_pUsbPort, *pkg, kTrigRouteUSB1, [](auto& d, int v) { return d.sendTrig(v); });
  return sent;
}

CStimWinsockServerqv* CTriggerResponseFace::getNetPipe(int index) const { return slotAt(m_pNetPipe, index); }
CParallelPortTrigFaceqv* CTriggerResponseFace::getParallelPort(int index) const {
  return slotAt(m_pParallelPort, index);
}
CSerialPortqv6trigx* CTriggerResponseFace::getSerialPort(int index) const { return slotAt(m_pSerialPort, index); }
CUsbPortTrigFaceqv* CTriggerResponseFace::getUsbPort(int index) const { return slotAt(m_pUsbPort, index); }

int CTriggerResponseFace::setNetPipeSlot(int index, std::unique_ptr<CStimWinsockServerqv> device) {
  // The server keeps the settings it has; what it stores later goes to its slot's section.
  if (device && inTable(index)) device->setSettingsSlot(index);
  return putSlot(m_pNetPipe, index, std::move(device));
}
int CTriggerResponseFace::setParallelPortSlot(int index, std::unique_ptr<CParallelPortTrigFaceqv> device) {
  return putSlot(m_pParallelPort, index, std::move(device));
}
int CTriggerResponseFace::setSerialPortSlot(int index, std::unique_ptr<CSerialPortqv6trigx> device) {
  return putSlot(m_pSerialPort, index, std::move(device));
}
int CTriggerResponseFace::setUsbPortSlot(int index, std::unique_ptr<CUsbPortTrigFaceqv> device) {
  return putSlot(m_pUsbPort, index, std::move(device));
}

int CTriggerResponseFace::_01manageProfile(bool load) {
  CWinApp* app = AfxGetApp();
  if (!app) return 0;
  const char16_t* section = u"TRIGGER_PORT";
  if (load) {
    // Devices come back as the profile names them, none opened: parallel ports with their
    // port chosen, serial ports closed, USB ports without a port, servers not listening.
    loadPresence(*app, section, kNetKeys, m_pNetPipe, createNetPipe);
    // The port choice needs the mode's driver: without it every restored device would stay on
    // the first port, which the first slot already claims.
    loadPresence(*app, section, kParallelKeys, m_pParallelPort, [](int i) { return createParallelPort(i, true); });
    loadPresence(*app, section, kSerialKeys, m_pSerialPort, [](int) { return create<CSerialPortqv6trigx>(); });
    loadPresence(*app, section, kUsbKeys, m_pUsbPort, [](int) { return create<CUsbPortTrigFaceqv>(); });
    return 1;
  }
  writePresence(*app, section, kNetKeys, m_pNetPipe);
  writePresence(*app, section, kParallelKeys, m_pParallelPort);
  writePresence(*app, section, kSerialKeys, m_pSerialPort);
  writePresence(*app, section, kUsbKeys, m_pUsbPort);
  return 1;
}

// ---- archive

namespace {

// The present flag of one slot: a device follows a flag of 1 only.
bool readPresent(CArchive& ar) {
  int flag = 0;
  ar >> flag;
  return flag == 1;
}

// One family's six slots: a present flag each, then the device's own part. Loading puts a new
// device into each slot whose flag is 1 and loads it with `part`; a refused part ends the load
// with the slots loaded so far kept (the device made for the refused part is dropped, so that
// the profile does not name it as present).
template <class T, class Part>
int serializeFamily(CArchive& ar, std::unique_ptr<T> (&slots)[CTriggerResponseFace::kSlots], Part part) {
  for (int i = 0; i < CTriggerResponseFace::kSlots; ++i) {
    if (ar.IsStoring()) {
      ar << static_cast<int>(slots[i] ? 1 : 0);
      if (slots[i] && !part(*slots[i], ar)) return 0;
      continue;
    }
    if (!readPresent(ar)) continue;
    slots[i] = create<T>();
    if (!slots[i]) {
      AfxMessageBox(CString(kNoMemory));
      return 0;
    }
    if (!part(*slots[i], ar)) {
      slots[i].reset();
      return 0;
    }
  }
  return 1;
}

int netPart(CStimWinsockServerqv& d, CArchive& ar) { return d.serialize(ar); }
int parallelPart(CParallelPortTrigFaceqv& d, CArchive& ar) { return d.serialize(ar); }
int serialPart(CSerialPortqv6trigx& d, CArchive& ar) { return d.serializeTrig(ar); }
int usbPart(CUsbPortTrigFaceqv& d, CArchive& ar) { return d.serialize(ar); }

}  // namespace

CTriggerResponseFace9File::CTriggerResponseFace9File() = default;
CTriggerResponseFace9File::~CTriggerResponseFace9File() = default;

int CTriggerResponseFace9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // A facade with network pipes is stored in the one form that holds them, so that a paradigm
    // file keeps them; without pipes the form stays 20140821, byte for byte as before.
    const int version = anyNetPipe(m_pNetPipe) ? kVersion20220606 : kVersion20140821;
    ar << CString(kArchiveTag) << version;
    return version == kVersion20220606 ? serialize20220606(ar) : serialize20140821(ar);
  }
  // An archive that ends early raises its exception to the caller.
  CString tag;
  ar >> tag;
  int version = 0;
  if (tag == CString(kArchiveTag)) ar >> version;
  if (version == kVersion20061002) return serialize20061002(ar);
  if (version == kVersion20140821) return serialize20140821(ar);
  if (version == kVersion20220606) return serialize20220606(ar);
  AfxMessageBox(CString(kWrongFormat));
  return 0;
}

int CTriggerResponseFace9File::serializeDevices(CArchive& ar) {
  // The three device families of the 20140821 body.
  return serializeFamily(ar, m_pParallelPort, parallelPart) && serializeFamily(ar, m_pSerialPort, serialPart) &&
         serializeFamily(ar, m_pUsbPort, usbPart);
}

int CTriggerResponseFace9File::serialize20140821(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_nReference;
    return serializeDevices(ar);
  }
  // The form holds no network pipes: they are gone after a load, like every other device.
  cleanTrigPackage();
  ar >> m_nReference;
  return serializeDevices(ar);
}

int CTriggerResponseFace9File::serialize20061002(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_nReference;
    return serializeFamily(ar, m_pParallelPort, parallelPart);
  }
  // Only the parallel slots the file names change, each loaded into the device it holds (its
  // driver stays open) or into a new one; every other slot stays as it is.
  ar >> m_nReference;
  for (int i = 0; i < kSlots; ++i) {
    if (!readPresent(ar)) continue;
    const bool made = !m_pParallelPort[i];
    if (made) m_pParallelPort[i] = create<CParallelPortTrigFaceqv>();
    if (!m_pParallelPort[i]) {
      AfxMessageBox(CString(kNoMemory));
      return 0;
    }
    // A refused part leaves the archive at an unknown place: the flags after it would be read
    // from the wrong bytes, so the load ends there (a device made for it is dropped).
    if (!parallelPart(*m_pParallelPort[i], ar)) {
      if (made) m_pParallelPort[i].reset();
      return 0;
    }
  }
  return 1;
}

int CTriggerResponseFace9File::serialize20220606(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_nReference;
    return serializeFamily(ar, m_pNetPipe, netPart) && serializeDevices(ar);
  }
  cleanTrigPackage();
  ar >> m_nReference;
  const int pipes = serializeFamily(ar, m_pNetPipe, netPart);
  // Loaded with the archive's settings; a later save of them goes to the slot's own section.
  for (int i = 0; i < kSlots; ++i)
    if (m_pNetPipe[i]) m_pNetPipe[i]->setSettingsSlot(i);
  return pipes && serializeDevices(ar);
}

// ---- setup entries

CTriggerResponseFaceqv::CTriggerResponseFaceqv() = default;
CTriggerResponseFaceqv::~CTriggerResponseFaceqv() = default;

int CTriggerResponseFaceqv::setupFirstNetPipe() {
  CStimWinsockServerqv* pipe = filled(m_pNetPipe[0], [] { return createNetPipe(0); });
  return pipe ? pipe->showDlgStimServer(nullptr) : 0;
}

int CTriggerResponseFaceqv::setupFirstParallelPort() {
  CParallelPortTrigFaceqv* port = filled(m_pParallelPort[0], [] { return createParallelPort(0, false); });
  return port ? port->setupParallelPortTrig() : 0;
}

int CTriggerResponseFaceqv::setupFirstSerialPort() {
  CSerialPortqv6trigx* port = filled(m_pSerialPort[0], [] {
    std::unique_ptr<CSerialPortqv6trigx> made = create<CSerialPortqv6trigx>();
    if (made) made->openSelectCom(0);
    return made;
  });
  return port ? port->showSpTrigDiag() : 0;
}

int CTriggerResponseFaceqv::setupFirstUsbPort() {
  CUsbPortTrigFaceqv* port = filled(m_pUsbPort[0], create<CUsbPortTrigFaceqv>, "Initialize USB port error!");
  return port ? port->setupUsbPortTrig() : 0;
}

int CTriggerResponseFaceqv::setupTrigPackage(CTriggerPackageqv* pkg) {
  CTriggerPackageqv fresh;
  CDlgSetupTrigPackage dlg(nullptr);
  dlg.m_pTrigRespFace = this;
  dlg.m_pTrigPackage = pkg ? pkg : &fresh;
  return dlg.DoModal() == IDOK ? 1 : 0;
}

int CTriggerResponseFaceqv::setupResponse2TrigPackage(CInputRouteTrigPackageqv* pkg) {
  if (!pkg) return 0;
  CInputRouteTrigPackage::s_pTriggerResponseFace = this;
  if (!pkg->m_pExpectedResponse && !pkg->initKeyboardResponse()) return 0;
  CDlgInputRouteTrigKeypad dlg(nullptr);
  dlg.m_pRoutePackage = pkg;
  return dlg.DoModal() == IDOK ? 1 : 0;
}
