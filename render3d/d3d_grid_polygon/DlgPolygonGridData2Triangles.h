// CDlgPolygonGridData2Triangles: the modeless editor of the polygonising facade's method and of
// its polygonisers' cut-point attributes.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"

inline constexpr UINT IDD_DLG_POLYGON_GRID_DATA2TRIANGLES = 7001;

class CFaceGridPolygon;
class CKSR;

class CDlgPolygonGridData2Triangles : public CDialog {
  DECLARE_DYNAMIC(CDlgPolygonGridData2Triangles)
 public:
  enum { IDD = IDD_DLG_POLYGON_GRID_DATA2TRIANGLES };
  enum : int { IDC_POLYGON_MODE = 7004, IDC_EDGE_POINT = 7005, IDC_NML_COLOR = 7006, IDC_SET_TRIANGLE = 7007 };
  enum : int { IDC_INTERP_NORMAL = 7008, IDC_INTERP_COLOR = 7009, IDC_USER_COLOR = 7010 };
  enum : int { IDC_RCOLOR = 7011, IDC_RCOLOR1 = 7012, IDC_RCOLOR2 = 7013 };
  enum : int { IDC_APPLY = 7001, IDC_UPDATE = 7002 };

  explicit CDlgPolygonGridData2Triangles(CWnd* parent = nullptr);

  // The active polygoniser's modes and attributes, and the shared colour ratios, into the
  // controls (only the controls without a facade or an active polygoniser). 1.
  int loadSettings();
  // The interpolation switches into both polygonisers and the colour ratios into the shared
  // statics, then the view repainted. 1; 0 when a field is refused (nothing applied).
  int applySettings();

  CFaceGridPolygon* m_pFace = nullptr;  // set on every show; not owned
  CWnd* m_pParent = nullptr;            // the view repainted after a change; not owned
  CComboBox m_cbPolygonMode, m_cbEdgePt, m_cbNmlColor, m_cbSetTriangle;
  int m_bInterpNormal = 0;
  int m_bInterpColor = 0;
  double m_dRcolor = 0.0;
  double m_dRcolor1 = 0.0;
  double m_dRcolor2 = 0.0;
  int m_bUserSetColor = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelchangePolygonMode();
  afx_msg void OnSelchangeEdgePoint();
  afx_msg void OnSelchangeNmlColor();
  afx_msg void OnSelchangeSetTriangle();
  afx_msg void OnBnClickedApply();
  afx_msg void OnBnClickedUpdate();
  DECLARE_MESSAGE_MAP()

 private:
  // Writes the selected index of `box` into `field` of both polygonisers and repaints, when
  // there is a facade, an item is selected and the box holds at least two items; the index
  // written, else -1.
  int chooseMode(CComboBox& box, int CKSR::*field);
  void repaint();
};
