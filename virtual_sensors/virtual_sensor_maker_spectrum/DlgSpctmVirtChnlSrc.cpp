// The dialog of the virtual spectrum maker from sensor spectra: its template, the data and control
// refresh, the position edits, and the run on a worker thread whose progress and end come back as
// posted messages.
#include "virtual_sensors/virtual_sensor_maker_spectrum/DlgSpctmVirtChnlSrc.h"
#include "afxui/Ui.h"

#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/volumetric_localize_frame/VolumScanTrialSelect.h"
#include "ui/3DSelect.h"
#include "ui/SettingsDialogParts.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/MEGMakerVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/VirtSnsPositions.h"

#include <algorithm>
#include <functional>

// Each row gives the id, the kind, the text, then x, y, width and height in dialog units, and
// optional style bits. The position list, for example, starts at 7, 172 and is 429 x 100, so it
// ends at y 272, above the button row at 280 and inside the 443 x 301 dialog.
const std::vector<afxui::DialogControl>& virtChnlSrcControls() {
  using D = CDlgSpctmVirtChnlSrc;
  using afxui::Control;
  constexpr DWORD kEdit = ES_AUTOHSCROLL;
  // Static because callers get a reference to it; it is built on the first call and lives until
  // the program ends.
  static const std::vector<afxui::DialogControl> controls = {
      {IDC_STATIC, Control::Text, "Trial Trig", 7, 9, 36, 8},
      {D::IDC_TRIAL_TRIGGER, Control::DropDownList, "", 45, 7, 90, 100, WS_VSCROLL},
      {IDC_STATIC, Control::Text, "Spctm Class", 142, 9, 42, 8},
      {D::IDC_SPECTRUM_KIND, Control::DropDownList, "", 186, 7, 60, 100, WS_VSCROLL},
      {D::IDC_GOOD_SENSOR, Control::CheckBox, "Good Sensor", 7, 26, 56, 10},
      {D::IDC_VISIBLE_SENSOR, Control::CheckBox, "Visible Sensor", 66, 26, 62, 10},
      {D::IDC_MEG_SENSOR, Control::CheckBox, "MEG Sensor", 131, 26, 56, 10},
      {D::IDC_GOOD_TRIAL, Control::CheckBox, "Good Trial", 190, 26, 56, 10},
      {IDC_STATIC, Control::Text, "Time", 7, 56, 30, 8},
      {IDC_STATIC, Control::Text, "Start", 45, 42, 40, 8},
      {IDC_STATIC, Control::Text, "End", 95, 42, 40, 8},
      {D::IDC_TIME_START, Control::Edit, "", 45, 53, 45, 14, kEdit},
      {D::IDC_TIME_END, Control::Edit, "", 95, 53, 45, 14, kEdit},
      {IDC_STATIC, Control::Text, "Frequency", 7, 74, 36, 8},
      {D::IDC_FREQ_START, Control::Edit, "", 45, 71, 45, 14, kEdit},
      {D::IDC_FREQ_END, Control::Edit, "", 95, 71, 45, 14, kEdit},
      {D::IDC_SELECT_ALL, Control::PushButton, "Select All...", 150, 53, 52, 14},
      {D::IDC_GET_ACTIVE, Control::PushButton, "Get Active...", 150, 71, 52, 14},
      {D::IDC_SET_ALGORITHM, Control::PushButton, "Set Algorithm", 256, 7, 56, 14},
      {D::IDC_ALGORITHM, Control::DropDownList, "", 316, 7, 60, 100, WS_VSCROLL},
      {IDC_STATIC, Control::Text, "Source Name", 256, 28, 46, 8},
      {D::IDC_SOURCE_NAME, Control::Edit, "", 304, 25, 72, 14, kEdit},
      {D::IDC_DELETE, Control::PushButton, "Delete", 382, 7, 54, 14},
      {D::IDC_EDIT, Control::PushButton, "Edit", 382, 25, 54, 14},
      {IDC_STATIC, Control::GroupBox, "Grid", 7, 92, 290, 74},
      {IDC_STATIC, Control::Text, "Start Point", 70, 102, 50, 8},
      {IDC_STATIC, Control::Text, "End Point", 126, 102, 50, 8},
      {IDC_STATIC, Control::Text, "Resolution", 182, 102, 50, 8},
      {IDC_STATIC, Control::Text, "X (Sagittal)", 14, 115, 52, 8},
      {D::IDC_GRID_X_START, Control::Edit, "", 70, 112, 50, 14, kEdit},
      {D::IDC_GRID_X_END, Control::Edit, "", 126, 112, 50, 14, kEdit},
      {D::IDC_GRID_STEP, Control::Edit, "", 182, 112, 50, 14, kEdit},
      {IDC_STATIC, Control::Text, "Y (Axial)", 14, 132, 52, 8},
      {D::IDC_GRID_Y_START, Control::Edit, "", 70, 129, 50, 14, kEdit},
      {D::IDC_GRID_Y_END, Control::Edit, "", 126, 129, 50, 14, kEdit},
      {IDC_STATIC, Control::Text, "Z (Coronal)", 14, 149, 52, 8},
      {D::IDC_GRID_Z_START, Control::Edit, "", 70, 146, 50, 14, kEdit},
      {D::IDC_GRID_Z_END, Control::Edit, "", 126, 146, 50, 14, kEdit},
      {D::IDC_GRID_ADD, Control::PushButton, "Add", 240, 129, 50, 14},
      {D::IDC_GRID_SELECT, Control::PushButton, "Select", 240, 146, 50, 14},
      {IDC_STATIC, Control::GroupBox, "Point", 303, 92, 133, 74},
      {IDC_STATIC, Control::Text, "X (Sagittal)", 310, 115, 52, 8},
      {D::IDC_POINT_X, Control::Edit, "", 364, 112, 50, 14, kEdit},
      {IDC_STATIC, Control::Text, "Y (Axial)", 310, 132, 52, 8},
      {D::IDC_POINT_Y, Control::Edit, "", 364, 129, 50, 14, kEdit},
      {IDC_STATIC, Control::Text, "Z (Coronal)", 310, 149, 52, 8},
      {D::IDC_POINT_Z, Control::Edit, "", 364, 146, 50, 14, kEdit},
      {D::IDC_POINT_ADD, Control::PushButton, "Add", 310, 100, 50, 12},
      {D::IDC_POSITIONS, Control::ListView, "", 7, 172, 429, 100,
       LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER},
      {D::IDC_START, Control::DefPushButton, "Start", 290, 280, 46, 14},
      {D::IDC_STOP, Control::PushButton, "Stop", 340, 280, 46, 14, WS_DISABLED},
      {IDOK, Control::PushButton, "Exit", 390, 280, 46, 14},
  };
  return controls;
}

namespace {

using D = CDlgSpctmVirtChnlSrc;

// Runs while the program's static objects are set up. Calling the function instead of reading a
// global vector makes sure the control list exists by then, whatever order the source files are
// initialised in.
const afxui::DialogTemplateRegistration registerDialog({
    .id = D::IDD,
    .caption = "Source Virtual Channel Maker",
    .cx = 443,
    .cy = 301,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = kVirtChnlSrcStyle,
    .controls = virtChnlSrcControls()});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSpctmVirtChnlSrc, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSpctmVirtChnlSrc, CDialogEx)
  ON_CBN_SELCHANGE(D::IDC_TRIAL_TRIGGER, &D::OnTrialTrigger)
  ON_CBN_SELCHANGE(D::IDC_SPECTRUM_KIND, &D::OnSpectrumKind)
  ON_BN_CLICKED(D::IDC_SELECT_ALL, &D::OnSelectAll)
  ON_BN_CLICKED(D::IDC_GET_ACTIVE, &D::OnGetActive)
  ON_BN_CLICKED(D::IDC_GRID_ADD, &D::OnGridAdd)
  ON_BN_CLICKED(D::IDC_POINT_ADD, &D::OnPointAdd)
  ON_BN_CLICKED(D::IDC_DELETE, &D::OnDelete)
  ON_BN_CLICKED(D::IDC_EDIT, &D::OnEdit)
  ON_BN_CLICKED(D::IDC_GRID_SELECT, &D::OnGridSelect)
  ON_BN_CLICKED(D::IDC_START, &D::OnStart)
  ON_BN_CLICKED(D::IDC_STOP, &D::OnStop)
  ON_WM_SIZE()
  ON_MESSAGE(kVirtSpctmProgressMessage, &D::OnProgress)
  ON_MESSAGE(kVirtSpctmDoneMessage, &D::OnRunDone)
  ON_MESSAGE(kVirtSpctmRunOnUiMessage, &D::OnRunOnUi)
END_MESSAGE_MAP()

CDlgSpctmVirtChnlSrc::CDlgSpctmVirtChnlSrc() : CDialogEx(IDD, nullptr) {}

// The closing mark is set before the queue is emptied: from then on OnProgress just frees its
// text, OnRunOnUi skips its call and OnRunDone returns at once. The stop request comes before the
// wait, which would otherwise last until the computation ended by itself.
CDlgSpctmVirtChnlSrc::~CDlgSpctmVirtChnlSrc() {
  m_closing = true;
  m_stopRequest.store(1);
  m_worker.wait();
  // The worker's last posted texts own their memory until this window takes them: take them
  // now, while it still exists.
  afxui::processEvents();
}

// The base call comes first because it runs DoDataExchange, which attaches the combo box members.
// Filling the boxes before that would work on members without a window.
BOOL CDlgSpctmVirtChnlSrc::OnInitDialog() {
  CDialogEx::OnInitDialog();
  positions.SubclassDlgItem(IDC_POSITIONS, this);
  positions.SetExtendedStyle(LVS_EX_TWOCLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_GRIDLINES);
  positions.initVirtChnlListCtlIcon();
  positions.fillColumnVirtChnl();
  m_spectrumKindBox.ResetContent();
  for (const char* k : {"Active", "Control", "Results"}) m_spectrumKindBox.AddString(k);
  m_spectrumKindBox.SetCurSel(std::clamp(spectrumKind, 0, 2));
  m_algorithmBox.ResetContent();
  m_algorithmBox.AddString("Basic");
  m_algorithmBox.SetCurSel(0);
  m_initialised = true;
  return TRUE;
}

// Runs in both directions: UpdateData(TRUE) reads the controls into the members, UpdateData(FALSE)
// shows the members. The combo boxes are just attached here; the selected trigger and spectrum
// kind reach their members through OnTrialTrigger and OnSpectrumKind.
void CDlgSpctmVirtChnlSrc::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TRIAL_TRIGGER, m_trialTriggerBox);
  DDX_Control(pDX, IDC_SPECTRUM_KIND, m_spectrumKindBox);
  DDX_Control(pDX, IDC_ALGORITHM, m_algorithmBox);
  DDX_Control(pDX, IDC_START, m_start);
  DDX_Control(pDX, IDC_STOP, m_stop);
  DDX_Check(pDX, IDC_GOOD_SENSOR, goodSensor);
  DDX_Check(pDX, IDC_VISIBLE_SENSOR, visibleSensor);
  DDX_Check(pDX, IDC_MEG_SENSOR, megSensor);
  DDX_Check(pDX, IDC_GOOD_TRIAL, goodTrial);
  DDX_Text(pDX, IDC_TIME_START, timeStart);
  DDX_Text(pDX, IDC_TIME_END, timeEnd);
  DDX_Text(pDX, IDC_FREQ_START, freqStart);
  DDX_Text(pDX, IDC_FREQ_END, freqEnd);
  vspositions::exchangeEntries(pDX, *this);
}

// Hides the window instead of calling the base method, which would end the dialog. The object and
// its entries stay, and showDlgCmpVirtSnsSpctm shows them again.
void CDlgSpctmVirtChnlSrc::OnOK() {
  // The dialog is the run's progress window: it stays while the worker goes on.
  if (isRunning()) return;
  ShowWindow(SW_HIDE);
}

// Escape and the close box take the same path as Exit, so they too do nothing during a run.
void CDlgSpctmVirtChnlSrc::OnCancel() { OnOK(); }

// Fetches all the links anew, since the current dataset or trial may have changed since the last
// call. Each link is null when the one before it is null, so a result of 1 means that dataset,
// trial, spectrum and sensor list are all there, and callers use them without further tests. On 0,
// some of them may still be set.
int CDlgSpctmVirtChnlSrc::updateMEGData() {
  dataset = dataSets ? dataSets->getSessionData(-1) : nullptr;
  trial = dataset ? dataset->getTrialqv(-1) : nullptr;
  trialSpectrum = trial ? trial->getSpctmTrial(false, spectrumKind) : nullptr;
  sensorList = dataset ? dataset->getVirtSnsPOXlist4Wave(1) : nullptr;
  return trialSpectrum && sensorList ? 1 : 0;
}

// Shows sensorList as the last updateMEGData left it, so callers run that first; otherwise the
// rows could come from an earlier dataset.
void CDlgSpctmVirtChnlSrc::refreshPositions() {
  if (!GetSafeHwnd()) return;
  positions.dataSetList = dataSets;
  positions.updateMEGData();
  positions.updataSrcLocatList(sensorList);
}

// Loads the members from the trial's spectrum and then shows them, so entries typed but not yet
// read are replaced. Without data it reports this, but still shows the old members and sets the
// buttons.
int CDlgSpctmVirtChnlSrc::updateControls() {
  if (!GetSafeHwnd()) return 0;
  SetWindowText(infoText);
  const int haveData = updateMEGData();
  if (haveData) {
    CSpctmTrialqv& s = *trialSpectrum;
    goodSensor = s.m_analysisFlag[0];
    visibleSensor = s.m_analysisFlag[1];
    megSensor = s.m_analysisFlag[2];
    goodTrial = s.m_goodTrialsOnly;
    s.getTrialSpctmSelectTime(timeStart, timeEnd);
    s.getTrialSpctmSelectFreq(freqStart, freqEnd);
    // The bounds are inclusive, so 10 to 10 counts as one point. If either axis has one point or
    // fewer, both are widened to the full range: with 200 time points the window becomes 0 to 199,
    // even when the frequency selection was usable.
    if (timeEnd - timeStart + 1 <= 1 || freqEnd - freqStart + 1 <= 1) {
      timeStart = 0;
      timeEnd = s.getTrialSpctmTimePt() - 1;
      freqStart = 0;
      freqEnd = s.getTrialSpctmFreqPt() - 1;
    }
    // The marker is taken anew from the dataset shown: one chosen before may have gone since.
    vlscan::fillTriggerCombo(m_trialTriggerBox, dataset, trialTrigger);
    // Follows the filling of the box, because with fewer than two trials it sets the box back to
    // its first entry.
    applyTrialTrigger();
  } else {
    AfxMessageBox("No data for average!?");
  }
  // The inner max keeps the upper bound at 0 for an empty box; std::clamp must not get an upper
  // bound below the lower one.
  m_algorithmBox.SetCurSel(std::clamp(algorithm, 0, std::max(0, m_algorithmBox.GetCount() - 1)));
  UpdateData(FALSE);
  enableRunButtons(!idle);
  return haveData;
}

// Stop is handed over separately because it goes the other way: it is live during a run, while the
// inputs are disabled.
void CDlgSpctmVirtChnlSrc::enableRunButtons(bool running) {
  if (!GetSafeHwnd()) return;
  settingsparts::enableInputs(*this, !running, m_stop, {});
}

// Takes the box's index as the new trigger. The entries are read first only when the window is
// visible, and a text that cannot be read leaves the trigger as it was.
void CDlgSpctmVirtChnlSrc::OnTrialTrigger() {
  CWaitCursor wait;
  if (IsWindowVisible() && !UpdateData(TRUE)) return;
  if (!updateMEGData() || m_trialTriggerBox.GetCount() <= 0) return;
  const int selected = m_trialTriggerBox.GetCurSel();
  // The box gives a negative index when nothing is selected.
  if (selected < 0) return;
  trialTrigger = selected;
  applyTrialTrigger();
}

// Index 0 is the current trial, 1 all trials, and from 2 on the dataset's trigger markers, shifted
// by two: index 4 gives mode 2 with marker 2. If that marker does not exist, the mode stays 2 and
// the marker null.
void CDlgSpctmVirtChnlSrc::applyTrialTrigger() {
  // Cleared first, so that a path which finds no marker leaves null and not a pointer from an
  // earlier choice.
  marker = nullptr;
  if (dataset && dataset->getTotalTrial() > 1) {
    trialMode = std::clamp(trialTrigger, 0, 2);
    if (trialTrigger >= 2) {
      CMarkerManagerqv* triggers = dataset->getTrigManager();
      if (triggers && trialTrigger - 2 < triggers->getTotalMarkqv()) marker = triggers->markerAt(trialTrigger - 2);
    }
    return;
  }
  // With no dataset or fewer than two trials there is nothing to choose from, so index, mode and
  // box all go back to the current trial.
  trialTrigger = 0;
  trialMode = 0;
  if (GetSafeHwnd() && m_trialTriggerBox.GetCount() > 0) m_trialTriggerBox.SetCurSel(0);
}

// Just stores the index. The spectrum of the new kind is fetched by the next updateMEGData.
void CDlgSpctmVirtChnlSrc::OnSpectrumKind() {
  const int selected = m_spectrumKindBox.GetCurSel();
  if (selected >= 0) spectrumKind = selected;
}

// The controls are read first; otherwise UpdateData(FALSE) at the end would replace everything
// typed meanwhile with old member values. The ends are inclusive, so 200 time points give 0 to
// 199.
void CDlgSpctmVirtChnlSrc::OnSelectAll() {
  if (!UpdateData(TRUE) || !updateMEGData()) return;
  timeStart = 0;
  timeEnd = trialSpectrum->getTrialSpctmTimePt() - 1;
  freqStart = 0;
  freqEnd = trialSpectrum->getTrialSpctmFreqPt() - 1;
  UpdateData(FALSE);
}

// Takes the spectrum's own selection as it is; the widening of a single point to the full range is
// done in updateControls, not here.
void CDlgSpctmVirtChnlSrc::OnGetActive() {
  if (!UpdateData(TRUE) || !updateMEGData()) return;
  trialSpectrum->getTrialSpctmSelectTime(timeStart, timeEnd);
  trialSpectrum->getTrialSpctmSelectFreq(freqStart, freqEnd);
  UpdateData(FALSE);
}

// The result of updateMEGData is not tested because adding a position needs the sensor list and
// not a spectrum. The list goes to the helper even when it is null, and the rows are rebuilt only
// if the helper reports a change.
void CDlgSpctmVirtChnlSrc::addEntered(bool grid) {
  if (isRunning() || !UpdateData(TRUE)) return;
  updateMEGData();
  if (vspositions::addEntered(sensorList, *this, grid)) refreshPositions();
}

void CDlgSpctmVirtChnlSrc::OnGridAdd() { addEntered(true); }

void CDlgSpctmVirtChnlSrc::OnPointAdd() { addEntered(false); }

// Blocked during a run like the other position edits. The list is fetched anew so that the
// deletion acts on the dataset that is current now.
void CDlgSpctmVirtChnlSrc::OnDelete() {
  if (isRunning()) return;
  updateMEGData();
  if (vspositions::deleteCurrent(sensorList)) refreshPositions();
}

void CDlgSpctmVirtChnlSrc::OnEdit() {
  if (isRunning()) return;
  updateMEGData();
  if (vspositions::editPositions(this, sensorList)) refreshPositions();
}

// Puts the selection into the entry boxes without adding a position; that takes a press of Add.
// UpdateData(TRUE) first keeps the other typed entries from being lost when the boxes are written
// again.
void CDlgSpctmVirtChnlSrc::OnGridSelect() {
  if (isRunning() || !UpdateData(TRUE)) return;
  updateMEGData();
  positions.dataSetList = dataSets;
  if (vspositions::takeSelectionInto(*this, selection, selectionWindow)) UpdateData(FALSE);
}

// Everything that needs the controls or asks the user happens here, on the window's thread, before
// the worker starts. The worker then runs with what handSettingsToMaker stored, and its end
// arrives in OnRunDone.
void CDlgSpctmVirtChnlSrc::OnStart() {
  if (isRunning() || !maker) return;
  CWaitCursor wait;
  if (!UpdateData(TRUE)) return;
  if (!updateMEGData() || !dataset || !trial) {
    AfxMessageBox("No data for average!?");
    return;
  }
  if (dataset->getProcessing()) {
    AfxMessageBox("Data Processing in progress...?!");
    return;
  }
  // The trial choice from the markers as they are now, never a marker deleted meanwhile.
  vlscan::fillTriggerCombo(m_trialTriggerBox, dataset, trialTrigger);
  applyTrialTrigger();
  if (!handSettingsToMaker()) return;
  // Cleared for each run: an earlier Stop leaves it at 1, and the new run would find a stop
  // request waiting.
  m_stopRequest.store(0);
  enableRunButtons(true);
  idle = 0;
  // Stays true until OnRunDone has taken the result, so isRunning also covers the time between the
  // worker's end and the handling of its message.
  m_running = true;
  // Set to 0 beforehand, so a run counts as done only if the maker returned 1.
  m_result.store(0);
  SetWindowText("Preparing for imaging functional activity, please wait...");
  // The worker gets its own copy of the pointer and does not read the dialog's maker member.
  CMEGMakerVirtChnlSpctmqv* m = maker;
  const bool started = m_worker.start(GetSafeHwnd(), kVirtSpctmDoneMessage, [this, m] { m_result.store(m->startVirtSpctmCmp()); });
  // No done message will come for a worker that never started, so the state, buttons and caption
  // are put back here.
  if (!started) {
    m_running = false;
    idle = 1;
    enableRunButtons(false);
    SetWindowText(infoText);
  }
}

// Only asks for the stop. The maker sees it through stopFlag, and the buttons change when
// OnRunDone arrives.
void CDlgSpctmVirtChnlSrc::OnStop() { m_stopRequest.store(1); }

// Keeps the list's top left corner and lets its other edges follow the client area, 10 pixels
// inside. With the list at 10, 280 and a client area of 700 x 500 it becomes 680 x 210; in a very
// small window the size stops at 0. A size message can arrive before the list exists, hence the
// null test.
void CDlgSpctmVirtChnlSrc::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  CWnd* list = GetDlgItem(IDC_POSITIONS);
  if (!list) return;
  CRect r;
  list->GetWindowRect(&r);
  ScreenToClient(&r);
  list->MoveWindow(r.left, r.top, std::max(0, cx - 10 - r.left), std::max(0, cy - 10 - r.top));
}

// The text is a heap CString that arrives with the message, so every path has to dispose of it: it
// is deleted here while closing, and otherwise handed to showPostedCaption.
LRESULT CDlgSpctmVirtChnlSrc::OnProgress(WPARAM, LPARAM text) {
  if (!text) return 0;
  if (m_closing) {
    delete reinterpret_cast<CString*>(text);
    return 0;
  }
  settingsparts::showPostedCaption(*this, text);
  return 0;
}

// Runs a function for the worker on the window's thread. The function object is not deleted here;
// it belongs to the sender and has to live until the call is over.
LRESULT CDlgSpctmVirtChnlSrc::OnRunOnUi(WPARAM, LPARAM call) {
  // A run stopped by closing attaches nothing more to the trials.
  if (call && !m_closing) (*reinterpret_cast<std::function<void()>*>(call))();
  return 0;
}

// Joins the worker before anything the maker wrote is read. The state is reset before
// updateControls, which sets the buttons from idle, and the final caption comes last because
// updateControls puts infoText there.
LRESULT CDlgSpctmVirtChnlSrc::OnRunDone(WPARAM, LPARAM) {
  if (!m_running || m_closing) return 0;
  m_worker.wait();
  m_running = false;
  idle = 1;
  // The worker has ended: the maker's last text can be read here.
  if (maker && !maker->infoText.IsEmpty()) infoText = maker->infoText;
  updateControls();
  refreshPositions();
  if (m_result.load() == 1) {
    SetWindowText("Virtual channel computing is done!");
  } else {
    // A stopped or failed run says so; the maker's last text tells why.
    SetWindowText(maker && !maker->infoText.IsEmpty() ? maker->infoText
                                                       : CString("Computing virtual sensors stoped or failed!?"));
  }
  return 0;
}

// Fills the maker with all that the worker will read. The caller must have had 1 from
// updateMEGData, since sensorList is dereferenced without a test.
int CDlgSpctmVirtChnlSrc::handSettingsToMaker() {
  // The worker reads its own copy of the list, so that nothing edited here reaches a running
  // computation.
  std::unique_ptr<CVirtSnsPOXlistqv> copy = vspositions::copyOf(*sensorList);
  if (!copy) {
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  // Frees the copy of the previous run. That is possible because OnStart refuses while a run goes
  // on, and the maker's virtSnsList is pointed at the new copy below.
  m_runList = std::move(copy);
  CMEGMakerVirtChnlSpctmqv& m = *maker;
  m.dataSets = dataSets;
  m.dataset = dataset;
  m.trial = trial;
  m.trialMode = trialMode;
  m.marker = marker;
  m.goodTrialsOnly = goodTrial;
  m.goodSensorsOnly = goodSensor;
  m.visibleSensorsOnly = visibleSensor;
  m.virtSnsList = m_runList.get();
  m.timeStart = timeStart;
  m.timeEnd = timeEnd;
  m.freqStart = freqStart;
  m.freqEnd = freqEnd;
  m.spectrumKind = spectrumKind;
  m.algorithm = algorithm;
  // The maker keeps the address of a member of this dialog. It stays valid for the whole run
  // because the destructor waits for the worker.
  m.stopFlag = &m_stopRequest;
  m.infoDialog = this;
  return 1;
}

// The deletion happens in the destructor body, while the maker's own members still exist; a worker
// that is just stopping may still use them.
CMEGMakerVirtChnlSpctmqv::~CMEGMakerVirtChnlSpctmqv() {
  // The dialog stops and joins a run before the maker it runs goes.
  delete dialog;
}

int CMEGMakerVirtChnlSpctmqv::showDlgCmpVirtSnsSpctm(CArrayMEDataSetqv* list, C3DSelectqv* box,
                                                     CDialog* boxWindow) {
  if (!settingsparts::modelessDialog(dialog, nullptr, false)) return 0;
  CDlgSpctmVirtChnlSrc& d = *dialog;
  // A running computation keeps its data links; the dialog only comes to the front.
  if (!d.isRunning()) {
    // A null list keeps the data list given earlier.
    if (list) dataSets = list;
    vspositions::bindMaker(d, dataSets, box, boxWindow);
    d.maker = this;
  }
  return vspositions::showMakerDialog(d);
}
