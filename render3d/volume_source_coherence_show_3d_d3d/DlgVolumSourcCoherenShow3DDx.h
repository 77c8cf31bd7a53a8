// CDlgVolumSourcCoherenShow3DDx: the modeless "3D Neural Network Viewer" (dialog 9936, menu 9943).
// The panel on the left shows and edits the settings of the drawing control that fills the rest
// of the window, steps and animates the time slices of the current trial's network image, opens
// the region dialog and the image manager, and reports graph measures in the result window.
//
// Up-down controls treat a change of -1 (the upper arrow) as an increase and +1 as a decrease.
#pragma once

#include "afx/String.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "render3d/meg_sensor_source_3d_d3d/SensorViewWindow.h"
#include "render3d/volume_source_coherence_show_3d_d3d/StatVlmSrcCohShow3DDx.h"
#include "ui/RichInfo.h"

#include <cstdint>
#include <memory>

class CDlgNetworkAdvancedSettings;
class CMenu;

inline constexpr UINT IDD_DLG_VOLUM_SOURC_COHEREN_SHOW_3D_DX = 9936;

// The control (m_view), the last mouse point, the size, wheel, cursor and key handling and the
// pointer modes "Normal", "Rotate", "Move" and "Zoom" are those of CSensorViewWindow.
using CDlgVolumSourcCoherenShow3DDxBase = CSensorViewWindow<CDialogEx, CStatVlmSrcCohShow3DDxqv>;

class CDlgVolumSourcCoherenShow3DDx : public CDlgVolumSourcCoherenShow3DDxBase {
 public:
  enum { IDD = IDD_DLG_VOLUM_SOURC_COHEREN_SHOW_3D_DX };
  enum : int { IDC_VIEW = 9907, IDC_SLICE_RANGE = 4000, IDC_SLICE = 4001, IDC_SPIN_SLICE = 4009 };
  enum : int { IDC_RANGE = 9914, IDC_THRESHOLD = 9926, IDC_SPIN_THRESHOLD = 4008, IDC_CONNECT_COUNT = 1000 };
  enum : int { IDC_CONNECT_MAX = 9928, IDC_CONNECT_SIZE = 9931, IDC_SOURCE_SIZE = 9932, IDC_AXIS_SIZE = 9933 };
  enum : int { IDC_AUTOFIT_COLOR = 9922, IDC_AUTOFIT_PLACE = 9929, IDC_SHOW_SOURCES = 9934 };
  enum : int { IDC_CONNECT_DIRECTION = 9927, IDC_CONNECT_COLOR = 9930, IDC_AXES = 9908 };
  enum : int { IDC_AXIS_DIRECTION = 9915, IDC_FIDUCIAL = 9909, IDC_INFORMATION = 9913, IDC_ANIMATE = 9911 };
  enum : int { IDC_UPDATE = 9912, IDC_APPLY = 9910, IDC_ADVANCED = 9916, IDC_GT_STAT = 9917, IDC_GT_ALL = 9918 };
  // Menu commands.
  enum : int { ID_MATERIAL_BASIC = 32773, ID_MATERIAL_POSITIVE = 32776, ID_MATERIAL_NEGATIVE = 32775 };
  enum : int { ID_TOGGLE_SOURCES = 32777, ID_TOGGLE_CONNECT = 32778, ID_REFRESH = 32780, ID_MANAGER = 9954 };
  enum : int { ID_GT_THRESHOLD = 32779, ID_GT_DIRECTION = 32782, ID_GT_PRECISE = 32783 };
  enum : int { ID_UPDATE_DATA = 9958, ID_CONNECT_SIZE = 9951, ID_SOURCE_SIZE = 32771, ID_FONT = 32772 };
  // Commands of the sensor menu that no window of this library shows.
  enum : int { ID_PICK_SENSOR = 9953, ID_CUBE = 9947, ID_BALL = 9948, ID_TORUS = 9950 };
  static constexpr UINT kMenu = 9943;
  static constexpr UINT kIcon = 2000;
  static constexpr UINT kTimerAnimate = 100;

  explicit CDlgVolumSourcCoherenShow3DDx(CWnd* parent = nullptr);
  ~CDlgVolumSourcCoherenShow3DDx() override;

  CStatVlmSrcCohShow3DDxqv& control() { return m_view; }

  // The control's settings and the current image's slice, range and connection count into the
  // panel (the range fitted on the first load). 0 when the binding fails or, with a facade,
  // without a current image.
  int loadSettings();
  // The panel into the control's settings; 0 when a field does not parse (nothing stored) or
  // the binding fails.
  int applySettings();
  // "Refresh": the control's sensor objects made again and its range fitted; a repaint. 1.
  int refreshScene();
  // "Advanced...": the region dialog made on first use and bound to the control and its region
  // (an empty region made when there is none), shown and loaded. 1; 0 when it cannot be made.
  int showAdvanced();
  // The graph-theory report of "GT SW Stat" (false) or "GT SW ALL" (true) into the result
  // window; 0 when nothing was reported.
  int reportGraphTheory(bool allSeeds);
  // Check marks of the menu items that show switches and the pointer mode.
  void updateMenuChecks(CMenu* menu);

  // Panel values.
  CString m_strSliceRange = CString("0");
  int64_t m_llSlice = 0;
  CString m_strRange = CString("0~1");
  double m_dThreshold = 0.5;
  CString m_strConnectCount;
  int64_t m_llConnectMax = 100;
  double m_dConnectSize = 1.0;
  double m_dSourceSize = 3.0;
  double m_dAxisSize = 2.0;
  int m_iAutofitColor = 1;
  int m_iAutofitPlace = 0;
  int m_iShowSources = 0;
  int m_iConnectDirection = 1;
  int m_iConnectColor = 1;
  int m_iAxes = 0;
  int m_iAxisDirection = 0;
  int m_iFiducial = 0;
  int m_iInformation = 0;
  CButton m_btnAnimate;
  int m_iFirstLoad = 1;
  uint64_t m_ullTimer = 0;
  // The region dialog, owned; null until the first "Advanced...".
  std::unique_ptr<CDlgNetworkAdvancedSettings> m_pDlgAdvanced;
  // Graph-theory switches; the direction is the control's connect-direction flag.
  int m_iGtThreshold = 1;
  int m_iGtPrecise = 1;
  // The result window of the graph-theory reports.
  CRichInfoqv m_resultWindow;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  afx_msg void OnApply();
  afx_msg void OnUpdate();
  afx_msg void OnAnimate();
  afx_msg void OnAdvanced();
  afx_msg void OnGtStat();
  afx_msg void OnGtAll();
  afx_msg void OnChangeThresholdOrSlice();
  afx_msg void OnChangeConnectSize();
  afx_msg void OnChangeConnectMax();
  afx_msg void OnChangeSourceSize();
  afx_msg void OnChangeAxisSize();
  afx_msg void OnShowSources();
  afx_msg void OnAxisDirection();
  afx_msg void OnDeltaposSlice(NMHDR* header, LRESULT* result);
  afx_msg void OnDeltaposThreshold(NMHDR* header, LRESULT* result);
  afx_msg void OnRefresh();
  afx_msg void OnManager();
  afx_msg void OnMaterialBasic();
  afx_msg void OnMaterialPositive();
  afx_msg void OnMaterialNegative();
  afx_msg void OnToggleSources();
  afx_msg void OnToggleConnect();
  afx_msg void OnPointerMode(UINT id);
  afx_msg void OnGtThreshold();
  afx_msg void OnGtDirection();
  afx_msg void OnGtPrecise();
  afx_msg void OnPickSensor();
  afx_msg void OnSensorShape(UINT id);
  afx_msg void OnNoAction() {}
  DECLARE_MESSAGE_MAP()

 private:
  // The value of one edit when it holds a number (no message otherwise).
  bool editNumber(int id, double& value);
  // A positive value of a size edit into the panel value and the control's setting.
  void takePositive(int id, double& panel, double& setting);
};
