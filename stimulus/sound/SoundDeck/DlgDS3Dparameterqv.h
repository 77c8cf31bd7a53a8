// CDlgDS3Dparameterqv: edits the 3D buffer and listener records of a 3D stimulus buffer, with
// a test play of the sound as a moving 3D stimulus.
#pragma once

#include "afxui/afxui.h"

class CDirectSnd3DBuffqv;
class CDirectSndDeviceqv;

inline constexpr UINT IDD_DLG_DS3D_PARAMETER = 7003;
inline constexpr UINT IDC_EDIT_DS3D_POS_X = 7062;
inline constexpr UINT IDC_EDIT_DS3D_POS_Y = 7063;
inline constexpr UINT IDC_EDIT_DS3D_POS_Z = 7064;
inline constexpr UINT IDC_EDIT_DS3D_VEL_X = 7065;
inline constexpr UINT IDC_EDIT_DS3D_VEL_Y = 7066;
inline constexpr UINT IDC_EDIT_DS3D_VEL_Z = 7067;
inline constexpr UINT IDC_EDIT_DS3D_CONE_X = 7068;
inline constexpr UINT IDC_EDIT_DS3D_CONE_Y = 7069;
inline constexpr UINT IDC_EDIT_DS3D_CONE_Z = 7070;
inline constexpr UINT IDC_EDIT_DS3D_CONE_INSIDE = 7071;
inline constexpr UINT IDC_EDIT_DS3D_CONE_OUTSIDE = 7072;
inline constexpr UINT IDC_EDIT_DS3D_CONE_VOLUME = 7073;
inline constexpr UINT IDC_EDIT_DS3D_MAX_DISTANCE = 7074;
inline constexpr UINT IDC_EDIT_DS3D_MIN_DISTANCE = 7075;
inline constexpr UINT IDC_COMBO_DS3D_MODE = 7076;
inline constexpr UINT IDC_EDIT_DS3D_LISTENER_POS_X = 7077;
inline constexpr UINT IDC_EDIT_DS3D_LISTENER_POS_Y = 7078;
inline constexpr UINT IDC_EDIT_DS3D_LISTENER_POS_Z = 7079;
inline constexpr UINT IDC_BUTTON_DS3D_TEST = 7080;
inline constexpr UINT IDC_BUTTON_DS3D_STOP = 7081;
inline constexpr UINT IDC_EDIT_DS3D_DISTANCE_FACTOR = 7082;
inline constexpr UINT IDC_EDIT_DS3D_ROLLOFF_FACTOR = 7084;
inline constexpr UINT IDC_EDIT_DS3D_LISTENER_VEL_X = 7086;
inline constexpr UINT IDC_EDIT_DS3D_LISTENER_VEL_Y = 7088;
inline constexpr UINT IDC_EDIT_DS3D_LISTENER_VEL_Z = 7090;
inline constexpr UINT IDC_EDIT_DS3D_TOP_X = 7092;
inline constexpr UINT IDC_EDIT_DS3D_TOP_Y = 7094;
inline constexpr UINT IDC_EDIT_DS3D_TOP_Z = 7096;
inline constexpr UINT IDC_EDIT_DS3D_FRONT_X = 7098;
inline constexpr UINT IDC_EDIT_DS3D_FRONT_Y = 7100;
inline constexpr UINT IDC_EDIT_DS3D_FRONT_Z = 7102;
inline constexpr UINT IDC_EDIT_DS3D_DOPPLER_FACTOR = 7105;

class CDlgDS3Dparameterqv : public CDialog {
  DECLARE_DYNAMIC(CDlgDS3Dparameterqv)
 public:
  enum { IDD = IDD_DLG_DS3D_PARAMETER };
  explicit CDlgDS3Dparameterqv(CWnd* parent = nullptr);
  ~CDlgDS3Dparameterqv() override;

  // The buffer whose set records the fields edit, and its device (neither owned).
  CDirectSnd3DBuffqv* m_pDirectSnd3DBuff = nullptr;
  CDirectSndDeviceqv* m_pDSndDevice = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  // Fields into the set records, the mode from the list text; FALSE when a field is refused.
  BOOL saveFields();
  afx_msg void OnTest();
  afx_msg void OnStop();
  DECLARE_MESSAGE_MAP()
};
