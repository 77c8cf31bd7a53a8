// The modeless settings dialogs of the coherence makers: CDlgVirtCohMakerSettings holds what both
// do (the trial list, Start and Stop, the run on a worker thread and its messages),
// CDlgVirtSpctmCohMakerSettings and CDlgVirtWaveCohMakerSettings their own controls.
#pragma once

#include "afxui/DialogWorker.h"
#include "afxui/afxui.h"

#include "afx/String.h"
#include "afx/Types.h"
#include "dataset/megdata/MEGData.h"

#include <atomic>
#include <initializer_list>
#include <memory>

class CVirtCohMakerState;
class CVirtSpctmCohMaker04Dataset;
class CVirtSpctmCohMakerqv;
class CVirtWaveSrcCohMaker04Dataset;
class CVirtWaveSrcCohMakerqv;

class CDlgVirtCohMakerSettings : public CDialogEx {
  DECLARE_DYNAMIC(CDlgVirtCohMakerSettings)
 public:
  enum : int {
    IDC_TRIAL_TRIGGER = 3060,
    IDC_MULTI_TRIAL = 3203,
    IDC_RESULT_TRIAL = 3061,
    IDC_SETUP = 3302,
    IDC_WINDOW = 30000,
    IDC_STEP = 30001,
    IDC_SLICES = 30004,
    IDC_DELAY = 30005,
    IDC_TOTAL_SENSORS = 30006,
    IDC_TOTAL_COHERENCE = 30007,
    IDC_START = 1001,
    IDC_STOP = 1002,
  };

  CDlgVirtCohMakerSettings(UINT templateId, CString scanText);
  // Asks a running computation to stop and waits for it, keeping the events running meanwhile.
  ~CDlgVirtCohMakerSettings() override;

  virtual int loadSettings() = 0;
  virtual int storeSettings() = 0;
  bool isRunning() const { return m_worker.busy() || m_running; }

  CString m_scanText;
  int m_nTrialList = 0;
  INT64 m_nWindow = 10;
  INT64 m_nStep = 1;
  INT64 m_nDelay = 0;
  INT64 m_nSlices = 1;
  INT64 m_nTotalSensors = 1;
  INT64 m_nTotalCoherence = 1;

 protected:
  // The maker's common state, its refresh, a copy of it for a run and the run on that copy.
  virtual CVirtCohMakerState* makerState() const = 0;
  virtual int updateMaker() = 0;
  virtual std::shared_ptr<CVirtCohMakerState> newJob() const = 0;
  virtual int runJob(CVirtCohMakerState& job) = 0;
  // The caption after a run that was not stopped: result 1 done, 0 failed.
  virtual CString endCaption(int result) const = 0;
  // The dialog's own lists filled and their entries selected, as the dialog comes up.
  virtual void fillLists() = 0;

  void DoDataExchange(CDataExchange* pDX) override;
  // The controls exchanged (the change handlers ignore it), then fillLists.
  BOOL OnInitDialog() override;
  // The settings back from the maker and the inputs enabled; a stopped run keeps its own caption,
  // which says what it did.
  void runEnded(int result, bool stopped);
  void OnOK() override;
  void OnCancel() override;
  BOOL exchange(BOOL saveAndValidate);
  // "Current", "All Trials" and the dataset's marker classes, with the maker's entry selected
  // (clamped into the list); without a dataset the list stays empty after a message.
  void fillTrialList();
  // Start while the maker is idle, Stop while it runs, and the trial list refilled.
  void showMakerState();
  // Starts a run on a copy of the maker; false when none could be started.
  bool startRun();
  void enableInputs(bool enable);
  // Asks a running computation to stop and waits for it (the window's events run meanwhile); the
  // dialog handles no further message of that run. Each dialog's destructor calls it first.
  void stopAndWait();

  afx_msg void OnStart();
  afx_msg void OnStop();
  afx_msg void OnTrialTrigger();
  afx_msg void OnChangeWindowDelay();
  afx_msg LRESULT OnProgress(WPARAM, LPARAM text);
  afx_msg LRESULT OnRunDone(WPARAM, LPARAM);
  afx_msg LRESULT OnRunOnUi(WPARAM, LPARAM work);
  DECLARE_MESSAGE_MAP()

  CComboBox m_comboTrialTrigger;
  CButton m_btnStart, m_btnStop;
  bool m_bExchanging = false;
  bool m_bInitialised = false;

 private:
  CDialogWorker m_worker;
  std::shared_ptr<CVirtCohMakerState> m_job;
  // The run's own view of the dataset's trials: the trials it opens do not move the current
  // trial the windows show; the one it left current becomes the dataset's when it is done.
  std::unique_ptr<CMEGData::CWorkerTrials> m_workerTrials;
  std::atomic<int> m_result{0};
  bool m_running = false;
  bool m_closing = false;
};

// What each dialog does with its own maker: Maker the dialog's maker, Job the layer a run copies
// and runs; the measure list with its entry.
template <class Maker, class Job>
class CDlgVirtCohMakerSettingsOf : public CDlgVirtCohMakerSettings {
 public:
  using CDlgVirtCohMakerSettings::CDlgVirtCohMakerSettings;

  Maker* m_pMaker = nullptr;
  int m_nCohType = 0;  // list entry

 protected:
  CVirtCohMakerState* makerState() const override;
  int updateMaker() override;
  std::shared_ptr<CVirtCohMakerState> newJob() const override;
  int runJob(CVirtCohMakerState& job) override;
  // The measure list filled with names, its entry selected when listed.
  void fillCohTypes(std::initializer_list<const char*> names);

  afx_msg void OnCohType();

  CComboBox m_comboCohType;
};

extern template class CDlgVirtCohMakerSettingsOf<CVirtSpctmCohMakerqv, CVirtSpctmCohMaker04Dataset>;
extern template class CDlgVirtCohMakerSettingsOf<CVirtWaveSrcCohMakerqv, CVirtWaveSrcCohMaker04Dataset>;

class CDlgVirtSpctmCohMakerSettings
    : public CDlgVirtCohMakerSettingsOf<CVirtSpctmCohMakerqv, CVirtSpctmCohMaker04Dataset> {
  DECLARE_DYNAMIC(CDlgVirtSpctmCohMakerSettings)
 public:
  enum { IDD = 41998 };
  enum : int {
    IDC_COH_TYPE = 3357,
    IDC_DATA_TYPE = 3358,
    IDC_CROSS_FREQUENCY = 8000,
    IDC_BANDS = 30008,
    IDC_SPECTRAL_SIZE = 8003,
  };

  CDlgVirtSpctmCohMakerSettings();
  ~CDlgVirtSpctmCohMakerSettings() override;

  int loadSettings() override;
  int storeSettings() override;

  // The measure code of a list entry ("Correlation" 9, "Coverence" 8) and the entry of a code
  // (-1: none).
  static int cohTypeOfEntry(int entry);
  static int entryOfCohType(int code);

  int m_nDataType = 0;
  int m_nCrossFreq = 0;
  INT64 m_nBands = 0;
  INT64 m_nSpectralSize = 0;

  // The dialog of this kind whose computation runs (the one its entry point showed last).
  static CDlgVirtSpctmCohMakerSettings* s_current;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void fillLists() override;
  CString endCaption(int result) const override;

  afx_msg void OnDataType();
  afx_msg void OnCrossFrequency();
  DECLARE_MESSAGE_MAP()

  CComboBox m_comboDataType;
};

class CDlgVirtWaveCohMakerSettings
    : public CDlgVirtCohMakerSettingsOf<CVirtWaveSrcCohMakerqv, CVirtWaveSrcCohMaker04Dataset> {
  DECLARE_DYNAMIC(CDlgVirtWaveCohMakerSettings)
 public:
  enum { IDD = 41999 };
  enum : int {
    IDC_COH_TYPE = 8002,
    IDC_WAVE_SIZE = 30003,
    IDC_PACKAGE = 30002,
    IDC_UPDATE = 1003,
    IDC_CHECK = 1004,
    IDC_VW_MANAGER = 1005,
  };

  CDlgVirtWaveCohMakerSettings();
  ~CDlgVirtWaveCohMakerSettings() override;

  int loadSettings() override;
  int storeSettings() override;

  INT64 m_nWaveSize = 1;
  int m_nPackage = 0;

  static CDlgVirtWaveCohMakerSettings* s_current;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void fillLists() override;
  CString endCaption(int result) const override;

  afx_msg void OnUpdate();
  afx_msg void OnCheck();
  afx_msg void OnVwManager();
  DECLARE_MESSAGE_MAP()
};

// The workers: the maker's trial choice on the worker thread; 1 without a maker, else 0 (the
// result of the computation goes to *result when result is not null).
UINT virtSpctmCohThread(LPVOID maker, int* result);
UINT virtWaveCohThread(LPVOID maker, int* result);
