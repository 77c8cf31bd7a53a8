// CDlgSpctmCohSet: the modeless settings of the frequency-domain cross-channel processor
// (trials, the spectral selection, operator, accumulate/compress mode, window, causality);
// Start copies them into the processor and runs it on a worker thread, which only posts.
// CDlgSpctmCCDataSet4CwtGbt: the modal operator, sum and causality settings that the
// time-frequency analysis uses for its own runs.
#pragma once

#include "afxui/DialogWorker.h"
#include "afxui/afxui.h"

#include "afx/Types.h"

class CArrayMEDataSetqv;
class CMDTrialqv;
class CMEGDataqv;
class CMarkerDataqv;
class CSpctmCCDataPrcsFaceqv;

// Made on the heap by the facade, which owns it and fills in the processor and the list before it
// asks for checkMEGData and updateControls. The object and its window are kept between showings,
// so the settings in the public members last from one showing to the next.
class CDlgSpctmCohSet : public CDialog {
  DECLARE_DYNAMIC(CDlgSpctmCohSet)
 public:
  enum { IDD = 4630 };
  // These numbers have to match the dialog template. Control ids are looked up within one dialog,
  // so 3357 and 9035 can serve again in the second dialog below.
  enum : int {
    IDC_TRIAL_TRIGGER = 1007,
    IDC_TRIALS_SELECTED = 9037,
    IDC_GOOD_TRIALS = 19067,
    IDC_RECORDED_TRIALS = 19068,
    IDC_GOOD_CHANNELS = 19069,
    IDC_VISIBLE_CHANNELS = 19061,
    IDC_CHANNELS = 19043,
    IDC_GET_CHANNEL = 19066,
    IDC_MULTI_TRIAL = 19070,
    IDC_RESULT_TRIAL = 1008,
    IDC_OPERATOR = 3357,
    IDC_SAMPLE_RATE = 9032,
    IDC_PHASE_POWER = 6002,
    IDC_ALL_DATA = 19095,
    IDC_CLASS = 1005,
    IDC_DATA_TYPE = 1006,
    IDC_ZIP = 3358,
    IDC_ALL_TIME = 19059,
    IDC_TIME_FIRST = 19041,
    IDC_TIME_LAST = 19042,
    IDC_TIME_FIRST_MS = 19044,
    IDC_TIME_LAST_MS = 19045,
    IDC_TIME_COUNT = 9030,
    IDC_GET_SELECTION = 19065,
    IDC_ALL_FREQUENCY = 19063,
    IDC_FREQ_FIRST = 19046,
    IDC_FREQ_LAST = 19047,
    IDC_FREQ_COUNT = 9031,
    IDC_FREQ_LOW_HZ = 19048,
    IDC_FREQ_HIGH_HZ = 19049,
    IDC_CHECK_SELECTION = 19064,
    IDC_WINDOW = 30000,
    IDC_WINDOW_MS = 30002,
    IDC_STEP = 30001,
    IDC_STEP_MS = 30003,
    IDC_SLICES = 1002,
    IDC_CAUSALITY = 9035,
    IDC_DELAY = 30005,
    IDC_DELAY_MS = 30006,
    IDC_SELECT_TO_WINDOW = 19071,
    IDC_UPDATE = 1003,
    IDC_CHECK = 1011,
    IDC_START = 1001,
    IDC_STOP = 1004,
  };
  // Posted by the worker: lParam a `new CString` to show in a message box (deleted here).
  static constexpr UINT WM_CXC_MESSAGE = WM_APP + 0x141;
  // Posted when the worker's run has returned (WM_APP + 10, the processor's end of a run);
  // wParam its result.
  static constexpr UINT WM_CXC_DONE = WM_APP + 10;

  explicit CDlgSpctmCohSet(CWnd* parent = nullptr);
  // Stops a running worker and waits for it, keeping the events running meanwhile.
  ~CDlgSpctmCohSet() override;

  int applySettings();
  int checkMEGData();
  int fillTrialTrigger();
  int selectTrialTrigger();
  int updateControls();
  void updateSliceCount();
  int checkRunSettings();
  // Either sign is enough: a busy worker or the flag set by hand. While this is true the facade
  // shows the window but leaves the processor's data and the controls alone.
  bool isRunning() const { return m_worker.busy() || m_running; }

  int m_nTrialTrigger = 0;
  int m_nTrialMode = 0;
  CMarkerDataqv* m_pTrigClass = nullptr;
  int m_nGoodTrials = 1;
  int m_nRecordedTrials = 1;
  INT64 m_nTrialsSelected = 0;
  int m_nMultiTrial = 1;
  INT64 m_nResultTrial = 0;
  int m_nGoodChannels = 1;
  int m_nVisibleChannels = 1;
  INT64 m_nChannels = 0;
  int m_nAllTime = 1;
  int m_nAllFrequency = 1;
  // Zero until it is filled in, so a division by it, as in turning samples into milliseconds,
  // needs a check first.
  double m_dSampleRate = 0;
  INT64 m_nTimeFirst = 0, m_nTimeLast = 0, m_nTimeCount = 0;
  double m_dTimeFirstMs = 0, m_dTimeLastMs = 0;
  INT64 m_nFreqFirst = 0, m_nFreqLast = 0, m_nFreqCount = 0;
  double m_dFreqLowHz = 0, m_dFreqHighHz = 0;
  INT64 m_nWindow = 1;
  // Starts at 1, not 0, so a division by the step is defined even with the defaults.
  INT64 m_nStep = 1;
  INT64 m_nSlices = 1;
  double m_dWindowMs = 0;
  double m_dStepMs = 0;
  int m_nAllData = 1;
  int m_nClass = 0;
  int m_nDataType = 0;
  int m_nOperator = 2;
  int m_nCausality = 0;
  INT64 m_nDelay = 0;
  double m_dDelayMs = 0;
  int m_nPhasePower = 1;
  // Replaced by the facade at each request to show the dialog, even while a run is going on, so it
  // may not be the list that run started with.
  CArrayMEDataSetqv* m_pList = nullptr;
  CMEGDataqv* m_pData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  // The facade that owns this dialog, so it must not be deleted from here. It is still null in the
  // constructor and is set before the window is created, in time for OnInitDialog.
  CSpctmCCDataPrcsFaceqv* m_pProcessor = nullptr;
  // While 1, the next showing outside a run initialises the processor from the list and clears
  // this; later showings only update its data.
  int m_nFirstShow = 1;

  CComboBox m_comboClass, m_comboDataType, m_comboTrialTrigger, m_comboResultTrial, m_comboOperator, m_comboZip;
  CButton m_btnStart, m_btnStop;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // CDialog's own version calls EndDialog, which is meant for modal dialogs. Neither this nor
  // OnCancel may destroy the window and leave the object behind: the facade calls Create only when
  // it has no dialog, and otherwise just shows the one it holds.
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnStart();
  afx_msg void OnStop();
  afx_msg void OnCheck();
  afx_msg void OnUpdate();
  afx_msg void OnGetSelection();
  afx_msg void OnCheckSelection();
  afx_msg void OnGetChannel();
  afx_msg void OnAllTime();
  afx_msg void OnAllFrequency();
  afx_msg void OnChangeTime();
  afx_msg void OnChangeFreq();
  afx_msg void OnChangeWindow();
  afx_msg void OnChangeWindowMs();
  afx_msg void OnChangeStep();
  afx_msg void OnChangeStepMs();
  afx_msg void OnChangeDelay();
  afx_msg void OnChangeDelayMs();
  afx_msg void OnCausality();
  afx_msg void OnSelectToWindow();
  afx_msg void OnOperator();
  afx_msg void OnZip();
  afx_msg void OnClass();
  afx_msg void OnDataType();
  afx_msg void OnTrialTrigger();
  afx_msg void OnResultTrial();
  afx_msg void OnReadControls();
  // Posted messages are handled on the thread that owns the window, through its message loop, so
  // the worker does not wait for these three handlers.
  afx_msg LRESULT OnProgress(WPARAM, LPARAM text);
  afx_msg LRESULT OnWorkerMessage(WPARAM, LPARAM text);
  afx_msg LRESULT OnWorkerDone(WPARAM result, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL exchange(BOOL saveAndValidate);
  bool readSelection(bool countTrials);
  void enableInputs(bool enable);

  bool m_bInitialised = false;
  // Setting an edit box from code raises EN_CHANGE just as typing does, so filling the samples box
  // from the milliseconds box, or the reverse, can call the change handlers again.
  bool m_bExchanging = false;
  bool m_running = false;
  // Declared last and therefore destroyed first, while the flags and controls above still exist.
  CDialogWorker m_worker;
};

// Lives on the stack of the facade's call, which reads back only whether Ok was pressed. The
// choices must therefore reach the processor through m_pProcessor before the dialog goes.
class CDlgSpctmCCDataSet4CwtGbt : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSpctmCCDataSet4CwtGbt)
 public:
  enum { IDD = 4631 };
  enum : int { IDC_OPERATOR = 3357, IDC_SUM_ONLY = 19096, IDC_CAUSALITY = 9035, IDC_DELAY = 6000, IDC_DELAY_MS = 6001 };

  explicit CDlgSpctmCCDataSet4CwtGbt(CWnd* parent = nullptr);

  int m_nOperator = 2;
  int m_nSumOnly = 1;
  INT64 m_nDelay = 0;
  double m_dDelayMs = 0;
  int m_nCausality = 0;
  CSpctmCCDataPrcsFaceqv* m_pProcessor = nullptr;
  CArrayMEDataSetqv* m_pList = nullptr;
  CComboBox m_comboOperator;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnOperator();
  afx_msg void OnSumOnly();
  afx_msg void OnChangeDelay();
  afx_msg void OnChangeDelayMs();
  DECLARE_MESSAGE_MAP()

 private:
  double sampleRate() const;
  bool m_bExchanging = false;
};
