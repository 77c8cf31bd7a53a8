// CDlgSrcImg3DRendSettingsqv: the modeless settings dialog of the source-image facade: surface or
// shapes, shape kind and size, region mode, smoothing, material, vertex buffer, polygoniser and
// normal settings of the current renderer.
#pragma once

#include "afxui/afxui.h"

class CFaceSrcImg3Dqv;
class CSrcImg3Dqv;

class CDlgSrcImg3DRendSettingsqv : public CDialog {
  DECLARE_DYNAMIC(CDlgSrcImg3DRendSettingsqv)
 public:
  enum { IDD = 1000 };
  enum : int {
    IDC_IMAGES = 1000, IDC_REGION = 1001, IDC_SHAPE_SIZE = 1004, IDC_MATERIAL = 1005, IDC_UPDATE = 1006,
    IDC_APPLY = 1007, IDC_REFRESH = 1008, IDC_CHECK_DATA = 1009, IDC_SHOW_SHAPE = 1013, IDC_SHAPE_KIND = 1014,
    IDC_VERTEX_BUFFER = 1015, IDC_POLYGON = 1016, IDC_NORMAL = 1017, IDC_AUTO_COLOR = 1018,
    IDC_SMOOTH_NOW = 6021, IDC_SMOOTH = 6022, IDC_DISTANCE = 6023, IDC_GRID_SPACE = 6024,
  };
  explicit CDlgSrcImg3DRendSettingsqv(CWnd* parent = nullptr);
  ~CDlgSrcImg3DRendSettingsqv() override;

  // The image list and the current renderer's settings into the controls. 0 without a facade.
  int loadSettings();
  // The controls into the dialog, then show shapes, shape size and auto colour into the current
  // renderer. 1; 0 when the controls do not read.
  int storeSettings();

  CFaceSrcImg3Dqv* m_pFace = nullptr;  // not owned
  CWnd* m_pView = nullptr;             // repainted after changes; not owned
  float m_fShapeSize = 3.0f;
  int m_bShowShape = 0;
  int m_bSmooth = 0;
  double m_dDistance = 0;
  int m_bAutoColor = 0;
  CComboBox m_cbImages, m_cbRegion, m_cbShapeKind;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnSelchangeImages();
  afx_msg void OnSelchangeRegion();
  afx_msg void OnChangeShapeSize();
  afx_msg void OnMaterial();
  afx_msg void OnUpdate();
  afx_msg void OnApply();
  afx_msg void OnRefresh();
  afx_msg void OnCheckData();
  afx_msg void OnSelchangeShapeKind();
  afx_msg void OnVertexBuffer();
  afx_msg void OnPolygon();
  afx_msg void OnNormal();
  afx_msg void OnSmoothNow();
  afx_msg void OnSmooth();
  afx_msg void OnGridSpace();
  DECLARE_MESSAGE_MAP()

 private:
  CSrcImg3Dqv* current() const;
  // Wait cursor, the view invalidated with erase; nothing without a view.
  void redraw();
};
