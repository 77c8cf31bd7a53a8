// CDlgSPcomstate: a port's COMSTAT, line errors and modem lines.
#pragma once

#include "acquisition/ports/serial_port/DlgSerialPortPorts.h"
#include "afxui/afxui.h"

class CDlgSPcomstate : public CDialog {
  DECLARE_DYNAMIC(CDlgSPcomstate)
 public:
  enum { IDD = 3511 };
  enum : int {
    kIdInQue = 3585, kIdOutQue = 3583, kIdErrors = 3544,
    kIdCtsHold = 3633, kIdDsrHold = 3631, kIdRlsdHold = 3623, kIdXoffHold = 3617, kIdXoffSent = 3616,
    kIdEof = 3629, kIdTxim = 3618, kIdCts = 3632, kIdDsr = 3630, kIdRing = 3624, kIdRlsd = 3622,
  };
  explicit CDlgSPcomstate(CWnd* parent = nullptr);

  // Status record, queue counts and error lines (appended); 0 on a failure.
  int showComStat();
  // The four modem lines; 0 on a failure.
  int showModemStatus();
  // Both, then the controls shown: what owners call periodically.
  int refreshStatus();

  DWORD m_dwInQue = 0;
  DWORD m_dwOutQue = 0;
  CString m_strErr;
  int m_status[7] = {};  // COMSTAT bits 0..6
  int m_modem[4] = {};   // CTS, DSR, ring, RLSD
  CSerialPortqv5PortEvents* m_pSP = nullptr;
  CMegSerialPortqv* m_pMegSP = nullptr;
  BOOL m_bMegSP = FALSE;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // The flagged port when present and open; else the message and null.
  bool checkPort();
  DECLARE_MESSAGE_MAP()
};
