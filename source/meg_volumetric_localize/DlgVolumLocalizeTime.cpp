// The scan dialog of the time-domain volumetric localisation.
#include "source/meg_volumetric_localize/DlgVolumLocalizeTime.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/meg_cell_assemble_image/MEGVolumScanCAI.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/VolumScanEngineJob.h"
#include "source/volumetric_localize_frame/VolumScanSetupMenu.h"

#include <new>

// Every Setup and Option command reaches its object of the time-domain pipeline.
static_assert(vlscan::opens<CMEGVolumLocalqvTimeqv>(
    {vlscan::kCmdForwardSettings, vlscan::kCmdInverseSettings, vlscan::kCmdSourceMatch, vlscan::kCmdMomentMode,
     vlscan::kCmdVoxelAcumMode, vlscan::kCmdMatrixOperation, vlscan::kCmdSvdOperation,
     vlscan::kCmdCovarianceOperation, vlscan::kCmdSourceModeling, vlscan::kCmdAnatomicalScan,
     vlscan::kCmdSetAnatomicalData}));

std::unique_ptr<CMEGVolumLocalqvTimeqv> makeInitialisedPipeline() {
  std::unique_ptr<CMEGVolumLocalqvTimeqv> p(new (std::nothrow) CMEGVolumLocalqvTimeqv());
  // The steps run left to right and stop at the first failure, so the null test protects the calls
  // after it and resetSamSettings runs only once getSamSettings has succeeded. On the failing path
  // the unique_ptr deletes the object.
  if (!p || !p->getFwd(true) || !p->getInvTime(true) || !p->getSamSettings(true) || !p->resetSamSettings())
    return nullptr;
  return p;
}

// ---- CDlgVolumLocalizeTime02: fields and settings -------------------------------------------

CDlgVolumLocalizeTime02::CDlgVolumLocalizeTime02(UINT templateId, CWnd* parent)
    : CDlgVolumScanTimeFrame(templateId, parent) {
  m_strInfo = CString("Waveform Data - volumetric source estimation");
  m_strDone = CString("Time Data: Volumetrical  estimation is done!");
  // The controls that must not be used while the engine works over the pipeline, among them Setup
  // (1158), Check (1142), both lists (1163, 1164) and the filter buttons (1180, 1181). A new
  // control that writes into the pipeline needs its id here too.
  m_scanIds.locked = {1177, 1179, 1163, 1164, 1158, 1142, 1168, 1170, 1171, 1167, 1183, 1186, 1176, 1180, 1181,
                      1133, 1136, 1134, 1143, 1166, 1157, 1159, 1184, 3074, 1175, 1147, 1148, 1149, 1150, 1151,
                      1152, 1153, 1160, 1161, 1162, 1172, 1173, 1182};
  // This can yield null, which leaves m_pPipeline null as well, so the methods below test the
  // pointer before they use it.
  m_ownPipeline = makeInitialisedPipeline();
  m_pPipeline = m_ownPipeline.get();
}

// The body runs before the members are destroyed, so the scan is cancelled while m_ownPipeline
// still exists.
CDlgVolumLocalizeTime02::~CDlgVolumLocalizeTime02() { cancelScan(); }

void CDlgVolumLocalizeTime02::setScanObjects(CMEGVolumScanCAIqv* engine, CMEGVolumLocalqvTimeqv* pipeline,
                                             CArrayMEDataSetqv* datasets, CWnd* parent) {
  // The comparison matters when a caller hands back the pointer from getPipeline(): resetting then
  // would free the very object that m_pPipeline is about to point to.
  if (pipeline != nullptr && pipeline != m_ownPipeline.get()) m_ownPipeline.reset();
  m_pEngine = engine;
  m_pPipeline = pipeline != nullptr ? pipeline : m_ownPipeline.get();
  m_pDataSets = datasets;
  setParentView(parent);
}

void CDlgVolumLocalizeTime02::DoDataExchange(CDataExchange* pDX) {
  CDlgVolumScanTimeFrame::DoDataExchange(pDX);
  exchangeTrialLists(pDX);
  // The two lists are only attached here. UpdateData does not carry their selection, which travels
  // through the selection handlers and SetCurSel instead.
  DDX_Control(pDX, 1163, m_comboWaveType);
  DDX_Control(pDX, 1164, m_comboMatchMethod);
  DDX_Check(pDX, 1170, m_bGoodChannel);
  DDX_Check(pDX, 1167, m_bReferenceSensor);
  DDX_Check(pDX, 1183, m_bGlobalNorm);
  DDX_Check(pDX, 1186, m_bFixTriggerShift);
  // DDX_Radio counts from the first button of the group, so 1180 gives 0 and 1181 gives 1.
  DDX_Radio(pDX, 1180, m_nFilter);
}

int CDlgVolumLocalizeTime02::initComboBoxes() {
  // Emptying the list first lets this method run again without doubling the entries.
  m_comboWaveType.ResetContent();
  m_comboWaveType.AddString(CString("CAI Wave"));
  // With a single entry, only index 0 selects something; another value leaves the list without a
  // selection.
  m_comboWaveType.SetCurSel(m_nWaveType);
  m_comboMatchMethod.ResetContent();
  // The position of a name is the number that storeSettings writes to matchType, for example 3 for
  // "BcmAmpMatch", so reordering the names changes what a stored value means.
  for (const char* name : {"Default Match", "LfdAmpMatch", "LfdGrdMatch", "BcmAmpMatch", "BcmGrdMatch"})
    m_comboMatchMethod.AddString(CString(name));
  m_comboMatchMethod.SetCurSel(m_nMatchMethod);
  return 1;
}

int CDlgVolumLocalizeTime02::loadSettings() {
  SetWindowText(m_strInfo);
  if (updateCurrentData()) loadActiveSelection();
  // A running scan reads the pipeline: its settings are shown again once it has ended.
  if (CMEGVolumLocalqvTimeqv* p = m_pPipeline; p != nullptr && !isScanning()) {
    loadDataSwitches(*p, m_nFilter, m_bGlobalNorm);
    loadTrialTrigger(*p);
    m_nWaveType = p->srcImagingType;
    m_nMatchMethod = p->matchType;
    m_slices.algorithm = static_cast<int>(p->scanMode);
    m_slices.sdSkewKurtSize = p->setting3;
    m_bComputeControl = p->windowOn[1];
    // One stored count serves two fields, and the algorithm loaded above decides which one
    // receives it. With a count of 20 and an editable algorithm, acumSlice becomes 20 and
    // sourceSlice keeps its value. storeSettings makes the same choice in the other direction.
    if (vlscan::slicesEditable(m_slices.algorithm))
      m_slices.acumSlice = p->sliceCount[0];
    else
      m_slices.sourceSlice = p->sliceCount[0];
    loadScanImage(p->getSamSettings(false));
  }
  // Comes after both loads, because it combines the slice fields from the pipeline with the length
  // of the active window.
  vlscan::slicesOnActiveWindow(m_slices, m_act.length);
  enableSliceEdits();
  fillTrialList();
  fillTrialTriggerList();
  m_comboWaveType.SetCurSel(m_nWaveType);
  m_comboMatchMethod.SetCurSel(m_nMatchMethod);
  showScanButtons();
  if (m_nTrialTriggerType == 0 || m_nTrialTriggerType == 1) m_bFixTriggerShift = 0;
  showControls();
  return 1;
}

int CDlgVolumLocalizeTime02::storeSettings() {
  // Nothing is written to the pipeline until the control values have been accepted and both the
  // current data and a pipeline are there; otherwise the result is 0 and the old settings stay.
  if (!UpdateData(TRUE)) return 0;
  if (!updateCurrentData()) return 0;
  CMEGVolumLocalqvTimeqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  storeDataSwitches(*p, m_bGoodChannel, m_bReferenceSensor, m_nFilter, m_bGlobalNorm);
  storeTrialTrigger(*p);
  storeWindows(*p);
  p->setting3 = m_slices.sdSkewKurtSize;
  const INT64 slices = vlscan::slicesEditable(m_slices.algorithm) ? m_slices.acumSlice : m_slices.sourceSlice;
  // Both entries receive the same count; loadSettings reads back only the first.
  p->sliceCount[0] = p->sliceCount[1] = slices;
  p->scanMode = m_slices.algorithm;
  p->srcImagingType = m_nWaveType;
  p->matchType = m_nMatchMethod;
  storeScanImage(p->getSamSettings(true));
  vlscan::attachScanOutputs(*p, *this);
  showControls();
  return 1;
}

int CDlgVolumLocalizeTime02::checkScanSettings() {
  CMEGVolumLocalqvTimeqv* p = m_pPipeline;
  if (p == nullptr || m_pEngine == nullptr || !updateCurrentData()) return 0;
  // The test above has to pass, updateCurrentData included, before m_pTrial and m_pData are
  // dereferenced.
  if (m_pTrial->getMeasureMegCoilADimension() <= 0) {
    AfxMessageBox(CString("No MEG Sensors for source scan!?"), MB_OK);
    return 0;
  }
  m_pEngine->setSettings(p);
  if (!checkTimeWindows()) return 0;
  if (!checkTrialTrigger(true)) return 0;
  if (!checkSliceWidth()) return 0;
  // storeSettings begins with UpdateData(TRUE), which overwrites the fields from the controls. The
  // fields are shown first, so that a value changed by the checks is not replaced by the old
  // control text.
  showControls();
  if (!storeSettings()) return 0;
  // Judges the pipeline itself, so it has to follow storeSettings. A refusal from here on returns
  // 0 but leaves the new settings stored.
  if (!p->checkdata4srcscan(1)) return 0;
  if (m_pData->getProcessing()) {
    AfxMessageBox(CString("Data Processing in progress...?!"), MB_OK);
    return 0;
  }
  return 1;
}

// ---- CDlgVolumLocalizeTime03: handlers --------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgVolumLocalizeTime03, CDlgVolumLocalizeTime02)
  ON_CBN_SELCHANGE(1163, &CDlgVolumLocalizeTime03::OnSelchangeWaveType)
  ON_CBN_SELCHANGE(1164, &CDlgVolumLocalizeTime03::OnSelchangeMatchMethod)
  ON_BN_CLICKED(1181, &CDlgVolumLocalizeTime03::OnFilterCurrent)
  ON_BN_CLICKED(1180, &CDlgVolumLocalizeTime03::OnFilterNoMore)
  ON_BN_CLICKED(1158, &CDlgVolumLocalizeTime03::OnSetup)
  ON_BN_CLICKED(1142, &CDlgVolumLocalizeTime03::OnCheck)
END_MESSAGE_MAP()

BOOL CDlgVolumLocalizeTime03::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The setup menu gets the command first, with storeSettings as a callback. What it does not take
  // goes on to the base class, which dispatches the button and list handlers.
  if (vlscan::routeSetupMenu(*this, wParam, lParam, m_pPipeline, [this] { return storeSettings(); })) return TRUE;
  return CDlgVolumLocalizeTime02::OnCommand(wParam, lParam);
}

void CDlgVolumLocalizeTime03::OnSelchangeWaveType() {
  vlscan::takeListChoice(m_comboWaveType, m_nWaveType, m_pPipeline != nullptr ? &m_pPipeline->srcImagingType : nullptr);
}

void CDlgVolumLocalizeTime03::OnSelchangeMatchMethod() {
  vlscan::takeListChoice(m_comboMatchMethod, m_nMatchMethod, m_pPipeline != nullptr ? &m_pPipeline->matchType : nullptr);
}

void CDlgVolumLocalizeTime03::OnFilterCurrent() {
  // UpdateData brings the new choice into m_nFilter before it is judged; the controls are shown
  // again only after a refusal.
  if (UpdateData(TRUE) && vlscan::refuseMissingFilter(m_pPipeline, m_nFilter)) showControls();
}

void CDlgVolumLocalizeTime03::OnFilterNoMore() { UpdateData(TRUE); }

void CDlgVolumLocalizeTime03::OnSetup() {
  if (vlscan::setupEngine(m_pEngine, m_pPipeline, [this] { return storeSettings(); },
                          [](CMEGVolumLocalqvTimeqv& p) { return p.checkdata4srcscan(1); }))
    m_pEngine->setupCAAI();
}

void CDlgVolumLocalizeTime03::OnCheck() {
  // The result is dropped because Check starts nothing; the controls are refreshed even when a
  // check ended early.
  checkScanSettings();
  showControls();
}

// ---- CDlgVolumLocalizeTimeqv: resource, scan job, done -----------------------------------------

BEGIN_MESSAGE_MAP(CDlgVolumLocalizeTimeqv, CDlgVolumLocalizeTime03)
  ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

CDlgVolumLocalizeTimeqv::CDlgVolumLocalizeTimeqv(CWnd* parent) : CDlgVolumLocalizeTime03(IDD, parent) {}

void CDlgVolumLocalizeTimeqv::OnInitMenuPopup(CMenu*, UINT, BOOL) { vlscan::updateSetupMenu(GetMenu(), m_pPipeline); }

// Cancels here as well as in the base class, because once this destructor has finished, virtual
// calls no longer reach this class's scan overrides.
CDlgVolumLocalizeTimeqv::~CDlgVolumLocalizeTimeqv() { cancelScan(); }

BOOL CDlgVolumLocalizeTimeqv::OnInitDialog() {
  CDlgVolumLocalizeTime03::OnInitDialog();
  // Must follow the base call, whose data exchange attaches the combo boxes to their windows.
  initComboBoxes();
  enableControl(m_scanIds.stop, false);
  return TRUE;
}

CMEGDataqv* CDlgVolumLocalizeTimeqv::scanDataset() { return m_pData; }

std::function<int()> CDlgVolumLocalizeTimeqv::makeScanJob() { return vlscan::pipelineScanJob(m_pEngine, m_pPipeline); }

void CDlgVolumLocalizeTimeqv::onScanNotStarted() { vlscan::endPipelineScan(m_pPipeline); }

bool CDlgVolumLocalizeTimeqv::acceptsProgress() const { return vlscan::engineAttached(m_pEngine); }

void CDlgVolumLocalizeTimeqv::onScanEnded(int) {
  // The same closing call as in onScanNotStarted, so the pipeline leaves the scan on either path.
  // loadSettings reads the pipeline only when isScanning() is false.
  vlscan::endPipelineScan(m_pPipeline);
  loadSettings();
}
