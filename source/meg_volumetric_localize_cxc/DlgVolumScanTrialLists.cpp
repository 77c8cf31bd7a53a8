// The trial and trigger selection of the channel-by-channel front ends.
#include "source/meg_volumetric_localize_cxc/DlgVolumScanTrialLists.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

CDlgVolumScanTrialLists::CDlgVolumScanTrialLists(UINT templateId, CWnd* parent)
    : CDlgVolumScanTimeFrame(templateId, parent) {}

CDlgVolumScanTrialLists::~CDlgVolumScanTrialLists() { cancelScan(); }

BEGIN_MESSAGE_MAP(CDlgVolumScanTrialLists, CDlgVolumScanTimeFrame)
  ON_CBN_SELCHANGE(1177, &CDlgVolumScanTrialLists::OnSelchangeTrialTrigger)
  ON_CBN_SELCHANGE(1179, &CDlgVolumScanTrialLists::OnSelchangeStoringTrial)
  // The time-domain slice edits 1172 and 1173 are other controls in these members.
  ON_EN_CHANGE(1172, &CDlgVolumScanTrialLists::OnNoAction)
  ON_EN_CHANGE(1173, &CDlgVolumScanTrialLists::OnNoAction)
END_MESSAGE_MAP()

void CDlgVolumScanTrialLists::DoDataExchange(CDataExchange* pDX) {
  const bool showing = m_bShowing;
  if (!pDX->m_bSaveAndValidate) m_bShowing = true;
  CDlgVolumScanFrame::DoDataExchange(pDX);
  DDX_Control(pDX, 1177, m_comboTrialTrigger);
  DDX_Control(pDX, 1179, m_comboStoringTrial);
  DDX_Text(pDX, 1133, m_act.start);
  DDX_Text(pDX, 1136, m_act.end);
  DDX_Text(pDX, 1138, m_act.length);
  DDX_Text(pDX, 1135, m_act.startMs);
  DDX_Text(pDX, 1137, m_act.endMs);
  DDX_Text(pDX, 1140, m_act.lengthMs);
  DDX_Text(pDX, 1134, m_ctl.start);
  DDX_Text(pDX, 1143, m_ctl.end);
  DDX_Text(pDX, 1145, m_ctl.length);
  DDX_Text(pDX, 1139, m_ctl.startMs);
  DDX_Text(pDX, 1144, m_ctl.endMs);
  DDX_Text(pDX, 1146, m_ctl.lengthMs);
  DDX_Check(pDX, 1166, m_bComputeControl);
  DDX_Text(pDX, 1147, m_xMin);
  DDX_Text(pDX, 1148, m_xMax);
  DDX_Text(pDX, 1149, m_yMin);
  DDX_Text(pDX, 1150, m_yMax);
  DDX_Text(pDX, 1151, m_zMin);
  DDX_Text(pDX, 1152, m_zMax);
  DDX_Text(pDX, 1153, m_step);
  DDX_Text(pDX, 1154, m_nx);
  DDX_Text(pDX, 1155, m_ny);
  DDX_Text(pDX, 1156, m_nz);
  DDX_Radio(pDX, 1160, m_slices.algorithm);
  DDX_Text(pDX, 1165, m_slices.sourceSlice);
  DDX_Text(pDX, 1169, m_slices.voxels);
  DDX_Check(pDX, 1168, m_bGoodTrials);
  DDX_Check(pDX, 1171, m_bRecordedTrials);
  DDX_Check(pDX, 1167, m_bReferenceSensor);
  DDX_Check(pDX, 1176, m_bMultiTrialSum);
  DDX_Text(pDX, 1178, m_nTriggerPoints);
  exchangeMember(pDX);
  m_bShowing = showing;
}

BOOL CDlgVolumScanTrialLists::OnInitDialog() {
  CDlgVolumScanTimeFrame::OnInitDialog();
  // The time-domain layer switched its slice edits; here 1172 and 1173 are other controls.
  enableControl(1172, true);
  enableControl(1173, true);
  enableControl(m_scanIds.stop, false);
  return TRUE;
}

void CDlgVolumScanTrialLists::OnNoAction() {}

int CDlgVolumScanTrialLists::fillTrialList() {
  if (!updateCurrentData()) {
    AfxMessageBox(CString("No data for storing!?"), MB_OK);
    return 0;
  }
  m_comboStoringTrial.ResetContent();
  for (int i = 0; i < m_pData->getTotalTrial(); ++i) m_comboStoringTrial.AddString(m_pData->getTrialFileName(i));
  m_nStoringTrial = m_pData->getCurrentTrialIndx();
  m_comboStoringTrial.SetCurSel(m_nStoringTrial);
  return 1;
}

int CDlgVolumScanTrialLists::fillTrialTriggerList() {
  if (!updateCurrentData()) {
    AfxMessageBox(CString("No data for average!?"), MB_OK);
    return 0;
  }
  m_comboTrialTrigger.ResetContent();
  m_comboTrialTrigger.InsertString(0, CString("Current"));
  m_comboTrialTrigger.InsertString(1, CString("All Trials"));
  CMarkerManagerqv* triggers = m_pData->getTrigManager();
  const int markers = triggers != nullptr ? triggers->getTotalMarkqv() : 0;
  for (int i = 0; i < markers; ++i)
    if (CMarkerDataqv* m = triggers->markerAt(i)) m_comboTrialTrigger.InsertString(-1, m->getName());
  if (m_nTrialTrigger < 0) m_nTrialTrigger = 0;
  if (m_nTrialTrigger > markers + 1) m_nTrialTrigger = markers + 1;
  m_comboTrialTrigger.SetCurSel(m_nTrialTrigger);
  selectTrialTrigger();
  showControls();
  return 1;
}

int CDlgVolumScanTrialLists::selectTrialTrigger() {
  if (!updateCurrentData()) return 0;
  int recorded = 0, virtualTrials = 0;
  const int n = m_pData->getTrialRecordVirtual(recorded, virtualTrials, 0);
  const int current = m_pData->getCurrentTrialIndx();
  if (n <= 1 || m_nTrialTrigger == 0) {
    m_nTrialTriggerType = 0;
    m_nTriggerPoints = 1;
    m_bMultiTrialSum = 0;
    m_pMarker = nullptr;
    m_nStoringTrial = current;
  } else if (m_nTrialTrigger == 1) {
    m_nTrialTriggerType = 1;
    m_nTriggerPoints = n;
    m_bMultiTrialSum = 1;
    m_pMarker = nullptr;
    m_nStoringTrial = n - 1;
  } else {
    CMarkerManagerqv* triggers = m_pData->getTrigManager();
    if (triggers == nullptr) return 0;
    m_nTrialTriggerType = 2;
    CMarkerDataqv* marker =
        m_nTrialTrigger - 2 < triggers->getTotalMarkqv() ? triggers->markerAt(m_nTrialTrigger - 2) : nullptr;
    if (marker != nullptr) {
      m_pMarker = marker;
      m_nTriggerPoints = static_cast<int>(marker->getTotalTrgMrkPts());
      if (m_nTriggerPoints == 0) {
        m_bMultiTrialSum = 0;
        m_nStoringTrial = current;
      } else {
        m_bMultiTrialSum = 1;
        auto matches = [&](int i) {
          CMDTrialqv* trial = m_pData->getMDTrial(i);
          return trial != nullptr && m_pData->isMarkTrig2TrlMatch(marker, trial) != 0;
        };
        int found = -1;
        for (int i = n - 1; i >= n - virtualTrials && i >= 0 && found < 0; --i)
          if (matches(i)) found = i;
        if (found < 0 &&
            AfxMessageBox(CString("Would you like to search all trials for a trial with same trigger for storing result?"),
                          MB_YESNO) == IDYES)
          for (int i = n - 1; i >= 0 && found < 0; --i)
            if (matches(i)) found = i;
        m_nStoringTrial = found >= 0 ? found : n - 1;
      }
    }
  }
  if (m_nStoringTrial >= 0 && m_nStoringTrial < m_comboStoringTrial.GetCount())
    m_comboStoringTrial.SetCurSel(m_nStoringTrial);
  return 1;
}

int CDlgVolumScanTrialLists::checkTrialTrigger(bool shiftRules) {
  if (m_pData == nullptr) return 0;
  auto refuseShift = [this](const char* text) {
    m_bFixTriggerShift = 0;
    AfxMessageBox(CString(text), MB_OK);
    showControls();
    return 0;
  };
  if (m_pData->getTotalTrial() <= 1) {
    m_nTrialTriggerType = 0;
    if (shiftRules && m_bFixTriggerShift)
      return refuseShift("Source localization for current trial should not have trigger issue!");
    return 1;
  }
  if (shiftRules) {
    if (m_nTrialTriggerType == 0 && m_bFixTriggerShift)
      return refuseShift("Source localization for current trial should not have trigger issue!");
    if (m_nTrialTriggerType == 1 && m_bFixTriggerShift)
      return refuseShift("Source localization for all trials should not have trigger issue!");
    if (m_nTrialTriggerType < 0 || m_nTrialTriggerType > 2) {
      AfxMessageBox(CString("Trial-trigger type error!"), MB_OK);
      return 0;
    }
  }
  if (m_nTrialTriggerType != 0) {
    int recorded = 0, virtualTrials = 0;
    if (!m_pData->getTrialRecordVirtual(recorded, virtualTrials, 0)) {
      AfxMessageBox(CString("error in checking data trials for source analyses !"), MB_OK);
      return 0;
    }
    if (virtualTrials < 1) {
      AfxMessageBox(
          CString("Please making at least one virtual trial by averaging data for multiple-trial source analyses!"), MB_OK);
      return 0;
    }
  }
  return 1;
}

void CDlgVolumScanTrialLists::OnSelchangeTrialTrigger() {
  CWaitCursor wait;
  if (IsWindowVisible()) UpdateData(TRUE);
  if (!updateCurrentData() || m_comboTrialTrigger.GetCount() <= 0) return;
  m_nTrialTrigger = m_comboTrialTrigger.GetCurSel();
  if (m_nTrialTrigger >= 0) {
    selectTrialTrigger();
    showControls();
  }
}

void CDlgVolumScanTrialLists::OnSelchangeStoringTrial() {
  CWaitCursor wait;
  if (IsWindowVisible()) UpdateData(TRUE);
  if (!updateCurrentData()) return;
  const int selected = m_comboStoringTrial.GetCurSel();
  if (selected >= 0) m_nStoringTrial = selected;
}
