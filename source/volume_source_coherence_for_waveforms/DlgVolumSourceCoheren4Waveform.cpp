// The coherent-sources imaging dialog: its values, the window arithmetic, the settings' way
// into the pipeline and the engine, the checks and the scan flow.
#include "source/volume_source_coherence_for_waveforms/DlgVolumSourceCoheren4Waveform.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_coherence_for_waveforms/VolumCoherenScan4WaveAmpCxc.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/VolumScanSetupMenu.h"
#include "source/volumetric_localize_frame/VolumScanTrialSelect.h"

#include <algorithm>

namespace {

// Above this many source slices checkScanSettings offers to cut the number down, and then also
// switches to scan type 1.
constexpr INT64 kMaxSourceSlices = 12000;
constexpr const char* kTooFewPoints = "Data Points for network seems too small (<0?)";
constexpr const char* kDone = "Computing sourc coherence with waveform has been done sucessfully!";
constexpr const char* kFailed = "Computing sourc coherence with waveform met error?!";
constexpr const char* kStopped = "Computing sourc coherence with waveform stopped ?!";
// The scan's outcome as the job returns it.
enum { kInitFailed = 0, kScanDone = 1, kScanFailed = 2, kScanStopped = 3 };

// The position in this list is the modality number, which is stored as the pipeline's scanMode.
const char* const kModalities[3] = {"Wave Amp", "Wave Cxc", "Wave Mix"};

// The methods of each modality.
std::vector<const char*> methodsOf(int modality) {
  // The position in the returned list is the method number: it goes to the pipeline's cxcMode for
  // modality 1 and to mixedCombination for modality 2. Every other modality gets the single entry
  // "Amp", so the list is never empty and fillScanMethodCombo can clamp into it.
  if (modality == 1) return {"Sub", "Add", "Tim", "Cov"};
  if (modality == 2) return {"AmpSubAdd", "AmpSubtim"};
  return {"Amp"};
}

// The editable controls a running scan locks: whatever writes into the pipeline or the engine.
const std::vector<UINT> kLocked = {6777, 6768, 6771, 6770, 6767, 6733, 6736, 6735, 6737, 6734, 6743, 6766, 6776,
                                   6785, 6779, 6786, 6783, 6780, 6781, 6747, 6748, 6749, 6750, 6751, 6752, 6753,
                                   6769, 6765, 6803, 6763, 6764, 6762, 6782, 6808, 6804, 6805, 6799, 6801, 6810,
                                   6760, 6761, 23000, 23001, 6742, 6784, 6757, 6759, 6775, 6795, 6773};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Window arithmetic

namespace wavecoh {

// Scan type 1 keeps the chosen number of source slices and moves the network window by 1; the
// other type takes the whole active length and moves by a full window. With 1000 slices, window
// 100, delay 20 and acumSlices 5, type 1 gives 1000 - 20 - 100 + 1 = 881 network slices and the
// other type (1000 - 120) / 100 + 1 = 9; acumNum is 1000 / 100 / 5 = 2 in both.
void slicesOnLoad(Slices& s, int scanType, INT64 length, INT64 window, INT64 delay) {
  // The inner max keeps the upper bound at 1 or more for an empty window, since std::clamp needs
  // its bounds in order.
  if (scanType == 1) {
    s.sourceSlices = std::clamp<INT64>(s.sourceSlices, 1, std::max<INT64>(1, length));
    s.ntwkStep = 1;
    s.networkSlices = s.sourceSlices - delay - window + 1;
    s.acumNum = window > 0 && s.acumSlices > 0 ? s.sourceSlices / window / s.acumSlices : 0;
  } else {
    s.sourceSlices = length;
    s.ntwkStep = window;
    s.acumNum = 0;
    // Without a positive window there is nothing to divide by: networkSlices keeps its earlier
    // value and acumNum stays 0.
    if (window > 0) {
      s.networkSlices = (length - delay - window) / window + 1;
      if (s.acumSlices > 0) s.acumNum = length / window / s.acumSlices;
    }
  }
}

// Unlike slicesOnLoad, a change of scan type starts again from the full active length for both
// types. The type other than 1 leaves acumSlices and acumNum as they were.
void slicesOnScanType(Slices& s, int scanType, INT64 length, INT64 window, INT64 delay) {
  s.sourceSlices = length;
  if (scanType == 1) {
    s.ntwkStep = 1;
    s.networkSlices = s.sourceSlices - delay - window + 1;
    // At most half of the network slices may be accumulated: 881 of them allow 440. The lower
    // bound of 1 is applied last, so it wins when networkSlices / 2 is 0 or less, and the next
    // line cannot divide by 0.
    s.acumSlices = std::max<INT64>(1, std::min(s.acumSlices, s.networkSlices / 2));
    s.acumNum = window > 0 ? s.sourceSlices / window / s.acumSlices : 0;
  } else {
    s.ntwkStep = window;
    if (s.ntwkStep > 0) s.networkSlices = (s.sourceSlices - delay - window) / s.ntwkStep + 1;
  }
}

// After an edit of the window or of acumSlices the source slices and the step are used as they
// stand; only the two counts that follow from them are worked out again. A step or window that is
// not positive is never divided by.
void slicesOnNetworkEdit(Slices& s, INT64 window, INT64 delay) {
  if (s.ntwkStep > 0) s.networkSlices = (s.sourceSlices - delay - window) / s.ntwkStep + 1;
  s.acumNum = window > 0 && s.acumSlices > 0 ? s.sourceSlices / window / s.acumSlices : 0;
}

}  // namespace wavecoh

// ---------------------------------------------------------------------------------------------
// Construction and exchange

CDlgVolumSourceCoheren4Waveform::CDlgVolumSourceCoheren4Waveform(CWnd* parent) : CDlgVolumScanFrame(IDD, parent) {
  // The frame gets its start, stop and exit buttons from these numbers. OnCommand compares with
  // the stop number too, so that number must be the one of the real button.
  m_scanIds.start = 6741;
  m_scanIds.stop = 6774;
  m_scanIds.exit = IDOK;
  m_scanIds.locked = kLocked;
  m_strInfo = CString("Volumetric Imaging --Coherent Sources");
  m_strPreparing = CString("Preparing for computing source coherence...");
  m_strDone = CString(kDone);
}

// The scan job captures this dialog and writes its members, so the cancel comes before the members
// are destroyed.
CDlgVolumSourceCoheren4Waveform::~CDlgVolumSourceCoheren4Waveform() { cancelJobs(); }

void CDlgVolumSourceCoheren4Waveform::cancelJobs() {
  // The engine's own flag is raised before the frame's cancel, so the engine can already see the
  // stop while cancelScan runs.
  if (m_pEngine != nullptr && isScanning()) m_pEngine->stopFlag = 1;
  cancelScan();
}

// Connects the engine to this dialog; null is accepted and leaves the dialog without one, which
// the other methods check for.
void CDlgVolumSourceCoheren4Waveform::setEngine(CVolumCoherenScan4WaveAmpCxcqv* engine) {
  m_pEngine = engine;
  if (engine == nullptr) return;
  // Each trial's images reach it on this dialog's thread, which also draws the trials' lists.
  engine->handOver = [this](const std::function<int()>& give) {
    // SendMessage returns only after WindowProc has run the function, so the address of the
    // caller's function stays valid for the whole call, and its int result comes back to the
    // engine.
    return static_cast<int>(SendMessage(kHandOverMessage, 0, reinterpret_cast<LPARAM>(&give)));
  };
}

// Takes the data and the trial anew from the dataset list, so handlers call it before they use
// m_pData. On false most of them end without changing anything.
bool CDlgVolumSourceCoheren4Waveform::refresh() {
  return vlscan::takeCurrentTrial(m_pDataSets, m_pData, m_pTrial);
}

void CDlgVolumSourceCoheren4Waveform::DoDataExchange(CDataExchange* pDX) {
  // Writing the controls sends their change notices: the handlers must not read the controls
  // that are not written yet.
  const bool was = m_bShowing;
  // Only writing sets the flag; reading the controls leaves it alone.
  if (!pDX->m_bSaveAndValidate) m_bShowing = true;
  // The destructor puts the earlier value back however the function is left, by an exception too.
  // It restores that value and not plain false, because show() has already raised the flag when it
  // calls UpdateData.
  struct Restore {
    bool& flag;
    bool was;
    ~Restore() { flag = was; }
  } restore{m_bShowing, was};
  CDlgVolumScanFrame::DoDataExchange(pDX);
  // These calls only tie the combo boxes to their members. Their selections are not exchanged
  // here, so the handlers and storeSettings read them with GetCurSel.
  DDX_Control(pDX, 6763, m_comboModality);
  DDX_Control(pDX, 6764, m_comboMethod);
  DDX_Control(pDX, 6777, m_comboTrialTrigger);
  DDX_Control(pDX, 6779, m_comboStoringTrial);
  DDX_Control(pDX, 6782, m_comboPairMode);
  DDX_Control(pDX, 6808, m_comboCohType);
  DDX_Text(pDX, 6778, m_nSelectTrials);
  DDX_Check(pDX, 6768, m_bGoodTrials);
  DDX_Check(pDX, 6771, m_bRecordedTrials);
  DDX_Check(pDX, 6770, m_bGoodChannel);
  DDX_Check(pDX, 6767, m_bReferenceSensor);
  DDX_Text(pDX, 6733, m_act.start);
  DDX_Text(pDX, 6736, m_act.end);
  DDX_Text(pDX, 6735, m_act.startMs);
  DDX_Text(pDX, 6737, m_act.endMs);
  DDX_Text(pDX, 6738, m_act.length);
  DDX_Text(pDX, 6740, m_act.lengthMs);
  DDX_Text(pDX, 6734, m_ctl.start);
  DDX_Text(pDX, 6743, m_ctl.end);
  DDX_Text(pDX, 6739, m_ctl.startMs);
  DDX_Text(pDX, 6744, m_ctl.endMs);
  DDX_Text(pDX, 6745, m_ctl.length);
  DDX_Text(pDX, 6746, m_ctl.lengthMs);
  DDX_Check(pDX, 6766, m_bComputeControl);
  DDX_Check(pDX, 6776, m_bMultiSourceSum);
  DDX_Check(pDX, 6785, m_bMultiCoherenSum);
  DDX_Check(pDX, 6786, m_bFixTriggerShift);
  DDX_Check(pDX, 6783, m_bGlobalNorm);
  // The radio group gives the position of the pressed button: 0 for 6780 and 1 for 6781, the
  // current filter.
  DDX_Radio(pDX, 6780, m_nFilter);
  DDX_Text(pDX, 6747, m_xMin);
  DDX_Text(pDX, 6748, m_xMax);
  DDX_Text(pDX, 6749, m_yMin);
  DDX_Text(pDX, 6750, m_yMax);
  DDX_Text(pDX, 6751, m_zMin);
  DDX_Text(pDX, 6752, m_zMax);
  DDX_Text(pDX, 6753, m_step);
  DDX_Text(pDX, 6754, m_nx);
  DDX_Text(pDX, 6755, m_ny);
  DDX_Text(pDX, 6756, m_nz);
  DDX_Text(pDX, 6802, m_sampleRate);
  DDX_Text(pDX, 6769, m_nTotalVoxels);
  DDX_Text(pDX, 6765, m_slices.sourceSlices);
  DDX_Text(pDX, 6803, m_nNtwkVxlID);
  DDX_Text(pDX, 6762, m_nCxcWnd);
  DDX_Text(pDX, 6772, m_nCxcStep);
  DDX_Text(pDX, 6804, m_nDilutStep);
  DDX_Text(pDX, 6806, m_dilutMm);
  DDX_Text(pDX, 6805, m_nMiniDist);
  DDX_Text(pDX, 6807, m_miniMm);
  DDX_Text(pDX, 6799, m_nGcDelay);
  DDX_Text(pDX, 6798, m_gcDelayMs);
  DDX_Text(pDX, 6801, m_nNtwkWnd);
  DDX_Text(pDX, 6800, m_ntwkWndMs);
  DDX_Text(pDX, 6811, m_slices.networkSlices);
  DDX_Text(pDX, 6812, m_slices.ntwkStep);
  DDX_Text(pDX, 6810, m_slices.acumSlices);
  DDX_Text(pDX, 6809, m_slices.acumNum);
  // 0 for 6760 and 1 for 6761, the accumulating scan. With no button pressed the value is -1,
  // which checkScanSettings turns down.
  DDX_Radio(pDX, 6760, m_nScanType);
  DDX_Check(pDX, 23000, m_bAllVxlItems);
  DDX_Check(pDX, 23001, m_bAdjust3DCoord);
}

// Writes the members into the controls with m_bShowing raised, so the change notices this causes
// are not taken for user edits. The earlier value is put back because calls can be nested.
void CDlgVolumSourceCoheren4Waveform::show() {
  const bool was = m_bShowing;
  m_bShowing = true;
  UpdateData(FALSE);
  // The number of source slices is the user's choice only for scan type 1; for the other type
  // slicesOnLoad replaces it by the active length.
  enableControl(6765, m_nScanType == 1 && !isScanning());
  m_bShowing = was;
}

bool CDlgVolumSourceCoheren4Waveform::read() { return UpdateData(TRUE) != FALSE; }

BOOL CDlgVolumSourceCoheren4Waveform::OnInitDialog() {
  CDlgVolumScanFrame::OnInitDialog();
  for (const char* m : kModalities) m_comboModality.AddString(CString(m));
  m_comboModality.SetCurSel(m_nModality);
  // The method list depends on the modality, so it is filled after m_nModality has been selected.
  fillScanMethodCombo();
  // The order of both lists matters: the selected position is stored as the engine's cohType and
  // vxlPairMode.
  for (const char* m : {"Correlation", "Covariance"}) m_comboCohType.AddString(CString(m));
  for (const char* m : {"Average", "Best"}) m_comboPairMode.AddString(CString(m));
  m_comboCohType.SetCurSel(m_nCohType);
  m_comboPairMode.SetCurSel(m_nPairMode);
  SetWindowText(m_strInfo);
  // Until this is set, OnCommand leaves the controls' notices to the frame, so notices sent while
  // the lists are being filled do not reach the handlers here.
  m_bInitDone = true;
  show();
  return TRUE;
}

void CDlgVolumSourceCoheren4Waveform::OnOK() {
  // Exit hides the dialog: its values and the pipeline's stay for the next opening.
  if (isScanning() || !read()) return;
  // The base class's OnOK is not called, since it would end the dialog.
  ShowWindow(SW_HIDE);
}

// ---------------------------------------------------------------------------------------------
// Lists

int CDlgVolumSourceCoheren4Waveform::fillScanMethodCombo() {
  // Before the window exists there is no list to fill and m_nMethod is left unclamped;
  // OnInitDialog calls this again.
  if (m_comboMethod.GetSafeHwnd() == nullptr) return 0;
  const std::vector<const char*> methods = methodsOf(m_nModality);
  m_comboMethod.ResetContent();
  for (const char* m : methods) m_comboMethod.AddString(CString(m));
  // The method number is carried over to the new list as far as it fits: 3, "Cov", becomes 1 when
  // the modality changes to the one with two methods.
  m_nMethod = std::clamp(m_nMethod, 0, static_cast<int>(methods.size()) - 1);
  m_comboMethod.SetCurSel(m_nMethod);
  return 1;
}

int CDlgVolumSourceCoheren4Waveform::fillTrialCombo() {
  if (!refresh()) {
    AfxMessageBox(CString("No data for average!?"), MB_OK);
    return 0;
  }
  vlscan::fillTriggerCombo(m_comboTrialTrigger, m_pData, m_nTrialTrigger);
  // The new list's selection is worked out before show(), which then displays the number of trials
  // and the flags that follow from it.
  selectTrialTrigger();
  show();
  return 1;
}

int CDlgVolumSourceCoheren4Waveform::selectTrialTrigger() {
  if (!refresh()) return 0;
  // The dataset's trials; a lost marker changes nothing.
  const vlscan::TriggerRules rules{.lost = vlscan::LostMarker::Refuse, .count = vlscan::TrialCount::TotalReadFirst};
  // The choice is a working copy of five members. chooseTrialTrigger changes it in place, and the
  // lines after the call copy it back, so a field added to the choice has to be added in both
  // places.
  vlscan::TriggerChoice c{m_nTrialTriggerType, m_pMarker, m_nSelectTrials, m_bMultiSourceSum, m_nStoringTrial};
  const int chosen = vlscan::chooseTrialTrigger(*m_pData, m_nTrialTrigger, rules, c, m_comboStoringTrial);
  m_nTrialTriggerType = c.type;
  m_pMarker = c.marker;
  m_nSelectTrials = c.trials;
  m_bMultiSourceSum = c.multiTrialSum;
  m_nStoringTrial = c.storingTrial;
  return chosen;
}

// ---------------------------------------------------------------------------------------------
// Settings

void CDlgVolumSourceCoheren4Waveform::deriveWindows() {
  // Called after the start or end of a window changes, to bring the window's other values in line.
  // Both windows are done, whichever was edited.
  vlscan::deriveWindow(m_act, m_pData);
  vlscan::deriveWindow(m_ctl, m_pData);
}

void CDlgVolumSourceCoheren4Waveform::updateDimensions() {
  vlscan::updateGridDimension(m_xMin, m_xMax, m_step, m_nx);
  vlscan::updateGridDimension(m_yMin, m_yMax, m_step, m_ny);
  vlscan::updateGridDimension(m_zMin, m_zMax, m_step, m_nz);
}

// Turns grid steps and samples into lengths and times: 3 steps on a grid of 5 give 15, and 30
// samples at 600 Hz give 30 / 600 * 1000 = 50 ms. The casts keep the division from being done in
// whole numbers. With a sample rate of 0 the times keep their earlier values.
void CDlgVolumSourceCoheren4Waveform::networkInUnits() {
  m_dilutMm = static_cast<double>(m_nDilutStep) * m_step;
  m_miniMm = static_cast<double>(m_nMiniDist) * m_step;
  if (m_sampleRate != 0) {
    m_gcDelayMs = static_cast<double>(m_nGcDelay) / m_sampleRate * 1000.0;
    m_ntwkWndMs = static_cast<double>(m_nNtwkWnd) / m_sampleRate * 1000.0;
  }
}

// Fills the dialog in the order data, pipeline, engine, lists. Later steps rely on earlier ones:
// networkInUnits needs the sample rate and the grid step, and the slices need the active length. A
// missing pipeline or engine is skipped and its members keep their values.
int CDlgVolumSourceCoheren4Waveform::loadSettings() {
  SetWindowText(m_strInfo);
  if (refresh()) {
    m_pData->getSelect(m_act.start, m_act.end);
    deriveWindows();
    m_sampleRate = m_pData->getSampleRate();
  }
  if (m_pPipeline != nullptr) {
    const CMEGAmpCxcSrcPrcsqv& p = *m_pPipeline;
    m_bRecordedTrials = p.recordedTrialsOnly;
    m_bMultiSourceSum = p.multiTrialResults;
    m_nStoringTrial = static_cast<int>(p.resultTrialIndex);
    m_bFixTriggerShift = p.alignTrigger;
    m_nFilter = p.filterMode;
    m_bGlobalNorm = p.channelNorm;
    m_nModality = std::clamp(p.scanMode, 0, 2);
    // For modality 0 this takes cxcMode as well, perhaps 3; fillScanMethodCombo then clamps it to
    // 0, the single entry. storeSettings writes no method for modality 0, so the pipeline's
    // cxcMode survives.
    m_nMethod = m_nModality == 2 ? p.mixedCombination : p.cxcMode;
    m_slices.sourceSlices = p.windows[0].slices;
    m_bComputeControl = p.windows[1].active;
    m_nScanType = static_cast<int>(p.storeMode);
    m_nCxcWnd = p.cxcWindow;
    m_nCxcStep = p.cxcStep;
    if (CVolumSourcImagqv* image = m_pPipeline->getSamSettings(true)) {
      image->getSAMstartPoint(m_xMin, m_yMin, m_zMin);
      image->getSAMendPoint(m_xMax, m_yMax, m_zMax);
      m_step = image->getSAMstep();
      updateDimensions();
    }
  }
  if (m_pEngine != nullptr) {
    const CVolumCoherenScan4WaveAmpCxcqv& e = *m_pEngine;
    m_nNtwkVxlID = e.ntwkVxlID;
    m_nGcDelay = e.gcDelay;
    m_nNtwkWnd = e.ntwkWnd;
    m_nDilutStep = e.dilutStep;
    m_nMiniDist = e.miniDist;
    m_slices.ntwkStep = e.ntwkStep;
    networkInUnits();
    // The step is a divisor here, so the count is worked out only for a positive one.
    if (m_slices.ntwkStep > 0) {
      if (m_nNtwkWnd + m_nGcDelay <= 0) AfxMessageBox(CString(kTooFewPoints), MB_OK);
      m_slices.networkSlices = (m_slices.sourceSlices - (m_nNtwkWnd + m_nGcDelay)) / m_slices.ntwkStep + 1;
    }
    m_slices.acumSlices = e.acumSlices;
    m_slices.acumNum = m_nNtwkWnd > 0 && m_slices.acumSlices > 0 ? m_slices.sourceSlices / m_nNtwkWnd / m_slices.acumSlices : 0;
    m_nPairMode = e.vxlPairMode;
    m_nCohType = e.cohType;
    m_bAllVxlItems = e.allVxlItems;
    m_bAdjust3DCoord = e.adjust3DCoord;
    m_bMultiCoherenSum = e.multiCohSum;
    if (m_comboCohType.GetSafeHwnd() != nullptr) m_comboCohType.SetCurSel(m_nCohType);
    if (m_comboPairMode.GetSafeHwnd() != nullptr) m_comboPairMode.SetCurSel(m_nPairMode);
  }
  // The scan type has the last word on the values taken above: the engine's step is replaced by 1
  // or by the window, and for the type other than 1 the slices become the active length.
  wavecoh::slicesOnLoad(m_slices, m_nScanType, m_act.length, m_nNtwkWnd, m_nGcDelay);
  if (!refresh()) {
    AfxMessageBox(CString("No data for storing!?"), MB_OK);
  } else {
    // The storing list comes first, because choosing the trigger in fillTrialCombo works on that
    // list and may change m_nStoringTrial again.
    m_nStoringTrial = vlscan::fillStoringTrialCombo(m_comboStoringTrial, m_pData);
    fillTrialCombo();
  }
  if (m_comboModality.GetSafeHwnd() != nullptr) m_comboModality.SetCurSel(m_nModality);
  fillScanMethodCombo();
  // This has to follow fillTrialCombo, which sets the trigger type; only then is it known whether
  // the value loaded from the pipeline may stay.
  if (m_nTrialTriggerType == 0 || m_nTrialTriggerType == 1) m_bFixTriggerShift = 0;
  // While a scan runs the two buttons are left as they are.
  if (!isScanning()) {
    enableControl(6741, true);
    enableControl(6774, false);
  }
  show();
  return 1;
}

// The way back from the controls to the pipeline and the engine. It starts by reading the
// controls, so a member changed by code must be shown before this is called or the old control
// value overwrites it. Without a current trial it returns 0 and stores nothing.
int CDlgVolumSourceCoheren4Waveform::storeSettings() {
  read();
  if (!refresh()) return 0;
  if (m_pPipeline != nullptr) {
    CMEGAmpCxcSrcPrcsqv& p = *m_pPipeline;
    p.dataSets = m_pDataSets;
    p.megData = m_pData;
    p.mdTrial = m_pTrial;
    p.trialSelectMode = m_nTrialTriggerType;
    p.markerData = m_pMarker;
    p.goodTrialsOnly = m_bGoodTrials;
    p.recordedTrialsOnly = m_bRecordedTrials;
    p.goodSensorsOnly = m_bGoodChannel;
    p.referenceSensors = m_bReferenceSensor;
    p.multiTrialResults = m_bMultiSourceSum;
    p.resultTrialIndex = m_nStoringTrial;
    p.alignTrigger = m_bFixTriggerShift;
    p.filterMode = m_nFilter;
    p.channelNorm = m_bGlobalNorm;
    p.scanMode = m_nModality;
    // Modality 0 has a single method, so neither field is touched.
    if (m_nModality == 2)
      p.mixedCombination = m_nMethod;
    else if (m_nModality == 1)
      p.cxcMode = m_nMethod;
    p.windows[0].active = 1;
    p.windows[1].active = m_bComputeControl ? 1 : 0;
    // The active window always counts, so this is 1, or 2 with the control window.
    p.activeWindows = 1 + (m_bComputeControl ? 1 : 0);
    p.windows[0].begin = m_act.start;
    p.windows[0].end = m_act.end;
    p.windows[1].begin = m_ctl.start;
    p.windows[1].end = m_ctl.end;
    // Both windows get the same number of slices, the one chosen for the active window.
    p.windows[0].slices = p.windows[1].slices = m_slices.sourceSlices;
    p.storeMode = m_nScanType;
    p.cxcWindow = m_nCxcWnd;
    p.cxcStep = m_nCxcStep;
    // The grid counts must fit the limits and step just read, because the region stored below
    // carries them.
    updateDimensions();
    if (CVolumSourcImagqv* image = m_pPipeline->getSamSettings(true)) {
      vlscan::CScanRegion{m_xMin, m_xMax, m_yMin, m_yMax, m_zMin, m_zMax, m_step, m_nx, m_ny, m_nz}.storeInto(image,
                                                                                                         m_pData);
      image->setMegSnsCoordinate();
      image->actPoints[0] = m_act.start;
      image->actPoints[1] = m_act.end;
      image->ctlPoints[0] = m_ctl.start;
      image->ctlPoints[1] = m_ctl.end;
      image->actLatencyMs[0] = m_act.startMs;
      image->actLatencyMs[1] = m_act.endMs;
      image->ctlLatencyMs[0] = m_ctl.startMs;
      image->ctlLatencyMs[1] = m_ctl.endMs;
      double low = 0, high = 0;
      m_pData->getFilterRange(low, high);
      // Both windows share the data's one filter range, so their frequency limits are equal.
      image->actFreqHz[0] = image->ctlFreqHz[0] = low;
      image->actFreqHz[1] = image->ctlFreqHz[1] = high;
    }
    p.infText = scanInfoText();
    p.parentWnd = CWnd::FromHandle(parentView());
    p.infDialog = this;
  }
  if (m_pEngine != nullptr) {
    CVolumCoherenScan4WaveAmpCxcqv& e = *m_pEngine;
    e.ntwkVxlID = m_nNtwkVxlID;
    e.gcDelay = m_nGcDelay;
    e.ntwkWnd = m_nNtwkWnd;
    e.dilutStep = m_nDilutStep;
    e.miniDist = static_cast<int32_t>(m_nMiniDist);
    e.ntwkStep = m_slices.ntwkStep;
    e.acumSlices = m_slices.acumSlices;
    // A combo box without a window or a selection, position -1, leaves the engine's value alone.
    if (m_comboPairMode.GetSafeHwnd() != nullptr && m_comboPairMode.GetCurSel() >= 0)
      e.vxlPairMode = m_nPairMode = m_comboPairMode.GetCurSel();
    if (m_comboCohType.GetSafeHwnd() != nullptr && m_comboCohType.GetCurSel() >= 0)
      e.cohType = m_nCohType = m_comboCohType.GetCurSel();
    e.allVxlItems = m_bAllVxlItems;
    e.adjust3DCoord = m_bAdjust3DCoord;
    e.multiCohSum = m_bMultiCoherenSum;
  }
  show();
  return 1;
}

// Returns 1 only when the scan may start. Some refusals also correct a setting, so that the next
// attempt can pass.
int CDlgVolumSourceCoheren4Waveform::checkScanSettings() {
  if (m_pPipeline == nullptr || m_pEngine == nullptr) return 0;
  m_pEngine->setSettings(m_pPipeline);
  read();
  // Both ends belong to the window: points 10 to 11 are 2 and are refused, 10 to 12 are 3 and
  // pass.
  if (m_act.end - m_act.start + 1 < 3) {
    AfxMessageBox(CString("Please select at least 3 data points for active time-windows"), MB_OK);
    return 0;
  }
  if (m_bComputeControl && m_ctl.end - m_ctl.start + 1 < 3) {
    AfxMessageBox(CString("Please select at least 3 data points for control time-windows"), MB_OK);
    return 0;
  }
  if (m_slices.sourceSlices > kMaxSourceSlices) {
    CString q;
    q.Format("Active source time window is too wide, would you like to limit to %d?", static_cast<int>(kMaxSourceSlices));
    if (AfxMessageBox(q, MB_YESNO) == IDYES) {
      // The scan type changes along with the number, because only type 1 can use fewer slices than
      // the active window has. Answering no goes on with the full number.
      m_slices.sourceSlices = kMaxSourceSlices;
      m_nScanType = 1;
    }
  }
  refresh();
  if (!vlscan::checkTrialSelection(m_pData, m_nTrialTriggerType, m_bFixTriggerShift, true, [this] { show(); }))
    return 0;
  // This comes after the slice limit, which may just have switched to type 1. The control window
  // is turned off and the scan refused once, so the user sees the change before starting again.
  if (m_nScanType == 1 && m_bComputeControl) {
    m_bComputeControl = 0;
    AfxMessageBox(CString("Accumulation source scan does not support control-selection currently!"), MB_OK);
    show();
    return 0;
  }
  if (m_nScanType != 0 && m_nScanType != 1) return 0;
  // The changes made above must be in the controls before storeSettings reads them back, otherwise
  // they would be lost.
  show();
  if (!storeSettings() || !m_pPipeline->checkSelectBE4ScanStor(1)) return 0;
  // The dataset's processing mark is taken by the worker in one step ("Data Processing in
  // progress...?!" when it is held).
  if (m_pData != nullptr && m_pData->getProcessing()) {
    AfxMessageBox(CString("Data Processing in progress...?!"), MB_OK);
    return 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Scan flow

std::function<int()> CDlgVolumSourceCoheren4Waveform::makeScanJob() {
  // An empty function stands for no job. All of the code outside the returned lambda runs before
  // the worker starts.
  if (m_pEngine == nullptr || m_pPipeline == nullptr) return {};
  m_pEngine->setSettings(m_pPipeline);
  m_pPipeline->autoConfirm = 1;  // no questions on the worker
  // A stop left from an earlier scan would otherwise end the new one.
  m_pEngine->stopFlag = 0;
  // The result and the messages are cleared as well, so onScanEnded cannot report those of the
  // scan before.
  m_nScanResult = kInitFailed;
  m_heldMessages.clear();
  // The lambda keeps its own copy of the pointer, so the worker does not read m_pEngine.
  CVolumCoherenScan4WaveAmpCxcqv* engine = m_pEngine;
  return [this, engine] {
    // Messages wait for the end of the scan and are shown on the dialog's thread.
    CHeldMessages held;
    int result = kInitFailed;
    // The scan runs only after a successful start-up. A stop is looked at only when the scan
    // reports success; a scan that returns 0 counts as failed even if a stop was asked for.
    if (!engine->gridSrcScanInit())
      AfxMessageBox(CString("Initializing scan error!"), MB_OK);
    else if (!engine->gridSrcScan01AllTrials())
      result = kScanFailed;
    else
      result = engine->stopRequested() ? kScanStopped : kScanDone;
    // The texts are moved to the member before the job ends, because the holder goes away with the
    // lambda and onScanEnded shows them.
    m_heldMessages = held.TakeTexts();
    m_nScanResult = result;
    // The ended scan is told to the window to notify whatever its result; the title comes from it.
    return 1;
  };
}

bool CDlgVolumSourceCoheren4Waveform::acceptsProgress() const {
  return m_pEngine != nullptr && m_pEngine->srcPrcs != nullptr;
}

// The argument is ignored, since the job returns 1 whatever happened; m_nScanResult carries the
// real outcome.
void CDlgVolumSourceCoheren4Waveform::onScanEnded(int) {
  // Questions are allowed again before the messages and the reload below.
  if (m_pPipeline != nullptr) m_pPipeline->autoConfirm = 0;
  if (m_pEngine != nullptr) m_pEngine->stopFlag = 0;
  for (const CString& text : m_heldMessages) AfxMessageBox(text, MB_OK);
  m_heldMessages.clear();
  // A failed start-up and a failed scan share one text; m_nScanResult tells them apart.
  m_strDone = CString(m_nScanResult == kScanStopped ? kStopped : m_nScanResult == kScanDone ? kDone : kFailed);
  m_strLastInfo = CString(kFailed);
  loadSettings();
}

LRESULT CDlgVolumSourceCoheren4Waveform::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kHandOverMessage) {
    // The pointer belongs to the thread waiting in SendMessage, so it is used at once and not
    // kept. A missing or empty function answers 0.
    const auto* give = reinterpret_cast<const std::function<int()>*>(lParam);
    return give != nullptr && *give ? (*give)() : 0;
  }
  return CDlgVolumScanFrame::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// Commands

void CDlgVolumSourceCoheren4Waveform::onActivePoints() {
  read();
  if (!refresh()) return;
  // The typed points become the dataset's selection too, and deriveWindows then follows from them.
  m_pData->setSelect(m_act.start, m_act.end);
  deriveWindows();
  show();
}

void CDlgVolumSourceCoheren4Waveform::onActiveLatencies() {
  read();
  if (!refresh()) return;
  // The typed times are turned into points, and the length is set here instead of through
  // deriveWindows, so the typed times stay as entered. Points 100 to 199 give a length of 100,
  // while the length in ms is the plain difference.
  m_act.start = m_pData->getPts4LatencyMs(m_act.startMs);
  m_act.end = m_pData->getPts4LatencyMs(m_act.endMs);
  m_pData->setSelect(m_act.start, m_act.end);
  m_act.length = m_act.end - m_act.start + 1;
  m_act.lengthMs = m_act.endMs - m_act.startMs;
  show();
}

void CDlgVolumSourceCoheren4Waveform::onSelectAll() {
  if (!refresh()) return;
  // All samples, both ends included: 6000 samples give 0 to 5999. The dataset's own selection is
  // not changed.
  m_act.start = 0;
  m_act.end = m_pData->getTotalSample() - 1;
  deriveWindows();
  wavecoh::slicesOnLoad(m_slices, m_nScanType, m_act.length, m_nNtwkWnd, m_nGcDelay);
  show();
}

void CDlgVolumSourceCoheren4Waveform::onGetActive() {
  read();
  if (!refresh()) return;
  m_pData->getSelect(m_act.start, m_act.end);
  deriveWindows();
  // A new active length changes the slice counts, so they are worked out again.
  wavecoh::slicesOnLoad(m_slices, m_nScanType, m_act.length, m_nNtwkWnd, m_nGcDelay);
  show();
}

void CDlgVolumSourceCoheren4Waveform::onGetControl() {
  read();
  if (!refresh()) return;
  // The slice counts depend on the active window alone, so none is worked out here.
  m_pData->getSelect(m_ctl.start, m_ctl.end);
  deriveWindows();
  show();
}

void CDlgVolumSourceCoheren4Waveform::onMatchActCtl() {
  read();
  refresh();
  if (m_pData == nullptr) return;
  m_pData->matchAtiveControl(m_act.start, m_act.end, m_ctl.start, m_ctl.end);
  // Both windows are derived again, because all four ends were handed to the matching.
  deriveWindows();
  show();
}

void CDlgVolumSourceCoheren4Waveform::onCheckSelect() {
  read();
  if (!refresh()) return;
  m_pData->setSelect(m_act.start, m_act.end);
  // The selection is read back after it was set, so the dialog shows the ends the dataset really
  // holds.
  m_pData->getSelect(m_act.start, m_act.end);
  // The index of the last sample, but 0 for a dataset without samples, since std::clamp needs an
  // upper bound not below 0.
  const INT64 last = std::max<INT64>(0, m_pData->getTotalSample() - 1);
  m_ctl.start = std::clamp<INT64>(m_ctl.start, 0, last);
  m_ctl.end = std::clamp<INT64>(m_ctl.end, 0, last);
  deriveWindows();
  // The view is repainted for the new selection, if its window still exists.
  if (HWND view = parentView(); view != nullptr && ::IsWindow(view)) CWnd::FromHandle(view)->Invalidate();
  show();
}

void CDlgVolumSourceCoheren4Waveform::onCurrentFilter() {
  read();
  // Filter choice 1 uses the pipeline's current filter. Without one the choice falls back to 0 and
  // is shown again.
  if (m_nFilter == 1 && m_pPipeline != nullptr && m_pPipeline->getCurrentFilter() == nullptr) {
    AfxMessageBox(CString("Please setup filter and process data at least once to check the reliability"), MB_OK);
    m_nFilter = 0;
    show();
  }
}

void CDlgVolumSourceCoheren4Waveform::onScanType() {
  read();
  wavecoh::slicesOnScanType(m_slices, m_nScanType, m_act.length, m_nNtwkWnd, m_nGcDelay);
  show();
}

void CDlgVolumSourceCoheren4Waveform::onSetup() {
  if (m_pPipeline == nullptr || m_pEngine == nullptr) return;
  storeSettings();
  if (!m_pPipeline->checkSelectBE4ScanStor(1)) AfxMessageBox(CString("Data selection error!"), MB_OK);
  // The engine takes the pipeline's settings after they were stored, also when the check has
  // reported an error.
  m_pEngine->setSettings(m_pPipeline);
}

void CDlgVolumSourceCoheren4Waveform::onTrialTrigger() {
  CWaitCursor wait;
  read();
  if (!refresh() || m_comboTrialTrigger.GetCount() < 1) return;
  m_nTrialTrigger = m_comboTrialTrigger.GetCurSel();
  // With nothing selected the position is -1 and the trigger is not worked out again.
  if (m_nTrialTrigger >= 0) selectTrialTrigger();
  show();
}

void CDlgVolumSourceCoheren4Waveform::onStoringTrial() {
  CWaitCursor wait;
  read();
  if (!refresh()) return;
  // Only the member changes here; the pipeline gets the trial through storeSettings.
  if (m_comboStoringTrial.GetCurSel() >= 0) m_nStoringTrial = m_comboStoringTrial.GetCurSel();
}

void CDlgVolumSourceCoheren4Waveform::runMenu(UINT id) {
  CMEGAmpCxcSrcPrcsqv* p = m_pPipeline;
  // The setup commands receive the storing as a function, so they can run it themselves when they
  // need the dialog's current values in the pipeline.
  auto store = [this] { return storeSettings(); };
  switch (id) {
    case 6792:
      vlscan::runSetupCommand(vlscan::kCmdForwardSettings, p, this, store);
      return;
    case 6794:
      vlscan::runSetupCommand(vlscan::kCmdInverseSettings, p, this, store);
      return;
    case 6793:
      vlscan::runSetupCommand(vlscan::kCmdSourceModeling, p, this, store);
      return;
    case 6812:
    case 6809: {
      if (p == nullptr) {
        AfxMessageBox(CString("Please setup the basic source scan class first!"), MB_OK);
        return;
      }
      // The amplitude or the channel-by-channel data themselves, whatever the scan mode; none is made.
      CMDataTimeInverseqv* inverse = id == 6812 ? p->getInvAmp() : p->getInvCxc();
      // The sensor counts passed on below come from the inverse data, so it must exist first.
      if (inverse == nullptr) {
        AfxMessageBox(CString("Please initialize the inverse data first!"), MB_OK);
        return;
      }
      (id == 6812 ? p->ampMatch : p->cxcMatch).setupPatternMatch(inverse->m_nTotalSns, inverse->m_nKeySns, this);
      return;
    }
    case 6810:
      if (p != nullptr) p->momentDir.showDlgMomImgSetting();
      return;
    case 6811:
      if (p != nullptr) p->voxelStore.showDlgSetVoxelMakeStor();
      return;
    case 6789:
      vlscan::runSetupCommand(vlscan::kCmdMatrixOperation, p, this, store);
      return;
    case 6791:
      vlscan::runSetupCommand(vlscan::kCmdSvdOperation, p, this, store);
      return;
    default:
      return;  // "Exit" and "Covariance Operation" have no action
  }
}

BOOL CDlgVolumSourceCoheren4Waveform::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // Stop reaches the engine's own flag as well as the worker's.
  if (id == m_scanIds.stop && code == BN_CLICKED && lParam != 0 && m_pEngine != nullptr && isScanning())
    m_pEngine->stopFlag = 1;
  // A menu command carries no control handle, so lParam is 0; a control's notice carries its
  // window there. This test must come before the switches on the number below.
  if (lParam == 0) {
    // Menu items; those of 6809 to 6812 share their numbers with edits.
    if (!isScanning()) runMenu(id);
    return TRUE;
  }
  // During a scan or before OnInitDialog has finished, the frame alone handles the notice.
  if (isScanning() || !m_bInitDone) return CDlgVolumScanFrame::OnCommand(wParam, lParam);
  if (code == EN_CHANGE) {
    // EN_CHANGE also comes when the program writes an edit, so live() is asked before any handler
    // reads the controls.
    if (!live()) return TRUE;
    switch (id) {
      case 6733:
      case 6736:
        onActivePoints();
        break;
      case 6735:
      case 6737:
        onActiveLatencies();
        break;
      // The control window has no counterpart in the dataset's selection, so only the dialog's
      // values are brought up to date.
      case 6734:
      case 6743:
        read();
        if (refresh()) deriveWindows();
        show();
        break;
      // A new grid step changes the lengths given in grid steps as well as the grid counts.
      case 6747:
      case 6748:
      case 6749:
      case 6750:
      case 6751:
      case 6752:
      case 6753:
        read();
        updateDimensions();
        networkInUnits();
        show();
        break;
      case 6804:
      case 6805:
      case 6799:
        read();
        networkInUnits();
        show();
        break;
      // These two edits also change the slice counts, which are worked out with the window just
      // read.
      case 6801:
      case 6810:
        read();
        networkInUnits();
        wavecoh::slicesOnNetworkEdit(m_slices, m_nNtwkWnd, m_nGcDelay);
        show();
        break;
      case 6762:
      case 6765:
      case 6769:
      case 6772:
        read();
        break;
      default:
        break;
    }
    return TRUE;
  }
  if (code == CBN_SELCHANGE) {
    switch (id) {
      case 6763:
        if (m_comboModality.GetCount() >= 2 && m_comboModality.GetCurSel() >= 0) {
          m_nModality = m_comboModality.GetCurSel();
          // The modality goes straight to the pipeline, without waiting for storeSettings; after
          // that the method list is rebuilt to fit it.
          if (m_pPipeline != nullptr) m_pPipeline->scanMode = m_nModality;
          fillScanMethodCombo();
        }
        return TRUE;
      case 6764:
        // The list of modality 0 has a single entry, so it is stopped here and the else branch
        // below cannot overwrite cxcMode for it.
        if (m_comboMethod.GetCount() >= 2 && m_comboMethod.GetCurSel() >= 0) {
          m_nMethod = m_comboMethod.GetCurSel();
          if (m_pPipeline != nullptr) {
            if (m_nModality == 2)
              m_pPipeline->mixedCombination = m_nMethod;
            else
              m_pPipeline->cxcMode = m_nMethod;
          }
        }
        return TRUE;
      case 6777:
        onTrialTrigger();
        return TRUE;
      case 6779:
        onStoringTrial();
        return TRUE;
      default:
        break;
    }
  }
  if (code == BN_CLICKED) {
    switch (id) {
      // Runs the checks of a scan without starting one; the values they correct are then shown.
      case 6742:
        checkScanSettings();
        show();
        return TRUE;
      case 6758:
        onSetup();
        return TRUE;
      case 6784:
        onSelectAll();
        return TRUE;
      case 6757:
        onGetActive();
        return TRUE;
      case 6759:
        onGetControl();
        return TRUE;
      case 6775:
        onMatchActCtl();
        return TRUE;
      case 6795:
        onCheckSelect();
        return TRUE;
      case 6773:
        if (m_pPipeline != nullptr && m_pPipeline->dataProcFace != nullptr)
          m_pPipeline->dataProcFace->doFilterStd(m_pData, m_pDataSets, CWnd::FromHandle(parentView()));
        return TRUE;
      case 6781:
        onCurrentFilter();
        return TRUE;
      case 6780:
        read();
        return TRUE;
      case 6766:
        read();
        show();
        return TRUE;
      // Both buttons lead to one handler, which reads the group to learn which of them is pressed.
      case 6760:
      case 6761:
        onScanType();
        return TRUE;
      default:
        break;
    }
  }
  // Everything not handled above, the start and stop buttons among it, goes to the frame.
  return CDlgVolumScanFrame::OnCommand(wParam, lParam);
}
