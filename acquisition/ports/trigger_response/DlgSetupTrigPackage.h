// "Setup a Trigger": edits one trigger package's thirteen routes and, on the side, creates,
// sets up and closes the output devices of the trigger/response facade.
#pragma once

#include "afxui/afxui.h"

class CTriggerResponseFace;
class CTriggerPackage;

class CDlgSetupTrigPackage : public CDialog {
  DECLARE_DYNAMIC(CDlgSetupTrigPackage)

 public:
  enum { IDD = 11000 };
  static constexpr int kRoutes = 13;  // NT1-3, PP1-3, SP1-3, USB1-3, Other
  // Per route, in the package's order: setup button, check box, address edit, value edit.
  struct RouteIds {
    int setup, check, address, value;
  };
  static const RouteIds kRouteIds[kRoutes];
  enum : int {
    kIdClosePP1 = 11046,
    kIdClosePP2 = 11045,
    kIdClosePP3 = 11044,
    kIdStatePP1 = 11054,
    kIdStatePP2 = 11055,
    kIdStatePP3 = 11056,
  };

  explicit CDlgSetupTrigPackage(CWnd* parent = nullptr);
  ~CDlgSetupTrigPackage() override;

  // Fills the dialog from the package and the facade's devices; 0 without a package or facade.
  int showTrigPackage();
  // Writes the dialog into the package and the serial devices; 1 (also without a facade).
  int applyTrigPackage();

  int m_bRoute[kRoutes] = {1};
  CString m_sAddress[kRoutes];
  UINT m_nNtValue[3] = {1, 0, 0};  // NT1-NT3
  int m_nPortValue[kRoutes - 3] = {};  // PP1 ... Other
  CString m_sPPState[3] = {"Unknown", "Unknown", "Unknown"};
  CTriggerResponseFace* m_pTrigRespFace = nullptr;  // not owned
  CTriggerPackage* m_pTrigPackage = nullptr;        // not owned

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  // Setup Net/WiFi 1-3: the network pipe of the row's slot (made when empty) and its dialog.
  afx_msg void OnSetupNet(UINT id);
  afx_msg void OnSetupPP(UINT id);
  afx_msg void OnSetupSP(UINT id);
  afx_msg void OnSetupUsb(UINT id);
  afx_msg void OnClosePP(UINT id);
  afx_msg void OnRouteCheck(UINT id);
  afx_msg void OnValueChange(UINT id);
  afx_msg void OnChangeNt1Value();
  afx_msg void OnStateClicked() {}
  DECLARE_MESSAGE_MAP()

 private:
  // Reads the controls once the dialog is up (EN_CHANGE also comes while it is filled).
  BOOL readControls();
  // UpdateData(FALSE) without the edits' change handlers answering it.
  void show();
  // The check box, address and value edit of one route.
  void enableRow(int route, BOOL enable);
  bool m_initialised = false;
  bool m_showing = false;
};
