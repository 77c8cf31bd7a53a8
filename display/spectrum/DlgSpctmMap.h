// The spectral map windows: CDlgSpctmMap holds what the contour field/line windows
// (CDlgMegSpctmContourFieldLine, CDlgEegSpctmContourFieldLine) and the topographic flags
// windows (CDlgMegSpctmTopographicFlags, CDlgEegSpctmTopographicFlags) share: the map control,
// data kind and type, display flags, the mouse work modes on the map, the animation timer, the
// links to the one-channel window and the settings, and the menu commands.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "display/spectrum/StaticSpctmContourMapqv.h"

class CArrayMEDataSetqv;
class CDlgSpctm1C;
class CDlgSpctmShowStdSet;
class CMEGSpctmDrawqv;
class CMEGSpctmShow2DFace;
class CSpctmTrialqv;

namespace spctmmap {
enum : int {
  IDC_FREQ_BEGIN = 2008, IDC_FREQ_END = 2009, IDC_TIME_BEGIN = 2007, IDC_APPLY = 2012, IDC_RESET = 2015,
  IDC_LABEL = 2022, IDC_SENSOR = 2025, IDC_LINK_ONE = 2026, IDC_NOSE_UP = 2027, IDC_SCALE = 2028, IDC_INFO = 2030,
  IDC_AUTOFIT_COLOR = 2032, IDC_SENSOR_SIZE = 2034, IDC_STEP_X = 2035, IDC_STEP_Y = 2036, IDC_THRESHOLD = 2037,
  IDC_LEVELS = 2038, IDC_SPEED = 2039, IDC_TIME_END = 2040, IDC_TIME_RANGE = 2041, IDC_FREQ_RANGE = 2042,
  IDC_REFRESH = 2078, IDC_KIND = 2081, IDC_TYPE = 2083, IDC_FIELD_LINE = 2085, IDC_RADIOLOGY = 2104,
  IDC_MAP = 2107, IDC_SETTINGS = 2109, IDC_GET_SELECT = 2110, IDC_MOVE = 2112, IDC_START = 2114, IDC_PICK = 2115,
  IDC_AUTOFIT = 2118,
};
enum : UINT {
  IDM_FIELD_LINE = 2133, IDM_FLAGS = 2120,
  ID_SHOW_FROM_SENSOR = 2121, ID_LINK_SPECTRAL_ONE = 2119, ID_TIME_FREQ_INFO = 2146,
  ID_SENSOR_WIDE_1 = 2126, ID_SENSOR_WIDE_4 = 2129, ID_TYPICAL_VIEW = 2130, ID_SWITCH_SENSOR_SELECTION = 2131,
  ID_MONO_COLOR = 2133, ID_SPATIAL_COLOR = 2135, ID_SWITCH_SENSOR_VIEW = 2137, ID_SENSOR_NAME_FONT = 2138,
  ID_RIGHT_4 = 2139, ID_LEFT_4 = 2140, ID_ALL_NAME = 2141, ID_SWITCH_FIELD_SCALE = 2142,
  ID_SWITCH_LINE_COLOR = 2152, ID_SET_FRAME_SIZE = 2154, ID_SHOW_HEAD = 2156,
};
// The animation timer.
inline constexpr UINT_PTR animationTimer = 100;
// Timer periods below this would keep the user-interface thread busy.
inline constexpr int minimumPeriodMs = 10;
}  // namespace spctmmap

class CDlgSpctmMap : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSpctmMap)
 public:
  CDlgSpctmMap(UINT templateId, bool eeg, CWnd* parent = nullptr);
  ~CDlgSpctmMap() override;

  // Caption, data type and the range texts from the data; the first call lets the map fit its
  // colours. 1.
  virtual int updateControls();
  // The drawer's window moved by a mouse drag of (dx, dy) points, as each kind of map keeps it.
  virtual int moveWindow(int dx, int dy) = 0;
  // The map's settings as read from the controls, held where every drawing can use them.
  void clampSettings();

  int m_kind = 0;
  int m_type = 0;
  int m_label = 1;
  int m_sensor = 1;
  int m_radiologyFlag = 1;
  int m_sensorSize = 6;
  CButton m_startButton;
  int m_running = 0;
  int m_speed = 100;
  UINT_PTR m_timerId = 0;
  int m_linkOneSpctm = 0;
  CString m_title;
  CPoint m_lastPoint;
  CComboBox m_kindCombo;
  CComboBox m_typeCombo;
  CStaticSpctmContourMapqv m_map;
  int (*m_callback)(int) = nullptr;
  CArrayMEDataSetqv* m_dataSets = nullptr;
  CWnd* m_parentWindow = nullptr;
  CMEGSpctmShow2DFace* m_facade = nullptr;
  CMEGSpctmDrawqv* m_drawer = nullptr;
  CDlgSpctm1C* m_oneChannel = nullptr;
  CDlgSpctmShowStdSet* m_settings = nullptr;
  int m_firstShow = 1;
  bool m_eeg = false;
  // The mouse is held by the window (a press on the map in move mode until its release).
  bool holdsMouse() const;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // The map settings the controls show (only once the map window exists).
  virtual void exchangeMapSettings(CDataExchange* pDX);
  virtual const char* captionPrefix() const = 0;
  // One tick of the animation; false stops it.
  virtual bool animationTick() = 0;
  virtual void startAnimation();

  afx_msg void OnSelchangeKind();
  afx_msg void OnSelchangeType();
  afx_msg void OnRepaintErase();
  afx_msg void OnRepaint();
  afx_msg void OnLinkOne();
  afx_msg void OnSettings();
  afx_msg void OnApply();
  afx_msg void OnRefresh();
  afx_msg void OnReset();
  afx_msg void OnPick();
  afx_msg void OnMove();
  afx_msg void OnAutofit();
  afx_msg void OnStart();
  afx_msg void OnGetSelect();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnWorkModeCommand(UINT id);
  afx_msg void OnSensorWide(UINT id);
  afx_msg void OnNameColour(UINT id);
  afx_msg void OnNameFont();
  afx_msg void OnNameLength(UINT id);
  afx_msg void OnSwitchFieldScale();
  afx_msg void OnNoAction();
  afx_msg LRESULT OnLButtonDown(WPARAM flags, LPARAM point);
  afx_msg LRESULT OnLButtonDblClk(WPARAM flags, LPARAM point);
  afx_msg LRESULT OnMouseMove(WPARAM flags, LPARAM point);
  afx_msg LRESULT OnLButtonUp(WPARAM flags, LPARAM point);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnSize(UINT type, int cx, int cy);
  // The work mode's cursor over the whole window.
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

  CPoint toMap(CPoint dialogPoint) const;
  bool onMap(CPoint mapPoint) const;
  // The map has a current trial and its dataset is not processing.
  bool mapUsable();
  CSpctmTrialqv* kindSpectrum();
  void stopAnimation();
  void setStartText(const char* text);
  void showMembers();
  // Picks the sensor under a map point with the work mode's select and view; 1 when one was hit.
  int pickAt(CPoint mapPoint, bool shift, int mode);
  void repaintSettingsWindows();
  bool m_showing = false;
};

// The contour field/line windows: a field, contour lines or both of the window typed or dragged.
class CDlgSpctmContourFieldLine : public CDlgSpctmMap {
  DECLARE_DYNAMIC(CDlgSpctmContourFieldLine)
 public:
  CDlgSpctmContourFieldLine(UINT templateId, bool eeg, CWnd* parent = nullptr);

  int updateControls() override;
  // The time-frequency window from the drawer, the controls and the map anew.
  int takeWindowFromDrawer();
  int moveWindow(int dx, int dy) override;
  // One step of the sweep through time and frequency with the widths taken at the start.
  int animationStep();

  INT64 m_timeBegin = 0, m_timeEnd = 0, m_freqBegin = 0, m_freqEnd = 0;
  CString m_timeRange = "0~0ms";
  CString m_freqRange = "0~0Hz";
  int m_animatedTimeWidth = 0;
  int m_animatedFreqWidth = 0;
  CComboBox m_fieldLineCombo;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void exchangeMapSettings(CDataExchange* pDX) override;
  const char* captionPrefix() const override { return "Spectral Contourmap"; }
  bool animationTick() override;
  void startAnimation() override;
  afx_msg void OnSelchangeType();
  afx_msg void OnSelchangeFieldLine();
  afx_msg void OnChangeWindow();
  afx_msg void OnSwitchLineColor();
  afx_msg void OnSetFrameSize();
  afx_msg void OnShowHead();
  DECLARE_MESSAGE_MAP()

 private:
  // The range texts and the drawer's window from the window members; the trial's selection
  // too with "Link One Spctm".
  void windowChanged(CSpctmTrialqv* spectrum);
  void writeRangeTexts();
};

class CDlgMegSpctmContourFieldLine : public CDlgSpctmContourFieldLine {
  DECLARE_DYNAMIC(CDlgMegSpctmContourFieldLine)
 public:
  enum { IDD = 2148 };
  explicit CDlgMegSpctmContourFieldLine(CWnd* parent = nullptr) : CDlgSpctmContourFieldLine(IDD, false, parent) {}
};

class CDlgEegSpctmContourFieldLine : public CDlgSpctmContourFieldLine {
  DECLARE_DYNAMIC(CDlgEegSpctmContourFieldLine)
 public:
  enum { IDD = 2149 };
  explicit CDlgEegSpctmContourFieldLine(CWnd* parent = nullptr) : CDlgSpctmContourFieldLine(IDD, true, parent) {}
};

// The topographic flags windows: a small spectrogram of the drawer's window at every sensor.
class CDlgSpctmTopographicFlags : public CDlgSpctmMap {
  DECLARE_DYNAMIC(CDlgSpctmTopographicFlags)
 public:
  CDlgSpctmTopographicFlags(UINT templateId, bool eeg, CWnd* parent = nullptr);
  int moveWindow(int dx, int dy) override;

 protected:
  void exchangeMapSettings(CDataExchange* pDX) override;
  const char* captionPrefix() const override { return "Spectral Topography"; }
  bool animationTick() override;
  DECLARE_MESSAGE_MAP()
};

class CDlgMegSpctmTopographicFlags : public CDlgSpctmTopographicFlags {
  DECLARE_DYNAMIC(CDlgMegSpctmTopographicFlags)
 public:
  enum { IDD = 2146 };
  explicit CDlgMegSpctmTopographicFlags(CWnd* parent = nullptr) : CDlgSpctmTopographicFlags(IDD, false, parent) {}
};

class CDlgEegSpctmTopographicFlags : public CDlgSpctmTopographicFlags {
  DECLARE_DYNAMIC(CDlgEegSpctmTopographicFlags)
 public:
  enum { IDD = 2151 };
  explicit CDlgEegSpctmTopographicFlags(CWnd* parent = nullptr) : CDlgSpctmTopographicFlags(IDD, true, parent) {}
};
