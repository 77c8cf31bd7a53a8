// CDlgEegDipoleFit: the modeless "Electric Dipole Fit" dialog. It holds the spherical head
// model, the goodness-of-fit threshold, the sample window and up to nine seed dipoles, shows
// three slice views of them, and on "Select" fits dipoles to the chosen samples of the EEG
// electrodes on a worker thread. The worker gets a snapshot of the settings and data; its
// result is reported and kept as a fitted dipole on the user-interface thread.
#pragma once

#include "source/dipole/Dipoles.h"
#include "source/eeg_source_process/StateDipoleFit.h"

#include "afxui/DialogWorker.h"
#include "afxui/ScrollBar.h"
#include "afxui/afxui.h"

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"

#include <atomic>
#include <memory>
#include <vector>

class CAnaDatProcessqv;
class CMDTrialqv;
class CMEGDataqv;

class CDlgEegDipoleFit : public CDialog {
 public:
  enum { IDD = 1000 };
  enum : int {
    IDC_VIEW_TOP_LEFT = 1025,
    IDC_VIEW_TOP_RIGHT = 1026,
    IDC_VIEW_BOTTOM_LEFT = 1027,
    IDC_SCROLL_TOP_LEFT = 1028,
    IDC_SCROLL_TOP_RIGHT = 1029,
    IDC_SCROLL_BOTTOM_LEFT = 1030,
    IDC_SHOW_SENSOR = 1017,
    IDC_SHOW_ALL_SENSORS = 1018,
    IDC_SHOW_DIPOLE = 1019,
    IDC_SHOW_ALL_DIPOLES = 1020,
    IDC_SHOW_SEED = 1021,
    IDC_SHOW_ALL_SEEDS = 1022,
    IDC_SHELLS_1 = 1008,
    IDC_SHELLS_2 = 1009,
    IDC_SHELLS_3 = 1012,
    IDC_SHELLS_4 = 1013,
    IDC_SHOW_SPHERE = 1016,
    IDC_CENTRE_X = 1043,
    IDC_CENTRE_Y = 1044,
    IDC_CENTRE_Z = 1045,
    IDC_BRAIN_CONDUCTIVITY = 1023,
    IDC_BRAIN_RADIUS = 1001,
    IDC_CSF_CONDUCTIVITY = 1002,
    IDC_CSF_RADIUS = 1003,
    IDC_SKULL_CONDUCTIVITY = 1004,
    IDC_SKULL_RADIUS = 1005,
    IDC_SCALP_CONDUCTIVITY = 1006,
    IDC_SCALP_RADIUS = 1007,
    IDC_SEED_COUNT = 1015,
    IDC_GOF = 1046,
    IDC_START = 1010,
    IDC_END = 1011,
    IDC_SELECT = 1032,
    IDC_RANGE = 1014,
    IDC_MARKS = 1033,
  };
  // Posted by the worker when the fit has returned.
  static constexpr UINT WM_FIT_DONE = WM_APP + 10;

  // What one fit works on, copied from the dialog and the dataset when "Select" is pressed.
  struct FitJob {
    int k = 1, n = 0, T = 0, shellModel = 4;
    double radii[4] = {};           // metres, innermost first
    double conductivities[4] = {};  // S/m, innermost first
    double threshold = 0.0;
    double centre[3] = {};               // millimetres, the frame of the electrodes
    std::vector<double> electrodes;      // n x 3, metres about the centre
    std::vector<double> data;            // T x n, the samples of the window (uV)
    std::vector<double> startPositions;  // 3k, metres about the centre
    INT64 firstSample = 0;
    double sampleRate = 0.0;
    // Filled by the fit.
    int result = 0;
    CString message;
    std::vector<double> positions;  // 3k, metres about the centre
    std::vector<double> moments;    // T x 3k
    double goodness = 0.0;          // over the window, 0..1
  };

  explicit CDlgEegDipoleFit(CWnd* parent = nullptr);
  ~CDlgEegDipoleFit() override;

  BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
  // Keeps the dataset, builds the table of electrode positions and, with fewer than two seeds,
  // places seed 0 halfway between the sphere centre and the electrode of the largest absolute
  // sample at Start. 1, or 0 (with the data error message) when the dataset has no samples,
  // channels or current trial.
  int prepareDipoleFit(CMEGDataqv* dataset);
  // UpdateData(FALSE) with a dataset set, else 0.
  int refreshControls();

  CWnd* viewAtPoint(CPoint point);
  int clearViewSelection();
  int invalidateViews();
  // With a dataset set: reports the finished fit (the fitted dipoles, or the fit's message) and
  // returns 1; else 0.
  int announceFitFinished();
  // The worker's function: runs the fit of the job it is given; 1 for a null job, else 0.
  static UINT fitWorker(LPVOID job);
  bool isFitting() const { return m_fitting; }
  // Asks a running fit to be dropped and waits for its end; nothing of it is kept.
  void stopFit();

  CButton m_btnSelect;
  CButton m_btnMarks;
  CScrollBar m_scrollTopRight, m_scrollTopLeft, m_scrollBottomLeft;
  CStateDipoleFit m_viewTopRight, m_viewTopLeft, m_viewBottomLeft;
  double m_brainConductivity = 0.36;
  double m_csfConductivity = 0.9;
  double m_skullConductivity = 0.041;
  double m_scalpConductivity = 0.32;
  double m_gofThreshold = 0.95;
  // Radii of the head's shells in millimetres (the fit gets them in metres).
  double m_brainRadius = 71.0;
  double m_csfRadius = 72.0;
  double m_scalpRadius = 85.0;
  double m_skullRadius = 79.0;
  double m_centre[3] = {0.0, 5.0, 0.1};
  int m_shellChoice = 3;
  INT64 m_startSample = 1;
  INT64 m_endSample = 1;
  INT64 m_sampleRange = 0;
  UINT32 m_seedCount = 0;
  INT32 m_showSphere = 1;
  INT32 m_showSensor = 1, m_showAllSensors = 0;
  INT32 m_showDipole = 1, m_showAllDipoles = 0;
  INT32 m_showSeed = 1, m_showAllSeeds = 0;
  float m_spareValue = 100.0f;
  CDipolesqv m_seeds[9];
  INT32 m_selectedSeed = -1;
  INT32 m_mouseMode = 1;
  CPoint m_lastPoint{0, 0};
  INT32 m_channelCount = 0;
  INT32 m_sensorRows = 0;
  CWnd* m_pHostView = nullptr;
  void* m_pSpare = nullptr;
  float* m_pSensorTable = nullptr;  // m_sensorRows x 3, millimetres, owned
  CAnaDatProcessqv* m_pAnatomy = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  CMEGDataqv* m_pDataset = nullptr;

  // The row of the electrode with the largest absolute sample at the last preparation.
  INT32 m_peakSensor = -1;
  // The dipoles of the finished fits, oldest first; the views show them.
  std::vector<CDipolesqv> m_fittedDipoles;
  // The last fit's job (null before the first fit ended).
  const FitJob* lastFit() const { return m_lastFit.get(); }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnSelect();
  afx_msg void OnChangeStart();
  afx_msg void OnChangeEnd();
  afx_msg void OnChangeGeometry();
  afx_msg void OnShowSphere();
  afx_msg void OnShowSensor();
  afx_msg void OnShowDipole();
  afx_msg void OnShowSeed();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg LRESULT OnFitDone(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // The three views in the order the dialog binds them.
  CStateDipoleFit* view(int i) { return i == 0 ? &m_viewTopRight : i == 1 ? &m_viewTopLeft : &m_viewBottomLeft; }
  // Gives every view the switch addresses and invalidates them (the display check boxes).
  void showSwitchesChanged(INT32* shown, INT32* shownAll);
  // The Start and End handlers; endChanged tells which one the user edited.
  void sampleWindowChanged(bool endChanged);
  // The job of a fit from the fields and the dataset; null with the message shown when the
  // data cannot be fitted.
  std::unique_ptr<FitJob> makeFitJob();
  // Starts the fit of the chosen samples on the worker; nothing when the job cannot be made.
  void startFit();
  // The point in the view's client coordinates.
  CPoint toView(CWnd* view, CPoint dialogPoint) const;

  bool m_fitting = false;
  // Set while the dialog writes its own fields, whose change notifications are then not edits.
  std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<FitJob> m_running;
  std::shared_ptr<FitJob> m_lastFit;
  CDialogWorker m_worker;
};
