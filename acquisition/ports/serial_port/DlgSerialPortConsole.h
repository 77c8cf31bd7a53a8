// CSerialPortConsole: what the set-up consoles of both port families share: the line lists, the
// log and data texts, the typed command and files, "Set new", "Property", "Apply", the detail
// buttons' checks, the ending question and the timer's drain. `Base` is the dialog class;
// `Port` wraps the family's port with its calls: present, open, getDcb, send, sendFile,
// stopSending, stopReceiving, applyTimes (handshaking, reset wait time), endMonitor, close,
// properties. Each console keeps its opening, its lists' filling and its detail dialogs.
#pragma once

#include "acquisition/ports/serial_port/DlgSerialPortPorts.h"
#include "acquisition/ports/serial_port/StaticSerialPortLog.h"
#include "afx/MessageBox.h"
#include "afxui/afxui.h"

// Control ids both set-up consoles share.
namespace serial_setup_ids {
enum : int {
  kLogStatic = 3531, kLog = 3536, kCommand = 3586, kData = 3537, kStopBits = 3592, kPortName = 3593,
  kParity = 3594, kDataBits = 3597, kBaud = 3598, kResetWait = 3579, kEventWait = 3580, kHandshaking = 3628,
  kResetOnInit = 3629, kEnableParity = 3648, kConnect = 3652, kDisconnect = 3653, kSetNew = 3636,
  kProperty = 3649, kState = 3651, kTime = 3650, kFlowControl = 3645, kEventMask = 3646, kEventLog = 3647,
  kSendCommand = 3641, kSendFile = 3640, kStopSending = 3637, kReceiveFile = 3643, kStopReceiving = 3638,
  kCleanLog = 3654, kCleanData = 3657, kSaveData = 3658, kApply = 3656, kCancel = 3655, kGetDcb = 3659,
  kTimerId = 200,
};
}  // namespace serial_setup_ids

// The plain value vocabulary of the set-up consoles (compared without regard to case); false
// for a text outside it.
bool serialSetupBaud(const CString& text, bool with256000, DWORD& out);
bool serialSetupDataBits(const CString& text, BYTE& out);
bool serialSetupParity(const CString& text, BYTE& out);
bool serialSetupStopBits(const CString& text, BYTE& out);
// The template of the first family's console (the same layout with "Open"/"Close", "Enable
// Parity" and "Get DCB").
afxui::DialogTemplate serialSetupTemplate4MegEeg(int id);
// The five lines "Set new" reports for a DCB.
CString serialSetupDcbReport(const DCB& dcb);
// Saves a set-up console's data text: "Save Data" (UTF-16LE, ".doc") and "Receive file" (the
// received bytes, ".txt"). Messages as the consoles show them.
void serialSetupSaveData(const CString& data);
void serialSetupReceiveFile(const CString& data);

template <class Base, class Port>
class CSerialPortConsole : public Base {
 public:
  CSerialPortConsole(UINT id, CWnd* parent) : Base(id, parent) {}

  // The lists' choices applied to the open port's DCB; false (after the log line) when the port
  // is closed or refuses.
  virtual bool applyPortChoices() = 0;
  // The connect buttons, the lists and "Set new"/"Property" enabled as the port is open or not.
  virtual void updateControlStates() = 0;
  // The console's timer: the port's pending log and received data appended while it is open.
  afx_msg void OnTimer(UINT_PTR id);

  CStaticSerialPortLog m_stLog;
  CComboBox m_cbStopBits, m_cbPortName, m_cbParity, m_cbDataBits, m_cbBaud;
  CString m_strLog, m_strCommand, m_strData;
  UINT m_resetWaitTime = 15;
  int m_bHardwareHandshaking = 0;
  int m_bResetOnInit = 0;
  UINT m_eventWaitTime = 0;
  // The large icon both consoles set at their start.
  static constexpr UINT kConsoleIcon = 3501;

 protected:
  virtual Port port() const = 0;
  // "Connect" / "Open".
  virtual void openPort() = 0;
  // "State", "Time", "Flow control", "Event mask" and "Event log" after their checks passed.
  virtual void showDetail(UINT id) = 0;
  virtual void stopTimer() = 0;
  // The open port's pending log and received data, taken for the timer.
  virtual void takeTimerTexts(CString& log, CString& data) = 0;

  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override { endWith(IDOK); }
  void OnCancel() override { endWith(IDCANCEL); }
  // "Ok" and "Cancel": with an open port the question, "Yes" closing it, and the monitor stopped
  // whatever the answer; then the times handed to the port, the timer stopped and the end.
  void endWith(int result);
  // "Disconnect" / "Close": the monitor stopped, then the port closed.
  void closePort();
  // False (after the message) without a port.
  static bool needPort(bool present);

  afx_msg void onOpen() { openPort(); }
  afx_msg void onClose() { closePort(); }
  afx_msg void onSetNew();
  afx_msg void onProperty();
  afx_msg void onDetail(UINT id);
  afx_msg void onSendCommand();
  afx_msg void onSendFile();
  afx_msg void onStopSending();
  afx_msg void onStopReceiving();
  afx_msg void onReceiveFile();
  afx_msg void onCleanLog() { empty(m_strLog); }
  afx_msg void onCleanData() { empty(m_strData); }
  afx_msg void onSaveData() { serialSetupSaveData(m_strData); }
  afx_msg void onApply();
  afx_msg void onEventWaitChange();
  afx_msg void onCancelButton() { endWith(IDCANCEL); }

  static const ::afxui::MessageMap* GetThisMessageMap();
  const ::afxui::MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

 private:
  void empty(CString& text) {
    text.Empty();
    this->UpdateData(FALSE);
  }
};

template <class Base, class Port>
const ::afxui::MessageMap* CSerialPortConsole<Base, Port>::GetThisMessageMap() {
  using namespace serial_setup_ids;
  using ThisClass [[maybe_unused]] = CSerialPortConsole;
  static const ::afxui::MessageMap messageMap(Base::GetThisMessageMap(),
                                              {
                                                  ON_BN_CLICKED(kConnect, &ThisClass::onOpen)
                                                  ON_BN_CLICKED(kDisconnect, &ThisClass::onClose)
                                                  ON_BN_CLICKED(kSetNew, &ThisClass::onSetNew)
                                                  ON_BN_CLICKED(kProperty, &ThisClass::onProperty)
                                                  ON_CONTROL_RANGE(BN_CLICKED, kState, kState, &ThisClass::onDetail)
                                                  ON_CONTROL_RANGE(BN_CLICKED, kTime, kTime, &ThisClass::onDetail)
                                                  ON_CONTROL_RANGE(BN_CLICKED, kFlowControl, kFlowControl,
                                                                   &ThisClass::onDetail)
                                                  ON_CONTROL_RANGE(BN_CLICKED, kEventMask, kEventMask,
                                                                   &ThisClass::onDetail)
                                                  ON_CONTROL_RANGE(BN_CLICKED, kEventLog, kEventLog,
                                                                   &ThisClass::onDetail)
                                                  ON_BN_CLICKED(kSendCommand, &ThisClass::onSendCommand)
                                                  ON_BN_CLICKED(kSendFile, &ThisClass::onSendFile)
                                                  ON_BN_CLICKED(kStopSending, &ThisClass::onStopSending)
                                                  ON_BN_CLICKED(kStopReceiving, &ThisClass::onStopReceiving)
                                                  ON_BN_CLICKED(kReceiveFile, &ThisClass::onReceiveFile)
                                                  ON_BN_CLICKED(kCleanLog, &ThisClass::onCleanLog)
                                                  ON_BN_CLICKED(kCleanData, &ThisClass::onCleanData)
                                                  ON_BN_CLICKED(kSaveData, &ThisClass::onSaveData)
                                                  ON_BN_CLICKED(kApply, &ThisClass::onApply)
                                                  ON_BN_CLICKED(kCancel, &ThisClass::onCancelButton)
                                                  ON_EN_CHANGE(kEventWait, &ThisClass::onEventWaitChange)
                                                  ON_WM_TIMER()
                                              });
  return &messageMap;
}

template <class Base, class Port>
void CSerialPortConsole<Base, Port>::DoDataExchange(CDataExchange* pDX) {
  using namespace serial_setup_ids;
  Base::DoDataExchange(pDX);
  DDX_Control(pDX, kLogStatic, m_stLog);
  DDX_Control(pDX, kStopBits, m_cbStopBits);
  DDX_Control(pDX, kPortName, m_cbPortName);
  DDX_Control(pDX, kParity, m_cbParity);
  DDX_Control(pDX, kDataBits, m_cbDataBits);
  DDX_Control(pDX, kBaud, m_cbBaud);
  DDX_Text(pDX, kLog, m_strLog);
  DDX_Text(pDX, kCommand, m_strCommand);
  DDX_Text(pDX, kData, m_strData);
  DDX_Text(pDX, kResetWait, m_resetWaitTime);
  DDX_Check(pDX, kHandshaking, m_bHardwareHandshaking);
  DDX_Check(pDX, kResetOnInit, m_bResetOnInit);
  DDX_Text(pDX, kEventWait, m_eventWaitTime);
}

template <class Base, class Port>
bool CSerialPortConsole<Base, Port>::needPort(bool present) {
  if (!present) AfxMessageBox(CString("Please open one port first"));
  return present;
}

template <class Base, class Port>
void CSerialPortConsole<Base, Port>::closePort() {
  const Port p = port();
  if (p.present()) {
    p.endMonitor();
    p.close();
  }
  updateControlStates();
}

// "Set new": the choices applied, then the DCB reported (or the failure).
template <class Base, class Port>
void CSerialPortConsole<Base, Port>::onSetNew() {
  const bool applied = applyPortChoices();
  DCB dcb{};
  if (!applied)
    m_strLog += "Set new serial port parameters failed \n";
  else if (port().getDcb(dcb))
    m_strLog += serialSetupDcbReport(dcb);
  this->UpdateData(FALSE);
}

template <class Base, class Port>
void CSerialPortConsole<Base, Port>::onProperty() {
  const Port p = port();
  if (!p.present()) return;
  if (!p.open()) {
    AfxMessageBox(CString("Please open one serial port first"));
    return;
  }
  if (!p.properties()) {
    m_strLog += "Get communication device properties error \n";
    this->UpdateData(FALSE);
  }
}

template <class Base, class Port>
void CSerialPortConsole<Base, Port>::onDetail(UINT id) {
  using namespace serial_setup_ids;
  const Port p = port();
  if (id == kState && (!needPort(p.present()) || !p.open())) return;
  if ((id == kFlowControl || id == kEventMask) && !p.open()) {
    AfxMessageBox(CString("Please open serial port first"));
    return;
  }
  if (id == kEventLog && !p.open()) {
    AfxMessageBox(CString("Please open one port first"));
    return;
  }
  showDetail(id);
}

template <class Base, class Port>
void CSerialPortConsole<Base, Port>::onSendCommand() {
  const Port p = port();
  if (!needPort(p.present()) || !p.open()) return;
  this->UpdateData(TRUE);
  if (m_strCommand.IsEmpty()) return;
  p.send(m_strCommand);
  m_strCommand.Empty();
  this->UpdateData(FALSE);
}

template <class Base, class Port>
void CSerialPortConsole<Base, Port>::onSendFile() {
  const Port p = port();
  if (needPort(p.present()) && p.open()) p.sendFile();
}

// "Stop sending": what is being sent and what waits in the output queue are dropped.
template <class Base, class Port>
void CSerialPortConsole<Base, Port>::onStopSending() {
  const Port p = port();
  if (needPort(p.present()) && p.open()) p.stopSending();
}

// "Stop receiving": the port stops reading (its event monitor ends); what waits in its input
// queue and what it read but the console has not shown yet are dropped. Reading starts again
// when the port is opened again.
template <class Base, class Port>
void CSerialPortConsole<Base, Port>::onStopReceiving() {
  const Port p = port();
  if (needPort(p.present()) && p.open()) p.stopReceiving();
}

template <class Base, class Port>
void CSerialPortConsole<Base, Port>::onReceiveFile() {
  const Port p = port();
  if (needPort(p.present()) && p.open()) serialSetupReceiveFile(m_strData);
}

template <class Base, class Port>
void CSerialPortConsole<Base, Port>::onApply() {
  const Port p = port();
  if (!p.present()) return;
  this->UpdateData(TRUE);
  p.applyTimes(m_bHardwareHandshaking != 0, m_resetWaitTime);
}

template <class Base, class Port>
void CSerialPortConsole<Base, Port>::onEventWaitChange() {
  if (!m_stLog.GetSafeHwnd()) return;  // still initialising
  this->UpdateData(TRUE);
  this->UpdateData(FALSE);
}

template <class Base, class Port>
void CSerialPortConsole<Base, Port>::endWith(int result) {
  const Port p = port();
  if (p.present()) {
    this->UpdateData(TRUE);
    if (p.open()) {
      if (AfxMessageBox(CString("Would you like to close the open port?"), MB_YESNO) == IDYES) closePort();
      p.endMonitor();
    }
    p.applyTimes(m_bHardwareHandshaking != 0, m_resetWaitTime);
  }
  stopTimer();
  this->EndDialog(result);
}

template <class Base, class Port>
void CSerialPortConsole<Base, Port>::OnTimer(UINT_PTR id) {
  if (id != serial_setup_ids::kTimerId) {
    Base::OnTimer(id);
    return;
  }
  if (!port().open()) return;
  this->UpdateData(TRUE);
  m_stLog.Invalidate();
  CString log, data;
  takeTimerTexts(log, data);
  m_strLog += log;
  m_strData += data;
  if (!log.IsEmpty() || !data.IsEmpty()) this->UpdateData(FALSE);
}
