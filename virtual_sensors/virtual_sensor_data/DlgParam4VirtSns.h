// CDlgParam4VirtSns: the modal dialog "Virtual Sensor Parameters" that edits the position,
// orientation, name and shown flag of one virtual sensor record.
#pragma once

#include "afxui/afxui.h"

class CVirtSnsParamqv;

inline constexpr UINT IDD_DLG_PARAM4VIRTSNS = 4448;
inline constexpr UINT IDC_EDIT_VSPOS_X = 4000;
inline constexpr UINT IDC_EDIT_VSPOS_Y = 4001;
inline constexpr UINT IDC_EDIT_VSPOS_Z = 4002;
inline constexpr UINT IDC_EDIT_VSDIR_X = 4003;
inline constexpr UINT IDC_EDIT_VSDIR_Y = 4054;
inline constexpr UINT IDC_EDIT_VSDIR_Z = 4005;
inline constexpr UINT IDC_EDIT_VSNAME = 4007;
inline constexpr UINT IDC_CHECK_VSSHOW = 4008;
inline constexpr UINT IDC_BTN_VSUPDATE = 3000;
inline constexpr UINT IDC_BTN_VSAPPLY = 3001;
inline constexpr UINT IDI_ICON_PARAM4VIRTSNS = 4056;

class CDlgParam4VirtSns : public CDialog {
  DECLARE_DYNAMIC(CDlgParam4VirtSns)
 public:
  enum { IDD = IDD_DLG_PARAM4VIRTSNS };
  explicit CDlgParam4VirtSns(CWnd* parent = nullptr);
  ~CDlgParam4VirtSns() override;

  // Copies the record's coordinates, name and shown flag into the controls (nothing without one).
  void loadParameters();
  // Reads the controls and writes coordinates, name and shown flag back into the record.
  void storeParameters();

  CVirtSnsParamqv* param = nullptr;  // set by the opener, not owned
  double posX = 0;
  double posY = 0;
  double posZ = 0;
  double dirX = 0;
  double dirY = 0;
  double dirZ = 0;
  CString name;
  BOOL show = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnBtnUpdate() { loadParameters(); }
  void OnBtnApply() { storeParameters(); }
  DECLARE_MESSAGE_MAP()
};
