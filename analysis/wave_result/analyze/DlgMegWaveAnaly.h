// The twin settings dialogs of the wave analyses: the data choice (trials, channels, active and
// control windows, sliding window, filter), its checks against the current dataset, and Start
// and Stop of the run on a worker thread. CDlgMegWaveAnalyStatistic edits the statistics
// analyser, CDlgMegWaveAnalyEntropy the entropy analyser.
#pragma once

#include "afxui/DialogWorker.h"
#include "afxui/afxui.h"

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGAnalyzWavex;
class CMEGDataqv;

class CDlgMegWaveAnaly : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMegWaveAnaly)
 public:
  enum {
    IDC_TRIAL_CHOICE = 3060,
    IDC_RESULT_TRIAL = 3061,
    IDC_CHANNEL_TYPE = 3062,
    IDC_GOOD_TRIALS = 3289,
    IDC_RECORDED_TRIALS = 3322,
    IDC_GOOD_CHANNELS = 3281,
    IDC_SHOWN_CHANNELS = 19061,
    IDC_SELECTED_TRIALS = 9037,
    IDC_WORK_CHANNELS = 19043,
    IDC_ACTIVE_START = 19041,
    IDC_ACTIVE_END = 19042,
    IDC_ACTIVE_SIZE = 9030,
    IDC_ACTIVE_START_MS = 19044,
    IDC_ACTIVE_END_MS = 19045,
    IDC_ACTIVE_LENGTH_MS = 19046,
    IDC_CHECK_SELECTION = 19064,
    IDC_GET_ACTIVE = 3284,
    IDC_SELECT_ALL = 3287,
    IDC_CONTROL_ON = 3324,
    IDC_CONTROL_START = 3267,
    IDC_CONTROL_END = 3268,
    IDC_CONTROL_SIZE = 3206,
    IDC_CONTROL_START_MS = 3269,
    IDC_CONTROL_END_MS = 3271,
    IDC_CONTROL_LENGTH_MS = 3207,
    IDC_GET_CONTROL = 3320,
    IDC_MATCH = 3290,
    IDC_DC_OFFSET = 9034,
    IDC_FILTER_ON = 3202,
    IDC_SETUP_FILTER = 3318,
    IDC_ADVANCED = 3302,
    IDC_RATE = 9032,
    IDC_MULTI_TRIAL = 3203,
    IDC_ALGORITHM = 29999,
    IDC_SLIDING = 9001,
    IDC_GROUP_ONLY = 9002,
    IDC_EACH = 9003,
    IDC_WINDOW = 30000,
    IDC_WINDOW_MS = 30002,
    IDC_STEP = 30001,
    IDC_STEP_MS = 30003,
    IDC_SLICES = 30004,
    IDC_DISPERSE = 30005,
    IDC_DEVIATION = 30006,
    IDC_NORMALIZE = 9000,
    IDC_UPDATE = 1003,
    IDC_CHECK = 1004,
    IDC_START = 1001,
    IDC_STOP = 1002,
  };
  static constexpr UINT kDoneMessage = WM_APP + 10;
  // The library's icon group, the dialogs' big icon.
  static constexpr UINT IDI_ANALYSIS = 9000;

  CDlgMegWaveAnaly(UINT templateId, CMEGAnalyzWavex* analyser);
  ~CDlgMegWaveAnaly() override;

  // The analyser's settings into the dialog; 0 without an analyser.
  int loadFromSettings();
  // The dialog's settings into the analyser, then the checks; 1 when a run may start.
  int storeToSettings();
  // Stops a running analysis and waits for it.
  void finishRun();
  bool running() const { return worker.busy(); }

  CMEGAnalyzWavex* analyser = nullptr;  // not owned
  CArrayMEDataSetqv* dataSetList = nullptr;
  CMEGDataqv* dataSet = nullptr;
  CMDTrialqv* trial = nullptr;

  // Copies of the analyser settings while they are edited, and the dialog's own values.
  int channelType = 0, trialMode = 0, goodTrials = 1, recordedTrials = 1, goodChannels = 1, shownChannels = 1;
  int selectedTrials = 0, workChannels = 0;
  INT64 activeStart = 0, activeEnd = 0, activeSize = 0;
  double activeStartMs = 0, activeEndMs = 0, activeLengthMs = 0;
  int controlOn = 0;
  INT64 controlStart = 0, controlEnd = 0, controlSize = 0;
  double controlStartMs = 0, controlEndMs = 0, controlLengthMs = 0;
  int filterOn = 0, dcOffset = 1, multiTrial = 0;
  double sampleRate = 0;
  INT64 windowSize = 10, windowStep = 1, slices = 0;
  double windowMs = 0, stepMs = 0;
  int useSliding = 0, groupOnly = 1, leftRightOneRow = 1;
  int trialChoice = 0, resultTrial = 0, algorithm = 0;
  double disperse = 0, deviation = 0;
  int normalize = 0;
  class CMarkerDataqv* triggerClass = nullptr;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  // What differs between the twins.
  virtual bool isStatistic() const = 0;
  virtual void fillAlgorithms() = 0;
  virtual void storeAlgorithm(int index) = 0;
  virtual int loadAlgorithm() const = 0;
  virtual void runAnalysis() = 0;
  virtual void afterRun() {}

  void refreshDataset();
  // Shows the fields (the exchange sends the dialog no change notifications).
  void showFields();
  void windowRules();
  void activeTimes();
  void controlTimes();
  void fillTrialChoices();
  void fillResultTrials();
  int applyTrialChoice();
  bool slidingAlgorithm() const;

  afx_msg void OnActiveChanged();
  afx_msg void OnCheckSelection();
  afx_msg void OnGetActive();
  // The active window from the dataset's selection, with its times and slices.
  void takeActiveSelection();
  void readControlsWhenVisible();
  afx_msg void OnSelectAll();
  afx_msg void OnGetControl();
  afx_msg void OnMatch();
  afx_msg void OnWindowChanged();
  afx_msg void OnWindowMsChanged();
  afx_msg void OnStepMsChanged();
  afx_msg void OnSlicesChanged();
  afx_msg void OnLeftRightOneRow();
  afx_msg void OnAlgorithm();
  afx_msg void OnChannelType();
  afx_msg void OnTrialChoice();
  afx_msg void OnResultTrial();
  afx_msg void OnReadControls();
  afx_msg void OnSetupFilter();
  afx_msg void OnUpdate();
  afx_msg void OnCheck();
  afx_msg void OnStart();
  afx_msg void OnStop();
  // The algorithm and channel-type lists, which write the analyser at once.
  void enableRunLists(bool enable);
  afx_msg LRESULT OnRunDone(WPARAM, LPARAM);
  afx_msg LRESULT OnRunStatus(WPARAM, LPARAM text);
  DECLARE_MESSAGE_MAP()

  CComboBox trialList, resultList, typeList, algorithmList;
  CDialogWorker worker;
};

class CDlgMegWaveAnalyStatistic : public CDlgMegWaveAnaly {
 public:
  enum { IDD = 30800, IDR_MENU = 9001, IDM_LEFT_RIGHT_ONE_ROW = 32771 };
  explicit CDlgMegWaveAnalyStatistic(class CMEGAnalyzWavexStatisticqv* analyser);

 protected:
  bool isStatistic() const override { return true; }
  void fillAlgorithms() override;
  void storeAlgorithm(int index) override;
  int loadAlgorithm() const override;
  void runAnalysis() override;
  // The tables of the run, shown once on the interface thread.
  void afterRun() override;
};

class CDlgMegWaveAnalyEntropy : public CDlgMegWaveAnaly {
 public:
  enum { IDD = 29910 };
  explicit CDlgMegWaveAnalyEntropy(class CMEGAnalyzWavexEntropyqv* analyser);

 protected:
  bool isStatistic() const override { return false; }
  void fillAlgorithms() override;
  void storeAlgorithm(int index) override;
  int loadAlgorithm() const override;
  void runAnalysis() override;
};
