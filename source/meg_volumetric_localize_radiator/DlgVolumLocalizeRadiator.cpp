// The scan dialog of the multipolar (radiator) source scan.
#include "source/meg_volumetric_localize_radiator/DlgVolumLocalizeRadiator.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/meg_cell_assemble_image_radiator/MEGVlmScnRadiator.h"
#include "source/scan_pipelines/meg_basic_process_radiator/MEGWaveRadiatorSrcPrcs.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/VolumScanSetupMenu.h"

#include <new>

namespace {
constexpr INT64 kSliceLimit = 12000;
constexpr UINT kCmdRadiatorSourceMatch = 32771;
}  // namespace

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

CDlgVolumLocalizeRadiatorqv::~CDlgVolumLocalizeRadiatorqv() { cancelScan(); }

void CDlgVolumLocalizeRadiatorqv::setScanObjects(CMEGVlmScnRadiatorqv* engine, CMEGWaveRadiatorSrcPrcsqv* pipeline,
                                                 CArrayMEDataSetqv* datasets, CWnd* parent) {
  m_pEngine = engine;
  m_pPipeline = pipeline;
  m_pDataSets = datasets;
  setParentView(parent);
}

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
  ON_CBN_SELCHANGE(1177, &CDlgVolumLocalizeRadiatorqv::OnSelchangeTrialTrigger)
  ON_CBN_SELCHANGE(1179, &CDlgVolumLocalizeRadiatorqv::OnSelchangeStoringTrial)
END_MESSAGE_MAP()

// The frame's windows and region, with this dialog's own meaning of 1165, 1169 and 1173 (the
// shared time layer binds them to its slice edits, and 1172 is an unbound check box here).
void CDlgVolumLocalizeRadiatorqv::DoDataExchange(CDataExchange* pDX) {
  const bool showing = m_bShowing;
  if (!pDX->m_bSaveAndValidate) m_bShowing = true;
  CDlgVolumScanFrame::DoDataExchange(pDX);
  DDX_Control(pDX, 1163, m_comboSourceKind);
  DDX_Control(pDX, 1164, m_comboMatchMethod);
  DDX_Control(pDX, 1177, m_comboTrialTrigger);
  DDX_Control(pDX, 1179, m_comboStoringTrial);
  DDX_Text(pDX, 1133, m_act.start);
  DDX_Text(pDX, 1136, m_act.end);
  DDX_Text(pDX, 1138, m_act.length);
  DDX_Text(pDX, 1135, m_act.startMs);
  DDX_Text(pDX, 1137, m_act.endMs);
  DDX_Text(pDX, 1140, m_act.lengthMs);
  DDX_Text(pDX, 1134, m_ctl.start);
  DDX_Text(pDX, 1143, m_ctl.end);
  DDX_Text(pDX, 1145, m_ctl.length);
  DDX_Text(pDX, 1139, m_ctl.startMs);
  DDX_Text(pDX, 1144, m_ctl.endMs);
  DDX_Text(pDX, 1146, m_ctl.lengthMs);
  DDX_Check(pDX, 1166, m_bComputeControl);
  DDX_Text(pDX, 1147, m_xMin);
  DDX_Text(pDX, 1148, m_xMax);
  DDX_Text(pDX, 1149, m_yMin);
  DDX_Text(pDX, 1150, m_yMax);
  DDX_Text(pDX, 1151, m_zMin);
  DDX_Text(pDX, 1152, m_zMax);
  DDX_Text(pDX, 1153, m_step);
  DDX_Text(pDX, 1154, m_nx);
  DDX_Text(pDX, 1155, m_ny);
  DDX_Text(pDX, 1156, m_nz);
  DDX_Radio(pDX, 1160, m_slices.algorithm);
  DDX_Text(pDX, 1165, m_slices.sourceSlice);
  DDX_Text(pDX, 1169, m_nPolarNumber);
  DDX_Text(pDX, 1173, m_nSensorBeam);
  DDX_Check(pDX, 1183, m_bGlobalNorm);
  DDX_Radio(pDX, 1180, m_nFilter);
  DDX_Check(pDX, 1168, m_bGoodTrials);
  DDX_Check(pDX, 1171, m_bRecordedTrials);
  DDX_Check(pDX, 1170, m_bGoodChannel);
  DDX_Check(pDX, 1167, m_bVisibleChannel);
  DDX_Check(pDX, 1176, m_bMultiTrialSum);
  DDX_Check(pDX, 1186, m_bFixTriggerShift);
  DDX_Text(pDX, 1178, m_nTriggerPoints);
  m_bShowing = showing;
}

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

void CDlgVolumLocalizeRadiatorqv::sourceSlicesOnAlgorithm() {
  const bool accumulate = m_slices.algorithm == vlscan::kAccumulation;
  if (!accumulate) m_slices.sourceSlice = m_act.length;
  enableControl(1165, accumulate && !isScanning());
}

int CDlgVolumLocalizeRadiatorqv::fillTrialList() {
  if (!updateCurrentData()) {
    AfxMessageBox(CString("No data for storing!?"), MB_OK);
    return 0;
  }
  m_comboStoringTrial.ResetContent();
  for (int i = 0; i < m_pData->getTotalTrial(); ++i) m_comboStoringTrial.AddString(m_pData->getTrialFileName(i));
  if (m_nStoringTrial < 0 || m_nStoringTrial >= m_pData->getTotalTrial()) m_nStoringTrial = m_pData->getCurrentTrialIndx();
  m_comboStoringTrial.SetCurSel(m_nStoringTrial);
  return 1;
}

int CDlgVolumLocalizeRadiatorqv::fillTrialTriggerList() {
  if (!updateCurrentData()) {
    AfxMessageBox(CString("No data for average!?"), MB_OK);
    return 0;
  }
  m_comboTrialTrigger.ResetContent();
  m_comboTrialTrigger.InsertString(0, CString("Current"));
  m_comboTrialTrigger.InsertString(1, CString("All Trials"));
  CMarkerManagerqv* triggers = m_pData->getTrigManager();
  const int markers = triggers != nullptr ? triggers->getTotalMarkqv() : 0;
  for (int i = 0; i < markers; ++i)
    if (CMarkerDataqv* m = triggers->markerAt(i)) m_comboTrialTrigger.InsertString(-1, m->getName());
  if (m_nTrialTrigger < 0) m_nTrialTrigger = 0;
  if (m_nTrialTrigger > markers + 1) m_nTrialTrigger = markers + 1;
  m_comboTrialTrigger.SetCurSel(m_nTrialTrigger);
  selectTrialTrigger();
  showControls();
  return 1;
}

int CDlgVolumLocalizeRadiatorqv::selectTrialTrigger() {
  if (!updateCurrentData()) return 0;
  int recorded = 0, virtualTrials = 0;
  const int n = m_pData->getTrialRecordVirtual(recorded, virtualTrials, 0);
  const int current = m_pData->getCurrentTrialIndx();
  m_pMarker = nullptr;
  if (n <= 1 || m_nTrialTrigger == 0) {
    m_nTrialTriggerType = 0;
    m_nTriggerPoints = 1;
    m_bMultiTrialSum = 0;
    m_nStoringTrial = current;
  } else if (m_nTrialTrigger == 1) {
    m_nTrialTriggerType = 1;
    m_nTriggerPoints = n;
    m_bMultiTrialSum = 1;
    m_nStoringTrial = n - 1;
  } else {
    CMarkerManagerqv* triggers = m_pData->getTrigManager();
    CMarkerDataqv* marker = triggers != nullptr && m_nTrialTrigger - 2 < triggers->getTotalMarkqv()
                                ? triggers->markerAt(m_nTrialTrigger - 2)
                                : nullptr;
    m_nTrialTriggerType = 2;
    m_pMarker = marker;
    m_nTriggerPoints = marker != nullptr ? static_cast<int>(marker->getTotalTrgMrkPts()) : 0;
    m_bMultiTrialSum = m_nTriggerPoints > 0 ? 1 : 0;
    m_nStoringTrial = current;
    if (marker != nullptr && m_nTriggerPoints > 0)
      for (int i = n - 1; i >= 0; --i)
        if (CMDTrialqv* trial = m_pData->getMDTrial(i); trial != nullptr && m_pData->isMarkTrig2TrlMatch(marker, trial)) {
          m_nStoringTrial = i;
          break;
        }
  }
  if (m_nStoringTrial >= 0 && m_nStoringTrial < m_comboStoringTrial.GetCount()) m_comboStoringTrial.SetCurSel(m_nStoringTrial);
  return 1;
}

int CDlgVolumLocalizeRadiatorqv::loadSettings() {
  SetWindowText(m_strInfo);
  if (updateCurrentData()) loadActiveSelection();
  if (CMEGWaveRadiatorSrcPrcsqv* p = m_pPipeline) {
    m_bRecordedTrials = p->recordedTrialsOnly;
    m_bMultiTrialSum = p->multiTrialSum;
    m_nStoringTrial = p->workTrialIndex;
    m_bFixTriggerShift = p->fixTriggerShift;
    m_nFilter = p->filterMode;
    m_bGlobalNorm = p->globalChannelNorm;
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
  const bool idle = stopFlag().load() != 0;
  enableControl(m_scanIds.start, idle);
  enableControl(m_scanIds.stop, !idle);
  showControls();
  return 1;
}

int CDlgVolumLocalizeRadiatorqv::storeSettings() {
  if (!UpdateData(TRUE)) return 0;
  if (!updateCurrentData()) return 0;
  CMEGWaveRadiatorSrcPrcsqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  p->dataSets = m_pDataSets;
  p->megData = m_pData;
  p->mdTrial = m_pTrial;
  p->trialSelectMode = m_nTrialTriggerType;
  p->markerData = m_pMarker;
  p->goodTrialsOnly = m_bGoodTrials;
  p->recordedTrialsOnly = m_bRecordedTrials;
  p->goodChannelsOnly = m_bGoodChannel;
  p->withReferenceSensors = m_bVisibleChannel;
  p->multiTrialSum = m_bMultiTrialSum;
  p->workTrialIndex = m_nStoringTrial;
  p->fixTriggerShift = m_bFixTriggerShift;
  p->filterMode = m_nFilter;
  p->globalChannelNorm = m_bGlobalNorm;
  p->windowOn[0] = 1;
  p->windowOn[1] = m_bComputeControl ? 1 : 0;
  p->windowCount = m_bComputeControl ? 2 : 1;
  p->windowStart[0] = m_act.start;
  p->windowEnd[0] = m_act.end;
  p->windowStart[1] = m_ctl.start;
  p->windowEnd[1] = m_ctl.end;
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
  p->infText = scanInfoText();
  p->stopFlag = &stopFlag();
  p->parentWnd = CWnd::FromHandle(parentView());
  p->infDialog = this;
  showControls();
  return 1;
}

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
      m_slices.algorithm = vlscan::kAccumulation;
      sourceSlicesOnAlgorithm();
      showControls();
    }
  }
  if (updateCurrentData() && m_pData->getTotalTrial() > 1) {
    const char* refusal = nullptr;
    if (m_nTrialTriggerType == 0 && m_bFixTriggerShift)
      refusal = "Source localization for current trial should not have trigger issue!";
    else if (m_nTrialTriggerType == 1 && m_bFixTriggerShift)
      refusal = "Source localization for all trials should not have trigger issue!";
    if (refusal != nullptr) {
      m_bFixTriggerShift = 0;
      AfxMessageBox(CString(refusal), MB_OK);
      showControls();
      return 0;
    }
    if (m_nTrialTriggerType < 0 || m_nTrialTriggerType > 2) {
      AfxMessageBox(CString("Trial-trigger type error!"), MB_OK);
      return 0;
    }
    if (m_nTrialTriggerType != 0) {
      int recorded = 0, virtualTrials = 0;
      if (!m_pData->getTrialRecordVirtual(recorded, virtualTrials, 0)) {
        AfxMessageBox(CString("error in checking data trials for source analyses !"), MB_OK);
        return 0;
      }
      if (virtualTrials < 1) {
        AfxMessageBox(CString("Please making at least one virtual trial by averaging data for multiple-trial source analyses!"),
                      MB_OK);
        return 0;
      }
    }
  } else {
    m_nTrialTriggerType = 0;
    if (m_bFixTriggerShift) {
      m_bFixTriggerShift = 0;
      AfxMessageBox(CString("Source localization for current trial should not have trigger issue!"), MB_OK);
      showControls();
      return 0;
    }
  }
  if (m_slices.algorithm == vlscan::kAccumulation) {
    if (m_bComputeControl) {
      m_bComputeControl = 0;
      AfxMessageBox(CString("Accumulation source scan does not support control-selection currently!"), MB_OK);
      showControls();
      return 0;
    }
  } else if (m_slices.algorithm != vlscan::kRealTime) {
    return 0;
  }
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
  if (!storeSettings()) return 0;
  return p->checkdata4srcscan(1) ? 1 : 0;
}

std::function<int()> CDlgVolumLocalizeRadiatorqv::makeScanJob() {
  CMEGVlmScnRadiatorqv* engine = m_pEngine;
  CMEGWaveRadiatorSrcPrcsqv* pipeline = m_pPipeline;
  if (engine == nullptr || pipeline == nullptr) return {};
  engine->setSettings(pipeline);
  pipeline->autoConfirm = 1;  // no questions on the worker
  // The engine's result decides the done title and whether the view hears of new images.
  return [engine] { return engine->gridSrcScan(); };
}

void CDlgVolumLocalizeRadiatorqv::onScanNotStarted() {
  if (m_pPipeline != nullptr) m_pPipeline->autoConfirm = 0;
}

bool CDlgVolumLocalizeRadiatorqv::acceptsProgress() const {
  return m_pEngine != nullptr && m_pEngine->m_pPipeline != nullptr;
}

void CDlgVolumLocalizeRadiatorqv::onScanEnded(int) {
  if (m_pPipeline != nullptr) m_pPipeline->autoConfirm = 0;
  loadSettings();
}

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
      case kCmdRadiatorSourceMatch:
        m_pPipeline->radAmpMatch.setupPatternMatch(nullptr);
        return TRUE;
      case vlscan::kCmdFileExit:
        return TRUE;
      default:
        break;
    }
  }
  return CDlgVolumScanTimeFrame::OnCommand(wParam, lParam);
}

void CDlgVolumLocalizeRadiatorqv::OnAlgorithmRadio() {
  if (!UpdateData(TRUE)) return;
  sourceSlicesOnAlgorithm();
  showControls();
}

void CDlgVolumLocalizeRadiatorqv::OnGetActiveWindow() {
  if (!UpdateData(TRUE) || !updateCurrentData()) return;
  loadActiveSelection();
  if (m_slices.algorithm == vlscan::kAccumulation) {
    if (m_slices.sourceSlice > m_act.length) m_slices.sourceSlice = m_act.length;
    if (m_slices.sourceSlice < 1) m_slices.sourceSlice = 1;
  } else {
    m_slices.sourceSlice = m_act.length;
  }
  showControls();
}

void CDlgVolumLocalizeRadiatorqv::OnReadControls() {
  if (handlersLive()) UpdateData(TRUE);
}

void CDlgVolumLocalizeRadiatorqv::OnNoAction() {}

void CDlgVolumLocalizeRadiatorqv::OnSelchangeSourceKind() {
  const int selected = m_comboSourceKind.GetCurSel();
  if (m_comboSourceKind.GetCount() < 2 || selected < 0) return;
  m_nSourceKind = selected;
  if (m_pPipeline != nullptr) m_pPipeline->srcImagingType = selected;
}

void CDlgVolumLocalizeRadiatorqv::OnSelchangeMatchMethod() {
  const int selected = m_comboMatchMethod.GetCurSel();
  if (m_comboMatchMethod.GetCount() < 2 || selected < 0) return;
  m_nMatchMethod = selected;
  if (m_pPipeline != nullptr) m_pPipeline->matchType = selected;
}

void CDlgVolumLocalizeRadiatorqv::OnSelchangeTrialTrigger() {
  if (IsWindowVisible()) UpdateData(TRUE);
  if (!updateCurrentData() || m_comboTrialTrigger.GetCount() <= 0) return;
  m_nTrialTrigger = m_comboTrialTrigger.GetCurSel();
  if (m_nTrialTrigger >= 0) {
    selectTrialTrigger();
    showControls();
  }
}

void CDlgVolumLocalizeRadiatorqv::OnSelchangeStoringTrial() {
  if (IsWindowVisible()) UpdateData(TRUE);
  const int selected = m_comboStoringTrial.GetCurSel();
  if (selected >= 0) m_nStoringTrial = selected;
}

void CDlgVolumLocalizeRadiatorqv::OnFilterCurrent() {
  if (!UpdateData(TRUE)) return;
  if (m_nFilter != 1 || m_pPipeline == nullptr) return;
  if (m_pPipeline->getCurrentFilter() == nullptr) {
    AfxMessageBox(CString("Please setup filter and process data at least once to check the reliability"), MB_OK);
    m_nFilter = 0;
    showControls();
  }
}

void CDlgVolumLocalizeRadiatorqv::OnSetup() {
  if (m_pPipeline == nullptr || m_pEngine == nullptr) return;
  storeSettings();
  if (!m_pPipeline->checkdata4srcscan(1)) {
    AfxMessageBox(CString("Data selection error!"), MB_OK);
    return;
  }
  m_pEngine->setSettings(m_pPipeline);
}
