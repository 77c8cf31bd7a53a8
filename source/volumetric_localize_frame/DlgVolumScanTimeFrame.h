// CDlgVolumScanTimeFrame: the controls the time-domain front ends share, on top of the scan
// flow: the active and control windows (points and latencies), "Compute Control", the region of
// interest with its step and dimensions, the scan algorithm and the slice edits, with their
// handlers, the three-point window check, the 12000-slice width check, the hand-over of region
// and windows to a pipeline's settings image, and the trial and trigger lists (1177 "Current",
// "All Trials" and the trigger markers, the selected count 1178, the storing trial 1179) with
// the storing-trial search and the trial checks of a scan.
//
// Control ids are those of the time-domain resource (a member whose ids differ does not use
// this layer). Change messages of the edits are ignored while the dialog writes its controls.
#pragma once

#include "afxui/Controls.h"
#include "source/volumetric_localize_frame/DlgVolumScanFrame.h"
#include "source/volumetric_localize_frame/VolumScanTrialSelect.h"

class CArrayMEDataSetqv;
class CMarkerDataqv;
class CMDTrialqv;
class CMEGDataqv;
class CVolumSourcImagqv;

class CDlgVolumScanTimeFrame : public CDlgVolumScanFrame {
 public:
  explicit CDlgVolumScanTimeFrame(UINT templateId, CWnd* parent = nullptr);
  ~CDlgVolumScanTimeFrame() override;

  // Current dataset := the array's current one, current trial := its current one; true when a
  // current trial exists.
  bool updateCurrentData();
  // "Please select at least 3 data points for active time-windows" (and the control one with
  // "Compute Control"); 1 when the windows hold at least 3 points.
  int checkTimeWindows();
  // The width limit of 12000 slices (asks to accumulate) and the refusal of a control window
  // in Accumulation and Sequence; 0 when the scan may not start.
  int checkSliceWidth();
  // Region, dimensions, fiducials and windows into the settings image.
  void storeScanImage(CVolumSourcImagqv* image);
  // The region of interest back from the settings image, dimensions derived.
  void loadScanImage(const CVolumSourcImagqv* image);
  // Active window := the dataset's selection, derived; slices follow.
  void loadActiveSelection();
  // Enables "Acum Slice" and "Acum Num" for the accumulating algorithms.
  void enableSliceEdits();
  // The three dimensions from the region (nothing while the step is 0).
  void updateDimensions();

  // The dataset's trials into 1179, the current one selected and made the storing trial;
  // "No data for storing!?" and 0 without a current trial.
  int fillTrialList();
  // "Current", "All Trials" and the trigger markers into 1177, the index clamped and selected,
  // then selectTrialTrigger; "No data for average!?" and 0 without a current trial.
  int fillTrialTriggerList();
  // Type, marker, selected count, multi-trial sum and storing trial from the list's index.
  int selectTrialTrigger();
  // The trial checks of a scan on the current dataset (vlscan::checkTrialSelection); 0
  // without a dataset.
  int checkTrialTrigger(bool shiftRules);

  CArrayMEDataSetqv* m_pDataSets = nullptr;
  CMEGDataqv* m_pData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;

  vlscan::CScanWindow m_act;
  vlscan::CScanWindow m_ctl;
  int m_bComputeControl = 0;
  double m_xMin = -80, m_xMax = 80, m_yMin = 20, m_yMax = 120, m_zMin = -100, m_zMax = 100;
  double m_step = 6;
  INT64 m_nx = 26, m_ny = 16, m_nz = 33;
  vlscan::CScanSlices m_slices;

  int m_bGoodTrials = 1;
  int m_bRecordedTrials = 0;
  int m_bReferenceSensor = 0;
  int m_bMultiTrialSum = 0;
  int m_bFixTriggerShift = 0;
  int m_nTrialTrigger = 0;
  int m_nTrialTriggerType = 0;  // 0 current trial, 1 all trials, 2 the trials of one marker
  CMarkerDataqv* m_pMarker = nullptr;
  int m_nTriggerPoints = 0;
  int m_nStoringTrial = 0;

  // How a trigger marker's storing trial is chosen.
  struct TrialRules {
    vlscan::StoringTrialSearch search = vlscan::StoringTrialSearch::VirtualFirst;
    // Without a matching trial the result goes to the current trial (else to the last one).
    bool noMatchStoresCurrent = false;
    // A list entry whose marker the manager no longer holds keeps the former choice (else the
    // marker is cleared and the current trial scanned).
    bool lostMarkerKeepsChoice = true;
  };

 protected:
  // Marks the dialog as writing its controls for the life of the object (the change handlers
  // ignore what it writes); a reading exchange leaves the mark as it was.
  class ShowingScope {
   public:
    ShowingScope(CDlgVolumScanTimeFrame& dlg, CDataExchange* pDX);
    ~ShowingScope() { m_dlg.m_bShowing = m_was; }
    ShowingScope(const ShowingScope&) = delete;
    ShowingScope& operator=(const ShowingScope&) = delete;

   private:
    CDlgVolumScanTimeFrame& m_dlg;
    bool m_was;
  };

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Handlers run only when the dialog is up and not writing its own controls.
  bool handlersLive() const { return m_bInitDone && !m_bShowing; }
  void showControls();
  // Parts of the data exchange for members whose other controls differ: the two windows with
  // "Compute Control" (1133-1146, 1166), the region with its dimensions (1147-1156), and the
  // trial lists with their switches (1177, 1179, 1168, 1171, 1176, 1178).
  void exchangeWindows(CDataExchange* pDX);
  void exchangeRegion(CDataExchange* pDX);
  void exchangeTrialLists(CDataExchange* pDX);
  // Start enabled and Stop disabled when no scan runs, the other way round during one.
  void showScanButtons();

  afx_msg void OnChangeActive();
  afx_msg void OnChangeControl();
  afx_msg void OnChangeAxisX();
  afx_msg void OnChangeAxisY();
  afx_msg void OnChangeAxisZ();
  afx_msg void OnChangeStep();
  afx_msg void OnChangeAcumSlice();
  afx_msg void OnChangeAcumNum();
  afx_msg void OnReadOnly();
  afx_msg void OnAlgorithm();
  afx_msg void OnGetActive();
  afx_msg void OnGetControl();
  afx_msg void OnSelectAll();
  afx_msg void OnCheckSelect();
  afx_msg void OnMatchActCtl();
  afx_msg void OnComputeControl();
  afx_msg void OnSelchangeTrialTrigger();
  afx_msg void OnSelchangeStoringTrial();
  DECLARE_MESSAGE_MAP()

  CComboBox m_comboTrialTrigger;
  CComboBox m_comboStoringTrial;
  TrialRules m_trialRules;

  bool m_bInitDone = false;
  bool m_bShowing = false;
};
