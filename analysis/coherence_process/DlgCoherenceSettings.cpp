// The waveform cross-channel settings dialog: its template, the settings to and from the
// processor, the trial lists, the handlers of its controls and the worker that runs a
// computation.
#include "analysis/coherence_process/DlgCoherenceSettings.h"

#include "analysis/coherence_process/FilterSettingsLink.h"
#include "analysis/coherence_process/MEGDataProcesCoherenceFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/dialogs/TrialTriggerList.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/basic/MathBasic.h"
#include "ui/SettingsDialogParts.h"

#include "afx/MessageBox.h"

#include <chrono>
#include <memory>
#include <new>
#include <thread>

namespace {

using afxui::Control;
using D = CDlgCoherenceSettings;

// Used for fields that show derived values. They are still part of the data exchange, so they are
// read back along with the editable ones.
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY;

// Being a namespace-scope object, it registers the template during static initialisation, and the
// constructor can then refer to it by IDD alone. The identifiers must agree with the message map
// and with DoDataExchange.
const afxui::DialogTemplateRegistration registerCoherenceSettings({
    .id = D::IDD,
    .caption = "Settings for Computing Channel-Cross-Channel Data for Waveforms",
    .cx = 420,
    .cy = 300,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::GroupBox, "Data Selection", 7, 4, 406, 62},
        {IDC_STATIC, Control::Text, "Trail Trigger", 14, 17, 50, 8},
        {D::IDC_TRIAL_TRIGGER, Control::DropDownList, "", 66, 15, 110, 120, WS_VSCROLL},
        {D::IDC_GOOD_TRIALS, Control::CheckBox, "Good Trials", 184, 16, 60, 10},
        {D::IDC_RECORDED_TRIALS, Control::CheckBox, "Recorded trials", 246, 16, 70, 10},
        {IDC_STATIC, Control::Text, "Select Trials", 320, 17, 44, 8},
        {D::IDC_TRIALS_SELECTED, Control::Edit, "", 366, 15, 40, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Channel Type", 14, 35, 50, 8},
        {D::IDC_CHANNEL_TYPE, Control::DropDownList, "", 66, 33, 110, 80, WS_VSCROLL},
        {D::IDC_GOOD_CHANNELS, Control::CheckBox, "Good Channels", 184, 34, 60, 10},
        {D::IDC_VISIBLE_CHANNELS, Control::CheckBox, "Visible Channels", 246, 34, 70, 10},
        {IDC_STATIC, Control::Text, "Select Channels", 320, 35, 44, 8},
        {D::IDC_WORKING_CHANNELS, Control::Edit, "", 366, 33, 40, 14, kReadOnly},
        {D::IDC_CHECK_SELECTION, Control::PushButton, "Check Selection", 14, 49, 70, 14},
        {IDC_STATIC, Control::Text, "Raw Sampling Rate", 184, 52, 70, 8},
        {D::IDC_SAMPLE_RATE, Control::Edit, "", 256, 49, 60, 14, kReadOnly},

        {IDC_STATIC, Control::GroupBox, "Active  Selection", 7, 70, 200, 70},
        {IDC_STATIC, Control::Text, "Start Point", 14, 82, 40, 8},
        {IDC_STATIC, Control::Text, "End Point", 74, 82, 40, 8},
        {IDC_STATIC, Control::Text, "Total Sample", 134, 82, 50, 8},
        {IDC_STATIC, Control::Text, "Points", 14, 96, 24, 8},
        {D::IDC_ACTIVE_FIRST, Control::Edit, "", 40, 94, 52, 14, ES_AUTOHSCROLL},
        {D::IDC_ACTIVE_LAST, Control::Edit, "", 96, 94, 52, 14, ES_AUTOHSCROLL},
        {D::IDC_ACTIVE_COUNT, Control::Edit, "", 152, 94, 50, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Time(ms)", 14, 112, 24, 8},
        {D::IDC_ACTIVE_FIRST_MS, Control::Edit, "", 40, 110, 52, 14, kReadOnly},
        {D::IDC_ACTIVE_LAST_MS, Control::Edit, "", 96, 110, 52, 14, kReadOnly},
        {D::IDC_ACTIVE_DURATION, Control::Edit, "", 152, 110, 50, 14, kReadOnly},
        {D::IDC_GET_ACTIVE, Control::PushButton, "Get Data Active", 14, 125, 70, 13},
        {D::IDC_SELECT_ALL, Control::PushButton, "Select All", 90, 125, 50, 13},

        {IDC_STATIC, Control::GroupBox, "Control Selection", 213, 70, 200, 70},
        {D::IDC_CONTROL, Control::CheckBox, "Control", 220, 82, 40, 10},
        {D::IDC_CONTROL_FIRST, Control::Edit, "", 246, 94, 52, 14, ES_AUTOHSCROLL},
        {D::IDC_CONTROL_LAST, Control::Edit, "", 302, 94, 52, 14, ES_AUTOHSCROLL},
        {D::IDC_CONTROL_COUNT, Control::Edit, "", 358, 94, 50, 14, kReadOnly},
        {D::IDC_CONTROL_FIRST_MS, Control::Edit, "", 246, 110, 52, 14, kReadOnly},
        {D::IDC_CONTROL_LAST_MS, Control::Edit, "", 302, 110, 52, 14, kReadOnly},
        {D::IDC_CONTROL_DURATION, Control::Edit, "", 358, 110, 50, 14, kReadOnly},
        {D::IDC_GET_CONTROL, Control::PushButton, "Get Data Control", 220, 125, 70, 13},
        {D::IDC_MATCH, Control::PushButton, "Match Act-Ctrl", 296, 125, 60, 13},

        {IDC_STATIC, Control::Text, "Operations/Algorithms", 14, 150, 80, 8},
        {D::IDC_OPERATOR, Control::DropDownList, "", 96, 148, 110, 120, WS_VSCROLL},
        {D::IDC_ALL_OPERATIONS, Control::CheckBox, "All Operations", 213, 149, 70, 10, WS_DISABLED},
        {D::IDC_DC_OFFSET, Control::CheckBox, "DC Offset", 288, 149, 50, 10},
        {D::IDC_FILTER, Control::CheckBox, "Filter", 340, 149, 30, 10},
        {D::IDC_SETUP_FILTER, Control::PushButton, "Setup Filter", 213, 163, 60, 13},
        {D::IDC_ADVANCED, Control::PushButton, "Advanced Set.", 278, 163, 60, 13},
        {D::IDC_MULTI_TRIAL, Control::CheckBox, "Multi-trial Results", 14, 166, 80, 10},
        {D::IDC_RESULT_TRIAL, Control::DropDownList, "", 96, 164, 110, 120, WS_VSCROLL},

        {IDC_STATIC, Control::GroupBox, "Sliding(Moving) Window Settings", 7, 182, 406, 44},
        {IDC_STATIC, Control::Text, "Window (points)", 14, 194, 56, 8},
        {D::IDC_WINDOW, Control::Edit, "", 14, 205, 56, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Window (ms)", 76, 194, 56, 8},
        {D::IDC_WINDOW_MS, Control::Edit, "", 76, 205, 56, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Step (points)", 138, 194, 56, 8},
        {D::IDC_STEP, Control::Edit, "", 138, 205, 56, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Step (ms)", 200, 194, 56, 8},
        {D::IDC_STEP_MS, Control::Edit, "", 200, 205, 56, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Time Slice", 262, 194, 56, 8},
        {D::IDC_SLICES, Control::Edit, "", 262, 205, 56, 14, ES_AUTOHSCROLL},

        {IDC_STATIC, Control::GroupBox, "Causality Analysis (Granger) Settings", 7, 230, 406, 40},
        {D::IDC_CAUSALITY, Control::CheckBox, "Enable Causality Analysis", 14, 245, 100, 10},
        {IDC_STATIC, Control::Text, "Delay (points)", 120, 240, 56, 8},
        {D::IDC_DELAY, Control::Edit, "", 120, 251, 56, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Delay (ms)", 182, 240, 56, 8},
        {D::IDC_DELAY_MS, Control::Edit, "", 182, 251, 56, 14, ES_AUTOHSCROLL},

        {D::IDC_UPDATE, Control::PushButton, "Update", 7, 278, 50, 14},
        {D::IDC_CHECK, Control::PushButton, "Check...", 62, 278, 50, 14},
        {D::IDC_START, Control::DefPushButton, "Start", 248, 278, 50, 14},
        {D::IDC_STOP, Control::PushButton, "Stop", 304, 278, 50, 14, WS_DISABLED},
        {IDOK, Control::PushButton, "Exit", 360, 278, 50, 14},
    }});

// The position in the list is the operatorCode handed to the processor, so entries cannot be
// reordered or inserted without changing the meaning of stored codes and of windowedCode.
const char* const kOperators[10] = {"SubAddCov", "Add Sub0D", "Add Sub2D", "Sub All0D", "Sub All2D",
                                    "Add All",   "Time All",  "Add Time",  "Covariance", "Correlation"};
// The position is the channelType value of the processor.
const char* const kChannelTypes[4] = {"All", "MEG", "EEG", "MEG&EEG"};

// Covariance and Correlation, positions 8 and 9 of kOperators, work on a sliding window. The other
// operators get a window of 1 and one slice per point.
bool windowedCode(int code) { return code == 8 || code == 9; }

// What the worker needs, taken on the user-interface thread when Start begins a run.
struct WorkerJob {
  CMEGDataProcesCoherenceFaceqv* processor = nullptr;
  HWND dialog = nullptr;
  // Points at m_workerAlive inside the dialog, so the dialog must not go away before the worker
  // has written to it; the destructor waits for that.
  std::atomic<int>* alive = nullptr;
};

// Called on the worker's side, where no message box should be opened. The text travels as a posted
// message and is shown by OnWorkerMessage on the window's own thread.
void postText(void* window, const CString& text) {
  settingsparts::postText(static_cast<HWND>(window), CDlgCoherenceSettings::WM_COH_MESSAGE, text);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgCoherenceSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgCoherenceSettings, CDialog)
  ON_BN_CLICKED(D::IDC_CHECK_SELECTION, &D::OnCheckSelection)
  ON_BN_CLICKED(D::IDC_START, &D::OnStart)
  ON_BN_CLICKED(D::IDC_STOP, &D::OnStop)
  ON_BN_CLICKED(D::IDC_VISIBLE_CHANNELS, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_DC_OFFSET, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_MULTI_TRIAL, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_FILTER, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_CONTROL, &D::OnReadControls)
  ON_EN_CHANGE(D::IDC_ACTIVE_FIRST, &D::OnChangeActive)
  ON_EN_CHANGE(D::IDC_ACTIVE_LAST, &D::OnChangeActive)
  ON_BN_CLICKED(D::IDC_GET_ACTIVE, &D::OnGetActive)
  ON_BN_CLICKED(D::IDC_GET_CONTROL, &D::OnGetControl)
  ON_BN_CLICKED(D::IDC_SELECT_ALL, &D::OnSelectAll)
  ON_BN_CLICKED(D::IDC_MATCH, &D::OnMatch)
  ON_BN_CLICKED(D::IDC_SETUP_FILTER, &D::OnSetupFilter)
  ON_BN_CLICKED(D::IDC_ADVANCED, &D::OnAdvanced)
  ON_CBN_SELCHANGE(D::IDC_OPERATOR, &D::OnOperator)
  ON_CBN_SELCHANGE(D::IDC_TRIAL_TRIGGER, &D::OnTrialTrigger)
  ON_CBN_SELCHANGE(D::IDC_RESULT_TRIAL, &D::OnResultTrial)
  ON_CBN_SELCHANGE(D::IDC_CHANNEL_TYPE, &D::OnChannelType)
  ON_EN_CHANGE(D::IDC_WINDOW, &D::OnChangeWindow)
  ON_EN_CHANGE(D::IDC_WINDOW_MS, &D::OnChangeWindowMs)
  ON_EN_CHANGE(D::IDC_STEP, &D::OnChangeStep)
  ON_EN_CHANGE(D::IDC_STEP_MS, &D::OnChangeStepMs)
  ON_EN_CHANGE(D::IDC_SLICES, &D::OnChangeSlices)
  ON_EN_CHANGE(D::IDC_DELAY, &D::OnChangeDelay)
  ON_EN_CHANGE(D::IDC_DELAY_MS, &D::OnChangeDelayMs)
  ON_BN_CLICKED(D::IDC_CAUSALITY, &D::OnChangeDelayMs)
  ON_BN_CLICKED(D::IDC_UPDATE, &D::OnUpdate)
  ON_BN_CLICKED(D::IDC_CHECK, &D::OnCheck)
  ON_MESSAGE(kCohProgressMessage, &D::OnProgress)
  ON_MESSAGE(D::WM_COH_MESSAGE, &D::OnWorkerMessage)
  ON_MESSAGE(D::WM_COH_DONE, &D::OnWorkerDone)
END_MESSAGE_MAP()

CDlgCoherenceSettings::CDlgCoherenceSettings(CWnd* parent) : CDialog(IDD, parent) {}

CDlgCoherenceSettings::~CDlgCoherenceSettings() {
  // The stop request comes before the wait; otherwise closing would last as long as the whole
  // remaining computation.
  if (m_pProcessor) m_pProcessor->stopRequest.store(1);
  // The worker may be waiting for nothing but its own end; keep the events running meanwhile.
  while (m_workerAlive.load() != 0) {
    afxui::processEvents();
    // The short sleep keeps the wait from using a full processor core.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A run whose end never reached the window gives its work trial back here.
  if (m_running.load() && m_pProcessor) m_pProcessor->_02waveCxCComplete();
}

void CDlgCoherenceSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Combo boxes are only attached here, their selections are not exchanged: channel type, trigger
  // and result trial are set by their handlers, and the operator lives in the processor.
  DDX_Control(pDX, IDC_TRIAL_TRIGGER, m_comboTrialTrigger);
  DDX_Control(pDX, IDC_RESULT_TRIAL, m_comboResultTrial);
  DDX_Control(pDX, IDC_OPERATOR, m_comboOperator);
  DDX_Control(pDX, IDC_CHANNEL_TYPE, m_comboChannelType);
  DDX_Control(pDX, IDC_START, m_btnStart);
  DDX_Control(pDX, IDC_STOP, m_btnStop);
  DDX_Control(pDX, IDOK, m_btnExit);
  DDX_Control(pDX, IDC_WINDOW, m_editWindow);
  DDX_Check(pDX, IDC_GOOD_TRIALS, m_nGoodTrials);
  DDX_Check(pDX, IDC_RECORDED_TRIALS, m_nRecordedTrials);
  DDX_Text(pDX, IDC_TRIALS_SELECTED, m_nTrialsSelected);
  DDX_Check(pDX, IDC_GOOD_CHANNELS, m_nGoodChannels);
  DDX_Check(pDX, IDC_VISIBLE_CHANNELS, m_nVisibleChannels);
  DDX_Text(pDX, IDC_WORKING_CHANNELS, m_nWorkingChannels);
  DDX_Text(pDX, IDC_ACTIVE_FIRST, m_nActiveFirst);
  DDX_Text(pDX, IDC_ACTIVE_LAST, m_nActiveLast);
  DDX_Text(pDX, IDC_ACTIVE_COUNT, m_nActiveCount);
  DDX_Text(pDX, IDC_ACTIVE_FIRST_MS, m_dActiveFirstMs);
  DDX_Text(pDX, IDC_ACTIVE_LAST_MS, m_dActiveLastMs);
  DDX_Text(pDX, IDC_ACTIVE_DURATION, m_dActiveDuration);
  DDX_Check(pDX, IDC_CONTROL, m_nControl);
  DDX_Text(pDX, IDC_CONTROL_FIRST, m_nControlFirst);
  DDX_Text(pDX, IDC_CONTROL_LAST, m_nControlLast);
  DDX_Text(pDX, IDC_CONTROL_COUNT, m_nControlCount);
  DDX_Text(pDX, IDC_CONTROL_FIRST_MS, m_dControlFirstMs);
  DDX_Text(pDX, IDC_CONTROL_LAST_MS, m_dControlLastMs);
  DDX_Text(pDX, IDC_CONTROL_DURATION, m_dControlDuration);
  DDX_Check(pDX, IDC_DC_OFFSET, m_nDcOffset);
  DDX_Check(pDX, IDC_FILTER, m_nFilter);
  DDX_Check(pDX, IDC_MULTI_TRIAL, m_nMultiTrial);
  DDX_Text(pDX, IDC_SAMPLE_RATE, m_dSampleRate);
  DDX_Text(pDX, IDC_WINDOW, m_nWindow);
  DDX_Text(pDX, IDC_WINDOW_MS, m_dWindowMs);
  DDX_Text(pDX, IDC_STEP, m_nStep);
  DDX_Text(pDX, IDC_STEP_MS, m_dStepMs);
  DDX_Text(pDX, IDC_SLICES, m_nSlices);
  DDX_Check(pDX, IDC_ALL_OPERATIONS, m_nAllOperations);
  DDX_Check(pDX, IDC_CAUSALITY, m_nCausality);
  DDX_Text(pDX, IDC_DELAY, m_nDelay);
  DDX_Text(pDX, IDC_DELAY_MS, m_dDelayMs);
}

BOOL CDlgCoherenceSettings::OnInitDialog() {
  // Filling the edit fields raises change notifications. With this flag set the handlers ignore
  // them, so they do not read a window that is only partly filled.
  m_bExchanging = true;
  CDialog::OnInitDialog();
  m_bExchanging = false;
  SetIcon(afxui::loadIcon(IDI_COHERENCE), TRUE);
  m_comboOperator.ResetContent();
  for (const char* op : kOperators) m_comboOperator.AddString(op);
  // Without a processor the first operator is shown.
  m_comboOperator.SetCurSel(m_pProcessor ? m_pProcessor->operatorCode : 0);
  m_comboChannelType.ResetContent();
  for (const char* type : kChannelTypes) m_comboChannelType.AddString(type);
  if (m_pProcessor) m_nChannelType = m_pProcessor->channelType;
  m_comboChannelType.SetCurSel(m_nChannelType);
  // The run does not filter the waves: the box would promise what nothing does.
  if (CWnd* filterBox = GetDlgItem(IDC_FILTER)) filterBox->EnableWindow(FALSE);
  // The change handlers do nothing until this is set, after the combo boxes have their entries.
  m_bInitialised = true;
  return TRUE;
}

// Transfers in this class go through here so that m_bExchanging is handed along with them. Writing
// a field triggers its change handler, which would start another exchange without that flag. The
// result tells whether the fields could be read.
BOOL CDlgCoherenceSettings::exchange(BOOL saveAndValidate) {
  return settingsparts::exchange(*this, m_bExchanging, saveAndValidate);
}

// Fetches dataset and trial afresh on each call, because the window can stay open while the user
// moves to another dataset. A true result means that m_pTrial, and therefore m_pData, is not null;
// callers use m_pData on that basis.
bool CDlgCoherenceSettings::updateMEGData() {
  if (m_pList) m_pData = m_pList->getSessionData(-1);
  m_pTrial = m_pData ? m_pData->getTrialqv(-1) : nullptr;
  return m_pTrial != nullptr;
}

// On failure code is left as it was, so callers must test the result before using it.
bool CDlgCoherenceSettings::processorOperator(int& code) const {
  if (!m_pProcessor) return false;
  code = m_pProcessor->operatorCode;
  return true;
}

void CDlgCoherenceSettings::setWindowEditable(bool editable) { m_editWindow.SetReadOnly(editable ? FALSE : TRUE); }

void CDlgCoherenceSettings::rangeFields(INT64 first, INT64 last, INT64& count, double& firstMs, double& lastMs,
                                        double& duration) const {
  // Both ends belong to the range: points 10 to 20 are 11 points. The duration runs from the first
  // to the last point, so at 1000 samples per second these 11 points last 10 ms.
  count = last - first + 1;
  // Without a dataset the times stay as they were passed in, and the duration follows from those.
  if (m_pData) {
    firstMs = m_pData->getLatency4ptSecond(first) * 1000.0;
    lastMs = m_pData->getLatency4ptSecond(last) * 1000.0;
  }
  duration = lastMs - firstMs;
}

void CDlgCoherenceSettings::updateActive() {
  rangeFields(m_nActiveFirst, m_nActiveLast, m_nActiveCount, m_dActiveFirstMs, m_dActiveLastMs, m_dActiveDuration);
}

void CDlgCoherenceSettings::updateControl() {
  rangeFields(m_nControlFirst, m_nControlLast, m_nControlCount, m_dControlFirstMs, m_dControlLastMs,
              m_dControlDuration);
}

void CDlgCoherenceSettings::updateSliceCount() {
  // Starts by reading the screen, which overwrites the members. A caller that has changed members
  // must write them out with exchange(FALSE) first, or its changes are lost.
  exchange(TRUE);
  m_nActiveCount = m_nActiveLast - m_nActiveFirst + 1;
  int code = 0;
  if (processorOperator(code) && windowedCode(code)) {
    // The count is recalculated only if the window fits into the selection and the step is no
    // longer than the window. Otherwise the previous count stays, for example while a number is
    // being typed.
    if (m_nWindow > 0 && m_nActiveCount >= m_nWindow && m_nWindow >= m_nStep)
      m_nSlices = CMMathMisc::getSlice4SampleStepScale(m_nActiveCount, m_nStep, m_nWindow);
  } else {
    // Operators without a window treat each selected point as a slice of its own.
    m_nWindow = 1;
    m_nSlices = m_nActiveCount;
  }
  // With causality on, the delay shortens the result: 100 slices with a delay of 5 leave 95.
  if (m_nCausality) m_nSlices -= m_nDelay;
  exchange(FALSE);
}

// Copies the processor's settings into the dialog, the reverse of applyControls. It fails without
// a processor or a current trial and then leaves the controls untouched.
int CDlgCoherenceSettings::updateControls() {
  if (!m_pProcessor || !updateMEGData()) return 0;
  CMEGDataProcesCoherenceFaceqv& p = *m_pProcessor;
  m_nChannelType = p.channelType;
  m_nTrialSelection = p.trialSelection;
  m_pTriggerClass = p.triggerClass;
  m_nGoodTrials = p.goodTrials;
  m_nRecordedTrials = p.recordedTrials;
  m_nTrialsSelected = p.trialsSelected;
  m_nGoodChannels = p.goodChannels;
  m_nVisibleChannels = p.visibleChannels;
  m_nActiveFirst = p.activeFirst;
  m_nActiveLast = p.activeLast;
  m_nActiveCount = p.activeCount;
  m_dActiveFirstMs = p.activeFirstMs;
  m_dActiveLastMs = p.activeLastMs;
  m_nControl = p.controlSwitch;
  m_nControlFirst = p.controlFirst;
  m_nControlLast = p.controlLast;
  m_nControlCount = p.controlCount;
  m_dControlFirstMs = p.controlFirstMs;
  m_dControlLastMs = p.controlLastMs;
  m_nWindow = p.window;
  m_nStep = p.step;
  m_nCausality = p.causalitySwitch;
  m_nDelay = p.causalityDelay;
  // A processor that removes the means ticks the box; otherwise the box keeps the state it had.
  m_nDcOffset = p.covariance.m_nRemoveMean != 0 ? 1 : m_nDcOffset;
  p.dataset = m_pData;
  m_nWorkingChannels = static_cast<int>(p.getWorkChnl(m_pTrial));
  m_dSampleRate = m_pData->getSampleRate();
  m_comboOperator.SetCurSel(p.operatorCode);
  m_comboChannelType.SetCurSel(m_nChannelType);
  // Filling the trigger list also applies the chosen trigger, so trial selection, trigger class
  // and trial count copied above may be replaced here.
  fillTrialTrigger();
  fillResultTrials();
  if (windowedCode(p.operatorCode)) {
    setWindowEditable(true);
    if (m_nWindow > 0 && m_nActiveCount >= m_nWindow && m_nWindow >= m_nStep)
      m_nSlices = CMMathMisc::getSlice4SampleStepScale(m_nActiveCount, m_nStep, m_nWindow);
  } else {
    setWindowEditable(false);
    m_nWindow = 1;
    m_nSlices = m_nActiveCount;
  }
  if (m_nCausality) m_nSlices -= m_nDelay;
  exchange(FALSE);
  // The selection of the dataset takes precedence: the active range copied from the processor is
  // replaced by it, and counts and times are worked out again.
  OnGetActive();
  // The times come last because OnGetActive may have set the window to 1. The test keeps a missing
  // sample rate from causing a division by zero; 250 points at 1000 samples per second give 250
  // ms.
  if (m_dSampleRate > 0.0) {
    m_dWindowMs = static_cast<double>(m_nWindow) / m_dSampleRate * 1000.0;
    m_dStepMs = static_cast<double>(m_nStep) / m_dSampleRate * 1000.0;
    m_dDelayMs = static_cast<double>(m_nDelay) / m_dSampleRate * 1000.0;
  }
  exchange(FALSE);
  return 1;
}

int CDlgCoherenceSettings::applyControls() {
  // Fields that cannot be read end the call before the processor has been changed.
  if (!exchange(TRUE)) return 0;
  if (!m_pProcessor || !updateMEGData()) return 0;
  CMEGDataProcesCoherenceFaceqv& p = *m_pProcessor;
  // The values are stored before the window and delay checks run. A result of 0 from those checks
  // therefore does not mean that the processor still has its earlier settings, and callers have to
  // go by the result before computing.
  p.datasetList = m_pList;
  p.channelType = m_nChannelType;
  p.trialSelection = m_nTrialSelection;
  p.triggerClass = m_pTriggerClass;
  p.goodTrials = m_nGoodTrials;
  p.recordedTrials = m_nRecordedTrials;
  p.trialsSelected = m_nTrialsSelected;
  p.goodChannels = m_nGoodChannels;
  p.visibleChannels = m_nVisibleChannels;
  p.workingChannels = m_nWorkingChannels;
  p.activeFirst = m_nActiveFirst;
  p.activeLast = m_nActiveLast;
  p.activeCount = m_nActiveCount;
  p.activeFirstMs = m_dActiveFirstMs;
  p.activeLastMs = m_dActiveLastMs;
  p.controlSwitch = m_nControl;
  p.controlFirst = m_nControlFirst;
  p.controlLast = m_nControlLast;
  p.controlCount = m_nControlCount;
  p.controlFirstMs = m_dControlFirstMs;
  p.controlLastMs = m_dControlLastMs;
  p.window = m_nWindow;
  p.step = m_nStep;
  p.causalitySwitch = m_nCausality;
  p.causalityDelay = m_nDelay;
  // The DC Offset box chooses whether the covariance removes the window means.
  p.covariance.m_nRemoveMean = m_nDcOffset ? 1 : 0;
  // The results of several trials are collected in the chosen trial when it is a virtual one
  // (the dataset lends only those); otherwise every trial keeps its own.
  int recorded = 0, virtualTrials = 0;
  m_pData->getTrialRecordVirtual(recorded, virtualTrials, 0);
  // Recorded trials come first in the list and virtual ones follow. With 10 recorded and 2 virtual
  // trials only the positions 10 and 11 qualify, and only if several trials are being processed.
  p.resultTrialSwitch = m_nMultiTrial && m_nTrialSelection != 0 && m_nResultTrial >= recorded &&
                                m_nResultTrial < recorded + virtualTrials
                            ? 1
                            : 0;
  p.resultTrialIndex = m_nResultTrial;

  // Ends the call after a message. The exchange writes the members back, so the window shows the
  // values that were judged.
  auto refuse = [this](const char* text) {
    AfxMessageBox(text);
    exchange(FALSE);
    return 0;
  };
  const settingsparts::WindowSettings window{m_nActiveCount, m_nControl != 0, m_nControlCount, m_nWindow, m_nStep,
                                             m_nSlices, m_nActiveFirst, m_nActiveLast};
  // The operator matters here because window and step have a meaning only for the windowed codes.
  if (!settingsparts::checkWindowSettings(window, windowedCode(p.operatorCode))) {
    exchange(FALSE);
    return 0;
  }
  if (m_nCausality) {
    if (!updateMEGData()) return refuse("Could not found MEG data to check data size!");
    const INT64 total = m_pData->getTotalSample();
    // The delay reaches past the selected end. With 1000 samples, an end at 990 and a delay of 20
    // the sum is 1010, and the run is refused.
    if (total < m_nActiveLast + m_nDelay) {
      CString text;
      text.Format("Selected end point + delay (%I64d) > max(%I64d)", m_nActiveLast + m_nDelay, total);
      AfxMessageBox(text);
      exchange(FALSE);
      return 0;
    }
  }
  exchange(FALSE);
  return 1;
}

// The list is given null if there is no current trial, even when a dataset exists. A list that
// cannot be filled returns 0 before a trigger is applied.
int CDlgCoherenceSettings::fillTrialTrigger() {
  if (!trialtrigger::fillList(m_comboTrialTrigger, m_nTrialTrigger, updateMEGData() ? m_pData : nullptr)) return 0;
  applyTrialTrigger();
  exchange(FALSE);
  return 1;
}

int CDlgCoherenceSettings::applyTrialTrigger() {
  if (!updateMEGData()) return 0;
  // The selection function works on a copy of the members, and what it changed is written back
  // below whatever it returns. The casts are needed because the dialog keeps the counts as int.
  trialtrigger::Selection s{m_nTrialSelection, m_pTriggerClass, m_nTrialsSelected, m_nMultiTrial, m_nResultTrial};
  const int result = trialtrigger::select(*m_pData, m_nTrialTrigger, s, {}, m_comboResultTrial, m_pTrial);
  m_nTrialSelection = s.mode;
  m_pTriggerClass = s.triggerClass;
  m_nTrialsSelected = static_cast<int>(s.trialsSelected);
  m_nMultiTrial = s.multiTrial;
  m_nResultTrial = static_cast<int>(s.resultTrial);
  return result;
}

int CDlgCoherenceSettings::fillResultTrials() {
  if (!updateMEGData()) {
    AfxMessageBox("No data for storing!?");
    return 0;
  }
  m_comboResultTrial.ResetContent();
  // One entry per trial in dataset order, so the list position can be used directly as the trial
  // index.
  for (int i = 0; i < m_pData->getTotalTrial(); ++i) m_comboResultTrial.AddString(m_pData->getTrialFileName(i));
  settingsparts::widenDroppedList(m_comboResultTrial);
  // Refilling the list selects the dataset's current trial and discards an earlier choice of the
  // user.
  m_nResultTrial = m_pData->getCurrentTrialIndx();
  m_comboResultTrial.SetCurSel(m_nResultTrial);
  return 1;
}

void CDlgCoherenceSettings::enableInputs(bool enable) {
  // The two listed controls are disabled from the start, one in the template and one in
  // OnInitDialog. They are named here so that the end of a run does not switch them on.
  settingsparts::enableInputs(*this, enable, m_btnStop, {IDC_ALL_OPERATIONS, IDC_FILTER});
}

// -------------------------------------------------------------------------------------------
// Handlers

void CDlgCoherenceSettings::OnOK() {
  // Exit reads the controls as a dialog's OK does; a field that does not parse keeps it open.
  if (!exchange(TRUE)) return;
  // The window is hidden, not destroyed: its handle stays valid, and a running worker can still
  // post progress and its end to it.
  ShowWindow(SW_HIDE);
}

void CDlgCoherenceSettings::OnCancel() {
  // Escape and the close box hide the window too; a running computation goes on.
  ShowWindow(SW_HIDE);
}

void CDlgCoherenceSettings::OnCheckSelection() {
  if (!updateMEGData()) return;
  exchange(TRUE);
  updateActive();
  // This only warns; the short selection is still passed to the dataset.
  if (m_nActiveCount <= 1) AfxMessageBox("More data points are needed!");
  m_pData->setSelect(m_nActiveFirst, m_nActiveLast);
  m_pData->viewerInvalidate(false, nullptr, true);
  exchange(FALSE);
  // It reads the controls again, so it has to follow the exchange that wrote the new values out.
  updateSliceCount();
}

void CDlgCoherenceSettings::OnStart() {
  // A second run must not begin while the first one uses the processor. applyControls returns 0
  // for unreadable or refused settings, and then nothing has been prepared yet.
  if (isRunning() || !applyControls()) return;
  CMEGDataProcesCoherenceFaceqv& p = *m_pProcessor;
  p.progressWindow = this;
  // A stop left over from an earlier run would otherwise end the new one as soon as it looked at
  // the flag.
  p.stopRequest.store(0);
  // Lending the work trial may ask or tell the user something: it happens here, and the work
  // trial is given back when the run's end arrives.
  if (!p._01waveCxCPrepare()) {
    AfxMessageBox("Computing spectral cross-channel data error!");
    return;
  }
  // The work trial is on loan from here on, so each exit that does not start the worker has to
  // call _02waveCxCComplete.
  if (!p.checkMemory4Run()) {
    p._02waveCxCComplete();
    return;
  }
  // The job lives on the heap because this handler returns while the worker still uses it. It
  // holds a window handle rather than the window object, since the worker only posts messages.
  auto* job = new (std::nothrow) WorkerJob{m_pProcessor, GetSafeHwnd(), &m_workerAlive};
  if (!job) {
    p._02waveCxCComplete();
    return;
  }
  // Both flags are set before the thread starts. A very short run could otherwise finish first,
  // and a later store of 1 to m_workerAlive would make the destructor wait forever.
  m_running.store(1);
  m_workerAlive.store(1);
  enableInputs(false);
  if (!AfxBeginThread(&CDlgCoherenceSettings::worker, job)) {
    // No thread took over the job, so it is freed here, and flags, controls and work trial go back
    // to their state before the start.
    delete job;
    m_workerAlive.store(0);
    m_running.store(0);
    enableInputs(true);
    p._02waveCxCComplete();
  }
}

UINT CDlgCoherenceSettings::worker(LPVOID param) {
  WorkerJob* job = static_cast<WorkerJob*>(param);
  // From here until the sink is removed again, texts from the run go to the window as posted
  // messages.
  cohprocess::setMessageSink(&postText, job->dialog);
  const int result = job->processor->runSelectedTrials();
  cohprocess::setMessageSink(nullptr, nullptr);
  ::PostMessage(job->dialog, WM_COH_DONE, static_cast<WPARAM>(result), 0);
  // The pointer is copied because the job is deleted before it is used.
  std::atomic<int>* alive = job->alive;
  delete job;
  // This must stay the last access to the dialog. Once the destructor sees 0 it stops waiting, and
  // the memory behind the pointer may be gone.
  alive->store(0);
  return 0;
}

void CDlgCoherenceSettings::OnStop() {
  // This only raises a flag and returns at once. The controls come back when OnWorkerDone arrives,
  // after the run has noticed the request.
  if (m_pProcessor) m_pProcessor->stopRequest.store(1);
}

LRESULT CDlgCoherenceSettings::OnProgress(WPARAM, LPARAM text) {
  settingsparts::showPostedCaption(*this, text);
  return 0;
}

LRESULT CDlgCoherenceSettings::OnWorkerMessage(WPARAM, LPARAM text) {
  // The message carries ownership of a string on the heap; the smart pointer frees it once the box
  // has been closed.
  std::unique_ptr<CString> shown(reinterpret_cast<CString*>(text));
  if (shown) AfxMessageBox(*shown);
  return 0;
}

LRESULT CDlgCoherenceSettings::OnWorkerDone(WPARAM, LPARAM) {
  // A finished, failed or stopped run passes through here alike, as the result in the message is
  // not looked at. The work trial is returned before m_running is cleared, because the destructor
  // returns it itself when it finds that flag still set.
  if (m_pProcessor) m_pProcessor->_02waveCxCComplete();
  m_running.store(0);
  enableInputs(true);
  return 0;
}

void CDlgCoherenceSettings::OnReadControls() {
  // Only reads the controls, so no change notifications follow.
  if (m_bInitialised && !m_bExchanging) exchange(TRUE);
}

void CDlgCoherenceSettings::OnChangeActive() {
  if (!m_bInitialised || m_bExchanging) return;
  // The typed ends are read first, then count and times are derived from them and shown.
  // updateSliceCount comes last because it reads the window once more.
  exchange(TRUE);
  updateActive();
  exchange(FALSE);
  updateSliceCount();
}

// Takes over the selection made in the dataset. The controls are not read first, so ends typed
// here are replaced.
void CDlgCoherenceSettings::OnGetActive() {
  if (!updateMEGData()) return;
  m_pData->getSelect(m_nActiveFirst, m_nActiveLast);
  updateActive();
  m_nSlices = CMMathMisc::getSlice4SampleStepScale(m_nActiveCount, m_nStep, m_nWindow);
  m_dSampleRate = m_pData->getSampleRate();
  exchange(FALSE);
  updateSliceCount();
}

void CDlgCoherenceSettings::OnGetControl() {
  if (!updateMEGData()) return;
  // Reads the other fields first; without this the exchange at the end would put old member values
  // over what the user has typed.
  exchange(TRUE);
  m_pData->getSelect(m_nControlFirst, m_nControlLast);
  m_nControlCount = m_nControlLast - m_nControlFirst + 1;
  // Three points or fewer are not taken as a usable control selection, and the whole recording is
  // used instead: 5 to 7 is three points and becomes 0 to the last sample.
  if (m_nControlCount <= 3) {
    m_nControlFirst = 0;
    m_nControlLast = m_pData->getTotalSample() - 1;
  }
  // Needed after the widening as well, since it counts the points again from the final ends.
  updateControl();
  exchange(FALSE);
}

void CDlgCoherenceSettings::OnSelectAll() {
  if (!updateMEGData()) return;
  exchange(TRUE);
  m_nActiveFirst = 0;
  m_nActiveLast = m_pData->getTotalSample() - 1;
  updateActive();
  // Handed to the dataset too, so its viewers show the same range as the dialog when they are
  // redrawn.
  m_pData->setSelect(m_nActiveFirst, m_nActiveLast);
  m_pData->viewerInvalidate(false, nullptr, true);
  exchange(FALSE);
  updateSliceCount();
}

void CDlgCoherenceSettings::OnMatch() {
  if (!updateMEGData()) return;
  exchange(TRUE);
  m_pData->matchAtiveControl(m_nActiveFirst, m_nActiveLast, m_nControlFirst, m_nControlLast);
  // All four ends went into the matching, so counts and times of both ranges are worked out again.
  updateActive();
  updateControl();
  exchange(FALSE);
}

void CDlgCoherenceSettings::OnSetupFilter() {
  if (!m_pProcessor) return;
  if (!m_pProcessor->filter) {
    AfxMessageBox("Filter pointer is NULL");
    return;
  }
  cohprocess::openFilterSettings(m_pProcessor->filter, m_pData, m_pList, nullptr);
}

void CDlgCoherenceSettings::OnAdvanced() {
  if (m_pProcessor) m_pProcessor->covariance.setupCovarianceCmpt();
}

void CDlgCoherenceSettings::OnOperator() {
  const int selection = m_comboOperator.GetCurSel();
  // GetCurSel gives -1 when no entry is selected, which must not be stored as an operator code.
  if (selection < 0 || !m_pProcessor) return;
  exchange(TRUE);
  // Stored in the processor at once, without waiting for Start or Check, because updateSliceCount
  // takes the operator from there.
  m_pProcessor->operatorCode = selection;
  if (windowedCode(selection)) {
    setWindowEditable(true);
    if (m_nWindow > 0 && m_nActiveCount >= m_nWindow && m_nWindow >= m_nStep)
      m_nSlices = CMMathMisc::getSlice4SampleStepScale(m_nActiveCount, m_nStep, m_nWindow);
  } else {
    setWindowEditable(false);
    // A window left over from Covariance or Correlation would be wrong for these operators, and
    // with the field read-only the user could not correct it.
    m_nWindow = 1;
  }
  exchange(FALSE);
}

void CDlgCoherenceSettings::OnTrialTrigger() {
  CWaitCursor wait;
  // The fields are read only from a visible window; in a hidden one the members are taken as
  // current.
  if (IsWindowVisible()) exchange(TRUE);
  if (m_comboTrialTrigger.GetCount() < 1) return;
  m_nTrialTrigger = m_comboTrialTrigger.GetCurSel();
  if (m_nTrialTrigger >= 0) applyTrialTrigger();
  exchange(FALSE);
}

void CDlgCoherenceSettings::OnResultTrial() {
  CWaitCursor wait;
  if (IsWindowVisible()) exchange(TRUE);
  const int selection = m_comboResultTrial.GetCurSel();
  // The index is only kept here. Whether the results may be collected in that trial is decided in
  // applyControls.
  if (m_comboResultTrial.GetCount() > 0 && selection >= 0) m_nResultTrial = selection;
}

void CDlgCoherenceSettings::OnChannelType() {
  CWaitCursor wait;
  if (IsWindowVisible()) exchange(TRUE);
  if (m_comboChannelType.GetCount() < 1) return;
  m_nChannelType = m_comboChannelType.GetCurSel();
  // Like the operator, the channel type reaches the processor immediately; applyControls stores it
  // a second time.
  if (m_nChannelType >= 0 && m_pProcessor) m_pProcessor->channelType = m_nChannelType;
}

void CDlgCoherenceSettings::OnChangeWindow() {
  if (!m_bInitialised || m_bExchanging || !m_pProcessor) return;
  exchange(TRUE);
  // While a number is typed, intermediate values pass through here. With a step of 10, typing 250
  // first gives 2, which is below the step and leaves the slice count alone; 25 and 250 are then
  // used if the selection is long enough.
  if (m_nWindow > 0 && m_nActiveCount >= m_nWindow && m_nWindow >= m_nStep)
    m_nSlices = CMMathMisc::getSlice4SampleStepScale(m_nActiveCount, m_nStep, m_nWindow);
  pointsToMs(m_nWindow, m_dWindowMs);
  exchange(FALSE);
}

void CDlgCoherenceSettings::OnChangeWindowMs() {
  if (!m_bInitialised || m_bExchanging || !m_pData) return;
  exchange(TRUE);
  // Fractions are cut off: 12 ms at 600 samples per second is 7.2 and becomes 7 points. The
  // milliseconds stay as typed and are not adjusted to the 7 points.
  if (m_dSampleRate > 0.0) m_nWindow = static_cast<INT64>(m_dSampleRate * m_dWindowMs / 1000.0);
  exchange(FALSE);
  updateSliceCount();
}

void CDlgCoherenceSettings::OnChangeStep() {
  if (!m_bInitialised || m_bExchanging) return;
  exchange(TRUE);
  // Unlike the window handler, this one also asks for a step above 0, so a field that is
  // momentarily 0 does not reach the slice calculation.
  if (m_pProcessor && m_nWindow > 0 && m_nActiveCount >= m_nWindow && m_nWindow >= m_nStep && m_nStep > 0)
    m_nSlices = CMMathMisc::getSlice4SampleStepScale(m_nActiveCount, m_nStep, m_nWindow);
  pointsToMs(m_nStep, m_dStepMs);
  exchange(FALSE);
}

void CDlgCoherenceSettings::OnChangeStepMs() {
  if (!m_bInitialised || m_bExchanging || !m_pData) return;
  exchange(TRUE);
  // Cut to whole points as well: 5 ms at 250 samples per second is 1.25 and becomes 1.
  if (m_dSampleRate > 0.0) m_nStep = static_cast<INT64>(m_dStepMs / 1000.0 * m_dSampleRate);
  exchange(FALSE);
}

void CDlgCoherenceSettings::OnChangeSlices() {
  if (!m_bInitialised || m_bExchanging) return;
  exchange(TRUE);
  // A count of 0 or less, or one that is not below the number of points, is ignored. Returning
  // here writes nothing back, so the typed text stays for the user to complete.
  if (!(m_nSlices > 0 && m_nSlices < m_nActiveCount)) return;
  // Solves the slice calculation for the window: 100 points, 9 slices and a step of 10 give 100 -
  // 8 * 10 = 20.
  m_nWindow = m_nActiveCount - (m_nSlices - 1) * m_nStep;
  if (m_pProcessor) {
    // Too many slices for the step make the result negative: 21 slices with a step of 10 over 100
    // points give -100, and the window is held at 1.
    if (m_nWindow < 1)
      m_nWindow = 1;
    else if (m_nWindow > m_nActiveCount)
      m_nWindow = m_nActiveCount;
    else if (m_nWindow >= m_nStep)
      m_nSlices = CMMathMisc::getSlice4SampleStepScale(m_nActiveCount, m_nStep, m_nWindow);
  }
  pointsToMs(m_nWindow, m_dWindowMs);
  exchange(FALSE);
}

void CDlgCoherenceSettings::OnChangeDelay() {
  if (!m_bInitialised || m_bExchanging) return;
  exchange(TRUE);
  pointsToMs(m_nDelay, m_dDelayMs);
  exchange(FALSE);
  // The delay is taken off the slice count, so a new delay means a new count.
  updateSliceCount();
}

// Also bound to the causality box: ticking or clearing it brings the slice count up to date at
// once, with or without the delay.
void CDlgCoherenceSettings::OnChangeDelayMs() {
  if (!m_bInitialised || m_bExchanging) return;
  exchange(TRUE);
  // The points are cut to a whole number, and they need a dataset and a sample rate; without these
  // the delay in points stays as it is.
  if (m_pData && m_dSampleRate > 0.0) m_nDelay = static_cast<INT64>(m_dDelayMs / 1000.0 * m_dSampleRate);
  exchange(FALSE);
  updateSliceCount();
}

// Loads the processor's settings again, so entries that have not been applied are replaced.
void CDlgCoherenceSettings::OnUpdate() { updateControls(); }

void CDlgCoherenceSettings::OnCheck() {
  exchange(TRUE);
  // Runs the same checks as Start but lends no work trial and starts no worker. The settings are
  // stored in the processor all the same.
  if (applyControls() && m_pProcessor) {
    // Dataset and trial are set here because the preparing step of a run is skipped, so the memory
    // check works on the data now shown.
    m_pProcessor->dataset = m_pData;
    m_pProcessor->trial = m_pTrial;
    m_pProcessor->checkMemory4Run();
  }
  exchange(FALSE);
}
