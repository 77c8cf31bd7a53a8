// The scan dialog of the multipolar (radiator) source scan.
#include "source/meg_volumetric_localize_radiator/DlgVolumLocalizeRadiator.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/meg_cell_assemble_image_radiator/MEGVlmScnRadiator.h"
#include "source/scan_pipelines/meg_basic_process_radiator/MEGWaveRadiatorSrcPrcs.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/VolumScanEngineJob.h"
#include "source/volumetric_localize_frame/VolumScanSetupMenu.h"

#include <new>

// The reduced Setup menu's commands reach their objects of the radiator pipeline.
static_assert(vlscan::opens<CMEGWaveRadiatorSrcPrcsqv>({vlscan::kCmdForwardSettings, vlscan::kCmdInverseSettings,
                                                        vlscan::kCmdMomentMode, vlscan::kCmdVoxelAcumMode,
                                                        vlscan::kCmdSourceModeling}));
namespace {
// The limit is tested with "greater than": 12000 slices pass without a question, 12001 raise it.
constexpr INT64 kSliceLimit = 12000;
constexpr UINT kCmdRadiatorSourceMatch = 32771;
}  // namespace

// Gives either a pipeline whose forward, inverse and image settings all answered, or null. The
// chain stops at the first step that fails, and the unique_ptr then deletes the half-prepared
// pipeline.
std::unique_ptr<CMEGWaveRadiatorSrcPrcsqv> makeInitialisedRadiatorPipeline() {
  std::unique_ptr<CMEGWaveRadiatorSrcPrcsqv> p(new (std::nothrow) CMEGWaveRadiatorSrcPrcsqv());
  if (!p || !p->getFwd(true) || !p->getInvTime(true) || !p->getSamSettings(true) || !p->resetSamSettings())
    return nullptr;
  return p;
}

CDlgVolumLocalizeRadiatorqv::CDlgVolumLocalizeRadiatorqv(CWnd* parent) : CDlgVolumScanTimeFrame(IDD, parent) {
  m_strInfo = CString("Waveform Data - volumetric source estimation");
  m_strDone = CString("Time Data: Volumetrical  estimation is done!");
  m_scanIds.locked = {1177, 1179, 1163, 1164, 1158, 1142, 1168, 1170, 1171, 1167, 1183, 1186, 1176, 1180, 1181,
                      1133, 1136, 1134, 1143, 1166, 1157, 1159, 1184, 3074, 1175, 1147, 1148, 1149, 1150, 1151,
                      1152, 1153, 1160, 1161, 1165, 1169, 1173};
}

// The scan is cancelled here, not left to the base destructor: once that runs, the overrides of
// this class (onScanEnded, acceptsProgress) can no longer be reached.
CDlgVolumLocalizeRadiatorqv::~CDlgVolumLocalizeRadiatorqv() { cancelScan(); }

// The pointers are borrowed; nothing here deletes them, so they must outlive their use by the
// dialog. Until engine and pipeline are both set, checkScanSettings returns 0.
void CDlgVolumLocalizeRadiatorqv::setScanObjects(CMEGVlmScnRadiatorqv* engine, CMEGWaveRadiatorSrcPrcsqv* pipeline,
                                                 CArrayMEDataSetqv* datasets, CWnd* parent) {
  m_pEngine = engine;
  m_pPipeline = pipeline;
  m_pDataSets = datasets;
  setParentView(parent);
}

// An entry here is found before a base class entry for the same control and notification. Binding
// an id to OnNoAction therefore also keeps an inherited handler from running for it.
BEGIN_MESSAGE_MAP(CDlgVolumLocalizeRadiatorqv, CDlgVolumScanTimeFrame)
  ON_BN_CLICKED(1160, &CDlgVolumLocalizeRadiatorqv::OnAlgorithmRadio)
  ON_BN_CLICKED(1161, &CDlgVolumLocalizeRadiatorqv::OnAlgorithmRadio)
  ON_BN_CLICKED(1157, &CDlgVolumLocalizeRadiatorqv::OnGetActiveWindow)
  ON_EN_CHANGE(1165, &CDlgVolumLocalizeRadiatorqv::OnReadControls)
  ON_EN_CHANGE(1173, &CDlgVolumLocalizeRadiatorqv::OnNoAction)
  ON_EN_CHANGE(1169, &CDlgVolumLocalizeRadiatorqv::OnNoAction)
  ON_BN_CLICKED(1180, &CDlgVolumLocalizeRadiatorqv::OnReadControls)
  ON_BN_CLICKED(1181, &CDlgVolumLocalizeRadiatorqv::OnFilterCurrent)
  ON_BN_CLICKED(1142, &CDlgVolumLocalizeRadiatorqv::OnNoAction)
  ON_BN_CLICKED(1158, &CDlgVolumLocalizeRadiatorqv::OnSetup)
  ON_CBN_SELCHANGE(1163, &CDlgVolumLocalizeRadiatorqv::OnSelchangeSourceKind)
  ON_CBN_SELCHANGE(1164, &CDlgVolumLocalizeRadiatorqv::OnSelchangeMatchMethod)
END_MESSAGE_MAP()

// The frame's windows and region, with this dialog's own meaning of 1165, 1169 and 1173 (the
// shared time layer binds them to its slice edits, and 1172 is an unbound check box here).
void CDlgVolumLocalizeRadiatorqv::DoDataExchange(CDataExchange* pDX) {
  ShowingScope showing(*this, pDX);
  CDlgVolumScanFrame::DoDataExchange(pDX);
  DDX_Control(pDX, 1163, m_comboSourceKind);
  DDX_Control(pDX, 1164, m_comboMatchMethod);
  exchangeTrialLists(pDX);
  exchangeWindows(pDX);
  exchangeRegion(pDX);
  // The value is the zero-based position in the radio group: 1160 gives 0 and 1161 gives 1.
  DDX_Radio(pDX, 1160, m_slices.algorithm);
  DDX_Text(pDX, 1165, m_slices.sourceSlice);
  DDX_Text(pDX, 1169, m_nPolarNumber);
  DDX_Text(pDX, 1173, m_nSensorBeam);
  DDX_Check(pDX, 1183, m_bGlobalNorm);
  DDX_Radio(pDX, 1180, m_nFilter);
  DDX_Check(pDX, 1170, m_bGoodChannel);
  DDX_Check(pDX, 1167, m_bVisibleChannel);
  DDX_Check(pDX, 1186, m_bFixTriggerShift);
}

// The base call comes first because it runs the data exchange that attaches the two combo boxes;
// filling them earlier would have no window to act on. The order of the added strings matters,
// since the selected index is what is stored as the match type: 0 is "LfbAmpMatch", 1 is
// "LfbGrdMatch".
BOOL CDlgVolumLocalizeRadiatorqv::OnInitDialog() {
  CDlgVolumScanTimeFrame::OnInitDialog();
  m_comboSourceKind.ResetContent();
  m_comboSourceKind.AddString(CString("Multipolar"));
  m_comboSourceKind.SetCurSel(m_nSourceKind);
  m_comboMatchMethod.ResetContent();
  m_comboMatchMethod.AddString(CString("LfbAmpMatch"));
  m_comboMatchMethod.AddString(CString("LfbGrdMatch"));
  m_comboMatchMethod.SetCurSel(m_nMatchMethod);
  // The time layer switches 1172 and 1173 with its slice edits; here they are the "MEG Sensor"
  // box and "Sensor Beam".
  enableControl(1172, true);
  enableControl(1173, true);
  enableControl(m_scanIds.stop, false);
  sourceSlicesOnAlgorithm();
  showControls();
  return TRUE;
}

// Only accumulation leaves the slice count to the user. Otherwise it follows the active window:
// with a length of 600 a typed 200 becomes 600 and the edit is disabled. Callers show the controls
// afterwards, as this changes the member only.
void CDlgVolumLocalizeRadiatorqv::sourceSlicesOnAlgorithm() {
  const bool accumulate = m_slices.algorithm == vlscan::kAccumulation;
  if (!accumulate) m_slices.sourceSlice = m_act.length;
  enableControl(1165, accumulate && !isScanning());
}

// Copies pipeline settings to the dialog, the reverse of storeSettings. The slice count read from
// the pipeline survives only under accumulation, because sourceSlicesOnAlgorithm runs after it.
// Without a pipeline the members keep their values and the lists are still filled.
int CDlgVolumLocalizeRadiatorqv::loadSettings() {
  SetWindowText(m_strInfo);
  if (updateCurrentData()) loadActiveSelection();
  if (CMEGWaveRadiatorSrcPrcsqv* p = m_pPipeline) {
    loadDataSwitches(*p, m_nFilter, m_bGlobalNorm);
    loadTrialTrigger(*p);
    m_nSourceKind = p->srcImagingType;
    m_nMatchMethod = p->matchType;
    m_slices.sourceSlice = p->sliceCount[0];
    m_bComputeControl = p->windowOn[1];
    loadScanImage(p->getSamSettings(false));
    m_nPolarNumber = p->dirDivisions;
    m_nSensorBeam = p->beamSensors;
  }
  sourceSlicesOnAlgorithm();
  fillTrialList();
  fillTrialTriggerList();
  m_comboSourceKind.SetCurSel(m_nSourceKind);
  m_comboMatchMethod.SetCurSel(m_nMatchMethod);
  showScanButtons();
  showControls();
  return 1;
}

// All three early returns come before the first write, so unreadable control text, no current data
// or no pipeline leaves the pipeline as it was.
int CDlgVolumLocalizeRadiatorqv::storeSettings() {
  if (!UpdateData(TRUE)) return 0;
  if (!updateCurrentData()) return 0;
  CMEGWaveRadiatorSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  storeDataSwitches(*p, m_bGoodChannel, m_bVisibleChannel, m_nFilter, m_bGlobalNorm);
  storeTrialTrigger(*p);
  storeWindows(*p);
  // Both entries get the same count; loadSettings reads back entry 0.
  p->sliceCount[0] = p->sliceCount[1] = m_slices.sourceSlice;
  p->scanMode = m_slices.algorithm;
  p->srcImagingType = m_nSourceKind;
  p->matchType = m_nMatchMethod;
  CVolumSourcImagqv* image = p->getSamSettings(true);
  storeScanImage(image);
  if (image != nullptr) {
    p->dirDivisions = m_nPolarNumber;
    p->beamSensors = m_nSensorBeam;
  }
  vlscan::attachScanOutputs(*p, *this);
  showControls();
  return 1;
}

// Tests the dialog's members first and stores them only when they pass, then lets the pipeline
// judge the stored result. storeSettings reads the controls again, so a member corrected on the
// way must be shown first, or the old control text would overwrite the correction.
int CDlgVolumLocalizeRadiatorqv::checkScanSettings() {
  CMEGWaveRadiatorSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr || m_pEngine == nullptr) return 0;
  m_pEngine->setSettings(p);
  if (!checkTimeWindows()) return 0;
  if (m_slices.sourceSlice > kSliceLimit) {
    CString question;
    question.Format("Active source time window is too wide, would you like to limit to %d?", static_cast<int>(kSliceLimit));
    if (AfxMessageBox(question, MB_YESNO) == IDYES) {
      m_slices.sourceSlice = kSliceLimit;
      // Accumulation has to be set before sourceSlicesOnAlgorithm runs. With an active window of
      // 20000 the other algorithm would put the count straight back from 12000 to 20000. Answering
      // No keeps the wide count and the check goes on.
      m_slices.algorithm = vlscan::kAccumulation;
      sourceSlicesOnAlgorithm();
      showControls();
    }
  }
  if (!vlscan::checkTrialSelection(updateCurrentData() ? m_pData : nullptr, m_nTrialTriggerType, m_bFixTriggerShift, true,
                                   [this] { showControls(); }))
    return 0;
  if (m_slices.algorithm == vlscan::kAccumulation) {
    // The control window is switched off and the check still fails, so the user sees the change
    // and has to check again; the second time this test passes. Accepting the slice limit above
    // can also lead here, since it switches to accumulation.
    if (m_bComputeControl) {
      m_bComputeControl = 0;
      AfxMessageBox(CString("Accumulation source scan does not support control-selection currently!"), MB_OK);
      showControls();
      return 0;
    }
  } else if (m_slices.algorithm != vlscan::kRealTime) {
    return 0;
  }
  // The bounds themselves are accepted: steps of 0.001 and 16, polar numbers of 3 and 181. Just
  // the first violation is reported, so a step of 20 with 2 polars names the resolution alone.
  const char* limit = nullptr;
  if (m_step > 16)
    limit = "Resolution seems too large!";
  else if (m_step < 0.001)
    limit = "Resolution seems too small!";
  else if (m_nPolarNumber > 181)
    limit = "Number of polars seems too large!";
  else if (m_nPolarNumber < 3)
    limit = "Number of polars seems too small!";
  if (limit != nullptr) {
    AfxMessageBox(CString(limit), MB_OK);
    return 0;
  }
  // The order matters: checkdata4srcscan works on the pipeline, which holds the dialog's current
  // values only after this store.
  if (!storeSettings()) return 0;
  return p->checkdata4srcscan(1) ? 1 : 0;
}

std::function<int()> CDlgVolumLocalizeRadiatorqv::makeScanJob() { return vlscan::pipelineScanJob(m_pEngine, m_pPipeline); }

// Makes the same closing call as onScanEnded, so the pipeline is also released from a scan that
// was prepared but did not start.
void CDlgVolumLocalizeRadiatorqv::onScanNotStarted() { vlscan::endPipelineScan(m_pPipeline); }

bool CDlgVolumLocalizeRadiatorqv::acceptsProgress() const { return vlscan::engineAttached(m_pEngine); }

// The scan is closed on the pipeline before its settings are reloaded. loadSettings also sets the
// title back to m_strInfo, so a result title has to be set after this call.
void CDlgVolumLocalizeRadiatorqv::onScanEnded(int) {
  vlscan::endPipelineScan(m_pPipeline);
  loadSettings();
}

// A zero lParam marks a menu command; notifications from controls carry their window handle and go
// on to the base class, as do unlisted ids.
BOOL CDlgVolumLocalizeRadiatorqv::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The frame refuses menu commands while a scan runs; the rest reach the reduced Setup menu.
  if (lParam == 0 && !isScanning() && m_pPipeline != nullptr) {
    const UINT id = LOWORD(wParam);
    switch (id) {
      case vlscan::kCmdForwardSettings:
      case vlscan::kCmdInverseSettings:
      case vlscan::kCmdMomentMode:
      case vlscan::kCmdVoxelAcumMode:
      case vlscan::kCmdSourceModeling:
        vlscan::runSetupCommand(id, m_pPipeline, this, [this] { return storeSettings(); });
        return TRUE;
      // Opens on the pipeline's own matcher directly, without storing the dialog's settings first
      // as the commands above can.
      case kCmdRadiatorSourceMatch:
        m_pPipeline->radAmpMatch.setupPatternMatch(nullptr);
        return TRUE;
      // Exit is consumed without any action, so the base class does not get it while this branch
      // is open.
      case vlscan::kCmdFileExit:
        return TRUE;
      default:
        break;
    }
  }
  return CDlgVolumScanTimeFrame::OnCommand(wParam, lParam);
}

// The radio state must be read before sourceSlicesOnAlgorithm, which decides by
// m_slices.algorithm.
void CDlgVolumLocalizeRadiatorqv::OnAlgorithmRadio() {
  if (!UpdateData(TRUE)) return;
  sourceSlicesOnAlgorithm();
  showControls();
}

void CDlgVolumLocalizeRadiatorqv::OnGetActiveWindow() {
  if (!UpdateData(TRUE) || !updateCurrentData()) return;
  loadActiveSelection();
  // Under accumulation the user's count is kept but limited to the new window: 500 slices with a
  // length of 300 become 300. The lower bound is applied last, so even an empty window leaves 1.
  if (m_slices.algorithm == vlscan::kAccumulation) {
    if (m_slices.sourceSlice > m_act.length) m_slices.sourceSlice = m_act.length;
    if (m_slices.sourceSlice < 1) m_slices.sourceSlice = 1;
  } else {
    m_slices.sourceSlice = m_act.length;
  }
  showControls();
}

// Edits also send their change message when the program sets their text. The guard avoids reading
// the controls back while they are still being filled.
void CDlgVolumLocalizeRadiatorqv::OnReadControls() {
  if (handlersLive()) UpdateData(TRUE);
}

void CDlgVolumLocalizeRadiatorqv::OnNoAction() {}

void CDlgVolumLocalizeRadiatorqv::OnSelchangeSourceKind() {
  // The pipeline's own field is passed beside the member, or null when no pipeline is attached.
  vlscan::takeListChoice(m_comboSourceKind, m_nSourceKind, m_pPipeline != nullptr ? &m_pPipeline->srcImagingType : nullptr);
}

void CDlgVolumLocalizeRadiatorqv::OnSelchangeMatchMethod() {
  vlscan::takeListChoice(m_comboMatchMethod, m_nMatchMethod, m_pPipeline != nullptr ? &m_pPipeline->matchType : nullptr);
}

// The radio group is read first so that m_nFilter is the new choice when it is tested; the
// controls are shown again only if the choice was refused.
void CDlgVolumLocalizeRadiatorqv::OnFilterCurrent() {
  if (UpdateData(TRUE) && vlscan::refuseMissingFilter(m_pPipeline, m_nFilter)) showControls();
}

// Setup is given the same store step and the same pipeline test that checkScanSettings ends with,
// but not the dialog's own limits on step and polar number.
void CDlgVolumLocalizeRadiatorqv::OnSetup() {
  vlscan::setupEngine(m_pEngine, m_pPipeline, [this] { return storeSettings(); },
                      [](CMEGWaveRadiatorSrcPrcsqv& p) { return p.checkdata4srcscan(1); });
}
