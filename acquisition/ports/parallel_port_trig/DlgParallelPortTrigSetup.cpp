// The parallel trigger setup dialog and its heartbeat control.
#include "acquisition/ports/parallel_port_trig/DlgParallelPortTrigSetup.h"

#include "acquisition/ports/parallel_port_trig/ParallelPortTrigFace.h"
#include "acquisition/ports/parallel_port_trig/TrigParalPort.h"
#include "acquisition/ports/parallel_port_trig/UsbParallelPrint.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afx/MultimediaTimer.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Menu.h"
#include "afxui/RichEdit.h"
#include "parport/Parport.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using D = CDlgParallelPortTrigSetup;
using afxui::Control;

// Describes the main dialog as data. The ids tie it to the message map and to DoDataExchange, so a
// control added here does nothing until it is named there as well.
afxui::DialogTemplate setupTemplate() {
  afxui::DialogTemplate t{.id = D::IDD,
                          .caption = "Triggering test through parallel port",
                          .cx = 520,
                          .cy = 336,
                          .fontName = "MS Sans Serif",
                          .fontSize = 8,
                          .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                          .controls = {},
                          .menu = D::IDR_MENU};
  // Style defaults to 0, which suits plain labels and group boxes.
  auto add = [&t](int id, Control kind, const char* text, int x, int y, int cx, int cy, DWORD style = 0) {
    t.controls.push_back({id, kind, text, x, y, cx, cy, style});
  };
  constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_TABSTOP;
  // Port: mode, name, printer, addresses, size, path.
  add(D::kIdLog, Control::Text, "", 7, 7, 14, 66, SS_SUNKEN);
  add(IDC_STATIC, Control::Text, "Mode", 26, 9, 22, 8);
  add(D::kIdMode, Control::DropDownList, "", 50, 7, 66, 80, kList);
  add(IDC_STATIC, Control::Text, "Name", 122, 9, 22, 8);
  add(D::kIdName, Control::DropDownList, "", 146, 7, 60, 100, kList);
  add(IDC_STATIC, Control::Text, "U2Prn", 212, 9, 24, 8);
  add(D::kIdU2Prn, Control::DropDownList, "", 238, 7, 114, 100, kList);
  add(IDC_STATIC, Control::Text, "Address(D)", 26, 27, 40, 8);
  // ES_NUMBER limits typing to digits, so it is set on the decimal address but not on the hex one,
  // which needs letters.
  add(D::kIdAddressD, Control::Edit, "", 68, 25, 48, 14, kEdit | ES_NUMBER);
  add(D::kIdDec2Hex, Control::PushButton, "Dec2Hex", 120, 25, 40, 14);
  add(IDC_STATIC, Control::Text, "Address(H)", 166, 27, 40, 8);
  add(D::kIdAddressH, Control::Edit, "", 208, 25, 48, 14, kEdit);
  add(D::kIdHex2Dec, Control::PushButton, "Hex2Dec", 260, 25, 40, 14);
  add(IDC_STATIC, Control::Text, "Trigger Size", 26, 45, 40, 8);
  add(D::kIdTriggerSize, Control::Edit, "", 68, 43, 24, 14, kEdit | ES_NUMBER);
  add(D::kIdSetSize, Control::PushButton, "Set Size", 96, 43, 40, 14);
  add(IDC_STATIC, Control::Text, "Port Path", 142, 45, 34, 8);
  add(D::kIdPortPath, Control::Edit, "", 178, 43, 122, 14, kEdit);
  add(D::kIdAddPort, Control::PushButton, "Add Port", 26, 61, 50, 14);
  add(D::kIdConnect, Control::PushButton, "Connect", 80, 61, 50, 14);
  add(D::kIdDisconnect, Control::PushButton, "Disconnect", 134, 61, 50, 14);
  add(IDC_STATIC, Control::Text, "USB2LTP Printer", 26, 81, 56, 8);
  add(D::kIdPrinterName, Control::Edit, "", 84, 79, 100, 14, kEdit);
  add(D::kIdAddPrint, Control::PushButton, "Add Print..", 188, 79, 50, 14);
  add(D::kIdDeletePrint, Control::PushButton, "Delete Print", 242, 79, 52, 14);
  add(D::kIdTestPorts, Control::PushButton, "Test Ports", 298, 79, 54, 14);
  // Test triggers.
  add(IDC_STATIC, Control::GroupBox, "Triggering  test", 7, 98, 345, 104);
  add(IDC_STATIC, Control::Text, "Mode", 14, 112, 22, 8);
  add(D::kIdTestMode, Control::DropDownList, "", 38, 110, 40, 60, kList);
  add(IDC_STATIC, Control::Text, "Trigger", 84, 112, 26, 8);
  // Trigger, Trials, Time and Step go without ES_NUMBER, so a minus sign can be typed. The test
  // run therefore has to cope with values below zero.
  add(D::kIdTrigger, Control::Edit, "", 112, 110, 36, 14, kEdit);
  add(IDC_STATIC, Control::Text, "Trials", 154, 112, 22, 8);
  add(D::kIdTrials, Control::Edit, "", 178, 110, 36, 14, kEdit);
  add(IDC_STATIC, Control::Text, "Time (ms)", 220, 112, 34, 8);
  add(D::kIdTimeMs, Control::Edit, "", 256, 110, 36, 14, kEdit);
  add(IDC_STATIC, Control::Text, "Step", 298, 112, 18, 8);
  add(D::kIdStep, Control::Edit, "", 318, 110, 28, 14, kEdit);
  add(D::kIdTriggerReset, Control::CheckBox, "Trigger Reset", 14, 130, 60, 10, WS_TABSTOP);
  add(D::kIdTriggerUp, Control::CheckBox, "Trigger up", 80, 130, 52, 10, WS_TABSTOP);
  add(D::kIdTrigRangeLimit, Control::CheckBox, "Trig Range Limit", 138, 130, 70, 10, WS_TABSTOP);
  add(D::kIdEnableRead, Control::CheckBox, "Enable Read", 214, 130, 56, 10, WS_TABSTOP);
  add(D::kIdOverlap, Control::CheckBox, "Overlap", 276, 130, 44, 10, WS_TABSTOP);
  add(D::kIdCloseAll, Control::PushButton, "Close All", 14, 146, 50, 14);
  add(D::kIdReset, Control::PushButton, "Reset", 68, 146, 50, 14);
  add(D::kIdSendTrig, Control::PushButton, "Send a Trig", 122, 146, 50, 14);
  add(D::kIdTestTrigs, Control::PushButton, "Test Trigs", 176, 146, 50, 14);
  add(D::kIdPulseMode, Control::DropDownList, "", 14, 168, 44, 60, kList);
  add(IDC_STATIC, Control::Text, "TPD Count", 64, 170, 36, 8);
  add(D::kIdTpdCount, Control::Edit, "", 102, 168, 32, 14, kEdit);
  add(IDC_STATIC, Control::Text, "TPD Time", 140, 170, 34, 8);
  add(D::kIdTpdTime, Control::Edit, "", 176, 168, 32, 14, kEdit | ES_NUMBER);
  add(D::kIdSetTrigPulseDuration, Control::PushButton, "Set Trig Pulse Duration", 214, 168, 92, 14);
  // Pins.
  add(IDC_STATIC, Control::GroupBox, "Control", 360, 7, 153, 62);
  add(D::kIdCtlPin01, Control::CheckBox, "Pin 01-Not Storbe", 366, 18, 80, 10, WS_TABSTOP);
  add(D::kIdCtlPin14, Control::CheckBox, "Pin 14-Not Linefeed", 366, 30, 80, 10, WS_TABSTOP);
  add(D::kIdCtlPin16, Control::CheckBox, "Pin 16-Initialize", 366, 42, 80, 10, WS_TABSTOP);
  add(D::kIdCtlPin17, Control::CheckBox, "Pin 17-Not Select", 366, 54, 80, 10, WS_TABSTOP);
  add(D::kIdControlPins, Control::PushButton, "Control Pins", 452, 36, 56, 14);
  add(IDC_STATIC, Control::GroupBox, "Status", 360, 72, 153, 74);
  add(D::kIdStPin10, Control::CheckBox, "Pin 10-Ask", 366, 83, 80, 10, WS_TABSTOP);
  add(D::kIdStPin11, Control::CheckBox, "Pin 11-Not Busy", 366, 95, 80, 10, WS_TABSTOP);
  add(D::kIdStPin12, Control::CheckBox, "Pin 12-Paper", 366, 107, 80, 10, WS_TABSTOP);
  add(D::kIdStPin13, Control::CheckBox, "Pin 13-Select", 366, 119, 80, 10, WS_TABSTOP);
  add(D::kIdStPin15, Control::CheckBox, "Pin 15-Error", 366, 131, 80, 10, WS_TABSTOP);
  add(D::kIdStatusPins, Control::PushButton, "Status Pins", 452, 107, 56, 14);
  add(IDC_STATIC, Control::GroupBox, "Data (Stimuli Pin/Value)", 360, 149, 153, 62);
  for (int i = 0; i < 8; ++i) {
    static const char* const kNames[8] = {"Pin 02", "Pin 03", "Pin 04", "Pin 05",
                                          "Pin 06", "Pin 07", "Pin 08", "Pin 09"};
    // Fills two columns of four: Pin 07 has i = 5 and lands at x = 366 + 42 and y = 160 + 12. The
    // ids must run on without a gap from kIdDataPin02, because the data exchange computes them the
    // same way and the message map takes them as a range.
    add(D::kIdDataPin02 + i, Control::CheckBox, kNames[i], 366 + (i / 4) * 42, 160 + (i % 4) * 12, 40, 10,
        WS_TABSTOP);
  }
  add(D::kIdDataPins, Control::PushButton, "Data Pins", 452, 176, 56, 14);
  // Information.
  add(D::kIdUpdateInfo, Control::PushButton, "Update Info", 7, 208, 54, 14);
  add(D::kIdCleanInfo, Control::PushButton, "Clean Info", 65, 208, 54, 14);
  add(D::kIdGetSetting, Control::PushButton, "Get Setting", 123, 208, 54, 14);
  add(D::kIdPortInfo, Control::RichEdit, "", 7, 226, 250, 86,
      ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER);
  add(D::kIdTrigStatus, Control::RichEdit, "", 263, 226, 250, 86,
      ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER);
  add(IDOK, Control::DefPushButton, "OK", 409, 316, 50, 14);
  add(IDCANCEL, Control::PushButton, "Exit", 463, 316, 50, 14);
  return t;
}

// A resource only: nothing opens it.
afxui::DialogTemplate addressTemplate() {
  afxui::DialogTemplate t{.id = D::IDD_ADDRESS,
                          .caption = "Port Address (Device Manager)",
                          .cx = 186,
                          .cy = 62,
                          .fontName = "MS Sans Serif",
                          .fontSize = 8,
                          .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                          .controls = {}};
  auto add = [&t](int id, Control kind, const char* text, int x, int y, int cx, int cy, DWORD style = 0) {
    t.controls.push_back({id, kind, text, x, y, cx, cy, style});
  };
  add(IDC_STATIC, Control::Text, "Address(D)", 7, 9, 40, 8);
  // Reuses ids of the main dialog, which is no clash because each template is a dialog of its own.
  add(D::kIdAddressD, Control::Edit, "", 50, 7, 60, 14, ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP);
  add(IDC_STATIC, Control::Text, "Address(H)", 7, 27, 40, 8);
  add(D::kIdAddressH, Control::Edit, "", 50, 25, 60, 14, ES_AUTOHSCROLL | WS_TABSTOP);
  add(D::kIdConverter, Control::PushButton, "Converter", 118, 16, 60, 14);
  add(IDOK, Control::DefPushButton, "OK", 74, 44, 50, 14);
  add(IDCANCEL, Control::PushButton, "Cancel", 128, 44, 50, 14);
  return t;
}

// These objects exist for their constructors, which register the templates and the menu during
// static initialisation.
const afxui::DialogTemplateRegistration registerSetup(setupTemplate());
const afxui::DialogTemplateRegistration registerAddress(addressTemplate());
const afxui::MenuTemplateRegistration registerMenu(
    {.id = D::IDR_MENU, .items = {{0, "Edit", {{D::kCmdResetPins, "Reset Pins", {}}}}}});

// The position in this table is also the index in m_bCtlPin and the bit number in the control
// value, so the order must not change.
constexpr int kControlPinIds[4] = {D::kIdCtlPin01, D::kIdCtlPin14, D::kIdCtlPin16, D::kIdCtlPin17};
constexpr int kStatusPinIds[5] = {D::kIdStPin10, D::kIdStPin11, D::kIdStPin12, D::kIdStPin13, D::kIdStPin15};
// Bit of the status value for each entry of kStatusPinIds. The bits do not follow the pin numbers:
// pin 10 is bit 6 and pin 11 is bit 7. A value of 0x78 has bits 3 to 6 set and so ticks pins 10,
// 12, 13 and 15 but not 11.
constexpr int kStatusPinBits[5] = {6, 7, 5, 4, 3};

// Gives the digits without a prefix or padding: 888 becomes "378".
CString upperHex(UINT value) {
  CString text = CString::Formatted(CString("%x"), value);
  text.MakeUpper();
  return text;
}

// Whether an address and path name something the kernel detected (discovery only reads): the
// path resolves to a detected port whose base address it is, or to a detected printer node.
bool isDetectedPort(UINT address, const CString& path) {
  // A printer path is accepted whatever the address. For a port the full number is compared before
  // the callers narrow it to a WORD; otherwise 0x10378 would pass as 0x378.
  const parport::PathTarget target = parport::resolvePath(path.toUtf8());
  if (target.kind == parport::PathTarget::Printer) return true;
  return target.kind == parport::PathTarget::Port && address <= 0xFFFF && target.port.baseAddress == address;
}

}  // namespace

// ---- CStaticPortLog ----

IMPLEMENT_DYNAMIC(CStaticPortLog, CStatic)

BEGIN_MESSAGE_MAP(CStaticPortLog, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CStaticPortLog::nextBands(COLORREF bands[3]) {
  // An index outside 0 to 2 falls back to 0 before it is used. Stepping by 2 modulo 3 makes each
  // colour move down one band per call: the order 0,1,2 is followed by 2,0,1, then 1,2,0, then
  // 0,1,2 again.
  int i = m_nColorIndex;
  if (i < 0 || i >= 3) i = 0;
  for (int band = 0; band < 3; ++band) bands[band] = m_color[(i + band) % 3];
  m_nColorIndex = (i + 2) % 3;
}

// Every paint advances the colours, so the timers animate the control simply by invalidating it. A
// repaint for another reason moves it on as well.
void CStaticPortLog::OnPaint() {
  CPaintDC dc(this);
  CRect rect;
  GetClientRect(&rect);
  const int h = rect.Height();
  // The last edge is the height itself, so the rounding of the thirds leaves no gap: a height of
  // 100 gives 0, 33, 66 and 100.
  const int edges[4] = {0, h / 3, 2 * h / 3, h};
  COLORREF bands[3];
  nextBands(bands);
  for (int band = 0; band < 3; ++band) {
    CBrush brush(bands[band]);
    CRect r(rect.left, rect.top + edges[band], rect.right, rect.top + edges[band + 1]);
    dc.FillRect(&r, &brush);
  }
}

// ---- CDlgParallelPortTrigSetup ----

IMPLEMENT_DYNAMIC(CDlgParallelPortTrigSetup, CDialog)

BEGIN_MESSAGE_MAP(CDlgParallelPortTrigSetup, CDialog)
  ON_MESSAGE(kMsgDebugInfo, &CDlgParallelPortTrigSetup::OnDebugInfo)
  ON_BN_CLICKED(kIdConnect, &CDlgParallelPortTrigSetup::OnConnect)
  ON_BN_CLICKED(kIdDisconnect, &CDlgParallelPortTrigSetup::OnDisconnect)
  ON_BN_CLICKED(kIdCloseAll, &CDlgParallelPortTrigSetup::OnCloseAll)
  ON_BN_CLICKED(kIdReset, &CDlgParallelPortTrigSetup::OnReset)
  ON_BN_CLICKED(kIdSendTrig, &CDlgParallelPortTrigSetup::OnSendTrig)
  ON_BN_CLICKED(kIdTestTrigs, &CDlgParallelPortTrigSetup::OnTestTrigs)
  ON_BN_CLICKED(kIdAddPort, &CDlgParallelPortTrigSetup::OnAddPort)
  ON_BN_CLICKED(kIdSetSize, &CDlgParallelPortTrigSetup::OnSetSize)
  ON_BN_CLICKED(kIdDec2Hex, &CDlgParallelPortTrigSetup::OnDec2Hex)
  ON_EN_CHANGE(kIdAddressD, &CDlgParallelPortTrigSetup::OnDec2Hex)
  ON_EN_CHANGE(kIdAddressH, &CDlgParallelPortTrigSetup::OnChangeAddressH)
  ON_BN_CLICKED(kIdHex2Dec, &CDlgParallelPortTrigSetup::OnHex2Dec)
  ON_CBN_SELCHANGE(kIdName, &CDlgParallelPortTrigSetup::OnSelchangeName)
  ON_CBN_SELCHANGE(kIdMode, &CDlgParallelPortTrigSetup::OnSelchangeMode)
  ON_CBN_SELCHANGE(kIdTestMode, &CDlgParallelPortTrigSetup::OnSelchangeTestMode)
  ON_CBN_SELCHANGE(kIdPulseMode, &CDlgParallelPortTrigSetup::OnSelchangePulseMode)
  ON_BN_CLICKED(kIdSetTrigPulseDuration, &CDlgParallelPortTrigSetup::OnSetTrigPulseDuration)
  ON_COMMAND(kCmdResetPins, &CDlgParallelPortTrigSetup::OnResetPins)
  ON_BN_CLICKED(kIdControlPins, &CDlgParallelPortTrigSetup::OnControlPins)
  ON_BN_CLICKED(kIdStatusPins, &CDlgParallelPortTrigSetup::OnStatusPins)
  ON_BN_CLICKED(kIdDataPins, &CDlgParallelPortTrigSetup::OnDataPins)
  ON_CONTROL_RANGE(BN_CLICKED, kIdDataPin02, kIdDataPin09, &CDlgParallelPortTrigSetup::OnDataPin)
  ON_CONTROL_RANGE(BN_CLICKED, kIdCtlPin01, kIdCtlPin14, &CDlgParallelPortTrigSetup::OnControlPin)
  ON_CONTROL_RANGE(BN_CLICKED, kIdCtlPin16, kIdCtlPin17, &CDlgParallelPortTrigSetup::OnControlPin)
  ON_BN_CLICKED(kIdUpdateInfo, &CDlgParallelPortTrigSetup::OnUpdateInfo)
  ON_BN_CLICKED(kIdCleanInfo, &CDlgParallelPortTrigSetup::OnCleanInfo)
  ON_BN_CLICKED(kIdGetSetting, &CDlgParallelPortTrigSetup::OnGetSetting)
  ON_BN_CLICKED(kIdAddPrint, &CDlgParallelPortTrigSetup::OnAddPrint)
  ON_BN_CLICKED(kIdDeletePrint, &CDlgParallelPortTrigSetup::OnDeletePrint)
  ON_CBN_SELCHANGE(kIdU2Prn, &CDlgParallelPortTrigSetup::OnSelchangeU2Prn)
  ON_BN_CLICKED(kIdTestPorts, &CDlgParallelPortTrigSetup::OnTestPorts)
  ON_BN_CLICKED(kIdTriggerUp, &CDlgParallelPortTrigSetup::OnReadOnly)
  ON_BN_CLICKED(kIdTrigRangeLimit, &CDlgParallelPortTrigSetup::OnReadOnly)
  ON_EN_CHANGE(kIdPrinterName, &CDlgParallelPortTrigSetup::OnReadOnly)
  ON_EN_CHANGE(kIdTpdTime, &CDlgParallelPortTrigSetup::OnReadOnly)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgParallelPortTrigSetup::CDlgParallelPortTrigSetup(CWnd* parent) : CDialog(IDD, parent) { AfxInitRichEdit2(); }

CDlgParallelPortTrigSetup::~CDlgParallelPortTrigSetup() {
  // Never leave the drivers a dialog that is gone.
  if (CTrigParalPort::s_pDlgParPortSet == this) CTrigParalPort::setDlg4Debug(nullptr);
}

// One list serves both directions: UpdateData(TRUE) fills the members from the controls and
// UpdateData(FALSE) writes them back. The two information boxes are part of it, so their text
// makes the same round trip. m_nPin has no control; here it comes from the driver or from
// OnSendTrig.
void CDlgParallelPortTrigSetup::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kIdLog, m_log);
  DDX_Control(pDX, kIdName, m_cbName);
  DDX_Control(pDX, kIdU2Prn, m_cbU2Prn);
  // Without a selection the index is -1, which is why the selection handlers test for a value of 0
  // or more before they use it.
  DDX_CBIndex(pDX, kIdMode, m_nPortMode);
  DDX_Text(pDX, kIdAddressD, m_nAddressD);
  DDX_Text(pDX, kIdAddressH, m_sAddressH);
  DDX_Text(pDX, kIdTriggerSize, m_byTrigSize);
  DDX_Text(pDX, kIdPortPath, m_sPortPath);
  DDX_Text(pDX, kIdPrinterName, m_sPrinterName);
  DDX_CBIndex(pDX, kIdTestMode, m_nTestMode);
  DDX_Text(pDX, kIdTrigger, m_nTrigger);
  DDX_Text(pDX, kIdTrials, m_nTrials);
  DDX_Text(pDX, kIdTimeMs, m_nTimeMs);
  DDX_Text(pDX, kIdStep, m_nStep);
  DDX_Check(pDX, kIdTriggerReset, m_bTrigReset);
  DDX_Check(pDX, kIdTriggerUp, m_bTriggerUp);
  for (int i = 0; i < 4; ++i) DDX_Check(pDX, kControlPinIds[i], m_bCtlPin[i]);
  for (int i = 0; i < 5; ++i) DDX_Check(pDX, kStatusPinIds[i], m_bStatusPin[i]);
  for (int i = 0; i < 8; ++i) DDX_Check(pDX, kIdDataPin02 + i, m_bDataPin[i]);
  DDX_Check(pDX, kIdTrigRangeLimit, m_bTrigRangeLimit);
  DDX_Check(pDX, kIdEnableRead, m_bEnableRead);
  DDX_Check(pDX, kIdOverlap, m_bOverlap);
  DDX_CBIndex(pDX, kIdPulseMode, m_nPulseMode);
  DDX_Text(pDX, kIdTpdCount, m_nTpdCount);
  DDX_Text(pDX, kIdTpdTime, m_nTpdTime);
  DDX_Text(pDX, kIdPortInfo, m_sPortInfo);
  DDX_Text(pDX, kIdTrigStatus, m_sTrigStatus);
}

// Null without a face or while the face has no driver, so callers test it. It is asked for again
// on each use because a change of mode may put another driver behind the face.
CTrigParalPort02Basic* CDlgParallelPortTrigSetup::driver() const {
  return m_pFace ? m_pFace->getTrigParalPort02Basic() : nullptr;
}

// The face keeps ownership; the pointer is only borrowed for the current call.
CUsbParallelPrintqv* CDlgParallelPortTrigSetup::printer() const { return m_pFace ? m_pFace->m_pUsbPrint.get() : nullptr; }

BOOL CDlgParallelPortTrigSetup::OnInitDialog() {
  CDialog::OnInitDialog();
  auto fill = [this](int id, std::initializer_list<const char*> entries, int selection) {
    if (auto* box = static_cast<CComboBox*>(GetDlgItem(id))) {
      box->ResetContent();
      for (const char* e : entries) box->AddString(CString(e));
      box->SetCurSel(selection);
    }
  };
  // The row numbers are the mode numbers that OnSelchangeMode hands to the face, so the order of
  // these entries matters.
  fill(kIdMode, {"ParPort IoW", "ParPort IoD", "ParPort IoF", "ParPort Prn"}, 1);
  // The member has to follow the selection, because show() sets the combo box from the member.
  m_nPortMode = 1;
  fill(kIdTestMode, {"Raw", "Pin"}, 0);
  fill(kIdPulseMode, {"Wait", "Count"}, 0);
  m_nTestMode = 0;
  m_nPulseMode = 0;
  if (CTrigParalPort02Basic* d = driver()) {
    // Every driver value other than 1 is shown as row 0, so the index always fits the two entries.
    m_nTestMode = d->m_nTrigValue2PinMode == 1 ? 1 : 0;
    m_nPulseMode = d->m_nTpdMode == 1 ? 1 : 0;
    m_sPortInfo += d->probeLptPorts();
  }
  // Lines the drivers wrote before this window existed.
  for (CString line = CTrigParalPort::takeDebugInfo(); !line.IsEmpty(); line = CTrigParalPort::takeDebugInfo())
    m_sTrigStatus += line;
  show();
  // Set only after the first fill. Until then OnDec2Hex, OnChangeAddressH and OnReadOnly return at
  // once, so a change notice during set-up cannot read half-filled controls.
  m_initialised = true;
  refreshPortInfo();
  return TRUE;
}

LRESULT CDlgParallelPortTrigSetup::OnDebugInfo(WPARAM, LPARAM) {
  // Each message stands for one posted line; the line is a copy, so it is the one the driver
  // wrote even when later lines replaced the driver's debug text meanwhile.
  const CString line = CTrigParalPort::takeDebugInfo();
  if (!m_pFace || line.IsEmpty()) return 1;
  // Only the read-only status box changes: a field the user is still typing in is neither taken
  // nor overwritten, and a half-typed number does not raise a message for every line.
  m_sTrigStatus += line;
  SetDlgItemText(kIdTrigStatus, m_sTrigStatus);
  return 1;
}

// Copies the driver's state into the members and shows it. Typed values that were not handed to
// the driver before are overwritten, so handlers store their changes first. The result is 0
// without a face or driver, else 1.
int CDlgParallelPortTrigSetup::refreshPortInfo() {
  if (!m_pFace) return 0;
  m_nPortMode = m_pFace->getMode();
  CTrigParalPort02Basic* d = driver();
  if (!d) {
    // A face without a driver gets one request to select a mode, and the pointer is then fetched
    // again. If it is still null, only the mode is shown.
    m_pFace->selectParalPortMode(-1);
    d = driver();
  }
  if (!d) {
    show();
    return 0;
  }
  m_nAddressD = d->m_wPortAddress;
  m_sAddressH = upperHex(m_nAddressD);
  m_byTrigSize = d->m_byTrigSize;
  m_sPortPath = d->m_sPortPath;
  m_bTrigReset = d->m_bTrigReset ? 1 : 0;
  m_nTrigger = d->m_nTestTrig;
  m_nPin = d->m_nPin;
  // The status box grows with each refresh; OnCleanInfo empties it and OnSendTrig replaces its
  // text.
  m_sTrigStatus += d->m_sStatus;
  m_bTrigRangeLimit = d->m_nTrigRangeLimit ? 1 : 0;
  m_nTpdTime = d->m_nTpdTime;
  m_bEnableRead = d->isParPortRead() ? 1 : 0;
  m_bOverlap = d->isParPortOverlapped() ? 1 : 0;
  m_nTpdCount = d->m_nTpdCount;

  // Both conditions must hold to count as open. While open, the port name, decimal address and
  // Connect are locked and Disconnect is enabled; when closed it is the other way round.
  const bool open = d->isDriverLoaded() && d->isPortOpen();
  // Needs no matching stop here: statusTick ends the timer once it finds the port closed.
  if (open) SetTimer(kStatusTimer, kStatusTimerMs);
  for (int id : {kIdName, kIdAddressD, kIdConnect})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!open);
  if (CWnd* w = GetDlgItem(kIdDisconnect)) w->EnableWindow(open);
  m_sTrigStatus += open ? CString("Port is opening...\n") : CString("Port closed...\n");

  m_nTestMode = d->m_nTrigValue2PinMode == 1 ? 1 : 0;
  m_nPulseMode = d->m_nTpdMode == 1 ? 1 : 0;

  // Only ports the kernel detected are offered; each entry keeps its index in the driver's table.
  m_cbName.ResetContent();
  for (int i = 0; i < d->getPortCount(); ++i) {
    const CParallelPortSettingsqv* rec = d->getPortSet(i);
    if (!rec || !isDetectedPort(rec->m_wBaseAddress, rec->m_sPath)) continue;
    const int row = m_cbName.AddString(rec->m_sName);
    // Skipped entries make rows and table indexes differ. If entry 0 of the table is not detected,
    // entry 1 becomes row 0 and carries 1 as its item data. Code that talks to the driver must use
    // the item data, not the row.
    m_cbName.SetItemData(row, static_cast<DWORD_PTR>(i));
    // When the current port is not among the detected ones, no row is selected, and applySettings
    // then leaves the driver's port alone.
    if (i == d->m_nCurPort) m_cbName.SetCurSel(row);
  }

  m_cbU2Prn.ResetContent();
  if (CUsbParallelPrintqv* p = printer()) {
    m_cbU2Prn.EnableWindow(TRUE);
    for (INT_PTR i = 0; i < p->m_saPrinterNames.GetSize(); ++i) m_cbU2Prn.AddString(p->m_saPrinterNames[i]);
    m_cbU2Prn.SetCurSel(p->m_nPrinterIndex);
  } else {
    // A placeholder, not a printer name. The box is disabled, and OnSelchangeU2Prn also returns
    // when there is no printer object.
    m_cbU2Prn.AddString(CString("No USB2LPT"));
    m_cbU2Prn.EnableWindow(FALSE);
  }
  show();
  return 1;
}

// Passes the dialog's values to the driver. It returns 0 only without a face or when a field was
// refused. A missing driver still gives 1, so OnConnect goes on to the face's own initialisation.
int CDlgParallelPortTrigSetup::applySettings() {
  if (!m_pFace) return 0;
  // Registers this window for the drivers' debug lines before any setting is passed on; the
  // destructor withdraws it.
  CTrigParalPort::setDlg4Debug(this);
  // A field the exchange refused (its message shown) stops the step: Connect would otherwise
  // open the port on the old settings as if the typed ones had been taken.
  if (!UpdateData(TRUE)) return 0;
  CTrigParalPort02Basic* d = driver();
  if (!d) return 1;
  const int row = m_cbName.GetCurSel();
  const WORD address = static_cast<WORD>(m_nAddressD);
  // A typed address is taken only when it is a detected port's: no other address ever reaches
  // the drivers (they open detected ports only, too).
  if (row >= 0 && isDetectedPort(m_nAddressD, m_sPortPath)) {
    // The item data is the index in the driver's table. Port, address and path are passed on
    // together, after the check has tied the address to the path.
    d->setNewPPort(static_cast<int>(m_cbName.GetItemData(row)), address, m_sPortPath);
    d->m_sPortPath = m_sPortPath;
  }
  // From here on the settings are stored even when the address was not taken.
  d->setTrigSize(m_byTrigSize);
  d->m_bTrigReset = m_bTrigReset ? 1 : 0;
  d->m_nPin = m_nPin;
  d->m_nTestTrig = m_nTrigger;
  d->m_nTrigRangeLimit = m_bTrigRangeLimit;
  d->m_nTpdTime = m_nTpdTime;
  d->m_nTpdCount = m_nTpdCount;
  d->setParPortRead(m_bEnableRead);
  d->setParPortOverlapped(m_bOverlap);
  return 1;
}

// Adds up the digits by weight: "378" gives 3 * 256 + 7 * 16 + 8 = 888. Empty text gives 0. The
// limit of 256 characters keeps the largest weight, 16 to the power 255 or 2 to the power 1020,
// within the range of a double.
unsigned int CDlgParallelPortTrigSetup::hexText2Number(const CString& text) {
  const int n = text.GetLength();
  if (n == 0 || n > 256) return 0;
  double value = 0;
  for (int i = 0; i < n; ++i) {
    const wchar_t c = static_cast<wchar_t>(text[i]);
    // Any other character counts as 0 but keeps its place, so "3-8" reads as 0x308, which is 776.
    int digit = 0;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    value += digit * std::pow(16.0, n - 1 - i);
  }
  // Too many digits for the field: the largest value rather than an undefined conversion.
  return value >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<unsigned int>(value);
}

// The settings go to the driver before the port is initialised, and a refused field leaves the
// port untouched. The refresh afterwards shows what the driver really holds, not what was typed.
void CDlgParallelPortTrigSetup::OnConnect() {
  if (!applySettings()) return;
  if (m_pFace) m_pFace->initPPTrig();
  refreshPortInfo();
  // The refresh may have started the status timer. Both timers are stopped so that a running test
  // ends here, and only an open port gets the status timer again.
  KillTimer(kStatusTimer);
  KillTimer(kTestTimer);
  m_nTestRunning = 0;
  if (m_pFace && m_pFace->isPortOpen()) SetTimer(kStatusTimer, kStatusTimerMs);
}

void CDlgParallelPortTrigSetup::OnDisconnect() {
  // Blocks the window's thread for 200 ms before the question appears.
  Sleep(200);
  if (AfxMessageBox("Would you like to shut down the driver?", MB_YESNO) != IDYES) return;
  if (m_pFace) m_pFace->closePort();
  refreshPortInfo();
  // Comes after the refresh, which would start the timer again if the port were still open.
  KillTimer(kStatusTimer);
}

void CDlgParallelPortTrigSetup::OnCloseAll() {
  if (!m_pFace || !UpdateData(TRUE)) return;
  // Unlike OnDisconnect this asks nothing and does not refresh the dialog. The status timer
  // notices a closed port on its next tick and stops.
  m_pFace->closePort();
}

void CDlgParallelPortTrigSetup::OnReset() {
  if (!m_pFace) return;
  m_pFace->resetPortNameAddress();
  refreshPortInfo();
}

void CDlgParallelPortTrigSetup::OnSendTrig() {
  if (!m_pFace || !UpdateData(TRUE)) return;
  // The pin is worked out from the trigger value and kept, since OnTestPorts and applySettings
  // pass it on later.
  m_nPin = static_cast<int>(m_pFace->dwTrig2nPin(static_cast<UINT>(m_nTrigger)));
  m_pFace->sendTrig(m_nTrigger);
  // Replaces the status text, where most other handlers append to it.
  m_sTrigStatus = m_pFace->getPortStatus();
  show();
}

// Only prepares the run: each timer message then sends one trial through testSweepStep, and the
// first goes out one interval after the start. Pressing the button again restarts the count from
// zero.
void CDlgParallelPortTrigSetup::OnTestTrigs() {
  if (!UpdateData(TRUE)) return;
  KillTimer(kTestTimer);
  m_nTrialsDone = 0;
  m_nTestRunning = 1;
  m_testStartUs = afx::clock().nowUs();
  // A time of zero or less becomes 1 ms; testSweepStep applies the same floor to its due times, so
  // the two agree.
  SetTimer(kTestTimer, static_cast<UINT>(std::max(1, m_nTimeMs)));
}

void CDlgParallelPortTrigSetup::OnAddPort() {
  if (!UpdateData(TRUE)) return;
  CTrigParalPort02Basic* d = driver();
  // A row must be selected, because its item data names the table entry that setNewPPort is called
  // for.
  const int row = m_cbName.GetCurSel();
  if (!d || row < 0) return;
  const WORD address = static_cast<WORD>(m_nAddressD);
  if (!isDetectedPort(m_nAddressD, m_sPortPath)) {
    // Typed addresses and paths never reach the port drivers: only detected ports are kept.
    m_sTrigStatus += CString::Formatted(CString("0x%X %s is not a detected parallel port\n"), m_nAddressD, m_sPortPath);
    show();
    return;
  }
  d->setNewPPort(static_cast<int>(m_cbName.GetItemData(row)), address, m_sPortPath);
  show();
  refreshPortInfo();
}

void CDlgParallelPortTrigSetup::OnSetSize() {
  if (!UpdateData(TRUE)) return;
  if (CTrigParalPort02Basic* d = driver()) d->setTrigSize(m_byTrigSize);
  refreshPortInfo();
}

void CDlgParallelPortTrigSetup::OnDec2Hex() {
  // Serves the button as well as each change of the decimal field, so the hex field follows the
  // typing.
  if (!m_initialised || !UpdateData(TRUE)) return;
  m_sAddressH = upperHex(m_nAddressD);
  show();
}

void CDlgParallelPortTrigSetup::OnChangeAddressH() {
  if (!m_initialised || !UpdateData(TRUE)) return;
  m_sAddressH.MakeUpper();
  // The text is already in upper case, so searching for G to Z also catches lower-case letters.
  if (m_sAddressH.FindOneOf(CString("GHIJKLMNOPQRSTUVWXYZ")) >= 0) {
    AfxMessageBox("Wrong number!");
    // Only the hex text is cleared; the decimal address keeps its last valid value.
    m_sAddressH.Empty();
  } else {
    m_nAddressD = hexText2Number(m_sAddressH);
  }
  show();
}

void CDlgParallelPortTrigSetup::OnHex2Dec() {
  if (!UpdateData(TRUE)) return;
  m_nAddressD = hexText2Number(m_sAddressH);
  show();
}

void CDlgParallelPortTrigSetup::OnSelchangeName() {
  if (!UpdateData(TRUE)) return;
  CTrigParalPort02Basic* d = driver();
  const int row = m_cbName.GetCurSel();
  if (!d || row < 0) return;
  const int id = static_cast<int>(m_cbName.GetItemData(row));
  // This result marks a port that could not be set. Returning here keeps the current port number
  // and the shown address as they were.
  if (d->setParallelPort4id(id) == 0xFFFFFFFFu) return;
  d->m_nCurPort = id;
  m_sPortPath = d->m_sPortPath;
  m_nAddressD = d->m_wPortAddress;
  m_sAddressH = upperHex(m_nAddressD);
  show();
}

void CDlgParallelPortTrigSetup::OnSelchangeMode() {
  if (!m_pFace || !UpdateData(TRUE)) return;
  // Without a selection the index is -1, a value that refreshPortInfo passes on purpose, so it
  // must not reach the face from here.
  if (m_nPortMode >= 0) m_pFace->selectParalPortMode(m_nPortMode);
  show();
}

void CDlgParallelPortTrigSetup::OnSelchangeTestMode() {
  if (!UpdateData(TRUE)) return;
  if (CTrigParalPort02Basic* d = driver(); d && m_nTestMode >= 0) d->m_nTrigValue2PinMode = m_nTestMode;
  show();
}

void CDlgParallelPortTrigSetup::OnSelchangePulseMode() {
  if (!UpdateData(TRUE)) return;
  if (CTrigParalPort02Basic* d = driver(); d && m_nPulseMode >= 0) d->m_nTpdMode = m_nPulseMode;
  show();
}

void CDlgParallelPortTrigSetup::OnSetTrigPulseDuration() {
  if (!UpdateData(TRUE)) return;
  if (CTrigParalPort02Basic* d = driver()) {
    // Time and count are stored together, whichever pulse mode is selected.
    d->m_nTpdTime = m_nTpdTime;
    d->m_nTpdCount = m_nTpdCount;
  }
}

void CDlgParallelPortTrigSetup::OnResetPins() {
  if (!UpdateData(TRUE)) return;
  if (CTrigParalPort02Basic* d = driver()) d->initParportPinTrig();
  show();
}

void CDlgParallelPortTrigSetup::OnControlPins() {
  if (!m_pFace) return;
  const int v = m_pFace->readParPortCtl();
  // Bit i belongs to entry i of kControlPinIds: a value of 0x0C ticks pins 16 and 17.
  for (int i = 0; i < 4; ++i) m_bCtlPin[i] = (v >> i) & 1;
  show();
}

void CDlgParallelPortTrigSetup::OnStatusPins() {
  if (!m_pFace) return;
  const int v = m_pFace->readParPortStatus();
  // The bits are shown as read, picked through kStatusPinBits because their order differs from
  // that of the boxes.
  for (int i = 0; i < 5; ++i) m_bStatusPin[i] = (v >> kStatusPinBits[i]) & 1;
  show();
}

void CDlgParallelPortTrigSetup::OnDataPins() {
  if (!m_pFace) return;
  const int v = m_pFace->readParPortData();
  // Pin 02 is bit 0 and pin 09 is bit 7, so 0x81 ticks just those two.
  for (int i = 0; i < 8; ++i) m_bDataPin[i] = (v >> i) & 1;
  show();
}

// Builds the byte from all eight boxes, so it does not matter which one was clicked: pins 02 and
// 04 ticked give 1 + 4 = 5.
void CDlgParallelPortTrigSetup::OnDataPin(UINT) {
  if (!m_pFace || !UpdateData(TRUE)) return;
  int value = 0;
  for (int i = 0; i < 8; ++i)
    if (m_bDataPin[i]) value |= 1 << i;
  m_pFace->writePortData(value);
}

void CDlgParallelPortTrigSetup::OnControlPin(UINT) {
  if (!m_pFace || !UpdateData(TRUE)) return;
  m_pFace->writePortControl(m_pFace->readParPortCtl());
}

void CDlgParallelPortTrigSetup::OnUpdateInfo() {
  // The fields are taken in before anything is appended, because show() writes every member back
  // and would wipe out typed values that had not been read.
  if (!m_pFace || !UpdateData(TRUE)) return;
  m_sPortInfo += m_pFace->getPortInfo();
  m_sTrigStatus += m_pFace->getPortStatus();
  show();
}

void CDlgParallelPortTrigSetup::OnCleanInfo() {
  if (!UpdateData(TRUE)) return;
  m_sPortInfo.Empty();
  m_sTrigStatus.Empty();
  // The face's own status is cleared too, not just the text in the box.
  if (m_pFace) m_pFace->cleanPortStatus();
  show();
}

void CDlgParallelPortTrigSetup::OnGetSetting() {
  if (!m_pFace || !UpdateData(TRUE)) return;
  m_sPortInfo += m_pFace->getPortSetting();
  if (CTrigParalPort02Basic* d = driver()) m_sPortInfo += d->getSpoolerPorts();
  show();
}

void CDlgParallelPortTrigSetup::OnAddPrint() {
  if (!m_pFace || !UpdateData(TRUE)) return;
  if (m_pFace->getMode() != CParallelPortTrigFace::kModePrinter) {
    // Answering No leaves both the mode and the printer list unchanged.
    if (AfxMessageBox("Change Port output to USB-to-Parallel Printer?", MB_YESNO) != IDYES) return;
    m_pFace->selectParalPortMode(CParallelPortTrigFace::kModePrinter);
  }
  // Fetched after the change of mode, not before, and still tested for null.
  if (CUsbParallelPrintqv* p = printer()) {
    p->m_sPrinterName = m_sPrinterName;
    p->m_saPrinterNames.Add(m_sPrinterName);
    // The new name becomes the current one: adding to a list of two gives a size of 3 and an index
    // of 2.
    p->m_nPrinterIndex = static_cast<int>(p->m_saPrinterNames.GetSize()) - 1;
  }
  show();
  refreshPortInfo();
}

void CDlgParallelPortTrigSetup::OnDeletePrint() {
  if (!UpdateData(TRUE)) return;
  if (CUsbParallelPrintqv* p = printer()) {
    const int count = static_cast<int>(p->m_saPrinterNames.GetSize());
    // Deleting the last name, or deleting from an empty list, ends with an empty list and index 0,
    // so index 0 does not prove that a name exists.
    if (count <= 1) {
      p->m_saPrinterNames.RemoveAll();
      p->m_nPrinterIndex = 0;
      m_cbU2Prn.ResetContent();
      m_sPrinterName.Empty();
    } else {
      // The index is not set by every path (construction leaves it to us): clamp before use.
      const int current = std::clamp(p->m_nPrinterIndex, 0, count - 1);
      p->m_saPrinterNames.RemoveAt(current);
      // Keeps the index inside the shortened list: with three names and index 2, removal leaves
      // two names and index 1. At least two names existed, so the upper bound count - 2 is never
      // below 0.
      p->m_nPrinterIndex = std::clamp(current, 0, count - 2);
      p->m_sPrinterName = p->m_saPrinterNames[p->m_nPrinterIndex];
      m_sPrinterName = p->m_sPrinterName;
    }
  }
  show();
  refreshPortInfo();
}

void CDlgParallelPortTrigSetup::OnSelchangeU2Prn() {
  if (!UpdateData(TRUE)) return;
  CUsbParallelPrintqv* p = printer();
  const int row = m_cbU2Prn.GetCurSel();
  // Also checks the row against the name list, since the box can show an entry that the list does
  // not have.
  if (!p || row < 0 || row >= p->m_saPrinterNames.GetSize()) return;
  p->m_nPrinterIndex = row;
  p->m_sPrinterName = p->m_saPrinterNames[row];
  m_sPrinterName = p->m_sPrinterName;
  show();
}

void CDlgParallelPortTrigSetup::OnTestPorts() {
  if (!m_pFace || !UpdateData(TRUE)) return;
  m_pFace->testPorts(m_sPrinterName, m_nPin, m_nTrials, m_bTriggerUp != 0, m_nStep, m_nTimeMs);
  show();
}

// Only brings the members up to date. The driver gets the values later, through applySettings or
// the handler of a button.
void CDlgParallelPortTrigSetup::OnReadOnly() {
  if (m_initialised) UpdateData(TRUE);
}

void CDlgParallelPortTrigSetup::OnTimer(UINT_PTR id) {
  if (id == kTestTimer) testSweepStep();
  else if (id == kStatusTimer) statusTick();
}

void CDlgParallelPortTrigSetup::testSweepStep() {
  // Checked before sending, so a trial count of zero or less ends the run without a trigger.
  if (!m_pFace || m_nTrialsDone >= m_nTrials) {
    KillTimer(kTestTimer);
    m_nTestRunning = 0;
    return;
  }
  CWaitCursor wait;
  // Trial k goes out at start + (k + 1) * interval: a timer that fires early waits for its
  // time, one that fires late does not move the trials after it.
  const uint64_t dueUs = m_testStartUs + static_cast<uint64_t>(m_nTrialsDone + 1) *
                                             static_cast<uint64_t>(std::max(1, m_nTimeMs)) * 1000u;
  // The wait holds the window's thread until the trial is due. A trial that is already late goes
  // out at once.
  if (afx::clock().nowUs() < dueUs) afx::clock().preciseSleepUntilUs(dueUs);
  if (m_bTrigRangeLimit) {
    const CUsbParallelPrintqv* p = printer();
    const bool pinMode = p && p->m_nTrigValue2PinMode == 1;
    // The upper limit is exclusive: the highest trigger is 254, or 7 when counting pins. Going up
    // by 1, the run sends 254, steps to 255, is put back to 254 and turns round, so the end value
    // goes out twice. The same happens with 0 at the bottom.
    const int top = pinMode ? 8 : 255;
    if (m_nTrigger >= top) {
      m_nTrigger = top - 1;
      m_bTriggerUp = 0;
    } else if (m_nTrigger < 0) {
      m_nTrigger = 0;
      m_bTriggerUp = 1;
    }
    show();
  }
  m_pFace->sendTrig(m_nTrigger);
  // The step follows the send, so the field shows the trigger of the next trial. Without the range
  // limit the value runs on past either end.
  m_nTrigger += m_bTriggerUp ? m_nStep : -m_nStep;
  ++m_nTrialsDone;
  m_log.InvalidateRect(nullptr, TRUE);
  // The run does not read the fields itself, so text typed meanwhile is overwritten here unless
  // another handler took it first.
  show();
}

void CDlgParallelPortTrigSetup::statusTick() {
  // During a test run testSweepStep moves the heartbeat, so this tick leaves it alone.
  if (m_nTestRunning) return;
  if (m_pFace && m_pFace->isPortOpen())
    m_log.InvalidateRect(nullptr, TRUE);
  else
    KillTimer(kStatusTimer);
}

// Writes all members to the controls. A handler that changes members and calls this should have
// read the fields first, or it undoes what the user typed.
void CDlgParallelPortTrigSetup::show() { UpdateData(FALSE); }

// Ends the dialog without taking in the fields: values not yet applied are dropped, and a field
// with invalid text cannot keep the window open as it would in CDialog::OnOK. The port is left as
// it is.
void CDlgParallelPortTrigSetup::OnOK() {
  Sleep(200);
  KillTimer(kTestTimer);
  KillTimer(kStatusTimer);
  EndDialog(IDOK);
}

// Takes the same steps as OnOK with another result. Settings already passed to the driver are not
// taken back.
void CDlgParallelPortTrigSetup::OnCancel() {
  Sleep(200);
  KillTimer(kTestTimer);
  KillTimer(kStatusTimer);
  EndDialog(IDCANCEL);
}
