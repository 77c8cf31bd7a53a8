// The part that the time-frequency settings dialogs share: the time-data block (dataset and
// trial, the trials of a run, the result trial, the channel filters, the active and control
// windows in samples and milliseconds) and the protocol of a run (Start on the user-interface
// thread, the worker that only runs the trials and posts its end, the completion back on the
// user-interface thread). Each dialog supplies its template, its analyser and its hooks.
#pragma once

#include "afxui/afxui.h"
#include "afxui/DialogWorker.h"

#include <memory>

class CArrayMEDataSetqv;
class CDlgTimFreqAnalyzAdvanceSettings;
class CMarkerDataqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGTimFreqAnalyz;
class CTimFreqRunLog;
class CTimFreqTrialFilter;

class CDlgTimFreqTimeData : public CDialogEx {
  DECLARE_DYNAMIC(CDlgTimFreqTimeData)
 public:
  static constexpr UINT kProgressMessage = 32777;
  static constexpr UINT kDoneMessage = 32778;

  // The controls of the block that the templates number differently.
  // A control the template does not have is 0; hasControlWindow tells whether it has the
  // control window's controls.
  struct BlockIds {
    int discard, goodChannel, match, check, selectAll, timeStep;
    bool hasControlWindow = true;
  };
  enum {
    IDC_START = 1005, IDC_TRIGGER = 1003, IDC_RESULT_TRIAL = 1004, IDC_CHANNEL_TYPE = 1007,
    IDC_ACTIVE_SIZE = 1014, IDC_ACTIVE_MS = 1016, IDC_SELECT_TRIALS = 1019, IDC_MULTI_TRIAL = 1022,
    IDC_CONTROL_SIZE = 1023, IDC_CONTROL_MS = 1024, IDC_ACTIVE_START = 1027, IDC_ACTIVE_END = 1028,
    IDC_ACTIVE_START_MS = 1029, IDC_ACTIVE_END_MS = 1030, IDC_CONTROL_START = 1031, IDC_CONTROL_END = 1032,
    IDC_CONTROL_START_MS = 1033, IDC_CONTROL_END_MS = 1034, IDC_VISIBLE = 1035, IDC_GET_ACTIVE = 1040,
    IDC_GOOD_TRIALS = 1046, IDC_GET_CONTROL = 1072, IDC_RECORDED = 1073, IDC_CONTROL_ON = 1074,
  };

  CDlgTimFreqTimeData(UINT templateId, const BlockIds& ids);
  ~CDlgTimFreqTimeData() override;

  // The dataset of the list and its current trial; false without one.
  int checkCurrentTrial();
  int fillTriggerList();
  // The trigger list's message when there is no data to analyse.
  virtual CString noDataText() const { return CString("No data for time-frequency analysis!?"); }
  int applyTriggerSelection();
  int fillTrialList();
  // True while a run is under way (from Start until its end has been handled).
  bool isRunning() const { return running; }
  // Stops a run under way and completes it (the worker is waited for, the result trial goes
  // back); for the owner's teardown.
  void finishRun();
  // The dialog's first initialisation from the dataset's selection, and its reload from the
  // analyser (the facade calls them when it shows the dialog).
  virtual int initFromSelection() = 0;
  virtual int loadFromAnalyser() = 0;

  // Members of the block, with their controls.
  CArrayMEDataSetqv* datasetList = nullptr;
  CMEGDataqv* dataset = nullptr;
  CMDTrialqv* currentTrial = nullptr;
  CComboBox triggerCombo;
  int triggerSelection = 0;
  int trialMode = 0;
  CMarkerDataqv* trigger = nullptr;
  int goodTrialsOnly = 1;
  int recordedTrialsOnly = 1;
  int selectedTrials = 0;
  CComboBox resultCombo;
  int multiTrialResults = 1;
  int resultTrial = 0;
  int discardWorkTrial = 1;
  int goodChannelsOnly = 1;
  int visibleChannelsOnly = 1;
  int channelType = 1;
  INT64 timeStep = 1;
  INT64 activeSize = 0, activeStart = 0, activeEnd = 0;
  double activeStartMs = 0, activeEndMs = 0, activeMs = 0;
  int useControl = 0;
  INT64 controlSize = 0, controlStart = 0, controlEnd = 0;
  double controlStartMs = 0, controlEndMs = 0, controlMs = 0;
  double sampleRate = 0;
  CComboBox channelTypeCombo;
  CButton discardButton;

 protected:
  // Hooks of the owning dialog, called after a window changes.
  virtual void updateStatusText() {}
  virtual void refreshSpectrumCounts() {}
  // The frequency band made simple for display once a window was taken from the selection or
  // the whole trial was selected (the dialogs that hold the band in their kernel controls).
  virtual void simplifyBandForDisplay() {}
  // Whether the result-trial list is made as wide as its longest trial name when it is filled.
  virtual bool widensTrialList() const { return false; }

  // The run protocol. checkBeforeRun: the dialog's checks (1 to run); beginRun (user-interface
  // thread) prepares the analyser's run; runTrials (worker) runs its trials; endRun
  // (user-interface thread) completes it; log and stop are the analyser's.
  virtual int checkBeforeRun() = 0;
  virtual int beginRun() = 0;
  virtual void runTrials() = 0;
  virtual int endRun() = 0;
  virtual CTimFreqRunLog* runLog() = 0;
  // The result trial chosen after the checks (a virtual one the dialog made) for the analyser,
  // with the current trial, which choosing it opened again (the checks handed on the one before).
  virtual void tellResultTrial(int index) = 0;
  virtual void requestStop(bool stop) = 0;
  virtual const char* preparingCaption() const = 0;
  // The buttons the run switches besides Start, Stop and Exit (0 none).
  virtual int checkKernelId() const { return 0; }
  virtual int stopId() const = 0;
  // After a run's end: the dialog reloads its controls.
  virtual void afterRun() { loadFromAnalyser(); }

  // Start: refused while a run is going and while the dataset is processing; the checks; a
  // virtual result trial made when the choice is a recorded one; then the worker.
  void startRun();
  // The result trial of a multi-trial run: a virtual trial, made (and told) when the chosen one
  // is recorded. 0 when none can be had.
  int ensureVirtualResultTrial();

  // The handlers of the block (the CWT variant; the other dialogs replace some).
  virtual void onActivePointEdited(bool start);
  virtual void onActiveTimeEdited(bool start);
  virtual void onControlPointEdited(bool start);
  virtual void onControlTimeEdited(bool start);
  virtual void onActiveSizeEdited();
  virtual void onMatch();
  virtual void onTakeActive();
  virtual void onTakeControl();
  virtual void onSelectAll();
  virtual void onCheckWindows();
  // The window check of "Check...": true when both windows passed (the hooks have run then).
  bool checkWindows();
  void onTriggerChosen();
  // The first checks of a run: a dataset with a current trial ("There is no MEG data" else),
  // the work trial kept when it is the only trial, a sampling rate above 0.
  bool checkRunDataset();
  // The active window within the trial and its selection of at least 7 samples (size, the
  // selection's length either way); false after the message.
  bool checkActiveWindow(INT64& size);
  // The Fourier and Gabor dialogs' edit of a control point: the other end follows when the
  // window would turn over, with a message where it leaves the trial.
  void orderControlPoints(bool start);
  // The Fourier, Hilbert and Gabor dialogs' edit of an active point: the other end follows when
  // the window would turn over, with a message when the start goes below 0.
  void orderActivePoints(bool start);
  // A window of a trial of `samples` samples moved inside it: the start into it (7 before the end
  // when past it), the end after the start and within 1 .. samples - 1.
  static void clampWindow(INT64& start, INT64& end, INT64 samples);
  // With the control window on: the window clamped into the trial and its size and times; false
  // after the message when it holds fewer than 8 samples.
  bool checkControlWindow(INT64 samples);
  // The control window from the dataset's selection, the whole trial for 7 samples or fewer;
  // withPeriod as for windowTimes.
  void takeControlWindow(bool withPeriod);
  void onResultChosen();
  void onChannelTypeChosen();

  // The latency in ms of a sample of the current trial.
  double msOf(INT64 point);
  // The times of a window; withPeriod adds one sample period to the duration.
  void windowTimes(INT64 start, INT64 end, double& startMs, double& endMs, double& ms, bool withPeriod);
  INT64 samplesPerTrial();
  void invalidateViewers();
  // The drop-down list of the result trials as wide as its widest name (its text width plus the
  // font's average character width), at least its horizontal extent, plus two window edges and a
  // vertical scroll bar.
  void widenTrialList();

  // The modality list (shown, not chosen) and the channel types in the order of channelType.
  void fillModalityAndChannelTypes(CComboBox& modality);

  // The filter of the analyser; null after "Filter pointer is NULL" when it has none.
  static CTimFreqTrialFilter* filterOrMessage(CTimFreqTrialFilter* filter);
  // The filter's Butterworth settings for the dataset, over parent.
  void showFilterSettings(CTimFreqTrialFilter* filter, CWnd* parent);
  // The modeless advanced settings of the analyser, made on first use, shown and loaded.
  void showAdvancedSettings(std::unique_ptr<CDlgTimFreqAnalyzAdvanceSettings>& dialog, CMEGTimFreqAnalyz* analyser);

  // The block's run settings into an analyser of either family (their members have the same
  // names), and back: the dataset, the trials and the result trial, the channel filters, the
  // active window and, with controlWindow, the control window. The current trial, the offset and
  // the filter are each dialog's to hand on; discard tells whether the reload takes the
  // analyser's choice to discard the work trial.
  template <class A>
  void blockToAnalyser(A& a, bool controlWindow) const {
    a.datasetList = datasetList;
    a.dataset = dataset;
    a.trialMode = trialMode;
    a.trigger = trigger;
    a.goodTrialsOnly = goodTrialsOnly;
    a.recordedTrialsOnly = recordedTrialsOnly;
    a.multiTrialResults = multiTrialResults;
    a.workTrialIndex = resultTrial;
    a.discardWorkTrial = discardWorkTrial;
    a.visibleChannelsOnly = visibleChannelsOnly;
    a.goodChannelsOnly = goodChannelsOnly;
    a.channelType = channelType;
    a.activeStart = activeStart;
    a.activeEnd = activeEnd;
    if (!controlWindow) return;
    a.useControl = useControl;
    a.controlStart = controlStart;
    a.controlEnd = controlEnd;
  }
  template <class A>
  void blockFromAnalyser(const A& a, bool controlWindow, bool discard) {
    trialMode = a.trialMode;
    trigger = a.trigger;
    goodTrialsOnly = a.goodTrialsOnly;
    recordedTrialsOnly = a.recordedTrialsOnly;
    multiTrialResults = a.multiTrialResults;
    resultTrial = a.workTrialIndex;
    if (discard) discardWorkTrial = a.discardWorkTrial;
    visibleChannelsOnly = a.visibleChannelsOnly;
    goodChannelsOnly = a.goodChannelsOnly;
    channelType = a.channelType;
    activeStart = a.activeStart;
    activeEnd = a.activeEnd;
    if (!controlWindow) return;
    useControl = a.useControl;
    controlStart = a.controlStart;
    controlEnd = a.controlEnd;
    controlSize = controlEnd - controlStart + 1;
  }

  // Data exchange guarded against the change notifications of the dialog's own writes.
  bool read();
  void write();
  // The fields written, the trigger and trial lists filled, and the fields written again.
  void writeWithLists();
  // The trial and channel choices a new settings dialog starts with: every good recorded
  // trial, no trigger, no multi-trial result, good visible channels.
  void defaultTrialChoice();
  // The dataset's selection as the active window, or the whole current trial when the
  // selection holds no more than `fewest` samples (true then).
  bool activeFromSelection(INT64 fewest);
  void exchangeBlock(CDataExchange* pDX);
  bool writing = false;

  afx_msg void OnActiveStartChanged();
  afx_msg void OnActiveEndChanged();
  afx_msg void OnActiveStartMsChanged();
  afx_msg void OnActiveEndMsChanged();
  afx_msg void OnControlStartChanged();
  afx_msg void OnControlEndChanged();
  afx_msg void OnControlStartMsChanged();
  afx_msg void OnControlEndMsChanged();
  afx_msg void OnActiveSizeChanged();
  afx_msg void OnMatchClicked();
  afx_msg void OnTakeActiveClicked();
  afx_msg void OnTakeControlClicked();
  afx_msg void OnSelectAllClicked();
  afx_msg void OnCheckClicked();
  afx_msg void OnTriggerSelected();
  afx_msg void OnResultSelected();
  afx_msg void OnChannelTypeSelected();
  afx_msg void OnReadControls();
  afx_msg void OnStartClicked();
  afx_msg void OnStopClicked();
  afx_msg LRESULT OnProgress(WPARAM, LPARAM);
  afx_msg LRESULT OnRunDone(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

  BlockIds ids;
  bool running = false;
  CDialogWorker worker;
  std::unique_ptr<CWaitCursor> waitCursor;
};

// A settings dialog over an analyser of type A: the run's hand-overs to the analyser (the worker's
// trials, the end, the log, the result trial, Stop) and Exit, which keeps the controls.
template <class A>
class CDlgTimFreqRunOf : public CDlgTimFreqTimeData {
 public:
  using CDlgTimFreqTimeData::CDlgTimFreqTimeData;

  // The controls into the analyser; 0 when there is none to take them.
  virtual int applyControls() = 0;

  A* analyser = nullptr;

 protected:
  void runTrials() override { analyser->runTrials(); }
  int endRun() override { return analyser->endRun(); }
  CTimFreqRunLog* runLog() override { return analyser ? &analyser->log : nullptr; }
  void tellResultTrial(int index) override {
    if (!analyser) return;
    analyser->workTrialIndex = index;
    analyser->currentTrial = currentTrial;
  }
  void requestStop(bool stop) override {
    if (analyser) analyser->stopRequested = stop;
  }
  void OnOK() override {
    if (running) return;
    read();
    applyControls();
    EndDialog(IDOK);
  }

  // Setup Filter, after reading the controls.
  void setupFilter(CWnd* parent) {
    if (read() && analyser) showFilterSettings(analyser->filter, parent);
  }
  // Advanced settings, after reading the controls.
  void setupAdvanced(std::unique_ptr<CDlgTimFreqAnalyzAdvanceSettings>& dialog) {
    if (read() && analyser) showAdvancedSettings(dialog, analyser);
  }
  // The filter that shows the kernel's coefficients, after reading the controls; null when they do
  // not validate, without analyser, or after the message when the analyser has no filter.
  CTimFreqTrialFilter* coefficientsFilter() { return read() && analyser ? filterOrMessage(analyser->filter) : nullptr; }
};
