// CDlgSpctmCCShowStdSettings and CDlgSpctmCCShowProSettings: the modeless settings windows of
// the drawer that every cross-channel spectrum window of a facade shares. The standard one sets
// the range of the absolute and polarity views, the professional one the view mode and the
// select and view ranges of the window and peak views. Each repaints the up to 12 windows that
// registered with it on every change.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/Dialog.h"
#include "afxui/ScrollBar.h"

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGSpctmCCDrawqv;
class CMEGSpctmShow2DCCFaceqv;
class CSpctmTrlCCDataqv;

class CDlgSpctmCCShowSettings : public CDialogEx {
 public:
  static constexpr int maxControlledWindows = 12;
  static constexpr int barMax = 1024;  // rangebars::kBarMax
  enum : int {
    IDC_CLASS = 3421, IDC_KIND = 3419, IDC_VIEW_MODE = 3422, IDC_CHANNEL = 3001, IDC_SELECT_LOW = 3352,
    IDC_SELECT_HIGH = 3353, IDC_VIEW_MIN = 3351, IDC_VIEW_MAX = 3350, IDC_TRIAL_MIN = 3355, IDC_TRIAL_MAX = 3356,
    IDC_CHNL_MIN = 3357, IDC_CHNL_MAX = 3364, IDC_LOW_BAR = 3428, IDC_HIGH_BAR = 3431, IDC_COLORS_256 = 3359,
    IDC_COLORS_512 = 3361, IDC_COLORS_768 = 3360, IDC_COLORS_1024 = 3358, IDC_GET_RANGE = 3424,
    IDC_CHANNEL_TO_SELECT = 3427, IDC_REFRESH = 3429, IDC_UPDATE = 3363, IDC_APPLY = 3362,
  };

  CDlgSpctmCCShowSettings(UINT templateId, CWnd* parent) : CDialogEx(templateId, parent) {}
  ~CDlgSpctmCCShowSettings() override;

  // 0 for a null window or one already registered; else it takes the first free slot (1), or,
  // with no slot left, "Spectral settings control maximum 12 windows!" and 0.
  int addControlledWindow(CWnd* window);
  int checkCurrentTrial();
  // Invalidates every visible registered window without erasing.
  void repaintControlledWindows();
  virtual int updateControls() = 0;
  virtual int applyControls() = 0;
  virtual void updateScrollBars() = 0;
  // What a scroll message on bar `id` does (line and page steps, ends, thumb); 0 for another bar.
  virtual int scrollBar(int id, UINT code, UINT pos) = 0;

  CMEGSpctmCCDrawqv* spctmDraw = nullptr;
  CMEGSpctmShow2DCCFaceqv* face = nullptr;
  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* dataSet = nullptr;
  CMDTrialqv* trial = nullptr;
  int dataClass = 0;
  int dataKind = 0;
  int rangeChnl = 0;
  int selChnl = 0;
  double selectLow = 0, selectHigh = 0;
  double trialMin = 0, trialMax = 0;
  double chnlMin = 0, chnlMax = 0;
  int colorStepsRadio = 0;
  int firstUpdate = 1;
  CWnd* ctrlWnds[maxControlledWindows] = {};
  CComboBox classBox, kindBox, channelBox;
  CScrollBar lowBar, highBar;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  // Reads the controls; false (the members as they were) when a typed bound is not finite.
  bool readControls();
  // The class data through the drawer; null without drawer, trial, facade or data, or while a
  // worker rebuilds the dataset.
  CSpctmTrlCCDataqv* classData();
  // The array range of row selChnl and the one-pair range, absolute or signed.
  void arrayRange(CSpctmTrlCCDataqv* data, bool absolute, double& minimum, double& maximum) const;
  void pairRange(CSpctmTrlCCDataqv* data, bool absolute, double& minimum, double& maximum) const;
  // The pairs of the active row whose record is valid, each entry keeping its column as item
  // data (invalid cells are skipped, so the entry index is not the cell).
  void fillChannelList(CSpctmTrlCCDataqv* data);
  void colourRadioFromDrawer();
  int colourStepsFromRadio() const;
  void showValues();
  // After the fields were read: the class or kind chosen in its box (the kind told to the
  // facade), the windows repainted; nothing without a choice.
  void takeChosenClass();
  void takeChosenKind();
  // Both ranges read afresh ("Spectral data range error!?" for an empty one); false without
  // class data.
  bool readBothRanges();
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnChannel();
  afx_msg void OnRefresh();
  afx_msg void OnUpdate();
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()
  bool m_ready = false;  // the controls hold values (set at the end of OnInitDialog)
};

class CDlgSpctmCCShowStdSettings : public CDlgSpctmCCShowSettings {
  DECLARE_DYNAMIC(CDlgSpctmCCShowStdSettings)
 public:
  enum { IDD = 3898 };
  enum : int {
    IDC_POLARITY = 2000, IDC_LOW_TEXT = 2080, IDC_HIGH_TEXT = 2082, IDC_TRIAL_TO_SELECT = 2121,
    IDC_AUTOFIT_TRIAL = 2129, IDC_AUTOFIT_CHANNEL = 2130, IDC_CHECK_SPECTRUM = 2119, IDC_RAW_DATA = 2126,
  };
  explicit CDlgSpctmCCShowStdSettings(CWnd* parent = nullptr);

  int updateControls() override;
  int applyControls() override;
  void updateScrollBars() override;
  int scrollBar(int id, UINT code, UINT pos) override;
  // Select high half the larger magnitude, select low the minimum when it is positive (else 0),
  // into the drawer's standard range. 1.
  int autofitStdRange(double minimum, double maximum);

  int polarity = 1;
  CString lowText, highText;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnClassChange();
  afx_msg void OnKindChange();
  afx_msg void OnPolarity();
  afx_msg void OnEditChange();
  afx_msg void OnGetRange();
  afx_msg void OnTrialToSelect();
  afx_msg void OnChannelToSelect();
  afx_msg void OnAutofitTrial();
  afx_msg void OnAutofitChannel();
  afx_msg void OnCheckSpectrum();
  afx_msg void OnRawData();
  DECLARE_MESSAGE_MAP()

 private:
  // The trial's (pair false) or the channel pair's range, read afresh, as the selection.
  void selectRange(bool pair);
};

class CDlgSpctmCCShowProSettings : public CDlgSpctmCCShowSettings {
  DECLARE_DYNAMIC(CDlgSpctmCCShowProSettings)
 public:
  enum { IDD = 3461 };
  enum : int {
    IDC_LOW_TEXT = 3382, IDC_HIGH_TEXT = 3380, IDC_SUMMARY = 3385, IDC_VIEW_MIN_TEXT = 3002, IDC_VIEW_MAX_TEXT = 3003,
    IDC_WIDTH_BAR = 3436, IDC_VIEW_MIN_BAR = 3386, IDC_VIEW_MAX_BAR = 3438, IDC_TRIAL_TO_VIEW = 3425,
    IDC_TRIAL_TO_SELECT = 3426, IDC_CHANNEL_TO_VIEW = 3430, IDC_AUTOFIT_TRIAL = 3432, IDC_AUTOFIT_CHANNEL = 3433,
  };
  explicit CDlgSpctmCCShowProSettings(CWnd* parent = nullptr);

  int updateControls() override;
  int applyControls() override;
  void updateScrollBars() override;
  int scrollBar(int id, UINT code, UINT pos) override;

  double selectMean = 0;
  double viewMin = 0, viewMax = 0;
  CString lowText, highText, summaryText, viewMinText, viewMaxText;
  CComboBox viewModeBox;
  CScrollBar widthBar, viewMinBar, viewMaxBar;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  int viewMode() const;
  void writeDrawer();
  // Takes a range (array or one-pair, signed) for a button; false with "Spectral data range
  // error!" when it is empty.
  bool buttonRange(bool pair, double& minimum, double& maximum);
  void afterButton();
  // The range buttons: the trial's (pair false) or the channel pair's range read afresh, then
  // taken as the view range, the selection, or the view range with the selection a quarter in
  // from either end (autofit).
  enum class RangeUse { View, Select, Autofit };
  void takeRange(bool pair, RangeUse use);
  afx_msg void OnClassChange();
  afx_msg void OnKindChange();
  afx_msg void OnViewModeChange();
  afx_msg void OnGetRange();
  afx_msg void OnTrialToView();
  afx_msg void OnTrialToSelect();
  afx_msg void OnChannelToSelect();
  afx_msg void OnChannelToView();
  afx_msg void OnAutofitTrial();
  afx_msg void OnAutofitChannel();
  DECLARE_MESSAGE_MAP()
};
