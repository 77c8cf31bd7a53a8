// The controls the time-domain volumetric front ends share.
#include "source/volumetric_localize_frame/DlgVolumScanTimeFrame.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "core/settings/FilterDcLtSetting.h"
#include "source/volume_source_image/VolumSourcImag.h"

namespace {
// Serves both as the width that prompts the question in checkSliceWidth and as the accumulation
// width set when the user answers Yes.
constexpr INT64 kSliceLimit = 12000;
}

CDlgVolumScanTimeFrame::CDlgVolumScanTimeFrame(UINT templateId, CWnd* parent) : CDlgVolumScanFrame(templateId, parent) {
  // Windows include both end points, so a window that starts and ends on the same point has length
  // 1, not 0.
  m_act.length = m_ctl.length = 1;
}

CDlgVolumScanTimeFrame::~CDlgVolumScanTimeFrame() = default;

// Writing text into an edit raises EN_CHANGE just as typing does, so the edit handlers test
// handlersLive first. Setting a check or radio button from code sends no BN_CLICKED, so the button
// handlers do without that test.
BEGIN_MESSAGE_MAP(CDlgVolumScanTimeFrame, CDlgVolumScanFrame)
  ON_EN_CHANGE(1133, &CDlgVolumScanTimeFrame::OnChangeActive)
  ON_EN_CHANGE(1136, &CDlgVolumScanTimeFrame::OnChangeActive)
  ON_EN_CHANGE(1134, &CDlgVolumScanTimeFrame::OnChangeControl)
  ON_EN_CHANGE(1143, &CDlgVolumScanTimeFrame::OnChangeControl)
  ON_EN_CHANGE(1147, &CDlgVolumScanTimeFrame::OnChangeAxisX)
  ON_EN_CHANGE(1148, &CDlgVolumScanTimeFrame::OnChangeAxisX)
  ON_EN_CHANGE(1149, &CDlgVolumScanTimeFrame::OnChangeAxisY)
  ON_EN_CHANGE(1150, &CDlgVolumScanTimeFrame::OnChangeAxisY)
  ON_EN_CHANGE(1151, &CDlgVolumScanTimeFrame::OnChangeAxisZ)
  ON_EN_CHANGE(1152, &CDlgVolumScanTimeFrame::OnChangeAxisZ)
  ON_EN_CHANGE(1153, &CDlgVolumScanTimeFrame::OnChangeStep)
  ON_EN_CHANGE(1172, &CDlgVolumScanTimeFrame::OnChangeAcumSlice)
  ON_EN_CHANGE(1173, &CDlgVolumScanTimeFrame::OnChangeAcumNum)
  ON_EN_CHANGE(1165, &CDlgVolumScanTimeFrame::OnReadOnly)
  ON_EN_CHANGE(1169, &CDlgVolumScanTimeFrame::OnReadOnly)
  ON_BN_CLICKED(1160, &CDlgVolumScanTimeFrame::OnAlgorithm)
  ON_BN_CLICKED(1161, &CDlgVolumScanTimeFrame::OnAlgorithm)
  ON_BN_CLICKED(1162, &CDlgVolumScanTimeFrame::OnAlgorithm)
  ON_BN_CLICKED(1157, &CDlgVolumScanTimeFrame::OnGetActive)
  ON_BN_CLICKED(1159, &CDlgVolumScanTimeFrame::OnGetControl)
  ON_BN_CLICKED(1184, &CDlgVolumScanTimeFrame::OnSelectAll)
  ON_BN_CLICKED(3074, &CDlgVolumScanTimeFrame::OnCheckSelect)
  ON_BN_CLICKED(1175, &CDlgVolumScanTimeFrame::OnMatchActCtl)
  ON_BN_CLICKED(1166, &CDlgVolumScanTimeFrame::OnComputeControl)
  ON_CBN_SELCHANGE(1177, &CDlgVolumScanTimeFrame::OnSelchangeTrialTrigger)
  ON_CBN_SELCHANGE(1179, &CDlgVolumScanTimeFrame::OnSelchangeStoringTrial)
END_MESSAGE_MAP()

CDlgVolumScanTimeFrame::ShowingScope::ShowingScope(CDlgVolumScanTimeFrame& dlg, CDataExchange* pDX)
    : m_dlg(dlg), m_was(dlg.m_bShowing) {
  // The destructor restores the former value instead of clearing it, so an exchange nested inside
  // a writing one does not lift the mark too early.
  if (!pDX->m_bSaveAndValidate) dlg.m_bShowing = true;
}

void CDlgVolumScanTimeFrame::DoDataExchange(CDataExchange* pDX) {
  // Must come before the first DDX call: EN_CHANGE arrives while the edit is being written, and a
  // live handler would then read half-written controls back into the members.
  ShowingScope showing(*this, pDX);
  CDlgVolumScanFrame::DoDataExchange(pDX);
  exchangeWindows(pDX);
  exchangeRegion(pDX);
  // Stores the position in the radio group that starts at 1160, or -1 when no button is checked;
  // checkSliceWidth refuses -1 through its default case.
  DDX_Radio(pDX, 1160, m_slices.algorithm);
  DDX_Text(pDX, 1165, m_slices.sourceSlice);
  DDX_Text(pDX, 1169, m_slices.voxels);
  DDX_Text(pDX, 1172, m_slices.acumSlice);
  DDX_Text(pDX, 1173, m_slices.acumNum);
  DDX_Text(pDX, 1182, m_slices.sdSkewKurtSize);
}

// Only the start and end points are real input. Lengths and latencies are read back too, but the
// handlers that change a window recompute them with vlscan::deriveWindow before showing them.
void CDlgVolumScanTimeFrame::exchangeWindows(CDataExchange* pDX) {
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
}

void CDlgVolumScanTimeFrame::exchangeRegion(CDataExchange* pDX) {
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
}

// DoDataExchange of this class does not call this. A member that uses the trial lists has to call
// it from its own exchange, or the two combo objects stay unattached to their controls.
void CDlgVolumScanTimeFrame::exchangeTrialLists(CDataExchange* pDX) {
  DDX_Control(pDX, 1177, m_comboTrialTrigger);
  DDX_Control(pDX, 1179, m_comboStoringTrial);
  DDX_Check(pDX, 1168, m_bGoodTrials);
  DDX_Check(pDX, 1171, m_bRecordedTrials);
  DDX_Check(pDX, 1176, m_bMultiTrialSum);
  DDX_Text(pDX, 1178, m_nTriggerPoints);
}

BOOL CDlgVolumScanTimeFrame::OnInitDialog() {
  CDlgVolumScanFrame::OnInitDialog();
  // Set only after the base class has run the first exchange, so edit changes raised while the
  // dialog is being built are ignored.
  m_bInitDone = true;
  enableSliceEdits();
  return TRUE;
}

// Overwrites every exchanged control from the members, so text not yet read is lost. That is why
// the handlers call UpdateData(TRUE) before they change anything.
void CDlgVolumScanTimeFrame::showControls() { UpdateData(FALSE); }

void CDlgVolumScanTimeFrame::showScanButtons() {
  // Both tests are needed: after a stop request the flag is already 1 while the worker may still
  // be finishing. Start then stays disabled until the worker has ended.
  const bool idle = stopFlag().load() != 0 && !isScanning();
  enableControl(m_scanIds.start, idle);
  enableControl(m_scanIds.stop, !idle);
}

// The handlers use m_pData without a null test of their own once this has returned true, so a
// false result must end them.
bool CDlgVolumScanTimeFrame::updateCurrentData() {
  return vlscan::takeCurrentTrial(m_pDataSets, m_pData, m_pTrial);
}

int CDlgVolumScanTimeFrame::checkTimeWindows() {
  // Both ends count: points 100 to 102 differ by 2 and make three points, which passes, while 100
  // to 101 is refused. A reversed window gives a negative difference and is refused as well.
  if (m_act.end - m_act.start < 2) {
    AfxMessageBox(CString("Please select at least 3 data points for active time-windows"), MB_OK);
    return 0;
  }
  if (m_bComputeControl && m_ctl.end - m_ctl.start < 2) {
    AfxMessageBox(CString("Please select at least 3 data points for control time-windows"), MB_OK);
    return 0;
  }
  return 1;
}

int CDlgVolumScanTimeFrame::checkSliceWidth() {
  CString question;
  question.Format("Active source time window is too wide, would you like to accumulate slices %d?",
                  static_cast<int>(kSliceLimit));
  switch (m_slices.algorithm) {
    case vlscan::kRealTime:
      // Answering No keeps the wide window and the scan may still start. With 15000 slices, Yes
      // switches to Sequence with 12000 accumulated slices.
      if (m_slices.sourceSlice > kSliceLimit && AfxMessageBox(question, MB_YESNO) == IDYES) {
        m_slices.algorithm = vlscan::kSequence;
        m_slices.acumSlice = kSliceLimit;
      }
      return 1;  // a control window stays allowed after that switch
    case vlscan::kAccumulation:
    case vlscan::kSequence:
      if (m_slices.acumSlice > kSliceLimit && AfxMessageBox(question, MB_YESNO) == IDYES)
        m_slices.acumSlice = kSliceLimit;
      // The control window is switched off and shown as such before the refusal, so the user sees
      // the change and the next Start passes this check. The refresh also shows an accumulation
      // width reduced just above.
      if (m_bComputeControl) {
        m_bComputeControl = 0;
        AfxMessageBox(CString("Accumulation source scan does not support control-selection currently!"), MB_OK);
        showControls();
        return 0;
      }
      return 1;
    // Reached when no algorithm is selected; the scan is refused without a message.
    default:
      return 0;
  }
}

vlscan::CScanRegion CDlgVolumScanTimeFrame::region() {
  return {m_xMin, m_xMax, m_yMin, m_yMax, m_zMin, m_zMax, m_step, m_nx, m_ny, m_nz};
}

// The region is a temporary, so the new dimensions reach m_nx, m_ny and m_nz only if CScanRegion
// refers to those members. Turning its fields into copies would make this call do nothing.
void CDlgVolumScanTimeFrame::updateDimensions() { region().updateDimensions(); }

void CDlgVolumScanTimeFrame::storeScanImage(CVolumSourcImagqv* image) {
  region().storeInto(image, m_pData);
  if (image == nullptr) return;
  image->actPoints[0] = m_act.start;
  image->actPoints[1] = m_act.end;
  // The control window is stored even when "Compute Control" is off; storeWindows passes the
  // switch itself on to the pipeline.
  image->ctlPoints[0] = m_ctl.start;
  image->ctlPoints[1] = m_ctl.end;
  // Converts seconds to milliseconds, so 0.25 becomes 250. Without a dataset the latencies are
  // written as 0.
  auto ms = [this](INT64 point) { return m_pData != nullptr ? m_pData->getLatency4ptSecond(point) * 1000.0 : 0.0; };
  image->actLatencyMs[0] = ms(m_act.start);
  image->actLatencyMs[1] = ms(m_act.end);
  image->ctlLatencyMs[0] = ms(m_ctl.start);
  image->ctlLatencyMs[1] = ms(m_ctl.end);
  if (m_pData != nullptr) {
    const CFilterDcLtSettingqv* f = m_pData->getFilterDcLtSettingqv();
    // Both windows come from the same filtered data and share one band. Without a dataset the
    // image keeps the frequencies it had.
    image->actFreqHz[0] = image->ctlFreqHz[0] = f->highPassHz;
    image->actFreqHz[1] = image->ctlFreqHz[1] = f->lowPassHz;
  }
}

// Dimensions are recomputed from range and step, not taken from the image. The windows are not
// restored, and the caller has to call showControls to display the result.
void CDlgVolumScanTimeFrame::loadScanImage(const CVolumSourcImagqv* image) {
  if (image == nullptr) return;
  image->getSAMstartPoint(m_xMin, m_yMin, m_zMin);
  m_xMax = image->rangeX[1];
  m_yMax = image->rangeY[1];
  m_zMax = image->rangeZ[1];
  m_step = image->getSAMstep();
  updateDimensions();
}

void CDlgVolumScanTimeFrame::loadActiveSelection() {
  if (m_pData == nullptr) return;
  // Works on the dataset already held, without refreshing it, and leaves the slices alone;
  // OnGetActive does both around this call.
  m_pData->getSelect(m_act.start, m_act.end);
  vlscan::deriveWindow(m_act, m_pData);
}

void CDlgVolumScanTimeFrame::enableSliceEdits() {
  // The scan test keeps these edits locked during a scan whatever the algorithm.
  const bool on = vlscan::slicesEditable(m_slices.algorithm) && !isScanning();
  enableControl(1172, on);
  enableControl(1173, on);
}

void CDlgVolumScanTimeFrame::OnChangeActive() {
  if (!handlersLive() || !UpdateData(TRUE)) return;
  if (!updateCurrentData()) return;
  // Hands the typed window to the dataset as its selection. OnChangeControl has no such step,
  // because the selection follows the active window only.
  m_pData->setSelect(m_act.start, m_act.end);
  vlscan::deriveWindow(m_act, m_pData);
  showControls();
}

void CDlgVolumScanTimeFrame::OnChangeControl() {
  if (!handlersLive() || !UpdateData(TRUE)) return;
  if (!updateCurrentData()) return;
  vlscan::deriveWindow(m_ctl, m_pData);
  showControls();
}

// low and high are references because UpdateData refreshes the members inside this method; passed
// by value, they would still hold the range from before the edit. For the default X range, 160 / 6
// gives 26 whole steps, the initial m_nx.
void CDlgVolumScanTimeFrame::changeAxis(double& low, double& high, INT64& count) {
  if (!handlersLive() || !UpdateData(TRUE)) return;
  vlscan::updateGridDimension(low, high, m_step, count);
  showControls();
}

void CDlgVolumScanTimeFrame::OnChangeAxisX() { changeAxis(m_xMin, m_xMax, m_nx); }
void CDlgVolumScanTimeFrame::OnChangeAxisY() { changeAxis(m_yMin, m_yMax, m_ny); }
void CDlgVolumScanTimeFrame::OnChangeAxisZ() { changeAxis(m_zMin, m_zMax, m_nz); }

void CDlgVolumScanTimeFrame::OnChangeStep() {
  if (!handlersLive() || !UpdateData(TRUE)) return;
  updateDimensions();
  showControls();
}

void CDlgVolumScanTimeFrame::OnChangeAcumSlice() {
  if (!handlersLive() || !UpdateData(TRUE)) return;
  // Adjusts the slice fields to the new width. Showing them rewrites 1173 as well, and without the
  // showing mark its handler would recompute 1172 in turn.
  vlscan::slicesOnAcumSlice(m_slices, m_act.length);
  showControls();
}

void CDlgVolumScanTimeFrame::OnChangeAcumNum() {
  if (!handlersLive() || !UpdateData(TRUE)) return;
  vlscan::slicesOnAcumNum(m_slices, m_act.length);
  showControls();
}

void CDlgVolumScanTimeFrame::OnReadOnly() {
  if (handlersLive()) UpdateData(TRUE);
}

void CDlgVolumScanTimeFrame::OnAlgorithm() {
  if (!UpdateData(TRUE)) return;
  vlscan::slicesOnAlgorithm(m_slices, m_act.length);
  // Has to follow UpdateData, since the choice of editable fields depends on the algorithm just
  // read.
  enableSliceEdits();
  showControls();
}

void CDlgVolumScanTimeFrame::OnGetActive() {
  if (!UpdateData(TRUE)) return;
  if (!updateCurrentData()) return;
  loadActiveSelection();
  vlscan::slicesOnActiveWindow(m_slices, m_act.length);
  showControls();
}

void CDlgVolumScanTimeFrame::OnGetControl() {
  if (!UpdateData(TRUE)) return;
  if (!updateCurrentData()) return;
  // Reads the same dataset selection that OnGetActive uses, so the user selects and fetches one
  // window after the other. The slices depend on the active length only and stay as they are.
  m_pData->getSelect(m_ctl.start, m_ctl.end);
  vlscan::deriveWindow(m_ctl, m_pData);
  showControls();
}

void CDlgVolumScanTimeFrame::OnSelectAll() {
  if (!UpdateData(TRUE)) return;
  if (!updateCurrentData()) return;
  const INT64 total = m_pData->getTotalSample();
  m_act.start = 0;
  // The end point is inclusive: 1000 samples give the window 0 to 999.
  m_act.end = total - 1;
  vlscan::deriveWindow(m_act, m_pData);
  showControls();
}

void CDlgVolumScanTimeFrame::OnCheckSelect() {
  if (!UpdateData(TRUE)) return;
  if (!updateCurrentData()) return;
  m_pData->setSelect(m_act.start, m_act.end);
  // Read back so the dialog shows the selection as the dataset now holds it, should it differ from
  // what was typed.
  m_pData->getSelect(m_act.start, m_act.end);
  vlscan::deriveWindow(m_act, m_pData);
  const INT64 last = m_pData->getTotalSample() - 1;
  // With 1000 samples, -5 becomes 0 and 1200 becomes 999. A control window wholly past the end
  // shrinks to one point, which checkTimeWindows refuses when "Compute Control" is on.
  auto clamp = [last](INT64& v) { v = v < 0 ? 0 : (v > last ? last : v); };
  clamp(m_ctl.start);
  clamp(m_ctl.end);
  vlscan::deriveWindow(m_ctl, m_pData);
  showControls();
  // The stored handle may outlive its window, hence the IsWindow test before the view is redrawn
  // with the new selection.
  if (parentView() != nullptr && ::IsWindow(parentView()))
    if (CWnd* view = CWnd::FromHandle(parentView())) view->Invalidate(FALSE);
}

void CDlgVolumScanTimeFrame::OnMatchActCtl() {
  if (!UpdateData(TRUE)) return;
  if (!updateCurrentData()) return;
  m_pData->matchAtiveControl(m_act.start, m_act.end, m_ctl.start, m_ctl.end);
  vlscan::deriveWindow(m_act, m_pData);
  vlscan::deriveWindow(m_ctl, m_pData);
  showControls();
}

void CDlgVolumScanTimeFrame::OnComputeControl() {
  // Only takes the switch; a conflict with an accumulating algorithm is found later, in
  // checkSliceWidth.
  if (!UpdateData(TRUE)) return;
  showControls();
}

// ---- Trial and trigger lists -------------------------------------------------------------------

int CDlgVolumScanTimeFrame::fillTrialList() {
  if (!updateCurrentData()) {
    AfxMessageBox(CString("No data for storing!?"), MB_OK);
    return 0;
  }
  m_nStoringTrial = vlscan::fillStoringTrialCombo(m_comboStoringTrial, m_pData);
  return 1;
}

int CDlgVolumScanTimeFrame::fillTrialTriggerList() {
  if (!updateCurrentData()) {
    AfxMessageBox(CString("No data for average!?"), MB_OK);
    return 0;
  }
  // Must precede selectTrialTrigger, which works from the list index settled here.
  vlscan::fillTriggerCombo(m_comboTrialTrigger, m_pData, m_nTrialTrigger);
  selectTrialTrigger();
  showControls();
  return 1;
}

int CDlgVolumScanTimeFrame::selectTrialTrigger() {
  if (!updateCurrentData()) return 0;
  // The initialisers are positional and must follow the field order of TriggerChoice. Starting
  // from the present values means a field the chooser leaves alone is copied back unchanged.
  vlscan::TriggerChoice c{m_nTrialTriggerType, m_pMarker, m_nTriggerPoints, m_bMultiTrialSum, m_nStoringTrial};
  const int chosen = vlscan::chooseTrialTrigger(*m_pData, m_nTrialTrigger, m_trialRules, c, m_comboStoringTrial);
  m_nTrialTriggerType = c.type;
  m_pMarker = c.marker;
  m_nTriggerPoints = c.trials;
  m_bMultiTrialSum = c.multiTrialSum;
  m_nStoringTrial = c.storingTrial;
  return chosen;
}

int CDlgVolumScanTimeFrame::checkTrialTrigger(bool shiftRules) {
  if (m_pData == nullptr) return 0;
  // The callback lets the shared check refresh this dialog's controls. The dataset is used as last
  // updated, so callers need a current m_pData.
  return vlscan::checkTrialSelection(m_pData, m_nTrialTriggerType, m_bFixTriggerShift, shiftRules,
                                     [this] { showControls(); });
}

void CDlgVolumScanTimeFrame::OnSelchangeTrialTrigger() {
  CWaitCursor wait;
  // The result is ignored, so an edit that cannot be parsed does not block the choice of a
  // trigger.
  if (IsWindowVisible()) UpdateData(TRUE);
  if (!updateCurrentData() || m_comboTrialTrigger.GetCount() <= 0) return;
  m_nTrialTrigger = m_comboTrialTrigger.GetCurSel();
  if (m_nTrialTrigger >= 0) {
    selectTrialTrigger();
    showControls();
  }
}

void CDlgVolumScanTimeFrame::OnSelchangeStoringTrial() {
  CWaitCursor wait;
  if (IsWindowVisible()) UpdateData(TRUE);
  if (!updateCurrentData()) return;
  const int selected = m_comboStoringTrial.GetCurSel();
  // GetCurSel gives -1 when nothing is selected; the former storing trial is then kept.
  if (selected >= 0) m_nStoringTrial = selected;
}
