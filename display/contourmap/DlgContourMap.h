// CDlgContourMapMeg and CDlgContourMapEeg: the modeless windows that show the MEG or EEG contour
// map of the current data selection, change its settings at once, animate it through time and
// open the map frame settings. Both behave alike (CDlgContourMapT); they differ in template,
// base class and the channel type the facade gives their map.
#pragma once

#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "display/contourmap/StaticContourMapqv.h"

class CArrayMEDataSetqv;
class CMEGDrawqv;

// Ids of the contour-map windows' controls and menu commands.
namespace contourdlg {
enum : int {
  IDC_FIELD = 3104, IDC_LINE = 3102, IDC_BOTH = 3105,
  IDC_SCALE_2 = 3093, IDC_SCALE_512 = 3095, IDC_SCALE_768 = 3097,
  IDC_SENSOR = 3026, IDC_LABEL = 3025, IDC_RADIOLOGY = 3103, IDC_AUTOFIT = 3024,
  IDC_MAX = 3039, IDC_VIEW = 3041, IDC_LEVEL = 3035,
  IDC_SENSOR_SIZE = 3047, IDC_SELECT_BEGIN = 3048, IDC_SELECT_END = 3049,
  IDC_ANIMATE = 3092, IDC_BEGIN_LATENCY = 3174, IDC_END_LATENCY = 3175,
  IDC_RESET = 3091, IDC_UPDATE = 3015, IDC_APPLY = 3009, IDC_MAP = 3075,
};
enum : UINT {
  IDM_MENU = 3099,
  ID_SHOW_FROM_SENSOR = 3100, ID_SHOW_TIME_INFO = 3115,
  ID_TYPICAL_VIEW = 3127, ID_SWITCH_SENSOR_SELECTION = 3129, ID_SWITCH_SENSOR_VIEW = 3135,
  ID_SENSOR_WIDE_1 = 3122, ID_SENSOR_WIDE_4 = 3125,
  ID_NAME_MONO = 3132, ID_NAME_SPATIAL = 3134, ID_SENSOR_NAME_FONT = 3136,
  ID_NAME_RIGHT_4 = 3138, ID_NAME_LEFT_4 = 3139, ID_NAME_ALL = 3140,
  ID_COLOUR_SCALE = 3143, ID_ELLIPSE_CLIP = 3176, ID_SETUP_PARAMETERS = 3175,
  IDI_MAP_WINDOW = 3128,
  // The cursors over the window in the work modes that switch selection and visibility.
  IDR_CURSOR_SELECTION = 3101, IDR_CURSOR_VISIBILITY = 3133,
};
// The identifier of the animation timer.
inline constexpr UINT_PTR animationTimer = 100;
}  // namespace contourdlg

template <class Base>
class CDlgContourMapT : public Base {
 public:
  explicit CDlgContourMapT(UINT templateId, CWnd* parent = nullptr) : Base(templateId, parent) {}
  ~CDlgContourMapT() override = default;

  // The map state and the dataset's selection into the members and the controls; the window
  // caption shows the grid's size and value range.
  void loadMapSettings();
  // The controls into the members and into the map state (not "Max"), and the selection into
  // the dataset.
  void saveMapSettings();
  // Apply: the settings, then the map rebuilt from nothing and redrawn.
  void onApply();

  CStaticContourMapqv map;
  int mapKind = 0;
  int scale = 1;
  int showSensorsCheck = 0;
  int showNamesCheck = 0;
  int radiologyCheck = 0;
  int autofitCheck = 0;
  double maxValue = 30.0;
  double viewValue = 15.0;
  int levelValue = 16;
  int sensorSize = 3;
  INT64 selectBegin = 0;
  INT64 selectEnd = 0;
  CButton animateButton;
  CString beginLatency = "0ms";
  CString endLatency = "1ms";
  CString caption = "Contour Map";
  UINT_PTR timerId = 0;
  CPoint lastClickPoint;
  // The waveform drawer of the display facade that opened the window (not owned).
  CMEGDrawqv* drawer = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  afx_msg void OnMapType();
  afx_msg void OnColourMode();
  afx_msg void OnSensorChecks();
  afx_msg void OnChangeView();
  afx_msg void OnChangeLevel();
  afx_msg void OnChangeSensorSize();
  afx_msg void OnChangeMax();
  afx_msg void OnChangeSelect();
  afx_msg void OnUpdate();
  afx_msg void OnReset();
  afx_msg void OnAnimate();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg LRESULT OnLButtonDown(WPARAM flags, LPARAM point);
  // The cursor of the work mode that switches sensor selection or visibility over the window.
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnShowFromSensor();
  afx_msg void OnShowTimeInfo();
  afx_msg void OnWorkMode(UINT id);
  afx_msg void OnSensorWide(UINT id);
  afx_msg void OnNameColours(UINT id);
  afx_msg void OnSensorNameFont();
  afx_msg void OnNameLength(UINT id);
  afx_msg void OnColourScale();
  afx_msg void OnEllipseClip();
  afx_msg void OnSetupParameters();

  static const ::afxui::MessageMap* GetThisMessageMap();
  const ::afxui::MessageMap* GetMessageMap() const override;

 private:
  CMEGDataqv* dataset();
  // The dialog's own writes to its controls (UpdateData(FALSE)) send EN_CHANGE too; the change
  // handlers act only on what the user types, so that a half-written form is never read back.
  void showMembers();
  void writeLatencies();
  // A dialog client point in the map control's client coordinates.
  CPoint toMap(CPoint dialogPoint);
};

class CDlgContourMapMeg : public CDlgContourMapT<CDialog> {
  DECLARE_DYNAMIC(CDlgContourMapMeg)
 public:
  enum { IDD = 3147 };
  explicit CDlgContourMapMeg(CWnd* parent = nullptr) : CDlgContourMapT<CDialog>(IDD, parent) {}

 protected:
  DECLARE_MESSAGE_MAP()
};

class CDlgContourMapEeg : public CDlgContourMapT<CDialogEx> {
  DECLARE_DYNAMIC(CDlgContourMapEeg)
 public:
  enum { IDD = 3164 };
  explicit CDlgContourMapEeg(CWnd* parent = nullptr) : CDlgContourMapT<CDialogEx>(IDD, parent) {}

 protected:
  DECLARE_MESSAGE_MAP()
};
