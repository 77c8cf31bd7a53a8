// CDlgVolumScanTimeFrame: the controls the time-domain front ends share, on top of the scan
// flow: the active and control windows (points and latencies), "Compute Control", the region of
// interest with its step and dimensions, the scan algorithm and the slice edits, with their
// handlers, the three-point window check, the 12000-slice width check, and the hand-over of
// region and windows to a pipeline's settings image.
//
// Control ids are those of the time-domain resource (a member whose ids differ does not use
// this layer). Change messages of the edits are ignored while the dialog writes its controls.
#pragma once

#include "source/volumetric_localize_frame/DlgVolumScanFrame.h"

class CArrayMEDataSetqv;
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

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Handlers run only when the dialog is up and not writing its own controls.
  bool handlersLive() const { return m_bInitDone && !m_bShowing; }
  void showControls();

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
  DECLARE_MESSAGE_MAP()

  bool m_bInitDone = false;
  bool m_bShowing = false;
};
