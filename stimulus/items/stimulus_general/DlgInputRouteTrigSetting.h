// CDlgInputRouteTrigSetting: the routing switch of the input-route package and the entry to its
// response-to-trigger setup.
#pragma once

#include "afxui/afxui.h"

// Declares a small modal dialog that borrows a face and a package and keeps the check state in a
// public member for its caller.
class CInputRouteTrigPackageqv;
class CTriggerResponseFaceqv;

inline constexpr UINT IDD_DLG_INPUT_ROUTE_TRIG_SETTING = 28501;
inline constexpr UINT IDC_BUTTON_INPUT_ROUTE_SETUP = 28503;
inline constexpr UINT IDC_CHECK_INPUT_ROUTE_ROUTING = 28504;

class CDlgInputRouteTrigSetting : public CDialog {
  DECLARE_DYNAMIC(CDlgInputRouteTrigSetting)

 public:
  enum { IDD = IDD_DLG_INPUT_ROUTE_TRIG_SETTING };
  CDlgInputRouteTrigSetting(CTriggerResponseFaceqv* face = nullptr, CInputRouteTrigPackageqv* pkg = nullptr,
                            int routing = 0, CWnd* parent = nullptr);
  ~CDlgInputRouteTrigSetting() override;

  // An int because DDX_Check works on one; the constructor sets it to 0 or 1, overriding this
  // initializer.
  int m_bRouting = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnRouteSetup();
  DECLARE_MESSAGE_MAP()

 private:
  // Neither pointer is deleted by the dialog, so both objects must outlive it.
  CTriggerResponseFaceqv* m_pFace;
  CInputRouteTrigPackageqv* m_pPackage;
};
