// The scan dialog of the volumetric localisation around the marks of one marker.
#include "source/meg_volumetric_localize_trigger_class_markers/DlgVolumLocalizeTimeTrgClsMkx.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/MarkerStoreOfKind.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/meg_cell_assemble_image_trigger_class_markers/MEGVolumScanCaiTrgClsMks.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_trigger_class_markers/MEGVolumLocalTrgClsMks.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/VolumScanEngineJob.h"
#include "source/volumetric_localize_frame/VolumScanSetupMenu.h"

#include <new>

// Every Setup and Option command reaches its object of the marker-class pipeline.
static_assert(vlscan::opens<CMEGVolumLocalTrgClsMksqvTimeqv>(
    {vlscan::kCmdForwardSettings, vlscan::kCmdInverseSettings, vlscan::kCmdSourceMatch, vlscan::kCmdMomentMode,
     vlscan::kCmdVoxelAcumMode, vlscan::kCmdMatrixOperation, vlscan::kCmdSvdOperation,
     vlscan::kCmdCovarianceOperation, vlscan::kCmdSourceModeling, vlscan::kCmdAnatomicalScan,
     vlscan::kCmdSetAnatomicalData}));

namespace {
constexpr UINT kMarksList = 14000;
// This id is also in m_scanIds.locked below, whereas the list of marks itself is not.
constexpr UINT kCorrectSelect = 14001;
}  // namespace

// Each step has to give a non-null or non-zero result. The first failure ends the chain and the
// unique_ptr destroys the partly prepared pipeline, so a caller gets either one that passed every
// step or null. The SAM settings are reset only after getSamSettings(true) has returned them.
std::unique_ptr<CMEGVolumLocalTrgClsMksqvTimeqv> makeInitialisedMarkerPipeline() {
  std::unique_ptr<CMEGVolumLocalTrgClsMksqvTimeqv> p(new (std::nothrow) CMEGVolumLocalTrgClsMksqvTimeqv());
  if (!p || !p->getFwd(true) || !p->getInvTime(true) || !p->getSamSettings(true) || !p->resetSamSettings())
    return nullptr;
  return p;
}

// ---- The marks list ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CListBoxTrgClsMkx, CListBox)
BEGIN_MESSAGE_MAP(CListBoxTrgClsMkx, CListBox)
END_MESSAGE_MAP()

CString CListBoxTrgClsMkx::entryText(INT64 index, const MarkTrigClass& mark) {
  // Both ends belong to the mark, hence the + 1: 10->29 is 20 points. An end one before the begin
  // gives 0, and anything of 0 or less gets the text that asks for a correction.
  const INT64 length = mark.ptEnd - mark.ptBegin + 1;
  CString text;
  if (length > 0)
    text.Format("%d Trial:%d (%I64d->%I64d=%I64d)", static_cast<int>(index), mark.trial, mark.ptBegin, mark.ptEnd, length);
  else
    text.Format("%d Trial:%d (%I64d->%I64d = %I64d), Need Select Correct?!", static_cast<int>(index), mark.trial,
                mark.ptBegin, mark.ptEnd, length);
  return text;
}

// The list is emptied before the null test, so passing null is the way to clear it. The result is
// 0 only for null; a marker without marks still returns 1.
int CListBoxTrgClsMkx::fillMarks(CMarkerData* marker) {
  ResetContent();
  m_pMarker = marker;
  if (marker == nullptr) return 0;
  const INT64 total = marker->getTotalTrgMrkPts();
  for (INT64 i = 0; i < total; ++i) {
    MarkTrigClass* mark = marker->getMarkPt(static_cast<int>(i));
    // A skipped mark makes row and mark index differ. If mark 1 is null, mark 2 lands in row 1 but
    // its text still starts with 2.
    if (mark == nullptr) continue;
    const int row = AddString(entryText(i, *mark));
    // AddString reports failure with a negative value, which must not become a row number for
    // SetItemData or listId.
    if (row < 0) continue;
    // Going through unsigned keeps a colour with its top bit set from being sign-extended when
    // DWORD_PTR is 64 bits wide.
    SetItemData(row, static_cast<DWORD_PTR>(static_cast<unsigned>(marker->m_nColour)));
    // This writes into the marker's own mark, so filling the list changes the marker data and not
    // just the display.
    mark->listId = row;
  }
  return 1;
}

// ---- CDlgVolumLocalizeTimeTrgClsMkx: fields, settings, marker lists -----------------------------

CDlgVolumLocalizeTimeTrgClsMkx::CDlgVolumLocalizeTimeTrgClsMkx(UINT templateId, CWnd* parent)
    : CDlgVolumScanTimeFrame(templateId, parent) {
  m_strInfo = CString("Waveform Data - volumetric source estimation");
  m_strDone = CString("Time Data: Volumetrical  estimation is done!");
  m_scanIds.locked = {1187, 1177, 1188, kCorrectSelect, 1163, 1164, 1158, 1142, 1168, 1170, 1171, 1167, 1183, 1185,
                      1186, 1157, 1159, 1180, 1181, 1147, 1148, 1149, 1150, 1151, 1152, 1153, 1169, 1182, 1184, 1172};
}

// For a CDlgVolumLocalizeTimeTrgClsMkxqv this is the second cancelScan, after the one in its own
// destructor, so cancelScan has to tolerate a repeated call.
CDlgVolumLocalizeTimeTrgClsMkx::~CDlgVolumLocalizeTimeTrgClsMkx() { cancelScan(); }

// Only the pointers are kept; this class deletes none of these objects. Engine and pipeline must
// stay alive while a scan made from them can run. Either may be null, and the methods below test
// for that before they use them.
void CDlgVolumLocalizeTimeTrgClsMkx::setScanObjects(CMEGVolumScanCaiTrgClsMksqv* engine,
                                                    CMEGVolumLocalTrgClsMksqvTimeqv* pipeline,
                                                    CArrayMEDataSetqv* datasets, CWnd* parent) {
  m_pEngine = engine;
  m_pPipeline = pipeline;
  m_pDataSets = datasets;
  setParentView(parent);
}

// The kind is the row of the kind list filled in OnInitDialog. Row 6, "AI Component", has a store
// of its own; the other kinds come from commonStore. The result can be null, which fillMarkerLists
// treats as no markers.
CMarkerManagerqv* CDlgVolumLocalizeTimeTrgClsMkx::kindManager(CMEGDataqv* data, int kind) {
  if (data == nullptr) return nullptr;
  if (kind == 6) return data->getAiMarkWave2Disease();
  return markerkind::commonStore(*data, kind);
}

// The frame's region, with this dialog's own meaning of 1157, 1159, 1165, 1172 and 1184 (the
// shared time layer binds them to its window and slice controls).
void CDlgVolumLocalizeTimeTrgClsMkx::DoDataExchange(CDataExchange* pDX) {
  ShowingScope showing(*this, pDX);
  // This call goes past the direct base, CDlgVolumScanTimeFrame, because its exchange would tie
  // the ids named above to a second set of members.
  CDlgVolumScanFrame::DoDataExchange(pDX);
  DDX_Control(pDX, 1187, m_comboKind);
  DDX_Control(pDX, 1177, m_comboMarker);
  DDX_Control(pDX, 1188, m_comboTrials);
  DDX_Control(pDX, 1163, m_comboWaveType);
  DDX_Control(pDX, 1164, m_comboMatchMethod);
  DDX_Control(pDX, kMarksList, m_listMarks);
  DDX_Check(pDX, 1168, m_bGoodTrials);
  DDX_Check(pDX, 1170, m_bGoodChannel);
  DDX_Check(pDX, 1171, m_bRecordedTrials);
  DDX_Check(pDX, 1167, m_bReferenceSensor);
  // The value is the zero-based position in the radio group that starts at 1185, or -1 when no
  // button is set. It goes unchanged into the pipeline's sliceMode.
  DDX_Radio(pDX, 1185, m_nPointMode);
  DDX_Text(pDX, 1157, m_nPreSync);
  DDX_Text(pDX, 1159, m_nPostSync);
  DDX_Check(pDX, 1183, m_bGlobalNorm);
  DDX_Radio(pDX, 1180, m_nFilter);
  exchangeRegion(pDX);
  DDX_Text(pDX, 1165, m_nDataPoints);
  DDX_Text(pDX, 1169, m_slices.voxels);
  DDX_Text(pDX, 1182, m_slices.sdSkewKurtSize);
  DDX_Check(pDX, 1184, m_bAllEventsOneSource);
  DDX_Text(pDX, 1172, m_nSourceSlice);
}

// Everything is rebuilt from m_nMarkerKind and m_nMarkerIndex, so handlers set those two first and
// then call this. It also passes the chosen marker on to the pipeline through updateMarkerData.
int CDlgVolumLocalizeTimeTrgClsMkx::fillMarkerLists() {
  if (!updateCurrentData()) {
    AfxMessageBox(CString("No data for checking Trigger/Markers/Classifier!?"), MB_OK);
    return 0;
  }
  m_pManager = kindManager(m_pData, m_nMarkerKind);
  m_comboKind.SetCurSel(m_nMarkerKind);
  m_comboMarker.ResetContent();
  const int markers = m_pManager != nullptr ? m_pManager->getTotalMarkqv() : 0;
  if (markers <= 0) {
    // The placeholder is a single row, and OnSelchangeMarker ignores lists with fewer than two
    // rows, so it cannot be taken for a marker.
    m_comboMarker.AddString(CString("None"));
    m_nMarkerIndex = 0;
    m_comboMarker.SetCurSel(0);
    m_pMarker = nullptr;
    m_listMarks.fillMarks(nullptr);
  } else {
    for (int i = 0; i < markers; ++i)
      if (CMarkerDataqv* m = m_pManager->markerAt(i)) m_comboMarker.AddString(m->getName());
    m_comboMarker.SetCurSel(m_nMarkerIndex);
    m_pMarker = m_pManager->getMarker(m_nMarkerIndex, true);
    m_listMarks.fillMarks(m_pMarker);
  }
  // This has to follow the choice of m_pMarker, since it hands that pointer to the pipeline and
  // has the points counted for it.
  updateMarkerData();
  showControls();
  return 1;
}

// Passes the point settings and the marker to the pipeline and fetches the resulting count. It
// takes the values from the members, so a caller that wants freshly typed numbers must run
// UpdateData(TRUE) first.
int CDlgVolumLocalizeTimeTrgClsMkx::updateMarkerData() {
  CMEGVolumLocalTrgClsMksqvTimeqv* p = m_pPipeline;
  // A running scan reads the pipeline.
  if (p == nullptr || isScanning()) return 0;
  p->sliceMode = m_nPointMode;
  p->samplesBefore = m_nPreSync;
  p->samplesAfter = m_nPostSync;
  p->markerData = m_pMarker;
  // The fields above must be set before this check, and sliceTotal is read after it. Its result is
  // ignored here because this only refreshes the display; checkScanSettings is where a 0 stops a
  // scan.
  p->checkMkdata4srcscan();
  m_nDataPoints = p->sliceTotal;
  return 1;
}

// Copies pipeline to members to controls, the reverse of storeSettings. It returns 1 even when
// there is no dataset and only the message box was shown.
int CDlgVolumLocalizeTimeTrgClsMkx::loadSettings() {
  SetWindowText(m_strInfo);
  updateCurrentData();
  // A running scan reads the pipeline: its settings are shown again once it has ended.
  if (CMEGVolumLocalTrgClsMksqvTimeqv* p = m_pPipeline; p != nullptr && !isScanning()) {
    loadDataSwitches(*p, m_nFilter, m_bGlobalNorm);
    // The point settings must be loaded before fillMarkerLists below, which writes these same
    // members back to the pipeline through updateMarkerData. In the other order, old dialog values
    // would overwrite the pipeline's.
    m_nPointMode = p->sliceMode;
    m_nPreSync = p->samplesBefore;
    m_nPostSync = p->samplesAfter;
    m_nWaveType = p->srcImagingType;
    m_nMatchMethod = p->matchType;
    m_slices.sdSkewKurtSize = p->setting3;
    m_bAllEventsOneSource = p->allMarksOneImage;
    // Reading one element is enough, as storeSettings gives both the same value.
    m_nSourceSlice = p->sliceCount[0];
    loadScanImage(p->getSamSettings(false));
  }
  if (!updateCurrentData()) AfxMessageBox(CString("No data for storing!?"), MB_OK);
  else fillMarkerLists();
  m_comboWaveType.SetCurSel(m_nWaveType);
  m_comboMatchMethod.SetCurSel(m_nMatchMethod);
  showScanButtons();
  showControls();
  return 1;
}

// Copies controls to members to pipeline. It returns 0 with the pipeline untouched if a field
// cannot be converted, there is no dataset or pipeline, or a scan is running.
int CDlgVolumLocalizeTimeTrgClsMkx::storeSettings() {
  if (!UpdateData(TRUE)) return 0;
  if (!updateCurrentData()) return 0;
  CMEGVolumLocalTrgClsMksqvTimeqv* p = m_pPipeline;
  if (p == nullptr || isScanning()) return 0;
  storeDataSwitches(*p, m_bGoodChannel, m_bReferenceSensor, m_nFilter, m_bGlobalNorm);
  // UpdateData does not fetch the trial scope, wave type, match method or marker; those members
  // hold what the list handlers last set.
  p->trialSelectMode = m_nTrialScope;
  p->sliceMode = m_nPointMode;
  p->samplesBefore = m_nPreSync;
  p->samplesAfter = m_nPostSync;
  p->markerData = m_pMarker;
  p->setting3 = m_slices.sdSkewKurtSize;
  p->allMarksOneImage = m_bAllEventsOneSource;
  p->sliceCount[0] = p->sliceCount[1] = m_nSourceSlice;
  p->srcImagingType = m_nWaveType;
  p->matchType = m_nMatchMethod;
  // The region, dimensions, fiducials and filter frequencies; this dialog has no windows, so
  // the window points and latencies stay 0.
  m_act = vlscan::CScanWindow{};
  m_ctl = vlscan::CScanWindow{};
  storeScanImage(p->getSamSettings(true));
  vlscan::attachScanOutputs(*p, *this);
  showControls();
  return 1;
}

// Returns 1 only if every test passes. The settings are stored along the way, so a refusal by one
// of the later tests leaves the new values in the pipeline.
int CDlgVolumLocalizeTimeTrgClsMkx::checkScanSettings() {
  CMEGVolumLocalTrgClsMksqvTimeqv* p = m_pPipeline;
  if (p == nullptr || m_pEngine == nullptr || !updateCurrentData()) return 0;
  // m_pTrial is used without a null test, relying on updateCurrentData having just succeeded.
  if (m_pTrial->getMeasureMegCoilADimension() <= 0) {
    AfxMessageBox(CString("No MEG Sensors for source scan!?"), MB_OK);
    return 0;
  }
  m_pEngine->setSettings(p);
  // This must come before storeSettings, which copies the scope into the pipeline. With one trial
  // and "All Trial" (1) chosen, the pipeline gets 0, the current trial.
  if (m_pData->getTotalTrial() <= 1) m_nTrialScope = 0;
  if (!storeSettings()) return 0;
  if (!p->checkMkdata4srcscan()) return 0;
  if (m_pData->getProcessing()) {
    AfxMessageBox(CString("Data Processing in progress...?!"), MB_OK);
    return 0;
  }
  return 1;
}

// ---- CDlgVolumLocalizeTimeTrgClsMkx03: handlers --------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgVolumLocalizeTimeTrgClsMkx03, CDlgVolumScanTimeFrame)
  ON_CBN_SELCHANGE(1187, &CDlgVolumLocalizeTimeTrgClsMkx03::OnSelchangeKind)
  ON_CBN_SELCHANGE(1177, &CDlgVolumLocalizeTimeTrgClsMkx03::OnSelchangeMarker)
  ON_CBN_SELCHANGE(1188, &CDlgVolumLocalizeTimeTrgClsMkx03::OnSelchangeTrials)
  ON_CBN_SELCHANGE(1163, &CDlgVolumLocalizeTimeTrgClsMkx03::OnSelchangeWaveType)
  ON_CBN_SELCHANGE(1164, &CDlgVolumLocalizeTimeTrgClsMkx03::OnSelchangeMatchMethod)
  ON_LBN_SELCHANGE(kMarksList, &CDlgVolumLocalizeTimeTrgClsMkx03::OnNoAction)
  ON_BN_CLICKED(kCorrectSelect, &CDlgVolumLocalizeTimeTrgClsMkx03::OnCorrectSelect)
  ON_BN_CLICKED(1185, &CDlgVolumLocalizeTimeTrgClsMkx03::OnPointsChanged)
  ON_BN_CLICKED(1186, &CDlgVolumLocalizeTimeTrgClsMkx03::OnPointsChanged)
  ON_EN_CHANGE(1157, &CDlgVolumLocalizeTimeTrgClsMkx03::OnPointsChanged)
  ON_EN_CHANGE(1159, &CDlgVolumLocalizeTimeTrgClsMkx03::OnPointsChanged)
  ON_BN_CLICKED(1157, &CDlgVolumLocalizeTimeTrgClsMkx03::OnNoAction)
  ON_BN_CLICKED(1159, &CDlgVolumLocalizeTimeTrgClsMkx03::OnNoAction)
  ON_BN_CLICKED(1184, &CDlgVolumLocalizeTimeTrgClsMkx03::OnReadControls)
  ON_EN_CHANGE(1165, &CDlgVolumLocalizeTimeTrgClsMkx03::OnReadControls)
  ON_EN_CHANGE(1169, &CDlgVolumLocalizeTimeTrgClsMkx03::OnReadControls)
  ON_EN_CHANGE(1172, &CDlgVolumLocalizeTimeTrgClsMkx03::OnReadControls)
  ON_EN_CHANGE(1173, &CDlgVolumLocalizeTimeTrgClsMkx03::OnNoAction)
  ON_BN_CLICKED(1180, &CDlgVolumLocalizeTimeTrgClsMkx03::OnReadControls)
  ON_BN_CLICKED(1181, &CDlgVolumLocalizeTimeTrgClsMkx03::OnFilterCurrent)
  ON_BN_CLICKED(1158, &CDlgVolumLocalizeTimeTrgClsMkx03::OnSetup)
  ON_BN_CLICKED(1142, &CDlgVolumLocalizeTimeTrgClsMkx03::OnCheck)
END_MESSAGE_MAP()

BOOL CDlgVolumLocalizeTimeTrgClsMkx03::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The Setup commands are tried first, with storeSettings supplied as a callback. Whatever is not
  // taken there goes on to the base class and so to the message maps.
  if (vlscan::routeSetupMenu(*this, wParam, lParam, m_pPipeline, [this] { return storeSettings(); })) return TRUE;
  return CDlgVolumLocalizeTimeTrgClsMkx::OnCommand(wParam, lParam);
}

void CDlgVolumLocalizeTimeTrgClsMkx03::OnSelchangeKind() {
  const int selected = m_comboKind.GetCurSel();
  // The list counts only once all its names are in; a selection of -1 means that no row is chosen.
  if (m_comboKind.GetCount() != kKinds || selected < 0) return;
  m_nMarkerKind = selected;
  fillMarkerLists();
}

void CDlgVolumLocalizeTimeTrgClsMkx03::OnSelchangeMarker() {
  // Typed values are read first because fillMarkerLists ends by sending the point members to the
  // pipeline.
  if (handlersLive()) UpdateData(TRUE);
  const int selected = m_comboMarker.GetCurSel();
  if (m_comboMarker.GetCount() < 2 || selected < 0) return;
  m_nMarkerIndex = selected;
  fillMarkerLists();
}

void CDlgVolumLocalizeTimeTrgClsMkx03::OnSelchangeTrials() {
  const int selected = m_comboTrials.GetCurSel();
  if (selected >= 0) m_nTrialScope = selected;
}

void CDlgVolumLocalizeTimeTrgClsMkx03::OnSelchangeWaveType() {
  vlscan::takeListChoice(m_comboWaveType, m_nWaveType, m_pPipeline != nullptr ? &m_pPipeline->srcImagingType : nullptr);
}

void CDlgVolumLocalizeTimeTrgClsMkx03::OnSelchangeMatchMethod() {
  vlscan::takeListChoice(m_comboMatchMethod, m_nMatchMethod, m_pPipeline != nullptr ? &m_pPipeline->matchType : nullptr);
}

// Storing comes first because loadSettings refills the dialog from the pipeline, and unsaved edits
// would be lost. The reload also lists the corrected marks and counts their points again.
void CDlgVolumLocalizeTimeTrgClsMkx03::OnCorrectSelect() {
  storeSettings();
  if (m_pMarker != nullptr) m_pMarker->correctIndexE();
  loadSettings();
}

void CDlgVolumLocalizeTimeTrgClsMkx03::OnPointsChanged() {
  // Windows sends EN_CHANGE also when the program itself sets an edit's text, so handlersLive is
  // asked before the controls are read back.
  if (!handlersLive() || !UpdateData(TRUE)) return;
  updateMarkerData();
  showControls();
}

void CDlgVolumLocalizeTimeTrgClsMkx03::OnReadControls() {
  if (handlersLive()) UpdateData(TRUE);
}

// An entry in this class's message map is found before one in a base class, so this empty handler
// keeps a base handler for the same id and notification from running.
void CDlgVolumLocalizeTimeTrgClsMkx03::OnNoAction() {}

void CDlgVolumLocalizeTimeTrgClsMkx03::OnFilterCurrent() {
  if (UpdateData(TRUE) && vlscan::refuseMissingFilter(m_pPipeline, m_nFilter)) showControls();
}

void CDlgVolumLocalizeTimeTrgClsMkx03::OnSetup() {
  // Storing and the marker check are handed over as callbacks, and setupCAAI runs only if
  // setupEngine reports success.
  if (vlscan::setupEngine(m_pEngine, m_pPipeline, [this] { return storeSettings(); },
                          [](CMEGVolumLocalTrgClsMksqvTimeqv& p) { return p.checkMkdata4srcscan(); }))
    m_pEngine->setupCAAI();
}

void CDlgVolumLocalizeTimeTrgClsMkx03::OnCheck() {
  // The result is not needed: the checks show their own messages, and the controls are refreshed
  // either way.
  checkScanSettings();
  showControls();
}

// ---- CDlgVolumLocalizeTimeTrgClsMkxqv: the dialog and its scans ----------------------------------

BEGIN_MESSAGE_MAP(CDlgVolumLocalizeTimeTrgClsMkxqv, CDlgVolumLocalizeTimeTrgClsMkx03)
  ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

CDlgVolumLocalizeTimeTrgClsMkxqv::CDlgVolumLocalizeTimeTrgClsMkxqv(CWnd* parent)
    : CDlgVolumLocalizeTimeTrgClsMkx03(IDD, parent) {}

// The message arrives just before a popup opens, so the menu reflects the pipeline's state at that
// moment.
void CDlgVolumLocalizeTimeTrgClsMkxqv::OnInitMenuPopup(CMenu*, UINT, BOOL) {
  vlscan::updateSetupMenu(GetMenu(), m_pPipeline);
}

// Cancelling here, and not only in the base destructor, happens while this class's overrides such
// as onScanEnded can still be reached by virtual calls.
CDlgVolumLocalizeTimeTrgClsMkxqv::~CDlgVolumLocalizeTimeTrgClsMkxqv() { cancelScan(); }

BOOL CDlgVolumLocalizeTimeTrgClsMkxqv::OnInitDialog() {
  CDlgVolumLocalizeTimeTrgClsMkx03::OnInitDialog();
  // The order matters, as the row number is the kind passed to kindManager. Moving "AI Component"
  // away from row 6 would open another store for it.
  static const char* const kinds[kKinds] = {"Trigger",         "Marker",        "Segment",     "Classifier",
                                            "Threathold Peak", "Pattern Match", "AI Component"};
  m_comboKind.ResetContent();
  for (const char* k : kinds) m_comboKind.AddString(CString(k));
  m_comboKind.SetCurSel(m_nMarkerKind);
  m_comboMarker.ResetContent();
  m_comboMarker.AddString(CString("No"));
  m_comboMarker.SetCurSel(m_nMarkerIndex);
  m_comboTrials.ResetContent();
  // The row number becomes trialSelectMode, and checkScanSettings relies on row 0 being the
  // current trial.
  m_comboTrials.AddString(CString("Current Trial"));
  m_comboTrials.AddString(CString("All Trial"));
  m_comboTrials.SetCurSel(m_nTrialScope);
  m_comboWaveType.ResetContent();
  m_comboWaveType.AddString(CString("CAI Wave"));
  m_comboMatchMethod.ResetContent();
  for (const char* m : {"Default Match", "LfdAmpMatch", "LfdGrdMatch", "BcmAmpMatch", "BcmGrdMatch"})
    m_comboMatchMethod.AddString(CString(m));
  m_comboWaveType.SetCurSel(m_nWaveType);
  m_comboMatchMethod.SetCurSel(m_nMatchMethod);
  // The time layer switches 1172 and 1173 with its slice edits; here 1172 is "Source Slice".
  enableControl(1172, true);
  enableControl(m_scanIds.stop, false);
  showControls();
  return TRUE;
}

std::function<int()> CDlgVolumLocalizeTimeTrgClsMkxqv::makeScanJob() {
  return vlscan::pipelineScanJob(m_pEngine, m_pPipeline);
}

// A scan that never started gets the same closing call on the pipeline as one that ended.
void CDlgVolumLocalizeTimeTrgClsMkxqv::onScanNotStarted() { vlscan::endPipelineScan(m_pPipeline); }

bool CDlgVolumLocalizeTimeTrgClsMkxqv::acceptsProgress() const { return vlscan::engineAttached(m_pEngine); }

// The status is ignored, so the pipeline is released and the settings are shown again however the
// scan ended. loadSettings also puts the m_strInfo title back.
void CDlgVolumLocalizeTimeTrgClsMkxqv::onScanEnded(int) {
  vlscan::endPipelineScan(m_pPipeline);
  loadSettings();
}
