// The modeless channel-coherence link windows: CDlgMEGWaveCxcCntmap (dialog 9904) on a MEG link
// view and CDlgEEGWaveCxcCntmap (dialog 9905) on an EEG one, both with menu 9943 and the same
// controls. The window loads its fields from the view, the view base, the current dataset and
// the coherence data of the view's class, applies them back, fills the seed list from the data's
// current row, steps the threshold and the time selection by up-downs, animates the selection on
// timer 100, writes the view's network statistics to its result window and opens the display
// settings dialog 4003. "Exit" and the close box only hide it.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/StaticChnlCoh3D.h"
#include "ui/RichInfo.h"

class CDlgMegCxcShow3DStdSet;
class CMenu;
class CSnsCohDataqv;

class CDlgWaveCxcCntmap : public CDialogEx {
 public:
  enum : int { IDD_MEG = 9904, IDD_EEG = 9905, IDR_MENU = 9943, IDI_ICON = 2000 };
  enum : int {
    IDC_VIEW = 9907, IDC_SEEDS = 4004, IDC_ALL_SENSORS = 4005, IDC_TIME_SLICES = 4000, IDC_SELECT_BEGIN = 4001,
    IDC_SELECT_END = 4002, IDC_DATA_RANGE = 9914, IDC_THRESHOLD = 9926, IDC_CONNECT_MAX = 9928,
    IDC_TOP_PERCENT = 9931, IDC_AUTOFIT_COLOUR = 9922, IDC_AUTOFIT_PLACE = 9929, IDC_SHOW_LINKS = 9927,
    IDC_LINK_COLOUR = 9930, IDC_SHOW_SENSORS = 9969, IDC_MARK_SELECT = 9908, IDC_FIDUCIALS = 9909,
    IDC_ANIMATE = 9911, IDC_APPLY = 9910, IDC_UPDATE = 9912, IDC_FIT_TOP = 9913, IDC_STATISTICS = 9915,
    IDC_SETTINGS = 9916, IDC_SELECT_SPIN = 4009, IDC_THRESHOLD_SPIN = 4007, IDC_SENSOR_COLOUR = 9920,
  };
  enum : int {
    ID_UPDATE_DATA = 9958, ID_REFRESH = 32780, ID_COHERENCE_MANAGER = 9954, ID_SETUP_SENSOR = 9959,
    ID_GRAPH_THRESHOLD = 32772, ID_VIEW_NORMAL = 9944, ID_VIEW_ROTATE = 9945, ID_VIEW_MOVE = 9956,
    ID_VIEW_ZOOM = 9946, ID_PICK_SENSOR = 9953, ID_SENSOR_SIZE = 9949, ID_LINE_WIDTH = 9951,
    ID_SHOW_INFORMATION = 32771, ID_SHAPE_CUBE = 9947, ID_SHAPE_BALL = 9948, ID_SHAPE_TORUS = 9950,
  };
  static constexpr UINT_PTR kAnimationTimer = 100;

  ~CDlgWaveCxcCntmap() override;

  // The view of the window (MEG or EEG).
  virtual CStaticCxcLink3D& linkView() = 0;

  // A plain modeless dialog from the window's template.
  BOOL Create(UINT id, CWnd* parent = nullptr);

  // The settings of the view, its base, the dataset and the class data into the fields and
  // controls; the first load with data fits the view's limits to the data. 1 when the class
  // data was found.
  int loadSettings();
  // The controls into the fields and the fields into the view, its base, the dataset and the
  // class data's time selection. 1 when the class data was found; 0 also when a control does
  // not validate (nothing is applied then).
  int applySettings();
  // The channel names of the class data's current row, in column order, that row's entry
  // selected. 1 with data.
  int fillSeedList();

  // The handlers, public so that the owner and tests drive them as the messages do.
  // An up-down change: -1 (the upper arrow) increases, +1 decreases.
  int spinThreshold(int delta);
  int spinSelect(int delta);
  void onFitTop();
  void onAnimate();
  // One tick of timer 100.
  void animationStep();
  void onNetworkStatistics();
  void onSettings();

  CPoint lastPoint{0, 0};
  CComboBox m_comboSeeds;
  INT32 allSensors = 1;
  CString timeSliceText;
  INT64 selectBegin = 0;
  INT64 selectEnd = 1;
  CString dataRangeText;
  double threshold = 0.5;
  INT64 connectMax = 100;
  double topPercent = 50.0;
  INT32 autofitColour = 1;
  INT32 autofitPlace = 0;
  INT32 showLinks = 1;
  INT32 linkColour = 1;
  INT32 showSensors = 1;
  INT32 markSelect = 0;
  INT32 fiducials = 0;
  CButton m_btnAnimate;
  INT64 animationTimerId = 100;
  INT32 rangePending = 1;
  INT32 graphThreshold = 1;
  CDlgMegCxcShow3DStdSet* m_pSettings = nullptr;  // owned
  // The window the statistics texts are appended to.
  CRichInfoqv m_resultInfo;

 protected:
  explicit CDlgWaveCxcCntmap(UINT id);
  // The window's initial view settings; run by the derived constructors once the view exists.
  void initView();
  // The timer stopped, the settings dialog deleted and the window destroyed; run by the derived
  // destructors while their view still exists.
  void release();
  // The view in its slot of the settings dialog.
  virtual void giveViewTo(CDlgMegCxcShow3DStdSet& settings) = 0;

  // The view's mark-selected switch of its sensor kind (MEG sensor or EEG electrode), which
  // "Mark Select..." and "Pick Sensor" set.
  INT32& markFlag();
  // The class data after refreshing the view's dataset and trial; null without.
  CSnsCohDataqv* classData();
  // The larger magnitude of the data's smallest and largest value off the diagonal over all
  // slices.
  static double largestMagnitude(CSnsCohDataqv& data);
  // The fields into the controls without their change notifications taking them back; the
  // controls into the fields (false when one does not validate).
  void showFields();
  bool takeFields();
  void redraw(bool erase);

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* message) override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  afx_msg void OnApply();
  afx_msg void OnUpdate();
  afx_msg void OnEditChange();
  afx_msg void OnSelchangeSeeds();
  afx_msg void onSpinThreshold(NMHDR* header, LRESULT* result);
  afx_msg void onSpinSelect(NMHDR* header, LRESULT* result);
  afx_msg void OnRefresh();
  afx_msg void OnCoherenceManager();
  afx_msg void OnSetupSensor();
  afx_msg void OnGraphThreshold();
  afx_msg void OnMouseModeCommand(UINT id);
  afx_msg void OnShowInformation();
  afx_msg void OnShapeCommand(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  bool overView(CPoint point);
  CPoint inView(CPoint point);

  // Set while the window fills its own edits.
  bool m_bInitialising = false;
};

class CDlgMEGWaveCxcCntmap : public CDlgWaveCxcCntmap {
 public:
  enum { IDD = IDD_MEG };
  CDlgMEGWaveCxcCntmap() : CDlgWaveCxcCntmap(IDD) { initView(); }
  ~CDlgMEGWaveCxcCntmap() override;
  CStaticCxcLink3D& linkView() override { return m_view; }

  CStaticChnlCoh3DWaveqv m_view;

 protected:
  void giveViewTo(CDlgMegCxcShow3DStdSet& settings) override;
};

class CDlgEEGWaveCxcCntmap : public CDlgWaveCxcCntmap {
 public:
  enum { IDD = IDD_EEG };
  CDlgEEGWaveCxcCntmap() : CDlgWaveCxcCntmap(IDD) { initView(); }
  ~CDlgEEGWaveCxcCntmap() override;
  CStaticCxcLink3D& linkView() override { return m_view; }

  CStaticEegCxc3DWaveqv m_view;

 protected:
  void giveViewTo(CDlgMegCxcShow3DStdSet& settings) override;
};
