// "Micro CWT Settings": the kernel of a single-window wavelet analyser, written into its transform.
#pragma once

#include "analysis/spectral_post/micro_setting/DlgMicroSettings.h"
#include "analysis/time_frequency/TimFreqKernelControls.h"

class CCwtData01CMorletqv;
class CMicroTimeFreqAnalyzCwtqv;

class CDlgMicroCwtSettings : public CDlgMicroSettings, public CTimFreqCwtKernelControls {
  DECLARE_DYNAMIC(CDlgMicroCwtSettings)
 public:
  enum { IDD = 1128 };
  // The kernel's controls are CTimFreqCwtKernelControls'.
  enum {
    IDC_DC_OFFSET = 1018, IDC_OPTIMIZE = 1038, IDC_ADVANCED = 1058, IDC_CHECK_KERNEL = 1067, IDC_TIME_STEP = 1069,
    IDC_DATA_POINTS = 1070, IDC_FREQ_LIMITS = 1071,
  };
  explicit CDlgMicroCwtSettings(CWnd* parent = nullptr);
  ~CDlgMicroCwtSettings() override = default;

  // Fills the dialog for the sample rate and data points just set; 0 when the transform cannot
  // be made.
  int initForData();
  int checkRunSettings() override;
  // The transform is made when missing.
  int applyKernelSettings() override;

  INT64 dataPoints = 0;
  double sampleRate = 0;
  CString freqLimitsText = CString("SR(0) FR(0 -> 0)");
  INT64 timeStep = 1;
  int spectrumMode = 0;
  INT64 spectrumPoints = 0;
  CMicroTimeFreqAnalyzCwtqv* analyser = nullptr;
  int dcOffset = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnOptimize();
  afx_msg void OnLowChanged();
  afx_msg void OnHighChanged();
  afx_msg void OnBandsChanged();
  afx_msg void OnLinearStepChanged();
  afx_msg void OnTimeStepChanged();
  afx_msg void OnSigma1Changed();
  afx_msg void OnSigma2Changed();
  afx_msg void OnKernelType();
  afx_msg void OnKernelSubType();
  DECLARE_MESSAGE_MAP()

 private:
  void loadKernelSettings(CCwtData01CMorletqv* w);
  void storeKernelSettings(CCwtData01CMorletqv* w);
  void refreshKernelParams();
  // The analyser's transform, made and given its kernel set when missing; null after the message.
  CCwtData01CMorletqv* transform();
};
