// CDlgMegFiltButterworthSettings: the zero-phase Butterworth settings of the dataset filter with
// the shared offset options, and the run on the current dataset on a worker thread.
#pragma once

#include "afxui/afxui.h"

#include "afx/String.h"
#include "analysis/data_process/FilterDialogOptions.h"

#include <atomic>
#include <memory>

class CArrayMEDataSetqv;
class CMEGDataqv;
class CMEGFilterqv;

class CDlgMegFiltButterworthSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgMegFiltButterworthSettings)
 public:
  enum { IDD = 3245 };
  enum : int {
    IDC_CLASSIC = 3149,
    IDC_PERFORMANCE = 3147,
    IDC_QUALITY = 3140,
    IDC_LOW_ON = 3321,
    IDC_LOW_HZ = 3182,
    IDC_HIGH_ON = 3184,
    IDC_HIGH_HZ = 3190,
    IDC_BAND_ON = 3203,
    IDC_BAND_LOW = 3225,
    IDC_BAND_HIGH = 3226,
    IDC_NOTCH_ON = 3323,
    IDC_NOTCH_LOW = 3222,
    IDC_NOTCH_HIGH = 3223,
    IDC_POWER_ON = 3325,
    IDC_POWER_HZ = 3192,
    IDC_POWER_WIDTH = 3188,
    IDC_HARMONICS = 3199,
    IDC_60HZ = 3327,
    IDC_50HZ = 3329,
    IDC_OTHER_HZ = 3334,
    IDC_DC_BEFORE = 3262,
    IDC_TREND_BEFORE = 3266,
    IDC_DC_AFTER = 3259,
    IDC_TREND_AFTER = 3264,
    IDC_BASE_PRE = 3210,
    IDC_BASE_WHOLE = 3212,
    IDC_BASE_RANGE = 3214,
    IDC_RANGE_START = 3216,
    IDC_RANGE_END = 3218,
    IDC_RANGE_START_LABEL = 3330,
    IDC_RANGE_END_LABEL = 3332,
    IDC_LOW_LABEL = 3220,
    IDC_HIGH_LABEL = 3221,
    IDC_ALL_TRIALS = 3365,
    IDC_LOAD_RAW = 3316,
    IDC_GET_SELECTION = 3320,
    IDC_GET_FILTER_INFO = 3335,
    IDC_DEFAULT = 3319,
    IDC_DESIGN = 3146,
    IDC_START = 3219,
  };

  explicit CDlgMegFiltButterworthSettings(CWnd* parent = nullptr);
  // Waits for a worker of this dialog that still runs.
  ~CDlgMegFiltButterworthSettings() override;

  // Both leave the filter alone while a run of it lasts (saveSettings unless the caller holds
  // that run: claimed) and answer 0 then.
  int loadSettings();
  int saveSettings(bool claimed = false);
  // The filtering of a run: Butterworth filters and offsets when the slots can be designed,
  // else the offsets alone; 1, or 0 when the run stopped.
  int runFiltering();
  int invalidateParent();
  bool isFiltering() const { return m_running.load() != 0; }

  CArrayMEDataSetqv* datasetList = nullptr;
  CMEGDataqv* dataset = nullptr;
  CMEGFilterqv* filter = nullptr;
  CWnd* parentWnd = nullptr;
  int method = 0;
  FilterDialogOptions options;
  int allTrials = 0;
  CString lowPassLabel;
  CString highPassLabel;
  CString rangeStartLabel = "0";
  CString rangeEndLabel = "100";
  int firstLoad = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnGetFilterInfo();
  afx_msg void OnDesign();
  afx_msg void OnGetSelection();
  afx_msg void On60Hz();
  afx_msg void On50Hz();
  afx_msg void OnOther();
  afx_msg void OnStart();
  afx_msg LRESULT OnWorkDone(WPARAM done, LPARAM);
  afx_msg LRESULT OnSetCaption(WPARAM, LPARAM text);
  void OnOK() override;
  DECLARE_MESSAGE_MAP()

 private:
  static UINT filterThreadProc(LPVOID dialog);
  // The designer set up for the dataset's rate, the edges clamped into its range, "%f Hz" labels.
  void designAndClamp();
  void rangeLabels();
  void enableRun(BOOL enable);

  CButton m_start;
  CButton m_exit;
  CMEGDataqv* m_runDataset = nullptr;
  std::atomic<int> m_running{0};
  std::unique_ptr<CWaitCursor> m_runCursor;
};
