// CDlgThresholdDetector: the modeless "Settings for Threshold Detection" dialog. It owns the
// threshold detector: the range from the view's selection, the criterion, estimation and
// editing of the thresholds, ".tdp" files, the run and the list of threshold marks.
#pragma once

#include "analysis/pattern_detect/MultiFreqBand.h"

#include "afxui/afxui.h"
#include "afxui/DialogWorker.h"

#include "afx/Types.h"

#include <memory>

// Holds the state and controls of a modeless dialog that sets up and runs a detection. The
// settings are public fields, and the facade works on the object directly: it writes the dataset
// links into m_pDetector, shows the window, then calls loadFromSettings and, if m_nEstimateAtShow
// is set, initialEstimate. While isRunning is true the facade leaves links and settings alone. A
// run's outcome stays in m_found, m_runMessage and m_runResult.
class CMarkerDataqv;
class CThresholdDetectorqv;

class CDlgThresholdDetector : public CDialog {
  DECLARE_DYNAMIC(CDlgThresholdDetector)
 public:
  // Passed to Create as the dialog template's number. Templates, menus and controls are looked up
  // separately, so 24026 can also be IDC_PEAK_LABEL, and 24002 both IDR_MENU and
  // IDC_THRESHOLD_MAX.
  enum { IDD = 24026 };
  enum : int {
    IDC_CHANNEL_KIND = 24000,
    IDC_MARKER_NAME = 24001,
    IDC_THRESHOLD_MAX = 24002,
    IDC_THRESHOLD_MIN = 24003,
    IDC_ESTIMATE = 24008,
    IDC_SILENT_MS = 24009,
    IDC_SILENT_POINTS = 24010,
    IDC_TRIAL_SCOPE = 24011,
    IDC_START = 24012,
    IDC_CRITERION = 24013,
    IDC_CHECK = 24015,
    IDC_SELECT_CHANNEL = 24016,
    IDC_VISIBLE = 24019,
    IDC_RESULTS = 24020,
    IDC_BAND = 24021,
    IDC_TOTAL_MARKS = 24023,
    IDC_GOOD_TRIAL = 24024,
    IDC_GOOD_CHANNEL = 24025,
    IDC_PEAK_LABEL = 24026,
    IDC_RANGE_LABEL = 24027,
    IDC_OSC_LABEL = 24028,
    IDC_OSC_POINTS_LABEL = 24029,
    IDC_SCALE = 24030,
    IDC_LIMIT_MAX = 24031,
    IDC_INFO = 24032,
    IDC_FILTER = 24033,
    IDC_SIZE_POINTS = 1014,
    IDC_SIZE_MS = 1016,
    IDC_START_POINT = 1027,
    IDC_END_POINT = 1028,
    IDC_START_MS = 1029,
    IDC_END_MS = 1030,
    IDC_GET_SELECT = 1040,
    IDC_SELECT_ALL = 1041,
    IDC_CHECK_TIME = 1052,
  };
  enum : UINT { IDR_MENU = 24002, ID_OPEN_TDP = 32775, ID_SAVE_TDP = 32776, ID_EXIT_MENU = 32773 };
  // 0x8000 + 0x1d1 = 0x81d1, inside the WM_APP range (0x8000 to 0xBFFF) that Windows leaves to
  // applications, so it can't clash with system or control messages.
  static constexpr UINT WM_TDP_DONE = WM_APP + 0x1d1;

  explicit CDlgThresholdDetector(CWnd* parent = nullptr);
  // Has to be defined where CMarkerDataqv is a complete type, because m_found deletes one and this
  // header only declares the class.
  ~CDlgThresholdDetector() override;

  int loadFromSettings();
  int storeToSettings();
  int checkSampleAndParameter();
  int initialEstimate();
  bool isRunning() const { return m_worker.busy(); }

  CComboBox m_comboChannelKind;
  CComboBox m_comboTrialScope;
  CComboBox m_comboCriterion;
  CComboBox m_comboBand;
  int m_nGoodTrial = 0;
  int m_nGoodChannel = 0;
  int m_nSelectChannelOnly = 0;
  int m_nVisibleOnly = 0;
  double m_dThresholdMax = 0.0;
  double m_dThresholdMin = 0.0;
  INT64 m_nSilentPoints = 120;
  double m_dSilentMs = 1.0;
  int m_nTotalMarks = 100;
  INT64 m_nStartPoint = 0;
  INT64 m_nEndPoint = 0;
  INT64 m_nSizePoints = 0;
  double m_dStartMs = 0.0;
  double m_dEndMs = 0.0;
  double m_dSizeMs = 0.0;
  CString m_strPeakLabel = "Amplitude";
  CString m_strRangeLabel = "Range";
  CString m_strOscLabel = "Filter Oscillations";
  CString m_strOscPointsLabel;
  // Read at every show that finds no run in progress, not just the first; 0 skips initialEstimate.
  int m_nEstimateAtShow = 1;
  double m_dScale = 0.75;
  int m_nLimitMax = 0;
  CString m_strInfo;
  CString m_strMarkerName = "Spike1";
  // The facade tests this before Create and discards the dialog if it is null, so it must be set
  // by the end of construction.
  CThresholdDetectorqv* m_pDetector = nullptr;
  int (*cbfDatasetTrialSample)(int, int, INT64, bool) = nullptr;
  CMultiFreqBandqv m_bands;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // In MFC the base OnOK and OnCancel call EndDialog, which hides a modeless dialog without
  // destroying it; hence both are overridden.
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnEstimate();
  afx_msg void OnCheck();
  afx_msg void OnStart();
  afx_msg void OnResults();
  afx_msg void OnOpenTdp();
  afx_msg void OnSaveTdp();
  afx_msg void OnStartPoint();
  afx_msg void OnEndPoint();
  afx_msg void OnStartMs();
  afx_msg void OnEndMs();
  afx_msg void OnGetSelect();
  afx_msg void OnSelectAll();
  afx_msg void OnTrialScope();
  afx_msg void OnChannelKind();
  afx_msg void OnCriterion();
  afx_msg void OnBand();
  afx_msg void OnScale();
  afx_msg void OnFilter();
  afx_msg void OnGenericUpdate();
  afx_msg LRESULT OnDone(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL exchange(BOOL save);
  void pointsChanged(bool start);
  void msChanged(bool start);
  void presetBand();
  void enableInputs(bool enable);
  bool m_bExchanging = false;
  // The detection runs on a worker (long scans would freeze the window); its marks are filed
  // on the user-interface thread when it is done.
  CDialogWorker m_worker;
  std::unique_ptr<CMarkerDataqv> m_found;
  CString m_runMessage;
  int m_runResult = 0;
};
