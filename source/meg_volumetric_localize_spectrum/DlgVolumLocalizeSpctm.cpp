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

namespace {

enum { kTimeStart = 0, kTimeEnd, kTimeLength, kFreqStart, kFreqEnd, kFreqLength };

CString rangeCaption(const char* label, INT64 t, INT64 f) {
  CString text;
  text.Format("%s Time: %I64d Freq:%I64d", label, t, f);
  return text;
}

}  // namespace

// ---- CDlgVlmSrcSpctmAdvanceSet ----------------------------------------------------------------

CDlgVlmSrcSpctmAdvanceSet::CDlgVlmSrcSpctmAdvanceSet(CWnd* parent) : CDialogEx(IDD, parent) {}

void CDlgVlmSrcSpctmAdvanceSet::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Check(pDX, 16010, m_bSourcePhaseMatch);
  DDX_Check(pDX, 16011, m_bKeepSourceMoment);
  DDX_Text(pDX, 1048, m_dFactor);
}

void CDlgVlmSrcSpctmAdvanceSet::loadSettings() {
  if (m_pPipeline == nullptr) return;
  m_bSourcePhaseMatch = m_pPipeline->sourcePhaseMatch;
  m_dFactor = m_pPipeline->phaseFactor;
  m_bKeepSourceMoment = m_pPipeline->keepSourceMoment;
}

void CDlgVlmSrcSpctmAdvanceSet::OnOK() {
  if (!UpdateData(TRUE)) return;
  // A running scan reads these settings: they are kept in the dialog until it has ended.
  if (m_pPipeline != nullptr && (m_pOwner == nullptr || !m_pOwner->isScanning())) {
    m_pPipeline->sourcePhaseMatch = m_bSourcePhaseMatch;
    m_pPipeline->keepSourceMoment = m_bKeepSourceMoment;
    m_pPipeline->phaseFactor = m_dFactor;
  }
  CDialogEx::OnOK();
}

// ---- CDlgVolumLocalizeSpctm: state and settings ----------------------------------------------

CDlgVolumLocalizeSpctm::CDlgVolumLocalizeSpctm(CWnd* parent)
    : CDlgVolumSpctmScanCommon(IDD, CommonIds{1103, 1096, 1080, 1068, 1070}, parent) {
  m_strInfo = CString("Spectral Data - volumetrical source estimation");
  m_strDone = CString("Spectral Data: volumetrical estimation is done!");
  m_strPreparing = CString("Preparing for imaging funcitonal activity, please wait...");
  m_scanIds.start = 1082;
  m_scanIds.stop = 1081;
  m_scanIds.exit = IDOK;
  m_scanIds.locked = {1103, 1087, 1076, 1085, 1086, 1077, 1049, 1051, 1055, 1015, 1018, 1050, 1052,
                      1044, 1043, 1047, 16011, 1045, 1079, 1093, 1092, 1096, 1030, 1031, 1033, 1034,
                      1035, 1036, 1037, 1068, 1070, 1080, 1057, 1064, 1066, 1074, 1075, 1090};
  m_nPickMethod = 2;
}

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
  static const int types[4] = {CMEGSpctmSrcPrcsqv::kReal, CMEGSpctmSrcPrcsqv::kImag, CMEGSpctmSrcPrcsqv::kMagnitude,
                               CMEGSpctmSrcPrcsqv::kRealImag};
  return row >= 0 && row < 4 ? types[row] : -1;
}

void CDlgVolumLocalizeSpctm::DoDataExchange(CDataExchange* pDX) {
  CShowingGuard guard(*this, pDX);
  CDlgVolumSpctmScanCommon::DoDataExchange(pDX);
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
  DDX_Text(pDX, 16012, m_strSpectralInfo);
  DDX_Text(pDX, 1083, m_strActCaption);
  DDX_Text(pDX, 1084, m_strCtlCaption);
  const int act[6] = {1015, 1018, 1020, 1050, 1052, 1023};
  const int ctl[6] = {1016, 1026, 1028, 1053, 1054, 1029};
  for (int i = 0; i < 6; ++i) {
    DDX_Text(pDX, act[i], m_act[i]);
    DDX_Text(pDX, ctl[i], m_ctl[i]);
  }
  DDX_Check(pDX, 1079, m_bComputeControl);
  DDX_Check(pDX, 1093, m_bComputeActCtlMix);
  DDX_Check(pDX, 1092, m_bMultiTrialSum);
}

CSpctmTrialqv* CDlgVolumLocalizeSpctm::spectrogram(int kind) const {
  return m_pTrial != nullptr ? m_pTrial->getSpctmTrial(false, kind) : nullptr;
}

void CDlgVolumLocalizeSpctm::windowFrom(const CSpctmTrialqv* s, INT64 w[6], bool wholeWhenSingle) {
  vlspctm::axisWindow(s->m_selTimeBegin, s->m_selTimeEnd, s->getTrialSpctmTimePt(), wholeWhenSingle, &w[kTimeStart]);
  vlspctm::axisWindow(s->m_selFreqBegin, s->m_selFreqEnd, s->getTrialSpctmFreqPt(), wholeWhenSingle, &w[kFreqStart]);
}

void CDlgVolumLocalizeSpctm::takeFigures(const CSpctmTrialqv* s) {
  m_strActCaption = rangeCaption("Active", s->getTrialSpctmTimePt() - 1, s->getTrialSpctmFreqPt() - 1);
  m_bGoodTrials = s->m_goodTrialsOnly;
  m_bRecordedTrials = s->m_trialFilter;
  m_nSpectralTrials = s->m_trialCount;
  m_bGoodChannel = s->m_analysisFlag[0];
  m_bReference = s->m_analysisFlag[1];
  m_nSpectralChnls = s->m_chnlCount;
}

bool CDlgVolumLocalizeSpctm::setupScanKernel() {
  CWaitCursor wait;
  if (m_pSetup == nullptr) return false;
  m_pSetup->setupSSS();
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

bool CDlgVolumLocalizeSpctm::syncSourceSlices(bool fromWindow) {
  if (fromWindow) m_act[kTimeLength] = m_act[kTimeEnd] - m_act[kTimeStart] + 1;
  bool changed = false;
  if (m_nAlgorithm == 0 ? m_nSourceSlice != m_act[kTimeLength] : m_nSourceSlice > m_act[kTimeLength]) {
    m_nSourceSlice = m_act[kTimeLength];
    changed = true;
  }
  if (m_nSourceSlice <= 0) {
    m_nSourceSlice = 1;
    changed = true;
  }
  return !changed;
}

int CDlgVolumLocalizeSpctm::loadSettings() {
  SetWindowText(m_strInfo);
  takeCurrentData();
  if (CSpctmTrialqv* a = spectrogram(0)) {
    windowFrom(a, m_act, true);
    windowFrom(a, m_ctl, true);
    takeFigures(a);
    m_strCtlCaption = rangeCaption("Control", a->getTrialSpctmTimePt() - 1, a->getTrialSpctmFreqPt() - 1);
  } else {
    m_strActCaption = rangeCaption("Active", 0, 0);
    m_strCtlCaption = rangeCaption("Control", 0, 0);
  }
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
  if (m_nAlgorithm == 0) m_nSourceSlice = m_act[kTimeLength];
  if (m_pData != nullptr && m_pTrial != nullptr)
    fillStoringTrialList();
  else
    AfxMessageBox(CString("No data for storing!?"), MB_OK);
  fillTrialTriggerList(false);
  m_comboDataType.SetCurSel(m_nDataType);
  m_comboPick.SetCurSel(m_nPickMethod);
  m_comboImageType.SetCurSel(m_nImageType);
  const bool idle = stopFlag().load() != 0;
  enableControl(m_scanIds.start, idle);
  enableControl(m_scanIds.stop, !idle);
  showControls();
  return 1;
}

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
  if (CMEGSpctmSrcPrcsqv* p = m_pPipeline) {
    p->dataSets = m_pDataSets;
    p->megData = m_pData;
    p->mdTrial = m_pTrial;
    p->trialSelectMode = m_nSelectType;
    p->markerData = m_pMarker;
    p->goodSensorsOnly = m_bGoodChannel;
    p->referenceSensors = m_bReference;
    p->goodTrialsOnly = m_bGoodTrials;
    p->recordedTrialsOnly = m_bRecordedTrials;
    p->multiTrialSum = m_bMultiTrialSum;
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
    if (image != nullptr && m_pData != nullptr) {
      auto ms = [this](INT64 point) { return m_pData->getLatency4ptSecond(point) * 1000.0; };
      if (CSpctmTrialqv* a = spectrogram(0)) {
        image->actPoints[0] = a->m_winBegin;
        image->actPoints[1] = a->m_winEnd;
        image->actLatencyMs[0] = ms(a->m_winBegin);
        image->actLatencyMs[1] = ms(a->m_winEnd);
        a->getSpctmFreqRangeHz(image->actFreqHz[0], image->actFreqHz[1]);
      }
      if (CSpctmTrialqv* c = spectrogram(1)) {
        image->ctlPoints[0] = c->m_winBegin;
        image->ctlPoints[1] = c->m_winEnd;
        image->ctlLatencyMs[0] = ms(c->m_winBegin);
        image->ctlLatencyMs[1] = ms(c->m_winEnd);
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

int CDlgVolumLocalizeSpctm::checkScanSettings() {
  if (!syncSourceSlices()) {
    showControls();
    AfxMessageBox(CString("Wrong parameters, please check and try again!"), MB_OK);
    return 0;
  }
  if (!storeSettings()) return 0;
  if (!checkMultiTrialCounts()) return 0;
  const char* timeMessage = "Please select at least 3 spectral time points for active/control time-windows";
  const char* freqMessage = "Please select at least 3 spectral frequency points for active/control time-windows";
  auto refuse = [](const char* text) {
    AfxMessageBox(CString(text), MB_OK);
    return 0;
  };
  m_act[kTimeLength] = m_act[kTimeEnd] - m_act[kTimeStart] + 1;
  m_act[kFreqLength] = m_act[kFreqEnd] - m_act[kFreqStart] + 1;
  if (m_act[kTimeLength] < 3) return refuse(timeMessage);
  if (m_act[kFreqLength] < 3) return refuse(freqMessage);
  if (m_bComputeControl) {
    m_ctl[kTimeLength] = m_ctl[kTimeEnd] - m_ctl[kTimeStart] + 1;
    m_ctl[kFreqLength] = m_ctl[kFreqEnd] - m_ctl[kFreqStart] + 1;
    if (m_ctl[kTimeLength] < 3) return refuse(timeMessage);
    if (m_ctl[kFreqLength] < 3) return refuse(freqMessage);
    if (m_ctl[kTimeLength] != m_act[kTimeLength] || m_ctl[kFreqLength] != m_act[kFreqLength])
      return refuse("The size for active (act-ctl) and control selection must be equal");
  }
  CMEGSpctmSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  if (!p->checkSrcSlices() || !p->checkMEGDataSpctmSelect4srcScan()) return 0;
  if (p->sourcePhaseMatch && p->dataType == CMEGSpctmSrcPrcsqv::kMagnitude) {
    p->sourcePhaseMatch = 0;
    return refuse("Phase match and phase-data source scan can not be selected simutaneously!");
  }
  return 1;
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
  if (setupScanKernel()) m_pPipeline->scanKind = row;
}

void CDlgVolumLocalizeSpctm01Prcs::OnSelchangeImageType() {
  const int row = choiceOf(m_comboImageType);
  if (row < 0) return;
  m_nImageType = row;
  if (setupScanKernel()) m_pPipeline->imageType = row;
}

void CDlgVolumLocalizeSpctm01Prcs::computeTimeFrequency(bool gabor) {
  if (m_pTimeFreq == nullptr) return;
  takeCurrentData();
  openTimeFrequency(gabor);
  m_pTimeFreq->setParam4SrcScn(1, 1);
}

void CDlgVolumLocalizeSpctm01Prcs::OnComputeCwt() { computeTimeFrequency(false); }
void CDlgVolumLocalizeSpctm01Prcs::OnComputeGabor() { computeTimeFrequency(true); }

void CDlgVolumLocalizeSpctm01Prcs::OnGetSpectral() {
  if (!setupScanKernel()) return;
  takeCurrentData();
  m_pPipeline->trialSelectMode = m_nSelectType;
  if (!m_pPipeline->findFirstTrl4SrcScan(m_pDataSets, m_pData, m_pTrial)) return;
  CSpctmTrialqv* a = spectrogram(0);
  if (a == nullptr) return;
  m_bGoodTrials = a->m_goodTrialsOnly;
  m_bGoodChannel = a->m_analysisFlag[0];
  m_bReference = a->m_analysisFlag[1];
  m_strSpectralInfo.Format("Sensor:%I64d;Time:%I64d;Freq:%I64d", a->m_chnlCount, a->getTrialSpctmTimePt(),
                           static_cast<INT64>(a->getTrialSpctmFreqPt()));
  showControls();
}

void CDlgVolumLocalizeSpctm01Prcs::OnSelectAll() {
  if (!UpdateData(TRUE)) return;
  takeCurrentData();
  CSpctmTrialqv* a = spectrogram(0);
  if (a == nullptr) {
    AfxMessageBox(CString("No spectral data!!, Please Compute CWT or Gabor!"), MB_OK);
    return;
  }
  const INT64 T = a->getTrialSpctmTimePt(), F = a->getTrialSpctmFreqPt();
  const INT64 whole[6] = {0, T - 1, T, 0, F - 1, F};
  for (int i = 0; i < 6; ++i) m_act[i] = whole[i];
  if (m_nAlgorithm == 0) m_nSourceSlice = T;
  takeFigures(a);
  if (CSpctmTrialqv* c = spectrogram(1)) {
    m_strCtlCaption = rangeCaption("Control", c->getTrialSpctmTimePt() - 1, c->getTrialSpctmFreqPt() - 1);
    for (int i = 0; i < 6; ++i) m_ctl[i] = m_act[i];
  }
  showControls();
}

void CDlgVolumLocalizeSpctm01Prcs::OnGetActive() {
  if (!UpdateData(TRUE)) return;
  takeCurrentData();
  CSpctmTrialqv* a = spectrogram(0);
  if (a == nullptr) {
    AfxMessageBox(CString("No spectral data!!, Please Compute CWT or Gabor!"), MB_OK);
    return;
  }
  windowFrom(a, m_act, false);
  for (int i = 0; i < 6; ++i) m_ctl[i] = m_act[i];
  if (m_nAlgorithm == 0) m_nSourceSlice = m_act[kTimeLength];
  takeFigures(a);
  showControls();
}

void CDlgVolumLocalizeSpctm01Prcs::OnGetControl() {
  if (!UpdateData(TRUE)) return;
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
  m_strCtlCaption = rangeCaption("Control", c->getTrialSpctmTimePt() - 1, c->getTrialSpctmFreqPt() - 1);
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
  for (int kind = 0; kind < 3; ++kind)
    if (CSpctmTrialqv* s = spectrogram(kind)) writeActiveSelection(s);
}

void CDlgVolumLocalizeSpctm01Prcs::OnChangeFrequency() {
  if (!handlersLive() || !UpdateData(TRUE)) return;
  takeCurrentData();
  CSpctmTrialqv* a = spectrogram(0);
  if (a == nullptr) return;
  writeActiveSelection(a);
  m_act[kTimeLength] = a->m_selTimeEnd - a->m_selTimeBegin + 1;
  m_act[kFreqLength] = a->m_selFreqEnd - a->m_selFreqBegin + 1;
  showControls();
}

void CDlgVolumLocalizeSpctm01Prcs::OnChangeTime() {
  if (!handlersLive() || !UpdateData(TRUE)) return;
  takeCurrentData();
  CSpctmTrialqv* a = spectrogram(0);
  if (a == nullptr) return;
  writeActiveSelection(a);
  m_act[kTimeLength] = a->m_selTimeEnd - a->m_selTimeBegin + 1;
  m_act[kFreqLength] = a->m_selFreqEnd - a->m_selFreqBegin + 1;
  syncSourceSlices(false);  // against the clamped length, which the dialog shows
  showControls();
}

void CDlgVolumLocalizeSpctm01Prcs::OnReadControls() { UpdateData(TRUE); }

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

CDlgVolumLocalizeSpctmqv::~CDlgVolumLocalizeSpctmqv() {
  cancelScan();
  if (m_pAdvanced) m_pAdvanced->DestroyWindow();
}

BOOL CDlgVolumLocalizeSpctmqv::OnInitDialog() {
  CDlgVolumLocalizeSpctm01Prcs::OnInitDialog();
  for (const char* s : {"Real Data", "Imag Data", "Power/Phase", "Real&Imag"}) m_comboDataType.AddString(CString(s));
  for (const char* s : {"LfdPickBeam", "BcmPickBeam", "BcmPickCxC"}) m_comboPick.AddString(CString(s));
  for (const char* s : {"Pattern Match", "Spatial Filter"}) m_comboImageType.AddString(CString(s));
  for (const char* s : {"Epilepsy", "SEF", "MEF", "AEF", "VEF", "Language", "Memory", "Customize"})
    m_comboModality.AddString(CString(s));
  m_comboDataType.SetCurSel(m_nDataType);
  m_comboPick.SetCurSel(m_nPickMethod);
  m_comboImageType.SetCurSel(m_nImageType);
  m_comboModality.SetCurSel(0);
  return TRUE;
}

void CDlgVolumLocalizeSpctmqv::OnCheckKernel() {
  if (!UpdateData(TRUE)) return;
  checkScanSettings();
}

void CDlgVolumLocalizeSpctmqv::OnAdvancedSet() {
  if (!m_pAdvanced) {
    auto dialog = std::make_unique<CDlgVlmSrcSpctmAdvanceSet>();
    if (!dialog->Create(CDlgVlmSrcSpctmAdvanceSet::IDD, nullptr)) return;
    m_pAdvanced = std::move(dialog);
  }
  m_pAdvanced->m_pPipeline = m_pPipeline;
  m_pAdvanced->m_pOwner = this;
  m_pAdvanced->ShowWindow(SW_SHOW);
  m_pAdvanced->loadSettings();
  m_pAdvanced->UpdateData(FALSE);
  m_pAdvanced->SetForegroundWindow();
}

void CDlgVolumLocalizeSpctmqv::OnExit() {
  storeSettings();
  CDialog::OnOK();
}

CMEGDataqv* CDlgVolumLocalizeSpctmqv::scanDataset() { return m_pData; }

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
  return [engine, stop] { return vlspctm::runWithStopBridge(*stop, engine->stop, [engine] { return engine->gridSrcScan(); }); };
}

void CDlgVolumLocalizeSpctmqv::onScanNotStarted() {
  if (m_pPipeline != nullptr) m_pPipeline->autoConfirm = 0;
}

bool CDlgVolumLocalizeSpctmqv::acceptsProgress() const {
  return m_pSetup != nullptr && m_pSetup->getEngine() != nullptr && m_pSetup->getEngine()->getSettings() != nullptr;
}

void CDlgVolumLocalizeSpctmqv::onScanEnded(int result) {
  if (m_pPipeline != nullptr) m_pPipeline->autoConfirm = 0;
  loadSettings();
  if (result == 0 && !vlspctm::saysStopped(m_strLastInfo)) {
    // A stop says where the scan stopped; anything else is an error.
    CMEGVlmScnSpctmqv* engine = m_pSetup != nullptr ? m_pSetup->getEngine() : nullptr;
    m_strLastInfo = engine != nullptr && vlspctm::saysStopped(engine->report)
                        ? engine->report
                        : CString("Spectral source imaging met error!");
  }
}
