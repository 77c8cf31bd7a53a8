// CDlgVirtSpctmShowStdSet: the modeless window "Standard Display Parameters for 2D Spectrum"
// that sets the value range and the colour count of the virtual spectrum drawer from the ranges
// of the current trial's virtual spectrum set, and repaints the up to 12 windows registered with
// it on every change.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "afxui/ScrollBar.h"

class CArrayMEDataSetqv;
class CFaceVirtChnlSpctmqv;
class CMDTrialqv;
class CMEGDataqv;
class CVirtSpctmDrawqv;
class CVirtSpctmShow2DFace04Setting;

class CDlgVirtSpctmShowStdSet : public CDialogEx {
  DECLARE_DYNAMIC(CDlgVirtSpctmShowStdSet)
 public:
  enum { IDD = 3896 };
  static constexpr int maxWindows = 12;
  enum : int {
    IDC_POLARITY = 2000, IDC_SELECT_LOW = 2057, IDC_SELECT_HIGH = 2058, IDC_TRIAL_MIN = 2059, IDC_TRIAL_MAX = 2060,
    IDC_CHANNEL_MIN = 2061, IDC_COLORS_1024 = 2062, IDC_COLORS_256 = 2063, IDC_COLORS_768 = 2064,
    IDC_COLORS_512 = 2065, IDC_APPLY = 2066, IDC_UPDATE = 2068, IDC_CHANNEL_MAX = 2069, IDC_LOW_TEXT = 2080,
    IDC_HIGH_TEXT = 2082, IDC_KIND = 2112, IDC_UNUSED = 2115, IDC_GET_RANGE = 2118, IDC_CHECK_SPECTRUM = 2119,
    IDC_TRIAL_TO_SELECT = 2121, IDC_CHANNEL_TO_SELECT = 2123, IDC_LOW_BAR = 2124, IDC_REFRESH = 2125,
    IDC_RAW_DATA = 2126, IDC_HIGH_BAR = 2128, IDC_AUTOFIT_TRIAL = 2129, IDC_AUTOFIT_CHANNEL = 2130,
  };

  explicit CDlgVirtSpctmShowStdSet(CWnd* parentWindow = nullptr) : CDialogEx(IDD, parentWindow) {}
  ~CDlgVirtSpctmShowStdSet() override = default;

  // 0 for a null window or one already registered; else it takes the first free slot (1), or,
  // with all 12 taken, "Spectral settings control maximum 12 windows!" and 0.
  int registerWindow(CWnd* window);
  // Reloads the controls from the data (the first successful time) or from the drawer; 0
  // without a set or a drawer, or with an empty data range.
  int resetControls();
  // The controls into the drawer's select range and colour count. 1.
  int applyControls();
  int fetchSpectrumFace();
  // Invalidates every registered window that is visible, without erasing.
  void repaintWindows();

  CVirtSpctmDrawqv* drawer = nullptr;
  CVirtSpctmShow2DFace04Setting* facade = nullptr;
  CArrayMEDataSetqv* dataSetList = nullptr;
  CMEGDataqv* dataSet = nullptr;
  CMDTrialqv* trial = nullptr;
  CFaceVirtChnlSpctmqv* spectrumSet = nullptr;
  int dataKind = 0;
  int showSource = 0;
  int polarityCheck = 1;
  double selectLowValue = 0.0;
  double selectHighValue = 1.0;
  double trialMin = 0.0;
  double trialMax = 0.0;
  double channelMin = 0.0;
  double channelMax = 0.0;
  CString lowText;
  CString highText;
  int colourChoice = 0;
  int firstReset = 1;
  CWnd* windows[maxWindows] = {};

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSelchangeKind();
  afx_msg void OnPolarity();
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnGetDataRange();
  afx_msg void OnSetTrialToSelect();
  afx_msg void OnSetChannelToSelect();
  afx_msg void OnCheckSpectrum();
  afx_msg void OnAutofitTrial();
  afx_msg void OnAutofitChannel();
  afx_msg void OnRawData();
  afx_msg void OnRefresh();
  afx_msg void OnUpdate();
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()

 private:
  // The set found and no worker changing its dataset.
  bool usable();
  // The same for the buttons that recompute the trial's spectra, which say what is missing.
  bool dataToRecompute();
  // UpdateData(TRUE) when the window exists; false when a field did not parse.
  bool takeControls();
  void fillControls();
  // The range over all spectra of the kind into trialMin / trialMax; false with "Spectral data
  // range error!" when it is empty or inverted.
  bool trialRange(int scan);
  // The shown spectrum's range (of absolute values when asked) into channelMin / channelMax;
  // false when the set has none.
  bool channelRange(bool absolute);
  // Select values from a range: high the larger magnitude (halved for a fit), low 0 for a
  // minimum at or below 0, else |minimum|; into the dialog and the drawer.
  void selectFrom(double minimum, double maximum, bool fit);
  void setScrollPositions();
  int scrollSelect(UINT code, UINT pos, CScrollBar* bar, bool low);
  CScrollBar lowBar;
  CScrollBar highBar;
  CComboBox kindCombo;
};
