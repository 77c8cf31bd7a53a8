// The scan dialog of the time-domain volumetric localisation.
#include "source/meg_volumetric_localize/DlgVolumLocalizeTime.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/meg_cell_assemble_image/MEGVolumScanCAI.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/VolumScanSetupMenu.h"

#include <new>

std::unique_ptr<CMEGVolumLocalqvTimeqv> makeInitialisedPipeline() {
  std::unique_ptr<CMEGVolumLocalqvTimeqv> p(new (std::nothrow) CMEGVolumLocalqvTimeqv());
  if (!p || !p->getFwd(true) || !p->getInvTime(true) || !p->getSamSettings(true) || !p->resetSamSettings())
    return nullptr;
  return p;
}

// ---- CDlgVolumLocalizeTime02: fields and settings -------------------------------------------

CDlgVolumLocalizeTime02::CDlgVolumLocalizeTime02(UINT templateId, CWnd* parent)
    : CDlgVolumScanTimeFrame(templateId, parent) {
  m_strInfo = CString("Waveform Data - volumetric source estimation");
  m_strDone = CString("Time Data: Volumetrical  estimation is done!");
  m_scanIds.locked = {1177, 1179, 1163, 1164, 1158, 1142, 1168, 1170, 1171, 1167, 1183, 1186, 1176, 1180, 1181,
                      1133, 1136, 1134, 1143, 1166, 1157, 1159, 1184, 3074, 1175, 1147, 1148, 1149, 1150, 1151,
                      1152, 1153, 1160, 1161, 1162, 1172, 1173, 1182};
  m_ownPipeline = makeInitialisedPipeline();
  m_pPipeline = m_ownPipeline.get();
}

CDlgVolumLocalizeTime02::~CDlgVolumLocalizeTime02() { cancelScan(); }

void CDlgVolumLocalizeTime02::setScanObjects(CMEGVolumScanCAIqv* engine, CMEGVolumLocalqvTimeqv* pipeline,
                                             CArrayMEDataSetqv* datasets, CWnd* parent) {
  if (pipeline != nullptr && pipeline != m_ownPipeline.get()) m_ownPipeline.reset();
  m_pEngine = engine;
  m_pPipeline = pipeline != nullptr ? pipeline : m_ownPipeline.get();
  m_pDataSets = datasets;
  setParentView(parent);
}

void CDlgVolumLocalizeTime02::DoDataExchange(CDataExchange* pDX) {
  CDlgVolumScanTimeFrame::DoDataExchange(pDX);
  DDX_Control(pDX, 1177, m_comboTrialTrigger);
  DDX_Control(pDX, 1179, m_comboStoringTrial);
  DDX_Control(pDX, 1163, m_comboWaveType);
  DDX_Control(pDX, 1164, m_comboMatchMethod);
  DDX_Check(pDX, 1168, m_bGoodTrials);
  DDX_Check(pDX, 1171, m_bRecordedTrials);
  DDX_Check(pDX, 1170, m_bGoodChannel);
  DDX_Check(pDX, 1167, m_bReferenceSensor);
  DDX_Check(pDX, 1183, m_bGlobalNorm);
  DDX_Check(pDX, 1186, m_bFixTriggerShift);
  DDX_Check(pDX, 1176, m_bMultiTrialSum);
  DDX_Radio(pDX, 1180, m_nFilter);
  DDX_Text(pDX, 1178, m_nTriggerPoints);
}

int CDlgVolumLocalizeTime02::initComboBoxes() {
  m_comboWaveType.ResetContent();
  m_comboWaveType.AddString(CString("CAI Wave"));
  m_comboWaveType.SetCurSel(m_nWaveType);
  m_comboMatchMethod.ResetContent();
  for (const char* name : {"Default Match", "LfdAmpMatch", "LfdGrdMatch", "BcmAmpMatch", "BcmGrdMatch"})
    m_comboMatchMethod.AddString(CString(name));
  m_comboMatchMethod.SetCurSel(m_nMatchMethod);
  return 1;
}

int CDlgVolumLocalizeTime02::fillTrialList() {
  if (!updateCurrentData()) {
    AfxMessageBox(CString("No data for storing!?"), MB_OK);
    return 0;
  }
  m_comboStoringTrial.ResetContent();
  for (int i = 0; i < m_pData->getTotalTrial(); ++i) m_comboStoringTrial.AddString(m_pData->getTrialFileName(i));
  m_nStoringTrial = m_pData->getCurrentTrialIndx();
  m_comboStoringTrial.SetCurSel(m_nStoringTrial);
  return 1;
}

int CDlgVolumLocalizeTime02::fillTrialTriggerList() {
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

int CDlgVolumLocalizeTime02::selectTrialTrigger() {
  if (!updateCurrentData()) return 0;
  int recorded = 0, virtualTrials = 0;
  const int n = m_pData->getTrialRecordVirtual(recorded, virtualTrials, 0);
  const int current = m_pData->getCurrentTrialIndx();
  if (n <= 1 || m_nTrialTrigger == 0) {
    m_nTrialTriggerType = 0;
    m_nTriggerPoints = 1;
    m_bMultiTrialSum = 0;
    m_pMarker = nullptr;
    m_nStoringTrial = current;
  } else if (m_nTrialTrigger == 1) {
    m_nTrialTriggerType = 1;
    m_nTriggerPoints = n;
    m_bMultiTrialSum = 1;
    m_pMarker = nullptr;
    m_nStoringTrial = n - 1;
  } else {
    CMarkerManagerqv* triggers = m_pData->getTrigManager();
    if (triggers == nullptr) return 0;
    m_nTrialTriggerType = 2;
    // The list is refilled from the manager only; a marker it lost leaves the former choice.
    CMarkerDataqv* marker = m_nTrialTrigger - 2 < triggers->getTotalMarkqv() ? triggers->markerAt(m_nTrialTrigger - 2) : nullptr;
    if (marker != nullptr) {
      m_pMarker = marker;
      m_nTriggerPoints = static_cast<int>(marker->getTotalTrgMrkPts());
      if (m_nTriggerPoints == 0) {
        m_bMultiTrialSum = 0;
        m_nStoringTrial = current;
      } else {
        m_bMultiTrialSum = 1;
        auto matches = [&](int i) {
          CMDTrialqv* trial = m_pData->getMDTrial(i);
          return trial != nullptr && m_pData->isMarkTrig2TrlMatch(marker, trial) != 0;
        };
        int found = -1;
        for (int i = n - 1; i >= n - virtualTrials && i >= 0 && found < 0; --i)
          if (matches(i)) found = i;
        if (found < 0 &&
            AfxMessageBox(CString("Would you like to search all trials for a trial with same trigger for storing result?"),
                          MB_YESNO) == IDYES)
          for (int i = n - 1; i >= 0 && found < 0; --i)
            if (matches(i)) found = i;
        m_nStoringTrial = found >= 0 ? found : n - 1;
      }
    }
  }
  if (m_nStoringTrial >= 0 && m_nStoringTrial < m_comboStoringTrial.GetCount()) m_comboStoringTrial.SetCurSel(m_nStoringTrial);
  return 1;
}

int CDlgVolumLocalizeTime02::loadSettings() {
  SetWindowText(m_strInfo);
  if (updateCurrentData()) loadActiveSelection();
  if (CMEGVolumLocalqvTimeqv* p = m_pPipeline) {
    m_bRecordedTrials = p->recordedTrialsOnly;
    m_bMultiTrialSum = p->multiTrialSum;
    m_nStoringTrial = p->workTrialIndex;
    m_bFixTriggerShift = p->fixTriggerShift;
    m_nFilter = p->filterMode;
    m_bGlobalNorm = p->globalChannelNorm;
    m_nWaveType = p->srcImagingType;
    m_nMatchMethod = p->matchType;
    m_slices.algorithm = static_cast<int>(p->scanMode);
    m_slices.sdSkewKurtSize = p->setting3;
    m_bComputeControl = p->windowOn[1];
    if (vlscan::slicesEditable(m_slices.algorithm))
      m_slices.acumSlice = p->sliceCount[0];
    else
      m_slices.sourceSlice = p->sliceCount[0];
    loadScanImage(p->getSamSettings(false));
  }
  vlscan::slicesOnActiveWindow(m_slices, m_act.length);
  enableSliceEdits();
  fillTrialList();
  fillTrialTriggerList();
  m_comboWaveType.SetCurSel(m_nWaveType);
  m_comboMatchMethod.SetCurSel(m_nMatchMethod);
  const bool idle = stopFlag().load() != 0;
  enableControl(m_scanIds.start, idle);
  enableControl(m_scanIds.stop, !idle);
  if (m_nTrialTriggerType == 0 || m_nTrialTriggerType == 1) m_bFixTriggerShift = 0;
  showControls();
  return 1;
}

int CDlgVolumLocalizeTime02::storeSettings() {
  if (!UpdateData(TRUE)) return 0;
  if (!updateCurrentData()) return 0;
  CMEGVolumLocalqvTimeqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  p->dataSets = m_pDataSets;
  p->megData = m_pData;
  p->mdTrial = m_pTrial;
  p->trialSelectMode = m_nTrialTriggerType;
  p->markerData = m_pMarker;
  p->goodTrialsOnly = m_bGoodTrials;
  p->recordedTrialsOnly = m_bRecordedTrials;
  p->goodChannelsOnly = m_bGoodChannel;
  p->withReferenceSensors = m_bReferenceSensor;
  p->multiTrialSum = m_bMultiTrialSum;
  p->workTrialIndex = m_nStoringTrial;
  p->fixTriggerShift = m_bFixTriggerShift;
  p->filterMode = m_nFilter;
  p->globalChannelNorm = m_bGlobalNorm;
  p->setting3 = m_slices.sdSkewKurtSize;
  p->windowOn[0] = 1;
  p->windowOn[1] = m_bComputeControl ? 1 : 0;
  p->windowCount = m_bComputeControl ? 2 : 1;
  p->windowStart[0] = m_act.start;
  p->windowEnd[0] = m_act.end;
  p->windowStart[1] = m_ctl.start;
  p->windowEnd[1] = m_ctl.end;
  const INT64 slices = vlscan::slicesEditable(m_slices.algorithm) ? m_slices.acumSlice : m_slices.sourceSlice;
  p->sliceCount[0] = p->sliceCount[1] = slices;
  p->scanMode = m_slices.algorithm;
  p->srcImagingType = m_nWaveType;
  p->matchType = m_nMatchMethod;
  storeScanImage(p->getSamSettings(true));
  // The worker's own text and the dialog's stop flag: nothing the pipeline writes is read by
  // this thread outside the messages it sends.
  p->infText = scanInfoText();
  p->stopFlag = &stopFlag();
  p->parentWnd = CWnd::FromHandle(parentView());
  p->infDialog = this;
  showControls();
  return 1;
}

int CDlgVolumLocalizeTime02::checkScanSettings() {
  CMEGVolumLocalqvTimeqv* p = m_pPipeline;
  if (p == nullptr || m_pEngine == nullptr || !updateCurrentData()) return 0;
  if (m_pTrial->getMeasureMegCoilADimension() <= 0) {
    AfxMessageBox(CString("No MEG Sensors for source scan!?"), MB_OK);
    return 0;
  }
  m_pEngine->setSettings(p);
  if (!checkTimeWindows()) return 0;
  if (m_pData->getTotalTrial() > 1) {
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
  if (!checkSliceWidth()) return 0;
  showControls();
  if (!storeSettings()) return 0;
  if (!p->checkdata4srcscan(1)) return 0;
  if (m_pData->getProcessing()) {
    AfxMessageBox(CString("Data Processing in progress...?!"), MB_OK);
    return 0;
  }
  return 1;
}

// ---- CDlgVolumLocalizeTime03: handlers --------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgVolumLocalizeTime03, CDlgVolumLocalizeTime02)
  ON_CBN_SELCHANGE(1177, &CDlgVolumLocalizeTime03::OnSelchangeTrialTrigger)
  ON_CBN_SELCHANGE(1179, &CDlgVolumLocalizeTime03::OnSelchangeStoringTrial)
  ON_CBN_SELCHANGE(1163, &CDlgVolumLocalizeTime03::OnSelchangeWaveType)
  ON_CBN_SELCHANGE(1164, &CDlgVolumLocalizeTime03::OnSelchangeMatchMethod)
  ON_BN_CLICKED(1181, &CDlgVolumLocalizeTime03::OnFilterCurrent)
  ON_BN_CLICKED(1180, &CDlgVolumLocalizeTime03::OnFilterNoMore)
  ON_BN_CLICKED(1158, &CDlgVolumLocalizeTime03::OnSetup)
  ON_BN_CLICKED(1142, &CDlgVolumLocalizeTime03::OnCheck)
END_MESSAGE_MAP()

BOOL CDlgVolumLocalizeTime03::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The frame refuses menu commands while a scan runs; the rest reach the shared menu here.
  if (lParam == 0 && !isScanning()) {
    const UINT id = LOWORD(wParam);
    if (vlscan::runSetupCommand(id, m_pPipeline, this, [this] { return storeSettings(); })) {
      vlscan::updateSetupMenu(GetMenu(), m_pPipeline);
      return TRUE;
    }
  }
  return CDlgVolumLocalizeTime02::OnCommand(wParam, lParam);
}

void CDlgVolumLocalizeTime03::OnSelchangeTrialTrigger() {
  CWaitCursor wait;
  if (IsWindowVisible()) UpdateData(TRUE);
  if (!updateCurrentData() || m_comboTrialTrigger.GetCount() <= 0) return;
  m_nTrialTrigger = m_comboTrialTrigger.GetCurSel();
  if (m_nTrialTrigger >= 0) {
    selectTrialTrigger();
    showControls();
  }
}

void CDlgVolumLocalizeTime03::OnSelchangeStoringTrial() {
  CWaitCursor wait;
  if (IsWindowVisible()) UpdateData(TRUE);
  if (!updateCurrentData()) return;
  const int selected = m_comboStoringTrial.GetCurSel();
  if (selected >= 0) m_nStoringTrial = selected;
}

void CDlgVolumLocalizeTime03::OnSelchangeWaveType() {
  const int selected = m_comboWaveType.GetCurSel();
  if (m_comboWaveType.GetCount() < 2 || selected < 0) return;
  m_nWaveType = selected;
  if (m_pPipeline != nullptr) m_pPipeline->srcImagingType = selected;
}

void CDlgVolumLocalizeTime03::OnSelchangeMatchMethod() {
  const int selected = m_comboMatchMethod.GetCurSel();
  if (m_comboMatchMethod.GetCount() < 2 || selected < 0) return;
  m_nMatchMethod = selected;
  if (m_pPipeline != nullptr) m_pPipeline->matchType = selected;
}

void CDlgVolumLocalizeTime03::OnFilterCurrent() {
  if (!UpdateData(TRUE)) return;
  if (m_nFilter != 1 || m_pPipeline == nullptr) return;
  if (m_pPipeline->getCurrentFilter() == nullptr) {
    AfxMessageBox(CString("Please setup filter and process data at least once to check the reliability"), MB_OK);
    m_nFilter = 0;
    showControls();
  }
}

void CDlgVolumLocalizeTime03::OnFilterNoMore() { UpdateData(TRUE); }

void CDlgVolumLocalizeTime03::OnSetup() {
  if (m_pPipeline == nullptr || m_pEngine == nullptr) return;
  storeSettings();
  if (!m_pPipeline->checkdata4srcscan(1)) {
    AfxMessageBox(CString("Data selection error!"), MB_OK);
    return;
  }
  m_pEngine->setSettings(m_pPipeline);
  m_pEngine->setupCAAI();
}

void CDlgVolumLocalizeTime03::OnCheck() {
  checkScanSettings();
  showControls();
}

// ---- CDlgVolumLocalizeTimeqv: resource, scan job, done -----------------------------------------

CDlgVolumLocalizeTimeqv::CDlgVolumLocalizeTimeqv(CWnd* parent) : CDlgVolumLocalizeTime03(IDD, parent) {}

CDlgVolumLocalizeTimeqv::~CDlgVolumLocalizeTimeqv() { cancelScan(); }

BOOL CDlgVolumLocalizeTimeqv::OnInitDialog() {
  CDlgVolumLocalizeTime03::OnInitDialog();
  initComboBoxes();
  enableControl(m_scanIds.stop, false);
  return TRUE;
}

CMEGDataqv* CDlgVolumLocalizeTimeqv::scanDataset() { return m_pData; }

std::function<int()> CDlgVolumLocalizeTimeqv::makeScanJob() {
  CMEGVolumScanCAIqv* engine = m_pEngine;
  CMEGVolumLocalqvTimeqv* pipeline = m_pPipeline;
  if (engine == nullptr || pipeline == nullptr) return {};
  engine->setSettings(pipeline);
  pipeline->autoConfirm = 1;  // no questions on the worker: the pipeline applies and reports them
  return [engine] { return engine->gridSrcScan(); };
}

void CDlgVolumLocalizeTimeqv::onScanNotStarted() {
  if (m_pPipeline != nullptr) m_pPipeline->autoConfirm = 0;
}

bool CDlgVolumLocalizeTimeqv::acceptsProgress() const { return m_pEngine != nullptr && m_pEngine->m_pPipeline != nullptr; }

void CDlgVolumLocalizeTimeqv::onScanEnded(int) {
  if (m_pPipeline != nullptr) m_pPipeline->autoConfirm = 0;
  loadSettings();
}
