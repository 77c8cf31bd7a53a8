// CDlgSetSrcImg2CohImg: the modeless "Settings for Computing Connection Imaging with Source
// Data". It shows the converter's settings with the current source image's sizes, couples the
// slice and millisecond fields, checks the settings and runs one conversion on its worker
// thread. The worker only posts: its progress texts arrive as message 32777, its end as 32778,
// and each trial's finished network images are handed to the trial on the user-interface thread.
// After a run the notify window receives 33666.
#pragma once

#include "afxui/DialogWorker.h"
#include "afxui/afxui.h"

#include "afx/String.h"
#include "afx/Types.h"
#include "dataset/megdata/MEGData.h"

#include <atomic>
#include <memory>

class CArrayMEDataSetqv;
class CMarkerDataqv;
class CMDTrialqv;
class CMEGDataqv;
class CVlmSrc2CohImgPrcqv;
class CVolumSourcImagqv;

class CDlgSetSrcImg2CohImg : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSetSrcImg2CohImg)
 public:
  enum { IDD = 21012 };
  enum : int {
    IDC_TRIAL_TRIGGER = 1177,
    IDC_SOURCE_IMAGE = 1178,
    IDC_LOCAL_MODE = 1179,
    IDC_DELAY_MS = 21000,
    IDC_DELAY = 21001,
    IDC_WINDOW_MS = 21002,
    IDC_WINDOW = 21003,
    IDC_SAMPLE_RATE = 21004,
    IDC_VOXEL_ITEM = 21005,
    IDC_VOXEL_ITEMS = 21006,
    IDC_STEP = 21007,
    IDC_MIN_DISTANCE = 21008,
    IDC_STEP_MM = 21009,
    IDC_MIN_DISTANCE_MM = 21010,
    IDC_RESOLUTION = 21011,
    IDC_ALL_ITEMS = 21012,
    IDC_INFO = 21013,
    IDC_ADJUST_3D = 21014,
    IDC_COH_MODE = 29999,
    IDC_CHECK = 1090,
    IDC_START = 1082,
    IDC_STOP = 1081,
  };
  static constexpr UINT WM_PROGRESS = WM_APP + 9;       // lParam: a posted CString, deleted here
  static constexpr UINT WM_RUN_DONE = WM_APP + 10;
  static constexpr UINT WM_HAND_OVER = WM_APP + 11;     // sent by the worker: one trial's images
  static constexpr UINT WM_NOTIFY_VIEW = WM_APP + 898;  // to the notify window after a run

  // The dialog whose conversion runs (set when it is created and on Start).
  static CDlgSetSrcImg2CohImg* current;

  CDlgSetSrcImg2CohImg();
  // Stops a running conversion and waits for its end, answering its messages meanwhile.
  ~CDlgSetSrcImg2CohImg() override;

  BOOL Create(UINT templateId, CWnd* parent) override;

  // The datasets, the converter (not owned) and the window told after a run (kept by handle).
  void attach(CArrayMEDataSetqv* datasets, CVlmSrc2CohImgPrcqv* converter, CWnd* notify);
  // The current dataset and trial from the datasets, then every field and list from them, the
  // current source image and the converter.
  void fillDialog();
  // Check: the fields read and checked, then handed to the converter; 0 (with the message) when
  // they are refused, the converter's settings as they were.
  int checkSettings();
  bool isRunning() const { return m_worker.busy() || m_running; }
  // Asks a running conversion to stop and waits for its end.
  void stopAndWait();

  CArrayMEDataSetqv* m_pDataSets = nullptr;
  CMEGDataqv* m_pData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  CVlmSrc2CohImgPrcqv* m_pConverter = nullptr;
  CComboBox m_listTrigger, m_listSrcImage, m_listCohMode, m_listLocalMode;
  int m_nTrigSel = 0;
  int m_nSrcImgSel = 0;
  int m_nCohMode = 0;
  int m_nLocalMode = 0;
  int m_nTrialMode = 0;
  CMarkerDataqv* m_pTrigClass = nullptr;
  INT64 m_nDelay = 0;
  double m_dDelayMs = 0;
  INT64 m_nWindow = 0;
  double m_dWindowMs = 1.0;
  INT64 m_nVoxelItem = 0;
  INT64 m_nVoxelItems = 1;
  INT64 m_nStep = 4;
  double m_dStepMm = 1.0;
  int m_nMinDistance = 6;
  double m_dMinDistanceMm = 1.0;
  double m_dResolution = 1.0;
  double m_dSampleRate = 0;
  int m_bAllItems = 0;
  int m_bAdjust3D = 0;
  CString m_strInfo = CString("Max Time Slices:?");
  CButton m_btnStart, m_btnStop, m_btnExit;
  int idle = 0;
  CString m_strProgress;
  HWND m_hNotify = nullptr;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnCheck();
  afx_msg void OnStart();
  afx_msg void OnStop();
  afx_msg void OnChangeDelay();
  afx_msg void OnChangeDelayMs();
  afx_msg void OnChangeWindow();
  afx_msg void OnChangeWindowMs();
  afx_msg void OnChangeGrid();
  afx_msg void OnTrialTrigger();
  afx_msg void OnSourceImage();
  afx_msg void OnCohMode();
  afx_msg void OnLocalMode();
  afx_msg LRESULT OnProgress(WPARAM, LPARAM text);
  afx_msg LRESULT OnRunDone(WPARAM, LPARAM);
  afx_msg LRESULT OnHandOver(WPARAM, LPARAM request);
  DECLARE_MESSAGE_MAP()

 private:
  CVolumSourcImagqv* currentImage() const;
  BOOL exchange(BOOL saveAndValidate);
  // The lengths in millimetres from the current source image's step.
  void updateLengths();
  void fillTriggerList();
  void fillSourceList();
  // Slices from milliseconds (edited: ms) or milliseconds from slices, shown in the other field.
  void coupleTime(INT64& slices, double& ms, bool fromMs, int otherId);
  // Whether the current trial holds a network image set: the mode lists take a choice only then.
  bool takesListChoice() const;

  bool m_bInitialised = false;
  bool m_bExchanging = false;
  bool m_running = false;
  std::atomic<int> m_result{0};
  // The run's own view of the dataset's trials: the trials it opens do not move the current
  // trial the windows show; the one it left current becomes the dataset's when it is done.
  std::unique_ptr<CMEGData::CWorkerTrials> m_workerTrials;
  CDialogWorker m_worker;
};
