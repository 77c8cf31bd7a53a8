// CDlgM3DMaterialSetup: the material editor: its four colours (through the system colour chooser
// or the material's own colour editors), shininess, texture switch, tissue presets and colour-
// enhance mode.
#pragma once

#include "afxui/afxui.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/MeMaterial4CB.h"

class CMMaterial3setup;

inline constexpr UINT IDD_DLG_M3D_MATERIAL_SETUP = 210;
inline constexpr int IDC_MATERIAL_DIFFUSE = 143;
inline constexpr int IDC_MATERIAL_SPECULAR = 144;
inline constexpr int IDC_MATERIAL_AMBIENT = 142;
inline constexpr int IDC_MATERIAL_EMISSION = 141;
inline constexpr int IDC_MATERIAL_PICK_COLOR = 4001;
inline constexpr int IDC_MATERIAL_SHININESS = 4002;
inline constexpr int IDC_MATERIAL_SET_SHININESS = 126;
inline constexpr int IDC_MATERIAL_ALL_DEFAULT = 127;
inline constexpr int IDC_MATERIAL_TISSUE = 4000;
inline constexpr int IDC_MATERIAL_COLOR_ENHANCE = 4005;
inline constexpr int IDC_MATERIAL_USE_TEXTURE = 4006;
inline constexpr int IDC_MATERIAL_APPLY = 4004;
inline constexpr int IDC_MATERIAL_UPDATE = 4003;

class CDlgM3DMaterialSetup : public CDialog {
  DECLARE_DYNAMIC(CDlgM3DMaterialSetup)
 public:
  enum { IDD = IDD_DLG_M3D_MATERIAL_SETUP };
  explicit CDlgM3DMaterialSetup(CWnd* parent = nullptr);
  ~CDlgM3DMaterialSetup() override;

  CMMaterial3setup* m_pMaterial = nullptr;  // the target (any CMMaterialqv)
  CWnd* m_pWndRedraw = nullptr;
  CWnd* m_pWndParent = nullptr;  // where the material's own colour editors open

  // The controls' values.
  float m_fShininess = 0;
  int m_bUseTexture = 0;
  int m_bPickColor = 0;
  CComboBox m_cbTissue, m_cbColorEnhance;

  BOOL OnInitDialog() override;
  // Shininess and texture switch from the material; both lists filled and set to the tissue
  // type and the colour-enhance mode.
  void resetControls();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnDiffuse();
  afx_msg void OnSpecular();
  afx_msg void OnAmbient();
  afx_msg void OnEmission();
  afx_msg void OnSetShininess();
  afx_msg void OnAllDefault();
  afx_msg void OnSelchangeTissue();
  afx_msg void OnSelchangeColorEnhance();
  afx_msg void OnCheck();
  afx_msg void OnApply();
  afx_msg void OnUpdate();
  DECLARE_MESSAGE_MAP()

 private:
  // With "Pick Color" on, the system colour chooser on the colour; else the material's own
  // editor of that colour.
  void editColour(DirectX::XMFLOAT4 MeMaterial4CB::*colour, int (CMMaterial3setup::*ownEditor)(CWnd*));
  BOOL applyControls();
  void redrawErased();
};
