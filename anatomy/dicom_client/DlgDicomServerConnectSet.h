// The connection settings dialog: the server's IPv4 address and port (kept in the profile
// section "DICOM_CLIENT_QV") and the login. The address is typed as dotted text in control
// 27003; every part must be a number from 0 to 255. The user name starts from the deployment's
// default login ("USER" of the same section, never written here); the password is asked each
// time and never stored.
#pragma once

#include "afxui/Dialog.h"

#include <array>
#include <cstdint>
#include <optional>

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

  // The four bytes of a dotted IPv4 address: exactly four decimal parts of 0 to 255.
  static std::optional<std::array<uint8_t, 4>> parseAddress(const CString& text);

  // Shows the address in the address control: the text itself when it is a valid address,
  // else 0.0.0.0; 1.
  int setAddressText(const CString& text);

  UINT m_nPort = 999;
  CString m_strUser;
  CString m_strPassword;
  CString m_strAddress;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
};
