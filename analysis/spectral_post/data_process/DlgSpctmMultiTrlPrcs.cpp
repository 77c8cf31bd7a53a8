// "Multi-trial Spectral Data Processing".
#include "analysis/spectral_post/data_process/DlgSpctmMultiTrlPrcs.h"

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

namespace {

using D = CDlgSpctmMultiTrlPrcs;
using afxui::Control;
using afxui::DialogControl;

DialogControl button(int id, int x, int y, int w, const char* t) { return {id, Control::PushButton, t, x, y, w, 14, WS_TABSTOP}; }
DialogControl check(int id, int x, int y, int w, const char* t) { return {id, Control::CheckBox, t, x, y, w, 10, WS_TABSTOP}; }
// In a Win32 dialog template the height of a drop-down combo box covers its opened list, hence 80
// here against 14 for a button.
DialogControl combo(int id, int x, int y, int w) {
  return {id, Control::DropDownList, "", x, y, w, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP};
}

afxui::DialogTemplate makeTemplate() {
  afxui::DialogTemplate t;
  t.id = D::IDD;
  t.caption = "Multi-trial Spectral Data Processing";
  t.cx = 254;
  t.cy = 95;
  t.style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.controls = {
      combo(D::IDC_TRIGGER, 7, 7, 90),
      button(D::IDC_ACCUMULATE, 102, 6, 50, "Accumulate->"),
      combo(D::IDC_STORING, 157, 7, 90),
      button(D::IDC_MULTI_CHECK, 7, 28, 70, "Multi-trial Check"),
      button(D::IDC_MULTI_CLEAN, 7, 46, 70, "Multi-trial Clean"),
      button(D::IDC_RESULT_CHECK, 157, 28, 70, "Result Trial Check"),
      button(D::IDC_RESULT_CLEAN, 157, 46, 70, "Result Trial Clean"),
      check(D::IDC_RECORD, 7, 70, 55, "Record Trial"),
      check(D::IDC_GOOD, 65, 70, 55, "Good Trial"),
      check(D::IDC_ONE_PER_TRIGGER, 123, 70, 80, "One Trigger One Trial"),
      {IDOK, Control::DefPushButton, "Exit", 206, 76, 41, 14, WS_TABSTOP},
  };
  return t;
}

const afxui::DialogTemplateRegistration registerTemplate(makeTemplate());

// Parts 0 to 2 hold values that can be summed and divided by the count; part 3, the phase, is
// computed anew in finishAverage().
constexpr int kValueParts = 3;

// Gives the caption for a run whose first mark is unusable. With 7 marks it ends in "spectrogram(0
// 7)", the first number being the trials added. The marker must not be null.
CString failedText(CMarkerDataqv* marker, int count, INT64 marks) {
  CString text;
  text.Format("Failed in accumulating trigger (%s) trial spectrogram(%d %d) ", marker->getName().GetString(), count,
              static_cast<int>(marks));
  return text;
}

// Empties both the channels' spectra and the trial's own. Accumulating relies on both: leftover
// channel data would enter the sum, and addTrial() makes the trial spectra anew to take the
// parameters of an added trial.
void cleanSpectra(CMDTrialqv* trial) {
  trial->_cleanSpctmChnlDataAll();
  trial->_cleanSpctmTrlData();
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSpctmMultiTrlPrcs, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSpctmMultiTrlPrcs, CDialogEx)
  ON_CBN_SELCHANGE(D::IDC_TRIGGER, &D::OnTriggerChosen)
  ON_CBN_SELCHANGE(D::IDC_STORING, &D::OnStoringChosen)
  ON_BN_CLICKED(D::IDC_RECORD, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_GOOD, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_ONE_PER_TRIGGER, &D::OnReadControls)
  ON_BN_CLICKED(D::IDC_ACCUMULATE, &D::OnAccumulate)
  ON_BN_CLICKED(D::IDC_MULTI_CHECK, &D::OnMultiCheck)
  ON_BN_CLICKED(D::IDC_MULTI_CLEAN, &D::OnMultiClean)
  ON_BN_CLICKED(D::IDC_RESULT_CHECK, &D::OnResultCheck)
  ON_BN_CLICKED(D::IDC_RESULT_CLEAN, &D::OnResultClean)
  ON_MESSAGE(D::kDone, &D::OnRunDone)
  ON_MESSAGE(D::kProgress, &D::OnProgress)
END_MESSAGE_MAP()

CDlgSpctmMultiTrlPrcs::CDlgSpctmMultiTrlPrcs(CWnd* parent) : CDialogEx(IDD, parent) {}

// A run still going must end before the dialog it reports to.
CDlgSpctmMultiTrlPrcs::~CDlgSpctmMultiTrlPrcs() { m_worker.wait(); }

// The combo boxes are attached to their windows here, so they can be filled only once the dialog
// window exists; fillLists() returns before touching them when it does not.
void CDlgSpctmMultiTrlPrcs::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TRIGGER, m_triggerCombo);
  DDX_Control(pDX, IDC_STORING, m_storingCombo);
  DDX_Check(pDX, IDC_RECORD, m_recordOnly);
  DDX_Check(pDX, IDC_GOOD, m_goodOnly);
  DDX_Check(pDX, IDC_ONE_PER_TRIGGER, m_onePerTrigger);
}

BOOL CDlgSpctmMultiTrlPrcs::OnInitDialog() {
  CDialogEx::OnInitDialog();
  return TRUE;
}

// The dialog is only hidden, so its choices and the worker object live on until the destructor,
// which waits for the worker.
void CDlgSpctmMultiTrlPrcs::OnOK() { ShowWindow(SW_HIDE); }

// Guards the commands that open or change trials. The controls are read first, and refresh() must
// come before the processing test because that test goes through m_pMEGData. A run of this
// dialog's own worker is refused silently; processing flagged by others gets a message.
bool CDlgSpctmMultiTrlPrcs::readyForTrials() {
  if (IsWindowVisible()) UpdateData(TRUE);
  if (!refresh() || m_worker.busy()) return false;
  if (m_pMEGData->getProcessing()) {
    AfxMessageBox("The dataset is being processed: try again when it has finished!");
    return false;
  }
  return true;
}

// Opens each selected trial in turn and hands fn the trial, its index and its place in the walk.
// Trials that cannot be opened are skipped. Opening one unloads the one before, so fn must not
// keep the pointer after it returns. Call it only after readyForTrials(), which sets m_pMEGData.
void CDlgSpctmMultiTrlPrcs::forSelectedTrials(bool skipStoring, const std::function<void(CMDTrialqv*, int, int)>& fn) {
  const int current = m_pMEGData->getCurrentTrialIndx();
  m_pMEGData->setProcessing(1);
  for (const Walked& w : selectedTrials(skipStoring)) {
    if (CMDTrialqv* t = m_pMEGData->getTrialqv(w.trial)) fn(t, w.trial, w.place);
  }
  // Done before the flag is cleared, so that the trial current before the walk is current again by
  // the time other commands are let in.
  m_pTrial = m_pMEGData->getTrialqv(current);  // the pass unloaded the trial held
  m_pMEGData->setProcessing(0);
}

// Both pointers are looked up on each call, since the list's current dataset and its current trial
// can change between commands. On false one or both are null, and callers must stop there.
bool CDlgSpctmMultiTrlPrcs::refresh() {
  m_pMEGData = m_pDataSetList ? m_pDataSetList->getSessionData(m_pDataSetList->getCurrentID()) : nullptr;
  m_pTrial = m_pMEGData ? m_pMEGData->getCurrentTrialPt() : nullptr;
  return m_pMEGData && m_pTrial;
}

int CDlgSpctmMultiTrlPrcs::fillLists() {
  if (!refresh()) {
    AfxMessageBox("No data for storing!?");
    return 0;
  }
  CMarkerManagerqv* markers = m_pMEGData->getTrigManager();
  const int classes = markers ? markers->getTotalMarkqv() : 0;
  // Entry 0 of the list is "All Trials" and marker class k sits at entry k + 1, so valid
  // selections run from 0 to the number of classes. With 3 classes a kept selection of 5 becomes
  // 3, and without a marker manager it becomes 0.
  m_triggerSelection = std::min(std::max(m_triggerSelection, 0), classes);
  m_storingTrial = m_pMEGData->getCurrentTrialIndx();
  if (!GetSafeHwnd()) return 1;
  m_triggerCombo.ResetContent();
  m_triggerCombo.AddString("All Trials");
  for (int k = 0; k < classes; ++k) {
    CMarkerDataqv* m = markers->getMarker(k, false);
    // A missing marker still gets an empty entry; leaving it out would shift the later entries and
    // break the rule that selection minus 1 is the class index.
    m_triggerCombo.AddString(m ? m->getName() : CString());
  }
  m_triggerCombo.SetCurSel(m_triggerSelection);
  m_storingCombo.ResetContent();
  for (int i = 0; i < m_pMEGData->getTotalTrial(); ++i) m_storingCombo.AddString(m_pMEGData->getTrialFileName(i));
  m_storingCombo.SetCurSel(m_storingTrial);
  return 1;
}

void CDlgSpctmMultiTrlPrcs::OnTriggerChosen() {
  CWaitCursor wait;
  if (IsWindowVisible()) UpdateData(TRUE);
  if (!refresh() || m_triggerCombo.GetCount() <= 0 || m_triggerCombo.GetCurSel() < 0) return;
  m_triggerSelection = m_triggerCombo.GetCurSel();
  // The counts are taken afresh (the kept ones may be stale); counting opens the trials.
  const int current = m_pMEGData->getCurrentTrialIndx();
  int recorded = 0, virtualTrials = 0;
  const int trials = m_pMEGData->getTrialRecordVirtual(recorded, virtualTrials, 1);
  m_pTrial = m_pMEGData->getTrialqv(current);
  // With a single trial there is nothing to accumulate from, so the choice falls back to "All
  // Trials". With several recorded trials and no virtual one, say 5 and 0, there is no trial to
  // hold the result and the handler stops with the message.
  if (trials <= 1) {
    m_triggerSelection = 0;
  } else if (recorded > 1 && virtualTrials <= 0) {
    AfxMessageBox("At least one virtual trial (e.g. averaged trial) is reqired for this process");
    return;
  }
  if (m_triggerSelection == 0) {
    m_pMarker = nullptr;
    // For "All Trials" the trials themselves take the place of marks, and the last trial is
    // proposed for storing: with 6 trials that is index 5.
    m_markCount = trials;
    m_storingTrial = trials - 1;
  } else if (CMarkerManagerqv* markers = m_pMEGData->getTrigManager()) {
    m_pMarker = markers->getMarker(m_triggerSelection - 1, true);
    m_markCount = m_pMarker ? static_cast<int>(m_pMarker->getTotalTrgMrkPts()) : 0;
    m_storingTrial = current;
    if (m_pMarker && m_markCount > 0) {
      // The last virtual trial made from the class's trigger, else (if the user agrees) the last
      // trial of any kind made from it, else the last trial.
      trialtrigger::Rules rules;
      rules.match = trialtrigger::Rules::Match::ClassSource;
      const int found = trialtrigger::findResultTrial(*m_pMEGData, *m_pMarker, rules, trials, virtualTrials);
      // A negative index from the search means that no trial was found, and the last trial is
      // proposed instead.
      m_storingTrial = found >= 0 ? found : trials - 1;
    }
    // The search unloaded the trial held; the one current before is current again, and held.
    m_pTrial = m_pMEGData->getTrialqv(current);
  }
  // The selection may have been reset to 0 above, so the list is made to follow it. The storing
  // list is set only if the index lies within it, because its entries date from the last
  // fillLists().
  if (m_triggerSelection != m_triggerCombo.GetCurSel()) m_triggerCombo.SetCurSel(m_triggerSelection);
  if (m_storingTrial >= 0 && m_storingTrial < m_storingCombo.GetCount()) m_storingCombo.SetCurSel(m_storingTrial);
}

void CDlgSpctmMultiTrlPrcs::OnStoringChosen() {
  // GetCurSel() is negative when nothing is selected; the earlier storing trial is then kept.
  if (m_storingCombo.GetCurSel() >= 0) m_storingTrial = m_storingCombo.GetCurSel();
}

// The two lists are switched off along with the buttons because the run reads m_storingTrial as it
// goes, and a new choice midway would change which trial is left out of the sum.
void CDlgSpctmMultiTrlPrcs::enableRunControls(BOOL enable) {
  for (int id : {static_cast<int>(IDC_ACCUMULATE), static_cast<int>(IDOK), static_cast<int>(IDC_STORING),
                 static_cast<int>(IDC_TRIGGER)}) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
  }
}

// Adds the source's channel spectra to those of the storing trial, layer by layer, over the
// channels both trials have: with 150 and 148 channels only the first 148 are used. Returns 1 if
// at least one spectrum was added, else 0, so that callers can add the result straight to their
// count of contributors.
int CDlgSpctmMultiTrlPrcs::addTrial(CMDTrialqv* storing, CMDTrialqv* source, bool takeParameters) {
  int added = 0;
  for (int c = 0; c < source->getTotalChannel() && c < storing->getTotalChannel(); ++c) {
    CMDChannelqv* from = source->getChannel(c);
    CMDChannelqv* to = storing->getChannel(c);
    for (int layer = 0; from && to && layer < 3; ++layer) {
      CSpctmChnlqv* s = from->getSpctmChnl(false, layer);
      if (!s) continue;
      // Passing true makes the spectrum if the storing trial has none yet, which is the case for
      // the first contributor after cleanSpectra().
      CSpctmChnlqv* d = to->getSpctmChnl(true, layer);
      if (!d) {
        m_memoryError = true;  // said on the interface thread when the run has ended
        // Leaves only the layer loop of this channel; the next channels are still tried, and what
        // was added before stays in the sum.
        break;
      }
      if (d->addSpctmChnlqv(s, true)) added = 1;
    }
  }
  // The storing trial was emptied first, so its trial spectra are made here to take the added
  // trial's parameters.
  for (int layer = 0; added && takeParameters && layer < 3; ++layer) {
    CSpctmTrialqv* from = source->getSpctmTrial(false, layer);
    CSpctmTrialqv* to = from ? storing->getSpctmTrial(true, layer) : nullptr;
    if (to) to->setParameters(from);
  }
  return added;
}

// Turns the sums into means: with 4 contributors a summed value of 8 becomes 2. With a count of 0
// or 1 no division is done, which also keeps a run without contributors from dividing by zero. The
// trial's summed spectra are computed last, from the finished channel values.
void CDlgSpctmMultiTrlPrcs::finishAverage(CMDTrialqv* storing, int count) {
  for (int c = 0; c < storing->getTotalChannel(); ++c) {
    CMDChannelqv* ch = storing->getChannel(c);
    for (int layer = 0; ch && layer < 3; ++layer) {
      CSpctmChnlqv* s = ch->getSpctmChnl(false, layer);
      if (!s) continue;
      if (count > 1) {
        for (int part = 0; part < kValueParts; ++part) {
          INT64 nt = 0, nf = 0;
          double* p = s->getSpctmDataPtr(part, &nt, &nf);
          for (INT64 k = 0; p && k < nt * nf; ++k) p[k] /= count;
        }
      }
      // A sum of phases is no phase: it is taken from the averaged real and imaginary parts.
      if (s->getSpctmDataPtr(3) && s->getSpctmDataPtr(0)) s->computePhase();
    }
  }
  m_pMEGData->computTrialSpctmAllClassDataType(storing, false, false, false, false);
}

// A null trial is refused first, so callers may pass the result of getTrialqv() unchecked. Each
// tick only narrows the choice: with both set, a trial must be recorded and good.
bool CDlgSpctmMultiTrlPrcs::takesTrial(CMDTrialqv* t) const {
  return t && !(m_recordOnly && t->isVirtualTrial()) && !(m_goodOnly && !t->isGoodTrial());
}

int CDlgSpctmMultiTrlPrcs::accumulateAllTrials() {
  CMDTrialqv* storing = m_pMEGData->wkVtTrialRent(m_storingTrial, true);
  // A result of -1 marks a refusal, for which OnRunDone() sets no caption; 0 or more counts the
  // trials that contributed.
  if (!storing) return -1;
  // Spectra the storing trial held before would be averaged in with the trials.
  cleanSpectra(storing);
  const int trials = m_pMEGData->getTotalTrial();
  int count = 0;
  for (int i = 0; i < trials; ++i) {
    // The storing trial is being written to and must not be added to itself.
    if (i == m_storingTrial) continue;
    progress("Accumulating all trial spectral data...", i, trials);
    CMDTrialqv* t = m_pMEGData->getTrialqv(i);
    // A trial without spectra would lower the average as if it held zeros: only contributors count.
    if (takesTrial(t)) count += addTrial(storing, t, true);
  }
  finishAverage(storing, count);
  m_pMEGData->wkVtTrialReturn(storing);
  m_lastCaption.Format("%s:: %d of %d ...", "Completed averaging all trials to virtual...", trials, trials);
  return count;
}

// Averages the trials that hold the marks of one trigger class into the storing trial. The checks
// all come before cleanSpectra(), so a run that is refused leaves the spectra already in the
// storing trial as they were. Each exit after the rent must give the trial back with
// wkVtTrialReturn().
int CDlgSpctmMultiTrlPrcs::accumulateTrigger(CMarkerDataqv* marker) {
  const int trials = m_pMEGData->getTotalTrial();
  if (!marker || trials < 2) return -1;
  CMDTrialqv* storing = m_pMEGData->wkVtTrialRent(m_storingTrial, false);
  if (!storing) return -1;
  if (storing->getTotalChannel() <= 0 || m_pMEGData->getMEGRecordInfoqv()->samplesPerTrial <= 0) {
    m_pMEGData->wkVtTrialReturn(storing);
    return -1;
  }
  const INT64 marks = marker->getTotalTrgMrkPts();
  const MarkTrigClass* first = marks > 0 ? marker->getMarkPt(0) : nullptr;
  // This failure returns 0 and not -1, so that OnRunDone() shows the caption prepared here.
  if (!first || first->trial < 0 || first->trial >= trials) {
    m_pMEGData->wkVtTrialReturn(storing);
    m_lastCaption.Format("%s:: %d of %d ...", failedText(marker, 0, marks).GetString(), 0, static_cast<int>(marks));
    return 0;
  }
  if (!m_pMEGData->getTrialqv(first->trial)) {
    m_pMEGData->wkVtTrialReturn(storing);
    return -1;
  }
  // Spectra the storing trial held before would be averaged in with the trials.
  cleanSpectra(storing);
  int count = 0;
  for (const Walked& w : markedTrials(marker, true)) {
    CMDTrialqv* trial = m_pMEGData->getTrialqv(w.trial);
    if (!takesTrial(trial)) continue;
    // A trial without spectra would lower the average as if it held zeros: only contributors
    // count. The storing trial takes the parameters of the first one.
    count += addTrial(storing, trial, count == 0);
    CString line;
    line.Format("Accumulate trial spectrum(%d", count);
    progress(line, w.place, static_cast<int>(marks));
  }
  finishAverage(storing, count);
  m_pMEGData->wkVtTrialReturn(storing);
  CString done;
  done.Format("Accumulating trigger (%s) trial spectrograms sucessful(%d %d)", marker->getName().GetString(), count,
              static_cast<int>(marks));
  m_lastCaption.Format("%s:: %d of %d ...", done.GetString(), count, static_cast<int>(marks));
  return count;
}

void CDlgSpctmMultiTrlPrcs::OnAccumulate() {
  if (!readyForTrials()) return;
  CMarkerDataqv* marker = nullptr;
  if (m_triggerSelection > 0) {
    CMarkerManagerqv* markers = m_pMEGData->getTrigManager();
    marker = markers ? markers->getMarker(m_triggerSelection - 1, true) : nullptr;
    if (!marker) return;
  }
  // The run works on a snapshot of the choices, switched on this thread before it starts.
  enableRunControls(FALSE);
  m_pMEGData->setProcessing(1);
  m_progressTarget = GetSafeHwnd();
  const bool all = m_triggerSelection == 0;
  if (!m_worker.start(GetSafeHwnd(), kDone, [this, all, marker] {
        m_result = all ? accumulateAllTrials() : accumulateTrigger(marker);
      })) {
    m_progressTarget = nullptr;
    m_pMEGData->setProcessing(0);
    enableRunControls(TRUE);
  }
}

// Called from the worker during a run and from the interface thread otherwise. Without a target
// window set the caption is written directly; during a run the text is stored under the lock and a
// message posted, so that the worker does not touch the window itself.
void CDlgSpctmMultiTrlPrcs::progress(const CString& text, int i, int n) {
  CString line;
  line.Format("%s:: %d of %d ...", text, i, n);
  if (!m_progressTarget) {
    if (GetSafeHwnd()) SetWindowText(line);
    return;
  }
  {
    std::lock_guard<std::mutex> hold(m_progressLock);
    m_progressText = line;
  }
  // At most one progress message is waiting at a time. If the run stores ten texts before the
  // window gets to the message, only the newest is shown.
  if (!m_progressPending.exchange(true)) ::PostMessage(m_progressTarget, kProgress, 0, 0);
}

LRESULT CDlgSpctmMultiTrlPrcs::OnProgress(WPARAM, LPARAM) {
  // Cleared before the text is read: a text stored after the reading then posts a message of its
  // own. Cleared afterwards, such a text could go unshown.
  m_progressPending = false;
  CString line;
  {
    std::lock_guard<std::mutex> hold(m_progressLock);
    line = m_progressText;
  }
  // A progress message handled after the run has ended is dropped, so that it cannot replace the
  // closing caption.
  if (m_worker.busy() && !line.IsEmpty()) SetWindowText(line);
  return 0;
}

// Runs on the interface thread when the worker has finished. It drops the progress target, so
// later progress texts are written directly, then releases the dataset and the controls that
// OnAccumulate() locked. The memory flag is read and reset in one step, ready for the next run.
LRESULT CDlgSpctmMultiTrlPrcs::OnRunDone(WPARAM, LPARAM) {
  m_progressTarget = nullptr;
  if (m_memoryError.exchange(false)) AfxMessageBox("Memory error!");
  if (m_pMEGData) {
    m_pMEGData->setProcessing(0);
    // The run unloaded the trial held; the storing trial came back as the current one.
    m_pTrial = m_pMEGData->getTrialqv(-1);
  }
  enableRunControls(TRUE);
  // A refusal stops without a caption of its own (what refused has said so where it says anything).
  if (m_result >= 0) SetWindowText(m_lastCaption);
  return 0;
}

void CDlgSpctmMultiTrlPrcs::OnResultCheck() {
  if (!refresh()) return;
  CMDTrialqv* t = m_pMEGData->getTrialqv(m_storingTrial);
  m_pTrial = m_pMEGData->getTrialqv(-1);  // the storing trial, opened, is the current one
  if (!t) return;
  CString text, part;
  const char* names[] = {"Act", "Ctl", "Result"};
  const char* none[] = {"No active data  ", "No control data   ", "No result data   "};
  for (int layer = 0; layer < 3; ++layer) {
    if (CSpctmTrialqv* s = t->getSpctmTrial(false, layer)) {
      part.Format("%s (time: %lld freq:%lld", names[layer], static_cast<long long>(s->m_timePt),
                  static_cast<long long>(s->m_freqPt));
    } else {
      part = none[layer];
    }
    text += part;
  }
  AfxMessageBox(text);
}

void CDlgSpctmMultiTrlPrcs::OnResultClean() {
  if (!readyForTrials()) return;
  if (CMDTrialqv* t = m_pMEGData->getTrialqv(m_storingTrial)) cleanSpectra(t);
  m_pTrial = m_pMEGData->getTrialqv(-1);  // the storing trial, opened, is the current one
  UpdateData(FALSE);
}

// Lists the trials for the present trigger choice as pairs of trial index and place. For "All
// Trials" both numbers are the trial index; for a trigger class the place is the index of the
// mark, which the progress text counts by. A missing marker gives an empty list.
std::vector<CDlgSpctmMultiTrlPrcs::Walked> CDlgSpctmMultiTrlPrcs::selectedTrials(bool skipStoring) {
  std::vector<Walked> out;
  const int trials = m_pMEGData->getTotalTrial();
  if (m_triggerSelection == 0) {
    for (int i = 0; i < trials; ++i)
      if (!skipStoring || i != m_storingTrial) out.push_back({i, i});
    return out;
  }
  CMarkerManagerqv* markers = m_pMEGData->getTrigManager();
  return markedTrials(markers ? markers->getMarker(m_triggerSelection - 1, true) : nullptr, skipStoring);
}

// Marks that are missing or name a trial outside the dataset are skipped. With one trial per
// trigger, a mark is dropped when the valid mark before it lies in the same trial: marks in trials
// 2, 2 and 5 give trial 2 at place 0 and trial 5 at place 2. Without the tick, trial 2 is listed
// twice.
std::vector<CDlgSpctmMultiTrlPrcs::Walked> CDlgSpctmMultiTrlPrcs::markedTrials(CMarkerDataqv* marker,
                                                                             bool skipStoring) {
  std::vector<Walked> out;
  const int trials = m_pMEGData->getTotalTrial();
  int lastTrial = -1;
  for (INT64 m = 0; marker && m < marker->getTotalTrgMrkPts(); ++m) {
    const MarkTrigClass* mark = marker->getMarkPt(static_cast<int>(m));
    if (!mark || mark->trial < 0 || mark->trial >= trials) continue;
    const bool repeat = m_onePerTrigger && mark->trial == lastTrial;
    // Set before the storing trial is skipped, so that the comparison is made with the preceding
    // valid mark even if that one was left out.
    lastTrial = mark->trial;
    if (repeat || (skipStoring && mark->trial == m_storingTrial)) continue;
    out.push_back({mark->trial, static_cast<int>(m)});
  }
  return out;
}

void CDlgSpctmMultiTrlPrcs::OnMultiCheck() {
  if (!readyForTrials()) return;
  CWaitCursor wait;
  struct Range {
    int count = 0;
    INT64 t0 = 0, t1 = 0, f0 = 0, f1 = 0;
  } layers[3];
  const int trials = m_pMEGData->getTotalTrial();
  const bool all = m_triggerSelection == 0;
  forSelectedTrials(true, [&layers, this, trials, all](CMDTrialqv* t, int i, int) {
    if (all) progress("Check all trial spectral data...", i, trials);
    for (int layer = 0; layer < 3; ++layer) {
      CSpctmTrialqv* s = t->getSpctmTrial(false, layer);
      if (!s) continue;
      Range& r = layers[layer];
      // The first spectrum found in a layer sets both ends of the ranges; starting from the zeros
      // instead would hold each minimum at 0. Time points of 100, 80 and 120 end as 80 to 120 with
      // a count of 3.
      if (r.count == 0) {
        r.t0 = r.t1 = s->m_timePt;
        r.f0 = r.f1 = s->m_freqPt;
      }
      r.t0 = std::min(r.t0, s->m_timePt);
      r.t1 = std::max(r.t1, s->m_timePt);
      r.f0 = std::min(r.f0, s->m_freqPt);
      r.f1 = std::max(r.f1, s->m_freqPt);
      ++r.count;
    }
  });
  CString text, line;
  const char* names[] = {"Act", "Ctl", "Result"};
  for (int layer = 0; layer < 3; ++layer) {
    const Range& r = layers[layer];
    line.Format("%s:%d(time::%lld %lld, freq%lld %lld", names[layer], r.count, static_cast<long long>(r.t0),
                static_cast<long long>(r.t1), static_cast<long long>(r.f0), static_cast<long long>(r.f1));
    text += line;
  }
  AfxMessageBox(text);
}

void CDlgSpctmMultiTrlPrcs::OnMultiClean() {
  if (!readyForTrials()) return;
  CWaitCursor wait;
  const int trials = m_pMEGData->getTotalTrial();
  const bool all = m_triggerSelection == 0;
  CMarkerManagerqv* markers = m_pMEGData->getTrigManager();
  CMarkerDataqv* marker = all || !markers ? nullptr : markers->getMarker(m_triggerSelection - 1, false);
  const int marks = marker ? static_cast<int>(marker->getTotalTrgMrkPts()) : 0;
  int cleaned = 0;
  // Passing false includes the storing trial if it is among those selected, unlike in the check
  // above. The Record and Good ticks are not consulted, so the trigger choice alone decides which
  // trials lose their spectra.
  forSelectedTrials(false, [this, trials, all, marks, &cleaned](CMDTrialqv* t, int i, int k) {
    cleanSpectra(t);
    ++cleaned;
    if (all) {
      progress("Clean all trial spectral data...", i, trials);
    } else {
      CString line;
      line.Format("Clean trial spectrum(%d", cleaned);
      progress(line, k, marks);
    }
  });
}
