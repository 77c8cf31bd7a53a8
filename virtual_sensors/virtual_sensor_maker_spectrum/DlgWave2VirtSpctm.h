// CDlgWave2VirtSpctm: the modeless dialog of the wave-to-virtual-spectrum maker. It chooses the
// trials, the channel flags and the active window, the filter, the transform and the store kind,
// the run mode and the virtual sensor positions, hands them to the maker's pipeline, and runs the
// maker or a time-frequency test on a worker thread, which Stop ends.
#pragma once

#include "afxui/DialogTemplate.h"
#include "afxui/DialogWorker.h"
#include "afxui/afxui.h"

#include "afx/String.h"
#include "afx/Types.h"
#include "outside/virtual_sensor_maker_wave/VcSrcLocations.h"

#include <atomic>
#include <vector>

class C3DSelectqv;
class CArrayMEDataSetqv;
class CMarkerDataqv;
class CMDTrialqv;
class CMEGCellAsmWave2VirtSpctmqv;
class CMEGDataqv;
class CMEGSpctmMagCxCSrcPrcsqv;
class CVirtSnsPOXlistqv;

// The controls and the window style of the dialog's template (373 x 362 dialog units), which the
// EEG library's template of the same dialog shares.
const std::vector<afxui::DialogControl>& wave2VirtSpctmControls();
constexpr DWORD kWave2VirtSpctmStyle = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

class CDlgWave2VirtSpctm : public CDialogEx {
  DECLARE_DYNAMIC(CDlgWave2VirtSpctm)
 public:
  enum { IDD = 4115, IDR_POSITIONS_MENU = 2000 };
  enum : int {
    IDC_TRIAL_TRIGGER = 1177,
    IDC_GOOD_TRIALS = 1168,
    IDC_GOOD_CHANNEL = 1170,
    IDC_RECORDED_TRIALS = 1171,
    IDC_REFERENCE_SENSOR = 1167,
    IDC_FIRST = 1133,
    IDC_LAST = 1136,
    IDC_LENGTH = 1138,
    IDC_FIRST_MS = 1135,
    IDC_LAST_MS = 1137,
    IDC_LENGTH_MS = 1140,
    IDC_SELECT_ALL = 1184,
    IDC_GET_ACTIVE = 1157,
    IDC_CHECK_SELECT = 3074,
    IDC_FIX_TRIGGER_SHIFT = 1186,
    IDC_FILTER_NONE = 1180,
    IDC_FILTER_CURRENT = 1181,
    IDC_FILTER_SETUP = 1185,
    IDC_MULTI_TRIAL_SUM = 1176,
    IDC_RESULT_TRIAL = 1179,
    IDC_TRANSFORM_SETTINGS = 1183,
    IDC_TRANSFORM = 1182,
    IDC_NORMALIZE = 1196,
    IDC_SOURCE_NAME = 4049,
    IDC_GRID_X_START = 4031,
    IDC_GRID_X_END = 4032,
    IDC_GRID_STEP = 4033,
    IDC_GRID_Y_START = 4034,
    IDC_GRID_Y_END = 4035,
    IDC_GRID_Z_START = 4037,
    IDC_GRID_Z_END = 4038,
    IDC_GRID_ADD = 4043,
    IDC_GRID_SELECT = 4052,
    IDC_POINT_X = 4040,
    IDC_POINT_Y = 4041,
    IDC_POINT_Z = 4042,
    IDC_POINT_ADD = 4044,
    IDC_MSI_POINT = 4045,
    IDC_POSITIONS = 4048,
    IDC_REAL_TIME = 1160,
    IDC_ACCUMULATION = 1161,
    IDC_STORE_KIND = 1163,
    IDC_IMAGE_TYPE = 1164,
    IDC_TIME_SLICE = 1165,
    IDC_VOXEL_ID = 1169,
    IDC_TF_TEST = 1198,
    IDC_CHECK_SETTINGS = 1199,
    IDC_START = 4047,
    IDC_STOP = 4051,
    IDM_EDIT = 32771,
    IDM_DELETE = 32772,
  };
  // The longest active window a run computes in one piece.
  static constexpr INT64 kMaxSlice = 12000;

  CDlgWave2VirtSpctm();
  // Stops a run or a test and waits for it: the maker, its pipeline and the dataset outlive it.
  ~CDlgWave2VirtSpctm() override;

  // The list's current dataset and its current trial; 1 when there is a trial.
  int updateMEGData();
  // "Apply": the controls and the data links into the pipeline and the maker; 0 without a trial
  // or a pipeline, or when a field does not parse.
  int apply();
  // The controls from the dataset's selection, the pipeline and the maker.
  int updateControls();
  // "Virt...": the checks before a run; 1 when it may start.
  int checkSettings();
  // The position list control from the dataset's virtual sensor list for spectra.
  void refreshPositions();
  // The dataset's virtual sensor list for spectra, made when missing; null without a dataset.
  CVirtSnsPOXlistqv* sensorList();
  bool isRunning() const { return m_worker.busy() || m_job != Job::None; }
  bool isTesting() const { return m_job == Job::Test; }

  CArrayMEDataSetqv* dataSets = nullptr;  // not owned
  CMEGDataqv* dataset = nullptr;          // not owned
  CMDTrialqv* trial = nullptr;            // not owned
  int goodTrials = 0, goodChannel = 0, recordedTrials = 0, referenceSensor = 0;
  INT64 firstSample = 0, lastSample = 0, length = 0;
  double firstMs = 0, lastMs = 0, lengthMs = 0;
  int multiTrialSum = 0;  // kept here only; the run does not read it
  int filterMode = 0;     // 0 "No More", 1 "Current"
  int normalise = 0;
  int runMode = 0;        // 0 real time, 1 accumulation
  INT64 timeSlice = 0;
  CString sourceName = CString("Virtual Spectrum");
  double gridXStart = -30, gridXEnd = 30;
  double gridYStart = 60, gridYEnd = 90;
  double gridZStart = -30, gridZEnd = 30;
  double gridStep = 20;
  double pointX = 30, pointY = 80, pointZ = 20;
  int measureColumn = 1;
  int trialTrigger = 0;
  CMarkerDataqv* marker = nullptr;  // not owned
  int trialMode = 0;                // 0 current, 1 all trials, 2 the trials of the marker
  INT64 trialsOfMode = 0;
  int fixTriggerShift = 0;
  int resultFlag = 0;
  INT64 resultTrialIndex = 0;
  CMEGSpctmMagCxCSrcPrcsqv* pipeline = nullptr;  // the maker's, not owned
  CString infoText = CString("Computing virtual spectrum with waveform...");
  int storeKind = 0;
  int imageType = 0;
  int idle = 1;  // 1 while nothing runs
  CMEGCellAsmWave2VirtSpctmqv* facade = nullptr;  // the owner
  CListVcSrcLocationsqv positions;
  C3DSelectqv* selection = nullptr;    // not owned
  CDialog* selectionWindow = nullptr;  // not owned

 protected:
  enum class Job { None, Run, Test };

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  // The window's lengths and latencies from its first and last sample.
  void windowChanged();
  // The time slice edit by the run mode: enabled in accumulation, else the window length.
  void runModeChanged();
  // Refills the trial trigger box and applies its choice; 0 without a trial.
  int fillTrialTrigger();
  // The trigger entry `trialTrigger` into the trial mode, marker, trials and result trial.
  void chooseTrigger();
  void fillImageTypes();
  // While a job runs only Stop is live: nothing may change the pipeline, the list or the data.
  void enableRunButtons(bool running);
  bool startJob(Job job);
  void releaseDataset();

  afx_msg void OnTrialTrigger();
  afx_msg void OnSelectAll();
  afx_msg void OnGetActive();
  afx_msg void OnCheckSelect();
  afx_msg void OnFilterSetup();
  afx_msg void OnTransformSettings();
  afx_msg void OnTransform();
  afx_msg void OnRunMode();
  afx_msg void OnStoreKind();
  afx_msg void OnImageType();
  afx_msg void OnResultTrial();
  afx_msg void OnGridAdd();
  afx_msg void OnGridSelect();
  afx_msg void OnPointAdd();
  afx_msg void OnMsiPoint();
  afx_msg void OnTimeFreqTest();
  afx_msg void OnCheckSettings();
  afx_msg void OnStart();
  afx_msg void OnStop();
  afx_msg void OnEditPositions();
  afx_msg void OnDeletePosition();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnProgress(WPARAM, LPARAM text);
  afx_msg LRESULT OnJobDone(WPARAM, LPARAM);
  // Runs the std::function<void()> in lParam here, on the user-interface thread: the maker
  // attaches a trial's new spectra to the trial through it.
  afx_msg LRESULT OnRunOnUi(WPARAM, LPARAM call);
  DECLARE_MESSAGE_MAP()

  CComboBox m_trialTriggerBox;
  CComboBox m_resultTrialBox;
  CComboBox m_transformBox;
  CComboBox m_storeKindBox;
  CComboBox m_imageTypeBox;
  CEdit m_timeSliceEdit;
  CButton m_start;
  CButton m_stop;

 private:
  // The "Add" of the grid (`grid`) or of the point: the entries' grid or point appended to the
  // sensor list.
  void addEntered(bool grid);

  CDialogWorker m_worker;
  std::atomic<int> m_stopRequest{0};
  std::atomic<int> m_result{0};
  // What the pipeline writes while a job runs; read here only after the job has ended.
  CString m_workerInfo;
  Job m_job = Job::None;
  // The dataset whose processing flag the time-frequency test holds (null when none).
  CMEGDataqv* m_claimed = nullptr;
  // The space below the position list in the template, kept when the dialog is resized.
  bool m_exchanging = false;
  bool m_initialised = false;
  bool m_closing = false;
};
