// CDlgLightSetup: the light editor on a light set: type, shading and specular model, the current
// light's range, falloff, attenuations, cones, name and switch, its colours, position and
// direction, the global ambient light and the eye position, most of them live.
#pragma once

#include "afxui/afxui.h"
#include "d3d11gl/D3D11.h"
#include "dxmath/DirectXMath.h"

class CETUPcamera;
class CMLight;
struct MeLIGHT11;

inline constexpr UINT IDD_DLG_LIGHT_SETUP = 107;
inline constexpr int IDC_LIGHT_TYPE = 4004;
inline constexpr int IDC_LIGHT_SHADING = 4005;
inline constexpr int IDC_LIGHT_SPECULAR_MODEL = 4006;
inline constexpr int IDC_LIGHT_RANGE = 158;
inline constexpr int IDC_LIGHT_FALLOFF = 159;
inline constexpr int IDC_LIGHT_ATTENU_CONST = 155;
inline constexpr int IDC_LIGHT_ATTENU_LINE = 161;
inline constexpr int IDC_LIGHT_ATTENU_QUAD = 162;
inline constexpr int IDC_LIGHT_CONE_IN = 156;
inline constexpr int IDC_LIGHT_CONE_OUT = 157;
inline constexpr int IDC_LIGHT_NAME = 163;
inline constexpr int IDC_LIGHT_ON = 125;
inline constexpr int IDC_LIGHT_LINK_CAMERA = 129;
inline constexpr int IDC_LIGHT_DIFFUSE = 122;
inline constexpr int IDC_LIGHT_SPECULAR = 123;
inline constexpr int IDC_LIGHT_AMBIENT = 121;
inline constexpr int IDC_LIGHT_POSITION = 124;
inline constexpr int IDC_LIGHT_DIRECTION = 126;
inline constexpr int IDC_LIGHT_GLOBAL_AMBIENT = 127;
inline constexpr int IDC_LIGHT_EYE_POSITION = 128;
inline constexpr int IDC_LIGHT_APPLY = 160;
inline constexpr int IDC_LIGHT_UPDATE = 4003;

class CDlgLightSetup : public CDialog {
  DECLARE_DYNAMIC(CDlgLightSetup)
 public:
  enum { IDD = IDD_DLG_LIGHT_SETUP };
  explicit CDlgLightSetup(CWnd* parent = nullptr);
  ~CDlgLightSetup() override;

  // The target; the dialog works on its current light (m_nLightEdit limited to 0..7).
  CMLight* m_pLight = nullptr;
  CETUPcamera* m_pCamera = nullptr;  // its eye follows the eye position while linked
  CWnd* m_pWndRedraw = nullptr;
  ID3D11Device* m_pDevice = nullptr;  // kept for the opener
  int m_nLightIndex = 0;              // kept for the opener
  CString m_strTitle;                 // the window text when not empty

  // The controls' values.
  float m_fRange = 0, m_fFalloff = 0;
  float m_fAttenuConst = 0, m_fAttenuLine = 0, m_fAttenuQuad = 0;
  float m_fConeIn = 0, m_fConeOut = 0;  // radians
  CString m_strName;
  int m_bLightOn = 0;
  int m_bLinkCamera = 0;
  CComboBox m_cbType, m_cbShading, m_cbSpecular;

  BOOL OnInitDialog() override;
  // The controls from the current light, the shading settings and the camera link.
  void resetControls();
  // The name, the seven values and the switch into the current light; FALSE (nothing stored)
  // when a field does not parse.
  BOOL applyControls();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnSelchangeType();
  afx_msg void OnSelchangeShading();
  afx_msg void OnSelchangeSpecular();
  afx_msg void OnChangeEdit(UINT id);
  afx_msg void OnLightOn();
  afx_msg void OnLinkCamera();
  afx_msg void OnDiffuse();
  afx_msg void OnSpecular();
  afx_msg void OnAmbient();
  afx_msg void OnPositionDirection();
  afx_msg void OnGlobalAmbient();
  afx_msg void OnEyePosition();
  afx_msg void OnApply();
  afx_msg void OnUpdate();
  DECLARE_MESSAGE_MAP()

 private:
  MeLIGHT11* currentLight() const;
  // UpdateData(FALSE) with the edits' change notices ignored: they would read the controls not
  // yet loaded back over the values being shown.
  void showControls();
  void redraw();
  // A modal colour editor on `colour` (and the light switch when `onOff` is given); everything
  // it changed is put back unless it ends with OK.
  void editColour(DirectX::XMFLOAT4& colour, int* onOff, const char* title);
  void linkEyeToCamera();
  // The position editor of the "Position", "Direction" and "Eye Position" buttons; its result.
  INT_PTR runTranslateSetup(DirectX::XMFLOAT4* position, DirectX::XMFLOAT4* direction, const CString& title);

  bool m_bShowing = true;  // from construction until OnInitDialog has loaded the controls
};
