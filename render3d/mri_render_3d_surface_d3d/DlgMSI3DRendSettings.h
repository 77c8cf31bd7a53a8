// CDlgMSI3DRendSettings (dialog 6000): the modeless dialog that tunes the surface rendering of
// the facade's current render item: which surfaces are drawn, grid step and local averaging,
// smoothing, the merge with the source image, vertex-colour roles, colours and materials, and
// the normal tools. Every change makes the volume's 3D viewers redraw.
#pragma once

#include "afx/String.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "afxui/ToolTip.h"

#include <functional>

class CAnaDataqv;
class CFaceMsiRndqv;
class CKSRNmlqv;
class CMVBqv;
class CSfcRndqv;

class CDlgMSI3DRendSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgMSI3DRendSettings)

 public:
  enum { IDD = 6000, IDR_MENU = 6001, IDI_ICON = 6002 };
  enum : int {
    IDC_REFRESH_GRID = 6000, IDC_REFRESH_POLYGON = 6001, IDC_REFRESH_VERTEX = 6002, IDC_BASIC_MATERIAL = 6003,
    IDC_REFRESH_MERGE = 6004, IDC_MANAGER = 6005, IDC_SWAP_VERTEX = 6006, IDC_REVERSE_Z = 6007,
    IDC_TRIANGLE_NORMAL = 6008, IDC_FORMAT_MRI = 6009, IDC_SHOW_MRI = 6010, IDC_SHOW_CUT_EDGE = 6011,
    IDC_BASIC_COLOR = 6012, IDC_EDGE_MATERIAL = 6013, IDC_EDGE_VERTEX_COLOR = 6014, IDC_POLYGON = 6017,
    IDC_NORMAL = 6018, IDC_GRID_TRI_NORM = 6019, IDC_FORMAT_EDGE = 6020, IDC_SMOOTH_NOW = 6021,
    IDC_SMOOTH = 6022, IDC_SMOOTH_DISTANCE = 6023, IDC_GRID_SPACE = 6024, IDC_MERGE_SRC = 6025,
    IDC_UPDATE = 6026, IDC_APPLY = 6027, IDC_MERGE_MODE = 6028, IDC_MRI_PERCENT = 6029,
    IDC_SRC_PERCENT = 6030, IDC_VIEW_FAT = 6031, IDC_ROLE_MRI = 6032, IDC_ROLE_EDGE = 6033,
    IDC_EDGE_COLOR = 6034, IDC_STEP = 6035, IDC_AVERAGE = 6036, IDC_SMOOTH_DEGREE = 6037,
    IDC_EDGE_WIDE = 6038,
  };
  enum : UINT {
    ID_SYNCHRONIZE_COLOR = 32771, ID_MATERIAL_MARK1 = 32772, ID_MATERIAL_MARK4 = 32775, ID_EXIT = 32777,
  };

  explicit CDlgMSI3DRendSettings(CWnd* parent = nullptr);
  ~CDlgMSI3DRendSettings() override;

  // Fills the controls from the current item; the title names the list and volume. 0 without
  // a facade, else 1.
  int loadSettings();
  // Reads the controls and writes them into the current item. 0 without a facade or when a
  // control holds a value its check refuses (nothing is written then), else 1.
  int applySettings();

  // The renderer of the facade's current slot; null without facade or for an empty slot.
  CSfcRndqv* current() const;

  CFaceMsiRndqv* m_pFace = nullptr;  // not owned
  CWnd* m_pOwnerWnd = nullptr;       // owner of the sub-dialogs
  int m_bShowMriMsi = 1;
  int m_bShowCutEdge = 0;
  CComboBox m_cbFormatMri, m_cbFormatEdge, m_cbMergeMode, m_cbRoleMri, m_cbRoleEdge, m_cbEdgeColor, m_cbStep,
      m_cbAverage;
  int m_bSmooth = 0;
  int m_nSmoothDegree = 1;  // the range the field accepts, 1 to 9
  double m_dSmoothDistance = 3.0;
  int m_bMergeSrc = 0;
  double m_dMriPercent = 50.0;
  double m_dSrcPercent = 50.0;
  CString m_strTitle = "No data for 3D render settings";
  int m_bViewFat = 0;
  CToolTipCtrl m_toolTip;
  int m_bToolTipOn = 1;
  int m_nEdgeWide = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  afx_msg void OnUpdate();
  afx_msg void OnApply();
  afx_msg void OnShowMri();
  afx_msg void OnShowCutEdge();
  afx_msg void OnRefreshGrid();
  afx_msg void OnRefreshPolygon();
  afx_msg void OnRefreshVertex();
  afx_msg void OnRefreshMerge();
  afx_msg void OnSmooth();
  afx_msg void OnSmoothNow();
  afx_msg void OnChangeSmoothing();
  afx_msg void OnGridSpace();
  afx_msg void OnViewFat();
  afx_msg void OnMergeSrc();
  afx_msg void OnSelchangeMergeMode();
  afx_msg void OnChangeMriPercent();
  afx_msg void OnChangeSrcPercent();
  afx_msg void OnSelchangeFormatMri();
  afx_msg void OnSelchangeFormatEdge();
  afx_msg void OnSelchangeRoleMri();
  afx_msg void OnSelchangeRoleEdge();
  afx_msg void OnSelchangeEdgeColor();
  afx_msg void OnSelchangeStep();
  afx_msg void OnSelchangeAverage();
  afx_msg void OnSwapVertex();
  afx_msg void OnTriangleNormal();
  afx_msg void OnGridTriNorm();
  afx_msg void OnPolygon();
  afx_msg void OnNormal();
  afx_msg void OnBasicColor();
  afx_msg void OnBasicMaterial();
  afx_msg void OnMarkMaterial(UINT id);
  afx_msg void OnEdgeMaterial();
  afx_msg void OnEdgeVertexColor();
  afx_msg void OnSynchronizeColor();
  afx_msg void OnManager();
  afx_msg void OnMenuExit();
  DECLARE_MESSAGE_MAP()

 private:
  // Invalidates the 3D viewers of the volume the current item shows.
  void redraw();
  // The volume of the MRI/MSI data set, else of the cut-edge data set; null for neither.
  CAnaDataqv* structuralVolume() const;
  // The two percentages after one of them changed, the other its complement.
  void complementPercent(bool mriChanged);
  // The vertex format stays: a chosen format only tells which one is supported.
  void refuseFormat(const CComboBox& box);
  // A list's change: reads the controls and, with a renderer and a chosen position, hands the
  // position to `take`, then redraws.
  // A normal tool on the MRI/MSI buffer when it holds vertices; redraws in any case.
  void onMriBuffer(int (CKSRNmlqv::*tool)(CMVBqv*));
  void takeChoice(const CComboBox& box, const std::function<void(CSfcRndqv&, int)>& take);
  // Shows the member values in the controls; the edits' change handlers stay quiet meanwhile,
  // so a half-updated dialog is never read back.
  void showValues();
  bool m_bInitialised = false;
  bool m_bShowing = false;
};
