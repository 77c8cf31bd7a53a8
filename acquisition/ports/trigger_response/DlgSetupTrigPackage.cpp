// "Setup a Trigger": the trigger package's routes and the facade's output devices.
#include "acquisition/ports/trigger_response/DlgSetupTrigPackage.h"

#include "acquisition/ports/parallel_port_trig/ParallelPortTrigFace.h"
#include "acquisition/ports/serial_port/SerialPortqv5trigger.h"
#include "acquisition/ports/trigger_response/TriggerPackage.h"
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
#include "acquisition/ports/usb_port_trig/UsbPortTrigFace.h"
#include "outside/wifi_net_for_computer_connect/StimWinsockServer.h"
#include "parport/Parport.h"

#include <cstdio>
#include <memory>
#include <string>

using D = CDlgSetupTrigPackage;

// Both the template and the handlers read this table, so a control ID changed here also needs its
// message map entry changed, because the map spells the numbers out. A row's index is the route's
// index in the package's m_routeEnable and m_routeValue arrays, so rows cannot be reordered on
// their own. The IDs within a row are not consecutive and follow no pattern, hence a lookup
// instead of arithmetic.
const D::RouteIds D::kRouteIds[D::kRoutes] = {
    {11042, 11043, 11047, 11048},  // NT1
    {11049, 11050, 11051, 11052},  // NT2
    {11053, 11057, 11058, 11059},  // NT3
    {11004, 11003, 11005, 11002},  // PP1
    {11036, 11007, 11008, 11006},  // PP2
    {11037, 11010, 11011, 11009},  // PP3
    {11012, 11014, 11015, 11013},  // SP1
    {11038, 11017, 11018, 11016},  // SP2
    {11039, 11020, 11021, 11019},  // SP3
    {11022, 11024, 11025, 11023},  // USB1
    {11040, 11027, 11028, 11026},  // USB2
    {11041, 11030, 11031, 11029},  // USB3
    {11032, 11034, 11035, 11033},  // Other
};

namespace {

using afxui::Control;

// First row of each device group. Slot n of a group is row first + n, so SP2 is kSP + 1 = 7. Net,
// PP, SP and USB hold three slots each and Other a single row.
constexpr int kNt = 0, kPP = 3, kSP = 6, kUsb = 9, kOther = 12;

// Builds the dialog's layout in code, in dialog units. Captions are matched to rows by index, so
// kSetup and kCheck must keep the order of kRouteIds.
afxui::DialogTemplate setupTemplate() {
  afxui::DialogTemplate t{.id = D::IDD,
                          .caption = "Setup a Trigger",
                          .cx = 390,
                          .cy = 262,
                          .fontName = "MS Shell Dlg",
                          .fontSize = 8,
                          .style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                          .controls = {}};
  auto add = [&t](int id, Control kind, const char* text, int x, int y, int cx, int cy, DWORD style = 0) {
    t.controls.push_back({id, kind, text, x, y, cx, cy, style});
  };
  static const char* const kSetup[D::kRoutes] = {
      "Setup Net/WiFi 1", "Setup Net/WiFi 2", "Setup Net/WiFi 3", "Setup PP1",  "Setup PP2",
      "Setup PP3",        "Setup SP1",        "Setup SP2",        "Setup SP3",  "Setup USB1",
      "Setup USB2",       "Setup USB3",       "Setup Other  Port"};
  static const char* const kCheck[D::kRoutes] = {
      "Network Pipe 1",  "Network Pipe 2", "Network Pipe 3", "Parallel Port 1", "Parallel Port 2",
      "Parallel Port 3", "Serial Port 1",  "Serial Port 2",  "Serial Port 3",   "USB Port 1",
      "USB Port 2",      "USB Port 3",     "Other Port"};
  add(IDC_STATIC, Control::Text, "Address/Path", 150, 7, 70, 8);
  add(IDC_STATIC, Control::Text, "Trigger Value", 226, 7, 50, 8);
  for (int r = 0; r < D::kRoutes; ++r) {
    // Rows are 17 units apart: PP1 (r = 3) sits at 19 + 51 = 70, and the last row (r = 12) at 223
    // ends at 237, just above the OK button at 242. One more row would run into the buttons.
    const int y = 19 + r * 17;
    const D::RouteIds& ids = D::kRouteIds[r];
    add(ids.setup, Control::PushButton, kSetup[r], 7, y, 70, 14, WS_TABSTOP);
    add(ids.check, Control::CheckBox, kCheck[r], 82, y + 2, 64, 10, WS_TABSTOP);
    // The address is normally display text taken from the device, so the edit is read-only; the
    // Other row alone accepts typing by its style.
    add(ids.address, Control::Edit, "", 150, y, 72, 14, ES_AUTOHSCROLL | WS_TABSTOP | (r == kOther ? 0 : ES_READONLY));
    add(ids.value, Control::Edit, "", 226, y, 40, 14, ES_AUTOHSCROLL | WS_TABSTOP);
  }
  // The close IDs run downwards (PP1 has the highest), so they are listed one by one instead of
  // being computed from n.
  static const int kClose[3] = {D::kIdClosePP1, D::kIdClosePP2, D::kIdClosePP3};
  static const int kState[3] = {D::kIdStatePP1, D::kIdStatePP2, D::kIdStatePP3};
  static const char* const kCloseText[3] = {"Close PP1", "Close PP2", "Close PP3"};
  static const char* const kStateText[3] = {"LPT1 State", "LPT2 State", "LPT3 State"};
  for (int n = 0; n < 3; ++n) {
    // Repeats the row formula with kPP + n so that the button and the state text line up with
    // their parallel port row; change both formulas together.
    const int y = 19 + (kPP + n) * 17;
    add(kClose[n], Control::PushButton, kCloseText[n], 270, y, 50, 14, WS_TABSTOP);
    // SS_NOTIFY is what makes a static text report clicks to its parent.
    add(kState[n], Control::Text, kStateText[n], 324, y + 3, 60, 8, SS_NOTIFY);
  }
  add(IDOK, Control::DefPushButton, "OK", 276, 242, 50, 14);
  add(IDCANCEL, Control::PushButton, "Cancel", 330, 242, 50, 14);
  return t;
}

// Registered during static initialisation, before a dialog can be constructed with this IDD.
// setupTemplate reads kRouteIds, which holds plain constants and is therefore ready by then.
const afxui::DialogTemplateRegistration registerSetup(setupTemplate());

// The route (first .. first + count - 1) whose control `member` has the id; -1 for none.
int routeOfId(UINT id, int D::RouteIds::*member, int first, int count) {
  // Searches only the given group and returns the row in the whole table. Callers subtract the
  // group's first row to get the slot: setup ID 11036 is found at row 4, and 4 - kPP = 1, the
  // second port. A miss stays negative after the subtraction (-1 - 3 = -4), so their test for n <
  // 0 catches it.
  for (int r = first; r < first + count; ++r)
    if (D::kRouteIds[r].*member == static_cast<int>(id)) return r;
  return -1;
}
}  // namespace

IMPLEMENT_DYNAMIC(CDlgSetupTrigPackage, CDialog)

BEGIN_MESSAGE_MAP(CDlgSetupTrigPackage, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, 11042, 11042, &CDlgSetupTrigPackage::OnSetupNet)
  // NT2 and NT3 set up like NT1: without it a trigger routed to pipe 2 or 3 finds no pipe and is never sent.
  ON_CONTROL_RANGE(BN_CLICKED, 11049, 11049, &CDlgSetupTrigPackage::OnSetupNet)
  ON_CONTROL_RANGE(BN_CLICKED, 11053, 11053, &CDlgSetupTrigPackage::OnSetupNet)
  ON_CONTROL_RANGE(BN_CLICKED, 11004, 11004, &CDlgSetupTrigPackage::OnSetupPP)
  ON_CONTROL_RANGE(BN_CLICKED, 11036, 11036, &CDlgSetupTrigPackage::OnSetupPP)
  ON_CONTROL_RANGE(BN_CLICKED, 11037, 11037, &CDlgSetupTrigPackage::OnSetupPP)
  ON_CONTROL_RANGE(BN_CLICKED, 11012, 11012, &CDlgSetupTrigPackage::OnSetupSP)
  ON_CONTROL_RANGE(BN_CLICKED, 11038, 11038, &CDlgSetupTrigPackage::OnSetupSP)
  ON_CONTROL_RANGE(BN_CLICKED, 11039, 11039, &CDlgSetupTrigPackage::OnSetupSP)
  ON_CONTROL_RANGE(BN_CLICKED, 11022, 11022, &CDlgSetupTrigPackage::OnSetupUsb)
  ON_CONTROL_RANGE(BN_CLICKED, 11040, 11040, &CDlgSetupTrigPackage::OnSetupUsb)
  ON_CONTROL_RANGE(BN_CLICKED, 11041, 11041, &CDlgSetupTrigPackage::OnSetupUsb)
  ON_CONTROL_RANGE(BN_CLICKED, kIdClosePP1, kIdClosePP1, &CDlgSetupTrigPackage::OnClosePP)
  ON_CONTROL_RANGE(BN_CLICKED, kIdClosePP2, kIdClosePP2, &CDlgSetupTrigPackage::OnClosePP)
  ON_CONTROL_RANGE(BN_CLICKED, kIdClosePP3, kIdClosePP3, &CDlgSetupTrigPackage::OnClosePP)
  ON_CONTROL_RANGE(BN_CLICKED, 11003, 11003, &CDlgSetupTrigPackage::OnRouteCheck)
  ON_CONTROL_RANGE(BN_CLICKED, 11007, 11007, &CDlgSetupTrigPackage::OnRouteCheck)
  ON_CONTROL_RANGE(BN_CLICKED, 11010, 11010, &CDlgSetupTrigPackage::OnRouteCheck)
  ON_CONTROL_RANGE(BN_CLICKED, 11014, 11014, &CDlgSetupTrigPackage::OnRouteCheck)
  ON_CONTROL_RANGE(BN_CLICKED, 11017, 11017, &CDlgSetupTrigPackage::OnRouteCheck)
  ON_CONTROL_RANGE(BN_CLICKED, 11020, 11020, &CDlgSetupTrigPackage::OnRouteCheck)
  ON_CONTROL_RANGE(EN_CHANGE, 11002, 11002, &CDlgSetupTrigPackage::OnValueChange)
  ON_CONTROL_RANGE(EN_CHANGE, 11006, 11006, &CDlgSetupTrigPackage::OnValueChange)
  ON_CONTROL_RANGE(EN_CHANGE, 11009, 11009, &CDlgSetupTrigPackage::OnValueChange)
  ON_CONTROL_RANGE(EN_CHANGE, 11011, 11011, &CDlgSetupTrigPackage::OnValueChange)
  ON_CONTROL_RANGE(EN_CHANGE, 11013, 11013, &CDlgSetupTrigPackage::OnValueChange)
  ON_CONTROL_RANGE(EN_CHANGE, 11016, 11016, &CDlgSetupTrigPackage::OnValueChange)
  ON_CONTROL_RANGE(EN_CHANGE, 11019, 11019, &CDlgSetupTrigPackage::OnValueChange)
  ON_EN_CHANGE(11048, &CDlgSetupTrigPackage::OnChangeNt1Value)
  ON_BN_CLICKED(kIdStatePP1, &CDlgSetupTrigPackage::OnStateClicked)
  ON_BN_CLICKED(kIdStatePP2, &CDlgSetupTrigPackage::OnStateClicked)
END_MESSAGE_MAP()

CDlgSetupTrigPackage::CDlgSetupTrigPackage(CWnd* parent) : CDialog(IDD, parent) {
  // Placeholder addresses, shown until showTrigPackage finds a device in the slot and replaces the
  // text with that device's own name.
  static const char* const kAddress[kRoutes] = {"127.0.0.1:5110", "", "", "LPT1", "LPT2", "LPT3", "COM1",
                                                "COM2", "COM3", "USB1", "USB2", "USB3", ""};
  for (int r = 0; r < kRoutes; ++r) m_sAddress[r] = CString(kAddress[r]);
}

// Devices made by the setup handlers are moved into the facade, so they outlive the dialog.
CDlgSetupTrigPackage::~CDlgSetupTrigPackage() = default;

// Runs in both directions, for filling and for reading. The values live in two arrays, unsigned
// for the three network rows and signed for the rest, so row r beyond the network group uses index
// r - 3: SP1 (row 6) is m_nPortValue[3] and Other (row 12) is m_nPortValue[9], the last element.
void CDlgSetupTrigPackage::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int r = 0; r < kRoutes; ++r) {
    const RouteIds& ids = kRouteIds[r];
    DDX_Check(pDX, ids.check, m_bRoute[r]);
    DDX_Text(pDX, ids.address, m_sAddress[r]);
    // No range test: the package's setter and the devices limit values for their own widths
    // (a serial port's text method and the network pipes carry more than a byte).
    if (r < kPP)
      DDX_Text(pDX, ids.value, m_nNtValue[r]);
    else
      DDX_Text(pDX, ids.value, m_nPortValue[r - kPP]);
  }
  DDX_Text(pDX, kIdStatePP1, m_sPPState[0]);
  DDX_Text(pDX, kIdStatePP2, m_sPPState[1]);
  DDX_Text(pDX, kIdStatePP3, m_sPPState[2]);
}

// m_initialised is set last on purpose: change notifications raised while the controls are first
// filled then find it false, and nothing is read back or applied to the package.
BOOL CDlgSetupTrigPackage::OnInitDialog() {
  CDialog::OnInitDialog();
  showTrigPackage();
  // The USB and Other rows are switched off whole, setup button included. showTrigPackage does not
  // enable them again, so they stay off for the life of the dialog, while their flags and values
  // are still shown and written back with the others.
  for (int r = kUsb; r < kRoutes; ++r) {
    const RouteIds& ids = kRouteIds[r];
    for (int id : {ids.setup, ids.check, ids.address, ids.value})
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
  }
  m_initialised = true;
  return TRUE;
}

// Writing an edit raises EN_CHANGE, which would read the controls back while some still hold old
// text and overwrite members not yet shown. The previous flag is restored instead of cleared, so a
// nested call cannot lift the guard of an outer one.
void CDlgSetupTrigPackage::show() {
  const bool was = m_showing;
  m_showing = true;
  UpdateData(FALSE);
  m_showing = was;
}

// FALSE means either that reading is blocked at the moment or that the exchange refused a value;
// OnValueChange applies nothing in both cases.
BOOL CDlgSetupTrigPackage::readControls() {
  if (!m_initialised || m_showing) return FALSE;
  return UpdateData(TRUE);
}

// The setup button is left out because it must stay usable on an empty slot: pressing it is how
// the slot gets a device.
void CDlgSetupTrigPackage::enableRow(int route, BOOL enable) {
  const RouteIds& ids = kRouteIds[route];
  for (int id : {ids.check, ids.address, ids.value})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
}

// Works in two stages: the members are filled from the package and then from the facade's devices,
// and only then are the controls written. Handlers that change a device end with this call so that
// names, enabled rows and port states match the slots again.
int CDlgSetupTrigPackage::showTrigPackage() {
  if (!m_pTrigPackage) return 0;
  for (int r = 0; r < kRoutes; ++r) m_bRoute[r] = m_pTrigPackage->m_routeEnable[r];
  // The network values are held unsigned, and the cast is reversed on applying: -1 is kept here as
  // 4294967295 and becomes -1 again.
  for (int r = 0; r < kPP; ++r) m_nNtValue[r] = static_cast<UINT>(m_pTrigPackage->m_routeValue[r]);
  for (int r = kPP; r < kRoutes; ++r) m_nPortValue[r - kPP] = m_pTrigPackage->m_routeValue[r];
  if (!m_pTrigRespFace) return 0;
  // Unlike the parallel and serial loops there is no else branch: a network row without a pipe is
  // not disabled, so its route can be chosen before the pipe exists.
  for (int n = 0; n < 3; ++n) {
    if (CStimWinsockServerqv* server = m_pTrigRespFace->getNetPipe(n)) {
      enableRow(kNt + n, TRUE);
      m_sAddress[kNt + n] = server->getServerName();
    }
  }
  for (int n = 0; n < 3; ++n) {
    // "Closed" is the starting assumption and covers both an empty slot and a device whose port is
    // not open; only an open port replaces it. Slot 0 reads LPT1.
    m_sPPState[n] = CString::Formatted(CString("LPT%d Closed"), n + 1);
    if (CParallelPortTrigFaceqv* port = m_pTrigRespFace->getParallelPort(n)) {
      enableRow(kPP + n, TRUE);
      m_sAddress[kPP + n] = port->getParallelPortName();
      if (port->isPortOpen()) m_sPPState[n] = CString::Formatted(CString("LPT%d Opened"), n + 1);
    } else {
      enableRow(kPP + n, FALSE);
    }
  }
  for (int n = 0; n < 3; ++n) {
    if (CSerialPortqv6trigx* port = m_pTrigRespFace->getSerialPort(n)) {
      enableRow(kSP + n, TRUE);
      m_sAddress[kSP + n] = port->getComPortName();
    } else {
      enableRow(kSP + n, FALSE);
    }
  }
  // One refresh after all members are settled, so the user never sees a half-updated mix.
  show();
  return 1;
}

// Called for OK and also on each route click and port value edit, so changes reach the package and
// devices at once and Cancel does not take them back. It reads the controls itself, so callers
// need not do so first.
int CDlgSetupTrigPackage::applyTrigPackage() {
  // Half-read controls are not applied: a value the exchange refused leaves everything as it was.
  if (!UpdateData(TRUE)) return 0;
  if (m_pTrigPackage) {
    for (int r = 0; r < kRoutes; ++r) m_pTrigPackage->m_routeEnable[r] = m_bRoute[r];
    for (int r = 0; r < kPP; ++r) m_pTrigPackage->m_routeValue[r] = static_cast<int>(m_nNtValue[r]);
    // Mirrors the index shift in showTrigPackage; the two must change together.
    for (int r = kPP; r < kRoutes; ++r) m_pTrigPackage->m_routeValue[r] = m_nPortValue[r - kPP];
  }
  if (!m_pTrigRespFace) return 1;
  if (CParallelPortTrigFaceqv* pp3 = m_pTrigRespFace->getParallelPort(2)) {
    // The PP3 address reaches the port only when it is the base address of a parallel port the
    // kernel detected; any other typed number is refused and the port keeps its address.
    unsigned int address = 0;
    const std::string text = m_sAddress[kPP + 2].toUtf8();
    // The scan wants a leading 0x: "0x378" gives 888, while a name such as "LPT3" matches nothing
    // and leaves the port alone. The upper limit has to be tested before the cast to 16 bits, or
    // 0x10378 would be cut down to 0x378 and pass as a different address.
    if (std::sscanf(text.c_str(), "0x%x", &address) == 1 && address <= 0xFFFF) {
      parport::PortInfo info;
      if (parport::findPortByAddress(static_cast<uint16_t>(address), info))
        pp3->setParallelPortAddress(static_cast<WORD>(address));
    }
  }
  // Only a ticked route with a device in its slot is opened. Clearing the tick does not close the
  // port; it just skips it here.
  for (int n = 0; n < 3; ++n) {
    CSerialPortqv6trigx* port = m_pTrigRespFace->getSerialPort(n);
    if (!port || !m_bRoute[kSP + n]) continue;
    // Reopening a port that is open on that name already would pulse its modem lines for
    // nothing (a trigger box wired to DTR fires): it stays open.
    if (port->isSerialPortOpening() && port->getComPortName() == m_sAddress[kSP + n]) continue;
    port->openComORW(m_sAddress[kSP + n]);
  }
  return 1;
}

// Fills the slot if it is empty, then runs the device's own dialog on whatever the slot holds. The
// other setup handlers follow the same pattern.
void CDlgSetupTrigPackage::OnSetupNet(UINT id) {
  const int n = routeOfId(id, &RouteIds::setup, kNt, 3) - kNt;
  if (n < 0) return;
  readControls();
  if (!m_pTrigRespFace) return;
  if (!m_pTrigRespFace->getNetPipe(n)) {
    // A new pipe starts from its own slot's settings: NT1, NT2 and NT3 never share a port.
    auto server = std::make_unique<CStimWinsockServerqv>();
    server->loadSettingsSlot(n);
    m_pTrigRespFace->setNetPipeSlot(n, std::move(server));
  }
  // Fetched from the facade again because the local pointer was moved away; the same line also
  // serves a pipe that existed before the click.
  if (CStimWinsockServerqv* server = m_pTrigRespFace->getNetPipe(n)) {
    server->showDlgStimServer(this);
    server->isNetPilpeOpen();
  }
  showTrigPackage();
}

void CDlgSetupTrigPackage::OnSetupPP(UINT id) {
  const int n = routeOfId(id, &RouteIds::setup, kPP, 3) - kPP;
  if (n < 0) return;
  if (n == 0) readControls();
  if (!m_pTrigRespFace) return;
  if (!m_pTrigRespFace->getParallelPort(n)) {
    auto port = std::make_unique<CParallelPortTrigFaceqv>();
    // The port choice needs the mode's driver: without it the new device would stay on the
    // first port whatever its slot.
    port->selectParalPortMode(-1);
    port->setParallelPort(n);
    m_pTrigRespFace->setParallelPortSlot(n, std::move(port));
  }
  if (CParallelPortTrigFaceqv* port = m_pTrigRespFace->getParallelPort(n)) {
    port->setupParallelPortTrig();
    port->isPortOpen();
  }
  showTrigPackage();
}

// The device is created for the slot's index before it is handed over, so the facade receives one
// that has already been given its port number.
void CDlgSetupTrigPackage::OnSetupSP(UINT id) {
  const int n = routeOfId(id, &RouteIds::setup, kSP, 3) - kSP;
  if (n < 0 || !m_pTrigRespFace) return;
  if (!m_pTrigRespFace->getSerialPort(n)) {
    auto port = std::make_unique<CSerialPortqv6trigx>();
    port->openSelectCom(n);
    m_pTrigRespFace->setSerialPortSlot(n, std::move(port));
  }
  if (CSerialPortqv6trigx* port = m_pTrigRespFace->getSerialPort(n)) port->showSpTrigDiag();
  showTrigPackage();
}

void CDlgSetupTrigPackage::OnSetupUsb(UINT id) {
  const int n = routeOfId(id, &RouteIds::setup, kUsb, 3) - kUsb;
  if (n < 0) return;
  readControls();
  if (!m_pTrigRespFace) return;
  if (!m_pTrigRespFace->getUsbPort(n)) {
    auto port = std::make_unique<CUsbPortTrigFaceqv>();
    port->setUsbPort(n);
    m_pTrigRespFace->setUsbPortSlot(n, std::move(port));
  }
  if (CUsbPortTrigFaceqv* port = m_pTrigRespFace->getUsbPort(n)) {
    port->setupUsbPortTrig();
    // A USB device stays in its slot only if its port is open after the setup dialog; otherwise
    // the slot is emptied again. The pointer must not be used after that.
    if (port->isPortOpen() <= 0) m_pTrigRespFace->setUsbPortSlot(n, nullptr);
  }
  showTrigPackage();
}

void CDlgSetupTrigPackage::OnClosePP(UINT id) {
  const int n = id == kIdClosePP1 ? 0 : id == kIdClosePP2 ? 1 : id == kIdClosePP3 ? 2 : -1;
  if (n < 0 || !m_pTrigRespFace) return;
  // Putting an empty pointer in the slot gives up the device. The refresh below then disables the
  // row and shows its state as closed.
  if (m_pTrigRespFace->getParallelPort(n)) m_pTrigRespFace->setParallelPortSlot(n, nullptr);
  // Comes after the slot is emptied, so the facade is already without the port when this runs. It
  // is called even if the slot had no device.
  m_pTrigRespFace->_01manageProfile(false);
  showTrigPackage();
}

// Testing m_initialised is enough here: setting a check box from code sends no BN_CLICKED, so a
// refresh cannot trigger this handler.
void CDlgSetupTrigPackage::OnRouteCheck(UINT) {
  if (m_initialised) applyTrigPackage();
}

// Runs on every keystroke. Text the exchange refuses, or a change made by the dialog's own
// refresh, stops at readControls and the package keeps its last value.
void CDlgSetupTrigPackage::OnValueChange(UINT) {
  if (readControls()) applyTrigPackage();
}

// Only the members take the new value; the package receives it with the next applyTrigPackage, at
// the latest on OK.
void CDlgSetupTrigPackage::OnChangeNt1Value() { readControls(); }

void CDlgSetupTrigPackage::OnOK() {
  // A refused value keeps the dialog open, so the user can correct it instead of losing the input.
  if (!applyTrigPackage()) return;
  EndDialog(IDOK);
}
