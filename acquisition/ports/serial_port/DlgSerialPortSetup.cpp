#include "acquisition/ports/serial_port/DlgSerialPortSetup.h"

#include "acquisition/ports/serial_port/DlgSPcomstate.h"
#include "acquisition/ports/serial_port/DlgSPevtMask.h"
#include "acquisition/ports/serial_port/DlgSPtimeoutSet.h"
#include "acquisition/ports/serial_port/DlgSPwaitEvtLog.h"
#include "acquisition/ports/serial_port/DlgSerialPortDcbFlowCtl.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"

#include <cstdio>
#include <string>

using namespace serial_setup_ids;

namespace {

struct Word {
  const char* text;
  DWORD value;
};
constexpr Word kBaudWords[] = {{"75", 75},       {"110", 110},     {"134.5", 134},   {"150", 150},
                               {"300", 300},     {"600", 600},     {"1200", 1200},   {"1800", 1800},
                               {"2400", 2400},   {"4800", 4800},   {"7200", 7200},   {"9600", 9600},
                               {"14400", 14400}, {"19200", 19200}, {"38400", 38400}, {"56000", 56000},
                               {"57600", 57600}, {"115200", 115200}, {"128000", 128000}};
constexpr Word kDataBitWords[] = {{"5", 5}, {"6", 6}, {"7", 7}, {"8", 8}, {"16", 16}};
constexpr Word kParityWords[] = {{"None", 0}, {"Odd", 1}, {"Even", 2}, {"Mark", 3}, {"Space", 4}};
constexpr Word kStopBitWords[] = {{"1", 0}, {"1.5", 1}, {"2", 2}};

template <size_t N>
bool lookUp(const CString& text, const Word (&words)[N], DWORD& out) {
  for (const Word& w : words)
    if (text.CompareNoCase(CString(w.text)) == 0) {
      out = w.value;
      return true;
    }
  return false;
}

template <size_t N>
bool lookUpByte(const CString& text, const Word (&words)[N], BYTE& out) {
  DWORD v = 0;
  if (!lookUp(text, words, v)) return false;
  out = static_cast<BYTE>(v);
  return true;
}

using C = afxui::Control;

// The layout both consoles share; `open`/`close` name the connect buttons.
afxui::DialogTemplate setupTemplate(int id, const char* caption, const char* open, const char* close,
                                    bool firstFamily) {
  afxui::DialogTemplate t{
      .id = id, .caption = caption, .cx = 420, .cy = 300, .fontName = "MS Shell Dlg", .fontSize = 8,
      .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .controls = {
          {kLogStatic, C::Text, "", 7, 7, 30, 12, SS_SUNKEN},
          {IDC_STATIC, C::Text, "Port name", 7, 24, 50, 8},
          {kPortName, C::DropDownList, "", 60, 22, 70, 100, WS_VSCROLL},
          {IDC_STATIC, C::Text, "Baud", 7, 40, 50, 8},
          {kBaud, C::DropDownList, "", 60, 38, 70, 100, WS_VSCROLL},
          {IDC_STATIC, C::Text, "Parity", 7, 56, 50, 8},
          {kParity, C::DropDownList, "", 60, 54, 70, 100, WS_VSCROLL},
          {IDC_STATIC, C::Text, "Data bits", 7, 72, 50, 8},
          {kDataBits, C::DropDownList, "", 60, 70, 70, 100, WS_VSCROLL},
          {IDC_STATIC, C::Text, "Stop bits", 7, 88, 50, 8},
          {kStopBits, C::DropDownList, "", 60, 86, 70, 100, WS_VSCROLL},
          {kConnect, C::PushButton, open, 140, 22, 50, 14},
          {kDisconnect, C::PushButton, close, 140, 38, 50, 14},
          {kSetNew, C::PushButton, "Set new", 140, 54, 50, 14},
          {kProperty, C::PushButton, "Property", 140, 70, 50, 14},
          {kState, C::PushButton, "State", 195, 22, 50, 14},
          {kTime, C::PushButton, "Time", 195, 38, 50, 14},
          {kFlowControl, C::PushButton, "Flow control", 195, 54, 50, 14},
          {kEventMask, C::PushButton, "Event mask", 195, 70, 50, 14},
          {kEventLog, C::PushButton, "Event log", 195, 86, 50, 14},
          {kHandshaking, C::CheckBox, "Hardware Shaking", 255, 22, 100, 10},
          {kResetOnInit, C::CheckBox, "Reset upon initialization", 255, 34, 100, 10},
          {IDC_STATIC, C::Text, "Reset Wait Time (3-60 ms)", 255, 50, 100, 8},
          {kResetWait, C::Edit, "", 360, 48, 50, 12, ES_AUTOHSCROLL},
          {IDC_STATIC, C::Text, "Event Wait Time ", 255, 66, 100, 8},
          {kEventWait, C::Edit, "", 360, 64, 50, 12, ES_AUTOHSCROLL},
          {kApply, C::PushButton, "Apply", 360, 84, 50, 14},
          {kLog, C::RichEdit, "", 7, 106, 200, 120, ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY},
          {kData, C::RichEdit, "", 212, 106, 200, 120, ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY},
          {kCleanLog, C::PushButton, "Clean log", 7, 230, 50, 14},
          {kCleanData, C::PushButton, "Clean Data", 212, 230, 50, 14},
          {kSaveData, C::PushButton, "Save Data", 266, 230, 50, 14},
          {kCommand, C::Edit, "", 7, 250, 300, 12, ES_AUTOHSCROLL},
          {kSendCommand, C::PushButton, "Send command", 312, 249, 60, 14},
          {kSendFile, C::PushButton, "Send file", 7, 268, 50, 14},
          {kStopSending, C::PushButton, "Stop sending", 61, 268, 50, 14},
          {kReceiveFile, C::PushButton, "Receive file", 115, 268, 50, 14},
          {kStopReceiving, C::PushButton, "Stop receiving", 169, 268, 50, 14},
          {IDOK, C::DefPushButton, "Ok", 306, 280, 50, 14},
          {kCancel, C::PushButton, "Cancel", 362, 280, 50, 14},
      }};
  if (firstFamily) {
    t.controls.push_back({kEnableParity, C::CheckBox, "Enable Parity", 255, 90, 80, 10});
    t.controls.push_back({kGetDcb, C::PushButton, "Get DCB", 140, 86, 50, 14});
  }
  return t;
}

const afxui::DialogTemplateRegistration registerSetup(
    setupTemplate(CDlgSerialPortSetup::IDD, "Serial port setting", "Connect", "Disconnect", false));

// The whole text as UTF-16LE characters without a byte-order mark, or its low bytes.
bool writeText(const CString& path, const CString& text, bool wide) {
  FILE* f = std::fopen(path.toUtf8().c_str(), "wb");
  if (!f) return false;
  std::string bytes;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    bytes.push_back(static_cast<char>(c & 0xFF));
    if (wide) bytes.push_back(static_cast<char>(c >> 8));
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// Access to the second family's event wait slice, which the port keeps to its layers.
struct EventWaitSlice : CSerialPortqv5PortEvents {
  static DWORD& of(CSerialPortqv5PortEvents& port) { return port.*(&EventWaitSlice::m_evtWaitSlice); }
};

}  // namespace

afxui::DialogTemplate serialSetupTemplate4MegEeg(int id) {
  return setupTemplate(id, "MEG/EEG Data Acquisition", "Open", "Close", true);
}

bool serialSetupBaud(const CString& text, bool with256000, DWORD& out) {
  if (lookUp(text, kBaudWords, out)) return true;
  if (with256000 && text.CompareNoCase(CString("256000")) == 0) {
    out = 256000;
    return true;
  }
  return false;
}

bool serialSetupDataBits(const CString& text, BYTE& out) { return lookUpByte(text, kDataBitWords, out); }

bool serialSetupParity(const CString& text, BYTE& out) { return lookUpByte(text, kParityWords, out); }

bool serialSetupStopBits(const CString& text, BYTE& out) { return lookUpByte(text, kStopBitWords, out); }

CString serialSetupDcbReport(const DCB& dcb) {
  static const char* const kParityLines[5] = {"No parity \n", "Odd parity \n", "Even parity \n", "Mark parity \n",
                                              "Space parity \n"};
  CString s;
  s.AppendFormat(u"Baud rate:%d \n", static_cast<int>(dcb.BaudRate));
  s.AppendFormat(u"Data byte size:%d \n", static_cast<int>(dcb.ByteSize));
  s.AppendFormat(u"Stop bits:%d \n", static_cast<int>(dcb.StopBits));
  if (dcb.Parity < 5) s += kParityLines[dcb.Parity];
  s += dcb.fParity ? "Serial port parity check: true \n" : "Serial port parity check: false \n";
  return s;
}

void serialSetupSaveData(const CString& data) {
  if (data.IsEmpty()) {
    AfxMessageBox(CString("No data"));
    return;
  }
  CFileDialog dlg(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  CString("Text file (*.doc)|*.doc|All Files(*.*)|*.*||"));
  if (dlg.DoModal() != IDOK) return;
  CString path = dlg.GetPathName();
  if (path.Find(CString(".doc")) < 0) path += ".doc";
  if (!writeText(path, data, true)) AfxMessageBox(CString("File can not be opened!"));
}

void serialSetupReceiveFile(const CString& data) {
  CFileDialog dlg(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  CString("Text Files(*.txt)|*.txt|All Files(*.*)|*.*||"));
  if (dlg.DoModal() != IDOK) return;
  CString path = dlg.GetPathName();
  if (path.Right(4) != ".txt") path += ".txt";
  FILE* f = std::fopen(path.toUtf8().c_str(), "wb");
  if (!f) {
    AfxMessageBox(CString::Formatted(u"Open file:%s error", path));
    return;
  }
  std::fclose(f);
  // Received data are the line's bytes: one byte per character.
  if (!data.IsEmpty() && !writeText(path, data, false))
    AfxMessageBox(CString::Formatted(u"Read file:%s error", path));
}

namespace {

// The detail dialog of `T` made anew on the port and shown without waiting.
template <class T>
void reopen(T*& dlg, CSerialPortqv5PortEvents* port, CWnd* parent) {
  if (dlg) {
    if (dlg->GetSafeHwnd()) dlg->DestroyWindow();
    delete dlg;
  }
  dlg = new T(parent);
  dlg->m_pSP = port;
  dlg->Create(T::IDD, parent);
  dlg->ShowWindow(SW_SHOW);
}

// The detail dialog of `T` on the port, shown until it is closed.
template <class T>
void runModal(CSerialPortqv5PortEvents* port, CWnd* parent) {
  T dlg(parent);
  dlg.m_pSP = port;
  dlg.DoModal();
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSerialPortSetup, CDialog)

CDlgSerialPortSetup::CDlgSerialPortSetup(CWnd* parent) : CSerialPortConsole(IDD, parent) {
  for (int i = 0; i < 9; ++i) m_portNames[i].Format(u"COM%d", i + 1);
}

CDlgSerialPortSetup::~CDlgSerialPortSetup() {
  delete m_pDlgEvtLog;
  delete m_pDlgComState;
}

BOOL CDlgSerialPortSetup::DestroyWindow() {
  for (CDialog** dlg : {reinterpret_cast<CDialog**>(&m_pDlgEvtLog), reinterpret_cast<CDialog**>(&m_pDlgComState)}) {
    if (*dlg && (*dlg)->GetSafeHwnd()) (*dlg)->DestroyWindow();
  }
  delete m_pDlgEvtLog;
  m_pDlgEvtLog = nullptr;
  delete m_pDlgComState;
  m_pDlgComState = nullptr;
  return CSerialPortConsole::DestroyWindow();
}

void CDlgSerialPortSetup::DoDataExchange(CDataExchange* pDX) {
  CSerialPortConsole::DoDataExchange(pDX);
  DDX_Control(pDX, kDisconnect, m_btDisconnect);
  DDX_Control(pDX, kConnect, m_btConnect);
}

BOOL CDlgSerialPortSetup::OnInitDialog() {
  CSerialPortConsole::OnInitDialog();
  SetIcon(afxui::loadIcon(kConsoleIcon), TRUE);
  for (const CString& name : m_portNames) m_cbPortName.AddString(name);
  int chosen = 0;
  if (m_pSP && m_pSP->isSerialPortOpening()) {
    for (int i = 0; i < 9; ++i)
      if (m_portNames[i].CompareNoCase(m_pSP->getComPortName()) == 0) chosen = i;
  }
  m_cbPortName.SetCurSel(chosen);
  for (const Word& w : kBaudWords) m_cbBaud.AddString(CString(w.text));
  m_cbBaud.SetCurSel(17);
  for (const Word& w : kParityWords) m_cbParity.AddString(CString(w.text));
  m_cbParity.SetCurSel(0);
  for (const Word& w : kStopBitWords) m_cbStopBits.AddString(CString(w.text));
  m_cbStopBits.SetCurSel(0);
  for (const char* t : {"5", "6", "7", "8", "16", "Special wide"}) m_cbDataBits.AddString(CString(t));
  m_cbDataBits.SetCurSel(3);
  updateControlStates();
  if (m_pSP) m_eventWaitTime = EventWaitSlice::of(*m_pSP);
  UpdateData(FALSE);
  SetTimer(kTimerId, 200);
  return TRUE;
}

void CDlgSerialPortSetup::updateControlStates() {
  const BOOL open = m_pSP && m_pSP->isSerialPortOpening();
  m_btDisconnect.EnableWindow(open);
  for (CWnd* w : {static_cast<CWnd*>(&m_cbPortName), static_cast<CWnd*>(&m_cbBaud), static_cast<CWnd*>(&m_cbParity),
                  static_cast<CWnd*>(&m_cbDataBits), static_cast<CWnd*>(&m_cbStopBits), static_cast<CWnd*>(&m_btConnect)})
    w->EnableWindow(!open);
  // "Set new" and "Property" act on an open port: they are enabled while it is open.
  for (int id : {kSetNew, kProperty})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(open);
}

bool CDlgSerialPortSetup::applyPortChoices() {
  if (!m_pSP || !m_pSP->isSerialPortOpening()) return false;
  DCB dcb{};
  if (!m_pSP->getDCB(&dcb)) {
    m_strLog += "Get communication device DCB error \n";
    return false;
  }
  CString text;
  m_cbBaud.GetWindowText(text);
  if (!serialSetupBaud(text, false, dcb.BaudRate)) {
    AfxMessageBox(CString::Formatted(u"Unsupported baud:%s", text));
    dcb.BaudRate = 115200;
  }
  m_cbDataBits.GetWindowText(text);
  if (!serialSetupDataBits(text, dcb.ByteSize))
    AfxMessageBox(CString::Formatted(u"Unsupported Databits:%s", text));
  m_cbParity.GetWindowText(text);
  if (!serialSetupParity(text, dcb.Parity)) AfxMessageBox(CString::Formatted(u"Unsupported parity:%s", text));
  m_cbStopBits.GetWindowText(text);
  if (!serialSetupStopBits(text, dcb.StopBits))
    AfxMessageBox(CString::Formatted(u"Unsupported stop bits:%s", text));
  if (!m_pSP->setDCB(&dcb)) {
    m_strLog += "Set communication device DCB error \n";
    return false;
  }
  m_strLog += "Set communication device DCB ok \n";
  return true;
}

void CDlgSerialPortSetup::openPort() {
  UpdateData(TRUE);
  if (!m_pSP) return;
  CString name;
  m_cbPortName.GetWindowText(name);
  if (m_pSP->openComORW(name)) {
    applyPortChoices();
    EventWaitSlice::of(*m_pSP) = m_eventWaitTime;
    m_pSP->setEvtMaskDefault();
    m_pSP->monitPortEvtBegin();
    m_strLog.AppendFormat(u"Open serial port:%s \n", name);
    updateControlStates();
  } else {
    m_strLog.AppendFormat(u"Open serial port:%s error \n", name);
  }
  UpdateData(FALSE);
}

void CDlgSerialPortSetup::showDetail(UINT id) {
  switch (id) {
    case kState: return reopen(m_pDlgComState, m_pSP, this);
    case kTime: return runModal<CDlgSPtimeoutSet>(m_pSP, this);
    case kFlowControl: return runModal<CDlgSerialPortDcbFlowCtl>(m_pSP, this);
    case kEventMask: return runModal<CDlgSPevtMask>(m_pSP, this);
    case kEventLog: return reopen(m_pDlgEvtLog, m_pSP, this);
    default: return;
  }
}

void CDlgSerialPortSetup::stopTimer() { KillTimer(kTimerId); }

void CDlgSerialPortSetup::takeTimerTexts(CString& log, CString& data) {
  if (m_pDlgComState && m_pDlgComState->GetSafeHwnd()) m_pDlgComState->refreshStatus();
  // Nothing but the caller writes the second family's status text: taking it is safe.
  log = m_pSP->getStatusText();
  if (!log.IsEmpty()) m_pSP->setStatusText(CString());
  data = m_pSP->takeReceivedText();
}
