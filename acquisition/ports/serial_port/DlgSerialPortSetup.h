// CDlgSerialPortSetup: the set-up console of a port of the second family: port name and line
// parameters, open and close, typed commands and files, the port's log and received data, and
// the detail dialogs.
#pragma once

#include "acquisition/ports/serial_port/DlgSerialPortPorts.h"
#include "acquisition/ports/serial_port/StaticSerialPortLog.h"
#include "afxui/afxui.h"

class CDlgSPcomstate;
class CDlgSPwaitEvtLog;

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

class CDlgSerialPortSetup : public CDialog {
  DECLARE_DYNAMIC(CDlgSerialPortSetup)
 public:
  enum { IDD = 3505 };
  explicit CDlgSerialPortSetup(CWnd* parent = nullptr);
  ~CDlgSerialPortSetup() override;

  bool applyPortChoices();
  void updateControlStates();
  BOOL DestroyWindow() override;
  afx_msg void OnTimer(UINT_PTR id);

  CStaticSerialPortLog m_stLog;
  CButton m_btDisconnect, m_btConnect;
  CComboBox m_cbStopBits, m_cbPortName, m_cbParity, m_cbDataBits, m_cbBaud;
  CString m_strLog;
  CString m_strCommand;
  CString m_strData;
  CDlgSPwaitEvtLog* m_pDlgEvtLog = nullptr;
  CSerialPortqv5PortEvents* m_pSP = nullptr;
  CDlgSPcomstate* m_pDlgComState = nullptr;
  UINT m_resetWaitTime = 15;
  int m_bHardwareHandshaking = 0;
  int m_bResetOnInit = 0;
  UINT m_eventWaitTime = 0;
  CString m_portNames[9];

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  void endWith(int result);
  afx_msg void OnConnect();
  afx_msg void OnDisconnect();
  afx_msg void OnSetNew();
  afx_msg void OnProperty();
  afx_msg void OnState();
  afx_msg void OnTime();
  afx_msg void OnFlowControl();
  afx_msg void OnEventMask();
  afx_msg void OnEventLog();
  afx_msg void OnSendCommand();
  afx_msg void OnSendFile();
  afx_msg void OnStopSending();
  afx_msg void OnStopReceiving();
  afx_msg void OnReceiveFile();
  afx_msg void OnCleanLog();
  afx_msg void OnCleanData();
  afx_msg void OnSaveData();
  afx_msg void OnApply();
  afx_msg void OnEventWaitChange();
  afx_msg void OnCancelButton();
  DECLARE_MESSAGE_MAP()
};

// Saves a set-up console's data text: "Save Data" (UTF-16LE, ".doc") and "Receive file" (the
// received bytes, ".txt"). Messages as the consoles show them.
void serialSetupSaveData(const CString& data);
void serialSetupReceiveFile(const CString& data);
