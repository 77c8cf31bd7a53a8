// The scan dialog of the spectral cross-channel volumetric localisation.
#include "source/meg_volumetric_localize_spectrum_cxc/DlgVolumLocalizeSpctmCxC.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "analysis/time_frequency/MEGTimeFreqAnalyzFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/meg_cell_assemble_image_spectrum_cxc/MEGVlmScanSpctmCxC.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_cxc/MEGSpctmCxCSrcPrcs.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <new>

// Connects the controls of the cross-channel scan to a pipeline, which holds the settings, and an
// engine, which runs the scan with a plain pointer to that pipeline. setupScanKernel() makes both,
// loadSettings() fills the controls from the trial's spectra and the pipeline, and storeSettings()
// writes them back. Before a scan checkScanSettings() stores and tests the values, then
// makeScanJob() hands the base class the work to run. The handlers refresh the current trial
// first, because the spectra they use belong to it.
CDlgVolumLocalizeSpctmCxCqv::CDlgVolumLocalizeSpctmCxCqv(CWnd* parent)
    : CDlgVolumSpctmWindowScan(IDD, CommonIds{}, parent) {
  m_strInfo = CString("Spectral Data - volumetrical source estimation");
  m_strDone = CString("Spectral Data: Volumetrical  estimation is done!");
  m_strPreparing = CString("Preparing for imaging funcitonal activity, please wait...");
  m_scanIds.start = 1082;
  m_scanIds.stop = 1081;
  m_scanIds.exit = IDOK;
  m_bStartSaysCheckParameters = false;  // a refused Start shows only the check's own messages
  m_scanIds.locked = {1103, 1105, 1088, 1087, 1076, 1085, 1086, 1077, 1049, 1051, 1053, 1015, 1018, 1050, 1052,
                      1044, 1043, 1045, 10001, 10002, 1092, 1096, 1030, 1031, 1033, 1034, 1035, 1036, 1037,
                      1068, 1070, 1080, 1057, 1064, 1066, 1074, 1090};
}

// The order matters: the scan is ended first because its job holds plain pointers to the engine
// and the stop flag, and the engine goes before the pipeline it points to.
CDlgVolumLocalizeSpctmCxCqv::~CDlgVolumLocalizeSpctmCxCqv() {
  cancelScan();
  m_pEngine.reset();
  m_pPipeline.reset();
}

// Turns a row of the "CxC Type" list into the pipeline's operator, for example row 4
// ("Covarience") into 8. An index outside the list gives -1, which setupScanKernel() doesn't
// store.
int CDlgVolumLocalizeSpctmCxCqv::cxcOperatorCode(int row) {
  // "Add-Sub", "Add-Time", "Add All", "Sub All", "Covarience", "Correlation" in the pipeline's
  // operator codes: the rows taken as codes would fit covariance or correlation spectra with
  // difference or sum lead fields, and "Add-Sub" (code 0) would refuse every scan.
  static const int codes[6] = {1, 7, 5, 3, 8, 9};
  return row >= 0 && row < 6 ? codes[row] : -1;
}

// Null is allowed and counts as no data, so callers can pass the result of spectra() directly.
bool CDlgVolumLocalizeSpctmCxCqv::holdsData(const CSpctmTrlCCDataqv* cc) {
  return cc != nullptr && cc->spctmCC != nullptr && cc->trialSpctmTimePt > 0 && cc->trialSpctmFreqPt > 0;
}

void CDlgVolumLocalizeSpctmCxCqv::DoDataExchange(CDataExchange* pDX) {
  // Declared first so that it covers the base class's exchange as well. Writing an edit raises
  // EN_CHANGE just as typing does, and OnChangeWindow() has to tell the two apart.
  CShowingGuard guard(*this, pDX);
  CDlgVolumSpctmWindowScan::DoDataExchange(pDX);
  DDX_Control(pDX, 1105, m_comboCxCType);
  DDX_Control(pDX, 1088, m_comboClass);
  DDX_Check(pDX, 1092, m_bMultiTrialSum);
  DDX_Text(pDX, 10000, m_strFreqInfo);
  DDX_Check(pDX, 10001, m_bPhaseMatch);
  DDX_Text(pDX, 10002, m_dPhaseFactor);
}

BOOL CDlgVolumLocalizeSpctmCxCqv::OnInitDialog() {
  CDlgVolumSpctmWindowScan::OnInitDialog();
  // The order of the strings is part of the logic. A class row is the index given to spectra(), a
  // CxC row goes through cxcOperatorCode(), and the pick and image rows are stored in the pipeline
  // unchanged.
  for (const char* s : {"Active", "Control", "Mix Act-Ctl"}) m_comboClass.AddString(CString(s));
  for (const char* s : {"Real Data", "Imag Data", "Power/Phase", "Real&Imag"}) m_comboDataType.AddString(CString(s));
  for (const char* s : {"Add-Sub", "Add-Time", "Add All", "Sub All", "Covarience", "Correlation"})
    m_comboCxCType.AddString(CString(s));
  m_comboClass.SetCurSel(m_nClass);
  m_comboDataType.SetCurSel(m_nDataType);
  m_comboCxCType.SetCurSel(m_nCxCType);
  fillMethodLists({"LfdPickBeam", "BcmPickBeam"}, {"Pattern Match", "Spatial Filter"});
  m_comboModality.SetCurSel(m_nParadigm);
  return TRUE;
}

// cls is 0 for active, 1 for control and 2 for the mix, as in the class list. Nothing is created:
// without a trial or its cross-channel data the result is null, and callers must test for it.
CSpctmTrlCCDataqv* CDlgVolumLocalizeSpctmCxCqv::spectra(int cls) const {
  CMEGSpctmCCDataFaceqv* face = m_pTrial != nullptr ? m_pTrial->getTrlSpctmCCDataFace(0) : nullptr;
  return face != nullptr ? face->getCCSpctmTrlData4Class(false, cls) : nullptr;
}

// Refreshes m_pData, m_pTrial and m_pCC, and fails when the trial has no spectra of the class
// shown in the list. storeSettings() then refuses, even if the other classes have data.
bool CDlgVolumLocalizeSpctmCxCqv::updateCurrentData() {
  takeCurrentData();  // the trial opened: its cross spectra are read
  m_pCC = spectra(m_nClass);
  return m_pData != nullptr && m_pTrial != nullptr && m_pCC != nullptr;
}

void CDlgVolumLocalizeSpctmCxCqv::takeFigures(const CSpctmTrlCCDataqv* cc) {
  CDlgVolumSpctmWindowScan::takeFigures({cc->trialSpctmTimePt, cc->trialSpctmFreqPt, cc->goodTrialsOnly,
                                         cc->recordedTrials, cc->spctmTrialCount, cc->goodChnlOnly, cc->withReference,
                                         cc->spctmChnlCount});
}

// Each call fills three neighbouring entries of m_act: start, end and length. wholeWhenSingle is
// true on loading, where one point counts as no selection, and false for "Get Active", which shows
// the selection as it is.
void CDlgVolumLocalizeSpctmCxCqv::windowFrom(const CSpctmTrlCCDataqv* cc, bool wholeWhenSingle) {
  vlspctm::axisWindow(cc->selTimeBegin, cc->selTimeEnd, cc->trialSpctmTimePt, wholeWhenSingle, &m_act[kTimeStart]);
  vlspctm::axisWindow(cc->selFreqBegin, cc->selFreqEnd, cc->trialSpctmFreqPt, wholeWhenSingle, &m_act[kFreqStart]);
}

void CDlgVolumLocalizeSpctmCxCqv::writeActiveSelection(CSpctmTrlCCDataqv* cc) {
  cc->setTrialSpctmSelectTimeFreqBB(m_act[kTimeStart], m_act[kFreqStart]);
  cc->setTrialSpctmSelectTimeFreqEE(m_act[kTimeEnd], m_act[kFreqEnd]);
}

// May be called again at any time: pipeline and engine are made only once, while the steps that
// prepare the settings run on every call. The list handlers rely on this to get a pipeline when
// there is none yet. On failure it shows a message and returns false.
bool CDlgVolumLocalizeSpctmCxCqv::setupScanKernel() {
  CWaitCursor wait;
  if (!m_pPipeline) {
    m_pPipeline.reset(new (std::nothrow) CMEGSpctmCxCSrcPrcsqv());
    if (!m_pPipeline) {
      AfxMessageBox(CString("Initializing spectral CxC Process kernel error!"), MB_OK);
      return false;
    }
    // init() belongs to a new pipeline only; on a later call it would run over settings the user
    // has already stored.
    m_pPipeline->init();
  }
  m_pPipeline->getFwd(true);
  m_pPipeline->getInvSpctm(true);
  m_pPipeline->getSamSettings(true);
  m_pPipeline->resetSamSettings();
  // The scan runs the operator of the "CxC Type" shown, whether or not the list was touched.
  if (cxcOperatorCode(m_nCxCType) >= 0) m_pPipeline->cxcOperator = cxcOperatorCode(m_nCxCType);
  if (!m_pEngine) {
    m_pEngine.reset(new (std::nothrow) CMEGVlmScanSpctmCxCqv());
    if (!m_pEngine) {
      AfxMessageBox(CString("Initializing spectral CxC source scan  error!"), MB_OK);
      return false;
    }
  }
  m_pEngine->setSettings(m_pPipeline.get());
  return true;
}

// Works with whatever is there. Without active spectra the window keeps its values, and without a
// pipeline the method settings keep theirs. The CxC type is not read back, because the dialog's
// own choice is the one setupScanKernel() puts into the pipeline.
int CDlgVolumLocalizeSpctmCxCqv::loadSettings() {
  SetWindowText(m_strInfo);
  const bool current = updateCurrentData();
  const CSpctmTrlCCDataqv* active = current ? spectra(0) : nullptr;
  if (holdsData(active)) {
    windowFrom(active, true);
    takeFigures(active);
  }
  if (CMEGSpctmCxCSrcPrcsqv* p = m_pPipeline.get()) {
    m_nPickMethod = p->srcScanType;
    m_nImageType = p->imageType;
    m_nAlgorithm = p->storeMode;
    m_nVoxelItems = p->valuesPerVoxel;
    m_nSourceSlice = p->srcTimeSlices;
    m_bPhaseMatch = p->withDerived;
    m_dPhaseFactor = p->fitParameter;
    loadRegion(p->getSamSettings(false));
  }
  loadLists(current);
  return showLoaded();
}

// Returns 0 when an edit can't be read or there are no current spectra, and nothing has reached
// the pipeline by then. Without a pipeline it still returns 1 and only updates the region's
// dimensions, so checkScanSettings() tests for the pipeline itself.
int CDlgVolumLocalizeSpctmCxCqv::storeSettings() {
  if (!UpdateData(TRUE)) return 0;
  if (!updateCurrentData()) return 0;
  // Through the clamping setters: the window never reaches past smaller spectra.
  for (int cls = 0; cls < 2; ++cls)
    if (CSpctmTrlCCDataqv* cc = spectra(cls)) writeActiveSelection(cc);
  if (CMEGSpctmCxCSrcPrcsqv* p = m_pPipeline.get()) {
    writeTrialChoice(*p);
    p->selectedTrial = m_nStoringTrial;
    p->srcScanType = m_nPickMethod;
    p->setSpctmSrcScanImgType(m_nImageType);
    p->storeMode = m_nAlgorithm;
    p->srcTimeSlices = m_nSourceSlice;
    p->valuesPerVoxel = m_nVoxelItems;
    p->withDerived = m_bPhaseMatch;
    p->fitParameter = m_dPhaseFactor;
    // The pair lists' progress goes to this window's title.
    p->infText = scanInfoText();
    // A plain pointer back to the dialog; it holds because the dialog owns the pipeline and
    // deletes it in its destructor.
    p->infDialog = this;
    // m_act holds time in entries 0 to 2 and frequency in 3 to 5, each as start, end and length.
    // Time points 2 to 6 arrive as timeSelect = {2, 6, 5}.
    for (int i = 0; i < 3; ++i) {
      p->timeSelect[i] = m_act[i];
      p->freqSelect[i] = m_act[3 + i];
    }
    CVolumSourcImagqv* image = p->getSamSettings(true);
    storeRegion(image);
    // The image also records the time and frequency ranges of the spectra it is made from, for
    // active and control separately; a class without spectra leaves its fields as they were.
    if (image != nullptr) {
      if (const CSpctmTrlCCDataqv* a = spectra(0)) {
        storeWindowPoints(image, false, a->timeDataBegin, a->timeDataEnd);
        image->actFreqHz[0] = a->freqBeginHz;
        image->actFreqHz[1] = a->freqEndHz;
      }
      if (const CSpctmTrlCCDataqv* c = spectra(1)) {
        storeWindowPoints(image, true, c->timeDataBegin, c->timeDataEnd);
        image->ctlFreqHz[0] = c->freqBeginHz;
        image->ctlFreqHz[1] = c->freqEndHz;
      }
    }
  } else {
    updateDimensions();
  }
  // Shows the values as stored, including figures worked out on the way.
  showControls();
  return 1;
}

// The tests run from cheap to costly and stop at the first that fails. Storing comes first because
// the pipeline's own tests read what the controls have just put there.
int CDlgVolumLocalizeSpctmCxCqv::checkScanSettings() {
  if (!storeSettings()) return 0;
  if (!checkMultiTrialCounts() || !checkWindowLengths(m_act)) return 0;
  CMEGSpctmCxCSrcPrcsqv* p = m_pPipeline.get();
  if (p == nullptr || m_pEngine == nullptr) return 0;
  return p->checkSrcSlices() && p->checkMEGDataSpctmSelect4srcScan() ? 1 : 0;
}

std::function<int()> CDlgVolumLocalizeSpctmCxCqv::makeScanJob() {
  CMEGVlmScanSpctmCxCqv* engine = m_pEngine.get();
  CMEGSpctmCxCSrcPrcsqv* pipeline = m_pPipeline.get();
  // An empty function tells the caller that there is nothing to run.
  if (engine == nullptr || pipeline == nullptr) return {};
  engine->setSettings(pipeline);
  pipeline->autoConfirm = 1;  // no questions on the worker
  std::atomic<int32_t>* stop = &stopFlag();
  // The worker gets plain pointers, which stay valid because the destructor ends the scan before
  // it deletes the engine. The bridge links the dialog's atomic stop flag to the engine's own
  // m_bStop for the length of the scan.
  return [engine, stop] { return vlspctm::runWithStopBridge(*stop, engine->m_bStop, [engine] { return engine->gridSrcScan(); }); };
}

bool CDlgVolumLocalizeSpctmCxCqv::acceptsProgress() const { return m_pEngine && m_pEngine->m_pPipeline != nullptr; }

// The pointer leads into the pipeline and is good only as long as that exists; without a pipeline
// it is null.
int32_t* CDlgVolumLocalizeSpctmCxCqv::autoConfirmFlag() { return m_pPipeline ? &m_pPipeline->autoConfirm : nullptr; }

std::optional<CString> CDlgVolumLocalizeSpctmCxCqv::stoppedReport() const { return vlspctm::reportIfStopped(m_pEngine.get()); }

// ---- handlers -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgVolumLocalizeSpctmCxCqv, CDlgVolumSpctmWindowScan)
  ON_CBN_SELCHANGE(1105, &CDlgVolumLocalizeSpctmCxCqv::OnSelchangeCxCType)
  ON_CBN_SELCHANGE(1088, &CDlgVolumLocalizeSpctmCxCqv::OnSelchangeClass)
  ON_CBN_SELCHANGE(1087, &CDlgVolumLocalizeSpctmCxCqv::OnSelchangeDataType)
  ON_CBN_SELCHANGE(1064, &CDlgVolumLocalizeSpctmCxCqv::OnSelchangePick)
  ON_CBN_SELCHANGE(1066, &CDlgVolumLocalizeSpctmCxCqv::OnSelchangeImageType)
  ON_BN_CLICKED(1049, &CDlgVolumLocalizeSpctmCxCqv::OnComputeCwt)
  ON_BN_CLICKED(1051, &CDlgVolumLocalizeSpctmCxCqv::OnComputeGabor)
  ON_BN_CLICKED(1053, &CDlgVolumLocalizeSpctmCxCqv::OnGetSpectral)
  ON_BN_CLICKED(1044, &CDlgVolumLocalizeSpctmCxCqv::OnSelectAll)
  ON_BN_CLICKED(1043, &CDlgVolumLocalizeSpctmCxCqv::OnGetActive)
  ON_BN_CLICKED(1045, &CDlgVolumLocalizeSpctmCxCqv::OnCheckWindow)
  ON_EN_CHANGE(1015, &CDlgVolumLocalizeSpctmCxCqv::OnChangeWindow)
  ON_EN_CHANGE(1018, &CDlgVolumLocalizeSpctmCxCqv::OnChangeWindow)
  ON_EN_CHANGE(1050, &CDlgVolumLocalizeSpctmCxCqv::OnChangeWindow)
  ON_EN_CHANGE(1052, &CDlgVolumLocalizeSpctmCxCqv::OnChangeWindow)
  ON_BN_CLICKED(1092, &CDlgVolumLocalizeSpctmCxCqv::OnReadControls)
  ON_BN_CLICKED(10001, &CDlgVolumLocalizeSpctmCxCqv::OnReadControls)
  ON_BN_CLICKED(1090, &CDlgVolumLocalizeSpctmCxCqv::OnCheckKernel)
  ON_BN_CLICKED(IDOK, &CDlgVolumLocalizeSpctmCxCqv::OnExit)
END_MESSAGE_MAP()

void CDlgVolumLocalizeSpctmCxCqv::OnSelchangeCxCType() {
  const int row = choiceOf(m_comboCxCType);
  if (row < 0) return;
  // Set before the kernel, since setupScanKernel() derives the operator from this member.
  m_nCxCType = row;
  if (setupScanKernel()) m_pPipeline->cxcOperator = cxcOperatorCode(row);
}

void CDlgVolumLocalizeSpctmCxCqv::OnSelchangeClass() {
  const int row = choiceOf(m_comboClass);
  // Only the index changes here; m_pCC follows at the next updateCurrentData().
  if (row >= 0) m_nClass = row;
}

void CDlgVolumLocalizeSpctmCxCqv::OnSelchangeDataType() {
  const int row = choiceOf(m_comboDataType);
  if (row >= 0) m_nDataType = row;
}

void CDlgVolumLocalizeSpctmCxCqv::OnSelchangePick() {
  const int row = choiceOf(m_comboPick);
  if (row < 0) return;
  m_nPickMethod = row;
  if (setupScanKernel()) m_pPipeline->srcScanType = row;
}

void CDlgVolumLocalizeSpctmCxCqv::OnSelchangeImageType() {
  const int row = choiceOf(m_comboImageType);
  if (row < 0) return;
  m_nImageType = row;
  if (setupScanKernel()) m_pPipeline->imageType = row;
}

void CDlgVolumLocalizeSpctmCxCqv::OnGetSpectral() {
  if (!setupScanKernel()) return;
  updateCurrentData();
  CMEGSpctmCxCSrcPrcsqv* p = m_pPipeline.get();
  // The selection mode is set first because the search for the first trial on the next line
  // depends on it. If a step there fails, the later ones are skipped and the dialog keeps its
  // earlier figures.
  p->trialSelectMode = m_nSelectType;
  if (!p->findFirstTrl4SrcScan(m_pData, m_pTrial) || !p->updateSpctmCxCdata() || p->currentCC == nullptr) return;
  const CSpctmTrlCCDataqv* cc = p->currentCC;
  m_bGoodTrials = cc->goodTrialsOnly;
  m_bGoodChannel = cc->goodChnlOnly;
  m_bReference = cc->withReference;
  m_strFreqInfo.Format("Sensor:%I64d;Time:%I64d;Freq:%I64d", cc->spctmChnlCount, cc->trialSpctmTimePt,
                       cc->trialSpctmFreqPt);
  showControls();
}

void CDlgVolumLocalizeSpctmCxCqv::OnSelectAll() {
  if (!UpdateData(TRUE)) return;
  updateCurrentData();
  // Spectra that don't exist at all end the handler without a word; the message is for an object
  // that exists but holds no points. "Get Active" reports both cases.
  CSpctmTrlCCDataqv* a = spectra(0);
  if (a == nullptr) return;
  if (!holdsData(a)) {
    AfxMessageBox(CString("No spectral cross-channel data!!"), MB_OK);
    return;
  }
  selectWholeActive(a->trialSpctmTimePt, a->trialSpctmFreqPt);
  takeFigures(a);
  showControls();
}

void CDlgVolumLocalizeSpctmCxCqv::OnGetActive() {
  if (!UpdateData(TRUE)) return;
  updateCurrentData();
  CSpctmTrlCCDataqv* a = spectra(0);
  if (!holdsData(a)) {
    AfxMessageBox(CString("No spectral cross-channel data!!, Please Compute CWT or Gabor!"), MB_OK);
    return;
  }
  windowFrom(a, false);
  // With algorithm 0 ("Real-time") there is one source slice for each time point, so a window of 3
  // to 9 gives 7 slices. In accumulation the user's number stays.
  if (m_nAlgorithm == 0) m_nSourceSlice = m_act[kTimeLength];
  takeFigures(a);
  showControls();
}

void CDlgVolumLocalizeSpctmCxCqv::OnCheckWindow() {
  if (!UpdateData(TRUE)) return;
  updateCurrentData();
  // All three classes take the window here, the mix included, whereas storeSettings() writes only
  // active and control.
  for (int cls = 0; cls < 3; ++cls)
    if (CSpctmTrlCCDataqv* cc = spectra(cls)) writeActiveSelection(cc);
}

void CDlgVolumLocalizeSpctmCxCqv::OnChangeWindow() {
  // Setting an edit from the program also raises EN_CHANGE, so without the first test
  // showControls() below would bring control back here. A half-typed number that can't be read
  // ends the handler as well.
  if (!handlersLive() || !UpdateData(TRUE)) return;
  // The chosen class's cross-channel spectra take the window (the scan reads those, not the
  // trial's plain spectrogram).
  updateCurrentData();
  CSpctmTrlCCDataqv* cc = m_pCC;
  if (cc == nullptr) return;
  writeActiveSelection(cc);
  // The lengths come from the selection after clamping, not from the typed text: start 4 and end
  // 50 on 10 time points select 4 to 9, so the length is 6.
  setActiveLengths(cc->selTimeBegin, cc->selTimeEnd, cc->selFreqBegin, cc->selFreqEnd);
  showControls();
}
