// The material dialogs: the buttons that open each colour editor (CDlgMaterialSettings),
// colour-material tracking (CDlgColorMaterialSettings), transparency (CDlgMatTransparency) and
// the tissue presets (CDlgBiotissueS). Each edits the material live and repaints the view.
#pragma once

#include "afxui/afxui.h"

class CGLmaterialqv;

inline constexpr UINT IDD_GL_MATERIAL_SETTINGS = 110;
inline constexpr UINT IDD_GL_COLOR_MATERIAL = 111;
inline constexpr UINT IDD_GL_MAT_TRANSPARENCY = 114;
inline constexpr UINT IDD_GL_BIOTISSUE = 115;

class CDlgMaterialSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgMaterialSettings)
 public:
  enum { IDD = IDD_GL_MATERIAL_SETTINGS };
  enum : int { IDC_AMBIENT = 142, IDC_DIFFUSE = 143, IDC_SPECULAR = 144, IDC_EMISSION = 141, IDC_SHININESS = 126,
               IDC_ILLUMINATION = 125, IDC_ALL_DEFAULT = 127 };
  explicit CDlgMaterialSettings(CWnd* parent = nullptr);

  CGLmaterialqv* material = nullptr;  // not owned
  CWnd* viewWindow = nullptr;         // not owned

 protected:
  afx_msg void OnButton(UINT id);
  DECLARE_MESSAGE_MAP()
};

class CDlgColorMaterialSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgColorMaterialSettings)
 public:
  enum { IDD = IDD_GL_COLOR_MATERIAL };
  enum : int { IDC_COLOR_MATERIAL = 145, IDC_FACE_DEFAULT = 146, IDC_FACE_FRONT = 147, IDC_FACE_BACK = 148,
               IDC_MODE_AMBIENT = 149, IDC_MODE_DIFFUSE = 150, IDC_MODE_SPECULAR = 151, IDC_MODE_EMISSION = 152,
               IDC_MODE_DEFAULT = 153 };
  explicit CDlgColorMaterialSettings(CWnd* parent = nullptr);

  CGLmaterialqv* material = nullptr;  // not owned
  CWnd* viewWindow = nullptr;         // not owned
  int m_colorMaterial = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnColorMaterial();
  afx_msg void OnFace(UINT id);
  afx_msg void OnMode(UINT id);
  DECLARE_MESSAGE_MAP()
};

class CDlgMatTransparency : public CDialog {
  DECLARE_DYNAMIC(CDlgMatTransparency)
 public:
  enum { IDD = IDD_GL_MAT_TRANSPARENCY };
  enum : int { IDC_TRANSPARENCY = 163, IDC_ENABLE = 161 };
  explicit CDlgMatTransparency(CWnd* parent = nullptr);

  CGLmaterialqv* material = nullptr;  // not owned; its `blending` and the alpha of `currentColor`
  CWnd* viewWindow = nullptr;         // not owned
  int m_enable = 0;                   // the box's first state (the opener gives `blending`)
  int m_transparency = 0;             // 0..100

  // The controls into the material and the window repainted.
  void apply();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnEnable() { apply(); }
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar) { apply(); }
  DECLARE_MESSAGE_MAP()
};

class CDlgBiotissueS : public CDialog {
  DECLARE_DYNAMIC(CDlgBiotissueS)
 public:
  enum { IDD = IDD_GL_BIOTISSUE };
  enum : int { IDC_TISSUE = 165, IDC_DEFINE = 167 };
  explicit CDlgBiotissueS(CWnd* parent = nullptr);

  CGLmaterialqv* material = nullptr;  // not owned
  CWnd* viewWindow = nullptr;         // not owned

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnSelectTissue();
  afx_msg void OnDefine();
  DECLARE_MESSAGE_MAP()
};
