// "Advanced Settings for Time-Frequency Analysis": the trigger options, the mixing of active and
// control data, the derived quantity and the edge switch of a wavelet or Gabor analyser.
#pragma once

#include "afxui/afxui.h"

#include <functional>

class CMEGTimFreqAnalyz;

class CDlgTimFreqAnalyzAdvanceSettings : public CDialogEx {
  DECLARE_DYNAMIC(CDlgTimFreqAnalyzAdvanceSettings)
 public:
  enum { IDD = 1123 };
  enum { IDC_FIX_SHIFT = 1001, IDC_ONE_TRIGGER = 1002, IDC_MIX = 1003, IDC_EDGE = 1004, IDC_KIND = 1060 };
  explicit CDlgTimFreqAnalyzAdvanceSettings(CWnd* parent = nullptr);
  ~CDlgTimFreqAnalyzAdvanceSettings() override = default;

  // The analyser's values into the dialog; 1.
  int loadFromAnalyser();

  CMEGTimFreqAnalyz* analyser = nullptr;
  // True while the analyser runs: nothing is written into it then.
  std::function<bool()> analyserBusy;
  int fixTriggerShift = 0;
  int oneTriggerOneTrial = 0;
  int mixActiveControl = 1;
  int rmvEdgeArtifact = 0;
  CComboBox kindCombo;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnKindChosen();
  afx_msg void OnReadControls();
  DECLARE_MESSAGE_MAP()

 private:
  bool busy();
};
