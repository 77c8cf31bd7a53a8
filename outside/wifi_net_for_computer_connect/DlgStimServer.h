// CDlgStimServer: the set-up of the network trigger server: bind address and port, Listen and
// Close, and the server's state.
#pragma once

#include "afxui/afxui.h"

class CStimWinsockServerqv;

class CDlgStimServer : public CDialog {
  DECLARE_DYNAMIC(CDlgStimServer)
 public:
  enum { IDD = 102 };
  enum : int { kIdAddress = 1001, kIdPort = 1002, kIdListen = 1003, kIdClose = 1004, kIdState = 1005 };
  // The state text is refreshed by this timer while the dialog is open.
  static constexpr UINT_PTR kStateTimer = 1;
  static constexpr UINT kStateTimerMs = 200;

  CDlgStimServer(CStimWinsockServerqv& server, CWnd* parent = nullptr);

  CString m_sAddress;
  int m_nPort = 0;

  // "Closed", "Listening on <address>:<port>, no client" or "..., client connected".
  CString stateText() const;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnListen();
  afx_msg void OnClose();
  afx_msg void OnTimer(UINT_PTR id);
  void showState();
  DECLARE_MESSAGE_MAP()

 private:
  CStimWinsockServerqv& m_server;
  CString m_sFailure;  // why the last Listen did not open, until the next one
};
