// "Micro CWT Settings": the kernel of a single-window wavelet analyser, written into its transform.
#pragma once

#include "afxui/afxui.h"

class CCwtData01CMorletqv;
class CMicroTimeFreqAnalyzCwtqv;

class CDlgMicroCwtSettings : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMicroCwtSettings)
 public:
  enum { IDD = 1128 };
  enum {
    IDC_LOW = 1011, IDC_HIGH = 1012, IDC_STEP_LINEAR = 1013, IDC_BANDS = 1015, IDC_DC_OFFSET = 1018,
    IDC_STEP_POWER_VALUE = 1020, IDC_KERNEL_MIN = 1026, IDC_KERNEL_MAX = 1037, IDC_OPTIMIZE = 1038,
    IDC_CENTRALIZE = 1042, IDC_NORMALIZE = 1043, IDC_BORDER_LF = 1045, IDC_SCALE_MIN = 1048,
    IDC_SCALE_STEP_LINEAR = 1049, IDC_SCALE_MAX = 1050, IDC_SIGMA1 = 1055, IDC_ADVANCED = 1058,
    IDC_SCALE_STEP_POWER = 1061, IDC_STEP_POWER = 1066, IDC_CHECK_KERNEL = 1067, IDC_TIME_STEP = 1069,
    IDC_DATA_POINTS = 1070, IDC_FREQ_LIMITS = 1071, IDC_SIGMA2 = 1076, IDC_KERNEL_TYPE = 1077,
    IDC_KERNEL_SUBTYPE = 1078, IDC_BORDER = 1083, IDC_KERNEL_SIZES = 1084,
  };
  explicit CDlgMicroCwtSettings(CWnd* parent = nullptr);
  ~CDlgMicroCwtSettings() override = default;

  // Fills the dialog for the sample rate and data points just set; 0 when the transform cannot
  // be made.
  int initForData();
  // The run check: 1 when the transform is ready for a run.
  int checkRunSettings();
  // Reads the controls, sets the analyser's offset switch and writes everything into the
  // transform (made when missing).
  int applyKernelSettings();

  CComboBox kernelTypeCombo;
  CComboBox kernelSubTypeCombo;
  INT64 dataPoints = 0;
  double sampleRate = 0;
  CString freqLimitsText = CString("SR(0) FR(0 -> 0)");
  INT64 timeStep = 1;
  double freqLow = 1.0, freqHigh = 10.0;
  INT64 bands = 10;
  int stepPower = 0;
  int borderLowFreq = 0;
  double freqStepLinear = 0, freqStepPower = 0;
  double scaleMin = 2.0, scaleMax = 65536.0, scaleStepLinear = 1.0, scaleStepPower = 0;
  INT64 kernelMax = 0, kernelMin = 0, border = 0;
  CString kernelSizesText;
  int spectrumMode = 0;
  INT64 spectrumPoints = 0;
  CMicroTimeFreqAnalyzCwtqv* analyser = nullptr;
  double sigma1 = 4.0, sigma2 = 12.0;
  int dcOffset = 0;
  int centralize = 0, normalize = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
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
  afx_msg void OnCheckKernel();
  afx_msg void OnReadControls();
  DECLARE_MESSAGE_MAP()

 private:
  void loadKernelSettings(CCwtData01CMorletqv* w);
  void storeKernelSettings(CCwtData01CMorletqv* w);
  void refreshKernelParams();
  // The analyser's transform, made and given its kernel set when missing; null after the message.
  CCwtData01CMorletqv* transform();
  void defaultSteps();
  // Reads the controls; false when a field does not validate or the dialog writes them itself.
  bool read();
  void write();
  bool m_writing = false;
};
