// "Gabor Settings": the Gabor analyser's run and transformer, checked and started on a worker; and
// its cross-channel twin.
#pragma once

#include "analysis/time_frequency/DlgTimFreqTimeData.h"

#include <memory>

class CDlgTimFreqAnalyzAdvanceSettings;
class CGaborTransformqv;
class CMEGTimFreqAnalyzGaborqv;

class CDlgGaborSettings : public CDlgTimFreqRunOf<CMEGTimFreqAnalyzGaborqv> {
  DECLARE_DYNAMIC(CDlgGaborSettings)
 public:
  enum { IDD = 1126 };
  enum {
    IDC_BANDS = 1009, IDC_LOW = 1011, IDC_HIGH = 1012, IDC_OPTIMIZE = 1013, IDC_TIME_STEP = 1015,
    IDC_LOW_PHI = 1017, IDC_DC_OFFSET = 1018, IDC_SIGMA = 1020, IDC_FILTER = 1021, IDC_DELTA_T = 1025,
    IDC_DELTA_F = 1026, IDC_HIGH_PHI = 1036, IDC_GOOD_CHANNEL = 1037, IDC_CONSTANT = 1038, IDC_CHECK = 1039,
    IDC_KAISER = 1041, IDC_KERNEL_KIND = 1042, IDC_SELECT_ALL = 1043, IDC_WINDOW = 1044, IDC_MATCH = 1047,
    IDC_MODALITY = 1048, IDC_STEP_POWER = 1049, IDC_CENTRAL = 1050, IDC_NORMAL = 1051, IDC_CHECK_KERNEL = 1052,
    IDC_GAUSS = 1053, IDC_OUTLIER = 1054, IDC_TOTAL_BINS = 1055, IDC_ADVANCED = 1056, IDC_ACUM_BINS = 1057,
    IDC_COMPUTE_CXC = 1058, IDC_CXC_SETTINGS = 1059, IDC_DISCARD = 1060, IDC_TOTAL_ACCUM = 1061,
    IDC_BORDER = 1063, IDC_STATUS = 1064, IDC_SCALE = 1065, IDC_SCALE_TEXT = 1066, IDC_SETUP_FILTER = 1071,
    IDC_REAL_TIME = 1079, IDC_ACCUMULATE = 1080, IDC_SEQUENCE = 1082, IDC_STOP = 1087,
    ID_SHOW_REAL = 32772, ID_SHOW_IMAG = 32774,
  };

  CDlgGaborSettings();
  ~CDlgGaborSettings() override;

  int initFromSelection() override;
  int loadFromAnalyser() override;
  int applyControls() override;
  int checkBeforeRun() override;
  int refreshFrequencyRange();
  void controlsToGabor(CGaborTransformqv* g);
  void gaborToControls(CGaborTransformqv* g);

  int dcOffset = 0, filterOn = 0;
  // 0 real time, 1 accumulate, 2 sequence: the order of the radios in the template.
  int mode = 0;
  INT64 totalBins = 0, acumBins = 0, totalAccum = 0;
  CEdit acumBinsEdit;
  INT64 kernelBorder = 1;
  double scale = 0;
  CString scaleText;
  double highFreq = 0, lowFreq = 0, highPhi = 0.25, lowPhi = 0;
  INT64 bands = 0;
  double sigma = 0, deltaT = 0, deltaF = 0, constant = 0, kaiserAlpha = 0, gaussAlpha = 0;
  int freqStepPower = 0, kernelCentral = 0, kernelNormal = 1, removeOutlier = 0;
  CComboBox kernelKindCombo;
  CComboBox windowCombo;
  CString statusText;
  CComboBox modalityCombo;
  CWnd* callerWnd = nullptr;
  std::unique_ptr<CDlgTimFreqAnalyzAdvanceSettings> advanced;

 protected:
  explicit CDlgGaborSettings(UINT templateId);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  int beginRun() override;
  const char* preparingCaption() const override { return "Preparing for Gabor Transform..."; }
  int checkKernelId() const override { return IDC_CHECK_KERNEL; }
  int stopId() const override { return IDC_STOP; }
  virtual bool isCrossChannel() const { return false; }

  void onActivePointEdited(bool start) override;
  void onControlPointEdited(bool start) override;
  void onMatch() override;
  void onTakeActive() override;
  void onTakeControl() override;
  void onSelectAll() override;
  void onCheckWindows() override;

  afx_msg void OnOptimize();
  afx_msg void OnCheckKernel();
  afx_msg void OnAdvanced();
  afx_msg void OnSetupFilter();
  afx_msg void OnShowReal();
  afx_msg void OnShowImag();
  afx_msg void OnLowChanged();
  afx_msg void OnHighChanged();
  afx_msg void OnBandsChanged();
  afx_msg void OnSigmaChanged();
  afx_msg void OnTimeStepChanged();
  afx_msg void OnBorderChanged();
  afx_msg void OnAcumBinsChanged();
  afx_msg void OnWindowChosen();
  afx_msg void OnModeClicked();
  afx_msg void OnReadOnly();
  DECLARE_MESSAGE_MAP()

  // The analyser's transformer, made when missing; null after the message.
  CGaborTransformqv* transformer();
  void counts(bool realTimeBinsFromSize);
  void showCoefficients(bool real);
};

class CDlgGaborCxcSettings : public CDlgGaborSettings {
  DECLARE_DYNAMIC(CDlgGaborCxcSettings)
 public:
  enum { IDD = 1130 };
  CDlgGaborCxcSettings();
  ~CDlgGaborCxcSettings() override = default;

  int loadFromAnalyser() override;

  int computeCxC = 1;

 protected:
  bool isCrossChannel() const override { return true; }
  void DoDataExchange(CDataExchange* pDX) override;
  int beginRun() override;
  afx_msg void OnCxcSettings();
  DECLARE_MESSAGE_MAP()
};
