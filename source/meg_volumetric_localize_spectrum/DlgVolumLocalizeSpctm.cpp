// The scan dialog of the spectral volumetric localisation.
#include "source/meg_volumetric_localize_spectrum/DlgVolumLocalizeSpctm.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "analysis/time_frequency/MEGTimeFreqAnalyzFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/meg_cell_assemble_image_spectrum/MEGVlmScnSpctm.h"
#include "source/meg_volumetric_localize_spectrum/MEGSrcScnSpctmFace.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/MEGSpctmSrcPrcs.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <new>

// ---- CDlgVlmSrcSpctmAdvanceSet ----------------------------------------------------------------

CDlgVlmSrcSpctmAdvanceSet::CDlgVlmSrcSpctmAdvanceSet(CWnd* parent) : CDialogEx(IDD, parent) {}

// This moves values only between the controls and the members. The pipeline is reached separately,
// by loadSettings on the way in and applyPending on the way out, so reading the controls can't
// disturb a scan.
void CDlgVlmSrcSpctmAdvanceSet::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Check(pDX, 16010, m_bSourcePhaseMatch);
  DDX_Check(pDX, 16011, m_bKeepSourceMoment);
  DDX_Text(pDX, 1048, m_dFactor);
}

// Only the members are filled; the caller has to follow with UpdateData(FALSE), as OnAdvancedSet
// does, before the user sees the values.
void CDlgVlmSrcSpctmAdvanceSet::loadSettings() {
  if (m_pPipeline == nullptr) return;
  m_bSourcePhaseMatch = m_pPipeline->sourcePhaseMatch;
  m_dFactor = m_pPipeline->phaseFactor;
  m_bKeepSourceMoment = m_pPipeline->keepSourceMoment;
}

void CDlgVlmSrcSpctmAdvanceSet::OnOK() {
  // When a control can't be read, the base OnOK isn't reached, so the dialog stays open and no
  // values are marked as pending.
  if (!UpdateData(TRUE)) return;
  // A running scan reads these settings: they wait in the dialog until it has ended.
  m_bPending = m_pPipeline != nullptr;
  // Without an owner, or with an idle one, the values go to the pipeline at once. Otherwise
  // m_bPending stays set, and CDlgVolumLocalizeSpctm::loadSettings calls applyPending again when
  // isScanning() is false.
  if (m_pOwner == nullptr || !m_pOwner->isScanning()) applyPending();
  CDialogEx::OnOK();
}

void CDlgVlmSrcSpctmAdvanceSet::applyPending() {
  if (!m_bPending || m_pPipeline == nullptr) return;
  // Clearing the flag makes the write happen once per OK. Later calls from loadSettings then leave
  // alone what the pipeline has received since, such as the phase match that checkScanSettings
  // switches off.
  m_bPending = false;
  m_pPipeline->sourcePhaseMatch = m_bSourcePhaseMatch;
  m_pPipeline->keepSourceMoment = m_bKeepSourceMoment;
  m_pPipeline->phaseFactor = m_dFactor;
}

// ---- CDlgVolumLocalizeSpctm: state and settings ----------------------------------------------

CDlgVolumLocalizeSpctm::CDlgVolumLocalizeSpctm(CWnd* parent)
    : CDlgVolumSpctmWindowScan(IDD, CommonIds{}, parent) {
  m_strInfo = CString("Spectral Data - volumetrical source estimation");
  m_strDone = CString("Spectral Data: volumetrical estimation is done!");
  m_strPreparing = CString("Preparing for imaging funcitonal activity, please wait...");
  m_scanIds.start = 1082;
  m_scanIds.stop = 1081;
  m_scanIds.exit = IDOK;
  m_bStartSaysCheckParameters = false;  // a refused Start shows only the check's own messages
  // A new control whose handler writes to the pipeline or to a spectrogram must be added to this
  // list, because the worker uses the same objects. Stop (1081) stays out of it, as it has to work
  // during a scan.
  m_scanIds.locked = {1103, 1087, 1076, 1085, 1086, 1077, 1049, 1051, 1055, 1015, 1018, 1050, 1052,
                      1044, 1043, 1047, 16011, 1045, 1079, 1093, 1092, 1096, 1030, 1031, 1033, 1034,
                      1035, 1036, 1037, 1068, 1070, 1080, 1057, 1064, 1066, 1074, 1075, 1090};
  // Row 2 is the third entry of the pick list that OnInitDialog fills. The value holds until
  // loadSettings finds a pipeline and takes over its scanKind.
  m_nPickMethod = 2;
}

// The job holds raw pointers and the pipeline's infDialog points at this dialog, so the scan has
// to end before the members are destroyed.
CDlgVolumLocalizeSpctm::~CDlgVolumLocalizeSpctm() { cancelScan(); }

int CDlgVolumLocalizeSpctm::dataTypeRow(int pipelineType) {
  switch (pipelineType) {
    case CMEGSpctmSrcPrcsqv::kReal: return 0;
    case CMEGSpctmSrcPrcsqv::kImag: return 1;
    case CMEGSpctmSrcPrcsqv::kMagnitude: return 2;
    case CMEGSpctmSrcPrcsqv::kRealImag: return 3;
    default: return -1;
  }
}

int CDlgVolumLocalizeSpctm::pipelineDataType(int row) {
  // The order must match the cases of dataTypeRow and the strings added in OnInitDialog. Row 3,
  // for example, is "Real&Imag", gives kRealImag here, and dataTypeRow turns that back into 3.
  static const int types[4] = {CMEGSpctmSrcPrcsqv::kReal, CMEGSpctmSrcPrcsqv::kImag, CMEGSpctmSrcPrcsqv::kMagnitude,
                               CMEGSpctmSrcPrcsqv::kRealImag};
  return row >= 0 && row < 4 ? types[row] : -1;
}

void CDlgVolumLocalizeSpctm::DoDataExchange(CDataExchange* pDX) {
  // The guard is constructed before the base call and lives to the end of the function, so it
  // spans the base class's fields as well as the ones below.
  CShowingGuard guard(*this, pDX);
  CDlgVolumSpctmWindowScan::DoDataExchange(pDX);
  DDX_Text(pDX, 16012, m_strSpectralInfo);
  DDX_Text(pDX, 1084, m_strCtlCaption);
  // The first three ids are the left column of the control window and the last three the right
  // one, so the array order has to follow the layout of m_ctl. The edits are read-only; handlers
  // change m_ctl and the exchange shows it.
  const int ctl[6] = {1016, 1026, 1028, 1053, 1054, 1029};
  for (int i = 0; i < 6; ++i) DDX_Text(pDX, ctl[i], m_ctl[i]);
  DDX_Check(pDX, 1079, m_bComputeControl);
  DDX_Check(pDX, 1093, m_bComputeActCtlMix);
  DDX_Check(pDX, 1092, m_bMultiTrialSum);
}

// Callers use kind 0 as the active and kind 1 as the control spectrogram; OnCheckWindow also goes
// through kind 2. The result can be null even with a trial, so each caller tests it before use.
CSpctmTrialqv* CDlgVolumLocalizeSpctm::spectrogram(int kind) const {
  return m_pTrial != nullptr ? m_pTrial->getSpctmTrial(false, kind) : nullptr;
}

void CDlgVolumLocalizeSpctm::windowFrom(const CSpctmTrialqv* s, INT64 w[6], bool wholeWhenSingle) {
  // Both axes share one six-element array: each call gets a pointer to the start entry of its own
  // axis, so the k... indices and what axisWindow writes from there have to agree.
  vlspctm::axisWindow(s->m_selTimeBegin, s->m_selTimeEnd, s->getTrialSpctmTimePt(), wholeWhenSingle, &w[kTimeStart]);
  vlspctm::axisWindow(s->m_selFreqBegin, s->m_selFreqEnd, s->getTrialSpctmFreqPt(), wholeWhenSingle, &w[kFreqStart]);
}

void CDlgVolumLocalizeSpctm::takeFigures(const CSpctmTrialqv* s) {
  // The braced list is matched by position, so a change in the order of the base class's figures
  // has to be repeated here.
  CDlgVolumSpctmWindowScan::takeFigures({s->getTrialSpctmTimePt(), s->getTrialSpctmFreqPt(), s->m_goodTrialsOnly,
                                         s->m_trialFilter, s->m_trialCount, s->m_analysisFlag[0], s->m_analysisFlag[1],
                                         s->m_chnlCount});
}

// Besides Check Kernel's kind of preparation, this runs on each change of pick method or image
// type and on Get Spectral. Each successful run also resets the region settings held by the
// pipeline.
bool CDlgVolumLocalizeSpctm::setupScanKernel() {
  CWaitCursor wait;
  if (m_pSetup == nullptr) return false;
  m_pSetup->setupSSS();
  // The pointer is fetched again after each setupSSS and not kept from before. On failure it
  // becomes null, which the other methods take as "no pipeline yet".
  m_pPipeline = m_pSetup->getSSSact(0);
  if (m_pPipeline == nullptr) {
    AfxMessageBox(CString("Initializing spectral source scan kernel error!"), MB_OK);
    return false;
  }
  m_pPipeline->getFwd(true);
  m_pPipeline->getInvSpctm(true);
  m_pPipeline->getSamSettings(true);
  m_pPipeline->resetSamSettings();
  return true;
}

// With algorithm 0 the slice count must equal the active time length; otherwise the length is only
// an upper limit. For a window of 10 to 19 the length is 10: 5 slices become 10 under algorithm 0
// but stay 5 under another, while 12 become 10 in both cases.
bool CDlgVolumLocalizeSpctm::syncSourceSlices(bool fromWindow) {
  // Start and end are both inside the window, hence the added one.
  if (fromWindow) m_act[kTimeLength] = m_act[kTimeEnd] - m_act[kTimeStart] + 1;
  bool changed = false;
  if (m_nAlgorithm == 0 ? m_nSourceSlice != m_act[kTimeLength] : m_nSourceSlice > m_act[kTimeLength]) {
    m_nSourceSlice = m_act[kTimeLength];
    changed = true;
  }
  // An empty or reversed window gives a length of zero or less, so the count is raised to 1 here.
  // That counts as a change, and checkScanSettings then refuses the Start.
  if (m_nSourceSlice <= 0) {
    m_nSourceSlice = 1;
    changed = true;
  }
  return !changed;
}

int CDlgVolumLocalizeSpctm::loadSettings() {
  // Advanced settings accepted during a scan reach the pipeline once it has ended.
  if (m_pAdvanced && !isScanning()) m_pAdvanced->applyPending();
  SetWindowText(m_strInfo);
  takeCurrentData();
  if (CSpctmTrialqv* a = spectrogram(0)) {
    windowFrom(a, m_act, true);
    // The control window is also preset from the active spectrogram. The control spectrogram's own
    // selection is read only on request, in OnGetControl.
    windowFrom(a, m_ctl, true);
    takeFigures(a);
    m_strCtlCaption = controlCaption(a->getTrialSpctmTimePt() - 1, a->getTrialSpctmFreqPt() - 1);
  } else {
    m_strActCaption = activeCaption(0, 0);
    m_strCtlCaption = controlCaption(0, 0);
  }
  // The pipeline's values replace the dialog's. With no pipeline the members keep what they had,
  // so the defaults stay visible.
  if (CMEGSpctmSrcPrcsqv* p = m_pPipeline) {
    m_nPickMethod = p->scanKind;
    m_nImageType = p->imageType;
    m_nDataType = dataTypeRow(p->dataType);
    m_nAlgorithm = p->accumulate;
    m_nVoxelItems = p->valuesPerVoxel;
    m_nSourceSlice = p->srcTimeSlices;
    m_bComputeControl = p->computeControl;
    m_bComputeActCtlMix = p->computeActCtl;
    loadRegion(p->getSamSettings(false));
  }
  loadLists(m_pData != nullptr && m_pTrial != nullptr);
  // An unknown pipeline type has given row -1, and SetCurSel(-1) leaves the list with nothing
  // selected.
  m_comboDataType.SetCurSel(m_nDataType);
  return showLoaded();
}

// The result is 0 only when the controls can't be read. A missing pipeline still gives 1, so
// checkScanSettings has to test for it separately.
int CDlgVolumLocalizeSpctm::storeSettings() {
  if (!UpdateData(TRUE)) return 0;
  takeCurrentData();
  // The windows go through the spectrograms' clamping setters: a window of the active
  // spectrogram never reaches past a smaller control spectrogram.
  if (CSpctmTrialqv* a = spectrogram(0)) {
    a->setTrialSpctmSelectTimeFreqBB(m_act[kTimeStart], m_act[kFreqStart]);
    a->setTrialSpctmSelectTimeFreqEE(m_act[kTimeEnd], m_act[kFreqEnd]);
  }
  if (CSpctmTrialqv* c = spectrogram(1)) {
    c->setTrialSpctmSelectTimeFreqBB(m_ctl[kTimeStart], m_ctl[kFreqStart]);
    c->setTrialSpctmSelectTimeFreqEE(m_ctl[kTimeEnd], m_ctl[kFreqEnd]);
  }
  // The data type isn't among the values written below: OnSelchangeDataType puts it into the
  // pipeline at the moment of selection.
  if (CMEGSpctmSrcPrcsqv* p = m_pPipeline) {
    p->dataSets = m_pDataSets;
    writeTrialChoice(*p);
    p->sumTrialIndex = m_nStoringTrial;
    for (int i = 0; i < 6; ++i) {
      p->activeSelect[i] = m_act[i];
      p->controlSelect[i] = m_ctl[i];
    }
    p->scanKind = m_nPickMethod;
    p->setSpctmSrcScanImgType(m_nImageType);
    p->accumulate = m_nAlgorithm;
    p->srcTimeSlices = m_nSourceSlice;
    p->valuesPerVoxel = m_nVoxelItems;
    p->computeControl = m_bComputeControl;
    p->computeActCtl = m_bComputeActCtlMix;
    CVolumSourcImagqv* image = p->getSamSettings(true);
    storeRegion(image);
    // Points and frequency limits come from the spectrograms, after the setters above have stored
    // the windows there. A missing control spectrogram leaves the image's control entries
    // untouched.
    if (image != nullptr && m_pData != nullptr) {
      if (CSpctmTrialqv* a = spectrogram(0)) {
        storeWindowPoints(image, false, a->m_winBegin, a->m_winEnd);
        a->getSpctmFreqRangeHz(image->actFreqHz[0], image->actFreqHz[1]);
      }
      if (CSpctmTrialqv* c = spectrogram(1)) {
        storeWindowPoints(image, true, c->m_winBegin, c->m_winEnd);
        c->getSpctmFreqRangeHz(image->ctlFreqHz[0], image->ctlFreqHz[1]);
      }
    }
    // The worker's own text: nothing the pipeline writes is read here outside its messages.
    p->infDialog = this;
    p->infText = scanInfoText();
  } else {
    updateDimensions();
  }
  showControls();
  return 1;
}

// The checks run in order and stop at the first failure; 0 refuses the Start and 1 lets it go on.
// storeSettings has to come before the pipeline's own checks, which work on the values it has just
// written.
int CDlgVolumLocalizeSpctm::checkScanSettings() {
  // A corrected slice count is shown and the Start refused, so that the user sees the new number
  // before a scan runs with it.
  if (!syncSourceSlices()) {
    showControls();
    AfxMessageBox(CString("Wrong parameters, please check and try again!"), MB_OK);
    return 0;
  }
  if (!storeSettings()) return 0;
  if (!checkMultiTrialCounts()) return 0;
  auto refuse = [](const char* text) {
    AfxMessageBox(CString(text), MB_OK);
    return 0;
  };
  if (!checkWindowLengths(m_act)) return 0;
  if (m_bComputeControl) {
    if (!checkWindowLengths(m_ctl)) return 0;
    // Only the lengths have to agree, not the positions. An active window of 10 to 19 goes with a
    // control window of 30 to 39, as both have 10 points, but not with 30 to 40, which has 11.
    if (m_ctl[kTimeLength] != m_act[kTimeLength] || m_ctl[kFreqLength] != m_act[kFreqLength])
      return refuse("The size for active (act-ctl) and control selection must be equal");
  }
  CMEGSpctmSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  if (!p->checkSrcSlices() || !p->checkMEGDataSpctmSelect4srcScan()) return 0;
  if (p->sourcePhaseMatch && p->dataType == CMEGSpctmSrcPrcsqv::kMagnitude) {
    // The phase match is switched off along with the refusal, so the next Start isn't stopped by
    // the same clash unless the option is set again.
    p->sourcePhaseMatch = 0;
    return refuse("Phase match and phase-data source scan can not be selected simutaneously!");
  }
  return 1;
}

int32_t* CDlgVolumLocalizeSpctm::autoConfirmFlag() { return m_pPipeline != nullptr ? &m_pPipeline->autoConfirm : nullptr; }

// The engine's report is handed on only when it says that the scan was stopped; any other text, or
// no engine, gives no value.
std::optional<CString> CDlgVolumLocalizeSpctm::stoppedReport() const {
  CMEGVlmScnSpctmqv* engine = m_pSetup != nullptr ? m_pSetup->getEngine() : nullptr;
  if (engine != nullptr && vlspctm::saysStopped(engine->report)) return engine->report;
  return std::nullopt;
}

// ---- CDlgVolumLocalizeSpctm01Prcs: data, window and option handlers ----------------------------

BEGIN_MESSAGE_MAP(CDlgVolumLocalizeSpctm01Prcs, CDlgVolumLocalizeSpctm)
  ON_CBN_SELCHANGE(1087, &CDlgVolumLocalizeSpctm01Prcs::OnSelchangeDataType)
  ON_CBN_SELCHANGE(1064, &CDlgVolumLocalizeSpctm01Prcs::OnSelchangePick)
  ON_CBN_SELCHANGE(1066, &CDlgVolumLocalizeSpctm01Prcs::OnSelchangeImageType)
  ON_BN_CLICKED(1049, &CDlgVolumLocalizeSpctm01Prcs::OnComputeCwt)
  ON_BN_CLICKED(1051, &CDlgVolumLocalizeSpctm01Prcs::OnComputeGabor)
  ON_BN_CLICKED(1055, &CDlgVolumLocalizeSpctm01Prcs::OnGetSpectral)
  ON_BN_CLICKED(1044, &CDlgVolumLocalizeSpctm01Prcs::OnSelectAll)
  ON_BN_CLICKED(1043, &CDlgVolumLocalizeSpctm01Prcs::OnGetActive)
  ON_BN_CLICKED(1047, &CDlgVolumLocalizeSpctm01Prcs::OnGetControl)
  ON_BN_CLICKED(1045, &CDlgVolumLocalizeSpctm01Prcs::OnMatchActCtl)
  ON_BN_CLICKED(16011, &CDlgVolumLocalizeSpctm01Prcs::OnCheckWindow)
  ON_EN_CHANGE(1050, &CDlgVolumLocalizeSpctm01Prcs::OnChangeFrequency)
  ON_EN_CHANGE(1052, &CDlgVolumLocalizeSpctm01Prcs::OnChangeFrequency)
  ON_EN_CHANGE(1015, &CDlgVolumLocalizeSpctm01Prcs::OnChangeTime)
  ON_EN_CHANGE(1018, &CDlgVolumLocalizeSpctm01Prcs::OnChangeTime)
  ON_BN_CLICKED(1079, &CDlgVolumLocalizeSpctm01Prcs::OnReadControls)
  ON_BN_CLICKED(1093, &CDlgVolumLocalizeSpctm01Prcs::OnReadControls)
  ON_BN_CLICKED(1092, &CDlgVolumLocalizeSpctm01Prcs::OnReadControls)
  ON_BN_CLICKED(1074, &CDlgVolumLocalizeSpctm01Prcs::OnSetup)
END_MESSAGE_MAP()

BOOL CDlgVolumLocalizeSpctm01Prcs::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Menu 1059: only the forward and inverse settings act here (the frame refuses menus while a
  // scan runs).
  if (lParam == 0 && !isScanning() && m_pPipeline != nullptr) {
    // An lParam of 0 marks a menu or accelerator command and not a control's notification. Ids
    // other than the two below go on to the base class.
    const UINT id = LOWORD(wParam);
    if (id == 1116) {
      m_pPipeline->showDlgFwd4SnsSpctm();
      return TRUE;
    }
    if (id == 1120) {
      m_pPipeline->showDlgInvs4SnsSpctm();
      return TRUE;
    }
  }
  return CDlgVolumLocalizeSpctm::OnCommand(wParam, lParam);
}

void CDlgVolumLocalizeSpctm01Prcs::OnSelchangeDataType() {
  const int row = choiceOf(m_comboDataType);
  if (row < 0) return;
  m_nDataType = row;
  if (m_pPipeline != nullptr) m_pPipeline->dataType = pipelineDataType(row);
}

void CDlgVolumLocalizeSpctm01Prcs::OnSelchangePick() {
  const int row = choiceOf(m_comboPick);
  if (row < 0) return;
  m_nPickMethod = row;
  // The kernel is set up first because that call fetches m_pPipeline anew. If it fails, the choice
  // still stays in m_nPickMethod, and storeSettings writes it once there is a pipeline.
  if (setupScanKernel()) m_pPipeline->scanKind = row;
}

void CDlgVolumLocalizeSpctm01Prcs::OnSelchangeImageType() {
  const int row = choiceOf(m_comboImageType);
  if (row < 0) return;
  m_nImageType = row;
  if (setupScanKernel()) m_pPipeline->imageType = row;
}

void CDlgVolumLocalizeSpctm01Prcs::OnGetSpectral() {
  if (!setupScanKernel()) return;
  takeCurrentData();
  // The selection mode has to be in the pipeline before the search for the first trial, which is a
  // call on that same pipeline.
  m_pPipeline->trialSelectMode = m_nSelectType;
  if (!m_pPipeline->findFirstTrl4SrcScan(m_pDataSets, m_pData, m_pTrial)) return;
  CSpctmTrialqv* a = spectrogram(0);
  if (a == nullptr) return;
  m_bGoodTrials = a->m_goodTrialsOnly;
  m_bGoodChannel = a->m_analysisFlag[0];
  m_bReference = a->m_analysisFlag[1];
  // %I64d reads a 64-bit argument, and a variadic call doesn't convert to it, so the frequency
  // count is widened by hand.
  m_strSpectralInfo.Format("Sensor:%I64d;Time:%I64d;Freq:%I64d", a->m_chnlCount, a->getTrialSpctmTimePt(),
                           static_cast<INT64>(a->getTrialSpctmFreqPt()));
  showControls();
}

CSpctmTrialqv* CDlgVolumLocalizeSpctm01Prcs::readActiveSpectrogram() {
  if (!UpdateData(TRUE)) return nullptr;
  takeCurrentData();
  CSpctmTrialqv* a = spectrogram(0);
  if (a == nullptr) AfxMessageBox(CString("No spectral data!!, Please Compute CWT or Gabor!"), MB_OK);
  return a;
}

void CDlgVolumLocalizeSpctm01Prcs::OnSelectAll() {
  CSpctmTrialqv* a = readActiveSpectrogram();
  if (a == nullptr) return;
  selectWholeActive(a->getTrialSpctmTimePt(), a->getTrialSpctmFreqPt());
  takeFigures(a);
  // The active window is copied to the control window only when a control spectrogram exists,
  // while the caption shows that spectrogram's own last indices, such as 499 for 500 time points.
  if (CSpctmTrialqv* c = spectrogram(1)) {
    m_strCtlCaption = controlCaption(c->getTrialSpctmTimePt() - 1, c->getTrialSpctmFreqPt() - 1);
    for (int i = 0; i < 6; ++i) m_ctl[i] = m_act[i];
  }
  showControls();
}

void CDlgVolumLocalizeSpctm01Prcs::OnGetActive() {
  CSpctmTrialqv* a = readActiveSpectrogram();
  if (a == nullptr) return;
  windowFrom(a, m_act, false);
  for (int i = 0; i < 6; ++i) m_ctl[i] = m_act[i];
  // Algorithm 0 needs one slice for each time point, so the count follows the new window at once;
  // other algorithms keep the user's number.
  if (m_nAlgorithm == 0) m_nSourceSlice = m_act[kTimeLength];
  takeFigures(a);
  showControls();
}

void CDlgVolumLocalizeSpctm01Prcs::OnGetControl() {
  if (!UpdateData(TRUE)) return;
  // The two messages tell two cases apart: no current data at all, and data whose spectra were
  // computed without a control window.
  if (!takeCurrentData()) {
    AfxMessageBox(CString("No spectral data!!, Please Compute CWT or Gabor!"), MB_OK);
    return;
  }
  CSpctmTrialqv* c = spectrogram(1);
  if (c == nullptr) {
    AfxMessageBox(CString("No control-spectral data!!, Please select the control time-window during Computing CWT "
                          "or Gabor!"),
                  MB_OK);
    return;
  }
  windowFrom(c, m_ctl, false);
  m_strCtlCaption = controlCaption(c->getTrialSpctmTimePt() - 1, c->getTrialSpctmFreqPt() - 1);
  showControls();
}

void CDlgVolumLocalizeSpctm01Prcs::OnMatchActCtl() {
  if (!UpdateData(TRUE)) return;
  takeCurrentData();
  if (spectrogram(0) != nullptr && spectrogram(1) != nullptr)
    for (int i = 0; i < 6; ++i) m_ctl[i] = m_act[i];
  showControls();
}

void CDlgVolumLocalizeSpctm01Prcs::writeActiveSelection(CSpctmTrialqv* s) {
  s->setTrialSpctmSelectTimeFreqBB(m_act[kTimeStart], m_act[kFreqStart]);
  s->setTrialSpctmSelectTimeFreqEE(m_act[kTimeEnd], m_act[kFreqEnd]);
}

void CDlgVolumLocalizeSpctm01Prcs::OnCheckWindow() {
  if (!UpdateData(TRUE)) return;
  takeCurrentData();
  // The active window goes into each spectrogram that exists, the control one included. The
  // dialog's own numbers aren't read back here, unlike in applyActiveWindow.
  for (int kind = 0; kind < 3; ++kind)
    if (CSpctmTrialqv* s = spectrogram(kind)) writeActiveSelection(s);
}

bool CDlgVolumLocalizeSpctm01Prcs::applyActiveWindow() {
  // Filling an edit from the program also sends EN_CHANGE, so this can be entered while the dialog
  // is showing its values; handlersLive() is therefore asked before the controls are read.
  if (!handlersLive() || !UpdateData(TRUE)) return false;
  takeCurrentData();
  CSpctmTrialqv* a = spectrogram(0);
  if (a == nullptr) return false;
  writeActiveSelection(a);
  // The lengths come from what the spectrogram stored, not from what was typed. If its setters cut
  // an end of 120 back to 99, a start of 90 gives a time length of 10 and not 31.
  setActiveLengths(a->m_selTimeBegin, a->m_selTimeEnd, a->m_selFreqBegin, a->m_selFreqEnd);
  return true;
}

void CDlgVolumLocalizeSpctm01Prcs::OnChangeFrequency() {
  if (applyActiveWindow()) showControls();
}

// Unlike a frequency change, a time change can also move the slice count, which depends on the
// active time length.
void CDlgVolumLocalizeSpctm01Prcs::OnChangeTime() {
  if (!applyActiveWindow()) return;
  syncSourceSlices(false);  // against the clamped length, which the dialog shows
  showControls();
}

void CDlgVolumLocalizeSpctm01Prcs::OnSetup() {
  if (m_pSetup != nullptr) m_pSetup->setupSSS();
}

// ---- CDlgVolumLocalizeSpctmqv: Check Kernel, Advanced Set, Exit and the scan job ---------------

BEGIN_MESSAGE_MAP(CDlgVolumLocalizeSpctmqv, CDlgVolumLocalizeSpctm01Prcs)
  ON_BN_CLICKED(1090, &CDlgVolumLocalizeSpctmqv::OnCheckKernel)
  ON_BN_CLICKED(1075, &CDlgVolumLocalizeSpctmqv::OnAdvancedSet)
  ON_BN_CLICKED(IDOK, &CDlgVolumLocalizeSpctmqv::OnExit)
END_MESSAGE_MAP()

CDlgVolumLocalizeSpctmqv::CDlgVolumLocalizeSpctmqv(CWnd* parent) : CDlgVolumLocalizeSpctm01Prcs(parent) {}

// Cancelling here, before the base destructor does it again, ends the scan while this class's
// overrides, such as acceptsProgress, are still in force. The advanced window has no parent to
// destroy it, so it is closed before its object is deleted.
CDlgVolumLocalizeSpctmqv::~CDlgVolumLocalizeSpctmqv() {
  cancelScan();
  if (m_pAdvanced) m_pAdvanced->DestroyWindow();
}

BOOL CDlgVolumLocalizeSpctmqv::OnInitDialog() {
  CDlgVolumLocalizeSpctm01Prcs::OnInitDialog();
  // The strings are added in the row order of pipelineDataType; the selection follows afterwards
  // because an empty list can't hold one.
  for (const char* s : {"Real Data", "Imag Data", "Power/Phase", "Real&Imag"}) m_comboDataType.AddString(CString(s));
  m_comboDataType.SetCurSel(m_nDataType);
  fillMethodLists({"LfdPickBeam", "BcmPickBeam", "BcmPickCxC"}, {"Pattern Match", "Spatial Filter"});
  return TRUE;
}

void CDlgVolumLocalizeSpctmqv::OnAdvancedSet() {
  if (!m_pAdvanced) {
    // The dialog is modeless, made on first use and kept for later. It becomes a member only after
    // Create has succeeded, so a failed attempt leaves nothing behind and the next click tries
    // again.
    auto dialog = std::make_unique<CDlgVlmSrcSpctmAdvanceSet>();
    if (!dialog->Create(CDlgVlmSrcSpctmAdvanceSet::IDD, nullptr)) return;
    m_pAdvanced = std::move(dialog);
  }
  // The pipeline pointer is renewed at each opening, since setupScanKernel may have fetched it
  // after the dialog was made.
  m_pAdvanced->m_pPipeline = m_pPipeline;
  m_pAdvanced->m_pOwner = this;
  m_pAdvanced->ShowWindow(SW_SHOW);
  m_pAdvanced->loadSettings();
  m_pAdvanced->UpdateData(FALSE);
  m_pAdvanced->SetForegroundWindow();
}

// An empty function means that there is nothing to run: no set-up object, a busy one, or no engine
// or pipeline. Everything the worker needs is written before the job is returned.
std::function<int()> CDlgVolumLocalizeSpctmqv::makeScanJob() {
  if (m_pSetup == nullptr || m_pSetup->m_bBusy) return {};
  CMEGVlmScnSpctmqv* engine = m_pSetup->getEngine();
  CMEGSpctmSrcPrcsqv* pipeline = m_pSetup->getSSSact(0);
  if (engine == nullptr || pipeline == nullptr) return {};
  engine->setSettings(pipeline);
  pipeline->infDialog = this;
  pipeline->infText = scanInfoText();
  pipeline->autoConfirm = 1;  // no questions on the worker
  std::atomic<int32_t>* stop = &stopFlag();
  // The job captures raw pointers, so the engine and the stop flag must outlive it. The bridge
  // joins the dialog's flag to engine->stop, and the result of gridSrcScan is passed back through
  // it.
  return [engine, stop] { return vlspctm::runWithStopBridge(*stop, engine->stop, [engine] { return engine->gridSrcScan(); }); };
}

bool CDlgVolumLocalizeSpctmqv::acceptsProgress() const {
  // The engine has settings once makeScanJob has called setSettings; before that, progress
  // messages aren't accepted.
  return m_pSetup != nullptr && m_pSetup->getEngine() != nullptr && m_pSetup->getEngine()->getSettings() != nullptr;
}

