// "Setup Keyboard Response": the expected key or string of the keypad input-route package and
// which of its four trigger packages are sent.
#pragma once

#include "afxui/afxui.h"

#include <memory>

class CInputRouteTrigPackageqv;
class CTriggerPackageqv;

class CDlgInputRouteTrigKeypad : public CDialog {
  DECLARE_DYNAMIC(CDlgInputRouteTrigKeypad)

 public:
  enum { IDD = 11001 };
  enum : int {
    kIdAnyKey = 11043,  // radio group: Any Key, Specific Key, Entire String, Key(s) in String
    kIdSpecificKey = 11044,
    kIdKeyCode = 11045,
    kIdNoResponse = 11046,
    kIdResponse = 11047,
    kIdResponseMatch = 11048,
    kIdResponseMismatch = 11049,
    kIdEntireString = 11050,
    kIdExpectedString = 11051,
    kIdKeyChar = 11052,
    kIdSendNoResponse = 11053,
    kIdSendResponse = 11054,
    kIdSendMatch = 11055,
    kIdSendMismatch = 11056,
    kIdKeysInString = 11057,
  };

  explicit CDlgInputRouteTrigKeypad(CWnd* parent = nullptr);
  ~CDlgInputRouteTrigKeypad() override;

  // Package -> controls; nothing without a package.
  void showKeypadRoute();
  // Controls -> package.
  void applyKeypadRoute();

  int m_nKeyboardMode = 0;
  UINT m_nKeyCode = 0;
  CString m_sExpectedString = "1234567";
  CInputRouteTrigPackageqv* m_pRoutePackage = nullptr;  // not owned
  CString m_sKeyChar = "1";
  int m_bSend[4] = {};  // no response, response, match, mismatch

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  afx_msg void OnNoResponse();
  afx_msg void OnResponse();
  afx_msg void OnResponseMatch();
  afx_msg void OnResponseMismatch();
  afx_msg void OnChangeKeyChar();
  DECLARE_MESSAGE_MAP()

 private:
  // Makes sure the slot holds a trigger package and opens "Setup a Trigger" on it.
  void setupTrigger(std::unique_ptr<CTriggerPackageqv>& slot);
  // UpdateData(FALSE) without the key edit's change handler answering it.
  void show();
  bool m_initialised = false;
  bool m_showing = false;
};
