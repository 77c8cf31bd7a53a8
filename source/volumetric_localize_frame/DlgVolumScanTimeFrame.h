// CDlgVolumScanTimeFrame: the controls the time-domain front ends share, on top of the scan
// flow: the active and control windows (points and latencies), "Compute Control", the region of
// interest with its step and dimensions, the scan algorithm and the slice edits, with their
// handlers, the three-point window check, the 12000-slice width check, the hand-over of region
// and windows to a pipeline's settings image, and the trial and trigger lists (1177 "Current",
// "All Trials" and the trigger markers, the selected count 1178, the storing trial 1179) with
// the storing-trial search and the trial checks of a scan.
//
// Control ids are those of the time-domain resource; a member that gives some of them other
// meanings exchanges only the parts it shares (exchangeWindows, exchangeRegion,
// exchangeTrialLists). Change messages of the edits are ignored while the dialog writes its
// controls.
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
  // The region of interest's fields, for storing into an image.
  vlscan::CScanRegion region();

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

  // How a trigger list entry is chosen (by default: the virtual trials searched first, the
  // last trial storing without a match, a lost marker keeping the former choice).
  using TrialRules = vlscan::TriggerRules;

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
  // An edit of one axis of the region: its grid dimension from its range and the step.
  void changeAxis(double& low, double& high, INT64& count);

  // The hand-over to and from a waveform pipeline's fields. Data switches: the dataset list,
  // dataset and trial, "Good Trials", "Recorded Trials" and the member's channel, reference,
  // filter and normalisation switches.
  template <class Pipeline>
  void storeDataSwitches(Pipeline& p, int goodChannel, int referenceSensor, int filter, int globalNorm) const {
    p.dataSets = m_pDataSets;
    p.megData = m_pData;
    p.mdTrial = m_pTrial;
    p.goodTrialsOnly = m_bGoodTrials;
    p.recordedTrialsOnly = m_bRecordedTrials;
    p.goodChannelsOnly = goodChannel;
    p.withReferenceSensors = referenceSensor;
    p.filterMode = filter;
    p.globalChannelNorm = globalNorm;
  }
  template <class Pipeline>
  void loadDataSwitches(const Pipeline& p, int& filter, int& globalNorm) {
    m_bRecordedTrials = p.recordedTrialsOnly;
    filter = p.filterMode;
    globalNorm = p.globalChannelNorm;
  }
  // The trigger choice with its marker, the multi-trial sum, the storing trial and the shift.
  template <class Pipeline>
  void storeTrialTrigger(Pipeline& p) const {
    p.trialSelectMode = m_nTrialTriggerType;
    p.markerData = m_pMarker;
    p.multiTrialSum = m_bMultiTrialSum;
    p.workTrialIndex = m_nStoringTrial;
    p.fixTriggerShift = m_bFixTriggerShift;
  }
  template <class Pipeline>
  void loadTrialTrigger(const Pipeline& p) {
    m_bMultiTrialSum = p.multiTrialSum;
    m_nStoringTrial = p.workTrialIndex;
    m_bFixTriggerShift = p.fixTriggerShift;
  }
  // The active window, and the control one when "Compute Control" is on.
  template <class Pipeline>
  void storeWindows(Pipeline& p) const {
    p.windowOn[0] = 1;
    p.windowOn[1] = m_bComputeControl ? 1 : 0;
    p.windowCount = m_bComputeControl ? 2 : 1;
    p.windowStart[0] = m_act.start;
    p.windowEnd[0] = m_act.end;
    p.windowStart[1] = m_ctl.start;
    p.windowEnd[1] = m_ctl.end;
  }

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
