// CDlgMEGFilterMoveAvrgSettings: the moving-average ("basic") settings of the dataset filter
// with the offset and trend options every method shares, and the run on the current dataset.
#pragma once

#include "afxui/afxui.h"

#include "afx/String.h"
#include "analysis/data_process/FilterDialogOptions.h"

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMEGFilterqv;

class CDlgMEGFilterMoveAvrgSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgMEGFilterMoveAvrgSettings)
 public:
  enum { IDD = 3139 };
  enum : int {
    IDC_VIREL = 3149,
    IDC_KAISER = 3147,
    IDC_FOURIER = 3140,
    IDC_LOW_ON = 3179,
    IDC_LOW_HZ = 3182,
    IDC_HIGH_ON = 3184,
    IDC_HIGH_HZ = 3190,
    IDC_BAND_ON = 3333,
    IDC_BAND_LOW = 3225,
    IDC_BAND_HIGH = 3226,
    IDC_NOTCH_ON = 3200,
    IDC_NOTCH_LOW = 3222,
    IDC_NOTCH_HIGH = 3223,
    IDC_POWER_ON = 3325,
    IDC_POWER_HZ = 3142,
    IDC_POWER_WIDTH = 3188,
    IDC_HARMONICS = 3153,
    IDC_60HZ = 3327,
    IDC_50HZ = 3329,
    IDC_OTHER_HZ = 3336,
    IDC_REPETITION = 3159,
    IDC_ORDER = 3145,
    IDC_TRANSITION = 3143,
    IDC_FILTER_VIRTUAL = 3313,
    IDC_DC_BEFORE = 3262,
    IDC_TREND_BEFORE = 3266,
    IDC_DC_AFTER = 3259,
    IDC_TREND_AFTER = 3264,
    IDC_BASE_PRE = 3210,
    IDC_BASE_WHOLE = 3212,
    IDC_BASE_RANGE = 3214,
    IDC_RANGE_START = 3216,
    IDC_RANGE_END = 3218,
    IDC_APPLY_VIRTUAL = 3315,
    IDC_ALL_TRIALS = 3366,
    IDC_LOAD_RAW = 3316,
    IDC_LOW_LABEL = 3220,
    IDC_HIGH_LABEL = 3221,
    IDC_DEFAULT = 3319,
    IDC_DESIGN = 3146,
    IDC_START = 3219,
    IDC_GET_DATA = 3391,
  };

  explicit CDlgMEGFilterMoveAvrgSettings(CWnd* parent = nullptr);
  ~CDlgMEGFilterMoveAvrgSettings() override;

  // The dialog from the filter's settings for the dataset; 0 without filter or dataset, or while
  // a run of the filter lasts (the run's settings stay as they are).
  int loadSettings();
  // The dialog into the filter's settings (method 0); 0 without filter or dataset, or while a run
  // of the filter lasts unless the caller holds that run (claimed).
  int saveSettings(bool claimed = false);

  CArrayMEDataSetqv* datasetList = nullptr;
  CMEGDataqv* dataset = nullptr;
  CWnd* parentWnd = nullptr;
  CMEGFilterqv* filter = nullptr;
  int method = 0;
  FilterDialogOptions options;
  int repetitions = 2;
  int filterOrder = 40;
  double transitionHz = 10;
  int allTrials = 0;
  CString highPassLabel;
  CString lowPassLabel;
  int firstLoad = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnGetData();
  afx_msg void OnDefault();
  afx_msg void OnHighKillFocus();
  afx_msg void OnLowKillFocus();
  afx_msg void OnRangeStartChange();
  afx_msg void OnRangeEndChange();
  afx_msg void OnFilterSwitch();
  afx_msg void On60Hz();
  afx_msg void On50Hz();
  afx_msg void OnReadShow();
  afx_msg void OnReadControls();
  afx_msg void OnDesign();
  afx_msg void OnStart();
  afx_msg LRESULT OnSetCaption(WPARAM, LPARAM text);
  void OnOK() override;
  DECLARE_MESSAGE_MAP()

 private:
  // UpdateData with the notifications of the controls it writes ignored.
  BOOL exchange(BOOL save);
  void enableEdits();
  // The dataset from the list; false without filter or dataset.
  bool bound();
  void correctEdges(bool highEdit);

  CButton m_start;
  CButton m_exit;
  bool m_exchanging = false;
};
