// The time-data block and the run protocol of the time-frequency settings dialogs.
#include "analysis/time_frequency/DlgTimFreqTimeData.h"

#include "afx/MessageBox.h"
#include "afxui/WndClass.h"
#include "analysis/time_frequency/DlgTimFreqAnalyzAdvanceSettings.h"
#include "analysis/time_frequency/TimFreqCommon.h"
#include "analysis/time_frequency/TimFreqLinks.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/dialogs/TrialTriggerList.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/DatasetSwitches.h"

#include <algorithm>
#include <memory>

namespace {

// A window point turned below the trial's first sample.
void showMinimum() {
  CString text;
  text.Format("The minimum number is :%d", 0);
  AfxMessageBox(text);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgTimFreqTimeData, CDialogEx)

using D = CDlgTimFreqTimeData;

BEGIN_MESSAGE_MAP(CDlgTimFreqTimeData, CDialogEx)
  ON_EN_CHANGE(D::IDC_ACTIVE_START, &D::OnActiveStartChanged)
  ON_EN_CHANGE(D::IDC_ACTIVE_END, &D::OnActiveEndChanged)
  ON_EN_CHANGE(D::IDC_ACTIVE_START_MS, &D::OnActiveStartMsChanged)
  ON_EN_CHANGE(D::IDC_ACTIVE_END_MS, &D::OnActiveEndMsChanged)
  ON_EN_CHANGE(D::IDC_CONTROL_START, &D::OnControlStartChanged)
  ON_EN_CHANGE(D::IDC_CONTROL_END, &D::OnControlEndChanged)
  ON_EN_CHANGE(D::IDC_CONTROL_START_MS, &D::OnControlStartMsChanged)
  ON_EN_CHANGE(D::IDC_CONTROL_END_MS, &D::OnControlEndMsChanged)
  ON_EN_CHANGE(D::IDC_ACTIVE_SIZE, &D::OnActiveSizeChanged)
  ON_BN_CLICKED(D::IDC_GET_ACTIVE, &D::OnTakeActiveClicked)
  ON_BN_CLICKED(D::IDC_GET_CONTROL, &D::OnTakeControlClicked)
  ON_CBN_SELCHANGE(D::IDC_TRIGGER, &D::OnTriggerSelected)
  ON_CBN_SELCHANGE(D::IDC_RESULT_TRIAL, &D::OnResultSelected)
  ON_CBN_SELCHANGE(D::IDC_CHANNEL_TYPE, &D::OnChannelTypeSelected)
  ON_BN_CLICKED(D::IDC_GOOD_TRIALS, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_RECORDED, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_CONTROL_ON, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_VISIBLE, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_START, &D::OnStartClicked)
  ON_MESSAGE(D::kProgressMessage, &D::OnProgress)
  ON_MESSAGE(D::kDoneMessage, &D::OnRunDone)
END_MESSAGE_MAP()

CDlgTimFreqTimeData::CDlgTimFreqTimeData(UINT templateId, const BlockIds& blockIds)
    : CDialogEx(templateId, nullptr), ids(blockIds) {}

// The worker's job holds this object, so the thread has to end before the members go. The derived
// part is already destroyed here and no stop is requested, so a derived class has to end its run
// earlier, as finishRun does.
CDlgTimFreqTimeData::~CDlgTimFreqTimeData() { worker.wait(); }

// Nothing is read, so no handler goes on, while a run is under way: the run works on the
// settings it started with and on a dataset that only its worker touches.
bool CDlgTimFreqTimeData::read() { return !running && !writing && GetSafeHwnd() && UpdateData(TRUE); }

// Needs channelTypeCombo attached, so it belongs after the first data exchange. channelType is an
// index into kChannelTypes: 1 selects "MEG Sensor". The modality list is filled but disabled, with
// its first entry showing.
void CDlgTimFreqTimeData::fillModalityAndChannelTypes(CComboBox& modality) {
  static const char* const kModalities[] = {"Epilepsy", "SEF", "MEF", "AEF", "VEF", "Language", "Memory", "Customize"};
  static const char* const kChannelTypes[] = {"All Type", "MEG Sensor", "EEG Sensor", "MEG EEG/ECoG"};
  for (const char* m : kModalities) modality.AddString(m);
  modality.SetCurSel(0);
  modality.EnableWindow(FALSE);
  for (const char* c : kChannelTypes) channelTypeCombo.AddString(c);
  channelTypeCombo.SetCurSel(channelType);
}

// Setting the text of an edit control sends EN_CHANGE at once, in the middle of UpdateData. The
// flag makes read() return false for that time; without it the handlers would read half-filled
// controls back into the members and derive values from them.
void CDlgTimFreqTimeData::write() {
  if (!GetSafeHwnd()) return;
  writing = true;
  UpdateData(FALSE);
  writing = false;
}

// The first write is needed because fillTriggerList begins with read(), which would replace the
// members with whatever the controls held before. The second shows what filling the lists changed,
// such as the chosen trigger and result trial.
void CDlgTimFreqTimeData::writeWithLists() {
  write();
  fillTriggerList();
  fillTrialList();
  write();
}

// Sets the state that belongs to "Current Trial". triggerSelection is left as it is, and
// applyTriggerSelection derives the mode from it again when the lists are filled.
void CDlgTimFreqTimeData::defaultTrialChoice() {
  trialMode = 0;
  trigger = nullptr;
  goodTrialsOnly = recordedTrialsOnly = 1;
  multiTrialResults = 0;
  resultTrial = 0;
  visibleChannelsOnly = goodChannelsOnly = 1;
}

// Returns true when the selection was too short and the whole trial was taken instead. With fewest
// = 7, a selection 0..6 has 7 samples and is replaced, while 0..7 is kept. dataset and
// currentTrial must be set, so checkCurrentTrial comes first.
bool CDlgTimFreqTimeData::activeFromSelection(INT64 fewest) {
  dataset->getSelect(activeStart, activeEnd);
  if (activeEnd - activeStart + 1 > fewest) return false;
  activeStart = 0;
  activeEnd = currentTrial->getTotalSample(-1) - 1;
  return true;
}

void CDlgTimFreqTimeData::exchangeBlock(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_TRIGGER, triggerCombo);
  DDX_CBIndex(pDX, IDC_TRIGGER, triggerSelection);
  DDX_Check(pDX, IDC_GOOD_TRIALS, goodTrialsOnly);
  DDX_Check(pDX, IDC_RECORDED, recordedTrialsOnly);
  DDX_Text(pDX, IDC_SELECT_TRIALS, selectedTrials);
  DDX_Control(pDX, IDC_RESULT_TRIAL, resultCombo);
  DDX_Check(pDX, ids.discard, discardWorkTrial);
  DDX_Control(pDX, ids.discard, discardButton);
  DDX_Check(pDX, ids.goodChannel, goodChannelsOnly);
  DDX_Check(pDX, IDC_VISIBLE, visibleChannelsOnly);
  DDX_Control(pDX, IDC_CHANNEL_TYPE, channelTypeCombo);
  // An id of 0 means that the template has no time step field.
  if (ids.timeStep) DDX_Text(pDX, ids.timeStep, timeStep);
  DDX_Text(pDX, IDC_ACTIVE_SIZE, activeSize);
  DDX_Text(pDX, IDC_ACTIVE_START, activeStart);
  DDX_Text(pDX, IDC_ACTIVE_END, activeEnd);
  DDX_Text(pDX, IDC_ACTIVE_START_MS, activeStartMs);
  DDX_Text(pDX, IDC_ACTIVE_END_MS, activeEndMs);
  DDX_Text(pDX, IDC_ACTIVE_MS, activeMs);
  // Templates without a control window end here: an exchange with controls they do not have would
  // fail.
  if (!ids.hasControlWindow) return;
  DDX_Check(pDX, IDC_CONTROL_ON, useControl);
  DDX_Text(pDX, IDC_CONTROL_SIZE, controlSize);
  DDX_Text(pDX, IDC_CONTROL_START, controlStart);
  DDX_Text(pDX, IDC_CONTROL_END, controlEnd);
  DDX_Text(pDX, IDC_CONTROL_START_MS, controlStartMs);
  DDX_Text(pDX, IDC_CONTROL_END_MS, controlEndMs);
  DDX_Text(pDX, IDC_CONTROL_MS, controlMs);
}

// Fetches both pointers anew on each call, because the current dataset or trial may have changed
// since the last one. Handlers call it before they use them. Callers must go by the result:
// without a dataset, currentTrial keeps its earlier value.
int CDlgTimFreqTimeData::checkCurrentTrial() {
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (!dataset) return 0;
  currentTrial = dataset->getTrialqv(-1);
  return currentTrial ? 1 : 0;
}

INT64 CDlgTimFreqTimeData::samplesPerTrial() { return dataset ? dataset->getTotalSample() : 0; }

double CDlgTimFreqTimeData::msOf(INT64 point) { return dataset ? dataset->getLatency4ptSecond(point) * 1000 : 0; }

// The length is the distance between the first and last sample, to which withPeriod adds the last
// sample's own period. At 1000 Hz a window from 0 to 99 ms is 99 ms long without it and 100 ms
// with it. sampleRate must be up to date before the call; at 0 no period is added.
void CDlgTimFreqTimeData::windowTimes(INT64 start, INT64 end, double& startMs, double& endMs, double& ms,
                                      bool withPeriod) {
  startMs = msOf(start);
  endMs = msOf(end);
  ms = endMs - startMs + (withPeriod && sampleRate > 0 ? 1000 / sampleRate : 0);
}

// Hands the pointer back unchanged, so a caller can test it and have the message shown in one
// expression.
CTimFreqTrialFilter* CDlgTimFreqTimeData::filterOrMessage(CTimFreqTrialFilter* filter) {
  if (!filter) AfxMessageBox("Filter pointer is NULL");
  return filter;
}

void CDlgTimFreqTimeData::showFilterSettings(CTimFreqTrialFilter* filter, CWnd* parent) {
  if (filterOrMessage(filter)) filter->filterButterworthSettings(dataset, datasetList, parent);
}

// The dialog is made on first use and kept by the caller for the next time. A failed creation
// empties the pointer again, so the next call tries anew instead of showing a dialog without a
// window.
void CDlgTimFreqTimeData::showAdvancedSettings(std::unique_ptr<CDlgTimFreqAnalyzAdvanceSettings>& dialog,
                                               CMEGTimFreqAnalyz* analyser) {
  if (!dialog) {
    dialog = std::make_unique<CDlgTimFreqAnalyzAdvanceSettings>();
    if (!dialog->Create(CDlgTimFreqAnalyzAdvanceSettings::IDD, nullptr)) {
      dialog.reset();
      AfxMessageBox("Create advanced time-frequency analysis settings failed!");
      return;
    }
  }
  // Set on each call, since the caller's analyser may be another one than last time.
  // loadFromAnalyser comes after it to show that analyser's values.
  dialog->analyser = analyser;
  // The function reads running when it is called, not now. It holds this object, so the settings
  // dialog must not outlive it.
  dialog->analyserBusy = [this] { return running; };
  dialog->ShowWindow(SW_SHOW);
  dialog->loadFromAnalyser();
}

void CDlgTimFreqTimeData::invalidateViewers() {
  if (dataset) dataset->viewerInvalidate(true, nullptr, true);
}

// Positions 0 and 1 are fixed and marker class k stands at k + 2; applyTriggerSelection takes the
// 2 off again. With three classes the valid selections are 0 to 4, which is what the clamp to
// classes + 1 keeps when classes have gone since the last filling.
int CDlgTimFreqTimeData::fillTriggerList() {
  // Saves what the user has typed in the other fields, because the write() at the end sets every
  // control of the block from the members.
  read();
  triggerCombo.ResetContent();
  triggerCombo.AddString("Current Trial");
  triggerCombo.AddString("All Trials");
  if (!checkCurrentTrial()) {
    triggerSelection = std::clamp(triggerSelection, 0, 1);
    triggerCombo.SetCurSel(triggerSelection);
    AfxMessageBox(noDataText());
    return 0;
  }
  CMarkerManagerqv* manager = dataset->getTrigManager();
  const int classes = manager ? manager->getTotalMarkqv() : 0;
  for (int k = 0; k < classes; ++k) {
    CMarkerDataqv* cls = manager->getMarker(k, true);
    // A class that cannot be had still gets an empty line; leaving it out would shift the later
    // classes away from their k + 2 positions.
    triggerCombo.InsertString(k + 2, cls ? cls->getName() : CString());
  }
  triggerSelection = std::clamp(triggerSelection, 0, classes + 1);
  triggerCombo.SetCurSel(triggerSelection);
  applyTriggerSelection();
  write();
  return 1;
}

// Turns the list position into the run's settings: trialMode 0 for the current trial, 1 for all
// trials, 2 for the trials of a marker class, with the trial count and the trial that takes the
// result. Returns 0 when there is no data or the class cannot be reached.
int CDlgTimFreqTimeData::applyTriggerSelection() {
  if (!checkCurrentTrial()) return 0;
  const int total = dataset->getTotalTrial();
  int recorded = 0, virtuals = 0;
  dataset->getTrialRecordVirtual(recorded, virtuals, 0);
  if (total <= 1 || triggerSelection == 0) {
    // With a single trial there is nothing to choose between, so each choice falls back to the
    // current trial.
    if (total <= 1) triggerSelection = 0;
    trialMode = 0;
    trigger = nullptr;
    selectedTrials = 1;
    multiTrialResults = 0;
    resultTrial = dataset->getCurrentTrialIndx();
  } else if (triggerSelection == 1) {
    trialMode = 1;
    trigger = nullptr;
    selectedTrials = total;
    multiTrialResults = 1;
    // Results over all trials go to the last trial by default: with 5 trials that is index 4.
    // ensureVirtualResultTrial checks before the run whether it can take them.
    resultTrial = total - 1;
  } else {
    CMarkerManagerqv* manager = dataset->getTrigManager();
    if (!manager) return 0;
    trialMode = 2;
    CMarkerDataqv* cls = manager->getMarker(triggerSelection - 2, true);
    // A class deleted since the list was filled leaves no class chosen: the run reads it.
    if (!cls) {
      trigger = nullptr;
      return 0;
    }
    selectedTrials = static_cast<int>(cls->getTotalTrgMrkPts());
    trigger = cls;
    const int current = dataset->getCurrentTrialIndx();
    // A class without points yields no multi-trial result, so the current trial stays the target.
    if (selectedTrials == 0) {
      multiTrialResults = 0;
      resultTrial = current;
    } else {
      multiTrialResults = 1;
      // The current trial is taken first when it was made from the class.
      int found = -1;
      if (tfa::trialTriggerNameOf(currentTrial).CompareNoCase(cls->getName()) == 0) found = current;
      // Searched only when the current trial does not carry the class's name. If the search finds
      // nothing either, the last trial is taken.
      if (found < 0) found = trialtrigger::findResultTrial(*dataset, *cls, {}, total, virtuals);
      resultTrial = found >= 0 ? found : total - 1;
      // The searches open trials: the current one is opened again.
      dataset->getTrialqv(current);
      // Takes the pointer to the reopened trial, as the one held from before the searches may no
      // longer be valid.
      checkCurrentTrial();
    }
  }
  // The range test matters while the dialog is being set up: writeWithLists fills the triggers
  // before the trials, so the result list may still be empty or shorter.
  if (resultTrial >= 0 && resultTrial < resultCombo.GetCount()) resultCombo.SetCurSel(resultTrial);
  return 1;
}

// Names are added in trial order, so a list index is a trial index. The current trial becomes the
// result trial whatever was chosen before; a caller that wants another one sets it again
// afterwards, as ensureVirtualResultTrial does.
int CDlgTimFreqTimeData::fillTrialList() {
  if (!checkCurrentTrial()) {
    AfxMessageBox("No data for storing!?");
    return 0;
  }
  resultCombo.ResetContent();
  for (int i = 0; i < dataset->getTotalTrial(); ++i) resultCombo.AddString(dataset->getTrialFileName(i));
  resultTrial = dataset->getCurrentTrialIndx();
  resultCombo.SetCurSel(resultTrial);
  if (widensTrialList()) widenTrialList();
  return 1;
}

void CDlgTimFreqTimeData::widenTrialList() {
  if (!resultCombo.GetSafeHwnd()) return;
  CClientDC dc(&resultCombo);
  // A fresh device context measures with the system font, so the list's own font is selected for
  // the measuring and the former one put back before the context is released.
  CFont* old = dc.SelectObject(resultCombo.GetFont());
  TEXTMETRIC metrics{};
  dc.GetTextMetrics(&metrics);
  int widest = 0;
  for (int i = 0; i < resultCombo.GetCount(); ++i) {
    CString name;
    resultCombo.GetLBText(i, name);
    widest = std::max(widest, static_cast<int>(dc.GetTextExtent(name).cx + metrics.tmAveCharWidth));
  }
  dc.SelectObject(old);
  widest = std::max(widest, static_cast<int>(resultCombo.GetHorizontalExtent()));
  // Room for both borders and the scroll bar is added to the text width: a widest name of 200, an
  // edge of 2 and a scroll bar of 17 give 221 pixels.
  widest += 2 * ::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CXVSCROLL);
  resultCombo.SetDroppedWidth(static_cast<UINT>(widest));
}

// Makes sure that results over several trials go into a virtual trial and not over a recorded one.
// It keeps the chosen trial if that is virtual, else takes the last virtual trial, else makes one.
// A single-trial result, or a dataset with one trial, passes unchanged.
int CDlgTimFreqTimeData::ensureVirtualResultTrial() {
  if (!multiTrialResults || trialMode == 0 || !dataset || dataset->getTotalTrial() <= 1) return 1;
  // Looking at the trials unloads the current one: it is opened again, and held, on every way out.
  const int current = dataset->getCurrentTrialIndx();
  CMDTrialqv* chosen = dataset->getTrialqv(resultTrial);
  if (chosen && chosen->isVirtualTrial()) {
    currentTrial = dataset->getTrialqv(current);
    return 1;
  }
  // The last virtual trial of the dataset, else a new one shaped like the current trial.
  int found = -1;
  // Counts down and stops at the first hit, so the virtual trial with the highest index wins.
  for (int i = dataset->getTotalTrial() - 1; found < 0 && i >= 0; --i) {
    CMDTrialqv* t = dataset->getTrialqv(i);
    if (t && t->isVirtualTrial()) found = i;
  }
  if (found < 0) {
    if (!dataset->virtualTrialInit(dataset->getTrialqv(current), 2, CString("_TF"), false)) {
      currentTrial = dataset->getTrialqv(current);
      AfxMessageBox("No virtual trial for storing the multi-trial results could be made!");
      return 0;
    }
    // The new trial is taken to be the last: if 5 trials have become 6, its index is 5.
    found = dataset->getTotalTrial() - 1;
  }
  CString text;
  text.Format("The multi-trial results need a virtual trial: they go into trial %d (%s).", found,
              dataset->getTrialFileName(found).toUtf8().c_str());
  AfxMessageBox(text);
  resultTrial = found;
  dataset->getTrialqv(current);
  checkCurrentTrial();
  // The list must be filled again to contain a trial just made. That resets resultTrial to the
  // current trial, which is why it is set to found once more below.
  fillTrialList();
  resultTrial = found;
  resultCombo.SetCurSel(found);
  return 1;
}

// Reads and checks everything first, then switches the dialog to its running state, then starts
// the worker. Up to the result of beginRun each failure simply returns, because no control has
// been disabled yet.
void CDlgTimFreqTimeData::startRun() {
  if (running) return;
  if (!read()) return;
  // Missing data gets no message at this point; that is left to checkBeforeRun.
  if (checkCurrentTrial() && dataset->getProcessing()) {
    AfxMessageBox("Data processing in progress... Please wait until it has finished!");
    return;
  }
  // The checks stand first so that no virtual trial is made for a run they refuse.
  if (!checkBeforeRun() || !ensureVirtualResultTrial()) return;
  tellResultTrial(resultTrial);
  // The analyser runs on what the checks wrote into it; the dialog does not touch it again
  // until the run has ended.
  requestStop(false);
  CTimFreqRunLog* log = runLog();
  if (!beginRun()) return;
  // While deferred, the log keeps its messages instead of showing them, as the worker must not
  // open message boxes. OnRunDone shows them later. This has to be set before the thread starts.
  log->defer(true);
  // Set before the worker starts: from here read() refuses, which stops the edit handlers, and
  // OnRunDone returns at once unless it is set.
  running = true;
  GetDlgItem(IDC_START)->EnableWindow(FALSE);
  GetDlgItem(stopId())->EnableWindow(TRUE);
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  if (checkKernelId()) GetDlgItem(checkKernelId())->EnableWindow(FALSE);
  SetWindowText(preparingCaption());
  waitCursor = std::make_unique<CWaitCursor>();
  // The job runs runTrials on the worker, and kDoneMessage brings control back to OnRunDone on the
  // window's thread.
  if (!worker.start(GetSafeHwnd(), kDoneMessage, [this] { runTrials(); })) {
    // No thread: the run ends at once, and completes here.
    OnRunDone(0, 0);
  }
}

// The sender hands over ownership of the posted string, so it has to be taken and freed here even
// though its text is not shown. A zero parameter gives an empty pointer.
LRESULT CDlgTimFreqTimeData::OnProgress(WPARAM, LPARAM posted) {
  // The cross-channel processor that a run drives reports to this window too, with a copy of
  // its text that the window owns; the caption stays the analyser's progress line.
  std::unique_ptr<CString> text(reinterpret_cast<CString*>(posted));
  if (CTimFreqRunLog* log = runLog()) SetWindowText(log->progress());
  return 0;
}

LRESULT CDlgTimFreqTimeData::OnRunDone(WPARAM, LPARAM) {
  // The completion can arrive twice: finishRun and a failed start call it directly, and the
  // worker's own message may still be in the queue. The second call finds running false and does
  // nothing.
  if (!running) return 0;
  // The done message may arrive just before the thread has fully ended, so it is waited for before
  // the log and the analyser are touched.
  worker.wait();
  CTimFreqRunLog* log = runLog();
  log->defer(false);
  // Called while running is still true, so no edit handler can step in before the run's results
  // are taken over.
  endRun();
  running = false;
  waitCursor.reset();
  GetDlgItem(stopId())->EnableWindow(FALSE);
  GetDlgItem(IDC_START)->EnableWindow(TRUE);
  GetDlgItem(IDOK)->EnableWindow(TRUE);
  if (checkKernelId()) GetDlgItem(checkKernelId())->EnableWindow(TRUE);
  // The kept messages come after the controls work again, since each box waits for the user.
  for (const CString& text : log->takeDeferred()) AfxMessageBox(text);
  afterRun();
  SetWindowText(log->progress());
  return 0;
}

// Ends a run synchronously, for callers that cannot wait for the done message. The stop request
// must precede the wait, or the wait would last until all the trials are through.
void CDlgTimFreqTimeData::finishRun() {
  if (!running) return;
  requestStop(true);
  worker.wait();
  OnRunDone(0, 0);
}

void CDlgTimFreqTimeData::OnStartClicked() { startRun(); }
// Merely asks for the stop. The run goes on until the worker notices, and the buttons change when
// OnRunDone arrives.
void CDlgTimFreqTimeData::OnStopClicked() { requestStop(true); }

// ---- The handlers of the block ----

void CDlgTimFreqTimeData::onActivePointEdited(bool start) {
  // Without a trial n is 0: then the lower bound still holds, but the upper bounds and the times
  // are skipped.
  const INT64 n = checkCurrentTrial() ? samplesPerTrial() : 0;
  if (start) {
    if (activeStart < 0) activeStart = 0;
    if (n > 0 && activeStart >= n) activeStart = n - 1;
    // Editing the start also pulls in an end beyond the trial. With 1000 samples, a start of 1200
    // and an end of 1500 both become 999.
    if (n > 0 && activeEnd >= n) activeEnd = n - 1;
  } else {
    if (activeEnd < 0) activeEnd = 0;
    if (n > 0 && activeEnd >= n) activeEnd = n - 1;
  }
  // The two points may cross while a number is being typed: start 10 and end 5 give a size of -4.
  // orderActivePoints is what puts them in order.
  activeSize = activeEnd - activeStart + 1;
  if (n > 0) {
    sampleRate = dataset->getSampleRate();
    windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, true);
  }
  updateStatusText();
  write();
  refreshSpectrumCounts();
}

// The reverse of onActivePointEdited: the typed time is limited to the trial and then turned into
// a sample point. The time itself is not recomputed from that point, so the field keeps what was
// typed, apart from the limiting.
void CDlgTimFreqTimeData::onActiveTimeEdited(bool start) {
  checkCurrentTrial();
  if (dataset) {
    const INT64 n = samplesPerTrial();
    const double first = msOf(0), last = msOf(std::max<INT64>(n - 1, 0));
    // A reference, so the limiting below changes the member itself.
    double& edited = start ? activeStartMs : activeEndMs;
    edited = std::clamp(edited, first, last);
    sampleRate = dataset->getSampleRate();
    // One sample period is added for the last sample: 10 to 19 ms at 1000 Hz gives 10 ms.
    if (sampleRate != 0) activeMs = activeEndMs - activeStartMs + 1000 / sampleRate;
    (start ? activeStart : activeEnd) = dataset->getPts4LatencyMs(edited);
    activeSize = activeEnd - activeStart + 1;
  }
  updateStatusText();
  write();
  refreshSpectrumCounts();
}

// Same limits as for the active window, but it needs a trial and leaves the status text and the
// spectrum counts alone.
void CDlgTimFreqTimeData::onControlPointEdited(bool start) {
  if (!checkCurrentTrial()) return;
  const INT64 n = samplesPerTrial();
  if (start) {
    if (controlStart < 0) controlStart = 0;
    if (n > 0 && controlStart >= n) controlStart = n - 1;
    if (n > 0 && controlEnd >= n) controlEnd = n - 1;
  } else {
    if (controlEnd < 0) controlEnd = 0;
    if (n > 0 && controlEnd >= n) controlEnd = n - 1;
  }
  controlSize = controlEnd - controlStart + 1;
  sampleRate = dataset->getSampleRate();
  windowTimes(controlStart, controlEnd, controlStartMs, controlEndMs, controlMs, true);
  write();
}

// Also refreshes sampleRate, which windowTimes and the later checks rely on, and switches the
// discarding of the work trial off when the dataset has no more than one trial.
bool CDlgTimFreqTimeData::checkRunDataset() {
  if (!checkCurrentTrial()) {
    AfxMessageBox("There is no MEG data");
    return false;
  }
  if (dataset->getTotalTrial() <= 1) discardWorkTrial = 0;
  sampleRate = dataset->getSampleRate();
  return sampleRate > 0;
}

// size is written only when the end lies inside the trial: with 1000 samples an end of 999 goes on
// to the selection check and 1000 is refused. At least 7 samples are needed. The log is a local
// one, so the check leaves the run's log untouched.
bool CDlgTimFreqTimeData::checkActiveWindow(INT64& size) {
  const INT64 n = samplesPerTrial();
  if (activeEnd >= n) {
    CString text;
    text.Format("The maximum number of the select data is :%I64d", n);
    AfxMessageBox(text);
    return false;
  }
  CTimFreqRunLog log;
  size = tfa::checkSelection(currentTrial, activeStart, activeEnd, false, log);
  if (size < 7) {
    AfxMessageBox("The size of the selected time data  is too small!");
    return false;
  }
  return true;
}

// The point that was just edited stays and the other one gives way. A start of 50 with an end of
// 20 moves the end to 51 if the start was edited, or the start to 19 if the end was.
void CDlgTimFreqTimeData::orderActivePoints(bool start) {
  if (start) {
    if (activeEnd < activeStart) activeEnd = activeStart + 1;
  } else if (activeEnd < activeStart) {
    activeStart = activeEnd - 1;
    if (activeStart < 0) showMinimum();
  }
}

// The order of the steps matters: the end is first raised above the start and limited to the trial
// last. With 1000 samples, 1200..1500 becomes 993..999, and a start of 999 with an end of 0
// becomes 999..999 by way of 1000.
void CDlgTimFreqTimeData::clampWindow(INT64& start, INT64& end, INT64 samples) {
  if (start < 0) start = 0;
  if (start >= samples) start = samples - 7;
  if (end < start) end = start + 1;
  if (end < 1) end = 1;
  if (end >= samples) end = samples - 1;
}

// Passes at once when no control window is used. Otherwise 8 samples are needed, as the difference
// of the points is tested: 0..6 is refused, 0..7 accepted. On refusal the limited points are still
// written, so the user sees what was judged.
bool CDlgTimFreqTimeData::checkControlWindow(INT64 samples) {
  if (!useControl) return true;
  clampWindow(controlStart, controlEnd, samples);
  if (controlEnd - controlStart < 7) {
    AfxMessageBox("Too few control data to calculate frequency data!");
    write();
    return false;
  }
  controlSize = controlEnd - controlStart + 1;
  windowTimes(controlStart, controlEnd, controlStartMs, controlEndMs, controlMs, true);
  return true;
}

// The control window's counterpart of orderActivePoints, which also derives size and times again
// because the points may have moved. With the start edited to 400 and an end of 300, the end
// becomes 401 and the size 2.
void CDlgTimFreqTimeData::orderControlPoints(bool start) {
  if (!checkCurrentTrial()) return;
  const INT64 n = samplesPerTrial();
  CString text;
  if (start) {
    if (controlEnd < controlStart) {
      controlEnd = controlStart + 1;
      if (controlEnd >= n) {
        text.Format("The maximum number is :%I64d", n - 1);
        AfxMessageBox(text);
      }
    }
  } else if (controlEnd < controlStart) {
    controlStart = controlEnd - 1;
    if (controlStart < 0) showMinimum();
  }
  controlSize = controlEnd - controlStart + 1;
  sampleRate = dataset->getSampleRate();
  windowTimes(controlStart, controlEnd, controlStartMs, controlEndMs, controlMs, true);
  write();
}

void CDlgTimFreqTimeData::onControlTimeEdited(bool start) {
  checkCurrentTrial();
  if (dataset) {
    const INT64 n = samplesPerTrial();
    double& edited = start ? controlStartMs : controlEndMs;
    // The inner maximum keeps the upper limit from falling below the lower one when the trial has
    // no samples; std::clamp requires that order.
    edited = std::clamp(edited, msOf(0), msOf(std::max<INT64>(n - 1, 0)));
    sampleRate = dataset->getSampleRate();
    if (sampleRate != 0) controlMs = controlEndMs - controlStartMs + 1000 / sampleRate;
    (start ? controlStart : controlEnd) = dataset->getPts4LatencyMs(edited);
    controlSize = controlEnd - controlStart + 1;
  }
  write();
  refreshSpectrumCounts();
}

// The window is laid from the trial's first sample: a size of 500 gives 0..499. The end is not
// held against the trial length here; checkActiveWindow refuses and checkWindows limits one that
// is too large.
void CDlgTimFreqTimeData::onActiveSizeEdited() {
  if (!checkCurrentTrial()) return;
  activeEnd = activeSize - 1;
  activeStart = 0;
  sampleRate = dataset->getSampleRate();
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, false);
  updateStatusText();
  write();
}

void CDlgTimFreqTimeData::onMatch() {
  if (!checkCurrentTrial()) return;
  CTimFreqRunLog log;
  // The matching may move points of both windows, so both sizes and both sets of times are derived
  // again below.
  tfa::matchAtiveControl(currentTrial, activeStart, activeEnd, controlStart, controlEnd, log);
  activeSize = activeEnd - activeStart + 1;
  controlSize = controlEnd - controlStart + 1;
  sampleRate = dataset->getSampleRate();
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, false);
  windowTimes(controlStart, controlEnd, controlStartMs, controlEndMs, controlMs, false);
  updateStatusText();
  refreshSpectrumCounts();
  // The dataset's selection is set before the viewers are invalidated, so that they redraw with
  // the matched window.
  dataset->setSelect(activeStart, activeEnd);
  invalidateViewers();
  write();
}

void CDlgTimFreqTimeData::onTakeActive() {
  if (!checkCurrentTrial()) return;
  dataset->getSelect(activeStart, activeEnd);
  activeSize = activeEnd - activeStart + 1;
  // A selection of 7 samples or fewer is replaced by 8 samples starting at its end: 100..100
  // becomes 100..107.
  if (activeSize <= 7) {
    activeStart = activeEnd;
    activeEnd = activeEnd + 7;
    dataset->setSelect(activeStart, activeEnd);
    // Read back after setting, so that the window is what the dataset accepted and not what was
    // asked for.
    dataset->getSelect(activeStart, activeEnd);
    activeSize = activeEnd - activeStart + 1;
  }
  sampleRate = dataset->getSampleRate();
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, false);
  updateStatusText();
  refreshSpectrumCounts();
  dataset->setSelect(activeStart, activeEnd);
  invalidateViewers();
  // Placed before the last write, because it may change values that are shown.
  simplifyBandForDisplay();
  write();
}

void CDlgTimFreqTimeData::onTakeControl() { takeControlWindow(false); }

// A short selection is replaced by the whole trial here, not by 8 samples as for the active
// window. withPeriod lets a derived dialog choose whether the length counts the last sample's
// period.
void CDlgTimFreqTimeData::takeControlWindow(bool withPeriod) {
  if (!checkCurrentTrial()) return;
  dataset->getSelect(controlStart, controlEnd);
  controlSize = controlEnd - controlStart + 1;
  if (controlSize <= 7) {
    controlStart = 0;
    controlEnd = samplesPerTrial() - 1;
    controlSize = controlEnd - controlStart + 1;
  }
  sampleRate = dataset->getSampleRate();
  windowTimes(controlStart, controlEnd, controlStartMs, controlEndMs, controlMs, withPeriod);
  write();
}

// Takes the whole trial: 1000 samples give 0..999. The length in ms leaves out the last sample's
// period, as in onTakeActive.
void CDlgTimFreqTimeData::onSelectAll() {
  if (!checkCurrentTrial()) return;
  activeStart = 0;
  activeSize = samplesPerTrial();
  activeEnd = activeSize - 1;
  sampleRate = dataset->getSampleRate();
  windowTimes(activeStart, activeEnd, activeStartMs, activeEndMs, activeMs, false);
  updateStatusText();
  dataset->setSelect(activeStart, activeEnd);
  invalidateViewers();
  refreshSpectrumCounts();
  simplifyBandForDisplay();
  write();
}

void CDlgTimFreqTimeData::onCheckWindows() { checkWindows(); }

bool CDlgTimFreqTimeData::checkWindows() {
  if (!checkCurrentTrial()) return false;
  const INT64 n = samplesPerTrial();
  if (n > 2) clampWindow(activeStart, activeEnd, n);
  // The difference of the points must be at least 7, so 8 samples are the fewest that pass: 0..7
  // does, 0..6 does not.
  if (n <= 2 || activeEnd - activeStart <= 6) {
    AfxMessageBox("Too few time data to calculate frequency data!");
    write();
    return false;
  }
  activeSize = activeEnd - activeStart + 1;
  // The active window is applied to the dataset before the control window is checked, so a refusal
  // there leaves the new selection in place.
  dataset->setSelect(activeStart, activeEnd);
  wave2d::requestMainRedraw(dataset);
  invalidateViewers();
  sampleRate = dataset->getSampleRate();
  if (!checkControlWindow(n)) return false;
  updateStatusText();
  refreshSpectrumCounts();
  write();
  return true;
}

void CDlgTimFreqTimeData::onTriggerChosen() {
  // Tested here because the result of read() is not: without this line a choice made during a run
  // would change the settings the run works on.
  if (running) return;
  CWaitCursor wait;
  // Takes in the other fields before write() sets them all from the members.
  if (IsWindowVisible()) read();
  if (triggerCombo.GetCount() <= 0) return;
  triggerSelection = triggerCombo.GetCurSel();
  if (triggerSelection >= 0) {
    applyTriggerSelection();
    write();
  }
}

// The list index can be used as the trial index because fillTrialList adds the names in trial
// order.
void CDlgTimFreqTimeData::onResultChosen() {
  if (running) return;
  CWaitCursor wait;
  if (IsWindowVisible()) read();
  if (resultCombo.GetCount() <= 0) return;
  const int sel = resultCombo.GetCurSel();
  if (sel >= 0) {
    resultTrial = sel;
    write();
  }
}

void CDlgTimFreqTimeData::onChannelTypeChosen() {
  if (running) return;
  if (channelTypeCombo.GetCount() > 0) channelType = channelTypeCombo.GetCurSel();
}

// This handler and the ones like it below are also entered through EN_CHANGE when write() fills
// the controls. read() returns false then, as it does during a run or when the fields cannot be
// read, and nothing is derived.
void CDlgTimFreqTimeData::OnActiveStartChanged() {
  if (read()) onActivePointEdited(true);
}
void CDlgTimFreqTimeData::OnActiveEndChanged() {
  if (read()) onActivePointEdited(false);
}
void CDlgTimFreqTimeData::OnActiveStartMsChanged() {
  if (read()) onActiveTimeEdited(true);
}
void CDlgTimFreqTimeData::OnActiveEndMsChanged() {
  if (read()) onActiveTimeEdited(false);
}
void CDlgTimFreqTimeData::OnControlStartChanged() {
  if (read()) onControlPointEdited(true);
}
void CDlgTimFreqTimeData::OnControlEndChanged() {
  if (read()) onControlPointEdited(false);
}
void CDlgTimFreqTimeData::OnControlStartMsChanged() {
  if (read()) onControlTimeEdited(true);
}
void CDlgTimFreqTimeData::OnControlEndMsChanged() {
  if (read()) onControlTimeEdited(false);
}
void CDlgTimFreqTimeData::OnActiveSizeChanged() {
  if (read()) onActiveSizeEdited();
}
void CDlgTimFreqTimeData::OnMatchClicked() {
  if (read()) onMatch();
}
void CDlgTimFreqTimeData::OnTakeActiveClicked() {
  if (read()) onTakeActive();
}
void CDlgTimFreqTimeData::OnTakeControlClicked() {
  if (read()) onTakeControl();
}
void CDlgTimFreqTimeData::OnSelectAllClicked() {
  if (read()) onSelectAll();
}
void CDlgTimFreqTimeData::OnCheckClicked() {
  if (read()) onCheckWindows();
}
// The list handlers do not pass through read() first: the functions they call test running
// themselves and go on even if another field cannot be read.
void CDlgTimFreqTimeData::OnTriggerSelected() { onTriggerChosen(); }
void CDlgTimFreqTimeData::OnResultSelected() { onResultChosen(); }
void CDlgTimFreqTimeData::OnChannelTypeSelected() { onChannelTypeChosen(); }
// Keeps the members level with the check boxes, so that the next write() does not set a box back
// to its earlier state.
void CDlgTimFreqTimeData::OnReadControls() { read(); }
