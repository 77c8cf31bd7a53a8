// CDlgMegCxcTopLink2DMap and CDlgEegCxcTopLink2DMap: the modeless link map windows of the
// cross-channel data, one per data class. The embedded map control draws; the window edits
// its settings, the selected channels and time range of its own class's data, animates the
// time range, fits the threshold to the strongest links and reports the link network's graph
// measures. Both twins behave alike (CDlgCxcTopLink2DMapT); they differ in template, base
// class, map control and the small-world line.
#pragma once

#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "display/cc_wave/CxcCntMap.h"

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMDTrialqv;
class CSnsCohDataqv;
class CRichInfoqv;
class CMEGShowCCData2DFaceqv;
class CDlgMegCxcShowStdSet;

namespace cxclinkdlg {
enum : int {
  IDC_MAIN = 3773, IDC_CROSS_CHANNEL = 3777, IDC_LABEL = 3752, IDC_RADIOLOGY = 3766, IDC_NOSE_UP = 3756, IDC_SENSOR = 3753,
  IDC_SHOW_LINK = 3754, IDC_COLOR_LINK = 3755, IDC_SENSOR_SIZE = 3762, IDC_MAX_LINK = 3759, IDC_THRESHOLD = 3760,
  IDC_SELECT_B = 3758, IDC_SELECT_E = 3757, IDC_TOP = 3761, IDC_RESET = 3764, IDC_GT_SW = 3765, IDC_FORWARD = 3748,
  IDC_BACK = 3749, IDC_FIT_TOP = 3747, IDC_PLAY = 3746, IDC_UPDATE = 3745, IDC_APPLY = 3744, IDC_SETTING = 3750,
  IDC_MAP = 3763,
};
enum : UINT {
  IDM_MAP_MENU = 3772, ID_NORMALIZE = 3812, ID_CHECK_RANGE = 3813, ID_BLACK_PEN = 3814, ID_RED_PEN = 3815,
  ID_BLUE_PEN = 3816, ID_REFRESH = 3817, ID_SHOW_INFO = 3818, ID_GT_THRESHOLD = 3820, ID_GT_PRECISE = 3821,
  ID_GT_ACTIVE_ONLY = 3822,
};
inline constexpr UINT_PTR animationTimer = 100;
// The result windows of the reports, one for the MEG and one for the EEG link windows.
CRichInfoqv& reportWindow(bool eeg);
}  // namespace cxclinkdlg

template <class Base, class Map, bool Eeg>
class CDlgCxcTopLink2DMapT : public Base {
 public:
  explicit CDlgCxcTopLink2DMapT(UINT templateId, CWnd* parent = nullptr) : Base(templateId, parent) {}
  ~CDlgCxcTopLink2DMapT() override;

  int updateControls();
  int applyControls();
  int checkCurrentTrial();
  // The class data of the map's class, through the map's own look-up (no class made current).
  CSnsCohDataqv* classData();

  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* megData = nullptr;
  CMDTrialqv* trial = nullptr;
  CMEGShowCCData2DFaceqv* drawer = nullptr;
  CMEGShowCCData2DFaceqv* face = nullptr;
  CWnd* parentWnd = nullptr;
  Map map;
  CButton playButton;
  CComboBox mainBox, crossBox;
  UINT_PTR timerId = 0;
  double topPercent = 50.0;
  int radiologyCheck = 0, labelCheck = 0, sensorCheck = 0;
  int sensorSize = 6;
  INT64 selectBegin = 0, selectEnd = 2;
  int firstDisplay = 1;
  CString caption = "Waveform CxC TopoLink 2D Map";
  int gtThreshold = 1, gtPrecise = 1, gtActiveOnly = 0;
  // The standard settings (MEG windows only), made on the first "Setting" click; owned.
  CDlgMegCxcShowStdSet* settings = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnMain();
  afx_msg void OnCross();
  afx_msg void OnApply();
  afx_msg void OnViewChecks();
  afx_msg void OnApplyQuiet();
  afx_msg void OnReadAndRepaint();
  afx_msg void OnReadOnly();
  afx_msg void OnUpdate();
  afx_msg void OnFitTop();
  afx_msg void OnForward();
  afx_msg void OnBack();
  afx_msg void OnPlay();
  afx_msg void OnReset() {}
  afx_msg void OnGraphReport();
  afx_msg void OnSetting();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnLButtonDown(WPARAM flags, LPARAM point);
  afx_msg void OnNormalize();
  afx_msg void OnCheckRange();
  afx_msg void OnPen(UINT id);
  afx_msg void OnShowInfo();
  afx_msg void OnGtMode(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  // The largest magnitude at time point 0 without the diagonal; 0 without data.
  double strongest();
  void repaint(bool erase);
  bool m_ready = false;
  bool m_exchanging = false;
  void writeFields();
  // The EEG windows check the three report modes in their menu (kept up to date at once).
  void updateMenuChecks();
};

class CDlgMegCxcTopLink2DMap : public CDlgCxcTopLink2DMapT<CDialog, CStatMEGCClCntMapqv, false> {
  DECLARE_DYNAMIC(CDlgMegCxcTopLink2DMap)
 public:
  enum { IDD = 3717 };
  explicit CDlgMegCxcTopLink2DMap(CWnd* parent = nullptr) : CDlgCxcTopLink2DMapT(IDD, parent) {}

 protected:
  DECLARE_MESSAGE_MAP()
};

class CDlgEegCxcTopLink2DMap : public CDlgCxcTopLink2DMapT<CDialogEx, CStatEEGCxcCntMapqv, true> {
  DECLARE_DYNAMIC(CDlgEegCxcTopLink2DMap)
 public:
  enum { IDD = 3721 };
  explicit CDlgEegCxcTopLink2DMap(CWnd* parent = nullptr) : CDlgCxcTopLink2DMapT(IDD, parent) {}

 protected:
  DECLARE_MESSAGE_MAP()
};
