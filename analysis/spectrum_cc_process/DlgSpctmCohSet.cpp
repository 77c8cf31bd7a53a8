// The spectral cross-channel settings dialogs: templates, the settings to and from the
// processor, the trial lists, the checks before a run, and the worker that runs one.
#include "analysis/spectrum_cc_process/DlgSpctmCohSet.h"

#include "analysis/spectrum_cc_process/SpctmCCDataPrcsFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/dialogs/TrialTriggerList.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/basic/MathBasic.h"
#include "ui/SettingsDialogParts.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <memory>

namespace {

using afxui::Control;
using D = CDlgSpctmCohSet;
using G = CDlgSpctmCCDataSet4CwtGbt;

// For fields that show a derived or looked-up value; the user can scroll and copy them but not
// type.
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY;

// The control ids come from the class, which binds them in DoDataExchange and in the message map.
// The five inputs disabled here, besides Stop, are the ones listed in enableInputs, so the two
// places must change together.
const afxui::DialogTemplateRegistration registerSpctmCohSet({
    .id = D::IDD,
    .caption = "Settings for Computing Spectral Cross-channel Data",
    .cx = 400,
    .cy = 292,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::GroupBox, "Data Selection", 7, 4, 386, 62},
        {IDC_STATIC, Control::Text, "Trial Trigger", 14, 17, 50, 8},
        {D::IDC_TRIAL_TRIGGER, Control::DropDownList, "", 66, 15, 100, 120, WS_VSCROLL},
        {D::IDC_GOOD_TRIALS, Control::CheckBox, "Good Trials", 172, 16, 56, 10},
        {D::IDC_RECORDED_TRIALS, Control::CheckBox, "Recorded Trials", 230, 16, 66, 10},
        {IDC_STATIC, Control::Text, "Select Trials", 300, 17, 44, 8},
        {D::IDC_TRIALS_SELECTED, Control::Edit, "", 346, 15, 40, 14, kReadOnly},
        {D::IDC_GOOD_CHANNELS, Control::CheckBox, "Good Channels", 14, 34, 60, 10},
        {D::IDC_VISIBLE_CHANNELS, Control::CheckBox, "Visible Channels", 76, 34, 66, 10},
        {IDC_STATIC, Control::Text, "Total Channels", 146, 35, 50, 8},
        {D::IDC_CHANNELS, Control::Edit, "", 198, 33, 40, 14, kReadOnly},
        {D::IDC_GET_CHANNEL, Control::PushButton, "Get Channel", 242, 33, 50, 14},
        {D::IDC_MULTI_TRIAL, Control::CheckBox, "Multi-trial Results", 14, 50, 76, 10},
        {D::IDC_RESULT_TRIAL, Control::DropDownList, "", 92, 48, 110, 120, WS_VSCROLL},
        {IDC_STATIC, Control::Text, "Data Sampling Rate", 210, 51, 70, 8},
        {D::IDC_SAMPLE_RATE, Control::Edit, "", 282, 48, 60, 14, kReadOnly},

        {IDC_STATIC, Control::Text, " Operators/Algorithms", 14, 74, 76, 8},
        {D::IDC_OPERATOR, Control::DropDownList, "", 92, 72, 110, 160, WS_VSCROLL},
        {D::IDC_PHASE_POWER, Control::CheckBox, "Compute Phase/Power for Connectivity Measures", 210, 73, 176, 10},
        {D::IDC_ALL_DATA, Control::CheckBox, "All Data", 14, 90, 40, 10, WS_DISABLED},
        {D::IDC_CLASS, Control::DropDownList, "", 58, 88, 70, 80, WS_VSCROLL | WS_DISABLED},
        {D::IDC_DATA_TYPE, Control::DropDownList, "", 132, 88, 70, 80, WS_VSCROLL | WS_DISABLED},
        {IDC_STATIC, Control::Text, "Accumulate/Compress", 210, 90, 76, 8},
        {D::IDC_ZIP, Control::DropDownList, "", 288, 88, 98, 80, WS_VSCROLL},

        {IDC_STATIC, Control::GroupBox, "Time and Frequency Selection", 7, 106, 386, 78},
        {D::IDC_ALL_TIME, Control::CheckBox, "All Time Points", 14, 118, 66, 10, WS_DISABLED},
        {IDC_STATIC, Control::Text, "Start Point", 84, 118, 40, 8},
        {D::IDC_TIME_FIRST, Control::Edit, "", 126, 116, 48, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "End Point", 178, 118, 36, 8},
        {D::IDC_TIME_LAST, Control::Edit, "", 216, 116, 48, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Total Time Points", 268, 118, 60, 8},
        {D::IDC_TIME_COUNT, Control::Edit, "", 330, 116, 56, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "ms", 84, 136, 40, 8},
        {D::IDC_TIME_FIRST_MS, Control::Edit, "", 126, 134, 48, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "ms", 178, 136, 36, 8},
        {D::IDC_TIME_LAST_MS, Control::Edit, "", 216, 134, 48, 14, kReadOnly},
        {D::IDC_GET_SELECTION, Control::PushButton, "Get Selection", 268, 134, 60, 14},
        {D::IDC_ALL_FREQUENCY, Control::CheckBox, "All Frequency", 14, 154, 66, 10, WS_DISABLED},
        {IDC_STATIC, Control::Text, "Low Freq", 84, 154, 40, 8},
        {D::IDC_FREQ_FIRST, Control::Edit, "", 126, 152, 48, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "High Freq", 178, 154, 36, 8},
        {D::IDC_FREQ_LAST, Control::Edit, "", 216, 152, 48, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Total Freq Blocks", 268, 154, 60, 8},
        {D::IDC_FREQ_COUNT, Control::Edit, "", 330, 152, 56, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Hz", 84, 170, 40, 8},
        {D::IDC_FREQ_LOW_HZ, Control::Edit, "", 126, 168, 48, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Hz", 178, 170, 36, 8},
        {D::IDC_FREQ_HIGH_HZ, Control::Edit, "", 216, 168, 48, 14, kReadOnly},
        {D::IDC_CHECK_SELECTION, Control::PushButton, "Check Selection", 268, 168, 60, 14},

        {IDC_STATIC, Control::GroupBox, "Sliding(Moving) Window Settings", 7, 188, 386, 42},
        {IDC_STATIC, Control::Text, "Window (points)", 14, 199, 56, 8},
        {D::IDC_WINDOW, Control::Edit, "", 14, 210, 56, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Window (ms)", 74, 199, 56, 8},
        {D::IDC_WINDOW_MS, Control::Edit, "", 74, 210, 56, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Step (points)", 134, 199, 56, 8},
        {D::IDC_STEP, Control::Edit, "", 134, 210, 56, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Step (ms)", 194, 199, 56, 8},
        {D::IDC_STEP_MS, Control::Edit, "", 194, 210, 56, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Time Slices", 254, 199, 56, 8},
        {D::IDC_SLICES, Control::Edit, "", 254, 210, 56, 14, ES_AUTOHSCROLL},
        {D::IDC_SELECT_TO_WINDOW, Control::PushButton, "Select to Window", 316, 210, 70, 14},

        {IDC_STATIC, Control::GroupBox, "Causality Analysis", 7, 232, 386, 32},
        {D::IDC_CAUSALITY, Control::CheckBox, "Enable Causality Analysis", 14, 246, 100, 10},
        {IDC_STATIC, Control::Text, "Delay (points)", 120, 247, 50, 8},
        {D::IDC_DELAY, Control::Edit, "", 172, 244, 56, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Delay (ms)", 234, 247, 40, 8},
        {D::IDC_DELAY_MS, Control::Edit, "", 276, 244, 56, 14, ES_AUTOHSCROLL},

        {D::IDC_UPDATE, Control::PushButton, "Update", 7, 272, 50, 14},
        {D::IDC_CHECK, Control::PushButton, "Check", 62, 272, 50, 14},
        {D::IDC_START, Control::DefPushButton, "Start", 230, 272, 50, 14},
        {D::IDC_STOP, Control::PushButton, "Stop", 286, 272, 50, 14, WS_DISABLED},
        {IDOK, Control::PushButton, "Exit", 342, 272, 50, 14},
    }});

// Ok is the default button. It hands the check boxes and the delay to the processor, whereas the
// operator list and the sum box act at once.
const afxui::DialogTemplateRegistration registerCwtGbtCxc({
    .id = G::IDD,
    .caption = "Settings for Computing Spcectral CCData",
    .cx = 220,
    .cy = 100,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::Text, "Operators", 10, 12, 40, 8},
        {G::IDC_OPERATOR, Control::DropDownList, "", 54, 10, 100, 120, WS_VSCROLL},
        {G::IDC_SUM_ONLY, Control::CheckBox, "Cross-channel sum only", 10, 30, 100, 10},
        {G::IDC_CAUSALITY, Control::CheckBox, "Enable Causality Analysis", 10, 46, 100, 10},
        {IDC_STATIC, Control::Text, "Delay (points)", 10, 62, 50, 8},
        {G::IDC_DELAY, Control::Edit, "", 62, 60, 50, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Delay (ms)", 118, 62, 40, 8},
        {G::IDC_DELAY_MS, Control::Edit, "", 160, 60, 50, 14, ES_AUTOHSCROLL},
        {IDOK, Control::DefPushButton, "Ok", 160, 80, 50, 14},
    }});

// The run posts with the processor's message numbers while the handlers are mapped partly under
// the dialog's. If the numbers drifted apart a finished run would not be noticed, so the build
// stops instead.
static_assert(D::WM_CXC_DONE == kSpctmCxcRunDone && kSpctmCxcRunProgress == WM_APP + 9);

// The position in the list is the value stored as zipMode, so the order must not change.
const char* const kZipModes[4] = {"Original", "Zip Time", "Zip Frequency", "Zip Time-Freq"};
// The position is the class index handed to the trial when its spectrum is looked up.
const char* const kClasses[3] = {"Active", "Control", "MixActCtl"};
const char* const kDataTypes[3] = {"Real Data", "Imag Data", "PowerPhase"};

// Has the signature that setMessageSink wants, hence the untyped window. OnWorkerMessage receives
// the text on the window's thread and frees it.
void postText(void* window, const CString& text) {
  settingsparts::postText(static_cast<HWND>(window), D::WM_CXC_MESSAGE, text);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSpctmCohSet, CDialog)

BEGIN_MESSAGE_MAP(CDlgSpctmCohSet, CDialog)
  ON_BN_CLICKED(D::IDC_START, &D::OnStart)
  ON_BN_CLICKED(D::IDC_STOP, &D::OnStop)
  ON_BN_CLICKED(D::IDC_CHECK, &D::OnCheck)
  ON_BN_CLICKED(D::IDC_UPDATE, &D::OnUpdate)
  ON_BN_CLICKED(D::IDC_GET_SELECTION, &D::OnGetSelection)
  ON_BN_CLICKED(D::IDC_CHECK_SELECTION, &D::OnCheckSelection)
  ON_BN_CLICKED(D::IDC_GET_CHANNEL, &D::OnGetChannel)
  ON_BN_CLICKED(D::IDC_ALL_TIME, &D::OnAllTime)
  ON_BN_CLICKED(D::IDC_ALL_FREQUENCY, &D::OnAllFrequency)
  ON_BN_CLICKED(D::IDC_CAUSALITY, &D::OnCausality)
  ON_BN_CLICKED(D::IDC_SELECT_TO_WINDOW, &D::OnSelectToWindow)
  ON_BN_CLICKED(D::IDC_GOOD_TRIALS, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_RECORDED_TRIALS, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_GOOD_CHANNELS, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_VISIBLE_CHANNELS, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_MULTI_TRIAL, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_PHASE_POWER, &D::OnReadControls)
  ON_EN_CHANGE(D::IDC_TIME_FIRST, &D::OnChangeTime)
  ON_EN_CHANGE(D::IDC_TIME_LAST, &D::OnChangeTime)
  ON_EN_CHANGE(D::IDC_FREQ_FIRST, &D::OnChangeFreq)
  ON_EN_CHANGE(D::IDC_FREQ_LAST, &D::OnChangeFreq)
  ON_EN_CHANGE(D::IDC_TIME_COUNT, &D::OnReadControls)
  ON_EN_CHANGE(D::IDC_SLICES, &D::OnReadControls)
  ON_EN_CHANGE(D::IDC_WINDOW, &D::OnChangeWindow)
  ON_EN_CHANGE(D::IDC_WINDOW_MS, &D::OnChangeWindowMs)
  ON_EN_CHANGE(D::IDC_STEP, &D::OnChangeStep)
  ON_EN_CHANGE(D::IDC_STEP_MS, &D::OnChangeStepMs)
  ON_EN_CHANGE(D::IDC_DELAY, &D::OnChangeDelay)
  ON_EN_CHANGE(D::IDC_DELAY_MS, &D::OnChangeDelayMs)
  ON_CBN_SELCHANGE(D::IDC_OPERATOR, &D::OnOperator)
  ON_CBN_SELCHANGE(D::IDC_ZIP, &D::OnZip)
  ON_CBN_SELCHANGE(D::IDC_CLASS, &D::OnClass)
  ON_CBN_SELCHANGE(D::IDC_DATA_TYPE, &D::OnDataType)
  ON_CBN_SELCHANGE(D::IDC_TRIAL_TRIGGER, &D::OnTrialTrigger)
  ON_CBN_SELCHANGE(D::IDC_RESULT_TRIAL, &D::OnResultTrial)
  ON_MESSAGE(kSpctmCxcRunProgress, &D::OnProgress)
  ON_MESSAGE(D::WM_CXC_MESSAGE, &D::OnWorkerMessage)
  ON_MESSAGE(D::WM_CXC_DONE, &D::OnWorkerDone)
END_MESSAGE_MAP()

CDlgSpctmCohSet::CDlgSpctmCohSet(CWnd* parent) : CDialog(IDD, parent) {}

CDlgSpctmCohSet::~CDlgSpctmCohSet() {
  // The flag has to be raised before the wait, or closing the window would last as long as the
  // rest of the run. The worker uses the processor, so it must have ended before this object goes.
  if (m_pProcessor) m_pProcessor->stopFlag.store(1);
  m_worker.wait();
  // A run whose end never reached the window gives its result trial back here.
  if (m_running && m_pProcessor) m_pProcessor->_02SpctmCxCComplete();
}

// Moves values between controls and members in both directions. The selections of the combo boxes
// are not part of it: they are read with GetCurSel in their handlers and in applySettings.
void CDlgSpctmCohSet::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CLASS, m_comboClass);
  DDX_Control(pDX, IDC_DATA_TYPE, m_comboDataType);
  DDX_Control(pDX, IDC_TRIAL_TRIGGER, m_comboTrialTrigger);
  DDX_Control(pDX, IDC_RESULT_TRIAL, m_comboResultTrial);
  DDX_Control(pDX, IDC_OPERATOR, m_comboOperator);
  DDX_Control(pDX, IDC_ZIP, m_comboZip);
  DDX_Control(pDX, IDC_START, m_btnStart);
  DDX_Control(pDX, IDC_STOP, m_btnStop);
  DDX_Check(pDX, IDC_GOOD_TRIALS, m_nGoodTrials);
  DDX_Check(pDX, IDC_RECORDED_TRIALS, m_nRecordedTrials);
  DDX_Text(pDX, IDC_TRIALS_SELECTED, m_nTrialsSelected);
  DDX_Check(pDX, IDC_MULTI_TRIAL, m_nMultiTrial);
  DDX_Check(pDX, IDC_GOOD_CHANNELS, m_nGoodChannels);
  DDX_Check(pDX, IDC_VISIBLE_CHANNELS, m_nVisibleChannels);
  DDX_Text(pDX, IDC_CHANNELS, m_nChannels);
  DDX_Check(pDX, IDC_ALL_TIME, m_nAllTime);
  DDX_Check(pDX, IDC_ALL_FREQUENCY, m_nAllFrequency);
  DDX_Text(pDX, IDC_SAMPLE_RATE, m_dSampleRate);
  DDX_Text(pDX, IDC_TIME_FIRST, m_nTimeFirst);
  DDX_Text(pDX, IDC_TIME_LAST, m_nTimeLast);
  DDX_Text(pDX, IDC_TIME_COUNT, m_nTimeCount);
  DDX_Text(pDX, IDC_TIME_FIRST_MS, m_dTimeFirstMs);
  DDX_Text(pDX, IDC_TIME_LAST_MS, m_dTimeLastMs);
  DDX_Text(pDX, IDC_FREQ_FIRST, m_nFreqFirst);
  DDX_Text(pDX, IDC_FREQ_LAST, m_nFreqLast);
  DDX_Text(pDX, IDC_FREQ_COUNT, m_nFreqCount);
  DDX_Text(pDX, IDC_FREQ_LOW_HZ, m_dFreqLowHz);
  DDX_Text(pDX, IDC_FREQ_HIGH_HZ, m_dFreqHighHz);
  DDX_Text(pDX, IDC_WINDOW, m_nWindow);
  DDX_Text(pDX, IDC_STEP, m_nStep);
  DDX_Text(pDX, IDC_SLICES, m_nSlices);
  DDX_Text(pDX, IDC_WINDOW_MS, m_dWindowMs);
  DDX_Text(pDX, IDC_STEP_MS, m_dStepMs);
  DDX_Check(pDX, IDC_ALL_DATA, m_nAllData);
  DDX_Check(pDX, IDC_CAUSALITY, m_nCausality);
  DDX_Text(pDX, IDC_DELAY, m_nDelay);
  DDX_Text(pDX, IDC_DELAY_MS, m_dDelayMs);
  DDX_Check(pDX, IDC_PHASE_POWER, m_nPhasePower);
}

BOOL CDlgSpctmCohSet::OnInitDialog() {
  // The base class fills the edit boxes, which raises change notifications. The flag makes the
  // handlers ignore them.
  m_bExchanging = true;
  CDialog::OnInitDialog();
  m_bExchanging = false;
  m_comboClass.ResetContent();
  for (const char* c : kClasses) m_comboClass.AddString(c);
  m_comboClass.SetCurSel(m_nClass);
  m_comboDataType.ResetContent();
  for (const char* t : kDataTypes) m_comboDataType.AddString(t);
  m_comboDataType.SetCurSel(m_nDataType);
  m_comboOperator.ResetContent();
  // The list position is the operator code kept in cxcType, so the 17 texts are added in code
  // order.
  for (int i = 0; i < 17; ++i) m_comboOperator.AddString(CSpctmDataCCBasic::operatorText(i));
  if (m_pProcessor) m_nOperator = m_pProcessor->cxcType;
  m_comboOperator.SetCurSel(m_nOperator);
  m_comboZip.ResetContent();
  for (const char* z : kZipModes) m_comboZip.AddString(z);
  // Without a processor the list starts at \"Zip Time\".
  m_comboZip.SetCurSel(m_pProcessor ? m_pProcessor->zipMode : 1);
  // Set last: from here on the change handlers act and updateControls may use the combo boxes.
  m_bInitialised = true;
  return TRUE;
}

// Setting the text of an edit box raises EN_CHANGE, whose handlers exchange again. They return at
// once while m_bExchanging is set, so exchanges should go through here and not through UpdateData
// directly.
BOOL CDlgSpctmCohSet::exchange(BOOL saveAndValidate) {
  return settingsparts::exchange(*this, m_bExchanging, saveAndValidate);
}

// Looks the data and trial up afresh, since the session may have changed since the last call. A
// result of 0 means that m_pTrial is null; m_pData may still be set, so callers test the result
// and not the pointer.
int CDlgSpctmCohSet::checkMEGData() {
  if (m_pList) m_pData = m_pList->getSessionData(-1);
  m_pTrial = m_pData ? m_pData->getTrialqv(-1) : nullptr;
  return m_pTrial ? 1 : 0;
}

// Hands the dialog's settings to the processor, the opposite way to updateControls; a new setting
// needs a line in both. Window, step and delay go over in points, while their millisecond forms
// and the slice count stay in the dialog.
int CDlgSpctmCohSet::applySettings() {
  exchange(TRUE);
  if (!m_pProcessor) return 1;
  CSpctmCCDataPrcsFaceqv& p = *m_pProcessor;
  p.dataSetList = m_pList;
  p.megData = m_pData;
  p.goodTrials = m_nGoodTrials;
  p.recordedTrials = m_nRecordedTrials;
  p.trialCount = m_nTrialsSelected;
  p.goodChannels = m_nGoodChannels;
  p.visibleChannels = m_nVisibleChannels;
  p.allTimePoints = m_nAllTime;
  p.allFrequency = m_nAllFrequency;
  p.sampleRate = m_dSampleRate;
  p.timeBegin = m_nTimeFirst;
  p.timeEnd = m_nTimeLast;
  p.timeCount = m_nTimeCount;
  p.timeBeginMs = m_dTimeFirstMs;
  p.timeEndMs = m_dTimeLastMs;
  p.freqBegin = m_nFreqFirst;
  p.freqEnd = m_nFreqLast;
  p.freqCount = m_nFreqCount;
  p.freqLowHz = m_dFreqLowHz;
  p.freqHighHz = m_dFreqHighHz;
  p.cxcWindow = m_nWindow;
  p.cxcStep = m_nStep;
  p.spctmClass = m_nClass;
  p.spctmDataType = m_nDataType;
  p.cxcType = m_nOperator;
  // GetCurSel gives -1 when nothing is selected; that becomes 0, \"Original\".
  p.zipMode = std::max(0, m_comboZip.GetCurSel());
  p.causalOn = m_nCausality;
  p.causalDelay = m_nDelay;
  p.phasePower = m_nPhasePower;
  // The trials the dialog shows are the trials the run computes.
  p.trialMode = m_nTrialMode;
  p.trigClass = m_pTrigClass;
  p.multiTrialResults = m_nMultiTrial;
  p.rstTrialIndex = m_nResultTrial;
  return 1;
}

// Takes the processor's settings into the members and then shows them. Before the window is
// initialised only the members are loaded. Without a processor the members keep their values and
// are shown as they are.
int CDlgSpctmCohSet::updateControls() {
  if (m_pProcessor) {
    const CSpctmCCDataPrcsFaceqv& p = *m_pProcessor;
    m_pList = p.dataSetList;
    m_pData = p.megData;
    m_nGoodTrials = p.goodTrials;
    m_nRecordedTrials = p.recordedTrials;
    m_nTrialsSelected = p.trialCount;
    m_nGoodChannels = p.goodChannels;
    m_nVisibleChannels = p.visibleChannels;
    m_nAllTime = p.allTimePoints;
    m_nAllFrequency = p.allFrequency;
    m_dSampleRate = p.sampleRate;
    m_nTimeFirst = p.timeBegin;
    m_nTimeLast = p.timeEnd;
    m_nTimeCount = p.timeCount;
    m_dTimeFirstMs = p.timeBeginMs;
    m_dTimeLastMs = p.timeEndMs;
    m_nFreqFirst = p.freqBegin;
    m_nFreqLast = p.freqEnd;
    m_nFreqCount = p.freqCount;
    m_dFreqLowHz = p.freqLowHz;
    m_dFreqHighHz = p.freqHighHz;
    m_nClass = p.spctmClass;
    m_nDataType = p.spctmDataType;
    m_nOperator = p.cxcType;
    m_nCausality = p.causalOn;
    m_nDelay = p.causalDelay;
    m_nPhasePower = p.phasePower;
    // The window is the dialog's own: Check and Start hand it to the processor.
    m_nSlices = m_nTimeCount - m_nWindow + 1;
    if (m_bInitialised) {
      m_comboOperator.SetCurSel(m_nOperator);
      m_comboZip.SetCurSel(p.zipMode);
    }
  }
  // The controls are not there to be filled yet; OnInitDialog shows the members later.
  if (!m_bInitialised) return 1;
  exchange(FALSE);
  fillTrialTrigger();
  if (checkMEGData()) {
    m_comboResultTrial.ResetContent();
    // The names are added in trial order, so a position in the list is a trial index.
    // OnResultTrial depends on this.
    for (int i = 0; i < m_pData->getTotalTrial(); ++i) m_comboResultTrial.AddString(m_pData->getTrialFileName(i));
    // The result trial stays the one the trial choice found, not the current trial: the run
    // rents the result trial and clears its spectra, which would wipe the current trial's.
    if (m_nResultTrial >= 0 && m_nResultTrial < m_comboResultTrial.GetCount())
      m_comboResultTrial.SetCurSel(static_cast<int>(m_nResultTrial));
  } else {
    AfxMessageBox("No data for storing!?");
  }
  // A frequency window of one index is what an unbound processor holds: the trial's own
  // spectral selection is taken instead.
  if (m_nFreqFirst == m_nFreqLast) OnGetSelection();
  // Shows what the trial choice and the selection have changed since the exchange above.
  exchange(FALSE);
  return 1;
}

// Refills the trigger list for the current data, or for none when there is no trial, and then
// applies the chosen entry. A result of 0 means that the list could not be filled and the trial
// choice is unchanged.
int CDlgSpctmCohSet::fillTrialTrigger() {
  if (!trialtrigger::fillList(m_comboTrialTrigger, m_nTrialTrigger, checkMEGData() ? m_pData : nullptr)) return 0;
  selectTrialTrigger();
  exchange(FALSE);
  return 1;
}

int CDlgSpctmCohSet::selectTrialTrigger() {
  if (!checkMEGData()) return 0;
  // The choice works on a bundle of five members, which go in as the current state and are copied
  // back below. A field added to the bundle has to be added in both places.
  trialtrigger::Selection s{m_nTrialMode, m_pTrigClass, m_nTrialsSelected, m_nMultiTrial, m_nResultTrial};
  const int result = trialtrigger::select(*m_pData, m_nTrialTrigger, s, {}, m_comboResultTrial, m_pTrial);
  m_nTrialMode = s.mode;
  m_pTrigClass = s.triggerClass;
  m_nTrialsSelected = s.trialsSelected;
  m_nMultiTrial = s.multiTrial;
  m_nResultTrial = s.resultTrial;
  return result;
}

// Works out the time, frequency and slice counts from the fields. It starts by reading the
// controls, so a handler that has changed a member must show it before calling this, or the change
// is overwritten by the old text.
void CDlgSpctmCohSet::updateSliceCount() {
  exchange(TRUE);
  // Both ends belong to the selection: 10 to 19 is 10 points.
  m_nTimeCount = m_nTimeLast - m_nTimeFirst + 1;
  m_nFreqCount = m_nFreqLast - m_nFreqFirst + 1;
  // A bound processor's operator counts before the dialog's own.
  const int code = m_pProcessor ? m_pProcessor->cxcType : m_nOperator;
  // These two operators move the window by the step, so the count depends on both. It is worked
  // out only for a window that fits the data and is no shorter than the step.
  if (code == 8 || code == 9) {
    if (m_nWindow > 0 && m_nTimeCount >= m_nWindow && m_nWindow >= m_nStep)
      m_nSlices = CMMathMisc::getSlice4SampleStepScale(m_nTimeCount, m_nStep, m_nWindow);
  } else if (spctmcxc::windowedIndex(code)) {
    // Windowed operators without a step move by one point: 100 points and a window of 20 give 81
    // slices.
    m_nSlices = m_nTimeCount - m_nWindow + 1;
  } else {
    // The remaining operators work on single points, so there are as many slices as points.
    m_nWindow = 1;
    m_nSlices = m_nTimeCount;
  }
  // The delayed partner needs m_nDelay further points: with a delay of 10, the 81 slices become
  // 71.
  if (m_nCausality) m_nSlices -= m_nDelay;
  exchange(FALSE);
}

// Applies the settings first and then checks them. The tests on size and window form one chain, so
// the first that fails is the one reported. Returns 0 when a run must not start, which includes
// having no processor.
int CDlgSpctmCohSet::checkRunSettings() {
  applySettings();
  if (!m_pProcessor) return 0;
  int result = 1;
  if (m_nTimeCount < 0) {
    m_nTimeCount = 1;
    AfxMessageBox("The data size must be larger than 0!?");
    result = 0;
  } else if (m_nWindow < 0) {
    m_nWindow = 1;
    AfxMessageBox("The size of window must be larger than 1!?");
    result = 0;
  } else if (m_nWindow > m_nTimeCount) {
    // The correction is made in the member, and OnCheck shows it afterwards. The run is still
    // refused, so the user sees the new value before starting again.
    m_nWindow = m_nTimeCount;
    AfxMessageBox("The size of window cannot larger than data size!?");
    result = 0;
  } else if (m_nOperator == 8 || m_nOperator == 9) {
    // A stepped operator needs at least 2 points in the window and a step from 1 up to the window.
    // With a window of 20, a step of 20 passes and 21 does not.
    if (m_nWindow <= 1) {
      AfxMessageBox("Cxc Window must be larger than 1 and smaller than the data size!?");
      result = 0;
    } else if (m_nStep <= 0 || m_nStep > m_nWindow) {
      AfxMessageBox("Cxc step must be larger than 0 and smaller than window size!");
      result = 0;
    } else {
      m_nSlices = CMMathMisc::getSlice4SampleStepScale(m_nTimeCount, m_nStep, m_nWindow);
    }
  } else if (!spctmcxc::windowedIndex(m_nOperator) && m_nWindow != 1) {
    // This case is corrected and the result stays 1. The settings were already handed over above,
    // so the processor has to get the new window too or it would run with the old one.
    m_nWindow = 1;
    m_pProcessor->cxcWindow = 1;
    AfxMessageBox("The window size is always 1 except Covariance/correlation operation !?\n");
  }
  if (result && m_nCausality && m_nDelay <= 0) {
    AfxMessageBox("Time delay in causality analysis must be larger than 0!");
    result = 0;
  }
  return result;
}

// Fills the members from the trial's own spectral selection without touching the controls; callers
// exchange afterwards. It returns false without a trial or without a spectrum of the chosen class.
// In the second case the trial count and sampling rate have already been updated.
bool CDlgSpctmCohSet::readSelection(bool countTrials) {
  if (!checkMEGData()) return false;
  // The conditional covers the whole test: the total is taken for a mode other than 0 or when the
  // caller asks for it, otherwise 1.
  m_nTrialsSelected = m_nTrialMode != 0 || countTrials ? m_pData->getTotalTrial() : 1;
  m_dSampleRate = m_pData->getSampleRate();
  CSpctmTrialqv* s = m_pTrial->getSpctmTrial(false, m_nClass);
  if (!s) return false;
  m_nChannels = s->m_chnlCount;
  s->getTrialSpctmSelectTime(m_nTimeFirst, m_nTimeLast);
  m_nTimeCount = m_nTimeLast - m_nTimeFirst + 1;
  m_pData->getTrialSpctmSelectTime2LatencyMsec(m_dTimeFirstMs, m_dTimeLastMs, m_nClass, m_nDataType);
  s->getTrialSpctmSelectFreq(m_nFreqFirst, m_nFreqLast);
  m_nFreqCount = m_nFreqLast - m_nFreqFirst + 1;
  s->getTrialSpctmSelectFreqHz(m_dFreqLowHz, m_dFreqHighHz);
  return true;
}

// Switched off when a run starts, and on again when its done message arrives or the worker could
// not be started.
void CDlgSpctmCohSet::enableInputs(bool enable) {
  // Nothing that changes the processor may be used while it runs.
  settingsparts::enableInputs(*this, enable, m_btnStop,
                              {IDC_ALL_DATA, IDC_CLASS, IDC_DATA_TYPE, IDC_ALL_TIME, IDC_ALL_FREQUENCY});
}

void CDlgSpctmCohSet::OnOK() {
  // The standard OK: the fields take what the controls hold (a field that does not parse keeps
  // the dialog open on it), then the window is hidden and kept.
  if (!exchange(TRUE)) return;
  ShowWindow(SW_HIDE);
}

// Hides the window without reading the fields, so unparsable text does not hold it open. A run in
// progress goes on.
void CDlgSpctmCohSet::OnCancel() { ShowWindow(SW_HIDE); }

// Prepares on the window's thread, runs on the worker, and is finished by OnWorkerDone. Once the
// preparation has succeeded, each way out has to end in _02SpctmCxCComplete, because the result
// trial is lent out until then.
void CDlgSpctmCohSet::OnStart() {
  // The check fails without a processor, so the pointer can be used below.
  if (isRunning() || !checkRunSettings()) return;
  CSpctmCCDataPrcsFaceqv& p = *m_pProcessor;
  // The end of a run leaves the flag at 1, as does a press on Stop. Without this reset the next
  // run would start with a stop request.
  p.stopFlag.store(0);
  p.progressWnd = this;
  // Lending the result trial may ask or tell the user something: it happens here, and the
  // trial goes back when the run's end arrives.
  if (!p._01SpctmCxCPrepare()) {
    SetWindowText("Compute spectral CxC error!");
    return;
  }
  if (!p.checkMemory4Run()) {
    p._02SpctmCxCComplete();
    return;
  }
  // Set before the worker starts, so that the destructor knows a trial is lent if the done message
  // never gets through.
  m_running = true;
  enableInputs(false);
  // The caption stays on this text until the worker's first progress arrives.
  SetWindowText("Preparing for computing...");
  // The worker gets copies of the pointer and the window handle and does not reach into the
  // dialog's members.
  CSpctmCCDataPrcsFaceqv* processor = m_pProcessor;
  HWND window = GetSafeHwnd();
  const bool started = m_worker.start(window, WM_CXC_DONE, [processor, window] {
    // While the run lasts, its messages are posted to the window instead of being shown from the
    // worker thread. The sink is taken away again before the lambda ends.
    spctmcxc::setMessageSink(&postText, window);
    const int result = processor->runSelectedTrials();
    spctmcxc::setMessageSink(nullptr, nullptr);
    // The end's result travels as a message of its own, before the done message.
    if (!result) postText(window, CString("Compute spectral CxC error!"));
  });
  // No worker means no done message, so what that handler would undo is undone here.
  if (!started) {
    m_running = false;
    enableInputs(true);
    p._02SpctmCxCComplete();
  }
}

// This only asks the run to stop. Controls and result trial are restored later, when the done
// message arrives.
void CDlgSpctmCohSet::OnStop() {
  if (m_pProcessor) m_pProcessor->stopFlag.store(1);
}

void CDlgSpctmCohSet::OnCheck() {
  exchange(TRUE);
  checkRunSettings();
  // Shows the values that the check has corrected.
  exchange(FALSE);
}

void CDlgSpctmCohSet::OnUpdate() { updateControls(); }

void CDlgSpctmCohSet::OnGetSelection() {
  if (!readSelection(false)) return;
  // The window keeps its length while the time range is replaced, so the number of its positions
  // is counted again.
  m_nSlices = m_nTimeCount - m_nWindow + 1;
  exchange(FALSE);
}

// Unlike Get Selection, this asks for the total number of trials in the single-trial mode too.
void CDlgSpctmCohSet::OnCheckSelection() {
  exchange(TRUE);
  const INT64 slices = m_nSlices;
  if (!readSelection(true)) return;
  m_nSlices = slices;
  exchange(FALSE);
}

void CDlgSpctmCohSet::OnGetChannel() {
  exchange(TRUE);
  if (!checkMEGData()) return;
  // Without a spectrum of the chosen class the former count stays in the field.
  if (CSpctmTrialqv* s = m_pTrial->getSpctmTrial(false, m_nClass)) m_nChannels = s->m_chnlCount;
  exchange(FALSE);
}

// Widens the trial's own selection to the full time axis and reads it back, so the change reaches
// beyond this dialog. Clearing the box does nothing: the earlier selection is not restored.
void CDlgSpctmCohSet::OnAllTime() {
  exchange(TRUE);
  if (!m_nAllTime || !checkMEGData()) return;
  CSpctmTrialqv* s = m_pTrial->getSpctmTrial(false, m_nClass);
  if (!s) return;
  s->setTrialSpctmSelectTime(0, s->m_timePt - 1);
  readSelection(false);
  exchange(FALSE);
}

void CDlgSpctmCohSet::OnAllFrequency() {
  exchange(TRUE);
  if (!m_nAllFrequency || !checkMEGData()) return;
  CSpctmTrialqv* s = m_pTrial->getSpctmTrial(false, m_nClass);
  if (!s) return;
  // The upper end is asked of the trial and passed as an index, so it is itself part of the
  // selection.
  s->setTrialSpctmSelectFreq(0, m_pTrial->getSpctmFreqIndexMax(true, m_nClass));
  readSelection(false);
  exchange(FALSE);
}

void CDlgSpctmCohSet::OnChangeTime() {
  // EN_CHANGE also arrives while the dialog fills its own fields. Reading the controls then would
  // take half-updated values into the members.
  if (!m_bInitialised || m_bExchanging) return;
  exchange(TRUE);
  m_nTimeCount = m_nTimeLast - m_nTimeFirst + 1;
  exchange(FALSE);
}

void CDlgSpctmCohSet::OnChangeFreq() {
  if (!m_bInitialised || m_bExchanging) return;
  exchange(TRUE);
  m_nFreqCount = m_nFreqLast - m_nFreqFirst + 1;
  exchange(FALSE);
}

// Window in points to milliseconds: 30 points at 600 Hz are 50 ms. An operator without a window is
// held at 1 point.
void CDlgSpctmCohSet::OnChangeWindow() {
  if (!m_bInitialised || m_bExchanging) return;
  exchange(TRUE);
  if (!spctmcxc::windowedIndex(m_pProcessor ? m_pProcessor->cxcType : m_nOperator)) m_nWindow = 1;
  if (m_dSampleRate > 0) m_dWindowMs = static_cast<double>(m_nWindow) / m_dSampleRate * 1000.0;
  // The new values must be on screen before updateSliceCount, which begins by reading the
  // controls.
  exchange(FALSE);
  updateSliceCount();
}

void CDlgSpctmCohSet::OnChangeWindowMs() {
  if (!m_bInitialised || m_bExchanging) return;
  exchange(TRUE);
  // The cast cuts off the fraction: 25 ms at 300 Hz are 7.5 points and become 7. The milliseconds
  // stay as typed. updateSliceCount then sets the points to 1 for an operator without a window.
  if (m_dSampleRate > 0) m_nWindow = static_cast<INT64>(m_dWindowMs / 1000.0 * m_dSampleRate);
  exchange(FALSE);
  updateSliceCount();
}

void CDlgSpctmCohSet::OnChangeStep() {
  if (!m_bInitialised || m_bExchanging) return;
  exchange(TRUE);
  // Without a known sampling rate the millisecond field keeps its former value.
  if (m_dSampleRate > 0) m_dStepMs = static_cast<double>(m_nStep) / m_dSampleRate * 1000.0;
  exchange(FALSE);
  updateSliceCount();
}

void CDlgSpctmCohSet::OnChangeStepMs() {
  if (!m_bInitialised || m_bExchanging) return;
  exchange(TRUE);
  // Cut to whole points like the window. A time shorter than one point gives a step of 0, which
  // the check before a run refuses for the stepped operators.
  if (m_dSampleRate > 0) m_nStep = static_cast<INT64>(m_dStepMs / 1000.0 * m_dSampleRate);
  exchange(FALSE);
  updateSliceCount();
}

void CDlgSpctmCohSet::OnChangeDelay() {
  if (!m_bInitialised || m_bExchanging) return;
  exchange(TRUE);
  // Without a trial there is no rate to convert with: the rate of an earlier dataset is not used.
  if (checkMEGData()) {
    // The rate is read from the data again, because the current dataset may have changed since the
    // field was last filled.
    m_dSampleRate = m_pData->getSampleRate();
    if (m_dSampleRate > 0) m_dDelayMs = static_cast<double>(m_nDelay) / m_dSampleRate * 1000.0;
  }
  exchange(FALSE);
  updateSliceCount();
}

void CDlgSpctmCohSet::OnChangeDelayMs() {
  if (!m_bInitialised || m_bExchanging) return;
  exchange(TRUE);
  if (checkMEGData()) {
    m_dSampleRate = m_pData->getSampleRate();
    // Cuts to whole points, so a delay shorter than one sample becomes 0, and the check before a
    // causality run refuses that.
    if (m_dSampleRate > 0) m_nDelay = static_cast<INT64>(m_dDelayMs / 1000.0 * m_dSampleRate);
  }
  exchange(FALSE);
  updateSliceCount();
}

void CDlgSpctmCohSet::OnCausality() {
  if (!m_bInitialised || m_bExchanging) return;
  // The delay shortens the slice count only while the box is ticked, so the count changes with it.
  // The box itself is read in there.
  updateSliceCount();
}

// Makes the window as long as the time range selected in the trial. A selection of 40 to 59 gives
// 20 points; the dialog's own time range is left alone.
void CDlgSpctmCohSet::OnSelectToWindow() {
  exchange(TRUE);
  if (!checkMEGData()) return;
  CSpctmTrialqv* s = m_pTrial->getSpctmTrial(false, m_nClass);
  if (!s) return;
  INT64 first = 0, last = 0;
  s->getTrialSpctmSelectTime(first, last);
  if (last - first + 1 <= 0) {
    AfxMessageBox("The cross-window size must be larger than 0!");
    return;
  }
  m_nWindow = last - first + 1;
  m_nSlices = m_nTimeCount - m_nWindow + 1;
  exchange(FALSE);
}

// The choice goes to the processor at once, because the window and slice handlers ask the
// processor for the operator. During a run the processor is left alone, and the update at the
// run's end brings its operator back into the dialog.
void CDlgSpctmCohSet::OnOperator() {
  const int selected = m_comboOperator.GetCurSel();
  if (selected < 0) return;
  m_nOperator = selected;
  if (m_pProcessor && !isRunning()) m_pProcessor->cxcType = selected;
}

// There is no member for this setting: the combo box holds it, and applySettings reads it from
// there.
void CDlgSpctmCohSet::OnZip() {
  const int selected = m_comboZip.GetCurSel();
  if (selected >= 0 && m_pProcessor && !isRunning()) m_pProcessor->zipMode = selected;
}

// Decides which spectrum the selection buttons read from now on. No selection counts as the first
// class.
void CDlgSpctmCohSet::OnClass() { m_nClass = std::max(0, m_comboClass.GetCurSel()); }

void CDlgSpctmCohSet::OnDataType() { m_nDataType = std::max(0, m_comboDataType.GetCurSel()); }

void CDlgSpctmCohSet::OnTrialTrigger() {
  m_nTrialTrigger = std::max(0, m_comboTrialTrigger.GetCurSel());
  selectTrialTrigger();
  exchange(FALSE);
}

// The list position is the trial index, as updateControls fills it.
void CDlgSpctmCohSet::OnResultTrial() {
  const int selected = m_comboResultTrial.GetCurSel();
  if (selected >= 0) m_nResultTrial = selected;
}

// Shared by the controls whose change has nothing to recalculate: the members just follow the
// screen.
void CDlgSpctmCohSet::OnReadControls() {
  if (m_bInitialised && !m_bExchanging) exchange(TRUE);
}

// Reports of the running computation arrive as posted texts and replace the caption.
LRESULT CDlgSpctmCohSet::OnProgress(WPARAM, LPARAM text) {
  settingsparts::showPostedCaption(*this, text);
  return 0;
}

LRESULT CDlgSpctmCohSet::OnWorkerMessage(WPARAM, LPARAM text) {
  // postText sends an allocated copy, and this handler owns it. The smart pointer frees it on each
  // path, also after a message box.
  std::unique_ptr<CString> shown(reinterpret_cast<CString*>(text));
  // The failure text is recognised by its wording, so it has to stay the same as the one posted in
  // OnStart. It goes to the caption, while other texts open a box.
  if (shown && *shown == CString("Compute spectral CxC error!"))
    SetWindowText(*shown);
  else if (shown)
    AfxMessageBox(*shown);
  return 0;
}

LRESULT CDlgSpctmCohSet::OnWorkerDone(WPARAM, LPARAM) {
  if (m_pProcessor) {
    // Gives the lent result trial back before updateControls reads the processor and the trials
    // again.
    m_pProcessor->_02SpctmCxCComplete();
    m_pProcessor->stopFlag.store(1);
  }
  // Cleared after the trial is back, so the destructor does not hand it back a second time.
  m_running = false;
  enableInputs(true);
  CString caption;
  // The caption holds the last progress or the failure text. It is put back after the update, so
  // the user still sees how the run ended.
  GetWindowText(caption);
  updateControls();
  SetWindowText(caption);
  return 0;
}

IMPLEMENT_DYNAMIC(CDlgSpctmCCDataSet4CwtGbt, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSpctmCCDataSet4CwtGbt, CDialogEx)
  ON_CBN_SELCHANGE(G::IDC_OPERATOR, &G::OnOperator)
  ON_BN_CLICKED(G::IDC_SUM_ONLY, &G::OnSumOnly)
  ON_EN_CHANGE(G::IDC_DELAY, &G::OnChangeDelay)
  ON_EN_CHANGE(G::IDC_DELAY_MS, &G::OnChangeDelayMs)
END_MESSAGE_MAP()

CDlgSpctmCCDataSet4CwtGbt::CDlgSpctmCCDataSet4CwtGbt(CWnd* parent) : CDialogEx(IDD, parent) {}

void CDlgSpctmCCDataSet4CwtGbt::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_OPERATOR, m_comboOperator);
  DDX_Check(pDX, IDC_SUM_ONLY, m_nSumOnly);
  DDX_Check(pDX, IDC_CAUSALITY, m_nCausality);
  DDX_Text(pDX, IDC_DELAY, m_nDelay);
  DDX_Text(pDX, IDC_DELAY_MS, m_dDelayMs);
}

BOOL CDlgSpctmCCDataSet4CwtGbt::OnInitDialog() {
  // The members are loaded before the base class runs, because its exchange puts them on screen.
  if (m_pProcessor) {
    m_nOperator = m_pProcessor->cxcType;
    m_nCausality = m_pProcessor->causalOn;
    m_nDelay = m_pProcessor->causalDelay;
  }
  // The box starts ticked whatever the processor holds. The processor learns of it when the box is
  // clicked or Ok is pressed.
  m_nSumOnly = 1;
  m_bExchanging = true;
  CDialogEx::OnInitDialog();
  m_bExchanging = false;
  m_comboOperator.ResetContent();
  // Ten operators, codes 0 to 9, against 17 in the large dialog. The position is again the code.
  for (int i = 0; i < 10; ++i) m_comboOperator.AddString(CSpctmDataCCBasic::operatorText(i));
  // A connectivity measure is not in this list: nothing is selected then.
  m_comboOperator.SetCurSel(m_nOperator >= 0 && m_nOperator < 10 ? m_nOperator : -1);
  return TRUE;
}

// Returns 0.0 when there is no list, data or trial. The callers take that as \"no rate\" and leave
// the other field unconverted.
double CDlgSpctmCCDataSet4CwtGbt::sampleRate() const {
  CMEGDataqv* data = m_pList ? m_pList->getSessionData(-1) : nullptr;
  if (!data || !data->getTrialqv(-1)) return 0.0;
  return data->getSampleRate();
}

// Takes effect at once, so closing the dialog without Ok does not undo it. The processor's earlier
// operator stays if nothing is selected.
void CDlgSpctmCCDataSet4CwtGbt::OnOperator() {
  const int selected = m_comboOperator.GetCurSel();
  if (selected < 0 || !m_pProcessor) return;
  m_nOperator = selected;
  m_pProcessor->cxcType = selected;
}

void CDlgSpctmCCDataSet4CwtGbt::OnSumOnly() {
  m_bExchanging = true;
  UpdateData(TRUE);
  m_bExchanging = false;
  if (m_pProcessor) m_pProcessor->sumOnly = m_nSumOnly;
}

void CDlgSpctmCCDataSet4CwtGbt::OnChangeDelay() {
  if (m_bExchanging) return;
  // Writing the fields back raises EN_CHANGE for both of them. Without the flag the two delay
  // handlers would call each other and the rounding of one would replace what was typed in the
  // other.
  m_bExchanging = true;
  UpdateData(TRUE);
  const double rate = sampleRate();
  // 15 points at 600 Hz are 25 ms.
  if (rate > 0) m_dDelayMs = static_cast<double>(m_nDelay) / rate * 1000.0;
  UpdateData(FALSE);
  m_bExchanging = false;
}

void CDlgSpctmCCDataSet4CwtGbt::OnChangeDelayMs() {
  if (m_bExchanging) return;
  m_bExchanging = true;
  UpdateData(TRUE);
  const double rate = sampleRate();
  // The fraction is cut off: 25 ms at 300 Hz are 7.5 points and become 7.
  if (rate > 0) m_nDelay = static_cast<INT64>(m_dDelayMs / 1000.0 * rate);
  UpdateData(FALSE);
  m_bExchanging = false;
}

void CDlgSpctmCCDataSet4CwtGbt::OnOK() {
  m_bExchanging = true;
  const BOOL ok = UpdateData(TRUE);
  m_bExchanging = false;
  // A field that does not parse keeps the dialog open, with nothing handed to the processor yet.
  if (!ok) return;
  if (m_pProcessor) {
    // The operator is missing here because OnOperator has already passed it on. Causality and
    // delay, in contrast, reach the processor through Ok alone.
    m_pProcessor->sumOnly = m_nSumOnly;
    m_pProcessor->causalOn = m_nCausality;
    m_pProcessor->causalDelay = m_nDelay;
  }
  EndDialog(IDOK);
}
