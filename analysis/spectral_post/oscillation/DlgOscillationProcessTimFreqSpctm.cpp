// "Oscillation Process for Time-Frequency Data".
#include "analysis/spectral_post/oscillation/DlgOscillationProcessTimFreqSpctm.h"

#include "afx/MessageBox.h"
#include "afxui/DialogTemplate.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/dialogs/TrialTriggerList.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/trial/SpctmPhaseKeep.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

using D = CDlgOscillationProcessTimFreqSpctm;
using afxui::Control;
using afxui::DialogControl;

// Id -1 marks a label that no handler or data exchange addresses. Positions and sizes in these
// helpers are dialog units, not pixels.
DialogControl text(int x, int y, int w, const char* t) { return {-1, Control::Text, t, x, y, w, 8, 0}; }
DialogControl group(int x, int y, int w, int h, const char* t) { return {-1, Control::GroupBox, t, x, y, w, h, 0}; }
DialogControl button(int id, int x, int y, int w, const char* t) { return {id, Control::PushButton, t, x, y, w, 14, WS_TABSTOP}; }
DialogControl check(int id, int x, int y, int w, const char* t) { return {id, Control::CheckBox, t, x, y, w, 10, WS_TABSTOP}; }
// The extra style lets the first button of a set carry WS_GROUP; the buttons after it go without,
// which keeps them in the same set.
DialogControl radio(int id, int x, int y, int w, const char* t, DWORD extra = 0) {
  return {id, Control::RadioButton, t, x, y, w, 10, WS_TABSTOP | extra};
}
DialogControl edit(int id, int x, int y, int w, DWORD extra = 0) {
  return {id, Control::Edit, "", x, y, w, 12, ES_AUTOHSCROLL | WS_TABSTOP | extra};
}
// The height of 80 covers the dropped list, not just the closed box. The style allows no typing,
// so the selected index is all the handlers need to read.
DialogControl combo(int id, int x, int y, int w, DWORD extra = 0) {
  return {id, Control::DropDownList, "", x, y, w, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | extra};
}

// The order of the entries is also the tab order. The two epoch radio buttons have to stay
// adjacent, the WS_GROUP one first, because DoDataExchange turns their position in the group into
// m_rangeMode.
afxui::DialogTemplate makeTemplate() {
  afxui::DialogTemplate t;
  t.id = D::IDD;
  t.caption = "Oscillation Process for Time-Frequency Data";
  t.cx = 330;
  t.cy = 262;
  t.style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.controls = {
      text(7, 9, 40, "Modality"),
      combo(D::IDC_MODALITY, 50, 7, 60),
      text(118, 9, 45, "Trial Trigger"),
      combo(D::IDC_TRIGGER, 165, 7, 90),
      text(7, 27, 40, "Select Class"),
      combo(D::IDC_SELECT_CLASS, 50, 25, 60, WS_DISABLED),
      text(118, 27, 45, "Data Type"),
      combo(D::IDC_DATA_TYPE, 165, 25, 90, WS_DISABLED),
      check(D::IDC_GOOD_TRIALS, 7, 45, 55, "Good Trials"),
      check(D::IDC_RECORDED_TRIALS, 65, 45, 65, "Recorded Trials"),
      text(135, 46, 50, "Spectral Trials"),
      edit(D::IDC_SPCTM_TRIALS, 190, 44, 40, ES_READONLY),
      check(D::IDC_GOOD_CHANNEL, 7, 61, 55, "Good Channel"),
      check(D::IDC_REFERENCE, 65, 61, 65, "Reference "),
      text(135, 62, 50, "Spectral Chnls"),
      edit(D::IDC_SPCTM_CHANNELS, 190, 60, 40, ES_READONLY),
      edit(D::IDC_UNUSED_EDIT, 240, 60, 40),
      group(7, 78, 316, 66, "Background Oscillations (A-C=M)"),
      text(14, 90, 30, "Time"),
      text(50, 90, 30, "Start"),
      edit(D::IDC_TIME_BEGIN, 50, 99, 40),
      text(95, 90, 30, "End"),
      edit(D::IDC_TIME_END, 95, 99, 40),
      text(140, 90, 30, "Length"),
      edit(D::IDC_TIME_LENGTH, 140, 99, 40, ES_READONLY),
      text(14, 117, 35, "Frequency"),
      edit(D::IDC_FREQ_BEGIN, 50, 115, 40),
      edit(D::IDC_FREQ_END, 95, 115, 40),
      edit(D::IDC_FREQ_LENGTH, 140, 115, 40, ES_READONLY),
      text(190, 90, 35, "Mini RR"),
      edit(D::IDC_MINI_RR, 230, 88, 40),
      text(190, 106, 40, "Power Ratio"),
      edit(D::IDC_POWER_RATIO, 230, 104, 40),
      text(190, 122, 35, "Algorithms"),
      combo(D::IDC_ALGORITHM, 230, 120, 80),
      check(D::IDC_REMOVE_BACKGROUND, 14, 131, 150, "Remove Background Oscillations"),
      button(D::IDC_CHECK, 7, 150, 50, "Check"),
      button(D::IDC_SELECT_ALL, 62, 150, 55, "Select All..."),
      button(D::IDC_GET_SELECT, 122, 150, 55, "Get Select..."),
      button(D::IDC_CHECK_KERNEL, 182, 150, 55, "Check Kernel"),
      button(D::IDC_NORM_RMS, 7, 168, 70, "Norm(AcAt) RMS"),
      button(D::IDC_NORM_MAX, 82, 168, 70, "Norm(AcAt) Max"),
      check(D::IDC_MULTI_TRIAL_SUM, 160, 170, 70, "Multi-trial Sum"),
      combo(D::IDC_TRIAL_LIST, 7, 188, 150),
      button(D::IDC_RELOAD, 162, 187, 80, "Re-load Spectral Data"),
      group(7, 205, 316, 34, "Baseline"),
      check(D::IDC_REMOVE_DC, 14, 215, 65, "Remove DC Offset"),
      check(D::IDC_REMOVE_TREND, 82, 215, 75, "Remove Linear Trend"),
      check(D::IDC_REMOVE_MEAN, 160, 215, 60, "Remove Mean"),
      radio(D::IDC_ENTIRE_EPOCH, 14, 226, 55, "Entire Epoch", WS_GROUP),
      radio(D::IDC_TIME_RANGE, 72, 226, 70, "Select Time-Range"),
      text(150, 227, 50, "Start Data Point"),
      edit(D::IDC_RANGE_BEGIN, 205, 225, 35),
      text(245, 227, 45, "End Data Point"),
      edit(D::IDC_RANGE_END, 290, 225, 30),
      button(D::IDC_START, 150, 243, 55, "Start..."),
      button(D::IDC_STOP, 210, 243, 55, "Stop..."),
      {IDOK, Control::DefPushButton, "Exit", 270, 243, 53, 14, WS_TABSTOP},
  };
  return t;
}

// Built during static initialisation, so the template is registered under IDD before a dialog is
// created by that id.
const afxui::DialogTemplateRegistration registerTemplate(makeTemplate());

const char kBusy[] = "MEG data processing in progress...";
const char kNoBackground[] = "No spectral background data!!, Please Compute CWT or Gabor!";

// The whole axis when a selection of length 1 or less stands for none.
void wholeAxisWhenEmpty(INT64& begin, INT64& end, INT64& length, INT64 count) {
  // Both ends are inclusive. With 500 points, a selection of 0..0 has length 1 and becomes 0..499
  // with length 500, while 10..11 has length 2 and stays. fitSelection is stricter about what
  // counts as empty: it keeps a single point and replaces only a range whose end lies before its
  // begin.
  length = end - begin + 1;
  if (length <= 1) {
    begin = 0;
    end = count - 1;
    length = count;
  }
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgOscillationProcessTimFreqSpctm, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgOscillationProcessTimFreqSpctm, CDialogEx)
  ON_CBN_SELCHANGE(D::IDC_TRIGGER, &D::OnTriggerChosen)
  ON_CBN_SELCHANGE(D::IDC_TRIAL_LIST, &D::OnTrialChosen)
  ON_CBN_SELCHANGE(D::IDC_ALGORITHM, &D::OnAlgorithmChosen)
  ON_CBN_SELCHANGE(D::IDC_SELECT_CLASS, &D::OnSelectClassChosen)
  ON_CBN_SELCHANGE(D::IDC_DATA_TYPE, &D::OnDataTypeChosen)
  ON_EN_CHANGE(D::IDC_TIME_BEGIN, &D::OnWindowEdited)
  ON_EN_CHANGE(D::IDC_TIME_END, &D::OnWindowEdited)
  ON_EN_CHANGE(D::IDC_FREQ_BEGIN, &D::OnWindowEdited)
  ON_EN_CHANGE(D::IDC_FREQ_END, &D::OnWindowEdited)
  ON_EN_CHANGE(D::IDC_MINI_RR, &D::OnReadControls)
  ON_EN_CHANGE(D::IDC_POWER_RATIO, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_CHECK, &D::OnCheck)
  ON_BN_CLICKED(D::IDC_SELECT_ALL, &D::OnSelectAll)
  ON_BN_CLICKED(D::IDC_GET_SELECT, &D::OnGetSelect)
  ON_BN_CLICKED(D::IDC_CHECK_KERNEL, &D::OnCheckKernel)
  ON_BN_CLICKED(D::IDC_NORM_RMS, &D::OnNormRms)
  ON_BN_CLICKED(D::IDC_NORM_MAX, &D::OnNormMax)
  ON_BN_CLICKED(D::IDC_RELOAD, &D::OnReload)
  ON_BN_CLICKED(D::IDC_START, &D::OnStart)
  ON_BN_CLICKED(D::IDC_STOP, &D::OnStop)
  ON_MESSAGE(D::kCaption, &D::OnCaption)
  ON_MESSAGE(D::kProgress, &D::OnProgress)
  ON_MESSAGE(D::kDone, &D::OnRunDone)
END_MESSAGE_MAP()

CDlgOscillationProcessTimFreqSpctm::CDlgOscillationProcessTimFreqSpctm(CWnd* parent) : CDialogEx(IDD, parent) {}

// The worker's callbacks capture this object and the run polls its m_stop, so a run still going
// has to be ended before the members are destroyed.
CDlgOscillationProcessTimFreqSpctm::~CDlgOscillationProcessTimFreqSpctm() { finishRun(); }

// The combo boxes are only attached here. Their selections live in separate index members, which
// the selection handlers update and refresh() or OnInitDialog() puts back.
void CDlgOscillationProcessTimFreqSpctm::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TRIGGER, m_triggerCombo);
  DDX_Control(pDX, IDC_SELECT_CLASS, m_selectClassCombo);
  DDX_Control(pDX, IDC_DATA_TYPE, m_dataTypeCombo);
  DDX_Control(pDX, IDC_ALGORITHM, m_algorithmCombo);
  DDX_Control(pDX, IDC_TRIAL_LIST, m_trialCombo);
  DDX_Check(pDX, IDC_GOOD_TRIALS, m_goodTrials);
  DDX_Check(pDX, IDC_RECORDED_TRIALS, m_recordedTrials);
  DDX_Text(pDX, IDC_SPCTM_TRIALS, m_spctmTrials);
  DDX_Check(pDX, IDC_GOOD_CHANNEL, m_goodChannel);
  DDX_Check(pDX, IDC_REFERENCE, m_reference);
  DDX_Text(pDX, IDC_SPCTM_CHANNELS, m_spctmChannels);
  DDX_Text(pDX, IDC_TIME_BEGIN, m_timeBegin);
  DDX_Text(pDX, IDC_TIME_END, m_timeEnd);
  DDX_Text(pDX, IDC_TIME_LENGTH, m_timeLength);
  DDX_Text(pDX, IDC_FREQ_BEGIN, m_freqBegin);
  DDX_Text(pDX, IDC_FREQ_END, m_freqEnd);
  DDX_Text(pDX, IDC_FREQ_LENGTH, m_freqLength);
  DDX_Text(pDX, IDC_MINI_RR, m_miniRR);
  DDX_Text(pDX, IDC_POWER_RATIO, m_powerRatio);
  DDX_Check(pDX, IDC_REMOVE_BACKGROUND, m_removeBackground);
  DDX_Check(pDX, IDC_REMOVE_DC, m_removeDc);
  DDX_Check(pDX, IDC_REMOVE_TREND, m_removeTrend);
  DDX_Check(pDX, IDC_REMOVE_MEAN, m_removeMean);
  // Gives 0 for "Entire Epoch" and 1 for "Select Time-Range", counted from the button that carries
  // WS_GROUP.
  DDX_Radio(pDX, IDC_ENTIRE_EPOCH, m_rangeMode);
  DDX_Text(pDX, IDC_RANGE_BEGIN, m_rangeBegin);
  DDX_Text(pDX, IDC_RANGE_END, m_rangeEnd);
}

BOOL CDlgOscillationProcessTimFreqSpctm::OnInitDialog() {
  // The base class fills the controls from the members, and the edits may report that as changes.
  // With the flag set, read() and OnWindowEdited() ignore those reports.
  m_writing = true;
  CDialogEx::OnInitDialog();
  m_writing = false;
  // The lists can be filled only now, since the base call above is what attaches the combo members
  // to their controls. The order of the strings fixes the meaning of the stored indices: the
  // default m_selectClass of 1 is "Control" and the default m_dataType of 2 is "All Items".
  for (const char* s : {"Active", "Control", "All Items"}) m_selectClassCombo.AddString(s);
  for (const char* s : {"Real Data", "Imag Data", "All Items"}) m_dataTypeCombo.AddString(s);
  for (const char* s : {"Power Ratio", "Power Offset", "DC Offset"}) m_algorithmCombo.AddString(s);
  m_selectClassCombo.SetCurSel(m_selectClass);
  m_dataTypeCombo.SetCurSel(m_dataType);
  m_algorithmCombo.SetCurSel(m_rule);
  enableRun(true);
  write();
  return TRUE;
}

// Exit only hides the window. The object, its settings and its processor stay for the next time it
// is shown.
void CDlgOscillationProcessTimFreqSpctm::OnOK() { ShowWindow(SW_HIDE); }

bool CDlgOscillationProcessTimFreqSpctm::read() {
  // Two cases end here. During the dialog's own write the answer is false, so that callers drop
  // the notification; without a window it is true, because the members are then the only values
  // there are.
  if (m_writing || !GetSafeHwnd()) return !m_writing;
  return UpdateData(TRUE) != FALSE;
}

// Edits send their change notifications while UpdateData is still running, so a plain flag around
// the call is enough to catch them.
void CDlgOscillationProcessTimFreqSpctm::write() {
  if (!GetSafeHwnd()) return;
  m_writing = true;
  UpdateData(FALSE);
  m_writing = false;
}

// Asks the list for its current dataset rather than using m_pMEGData, which may still point to an
// earlier one. This is only a test and reserves nothing; a caller that goes on to process must
// still call claimProcessing().
bool CDlgOscillationProcessTimFreqSpctm::datasetBusy(bool say) {
  CMEGDataqv* data = m_pDataSetList ? m_pDataSetList->getSessionData(m_pDataSetList->getCurrentID()) : nullptr;
  const bool busy = m_running || (data && data->getProcessing());
  if (busy && say) AfxMessageBox(kBusy);
  return busy;
}

// Both pointers are fetched anew on each call, since the list's current dataset or trial may have
// changed. On false m_pMEGData can still be set, for a dataset with no current trial; refresh()
// tests it separately for that reason.
bool CDlgOscillationProcessTimFreqSpctm::updateData() {
  m_pMEGData = m_pDataSetList ? m_pDataSetList->getSessionData(m_pDataSetList->getCurrentID()) : nullptr;
  m_pTrial = m_pMEGData ? m_pMEGData->getCurrentTrialPt() : nullptr;
  return m_pMEGData && m_pTrial;
}

void CDlgOscillationProcessTimFreqSpctm::takeRecord(const CSpctmTrialqv* s) {
  m_goodTrials = s->m_goodTrialsOnly;
  m_recordedTrials = s->m_trialFilter;
  m_spctmTrials = static_cast<int>(s->m_trialCount);
  m_goodChannel = s->m_analysisFlag[0];
  m_reference = s->m_analysisFlag[1];
  m_spctmChannels = s->m_chnlCount;
}

// Start and Exit go together and Stop is their opposite, so the Exit button cannot hide the window
// while a run is going.
void CDlgOscillationProcessTimFreqSpctm::enableRun(bool idle) {
  if (CWnd* w = GetDlgItem(IDC_START)) w->EnableWindow(idle);
  if (CWnd* w = GetDlgItem(IDC_STOP)) w->EnableWindow(!idle);
  if (CWnd* w = GetDlgItem(IDOK)) w->EnableWindow(idle);
}

// Returns 1 only with both a dataset and a current trial. It also works without a window: the
// members are then updated and the controls skipped.
int CDlgOscillationProcessTimFreqSpctm::refresh() {
  // A dataset that is being processed is neither read nor switched from here.
  if (datasetBusy(true)) return 0;
  SetWindowText(m_caption);
  const bool data = updateData();
  if (data) {
    // Without this spectrum the window and record members keep their earlier values.
    if (CSpctmTrialqv* s = m_pTrial->getSpctmTrialA(false)) {
      s->getTrialSpctmSelectTime(m_timeBegin, m_timeEnd);
      s->getTrialSpctmSelectFreq(m_freqBegin, m_freqEnd);
      wholeAxisWhenEmpty(m_timeBegin, m_timeEnd, m_timeLength, s->m_timePt);
      wholeAxisWhenEmpty(m_freqBegin, m_freqEnd, m_freqLength, s->m_freqPt);
      takeRecord(s);
    }
    // The baseline settings come back from the processor because OnRunDone() stores the range the
    // run really used there.
    if (m_pProcessor) {
      m_removeDc = m_pProcessor->m_removeDc;
      m_removeTrend = m_pProcessor->m_removeTrend;
      m_rangeMode = m_pProcessor->m_rangeMode;
      m_rangeBegin = m_pProcessor->m_offset.rangeStart;
      m_rangeEnd = m_pProcessor->m_offset.rangeEnd;
    }
  }
  if (m_pMEGData && GetSafeHwnd()) {
    m_trialCombo.ResetContent();
    for (int i = 0; i < m_pMEGData->getTotalTrial(); ++i) m_trialCombo.AddString(m_pMEGData->getTrialFileName(i));
    // Only a first value: decideResultTrial() below may choose another trial and move the list's
    // selection to it.
    m_resultTrial = m_pMEGData->getCurrentTrialIndx();
    m_trialCombo.SetCurSel(m_resultTrial);
  } else if (!m_pMEGData) {
    AfxMessageBox("No data for storing!?");
  }
  if (m_pMEGData) {
    CMarkerManagerqv* markers = m_pMEGData->getTrigManager();
    const int classes = markers ? markers->getTotalMarkqv() : 0;
    if (GetSafeHwnd()) {
      // The list starts with two fixed entries, so marker class k sits at position k + 2.
      // decideResultTrial() relies on this when it subtracts 2.
      m_triggerCombo.ResetContent();
      m_triggerCombo.AddString("Current");
      m_triggerCombo.AddString("All Trials");
      for (int k = 0; k < classes; ++k) {
        CMarkerDataqv* m = markers->getMarker(k, true);
        // A class that yields no marker still gets an empty entry, otherwise the classes after it
        // would move up and no longer match their positions.
        m_triggerCombo.AddString(m ? m->getName() : CString());
      }
    }
    // The selection may date from a dataset with more classes. With 3 classes the valid positions
    // are 0 to 4, so an old 6 becomes 4. This has to come before decideResultTrial(), which uses
    // the position to find a class.
    m_triggerSelection = std::clamp(m_triggerSelection, 0, classes + 1);
    decideResultTrial();
    // Set after the decision, because that puts the selection back to 0 when the dataset has at
    // most one trial.
    if (GetSafeHwnd()) m_triggerCombo.SetCurSel(m_triggerSelection);
  } else {
    AfxMessageBox("No data for average!?");
  }
  if (GetSafeHwnd()) {
    m_algorithmCombo.SetCurSel(m_rule);
    m_selectClassCombo.SetCurSel(m_selectClass);
  }
  enableRun(m_idle != 0);
  write();
  return data ? 1 : 0;
}

// Mode 0 is the current trial, 1 all trials and 2 the trials of one marker class. m_resultFlag
// tells checkStart() whether the run is one over several trials that needs a virtual trial.
// Returns 0 only without a dataset.
int CDlgOscillationProcessTimFreqSpctm::decideResultTrial() {
  if (!m_pMEGData) return 0;
  // Counting opens every trial; the current trial is made current again afterwards.
  const int current = m_pMEGData->getCurrentTrialIndx();
  int recorded = 0, virtualTrials = 0;
  const int trials = m_pMEGData->getTrialRecordVirtual(recorded, virtualTrials, 1);
  m_pMEGData->getTrialqv(current);
  m_pTrial = m_pMEGData->getCurrentTrialPt();
  m_pMarker = nullptr;
  if (trials > 1 && m_triggerSelection == 1) {
    m_trialMode = 1;
    m_resultFlag = 1;
    // For all trials the result goes to the last one: index 4 of 5.
    m_resultTrial = trials - 1;
  } else if (trials > 1 && m_triggerSelection >= 2) {
    m_trialMode = 2;
    CMarkerManagerqv* markers = m_pMEGData->getTrigManager();
    // Position 3 in the trigger list is marker class 1. The pointer stays null when there is no
    // manager or no such class.
    m_pMarker = markers ? markers->getMarker(m_triggerSelection - 2, false) : nullptr;
    if (m_pMarker && m_pMarker->getTotalTrgMrkPts() > 0) {
      m_resultFlag = 1;
      const trialtrigger::Rules rules{trialtrigger::Rules::Match::ClassSource, false};
      // The current trial is opened again after the search, and m_pTrial is fetched again with it.
      // A negative answer means no match, and the last trial is taken instead.
      const int found = trialtrigger::findResultTrial(*m_pMEGData, *m_pMarker, rules, trials, virtualTrials);
      m_pMEGData->getTrialqv(current);
      m_pTrial = m_pMEGData->getCurrentTrialPt();
      m_resultTrial = found >= 0 ? found : trials - 1;
    } else {
      // A missing marker or one without points leaves the mode at 2 but clears the flag, so
      // checkStart() does not ask for a virtual trial.
      m_resultFlag = 0;
      m_resultTrial = current;
    }
  } else {
    // Reached for "Current" and also for any selection on a dataset with at most one trial, where
    // the other choices have no meaning.
    if (trials <= 1) m_triggerSelection = 0;
    m_trialMode = 0;
    m_resultFlag = 0;
    m_resultTrial = current;
  }
  // The count check covers a list that is not filled yet or is shorter than the result index.
  if (GetSafeHwnd() && m_resultTrial >= 0 && m_resultTrial < m_trialCombo.GetCount()) m_trialCombo.SetCurSel(m_resultTrial);
  return 1;
}

// Needs no processor for its first half: the window still goes to the background spectrum, and
// only then does a missing processor end it with 0.
int CDlgOscillationProcessTimFreqSpctm::applyToProcessor() {
  read();
  const bool data = updateData();
  if (data) {
    if (CSpctmTrialqv* c = m_pTrial->getSpctmTrialC(false)) {
      // BB carries the begins of both axes and EE the ends. Reading them back makes the dialog and
      // the processor use what the spectrum kept, which need not be what was typed.
      c->setTrialSpctmSelectTimeFreqBB(m_timeBegin, m_freqBegin);
      c->setTrialSpctmSelectTimeFreqEE(m_timeEnd, m_freqEnd);
      c->getTrialSpctmSelectTimeFreqBB(m_timeBegin, m_freqBegin);
      c->getTrialSpctmSelectTimeFreqEE(m_timeEnd, m_freqEnd);
      // The ends are inclusive, so 10..19 is 10 points.
      m_timeLength = m_timeEnd - m_timeBegin + 1;
      m_freqLength = m_freqEnd - m_freqBegin + 1;
    }
  }
  if (!m_pProcessor) return 0;
  COscillationProcessTimFreqSpctmqv& p = *m_pProcessor;
  p.m_removeBackground = m_removeBackground;
  p.m_bkRule = m_rule;
  p.m_pDataSetList = m_pDataSetList;
  p.m_pMEGData = m_pMEGData;
  p.m_pTrial = m_pTrial;
  // The processor receives the mode (0, 1 or 2), not the position in the trigger list; the class
  // itself travels as m_pMarker.
  p.m_trialSelection = m_trialMode;
  p.m_pMarker = m_pMarker;
  p.m_goodTrialsOnly = m_goodTrials;
  p.m_recordedTrialsOnly = m_recordedTrials;
  p.m_bkTimeBegin = m_timeBegin;
  p.m_bkTimeEnd = m_timeEnd;
  p.m_bkTimeLength = m_timeLength;
  p.m_bkFreqBegin = m_freqBegin;
  p.m_bkFreqEnd = m_freqEnd;
  p.m_bkFreqLength = m_freqLength;
  p.m_removeDc = m_removeDc;
  p.m_removeTrend = m_removeTrend;
  p.m_rangeMode = m_rangeMode;
  p.m_offset.rangeStart = m_rangeBegin;
  p.m_offset.rangeEnd = m_rangeEnd;
  p.m_removeMean = m_removeMean;
  write();
  return 1;
}

// Checks in order: a dataset with a trial, a background spectrum, a usable window, then the
// trials. The mode and result flag are taken as decideResultTrial() last left them. On the way the
// settings are copied to the processor, so "Check Kernel" does that too.
int CDlgOscillationProcessTimFreqSpctm::checkStart() {
  read();
  if (!updateData()) {
    AfxMessageBox("No MEG data?!");
    return 0;
  }
  if (!m_pTrial->getSpctmTrialC(false)) {
    AfxMessageBox(kNoBackground);
    return 0;
  }
  // Computed from the ends rather than taken from the length edits. An end before its begin shows
  // up as a length of zero or less: 20..10 gives -9 and is refused.
  m_timeLength = m_timeEnd - m_timeBegin + 1;
  m_freqLength = m_freqEnd - m_freqBegin + 1;
  write();
  if (m_timeLength <= 0 || m_freqLength <= 0) {
    AfxMessageBox("The size of selected background spectrogram\tmust be larger than 1 !");
    return 0;
  }
  // Must follow the window check, since it stores the window in the background spectrum and in the
  // processor.
  applyToProcessor();
  // A run over several trials wants a virtual trial among them.
  if (m_resultFlag && m_trialMode != 0) {
    const int current = m_pMEGData->getCurrentTrialIndx();
    int recorded = 0, virtualTrials = 0;
    const int counted = m_pMEGData->getTrialRecordVirtual(recorded, virtualTrials, 1);
    // The count may have left another trial open, so the current one is opened again and the
    // pointer renewed before any return.
    m_pMEGData->getTrialqv(current);
    m_pTrial = m_pMEGData->getCurrentTrialPt();
    if (counted <= 0) {
      AfxMessageBox("Error in checking data trials for spectral processing !");
      return 0;
    }
    if (virtualTrials <= 0) {
      AfxMessageBox("Please making at least one virtual trial by averaging trials for multi-trial source analyses!");
      return 0;
    }
  }
  return 1;
}

void CDlgOscillationProcessTimFreqSpctm::OnTriggerChosen() {
  CWaitCursor wait;
  // write() below puts all members into the controls. Reading first keeps entries that have no
  // handler of their own, such as the check boxes.
  if (IsWindowVisible()) read();
  // The dataset is the run's while one goes: its trials are not opened from here meanwhile.
  if (datasetBusy(false) || !updateData() || m_triggerCombo.GetCount() <= 0 || m_triggerCombo.GetCurSel() < 0) return;
  m_triggerSelection = m_triggerCombo.GetCurSel();
  // All marker classes share mode 2: positions 2, 3 and 7 all give 2.
  m_trialMode = std::min(m_triggerSelection, 2);
  decideResultTrial();
  write();
}

void CDlgOscillationProcessTimFreqSpctm::OnTrialChosen() {
  CWaitCursor wait;
  if (IsWindowVisible()) read();
  // Only notes the index; the trial itself is not opened. A later trigger choice or refresh
  // replaces it.
  if (!datasetBusy(false) && updateData() && m_trialCombo.GetCurSel() >= 0) m_resultTrial = m_trialCombo.GetCurSel();
}

void CDlgOscillationProcessTimFreqSpctm::OnAlgorithmChosen() {
  CWaitCursor wait;
  if (IsWindowVisible()) read();
  if (m_algorithmCombo.GetCurSel() < 0) return;
  m_rule = m_algorithmCombo.GetCurSel();
  // The processor's settings belong to the run while one goes; the next Start copies the rule.
  if (m_pProcessor && !m_running) m_pProcessor->m_bkRule = m_rule;
}

void CDlgOscillationProcessTimFreqSpctm::OnSelectClassChosen() {
  if (m_selectClassCombo.GetCurSel() >= 0) m_selectClass = m_selectClassCombo.GetCurSel();
}

void CDlgOscillationProcessTimFreqSpctm::OnDataTypeChosen() {
  // Skipped during a run because it would change the window stored in the dataset's background
  // spectrum, and the dataset then belongs to the run.
  if (!m_running) applyToProcessor();
  if (m_dataTypeCombo.GetCurSel() >= 0) m_dataType = m_dataTypeCombo.GetCurSel();
}

void CDlgOscillationProcessTimFreqSpctm::OnWindowEdited() {
  // The order matters: the dialog's own writes are dropped first, then text that cannot be
  // exchanged, and only then is the dataset touched.
  if (m_writing || !read() || datasetBusy(false) || !updateData()) return;
  CSpctmTrialqv* a = m_pTrial->getSpctmTrialA(false);
  if (!a) return;
  a->setTrialSpctmSelectTimeFreqBB(m_timeBegin, m_freqBegin);
  a->setTrialSpctmSelectTimeFreqEE(m_timeEnd, m_freqEnd);
  // Read back into locals, so the members keep the typed ends while the lengths show what the
  // spectrum accepted.
  INT64 tb = 0, fb = 0, te = 0, fe = 0;
  a->getTrialSpctmSelectTimeFreqBB(tb, fb);
  a->getTrialSpctmSelectTimeFreqEE(te, fe);
  m_timeLength = te - tb + 1;
  m_freqLength = fe - fb + 1;
  // Only the lengths are written: the edit being typed in keeps what the user typed.
  m_writing = true;
  CString s;
  s.Format("%lld", static_cast<long long>(m_timeLength));
  SetDlgItemText(IDC_TIME_LENGTH, s);
  s.Format("%lld", static_cast<long long>(m_freqLength));
  SetDlgItemText(IDC_FREQ_LENGTH, s);
  m_writing = false;
}

// Puts the typed window into the background spectrum and shows what it kept. A range that
// fitSelection() widens afterwards changes only the dialog here; applyToProcessor() later passes
// it to the spectrum.
void CDlgOscillationProcessTimFreqSpctm::OnCheck() {
  read();
  if (datasetBusy(true)) return;
  if (!updateData()) {
    AfxMessageBox("No MEG data?!");
    return;
  }
  CSpctmTrialqv* c = m_pTrial->getSpctmTrial(false, 1);
  if (!c) {
    AfxMessageBox(kNoBackground);
    return;
  }
  c->setTrialSpctmSelectTimeFreqBB(m_timeBegin, m_freqBegin);
  c->setTrialSpctmSelectTimeFreqEE(m_timeEnd, m_freqEnd);
  c->getTrialSpctmSelectTimeFreqBB(m_timeBegin, m_freqBegin);
  c->getTrialSpctmSelectTimeFreqEE(m_timeEnd, m_freqEnd);
  fitSelection(*c);
  write();
}

void CDlgOscillationProcessTimFreqSpctm::fitSelection(const CSpctmTrialqv& c) {
  // Time and frequency are judged separately. With 600 time points, 50..20 becomes 0..599 with
  // length 600, while a valid frequency range beside it is left alone.
  if (m_timeEnd < m_timeBegin) {
    m_timeBegin = 0;
    m_timeEnd = c.m_timePt - 1;
  }
  if (m_freqEnd < m_freqBegin) {
    m_freqBegin = 0;
    m_freqEnd = c.m_freqPt - 1;
  }
  m_timeLength = m_timeEnd - m_timeBegin + 1;
  m_freqLength = m_freqEnd - m_freqBegin + 1;
}

// Only the dialog's window changes. write() suppresses the edit notifications, so nothing is
// stored in a spectrum until the window is applied.
void CDlgOscillationProcessTimFreqSpctm::OnSelectAll() {
  read();
  if (datasetBusy(true)) return;
  CSpctmTrialqv* a = updateData() ? m_pTrial->getSpctmTrialA(false) : nullptr;
  if (!a) {
    AfxMessageBox("No spectral data!!, Please Compute CWT or Gabor!");
    return;
  }
  m_timeBegin = 0;
  m_timeEnd = a->m_timePt - 1;
  m_timeLength = a->m_timePt;
  m_freqBegin = 0;
  m_freqEnd = a->m_freqPt - 1;
  m_freqLength = a->m_freqPt;
  takeRecord(a);
  write();
}

// The reverse of OnCheck(): the window stored in the background spectrum replaces the typed one.
// The read at the start keeps the other controls' entries through the final write.
void CDlgOscillationProcessTimFreqSpctm::OnGetSelect() {
  read();
  if (datasetBusy(true)) return;
  if (!updateData()) {
    AfxMessageBox("No spectral data!!, Please compute CWT or Gabor!");
    return;
  }
  CSpctmTrialqv* c = m_pTrial->getSpctmTrialC(false);
  if (!c) {
    AfxMessageBox(kNoBackground);
    return;
  }
  c->getTrialSpctmSelectTime(m_timeBegin, m_timeEnd);
  c->getTrialSpctmSelectFreq(m_freqBegin, m_freqEnd);
  fitSelection(*c);
  takeRecord(c);
  write();
}

void CDlgOscillationProcessTimFreqSpctm::OnCheckKernel() {
  if (datasetBusy(true)) return;
  AfxMessageBox(checkStart() ? "It's ready to go!" : "Please correct the problem and try again!");
}

void CDlgOscillationProcessTimFreqSpctm::OnStart() {
  CWaitCursor wait;
  // One run at a time: a second click is dropped without a message while a run or its worker is
  // still active.
  if (m_running || m_worker.busy() || !m_pProcessor) return;
  if (datasetBusy(true) || !checkStart()) return;
  // The dataset is this run's until it ends: another operation that holds it refuses this one,
  // and every spectrum command refuses while the run goes.
  if (!m_pMEGData->claimProcessing()) {
    AfxMessageBox(kBusy);
    return;
  }
  // Copied after checkStart() has loaded the processor, so later changes to m_pProcessor do not
  // reach the run under way.
  m_pRun = std::make_unique<COscillationProcessTimFreqSpctmqv>(*m_pProcessor);
  m_pRun->m_pDataSetList = nullptr;  // the run stays on the dataset it was started for
  // The claim was taken above and is given back by OnRunDone(), not by the run.
  m_pRun->m_processingHeld = true;
  // A stopped run leaves the flag set, so it has to be cleared before the new run gets its
  // address.
  m_stop = false;
  m_pRun->m_pStop = &m_stop;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_runMessages.clear();
    m_progressText.Empty();
  }
  // The window handle is taken here on the interface thread, so the worker's callback only has to
  // post to it.
  HWND self = GetSafeHwnd();
  m_pRun->m_progress = [this, self](const CString& s) {
    {
      std::lock_guard<std::mutex> hold(m_lock);
      m_progressText = s;
    }
    // At most one progress message is waiting at a time. If 50 texts arrive before it is handled,
    // one message is posted and OnProgress() shows the latest text.
    if (!m_progressPending.exchange(true)) ::PostMessage(self, kProgress, 0, 0);
  };
  // Every message of the pass, one per trial that gives it, in order; they are shown on the
  // interface thread after the pass, since a box opened from the worker would build its window
  // off the interface thread.
  m_pRun->m_message = [this](const CString& s) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_runMessages.push_back(s);
  };
  // The run may leave another trial current; OnRunDone() opens this one again.
  m_savedTrial = m_pMEGData->getCurrentTrialIndx();
  SetWindowText("Preparing for oscillation processing, please wait...");
  m_idle = 0;
  // Set before the worker starts, because OnRunDone() ignores a completion that arrives while no
  // run is marked as going.
  m_running = true;
  enableRun(false);
  COscillationProcessTimFreqSpctmqv* run = m_pRun.get();
  // The raw pointer stays valid because m_pRun is released only in OnRunDone(), after the wait.
  // When the worker does not start, the same completion is called directly, which gives back the
  // claim and enables the buttons again.
  if (!m_worker.start(self, kDone, [this, run] { m_runResult = run->startOscillationProcess(); })) {
    m_runResult = 0;
    OnRunDone(0, 0);
  }
}

// Only a request: the run ends when it next looks at the flag. Until OnRunDone() follows,
// m_running stays true and Start stays disabled.
void CDlgOscillationProcessTimFreqSpctm::OnStop() {
  m_stop = true;
  if (m_pProcessor) m_idle = 1;
}

LRESULT CDlgOscillationProcessTimFreqSpctm::OnCaption(WPARAM, LPARAM) {
  if (m_pProcessor) SetWindowText(m_caption);
  return 0;
}

LRESULT CDlgOscillationProcessTimFreqSpctm::OnProgress(WPARAM, LPARAM) {
  // Cleared before the text is copied. In the other order, a text stored between the copy and the
  // clearing would find a message still pending, post none and never be shown.
  m_progressPending = false;
  CString s;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    s = m_progressText;
  }
  // A progress message handled after the run has ended must not overwrite the result in the
  // caption.
  if (m_running && !s.IsEmpty()) SetWindowText(s);
  return 0;
}

// Reached from the worker's completion message, from a failed start and from finishRun().
// Whichever comes first does the work; a later one finds m_running false and returns.
LRESULT CDlgOscillationProcessTimFreqSpctm::OnRunDone(WPARAM, LPARAM) {
  if (!m_running) return 0;
  // m_runResult and the run object belong to the worker until it has finished, so nothing of them
  // is read before this wait.
  m_worker.wait();
  m_running = false;
  std::vector<CString> messages;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    // Swapped out so that the boxes below open without the lock being held.
    messages.swap(m_runMessages);
  }
  // The outcome is copied out here because the run object is released a few steps below.
  const bool stopped = m_pRun && m_pRun->m_stopped;
  const int processed = m_pRun ? m_pRun->m_processed : 0;
  if (m_pRun && m_pProcessor) {
    m_pProcessor->m_processed = processed;
    m_pProcessor->m_offset = m_pRun->m_offset;  // a clamped range stays in the settings
  }
  m_pRun.reset();
  if (m_pMEGData) {
    if (m_savedTrial >= 0 && m_savedTrial < m_pMEGData->getTotalTrial()) m_pMEGData->getTrialqv(m_savedTrial);
    // The claim goes back after the trial is restored but before refresh(), which would otherwise
    // find the dataset busy and do nothing.
    m_pMEGData->setProcessing(0);
  }
  for (const CString& text : messages) AfxMessageBox(text);
  if (stopped) {
    m_lastResult.Format("Oscillation process stopped: %d trials were processed!", processed);
  } else {
    m_lastResult = m_runResult ? "Oscillation process has been done successfully!" : "Oscillation process  met error!";
  }
  // Must precede refresh(), which passes it to enableRun() to decide which buttons work.
  m_idle = 1;
  if (GetSafeHwnd() && !m_tearingDown) {
    SetWindowText(m_lastResult);
    // The refresh restores the stored caption after a successful pass; a failed or stopped run
    // keeps its outcome there, since the refresh would leave it unsaid.
    refresh();
    if (stopped || !m_runResult) SetWindowText(m_lastResult);
  }
  return 0;
}

// Completes the run by a direct call, since the worker's posted message may no longer be handled
// once the window is going away. m_tearingDown keeps that completion from touching the caption and
// controls.
void CDlgOscillationProcessTimFreqSpctm::finishRun() {
  if (!m_running) return;
  m_stop = true;
  m_worker.wait();
  m_tearingDown = true;
  OnRunDone(0, 0);
  m_tearingDown = false;
}

void CDlgOscillationProcessTimFreqSpctm::trialOperation(int which) {
  CWaitCursor wait;
  if (datasetBusy(true) || !updateData()) return;
  // The busy test above reserves nothing, so the claim decides. Every path after it must reach
  // setProcessing(0) at the end, or the dataset stays marked as being processed.
  if (!m_pMEGData->claimProcessing()) {
    AfxMessageBox(kBusy);
    return;
  }
  if (which == 2) {
    // The reload takes no copy of the phases, since only the two normalisations need them put
    // back.
    m_pTrial->reloadSpctmDataAll();
  } else {
    // The trial's normalisations divide the phase planes too, which leaves them no phases: they
    // are put back as they were.
    const CSpctmPhaseKeep phases(m_pTrial);
    if (which == 0) {
      m_pTrial->normSpctmGlobEachFreqAllChnAllTim_rms();
    } else {
      m_pTrial->normSpctmGlobEachFreqAllChnAllTim_max();
    }
    phases.restore();
  }
  // Runs after all three operations and while the claim is still held, so it works on the spectra
  // as just changed.
  m_pMEGData->computTrialSpctmAllClassDataType(m_pTrial, false, false, false, false);
  m_pMEGData->setProcessing(0);
}
