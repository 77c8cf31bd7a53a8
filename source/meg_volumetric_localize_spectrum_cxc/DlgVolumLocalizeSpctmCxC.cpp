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

namespace {
enum { kTimeStart = 0, kTimeEnd, kTimeLength, kFreqStart, kFreqEnd, kFreqLength };
}

CDlgVolumLocalizeSpctmCxCqv::CDlgVolumLocalizeSpctmCxCqv(CWnd* parent)
    : CDlgVolumSpctmScanCommon(IDD, CommonIds{1103, 1096, 1080, 1068, 1070}, parent) {
  m_strInfo = CString("Spectral Data - volumetrical source estimation");
  m_strDone = CString("Spectral Data: Volumetrical  estimation is done!");
  m_strPreparing = CString("Preparing for imaging funcitonal activity, please wait...");
  m_scanIds.start = 1082;
  m_scanIds.stop = 1081;
  m_scanIds.exit = IDOK;
  m_scanIds.locked = {1103, 1105, 1088, 1087, 1076, 1085, 1086, 1077, 1049, 1051, 1053, 1015, 1018, 1050, 1052,
                      1044, 1043, 1045, 10001, 10002, 1092, 1096, 1030, 1031, 1033, 1034, 1035, 1036, 1037,
                      1068, 1070, 1080, 1057, 1064, 1066, 1074, 1090};
}

CDlgVolumLocalizeSpctmCxCqv::~CDlgVolumLocalizeSpctmCxCqv() {
  cancelScan();
  m_pEngine.reset();
  m_pPipeline.reset();
}

int CDlgVolumLocalizeSpctmCxCqv::cxcOperatorCode(int row) {
  // "Add-Sub", "Add-Time", "Add All", "Sub All", "Covarience", "Correlation" in the pipeline's
  // operator codes.
  static const int codes[6] = {1, 7, 5, 3, 8, 9};
  return row >= 0 && row < 6 ? codes[row] : -1;
}

bool CDlgVolumLocalizeSpctmCxCqv::holdsData(const CSpctmTrlCCDataqv* cc) {
  return cc != nullptr && cc->spctmCC != nullptr && cc->trialSpctmTimePt > 0 && cc->trialSpctmFreqPt > 0;
}

void CDlgVolumLocalizeSpctmCxCqv::DoDataExchange(CDataExchange* pDX) {
  CShowingGuard guard(*this, pDX);
  CDlgVolumSpctmScanCommon::DoDataExchange(pDX);
  DDX_Control(pDX, 1105, m_comboCxCType);
  DDX_Control(pDX, 1088, m_comboClass);
  DDX_Control(pDX, 1087, m_comboDataType);
  DDX_Control(pDX, 1064, m_comboPick);
  DDX_Control(pDX, 1066, m_comboImageType);
  DDX_Control(pDX, 1102, m_comboModality);
  DDX_Check(pDX, 1076, m_bGoodTrials);
  DDX_Check(pDX, 1085, m_bRecordedTrials);
  DDX_Check(pDX, 1086, m_bGoodChannel);
  DDX_Check(pDX, 1077, m_bReference);
  DDX_Text(pDX, 1041, m_nSpectralTrials);
  DDX_Text(pDX, 1042, m_nSpectralChnls);
  DDX_Text(pDX, 1083, m_strActCaption);
  const int act[6] = {1015, 1018, 1020, 1050, 1052, 1023};
  for (int i = 0; i < 6; ++i) DDX_Text(pDX, act[i], m_act[i]);
  DDX_Check(pDX, 1092, m_bMultiTrialSum);
  DDX_Text(pDX, 10000, m_strFreqInfo);
  DDX_Check(pDX, 10001, m_bPhaseMatch);
  DDX_Text(pDX, 10002, m_dPhaseFactor);
}

BOOL CDlgVolumLocalizeSpctmCxCqv::OnInitDialog() {
  CDlgVolumSpctmScanCommon::OnInitDialog();
  for (const char* s : {"Active", "Control", "Mix Act-Ctl"}) m_comboClass.AddString(CString(s));
  for (const char* s : {"Real Data", "Imag Data", "Power/Phase", "Real&Imag"}) m_comboDataType.AddString(CString(s));
  for (const char* s : {"LfdPickBeam", "BcmPickBeam"}) m_comboPick.AddString(CString(s));
  for (const char* s : {"Pattern Match", "Spatial Filter"}) m_comboImageType.AddString(CString(s));
  for (const char* s : {"Epilepsy", "SEF", "MEF", "AEF", "VEF", "Language", "Memory", "Customize"})
    m_comboModality.AddString(CString(s));
  for (const char* s : {"Add-Sub", "Add-Time", "Add All", "Sub All", "Covarience", "Correlation"})
    m_comboCxCType.AddString(CString(s));
  m_comboClass.SetCurSel(m_nClass);
  m_comboDataType.SetCurSel(m_nDataType);
  m_comboPick.SetCurSel(m_nPickMethod);
  m_comboImageType.SetCurSel(m_nImageType);
  m_comboModality.SetCurSel(m_nParadigm);
  m_comboCxCType.SetCurSel(m_nCxCType);
  return TRUE;
}

CSpctmTrlCCDataqv* CDlgVolumLocalizeSpctmCxCqv::spectra(int cls) const {
  CMEGSpctmCCDataFaceqv* face = m_pTrial != nullptr ? m_pTrial->getTrlSpctmCCDataFace(0) : nullptr;
  return face != nullptr ? face->getCCSpctmTrlData4Class(false, cls) : nullptr;
}

bool CDlgVolumLocalizeSpctmCxCqv::updateCurrentData() {
  takeCurrentData();  // the trial opened: its cross spectra are read
  m_pCC = spectra(m_nClass);
  return m_pData != nullptr && m_pTrial != nullptr && m_pCC != nullptr;
}

void CDlgVolumLocalizeSpctmCxCqv::takeFigures(const CSpctmTrlCCDataqv* cc) {
  m_strActCaption.Format("Active Time: %I64d Freq:%I64d", cc->trialSpctmTimePt - 1, cc->trialSpctmFreqPt - 1);
  m_bGoodTrials = cc->goodTrialsOnly;
  m_bRecordedTrials = cc->recordedTrials;
  m_nSpectralTrials = cc->spctmTrialCount;
  m_bGoodChannel = cc->goodChnlOnly;
  m_bReference = cc->withReference;
  m_nSpectralChnls = cc->spctmChnlCount;
}

void CDlgVolumLocalizeSpctmCxCqv::windowFrom(const CSpctmTrlCCDataqv* cc, bool wholeWhenSingle) {
  vlspctm::axisWindow(cc->selTimeBegin, cc->selTimeEnd, cc->trialSpctmTimePt, wholeWhenSingle, &m_act[kTimeStart]);
  vlspctm::axisWindow(cc->selFreqBegin, cc->selFreqEnd, cc->trialSpctmFreqPt, wholeWhenSingle, &m_act[kFreqStart]);
}

void CDlgVolumLocalizeSpctmCxCqv::writeActiveSelection(CSpctmTrlCCDataqv* cc) {
  cc->setTrialSpctmSelectTimeFreqBB(m_act[kTimeStart], m_act[kFreqStart]);
  cc->setTrialSpctmSelectTimeFreqEE(m_act[kTimeEnd], m_act[kFreqEnd]);
}

bool CDlgVolumLocalizeSpctmCxCqv::setupScanKernel() {
  CWaitCursor wait;
  if (!m_pPipeline) {
    m_pPipeline.reset(new (std::nothrow) CMEGSpctmCxCSrcPrcsqv());
    if (!m_pPipeline) {
      AfxMessageBox(CString("Initializing spectral CxC Process kernel error!"), MB_OK);
      return false;
    }
    m_pPipeline->init();
  }
  m_pPipeline->getFwd(true);
  m_pPipeline->getSamSettings(true);
  m_pPipeline->resetSamSettings();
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
  if (m_nAlgorithm == 0) m_nSourceSlice = m_act[kTimeLength];
  if (current)
    fillStoringTrialList();
  else
    AfxMessageBox(CString("No data for storing!?"), MB_OK);
  fillTrialTriggerList(false);
  m_comboPick.SetCurSel(m_nPickMethod);
  m_comboImageType.SetCurSel(m_nImageType);
  const bool idle = stopFlag().load() != 0;
  enableControl(m_scanIds.start, idle);
  enableControl(m_scanIds.stop, !idle);
  showControls();
  return 1;
}

int CDlgVolumLocalizeSpctmCxCqv::storeSettings() {
  if (!UpdateData(TRUE)) return 0;
  if (!updateCurrentData()) return 0;
  // Through the clamping setters: the window never reaches past smaller spectra.
  for (int cls = 0; cls < 2; ++cls)
    if (CSpctmTrlCCDataqv* cc = spectra(cls)) writeActiveSelection(cc);
  if (CMEGSpctmCxCSrcPrcsqv* p = m_pPipeline.get()) {
    p->megData = m_pData;
    p->mdTrial = m_pTrial;
    p->trialSelectMode = m_nSelectType;
    p->markerData = m_pMarker;
    p->goodSensorsOnly = m_bGoodChannel;
    p->referenceSensors = m_bReference;
    p->goodTrialsOnly = m_bGoodTrials;
    p->recordedTrialsOnly = m_bRecordedTrials;
    p->multiTrialSum = m_bMultiTrialSum;
    p->selectedTrial = m_nStoringTrial;
    p->srcScanType = m_nPickMethod;
    p->setSpctmSrcScanImgType(m_nImageType);
    p->storeMode = m_nAlgorithm;
    p->srcTimeSlices = m_nSourceSlice;
    p->valuesPerVoxel = m_nVoxelItems;
    p->withDerived = m_bPhaseMatch;
    p->fitParameter = m_dPhaseFactor;
    for (int i = 0; i < 3; ++i) {
      p->timeSelect[i] = m_act[i];
      p->freqSelect[i] = m_act[3 + i];
    }
    CVolumSourcImagqv* image = p->getSamSettings(true);
    storeRegion(image);
    if (image != nullptr) {
      auto ms = [this](INT64 point) { return m_pData->getLatency4ptSecond(point) * 1000.0; };
      if (const CSpctmTrlCCDataqv* a = spectra(0)) {
        image->actPoints[0] = a->timeDataBegin;
        image->actPoints[1] = a->timeDataEnd;
        image->actLatencyMs[0] = ms(a->timeDataBegin);
        image->actLatencyMs[1] = ms(a->timeDataEnd);
        image->actFreqHz[0] = a->freqBeginHz;
        image->actFreqHz[1] = a->freqEndHz;
      }
      if (const CSpctmTrlCCDataqv* c = spectra(1)) {
        image->ctlPoints[0] = c->timeDataBegin;
        image->ctlPoints[1] = c->timeDataEnd;
        image->ctlLatencyMs[0] = ms(c->timeDataBegin);
        image->ctlLatencyMs[1] = ms(c->timeDataEnd);
        image->ctlFreqHz[0] = c->freqBeginHz;
        image->ctlFreqHz[1] = c->freqEndHz;
      }
    }
  } else {
    updateDimensions();
  }
  showControls();
  return 1;
}

int CDlgVolumLocalizeSpctmCxCqv::checkScanSettings() {
  if (!storeSettings()) return 0;
  if (!checkMultiTrialCounts()) return 0;
  m_act[kTimeLength] = m_act[kTimeEnd] - m_act[kTimeStart] + 1;
  m_act[kFreqLength] = m_act[kFreqEnd] - m_act[kFreqStart] + 1;
  if (m_act[kTimeLength] < 3) {
    AfxMessageBox(CString("Please select at least 3 spectral time points for active/control time-windows"), MB_OK);
    return 0;
  }
  if (m_act[kFreqLength] < 3) {
    AfxMessageBox(CString("Please select at least 3 spectral frequency points for active/control time-windows"),
                  MB_OK);
    return 0;
  }
  CMEGSpctmCxCSrcPrcsqv* p = m_pPipeline.get();
  if (p == nullptr || m_pEngine == nullptr) return 0;
  return p->checkSrcSlices() && p->checkMEGDataSpctmSelect4srcScan() ? 1 : 0;
}

CMEGDataqv* CDlgVolumLocalizeSpctmCxCqv::scanDataset() { return m_pData; }

std::function<int()> CDlgVolumLocalizeSpctmCxCqv::makeScanJob() {
  CMEGVlmScanSpctmCxCqv* engine = m_pEngine.get();
  CMEGSpctmCxCSrcPrcsqv* pipeline = m_pPipeline.get();
  if (engine == nullptr || pipeline == nullptr) return {};
  engine->setSettings(pipeline);
  pipeline->autoConfirm = 1;  // no questions on the worker
  std::atomic<int32_t>* stop = &stopFlag();
  return [engine, stop] { return vlspctm::runWithStopBridge(*stop, engine->m_bStop, [engine] { return engine->gridSrcScan(); }); };
}

void CDlgVolumLocalizeSpctmCxCqv::onScanNotStarted() {
  if (m_pPipeline) m_pPipeline->autoConfirm = 0;
}

bool CDlgVolumLocalizeSpctmCxCqv::acceptsProgress() const {
  return m_pEngine != nullptr && m_pEngine->m_pPipeline != nullptr;
}

void CDlgVolumLocalizeSpctmCxCqv::onScanEnded(int result) {
  if (m_pPipeline) m_pPipeline->autoConfirm = 0;
  loadSettings();
  if (result == 0 && !vlspctm::saysStopped(m_strLastInfo))
    m_strLastInfo = m_pEngine != nullptr && m_pEngine->m_bStopped ? m_pEngine->m_strReport
                                                                  : CString("Spectral source imaging met error!");
}

// ---- handlers -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgVolumLocalizeSpctmCxCqv, CDlgVolumSpctmScanCommon)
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
  m_nCxCType = row;
  if (setupScanKernel()) m_pPipeline->cxcOperator = cxcOperatorCode(row);
}

void CDlgVolumLocalizeSpctmCxCqv::OnSelchangeClass() {
  const int row = choiceOf(m_comboClass);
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

void CDlgVolumLocalizeSpctmCxCqv::OnComputeCwt() {
  if (m_pTimeFreq == nullptr) return;
  updateCurrentData();
  openTimeFrequency(false);
  m_pTimeFreq->setParam4SrcScn(1, 1);
}

void CDlgVolumLocalizeSpctmCxCqv::OnComputeGabor() {
  if (m_pTimeFreq == nullptr) return;
  updateCurrentData();
  openTimeFrequency(true);
  m_pTimeFreq->setParam4SrcScn(1, 1);
}

void CDlgVolumLocalizeSpctmCxCqv::OnGetSpectral() {
  if (!setupScanKernel()) return;
  updateCurrentData();
  CMEGSpctmCxCSrcPrcsqv* p = m_pPipeline.get();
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
  CSpctmTrlCCDataqv* a = spectra(0);
  if (a == nullptr) return;
  if (!holdsData(a)) {
    AfxMessageBox(CString("No spectral cross-channel data!!"), MB_OK);
    return;
  }
  const INT64 T = a->trialSpctmTimePt, F = a->trialSpctmFreqPt;
  const INT64 whole[6] = {0, T - 1, T, 0, F - 1, F};
  for (int i = 0; i < 6; ++i) m_act[i] = whole[i];
  if (m_nAlgorithm == 0) m_nSourceSlice = T;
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
  if (m_nAlgorithm == 0) m_nSourceSlice = m_act[kTimeLength];
  takeFigures(a);
  showControls();
}

void CDlgVolumLocalizeSpctmCxCqv::OnCheckWindow() {
  if (!UpdateData(TRUE)) return;
  updateCurrentData();
  for (int cls = 0; cls < 3; ++cls)
    if (CSpctmTrlCCDataqv* cc = spectra(cls)) writeActiveSelection(cc);
}

void CDlgVolumLocalizeSpctmCxCqv::OnChangeWindow() {
  if (!handlersLive() || !UpdateData(TRUE)) return;
  // The chosen class's cross-channel spectra take the window (the scan reads those, not the
  // trial's plain spectrogram).
  updateCurrentData();
  CSpctmTrlCCDataqv* cc = m_pCC;
  if (cc == nullptr) return;
  writeActiveSelection(cc);
  m_act[kTimeLength] = cc->selTimeEnd - cc->selTimeBegin + 1;
  m_act[kFreqLength] = cc->selFreqEnd - cc->selFreqBegin + 1;
  showControls();
}

void CDlgVolumLocalizeSpctmCxCqv::OnReadControls() { UpdateData(TRUE); }

void CDlgVolumLocalizeSpctmCxCqv::OnCheckKernel() {
  if (!UpdateData(TRUE)) return;
  checkScanSettings();
}

void CDlgVolumLocalizeSpctmCxCqv::OnExit() {
  storeSettings();
  CDialog::OnOK();
}
