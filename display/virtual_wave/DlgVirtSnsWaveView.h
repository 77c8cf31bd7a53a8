// CDlgVirtSnsWaveView and CDlgVirtSnsWaveViewerqv: the modeless, resizable viewer of one virtual
// wave set. It hosts the wave window, offers scales, paging, a scroll bar, mouse tools and
// animation, opens the show settings and channel selection dialogs, and reaches the processing
// of the wave set (montages, amplification, show and hide, measures, export, transfer and the
// statistics) through its menu.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "afxui/ScrollBar.h"
#include "display/virtual_wave/StatVirtSnsWave.h"

class CArrayMEDataSetqv;
class CFaceVirtChnlWaveqv;
class CFaceVirtualSensorAnalysisqv;
class CMDTrialqv;
class CMEGDataqv;
class CRichInfoqv;
struct NMHDR;

namespace vswave {
// Controls of the viewer.
enum : int {
  IDC_DATASETS = 2113, IDC_TRIALS = 2117, IDC_MODE = 2118, IDC_COLUMNS = 2119,
  IDC_AMPLITUDE = 1001, IDC_AMPLITUDE_SPIN = 2076, IDC_HORIZONTAL = 1002, IDC_HORIZONTAL_SPIN = 2074,
  IDC_SET_PEN = 2034, IDC_REFRESH = 2033, IDC_SELECT = 2029, IDC_NORMAL = 2025, IDC_MOVE_TIME = 2024,
  IDC_MOVE_BASELINE = 2021, IDC_MEASURE = 2026, IDC_FORWARD = 2027, IDC_STOP = 2031, IDC_BACKWARD = 2028,
  IDC_MANAGER = 2035, IDC_RESET = 2030, IDC_CURRENT_OFF = 2036, IDC_WAVE_WINDOW = 2038, IDC_SCROLL = 1000,
  IDC_FIRST_PAGE = 1009, IDC_PREVIOUS_PAGE = 1010, IDC_CENTRE = 1011, IDC_NEXT_PAGE = 1013, IDC_LAST_PAGE = 1012,
  IDC_SET = 1014, IDC_NAV_SAMPLE = 1003, IDC_NAV_LATENCY = 1004, IDC_NAV_PAGE = 1005, IDC_NAV_PAGES = 1006,
};
// Menu 1000 and its commands, the context menu 1001, the icon and the tool cursors.
enum : UINT {
  IDM_VIEWER = 1000, IDM_VIEWER_CONTEXT = 1001, IDI_VIEWER = 1002,
  IDR_CURSOR_MOVE_TIME = 110, IDR_CURSOR_MOVE_BASELINE = 114, IDR_CURSOR_MEASURE = 226,
  ID_EXPORT_ALL = 32776, ID_EXPORT_SELECT = 32777, ID_TRANSFER_SEEG = 32779, ID_TRANSFER_IEEG = 32780,
  ID_TRANSFER_EEG = 32778, ID_DC_OFFSET_ALL = 32772, ID_DC_OFFSET_SELECT = 32773, ID_REMOVE_AVERAGE = 32781,
  ID_TEMPORAL_NORMALIZE = 32809, ID_LOAD_RAW = 32774, ID_SETUP_PARAMETERS = 32789, ID_FOCAL_AMPLIFY = 32791,
  ID_FOCAL_PRIMARY = 32806, ID_FOCAL_MIRROR = 32797, ID_FOCAL_SURROUND = 32807, ID_FOCAL_PEAK = 32808,
  ID_MONTAGE_1_N_1 = 32782, ID_MONTAGE_N_1 = 32783, ID_MONTAGE_PICK = 32784, ID_MONTAGE_FIRST_LAST = 32790,
  ID_MONTAGE_PAIR = 32792, ID_SPATIAL_MIRROR = 32793, ID_SPATIAL_SURROUND4 = 32796, ID_SPATIAL_NEIGHBOR2 = 32794,
  ID_SPATIAL_NEIGHBOR4 = 32795, ID_MONTAGE_VISIBLE = 32785, ID_MONTAGE_EXCLUDE_AVERAGE = 32786,
  ID_WEIGHT_UP = 32787, ID_WEIGHT_DOWN = 32788, ID_SETUP_SHOW = 32814, ID_SHOW_ALL = 32798, ID_HIDE_ALL = 32799,
  ID_SHOW_PRIMARY = 32800, ID_SHOW_SECONDARY = 32801, ID_HIDE_SEEG = 32803, ID_HIDE_MIRROR = 32804,
  ID_HIDE_SURROUND = 32805, ID_SHARE_PEN = 32811, ID_HIGHLIGHT = 32810, ID_STATISTICS = 32812,
  ID_BRAIN_LABELS = 32813,
};
// The animation timers: forward and backward.
inline constexpr UINT_PTR kTimerForward = 101;
inline constexpr UINT_PTR kTimerBackward = 102;
// The result window the measurements are written to, one for the process.
CRichInfoqv& measureResults();
}  // namespace vswave

class CDlgVirtSnsWaveView : public CDialogEx {
  DECLARE_DYNAMIC(CDlgVirtSnsWaveView)
 public:
  enum { IDD = 5106 };

  explicit CDlgVirtSnsWaveView(CWnd* parent = nullptr);
  ~CDlgVirtSnsWaveView() override;

  // Refreshes the drawer's binding and copies its four pointers; 1 when a wave set is bound.
  int updateData();
  // The dataset, trial, mode and column boxes from the list, the dataset and the drawer.
  int fillCombos();
  // The navigation fields and the scroll bar from the drawer's view; written to the controls.
  int refreshNavigation();
  // The first sample from the navigation field edited last, then a redraw.
  int applyNavigation();
  // The scroll bar's range, page and position for the drawer's view.
  void setupScrollBar();
  // The drawer of the wave window (owned by the display facade); null before the facade binds it.
  CDrawVirtSnsWaveqv* drawer() const { return waveWindow.drawer; }

  CStatVirtSnsWaveqv waveWindow;
  CFaceVirtualSensorAnalysisqv* analysisFace = nullptr;  // not owned
  CArrayMEDataSetqv* dataSetList = nullptr;
  CMEGDataqv* dataSet = nullptr;
  CMDTrialqv* trial = nullptr;
  CFaceVirtChnlWaveqv* waveSet = nullptr;
  double amplitudeScale = 1.0;
  double horizontalScale = 1.0;
  double scrollScale = 1.0;
  INT64 scrollRange = 32000;
  CPoint lastMousePoint;
  INT64 timerId = 0;
  INT32 timerInterval = 100;
  INT32 animateStep = 10;
  INT32 navigateFromStart = 0;
  INT32 lastNavigationEdit = 0;
  INT64 navSample = 0;
  double navLatency = 0;
  INT32 navPage = 0;
  INT32 navPageCount = 0;
  CString title = CString("Virtual Sensor/electrode Wave Viewer (ID:0)");
  CComboBox dataSetCombo, trialCombo, modeCombo, columnCombo;
  CScrollBar scrollBar;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // The viewer hides instead of closing; it keeps its state for the next showing.
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnChangeNavSample();
  afx_msg void OnChangeNavLatency();
  afx_msg void OnChangeNavPage();
  afx_msg void OnSet();
  afx_msg void OnSetupShow();
  DECLARE_MESSAGE_MAP()

  // The mode box refilled for the drawer's display mode (columns: seven entries, overlay: "All").
  void fillColumnCombo();
  // The longest channel of the wave set, 0 without one.
  INT64 longestChannel();
  // The dialog's own writes to its controls send EN_CHANGE too; those are not the user's edits.
  bool m_writing = false;
};

class CDlgVirtSnsWaveViewerqv : public CDlgVirtSnsWaveView {
  DECLARE_DYNAMIC(CDlgVirtSnsWaveViewerqv)
 public:
  explicit CDlgVirtSnsWaveViewerqv(CWnd* parent = nullptr) : CDlgVirtSnsWaveView(parent) {}
  ~CDlgVirtSnsWaveViewerqv() override = default;

  // The checks and grey states of the menu from the wave set's flags.
  void updateMenuStates();
  // "Statistical Analysis": the statistics dialog of the bound wave set; 0 when it cannot open.
  int openStatistics();

 protected:
  BOOL OnInitDialog() override;
  afx_msg LRESULT OnWavePainted(WPARAM, LPARAM);
  afx_msg void OnAmplitudeSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnHorizontalSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnRefresh();
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnPaging(UINT id);
  afx_msg void OnTool(UINT id);
  afx_msg void OnForward();
  afx_msg void OnBackward();
  afx_msg void OnStop();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSelchangeTrial();
  afx_msg void OnSelchangeMode();
  afx_msg void OnSelchangeColumns();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  // The menu shows the bound wave set's flags as they are when it opens.
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnCurrentEffectOff();
  afx_msg void OnManager();
  afx_msg void OnSetPen();
  afx_msg void OnSelectChannels();
  afx_msg void OnProcess(UINT id);
  afx_msg void OnTransfer(UINT id);
  afx_msg void OnExport(UINT id);
  afx_msg void OnMontageSettings();
  afx_msg void OnMontageFlags(UINT id);
  afx_msg void OnMontageWeight(UINT id);
  afx_msg void OnShowHide(UINT id);
  afx_msg void OnDrawerToggle(UINT id);
  afx_msg void OnStatistics();
  afx_msg void OnBrainLabels();
  DECLARE_MESSAGE_MAP()

 private:
  // The scales into the wave set and the drawer, then a full redraw.
  void applyScales();
  void redrawAll() { waveWindow.redrawAll(); }
  // A dialog point in the wave window's client coordinates; false when it is outside every
  // child control or no wave set is bound.
  bool toWaveWindow(CPoint dialogPoint, CPoint& windowPoint);
  // The wave window's client rectangle.
  CRect waveRect();
  // Makes the coordinate processing object when missing; false after its message.
  bool ensureCoordinateProcess();
  bool m_captured = false;
};
