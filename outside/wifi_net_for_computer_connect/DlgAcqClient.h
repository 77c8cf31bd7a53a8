// CDlgAcqClient: the settings of the network trigger client: server address, port and the
// receive time-out.
#pragma once

#include "afxui/afxui.h"

class CDlgAcqClient : public CDialog {
  DECLARE_DYNAMIC(CDlgAcqClient)
 public:
  enum { IDD = 101 };
  enum : int { kIdAddress = 1001, kIdPort = 1002, kIdTimeout = 1003 };
  explicit CDlgAcqClient(CWnd* parent = nullptr);

  CString m_sAddress;
  int m_nPort = 0;
  int m_nTimeoutMs = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  DECLARE_MESSAGE_MAP()
};
