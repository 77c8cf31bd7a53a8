// The quick-connect bar of the DICOM client: "Connect..." (settings dialog, then connect and
// log in), "Close", and "Send" of a find-patient query from the bar's ID and name.
#pragma once

#include "afxui/ControlBar.h"

#include <cstdint>

class CDlgDicomServerConnectSet;
class CMainFramDicomClient;
class CSocketDicomClientqv;

class CDlgToolbar : public CDialogBar {
  DECLARE_DYNAMIC(CDlgToolbar)
 public:
  enum { IDD = 27000 };
  static constexpr int kIdEdit = 27000;
  static constexpr int kNameEdit = 27001;
  static constexpr int kConnectButton = 27002;
  static constexpr int kCloseButton = 27003;
  static constexpr int kSendButton = 27004;

  CDlgToolbar();
  ~CDlgToolbar() override;

  CString m_strPatientName = CString("Name");
  uint32_t m_nPatientID = 1;
  CMainFramDicomClient* m_pFrame = nullptr;       // not owned
  CSocketDicomClientqv* m_pConnection = nullptr;  // not owned

  void onConnect();
  void onClose();
  void onSend();

 protected:
  // Runs the settings dialog modally; IDOK when the user confirmed it.
  virtual INT_PTR runConnectSettings(CDlgDicomServerConnectSet& dialog);
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnConnect() { onConnect(); }
  afx_msg void OnCloseConnection() { onClose(); }
  afx_msg void OnSend() { onSend(); }
  afx_msg LRESULT OnFindReply(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};
