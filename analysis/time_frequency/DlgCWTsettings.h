// "CWT Settings": the Morlet analyser's run and kernel, checked and started on a worker; and its
// cross-channel twin "CWT CxC Settings".
#pragma once

#include "analysis/time_frequency/DlgTimFreqTimeData.h"
#include "analysis/time_frequency/TimFreqKernelControls.h"

#include <memory>

class CCwtData01CMorletqv;
class CDlgTimFreqAnalyzAdvanceSettings;
class CMEGTimFreqAnalyzCWTqv;

class CDlgCWTsettings : public CDlgTimFreqRunOf<CMEGTimFreqAnalyzCWTqv>, public CTimFreqCwtKernelControls {
  DECLARE_DYNAMIC(CDlgCWTsettings)
 public:
  enum { IDD = 1127 };
  // The kernel's controls are CTimFreqCwtKernelControls'.
  enum {
    IDC_MODALITY = 1006, IDC_DC_OFFSET = 1018, IDC_FILTER = 1021, IDC_TOTAL_BINS = 1025, IDC_GOOD_CHANNEL = 1036,
    IDC_OPTIMIZE = 1038, IDC_MATCH = 1039, IDC_SELECT_ALL = 1041, IDC_STATUS = 1047, IDC_DISCARD = 1051,
    IDC_CHECK = 1052, IDC_ADVANCED = 1058, IDC_CXC_SETTINGS = 1059, IDC_ACUM_BINS = 1060, IDC_COMPUTE_CXC = 1062,
    IDC_ACUM_COUNT = 1063, IDC_CHECK_KERNEL = 1067, IDC_TIME_STEP = 1069, IDC_STOP = 1070, IDC_SETUP_FILTER = 1071,
    IDC_REAL_TIME = 1079, IDC_ACCUMULATE = 1080, IDC_WAVECROSS = 1081, IDC_SEQUENCE = 1082,
    ID_SHOW_REAL = 32772, ID_SHOW_IMAG = 32774,
  };
  CDlgCWTsettings();
  ~CDlgCWTsettings() override;

  int initFromSelection() override;
  int loadFromAnalyser() override;
  int applyControls() override;
  int checkBeforeRun() override;
  void updateKernelCheck();
  void controlsToKernel(CCwtData01CMorletqv* w);
  void kernelToControls(CCwtData01CMorletqv* w);

  // 0 real time, 1 accumulate, 2 sequence, 3 wave-cross: the order of the radios in the template.
  int mode = 0;
  INT64 totalBins = 0, acumBins = 1, acumCount = 1;
  CEdit acumBinsEdit;
  int dcOffset = 0;
  int filterOn = 0;
  CString statusText;
  CComboBox modalityCombo;
  std::unique_ptr<CDlgTimFreqAnalyzAdvanceSettings> advanced;
  CButton checkKernelButton;
  CWnd* viewerWnd = nullptr;

 protected:
  explicit CDlgCWTsettings(UINT templateId);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void updateStatusText() override;
  void refreshSpectrumCounts() override;
  int beginRun() override;
  const char* preparingCaption() const override { return "Preparing for Continuous Wavelet Transform..."; }
  int checkKernelId() const override { return IDC_CHECK_KERNEL; }
  int stopId() const override { return IDC_STOP; }
  void afterRun() override;
  virtual bool isCrossChannel() const { return false; }
  virtual bool computeCrossChannel() const { return false; }
  // The mode radios' common handler.
  virtual void onCwtAccumulate();
  // The sizes a chosen mode sets: an accumulating mode selects all samples of the trial (when
  // askSelectAll, only after the user agrees), the real-time mode accumulates the active size
  // and offers to switch to accumulating when that is too big.
  void applyModeSizes(bool askSelectAll);
  // Counts after a change of the time step (timeStepOnly: the total alone), of the accumulated
  // bins or of sigma 1.
  virtual void onCountsChanged(bool timeStepOnly);
  void simplifyBandForDisplay() override;
  bool widensTrialList() const override { return !isCrossChannel(); }

  afx_msg void OnOptimize();
  afx_msg void OnCheckKernel();
  afx_msg void OnAdvanced();
  afx_msg void OnSetupFilter();
  afx_msg void OnShowReal();
  afx_msg void OnShowImag();
  afx_msg void OnFrequencyChanged();
  afx_msg void OnLowChanged();
  afx_msg void OnHighChanged();
  afx_msg void OnBandsChanged();
  afx_msg void OnLinearStepChanged();
  afx_msg void OnSigma1Changed();
  afx_msg void OnSigma2Changed();
  afx_msg void OnTimeStepChanged();
  afx_msg void OnAcumBinsChanged();
  afx_msg void OnAcumCountChanged();
  afx_msg void OnModeClicked();
  afx_msg void OnKernelType();
  afx_msg void OnKernelSubType();
  afx_msg void OnReadControlsOnly();
  DECLARE_MESSAGE_MAP()

  // The analyser's kernel object, made when missing; null when it cannot be.
  CCwtData01CMorletqv* kernel();
  void showCoefficients(bool real);
  void lowHighChanged(bool low);
};

class CDlgCwtCxcSettings : public CDlgCWTsettings {
  DECLARE_DYNAMIC(CDlgCwtCxcSettings)
 public:
  enum { IDD = 1129 };
  CDlgCwtCxcSettings();
  ~CDlgCwtCxcSettings() override = default;

  int initFromSelection() override;
  int loadFromAnalyser() override;

  int computeCxC = 1;

 protected:
  bool isCrossChannel() const override { return true; }
  bool computeCrossChannel() const override { return computeCxC != 0; }
  void DoDataExchange(CDataExchange* pDX) override;
  void updateStatusText() override;
  void refreshSpectrumCounts() override;
  int beginRun() override;
  void onCwtAccumulate() override;
  void onCountsChanged(bool timeStepOnly) override;
  afx_msg void OnCxcSettings();
  afx_msg void OnCheckCxc();
  DECLARE_MESSAGE_MAP()

 private:
  bool statusFromCheck = false;
};
