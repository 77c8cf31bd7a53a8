// The scan dialog of the wavelet-beamformer volumetric localisation.
#include "source/meg_volumetric_localize_source_wave/DlgWaveletBeamformerVlmSrcScn.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/time_frequency/MEGTimeFreqAnalyzFace.h"
#include "core/settings/FilterDcLtSetting.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/meg_cell_assemble_image_source_wave/MEGVlmScnSrcWavBeam.h"
#include "source/scan_pipelines/meg_basic_process_source_wave/SrcSnsSpctmPrcs.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <new>

// ---- CDlgWaveletBeamformerVlmSrcScn: state and settings --------------------------------------

CDlgWaveletBeamformerVlmSrcScn::CDlgWaveletBeamformerVlmSrcScn(CWnd* parent)
    : CDlgVolumSpctmScanCommon(IDD,
                               CommonIds{.trialTrigger = 1094,
                                         .storingTrial = 1096,
                                         .realTime = 1055,
                                         .sourceSlice = 1065,
                                         .voxelItems = 1073,
                                         .modality = 1101,
                                         .pick = 1062,
                                         .imageType = 1063,
                                         .goodTrials = 1072,
                                         .recorded = 1085,
                                         .goodChannel = 1075,
                                         .reference = 1071},
                               parent) {
  m_strInfo = CString("Source wavelet-beamforming---volumetric scan");
  m_strDone = CString("Time Data: source wave is done!");
  m_strPreparing = CString("Preparing for imaging funcitonal activity, please wait...");
  m_scanIds.start = 1024;
  m_scanIds.stop = 1089;
  m_scanIds.exit = IDOK;
  m_bStartSaysCheckParameters = false;  // a refused Start shows only the check's own messages
  // Everything the message maps of this dialog handle is listed here, apart from Start, Stop and
  // Exit, which have fields of their own. Most handlers never test isScanning(), and
  // OnSelchangePick, for one, writes straight into the pipeline. A new control that changes
  // settings therefore has to be added to this list.
  m_scanIds.locked = {1094, 1072, 1075, 1085, 1071, 1107, 1108, 1044, 1043, 1100, 1092, 1099, 1096, 1097, 1098,
                      1067, 1105, 1106, 1030, 1031, 1033, 1034, 1035, 1036, 1037, 1065, 1055, 1056, 1062, 1063, 1025};
  // Without data nothing derives the window, so this one point stays, and applyAlgorithm then
  // hands 1 to m_nSourceSlice.
  m_act.length = 1;
  m_bGoodChannel = 1;
}

CDlgWaveletBeamformerVlmSrcScn::~CDlgWaveletBeamformerVlmSrcScn() {
  // The worker reads the engine and the pipeline: it ends before they go (pipeline first).
  cancelScan();
  m_pPipeline.reset();
  m_pEngine.reset();
}

// Filling an edit makes Windows send EN_CHANGE, and the EN_CHANGE handlers ask handlersLive()
// before they act. The guard therefore stands ahead of the base exchange and spans every transfer
// below.
void CDlgWaveletBeamformerVlmSrcScn::DoDataExchange(CDataExchange* pDX) {
  CShowingGuard guard(*this, pDX);
  CDlgVolumSpctmScanCommon::DoDataExchange(pDX);
  // Only the control is attached. The kernel type itself is not exchanged: OnInitDialog selects
  // its row and OnSelchangeKernel reads it back.
  DDX_Control(pDX, 1067, m_comboKernel);
  DDX_Text(pDX, 1107, m_act.start);
  DDX_Text(pDX, 1108, m_act.end);
  DDX_Text(pDX, 1109, m_act.length);
  DDX_Text(pDX, 1017, m_act.startMs);
  DDX_Text(pDX, 1019, m_act.endMs);
  DDX_Text(pDX, 1110, m_act.lengthMs);
  DDX_Check(pDX, 1100, m_bFixTriggerShift);
  DDX_Check(pDX, 1092, m_bMultiTrialSum);
  DDX_Check(pDX, 1099, m_bTrialDataNorm);
  // Names the first button of the group: 1097 checked gives 0, 1098 gives 1. This relies on the
  // template keeping the two adjacent and starting the group at 1097.
  DDX_Radio(pDX, 1097, m_nFilter);
}

// Has to follow each change of start or end. The length counts both ends, so 100 to 399 gives 300.
void CDlgWaveletBeamformerVlmSrcScn::deriveActive() { vlscan::deriveWindow(m_act, m_pData); }

// Sets only the member and the enabled state. The new slice count reaches the edit when the caller
// shows the controls afterwards.
void CDlgWaveletBeamformerVlmSrcScn::applyAlgorithm() {
  if (m_nAlgorithm == 1) {
    enableControl(m_ids.sourceSlice, !isScanning());
  } else {
    enableControl(m_ids.sourceSlice, false);
    // Each point of the window is a slice of its own here, so a window of 300 points asks for 300
    // slices and replaces whatever was typed before.
    m_nSourceSlice = m_act.length;
  }
}

// Can be called again at any time: what exists is kept, so the pick and image type handlers use it
// simply to be sure of a pipeline.
bool CDlgWaveletBeamformerVlmSrcScn::setupScanKernel() {
  CWaitCursor wait;
  // The nothrow form returns null when memory runs out, which is what makes the tests after it
  // meaningful.
  if (!m_pEngine) m_pEngine.reset(new (std::nothrow) CMEGVlmScnSrcWavBeamqv());
  if (!m_pEngine) return false;
  if (!m_pPipeline) {
    m_pPipeline.reset(new (std::nothrow) CSrcSnsSpctmPrcsqv());
    if (!m_pPipeline) return false;
    // Done for a new pipeline only. On a later call the reset would put the default region over
    // the one the user has entered.
    m_pPipeline->getSamSettings(true);
    m_pPipeline->resetSamSettings();
  }
  m_pPipeline->getFwd(true);
  m_pPipeline->getInvSpctm(true);
  m_pPipeline->getSamSettings(true);
  return true;
}

// Brings dataset and pipeline values into the members, then into the controls. The window comes
// from the dataset's selection, not from the pipeline, and the kernel type keeps the dialog's own
// value. Without data or pipeline the members concerned stay as they are and the dialog is still
// shown.
int CDlgWaveletBeamformerVlmSrcScn::loadSettings() {
  SetWindowText(m_strInfo);
  takeCurrentData();
  if (m_pData != nullptr && m_pTrial != nullptr) {
    m_pData->getSelect(m_act.start, m_act.end);
    deriveActive();
  }
  if (CSrcSnsSpctmPrcsqv* p = m_pPipeline.get()) {
    m_bRecordedTrials = p->recordedTrialsOnly;
    m_bMultiTrialSum = p->multiTrialSum;
    m_nStoringTrial = p->sumTrialIndex;
    m_bFixTriggerShift = p->fixTriggerShift;
    m_nFilter = p->filterMode;
    m_bTrialDataNorm = p->normTrlSpctm;
    m_nPickMethod = p->scanAlg[0];
    m_nImageType = p->scanAlg[1];
    m_nSourceSlice = p->srcTimeSlices;
    m_nVoxelItems = p->valuesPerVoxel;
    m_nAlgorithm = p->accumulate;
    loadRegion(p->getSamSettings(false));
  }
  // Must come after both blocks above: it reads the algorithm just loaded and, unless that is 1,
  // replaces the loaded slice count with the derived window length.
  applyAlgorithm();
  fillTrialTriggerList(true);
  fillStoringTrialList();
  return showLoaded();
}

// Moves controls to members to pipeline and returns 0 before the pipeline is touched when an entry
// cannot be read or there is no current data. The kernels are not part of it; setWaveletKernel
// copies those. Without a pipeline it only updates the grid dimensions and still returns 1.
int CDlgWaveletBeamformerVlmSrcScn::storeSettings() {
  if (!UpdateData(TRUE)) return 0;
  if (!takeCurrentData()) return 0;
  if (CSrcSnsSpctmPrcsqv* p = m_pPipeline.get()) {
    p->dataSets = m_pDataSets;
    writeTrialChoice(*p);
    p->sumTrialIndex = m_nStoringTrial;
    p->filterMode = m_nFilter;
    p->dataProcFace = m_pDataProc;
    p->fixTriggerShift = m_bFixTriggerShift;
    p->normTrlSpctm = m_bTrialDataNorm;
    p->windowStart = m_act.start;
    p->windowEnd = m_act.end;
    p->windowLength = m_act.length;
    p->accumulate = m_nAlgorithm;
    p->srcTimeSlices = m_nSourceSlice;
    p->valuesPerVoxel = m_nVoxelItems;
    // The two values come back in loadSettings as scanAlg[0] and scanAlg[1].
    p->setSrcScnAlg(m_nPickMethod, m_nImageType);
    CVolumSourcImagqv* image = p->getSamSettings(true);
    storeRegion(image);
    if (image != nullptr) {
      storeWindowPoints(image, false, m_act.start, m_act.end);
      const CFilterDcLtSettingqv* f = m_pData->getFilterDcLtSettingqv();
      // Active and control windows share one band, taken from the dataset's filter setting. Index
      // 0 is the lower edge and index 1 the upper, so a high-pass of 1 Hz and a low-pass of 70 Hz
      // give 1 to 70 for both.
      image->actFreqHz[0] = image->ctlFreqHz[0] = f->highPassHz;
      image->actFreqHz[1] = image->ctlFreqHz[1] = f->lowPassHz;
    }
    // A raw pointer back to the owner. It holds because the dialog owns the pipeline and destroys
    // it in its own destructor.
    p->infDialog = this;
    p->infText = scanInfoText();
    p->infoText = scanInfoText();
    // The address is passed, not the value, so a stop requested after this call is still seen
    // through the pipeline.
    p->stopFlag = &stopFlag();
    p->parentWnd = CWnd::FromHandle(parentView());
  } else {
    updateDimensions();
  }
  showControls();
  return 1;
}

// Fetches the kernel arrays of the chosen type and copies them into the pipeline. Only an unknown
// type shows a message here; a missing facade or missing kernels just return false, and
// checkScanSettings adds its own words.
bool CDlgWaveletBeamformerVlmSrcScn::setWaveletKernel() {
  CSrcSnsSpctmPrcsqv* p = m_pPipeline.get();
  if (p == nullptr) return false;
  if (m_nKernelType != 0 && m_nKernelType != 1) {
    AfxMessageBox(CString("Initializing time-frequency analysis error !"), MB_OK);
    return false;
  }
  if (m_pTimeFreq == nullptr) return false;
  INT64 count = 0, length = 0, figure = 0;
  double** re = nullptr;
  double** im = nullptr;
  const bool found = m_nKernelType == 0 ? m_pTimeFreq->getCWTKernels(count, length, re, im, figure) != nullptr
                                        : m_pTimeFreq->getGBTKernels(count, length, re, im, figure) != nullptr;
  // Written before the result is tested, so the kind follows the dialog even when the kernels
  // cannot be fetched.
  p->kernelKind = m_nKernelType;
  // When nothing was found the && keeps setFirKernel from being called, so the kernels copied
  // earlier are not replaced by a failed fetch.
  return found && p->setFirKernel(count, length, re, im, figure) != 0;
}

// Runs for Check Kernel and ahead of a scan, and stops at the first refusal. Storing comes first
// because the later checks work on the pipeline's values. With no current data it fails there,
// without a message.
int CDlgWaveletBeamformerVlmSrcScn::checkScanSettings() {
  if (!storeSettings()) return 0;
  if (!checkMultiTrialCounts()) return 0;
  // Both ends belong to the window: 100 to 101 differs by 1 and is refused, 100 to 102 differs by
  // 2 and passes with three points.
  if (m_act.end - m_act.start < 2) {
    AfxMessageBox(CString("Please select at least 3 data points for active/control time-windows"), MB_OK);
    return 0;
  }
  CSrcSnsSpctmPrcsqv* p = m_pPipeline.get();
  // Still needed after a successful store, since storeSettings also returns 1 without a pipeline.
  if (p == nullptr || m_pEngine == nullptr) return 0;
  if (!p->checkSrcSlices() || !p->checkTrlData4SrcSpctmScn(m_pTrial)) return 0;
  // Tested apart from setWaveletKernel, which would return false silently and lead to the less
  // exact kernel message below.
  if (m_pTimeFreq == nullptr) {
    AfxMessageBox(CString("Initializing time-frequency analysis error !"), MB_OK);
    return 0;
  }
  // The kernels are copied afresh at each check, so changes made in the time-frequency settings
  // since the last copy are picked up.
  if (!setWaveletKernel()) {
    AfxMessageBox(CString("Set CWT/GBT Kernel to source wavelet-beamformer error!!"), MB_OK);
    return 0;
  }
  m_pEngine->setSettings(p);
  return 1;
}

// Points into the pipeline, so it is valid only as long as the pipeline lives.
int32_t* CDlgWaveletBeamformerVlmSrcScn::autoConfirmFlag() { return m_pPipeline ? &m_pPipeline->autoConfirm : nullptr; }

std::optional<CString> CDlgWaveletBeamformerVlmSrcScn::stoppedReport() const { return vlspctm::reportIfStopped(m_pEngine.get()); }

// ---- CDlgWaveletBeamformerVlmSrcScn01Prcs: handlers --------------------------------------------

BEGIN_MESSAGE_MAP(CDlgWaveletBeamformerVlmSrcScn01Prcs, CDlgWaveletBeamformerVlmSrcScn)
  ON_EN_CHANGE(1107, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnChangeWindow)
  ON_EN_CHANGE(1108, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnChangeWindow)
  ON_BN_CLICKED(1044, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnSelectAll)
  ON_BN_CLICKED(1043, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnGetActive)
  ON_EN_CHANGE(1030, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnChangeAxisX)
  ON_EN_CHANGE(1031, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnChangeAxisX)
  ON_EN_CHANGE(1033, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnChangeAxisY)
  ON_EN_CHANGE(1034, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnChangeAxisY)
  ON_EN_CHANGE(1035, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnChangeAxisZ)
  ON_EN_CHANGE(1036, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnChangeAxisZ)
  ON_EN_CHANGE(1037, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnChangeStep)
  ON_BN_CLICKED(1055, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnAlgorithm)
  ON_BN_CLICKED(1056, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnAlgorithm)
  ON_CBN_SELCHANGE(1067, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnSelchangeKernel)
  ON_BN_CLICKED(1105, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnSetupWave)
  ON_BN_CLICKED(1106, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnCheckWave)
  ON_CBN_SELCHANGE(1062, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnSelchangePick)
  ON_CBN_SELCHANGE(1063, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnSelchangeImageType)
  ON_BN_CLICKED(1098, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnFilterCurrent)
  ON_BN_CLICKED(1097, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnReadControls)
  ON_BN_CLICKED(1100, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnReadControls)
  ON_BN_CLICKED(1092, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnReadControls)
  ON_BN_CLICKED(1099, &CDlgWaveletBeamformerVlmSrcScn01Prcs::OnReadControls)
END_MESSAGE_MAP()

BOOL CDlgWaveletBeamformerVlmSrcScn01Prcs::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Menu 1059: only the two kernel views act here (the frame refuses menus while a scan runs).
  if (lParam == 0 && !isScanning()) {
    // A zero lParam marks a menu command; control notifications carry their window handle there
    // and go on to the base class.
    const UINT id = LOWORD(wParam);
    if (id == 1117 || id == 1119) {
      // Copies the kernels first, so the view shows the facade's present set. The command counts
      // as handled even when that fails.
      if (setWaveletKernel()) showKernels(id == 1119);
      return TRUE;
    }
  }
  return CDlgWaveletBeamformerVlmSrcScn::OnCommand(wParam, lParam);
}

// Expects setWaveletKernel to have succeeded just before, so that the rows and taps describe the
// matrix that is shown. Without a data processing facade or its filter nothing opens.
void CDlgWaveletBeamformerVlmSrcScn01Prcs::showKernels(bool imaginary) {
  CSrcSnsSpctmPrcsqv* p = m_pPipeline.get();
  if (p == nullptr || m_pDataProc == nullptr) return;
  CMEGFilterqv* filter = m_pDataProc->_01checkInitMEGFilter();
  if (filter == nullptr) return;
  CMMatrix2Dqv& kernels = imaginary ? p->knlImag : p->knlReal;
  filter->showDlgFrqKnlDataView(kernels.getDataPP(), p->knlRows, p->knlTaps,
                                CString(imaginary ? "WBKernel Imaginary" : "WBKernel real"));
}

// Runs at each change of the text, so numbers passed through while typing also go to the dataset's
// selection. An entry that cannot be read leaves selection and window alone.
void CDlgWaveletBeamformerVlmSrcScn01Prcs::OnChangeWindow() {
  if (!handlersLive() || !UpdateData(TRUE)) return;
  if (!takeCurrentData()) return;
  m_pData->setSelect(m_act.start, m_act.end);
  deriveActive();
  showControls();
}

// Changes the dialog's window only. The dataset keeps its selection, and the next loadSettings
// returns to that.
void CDlgWaveletBeamformerVlmSrcScn01Prcs::OnSelectAll() {
  if (!UpdateData(TRUE) || !takeCurrentData()) return;
  m_act.start = 0;
  // The end is an index: 600 samples give 599.
  m_act.end = m_pData->getTotalSample() - 1;
  deriveActive();
  showControls();
}

void CDlgWaveletBeamformerVlmSrcScn01Prcs::OnGetActive() {
  if (!UpdateData(TRUE) || !takeCurrentData()) return;
  m_pData->getSelect(m_act.start, m_act.end);
  deriveActive();
  // Real time ties the slices to the new window length. Accumulation keeps the user's own count
  // and only lifts zero or less to 1.
  if (m_nAlgorithm == 0)
    m_nSourceSlice = m_act.length;
  else if (m_nSourceSlice <= 0)
    m_nSourceSlice = 1;
  showControls();
}

// Recomputes the one dimension passed by reference from its limits and the common step; the other
// two axes keep theirs.
void CDlgWaveletBeamformerVlmSrcScn01Prcs::changeAxis(double minimum, double maximum, INT64& dimension) {
  vlscan::updateGridDimension(minimum, maximum, m_step, dimension);
  showControls();
}

void CDlgWaveletBeamformerVlmSrcScn01Prcs::OnChangeAxisX() {
  if (handlersLive() && UpdateData(TRUE)) changeAxis(m_xMin, m_xMax, m_nx);
}
void CDlgWaveletBeamformerVlmSrcScn01Prcs::OnChangeAxisY() {
  if (handlersLive() && UpdateData(TRUE)) changeAxis(m_yMin, m_yMax, m_ny);
}
void CDlgWaveletBeamformerVlmSrcScn01Prcs::OnChangeAxisZ() {
  if (handlersLive() && UpdateData(TRUE)) changeAxis(m_zMin, m_zMax, m_nz);
}
// The step is shared by the three axes, so here all dimensions are recomputed instead of one.
void CDlgWaveletBeamformerVlmSrcScn01Prcs::OnChangeStep() {
  if (!handlersLive() || !UpdateData(TRUE)) return;
  updateDimensions();
  showControls();
}

// The exchange comes first because applyAlgorithm decides on m_nAlgorithm, which must already hold
// the clicked button.
void CDlgWaveletBeamformerVlmSrcScn01Prcs::OnAlgorithm() {
  if (!UpdateData(TRUE)) return;
  applyAlgorithm();
  showControls();
}

// Records the type only. The kernels in the pipeline stay those of the last copy until
// setWaveletKernel runs.
void CDlgWaveletBeamformerVlmSrcScn01Prcs::OnSelchangeKernel() {
  const int row = choiceOf(m_comboKernel);
  if (row < 0) return;
  m_nKernelType = row;
  if (m_pPipeline) m_pPipeline->kernelKind = row;
}

void CDlgWaveletBeamformerVlmSrcScn01Prcs::OnSetupWave() {
  if (!UpdateData(TRUE)) return;
  takeCurrentData();
  openTimeFrequency(m_nKernelType == 1);
}

void CDlgWaveletBeamformerVlmSrcScn01Prcs::OnCheckWave() {
  if (!UpdateData(TRUE)) return;
  if (setWaveletKernel()) showKernels(false);
}

void CDlgWaveletBeamformerVlmSrcScn01Prcs::OnSelchangePick() {
  const int row = choiceOf(m_comboPick);
  if (row < 0) return;
  m_nPickMethod = row;
  // A true result guarantees the pipeline, which is why it is used without a test of its own.
  if (setupScanKernel()) m_pPipeline->scanAlg[0] = row;
}

void CDlgWaveletBeamformerVlmSrcScn01Prcs::OnSelchangeImageType() {
  const int row = choiceOf(m_comboImageType);
  if (row < 0) return;
  m_nImageType = row;
  if (setupScanKernel()) m_pPipeline->scanAlg[1] = row;
}

// The current filter can be chosen only once the data processing facade holds one. Otherwise the
// option returns to 0, and showing the controls moves the radio button back.
void CDlgWaveletBeamformerVlmSrcScn01Prcs::OnFilterCurrent() {
  if (!UpdateData(TRUE)) return;
  if (m_nFilter == 1 && (m_pDataProc == nullptr || m_pDataProc->megFilter == nullptr)) {
    AfxMessageBox(CString("Please setup filter and process data at least once to check the reliability"), MB_OK);
    m_nFilter = 0;
    showControls();
  }
}

// ---- CDlgWaveletBeamformerVlmSrcScnqv: Check Kernel, Exit and the scan job --------------------

BEGIN_MESSAGE_MAP(CDlgWaveletBeamformerVlmSrcScnqv, CDlgWaveletBeamformerVlmSrcScn01Prcs)
  ON_BN_CLICKED(1025, &CDlgWaveletBeamformerVlmSrcScnqv::OnCheckKernel)
  ON_BN_CLICKED(IDOK, &CDlgWaveletBeamformerVlmSrcScnqv::OnExit)
END_MESSAGE_MAP()

CDlgWaveletBeamformerVlmSrcScnqv::CDlgWaveletBeamformerVlmSrcScnqv(CWnd* parent)
    : CDlgWaveletBeamformerVlmSrcScn01Prcs(parent) {}

// Ends the scan while this class's overrides still exist. In the base destructor virtual calls no
// longer reach makeScanJob or acceptsProgress as defined here.
CDlgWaveletBeamformerVlmSrcScnqv::~CDlgWaveletBeamformerVlmSrcScnqv() { cancelScan(); }

BOOL CDlgWaveletBeamformerVlmSrcScnqv::OnInitDialog() {
  CDlgWaveletBeamformerVlmSrcScn01Prcs::OnInitDialog();
  // Comes after the base call, during which the combo box is attached by the first data exchange.
  // The row number is the kernel type, so the order of the names must match the 0 and 1 that
  // setWaveletKernel tests.
  for (const char* s : {"CWT", "GBT"}) m_comboKernel.AddString(CString(s));
  m_comboKernel.SetCurSel(m_nKernelType);
  fillMethodLists({"LfdPickBeam", "BcmPickBeam"}, {"Pattern Match", "Spatial Filte"});
  return TRUE;
}

// The job holds a plain engine pointer and owns nothing, which is why both destructors cancel the
// scan before the engine goes. An empty function is returned when engine or pipeline is missing.
std::function<int()> CDlgWaveletBeamformerVlmSrcScnqv::makeScanJob() {
  CMEGVlmScnSrcWavBeamqv* engine = m_pEngine.get();
  CSrcSnsSpctmPrcsqv* pipeline = m_pPipeline.get();
  if (engine == nullptr || pipeline == nullptr) return {};
  engine->setSettings(pipeline);
  pipeline->autoConfirm = 1;  // no questions on the worker
  return [engine] { return engine->gridSrcScan(); };
}

// The engine is tested first, so a dialog that has none yet answers false and nothing is
// dereferenced.
bool CDlgWaveletBeamformerVlmSrcScnqv::acceptsProgress() const {
  return m_pEngine && m_pEngine->m_pPipeline != nullptr;
}
