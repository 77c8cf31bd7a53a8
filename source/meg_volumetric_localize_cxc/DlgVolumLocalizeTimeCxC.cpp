// The scan dialog of the waveform cross-channel volumetric localisation.
#include "source/meg_volumetric_localize_cxc/DlgVolumLocalizeTimeCxC.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "analysis/channel_coherence/SnsCohData.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/meg_cell_assemble_image_cxc/MEGVolumScanCxc.h"
#include "source/cai_engines/source_scan_basic_process/PairScanTrials.h"
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/VolumScanSetupMenu.h"

#include <algorithm>
#include <new>

namespace {
// Drives a source scan over the cross-channel data of the current trial, from the controls through
// the pipeline to the engine. Handlers read the controls into members, adjust them and write them
// back; storeSettings then copies the members into the pipeline, and loadSettings copies them the
// other way. The active window belongs to data entry 0 and the control window to entry 1. A scan
// starts from checkScanSettings, and makeScanJob supplies the work for the worker. The worker uses
// the dialog's engine and pipeline through bare pointers, so both must live until the scan has
// ended.
constexpr INT64 kSliceLimit = 12000;
// Menu commands that OnCommand answers itself, next to the ones the frame names in vlscan.
constexpr UINT kSourceMatch = 32774, kMomentMode = 32775, kVoxelAcumMode = 32776;
}  // namespace

CDlgVolumLocalizeTimeCxC::CDlgVolumLocalizeTimeCxC(CWnd* parent) : CDlgVolumScanTrialLists(IDD, parent) {
  m_strInfo = CString("Data time - volumetric source estimation");
  m_strDone = CString("Time Data: Volumetrical  estimation is done!");
  m_slices.acumSlice = m_slices.acumNum = 0;
  m_bStartSaysCheckParameters = false;  // a refused Start shows only the check's own messages
  // 1165 is not in this list: whether it can be edited also depends on the algorithm, so
  // loadSettings sets it from both conditions.
  m_scanIds.locked = {1177, 1179, 1163, 1164, 1158, 1142, 1168, 1170, 1171, 1167, 1172, 1180, 1176, 1183, 1185,
                      1133, 1136, 1134, 1143, 1166, 1157, 1162, 1184, 3074, 1175, 1147, 1148, 1149, 1150, 1151,
                      1152, 1153, 1160, 1161, 1181, 1186, 1188, 1182};
  m_pPipeline.reset(new (std::nothrow) CMEGCxcSrcPrcsqv());
  m_pEngine.reset(new (std::nothrow) CMEGVolumScanCxcqv());
  // Both allocations may give null; the set-up is then skipped, and later methods test the
  // pointers before they use them.
  if (m_pPipeline && m_pEngine) {
    m_pEngine->setSettings(m_pPipeline.get());
    // Forward data, inverse data and settings image are requested here with true, because later
    // readers such as loadSettings and the source match command ask for them without creating
    // them.
    m_pPipeline->getFwd(true);
    m_pPipeline->getInvData(true);
    m_pPipeline->getSamSettings(true);
    m_pPipeline->resetSamSettings();
    // Stored in the pipeline because loadSettings copies normalizeCxc back into the dialog and
    // would otherwise replace this default.
    m_pPipeline->normalizeCxc = m_bGlobalNorm;  // the dialog's default, off
  }
}

// Runs while the engine and the pipeline are still alive; a scan that outlived this body would
// work on freed members.
CDlgVolumLocalizeTimeCxC::~CDlgVolumLocalizeTimeCxC() { cancelJobs(); }

void CDlgVolumLocalizeTimeCxC::cancelJobs() {
  // The engine is told first because it polls a flag of its own; cancelScan alone would leave it
  // working while the dialog waits.
  if (m_pEngine && isScanning()) m_pEngine->stop();
  cancelScan();
}

// An entry here takes precedence over one for the same id and notification in the base map; what
// is not listed falls through to the base class.
BEGIN_MESSAGE_MAP(CDlgVolumLocalizeTimeCxC, CDlgVolumScanTrialLists)
  ON_BN_CLICKED(1157, &CDlgVolumLocalizeTimeCxC::OnGetActiveCxc)
  ON_BN_CLICKED(1162, &CDlgVolumLocalizeTimeCxC::OnGetControlCxc)
  ON_BN_CLICKED(1159, &CDlgVolumLocalizeTimeCxC::OnNoAction)
  ON_BN_CLICKED(1173, &CDlgVolumLocalizeTimeCxC::OnNoAction)
  ON_EN_CHANGE(1133, &CDlgVolumLocalizeTimeCxC::OnChangeActiveCxc)
  ON_EN_CHANGE(1136, &CDlgVolumLocalizeTimeCxC::OnChangeActiveCxc)
  ON_EN_CHANGE(1134, &CDlgVolumLocalizeTimeCxC::OnChangeControlCxc)
  ON_EN_CHANGE(1143, &CDlgVolumLocalizeTimeCxC::OnChangeControlCxc)
  ON_BN_CLICKED(1184, &CDlgVolumLocalizeTimeCxC::OnSelectAllCxc)
  ON_BN_CLICKED(3074, &CDlgVolumLocalizeTimeCxC::OnCheckSelectCxc)
  ON_BN_CLICKED(1175, &CDlgVolumLocalizeTimeCxC::OnMatchActCtlCxc)
  ON_BN_CLICKED(1160, &CDlgVolumLocalizeTimeCxC::OnAlgorithmCxc)
  ON_BN_CLICKED(1161, &CDlgVolumLocalizeTimeCxC::OnAlgorithmCxc)
  ON_BN_CLICKED(1181, &CDlgVolumLocalizeTimeCxC::OnAlgorithmCxc)
  ON_EN_CHANGE(1186, &CDlgVolumLocalizeTimeCxC::OnChangeAcumSliceCxc)
  ON_EN_CHANGE(1188, &CDlgVolumLocalizeTimeCxC::OnChangeAcumNumCxc)
  ON_EN_CHANGE(1165, &CDlgVolumLocalizeTimeCxC::OnReadControls)
  ON_EN_CHANGE(1169, &CDlgVolumLocalizeTimeCxC::OnReadControls)
  ON_BN_CLICKED(1172, &CDlgVolumLocalizeTimeCxC::OnReadControls)
  ON_CBN_SELCHANGE(1163, &CDlgVolumLocalizeTimeCxC::OnSelchangeWaveType)
  ON_CBN_SELCHANGE(1164, &CDlgVolumLocalizeTimeCxC::OnSelchangeSubtype)
  ON_BN_CLICKED(1158, &CDlgVolumLocalizeTimeCxC::OnSetup)
  ON_BN_CLICKED(1142, &CDlgVolumLocalizeTimeCxC::OnCheck)
END_MESSAGE_MAP()

void CDlgVolumLocalizeTimeCxC::setScanObjects(CArrayMEDataSetqv* datasets, CWnd* parent) {
  // The dialog does not own the list, which must stay alive for as long as the dialog may read
  // from it.
  m_pDataSets = datasets;
  setParentView(parent);
}

// Runs in both directions: UpdateData(TRUE) fills the members from the controls, UpdateData(FALSE)
// the controls from the members. A handler that changes a member must therefore read first and
// show afterwards, or typed values are lost.
void CDlgVolumLocalizeTimeCxC::exchangeMember(CDataExchange* pDX) {
  DDX_Control(pDX, 1163, m_comboWaveType);
  DDX_Control(pDX, 1164, m_comboSubtype);
  DDX_Check(pDX, 1180, m_bComputeActCtl);
  DDX_Check(pDX, 1170, m_bGoodSensor);
  DDX_Check(pDX, 1172, m_bSortOperate);
  DDX_Check(pDX, 1185, m_bCheckCxcOperator);
  DDX_Check(pDX, 1183, m_bGlobalNorm);
  DDX_Text(pDX, 1186, m_slices.acumSlice);
  DDX_Text(pDX, 1188, m_slices.acumNum);
  DDX_Text(pDX, 1182, m_slices.sdSkewKurtSize);
  DDX_Text(pDX, 15000, m_strCxcType);
}

BOOL CDlgVolumLocalizeTimeCxC::OnInitDialog() {
  // The base call comes first because its data exchange attaches the combo objects to their
  // windows; filling them earlier would reach no control.
  CDlgVolumScanTrialLists::OnInitDialog();
  m_comboWaveType.ResetContent();
  // The position in the list is the value stored as srcScanType, so reordering the names would
  // change what a selection means.
  for (const char* name : {"CAI Wave", "CAI Beamform"}) m_comboWaveType.AddString(CString(name));
  m_comboWaveType.SetCurSel(m_nWaveType);
  m_comboSubtype.ResetContent();
  for (int i = 0; i < 8; ++i) {
    CString name;
    name.Format("Subtype %d", i);
    m_comboSubtype.AddString(name);
  }
  m_comboSubtype.SetCurSel(m_nSubtype);
  enableControl(1165, vlscan::slicesEditable(m_slices.algorithm));
  return TRUE;
}

bool CDlgVolumLocalizeTimeCxC::updateCurrentData() {
  // Cleared before anything can fail, so that a failed update leaves no pointer to the previous
  // trial's data and cxcData answers null.
  m_pCohFace = nullptr;
  if (!CDlgVolumScanTimeFrame::updateCurrentData()) return false;
  m_pCohFace = m_pTrial->getCoherenceFaceqvTime(false);
  // A trial without coherence data counts as a failure here, although the dataset and the trial
  // were found.
  return m_pCohFace != nullptr;
}

// cls is 0 for the active data and 1 for the control data; other values would index outside what
// this dialog uses. Null means there is no such data.
CSnsCohDataqv* CDlgVolumLocalizeTimeCxC::cxcData(int cls) const {
  return m_pCohFace != nullptr ? m_pCohFace->cohData[cls] : nullptr;
}

void CDlgVolumLocalizeTimeCxC::deriveOnData(vlscan::CScanWindow& w, CSnsCohDataqv* data) {
  // Both ends belong to the window: 300 to 304 is 5 points. The length in milliseconds is the
  // distance between the first and last point, so at 1 ms per point the same window measures 4 ms.
  w.length = w.end - w.start + 1;
  w.startMs = data != nullptr ? data->getLatency4PtSecond(w.start) * 1000.0 : 0.0;
  w.endMs = data != nullptr ? data->getLatency4PtSecond(w.end) * 1000.0 : 0.0;
  w.lengthMs = w.endMs - w.startMs;
}

void CDlgVolumLocalizeTimeCxC::windowFromData(vlscan::CScanWindow& w, CSnsCohDataqv* data) {
  // Without data the window keeps its earlier values.
  if (data == nullptr) return;
  data->getSelect(w.start, w.end);
  deriveOnData(w, data);
}

void CDlgVolumLocalizeTimeCxC::slicesForActive() {
  // With an editable slice the value is held between 1 and the active length; otherwise it equals
  // that length. The inner max keeps the upper bound at 1 or more, because std::clamp needs a
  // range that is not reversed.
  if (vlscan::slicesEditable(m_slices.algorithm))
    m_slices.sourceSlice = std::clamp<INT64>(m_slices.sourceSlice, 1, std::max<INT64>(m_act.length, 1));
  else
    m_slices.sourceSlice = m_act.length;
}

int CDlgVolumLocalizeTimeCxC::loadSettings() {
  SetWindowText(m_strInfo);
  // When there is no data the windows stay as they were, and the pipeline's settings are still
  // loaded.
  if (updateCurrentData()) {
    if (CSnsCohDataqv* a = cxcData(0)) {
      windowFromData(m_act, a);
      m_strCxcType.Format("%s: T%I64d Sns(%I64dx%I64d)", a->name, a->timeTotal, a->rowTotal, a->columnTotal);
    }
    windowFromData(m_ctl, cxcData(1));
  }
  // While a scan runs the engine writes into the pipeline: the dialog keeps what it stored.
  CMEGCxcSrcPrcsqv* p = isScanning() ? nullptr : m_pPipeline.get();
  if (p != nullptr) {
    m_bRecordedTrials = p->recordedTrialsOnly;
    m_bMultiTrialSum = p->multiTrialSum;
    m_nStoringTrial = p->selectedTrial;
    m_bFixTriggerShift = 0;
    m_bSortOperate = p->sortThenOperate;
    m_bCheckCxcOperator = p->checkCxcSensors;
    m_bComputeActCtl = p->computeActCtl;
    m_bComputeControl = p->useControl;
    m_bGlobalNorm = p->normalizeCxc;
    m_nWaveType = p->srcScanType;
    m_nSubtype = p->srcScanType2;
    m_slices.sdSkewKurtSize = p->voxelStore.m_sdSkewKurt.m_nStatSize;
    // storeSettings writes either the accumulation slice or the source slice into the single field
    // stepValue, so reading it back must branch on the same condition.
    if (vlscan::slicesEditable(m_slices.algorithm)) {
      m_slices.acumSlice = p->stepValue;
      // Whole slices only: 310 active points with a step of 50 give 6. If either number is not
      // positive the present count stays, which also avoids a division by zero.
      m_slices.acumNum = p->activeCount > 0 && p->stepValue > 0 ? p->activeCount / p->stepValue : m_slices.acumNum;
    } else {
      m_slices.sourceSlice = p->stepValue;
    }
    loadScanImage(p->getSamSettings(false));
  }
  const bool accumulate = vlscan::slicesEditable(m_slices.algorithm);
  enableControl(1165, accumulate && !isScanning());
  if (accumulate) {
    // The slice is fitted to the active window just loaded and is at least 1, so the division
    // below is defined even for an empty window. Length 300 with slice 400 becomes slice 300 and
    // count 1.
    m_slices.acumSlice = std::max<INT64>(std::min(m_slices.acumSlice, m_act.length), 1);
    m_slices.acumNum = m_slices.sdSkewKurtSize = m_act.length / m_slices.acumSlice;
  } else {
    m_slices.sourceSlice = m_act.length;
  }
  fillTrialList();
  fillTrialTriggerList();
  // Setting the selection from code sends no CBN_SELCHANGE, so the handlers that write to the
  // pipeline do not run.
  m_comboWaveType.SetCurSel(m_nWaveType);
  m_comboSubtype.SetCurSel(m_nSubtype);
  showScanButtons();
  showControls();
  return 1;
}

int CDlgVolumLocalizeTimeCxC::storeSettings() {
  // Reads the controls first, so callers that changed members must have shown them before. A
  // failure here or on the next line returns 0 with the pipeline untouched.
  if (!UpdateData(TRUE)) return 0;
  if (!updateCurrentData() || !m_pPipeline) return 0;
  CMEGCxcSrcPrcsqv& p = *m_pPipeline;
  p.megData = m_pData;
  p.mdTrial = m_pTrial;
  p.snsCohFace = m_pCohFace;
  p.trialSelectMode = m_nTrialTriggerType;
  p.markerData = m_pMarker;
  p.sortThenOperate = m_bSortOperate;
  p.checkCxcSensors = m_bCheckCxcOperator;
  p.goodTrialsOnly = m_bGoodTrials;
  p.recordedTrialsOnly = m_bRecordedTrials;
  p.goodSensorsOnly = m_bGoodSensor;
  p.referenceSensors = m_bReferenceSensor;
  p.multiTrialSum = m_bMultiTrialSum;
  p.selectedTrial = m_nStoringTrial;
  p.normalizeCxc = m_bGlobalNorm;
  p.voxelStore.m_sdSkewKurt.m_nStatSize = m_slices.sdSkewKurtSize;
  p.computeActCtl = m_bComputeActCtl;
  p.useControl = m_bComputeControl;
  p.activeStart = m_act.start;
  p.activeEnd = m_act.end;
  p.controlStart = m_ctl.start;
  p.controlEnd = m_ctl.end;
  // One pipeline field serves both meanings; storeMode, set next, records the algorithm that tells
  // them apart.
  p.stepValue = vlscan::slicesEditable(m_slices.algorithm) ? m_slices.acumSlice : m_slices.sourceSlice;
  p.storeMode = m_slices.algorithm;
  p.srcScanType = m_nWaveType;
  p.srcScanType2 = m_nSubtype;
  CVolumSourcImagqv* image = p.getSamSettings(true);
  // Must precede the loop below, which replaces latencies and bands in the image with those of the
  // CxC data.
  storeScanImage(image);
  if (image != nullptr) {
    // The latencies and bands of the CxC data, not of the dataset.
    const CSnsCohDataqv* data[2] = {cxcData(0), cxcData(1)};
    double* latency[2] = {image->actLatencyMs, image->ctlLatencyMs};
    double* band[2] = {image->actFreqHz, image->ctlFreqHz};
    const vlscan::CScanWindow* window[2] = {&m_act, &m_ctl};
    for (int c = 0; c < 2; ++c) {
      // A missing entry is skipped, so its latencies and band remain as storeScanImage left them.
      if (data[c] == nullptr) continue;
      // The data answers in seconds; the image holds milliseconds, so 0.3 becomes 300.
      latency[c][0] = data[c]->getLatency4PtSecond(window[c]->start) * 1000.0;
      latency[c][1] = data[c]->getLatency4PtSecond(window[c]->end) * 1000.0;
      band[c][0] = data[c]->freqLow;
      band[c][1] = data[c]->freqHigh;
    }
  }
  p.parentWnd = CWnd::FromHandle(parentView());
  p.infText = scanInfoText();
  p.infDialog = this;
  showControls();
  return 1;
}

void CDlgVolumLocalizeTimeCxC::matchActiveControl() {
  if (m_pCohFace == nullptr) return;
  m_pCohFace->matchAtiveControl(m_act.start, m_act.end, m_ctl.start, m_ctl.end);
  // The matched bounds are also selected in the data; otherwise the next windowFromData would
  // bring the old window back. Latencies are derived afterwards from the final bounds.
  if (CSnsCohDataqv* a = cxcData(0)) a->setSelect(m_act.start, m_act.end);
  if (CSnsCohDataqv* c = cxcData(1)) c->setSelect(m_ctl.start, m_ctl.end);
  deriveOnData(m_act, cxcData(0));
  deriveOnData(m_ctl, cxcData(1));
}

// Returns 1 only when the windows, the slice, the trial choice, the pipeline and the engine all
// accept the settings. Several refusals also correct a value and show it, yet still return 0, so
// the user sees the change before trying again.
int CDlgVolumLocalizeTimeCxC::checkScanSettings() {
  if (!updateCurrentData()) return 0;
  // Selects the window in the data and reads it back, so the dialog continues with the bounds the
  // data holds. Points 300 to 301 make 2 and are refused; 300 to 302 make 3 and pass.
  auto selectBack = [](CSnsCohDataqv* data, vlscan::CScanWindow& w) {
    data->setSelect(w.start, w.end);
    data->getSelect(w.start, w.end);
    w.length = w.end - w.start + 1;
    return w.length >= 3;
  };
  const CString tooFew("Please select at least 3 data points for active/control time-windows");
  if (CSnsCohDataqv* a = cxcData(0)) {
    const bool ok = selectBack(a, m_act);
    deriveOnData(m_act, a);
    if (!ok) {
      AfxMessageBox(tooFew, MB_OK);
      return 0;
    }
  }
  // The control window matters only when the control is computed; otherwise its length may differ
  // freely.
  if (m_bComputeControl) {
    if (CSnsCohDataqv* c = cxcData(1)) {
      const bool ok = selectBack(c, m_ctl);
      deriveOnData(m_ctl, c);
      if (!ok) {
        AfxMessageBox(tooFew, MB_OK);
        return 0;
      }
    }
    if (m_act.length != m_ctl.length) {
      AfxMessageBox(CString("Source estimation requires the active and control windows have the same size ?!"), MB_OK);
      // Makes the windows match after the message, then refuses this attempt so that the new
      // bounds can be looked at.
      matchActiveControl();
      showControls();
      return 0;
    }
  }
  // For a slice of 15000, Yes sets 12000 and changes to the sequence algorithm, which accepts a
  // slice shorter than the window where real-time demands equality. No changes nothing. Both
  // answers end the check.
  if (m_slices.sourceSlice > kSliceLimit) {
    CString question;
    question.Format("Active source time window is too wide, would you like to limit to %d?", static_cast<int>(kSliceLimit));
    if (AfxMessageBox(question, MB_YESNO) == IDYES) {
      m_slices.sourceSlice = kSliceLimit;
      m_slices.algorithm = vlscan::kSequence;
    }
    showControls();
    return 0;
  }
  // Shows the message, puts a usable value into the controls and yields 0, so each case can return
  // the call directly.
  auto refuseSlice = [this](const char* text, INT64 value) {
    AfxMessageBox(CString(text), MB_OK);
    m_slices.sourceSlice = value;
    showControls();
    return 0;
  };
  // Accumulation and sequence need a slice shorter than the active window: 300 of 300 is refused
  // and 150 offered. Real-time needs exactly the window's length and offers that.
  switch (m_slices.algorithm) {
    case vlscan::kAccumulation:
      if (m_slices.sourceSlice >= m_act.length)
        return refuseSlice("Accumulated source estimation: source window < data sampe?!", std::max<INT64>(m_act.length / 2, 1));
      break;
    case vlscan::kSequence:
      if (m_slices.sourceSlice >= m_act.length)
        return refuseSlice("Sequence source estimation: source window < data sampe?!", std::max<INT64>(m_act.length / 2, 1));
      break;
    case vlscan::kRealTime:
      if (m_slices.sourceSlice != m_act.length)
        return refuseSlice("Real-time source estimation: source window == data sampe?!", m_act.length);
      break;
    default:
      return 0;
  }
  // Needed before storeSettings, which starts by reading the controls and would otherwise
  // overwrite the members corrected above.
  showControls();
  if (!storeSettings()) return 0;
  if (!checkTrialTrigger(false)) return 0;
  CMEGCxcSrcPrcsqv* p = m_pPipeline.get();
  if (p == nullptr || !m_pEngine) return 0;
  // Stored again because checkTrialTrigger ran after storeSettings, and the pipeline has to hold
  // the mode that is current now.
  p->trialSelectMode = m_nTrialTriggerType;
  // The engine takes the settings last, only after the pipeline has accepted both the data and the
  // slice.
  if (!p->checkdata4srcscan() || !p->checkSrcImgStoreParam(m_slices.sourceSlice) || !m_pEngine->setSettings(p)) return 0;
  return 1;
}

BOOL CDlgVolumLocalizeTimeCxC::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // The engine polls its own flag: Stop reaches it as well as the worker's.
  if (id == m_scanIds.stop && code == BN_CLICKED && lParam != 0 && m_pEngine && isScanning()) m_pEngine->stop();
  // A zero lParam marks a menu or accelerator command, while a control passes its window handle.
  // During a scan these commands skip this switch and go to the base class, so the settings
  // dialogs below cannot change the pipeline in use.
  if (lParam == 0 && !isScanning()) {
    CMEGCxcSrcPrcsqv* p = m_pPipeline.get();
    switch (id) {
      case vlscan::kCmdForwardSettings:
      case vlscan::kCmdInverseSettings:
        if (p != nullptr) {
          // Stores the controls first, so that the settings dialog opens on a pipeline holding the
          // current values.
          storeSettings();
          if (id == vlscan::kCmdForwardSettings) p->showDlgForwardSettings();
          else p->showDlgInverseSettings();
        }
        return TRUE;
      case kSourceMatch: {
        // Asked for without creating it. The sensor count is widened to 64 bits before it is
        // squared, so the product cannot overflow an int; 150 sensors give 22500.
        CMDataTimeInverseqv* inverse = p != nullptr ? p->getInvData(0) : nullptr;
        if (p == nullptr)
          AfxMessageBox(CString("Please setup the basic source scan class first!"), MB_OK);
        else if (inverse == nullptr)
          AfxMessageBox(CString("Please initialize the inverse data first!"), MB_OK);
        else
          p->patternMatch.setupPatternMatch(static_cast<int64_t>(inverse->m_nTotalSns) * inverse->m_nTotalSns,
                                            inverse->m_nKeySns, this);
        return TRUE;
      }
      case kMomentMode:
        if (p != nullptr) p->momDirPrcs.showDlgMomImgSetting();
        return TRUE;
      case kVoxelAcumMode:
        if (p != nullptr) p->voxelStore.showDlgSetVoxelMakeStor();
        return TRUE;
      case vlscan::kCmdSourceModeling:
        storeSettings();
        return TRUE;
      case vlscan::kCmdMatrixOperation:
        if (p != nullptr) p->setupMatrix();
        return TRUE;
      case vlscan::kCmdSvdOperation:
        if (p != nullptr) p->svdFace.setupSVD();
        return TRUE;
      case vlscan::kCmdFileExit:
      case vlscan::kCmdCovarianceOperation:
        return TRUE;
      default:
        break;
    }
  }
  return CDlgVolumScanTrialLists::OnCommand(wParam, lParam);
}

// Prepares the pipeline on the calling thread and returns the work for the worker. The job
// captures bare pointers to the engine and the stop flag, which is why the destructor ends the
// scan first. An empty function means there is nothing to run.
std::function<int()> CDlgVolumLocalizeTimeCxC::makeScanJob() {
  CMEGVolumScanCxcqv* engine = m_pEngine.get();
  CMEGCxcSrcPrcsqv* p = m_pPipeline.get();
  if (engine == nullptr || p == nullptr) return {};
  engine->setSettings(p);
  p->autoConfirm = 1;  // no questions on the worker
  std::atomic<int32_t>* stop = &stopFlag();
  return [engine, stop] {
    // The set-up runs inside the job, not before it; if it fails the job ends with 0 and no grid
    // is scanned.
    if (!srcscan::pairScanSetUp(*engine, engine->gridSrcScanInit())) return 0;
    // The set-up cleared the engine's flag: a Stop that came meanwhile is passed on.
    if (stop->load() != 0) engine->stop();
    return engine->gridSrcScan01AllTrials();
  };
}

void CDlgVolumLocalizeTimeCxC::onScanNotStarted() {
  // makeScanJob has already switched the questions off; if no worker follows, they are switched on
  // again here.
  if (m_pPipeline) m_pPipeline->autoConfirm = 0;
}

bool CDlgVolumLocalizeTimeCxC::acceptsProgress() const { return m_pEngine != nullptr && m_pEngine->m_pPipeline != nullptr; }

void CDlgVolumLocalizeTimeCxC::onScanEnded(int result) {
  if (m_pPipeline) m_pPipeline->autoConfirm = 0;
  loadSettings();
  // A result of 0 takes the engine's report, or the pipeline's last message when the report is
  // empty.
  if (result == 0 && m_pEngine) {
    m_strLastInfo = m_pEngine->m_strReport;
    if (m_strLastInfo.IsEmpty() && m_pPipeline) m_strLastInfo = m_pPipeline->lastMessage;
  }
}

void CDlgVolumLocalizeTimeCxC::OnGetActiveCxc() {
  // Saves everything typed so far, because showControls later writes all exchanged members back to
  // the controls.
  if (!UpdateData(TRUE)) return;
  if (!updateCurrentData() || cxcData(0) == nullptr) {
    AfxMessageBox(CString("Could not find waveform CxC data!?"), MB_OK);
    return;
  }
  windowFromData(m_act, cxcData(0));
  // The slice depends on the active length, so it is fitted after the new window is in place.
  slicesForActive();
  showControls();
}

void CDlgVolumLocalizeTimeCxC::OnGetControlCxc() {
  if (!UpdateData(TRUE)) return;
  if (!updateCurrentData() || cxcData(1) == nullptr) {
    AfxMessageBox(CString("Could not find waveform CxC data!?"), MB_OK);
    return;
  }
  windowFromData(m_ctl, cxcData(1));
  showControls();
}

void CDlgVolumLocalizeTimeCxC::OnChangeActiveCxc() {
  if (!handlersLive() || !UpdateData(TRUE)) return;
  if (updateCurrentData() && cxcData(0) != nullptr) {
    windowFromData(m_act, cxcData(0));
    showControls();
  }
}

void CDlgVolumLocalizeTimeCxC::OnChangeControlCxc() {
  if (!handlersLive() || !UpdateData(TRUE)) return;
  if (updateCurrentData() && cxcData(1) != nullptr) {
    windowFromData(m_ctl, cxcData(1));
    showControls();
  }
}

void CDlgVolumLocalizeTimeCxC::OnSelectAllCxc() {
  if (!UpdateData(TRUE)) return;
  if (!updateCurrentData() || cxcData(0) == nullptr) return;
  CSnsCohDataqv* a = cxcData(0);
  // The last index is one below the total: 300 points select 0 to 299.
  a->setSelect(0, a->getSnsCohTimTotal() - 1);
  windowFromData(m_act, a);
  slicesForActive();
  showControls();
}

void CDlgVolumLocalizeTimeCxC::OnCheckSelectCxc() {
  if (!UpdateData(TRUE)) return;
  if (!updateCurrentData() || cxcData(0) == nullptr) return;
  // The typed window goes into the data and is read back, then the viewers are redrawn so that
  // they show the same selection.
  cxcData(0)->setSelect(m_act.start, m_act.end);
  windowFromData(m_act, cxcData(0));
  m_pCohFace->viewerInvalidate(false, nullptr, true);
  showControls();
}

void CDlgVolumLocalizeTimeCxC::OnMatchActCtlCxc() {
  if (!UpdateData(TRUE)) return;
  if (!updateCurrentData()) return;
  // Changes bounds in both windows and in the data's selections, so the controls are shown again
  // afterwards.
  matchActiveControl();
  showControls();
}

void CDlgVolumLocalizeTimeCxC::OnAlgorithmCxc() {
  if (!UpdateData(TRUE)) return;
  // UpdateData has just read the chosen algorithm; the slice values are then adapted to it, and
  // 1165 is opened only if that algorithm lets the slice be edited.
  vlscan::slicesOnAlgorithm(m_slices, m_act.length);
  enableControl(1165, vlscan::slicesEditable(m_slices.algorithm));
  showControls();
}

void CDlgVolumLocalizeTimeCxC::OnChangeAcumSliceCxc() {
  // Setting an edit's text raises EN_CHANGE as well, so showControls below can lead back here;
  // handlersLive is asked before anything is read.
  if (!handlersLive() || !UpdateData(TRUE)) return;
  vlscan::slicesOnAcumSlice(m_slices, m_act.length);
  showControls();
}

void CDlgVolumLocalizeTimeCxC::OnChangeAcumNumCxc() {
  if (!handlersLive() || !UpdateData(TRUE)) return;
  vlscan::slicesOnAcumNum(m_slices, m_act.length);
  showControls();
}

void CDlgVolumLocalizeTimeCxC::OnReadControls() {
  // Only reads: nothing is derived from these controls, so they are not written back while the
  // user types.
  if (handlersLive()) UpdateData(TRUE);
}

void CDlgVolumLocalizeTimeCxC::OnSelchangeWaveType() {
  const int selected = m_comboWaveType.GetCurSel();
  // GetCurSel gives -1 without a selection, and a list with fewer than two entries is not yet
  // filled; neither may replace the stored type.
  if (selected < 0 || m_comboWaveType.GetCount() < 2) return;
  m_nWaveType = selected;
  // Written to the pipeline at once, so that a later loadSettings does not restore the former
  // choice.
  if (m_pPipeline) m_pPipeline->srcScanType = selected;
}

void CDlgVolumLocalizeTimeCxC::OnSelchangeSubtype() {
  const int selected = m_comboSubtype.GetCurSel();
  if (selected < 0 || m_comboSubtype.GetCount() < 2) return;
  m_nSubtype = selected;
  // Kept in step with the member for the same reason as the wave type.
  if (m_pPipeline) m_pPipeline->srcScanType2 = selected;
}

// Stores the settings and tries them on the pipeline and the engine without starting a scan. The
// first step that refuses shows its message and ends the attempt; success shows nothing.
void CDlgVolumLocalizeTimeCxC::OnSetup() {
  if (!m_pPipeline || !m_pEngine) return;
  storeSettings();
  if (!m_pPipeline->checkSrcImgStoreParam(m_slices.sourceSlice)) {
    AfxMessageBox(CString("Time window setting error!"), MB_OK);
    return;
  }
  if (!m_pPipeline->checkdata4srcscan()) {
    AfxMessageBox(CString("Data selection error!"), MB_OK);
    return;
  }
  if (!m_pEngine->setSettings(m_pPipeline.get())) AfxMessageBox(CString("Parameter setting error!"), MB_OK);
}

void CDlgVolumLocalizeTimeCxC::OnCheck() {
  // The check writes its values back into the controls before it stores them: it starts from
  // what the controls show, as Start does, so that switches without a handler keep their state.
  if (!UpdateData(TRUE)) return;
  checkScanSettings();
  // The check can end early without showing its changes, so the controls are refreshed whatever
  // the result.
  showControls();
}

// Mapped to 1159 and 1173, so that clicks on them end here and do not reach a base class handler.
void CDlgVolumLocalizeTimeCxC::OnNoAction() {}
