// CDlgMColor4Vertex: the modeless editor of an output merger's colour sources (where the shaders
// take each material colour from) and its use-vertex-colour switch.
#pragma once

#include "afxui/afxui.h"

struct CB4COLORSRC_OUTMERGE;

inline constexpr UINT IDD_DLG_MCOLOR4VERTEX = 4013;
inline constexpr int IDC_MC4V_DIFFUSE_SOURCE = 4047;
inline constexpr int IDC_MC4V_AMBIENT_SOURCE = 4048;
inline constexpr int IDC_MC4V_SPECULAR_SOURCE = 4049;
inline constexpr int IDC_MC4V_EMISSIVE_SOURCE = 4050;
inline constexpr int IDC_MC4V_USE_VERTEX_COLOR = 4016;
inline constexpr int IDC_MC4V_BUFFER_COLORS = 4051;
inline constexpr int IDC_MC4V_APPLY = 4004;

class CDlgMColor4Vertex : public CDialog {
  DECLARE_DYNAMIC(CDlgMColor4Vertex)
 public:
  enum { IDD = IDD_DLG_MCOLOR4VERTEX };
  explicit CDlgMColor4Vertex(CWnd* parent = nullptr);
  ~CDlgMColor4Vertex() override;

  CB4COLORSRC_OUTMERGE* m_pColorSrc = nullptr;  // the target
  CWnd* m_pWndRedraw = nullptr;                 // invalidated with erase after every change
  unsigned long m_nVtxColorCount = 0;           // colours per vertex of the drawn buffer
  CString m_strLabel;

  int m_bUseVtxColor = 0;
  CComboBox m_cbSource[4];  // diffuse, ambient, specular, emissive

  BOOL OnInitDialog() override;
  // The count and the label that names it: 0 "No color", 1 "Color 1-diffuse", 2 "Color
  // 2-specular", 3 "Colors 1-diffuse 2-Specular", any other "FVF error".
  void setVtxColorCount(unsigned long count);
  // The check box and the four lists from the record, the label from the count.
  void resetControls();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnSelchangeSource(UINT id);
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL applyControls();
  void redrawErased();
};
