// CDlgVirtualSensorAnalysisStatistic: the modeless settings dialog of the virtual wave
// statistics. It edits its analyzer's settings and the sample window, starts a run on a worker
// thread and stops it, and switches the process-wide options of the running statistic.
#pragma once

#include "afxui/DialogWorker.h"
#include "afxui/afxui.h"

#include "afx/String.h"
#include "afx/Types.h"

#include <atomic>

class CArrayMEDataSetqv;
class CCoordinateProcessqv;
class CVirtualSensorAnalyzWaveqvStatisticqv;

class CDlgVirtualSensorAnalysisStatistic : public CDialogEx {
  DECLARE_DYNAMIC(CDlgVirtualSensorAnalysisStatistic)
 public:
  enum { IDD = 30900, IDR_MENU = 9001 };
  enum : int {
    IDC_GOOD = 3281,
    IDC_VISIBLE = 19061,
    IDC_WORK_CHANNELS = 19043,
    IDC_START_POINT = 19041,
    IDC_END_POINT = 19042,
    IDC_TOTAL_SAMPLE = 9030,
    IDC_START_MS = 19044,
    IDC_END_MS = 19045,
    IDC_DURATION_MS = 19046,
    IDC_LIMIT_SAMPLE = 30006,
    IDC_DC_OFFSET = 9034,
    IDC_SAMPLING_RATE = 9032,
    IDC_WINDOW_POINTS = 30000,
    IDC_WINDOW_MS = 30002,
    IDC_STEP_POINTS = 30001,
    IDC_STEP_MS = 30003,
    IDC_TIME_SLICE = 30004,
    IDC_SLIDING = 9001,
    IDC_ALGORITHM = 29999,
    IDC_GROUP_ONLY = 9002,
    IDC_PACKAGE = 30005,
    IDC_SHOW_RESULTS = 9035,
    IDC_EACH = 9003,
    IDC_ADVANCED = 3302,
    IDC_GET_ACTIVE = 3284,
    IDC_SELECT_ALL = 3287,
    IDC_CHECK_SELECTION = 19064,
    IDC_SET_LIMIT = 3288,
    IDC_START = 1001,
    IDC_STOP = 1002,
    IDC_UPDATE = 1003,
    IDC_CHECK = 1004,
    IDM_LEFT_RIGHT_ONE_ROW = 32771,
    IDM_BRAIN_AREA_LABELS = 32772,
    IDM_REMOVE_SAMPLE_EFFECT = 32773,
    IDM_ADJUST_SAMPLE_SIZE = 32774,
    IDM_EXCESS_KURTOSIS = 32775,
    IDM_SQRT_SAMPLE = 32776,
  };

  CDlgVirtualSensorAnalysisStatistic();
  // Stops a run and waits for it before the analyzer goes.
  ~CDlgVirtualSensorAnalysisStatistic() override;

  // Makes the analyzer on first use; 0 when it cannot be made.
  int ensureAnalyzer();
  // Hands the analyzer its data and takes the window from the wave set's selection.
  int bindData(int packageID, CArrayMEDataSetqv* dataSets, CCoordinateProcessqv* coordinateProcess);
  // "Update": the dialog from the analyzer.
  int reload();
  // "Check..." and the first step of "Start": the analyzer from the dialog; 1 when a run may
  // start.
  int apply();
  bool isRunning() const { return m_worker.busy() || m_running; }

  BOOL goodSensor = 1;
  BOOL visibleSensor = 1;
  int workChannelCount = 0;
  INT64 startPoint = 0;
  INT64 endPoint = 0;
  INT64 totalSample = 0;
  double startMs = 0;
  double endMs = 0;
  double durationMs = 0;
  INT64 limitSample = 0;
  BOOL dcOffsetChecked = 1;
  double samplingRate = 0;
  INT64 windowPoints = 10;
  double windowMs = 0;
  INT64 stepPoints = 1;
  double stepMs = 0;
  INT64 timeSlice = 1;
  BOOL useSlidingWindow = 0;
  CVirtualSensorAnalyzWaveqvStatisticqv* analyzer = nullptr;  // owned
  BOOL channelGroupOnly = 1;
  int leftRightOneRow = 0;
  int packageID = 0;
  BOOL showResults = 0;
  CString caption = CString("Settings for Statistical Analyses of Waveform");

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  BOOL exchange(BOOL saveAndValidate);
  double rate() const;  // the dataset's sample rate, 0 without one
  // totalSample, the times and limitSample from the edited points.
  void pointsChanged();
  void recompute();
  void updateMenuChecks();
  // While a run goes on only Stop can be used: nothing that changes the analyzer or the window.
  void enableRunButtons(bool running);
  // The dataset's selection = the window, and its views redrawn.
  void selectInDataset();

  afx_msg void OnStart();
  afx_msg void OnStop();
  afx_msg void OnUpdate();
  afx_msg void OnCheck();
  afx_msg void OnGetDataActive();
  afx_msg void OnSelectAll();
  afx_msg void OnCheckSelection();
  afx_msg void OnSetLimit();
  afx_msg void OnBrainAreaLabels();
  afx_msg void OnFlags();
  afx_msg void OnAdvanced() {}
  afx_msg void OnPointEdit();
  afx_msg void OnWindowPointsEdit();
  afx_msg void OnWindowMsEdit();
  afx_msg void OnStepPointsEdit();
  afx_msg void OnStepMsEdit();
  afx_msg void OnTimeSliceEdit();
  afx_msg void OnAlgorithm();
  afx_msg void OnLeftRightOneRow();
  afx_msg void OnRemoveSampleEffect();
  afx_msg void OnAdjustSampleSize();
  afx_msg void OnExcessKurtosis();
  afx_msg void OnSqrtSample();
  // The menu shows the switches as they are when it opens: another statistics dialog may have
  // changed them, they are process-wide.
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  afx_msg LRESULT OnProgress(WPARAM, LPARAM text);
  afx_msg LRESULT OnRunDone(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  CComboBox m_algorithms;
  bool m_exchanging = false;
  bool m_initialised = false;

 private:
  CDialogWorker m_worker;
  std::atomic<int> m_result{0};
  bool m_running = false;
  bool m_closing = false;
};
