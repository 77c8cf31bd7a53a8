// CDlgSerialPortSetup4MegEeg: the set-up console of a port of the first family ("MEG/EEG Data
// Acquisition"); its value lists are chosen from and applied to the port's DCB by position.
#pragma once

#include "acquisition/ports/serial_port/DlgSerialPortSetup.h"

class CDlgSerialPortSetup4MegEeg : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSerialPortSetup4MegEeg)
 public:
  enum { IDD = 3516 };
  explicit CDlgSerialPortSetup4MegEeg(CWnd* parent = nullptr);
  ~CDlgSerialPortSetup4MegEeg() override;

  bool applyPortChoices();
  void updateControlStates();
  // "Get DCB": the lists chosen from the port's DCB.
  void getDcbToLists();
  afx_msg void OnTimer(UINT_PTR id);

  BOOL m_bOwnsPort = FALSE;
  BOOL m_bFixedPort = FALSE;
  CString m_portNames[256];
  CMegSerialPortqv* m_pMegSP = nullptr;
  UINT m_resetWaitTime = 15;
  int m_bHardwareHandshaking = 0;
  int m_bResetOnInit = 0;
  UINT m_eventWaitTime = 0;
  int m_bEnableParity = 0;
  UINT_PTR m_timerId = 0;
  UINT m_timerPeriod = 200;
  CButton m_btProperty;
  CStaticSerialPortLog m_stLog;
  CButton m_btClose, m_btOpen;
  CComboBox m_cbPortName, m_cbBaud, m_cbParity, m_cbDataBits, m_cbStopBits;
  CString m_strLog;
  CString m_strCommand;
  CString m_strData;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  void endWith(int result);
  afx_msg void OnOpenPort();
  afx_msg void OnClosePort();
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
  afx_msg void OnEnableParity();
  afx_msg void OnGetDcb();
  afx_msg void OnCancelButton();
  DECLARE_MESSAGE_MAP()
};
