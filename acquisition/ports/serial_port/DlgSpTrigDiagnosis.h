// The serial trigger diagnosis dialog: picks and connects the trigger port and fires test
// triggers by each method, single or as a series on a fixed schedule.
#pragma once

#include "StaticSerialPortLog.h"
#include "afxui/afxui.h"

#include <functional>

class CSerialPortqv6trigx;

class CDlgSpTrigDiagnosis : public CDialog {
  DECLARE_DYNAMIC(CDlgSpTrigDiagnosis)

 public:
  enum { IDD = 3515 };
  enum : int {
    kIdMethodPin = 3545,  // radio group: Pin, Pulse, Serial data, Number
    kIdMethodPulse = 3548,
    kIdMethodSerialData = 3547,
    kIdMethodNumber = 3546,
    kIdPin1 = 3551,
    kIdPin2 = 3550,
    kIdPin3 = 3549,
    kIdPinClean = 3552,
    kIdTriggerRun = 3603,
    kIdLog = 3530,
    kIdPortNames = 3593,
    kIdStep = 3574,
    kIdInterval = 3584,
    kIdTrials = 3573,
    kIdTrigger = 3572,
    kIdAddress = 3589,
    kIdConnect = 3652,
    kIdDisconnect = 3653,
    kIdSendTrigger = 3639,
    kIdTest = 3527,
  };
  static constexpr UINT_PTR kLogTimer = 200;
  static constexpr UINT kLogTimerMs = 200;
  static constexpr int kMinTrials = 10;

  explicit CDlgSpTrigDiagnosis(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // Installs this dialog as the trigger layer's diagnosis opener (showSpTrigDiag). The layer
  // keeps both its openers in one set: the port set-up opener (openTrigSerialPortPro) is
  // installed with it.
  static void installAsTriggerDiagnosis(std::function<INT_PTR(CSerialPortqv6trigx& port)> portSetup = {});

  CStaticSerialPortLog m_log;
  int m_nStep = 1;
  UINT m_nInterval = 30;
  int m_nTrials = 10;
  UINT m_nTrigger = 1;
  UINT m_nAddress = 0;
  int m_nMethod = 3;
  int m_nTriggerRun = 0;
  CSerialPortqv6trigx* m_pPort = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  afx_msg void OnConnect();
  afx_msg void OnDisconnect();
  afx_msg void OnPortNameChange();
  afx_msg void OnSendTrigger();
  afx_msg void OnTest();
  afx_msg void OnPin1() { sendPulse(0); }
  afx_msg void OnPin2() { sendPulse(1); }
  afx_msg void OnPin3() { sendPulse(2); }
  afx_msg void OnPinClean() {}
  afx_msg void OnMethodPin() { m_nMethod = 0; }
  afx_msg void OnMethodPulse() { m_nMethod = 1; }
  afx_msg void OnMethodSerialData() { m_nMethod = 2; }
  afx_msg void OnMethodNumber() { m_nMethod = 3; }
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  // "Connect" and "Disconnect" for a closed (false) or open port; the log timer runs while open.
  void showConnected(bool open);
  void sendPulse(int value);
  bool portOpen() const;
};
