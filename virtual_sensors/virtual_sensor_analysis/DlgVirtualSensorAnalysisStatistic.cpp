// The statistics dialog of virtual waves: its template and menu, the settings to and from its
// analyzer, the window edits, and the run on a worker thread whose captions and end come back
// as posted messages.
#include "virtual_sensors/virtual_sensor_analysis/DlgVirtualSensorAnalysisStatistic.h"

#include "afx/MessageBox.h"
#include "dataset/megdata/MEGDataqv.h"
#include "core/geometry/CoordinateProcess.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/basic/MathBasic.h"
#include "dsp/math/statistic/RunStatistic.h"
#include "ui/SettingsDialogParts.h"
#include "virtual_sensors/virtual_sensor_analysis/VirtualSensorAnalyzWave.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include <algorithm>
#include <new>

namespace {

using afxui::Control;
using D = CDlgVirtualSensorAnalysisStatistic;

constexpr DWORD kEdit = ES_AUTOHSCROLL;
// Read-only fields still take part in DoDataExchange in both directions, so exchange(TRUE) reads
// the derived values back from their text.
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY;

// The menu and the dialog template are registered by the constructors of static objects, thus
// before a dialog is created at run time. The template refers to the menu by its id.
const afxui::MenuTemplateRegistration registerMenu(
    {.id = D::IDR_MENU,
     .items = {{0,
                "File",
                {{D::IDM_LEFT_RIGHT_ONE_ROW, "Result show Left-Right in One Row", {}},
                 {0, "", {}},
                 {D::IDM_REMOVE_SAMPLE_EFFECT, "Remove Sample Effect", {}},
                 {D::IDM_ADJUST_SAMPLE_SIZE, "Adjust Sample Size", {}},
                 {D::IDM_EXCESS_KURTOSIS, "Use Excess Kurtosis", {}},
                 {D::IDM_SQRT_SAMPLE, "Minize Sample Size effect on Kurtosis", {}}}},
               {0, "Templates", {{D::IDM_BRAIN_AREA_LABELS, "Setup Brain Area Label", {}}}}}});

// Stop starts out disabled and is switched by enableRunButtons. The button labelled Exit has the
// id IDOK, so it ends in OnOK, which hides the dialog.
const afxui::DialogTemplateRegistration registerDialog({
    .id = D::IDD,
    .caption = "Settings for Statistical Analyses of Waveform",
    .cx = 330,
    .cy = 222,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::GroupBox, "Select Channels", 7, 4, 150, 44},
        {D::IDC_GOOD, Control::CheckBox, "Good Sensor", 14, 16, 60, 10},
        {D::IDC_VISIBLE, Control::CheckBox, "Visible Sensor", 80, 16, 70, 10},
        {D::IDC_WORK_CHANNELS, Control::Edit, "", 14, 30, 50, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "VSW Package ID", 166, 8, 60, 8},
        {D::IDC_PACKAGE, Control::Edit, "", 230, 6, 40, 14, kEdit},
        {IDC_STATIC, Control::Text, "Algorithms", 166, 26, 60, 8},
        {D::IDC_ALGORITHM, Control::DropDownList, "", 230, 24, 92, 100, WS_VSCROLL},
        {IDC_STATIC, Control::GroupBox, "Sample Window", 7, 52, 316, 64},
        {IDC_STATIC, Control::Text, "Start Point", 14, 62, 50, 8},
        {D::IDC_START_POINT, Control::Edit, "", 14, 72, 50, 14, kEdit},
        {IDC_STATIC, Control::Text, "End Point", 70, 62, 50, 8},
        {D::IDC_END_POINT, Control::Edit, "", 70, 72, 50, 14, kEdit},
        {IDC_STATIC, Control::Text, "Total Sample", 126, 62, 50, 8},
        {D::IDC_TOTAL_SAMPLE, Control::Edit, "", 126, 72, 50, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Limit Sample Size", 182, 62, 64, 8},
        {D::IDC_LIMIT_SAMPLE, Control::Edit, "", 182, 72, 50, 14, kEdit},
        {IDC_STATIC, Control::Text, "Sampling Rate", 250, 62, 60, 8},
        {D::IDC_SAMPLING_RATE, Control::Edit, "", 250, 72, 60, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Time(ms)", 14, 92, 40, 8},
        {D::IDC_START_MS, Control::Edit, "", 56, 90, 50, 14, kReadOnly},
        {D::IDC_END_MS, Control::Edit, "", 112, 90, 50, 14, kReadOnly},
        {D::IDC_DURATION_MS, Control::Edit, "", 168, 90, 50, 14, kReadOnly},
        {D::IDC_DC_OFFSET, Control::CheckBox, "DC Offset", 250, 92, 60, 10},
        {IDC_STATIC, Control::GroupBox, "Sliding Window", 7, 120, 316, 52},
        {D::IDC_SLIDING, Control::CheckBox, "Use Sliding Window", 14, 132, 80, 10},
        {D::IDC_WINDOW_POINTS, Control::Edit, "", 100, 130, 40, 14, kEdit},
        {D::IDC_WINDOW_MS, Control::Edit, "", 100, 150, 40, 14, kEdit},
        {D::IDC_STEP_POINTS, Control::Edit, "", 146, 130, 40, 14, kEdit},
        {D::IDC_STEP_MS, Control::Edit, "", 146, 150, 40, 14, kEdit},
        {IDC_STATIC, Control::Text, "Time Slice", 194, 132, 40, 8},
        {D::IDC_TIME_SLICE, Control::Edit, "", 236, 130, 40, 14, kEdit},
        {D::IDC_GROUP_ONLY, Control::CheckBox, "Channel Group Only", 14, 178, 80, 10},
        {D::IDC_SHOW_RESULTS, Control::CheckBox, "Show Analysis Results", 100, 178, 90, 10},
        {D::IDC_EACH, Control::PushButton, "Each", 196, 176, 30, 14, WS_DISABLED},
        {D::IDC_GET_ACTIVE, Control::PushButton, "Get Data Active", 7, 200, 60, 14},
        {D::IDC_SELECT_ALL, Control::PushButton, "Select All", 70, 200, 40, 14},
        {D::IDC_CHECK_SELECTION, Control::PushButton, "Check Selection", 113, 200, 30, 14},
        {D::IDC_SET_LIMIT, Control::PushButton, "Set Limit...", 146, 200, 30, 14},
        {D::IDC_ADVANCED, Control::PushButton, "Advanced Set.", 230, 176, 50, 14},
        {D::IDC_UPDATE, Control::PushButton, "Update", 179, 200, 26, 14},
        {D::IDC_CHECK, Control::PushButton, "Check...", 207, 200, 26, 14},
        {D::IDC_START, Control::DefPushButton, "Start", 236, 200, 28, 14},
        {D::IDC_STOP, Control::PushButton, "Stop", 266, 200, 28, 14, WS_DISABLED},
        {IDOK, Control::PushButton, "Exit", 296, 200, 28, 14},
    },
    .menu = D::IDR_MENU});

// The position in this list is the number stored in the analyzer's algorithm field. Adding a name
// also means raising the upper limit 5 in reload.
const char* const kAlgorithms[] = {"All", "Kurtosis", "Skewness", "Variance", "Standard Deviation", "Mean"};

// The step comes before the window here. Both are INT64, so swapped arguments would compile
// without a word.
INT64 slices(INT64 total, INT64 step, INT64 window) { return CMMathMisc::getSlice4SampleStepScale(total, step, window); }

}  // namespace

IMPLEMENT_DYNAMIC(CDlgVirtualSensorAnalysisStatistic, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgVirtualSensorAnalysisStatistic, CDialogEx)
  ON_BN_CLICKED(D::IDC_START, &D::OnStart)
  ON_BN_CLICKED(D::IDC_STOP, &D::OnStop)
  ON_BN_CLICKED(D::IDC_UPDATE, &D::OnUpdate)
  ON_BN_CLICKED(D::IDC_CHECK, &D::OnCheck)
  ON_BN_CLICKED(D::IDC_GET_ACTIVE, &D::OnGetDataActive)
  ON_BN_CLICKED(D::IDC_SELECT_ALL, &D::OnSelectAll)
  ON_BN_CLICKED(D::IDC_CHECK_SELECTION, &D::OnCheckSelection)
  ON_BN_CLICKED(D::IDC_SET_LIMIT, &D::OnSetLimit)
  ON_COMMAND(D::IDM_BRAIN_AREA_LABELS, &D::OnBrainAreaLabels)
  ON_BN_CLICKED(D::IDC_ADVANCED, &D::OnAdvanced)
  ON_BN_CLICKED(D::IDC_VISIBLE, &D::OnFlags)
  ON_BN_CLICKED(D::IDC_DC_OFFSET, &D::OnFlags)
  ON_BN_CLICKED(D::IDC_SHOW_RESULTS, &D::OnFlags)
  ON_EN_CHANGE(D::IDC_START_POINT, &D::OnPointEdit)
  ON_EN_CHANGE(D::IDC_END_POINT, &D::OnPointEdit)
  ON_EN_CHANGE(D::IDC_WINDOW_POINTS, &D::OnWindowPointsEdit)
  ON_EN_CHANGE(D::IDC_WINDOW_MS, &D::OnWindowMsEdit)
  ON_EN_CHANGE(D::IDC_STEP_POINTS, &D::OnStepPointsEdit)
  ON_EN_CHANGE(D::IDC_STEP_MS, &D::OnStepMsEdit)
  ON_EN_CHANGE(D::IDC_TIME_SLICE, &D::OnTimeSliceEdit)
  ON_CBN_SELCHANGE(D::IDC_ALGORITHM, &D::OnAlgorithm)
  ON_COMMAND(D::IDM_LEFT_RIGHT_ONE_ROW, &D::OnLeftRightOneRow)
  ON_COMMAND(D::IDM_REMOVE_SAMPLE_EFFECT, &D::OnRemoveSampleEffect)
  ON_COMMAND(D::IDM_ADJUST_SAMPLE_SIZE, &D::OnAdjustSampleSize)
  ON_COMMAND(D::IDM_EXCESS_KURTOSIS, &D::OnExcessKurtosis)
  ON_COMMAND(D::IDM_SQRT_SAMPLE, &D::OnSqrtSample)
  ON_WM_INITMENUPOPUP()
  ON_MESSAGE(kVsaProgressMessage, &D::OnProgress)
  ON_MESSAGE(kVsaDoneMessage, &D::OnRunDone)
END_MESSAGE_MAP()

CDlgVirtualSensorAnalysisStatistic::CDlgVirtualSensorAnalysisStatistic() : CDialogEx(IDD, nullptr) {}

// The order matters. m_closing makes OnProgress and OnRunDone drop what still arrives, the stop
// request lets the run end early, and the analyzer may be deleted only after the wait, because the
// worker's function uses both it and this dialog.
CDlgVirtualSensorAnalysisStatistic::~CDlgVirtualSensorAnalysisStatistic() {
  m_closing = true;
  if (analyzer) analyzer->stopRequest = 1;
  m_worker.wait();
  delete analyzer;
}

// The analyzer is made on the first bindData and owned by the dialog. Until then the pointer is
// null, which is why the handlers test it. If the allocation fails the result is 0 and nothing is
// thrown for it.
int CDlgVirtualSensorAnalysisStatistic::ensureAnalyzer() {
  if (!analyzer) analyzer = new (std::nothrow) CVirtualSensorAnalyzWaveqvStatisticqv;
  return analyzer ? 1 : 0;
}

// The base call runs DoDataExchange for the first time and so attaches m_algorithms to its
// control; the list can be filled only after that.
BOOL CDlgVirtualSensorAnalysisStatistic::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_algorithms.ResetContent();
  for (const char* a : kAlgorithms) m_algorithms.AddString(a);
  m_algorithms.SetCurSel(0);
  // The caption is a member because reload may have composed it before there was a window to show
  // it.
  SetWindowText(caption);
  // Set after the base call, so that the change notifications from the first filling of the fields
  // are ignored by the edit handlers.
  m_initialised = true;
  exchange(FALSE);
  updateMenuChecks();
  return TRUE;
}

// Fields are moved in this order, and a failing one ends the exchange. When the package ID is out
// of range, the members above it have already been taken over and showResults has not.
void CDlgVirtualSensorAnalysisStatistic::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ALGORITHM, m_algorithms);
  DDX_Check(pDX, IDC_GOOD, goodSensor);
  DDX_Check(pDX, IDC_VISIBLE, visibleSensor);
  DDX_Text(pDX, IDC_WORK_CHANNELS, workChannelCount);
  DDX_Text(pDX, IDC_START_POINT, startPoint);
  DDX_Text(pDX, IDC_END_POINT, endPoint);
  DDX_Text(pDX, IDC_TOTAL_SAMPLE, totalSample);
  DDX_Text(pDX, IDC_START_MS, startMs);
  DDX_Text(pDX, IDC_END_MS, endMs);
  DDX_Text(pDX, IDC_DURATION_MS, durationMs);
  DDX_Text(pDX, IDC_LIMIT_SAMPLE, limitSample);
  DDX_Check(pDX, IDC_DC_OFFSET, dcOffsetChecked);
  DDX_Text(pDX, IDC_SAMPLING_RATE, samplingRate);
  DDX_Text(pDX, IDC_WINDOW_POINTS, windowPoints);
  DDX_Text(pDX, IDC_WINDOW_MS, windowMs);
  DDX_Text(pDX, IDC_STEP_POINTS, stepPoints);
  DDX_Text(pDX, IDC_STEP_MS, stepMs);
  DDX_Text(pDX, IDC_TIME_SLICE, timeSlice);
  DDX_Check(pDX, IDC_SLIDING, useSlidingWindow);
  DDX_Check(pDX, IDC_GROUP_ONLY, channelGroupOnly);
  DDX_Text(pDX, IDC_PACKAGE, packageID);
  // The range check has to follow directly on its own field's DDX call, as it refers to the
  // control that was exchanged last.
  DDV_MinMaxInt(pDX, packageID, 0, 8);
  DDX_Check(pDX, IDC_SHOW_RESULTS, showResults);
}

// Without a window this succeeds and leaves the members as they are, so that settings can be
// loaded and applied before the dialog is created. m_exchanging is the flag by which the edit
// handlers recognise changes that come from the exchange itself and not from the user.
BOOL CDlgVirtualSensorAnalysisStatistic::exchange(BOOL saveAndValidate) {
  if (!GetSafeHwnd()) return TRUE;
  return settingsparts::exchange(*this, m_exchanging, saveAndValidate);
}

void CDlgVirtualSensorAnalysisStatistic::OnOK() {
  // A run keeps the dialog open: it is the run's progress window.
  if (isRunning()) return;
  // The base OnOK is not called: the window is only hidden, and the settings and the analyzer stay
  // for the next time.
  ShowWindow(SW_HIDE);
}

// Escape and the close box take the same path, so they cannot close the dialog during a run
// either.
void CDlgVirtualSensorAnalysisStatistic::OnCancel() { OnOK(); }

// 0.0 stands for an unknown rate. The conversions between points and milliseconds test for a rate
// above 0 before they use it.
double CDlgVirtualSensorAnalysisStatistic::rate() const {
  return analyzer && analyzer->dataset ? analyzer->dataset->getSampleRate() : 0.0;
}

// The result is 0 only when there is no analyzer; a run in progress or data that cannot be updated
// still gives 1. The values go into the members and not into the fields, which a later
// exchange(FALSE) fills.
int CDlgVirtualSensorAnalysisStatistic::bindData(int id, CArrayMEDataSetqv* dataSets,
                                                 CCoordinateProcessqv* coordinateProcess) {
  if (!ensureAnalyzer()) return 0;
  if (isRunning()) return 1;  // the running analyzer keeps its data
  analyzer->coordinateProcess = coordinateProcess;
  analyzer->dataSets = dataSets;
  analyzer->packageID = id;
  packageID = id;
  if (analyzer->updateMEGData() && analyzer->waveSet) {
    CFaceVirtChnlWaveqv* set = analyzer->waveSet;
    set->getSelect(startPoint, endPoint);
    // Both end points belong to the selection: points 100 to 599 are 599 - 100 + 1 = 500 samples.
    totalSample = limitSample = endPoint - startPoint + 1;
    startMs = set->getLatency4PtSecond(startPoint) * 1000.0;
    endMs = set->getLatency4PtSecond(endPoint) * 1000.0;
    // The duration is the time from the first to the last sample. With points 1 ms apart, 500
    // samples give 499 ms.
    durationMs = endMs - startMs;
    samplingRate = rate();
  }
  return 1;
}

// Copies the analyzer's settings into the dialog, the reverse of apply. Nothing is read during a
// run, and the result is then 0.
int CDlgVirtualSensorAnalysisStatistic::reload() {
  if (!analyzer || isRunning()) return 0;
  CVirtualSensorAnalyzWaveqvStatisticqv& a = *analyzer;
  // The result is not tested here. Whether there is data shows further down, by waveSet being set
  // or null.
  a.updateMEGData();
  goodSensor = a.goodOnly;
  visibleSensor = a.visibleOnly;
  startPoint = a.windowStart;
  endPoint = a.windowEnd;
  totalSample = a.windowSamples;
  startMs = a.windowStartMs;
  endMs = a.windowEndMs;
  windowPoints = a.slideWindow;
  stepPoints = a.slideStep;
  useSlidingWindow = a.useSlidingWindow;
  if (a.trial) workChannelCount = static_cast<int>(a.getWorkChnl(a.trial->getFaceVirtChnlWave(a.packageID, 0)));
  channelGroupOnly = a.groupOnly;
  leftRightOneRow = a.leftRightOneRow;
  packageID = a.packageID;
  showResults = a.showResults;
  samplingRate = rate();
  // The index is limited to the entries of the list, so a stored number outside 0 to 5 still
  // selects a row.
  if (GetSafeHwnd()) m_algorithms.SetCurSel(std::clamp(a.algorithm, 0, 5));
  // The fields must be written before OnGetDataActive, which starts by reading them: without this,
  // the old texts would overwrite the members just loaded.
  exchange(FALSE);
  // With a wave set present, this replaces the start and end point loaded above with the set's
  // current selection and derives the totals from them.
  OnGetDataActive();
  if (a.waveSet) {
    samplingRate = a.waveSet->sampleRate;
    if (samplingRate > 0) {
      // Computed after OnGetDataActive, because that may have changed windowPoints. For example,
      // 300 points at 1200 samples per second give 300 / 1200 * 1000 = 250 ms.
      windowMs = windowPoints / samplingRate * 1000.0;
      stepMs = stepPoints / samplingRate * 1000.0;
    }
    caption.Format("Parametric Analysis of Virtual wave (ID:%d ->%s)", packageID, a.waveSet->setName.GetString());
  } else {
    caption = "Virtual wave analysis has not been initialized?!";
  }
  if (GetSafeHwnd()) SetWindowText(caption);
  // A second write is needed for the millisecond values and the rate, which were worked out after
  // the first.
  exchange(FALSE);
  updateMenuChecks();
  return 1;
}

// Copies the dialog's settings into the analyzer and checks them; 1 means that a run may start.
// The values are copied before the checks, so after a 0 the analyzer already holds the entries
// that were refused, and OnStart relies on the result alone.
int CDlgVirtualSensorAnalysisStatistic::apply() {
  if (!exchange(TRUE)) return 0;
  if (!analyzer || !analyzer->updateMEGData()) return 0;
  CVirtualSensorAnalyzWaveqvStatisticqv& a = *analyzer;
  a.goodOnly = goodSensor;
  a.visibleOnly = visibleSensor;
  a.workChannelCount = workChannelCount;
  a.windowStart = startPoint;
  a.windowEnd = endPoint;
  a.windowSamples = totalSample;
  a.windowStartMs = startMs;
  a.windowEndMs = endMs;
  a.slideWindow = windowPoints;
  a.slideStep = stepPoints;
  a.useSlidingWindow = useSlidingWindow;
  a.groupOnly = channelGroupOnly;
  a.leftRightOneRow = leftRightOneRow;
  a.packageID = packageID;
  a.showResults = showResults;
  int ok = 1;
  if (totalSample < 0) {
    totalSample = 1;
    AfxMessageBox("The data size must be larger than 0!?");
    ok = 0;
  } else if (useSlidingWindow) {
    // A window has 2 to totalSample points and a step 1 to windowPoints, so neighbouring windows
    // touch or overlap and leave no samples out between them.
    if (windowPoints < 2 || windowPoints > totalSample) {
      AfxMessageBox("Analysis Window must be larger than 1 and smaller than the data size!?");
      ok = 0;
    } else if (stepPoints <= 0 || stepPoints > windowPoints) {
      AfxMessageBox("Analysis step must be larger than 0 and smaller than window size!");
      ok = 0;
    } else {
      timeSlice = slices(totalSample, stepPoints, windowPoints);
      if (timeSlice <= 0 || timeSlice > endPoint - startPoint + 1) AfxMessageBox("Analysis Slice size error?!");
    }
  } else {
    // Without sliding there is one window over the full selection. The analyzer's two fields are
    // set again, as they received the unadjusted numbers above.
    windowPoints = totalSample;
    stepPoints = 1;
    a.slideWindow = windowPoints;
    a.slideStep = stepPoints;
  }
  if (ok && totalSample < windowPoints) {
    windowPoints = totalSample;
    AfxMessageBox("The size of window cannot larger than data size!?");
    ok = 0;
  }
  if (ok && a.trial) {
    // The correction works on a copy, so that packageID and the analyzer change together and only
    // when the trial reports at least one set.
    int corrected = packageID;
    const int sets = a.trial->correctFaceVirtualSnsPkgID(corrected);
    if (sets > 0) a.packageID = packageID = corrected;
  }
  // Written back after a refusal too, so the fields show the members as adjusted above.
  exchange(FALSE);
  return ok;
}

// Called with true before the worker starts and with false when it has ended or could not start.
// Without a window there is no Stop button, and nothing is switched.
void CDlgVirtualSensorAnalysisStatistic::enableRunButtons(bool running) {
  CWnd* stop = GetDlgItem(IDC_STOP);
  if (!stop) return;
  settingsparts::enableInputs(*this, !running, *stop, {IDC_EACH});
  if (CMenu* menu = GetMenu()) {
    for (UINT id : {IDM_LEFT_RIGHT_ONE_ROW, IDM_BRAIN_AREA_LABELS})
      menu->EnableMenuItem(id, running ? MF_GRAYED : MF_ENABLED);
  }
}

void CDlgVirtualSensorAnalysisStatistic::OnStart() {
  if (isRunning() || apply() != 1) return;
  analyzer->progressWnd = this;
  // Cleared for each run; a request left over from an earlier Stop would otherwise still stand
  // when the new run begins.
  analyzer->stopRequest = 0;
  // The result window opens here when the run has ended, not from the worker.
  analyzer->holdResultWindow = 1;
  // Set before the worker starts, because OnRunDone ignores a message that arrives while m_running
  // is false.
  m_running = true;
  m_result.store(0);
  enableRunButtons(true);
  CVirtualSensorAnalyzWaveqvStatisticqv* a = analyzer;
  // The function runs on the worker thread and hands its result over through m_result. It captures
  // the dialog and the analyzer as bare pointers, so both must live until the worker has been
  // waited for.
  const bool started = m_worker.start(GetSafeHwnd(), kVsaDoneMessage, [this, a] { m_result.store(a->analyzWaveStatistic()); });
  if (!started) {
    // No run means no end message, so the state set above is taken back here.
    m_running = false;
    enableRunButtons(false);
  }
}

void CDlgVirtualSensorAnalysisStatistic::OnStop() {
  // This is only a request. The run ends when analyzWaveStatistic returns, and the buttons change
  // back in OnRunDone.
  if (analyzer) analyzer->stopRequest = 1;
}

// The message carries a CString from the heap, and the receiver takes it over. When the dialog is
// closing, the text is freed here without being shown.
LRESULT CDlgVirtualSensorAnalysisStatistic::OnProgress(WPARAM, LPARAM text) {
  if (m_closing) {
    delete reinterpret_cast<CString*>(text);
    return 0;
  }
  settingsparts::showPostedCaption(*this, text);
  return 0;
}

LRESULT CDlgVirtualSensorAnalysisStatistic::OnRunDone(WPARAM, LPARAM) {
  if (!m_running || m_closing) return 0;
  // Waiting comes first, so the worker has finished before its results are read and before the
  // enabled Start button allows another run.
  m_worker.wait();
  m_running = false;
  enableRunButtons(false);
  // The result window opens on the dialog's own thread, and only if results are wanted and the run
  // left a text.
  if (analyzer && analyzer->showResults && !analyzer->resultText.IsEmpty())
    analyzer->resultInfo.showRichInfo(analyzer->resultText, analyzer->resultCaption);
  return 0;
}

// Entries that were typed but not yet applied are replaced by the analyzer's values.
void CDlgVirtualSensorAnalysisStatistic::OnUpdate() { reload(); }

// The result is not needed here: the user sees the messages and the adjusted fields.
void CDlgVirtualSensorAnalysisStatistic::OnCheck() { apply(); }

void CDlgVirtualSensorAnalysisStatistic::OnFlags() {
  // The check boxes are only taken over into the members; the analyzer gets them with the next
  // apply.
  if (m_initialised && !m_exchanging) exchange(TRUE);
}

// Derives the values that depend on the two end points. It works on members only, so callers read
// the fields before and write them after. Without a wave set the start and end times keep their
// old values. limitSample is overwritten as well, which OnSetLimit has to allow for.
void CDlgVirtualSensorAnalysisStatistic::pointsChanged() {
  totalSample = endPoint - startPoint + 1;
  if (analyzer && analyzer->waveSet) {
    startMs = analyzer->waveSet->getLatency4PtSecond(startPoint) * 1000.0;
    endMs = analyzer->waveSet->getLatency4PtSecond(endPoint) * 1000.0;
  }
  durationMs = endMs - startMs;
  limitSample = totalSample;
}

// Brings the slice count in line with the selection. A window or step that does not fit leaves the
// old count standing without a message, as this also runs while the user is typing; the messages
// come from apply.
void CDlgVirtualSensorAnalysisStatistic::recompute() {
  totalSample = endPoint - startPoint + 1;
  if (useSlidingWindow) {
    if (windowPoints > 0 && windowPoints <= totalSample && stepPoints <= windowPoints)
      timeSlice = slices(totalSample, stepPoints, windowPoints);
  } else {
    windowPoints = totalSample;
    timeSlice = 1;
  }
}

void CDlgVirtualSensorAnalysisStatistic::OnPointEdit() {
  // The guard leaves out three cases: the first filling of the fields, changes made by the
  // exchange itself, and text that cannot be read yet. Without the second, writing the fields
  // would call the handler again.
  if (!m_initialised || m_exchanging || !exchange(TRUE)) return;
  pointsChanged();
  recompute();
  exchange(FALSE);
}

void CDlgVirtualSensorAnalysisStatistic::OnWindowPointsEdit() {
  if (!m_initialised || m_exchanging || !exchange(TRUE)) return;
  if (useSlidingWindow) {
    if (windowPoints > 0 && windowPoints <= totalSample && stepPoints <= windowPoints)
      timeSlice = slices(totalSample, stepPoints, windowPoints);
  } else {
    timeSlice = totalSample;
  }
  // Points and milliseconds are two views of one length, and each edit handler updates the other
  // one.
  if (rate() > 0) windowMs = windowPoints / rate() * 1000.0;
  exchange(FALSE);
}

void CDlgVirtualSensorAnalysisStatistic::OnWindowMsEdit() {
  if (!m_initialised || m_exchanging || !exchange(TRUE)) return;
  // Fractions of a point are cut off: 250.5 ms at 1200 samples per second are 300.6 and give 300
  // points, while the milliseconds stay as typed.
  if (rate() > 0) windowPoints = static_cast<INT64>(rate() * windowMs / 1000.0);
  exchange(FALSE);
}

void CDlgVirtualSensorAnalysisStatistic::OnStepPointsEdit() {
  if (!m_initialised || m_exchanging || !exchange(TRUE)) return;
  // The inner max keeps the upper limit at 1 or more. With an empty selection std::clamp would
  // otherwise get a limit below its lower one, which is undefined.
  windowPoints = std::clamp<INT64>(windowPoints, 1, std::max<INT64>(totalSample, 1));
  if (useSlidingWindow) {
    if (stepPoints <= windowPoints) timeSlice = slices(totalSample, stepPoints, windowPoints);
  } else {
    timeSlice = 1;
  }
  if (rate() > 0) stepMs = stepPoints / rate() * 1000.0;
  exchange(FALSE);
}

void CDlgVirtualSensorAnalysisStatistic::OnStepMsEdit() {
  if (!m_initialised || m_exchanging || !exchange(TRUE)) return;
  // Cut off to whole points as well: 12.8 ms at 1200 samples per second are 15.36 and give a step
  // of 15.
  if (rate() > 0) stepPoints = static_cast<INT64>(stepMs / 1000.0 * rate());
  exchange(FALSE);
}

// Works backwards from the wanted number of slices to a window size and keeps the step. A number
// outside 1 to totalSample - 1 changes nothing.
void CDlgVirtualSensorAnalysisStatistic::OnTimeSliceEdit() {
  if (!m_initialised || m_exchanging || !exchange(TRUE)) return;
  const INT64 s = timeSlice;
  if (s > 0 && s < totalSample) {
    // For example, 1000 samples with a step of 10 and 80 wanted slices leave a window of 1000 - 80
    // * 10 = 200 points.
    windowPoints = totalSample - s * stepPoints;
    if (!useSlidingWindow) {
      // The limits are in order here, since 0 < s < totalSample means that there are at least two
      // samples.
      windowPoints = std::clamp<INT64>(windowPoints, 1, totalSample);
      timeSlice = 1;
    } else if (windowPoints < 1 || windowPoints > totalSample) {
      // Too many slices make the window negative: 1000 samples, step 20 and 60 slices give -200,
      // which becomes 1.
      windowPoints = std::clamp<INT64>(windowPoints, 1, totalSample);
    } else if (windowPoints >= stepPoints) {
      // The count is taken again from the window just found, so that the field agrees with what
      // slices returns for it.
      timeSlice = slices(totalSample, stepPoints, windowPoints);
    }
    if (rate() > 0) windowMs = windowPoints / rate() * 1000.0;
  }
  exchange(FALSE);
}

// Serves the button and reload, and takes the selection from the wave set into the dialog.
void CDlgVirtualSensorAnalysisStatistic::OnGetDataActive() {
  if (!analyzer || !analyzer->waveSet) return;
  // Read first, so that window and step entries are kept when the fields are written again below.
  // Without a window the members are used as they are.
  if (GetSafeHwnd() && !m_exchanging && !exchange(TRUE)) return;
  CFaceVirtChnlWaveqv* set = analyzer->waveSet;
  set->getSelect(startPoint, endPoint);
  pointsChanged();
  timeSlice = slices(totalSample, stepPoints, windowPoints);
  samplingRate = set->sampleRate;
  recompute();
  exchange(FALSE);
}

void CDlgVirtualSensorAnalysisStatistic::OnSelectAll() {
  if (!analyzer || !analyzer->waveSet || isRunning()) return;
  if (!exchange(TRUE)) return;
  CFaceVirtChnlWaveqv* set = analyzer->waveSet;
  startPoint = 0;
  // The end point is an index and belongs to the selection, hence one less than the number of
  // samples.
  endPoint = set->getMaxSample(1) - 1;
  pointsChanged();
  // recompute sets totalSample again from the end points, so this value lasts only in limitSample.
  totalSample = limitSample = set->maxSampleCache;
  // The wave set gets the selection too; otherwise Get Data Active would bring back the former
  // one.
  set->setSelect(startPoint, endPoint);
  recompute();
  exchange(FALSE);
}

void CDlgVirtualSensorAnalysisStatistic::OnAlgorithm() {
  if (!analyzer) return;
  const int selected = m_algorithms.GetCurSel();
  // The choice goes straight to the analyzer, without waiting for apply. A negative index means
  // that nothing is selected and is ignored.
  if (selected >= 0) analyzer->algorithm = selected;
}

// The first mark shows a member of this dialog. The other four show static switches of
// CRunStatistic, which exist once for the whole program.
void CDlgVirtualSensorAnalysisStatistic::updateMenuChecks() {
  CMenu* menu = GetSafeHwnd() ? GetMenu() : nullptr;
  if (!menu) return;
  auto check = [menu](UINT id, int on) { menu->CheckMenuItem(id, on ? MF_CHECKED : MF_UNCHECKED); };
  check(IDM_LEFT_RIGHT_ONE_ROW, leftRightOneRow);
  check(IDM_REMOVE_SAMPLE_EFFECT, CRunStatistic::getSampleEffect());
  check(IDM_ADJUST_SAMPLE_SIZE, CRunStatistic::getAdjustSample());
  check(IDM_EXCESS_KURTOSIS, CRunStatistic::getExcessKurtosis());
  check(IDM_SQRT_SAMPLE, CRunStatistic::getSqrtSmaple());
}

// The marks are refreshed whenever a menu opens, because the static switches can also be changed
// from outside this dialog.
void CDlgVirtualSensorAnalysisStatistic::OnInitMenuPopup(CMenu*, UINT, BOOL) { updateMenuChecks(); }

void CDlgVirtualSensorAnalysisStatistic::OnLeftRightOneRow() {
  // This changes only the dialog's member; the analyzer receives it with the next apply.
  leftRightOneRow = leftRightOneRow ? 0 : 1;
  updateMenuChecks();
}

void CDlgVirtualSensorAnalysisStatistic::OnRemoveSampleEffect() {
  // Unlike the left-right option, this and the three switches below act at once and do not go
  // through apply.
  CRunStatistic::switchSampleEffect();
  updateMenuChecks();
}

void CDlgVirtualSensorAnalysisStatistic::OnAdjustSampleSize() {
  CRunStatistic::switchAdjustSample();
  updateMenuChecks();
}

void CDlgVirtualSensorAnalysisStatistic::OnExcessKurtosis() {
  CRunStatistic::switchExcessKurtosis();
  updateMenuChecks();
}

void CDlgVirtualSensorAnalysisStatistic::OnSqrtSample() {
  CRunStatistic::switchSqrtSmaple();
  updateMenuChecks();
}

// Marks the range in the dataset itself and has its viewers redrawn. OnSelectAll, by contrast,
// sets the selection of the wave set.
void CDlgVirtualSensorAnalysisStatistic::selectInDataset() {
  CMEGDataqv* data = analyzer ? analyzer->dataset : nullptr;
  if (!data) return;
  data->setSelect(startPoint, endPoint);
  data->viewerInvalidate(true, nullptr, true);
}

void CDlgVirtualSensorAnalysisStatistic::OnCheckSelection() {
  if (!analyzer || !analyzer->dataset || isRunning() || !exchange(TRUE)) return;
  // The totals are derived from the entered points first, so the size check below judges what the
  // user typed and not an older selection.
  pointsChanged();
  if (totalSample <= 1) AfxMessageBox("More data points are needed!");
  selectInDataset();
  recompute();
  exchange(FALSE);
}

void CDlgVirtualSensorAnalysisStatistic::OnSetLimit() {
  if (!analyzer || !analyzer->dataset || isRunning() || !exchange(TRUE)) return;
  if (limitSample > 1) {
    // The two points are adjusted towards the wanted size, so the totals must be derived again
    // afterwards. A limit of 1 or less leaves the selection as it is.
    analyzer->dataset->matchSelect2Size(startPoint, endPoint, limitSample);
    // Kept aside because pointsChanged overwrites limitSample with the size actually reached,
    // while the field should go on showing the wanted one.
    const INT64 wanted = limitSample;
    pointsChanged();
    limitSample = wanted;
    if (totalSample <= 1) AfxMessageBox("More data points are needed!");
    selectInDataset();
    recompute();
  }
  exchange(FALSE);
}

void CDlgVirtualSensorAnalysisStatistic::OnBrainAreaLabels() {
  // The labels belong to the coordinate process that bindData hands over, so there is nothing to
  // open before that.
  if (!analyzer || !analyzer->coordinateProcess) {
    AfxMessageBox("Coordinate processs has not been initialized!?");
    return;
  }
  double *x = nullptr, *y = nullptr, *z = nullptr;
  // The pointers are filled through references and belong to the caller's side no more than
  // before: they are passed on and not freed here.
  CMEGDataqv::getMsiSelect3DPtrs(x, y, z);
  analyzer->coordinateProcess->labelMe.showDlgBrainAreaPointManager(this, x, y, z);
}
