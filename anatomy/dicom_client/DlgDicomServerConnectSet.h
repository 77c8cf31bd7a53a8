// The connection settings dialog: the server's IPv4 address and port (kept in the profile
// section "DICOM_CLIENT_QV") and the login. The address is entered in the four fields of the
// IP address control 27003. The user name starts from the deployment's
// default login ("USER" of the same section, never written here); the password is asked each
// time and never stored.
#pragma once

#include "afxui/Dialog.h"
#include "afxui/IPAddress.h"


class CDlgDicomServerConnectSet : public CDialog {
  DECLARE_DYNAMIC(CDlgDicomServerConnectSet)
 public:
  enum { IDD = 27006 };
  static constexpr int kAddressEdit = 27003;
  static constexpr int kPortEdit = 27004;
  static constexpr int kUserEdit = 27005;
  static constexpr int kPasswordEdit = 27006;

  explicit CDlgDicomServerConnectSet(CWnd* parent = nullptr);
  ~CDlgDicomServerConnectSet() override;

  // Sets the address control from dotted text of at most 15 characters with four parts or
  // more (the first four used); any other text, or a part above 255, gives 0.0.0.0. 1.
  int setAddressText(const CString& text);

  UINT m_nPort = 999;
  CString m_strUser;
  CString m_strPassword;
  CString m_strAddress;
  CIPAddressCtrl m_address;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
};
