// The wave-analysis settings dialogs: templates, loading and storing the analyser settings with
// their checks, the window handlers, and the run on a worker thread.
#include "analysis/wave_result/analyze/DlgMegWaveAnaly.h"

#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/wave_result/analyze/MEGAnalyzWavexEntropy.h"
#include "analysis/wave_result/analyze/MEGAnalyzWavexStatistic.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/dialogs/TrialTriggerList.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "ui/SettingsDialogParts.h"

#include "afx/MessageBox.h"

#include <vector>

namespace {

using afxui::Control;
using D = CDlgMegWaveAnaly;

// Runs the settings window shared by the statistics and entropy analysers. loadFromSettings copies
// the analyser's values into the dialog's fields and showFields puts them on the controls. The
// handlers read the controls back and work out dependent sizes, times and slice counts, and
// storeToSettings writes the fields to the analyser and checks them. OnStart needs a 1 from that
// check before it hands runAnalysis to a worker thread; OnRunDone joins the thread and reopens the
// controls. While the worker is busy, loading and storing are refused.
std::vector<afxui::DialogControl> controls(bool statistic) {
  std::vector<afxui::DialogControl> c = {
      {IDC_STATIC, Control::GroupBox, "Data Selection", 7, 4, 378, 62},
      {IDC_STATIC, Control::Text, "Trail Trigger", 13, 16, 50, 8},
      {D::IDC_TRIAL_CHOICE, Control::DropDownList, "", 65, 14, 90, 100, WS_VSCROLL},
      {IDC_STATIC, Control::Text, "Channel Type", 160, 16, 50, 8},
      {D::IDC_CHANNEL_TYPE, Control::DropDownList, "", 212, 14, 60, 100, WS_VSCROLL},
      {D::IDC_GOOD_TRIALS, Control::CheckBox, "Good Trials", 13, 32, 55, 10},
      {D::IDC_RECORDED_TRIALS, Control::CheckBox, "Recorded trials", 70, 32, 65, 10},
      {D::IDC_GOOD_CHANNELS, Control::CheckBox, "Good Channel", 138, 32, 60, 10},
      {D::IDC_SHOWN_CHANNELS, Control::CheckBox, "Visible Channel", 200, 32, 65, 10},
      {IDC_STATIC, Control::Text, "Select Trials", 13, 48, 45, 8},
      {D::IDC_SELECTED_TRIALS, Control::Edit, "", 60, 46, 40, 14, ES_READONLY},
      {IDC_STATIC, Control::Text, "Select Channels", 105, 48, 55, 8},
      {D::IDC_WORK_CHANNELS, Control::Edit, "", 162, 46, 40, 14, ES_READONLY},
      {D::IDC_DC_OFFSET, Control::CheckBox, "DC Offset", 280, 16, 50, 10},
      {D::IDC_FILTER_ON, Control::CheckBox, "Filter", 280, 32, 40, 10},
      {D::IDC_SETUP_FILTER, Control::PushButton, "Setup Filter", 322, 30, 58, 14},
      {D::IDC_ADVANCED, Control::PushButton, "Advanced Set.", 322, 46, 58, 14},
      {IDC_STATIC, Control::GroupBox, "Active  Selection", 7, 70, 188, 80},
      {IDC_STATIC, Control::Text, "Points", 60, 80, 30, 8},
      {IDC_STATIC, Control::Text, "Time(ms)", 120, 80, 40, 8},
      {IDC_STATIC, Control::Text, "Start Point", 13, 92, 45, 8},
      {D::IDC_ACTIVE_START, Control::Edit, "", 60, 90, 55, 14, ES_AUTOHSCROLL},
      {D::IDC_ACTIVE_START_MS, Control::Edit, "", 120, 90, 55, 14, ES_READONLY},
      {IDC_STATIC, Control::Text, "End Point", 13, 108, 45, 8},
      {D::IDC_ACTIVE_END, Control::Edit, "", 60, 106, 55, 14, ES_AUTOHSCROLL},
      {D::IDC_ACTIVE_END_MS, Control::Edit, "", 120, 106, 55, 14, ES_READONLY},
      {IDC_STATIC, Control::Text, "Total Sample", 13, 124, 45, 8},
      {D::IDC_ACTIVE_SIZE, Control::Edit, "", 60, 122, 55, 14, ES_READONLY},
      {D::IDC_ACTIVE_LENGTH_MS, Control::Edit, "", 120, 122, 55, 14, ES_READONLY},
      {D::IDC_CHECK_SELECTION, Control::PushButton, "Check Selection", 13, 136, 58, 12},
      {D::IDC_GET_ACTIVE, Control::PushButton, "Get Data Active", 74, 136, 58, 12},
      {D::IDC_SELECT_ALL, Control::PushButton, "Select All", 135, 136, 55, 12},
      {IDC_STATIC, Control::GroupBox, "Control Selection", 199, 70, 186, 80},
      {D::IDC_CONTROL_ON, Control::CheckBox, "Control Data", 205, 80, 60, 10},
      {D::IDC_CONTROL_START, Control::Edit, "", 245, 90, 55, 14, ES_AUTOHSCROLL},
      {D::IDC_CONTROL_START_MS, Control::Edit, "", 305, 90, 55, 14, ES_READONLY},
      {D::IDC_CONTROL_END, Control::Edit, "", 245, 106, 55, 14, ES_AUTOHSCROLL},
      {D::IDC_CONTROL_END_MS, Control::Edit, "", 305, 106, 55, 14, ES_READONLY},
      {D::IDC_CONTROL_SIZE, Control::Edit, "", 245, 122, 55, 14, ES_READONLY},
      {D::IDC_CONTROL_LENGTH_MS, Control::Edit, "", 305, 122, 55, 14, ES_READONLY},
      {D::IDC_GET_CONTROL, Control::PushButton, "Get Data Control", 205, 136, 70, 12},
      {D::IDC_MATCH, Control::PushButton, "Match Act-Ctrl", 280, 136, 70, 12},
      {IDC_STATIC, Control::GroupBox, "Sliding(Moving) Window Settings", 7, 154, 378, 110},
      {IDC_STATIC, Control::Text, "Raw Sampling Rate", 13, 166, 65, 8},
      {D::IDC_RATE, Control::Edit, "", 80, 164, 55, 14, ES_READONLY},
      {D::IDC_MULTI_TRIAL, Control::CheckBox, "Multi-trial Results", 140, 166, 75, 10},
      {D::IDC_RESULT_TRIAL, Control::DropDownList, "", 218, 164, 90, 100, WS_VSCROLL},
      {IDC_STATIC, Control::Text, statistic ? "Algorithms" : "Operations/Algorithms", 13, 184, 80, 8},
      {D::IDC_ALGORITHM, Control::DropDownList, "", 95, 182, 90, 100, WS_VSCROLL},
      {IDC_STATIC, Control::Text, "Window (points)", 13, 202, 60, 8},
      {D::IDC_WINDOW, Control::Edit, "", 75, 200, 50, 14, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Window (ms)", 130, 202, 45, 8},
      {D::IDC_WINDOW_MS, Control::Edit, "", 177, 200, 50, 14, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Step (points)", 13, 220, 60, 8},
      {D::IDC_STEP, Control::Edit, "", 75, 218, 50, 14, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Step (ms)", 130, 220, 45, 8},
      {D::IDC_STEP_MS, Control::Edit, "", 177, 218, 50, 14, ES_READONLY},
      {IDC_STATIC, Control::Text, "Time Slice", 13, 238, 60, 8},
      {D::IDC_SLICES, Control::Edit, "", 75, 236, 50, 14, ES_AUTOHSCROLL},
      {D::IDC_UPDATE, Control::PushButton, "Update", 240, 270, 45, 14},
      {D::IDC_CHECK, Control::PushButton, "Check...", 190, 270, 45, 14},
      {D::IDC_START, Control::PushButton, "Start", 7, 270, 50, 14},
      {D::IDC_STOP, Control::PushButton, "Stop", 62, 270, 50, 14, WS_DISABLED},
      {IDOK, Control::DefPushButton, "Exit", 335, 270, 50, 14},
  };
  // DoDataExchange splits its extra fields the same way, so a control exchanged for one dialog
  // must be in that dialog's branch here.
  if (statistic) {
    c.push_back({D::IDC_SLIDING, Control::CheckBox, "Use Sliding Window", 240, 184, 80, 10});
    c.push_back({D::IDC_GROUP_ONLY, Control::CheckBox, "Channel Group Only", 240, 200, 80, 10});
    c.push_back({D::IDC_EACH, Control::CheckBox, "Each", 240, 216, 40, 10, WS_DISABLED});
  } else {
    c.push_back({IDC_STATIC, Control::Text, "Disperse (R)", 240, 184, 50, 8});
    c.push_back({D::IDC_DISPERSE, Control::Edit, "", 295, 182, 50, 14, ES_AUTOHSCROLL});
    c.push_back({IDC_STATIC, Control::Text, "Standard Deviation", 240, 202, 50, 8});
    c.push_back({D::IDC_DEVIATION, Control::Edit, "", 295, 200, 50, 14, ES_AUTOHSCROLL});
    c.push_back({D::IDC_NORMALIZE, Control::CheckBox, "Normalize", 240, 220, 50, 10});
  }
  return c;
}

// The statistics dialog's menu: "File" carries no command.
const afxui::MenuTemplateRegistration registerStatisticMenu(
    {.id = CDlgMegWaveAnalyStatistic::IDR_MENU,
     .items = {{0, "File", {}},
               {0, "Option", {{CDlgMegWaveAnalyStatistic::IDM_LEFT_RIGHT_ONE_ROW, "Result show Left-Right in One Row", {}}}}}});

// Built as a namespace-scope object, so the layout is registered during static initialisation
// under the ID that the statistics constructor passes to the base class.
const afxui::DialogTemplateRegistration registerStatistic({
    .id = CDlgMegWaveAnalyStatistic::IDD,
    .caption = "Settings for Statistical Analyses of Waveform",
    .cx = 392,
    .cy = 300,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = controls(true),
    .menu = CDlgMegWaveAnalyStatistic::IDR_MENU});

// This template names no menu, which is why code shared by both dialogs tests GetMenu() before
// ticking a menu item.
const afxui::DialogTemplateRegistration registerEntropy({
    .id = CDlgMegWaveAnalyEntropy::IDD,
    .caption = "Settings for Computing Entropy",
    .cx = 392,
    .cy = 300,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = controls(false)});

// Counts the window positions that fit wholly into the range. With 1000 points, a window of 100
// and a step of 10 it gives 900 / 10 + 1 = 91. A remainder shorter than a step is dropped: 105
// points with the same window and step give 1. A range as long as the window gives 1, a shorter
// one 0, and a step below 1 gives 0 before it can divide.
INT64 slicesOf(INT64 size, INT64 step, INT64 window) {
  if (step < 1 || size < window) return 0;
  return (size - window) / step + 1;
}

}  // namespace

// Both dialogs take their handlers from the one map below. Its last two entries are the way back
// from the worker: messages bring the status texts and the end of the run to the window's own
// thread.
IMPLEMENT_DYNAMIC(CDlgMegWaveAnaly, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMegWaveAnaly, CDialogEx)
  ON_EN_CHANGE(IDC_ACTIVE_START, &CDlgMegWaveAnaly::OnActiveChanged)
  ON_EN_CHANGE(IDC_ACTIVE_END, &CDlgMegWaveAnaly::OnActiveChanged)
  ON_BN_CLICKED(IDC_CHECK_SELECTION, &CDlgMegWaveAnaly::OnCheckSelection)
  ON_BN_CLICKED(IDC_GET_ACTIVE, &CDlgMegWaveAnaly::OnGetActive)
  ON_BN_CLICKED(IDC_SELECT_ALL, &CDlgMegWaveAnaly::OnSelectAll)
  ON_BN_CLICKED(IDC_GET_CONTROL, &CDlgMegWaveAnaly::OnGetControl)
  ON_BN_CLICKED(IDC_MATCH, &CDlgMegWaveAnaly::OnMatch)
  ON_EN_CHANGE(IDC_WINDOW, &CDlgMegWaveAnaly::OnWindowChanged)
  ON_EN_CHANGE(IDC_STEP, &CDlgMegWaveAnaly::OnWindowChanged)
  ON_EN_CHANGE(IDC_WINDOW_MS, &CDlgMegWaveAnaly::OnWindowMsChanged)
  ON_EN_CHANGE(IDC_STEP_MS, &CDlgMegWaveAnaly::OnStepMsChanged)
  ON_EN_CHANGE(IDC_SLICES, &CDlgMegWaveAnaly::OnSlicesChanged)
  ON_COMMAND(CDlgMegWaveAnalyStatistic::IDM_LEFT_RIGHT_ONE_ROW, &CDlgMegWaveAnaly::OnLeftRightOneRow)
  ON_CBN_SELCHANGE(IDC_ALGORITHM, &CDlgMegWaveAnaly::OnAlgorithm)
  ON_CBN_SELCHANGE(IDC_CHANNEL_TYPE, &CDlgMegWaveAnaly::OnChannelType)
  ON_CBN_SELCHANGE(IDC_TRIAL_CHOICE, &CDlgMegWaveAnaly::OnTrialChoice)
  ON_CBN_SELCHANGE(IDC_RESULT_TRIAL, &CDlgMegWaveAnaly::OnResultTrial)
  ON_BN_CLICKED(IDC_SHOWN_CHANNELS, &CDlgMegWaveAnaly::OnReadControls)
  ON_BN_CLICKED(IDC_DC_OFFSET, &CDlgMegWaveAnaly::OnReadControls)
  ON_BN_CLICKED(IDC_FILTER_ON, &CDlgMegWaveAnaly::OnReadControls)
  ON_BN_CLICKED(IDC_MULTI_TRIAL, &CDlgMegWaveAnaly::OnReadControls)
  ON_BN_CLICKED(IDC_CONTROL_ON, &CDlgMegWaveAnaly::OnReadControls)
  ON_BN_CLICKED(IDC_SETUP_FILTER, &CDlgMegWaveAnaly::OnSetupFilter)
  ON_BN_CLICKED(IDC_UPDATE, &CDlgMegWaveAnaly::OnUpdate)
  ON_BN_CLICKED(IDC_CHECK, &CDlgMegWaveAnaly::OnCheck)
  ON_BN_CLICKED(IDC_START, &CDlgMegWaveAnaly::OnStart)
  ON_BN_CLICKED(IDC_STOP, &CDlgMegWaveAnaly::OnStop)
  ON_MESSAGE(kDoneMessage, &CDlgMegWaveAnaly::OnRunDone)
  ON_MESSAGE(CMEGAnalyzWave::kStatusMessage, &CDlgMegWaveAnaly::OnRunStatus)
END_MESSAGE_MAP()

CDlgMegWaveAnaly::CDlgMegWaveAnaly(UINT templateId, CMEGAnalyzWavex* a) : CDialogEx(templateId, nullptr), analyser(a) {}

CDlgMegWaveAnaly::~CDlgMegWaveAnaly() {
  // The analyser outlives no run: a running analysis is stopped and joined first.
  finishRun();
  // Cleared only when it still names this dialog, so that a window set by someone else keeps its
  // messages while the analyser does not keep a pointer to a destroyed one.
  if (analyser && analyser->progressWnd == this) analyser->progressWnd = nullptr;
  DestroyWindow();
}

// Ends a run from the window's own thread: asks the analyser to stop, blocks until the worker has
// returned, then does the closing work directly instead of waiting for the posted message. With no
// run going it does nothing.
void CDlgMegWaveAnaly::finishRun() {
  if (!worker.busy()) return;
  if (analyser) analyser->stopRequested = 1;
  worker.wait();
  OnRunDone(0, 0);
}

// Moves values between controls and fields in the direction set by pDX. A number that cannot be
// parsed makes UpdateData(TRUE) return FALSE, and the handlers that recompute values then leave at
// once. The list positions are not exchanged here: algorithm, channelType, trialChoice and
// resultTrial are read with GetCurSel in their own handlers.
void CDlgMegWaveAnaly::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TRIAL_CHOICE, trialList);
  DDX_Control(pDX, IDC_RESULT_TRIAL, resultList);
  DDX_Control(pDX, IDC_CHANNEL_TYPE, typeList);
  DDX_Control(pDX, IDC_ALGORITHM, algorithmList);
  DDX_Check(pDX, IDC_GOOD_TRIALS, goodTrials);
  DDX_Check(pDX, IDC_RECORDED_TRIALS, recordedTrials);
  DDX_Check(pDX, IDC_GOOD_CHANNELS, goodChannels);
  DDX_Check(pDX, IDC_SHOWN_CHANNELS, shownChannels);
  DDX_Text(pDX, IDC_SELECTED_TRIALS, selectedTrials);
  DDX_Text(pDX, IDC_WORK_CHANNELS, workChannels);
  DDX_Text(pDX, IDC_ACTIVE_START, activeStart);
  DDX_Text(pDX, IDC_ACTIVE_END, activeEnd);
  DDX_Text(pDX, IDC_ACTIVE_SIZE, activeSize);
  DDX_Text(pDX, IDC_ACTIVE_START_MS, activeStartMs);
  DDX_Text(pDX, IDC_ACTIVE_END_MS, activeEndMs);
  DDX_Text(pDX, IDC_ACTIVE_LENGTH_MS, activeLengthMs);
  DDX_Check(pDX, IDC_CONTROL_ON, controlOn);
  DDX_Text(pDX, IDC_CONTROL_START, controlStart);
  DDX_Text(pDX, IDC_CONTROL_END, controlEnd);
  DDX_Text(pDX, IDC_CONTROL_SIZE, controlSize);
  DDX_Text(pDX, IDC_CONTROL_START_MS, controlStartMs);
  DDX_Text(pDX, IDC_CONTROL_END_MS, controlEndMs);
  DDX_Text(pDX, IDC_CONTROL_LENGTH_MS, controlLengthMs);
  DDX_Check(pDX, IDC_DC_OFFSET, dcOffset);
  DDX_Check(pDX, IDC_FILTER_ON, filterOn);
  DDX_Text(pDX, IDC_RATE, sampleRate);
  DDX_Check(pDX, IDC_MULTI_TRIAL, multiTrial);
  DDX_Text(pDX, IDC_WINDOW, windowSize);
  DDX_Text(pDX, IDC_WINDOW_MS, windowMs);
  DDX_Text(pDX, IDC_STEP, windowStep);
  DDX_Text(pDX, IDC_STEP_MS, stepMs);
  DDX_Text(pDX, IDC_SLICES, slices);
  // Each template has only its own extra controls, so the exchange must not ask for those of the
  // other dialog.
  if (isStatistic()) {
    DDX_Check(pDX, IDC_SLIDING, useSliding);
    DDX_Check(pDX, IDC_GROUP_ONLY, groupOnly);
  } else {
    DDX_Text(pDX, IDC_DISPERSE, disperse);
    DDX_Text(pDX, IDC_DEVIATION, deviation);
    DDX_Check(pDX, IDC_NORMALIZE, normalize);
  }
}

BOOL CDlgMegWaveAnaly::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_ANALYSIS), TRUE);
  // The list has to be filled before a position in it can be selected; the stored algorithm number
  // is used directly as that position.
  fillAlgorithms();
  algorithmList.SetCurSel(analyser ? loadAlgorithm() : 0);
  // The order matters, because the position in this list is the number kept as channelType: 0 is
  // "All" and 3 is "MEG&EEG".
  for (const char* t : {"All", "MEG", "EEG", "MEG&EEG"}) typeList.AddString(CString(t));
  typeList.SetCurSel(analyser ? analyser->channelType : 0);
  return TRUE;
}

// Exit hides the window rather than closing it, so the fields and list choices last until it is
// shown again; the window itself goes in the destructor. A running analysis keeps it open.
void CDlgMegWaveAnaly::OnOK() {
  if (worker.busy()) return;
  ShowWindow(SW_HIDE);
}

// Sent through OnOK so that leaving by Cancel also only hides the window and is also refused
// during a run.
void CDlgMegWaveAnaly::OnCancel() { OnOK(); }

void CDlgMegWaveAnaly::showFields() { UpdateData(FALSE); }

// Looks up the data set and its trial afresh, because the current ones can change while the dialog
// stays alive. Without a list or a data set the pointers become null, which the other methods test
// before use. It runs before loading, checking, starting and opening the filter settings, and
// again after a run.
void CDlgMegWaveAnaly::refreshDataset() {
  dataSet = dataSetList ? dataSetList->getSessionData(-1) : nullptr;
  trial = dataSet ? dataSet->getTrialqv(-1) : nullptr;
}

// Tells whether the window length is free to choose. Every entropy method slides a window; of the
// statistics, positions 0 to 2 (All, Kurtosis, Skewness) do, while Variance, Standard Deviation
// and Mean work point by point.
bool CDlgMegWaveAnaly::slidingAlgorithm() const { return !isStatistic() || algorithm <= 2; }

// Derives the size and the millisecond fields from the two end points. Both ends count, so 100 to
// 299 is 200 points, while the length in milliseconds is the time from the first point to the
// last. Without a data set only the size is renewed and the times keep their former values.
void CDlgMegWaveAnaly::activeTimes() {
  activeSize = activeEnd - activeStart + 1;
  if (!dataSet) return;
  activeStartMs = dataSet->getLatency4ptSecond(activeStart) * 1000.0;
  activeEndMs = dataSet->getLatency4ptSecond(activeEnd) * 1000.0;
  activeLengthMs = activeEndMs - activeStartMs;
}

// Does for the control range what activeTimes does for the active one, with the same inclusive
// count and the same early return without a data set.
void CDlgMegWaveAnaly::controlTimes() {
  controlSize = controlEnd - controlStart + 1;
  if (!dataSet) return;
  controlStartMs = dataSet->getLatency4ptSecond(controlStart) * 1000.0;
  controlEndMs = dataSet->getLatency4ptSecond(controlEnd) * 1000.0;
  controlLengthMs = controlEndMs - controlStartMs;
}

// Brings the slice count into line with the range, window and step. For a sliding algorithm it
// does so only when 0 < step <= window <= range; otherwise the former count stays, so a half-typed
// number does not disturb it. For the others the window is forced to 1 and each point is a slice:
// 200 points give 200 slices.
void CDlgMegWaveAnaly::windowRules() {
  activeSize = activeEnd - activeStart + 1;
  if (slidingAlgorithm()) {
    if (windowSize > 0 && windowSize <= activeSize && windowStep > 0 && windowStep <= windowSize)
      slices = slicesOf(activeSize, windowStep, windowSize);
  } else {
    windowSize = 1;
    slices = activeSize;
  }
}

// Fills the fields from the analyser and shows them, returning 0 without an analyser or during a
// run. The order counts: the data set is looked up first, the plain settings are copied next, and
// the lists and the current selection then adjust them before the final showFields.
int CDlgMegWaveAnaly::loadFromSettings() {
  // The running analysis owns its settings until it ends.
  if (!analyser || worker.busy()) return 0;
  refreshDataset();
  const CMEGAnalyzWavex& a = *analyser;
  channelType = a.channelType;
  trialMode = a.trialMode;
  triggerClass = a.triggerClass;
  goodTrials = a.goodTrialsOnly;
  recordedTrials = a.recordedTrialsOnly;
  goodChannels = a.goodChannelsOnly;
  shownChannels = a.shownChannelsOnly;
  selectedTrials = a.selectedTrials;
  activeStart = a.activeStart;
  activeEnd = a.activeEnd;
  activeSize = a.activeSize;
  activeStartMs = a.activeStartMs;
  activeEndMs = a.activeEndMs;
  controlOn = a.controlOn;
  controlStart = a.controlStart;
  controlEnd = a.controlEnd;
  controlSize = a.controlSize;
  controlStartMs = a.controlStartMs;
  controlEndMs = a.controlEndMs;
  filterOn = a.filterOn;
  windowSize = a.windowSize;
  windowStep = a.windowStep;
  if (isStatistic()) {
    // The cast holds because the statistics dialog can be constructed only with a statistics
    // analyser; isStatistic() guards it here and in storeToSettings.
    const auto& s = static_cast<const CMEGAnalyzWavexStatisticqv&>(a);
    useSliding = s.useSlidingWindow;
    groupOnly = s.groupOnly;
    leftRightOneRow = s.leftRightOneRow;
    if (CMenu* menu = GetMenu())
      menu->CheckMenuItem(CDlgMegWaveAnalyStatistic::IDM_LEFT_RIGHT_ONE_ROW,
                          MF_BYCOMMAND | (leftRightOneRow ? MF_CHECKED : MF_UNCHECKED));
  }
  // The work-channel count names the missing data itself; asked only when there is a trial.
  workChannels = dataSet && trial ? static_cast<int>(analyser->getWorkChnl(trial)) : 0;
  if (dataSet) sampleRate = dataSet->getSampleRate();
  algorithm = loadAlgorithm();
  algorithmList.SetCurSel(algorithm);
  typeList.SetCurSel(channelType);
  fillTrialChoices();
  fillResultTrials();
  // With a data set, its current selection replaces the active range copied from the analyser
  // above. The call also renews the rate and the slice count.
  takeActiveSelection();
  // Guards the division; without a rate the millisecond fields keep what they held. At 1200
  // samples per second a window of 600 points shows as 500 ms.
  if (sampleRate > 0) {
    windowMs = static_cast<double>(windowSize) / sampleRate * 1000.0;
    stepMs = static_cast<double>(windowStep) / sampleRate * 1000.0;
  }
  showFields();
  return 1;
}

// Reads the controls, writes the fields to the analyser and returns the result of the window
// check. It gives 0 during a run, for input that cannot be parsed, or when the analyser, data set
// or trial is missing. The algorithm is not written here, as OnAlgorithm stores it as soon as it
// is chosen.
int CDlgMegWaveAnaly::storeToSettings() {
  if (worker.busy() || !UpdateData(TRUE)) return 0;
  if (!analyser || !dataSet || !trial) return 0;
  CMEGAnalyzWavex& a = *analyser;
  a.dataSetList = dataSetList;
  a.channelType = channelType;
  a.trialMode = trialMode;
  a.triggerClass = triggerClass;
  a.goodTrialsOnly = goodTrials;
  a.recordedTrialsOnly = recordedTrials;
  a.goodChannelsOnly = goodChannels;
  a.shownChannelsOnly = shownChannels;
  a.selectedTrials = selectedTrials;
  a.workChannels = workChannels;
  a.activeStart = activeStart;
  a.activeEnd = activeEnd;
  a.activeSize = activeSize;
  a.activeStartMs = activeStartMs;
  a.activeEndMs = activeEndMs;
  a.controlOn = controlOn;
  a.controlStart = controlStart;
  a.controlEnd = controlEnd;
  a.controlSize = controlSize;
  a.controlStartMs = controlStartMs;
  a.controlEndMs = controlEndMs;
  a.filterOn = filterOn;
  a.windowSize = windowSize;
  a.windowStep = windowStep;
  if (isStatistic()) {
    auto& s = static_cast<CMEGAnalyzWavexStatisticqv&>(a);
    s.useSlidingWindow = useSliding;
    s.groupOnly = groupOnly;
    s.leftRightOneRow = leftRightOneRow;
  }
  // The check comes after the values are stored, so a result other than 1 holds back OnStart but
  // does not undo the settings.
  const int result = settingsparts::checkWindowSettings(
      {activeSize, controlOn != 0, controlSize, windowSize, windowStep, slices, activeStart, activeEnd},
      slidingAlgorithm());
  showFields();
  return result;
}

// The choice is applied only when fillList reports true; a data set without a trial is passed as
// null, as if there were none.
void CDlgMegWaveAnaly::fillTrialChoices() {
  if (trialtrigger::fillList(trialList, trialChoice, dataSet && trial ? dataSet : nullptr)) applyTrialChoice();
}

void CDlgMegWaveAnaly::fillResultTrials() {
  resultList.ResetContent();
  if (!dataSet || !trial) {
    AfxMessageBox("No data for storing!?");
    return;
  }
  for (int i = 0; i < dataSet->getTotalTrial(); ++i) resultList.AddString(dataSet->getTrialFileName(i));
  // The drop-down part shows the longest name whole, and never gets narrower.
  const int before = resultList.GetDroppedWidth();
  settingsparts::widenDroppedList(resultList);
  if (resultList.GetDroppedWidth() < before) resultList.SetDroppedWidth(static_cast<UINT>(before));
  // The data set's current trial becomes the selected result trial, replacing an earlier pick in
  // this list.
  resultTrial = dataSet->getCurrentTrialIndx();
  resultList.SetCurSel(resultTrial);
}

int CDlgMegWaveAnaly::applyTrialChoice() {
  if (!dataSet) return 0;
  // The trials made from a class are told by the source name it keeps; choosing one leaves the
  // manager's current class as it is.
  const trialtrigger::Rules rules{trialtrigger::Rules::Match::ClassSource, false};
  // The selection works on a copy of the dialog's fields, so whatever select changes has to be
  // written back one by one below. A field added to the copy needs its line there as well.
  trialtrigger::Selection s{trialMode, triggerClass, selectedTrials, multiTrial, resultTrial};
  const int result = trialtrigger::select(*dataSet, trialChoice, s, rules, resultList, trial);
  trialMode = s.mode;
  triggerClass = s.triggerClass;
  selectedTrials = static_cast<int>(s.trialsSelected);
  multiTrial = s.multiTrial;
  resultTrial = static_cast<int>(s.resultTrial);
  return result;
}

// Follows typing in either end point. It updates the dialog's figures only; the data set's own
// selection changes when OnCheckSelection or OnSelectAll runs.
void CDlgMegWaveAnaly::OnActiveChanged() {
  if (!UpdateData(TRUE)) return;
  activeTimes();
  windowRules();
  showFields();
}

void CDlgMegWaveAnaly::OnCheckSelection() {
  if (!UpdateData(TRUE) || !dataSet) return;
  activeTimes();
  if (activeSize <= 1) AfxMessageBox("More data points are needed!");
  // Makes the typed range the data set's selection and then has the viewer redrawn to show it. The
  // message above does not end the handler.
  dataSet->setSelect(activeStart, activeEnd);
  dataSet->viewerInvalidate(false, nullptr, true);
  windowRules();
  showFields();
}

void CDlgMegWaveAnaly::OnGetActive() {
  if (!UpdateData(TRUE)) return;
  takeActiveSelection();
}

// Takes the range selected in the data set as the active one. Both OnGetActive and
// loadFromSettings use it, the first after reading the controls so that other typed values survive
// showFields.
void CDlgMegWaveAnaly::takeActiveSelection() {
  if (!dataSet) return;
  INT64 first = 0, last = 0;
  dataSet->getSelect(first, last);
  activeStart = first;
  activeEnd = last;
  activeTimes();
  // Set before windowRules, which leaves the count alone when the window does not fit. A window of
  // 300 points on a selection of 200 therefore shows 0 slices rather than the count of the
  // previous range.
  if (windowStep > 0) slices = slicesOf(activeSize, windowStep, windowSize);
  sampleRate = dataSet->getSampleRate();
  windowRules();
  showFields();
}

void CDlgMegWaveAnaly::OnSelectAll() {
  if (!UpdateData(TRUE) || !dataSet) return;
  activeStart = 0;
  // The end point is inclusive, hence the minus one: 5000 samples give the range 0 to 4999.
  activeEnd = dataSet->getTotalSample() - 1;
  activeTimes();
  dataSet->setSelect(activeStart, activeEnd);
  dataSet->viewerInvalidate(false, nullptr, true);
  windowRules();
  showFields();
}

void CDlgMegWaveAnaly::OnGetControl() {
  if (!UpdateData(TRUE) || !dataSet) return;
  INT64 first = 0, last = 0;
  dataSet->getSelect(first, last);
  controlStart = first;
  controlEnd = last;
  // A selection of three points or fewer is taken as no real range, and the whole recording is
  // used instead. Points 10 to 12 are three, so they are replaced; 10 to 13 are four and stay.
  if (controlEnd - controlStart + 1 <= 3) {
    controlStart = 0;
    controlEnd = dataSet->getTotalSample() - 1;
  }
  controlTimes();
  showFields();
}

void CDlgMegWaveAnaly::OnMatch() {
  if (!UpdateData(TRUE) || !dataSet) return;
  dataSet->matchAtiveControl(activeStart, activeEnd, controlStart, controlEnd);
  // Sizes and times of both ranges are worked out again after the matching, so that they agree
  // with the end points shown.
  activeTimes();
  controlTimes();
  showFields();
}

// Handles typing in the window or step given in points: the millisecond fields follow from the
// points. The slice count changes only for a step and window that fit the active range, as in
// windowRules.
void CDlgMegWaveAnaly::OnWindowChanged() {
  if (!UpdateData(TRUE) || !analyser) return;
  if (windowSize > 0 && windowSize <= activeSize && windowStep > 0 && windowStep <= windowSize)
    slices = slicesOf(activeSize, windowStep, windowSize);
  if (sampleRate > 0) {
    windowMs = static_cast<double>(windowSize) / sampleRate * 1000.0;
    stepMs = static_cast<double>(windowStep) / sampleRate * 1000.0;
  }
  showFields();
}

// Goes the other way, from milliseconds to points. The cast drops the fraction: 33.3 ms at 1200
// samples per second is 39.96 and becomes 39 points. windowMs is not recomputed and stays as
// typed.
void CDlgMegWaveAnaly::OnWindowMsChanged() {
  if (!UpdateData(TRUE)) return;
  windowSize = static_cast<INT64>(sampleRate * windowMs / 1000.0);
  windowRules();
  showFields();
}

void CDlgMegWaveAnaly::OnStepMsChanged() {
  if (!UpdateData(TRUE)) return;
  // Truncated to whole points like the window: 2.4 ms at 1000 samples per second becomes a step of
  // 2.
  windowStep = static_cast<INT64>(stepMs / 1000.0 * sampleRate);
  showFields();
}

// Derives the window from a typed slice count, keeping the step. Counts below 1, or not below the
// number of active points, are ignored and leave the fields alone.
void CDlgMegWaveAnaly::OnSlicesChanged() {
  if (!UpdateData(TRUE)) return;
  if (slices <= 0 || slices >= activeSize) return;
  windowSize = activeSize - slices * windowStep;
  if (analyser) {
    // Keeps the window between 1 and the active size. With 1000 points, a step of 10 and 120
    // slices the subtraction gives -200, which becomes 1.
    if (windowSize <= 0)
      windowSize = 1;
    else if (windowSize > activeSize)
      windowSize = activeSize;
    else if (windowSize >= windowStep && windowStep > 0)
      slices = slicesOf(activeSize, windowStep, windowSize);
  }
  if (sampleRate > 0) windowMs = static_cast<double>(windowSize) / sampleRate * 1000.0;
  showFields();
}

void CDlgMegWaveAnaly::OnLeftRightOneRow() {
  // The flag only lives in the dialog until storeToSettings passes it to the statistics analyser;
  // the tick in the menu is changed here to match it.
  leftRightOneRow = leftRightOneRow ? 0 : 1;
  if (CMenu* menu = GetMenu())
    menu->CheckMenuItem(CDlgMegWaveAnalyStatistic::IDM_LEFT_RIGHT_ONE_ROW,
                        MF_BYCOMMAND | (leftRightOneRow ? MF_CHECKED : MF_UNCHECKED));
}

void CDlgMegWaveAnaly::OnAlgorithm() {
  if (!UpdateData(TRUE)) return;
  // The list is disabled while a run reads the analyser; a choice that comes all the same
  // leaves the running algorithm shown and in force.
  if (worker.busy()) {
    if (analyser) algorithmList.SetCurSel(algorithm = loadAlgorithm());
    return;
  }
  algorithm = algorithmList.GetCurSel();
  // GetCurSel gives a negative number when nothing is selected, and that must not reach the
  // analyser as an algorithm.
  if (algorithm < 0) return;
  storeAlgorithm(algorithm);
  const bool sliding = slidingAlgorithm();
  // A point-by-point algorithm has a fixed window of 1, so the field is locked against typing and
  // opened again for a sliding one.
  if (CEdit* e = static_cast<CEdit*>(GetDlgItem(IDC_WINDOW))) e->SetReadOnly(!sliding);
  if (!sliding) windowSize = 1;
  windowRules();
  showFields();
}

// The list handlers read what was typed or ticked before, so that showing the values after
// them keeps it.
void CDlgMegWaveAnaly::readControlsWhenVisible() {
  if (IsWindowVisible()) UpdateData(TRUE);
}

void CDlgMegWaveAnaly::OnChannelType() {
  CWaitCursor wait;
  readControlsWhenVisible();
  if (worker.busy()) {
    // The field and the list are both set back to the analyser's value, so the dialog keeps
    // showing what the run is using.
    if (analyser) typeList.SetCurSel(channelType = analyser->channelType);
    return;
  }
  channelType = typeList.GetCurSel();
  if (channelType < 0) channelType = 0;
  // Written straight to the analyser instead of waiting for storeToSettings, which is why
  // enableRunLists shuts this list during a run.
  if (analyser) analyser->channelType = channelType;
}

void CDlgMegWaveAnaly::OnTrialChoice() {
  CWaitCursor wait;
  readControlsWhenVisible();
  trialChoice = trialList.GetCurSel();
  if (trialChoice < 0) trialChoice = 0;
  // Can change the trial mode, trigger class, trial count and result trial at once, so all fields
  // are shown again afterwards.
  applyTrialChoice();
  showFields();
}

void CDlgMegWaveAnaly::OnResultTrial() {
  CWaitCursor wait;
  readControlsWhenVisible();
  resultTrial = resultList.GetCurSel();
}

// Serves the check boxes that need no follow-up: their state is taken into the fields, so a later
// showFields does not undo the click.
void CDlgMegWaveAnaly::OnReadControls() { UpdateData(TRUE); }

void CDlgMegWaveAnaly::OnSetupFilter() {
  if (!analyser || !analyser->filter) {
    AfxMessageBox("Filter pointer is NULL");
    return;
  }
  refreshDataset();
  analyser->filter->filterButterworthSettings(dataSet, dataSetList, nullptr);
}

void CDlgMegWaveAnaly::OnUpdate() { loadFromSettings(); }

void CDlgMegWaveAnaly::OnCheck() {
  refreshDataset();
  storeToSettings();
}

// Starts a run once the settings are stored and pass the check. Everything the worker relies on is
// set before it starts, and the buttons are switched first so that a second start or an exit is
// not offered meanwhile.
void CDlgMegWaveAnaly::OnStart() {
  if (worker.busy()) return;
  refreshDataset();
  if (storeToSettings() != 1) return;
  // The worker's progress and status reach the caption as posted texts.
  analyser->progressWnd = this;
  // Cleared for each run, because OnStop and finishRun leave it at 1 and the request would
  // otherwise carry over to the next one.
  analyser->stopRequested = 0;
  GetDlgItem(IDC_START)->EnableWindow(FALSE);
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  GetDlgItem(IDC_STOP)->EnableWindow(TRUE);
  // The two lists that write the analyser at once stay shut while the run reads it.
  enableRunLists(false);
  SetWindowText(CString("Analyzing..."));
  // When the thread cannot be started no done message will come, so OnRunDone is called directly
  // to give the buttons and lists back.
  if (!worker.start(GetSafeHwnd(), kDoneMessage, [this] { runAnalysis(); })) OnRunDone(0, 0);
}

void CDlgMegWaveAnaly::enableRunLists(bool enable) {
  for (int id : {IDC_ALGORITHM, IDC_CHANNEL_TYPE})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable ? TRUE : FALSE);
}

void CDlgMegWaveAnaly::OnStop() {
  // Only leaves a request for the run. Start and Exit stay disabled until the worker has really
  // returned and OnRunDone is reached.
  if (analyser) analyser->stopRequested = 1;
}

// The text arrives as a heap-allocated CString whose pointer travels in the message. For a hidden
// window no caption is set, so the string is deleted here; otherwise it would leak.
LRESULT CDlgMegWaveAnaly::OnRunStatus(WPARAM, LPARAM text) {
  if (IsWindowVisible())
    settingsparts::showPostedCaption(*this, text);
  else
    delete reinterpret_cast<CString*>(text);
  return 0;
}

// Closes a run, whether reached by the posted message, by a failed start or by finishRun. It waits
// for the thread first, so the analyser is no longer in use when its status is read and afterRun
// is called.
LRESULT CDlgMegWaveAnaly::OnRunDone(WPARAM, LPARAM) {
  worker.wait();
  // The run leaves the last trial it analysed current.
  refreshDataset();
  // The controls are looked up with a null test, since this also runs from the destructor, where
  // the window may not exist.
  if (CWnd* w = GetDlgItem(IDC_START)) w->EnableWindow(TRUE);
  if (CWnd* w = GetDlgItem(IDOK)) w->EnableWindow(TRUE);
  if (CWnd* w = GetDlgItem(IDC_STOP)) w->EnableWindow(FALSE);
  enableRunLists(true);
  if (analyser && !analyser->status.IsEmpty()) SetWindowText(analyser->status);
  afterRun();
  return 0;
}

CDlgMegWaveAnalyStatistic::CDlgMegWaveAnalyStatistic(CMEGAnalyzWavexStatisticqv* a) : CDlgMegWaveAnaly(IDD, a) {}

void CDlgMegWaveAnalyStatistic::fillAlgorithms() {
  // The positions are the algorithm numbers stored in the analyser, and slidingAlgorithm depends
  // on the first three being the sliding ones; a new entry cannot be put between them without
  // changing that test.
  for (const char* t : {"All", "Kurtosis", "Skewness", "Variance", "Standard Deviation", "Mean"})
    algorithmList.AddString(CString(t));
}

void CDlgMegWaveAnalyStatistic::storeAlgorithm(int index) {
  static_cast<CMEGAnalyzWavexStatisticqv*>(analyser)->algorithm = index;
}

int CDlgMegWaveAnalyStatistic::loadAlgorithm() const {
  return static_cast<const CMEGAnalyzWavexStatisticqv*>(analyser)->algorithm;
}

// Runs on the worker thread, so it works on the analyser alone and leaves windows to afterRun.
void CDlgMegWaveAnalyStatistic::runAnalysis() { static_cast<CMEGAnalyzWavexStatisticqv*>(analyser)->analyzWaveStatistic(); }

// Called from OnRunDone after the worker has been joined, so the results are complete when they
// are shown.
void CDlgMegWaveAnalyStatistic::afterRun() { static_cast<CMEGAnalyzWavexStatisticqv*>(analyser)->showResults(); }

CDlgMegWaveAnalyEntropy::CDlgMegWaveAnalyEntropy(CMEGAnalyzWavexEntropyqv* a) : CDlgMegWaveAnaly(IDD, a) {}

void CDlgMegWaveAnalyEntropy::fillAlgorithms() {
  for (const char* t : {"Appr Entropy", "Sample Entropy 1", "Sample Entropy 2"}) algorithmList.AddString(CString(t));
}

void CDlgMegWaveAnalyEntropy::storeAlgorithm(int index) {
  // Goes through setMethod, while loadAlgorithm reads the method member back; the list position
  // serves as the method number in both.
  static_cast<CMEGAnalyzWavexEntropyqv*>(analyser)->entropyTransform.setMethod(index);
}

int CDlgMegWaveAnalyEntropy::loadAlgorithm() const {
  return static_cast<const CMEGAnalyzWavexEntropyqv*>(analyser)->entropyTransform.method;
}

// The entropy counterpart of the statistics run, likewise called on the worker thread.
void CDlgMegWaveAnalyEntropy::runAnalysis() { static_cast<CMEGAnalyzWavexEntropyqv*>(analyser)->cmpWaveCC4MEG(); }
