// The state and lists the spectral scan dialogs share.
#include "source/meg_volumetric_localize_spectrum/DlgVolumSpctmScanCommon.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "analysis/spectrum_cc_process/SpctmCxcTimFreqLink.h"
#include "analysis/time_frequency/MEGTimeFreqAnalyzFace.h"
#include "analysis/time_frequency/TimFreqFilterLink.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/VolumScanTrialSelect.h"

// Keeps the settings shared by the spectral scan dialogs in step with their controls, and readies
// trials, windows and region for a scan. DoDataExchange moves values both ways. The trial-trigger
// and storing-trial handlers refresh the dataset and trial through takeCurrentData before they use
// the lists. When a scan ends, onScanEnded reloads the settings and picks the closing text. The
// window dialog adds the time and frequency points, with lengths that count both ends. The vlspctm
// helpers settle window axes and carry a stop from the dialog to an engine.
CDlgVolumSpctmScanCommon::CDlgVolumSpctmScanCommon(UINT templateId, const CommonIds& ids, CWnd* parent)
    : CDlgVolumScanFrame(templateId, parent), m_ids(ids) {
  m_strSucceeded = CString("Spectral source imaging has been done successfully!");
}

// The derived dialog is already gone here, so virtual calls made during the cancel reach this
// class's versions, such as the loadSettings that does nothing.
CDlgVolumSpctmScanCommon::~CDlgVolumSpctmScanCommon() { cancelScan(); }

// Has to run before takeCurrentData, which reads the dataset array from here. The pointers are
// only kept, never deleted, so the facades must outlive their use by the dialog.
void CDlgVolumSpctmScanCommon::setFacades(CArrayMEDataSetqv* datasets, CMEGTimeFreqAnalyzFaceqv* timeFrequency,
                                          CMEGDataProcFaceqv* dataProcessing, CSpctmCCDataPrcsFaceqv* crossChannel) {
  m_pDataSets = datasets;
  m_pTimeFreq = timeFrequency;
  m_pDataProc = dataProcessing;
  m_pCrossChannel = crossChannel;
}

bool CDlgVolumSpctmScanCommon::takeCurrentData() {
  return vlscan::takeCurrentTrial(m_pDataSets, m_pData, m_pTrial);
}

// Only the pass that writes the controls raises the flag; a pass that reads them leaves it alone.
// The earlier value is kept so that an inner guard, when it ends, does not clear the flag for an
// outer one.
CDlgVolumSpctmScanCommon::CShowingGuard::CShowingGuard(CDlgVolumSpctmScanCommon& d, CDataExchange* pDX)
    : dialog(d), before(d.m_bShowing) {
  if (!pDX->m_bSaveAndValidate) d.m_bShowing = true;
}

CDlgVolumSpctmScanCommon::CShowingGuard::~CShowingGuard() { dialog.m_bShowing = before; }

void CDlgVolumSpctmScanCommon::DoDataExchange(CDataExchange* pDX) {
  CDlgVolumScanFrame::DoDataExchange(pDX);
  DDX_Control(pDX, static_cast<int>(m_ids.trialTrigger), m_comboTrialTrigger);
  DDX_Control(pDX, static_cast<int>(m_ids.storingTrial), m_comboStoringTrial);
  DDX_Text(pDX, 1030, m_xMin);
  DDX_Text(pDX, 1031, m_xMax);
  DDX_Text(pDX, 1033, m_yMin);
  DDX_Text(pDX, 1034, m_yMax);
  DDX_Text(pDX, 1035, m_zMin);
  DDX_Text(pDX, 1036, m_zMax);
  DDX_Text(pDX, 1037, m_step);
  DDX_Text(pDX, 1038, m_nx);
  DDX_Text(pDX, 1039, m_ny);
  DDX_Text(pDX, 1040, m_nz);
  DDX_Radio(pDX, static_cast<int>(m_ids.realTime), m_nAlgorithm);
  DDX_Text(pDX, static_cast<int>(m_ids.sourceSlice), m_nSourceSlice);
  DDX_Text(pDX, static_cast<int>(m_ids.voxelItems), m_nVoxelItems);
  DDX_Control(pDX, static_cast<int>(m_ids.modality), m_comboModality);
  DDX_Control(pDX, static_cast<int>(m_ids.pick), m_comboPick);
  DDX_Control(pDX, static_cast<int>(m_ids.imageType), m_comboImageType);
  DDX_Check(pDX, static_cast<int>(m_ids.goodTrials), m_bGoodTrials);
  DDX_Check(pDX, static_cast<int>(m_ids.recorded), m_bRecordedTrials);
  DDX_Check(pDX, static_cast<int>(m_ids.goodChannel), m_bGoodChannel);
  DDX_Check(pDX, static_cast<int>(m_ids.reference), m_bReference);
}

BOOL CDlgVolumSpctmScanCommon::OnInitDialog() {
  CDlgVolumScanFrame::OnInitDialog();
  // Set after the frame's own initialisation, so handlersLive stays false and change messages sent
  // while the controls are first set up are not taken for edits.
  m_bInitDone = true;
  enableControl(m_scanIds.stop, false);
  return TRUE;
}

void CDlgVolumSpctmScanCommon::showControls() { UpdateData(FALSE); }

// Row numbers are the stored settings, so the order of the strings matters. AddString appends, so
// a second call would double the lists. The selections come last because a row must exist before
// it can be selected.
void CDlgVolumSpctmScanCommon::fillMethodLists(std::initializer_list<const char*> picks,
                                               std::initializer_list<const char*> imageTypes) {
  for (const char* s : {"Epilepsy", "SEF", "MEF", "AEF", "VEF", "Language", "Memory", "Customize"})
    m_comboModality.AddString(CString(s));
  for (const char* s : picks) m_comboPick.AddString(CString(s));
  for (const char* s : imageTypes) m_comboImageType.AddString(CString(s));
  m_comboModality.SetCurSel(0);
  m_comboPick.SetCurSel(m_nPickMethod);
  m_comboImageType.SetCurSel(m_nImageType);
}

int CDlgVolumSpctmScanCommon::showLoaded() {
  m_comboPick.SetCurSel(m_nPickMethod);
  m_comboImageType.SetCurSel(m_nImageType);
  // A non-zero stop flag counts as idle, so Start and Stop are always enabled the opposite way
  // round, even when settings are reloaded during a scan.
  const bool idle = stopFlag().load() != 0;
  enableControl(m_scanIds.start, idle);
  enableControl(m_scanIds.stop, !idle);
  showControls();
  return 1;
}

void CDlgVolumSpctmScanCommon::storeWindowPoints(CVolumSourcImagqv* image, bool control, INT64 begin,
                                                 INT64 end) const {
  int64_t* points = control ? image->ctlPoints : image->actPoints;
  double* latencyMs = control ? image->ctlLatencyMs : image->actLatencyMs;
  points[0] = begin;
  points[1] = end;
  // The dataset gives seconds and the image holds milliseconds: a latency of 0.25 becomes 250.
  latencyMs[0] = m_pData->getLatency4ptSecond(begin) * 1000.0;
  latencyMs[1] = m_pData->getLatency4ptSecond(end) * 1000.0;
}

// A scan that never began must also give the questions back, so the switch is cleared here as well
// as in onScanEnded.
void CDlgVolumSpctmScanCommon::onScanNotStarted() {
  if (int32_t* confirm = autoConfirmFlag()) *confirm = 0;
}

// A non-zero result leaves the last text as it is. With a result of 0, a text that already tells
// of a stop is kept; otherwise the engine's stop report replaces it, and the error text is used
// only when there is no such report.
void CDlgVolumSpctmScanCommon::onScanEnded(int result) {
  if (int32_t* confirm = autoConfirmFlag()) *confirm = 0;
  loadSettings();
  // A stop says where the scan stopped; anything else is an error.
  if (result == 0 && !vlspctm::saysStopped(m_strLastInfo))
    m_strLastInfo = stoppedReport().value_or(CString("Spectral source imaging met error!"));
}

void CDlgVolumSpctmScanCommon::OnCheckKernel() {
  // UpdateData fails when a field cannot be read as its type; the check is then skipped rather
  // than run on half-read settings.
  if (!UpdateData(TRUE)) return;
  checkScanSettings();
}

void CDlgVolumSpctmScanCommon::OnExit() {
  storeSettings();
  // The qualified call goes straight to CDialog and passes over any OnOK override in the frame or
  // a derived dialog.
  CDialog::OnOK();
}

void CDlgVolumSpctmScanCommon::OnReadControls() { UpdateData(TRUE); }

// A single entry offers no choice: row 0 of one entry gives -1, while row 0 of three gives 0. No
// selection also gives -1.
int CDlgVolumSpctmScanCommon::choiceOf(CComboBox& combo) const {
  const int selected = combo.GetCurSel();
  return combo.GetCount() > 1 && selected >= 0 ? selected : -1;
}

BOOL CDlgVolumSpctmScanCommon::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // A non-zero lParam means the message comes from a control, not from a menu or accelerator.
  // Returning TRUE below ends the handling, so the frame does not see these two changes.
  if (!isScanning() && lParam != 0 && code == CBN_SELCHANGE) {
    if (id == m_ids.trialTrigger) {
      onSelchangeTrialTrigger();
      return TRUE;
    }
    if (id == m_ids.storingTrial) {
      onSelchangeStoringTrial();
      return TRUE;
    }
  }
  return CDlgVolumScanFrame::OnCommand(wParam, lParam);
}

void CDlgVolumSpctmScanCommon::onSelchangeTrialTrigger() {
  CWaitCursor wait;
  // Edits still in the controls are read first, because showControls below writes every field back
  // and would overwrite them.
  if (IsWindowVisible()) UpdateData(TRUE);
  if (!takeCurrentData() || m_comboTrialTrigger.GetCount() <= 0) return;
  const int selected = m_comboTrialTrigger.GetCurSel();
  if (selected < 0) return;
  m_nTrialTrigger = selected;
  selectTrialTrigger();
  showControls();
}

void CDlgVolumSpctmScanCommon::onSelchangeStoringTrial() {
  CWaitCursor wait;
  if (IsWindowVisible()) UpdateData(TRUE);
  if (!takeCurrentData()) return;
  const int selected = m_comboStoringTrial.GetCurSel();
  // Without a selection the former storing trial stays.
  if (selected >= 0) m_nStoringTrial = selected;
}

int CDlgVolumSpctmScanCommon::fillStoringTrialList() {
  if (m_pData == nullptr || m_pTrial == nullptr) {
    AfxMessageBox(CString("No data for storing!?"), MB_OK);
    return 0;
  }
  m_nStoringTrial = vlscan::fillStoringTrialCombo(m_comboStoringTrial, m_pData);
  return 1;
}

int CDlgVolumSpctmScanCommon::fillTrialTriggerList(bool needTrial) {
  if (m_pData == nullptr || (needTrial && m_pTrial == nullptr)) {
    AfxMessageBox(CString("No data for average!?"), MB_OK);
    return 0;
  }
  // The index is settled by the fill before selectTrialTrigger applies it, so type and marker
  // belong to the row shown. With needTrial off and no trial, the list is still filled but type
  // and marker keep their old values.
  vlscan::fillTriggerCombo(m_comboTrialTrigger, m_pData, m_nTrialTrigger);
  selectTrialTrigger();
  showControls();
  return 1;
}

int CDlgVolumSpctmScanCommon::selectTrialTrigger() {
  if (m_pData == nullptr || m_pTrial == nullptr) return 0;
  // The dataset's trials; a lost marker still marks the choice as a marker's and refuses it.
  const vlscan::TriggerRules rules{.lost = vlscan::LostMarker::RefuseWithType, .count = vlscan::TrialCount::Total};
  // A dataset of one trial scans its current trial: the trigger index goes back to "Current".
  if (m_pData->getTotalTrial() <= 1) m_nTrialTrigger = 0;
  // The choice starts from the present values and is copied back whatever chooseTrialTrigger
  // returns, so a refused choice can still change the fields.
  vlscan::TriggerChoice c{m_nSelectType, m_pMarker, 0, m_bMultiTrialSum, m_nStoringTrial};
  const int chosen = vlscan::chooseTrialTrigger(*m_pData, m_nTrialTrigger, rules, c, m_comboStoringTrial);
  m_nSelectType = c.type;
  m_pMarker = c.marker;
  m_bMultiTrialSum = c.multiTrialSum;
  m_nStoringTrial = c.storingTrial;
  return chosen;
}

int CDlgVolumSpctmScanCommon::checkMultiTrialCounts() {
  // Selection type 0 is the current trial alone, so there is nothing to sum and the counts are not
  // asked for.
  if (!m_bMultiTrialSum || m_nSelectType == 0) return 1;
  int recorded = 0, virtualTrials = 0;
  if (m_pData == nullptr || !m_pData->getTrialRecordVirtual(recorded, virtualTrials, 0)) {
    AfxMessageBox(CString("Error in checking data trials for source analyses !"), MB_OK);
    return 0;
  }
  // Only the virtual count decides: 100 recorded trials and 0 virtual ones are refused.
  if (virtualTrials < 1) {
    AfxMessageBox(
        CString("Please making at least one virtual trial by averaging trials for multi-trial source analyses!"), MB_OK);
    return 0;
  }
  return 1;
}

int CDlgVolumSpctmScanCommon::openTimeFrequency(bool gabor) {
  if (m_pTimeFreq == nullptr) return 0;
  CMEGFilterqv* filter = m_pDataProc != nullptr ? m_pDataProc->_01checkInitMEGFilter() : nullptr;
  // The facade receives bare pointers to both links, so they are members that outlast this call.
  // The next call replaces them, which ends the former links.
  m_filterLink = filter != nullptr ? std::make_unique<CTimFreqFilterLink>(filter) : nullptr;
  m_crossLink = m_pCrossChannel != nullptr ? std::make_unique<CSpctmCxcTimFreqLink>(m_pCrossChannel) : nullptr;
  return gabor ? m_pTimeFreq->gaborSettings(m_pData, m_pDataSets, m_filterLink.get(), m_crossLink.get(), nullptr)
               : m_pTimeFreq->cwtSettings(m_pData, m_pDataSets, m_filterLink.get(), m_crossLink.get(), nullptr);
}

// The result refers to the dialog's own fields, which is how updateDimensions can change m_nx,
// m_ny and m_nz through a temporary. The order of the fields must match CScanRegion.
vlscan::CScanRegion CDlgVolumSpctmScanCommon::region() {
  return {m_xMin, m_xMax, m_yMin, m_yMax, m_zMin, m_zMax, m_step, m_nx, m_ny, m_nz};
}

// With the default x range of -80 to 80 and step 6, 160 / 6 = 26.67 gives 26.
void CDlgVolumSpctmScanCommon::updateDimensions() { region().updateDimensions(); }

void CDlgVolumSpctmScanCommon::storeRegion(CVolumSourcImagqv* image) { region().storeInto(image, m_pData); }

// The step has to be loaded before the dimensions are derived from it. A null image leaves the
// region unchanged.
void CDlgVolumSpctmScanCommon::loadRegion(const CVolumSourcImagqv* image) {
  if (image == nullptr) return;
  image->getSAMstartPoint(m_xMin, m_yMin, m_zMin);
  m_xMax = image->rangeX[1];
  m_yMax = image->rangeY[1];
  m_zMax = image->rangeZ[1];
  m_step = image->getSAMstep();
  updateDimensions();
}

// ---- CDlgVolumSpctmWindowScan -----------------------------------------------------------------

CString CDlgVolumSpctmWindowScan::activeCaption(INT64 t, INT64 f) {
  CString text;
  text.Format("Active Time: %I64d Freq:%I64d", t, f);
  return text;
}

CString CDlgVolumSpctmWindowScan::controlCaption(INT64 t, INT64 f) {
  CString text;
  text.Format("Control Time: %I64d Freq:%I64d", t, f);
  return text;
}

void CDlgVolumSpctmWindowScan::DoDataExchange(CDataExchange* pDX) {
  CDlgVolumSpctmScanCommon::DoDataExchange(pDX);
  DDX_Control(pDX, 1087, m_comboDataType);
  DDX_Text(pDX, 1041, m_nSpectralTrials);
  DDX_Text(pDX, 1042, m_nSpectralChnls);
  DDX_Text(pDX, 1083, m_strActCaption);
  // The ids follow the order of m_act: time start, end, length, then the same for frequency.
  // Reordering one without the other would swap fields.
  const int act[6] = {1015, 1018, 1020, 1050, 1052, 1023};
  for (int i = 0; i < 6; ++i) DDX_Text(pDX, act[i], m_act[i]);
}

void CDlgVolumSpctmWindowScan::takeFigures(const SpectralFigures& f) {
  // Points count from 0, so 200 time and 50 frequency points show 199 and 49.
  m_strActCaption = activeCaption(f.timePoints - 1, f.freqPoints - 1);
  m_bGoodTrials = f.goodTrials;
  m_bRecordedTrials = f.recorded;
  m_nSpectralTrials = f.trials;
  m_bGoodChannel = f.goodChannel;
  m_bReference = f.reference;
  m_nSpectralChnls = f.channels;
}

void CDlgVolumSpctmWindowScan::selectWholeActive(INT64 T, INT64 F) {
  // For T = 200 and F = 50 this is 0, 199, 200, 0, 49, 50.
  const INT64 whole[6] = {0, T - 1, T, 0, F - 1, F};
  for (int i = 0; i < 6; ++i) m_act[i] = whole[i];
  if (m_nAlgorithm == 0) m_nSourceSlice = T;
}

void CDlgVolumSpctmWindowScan::setActiveLengths(INT64 timeBegin, INT64 timeEnd, INT64 freqBegin, INT64 freqEnd) {
  m_act[kTimeLength] = timeEnd - timeBegin + 1;
  m_act[kFreqLength] = freqEnd - freqBegin + 1;
}

// The lengths are written into w even when the window is refused. Points 10 to 11 make a length of
// 2 and are refused; 10 to 12 pass. Time is tested first, so a window short on both axes gets only
// the time message.
int CDlgVolumSpctmWindowScan::checkWindowLengths(INT64 w[6]) {
  w[kTimeLength] = w[kTimeEnd] - w[kTimeStart] + 1;
  w[kFreqLength] = w[kFreqEnd] - w[kFreqStart] + 1;
  const char* refusal = w[kTimeLength] < 3   ? "Please select at least 3 spectral time points for active/control time-windows"
                        : w[kFreqLength] < 3 ? "Please select at least 3 spectral frequency points for active/control time-windows"
                                             : nullptr;
  if (refusal == nullptr) return 1;
  AfxMessageBox(CString(refusal), MB_OK);
  return 0;
}

void CDlgVolumSpctmWindowScan::loadLists(bool current) {
  // Set before the lists are filled, because fillTrialTriggerList ends by writing the fields to
  // the controls.
  if (m_nAlgorithm == 0) m_nSourceSlice = m_act[kTimeLength];
  if (current)
    fillStoringTrialList();
  else
    AfxMessageBox(CString("No data for storing!?"), MB_OK);
  fillTrialTriggerList(false);
}

void CDlgVolumSpctmWindowScan::computeTimeFrequency(bool gabor) {
  if (m_pTimeFreq == nullptr) return;
  // The data is taken again first, so that the settings open for the dataset that is current now.
  refreshData();
  openTimeFrequency(gabor);
  m_pTimeFreq->setParam4SrcScn(1, 1);
}

void CDlgVolumSpctmWindowScan::OnComputeCwt() { computeTimeFrequency(false); }
void CDlgVolumSpctmWindowScan::OnComputeGabor() { computeTimeFrequency(true); }

#include <chrono>
#include <thread>

void vlspctm::axisWindow(INT64 begin, INT64 end, INT64 points, bool wholeWhenSingle, INT64 w[3]) {
  w[0] = begin;
  w[1] = end;
  w[2] = end - begin + 1;
  // A selection from 5 to 5 has length 1: with wholeWhenSingle and 200 points it becomes 0, 199,
  // 200, otherwise it stays 5, 5, 1. A reversed one, 8 to 5, gives -2 and takes the whole axis
  // either way.
  if (wholeWhenSingle ? w[2] <= 1 : w[2] < 1) {
    w[0] = 0;
    w[1] = points - 1;
    w[2] = points;
  }
}

// The search is case-sensitive, and onScanEnded relies on it: a stop message without this exact
// word would be treated as an error.
bool vlspctm::saysStopped(const CString& text) { return text.Find(CString("stopped")) >= 0; }

int vlspctm::runWithStopBridge(const std::atomic<int32_t>& dialogStop, std::atomic<int32_t>& engineStop,
                               const std::function<int()>& scan) {
  std::atomic<bool> ended{false};
  std::thread bridge([&] {
    while (!ended.load()) {
      // The store is repeated on each pass, about every millisecond, because the engine clears its
      // flag when it begins and a single early store would be lost.
      if (dialogStop.load() != 0) engineStop.store(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const int result = scan();
  // Must be set before the join, or the bridge would loop for ever. The join must come before the
  // return because the thread uses this function's locals by reference.
  ended = true;
  bridge.join();
  return result;
}
