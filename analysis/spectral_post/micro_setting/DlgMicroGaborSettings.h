// "Micro Gabor Settings": the kernel of a single-window Gabor analyser, written into its transform.
#pragma once

#include "analysis/spectral_post/micro_setting/DlgMicroSettings.h"
#include "analysis/time_frequency/TimFreqKernelControls.h"

class CGaborTransformqv;
class CMicroTimeFreqAnalyzGaborqv;

class CDlgMicroGaborSettings : public CDlgMicroSettings, public CTimFreqGaborKernelControls {
  DECLARE_DYNAMIC(CDlgMicroGaborSettings)
 public:
  enum { IDD = 1131 };
  // The kernel's controls are CTimFreqGaborKernelControls'.
  enum {
    IDC_OPTIMIZE = 1013, IDC_TIME_STEP = 1015, IDC_DC_OFFSET = 1018, IDC_ALGORITHM = 1042, IDC_CHECK_KERNEL = 1052,
    IDC_ADVANCED = 1056, IDC_SCALE_HZ = 1065, IDC_INFO = 1066, IDC_DATA_POINTS = 1070, IDC_FREQ_LIMITS = 1071,
  };
  explicit CDlgMicroGaborSettings(CWnd* parent = nullptr);
  ~CDlgMicroGaborSettings() override = default;

  int initForData();
  int refreshFromAnalyser();
  int checkRunSettings() override;
  int applyKernelSettings() override;

  CMicroTimeFreqAnalyzGaborqv* analyser = nullptr;
  int dcOffset = 0;
  double sampleRate = 0;
  INT64 dataPoints = 0;
  INT64 timeStep = 1;
  INT64 spectrumPoints = 0;
  int spectrumMode = 0;
  CString freqLimitsText = CString("SR(0) FR(0 -> 0)");
  double scaleHz = 0;
  CString infoText;
  CComboBox algorithmCombo;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void fillLists() override;
  afx_msg void OnOptimize();
  afx_msg void OnLowChanged();
  afx_msg void OnHighChanged();
  afx_msg void OnBandsChanged();
  afx_msg void OnSigmaChanged();
  // The phase and resolution edits are read-only: their handlers run when their text is set
  // from elsewhere than the dialog's own exchange.
  afx_msg void OnLowPhiChanged();
  afx_msg void OnDeltaTChanged() { deltaChanged(true); }
  afx_msg void OnDeltaFChanged() { deltaChanged(false); }
  afx_msg void OnTimeStepChanged();
  afx_msg void OnBorderChanged();
  afx_msg void OnWindowChosen();
  DECLARE_MESSAGE_MAP()

 private:
  void loadGaborSettings(CGaborTransformqv* g);
  void storeGaborSettings(CGaborTransformqv* g);
  CGaborTransformqv* transform();
  // A new delta T (time) or delta F into the transformer, checked and loaded back.
  void deltaChanged(bool time);
};
