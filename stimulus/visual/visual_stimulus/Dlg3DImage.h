// CDlg3DImage: the dialog of a planned 3D image stimulus; it opens and closes, nothing more.
#pragma once

#include "afxui/afxui.h"

// Declares the ids that tie the template, the data exchange and the message map together, and the
// dialog class whose members mirror its controls.
class CStimParaqvVisualqv;

// Used both as the template id and as the id of the icon loaded in OnInitDialog.
inline constexpr UINT IDD_DLG_3D_IMAGE = 19172;
// Control ids must differ within the dialog, since the data exchange and click handling find a
// control by its id alone.
inline constexpr UINT IDC_BUTTON_3D_START = 19001;
inline constexpr UINT IDC_BUTTON_3D_LOAD_MESH = 19004;
inline constexpr UINT IDC_BUTTON_3D_LOAD_IMAGE = 19033;
inline constexpr UINT IDC_BUTTON_3D_FILE = 19057;
inline constexpr UINT IDC_BUTTON_3D_CUBE = 19046;
inline constexpr UINT IDC_BUTTON_3D_SPHERE = 19071;
inline constexpr UINT IDC_BUTTON_3D_CONE = 19045;
inline constexpr UINT IDC_BUTTON_3D_ROD = 19062;
inline constexpr UINT IDC_BUTTON_3D_BASIC_SETUP = 19005;
inline constexpr UINT IDC_EDIT_3D_TRIALS = 19084;
inline constexpr UINT IDC_EDIT_3D_PRESENT_TIME = 19105;
inline constexpr UINT IDC_EDIT_3D_ROTATE_X = 19108;
inline constexpr UINT IDC_EDIT_3D_ROTATE_Y = 19109;
inline constexpr UINT IDC_EDIT_3D_ROTATE_Z = 19110;
inline constexpr UINT IDC_EDIT_3D_STEPS = 19119;
inline constexpr UINT IDC_EDIT_3D_RANGE_MAX = 19132;
inline constexpr UINT IDC_EDIT_3D_RANGE_MIN = 19133;

class CDlg3DImage : public CDialog {
  DECLARE_DYNAMIC(CDlg3DImage)

 public:
  // Lets the constructor hand the template id to CDialog as plain IDD.
  enum { IDD = IDD_DLG_3D_IMAGE };
  explicit CDlg3DImage(CWnd* parent = nullptr);
  ~CDlg3DImage() override;

  CButton m_btnSphere, m_btnRod, m_btn3DFile, m_btnCube, m_btnCone;
  // These integers mirror the edits and take over typed values when a data exchange from the
  // controls succeeds.
  int m_nTrials = 0, m_nPresentTime = 0;
  int m_nRotateX = 0, m_nRotateY = 0, m_nRotateZ = 0;
  int m_nSteps = 0, m_nRangeMax = 0, m_nRangeMin = 0;
  CStimParaqvVisualqv* m_pPara = nullptr;  // no caller sets it

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnBasicSetup();
  DECLARE_MESSAGE_MAP()
};
