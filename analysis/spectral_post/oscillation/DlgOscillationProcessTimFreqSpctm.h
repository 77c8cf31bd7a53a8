// "Oscillation Process for Time-Frequency Data": the trials to process, the background window,
// rule and baseline corrections, the run of the oscillation processor on a worker, and three
// immediate operations on the current trial's spectra.
#pragma once

#include "afxui/afxui.h"
#include "afxui/DialogWorker.h"
#include "analysis/spectral_post/oscillation/OscillationProcessTimFreqSpctm.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CArrayMEDataSetqv;
class CMarkerDataqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGDataProcFaceqv;
class CMEGTimeFreqAnalyzFaceqv;
class CSpctmCCDataPrcsFaceqv;
class CSpctmTrialqv;

class CDlgOscillationProcessTimFreqSpctm : public CDialogEx {
  DECLARE_DYNAMIC(CDlgOscillationProcessTimFreqSpctm)
 public:
  enum { IDD = 11332 };
  enum {
    IDC_MODALITY = 1102,
    IDC_TRIGGER = 1103,
    IDC_SELECT_CLASS = 1088,
    IDC_DATA_TYPE = 1087,
    IDC_GOOD_TRIALS = 1076,
    IDC_RECORDED_TRIALS = 1085,
    IDC_SPCTM_TRIALS = 1041,
    IDC_GOOD_CHANNEL = 1086,
    IDC_REFERENCE = 1077,
    IDC_SPCTM_CHANNELS = 1042,
    IDC_UNUSED_EDIT = 16012,
    IDC_TIME_BEGIN = 1015,
    IDC_TIME_END = 1018,
    IDC_TIME_LENGTH = 1020,
    IDC_FREQ_BEGIN = 1050,
    IDC_FREQ_END = 1052,
    IDC_FREQ_LENGTH = 1023,
    IDC_MINI_RR = 1037,
    IDC_POWER_RATIO = 1038,
    IDC_ALGORITHM = 1089,
    IDC_REMOVE_BACKGROUND = 3266,
    IDC_CHECK = 16011,
    IDC_SELECT_ALL = 1044,
    IDC_GET_SELECT = 1043,
    IDC_CHECK_KERNEL = 1090,
    IDC_NORM_RMS = 1074,
    IDC_NORM_MAX = 1075,
    IDC_MULTI_TRIAL_SUM = 1092,
    IDC_TRIAL_LIST = 1096,
    IDC_RELOAD = 1091,
    IDC_REMOVE_DC = 3259,
    IDC_REMOVE_TREND = 3264,
    IDC_REMOVE_MEAN = 3265,
    IDC_ENTIRE_EPOCH = 3212,
    IDC_TIME_RANGE = 3214,
    IDC_RANGE_BEGIN = 3216,
    IDC_RANGE_END = 3218,
    IDC_START = 1082,
    IDC_STOP = 1081
  };
  static constexpr UINT kCaption = 32777;   // puts the stored caption back
  static constexpr UINT kDone = 32778;
  static constexpr UINT kProgress = 32779;  // the run's latest progress text into the caption

  explicit CDlgOscillationProcessTimFreqSpctm(CWnd* parent = nullptr);
  ~CDlgOscillationProcessTimFreqSpctm() override;

  // The list's current dataset and its current trial; false without them.
  bool updateData();
  // True while a run goes or the list's current dataset is being processed (said when asked).
  bool datasetBusy(bool say);
  // The controls from the dataset: window, spectrum record, baseline, trial and trigger lists.
  int refresh();
  // Mode, marker class and result trial from the trigger selection.
  int decideResultTrial();
  // The dialog's settings into the processor (the window kept by the control spectrum first).
  int applyToProcessor();
  // The checks before a run; 1 when it may start (each failure says why).
  int checkStart();
  bool isRunning() const { return m_running; }
  // Stops a run that is going and completes it here; for the owner's teardown.
  void finishRun();

  std::unique_ptr<COscillationProcessTimFreqSpctmqv> m_pProcessor;
  CArrayMEDataSetqv* m_pDataSetList = nullptr;
  CMEGDataqv* m_pMEGData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  CMEGTimeFreqAnalyzFaceqv* m_pTimeFreq = nullptr;
  CMEGDataProcFaceqv* m_pDataProc = nullptr;
  CSpctmCCDataPrcsFaceqv* m_pSpctmCC = nullptr;
  int m_goodTrials = 0;
  int m_recordedTrials = 0;
  int m_spctmTrials = 0;
  int m_goodChannel = 0;
  int m_reference = 0;
  INT64 m_spctmChannels = 0;
  INT64 m_timeBegin = 0, m_timeEnd = 0, m_timeLength = 0;
  INT64 m_freqBegin = 0, m_freqEnd = 0, m_freqLength = 0;
  double m_miniRR = 0.00001;
  double m_powerRatio = 1.0;
  int m_idle = 1;
  int m_selectClass = 1;
  int m_dataType = 2;
  int m_rule = 0;
  int m_resultTrial = 0;
  int m_triggerSelection = 0;
  int m_trialMode = 0;
  int m_resultFlag = 0;
  CMarkerDataqv* m_pMarker = nullptr;
  int m_removeBackground = 0;
  int m_removeDc = 0;
  int m_removeTrend = 0;
  int m_rangeMode = 0;
  INT64 m_rangeBegin = 0, m_rangeEnd = 0;
  int m_removeMean = 0;
  CString m_caption = "Oscillation Process: Time Frequency Data";
  CString m_lastResult;  // what the last run said in the caption
  CComboBox m_triggerCombo;
  CComboBox m_selectClassCombo;
  CComboBox m_dataTypeCombo;
  CComboBox m_algorithmCombo;
  CComboBox m_trialCombo;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnTriggerChosen();
  afx_msg void OnTrialChosen();
  afx_msg void OnAlgorithmChosen();
  afx_msg void OnSelectClassChosen();
  afx_msg void OnDataTypeChosen();
  afx_msg void OnWindowEdited();
  afx_msg void OnReadControls() { read(); }
  afx_msg void OnCheck();
  afx_msg void OnSelectAll();
  afx_msg void OnGetSelect();
  afx_msg void OnCheckKernel();
  afx_msg void OnStart();
  afx_msg void OnStop();
  afx_msg void OnNormRms() { trialOperation(0); }
  afx_msg void OnNormMax() { trialOperation(1); }
  afx_msg void OnReload() { trialOperation(2); }
  afx_msg LRESULT OnCaption(WPARAM, LPARAM);
  afx_msg LRESULT OnProgress(WPARAM, LPARAM);
  afx_msg LRESULT OnRunDone(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // Data exchange guarded against the change notifications of the dialog's own writes.
  bool read();
  void write();
  // The spectrum's record of how it was made into the record controls.
  void takeRecord(const CSpctmTrialqv* s);
  // An empty time or frequency range of the selection becomes the whole of s's, and the lengths follow.
  void fitSelection(const CSpctmTrialqv& s);
  // 0 RMS and 1 maximum normalisation, 2 reload, of the current trial's spectra.
  void trialOperation(int which);
  void enableRun(bool idle);

  bool m_writing = false;
  bool m_running = false;
  bool m_tearingDown = false;
  int m_savedTrial = -1;
  int m_runResult = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_progressPending{false};
  std::mutex m_lock;  // guards the two below, written by the run
  CString m_progressText;
  std::vector<CString> m_runMessages;
  std::unique_ptr<COscillationProcessTimFreqSpctmqv> m_pRun;  // the run's own copy of the settings
  CDialogWorker m_worker;
};
