// "Micro Gabor Settings": the kernel of a single-window Gabor analyser, written into its transform.
#pragma once

#include "afxui/afxui.h"

class CGaborTransformqv;
class CMicroTimeFreqAnalyzGaborqv;

class CDlgMicroGaborSettings : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMicroGaborSettings)
 public:
  enum { IDD = 1131 };
  enum {
    IDC_BANDS = 1009, IDC_LOW = 1011, IDC_HIGH = 1012, IDC_OPTIMIZE = 1013, IDC_TIME_STEP = 1015,
    IDC_LOW_PHI = 1017, IDC_DC_OFFSET = 1018, IDC_SIGMA = 1020, IDC_DELTA_T = 1025, IDC_DELTA_F = 1026,
    IDC_HIGH_PHI = 1036, IDC_CONSTANT = 1038, IDC_KAISER = 1041, IDC_ALGORITHM = 1042, IDC_WINDOW = 1044,
    IDC_STEP_POWER = 1049, IDC_CENTRAL = 1050, IDC_NORMAL = 1051, IDC_CHECK_KERNEL = 1052, IDC_GAUSS = 1053,
    IDC_OUTLIER = 1054, IDC_ADVANCED = 1056, IDC_BORDER = 1063, IDC_SCALE_HZ = 1065, IDC_INFO = 1066,
    IDC_DATA_POINTS = 1070, IDC_FREQ_LIMITS = 1071,
  };
  explicit CDlgMicroGaborSettings(CWnd* parent = nullptr);
  ~CDlgMicroGaborSettings() override = default;

  int initForData();
  int refreshFromAnalyser();
  int checkRunSettings();
  int applyKernelSettings();

  CMicroTimeFreqAnalyzGaborqv* analyser = nullptr;
  int dcOffset = 0;
  double sampleRate = 0;
  INT64 dataPoints = 0;
  INT64 timeStep = 1;
  INT64 spectrumPoints = 0;
  int spectrumMode = 0;
  CString freqLimitsText = CString("SR(0) FR(0 -> 0)");
  INT64 kernelBorder = 1;
  double scaleHz = 0;
  CString infoText;
  double highFreq = 10.0, lowFreq = 1.0;
  double highPhi = 0.25, lowPhi = 0;
  INT64 bands = 10;
  double sigma = 0, deltaT = 0, deltaF = 0, constant = 0, kaiserAlpha = 0, gaussAlpha = 0;
  int freqStepPower = 0, kernelCentral = 0, kernelNormal = 1, removeOutlier = 0;
  CComboBox algorithmCombo;
  CComboBox windowCombo;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnReadControls();
  afx_msg void OnOptimize();
  afx_msg void OnLowChanged();
  afx_msg void OnHighChanged();
  afx_msg void OnBandsChanged();
  afx_msg void OnSigmaChanged();
  afx_msg void OnTimeStepChanged();
  afx_msg void OnBorderChanged();
  afx_msg void OnWindowChosen();
  afx_msg void OnCheckKernel();
  DECLARE_MESSAGE_MAP()

 private:
  void loadGaborSettings(CGaborTransformqv* g);
  void storeGaborSettings(CGaborTransformqv* g);
  CGaborTransformqv* transform();
  bool read();
  void write();
  bool m_writing = false;
};
