// The scan dialog of the spectral-magnitude CxC volumetric localisation.
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeSpctmMagCxC.h"

#include "afx/MessageBox.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "core/markers/MarkerData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/meg_cell_assemble_image_spectrum_mag_cxc/MEGVlmScanSpctmMagCxC.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeMagCxcResource.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/VolumScanSetupMenu.h"

#include <new>

// The Setup commands the shared menu runs reach their objects of the pipeline.
static_assert(vlscan::opens<CMEGSpctmMagCxCSrcPrcsqv>({vlscan::kCmdForwardSettings, vlscan::kCmdInverseSettings,
                                                       vlscan::kCmdMomentMode, vlscan::kCmdVoxelAcumMode,
                                                       vlscan::kCmdMatrixOperation, vlscan::kCmdSvdOperation}));
namespace {
// Runs the spectral-magnitude CxC scan dialog: it moves settings between the controls and the
// pipeline, checks them, and starts either a scan or a time-frequency test on a worker thread. The
// usual path is controls to members by UpdateData, members to pipeline by writePipeline, then
// checks that read the pipeline, and last a job with raw pointers to pipeline or engine. Both jobs
// set autoConfirm while they run, and their end handlers clear it. OnCommand filters input during
// a test, and cancelJobs must finish before the pipeline or engine is destroyed.
const char* const kKinds[3] = {"Spectral Mag", "Spectral Cxc", "Spectral Mix"};
}  // namespace

// The header declares this instantiation extern, so the template's code is emitted here, where the
// pipeline and engine types are complete.
template class CDlgVolumLocalizeMagCxcTwin<CMEGSpctmMagCxCSrcPrcsqv, CMEGVlmScanSpctmMagCxCqv>;

// The pipeline is made and its parts created before the engine, which attachEngine then points at
// it. A failure leaves the engine null while the pipeline may still exist, so later methods test
// each pointer they use.
CDlgVolumLocalizeSpctmMagCxCqv::CDlgVolumLocalizeSpctmMagCxCqv(CWnd* parent)
    : CDlgVolumLocalizeMagCxcTwin(IDD, kKinds, "Mag", parent) {
  m_strInfo = CString("Volumetric Localization -- Spectral Mag Cxc Data");
  m_strSucceeded = CString("Spectral Mag Cxc source scan has been done successfully!");
  m_strDone = CString("Spectral Mag Cxc source scan has been done!");
  // Adds this form's own controls to the lock list, which OnCommand also searches to drop their
  // notifications during a test. A new control that writes into the pipeline belongs here too.
  m_scanIds.locked.insert(m_scanIds.locked.end(), {1173, 1196, 1182, 1183, 1185, 1198});
  m_pPipeline.reset(new (std::nothrow) CMEGSpctmMagCxCSrcPrcsqv());
  if (!m_pPipeline || m_pPipeline->getFwd(true) == nullptr || m_pPipeline->getInvTime(true) == nullptr ||
      m_pPipeline->getSamSettings(true) == nullptr || !m_pPipeline->resetSamSettings())
    return;  // no engine: Start, "Check Source..." and Setup do nothing
  m_pEngine.reset(new (std::nothrow) CMEGVlmScanSpctmMagCxCqv());
  attachEngine();
}

// The flag is set before the wait, so an onTestDone that still arrives returns before it touches
// the controls. The wait comes before the members are destroyed because the jobs hold raw pointers
// to them.
CDlgVolumLocalizeSpctmMagCxCqv::~CDlgVolumLocalizeSpctmMagCxCqv() {
  m_bDestroying = true;
  cancelJobs();
}

void CDlgVolumLocalizeSpctmMagCxCqv::cancelJobs() {
  m_testWorker.stopAndJoin();
  cancelScan();
}

BEGIN_MESSAGE_MAP(CDlgVolumLocalizeSpctmMagCxCqv, CDlgVolumLocalizeMagCxcFrame)
  ON_CBN_SELCHANGE(1182, &CDlgVolumLocalizeSpctmMagCxCqv::OnSelchangeTransform)
  ON_BN_CLICKED(1183, &CDlgVolumLocalizeSpctmMagCxCqv::OnSpectral)
  ON_BN_CLICKED(1185, &CDlgVolumLocalizeSpctmMagCxCqv::OnFilterSetup)
END_MESSAGE_MAP()

void CDlgVolumLocalizeSpctmMagCxCqv::setScanObjects(CArrayMEDataSetqv* datasets, CWnd* parent,
                                                    CMEGDataProcFaceqv* processing) {
  // The pointers are kept and not owned, so the datasets, the view and the facade must outlive
  // their use here. processing may be null: OnFilterSetup then stores the settings and opens
  // nothing.
  m_pDataSets = datasets;
  updateCurrentData();
  setParentView(parent);
  if (m_pPipeline) m_pPipeline->dataProcFace = processing;
}

// The transform combo is bound here but its selection is not exchanged: OnSelchangeTransform and
// readPipeline carry that value.
void CDlgVolumLocalizeSpctmMagCxCqv::exchangeMember(CDataExchange* pDX) {
  CDlgVolumLocalizeMagCxcFrame::exchangeMember(pDX);
  DDX_Control(pDX, 1182, m_comboTransform);
  DDX_Text(pDX, 1173, m_nAcumSegment);
  DDX_Check(pDX, 1196, m_bNormalize);
}

BOOL CDlgVolumLocalizeSpctmMagCxCqv::OnInitDialog() {
  // The base goes first because the lines below use m_comboTransform, which must be bound to its
  // window by then.
  CDlgVolumLocalizeMagCxcFrame::OnInitDialog();
  m_comboTransform.ResetContent();
  // The list index is the stored value: 0 is CWT and 1 is Gabor in timeFreqMode, and OnSpectral
  // picks its block by the same numbers. Reordering the strings would change what a selection
  // means.
  m_comboTransform.AddString(CString("CWT"));
  m_comboTransform.AddString(CString("Gabor"));
  m_comboTransform.SetCurSel(m_pPipeline ? m_pPipeline->timeFreqMode : 0);
  return TRUE;
}

// Hands the engine a raw pointer to the pipeline and the address of the stop flag. It is repeated
// before each check and each scan job, and does nothing without an engine.
void CDlgVolumLocalizeSpctmMagCxCqv::attachEngine() {
  if (!m_pEngine) return;
  m_pEngine->setSettings(m_pPipeline.get());
  m_pEngine->stop = &stopFlag();
}

CVolumSourcImagqv* CDlgVolumLocalizeSpctmMagCxCqv::settingsImage(bool create) {
  return m_pPipeline ? m_pPipeline->getSamSettings(create) : nullptr;
}

// Copies the members into the pipeline; the caller must have made sure that m_pPipeline is not
// null. Everything the selection check reads has to be written before it runs, and the check may
// in turn change the pipeline.
void CDlgVolumLocalizeSpctmMagCxCqv::writePipeline() {
  CMEGSpctmMagCxCSrcPrcsqv& p = *m_pPipeline;
  writeSharedPipeline(p);
  p.useTriggerShift = m_bFixTriggerShift;
  p.normaliseLeadFields = m_bNormalize;
  // Both windows take the one Source Slice value.
  p.windows[0].timeCount = p.windows[1].timeCount = m_slices.sourceSlice;
  p.accumulationPoints = m_nAcumSegment;
  p.cxcSubMode = m_nMatchMethod;
  // May switch the pipeline to accumulation for a long window; the dialog keeps its choice.
  p.checkSelectBE4ScanStor(1);
  // The check may have settled on another count, so it is copied back for the dialog to show. An
  // inactive window leaves the member alone.
  if (p.windows[0].active) m_slices.sourceSlice = p.windows[0].timeCount;
  p.covWindow = m_nWindowLength;
  p.covStep = m_nWindowStep;
  p.infText = scanInfoText();
  p.infDialog = this;
  p.parentWnd = CWnd::FromHandle(parentView());
}

// The reverse of writePipeline, without the selection check. It may run before the combo has a
// window, hence the handle test at the end.
void CDlgVolumLocalizeSpctmMagCxCqv::readPipeline() {
  const CMEGSpctmMagCxCSrcPrcsqv& p = *m_pPipeline;
  readSharedPipeline(p);
  m_bFixTriggerShift = p.useTriggerShift;
  m_bNormalize = p.normaliseLeadFields;
  m_nMatchMethod = p.cxcSubMode;
  m_slices.sourceSlice = p.windows[0].timeCount;
  m_nAcumSegment = p.accumulationPoints;
  m_nWindowLength = p.covWindow;
  m_nWindowStep = p.covStep;
  if (m_comboTransform.GetSafeHwnd() != nullptr) m_comboTransform.SetCurSel(p.timeFreqMode);
}

// Writes the one field, so a change in the method list reaches the pipeline without a full store.
// It needs a pipeline.
void CDlgVolumLocalizeSpctmMagCxCqv::setPipelineMatch(int method) { m_pPipeline->cxcSubMode = method; }

// Returns 1 when a scan may start. The order is: objects present, nothing busy, shared checks,
// settings stored, selection accepted by the pipeline, transform set up. The store must come
// before the last two, since they judge the pipeline's values and not the controls.
int CDlgVolumLocalizeSpctmMagCxCqv::checkScanSettings() {
  if (!m_pPipeline || !m_pEngine) return 0;
  attachEngine();
  if (isBusy()) return 0;
  if (!checkSharedSettings()) return 0;
  storeSettings();
  if (!m_pPipeline->checkSelectBE4ScanStor(1)) {
    m_pPipeline->checkSelectBE4ScanStor(0);  // once more, so that the refusal is told
    return 0;
  }
  return m_pPipeline->checkTimeFreqSettings() ? 1 : 0;
}

// Returns false also after opening the transform's settings, so Start has to be pressed again once
// they are made.
bool CDlgVolumLocalizeSpctmMagCxCqv::prepareStart() {
  CWaitCursor wait;
  if (!m_pPipeline) return false;
  if (!UpdateData(TRUE) || !storeSettings()) return false;
  if (!m_pPipeline->checkTimeFreqSettings()) {
    OnSpectral();
    return false;
  }
  return true;
}

// Handles the commands in layers: the filter for a running test, Start's preparation, "Check
// Spectrum", the menu, and then the base class for the rest. A nonzero lParam marks a control's
// notification, and zero a menu command.
BOOL CDlgVolumLocalizeSpctmMagCxCqv::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (isTesting()) {
    // The test writes into the pipeline: only Stop (which sets the flag) goes through.
    if (id == m_scanIds.stop && code == BN_CLICKED && lParam != 0) {
      m_testWorker.requestStop();
      return TRUE;
    }
    // IDOK and IDCANCEL can arrive with lParam 0 from the Enter and Esc keys, so they don't count
    // as menu commands.
    const bool menu = lParam == 0 && id != IDOK && id != IDCANCEL;
    // setTestState disables just a few buttons, so the other locked controls can still send
    // notifications during a test; returning TRUE drops those here.
    const bool locked = std::find(m_scanIds.locked.begin(), m_scanIds.locked.end(), id) != m_scanIds.locked.end();
    if (menu || locked || id == m_scanIds.start || id == m_scanIds.exit) return TRUE;
  }
  if (id == m_scanIds.start && code == BN_CLICKED && lParam != 0 && !isScanning()) {
    // Disabled before anything can pump messages, so a second click starts nothing.
    enableControl(m_scanIds.start, false);
    const bool go = prepareStart();
    // Enabled again in either case; when go is true, control falls through to the base class,
    // which runs the shared start.
    enableControl(m_scanIds.start, true);
    if (!go) return TRUE;
  }
  if (id == 1198 && code == BN_CLICKED && lParam != 0) {
    if (!isScanning()) checkSpectrum();
    return TRUE;
  }
  if (lParam == 0 && !isScanning()) {
    // Both commands share one path and differ in the pair they use: slotInverse[0] with cxcMatch,
    // or ampInverse with ampMatch. With 24 total and 12 key sensors in the inverse data, the
    // matcher's settings open with 24 and 12.
    if (id == vlscan::kCmdSourceMatch || id == magcxc::kCmdSourceMatchCxc) {
      const bool cxc = id == magcxc::kCmdSourceMatchCxc;
      CMDataTimeInverseqv* inverse =
          m_pPipeline ? (cxc ? m_pPipeline->slotInverse[0] : m_pPipeline->ampInverse).get() : nullptr;
      if (!m_pPipeline)
        AfxMessageBox(CString("Please setup the basic source scan class first!"), MB_OK);
      else if (inverse == nullptr)
        AfxMessageBox(CString("Please initialize the inverse data first!"), MB_OK);
      else  // "Cxc" sets the CxC matcher its scan part uses: the amplitude one would leave it unset
        (cxc ? m_pPipeline->cxcMatch : m_pPipeline->ampMatch)
            .setupPatternMatch(inverse->m_nTotalSns, inverse->m_nKeySns, this);
      return TRUE;
    }
    if (id == vlscan::kCmdSourceModeling) {
      storeSettings();  // the pipeline offers no source modelling
      return TRUE;
    }
    // These two are swallowed, so they have no effect here and don't reach the base class.
    if (id == vlscan::kCmdCovarianceOperation || id == vlscan::kCmdFileExit) return TRUE;
    // The store is passed as a callback, so the shared code can run it for the commands it
    // handles. An id it doesn't handle goes on to the base class.
    if (vlscan::runSetupCommand(id, m_pPipeline.get(), this, [this] { return storeSettings(); })) return TRUE;
  }
  return CDlgVolumLocalizeMagCxcFrame::OnCommand(wParam, lParam);
}

// Returns an empty function when there is no engine or pipeline. The returned job holds a raw
// engine pointer, so the dialog has to wait for the worker before it goes away.
std::function<int()> CDlgVolumLocalizeSpctmMagCxCqv::makeScanJob() {
  if (!m_pEngine || !m_pPipeline) return {};
  attachEngine();
  CMEGSpctmMagCxCSrcPrcsqv* p = m_pPipeline.get();
  p->autoConfirm = 1;  // no questions on the worker
  // Cleared so that onScanEnded can't report a message left from an earlier run.
  p->lastMessage.Empty();
  CMEGVlmScanSpctmMagCxCqv* engine = m_pEngine.get();
  // The engine's set-up computes the grid's lead fields on the worker.
  return [engine] { return engine->gridSrcScan(); };
}

bool CDlgVolumLocalizeSpctmMagCxCqv::acceptsProgress() const {
  return m_pEngine != nullptr && m_pEngine->pipeline != nullptr;
}

// The base runs first and the failure text is set after it, so this text is the one that stays.
// For a nonzero result the base's text is kept.
void CDlgVolumLocalizeSpctmMagCxCqv::onScanEnded(int result) {
  if (m_pPipeline) m_pPipeline->autoConfirm = 0;
  CDlgVolumLocalizeMagCxcFrame::onScanEnded(result);
  if (result == 0) {
    // The engine's closing text tells why.
    m_strLastInfo = CString("Spectral Mag Cxc source scan failed or met errors!");
    if (m_pPipeline && !m_pPipeline->lastMessage.IsEmpty()) m_strLastInfo += CString(" ") + m_pPipeline->lastMessage;
  }
}

LRESULT CDlgVolumLocalizeSpctmMagCxCqv::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The test's end arrives as the done message while no scan runs.
  if (message == vlscan::kDoneMessage && isTesting() && !isScanning()) {
    // The int result travels in an unsigned WPARAM; going through intptr_t brings a negative value
    // back unchanged.
    onTestDone(static_cast<int>(static_cast<intptr_t>(wParam)));
    return 1;
  }
  // Progress messages are consumed during a test, which leaves the title set by checkSpectrum in
  // place.
  if (message == vlscan::kInfoMessage && isTesting()) return 1;
  return CDlgVolumLocalizeMagCxcFrame::WindowProc(message, wParam, lParam);
}

// Starts the time-frequency test. Its preparation runs on the calling thread, and the worker
// computes just the spectra.
void CDlgVolumLocalizeSpctmMagCxCqv::checkSpectrum() {
  CWaitCursor wait;
  if (isTesting() || !UpdateData(TRUE)) return;
  if (!updateCurrentData()) {
    AfxMessageBox(CString("No MEG data for CWT!?"), MB_OK);
    showControls();
    return;
  }
  // The order matters: the store fills the pipeline, then the transform is checked against it,
  // then the lead fields are prepared. The first step that fails ends the chain, and the controls
  // are refreshed.
  if (!m_pPipeline || !storeSettings() || !m_pPipeline->checkTimeFreqSettings() ||
      !m_pPipeline->posGridDewar2VxlSnsLfd()) {
    showControls();
    return;
  }
  CMEGSpctmMagCxCSrcPrcsqv* p = m_pPipeline.get();
  // The trial pointer is copied, so the job keeps this trial even if the dialog moves to another
  // one.
  CMDTrialqv* trial = m_pTrial;
  p->autoConfirm = 1;
  // The spectra are written under the dataset's processing flag, which the worker claims.
  const auto started = m_testWorker.start(GetSafeHwnd(), m_pData, [p, trial] { return p->computeAllFwdSnsSpctm(trial, 0); });
  if (started != vlscan::CVolumScanWorker::kStarted) {
    // No job runs, so no end handler will clear the flag; it has to be cleared here.
    p->autoConfirm = 0;
    if (started == vlscan::CVolumScanWorker::kDatasetBusy)
      AfxMessageBox(CString("Data Processing in progress...?!"), MB_OK);
    return;
  }
  setTestState(true);
  m_strInfo = CString("Preparing for time-frequency analyses, please wait...");
  SetWindowText(m_strInfo);
}

void CDlgVolumLocalizeSpctmMagCxCqv::setTestState(bool testing) {
  // A test locks the buttons that would start work, and Exit; the other controls, the trial
  // trigger among them, stay as they are.
  enableControl(m_scanIds.stop, testing);
  // UINT{...} gives all elements one type, which the braced list needs for its type to be deduced.
  for (UINT id : {UINT{1198}, m_scanIds.start, UINT{1142}, m_scanIds.exit}) enableControl(id, !testing);
}

// The worker is finished and autoConfirm cleared before the early return, so both happen even
// while the dialog is being destroyed.
void CDlgVolumLocalizeSpctmMagCxCqv::onTestDone(int result) {
  m_testWorker.finish();
  if (m_pPipeline) m_pPipeline->autoConfirm = 0;
  if (m_bDestroying) return;
  setTestState(false);
  m_strInfo = CString(result != 0 ? "MEG time-frequency test has been done successfully!"
                                  : "MEG time-frequency test failed or met error!\n");
  SetWindowText(m_strInfo);
}

void CDlgVolumLocalizeSpctmMagCxCqv::OnSelchangeTransform() {
  CWaitCursor wait;
  // Before the window is shown, the controls are not read back into the members.
  if (IsWindowVisible()) UpdateData(TRUE);
  const int selected = m_comboTransform.GetCurSel();
  // GetCurSel gives -1 when nothing is selected, and that must not be stored as a mode.
  if (selected < 0) return;
  if (!m_pPipeline) {
    AfxMessageBox(CString("The basic class for Spectral source scan bas not been initialized!?"), MB_OK);
    return;
  }
  m_pPipeline->timeFreqMode = selected;
}

// Opens the transform's settings. With a current dataset it first fills in the block of the chosen
// transform; without one, the block keeps its earlier values.
void CDlgVolumLocalizeSpctmMagCxCqv::OnSpectral() {
  if (!m_pPipeline) return;
  storeSettings();
  UpdateData(TRUE);
  if (updateCurrentData()) {
    // The transform's block: the dataset's rate and the points it transforms (the active window
    // in real time, one accumulation segment under accumulation).
    const INT64 points = m_slices.algorithm == vlscan::kAccumulation ? m_nAcumSegment : m_act.end - m_act.start + 1;
    const int kind = m_pPipeline->timeFreqMode;
    // Modes other than 0 and 1 have no block, and nothing is filled in for them.
    CMEGSpctmMagCxCSrcPrcsqv::TimeFreqBlock* block =
        kind == 0 ? &m_pPipeline->cwtBlock : kind == 1 ? &m_pPipeline->gaborBlock : nullptr;
    if (block != nullptr) {
      block->sampleRate = m_pData->getSampleRate();
      block->flag = 0;
      // The active window's end is inclusive, so 10 to 29 gives 20 points and halfPoints 10. An
      // odd count rounds down: 7 gives 3.
      block->points = block->totalPoints = points;
      block->halfPoints = points / 2;
    }
    UpdateData(FALSE);
  }
  m_pPipeline->setupTimeFreqCompute();
}

void CDlgVolumLocalizeSpctmMagCxCqv::OnFilterSetup() {
  if (!m_pPipeline) {
    AfxMessageBox(CString("The basic class for Spectral source scan bas not been initialized!?"), MB_OK);
    return;
  }
  // Stored first, so the pipeline holds the current settings when the filter dialog opens.
  storeSettings();
  if (m_pPipeline->dataProcFace != nullptr)
    m_pPipeline->dataProcFace->doFilterBasic(m_pData, m_pDataSets, CWnd::FromHandle(parentView()));
}
