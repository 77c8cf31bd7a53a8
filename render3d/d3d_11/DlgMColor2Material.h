// CDlgMColor2Material: the editor of a material's colour-to-material mapping record (the factor
// and switch per material colour, and the record's fifth int).
#pragma once

#include "afxui/afxui.h"
#include "render3d/d3d_11/MeMaterial4CB.h"

inline constexpr UINT IDD_DLG_MCOLOR2MATERIAL = 4000;
inline constexpr int IDC_MC2M_DIFFUSE = 4007;
inline constexpr int IDC_MC2M_AMBIENT = 4008;
inline constexpr int IDC_MC2M_SPECULAR = 4009;
inline constexpr int IDC_MC2M_EMISSIVE = 4010;
inline constexpr int IDC_MC2M_ENABLE_DIFFUSE = 4011;
inline constexpr int IDC_MC2M_ENABLE_AMBIENT = 4012;
inline constexpr int IDC_MC2M_ENABLE_SPECULAR = 4013;
inline constexpr int IDC_MC2M_ENABLE_EMISSIVE = 4014;
inline constexpr int IDC_MC2M_LIGHT_ON = 4015;
inline constexpr int IDC_MC2M_APPLY = 4004;

class CDlgMColor2Material : public CDialog {
  DECLARE_DYNAMIC(CDlgMColor2Material)
 public:
  enum { IDD = IDD_DLG_MCOLOR2MATERIAL };
  explicit CDlgMColor2Material(CWnd* parent = nullptr);
  ~CDlgMColor2Material() override;

  MCOLOR2MATERIAL* m_pMapColor = nullptr;  // the target
  CWnd* m_pWndRedraw = nullptr;
  MCOLOR2MATERIAL m_map{};  // the controls' values, field for field

  BOOL OnInitDialog() override;
  // The nine controls from the record.
  void resetControls();
  // The nine controls into the record; FALSE (nothing stored) when a factor does not parse.
  BOOL applyControls();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnApply();
  afx_msg void OnLightOn();
  DECLARE_MESSAGE_MAP()
};
