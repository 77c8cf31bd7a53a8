// CDlgCoherenceSettings: the modeless settings dialog of the waveform cross-channel processor
// (trials, channels, active and control ranges, operator, sliding window, causality delay). Start
// copies the settings into the processor and runs it on a worker thread; the worker only posts,
// and this dialog shows its progress, its messages and its end on the user-interface thread.
#pragma once

#include "afxui/afxui.h"

#include "afx/Types.h"

#include <atomic>

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGDataProcesCoherenceFaceqv;
class CMarkerDataqv;

class CDlgCoherenceSettings : public CDialog {
  DECLARE_DYNAMIC(CDlgCoherenceSettings)
 public:
  enum { IDD = 29999, IDI_COHERENCE = 4002 };
  enum : int {
    IDC_TRIAL_TRIGGER = 3060,
    IDC_GOOD_TRIALS = 3289,
    IDC_RECORDED_TRIALS = 3322,
    IDC_TRIALS_SELECTED = 9037,
    IDC_GOOD_CHANNELS = 3281,
    IDC_VISIBLE_CHANNELS = 19061,
    IDC_WORKING_CHANNELS = 19043,
    IDC_ACTIVE_FIRST = 19041,
    IDC_ACTIVE_LAST = 19042,
    IDC_ACTIVE_COUNT = 9030,
    IDC_ACTIVE_FIRST_MS = 19044,
    IDC_ACTIVE_LAST_MS = 19045,
    IDC_ACTIVE_DURATION = 19046,
    IDC_CONTROL = 3324,
    IDC_CONTROL_FIRST = 3267,
    IDC_CONTROL_LAST = 3268,
    IDC_CONTROL_COUNT = 3206,
    IDC_CONTROL_FIRST_MS = 3269,
    IDC_CONTROL_LAST_MS = 3271,
    IDC_CONTROL_DURATION = 3207,
    IDC_DC_OFFSET = 9034,
    IDC_FILTER = 3202,
    IDC_RESULT_TRIAL = 3061,
    IDC_MULTI_TRIAL = 3203,
    IDC_SAMPLE_RATE = 9032,
    IDC_WINDOW = 30000,
    IDC_WINDOW_MS = 30002,
    IDC_STEP = 30001,
    IDC_STEP_MS = 30003,
    IDC_SLICES = 30004,
    IDC_OPERATOR = 29999,
    IDC_ALL_OPERATIONS = 19096,
    IDC_START = 1001,
    IDC_STOP = 1002,
    IDC_CAUSALITY = 9035,
    IDC_DELAY = 30005,
    IDC_DELAY_MS = 30006,
    IDC_CHANNEL_TYPE = 3062,
    IDC_CHECK_SELECTION = 19064,
    IDC_GET_ACTIVE = 3284,
    IDC_SELECT_ALL = 3287,
    IDC_GET_CONTROL = 3320,
    IDC_MATCH = 3290,
    IDC_SETUP_FILTER = 3318,
    IDC_ADVANCED = 3302,
    IDC_UPDATE = 1003,
    IDC_CHECK = 1004,
  };
  // Posted by the worker: lParam a `new CString` to show in a message box (deleted here).
  static constexpr UINT WM_COH_MESSAGE = WM_APP + 0x132;
  // Posted by the worker when the run has ended: wParam its result.
  static constexpr UINT WM_COH_DONE = WM_APP + 0x133;

  explicit CDlgCoherenceSettings(CWnd* parent = nullptr);
  // Stops a running worker and waits for it, keeping the events running meanwhile.
  ~CDlgCoherenceSettings() override;

  int updateControls();
  int applyControls();
  // The dataset and trial of the list; false without a current trial.
  bool updateMEGData();
  bool isRunning() const { return m_running.load() != 0; }

  CComboBox m_comboTrialTrigger;
  int m_nTrialTrigger = 0;
  int m_nTrialSelection = 0;
  CMarkerDataqv* m_pTriggerClass = nullptr;
  int m_nGoodTrials = 0;
  int m_nRecordedTrials = 1;
  int m_nTrialsSelected = 0;
  int m_nGoodChannels = 1;
  int m_nVisibleChannels = 1;
  int m_nWorkingChannels = 0;
  INT64 m_nActiveFirst = 0, m_nActiveLast = 0, m_nActiveCount = 0;
  double m_dActiveFirstMs = 0, m_dActiveLastMs = 0, m_dActiveDuration = 0;
  int m_nControl = 0;
  INT64 m_nControlFirst = 0, m_nControlLast = 0, m_nControlCount = 0;
  double m_dControlFirstMs = 0, m_dControlLastMs = 0, m_dControlDuration = 0;
  int m_nDcOffset = 1;
  int m_nFilter = 0;
  CComboBox m_comboResultTrial;
  int m_nMultiTrial = 0;
  int m_nResultTrial = 0;
  double m_dSampleRate = 0;
  INT64 m_nWindow = 10;
  double m_dWindowMs = 0;
  INT64 m_nStep = 1;
  double m_dStepMs = 0;
  INT64 m_nSlices = 1;
  CComboBox m_comboOperator;
  int m_nAllOperations = 0;
  CMEGDataProcesCoherenceFaceqv* m_pProcessor = nullptr;
  CArrayMEDataSetqv* m_pList = nullptr;
  CMEGDataqv* m_pData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  CButton m_btnStart, m_btnStop, m_btnExit;
  CEdit m_editWindow;
  int m_nCausality = 0;
  INT64 m_nDelay = 0;
  double m_dDelayMs = 0;
  CComboBox m_comboChannelType;
  int m_nChannelType = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;      // Exit: hides the dialog
  void OnCancel() override;  // Escape and the close box: the same
  afx_msg void OnCheckSelection();
  afx_msg void OnStart();
  afx_msg void OnStop();
  afx_msg void OnReadControls();
  afx_msg void OnChangeActive();
  afx_msg void OnGetActive();
  afx_msg void OnGetControl();
  afx_msg void OnSelectAll();
  afx_msg void OnMatch();
  afx_msg void OnSetupFilter();
  afx_msg void OnAdvanced();
  afx_msg void OnOperator();
  afx_msg void OnTrialTrigger();
  afx_msg void OnResultTrial();
  afx_msg void OnChannelType();
  afx_msg void OnChangeWindow();
  afx_msg void OnChangeWindowMs();
  afx_msg void OnChangeStep();
  afx_msg void OnChangeStepMs();
  afx_msg void OnChangeSlices();
  afx_msg void OnChangeDelay();
  afx_msg void OnChangeDelayMs();
  afx_msg void OnUpdate();
  afx_msg void OnCheck();
  afx_msg LRESULT OnProgress(WPARAM, LPARAM text);
  afx_msg LRESULT OnWorkerMessage(WPARAM, LPARAM text);
  afx_msg LRESULT OnWorkerDone(WPARAM result, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  static UINT worker(LPVOID param);
  // UpdateData with the notifications of the controls it writes ignored.
  BOOL exchange(BOOL saveAndValidate);
  bool processorOperator(int& code) const;
  void updateSliceCount();
  // ms of `points` samples at the dataset's rate into ms; unchanged without a dataset or rate.
  void pointsToMs(INT64 points, double& ms) const {
    if (m_pData && m_dSampleRate > 0.0) ms = static_cast<double>(points) / m_dSampleRate * 1000.0;
  }
  // A range's sample count, and with a dataset its first and last latencies in ms; its duration.
  void rangeFields(INT64 first, INT64 last, INT64& count, double& firstMs, double& lastMs, double& duration) const;
  void updateActive();
  void updateControl();
  int fillTrialTrigger();
  int applyTrialTrigger();
  int fillResultTrials();
  void setWindowEditable(bool editable);
  // Everything but Stop is disabled while a worker runs.
  void enableInputs(bool enable);

  bool m_bInitialised = false;
  bool m_bExchanging = false;
  std::atomic<int> m_running{0};      // a run was started and its end has not been handled
  std::atomic<int> m_workerAlive{0};  // the worker thread has not returned yet
};
