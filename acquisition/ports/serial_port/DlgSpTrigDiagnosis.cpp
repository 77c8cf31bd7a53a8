/*
 * Lets a user connect a trigger port and fire test triggers through it by a chosen method, singly
 * or as a series. A dialog template built in code is registered at start-up, and a hook handed to
 * the trigger layer runs the dialog modally on the caller's port, which the dialog borrows and
 * never deletes. Edits and radio buttons reach the members through UpdateData: handlers read the
 * controls before acting and write them back after changing a member. Sends need an open port, so
 * connecting comes first. The caller's address, trigger and method change only when the dialog
 * ends with IDOK.
 */
#include "DlgSpTrigDiagnosis.h"

#include "DlgPortShared.h"
#include "SerialPortqv5trigger.h"
#include "afx/MessageBox.h"

namespace {

using D = CDlgSpTrigDiagnosis;

afxui::DialogTemplate diagnosisTemplate() {
  using afxui::Control;
  afxui::DialogTemplate t{.id = D::IDD,
                          .caption = "Serial triggering diagnosis dialog",
                          .cx = 260,
                          .cy = 170,
                          .style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                          .controls = {},
                          .menu = 0};
  // The order of the calls is the tab order, and radio groups depend on it: a group runs from one
  // WS_GROUP control to the next, so moving a line can change what a radio index means.
  auto add = [&t](int id, Control kind, const char* text, int x, int y, int cx, int cy, DWORD style = 0) {
    t.controls.push_back({id, kind, text, x, y, cx, cy, style});
  };
  add(IDC_STATIC, Control::Text, "Port", 7, 9, 30, 8);
  add(D::kIdPortNames, Control::DropDownList, "", 40, 7, 60, 120, WS_VSCROLL | WS_TABSTOP);
  add(D::kIdConnect, Control::PushButton, "Connect", 106, 6, 50, 14);
  add(D::kIdDisconnect, Control::PushButton, "Disconnect", 160, 6, 50, 14);
  add(D::kIdLog, Control::Text, "", 216, 6, 36, 14);
  add(IDC_STATIC, Control::GroupBox, "Method", 7, 26, 120, 66);
  // The four method buttons are indexed by position, not by id: Pin 0, Pulse 1, Serial data 2,
  // Number 3. Their ids run in another order, so sorting these lines by id would swap methods.
  add(D::kIdMethodPin, Control::RadioButton, "Pin", 14, 38, 100, 10, WS_GROUP | WS_TABSTOP);
  add(D::kIdMethodPulse, Control::RadioButton, "Pulse", 14, 50, 100, 10);
  add(D::kIdMethodSerialData, Control::RadioButton, "Serial data", 14, 62, 100, 10);
  add(D::kIdMethodNumber, Control::RadioButton, "Number", 14, 74, 100, 10);
  add(D::kIdPin1, Control::RadioButton, "Pin1", 134, 38, 50, 10, WS_GROUP | WS_TABSTOP);
  add(D::kIdPin2, Control::RadioButton, "Pin2", 134, 50, 50, 10);
  add(D::kIdPin3, Control::RadioButton, "Pin3", 134, 62, 50, 10);
  add(D::kIdPinClean, Control::RadioButton, "Pin clean", 134, 74, 50, 10);
  const struct {
    int id;
    const char* label;
    int x, y;
  } edits[] = {{D::kIdTrigger, "Trigger", 7, 100}, {D::kIdAddress, "Address", 130, 100},
               {D::kIdTrials, "Trials", 7, 118},   {D::kIdInterval, "Interval", 130, 118},
               {D::kIdStep, "Step", 7, 136}};
  // Each edit sits 40 units right of its label: "Address" at x 130 puts its edit at 170, ending at
  // 240 inside the 260 wide dialog. WS_GROUP on the first edit also closes the pin radio group.
  for (const auto& e : edits) {
    add(IDC_STATIC, Control::Text, e.label, e.x, e.y + 2, 36, 8);
    add(e.id, Control::Edit, "", e.x + 40, e.y, 70, 14, ES_AUTOHSCROLL | ES_NUMBER | WS_GROUP | WS_TABSTOP);
  }
  add(D::kIdTriggerRun, Control::CheckBox, "Trigger run", 130, 138, 60, 10, WS_GROUP | WS_TABSTOP);
  add(D::kIdSendTrigger, Control::PushButton, "Send trigger", 7, 152, 56, 14);
  add(D::kIdTest, Control::PushButton, "Test", 67, 152, 50, 14);
  add(IDOK, Control::DefPushButton, "OK", 148, 152, 50, 14);
  add(IDCANCEL, Control::PushButton, "Cancel", 202, 152, 50, 14);
  return t;
}

// The dialog's constructor passes only IDD, so the template must be registered under that id
// before a dialog is created.
const afxui::DialogTemplateRegistration registerDiagnosis(diagnosisTemplate());

// Port addresses of the first four COM ports (0 for any other name).
UINT addressOfPort(const CString& name) {
  static const struct {
    const char* name;
    UINT address;
  } known[] = {{"COM1", 248}, {"COM2", 232}, {"COM3", 248}, {"COM4", 232}};
  // Case is ignored, so "com2" gives 232; OnConnect takes the 0 as "unknown".
  for (const auto& k : known)
    if (name.CompareNoCase(CString(k.name)) == 0) return k.address;
  return 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSpTrigDiagnosis, CDialog)

BEGIN_MESSAGE_MAP(CDlgSpTrigDiagnosis, CDialog)
  ON_BN_CLICKED(kIdConnect, &CDlgSpTrigDiagnosis::OnConnect)
  ON_BN_CLICKED(kIdDisconnect, &CDlgSpTrigDiagnosis::OnDisconnect)
  ON_CBN_SELCHANGE(kIdPortNames, &CDlgSpTrigDiagnosis::OnPortNameChange)
  ON_BN_CLICKED(kIdSendTrigger, &CDlgSpTrigDiagnosis::OnSendTrigger)
  ON_BN_CLICKED(kIdTest, &CDlgSpTrigDiagnosis::OnTest)
  ON_BN_CLICKED(kIdPin1, &CDlgSpTrigDiagnosis::OnPin1)
  ON_BN_CLICKED(kIdPin2, &CDlgSpTrigDiagnosis::OnPin2)
  ON_BN_CLICKED(kIdPin3, &CDlgSpTrigDiagnosis::OnPin3)
  ON_BN_CLICKED(kIdPinClean, &CDlgSpTrigDiagnosis::OnPinClean)
  ON_BN_CLICKED(kIdMethodPin, &CDlgSpTrigDiagnosis::OnMethodPin)
  ON_BN_CLICKED(kIdMethodPulse, &CDlgSpTrigDiagnosis::OnMethodPulse)
  ON_BN_CLICKED(kIdMethodSerialData, &CDlgSpTrigDiagnosis::OnMethodSerialData)
  ON_BN_CLICKED(kIdMethodNumber, &CDlgSpTrigDiagnosis::OnMethodNumber)
  ON_WM_TIMER()
END_MESSAGE_MAP()

void CDlgSpTrigDiagnosis::installAsTriggerDiagnosis(std::function<INT_PTR(CSerialPortqv6trigx& port)> portSetup) {
  CSerialPortqv6trigx::DialogHooks hooks;
  // Both openers go in together, so a call without `portSetup` hands over an empty set-up opener
  // as well.
  hooks.portSetup = std::move(portSetup);
  hooks.triggerDiagnosis = [](CSerialPortqv6trigx& port, WORD& address, DWORD& trigger, int& method) -> INT_PTR {
    CDlgSpTrigDiagnosis dlg;
    dlg.m_pPort = &port;
    dlg.m_nAddress = address;
    dlg.m_nTrigger = trigger;
    dlg.m_nMethod = method;
    const INT_PTR result = dlg.DoModal();
    if (result == IDOK) {
      // The field is a UINT but the caller's address is a WORD: only the low 16 bits go back, so
      // 65537 returns as 1.
      address = static_cast<WORD>(dlg.m_nAddress);
      trigger = dlg.m_nTrigger;
      method = dlg.m_nMethod;
    }
    return result;
  };
  CSerialPortqv6trigx::setDialogHooks(std::move(hooks));
}

void CDlgSpTrigDiagnosis::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kIdLog, m_log);
  DDX_Text(pDX, kIdStep, m_nStep);
  DDX_Text(pDX, kIdInterval, m_nInterval);
  DDX_Text(pDX, kIdTrials, m_nTrials);
  DDX_Text(pDX, kIdTrigger, m_nTrigger);
  DDX_Text(pDX, kIdAddress, m_nAddress);
  // Gives the position of the checked button within the method group, or -1 when none is checked.
  DDX_Radio(pDX, kIdMethodPin, m_nMethod);
  DDX_Check(pDX, kIdTriggerRun, m_nTriggerRun);
}

BOOL CDlgSpTrigDiagnosis::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(AfxGetApp() ? AfxGetApp()->LoadIcon(3501) : nullptr, TRUE);
  if (CComboBox* names = static_cast<CComboBox*>(GetDlgItem(kIdPortNames)); names && m_pPort) {
    for (int i = 0; i < CSerialPortqv::kPortNames; ++i) names->AddString(m_pPort->getSelectPortName(i));
    names->SetCurSel(m_pPort->getCurrentSPNameID());
    // The port's own address replaces the one the caller put in, and the UpdateData below shows
    // it.
    m_nAddress = m_pPort->m_portAddress;
  }
  CheckRadioButton(kIdPin1, kIdPinClean, kIdPin1);
  showConnected(portOpen());
  UpdateData(FALSE);
  return TRUE;
}

// False without a port too, so handlers that test this first may use m_pPort directly.
bool CDlgSpTrigDiagnosis::portOpen() const { return m_pPort && m_pPort->isSerialPortOpening(); }

void CDlgSpTrigDiagnosis::showConnected(bool open) {
  if (CWnd* w = GetDlgItem(kIdConnect)) w->EnableWindow(!open);
  if (CWnd* w = GetDlgItem(kIdDisconnect)) w->EnableWindow(open);
  if (open)
    SetTimer(kLogTimer, kLogTimerMs);
  else
    KillTimer(kLogTimer);
}

void CDlgSpTrigDiagnosis::OnConnect() {
  if (!m_pPort || !UpdateData(TRUE)) return;
  const CComboBox* names = static_cast<CComboBox*>(GetDlgItem(kIdPortNames));
  const int chosen = names ? names->GetCurSel() : -1;
  // With nothing selected in the list, the port's current name is used.
  const CString name = m_pPort->getSelectPortName(chosen < 0 ? m_pPort->getCurrentSPNameID() : chosen);
  if (!m_pPort->openComORW(name)) {
    AfxMessageBox(CString::Formatted(CString("Open serial port:%s error \n"), name));
    showConnected(false);
    return;
  }
  m_pPort->initTriggeringDBC();
  showConnected(true);
  // A port with no known address stays connected; the message appears and the address field keeps
  // its value.
  if (const UINT address = addressOfPort(name))
    m_nAddress = address;
  else
    AfxMessageBox("Unknown port");
  UpdateData(FALSE);
}

void CDlgSpTrigDiagnosis::OnDisconnect() {
  const bool closed = m_pPort && m_pPort->closeComDefORW();
  // When the port reports that it did not close, "Disconnect" stays enabled and the log timer
  // keeps running.
  showConnected(!closed);
}

void CDlgSpTrigDiagnosis::OnPortNameChange() {
  BeginWaitCursor();
  // Takes in what was typed first; otherwise the UpdateData(FALSE) below would overwrite it with
  // the old members.
  if (IsWindowVisible()) UpdateData(TRUE);
  const CComboBox* names = static_cast<CComboBox*>(GetDlgItem(kIdPortNames));
  if (m_pPort && names && names->GetCount() > 0 && names->GetCurSel() >= 0)
    port_dialogs::setCurrentPortName(*m_pPort, m_pPort->getSelectPortName(names->GetCurSel()));
  UpdateData(FALSE);
  EndWaitCursor();
}

void CDlgSpTrigDiagnosis::OnSendTrigger() {
  if (!portOpen() || !UpdateData(TRUE)) return;
  const int v = static_cast<int>(m_nTrigger);
  // m_nMethod is the radio position just read, so the kMethod constants must match the button
  // order. With no button checked nothing is sent.
  switch (m_nMethod) {
    case CSerialPortqv6trigx::kMethodPin:
      m_pPort->sendByte2SPPin(v);
      m_pPort->writeTriggerNumber(v);
      break;
    case CSerialPortqv6trigx::kMethodPulse:
      m_pPort->sendPulse2SP(v);
      break;
    case CSerialPortqv6trigx::kMethodSerialData:
      // Sent as decimal text: trigger 12 goes out as the characters "12".
      m_pPort->sendString2SP(CString::Formatted(CString("%d"), v));
      break;
    case CSerialPortqv6trigx::kMethodNumber:
      m_pPort->writeTriggerNumber(v);
      break;
    default:
      break;
  }
}

void CDlgSpTrigDiagnosis::OnTest() {
  if (!portOpen() || !UpdateData(TRUE)) return;
  if (m_nTrials < kMinTrials) m_nTrials = kMinTrials;
  const UINT kept = m_nTrigger;
  const int step = m_nTriggerRun ? m_nStep : 0;
  // With "Trigger run" checked, the series starts one step past the entered value: trigger 5 and
  // step 2 start at 7. Unchecked, the step is 0 and 5 is the start.
  const int first = static_cast<int>(kept) + step;
  // Each send is shown, then the interval since it is waited out.
  m_pPort->sendPulseSeries(first, step, m_nTrials, m_nInterval, [this](int, int value) {
    // The trigger member doubles as the progress display, which is why the entered value is kept
    // aside and put back after the series.
    m_nTrigger = static_cast<UINT>(value);
    UpdateData(FALSE);
  });
  m_nTrigger = kept;
  UpdateData(FALSE);
}

void CDlgSpTrigDiagnosis::sendPulse(int value) {
  // Pin1, Pin2 and Pin3 pass 0, 1 and 2 on the click itself, whatever method and trigger are set.
  if (m_pPort) m_pPort->sendPulse2SP(value);
}

void CDlgSpTrigDiagnosis::OnTimer(UINT_PTR id) {
  if (id == kLogTimer && IsWindowVisible() && portOpen()) m_log.Invalidate();
}

void CDlgSpTrigDiagnosis::OnOK() {
  // Text that does not convert keeps the dialog open, with nothing applied to the port.
  if (!UpdateData(TRUE)) return;
  if (m_pPort) {
    if (const CComboBox* names = static_cast<CComboBox*>(GetDlgItem(kIdPortNames)); names && names->GetCurSel() >= 0) {
      CString text;
      names->GetLBText(names->GetCurSel(), text);
      port_dialogs::setCurrentPortName(*m_pPort, text);
    }
    // Answering "No" leaves the port open after the dialog has gone.
    if (portOpen() && AfxMessageBox("Would you like to close the open port?", MB_YESNO) == IDYES) {
      m_pPort->closeComDefORW();
      OnDisconnect();
    }
  }
  EndDialog(IDOK);
}
