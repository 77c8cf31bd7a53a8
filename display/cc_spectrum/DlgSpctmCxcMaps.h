// The modeless map windows of cross-channel spectra, one of each kind per spectral class: the
// topographic patch map (CDlgSpctmCxcTopoPatch2DMap), the contour map
// (CDlgSpctmCxcContourmap2D) and the link map (CDlgSpctmCxcTopoLink2DMap). They share one frame
// (CDlgSpctmCxcMapFrame): the class, kind and main-channel lists, the view checks that the map
// control reads through pointers, the mouse modes with picking and dragging, Reset, Apply,
// Refresh, the resizing and the animation timer. The contour and link maps also edit the
// selected time and frequency window (CDlgSpctmCxcWindowMapFrame).
#pragma once

#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "display/cc_spectrum/StaticSpctmCCCountmap.h"

class CArrayMEDataSetqv;
class CSpctmTrlCCDataqv;
class CMEGSpctmCCDrawqv;
class CMEGSpctmShow2DCCFaceqv;
class CDlgSpctmCCD1C;
class CDlgSpctmCCShowStdSettings;

namespace spctmcxcdlg {
enum : int {
  IDC_CLASS = 3416, IDC_KIND = 3419, IDC_CHANNEL = 3458, IDC_LABEL = 3337, IDC_SENSOR = 3339, IDC_RADIOLOGY = 3438,
  IDC_NOSE_UP = 3439, IDC_SCALE_BAR = 3341, IDC_INFO = 2047, IDC_AUTOFIT_COLOR = 3340, IDC_STEP_X = 3346,
  IDC_STEP_Y = 3347, IDC_TIME_WIDE = 3348, IDC_FREQ_HIGH = 3349, IDC_SENSOR_SIZE = 3345, IDC_SPEED = 2055,
  IDC_SELECT = 3457, IDC_MOVE = 3455, IDC_CENTER = 3459, IDC_SETTINGS = 3452, IDC_RESET = 3325,
  IDC_AUTOFIT = 2148, IDC_START = 2146, IDC_REFRESH = 3411, IDC_APPLY = 3303, IDC_MAP = 3447,
  IDC_TIME_B = 3004, IDC_TIME_E = 3005, IDC_FREQ_B = 3006, IDC_FREQ_E = 3007, IDC_THRESHOLD = 3008,
  IDC_LEVELS = 3009, IDC_SETTINGS_C = 3010, IDC_TIME_RANGE = 3011, IDC_FREQ_RANGE = 3012, IDC_FIELD = 3104,
  IDC_LINE = 3102, IDC_BOTH = 3105, IDC_NEXT_TIME = 2147, IDC_NEXT_FREQ = 2148, IDC_COLOR_LINK = 3028,
  IDC_LINK_THRESHOLD = 3037, IDC_MAX_LINK = 3036, IDC_TOP = 3038, IDC_FIT_TOP = 3326,
};
inline constexpr UINT_PTR kAnimationTimer = 100;
// The contour window's menu; the spectrum map's menu of another library has the same number.
inline constexpr UINT IDM_CONTOUR_MENU = 2133, ID_SHOW_HEAD_SHAPE = 32774;
}  // namespace spctmcxcdlg

class CDlgSpctmCxcMapFrame : public CDialogEx {
 public:
  CDlgSpctmCxcMapFrame(UINT templateId, CWnd* parent);
  ~CDlgSpctmCxcMapFrame() override;

  // The class data of the dialog's class through the drawer; null without it.
  CSpctmTrlCCDataqv* classData();
  // Makes the point (control coordinates) pick a sensor; 1 when one was picked.
  int pickAt(CPoint controlPoint, bool setMain);
  // A drag in move mode from lastPoint to the point: half a pixel a cell, truncated.
  int dragTo(CPoint controlPoint);
  // Starts or stops the animation timer; the button tells the state.
  void toggleAnimation();
  // One tick of the animation timer: the kind's step, or the timer stops ("Start").
  void animationTick();
  // The kind's animation step; false when nothing moved.
  virtual bool animateStep() = 0;
  virtual int updateControls() = 0;
  void repaintMap(bool erase);
  // The main-channel list: one entry per row (its first channel's name, "Wrong Chnl ID" for an
  // index outside the trial), the main row selected.
  void fillRowChannels();
  // Writes the members into the controls; the edits' change handlers ignore what this writes,
  // so a half-written dialog is never read back.
  void writeDialog();
  // "Settings": the linked standard settings bound to this window's drawer, list, class and
  // kind, the map (and the linked one-channel control) registered with it, shown; 0 without it.
  int openSettings();
  // Invalidates, without erasing, every visible window registered with the settings.
  void repaintRegistered();
  // Double click (control coordinates): picks the cross sensor, then shows the linked
  // one-channel window of this class bound to the same drawer; 1 when it was shown.
  int openOneChannelAt(CPoint controlPoint);
  // What a double click on the map does (control coordinates): the patch map opens the
  // one-channel window; the contour and link maps only pick the cross sensor.
  virtual int doubleClickAt(CPoint controlPoint);

  int dataClass = 0;
  int dataKind = 0;
  int showLabel = 0, showSensor = 1, radiologyView = 0;
  int sensorSize = 6;
  int mouseMode = 0;
  int speed = 100;
  int playing = 0;
  UINT_PTR timerHandle = 0;
  CString caption;
  CPoint lastPoint{0, 0};
  int firstDisplay = 1;
  CComboBox classBox, kindBox, channelBox;
  CButton startButton;
  CStaticSpctmCCCountmapqv map;
  CArrayMEDataSetqv* dataSets = nullptr;
  CWnd* viewWnd = nullptr;
  CMEGSpctmShow2DCCFaceqv* face = nullptr;
  CMEGSpctmCCDrawqv* drawer = nullptr;
  int (*callback)(int) = nullptr;
  CDlgSpctmCCD1C* oneChannel = nullptr;  // the linked one-channel window (not owned)
  CDlgSpctmCCShowStdSettings* stdSettings = nullptr;  // linked by the facade (not owned)

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void readDialog();
  bool overMap(CPoint dialogPoint, CPoint& controlPoint);
  afx_msg void OnClass();
  afx_msg void OnKind();
  afx_msg void OnChannel();
  afx_msg void OnViewCheck();
  afx_msg void OnEditChange();
  afx_msg void OnModeSelect();
  afx_msg void OnModeMove();
  afx_msg void OnModeCenter();
  // The cursor of the mouse mode: pick, drag the window, pick the main channel.
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnApply();
  afx_msg void OnRefresh();
  afx_msg void OnStart();
  afx_msg void OnSettings();
  afx_msg LRESULT OnLButtonDblClk(WPARAM flags, LPARAM point);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

  // "<name>: Active  time window" and the like for the spectral class, on the window.
  void showClassCaption(const char* name, int cls);
  // The map's class and kind into the dialog and its lists, the main-channel list filled, the
  // fields written; 1.
  int showMapClass();
  // True once the window is up and not inside one of its own exchanges: an edit's change is typing.
  bool typing() const { return m_ready && !m_exchanging; }

  bool m_ready = false;
  bool m_exchanging = false;
  // Whether a pick repaints the linked one-channel window (the patch map's does).
  bool m_picksRepaintOneChannel = true;
};

// The frame of the contour and link maps, which also edit the class data's selected time and
// frequency window.
class CDlgSpctmCxcWindowMapFrame : public CDlgSpctmCxcMapFrame {
 public:

  CDlgSpctmCxcWindowMapFrame(UINT templateId, CWnd* parent);
  int doubleClickAt(CPoint controlPoint) override;

  INT64 timeBegin = 0, timeEnd = 0, freqBegin = 0, freqEnd = 0;

 protected:
  // "Reset": with a drawer the map repaints without erasing, nothing else.
  afx_msg void OnResetWindowMap();
  void exchangeWindow(CDataExchange* pDX);
  // The class data's selected window into the edits, and the edits into the class data (none
  // without class data).
  void takeWindow(CSpctmTrlCCDataqv& data);
  void selectWindowFromEdits();
  afx_msg void OnWindowEdit();
  DECLARE_MESSAGE_MAP()
};

class CDlgSpctmCxcTopoPatch2DMap : public CDlgSpctmCxcMapFrame {
  DECLARE_DYNAMIC(CDlgSpctmCxcTopoPatch2DMap)
 public:
  enum { IDD = 3463 };
  explicit CDlgSpctmCxcTopoPatch2DMap(CWnd* parent = nullptr);
  int updateControls() override;
  bool animateStep() override;
  // The colour range from the class data's channel array of the kind: stdHigh half the larger
  // magnitude, stdLow the minimum when it is positive. 0 without data.
  int autofitRange();
  void resetWindow();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnReset();
  afx_msg void OnAutofit();
  DECLARE_MESSAGE_MAP()
};

class CDlgSpctmCxcContourmap2D : public CDlgSpctmCxcWindowMapFrame {
  DECLARE_DYNAMIC(CDlgSpctmCxcContourmap2D)
 public:
  enum { IDD = 3900 };
  explicit CDlgSpctmCxcContourmap2D(CWnd* parent = nullptr);
  int updateControls() override;
  int applyControls();
  bool animateStep() override;
  // The grid values, and the contour lines when lines are shown.
  void recompute();
  // The selected time or frequency window one point on; 1 when it moved.
  int stepSelection(bool time);
  void startAnimation();

  double threshold = 0.0;
  int levels = 16;
  int mapType = 0;
  int linkOneSpectrum = 0;
  int noseUpCheck = 1, infoCheck = 0;
  CString timeRange, freqRange;
  INT64 windowWidth = 1, windowHeight = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void setRangeTexts();
  afx_msg void OnKindContour();
  afx_msg void OnChannelContour();
  // Label, Radiology, Sensor and the sensor size repaint without erasing; Nose Up and Info take
  // the dialog into the map first.
  afx_msg void OnViewContour();
  afx_msg void OnSensorSizeContour();
  afx_msg void OnAppliedCheck();
  afx_msg void OnMapType();
  afx_msg void OnThreshold();
  afx_msg void OnLevels();
  afx_msg void OnSpeed();
  afx_msg void OnNextTime();
  afx_msg void OnNextFreq();
  afx_msg void OnApplyContour();
  afx_msg void OnRefreshContour();
  afx_msg void OnShowHeadShape();
  afx_msg void OnStartContour();
  DECLARE_MESSAGE_MAP()
};

class CDlgSpctmCxcTopoLink2DMap : public CDlgSpctmCxcWindowMapFrame {
  DECLARE_DYNAMIC(CDlgSpctmCxcTopoLink2DMap)
 public:
  enum { IDD = 3899 };
  explicit CDlgSpctmCxcTopoLink2DMap(CWnd* parent = nullptr);
  int updateControls() override;
  bool animateStep() override;
  // The link threshold at the top percentage of the largest magnitude over all channels.
  int fitTop();
  int applyLinks();

  int colorLink = 1;
  double linkThreshold = 0.9;
  INT64 maxLinks = 300;
  double topPercent = 90.0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnColorLink();
  afx_msg void OnLinkThreshold();
  afx_msg void OnMaxLink();
  // Speed and Top (%) are only read; Start and Fit Top use them.
  afx_msg void OnReadOnlyEdit();
  afx_msg void OnApplyLinks();
  afx_msg void OnRefreshLinks();
  afx_msg void OnFitTop();
  afx_msg void OnNextTime();
  afx_msg void OnNextFreq();
  DECLARE_MESSAGE_MAP()
};
