// "Gabor Settings": the Gabor analyser's run and transformer, checked and started on a worker; and
// its cross-channel twin.
#pragma once

#include "analysis/time_frequency/DlgTimFreqTimeData.h"
#include "analysis/time_frequency/TimFreqKernelControls.h"

#include <memory>

class CDlgTimFreqAnalyzAdvanceSettings;
class CGaborTransformqv;
class CMEGTimFreqAnalyzGaborqv;

class CDlgGaborSettings : public CDlgTimFreqRunOf<CMEGTimFreqAnalyzGaborqv>, public CTimFreqGaborKernelControls {
  DECLARE_DYNAMIC(CDlgGaborSettings)
 public:
  enum { IDD = 1126 };
  // The kernel's controls are CTimFreqGaborKernelControls'.
  enum {
    IDC_OPTIMIZE = 1013, IDC_TIME_STEP = 1015, IDC_DC_OFFSET = 1018, IDC_FILTER = 1021, IDC_GOOD_CHANNEL = 1037,
    IDC_CHECK = 1039, IDC_KERNEL_KIND = 1042, IDC_SELECT_ALL = 1043, IDC_MATCH = 1047, IDC_MODALITY = 1048,
    IDC_CHECK_KERNEL = 1052, IDC_TOTAL_BINS = 1055, IDC_ADVANCED = 1056, IDC_ACUM_BINS = 1057,
    IDC_COMPUTE_CXC = 1058, IDC_CXC_SETTINGS = 1059, IDC_DISCARD = 1060, IDC_TOTAL_ACCUM = 1061,
    IDC_STATUS = 1064, IDC_SCALE = 1065, IDC_SCALE_TEXT = 1066, IDC_SETUP_FILTER = 1071,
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
  double scale = 0;
  CString scaleText;
  CComboBox kernelKindCombo;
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
  // "Check Kernel..." is disabled during a run: it would rebuild the kernel the run is using.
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
  afx_msg void OnLowPhiChanged();
  afx_msg void OnDeltaTChanged();
  afx_msg void OnDeltaFChanged();
  afx_msg void OnTimeStepChanged();
  afx_msg void OnBorderChanged();
  afx_msg void OnAcumBinsChanged();
  afx_msg void OnWindowChosen();
  afx_msg void onGaborAccumulate();
  afx_msg void OnReadOnly();
  DECLARE_MESSAGE_MAP()

  // The analyser's transformer, made when missing; null after the message.
  CGaborTransformqv* transformer();
  void counts(bool realTimeBinsFromSize);
  // A delta T (time) or delta F edited: the transformer takes it and derives the rest again.
  void deltaChanged(bool time);
  void showCoefficients(bool real);
};

class CDlgGaborCxcSettings : public CDlgGaborSettings {
  DECLARE_DYNAMIC(CDlgGaborCxcSettings)
 public:
  enum { IDD = 1130 };
  CDlgGaborCxcSettings();
  ~CDlgGaborCxcSettings() override = default;

  int loadFromAnalyser() override;
  int applyControls() override;

  int computeCxC = 1;

 protected:
  bool isCrossChannel() const override { return true; }
  void DoDataExchange(CDataExchange* pDX) override;
  int beginRun() override;
  afx_msg void OnCxcSettings();
  DECLARE_MESSAGE_MAP()
};
