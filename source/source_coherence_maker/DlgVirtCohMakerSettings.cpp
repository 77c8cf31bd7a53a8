// The coherence makers' settings dialogs: templates, the settings to and from the makers, the
// trial list, and the run on a worker thread. A run works on a copy of the maker's settings;
// what it makes joins the trials' sets on this thread, and its end arrives as a message.
#include "source/source_coherence_maker/DlgVirtCohMakerSettings.h"

#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/basic/MathBasic.h"
#include "source/source_coherence_maker/VirtSrcCohMaker.h"
#include "ui/SettingsDialogParts.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "afx/MessageBox.h"

#include <functional>
#include <optional>

namespace {

using afxui::Control;
using B = CDlgVirtCohMakerSettings;
using S = CDlgVirtSpctmCohMakerSettings;
using W = CDlgVirtWaveCohMakerSettings;

constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY;

// A namespace-scope object, constructed at start-up, so the template is registered before a dialog
// with this ID is made. MFC's data exchange finds controls by ID, so what DoDataExchange binds in
// the base and in the spectral dialog needs an entry here. Step is read-only because it is shown
// and written back but not edited, and Stop starts disabled since nothing runs yet.
const afxui::DialogTemplateRegistration registerSpctm({
    .id = S::IDD,
    .caption = "Settings for Computing  Virtual Spectral Coherence",
    .cx = 300,
    .cy = 196,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::Text, "Tral Trigger", 10, 12, 50, 8},
        {B::IDC_TRIAL_TRIGGER, Control::DropDownList, "", 64, 10, 100, 120, WS_VSCROLL},
        {B::IDC_MULTI_TRIAL, Control::CheckBox, "Multi-trial Results", 172, 11, 76, 10, WS_DISABLED},
        {B::IDC_RESULT_TRIAL, Control::DropDownList, "", 172, 24, 116, 120, WS_VSCROLL | WS_DISABLED},
        {IDC_STATIC, Control::Text, "Coh Type", 10, 32, 50, 8},
        {S::IDC_COH_TYPE, Control::DropDownList, "", 64, 30, 100, 80, WS_VSCROLL},
        {IDC_STATIC, Control::Text, "Data Type", 10, 50, 50, 8},
        {S::IDC_DATA_TYPE, Control::DropDownList, "", 64, 48, 100, 80, WS_VSCROLL},
        {S::IDC_CROSS_FREQUENCY, Control::CheckBox, "Cross-Frequency", 172, 49, 76, 10},
        {IDC_STATIC, Control::Text, "Total Virtual Spectrums", 10, 72, 90, 8},
        {B::IDC_TOTAL_SENSORS, Control::Edit, "", 104, 70, 50, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Avialbe Frequency Bands", 160, 72, 84, 8},
        {S::IDC_BANDS, Control::Edit, "", 246, 70, 44, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Total Source Coherence", 10, 90, 90, 8},
        {B::IDC_TOTAL_COHERENCE, Control::Edit, "", 104, 88, 50, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Spectral Size", 160, 90, 84, 8},
        {S::IDC_SPECTRAL_SIZE, Control::Edit, "", 246, 88, 44, 14, kReadOnly},
        {IDC_STATIC, Control::GroupBox, "Sliding(Moving) Window Settings", 7, 108, 286, 44},
        {IDC_STATIC, Control::Text, "Window", 14, 120, 50, 8},
        {B::IDC_WINDOW, Control::Edit, "", 14, 131, 50, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Time Delay", 70, 120, 50, 8},
        {B::IDC_DELAY, Control::Edit, "", 70, 131, 50, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Step", 126, 120, 50, 8},
        {B::IDC_STEP, Control::Edit, "", 126, 131, 50, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Coh Slices", 182, 120, 50, 8},
        {B::IDC_SLICES, Control::Edit, "", 182, 131, 50, 14, kReadOnly},
        {B::IDC_SETUP, Control::PushButton, "Advanced Set.", 7, 172, 60, 14, WS_DISABLED},
        {B::IDC_START, Control::DefPushButton, "Start", 130, 172, 50, 14},
        {B::IDC_STOP, Control::PushButton, "Stop", 186, 172, 50, 14, WS_DISABLED},
        {IDOK, Control::PushButton, "Exit", 242, 172, 50, 14},
    }});

// Uses the base dialog's IDs for the shared controls, so the base class can bind and handle them
// in either dialog. The Exit button carries IDOK and therefore ends up in OnOK, which hides the
// window.
const afxui::DialogTemplateRegistration registerWave({
    .id = W::IDD,
    .caption = "Settings for Computing  Virtual Wave Coherence",
    .cx = 300,
    .cy = 176,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::Text, "Tral Trigger", 10, 12, 50, 8},
        {B::IDC_TRIAL_TRIGGER, Control::DropDownList, "", 64, 10, 100, 120, WS_VSCROLL},
        {B::IDC_MULTI_TRIAL, Control::CheckBox, "Multi-trial Results", 172, 11, 76, 10, WS_DISABLED},
        {B::IDC_RESULT_TRIAL, Control::DropDownList, "", 172, 24, 116, 120, WS_VSCROLL | WS_DISABLED},
        {IDC_STATIC, Control::Text, "Coh Type", 10, 32, 50, 8},
        {W::IDC_COH_TYPE, Control::DropDownList, "", 64, 30, 100, 80, WS_VSCROLL},
        {IDC_STATIC, Control::Text, "VS Package ID", 172, 44, 56, 8},
        {W::IDC_PACKAGE, Control::Edit, "", 232, 42, 56, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Total Virtual Waves", 10, 54, 90, 8},
        {B::IDC_TOTAL_SENSORS, Control::Edit, "", 104, 52, 50, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Total Source Coherence", 10, 72, 90, 8},
        {B::IDC_TOTAL_COHERENCE, Control::Edit, "", 104, 70, 50, 14, kReadOnly},
        {IDC_STATIC, Control::GroupBox, "Sliding(Moving) Window Settings", 7, 90, 286, 44},
        {IDC_STATIC, Control::Text, "Wave Size", 14, 102, 50, 8},
        {W::IDC_WAVE_SIZE, Control::Edit, "", 14, 113, 50, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Window", 70, 102, 50, 8},
        {B::IDC_WINDOW, Control::Edit, "", 70, 113, 50, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Time Delay", 126, 102, 50, 8},
        {B::IDC_DELAY, Control::Edit, "", 126, 113, 50, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Step", 182, 102, 50, 8},
        {B::IDC_STEP, Control::Edit, "", 182, 113, 50, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Coh Slice", 238, 102, 50, 8},
        {B::IDC_SLICES, Control::Edit, "", 238, 113, 50, 14, kReadOnly},
        {W::IDC_UPDATE, Control::PushButton, "Update", 7, 152, 40, 14},
        {W::IDC_CHECK, Control::PushButton, "Check...", 50, 152, 40, 14},
        {W::IDC_VW_MANAGER, Control::PushButton, "VW Manager", 93, 152, 50, 14},
        {B::IDC_SETUP, Control::PushButton, "Setup...", 146, 152, 40, 14},
        {B::IDC_START, Control::DefPushButton, "Start", 189, 152, 32, 14},
        {B::IDC_STOP, Control::PushButton, "Stop", 224, 152, 32, 14, WS_DISABLED},
        {IDOK, Control::PushButton, "Exit", 259, 152, 34, 14},
    }});

// The order is part of the setting: the list index is stored as the maker's dataType, so "Imaging"
// is 1.
const char* const kDataTypes[3] = {"Real", "Imaging", "RealImagX"};

// An index outside the list clears the selection, so a code without an entry shows as blank
// instead of as a wrong choice.
void selectIfListed(CComboBox& list, int index) {
  if (index >= 0 && index < list.GetCount()) list.SetCurSel(index);
  else list.SetCurSel(-1);
}


// The workers' body: the maker's trial choice; 1 without a maker, else 0.
template <class Maker>
UINT runMaker(LPVOID maker, int* result) {
  // A void pointer may be cast back only to the type it was made from, so callers must pass a
  // CVirtCohMakerState pointer. The second cast then goes down to the maker and adjusts the
  // address if the base does not sit at its start.
  auto* m = static_cast<Maker*>(static_cast<CVirtCohMakerState*>(maker));
  if (!m) return 1;
  // The run's own result goes out through the pointer; the returned value just says whether there
  // was a maker.
  const int r = m->cmpSrcCoh4Dataset();
  if (result) *result = r;
  return 0;
}

// A copy of the maker's settings for a run.
template <class Maker, class Complete>
std::shared_ptr<CVirtCohMakerState> jobOf(const Complete* maker) {
  // Copies the Maker part of the object, so changes the run makes to its own members do not touch
  // the dialog's maker. OnRunDone carries the few fields back that have to return.
  if (!maker) return nullptr;
  return std::make_shared<Maker>(static_cast<const Maker&>(*maker));
}

}  // namespace

// ---- What both dialogs do ----

IMPLEMENT_DYNAMIC(CDlgVirtCohMakerSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgVirtCohMakerSettings, CDialogEx)
  ON_BN_CLICKED(B::IDC_START, &B::OnStart)
  ON_BN_CLICKED(B::IDC_STOP, &B::OnStop)
  ON_CBN_SELCHANGE(B::IDC_TRIAL_TRIGGER, &B::OnTrialTrigger)
  ON_EN_CHANGE(B::IDC_WINDOW, &B::OnChangeWindowDelay)
  ON_EN_CHANGE(B::IDC_DELAY, &B::OnChangeWindowDelay)
  ON_MESSAGE(kVirtCohProgressMessage, &B::OnProgress)
  ON_MESSAGE(kVirtCohDoneMessage, &B::OnRunDone)
  ON_MESSAGE(kVirtCohRunOnUiMessage, &B::OnRunOnUi)
END_MESSAGE_MAP()

CDlgVirtCohMakerSettings::CDlgVirtCohMakerSettings(UINT templateId, CString scanText)
    : CDialogEx(templateId, nullptr), m_scanText(scanText) {}

// Here the derived part of the dialog is already gone, and with it the runJob the worker calls.
// The concrete dialogs therefore stop the worker in their own destructors first, and this call
// then has no run left to end.
CDlgVirtCohMakerSettings::~CDlgVirtCohMakerSettings() { stopAndWait(); }

void CDlgVirtCohMakerSettings::stopAndWait() {
  // Set before waiting, so that a message handled in the meantime is turned away by the handlers
  // below. The order after it matters too: the worker uses the trials through a plain pointer, so
  // they may be released only once it has ended.
  m_closing = true;
  if (m_job) m_job->requestStop();
  m_worker.wait();
  m_workerTrials.reset();  // the dataset is free again; its current trial stays
}

// Binds what both dialogs share; the derived versions call this first and add their own controls.
// A number that cannot be read makes the exchange fail, which is how storeSettings notices bad
// input.
void CDlgVirtCohMakerSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TRIAL_TRIGGER, m_comboTrialTrigger);
  DDX_Control(pDX, IDC_START, m_btnStart);
  DDX_Control(pDX, IDC_STOP, m_btnStop);
  DDX_Text(pDX, IDC_TOTAL_SENSORS, m_nTotalSensors);
  DDX_Text(pDX, IDC_TOTAL_COHERENCE, m_nTotalCoherence);
  DDX_Text(pDX, IDC_WINDOW, m_nWindow);
  DDX_Text(pDX, IDC_DELAY, m_nDelay);
  DDX_Text(pDX, IDC_STEP, m_nStep);
  DDX_Text(pDX, IDC_SLICES, m_nSlices);
}

BOOL CDlgVirtCohMakerSettings::exchange(BOOL saveAndValidate) {
  return settingsparts::exchange(*this, m_bExchanging, saveAndValidate);
}

BOOL CDlgVirtCohMakerSettings::OnInitDialog() {
  // The base call writes the edit fields, and writing an edit field sends EN_CHANGE. The flag
  // makes OnChangeWindowDelay ignore those, since it would otherwise store half-loaded settings
  // into the maker.
  m_bExchanging = true;
  CDialogEx::OnInitDialog();
  m_bExchanging = false;
  fillLists();
  // Set last, because until the lists are filled a change of window or delay must not reach the
  // maker.
  m_bInitialised = true;
  return TRUE;
}

// The caption is set at the end because loadSettings writes m_scanText into it. A stopped run
// keeps its last progress text, while one that ran to its end gets the dialog's closing caption.
void CDlgVirtCohMakerSettings::runEnded(int result, bool stopped) {
  const CString kept = m_scanText;
  loadSettings();
  enableInputs(true);
  SetWindowText(stopped ? kept : endCaption(result));
}

// Does nothing during a run, so the dialog stays up until the worker is done. It hides the window
// without calling the base, which would end the dialog; the object and its settings live on for
// the next showing.
void CDlgVirtCohMakerSettings::OnOK() {
  if (isRunning()) return;
  storeSettings();
  ShowWindow(SW_HIDE);
}

// Closing by Escape or the title bar stores the settings too; there is no way to leave without
// keeping the edits.
void CDlgVirtCohMakerSettings::OnCancel() { OnOK(); }

void CDlgVirtCohMakerSettings::fillTrialList() {
  CVirtCohMakerState* maker = makerState();
  m_comboTrialTrigger.ResetContent();
  CMEGDataqv* data = maker ? maker->megData : nullptr;
  if (!data) {
    AfxMessageBox("No data for computing source coherence!?");
    return;
  }
  // The order of entries is a code used by OnTrialTrigger: 0 is the current trial, 1 is all
  // trials, and marker classes start at 2.
  m_comboTrialTrigger.AddString("Current");
  m_comboTrialTrigger.AddString("All Trials");
  CMarkerManagerqv* markers = data->getTrigManager();
  const int classes = markers ? markers->getTotalMarkqv() : 0;
  // A missing class still gets an empty entry, since skipping it would shift the classes after it
  // away from their index.
  for (int i = 0; i < classes; ++i) {
    CMarkerDataqv* cls = markers->getMarker(i, false);
    m_comboTrialTrigger.AddString(cls ? cls->getName() : CString());
  }
  // The marker list may have become shorter since the index was stored. With 3 classes the entries
  // run from 0 to 4, so a stored 7 becomes 4.
  maker->trialListIdx = std::clamp(maker->trialListIdx, 0, classes + 1);
  m_nTrialList = maker->trialListIdx;
  m_comboTrialTrigger.SetCurSel(m_nTrialList);
}

void CDlgVirtCohMakerSettings::OnTrialTrigger() {
  CWaitCursor wait;
  // Takes the typed numbers into the members first, because the exchange at the end writes the
  // members back over the fields.
  exchange(TRUE);
  CVirtCohMakerState* maker = makerState();
  if (!maker || !updateMaker() || m_comboTrialTrigger.GetCount() < 1) return;
  const int selected = m_comboTrialTrigger.GetCurSel();
  if (selected >= 0) maker->trialListIdx = selected;
  // With no data, or with a trial count under 2, there is nothing to choose between, so the choice
  // falls back to the current trial.
  int recorded = 0, virtualTrials = 0;
  if (!maker->megData || maker->megData->getTrialRecordVirtual(recorded, virtualTrials, 0) < 2)
    maker->trialListIdx = 0;
  maker->markerClass = nullptr;
  // Entries 0 and 1 are the trial choice itself. Higher ones become choice 2 plus a marker class:
  // entry 4 is class 4 - 2 = 2. The class was cleared above, so an old one cannot remain when the
  // choice changes.
  if (maker->trialListIdx <= 1) {
    maker->trialChoice = maker->trialListIdx;
  } else {
    maker->trialChoice = 2;
    // The data pointer cannot be null here, because without data the index was set to 0 above.
    CMarkerManagerqv* markers = maker->megData->getTrigManager();
    maker->markerClass = markers ? markers->getMarker(maker->trialListIdx - 2, false) : nullptr;
  }
  m_nTrialList = maker->trialListIdx;
  m_comboTrialTrigger.SetCurSel(m_nTrialList);
  exchange(FALSE);
}

// Storing and loading again makes the slice count follow the typed window and delay. Loading
// writes these same fields, so without the exchange flag the handler would call itself.
void CDlgVirtCohMakerSettings::OnChangeWindowDelay() {
  if (!m_bInitialised || m_bExchanging || isRunning()) return;
  storeSettings();
  loadSettings();
}

// Start and Stop are set opposite to each other from the maker's idle flag. The trial list is
// rebuilt each time, as the marker classes may have changed since the last showing.
void CDlgVirtCohMakerSettings::showMakerState() {
  if (CVirtCohMakerState* maker = makerState()) {
    const bool idle = maker->idle.load() != 0;
    m_btnStart.EnableWindow(idle);
    m_btnStop.EnableWindow(!idle);
  }
  fillTrialList();
}

void CDlgVirtCohMakerSettings::enableInputs(bool enable) {
  // Nothing that changes the maker may be used while it runs; the controls without a function
  // stay as they are.
  settingsparts::enableInputs(*this, enable, m_btnStop, {IDC_MULTI_TRIAL, IDC_RESULT_TRIAL, IDC_SETUP});
}

// Runs on the window's thread: takes a copy of the maker, locks the inputs, marks the maker busy
// and starts the worker. The state has to be complete before the worker starts, because OnRunDone
// ignores the end message unless m_running is set.
bool CDlgVirtCohMakerSettings::startRun() {
  CVirtCohMakerState* maker = makerState();
  if (!maker || isRunning()) return false;
  std::shared_ptr<CVirtCohMakerState> job = newJob();
  if (!job) return false;
  // The copy may carry a stop request from an earlier run, which would end this one at once.
  job->stopRequest.store(0);
  job->infoWnd = this;
  enableInputs(false);
  maker->idle.store(0);
  SetWindowText("Preparing for computing source coherence, please wait...");
  m_job = job;
  m_running = true;
  m_result.store(0);
  // With a list of datasets the trials come from its session -1, otherwise from the single
  // dataset; a run without either goes on without a trial binding.
  CMEGDataqv* data = job->megDataSets ? job->megDataSets->getSessionData(-1) : job->megData;
  if (data) m_workerTrials = std::make_unique<CMEGData::CWorkerTrials>(*data);
  CMEGData::CWorkerTrials* trials = m_workerTrials.get();
  // The lambda holds the job by shared pointer, so the copy outlives m_job being cleared. The
  // trials are held by plain pointer and stay owned by the dialog, which releases them after
  // waiting for the worker.
  const bool started = m_worker.start(GetSafeHwnd(), kVirtCohDoneMessage, [this, job, trials] {
    // Made on the worker thread and kept until the lambda returns, so the binding covers the whole
    // run. It is optional because there may be no trials to bind.
    std::optional<CMEGData::CWorkerTrials::CBinding> reading;
    if (trials) reading.emplace(*trials);
    m_result.store(runJob(*job));
  });
  // Without a worker no end message will come, so what was set up above is undone here; otherwise
  // the dialog would stay locked.
  if (!started) {
    m_workerTrials.reset();
    m_job.reset();
    m_running = false;
    maker->idle.store(1);
    enableInputs(true);
  }
  return started;
}

void CDlgVirtCohMakerSettings::OnStart() {
  CWaitCursor wait;
  // A field that cannot be read stops the start, so a run does not begin with numbers other than
  // those shown.
  if (isRunning() || !storeSettings()) return;
  startRun();
}

// Just asks the run to stop and returns. The inputs stay locked and the job stays in place until
// the worker has left its work and OnRunDone arrives.
void CDlgVirtCohMakerSettings::OnStop() {
  if (CVirtCohMakerState* maker = makerState()) maker->idle.store(1);
  if (m_job) m_job->requestStop();
}

LRESULT CDlgVirtCohMakerSettings::OnProgress(WPARAM, LPARAM text) {
  // The sender hands over a CString from the heap. Taking ownership first frees it even when the
  // text is then ignored because the dialog is closing or has no maker.
  std::unique_ptr<CString> caption(reinterpret_cast<CString*>(text));
  if (caption && !m_closing && makerState()) {
    // Kept as well as shown, because loadSettings restores the caption from it and a stopped run
    // ends with it.
    m_scanText = *caption;
    SetWindowText(m_scanText);
  }
  return 0;
}

LRESULT CDlgVirtCohMakerSettings::OnRunDone(WPARAM, LPARAM) {
  // Turns away an end message when no run is registered or the dialog is closing, in which case
  // stopAndWait does the clean-up.
  if (!m_running || m_closing) return 0;
  m_worker.wait();  // the work has returned; its thread ends at once
  // The trial the run left current becomes the dataset's, here.
  if (m_workerTrials) m_workerTrials->finish();
  m_workerTrials.reset();
  // Moved out so that the dialog has no job any more, while the local pointer keeps the copy alive
  // for the reads below.
  std::shared_ptr<CVirtCohMakerState> job = std::move(m_job);
  m_running = false;
  const bool stopped = job && job->stopped();
  if (CVirtCohMakerState* maker = makerState(); maker && job) {
    // Brings back the trial choice, the trial counters and the package ID. The maker's other
    // settings stay as they were when the run began.
    maker->trialChoice = job->trialChoice;
    maker->totalTrl = job->totalTrl;
    maker->crntTrl = job->crntTrl;
    maker->vsPkgID = job->vsPkgID;
    maker->idle.store(1);
  }
  // Comes last, since reloading the settings sets Start and Stop from the idle flag written just
  // above.
  runEnded(m_result.load(), stopped);
  return 0;
}

// Runs a piece of the worker's work on the window's thread. The function object stays the sender's
// and is not freed here, so the sender must keep it alive until the message has been handled. It
// gets 1 if the work was run and 0 if it was refused.
LRESULT CDlgVirtCohMakerSettings::OnRunOnUi(WPARAM, LPARAM work) {
  // A dialog on its way out takes nothing more into the trials.
  if (m_closing || !work) return 0;
  (*reinterpret_cast<std::function<void()>*>(work))();
  return 1;
}

// ---- What each dialog does with its own maker ----

template <class Maker, class Job>
CVirtCohMakerState* CDlgVirtCohMakerSettingsOf<Maker, Job>::makerState() const {
  return m_pMaker;
}

template <class Maker, class Job>
int CDlgVirtCohMakerSettingsOf<Maker, Job>::updateMaker() {
  // The 0 without a maker makes OnTrialTrigger leave without changing anything.
  return m_pMaker ? m_pMaker->updateMEGData() : 0;
}

template <class Maker, class Job>
std::shared_ptr<CVirtCohMakerState> CDlgVirtCohMakerSettingsOf<Maker, Job>::newJob() const {
  return jobOf<Job>(m_pMaker);
}

template <class Maker, class Job>
int CDlgVirtCohMakerSettingsOf<Maker, Job>::runJob(CVirtCohMakerState& job) {
  // Stays 0 if the run does not deliver a result, which the wave dialog shows as an error.
  int result = 0;
  runMaker<Job>(&job, &result);
  return result;
}

template <class Maker, class Job>
void CDlgVirtCohMakerSettingsOf<Maker, Job>::fillCohTypes(std::initializer_list<const char*> names) {
  // Appends without clearing, which works because OnInitDialog fills the lists once per window.
  // The order of the names decides which code an entry stands for.
  for (const char* t : names) m_comboCohType.AddString(t);
  selectIfListed(m_comboCohType, m_nCohType);
}

template <class Maker, class Job>
void CDlgVirtCohMakerSettingsOf<Maker, Job>::OnCohType() {
  // An empty selection reads as -1 and is ignored, so the last valid choice remains.
  if (m_comboCohType.GetCount() > 0 && m_comboCohType.GetCurSel() >= 0) m_nCohType = m_comboCohType.GetCurSel();
}

// The member functions of the template are defined in this source file, so other sources can link
// to them only through these instantiations. A dialog for a further pair of makers needs a line of
// its own here.
template class CDlgVirtCohMakerSettingsOf<CVirtSpctmCohMakerqv, CVirtSpctmCohMaker04Dataset>;
template class CDlgVirtCohMakerSettingsOf<CVirtWaveSrcCohMakerqv, CVirtWaveSrcCohMaker04Dataset>;

// ---- The spectral dialog ----

CDlgVirtSpctmCohMakerSettings* CDlgVirtSpctmCohMakerSettings::s_current = nullptr;

IMPLEMENT_DYNAMIC(CDlgVirtSpctmCohMakerSettings, CDlgVirtCohMakerSettings)

BEGIN_MESSAGE_MAP(CDlgVirtSpctmCohMakerSettings, CDlgVirtCohMakerSettings)
  ON_CBN_SELCHANGE(S::IDC_COH_TYPE, &S::OnCohType)
  ON_CBN_SELCHANGE(S::IDC_DATA_TYPE, &S::OnDataType)
  ON_BN_CLICKED(S::IDC_CROSS_FREQUENCY, &S::OnCrossFrequency)
END_MESSAGE_MAP()

CDlgVirtSpctmCohMakerSettings::CDlgVirtSpctmCohMakerSettings()
    : CDlgVirtCohMakerSettingsOf(IDD, "Settings for computing source-coherence with virtual spectrums") {}

CDlgVirtSpctmCohMakerSettings::~CDlgVirtSpctmCohMakerSettings() {
  // Has to come before the derived part is destroyed: the worker calls runJob through this object,
  // and that override no longer exists once the base destructor runs.
  stopAndWait();
  // Cleared only if it points to this dialog, so that destroying an older one does not drop a
  // newer one.
  if (s_current == this) s_current = nullptr;
}

// The spectral maker's codes run against the list order: entry 0 is 9 and entry 1 is 8. An entry
// other than 1 is taken as 9.
int CDlgVirtSpctmCohMakerSettings::cohTypeOfEntry(int entry) { return entry == 1 ? 8 : 9; }

// The reverse mapping gives -1 for a code that is not listed. The list then shows no selection,
// and storeSettings skips the type, so the maker keeps its code.
int CDlgVirtSpctmCohMakerSettings::entryOfCohType(int code) { return code == 9 ? 0 : code == 8 ? 1 : -1; }

void CDlgVirtSpctmCohMakerSettings::DoDataExchange(CDataExchange* pDX) {
  CDlgVirtCohMakerSettings::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_COH_TYPE, m_comboCohType);
  DDX_Control(pDX, IDC_DATA_TYPE, m_comboDataType);
  DDX_Check(pDX, IDC_CROSS_FREQUENCY, m_nCrossFreq);
  DDX_Text(pDX, IDC_BANDS, m_nBands);
  DDX_Text(pDX, IDC_SPECTRAL_SIZE, m_nSpectralSize);
}

void CDlgVirtSpctmCohMakerSettings::fillLists() {
  fillCohTypes({"Correlation", "Coverence"});
  for (const char* t : kDataTypes) m_comboDataType.AddString(t);
  selectIfListed(m_comboDataType, m_nDataType);
}

int CDlgVirtSpctmCohMakerSettings::loadSettings() {
  SetWindowText(m_scanText);
  if (m_pMaker) {
    CVirtSpctmCohMakerqv& m = *m_pMaker;
    // Called before virtFace is looked at, since the update may change it. Without a face the
    // sensor, band and size numbers keep their last values.
    m.updateMEGData();
    if (m.virtFace) {
      m_nTotalSensors = m.virtFace->getTotalVirtChnlSpctm();
      m_nBands = m.virtFace->getMinFreqBands();
      m_nSpectralSize = m.virtFace->getMinSample();
    }
    m_nWindow = m.cohWnd;
    m_nStep = m.cohStep;
    m_nDelay = m.cohDelay;
    m_nSlices = virtCohValueCount(m_nSpectralSize, m_nWindow, m_nStep, m_nDelay);
    // The number of sensor pairs counts once per frequency band, so 3 bands give three times the
    // count of one.
    m_nTotalCoherence = CMMathMisc::getSquareMtxUpTrgSz(m_nTotalSensors) * m_nBands;
    m_nCohType = entryOfCohType(m.cohType);
    m_nDataType = m.dataType;
    m_nCrossFreq = m.crossFreq;
  }
  showMakerState();
  selectIfListed(m_comboCohType, m_nCohType);
  selectIfListed(m_comboDataType, m_nDataType);
  // Comes last, when the members are final; it writes them to the fields in one go, with the
  // change handler held off.
  exchange(FALSE);
  return 1;
}

int CDlgVirtSpctmCohMakerSettings::storeSettings() {
  // If a field cannot be read, the maker is left untouched as a whole instead of getting part of
  // the new settings.
  if (!exchange(TRUE)) return 0;
  if (m_pMaker) {
    CVirtSpctmCohMakerqv& m = *m_pMaker;
    if (m_nCohType >= 0) m.cohType = cohTypeOfEntry(m_nCohType);
    m.dataType = m_nDataType;
    m.cohWnd = m_nWindow;
    m.cohDelay = m_nDelay;
    m.cohStep = m_nStep;
    // Makes this dialog the window the maker reports to.
    m.infoWnd = this;
  }
  return 1;
}

void CDlgVirtSpctmCohMakerSettings::OnDataType() {
  if (m_comboDataType.GetCount() > 0 && m_comboDataType.GetCurSel() >= 0) m_nDataType = m_comboDataType.GetCurSel();
}

void CDlgVirtSpctmCohMakerSettings::OnCrossFrequency() { exchange(TRUE); }

// The result is not looked at here, unlike in the wave dialog: the caption is the same for either
// outcome.
CString CDlgVirtSpctmCohMakerSettings::endCaption(int) const { return "Virtual channel computing is done!"; }

UINT virtSpctmCohThread(LPVOID maker, int* result) { return runMaker<CVirtSpctmCohMaker04Dataset>(maker, result); }

// ---- The wave dialog ----

CDlgVirtWaveCohMakerSettings* CDlgVirtWaveCohMakerSettings::s_current = nullptr;

IMPLEMENT_DYNAMIC(CDlgVirtWaveCohMakerSettings, CDlgVirtCohMakerSettings)

BEGIN_MESSAGE_MAP(CDlgVirtWaveCohMakerSettings, CDlgVirtCohMakerSettings)
  ON_CBN_SELCHANGE(W::IDC_COH_TYPE, &W::OnCohType)
  ON_BN_CLICKED(W::IDC_UPDATE, &W::OnUpdate)
  ON_BN_CLICKED(W::IDC_CHECK, &W::OnCheck)
  ON_BN_CLICKED(W::IDC_VW_MANAGER, &W::OnVwManager)
END_MESSAGE_MAP()

CDlgVirtWaveCohMakerSettings::CDlgVirtWaveCohMakerSettings()
    : CDlgVirtCohMakerSettingsOf(IDD, "Settings for computing source-coherence with virtual waves") {}

CDlgVirtWaveCohMakerSettings::~CDlgVirtWaveCohMakerSettings() {
  stopAndWait();
  if (s_current == this) s_current = nullptr;
}

void CDlgVirtWaveCohMakerSettings::DoDataExchange(CDataExchange* pDX) {
  CDlgVirtCohMakerSettings::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_COH_TYPE, m_comboCohType);
  DDX_Text(pDX, IDC_WAVE_SIZE, m_nWaveSize);
  DDX_Text(pDX, IDC_PACKAGE, m_nPackage);
}

// Here the list index is the maker's code itself, so loading and storing need no translation as in
// the spectral dialog. Changing the order of the names would change the meaning of stored
// settings.
void CDlgVirtWaveCohMakerSettings::fillLists() { fillCohTypes({"Correlation", "Covariance"}); }

int CDlgVirtWaveCohMakerSettings::loadSettings() {
  SetWindowText(m_scanText);
  if (m_pMaker) {
    CVirtWaveSrcCohMakerqv& m = *m_pMaker;
    m.updateMEGData();
    m_nPackage = m.vsPkgID;
    if (m.virtFace) {
      m_nWaveSize = m.virtFace->getMinSample(0);
      m_nTotalSensors = m.virtFace->getTotalSns();
    }
    m_nWindow = m.cohWnd;
    m_nStep = m.cohStep;
    m_nDelay = m.cohDelay;
    // The slice count is worked out only from a positive wave size, step and window.
    if (m_nWaveSize > 0 && m_nStep > 0 && m_nWindow > 0)
      m_nSlices = virtCohValueCount(m_nWaveSize, m_nWindow, m_nStep, m_nDelay);
    else
      m_nWaveSize = 0;
    // Waves have no frequency bands, so the pair count is the total.
    m_nTotalCoherence = CMMathMisc::getSquareMtxUpTrgSz(m_nTotalSensors);
    m_nCohType = m.cohType;
  }
  showMakerState();
  selectIfListed(m_comboCohType, m_nCohType);
  exchange(FALSE);
  return 1;
}

int CDlgVirtWaveCohMakerSettings::storeSettings() {
  if (!exchange(TRUE)) return 0;
  if (m_pMaker) {
    CVirtWaveSrcCohMakerqv& m = *m_pMaker;
    m.setCohType(m_nCohType);
    m.cohWnd = m_nWindow;
    m.cohDelay = m_nDelay;
    m.cohStep = m_nStep;
    m.vsPkgID = m_nPackage;
    m.infoWnd = this;
  }
  return 1;
}

void CDlgVirtWaveCohMakerSettings::OnUpdate() {
  exchange(TRUE);
  loadSettings();
}

void CDlgVirtWaveCohMakerSettings::OnCheck() { storeSettings(); }

void CDlgVirtWaveCohMakerSettings::OnVwManager() {
  // The face is tested after the update, which may be what provides it, and the tests stop at the
  // first that fails.
  if (!m_pMaker || !m_pMaker->updateMEGData() || !m_pMaker->virtFace) return;
  m_pMaker->virtFace->showDlgVirtWaveManager(this);
}

CString CDlgVirtWaveCohMakerSettings::endCaption(int result) const {
  return result ? "Virtual wave computing has been done successfully!" : "Virtual wave computing met error!";
}

// Entry point for running a maker without the dialog's worker. As with the spectral one, the
// pointer must have been made from a CVirtCohMakerState pointer, and result may be null if it is
// not wanted.
UINT virtWaveCohThread(LPVOID maker, int* result) { return runMaker<CVirtWaveSrcCohMaker04Dataset>(maker, result); }
