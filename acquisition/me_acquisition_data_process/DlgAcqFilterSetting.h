// The modeless settings dialogs of the real-time filter. Each shows the filter's settings, and
// its apply command hands the edited settings to the filter, which rebuilds its engines between
// two blocks (CAcqFilterqv::requestApply).
#pragma once

#include "afxui/afxui.h"

class CAcqFilterqv;
class CAcqPrcsDataSource;
class CFilterDcLtSetAcqqv;
class CDigitFiltCoefMak;

// The Butterworth dialog; the controls of the four notches, the power line and the offset
// removal are shared with the biquad dialog.
class CDlgAcqFilterButterworthSetting : public CDialogEx {
  DECLARE_DYNAMIC(CDlgAcqFilterButterworthSetting)

 public:
  enum { IDD = 26600 };
  enum : int {
    kIdOrder = 26000,
    kIdApply = 26001,
    kIdDesign = 26002,
    kIdDefault = 26003,
    kIdLowPassOn = 3321,
    kIdLowPass = 3182,
    kIdLowLimit = 3220,
    kIdHighPassOn = 3184,
    kIdHighPass = 3190,
    kIdHighLimit = 3221,
    kIdNotch1On = 3323,    // ... 3326
    kIdNotch1Low = 3222,   // low and high edges in pairs up to 3229
    kIdPowerOn = 3327,
    kIdPowerHz = 3192,
    kIdPowerWidth = 3188,
    kIdHarmonics = 3199,
    kIdPower60 = 3328,
    kIdPower50 = 3329,
    kIdPowerOther = 3334,
    kIdDcOffset = 3262,
    kIdTrend = 3266,
    kIdPerTrial = 3210,
    kIdPerRun = 3212,
    kIdStop = 3330,
    kIdCheckFilters = 32771,
  };
  static constexpr int kNotches = 4;

  explicit CDlgAcqFilterButterworthSetting(CWnd* parent = nullptr) : CDlgAcqFilterButterworthSetting(IDD, parent) {}

  // Shows the settings and the stop flag of the bound filter in the controls.
  void refresh();
  // Writes the controls into a copy of the settings and hands it to the filter. 0 when a field
  // does not parse (nothing is applied) or without a filter or data set.
  int apply();

  CAcqPrcsDataSource* acqData = nullptr;
  CAcqFilterqv* acqFilter = nullptr;
  CWnd* parentWindow = nullptr;
  int firstShow = 1;

  int orderIndex = 1;  // filter order 2 x index + 2
  int lowPassOn = 1;
  double lowPassHz = 30;
  CString lowLimitText;
  int highPassOn = 1;
  double highPassHz = 4;
  CString highLimitText;
  int notchOn[kNotches] = {0, 0, 0, 0};
  double notchLowHz[kNotches] = {55, 0, 0, 0};
  double notchHighHz[kNotches] = {65, 0, 0, 0};
  int powerOn = 0;
  double powerHz = 60;
  double powerWidthHz = 0;
  int harmonics = 3;
  int powerChoice = 0;
  int dcOffsetOn = 0;
  int trendOn = 0;
  int offsetScope = 0;
  int stopCheck = 0;

 protected:
  CDlgAcqFilterButterworthSetting(UINT templateId, CWnd* parent) : CDialogEx(templateId, parent) {}
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // The engine and algorithm kind this dialog applies.
  virtual int engineKind() const { return 1; }
  virtual int algorithmKind() const { return 1; }
  // Writes this dialog's own fields into the settings, or shows them from the settings.
  virtual void storeFields(CFilterDcLtSetAcqqv& st) const;
  virtual void showFields(const CFilterDcLtSetAcqqv& st);
  // The range object of this dialog's template engine.
  virtual CDigitFiltCoefMak* rangeObject();
  // The allowed frequency and width range for the data set's rate (set on the first showing).
  void allowedRange(CDigitFiltCoefMak& range, double& lowHz, double& highHz, double& lowWidth, double& highWidth);

  afx_msg void OnApply();
  afx_msg void OnDesign();
  afx_msg void OnDefault() {}
  afx_msg void OnPower60() { choosePower(0); }
  afx_msg void OnPower50() { choosePower(1); }
  afx_msg void OnPowerOther() { choosePower(2); }
  afx_msg void OnOrder();
  afx_msg void OnStop();
  afx_msg void OnDcOffset();
  afx_msg void OnTrend();
  afx_msg void OnCheckFilters();
  DECLARE_MESSAGE_MAP()

 private:
  void choosePower(int choice);
};

// The biquad dialog: the Butterworth dialog's rows and the band-pass, peak, all-pass and shelf
// rows with their quality factor, gain and slope.
class CDlgAcqFilterBiquadSetting : public CDlgAcqFilterButterworthSetting {
  DECLARE_DYNAMIC(CDlgAcqFilterBiquadSetting)

 public:
  enum { IDD = 26601 };
  enum : int {
    kIdBandFaOn = 3331,
    kIdBandFaLow = 3231,
    kIdBandFaHigh = 3232,
    kIdBandBOn = 3332,
    kIdBandBLow = 3233,
    kIdBandBHigh = 3234,
    kIdPeakOn = 3333,
    kIdAllPassOn = 3322,
    kIdPeakHz = 3183,
    kIdLowShelfOn = 3335,
    kIdLowShelf = 3185,
    kIdHighShelfOn = 3336,
    kIdHighShelf = 3186,
    kIdQ = 3235,
    kIdGain = 3236,
    kIdSlope = 3241,
    kIdBiquadOne = 32772,  // ... 32774: implementations 0 to 2
  };

  explicit CDlgAcqFilterBiquadSetting(CWnd* parent = nullptr);

  int bandFaOn = 0;
  double bandFaLowHz = 0, bandFaHighHz = 0;
  int bandBOn = 0;
  double bandBLowHz = 0, bandBHighHz = 0;
  int peakOn = 0, allPassOn = 0;
  double peakHz = 0;
  int lowShelfOn = 0;
  double lowShelfHz = 0;
  int highShelfOn = 0;
  double highShelfHz = 0;
  double quality = 0, gain = 0, slope = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  int engineKind() const override { return 0; }
  int algorithmKind() const override { return 2; }
  void storeFields(CFilterDcLtSetAcqqv& st) const override;
  void showFields(const CFilterDcLtSetAcqqv& st) override;
  CDigitFiltCoefMak* rangeObject() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // With the row's check now on, the quality factor of the row's band.
  void bandQuality(int row);
};

// The moving-average dialog: a band list, the high-pass and low-pass frequencies with their
// windows (samples), which follow each other at the data set's rate.
class CDlgAcqFilterMoveAverage : public CDialogEx {
  DECLARE_DYNAMIC(CDlgAcqFilterMoveAverage)

 public:
  enum { IDD = 3139 };
  enum : int {
    kIdBand = 26002,
    kIdHighPassOn = 3184,
    kIdHighPass = 3190,
    kIdHighWindow = 3216,
    kIdLowPassOn = 3179,
    kIdLowPass = 3182,
    kIdLowWindow = 3218,
    kIdHighLimit = 3221,
    kIdLowLimit = 3220,
    kIdStop = 3180,
    kIdApply = 3219,
    kIdUpdate = 3222,
    kIdCalculate = 3223,
  };

  explicit CDlgAcqFilterMoveAverage(CWnd* parent = nullptr) : CDialogEx(IDD, parent) {}

  void refresh();
  // As the Butterworth dialog's apply, with this dialog's fields and the offset removal off.
  int apply();

  CAcqPrcsDataSource* acqData = nullptr;
  CAcqFilterqv* acqFilter = nullptr;
  CWnd* parentWindow = nullptr;

  int bandIndex = 0;
  int highPassOn = 0;
  double highPassHz = 1;
  LONGLONG highWindow = 30;
  int lowPassOn = 0;
  double lowPassHz = 100;
  LONGLONG lowWindow = 300;
  CString highLimitText = "Hz";
  CString lowLimitText = "Hz";
  int stopCheck = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnApply() { apply(); }
  afx_msg void OnUpdate() { refresh(); }
  afx_msg void OnCalculate();
  afx_msg void OnBand();
  afx_msg void OnHighPassChange() { followFrequency(kIdHighPass, kIdHighWindow); }
  afx_msg void OnLowPassChange() { followFrequency(kIdLowPass, kIdLowWindow); }
  afx_msg void OnHighWindowChange() { followWindow(kIdHighWindow, kIdHighPass); }
  afx_msg void OnLowWindowChange() { followWindow(kIdLowWindow, kIdLowPass); }
  afx_msg void OnTakeValues() { UpdateData(TRUE); }
  DECLARE_MESSAGE_MAP()

 private:
  // The window of a typed frequency, or the frequency of a typed window, shown in the other
  // control; only the typed control is read, so a half-typed other field does not interfere.
  void followFrequency(int frequencyId, int windowId);
  void followWindow(int windowId, int frequencyId);
  static LONGLONG windowOf(double fs, double hz) { return static_cast<LONGLONG>(fs / hz); }
  bool following = false;
};
