// CDlgFilterRemeze: the Remez (Parks-McClellan) FIR settings of the dataset filter in five rows,
// order and weight estimates, a test design and the run on the current dataset.
#pragma once

#include "afxui/afxui.h"

#include "afx/String.h"
#include "analysis/data_process/FilterDialogOptions.h"

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMEGFilterqv;
class CRemezmqv;

class CDlgFilterRemeze : public CDialog {
  DECLARE_DYNAMIC(CDlgFilterRemeze)
 public:
  enum { IDD = 3242 };
  // One filter row: its on-flag, edges with their labels, transition with its label, order and
  // weights (ids of the template).
  struct RowIds {
    int on, edge1, edge2, label1, label2, transition, transitionLabel, order, stopWeight, passWeight;
  };
  static const RowIds kRows[5];  // low pass, high pass, band pass, notch, power line
  enum : int {
    IDC_60HZ = 3327,
    IDC_50HZ = 3329,
    IDC_OTHER_HZ = 3331,
    IDC_DENSITY = 3371,
    IDC_PASS_RIPPLE = 3375,
    IDC_STOP_ATTENUATION = 3388,
    IDC_PASS_GAIN = 3390,
    IDC_STOP_GAIN = 3393,
    IDC_DC_BEFORE = 3273,
    IDC_DC_AFTER = 3276,
    IDC_TREND_BEFORE = 3274,
    IDC_TREND_AFTER = 3277,
    IDC_BASE_PRE = 3210,
    IDC_BASE_WHOLE = 3212,
    IDC_BASE_RANGE = 3214,
    IDC_RANGE_START = 3216,
    IDC_RANGE_END = 3218,
    IDC_FILTER_VIRTUAL = 3313,
    IDC_APPLY_VIRTUAL = 3315,
    IDC_LOAD_RAW = 3316,
    IDC_ALL_TRIALS = 3275,
    IDC_GET_ATTENUATION = 3357,
    IDC_ESTIMATE = 3146,
    IDC_DESIGN_LP = 3369,
    IDC_DESIGN_HP = 3372,
    IDC_ESTIMATE_RA = 3197,
    IDC_CHECK = 3360,
    IDC_TEST_KERNEL = 3224,
    IDC_START = 3219,
  };
  enum Row : int { rowLow = 0, rowHigh = 1, rowBand = 2, rowNotch = 3, rowPower = 4 };

  explicit CDlgFilterRemeze(CWnd* parent = nullptr);
  ~CDlgFilterRemeze() override;

  int loadSettings();
  // The dialog into the filter's settings; 0 while a run of the filter lasts unless the caller
  // holds that run (claimed).
  int saveSettings(bool claimed = false);
  // saveSettings, then the filter's settings into the dataset's own; 0 without them or while a
  // run of the filter lasts.
  int applySettings2Dataset();
  // The labels of frequencies in cycles per sample; 0 without a dataset or a positive rate.
  int updateTimeTexts();

  CMEGDataqv* dataset = nullptr;
  CArrayMEDataSetqv* datasetList = nullptr;
  CWnd* parentWnd = nullptr;
  CMEGFilterqv* filter = nullptr;
  CRemezmqv* remez = nullptr;

  // The rows: on-flags and edges are those of the options; per row the transition, order and
  // weights.
  FilterDialogOptions options;
  double transition[5] = {10, 10, 10, 10, 10};
  int order[5] = {31, 32, 32, 32, 32};
  double stopWeight[5] = {1, 1, 1, 1, 1};
  double passWeight[5] = {1, 1, 1, 1, 1};
  int gridDensity = 16;
  double passRippleDb = 1;
  double stopAttenuationDb = 40;
  double passAmplitude = 1;
  double stopAmplitude = 0;
  int allTrials = 0;
  // Texts of the labels, by the row's two edge labels and its transition label.
  CString edgeLabel[5][2];
  CString transitionLabel[5];

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // The framework's initialisation, with the notifications of the controls it fills ignored.
  BOOL OnInitDialog() override;
  afx_msg void OnRowSwitchReload();
  afx_msg void OnEdgeChange();
  afx_msg void OnTransitionChange();
  afx_msg void OnBase();
  afx_msg void On60Hz();
  afx_msg void On50Hz();
  afx_msg void OnReadControls();
  afx_msg void OnShow();
  afx_msg void OnGetAttenuation();
  afx_msg void OnEstimate();
  afx_msg void OnEstimateRA();
  afx_msg void OnDesignLP();
  afx_msg void OnDesignHP();
  afx_msg void OnTestKernel();
  afx_msg void OnStart();
  void OnOK() override;
  DECLARE_MESSAGE_MAP()

 private:
  BOOL exchange(BOOL save);
  void enableEdits();
  void designRow(Row row, int slot);
  bool m_exchanging = false;
};
