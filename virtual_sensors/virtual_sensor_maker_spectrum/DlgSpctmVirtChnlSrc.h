// CDlgSpctmVirtChnlSrc: the modeless dialog of the virtual spectrum maker from sensor spectra. It
// edits the dataset's virtual sensor positions, chooses the trials, the spectrum kind and the
// time-frequency window, and runs the maker on a worker thread, which it can stop.
#pragma once

#include "afxui/DialogTemplate.h"
#include "afxui/DialogWorker.h"
#include "afxui/afxui.h"

#include "afx/String.h"
#include "afx/Types.h"
#include "outside/virtual_sensor_maker_wave/VcSrcLocations.h"

#include <atomic>
#include <memory>
#include <vector>

class C3DSelectqv;
class CArrayMEDataSetqv;
class CMarkerDataqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGMakerVirtChnlSpctmqv;
class CSpctmTrialqv;
class CVirtSnsPOXlistqv;

// The controls and the window style of the dialog's template (443 x 301 dialog units), which the
// EEG library's template of the same dialog shares.
const std::vector<afxui::DialogControl>& virtChnlSrcControls();
constexpr DWORD kVirtChnlSrcStyle = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

class CDlgSpctmVirtChnlSrc : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSpctmVirtChnlSrc)
 public:
  enum { IDD = 4114 };
  enum : int {
    IDC_TRIAL_TRIGGER = 1177,
    IDC_SPECTRUM_KIND = 1178,
    IDC_GOOD_SENSOR = 1170,
    IDC_VISIBLE_SENSOR = 1167,
    IDC_MEG_SENSOR = 1172,
    IDC_GOOD_TRIAL = 1168,
    IDC_TIME_START = 1133,
    IDC_TIME_END = 1136,
    IDC_FREQ_START = 1134,
    IDC_FREQ_END = 1137,
    IDC_SELECT_ALL = 1184,
    IDC_GET_ACTIVE = 1157,
    IDC_SET_ALGORITHM = 1158,
    IDC_ALGORITHM = 1163,
    IDC_SOURCE_NAME = 4049,
    IDC_DELETE = 4050,
    IDC_EDIT = 4053,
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
    IDC_POSITIONS = 4048,
    IDC_START = 4047,
    IDC_STOP = 4051,
  };

  CDlgSpctmVirtChnlSrc();
  // Stops a run and waits for it: the maker and the lists it reads outlive the worker.
  ~CDlgSpctmVirtChnlSrc() override;

  // The list's current dataset and trial, the trial's spectrum of the chosen kind and the
  // dataset's virtual sensor list (made when missing). 1 when the spectrum and the list exist.
  int updateMEGData();
  // The caption, the spectrum's flags and windows, the trial trigger box, the algorithm and the
  // run buttons, from the data.
  int updateControls();
  // The position list control from the virtual sensor list.
  void refreshPositions();
  bool isRunning() const { return m_worker.busy() || m_running; }

  CArrayMEDataSetqv* dataSets = nullptr;     // not owned
  CMEGDataqv* dataset = nullptr;             // not owned
  CMDTrialqv* trial = nullptr;               // not owned
  CSpctmTrialqv* trialSpectrum = nullptr;    // not owned
  CVirtSnsPOXlistqv* sensorList = nullptr;   // the dataset's, not owned
  CMEGMakerVirtChnlSpctmqv* maker = nullptr;  // the facade that owns this dialog
  double gridXStart = -30, gridXEnd = 30;
  double gridStep = 10;
  double gridYStart = 60, gridYEnd = 90;
  double gridZStart = -30, gridZEnd = 30;
  double pointX = 30, pointY = 80, pointZ = 20;
  CString sourceName = CString("VirtSrc");
  INT64 timeStart = 0, timeEnd = 0;
  INT64 freqStart = 0, freqEnd = 0;
  int goodTrial = 0, goodSensor = 0, visibleSensor = 0;
  int megSensor = 1;  // shown only; the run does not read it
  int trialTrigger = 0;
  CMarkerDataqv* marker = nullptr;  // not owned
  int trialMode = 0;                // 0 current, 1 all trials, 2 the trials of the marker
  int spectrumKind = 0;             // 0 active, 1 control, 2 results
  int algorithm = 0;
  int idle = 1;  // 1 while no computation runs
  CString infoText = CString("Compute Virtual Channel...");
  CListVcSrcLocationsqv positions;
  C3DSelectqv* selection = nullptr;  // not owned
  CDialog* selectionWindow = nullptr;  // not owned

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  // While a run goes on only Stop is live: nothing may change the maker's data or the list.
  void enableRunButtons(bool running);
  // Trial mode and marker from the trial trigger index and the dataset's trigger markers; with
  // fewer than two trials the current trial.
  void applyTrialTrigger();
  // The settings, the data links and a private copy of the sensor list into the maker.
  int handSettingsToMaker();

  afx_msg void OnTrialTrigger();
  afx_msg void OnSpectrumKind();
  afx_msg void OnSelectAll();
  afx_msg void OnGetActive();
  afx_msg void OnGridAdd();
  afx_msg void OnPointAdd();
  afx_msg void OnDelete();
  afx_msg void OnEdit();
  afx_msg void OnGridSelect();
  afx_msg void OnStart();
  afx_msg void OnStop();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnProgress(WPARAM, LPARAM text);
  afx_msg LRESULT OnRunDone(WPARAM, LPARAM);
  afx_msg LRESULT OnRunOnUi(WPARAM, LPARAM call);
  DECLARE_MESSAGE_MAP()

  CComboBox m_trialTriggerBox;
  CComboBox m_spectrumKindBox;
  CComboBox m_algorithmBox;
  CButton m_start;
  CButton m_stop;

 private:
  // The "Add" of the grid (`grid`) or of the point: the entries' grid or point appended to the
  // sensor list.
  void addEntered(bool grid);

  CDialogWorker m_worker;
  std::atomic<int> m_stopRequest{0};
  std::atomic<int> m_result{0};
  std::unique_ptr<CVirtSnsPOXlistqv> m_runList;  // the copy the running maker reads
  bool m_running = false;
  bool m_initialised = false;
  bool m_closing = false;
};
