// CDlgSPtimeoutSet: shows and sets a port's time-outs and driver queue sizes.
#pragma once

#include "acquisition/ports/serial_port/DlgSerialPortPorts.h"
#include "afxui/afxui.h"

class CDlgSPtimeoutSet : public CDialog {
  DECLARE_DYNAMIC(CDlgSPtimeoutSet)
 public:
  enum { IDD = 3504 };
  enum : int {
    kIdWriteMultiplier = 3570, kIdWriteConstant = 3571, kIdReadMultiplier = 3580, kIdReadConstant = 3581,
    kIdReadInterval = 3582, kIdInBuf = 3588, kIdOutBuf = 3587, kIdSet = 3680, kIdUpdate = 3682,
  };
  explicit CDlgSPtimeoutSet(CWnd* parent = nullptr);

  int showTimeouts();
  int showBufferSizes();
  int applyTimeouts();
  int applyBufferSizes();

  CSerialPortqv5PortEvents* m_pSP = nullptr;
  CMegSerialPortqv* m_pMegSP = nullptr;
  BOOL m_bMegSP = FALSE;
  UINT m_writeMultiplier = 0;
  UINT m_writeConstant = 0;
  UINT m_readMultiplier = 0;
  UINT m_readConstant = 0;
  UINT m_readInterval = 0;
  UINT m_inBuf = 0;
  UINT m_outBuf = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnSet();
  afx_msg void OnUpdate();
  bool checkPort();
  DECLARE_MESSAGE_MAP()
};
