// CDlgM3DRenderStateSettings: the engine's modeless render-state panel (lighting, specular and
// normalise switches, cull, shading and fill mode) and the buttons that open the engine's
// rotation, translation, camera, light, material and colour editors.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"

class CM3Dqv;

inline constexpr UINT IDD_DLG_M3D_RENDER_STATE_SETTINGS = 4012;

class CDlgM3DRenderStateSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgM3DRenderStateSettings)
 public:
  enum { IDD = IDD_DLG_M3D_RENDER_STATE_SETTINGS };
  enum : int { IDC_ROTATION = 4035, IDC_TRANSLATION = 4036, IDC_CAMERA = 4037, IDC_LIGHTS = 4038 };
  enum : int { IDC_MATERIALS = 4039, IDC_RS_LIGHT = 4040, IDC_RS_SPECULAR = 4041, IDC_RS_NORMAL = 4042 };
  enum : int { IDC_CULL = 4004, IDC_SHADING = 4005, IDC_FILL = 4006 };
  enum : int { IDC_BACKGROUND_COLOR = 4043, IDC_AMBIENT_COLOR = 4044, IDC_UPDATE = 4003, IDC_APPLY = 4007 };

  explicit CDlgM3DRenderStateSettings(CWnd* parent = nullptr);

  // The switches and modes from the engine; 0 without an engine.
  int resetControls();
  // The three switches into the engine; 0 without an engine or when UpdateData fails.
  int applyControls();

  CM3Dqv* m_pEngine = nullptr;  // not owned
  CWnd* m_pWnd = nullptr;       // the view window: parent of the editors, redrawn; not owned
  int m_bLighting = 1, m_bSpecular = 0, m_bNormalize = 0;
  CComboBox m_cbCull, m_cbShading, m_cbFill;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnBnClickedRotation();
  afx_msg void OnBnClickedTranslation();
  afx_msg void OnBnClickedCamera();
  afx_msg void OnBnClickedLights();
  afx_msg void OnBnClickedMaterials();
  afx_msg void OnBnClickedSwitch();
  afx_msg void OnBnClickedBackgroundColor();
  afx_msg void OnBnClickedAmbientColor();
  afx_msg void OnBnClickedUpdate();
  afx_msg void OnBnClickedApply();
  afx_msg void OnSelchangeCull();
  afx_msg void OnSelchangeShading();
  afx_msg void OnSelchangeFill();
  DECLARE_MESSAGE_MAP()

 private:
  // A usable selection of a box (at least two entries, one chosen) with an engine, the box
  // read; -1 otherwise.
  int chosen(CComboBox& box);
  // After a mode changed: the light's eye follows the camera when switched on; redraw.
  void modeChanged();
  void redraw();
};
