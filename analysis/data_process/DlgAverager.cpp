// The averager dialog: template, its lists from the marker stores, the window fields in points
// and milliseconds, and the start of an average on this thread or on a worker.
#include "analysis/data_process/DlgAverager.h"

#include "afx/MessageBox.h"
#include "analysis/data_process/ProcessUi.h"
#include "ui/SettingsDialogParts.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <thread>

namespace {

using afxui::Control;
using D = CDlgAverager;

// Constructing this namespace-scope object registers the template under the same IDD that the
// constructor passes to CDialog. The three group boxes repeat one layout: a list, a count, pre and
// post fields in points and in milliseconds, and a start button. Exit carries IDOK, so it ends in
// OnOK.
const afxui::DialogTemplateRegistration registerAverager({
    .id = D::IDD,
    .caption = "Averager",
    .cx = 278,
    .cy = 294,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::Text, "Name", 7, 9, 22, 8},
        {D::IDC_NAME, Control::Edit, "", 32, 7, 150, 13, ES_AUTOHSCROLL},
        {D::IDC_EXCLUDE_BAD, Control::CheckBox, "Exclude Bad Trials", 7, 24, 80, 10},
        {D::IDC_RECORDED_ONLY, Control::CheckBox, "Average Recorded..", 92, 24, 80, 10},
        {D::IDC_DO_MODAL, Control::CheckBox, "Do Modal", 180, 24, 60, 10},
        {D::IDC_SPECTRA, Control::CheckBox, "Include Spectral Data", 7, 36, 90, 10},
        {D::IDC_TO_VIRTUAL, Control::CheckBox, "Average to Virtual Trial", 100, 36, 96, 10},
        {D::IDC_PRE_POST, Control::CheckBox, "Use Pre-Post Sync-Time", 7, 48, 96, 10},
        {D::IDC_FIX_SHIFT, Control::CheckBox, "Fix Trigger Shift", 106, 48, 70, 10},
        {D::IDC_ONE_PER_TRIAL, Control::CheckBox, "1 Trigger 1 Trial", 180, 48, 70, 10},
        {D::IDC_TOTAL_LENGTH, Control::Text, "Total Length", 7, 62, 200, 8},
        {IDC_STATIC, Control::GroupBox, "Triggers", 7, 74, 264, 66},
        {IDC_STATIC, Control::Text, "Triggers", 13, 87, 30, 8},
        {D::IDC_TRIGGERS, Control::DropDownList, "", 46, 85, 120, 80, WS_VSCROLL},
        {D::IDC_TRIG_COUNT, Control::Text, "Trig Types:0", 172, 87, 96, 8},
        {IDC_STATIC, Control::Text, "Pre-trigger (points)", 13, 104, 64, 8},
        {D::IDC_TRIG_PRE, Control::Edit, "", 80, 102, 44, 13, ES_AUTOHSCROLL},
        {D::IDC_TRIG_PRE_MS, Control::Edit, "", 128, 102, 44, 13, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "ms", 175, 104, 12, 8},
        {IDC_STATIC, Control::Text, "Post-trigger (points)", 13, 120, 64, 8},
        {D::IDC_TRIG_POST, Control::Edit, "", 80, 118, 44, 13, ES_AUTOHSCROLL},
        {D::IDC_TRIG_POST_MS, Control::Edit, "", 128, 118, 44, 13, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "ms", 175, 120, 12, 8},
        {D::IDC_AVERAGE_TRIGGERS, Control::PushButton, "Average Triggers", 196, 116, 70, 14},
        {IDC_STATIC, Control::GroupBox, "Classifications", 7, 144, 264, 66},
        {IDC_STATIC, Control::Text, "Classes", 13, 157, 30, 8},
        {D::IDC_CLASSES, Control::DropDownList, "", 46, 155, 120, 80, WS_VSCROLL},
        {D::IDC_CLASS_COUNT, Control::Text, "Class Types:0", 172, 157, 96, 8},
        {IDC_STATIC, Control::Text, "Pre-classif(points)", 13, 174, 64, 8},
        {D::IDC_CLASS_PRE, Control::Edit, "", 80, 172, 44, 13, ES_AUTOHSCROLL},
        {D::IDC_CLASS_PRE_MS, Control::Edit, "", 128, 172, 44, 13, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "ms", 175, 174, 12, 8},
        {IDC_STATIC, Control::Text, "Post-classif(Points)", 13, 190, 64, 8},
        {D::IDC_CLASS_POST, Control::Edit, "", 80, 188, 44, 13, ES_AUTOHSCROLL},
        {D::IDC_CLASS_POST_MS, Control::Edit, "", 128, 188, 44, 13, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "ms", 175, 190, 12, 8},
        {D::IDC_AVERAGE_CLASSES, Control::PushButton, "Average Classes", 196, 186, 70, 14},
        {IDC_STATIC, Control::GroupBox, "Markers", 7, 214, 264, 66},
        {IDC_STATIC, Control::Text, "Markers", 13, 227, 30, 8},
        {D::IDC_MARKERS, Control::DropDownList, "", 46, 225, 120, 80, WS_VSCROLL},
        {D::IDC_MARK_COUNT, Control::Text, "Mark Types:0", 172, 227, 96, 8},
        {IDC_STATIC, Control::Text, "Pre-marker (points)", 13, 244, 64, 8},
        {D::IDC_MARK_PRE, Control::Edit, "", 80, 242, 44, 13, ES_AUTOHSCROLL},
        {D::IDC_MARK_PRE_MS, Control::Edit, "", 128, 242, 44, 13, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "ms", 175, 244, 12, 8},
        {IDC_STATIC, Control::Text, "Post-marker(points)", 13, 260, 64, 8},
        {D::IDC_MARK_POST, Control::Edit, "", 80, 258, 44, 13, ES_AUTOHSCROLL},
        {D::IDC_MARK_POST_MS, Control::Edit, "", 128, 258, 44, 13, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "ms", 175, 260, 12, 8},
        {D::IDC_AVERAGE_MARKERS, Control::PushButton, "Average Markers", 196, 256, 70, 14},
        {D::IDC_CHECK, Control::PushButton, "Check ", 150, 276, 50, 14},
        {IDOK, Control::DefPushButton, "Exit", 221, 276, 50, 14},
    }});

// These six tables run in parallel and are indexed by the Store value: entry s has to name the
// control of store s, because DoDataExchange ties it to combos[s], prePoints[s] and the other
// arrays at the same index.
const int kCombo[3] = {D::IDC_TRIGGERS, D::IDC_CLASSES, D::IDC_MARKERS};
const int kCount[3] = {D::IDC_TRIG_COUNT, D::IDC_CLASS_COUNT, D::IDC_MARK_COUNT};
const int kPre[3] = {D::IDC_TRIG_PRE, D::IDC_CLASS_PRE, D::IDC_MARK_PRE};
const int kPost[3] = {D::IDC_TRIG_POST, D::IDC_CLASS_POST, D::IDC_MARK_POST};
const int kPreMs[3] = {D::IDC_TRIG_PRE_MS, D::IDC_CLASS_PRE_MS, D::IDC_MARK_PRE_MS};
const int kPostMs[3] = {D::IDC_TRIG_POST_MS, D::IDC_CLASS_POST_MS, D::IDC_MARK_POST_MS};
// The title at the end of a worker's run.
const char kWorkerDone[] = "Avaraging  trials has done sucessfully";
// Exit is in this list too, so it is greyed together with the three start buttons while an average
// runs.
const int kButtons[4] = {D::IDC_AVERAGE_TRIGGERS, D::IDC_AVERAGE_CLASSES, D::IDC_AVERAGE_MARKERS, IDOK};

}  // namespace

// Only the point fields report edits; the millisecond fields have no entry, since they are derived
// from the points. The boxes for bad trials, recorded trials and pre-post sync have none either:
// their state reaches the members at the next exchange(TRUE).
IMPLEMENT_DYNAMIC(CDlgAverager, CDialog)

BEGIN_MESSAGE_MAP(CDlgAverager, CDialog)
  ON_BN_CLICKED(CDlgAverager::IDC_CHECK, &CDlgAverager::OnCheck)
  ON_BN_CLICKED(CDlgAverager::IDC_TO_VIRTUAL, &CDlgAverager::OnToVirtual)
  ON_BN_CLICKED(CDlgAverager::IDC_SPECTRA, &CDlgAverager::OnReadControls)
  ON_BN_CLICKED(CDlgAverager::IDC_ONE_PER_TRIAL, &CDlgAverager::OnReadControls)
  ON_BN_CLICKED(CDlgAverager::IDC_FIX_SHIFT, &CDlgAverager::OnReadControls)
  ON_BN_CLICKED(CDlgAverager::IDC_DO_MODAL, &CDlgAverager::OnReadControls)
  ON_CBN_SELCHANGE(CDlgAverager::IDC_TRIGGERS, &CDlgAverager::OnTriggersChange)
  ON_CBN_SELCHANGE(CDlgAverager::IDC_CLASSES, &CDlgAverager::OnClassesChange)
  ON_CBN_SELCHANGE(CDlgAverager::IDC_MARKERS, &CDlgAverager::OnMarkersChange)
  ON_EN_CHANGE(CDlgAverager::IDC_TRIG_PRE, &CDlgAverager::OnPointsChange)
  ON_EN_CHANGE(CDlgAverager::IDC_TRIG_POST, &CDlgAverager::OnPointsChange)
  ON_EN_CHANGE(CDlgAverager::IDC_CLASS_PRE, &CDlgAverager::OnPointsChange)
  ON_EN_CHANGE(CDlgAverager::IDC_CLASS_POST, &CDlgAverager::OnPointsChange)
  ON_EN_CHANGE(CDlgAverager::IDC_MARK_PRE, &CDlgAverager::OnPointsChange)
  ON_EN_CHANGE(CDlgAverager::IDC_MARK_POST, &CDlgAverager::OnPointsChange)
  ON_BN_CLICKED(CDlgAverager::IDC_AVERAGE_TRIGGERS, &CDlgAverager::OnAverageTriggers)
  ON_BN_CLICKED(CDlgAverager::IDC_AVERAGE_CLASSES, &CDlgAverager::OnAverageClasses)
  ON_BN_CLICKED(CDlgAverager::IDC_AVERAGE_MARKERS, &CDlgAverager::OnAverageMarkers)
  ON_MESSAGE(procui::WM_WORK_DONE, &CDlgAverager::OnWorkDone)
  ON_MESSAGE(procui::WM_SET_CAPTION, &CDlgAverager::OnSetCaption)
  ON_MESSAGE(WM_APP + 11, &CDlgAverager::OnWorkerNote)
END_MESSAGE_MAP()

CDlgAverager::CDlgAverager(CWnd* parent) : CDialog(IDD, parent) {}

// The worker reports with SendMessage, which waits until this thread handles the message. The loop
// therefore keeps processing events; a plain blocking wait would leave both threads waiting for
// each other. The window is destroyed only after m_running is 0, so the report still has a window
// to arrive at.
CDlgAverager::~CDlgAverager() {
  while (m_running.load() != 0) {
    afxui::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  deleteAllItems();
  DestroyWindow();
}

void CDlgAverager::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The count labels are exchanged as text as well, so a handler that formats countLabel must call
  // exchange(FALSE) before it shows. The list choice is not exchanged here: the change handlers
  // copy it into selection.
  for (int s = 0; s < 3; ++s) {
    DDX_Control(pDX, kCombo[s], combos[s]);
    DDX_Text(pDX, kCount[s], countLabel[s]);
    DDX_Text(pDX, kPre[s], prePoints[s]);
    DDX_Text(pDX, kPost[s], postPoints[s]);
    DDX_Text(pDX, kPreMs[s], preMs[s]);
    DDX_Text(pDX, kPostMs[s], postMs[s]);
  }
  // The name field is bound twice: as a control, so that it can be enabled, and as text for
  // resultName.
  DDX_Control(pDX, IDC_NAME, nameEdit);
  DDX_Text(pDX, IDC_NAME, resultName);
  DDX_Check(pDX, IDC_EXCLUDE_BAD, excludeBadTrials);
  DDX_Check(pDX, IDC_RECORDED_ONLY, averageRecorded);
  DDX_Check(pDX, IDC_DO_MODAL, doModal);
  DDX_Check(pDX, IDC_SPECTRA, includeSpectral);
  DDX_Check(pDX, IDC_TO_VIRTUAL, averageToVirtual);
  DDX_Check(pDX, IDC_PRE_POST, usePrePostSync);
  DDX_Check(pDX, IDC_FIX_SHIFT, fixTriggerShift);
  DDX_Check(pDX, IDC_ONE_PER_TRIAL, oneTriggerOneTrial);
  DDX_Text(pDX, IDC_TOTAL_LENGTH, totalLengthLabel);
}

// Handlers move data through this call and not through UpdateData directly, so that m_exchanging
// goes along; OnPointsChange tests that flag.
BOOL CDlgAverager::exchange(BOOL save) { return settingsparts::exchange(*this, m_exchanging, save); }

// Two transfers are needed. The base call runs the first, which attaches the combo boxes that
// initControls fills; the second shows the texts and windows initControls has set. The flag is
// raised by hand around both, because writing the point fields sends change notifications that
// would otherwise start OnPointsChange half way through.
BOOL CDlgAverager::OnInitDialog() {
  m_exchanging = true;
  CDialog::OnInitDialog();
  initControls();
  UpdateData(FALSE);
  m_exchanging = false;
  return TRUE;
}

// Milliseconds are only ever computed from points, so the points are the values that count.
// Without a dataset the old times stay. The result is in the members only; callers follow with a
// transfer to the controls.
void CDlgAverager::recomputeTimes() {
  if (!dataset) return;
  for (int s = 0; s < 3; ++s) {
    preMs[s] = dataset->dataPoints2TimeMs(prePoints[s]);
    postMs[s] = dataset->dataPoints2TimeMs(postPoints[s]);
  }
}

// Refills the three lists and resets the windows, the name and the labels from the current
// dataset. Returns 0 and leaves everything as it was when there is no dataset, otherwise 1. The
// caller has to transfer the members to the controls afterwards.
int CDlgAverager::initControls(int) {
  updateCurrentData();
  if (!dataset) return 0;
  const char* const first[3] = {"All Trials", "All Classifier", "All Markers"};
  const char* const second[3] = {"Trigger Type", "Classify Type", "Marker Type"};
  const char* const labels[3] = {"Trig Types:%d", "Class Types:%d", "Mark Types:%d"};
  for (int s = 0; s < 3; ++s) {
    CMarkerManagerqv* manager = storeOf(static_cast<Store>(s));
    CComboBox& combo = combos[s];
    combo.ResetContent();
    combo.AddString(first[s]);
    // Fixed entries come before the classes, and the change handlers count on these positions: 0
    // is everything, 1 is by type, and classes start at 2. With three classes, none of them null,
    // the list has five entries and entry 4 is class 2.
    const int classes = manager->getTotalMarkqv();
    if (classes > 0) combo.AddString(second[s]);
    for (int i = 0; i < classes; ++i) {
      CMarkerDataqv* cls = manager->getMarker(i, false);
      if (!cls) continue;
      combo.AddString(cls->getName());
      // Each class overwrites the window of its store, so the last one found supplies the values
      // left for classifications and markers. The trigger window is set again after the loop.
      prePoints[s] = cls->m_nPreRangeCentre;
      postPoints[s] = cls->m_nPostRangeCentre;
    }
    // ResetContent dropped the choice, so it is restored from selection. Setting it from code
    // sends no selection-change notification, so the change handlers do not run here.
    combo.SetCurSel(selection[s]);
    countLabel[s].Format(labels[s], classes);
  }
  resultName.Format("%s alltrigger_av", dataset->getSessionName());
  // The trigger window covers the whole trial, split at the trigger: 1000 samples with 200 before
  // the trigger give pre 200 and post 800.
  prePoints[storeTriggers] = dataset->getPreTrigPts();
  postPoints[storeTriggers] = dataset->getTotalSample() - prePoints[storeTriggers];
  totalLengthLabel.Format("Sample:%I64d, SR:%f", dataset->getTotalSample(), dataset->getSampleRate());
  recomputeTimes();
  return 1;
}

// Every path in start() that disables the buttons has to lead to enableAvrgButtons: at the end of
// a modal run, when the thread cannot be started, or in OnWorkDone.
void CDlgAverager::disableAvrgButtons() {
  for (int id : kButtons)
    if (CWnd* b = GetDlgItem(id)) b->EnableWindow(FALSE);
}

void CDlgAverager::enableAvrgButtons() {
  for (int id : kButtons)
    if (CWnd* b = GetDlgItem(id)) b->EnableWindow(TRUE);
}

// While a worker averages, the settings it reads stay as they were when it started: the handlers
// that would change them (or the current dataset) do nothing until it is done.

void CDlgAverager::OnCheck() {
  if (isAveraging()) return;
  // The controls are read first so that check boxes changed since the last transfer survive the
  // write at the end. The name and the trigger window are replaced by initControls in between.
  exchange(TRUE);
  initControls();
  exchange(FALSE);
}

void CDlgAverager::OnToVirtual() {
  if (isAveraging()) return;
  // The new state of the box must be in averageToVirtual before it is tested below. A missing
  // dataset ends the handler with the settings read but nothing rewritten.
  exchange(TRUE);
  updateCurrentData();
  if (!dataset) return;
  initControls();
  combos[storeTriggers].EnableWindow(TRUE);
  if (!averageToVirtual) nameEdit.EnableWindow(TRUE);
  prePoints[storeTriggers] = dataset->getPreTrigPts();
  postPoints[storeTriggers] = dataset->getTotalSample() - prePoints[storeTriggers];
  // With at most one trial there is nothing to average across trials, so the user is offered
  // settings that go to a new dataset. The three window checks run whichever answer is given.
  if (dataset->getTotalTrial() <= 1) {
    if (AfxMessageBox("Single trial (continuous) recording typically average to  a new dataset, Change settings?",
                      MB_YESNO) == IDYES) {
      usePrePostSync = 1;
      averageToVirtual = 0;
      averageRecorded = 0;
      oneTriggerOneTrial = 0;
    }
    checkTrigWindow(true);
    checkClassWindow(true);
    checkMarkWindow(true);
  }
  recomputeTimes();
  exchange(FALSE);
}

void CDlgAverager::OnReadControls() {
  if (isAveraging()) return;
  // Shared by four check boxes: it reads all the controls, not just the one clicked, and
  // recomputes nothing.
  exchange(TRUE);
}

void CDlgAverager::OnTriggersChange() {
  if (isAveraging()) return;
  updateCurrentData();
  if (!dataset) return;
  // A negative index means no choice, and the settings then stay as they are. A valid one is kept
  // in selection so that initControls can select it again after refilling the list.
  const int code = combos[storeTriggers].GetCurSel();
  if (code < 0) return;
  selection[storeTriggers] = code;
  CMarkerManagerqv* manager = dataset->getTrigManager();
  const int trials = dataset->getTotalTrial();
  countLabel[storeTriggers].Format("Trigs:%d, Trials:%d", manager->getTotalMarkqv(), trials);
  totalLengthLabel.Format("Sample:%I64d, SR:%f", dataset->getTotalSample(), dataset->getSampleRate());
  const INT64 splitPre = dataset->getPreTrigPts(), splitPost = dataset->getTotalSample() - splitPre;
  // References into the arrays, so each branch below writes directly to what recomputeTimes and
  // the final transfer read.
  INT64& pre = prePoints[storeTriggers];
  INT64& post = postPoints[storeTriggers];
  const CString name = dataset->getSessionName();
  if (code == 0) {
    resultName.Format("%s AllTrig_av", name);
    pre = splitPre;
    post = splitPost;
  } else if (code == 1) {
    // Several trials share the whole-trial split. A single recording has no such common split to
    // use, so its window is left to checkTrigWindow.
    if (trials > 1) {
      resultName.Format("%s smart_av", name);
      pre = splitPre;
      post = splitPost;
    } else {
      checkTrigWindow(false);
      resultName.Format("%s continuousRecord_av", name);
    }
  } else if (manager->getTotalMarkqv() > 1) {
    // Two fixed entries precede the classes, hence code - 2. The clamp keeps the index valid if
    // the store now holds fewer classes than the list shows: code 5 with three classes gives
    // min(3, 2) = 2.
    const int index = std::min(code - 2, manager->getTotalMarkqv() - 1);
    CMarkerDataqv* cls = manager->getMarker(index, true);
    if (cls) {
      pre = cls->m_nPreRangeCentre;
      post = cls->m_nPostRangeCentre;
      // The sum is the length of the window. A class whose range adds up to 0, such as 0 and 0,
      // takes the whole-trial split instead.
      if (pre + post == 0) {
        pre = splitPre;
        post = splitPost;
      }
      resultName.Format("%s_av", cls->getName());
    } else {
      pre = splitPre;
      post = splitPost;
      resultName = "No Trigger Data";
    }
    // In a single recording this replaces the class's own range. Any position from lo to hi then
    // has a window inside the recording: with 10000 samples, lo 500 and hi 9000, pre is 500 and
    // post is 1000. The mean is required by the call but not used.
    if (trials == 1 && cls) {
      INT64 lo = 0, hi = 0, mean = 0;
      cls->getTrgPtsShft2Syn(lo, hi, mean);
      pre = lo;
      post = dataset->getTotalSample() - hi;
      if (AfxMessageBox("Single trial (continuous) recording typically average to  a new dataset, Change settings?",
                        MB_YESNO) == IDYES) {
        // A yes changes only these two settings, while the same question in OnToVirtual also
        // clears averageRecorded and oneTriggerOneTrial.
        usePrePostSync = 1;
        averageToVirtual = 0;
      }
    }
  }
  // The times must be recomputed before the transfer, or the dialog would show the new points
  // beside the old milliseconds.
  recomputeTimes();
  exchange(FALSE);
}

void CDlgAverager::OnClassesChange() {
  if (isAveraging()) return;
  updateCurrentData();
  if (!dataset) return;
  const int code = combos[storeClasses].GetCurSel();
  if (code < 0) return;
  selection[storeClasses] = code;
  countLabel[storeClasses].Format("Classes:%d, Trials:%d", dataset->getClassManager()->getTotalMarkqv(),
                                  dataset->getTotalTrial());
  totalLengthLabel.Format("Sample:%I64d, SR:%f", dataset->getTotalSample(), dataset->getSampleRate());
  if (code == 0) resultName.Format("%s_Smart_av", dataset->getSessionName());
  if (code == 1) resultName.Format("%s_Trgs_av", dataset->getSessionName());
  // The two fixed entries take a window from the first sample over the full length: 1200 samples
  // give pre 0 and post 1200. For a single class the window and the name stay as they were.
  if (code <= 1) {
    prePoints[storeClasses] = 0;
    postPoints[storeClasses] = dataset->getTotalSample();
  }
  recomputeTimes();
  exchange(FALSE);
}

void CDlgAverager::OnMarkersChange() {
  if (isAveraging()) return;
  updateCurrentData();
  if (!dataset) return;
  const int code = combos[storeMarkers].GetCurSel();
  if (code < 0) return;
  selection[storeMarkers] = code;
  countLabel[storeMarkers].Format("Marks:%d,Trials:%d", dataset->getMarkerManager()->getTotalMarkqv(),
                                  dataset->getTotalTrial());
  totalLengthLabel.Format("Sample:%I64d, SR:%f", dataset->getTotalSample(), dataset->getSampleRate());
  if (code == 0) resultName.Format("%s_Smart_av", dataset->getSessionName());
  if (code == 1) resultName.Format("%s_Trgs_av", dataset->getSessionName());
  // The same rule as for classifications, applied to the marker store: only the fixed entries 0
  // and 1 reset the window.
  if (code <= 1) {
    prePoints[storeMarkers] = 0;
    postPoints[storeMarkers] = dataset->getTotalSample();
  }
  recomputeTimes();
  exchange(FALSE);
}

void CDlgAverager::OnPointsChange() {
  // The transfer at the end writes the point fields and so triggers this handler again; the
  // m_exchanging test stops that recursion.
  if (m_exchanging || isAveraging()) return;
  exchange(TRUE);
  recomputeTimes();
  exchange(FALSE);
}

void CDlgAverager::OnAverageTriggers() {
  // Only the trigger button insists on a visible window. The other two go straight to start(),
  // which can also run for a hidden dialog with the settings it already holds.
  if (!IsWindowVisible()) return;
  start(storeTriggers);
}
void CDlgAverager::OnAverageClasses() { start(storeClasses); }
void CDlgAverager::OnAverageMarkers() { start(storeMarkers); }

void CDlgAverager::start(Store store) {
  if (isAveraging()) return;
  CWaitCursor wait;
  // A hidden dialog's controls may not show what the settings hold: they are not read then.
  if (IsWindowVisible()) exchange(TRUE);
  // The worker's procedure can only build a new dataset, so averaging to virtual trials has to
  // take the modal route. The transfer that follows shows the changed box.
  if (averageToVirtual) doModal = 1;
  exchange(FALSE);
  updateCurrentData();
  if (store == storeTriggers) checkTrigWindow(false);
  if (!dataset) return;
  if (doModal) {
    // The modal route finishes within this call. The dataset is released only if it was really
    // held, but the buttons come back in either case.
    disableAvrgButtons();
    if (holdDataset()) {
      if (averageToVirtual)
        avrg2VirtTrials(store);
      else
        avrg2NewData(store);
      releaseDataset();
    }
    enableAvrgButtons();
    return;
  }
  // On a worker: the dataset is taken and the document made here, the new dataset is built on
  // the worker and handed to the document here when the worker reports.
  if (!newDocument || !handOver || !dataset->getCurrentTrialPt()) return;
  // From here each way out has to release the dataset exactly once: when no document is made, when
  // the thread does not start, or in OnWorkDone after a run.
  if (!holdDataset()) return;
  CDocument* document = newDocument();
  if (!document) {
    releaseDataset();
    return;
  }
  disableAvrgButtons();
  // All of this is set before the thread exists. The worker reads m_runDocument, and if m_running
  // were set afterwards, a quick worker could clear it first and leave it at 1, so the destructor
  // would wait forever. The cursor object lives in a member because the local one ends when this
  // function returns.
  m_runDocument = document;
  m_running = 1;
  m_runCursor = std::make_unique<CWaitCursor>();
  // Indexed by Store like the control tables, so the order must match. If no thread starts, no
  // report will come, and the state is undone here.
  static AFX_THREADPROC const kProcs[3] = {avrgTriggersProc, avrgClassesProc, avrgMarkersProc};
  if (!AfxBeginThread(kProcs[store], this)) {
    m_running = 0;
    m_runCursor.reset();
    releaseDataset();
    enableAvrgButtons();
  }
}

// Runs on the worker. The exit code only tells whether there was a dialog and a dataset; a failed
// build still returns 0 and is reported through the null pointer in the message. SendMessage
// returns after OnWorkDone has finished, so m_running is cleared only when the dialog has taken
// the result.
UINT CDlgAverager::averageProc(CDlgAverager* dialog, Store store) {
  if (!dialog) return 1;
  // The dataset and the document were taken by the button on the dialog's thread.
  const bool withData = dialog->dataset != nullptr;
  CMEGDataqv* made = withData ? dialog->buildNewData(store, dialog->m_runDocument) : nullptr;
  ::SendMessage(dialog->GetSafeHwnd(), procui::WM_WORK_DONE, made ? 1 : 0, reinterpret_cast<LPARAM>(made));
  dialog->m_running = 0;  // the last touch: the dialog may be deleted from here on
  // This uses the local flag because OnWorkDone has released the dataset by now and the dialog
  // itself may be gone.
  return withData ? 0 : 1;
}

// SendMessage makes this run on the dialog's thread, so the document, the cursor and the controls
// are touched there and not on the worker. The worker is blocked meanwhile and m_running is still
// 1.
LRESULT CDlgAverager::OnWorkDone(WPARAM done, LPARAM madeParam) {
  auto* made = reinterpret_cast<CMEGDataqv*>(madeParam);
  releaseDataset();
  m_runCursor.reset();
  if (done && made) {
    // The document must be used before m_runDocument is cleared below.
    addNewData2Doc(made, m_runDocument);
    SetWindowText(kWorkerDone);
  } else {
    SetWindowText("Data Averaging failed!");
  }
  m_runDocument = nullptr;
  enableAvrgButtons();
  return 0;
}

LRESULT CDlgAverager::OnSetCaption(WPARAM, LPARAM text) { return procui::onSetCaption(this, text); }

LRESULT CDlgAverager::OnWorkerNote(WPARAM, LPARAM) {
  // Changes the title only; the dataset, the buttons and the run state are left to OnWorkDone.
  SetWindowText(kWorkerDone);
  return 0;
}

// A worker that still runs goes on while the dialog is hidden and reports to it when done.
void CDlgAverager::OnOK() {
  // The destructor calls deleteAllItems again after either way of closing, so it has to tolerate
  // repeated calls.
  deleteAllItems();
  if (isAveraging())
    EndDialog(IDOK);  // the controls are not read into the settings the worker uses
  else
    CDialog::OnOK();
}

void CDlgAverager::OnCancel() {
  deleteAllItems();
  // No test for a running worker is needed here: the base class ends the dialog without reading
  // the controls, so the worker's settings do not change.
  CDialog::OnCancel();
}
