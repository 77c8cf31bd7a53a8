// CDlgSerialPortDcbFlowCtl: every member of a port's DCB (line parameters, hardware and
// software flow control, special characters), written back into the DCB the port holds.
#pragma once

#include "acquisition/ports/serial_port/DlgSerialPortPorts.h"
#include "afxui/afxui.h"

class CDlgCommPropt;

class CDlgSerialPortDcbFlowCtl : public CDialog {
  DECLARE_DYNAMIC(CDlgSerialPortDcbFlowCtl)
 public:
  enum { IDD = 3506 };
  enum : int {
    kIdBaud = 3598, kIdParity = 3594, kIdDataBits = 3597, kIdStopBits = 3592, kIdSpare = 3593,
    kIdRtsControl = 3595, kIdDtrControl = 3596,
    kIdContinueOnXoff = 3621, kIdOutX = 3619, kIdInX = 3620, kIdDsrSense = 3625, kIdDsrOut = 3626,
    kIdCtsOut = 3627, kIdXonLim = 3575, kIdXoffLim = 3577, kIdXoffChar = 3578, kIdXonChar = 3576,
    kIdBinary = 3650, kIdNull = 3628, kIdErrorReplace = 3630, kIdParityCheck = 3649, kIdAbortOnError = 3629,
    kIdErrorChar = 3579, kIdEofChar = 3580, kIdEvtChar = 3581, kIdBufInfo = 3582,
    kIdSetOpenCom = 3647, kIdGetOpenCom = 3646, kIdGetBufInfo = 3645, kIdCommPropt = 3651,
    kIdXonXoff = 3635, kIdDtrDsr = 3648, kIdNone = 3644, kIdRtsCts = 3642,
  };
  explicit CDlgSerialPortDcbFlowCtl(CWnd* parent = nullptr);
  ~CDlgSerialPortDcbFlowCtl() override;

  // List position of a baud rate (-1: not in the list) and back (no position: 115200).
  static int baudToIndex(DWORD baud);
  static DWORD indexToBaud(int index);

  // The port's held DCB, refreshed from the device; null without a port or DCB.
  DCB* getPortDcb();
  int showDcb();
  int applyDcb();
  int suggestXonXoffLimits();
  void onParitySelChange();
  // Also destroys the properties dialog.
  BOOL DestroyWindow() override;

  BOOL m_bMegSP = FALSE;
  CSerialPortqv5PortEvents* m_pSP = nullptr;
  CMegSerialPortqv* m_pMegSP = nullptr;

  // List choices (-1: none).
  int m_baud = -1, m_parity = -1, m_dataBits = -1, m_stopBits = -1, m_spare = -1, m_rts = -1, m_dtr = -1;
  UINT m_xonLim = 0;
  UINT m_xoffLim = 0;
  BYTE m_xoffChar = 0;
  BYTE m_xonChar = 0;
  int m_fBinary = 0, m_fOutxCtsFlow = 0, m_fOutxDsrFlow = 0, m_fTXContinueOnXoff = 0, m_fOutX = 0, m_fNull = 0,
      m_fErrorChar = 0, m_fDsrSensitivity = 0, m_fInX = 0, m_fParity = 0, m_fAbortOnError = 0;
  UINT m_errorChar = 0;
  BYTE m_eofChar = 0;
  BYTE m_evtChar = 0;
  CString m_strBufInfo;
  CDlgCommPropt* m_pDlgCommProp = nullptr;
  // The held DCB of a second-family port while the dialog edits it.
  DCB m_spDcb{};

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnSetOpenCom();
  afx_msg void OnGetOpenCom();
  afx_msg void OnGetBufInfo();
  afx_msg void OnCommPropt();
  afx_msg void OnXonXoff();
  afx_msg void OnDtrDsr();
  afx_msg void OnNone();
  afx_msg void OnRtsCts();
  afx_msg void OnApplyWhenDcb();
  afx_msg void OnBaudChange();
  afx_msg void OnParityChange();
  // The DCB the port holds (no device read); null without a port.
  const DCB* heldDcb() const;
  // Shows the members in the controls; their change notifications are not taken as edits.
  void showControls();
  // The port's properties into `out`; false (after the message) on failure.
  bool readProperties(COMMPROP& out);
  // Presets: the characters cleared, then the DCB and the properties read; false when either fails.
  bool presetStart(DCB& dcb, COMMPROP& props);
  DECLARE_MESSAGE_MAP()
};
