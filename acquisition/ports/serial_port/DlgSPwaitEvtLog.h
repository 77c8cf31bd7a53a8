// CDlgSPwaitEvtLog: starts a port's event monitor and shows the events it logs.
#pragma once

#include "acquisition/ports/serial_port/DlgSerialPortPorts.h"
#include "afxui/afxui.h"

class CDlgSPwaitEvtLog : public CDialog {
  DECLARE_DYNAMIC(CDlgSPwaitEvtLog)
 public:
  enum { IDD = 3508 };
  enum : int { kIdLog = 3543, kIdCleanLog = 3684, kTimerId = 200, kTimerMs = 200 };
  explicit CDlgSPwaitEvtLog(CWnd* parent = nullptr);

  BOOL m_bMegSP = FALSE;
  CSerialPortqv5PortEvents* m_pSP = nullptr;
  CMegSerialPortqv* m_pMegSP = nullptr;
  CString m_strLog;

  afx_msg void OnTimer(UINT_PTR id);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override;
  afx_msg void OnCleanLog();
  DECLARE_MESSAGE_MAP()
};
