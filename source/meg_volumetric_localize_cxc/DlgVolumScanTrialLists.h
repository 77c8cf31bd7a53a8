// CDlgVolumScanTrialLists: the trial and trigger selection of the channel-by-channel front ends
// on top of the time-domain controls: the storing-trial list (1179), the trial-trigger list
// (1177: "Current", "All Trials", the trigger markers) with the selected count (1178), the
// storing-trial search, and the trial checks of a scan. Its data exchange covers the windows,
// the region of interest, "Compute Control" and these lists; each member adds its own controls
// in exchangeMember, which runs while change messages are ignored.
#pragma once

#include "afxui/Controls.h"
#include "source/volumetric_localize_frame/DlgVolumScanTimeFrame.h"

class CMarkerDataqv;

class CDlgVolumScanTrialLists : public CDlgVolumScanTimeFrame {
 public:
  explicit CDlgVolumScanTrialLists(UINT templateId, CWnd* parent = nullptr);
  ~CDlgVolumScanTrialLists() override;

  // The dataset's trials into 1179, the current one selected and made the storing trial;
  // "No data for storing!?" and 0 without a current trial.
  int fillTrialList();
  // "Current", "All Trials" and the trigger markers into 1177, the index clamped and selected,
  // then selectTrialTrigger; "No data for average!?" and 0 without a current trial.
  int fillTrialTriggerList();
  // Type, marker, selected count, multi-trial sum and storing trial from the list's index.
  int selectTrialTrigger();
  // The trial checks of a scan: a single trial scans the current one; with several, type 0 and
  // 1 refuse "Fix Trigger  Shift" (when shiftRules), other types than 0..2 are refused, and
  // types 1 and 2 need a virtual trial. 1 when the scan may go on.
  int checkTrialTrigger(bool shiftRules);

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

 protected:
  void DoDataExchange(CDataExchange* pDX) final;
  // The member's own controls.
  virtual void exchangeMember(CDataExchange*) {}
  BOOL OnInitDialog() override;

  afx_msg void OnSelchangeTrialTrigger();
  afx_msg void OnSelchangeStoringTrial();
  afx_msg void OnNoAction();
  DECLARE_MESSAGE_MAP()

  CComboBox m_comboTrialTrigger;
  CComboBox m_comboStoringTrial;
};
